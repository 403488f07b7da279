// The calendar, the period view and the working-time register as windows on a real database: the hub opens the
// calendar and the period view on its driver, an attestation made from a calendar day shows in the calendar at
// once, the period view keeps its period for a driver without records, and the register lists, counts and
// prints a driver's weeks.
#include "dayrecords/core/dayChart.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "platform/fb/fbError.h"
#include "platform/report/document.h"
#include "platform/report/printing.h"
#include "platform/ui/reportPreviewPane.h"
#include "registers/ui/evidencijaVozac.h"
#include "reports/core/periodDays.h"
#include "reports/ui/djelatnikRazdobljeForma.h"
#include "reports/ui/evradnihsati2.h"
#include "reports/ui/formaKalendar.h"
#include "reports/ui/frmPrintPreview.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "tests/support/lostDatabase.h"
#include "tests/support/paintedTexts.h"
#include "tests/support/pointerMoves.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class ReportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        SetSettingsFolder(db.folder());
        for (
            const char *sql : {
                "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB,AKTIVNOALL) VALUES (1,'Kovač Ivo','Ivo','Kovač',"
                "'11111111111',1)",
                "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB,AKTIVNOALL) VALUES (2,'Babić Ana','Ana','Babić',"
                "'22222222222',0)",
                "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (10,1,1,1,'2024-03-06 10:00')",
                "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S4) VALUES (100,10,'2024-03-04',900,540)",
                "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,S1,S4) VALUES (101,10,'2024-03-05',1200,240)",
                "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1,DT2) VALUES (100,1,420,960,3,"
                "'2024-03-04 07:00','2024-03-04 16:00')",
                "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,DT1,DT2) VALUES (101,1,420,660,3,"
                "'2024-03-05 07:00','2024-03-05 11:00')",
            })
            db.module().ExecSql(QString::fromUtf8(sql));
        CalendarForm = &calendar;
        RazdobljeForm = &period;
    }
    void TearDown() override
    {
        CalendarForm = nullptr;
        RazdobljeForm = nullptr;
        SetSettingsFolder(QString());
    }

    // 06.03.2024 of Kovač Ivo: his clocks of +2 and +1 meet at 03:00 (+2), a day of 25 hours.
    void storeDayOfTwoOffsets()
    {
        db.module().ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (102,10,'2024-03-06')"));
        db.module().ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,GMT) VALUES "
                                           "(102,1,0,180,0,2)"));
        db.module().ExecSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,GMT) VALUES "
                                           "(102,1,120,1440,3,1)"));
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    TCalendarForm calendar;
    TRazdobljeForm period;
};

