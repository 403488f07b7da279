// The attestation window and the overview built offscreen on a real database: a leave typed, saved and listed,
// a bad time kept in the window, the print's printer check and preview, and the overview's filters and delete.
#include "dayrecords/core/attestationForm.h"
#include "dayrecords/ui/aetrOverview.h"
#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "shell/ui/selector.h"
#include "tests/support/modalCloser.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class AttestationWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        SetSettingsFolder(dir.path());
        TopcijeForm::PrinterNames = [] { return QStringList(); };
        opcijeForm = new TopcijeForm;
        opcijeForm->ShowBeforeEvIspis->setChecked(false);
        opcijeForm->autoIspis->setChecked(false);
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,VOZACKA,VOZAC,AKTIVNOALL) "
                             "VALUES (8,'Ivo Ivić','Ivo','Ivić','VD8',1,1)");
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (9,'Ana Kovač',1,0)");
    }
    void TearDown() override
    {
        delete opcijeForm;
        opcijeForm = nullptr;
        SetSettingsFolder(QString());
    }
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir dir;
    QWidget owner;
};

TEST_F(AttestationWindows, ALeaveTypedInIsSavedAndListed)
{
    TfrmAETROverview overview;
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    EXPECT_EQ(overview.n0->text(), "0");

    AttestationRequest day;
    day.tag = -2;
    day.driverId = 8;
    day.day = QDate(2024, 6, 3);
    QPointer<TPAktivnostiForm> window = TPAktivnostiForm::Open(&owner, day);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ImeVozac->text(), "Ivo Ivić");
    EXPECT_EQ(window->PrezimeVozac->text(), "Ivić Ivo");
    EXPECT_EQ(window->DeltaTraje->text(), "23:59");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->SatOd->setFocus();
    window->SatOd->setText("8,5");
    window->BitBtn1->setFocus();
    EXPECT_EQ(window->SatOd->text(), "08:30");

    // No kind: refused, the window stays.
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(prompts.messages.value(0), "Niste definirali aktivnost!");
    ASSERT_TRUE(window);
    window->AktivnostLista->setCurrentRow(1);

    // A time that makes none: said, nothing stored, the typed fields kept.
    window->SatDO->setText("x");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.value(1).startsWith("Neispravno vrijeme završetka"));
    ASSERT_TRUE(window);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AKTPOTVRDA"), 0);
    EXPECT_EQ(window->SatOd->text(), "08:30");

    window->SatDO->setText("23:59");
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(count("SELECT COUNT(*) FROM AKTPOTVRDA WHERE TIP=1 AND IDVOZ=8 AND RAZDO IS NOT NULL"), 1);

    // The overview reloaded itself on the save.
    overview.Dat1->setDate(QDate(2024, 6, 1));
    overview.Dat2->setDate(QDate(2024, 6, 30));
    overview.ReloadList();
    ASSERT_EQ(overview.ThemeDBGrid1->rowCount(), 1);
    EXPECT_EQ(overview.ThemeDBGrid1->item(0, 1)->text(), "03.06.2024 08:30 - 03.06.2024 23:59");
    EXPECT_EQ(overview.ThemeDBGrid1->item(0, 4)->text(), "bio na godišnjem odmoru");
    EXPECT_EQ(overview.n1->text(), "1");

    // The day view shows it as the day's attestation, and opens it for editing from its menu.
    {
        TDayForm dayView;
        dayView.SetDay(8, int(QDate(1899, 12, 30).daysTo(QDate(2024, 6, 3))));
        dayView.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dayView));
        EXPECT_TRUE(dayView.AETRPanel->isVisible());
        ASSERT_EQ(dayView.PopupMenu2->actions().size(), 1);
        dayView.PopupMenu2->actions().first()->trigger();
        TPAktivnostiForm *fromDay = dayView.findChild<TPAktivnostiForm *>();
        ASSERT_NE(fromDay, nullptr);
        EXPECT_EQ(fromDay->BitBtn1->text(), "Promijeni");
        EXPECT_EQ(fromDay->ImeVozac->text(), "Ivo Ivić");
    }

    // An edit from the list says "Promijeni".
    overview.OpenMarked();
    TPAktivnostiForm *edit = overview.findChild<TPAktivnostiForm *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->BitBtn1->text(), "Promijeni");
    EXPECT_EQ(edit->AktivnostLista->currentRow(), 1);
    edit->close();

    // Delete: asked first; "Ne" keeps the row, "Da" removes it.
    overview.DeleteMarked();
    EXPECT_EQ(prompts.questions.value(0), "Jeste li sigurni da želite obrisati označenu potvrdu?");
    EXPECT_EQ(overview.ThemeDBGrid1->rowCount(), 1);
    prompts.answers.enqueue(true);
    overview.DeleteMarked();
    EXPECT_EQ(overview.ThemeDBGrid1->rowCount(), 0);
    EXPECT_EQ(overview.n0->text(), "0");
}

