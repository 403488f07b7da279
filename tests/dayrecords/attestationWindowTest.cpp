// The attestation window and the overview built offscreen on a real database: a leave typed, saved and listed,
// a bad time kept in the window, the print's printer check and preview, and the overview's filters and delete.
#include "dayrecords/ui/aetrOverview.h"
#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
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