TEST_F(ReportWindows, HubOpensCalendarAndAnAttestationFromADayShowsAtOnce)
{
    TVozacEvidencija hub;
    hub.ShowDriver(1);
    calendar.Dani1->setDate(QDate(2024, 3, 1));
    calendar.Dani2->setDate(QDate(2024, 3, 31));
    hub.BitBtn3->click();
    ASSERT_TRUE(calendar.isVisible());
    EXPECT_EQ(calendar.DriverId, 1);
    EXPECT_EQ(calendar.VIme->text(), QStringLiteral("Kovač Ivo"));
    ASSERT_EQ(calendar.Cal->rowCount(), 2);
    EXPECT_EQ(calendar.Cal->item(1, 0)->text(), QStringLiteral("3.2024"));
    EXPECT_FALSE(calendar.CellText(1, 4).isEmpty()); // day row
    EXPECT_FALSE(calendar.CellText(1, 6).isEmpty()); // entry
    EXPECT_TRUE(calendar.CellText(1, 8).isEmpty());

    // "AETR potvrda za dan" on the 8th, saved: the calendar marks the 8th and only the 8th.
    calendar.Cal->setCurrentCell(1, 8);
    calendar.AETRpotvrdazadan1Click();
    const auto forms = calendar.findChildren<TPAktivnostiForm *>();
    ASSERT_EQ(forms.size(), 1);
    TPAktivnostiForm *form = forms.first();
    EXPECT_EQ(form->RazdobljeOd->date(), QDate(2024, 3, 8));
    form->AktivnostLista->setCurrentRow(1);
    ASSERT_TRUE(form->Save()) << prompts.messages.join('\n').toStdString();
    EXPECT_EQ(reports::ParseCalendarCell(calendar.CellText(1, 8)).A(), 1);
    EXPECT_TRUE(calendar.CellText(1, 9).isEmpty());

    // The printed grid.
    report::Document document;
    calendar.BuildPrint(document);
    ASSERT_EQ(document.pageCount(), 1);
    EXPECT_EQ(document.pages[0].find(QString::fromUtf8("Vozač: Kovač Ivo")).size(), 1u);
    // "Ispiši": into the graphic print preview, shown first as the settings ask by default.
    calendar.Ispisi();
    ASSERT_NE(uplatnicePrintPreview, nullptr);
    EXPECT_TRUE(uplatnicePrintPreview->isVisible());
    EXPECT_EQ(uplatnicePrintPreview->PrinterChoice, 1);
    EXPECT_EQ(uplatnicePrintPreview->PP->document().pageCount(), 1);
    EXPECT_EQ(uplatnicePrintPreview->PP->document().orientation(), QPageLayout::Landscape);
    delete uplatnicePrintPreview;

    // The period view from the hub.
    hub.BitBtn5->click();
    ASSERT_TRUE(period.isVisible());
    EXPECT_EQ(period.DriverId, 1);
    EXPECT_EQ(period.Dani2->date(), QDate(2024, 3, 5));
    EXPECT_EQ(period.Dani1->date(), QDate(2024, 2, 6));
    EXPECT_EQ(period.Dani->count(), 29);
    period.CheckBox1->setChecked(true);
    ASSERT_EQ(period.Dani->count(), 2);
    EXPECT_EQ(period.Dani->item(0)->text(), QStringLiteral("04.03.2024."));
    // Each day with its weekday in Croatian and its totals beside the chart.
    const QStringList row = PaintedRowTexts(period.Dani, 0);
    EXPECT_TRUE(row.contains(QStringLiteral("pon"))) << row.join(u' ').toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("09:00"))) << row.join(u' ').toStdString();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    calendar.close();
    period.close();
    hub.close();
}

TEST_F(ReportWindows, CalendarAndPeriodPrintOnTheSettingsGraphicPrinter)
{
    const auto systemPrinters = TopcijeForm::PrinterNames;
    TopcijeForm::PrinterNames = [] { return QStringList{"Pisač A", "Pisač B"}; };
    opcijeForm = new TopcijeForm;
    opcijeForm->EVPrinter->setCurrentIndex(0);
    opcijeForm->GRPrinter->setCurrentIndex(1);
    opcijeForm->ShowBeforeGR->setChecked(false);
    std::vector<report::PrintJob> jobs;
    const report::PrintFunction previous = report::printFunction();
    report::printFunction() = [&jobs](const report::Document &, const report::PrintJob &job, QString &) {
        jobs.push_back(job);
        return true;
    };
    calendar.SetDriver(1);
    calendar.Dani1->setDate(QDate(2024, 3, 1));
    calendar.Dani2->setDate(QDate(2024, 3, 31));
    calendar.show();
    period.SetDriver(1);
    period.show();
    ASSERT_GT(period.Dani->count(), 0);
    // No day print ran before: the program's printer is still the system's default one.
    for (const std::function<void()> &print : {std::function<void()>([this] { calendar.Ispisi(); }),
                                               std::function<void()>([this] { period.BitBtn2Click(); })}) {
        print();
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().printerName, QStringLiteral("Pisač B"));
        delete uplatnicePrintPreview;
    }
    EXPECT_EQ(jobs.size(), 2u);
    report::printFunction() = previous;
    delete opcijeForm;
    opcijeForm = nullptr;
    TopcijeForm::PrinterNames = systemPrinters;
    calendar.close();
    period.close();
}