// The texts printed in the value box of the numbered field, right of its label.
QStringList printedValue(const report::Page &page, const QString &label)
{
    const report::TextItem *caption = nullptr;
    for (const report::TextItem *t : page.texts())
        if (t->text.startsWith(label))
            caption = t;
    if (!caption)
        return {QStringLiteral("no field ") + label};
    QStringList values;
    for (const report::TextItem *t : page.texts())
        if (t->rect.left() > caption->rect.right() && t->rect.center().y() > caption->rect.top()
            && t->rect.center().y() < caption->rect.bottom() && !t->text.trimmed().isEmpty())
            values << t->text;
    return values;
}

TEST_F(AttestationWindows, UnknownDatesStayEmptyAndTwentyFourEndsTheDay)
{
    // A new one proposes tomorrow as "Do" and no dates of the driver.
    QPointer<TPAktivnostiForm> fresh = TPAktivnostiForm::Open(&owner, {});
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->DoCheck->isChecked());
    EXPECT_EQ(fresh->RazdobljeDo->date(), QDate::currentDate().addDays(1));
    EXPECT_EQ(fresh->DRodenja->text().trimmed(), "");
    fresh->close();

    // Ana was added by a card import: the register has neither her date of birth nor of employment.
    AttestationRequest day;
    day.tag = -2;
    day.driverId = 9;
    day.day = QDate(2025, 5, 1);
    QPointer<TPAktivnostiForm> window = TPAktivnostiForm::Open(&owner, day);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->ImeVozac->text(), "Ana Kovač");
    for (QDateEdit *d : {window->DRodenja, window->DatZaposlen})
        EXPECT_EQ(d->text().trimmed(), "") << d->objectName().toStdString();

    // A date typed by mistake is emptied again with Delete.
    window->DatZaposlen->setDate(QDate(2020, 3, 1));
    QTest::keyClick(window->DatZaposlen, Qt::Key_Delete);
    EXPECT_EQ(window->DatZaposlen->text().trimmed(), "");

    // A whole week: 1 May 00:00 to 7 May 24:00.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->RazdobljeDo->setDate(QDate(2025, 5, 7));
    window->SatDO->setFocus();
    window->SatDO->setText("24:00");
    window->BitBtn1->setFocus();
    EXPECT_EQ(window->SatDO->text(), "24:00");
    EXPECT_EQ(window->DeltaTraje->text(), "168:00");

    // The form leaves the unknown dates blank.
    Attestation a;
    QString error;
    ASSERT_TRUE(window->Gather(a, error)) << error.toStdString();
    report::Document doc;
    AttestationOptions croatian;
    croatian.formType = 1;
    PrepareAttestationForm(doc, a, AttestationFormsFor(croatian), croatian);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(printedValue(doc.pages[0], "8. "), QStringList{"Ana Kovač"});
    EXPECT_EQ(printedValue(doc.pages[0], "9. "), QStringList());
    EXPECT_EQ(printedValue(doc.pages[0], "11. "), QStringList());

    window->AktivnostLista->setCurrentRow(0);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AKTPOTVRDA WHERE IDVOZ=9 AND DROD IS NULL AND DZAP IS NULL "
                    "AND RAZOD='2025-05-01 00:00' AND RAZDO='2025-05-08 00:00'"),
              1);
}

TEST_F(AttestationWindows, PaperNeedsAPrinterThePreviewDoesNot)
{
    QPointer<TPAktivnostiForm> window = TPAktivnostiForm::Open(&owner, {});
    ASSERT_TRUE(window);
    window->Print();
    EXPECT_EQ(prompts.messages.value(0), "Nedefiniran printer (Podaci-Postavke)!");
    opcijeForm->ShowBeforeEvIspis->setChecked(true);
    ModalCloser closer;
    window->Print();
    EXPECT_EQ(closer.closed, QStringList{"ReportPreview"});
    EXPECT_EQ(prompts.messages.size(), 1);
    window->close();
}

TEST_F(AttestationWindows, TheOverviewsEmployeeBoxAndItsToggle)
{
    TfrmAETROverview overview;
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    // Everyone while "FilterOn" was never stored; the first click still lists everyone, the second only the active.
    EXPECT_EQ(overview.DjPopis->count(), 4);
    overview.ToggleEmployeeFilter();
    EXPECT_EQ(overview.DjPopis->count(), 4);
    overview.ToggleEmployeeFilter();
    EXPECT_EQ(overview.DjPopis->count(), 3);
    EXPECT_EQ(overview.vrstaTip->count(), 8);
    // With working attestations off the model box and column are hidden.
    EXPECT_FALSE(overview.ModelCombo->isVisible());
    EXPECT_TRUE(overview.ThemeDBGrid1->isColumnHidden(5));
    overview.ModelCombo->setCurrentIndex(2);
    EXPECT_EQ(overview.Filter().model, -1);
}

} // namespace