TEST_F(ReportWindows, PeriodViewKeepsThePeriodWithoutRecordsAndRefusesReversedDates)
{
    period.Dani1->setDate(QDate(2024, 1, 1));
    period.Dani2->setDate(QDate(2024, 1, 10));
    period.SetDriver(2);
    period.show();
    EXPECT_EQ(period.VIme->text(), QStringLiteral("Babić Ana"));
    EXPECT_EQ(period.Dani1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(period.Dani2->date(), QDate(2024, 1, 10));
    EXPECT_EQ(period.Dani->count(), 10);
    EXPECT_EQ(period.tcaption->text(), QString()) << "no timing of the load is shown to the user";
    period.Label2DblClick();
    EXPECT_EQ(period.Dani1->date(), QDate(2024, 1, 1));

    period.Dani2->setDate(QDate(2023, 12, 1));
    period.BitBtn1Click();
    EXPECT_EQ(prompts.messages, QStringList({QStringLiteral("Pogrešno definirani datumi!")}));
    EXPECT_EQ(period.Dani->count(), 10);
    period.close();
}

// A day whose clocks of +2 and +1 meet at 03:00 (+2) runs 25 hours: the print draws it on that axis, as the
// window does, not on 24 hours.
TEST_F(ReportWindows, ThePeriodPrintDrawsADayOfTwoOffsetsOnItsOwnLength)
{
    storeDayOfTwoOffsets();
    const QDate day(2024, 3, 6);
    period.SetDriver(1);
    period.show();
    period.Dani1->setDate(day);
    period.Dani2->setDate(day);
    period.BitBtn1Click();
    ASSERT_EQ(period.Dani->count(), 1);
    report::Document printed;
    period.BuildPrint(printed);

    const reports::PeriodDaysResult loaded = reports::LoadPeriodDays(db.module(), 1, day, day, false);
    ASSERT_EQ(loaded.days.size(), 1u);
    ASSERT_EQ(loaded.days[0].axis.length, 25 * 60);
    reports::PeriodPrint expected{period.windowTitle(), period.VIme->text(), day, day, loaded.days};
    report::Document direct;
    reports::BuildPeriodPrint(direct, expected, ChartColorsFromSettings(CurrentSettings()));
    ASSERT_EQ(printed.pageCount(), direct.pageCount());
    EXPECT_EQ(printed.pages[0].textLines().join(u'\n').toStdString(),
              direct.pages[0].textLines().join(u'\n').toStdString());
    EXPECT_EQ(printed.pages[0].rects().size(), direct.pages[0].rects().size());
    period.close();
}

// The pointer over a day of 25 hours tells its clock on that day's own scale (the repeated hour twice, 24:00 at
// the day's end), and over a day of 24 hours beside it on that day's.
TEST_F(ReportWindows, ThePeriodViewTellsTheClockUnderThePointerOnEachDaysLength)
{
    storeDayOfTwoOffsets();
    period.SetDriver(1);
    period.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&period));
    period.resize(1900, 640); // a pixel or more for every minute of the chart
    period.Dani1->setDate(QDate(2024, 3, 4));
    period.Dani2->setDate(QDate(2024, 3, 6));
    period.BitBtn1Click();
    ASSERT_EQ(period.Dani->count(), 3);
    period.Dani->viewport()->repaint();
    ASSERT_GT(period.ChartScale, 0);
    const double width = std::round(period.ChartScale * period.ChartLength); // as wide as every row's
    ASSERT_GE(width, 1500);
    const auto timeAt = [&](int row, int axisMinute, int length) {
        const QRect rect = period.Dani->visualItemRect(period.Dani->item(row));
        MovePointer(period.Dani->viewport(),
                    QPoint(period.ChartLeft + int(std::ceil(axisMinute * width / length)), rect.center().y()));
        return period.Counter->text();
    };
    EXPECT_EQ(timeAt(2, 150, 1500), QStringLiteral("02:30")); // the repeated hour at +2
    EXPECT_EQ(timeAt(2, 210, 1500), QStringLiteral("02:30")); // and at +1
    EXPECT_EQ(timeAt(2, 1500, 1500), QStringLiteral("24:00"));
    EXPECT_EQ(timeAt(0, 720, 1440), QStringLiteral("12:00"));
    EXPECT_EQ(timeAt(0, 1440, 1440), QStringLiteral("24:00"));
    EXPECT_EQ(timeAt(0, -10, 1440), QString()); // left of the chart
    period.close();
}

TEST_F(ReportWindows, RegisterListsWeeksAndPrints)
{
    TERSatiForma2 reg;
    reg.show();
    // The driver filter: all drivers, then the active ones only.
    ASSERT_EQ(reg.DjPopis->count(), 2);
    reg.Label1Click();
    reg.Label1Click();
    EXPECT_EQ(reg.Label1Tag, 1);
    ASSERT_EQ(reg.DjPopis->count(), 1);
    EXPECT_EQ(reg.DjPopis->currentText(), QStringLiteral("Kovač Ivo"));
    EXPECT_EQ(reg.Dat2->date(), QDate::currentDate());

    reg.Dat1->setDate(QDate(2024, 3, 4));
    reg.Dat2->setDate(QDate(2024, 3, 6));
    reg.BitBtn3->click();
    EXPECT_EQ(reg.NumStavki->text(), QStringLiteral("7"));
    QAbstractItemModel *model = reg.VT->model();
    ASSERT_EQ(model->rowCount(), 8);
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("04.03.2024"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("09:00"));
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("04:00"));
    EXPECT_EQ(model->index(3, 1).data().toString(), QString()); // filler
    EXPECT_EQ(model->index(7, 0).data().toString(), QStringLiteral("Tjedan ukupno"));
    EXPECT_EQ(model->index(7, 4).data().toString(), QStringLiteral("manje od 48 sati tjedno"));
    EXPECT_EQ(model->index(2, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Nije radio"));

    report::Document document;
    ASSERT_TRUE(reg.BuildReport(document, QDate()));
    ASSERT_EQ(document.pageCount(), 1);
    const report::Page &page = document.pages[0];
    EXPECT_EQ(page.find(QStringLiteral("Kovač Ivo")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("11111111111")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("za razdoblje od 04.03.2024 do 06.03.2024")).size(), 1u);
    EXPECT_EQ(page.find(QStringLiteral("13:00")).size(), 2u); // the week's working time and total
    // Nothing to print from the settings page.
    reg.PageControl1->setCurrentWidget(reg.TabSheet2);
    EXPECT_FALSE(reg.BuildReport(document, QDate()));

    // The settings page's enabling and the night edits.
    reg.SveUkljuci->setChecked(true);
    EXPECT_FALSE(reg.SpremnostNe->isEnabled());
    reg.CheckBox1->setChecked(true);
    EXPECT_FALSE(reg.NocniOd->isEnabled());
    reg.CheckBox1->setChecked(false);
    reg.NocniOd->setText(QStringLiteral("2130"));
    reg.NocniOd->setFocus();
    emit reg.NocniOd->editingFinished();
    EXPECT_EQ(reg.NocniOd->text(), QStringLiteral("21:30"));
    reg.close();
    EXPECT_EQ(reports::ReadRegisterOptions().nightFrom, 21 * 60 + 30);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
}

TEST_F(ReportWindows, ACalendarRefreshThatCannotReadKeepsTheGridShownAndSaysWhy)
{
    calendar.SetDriver(1);
    calendar.show();
    calendar.Dani1->setDate(QDate(2024, 3, 1));
    calendar.Dani2->setDate(QDate(2024, 3, 31));
    QTest::mouseClick(calendar.BitBtn1, Qt::LeftButton);
    ASSERT_EQ(calendar.Cal->rowCount(), 2);
    const QString fourth = calendar.CellText(1, 4);
    ASSERT_FALSE(fourth.isEmpty());
    prompts.messages.clear();
    {
        LostDatabase lost(db.path());
        // "Obnovi" over the same period and over a longer one: neither empties what was shown.
        QTest::mouseClick(calendar.BitBtn1, Qt::LeftButton);
        calendar.Dani1->setDate(QDate(2024, 2, 1));
        QTest::mouseClick(calendar.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(prompts.messages.size(), 2) << prompts.messages.join('\n').toStdString();
        for (const QString &message : std::as_const(prompts.messages))
            // Connecting again fails: the user reads why (the file is not there).
            EXPECT_EQ(message, QStringLiteral("Kalendar nije učitan: ") + lost.sentence()) << message.toStdString();
        ASSERT_EQ(calendar.Cal->rowCount(), 2);
        EXPECT_EQ(calendar.Cal->item(1, 0)->text(), QStringLiteral("3.2024"));
        EXPECT_EQ(calendar.CellText(1, 4), fourth);
        EXPECT_FALSE(calendar.CellText(1, 6).isEmpty());
    }
    // Reachable again, the next "Obnovi" reads the longer period.
    QTest::mouseClick(calendar.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(calendar.Cal->rowCount(), 3);
    EXPECT_EQ(calendar.CellText(2, 4), fourth);
    calendar.close();
}

} // namespace