namespace {

// The shared pick list opened from the attestation shows its own caption, not the one the inspection gave it.
TEST_F(AttestationWindows, ThePickListOpenedFromTheAttestationShowsItsOwnCaption)
{
    TSelectorForm picker;
    SelectorForm = &picker;
    picker.setWindowTitle(QString::fromUtf8("Odaberite vozača (Prijevoz d.o.o.) nad kojim provodite inspekciju"));
    picker.Mode = 2;
    picker.Items = QStringList{QStringLiteral("Ivo||Ivić||8||||||1")};
    QTimer::singleShot(0, &picker, [&picker] { picker.reject(); });
    picker.exec();

    QPointer<TPAktivnostiForm> window = TPAktivnostiForm::Open(&owner, {});
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QStringList captions;
    for (QPushButton *button : {window->BitBtn4, window->BitBtn3}) {
        QTimer::singleShot(0, &picker, [&] {
            captions << picker.windowTitle();
            picker.reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(captions, (QStringList{"Odaberite", "Odaberite"}));
    window->close();
    SelectorForm = nullptr;
}

} // namespace

namespace {

// The overview's "vozač" orders go by surname in Croatian order, as every other list of names does.
TEST_F(AttestationWindows, TheOverviewsDriverOrdersGoBySurnameInCroatianOrder)
{
    struct Row {
        const char *name, *reversed, *from;
    };
    const Row rows[] = {
        {"Ana Žužić", "Žužić Ana", "2024-03-02 08:00"},
        {"Zoran Čop", "", "2024-03-04 08:00"}, // an older row without its reversed name
        {"Ivo Babić", "Babić Ivo", "2024-03-01 08:00"},
        {"Ivo Babić", "Babić Ivo", "2024-03-05 08:00"},
        {"Marko Cvitan", "Cvitan Marko", "2024-03-03 08:00"},
    };
    for (const Row &r : rows)
        DataModule1->ExecSql(QStringLiteral("INSERT INTO AKTPOTVRDA (IDDJ,IDVOZ,TIP,MODEL,IME2,PRE2,RAZOD,DATUM) "
                                            "VALUES (-1,-1,0,0,'%1','%2','%3','%4')")
                                 .arg(QString::fromUtf8(r.name), QString::fromUtf8(r.reversed),
                                      QString::fromLatin1(r.from), QString::fromLatin1(r.from).left(10)));
    TfrmAETROverview overview;
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    const auto listed = [&] {
        QStringList names;
        for (int r = 0; r < overview.ThemeDBGrid1->rowCount(); ++r)
            names << overview.ThemeDBGrid1->item(r, 2)->text() + QLatin1Char(' ')
                         + overview.ThemeDBGrid1->item(r, 1)->text().left(5);
        return names;
    };
    // Chosen with the keys, as a user does: down from "vozač, razdoblje silazno".
    overview.ComboBox1->setCurrentIndex(4);
    overview.ComboBox1->setFocus();
    QTest::keyClick(overview.ComboBox1, Qt::Key_Down); // "vozač, razdoblje uzlazno"
    EXPECT_EQ(listed(), (QStringList{QString::fromUtf8("Ivo Babić 01.03"), QString::fromUtf8("Ivo Babić 05.03"),
                                     QString::fromUtf8("Marko Cvitan 03.03"), QString::fromUtf8("Zoran Čop 04.03"),
                                     QString::fromUtf8("Ana Žužić 02.03")}));
    QTest::keyClick(overview.ComboBox1, Qt::Key_Up); // "vozač, razdoblje silazno"
    EXPECT_EQ(listed().mid(0, 2),
              (QStringList{QString::fromUtf8("Ivo Babić 05.03"), QString::fromUtf8("Ivo Babić 01.03")}));
}

} // namespace

namespace {

// The attestation's empty driver dates take a typed date as a filled field does; what is no date leaves them empty
// with the field named.
TEST_F(AttestationWindows, DatesTypedIntoTheEmptyDriverDatesAreKept)
{
    AttestationRequest day;
    day.tag = -2;
    day.driverId = 9; // no dates in the register
    day.day = QDate(2025, 5, 1);
    QPointer<TPAktivnostiForm> window = TPAktivnostiForm::Open(&owner, day);
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_EQ(window->DRodenja->text().trimmed(), "");
    window->DRodenja->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(window->DRodenja, QStringLiteral("15.03.1980"));
    QTest::keyClick(window->DRodenja, Qt::Key_Tab);
    EXPECT_EQ(window->DRodenja->date(), QDate(1980, 3, 15));
    window->DatZaposlen->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(window->DatZaposlen, QStringLiteral("32.13.2025"));
    QTest::keyClick(window->DatZaposlen, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->DatZaposlen->text().trimmed(), "");
    EXPECT_EQ(QToolTip::text(),
              QString::fromUtf8("Polje „Zaposlen od“: „32.13.2025“ nije datum (dd.mm.gggg.). Ostaje prazno."));
    window->AktivnostLista->setCurrentRow(0);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join("\n").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM AKTPOTVRDA WHERE IDVOZ=9 AND DROD='1980-03-15' AND DZAP IS NULL"), 1);
}

} // namespace
