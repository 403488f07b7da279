/*
 * Drives the settings window against a settings file in a fresh temporary folder, with scripted
 * replies in place of dialogs and a made-up printer list. A test usually writes a file, or leaves
 * it out, then creates a window that reads it, changes controls, saves, and checks either the file
 * itself or a second window created from it. Printers and scripted replies have to be set before
 * the step that uses them. Later tests also follow values from the controls into the settings in
 * use, without a save in between. All of this rests on one fixture, which puts back the settings
 * folder and the printer source after each test.
 */
#include "app/mainWindow.h"
#include "platform/ini/iniFile.h"
#include "shell/core/settingsFile.h"
#include "shell/core/settingsModel.h"
#include "shell/ui/colorPanel.h"
#include "shell/ui/export.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"
#include "tests/support/scriptedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT here stops the test before its body runs, so no window would read or write
        // settings outside the temporary folder.
        ASSERT_TRUE(dir.isValid());
        SetSettingsFolder(dir.path());
        systemPrinters = TopcijeForm::PrinterNames;
        // The lambda reads the member at the moment of the call, so a test can fill printers after
        // SetUp, as long as it does so before it creates the window.
        TopcijeForm::PrinterNames = [this] { return printers; };
    }
    void TearDown() override
    {
        SetSettingsFolder(QString());
        // PrinterNames is static and outlives the test, while the lambda in it holds a pointer to
        // this fixture. Left in place, it would read a destroyed object in a later test.
        TopcijeForm::PrinterNames = systemPrinters;
    }

    // Replaces the whole file, since WriteOnly truncates it. The bytes go in as given, without any
    // text encoding, which lets a test store a single-byte character. The file is closed when the
    // function returns, so a window created next sees all of it.
    void writeSettings(const QByteArray &bytes)
    {
        QFile file(SettingsFilePath());
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // A start of the program: the window reads the file as it is created.
    std::unique_ptr<TopcijeForm> start() { return std::make_unique<TopcijeForm>(); }

    // Typing into an edit and leaving it.
    static void typeAndLeave(QLineEdit *edit, const QString &text)
    {
        // setText does not emit editingFinished, so the signal is sent by hand to run the checks
        // that belong to leaving the field.
        edit->setText(text);
        emit edit->editingFinished();
    }

    // gtest builds a new fixture for each test, and QTemporaryDir deletes its folder on
    // destruction, so no settings file passes from one test to the next.
    QTemporaryDir dir;
    QStringList printers;
    std::function<QStringList()> systemPrinters;
    // Replies are queued in paths, colors and answers before the step that asks for them; messages
    // and questions collect what the window showed.
    ScriptedPrompts prompts;
};

TEST_F(SettingsWindow, WithoutAFileShowsEveryDefaultAndZapamtiWritesEveryKey)
{
    auto w = start();
    EXPECT_EQ(w->windowTitle(), "Postavke");
    EXPECT_EQ(w->PageControl->count(), 10);
    EXPECT_EQ(w->PageControl->currentIndex(), 0);
    EXPECT_EQ(w->Drzava->text(), "Hrvatska / Croatia");
    EXPECT_EQ(w->Folder->text(), QDir(dir.path()).filePath("DravexDDD"));
    EXPECT_EQ(w->zona->currentIndex(), 13);
    // The entries run by offset: index 12 is "0||GMT 00", so index 13 is one hour further.
    EXPECT_EQ(w->zona->currentText(), "1||GMT +01");
    EXPECT_EQ(w->NocniOd->text(), "00:00");
    EXPECT_EQ(w->NocniDo->text(), "05:00");
    // 8421504 is 128 * 65536 + 128 * 256 + 128, a mid grey with the same amount of each colour.
    EXPECT_EQ(w->T0Boja->ColorValue(), 8421504u);
    EXPECT_EQ(w->T1Boja->Color(), QColor(255, 255, 0));
    EXPECT_EQ(w->T2Boja->Color(), QColor(0, 255, 255));
    EXPECT_EQ(w->DanaPrije->text(), "14");
    EXPECT_EQ(w->VozacDani->text(), "35");
    EXPECT_EQ(w->VoziloDani->text(), "90");
    EXPECT_EQ(w->footDesno->text(), "DRAVEX");
    EXPECT_EQ(w->PrVozacPrimio->text(), QStringLiteral("Vozač primio:"));
    EXPECT_EQ(w->ATRDimenzije->currentIndex(), 2);
    EXPECT_EQ(w->SortBox->currentIndex(), 2);
    EXPECT_TRUE(w->InspektTvrtke->isChecked());
    EXPECT_FALSE(w->InspektOnline->isChecked());
    EXPECT_TRUE(w->Analiza2015->isChecked());
    EXPECT_EQ(w->EVPrinter->currentIndex(), -1);
    int from, to;
    // The night window comes back in minutes after midnight: 00:00 gives 0 and 05:00 gives 5 * 60
    // = 300.
    w->GetNightWindow(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 300);

    QTest::mouseClick(w->SaveButton, Qt::LeftButton);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Opened after the click, so it holds what the save wrote. The loop goes through the key table
    // itself, so a key added there is checked without a change to this test.
    const ini::IniFile file(SettingsFilePath());
    for (const settings::Key &key : settings::Keys())
        EXPECT_TRUE(file.ValueExists(key.section, key.name)) << key.name.toStdString();
    // No printers installed: empty names.
    EXPECT_EQ(file.ReadString("Ispis", "Printer", "x"), "");
    // The fallback "x" would come back for a missing key, so an empty result means the key was
    // written without a name.
    EXPECT_EQ(file.ReadString("Ispis", "GRPrinter", "x"), "");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SettingsWindow, EditsSavedWithZapamtiShowAtTheNextStart)
{
    // A section the settings window has no control for; the last check of this test looks for it
    // after the save.
    writeSettings("[Form1]\r\nTop=10\r\n");
    printers = QStringList{"Ured", "Skladište"};
    {
        // The inner scope destroys this window before the second one is created, so what the
        // second shows can only have come through the file.
        auto w = start();
        w->TvNaziv->setText(QStringLiteral("Prijevoz Šimić d.o.o."));
        w->PrUvod->setPlainText(QStringLiteral("Poštovani,\ndrugi red"));
        w->BrojDanaServis->setText("9");
        w->zona->setCurrentIndex(12);
        w->GRPrinter->setCurrentIndex(1);
        w->MoveFile->setChecked(false);
        typeAndLeave(w->NocniOd, "22");
        typeAndLeave(w->NocniDo, "6");
        // Queued first, because the click takes its reply from the queue while it runs.
        prompts.paths << "/srv/skenovi";
        w->SkenFolderButtonClick();
        prompts.colors << QColor(10, 20, 30);
        w->T3Boja->chooseColor();
        w->SaveButtonClick();
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    auto w = start();
    EXPECT_EQ(w->TvNaziv->text(), QStringLiteral("Prijevoz Šimić d.o.o."));
    EXPECT_EQ(w->PrUvod->toPlainText(), QStringLiteral("Poštovani,\ndrugi red"));
    EXPECT_EQ(w->BrojDanaServis->text(), "9");
    EXPECT_EQ(w->zona->currentText(), "0||GMT 00");
    EXPECT_EQ(w->GRPrinter->currentText(), QStringLiteral("Skladište"));
    // No printer was chosen for this box and the file held none, so it shows the first installed
    // one.
    EXPECT_EQ(w->EVPrinter->currentText(), "Ured");
    EXPECT_FALSE(w->MoveFile->isChecked());
    EXPECT_EQ(w->SkenFolder->text(), "/srv/skenovi");
    // Choosing the scan folder also put it in the archive list, although the test added nothing
    // there itself.
    ASSERT_EQ(w->SkenArhiva->count(), 1);
    EXPECT_EQ(w->SkenArhiva->item(0)->text(), "/srv/skenovi");
    // Red sits in the lowest byte and blue in the highest: 30 * 65536 + 20 * 256 + 10 = 1971210
    // for QColor(10, 20, 30).
    EXPECT_EQ(w->T3Boja->ColorValue(), 30u * 65536 + 20 * 256 + 10);
    EXPECT_EQ(w->NocniOd->text(), "22:00");
    EXPECT_EQ(w->NocniDo->text(), "06:00");
    int from, to;
    w->GetNightWindow(from, to);
    // 22 * 60 = 1320 and 6 * 60 = 360. A start greater than the end is kept as it is and means a
    // night that runs past midnight.
    EXPECT_EQ(from, 1320);
    EXPECT_EQ(to, 360);
    // Other windows' sections stay.
    EXPECT_EQ(ini::IniFile(SettingsFilePath()).ReadInteger("Form1", "Top", -1), 10);
}

TEST_F(SettingsWindow, ForcedSettingsAndStoredPrinters)
{
    printers = QStringList{"Ured", "Skladište"};
    // \x9A is "š" in Windows-1250, so the second printer is found only if the file is decoded in
    // that code page. The "t" after it is no hex digit and so ends the escape.
    writeSettings("[Obracun]\r\nAnalizaNeSve=0\r\nOdmorObracun=0\r\nVoznjaObracun=0\r\n"
                  "[Prekrsaji]\r\nNewAlgorithm=0\r\n[Ispis]\r\nPrinter=Nestao\r\nGRPrinter=Skladi\x9Ate\r\n");
    auto w = start();
    // The stored zeros do not win: the box is ticked and both accounting lists show their forced
    // entries.
    EXPECT_TRUE(w->AnalizaNeSve->isChecked());
    EXPECT_EQ(w->DOdmorObracun->currentText(), QStringLiteral("Obračunski dani v2"));
    EXPECT_EQ(w->DVoznjaObracun->currentIndex(), 2);
    EXPECT_TRUE(w->Analiza2015->isChecked());
    EXPECT_TRUE(prompts.messages.isEmpty()); // the 2015 message only while on screen
    // "Nestao" is not among the installed printers, so the first one is shown instead.
    EXPECT_EQ(w->EVPrinter->currentText(), "Ured");
    EXPECT_EQ(w->GRPrinter->currentText(), QStringLiteral("Skladište"));

    // Clearing AnalizaNeSve disables the accounting boxes; it is stored as on anyway.
    w->AnalizaNeSve->setChecked(false);
    EXPECT_FALSE(w->DOdmorObracun->isEnabled());
    EXPECT_FALSE(w->DVoznjaObracunLabel->isEnabled());
    ASSERT_TRUE(w->SaveSettings());
    // The box is clear on screen, yet the file gets 1, the same value a load forces.
    EXPECT_EQ(ini::IniFile(SettingsFilePath()).ReadString("Obracun", "AnalizaNeSve", ""), "1");
}

TEST_F(SettingsWindow, NumbersThatDoNotReadBecomeTheirDefaults)
{
    auto w = start();
    typeAndLeave(w->VozacDani, "abc");
    EXPECT_EQ(w->VozacDani->text(), "35");
    // The leading space is dropped and the number kept; only text that does not read as a number
    // falls back to the default.
    typeAndLeave(w->DanaPrije, " 20");
    EXPECT_EQ(w->DanaPrije->text(), "20");
    w->VoziloDani->setText("5");
    // A double click on the label brings back the default of 90, even though 5 is a number that
    // reads.
    QTest::mouseDClick(w->VoziloDaniLabel, Qt::LeftButton);
    EXPECT_EQ(w->VoziloDani->text(), "90");
    typeAndLeave(w->specialMin, "x");
    EXPECT_EQ(w->specialMin->text(), "2");

    // These two texts are set without leaving the fields, so the correction made on leaving does
    // not run and the save itself has to put in the defaults.
    w->BrojKmDelta->setText("abc");
    w->BrojDanaOstalo->setText("");
    ASSERT_TRUE(w->SaveSettings());
    const ini::IniFile file(SettingsFilePath());
    EXPECT_EQ(file.ReadString("Signal", "BrojKmDelta", ""), "500");
    EXPECT_EQ(file.ReadString("Signal", "BrojDanaOstalo", ""), "7");
    EXPECT_EQ(file.ReadString("Signal", "DanaPrije", ""), "20");
    // The default is written back into the edit too, so the window and the file agree after the
    // save.
    EXPECT_EQ(w->BrojKmDelta->text(), "500");
}

TEST_F(SettingsWindow, NightTimesThatDoNotReadNeverStopTheProgram)
{
    writeSettings("[Obracun]\r\nNocniOd=abc\r\nNocniDo=21:30\r\n");
    auto w = start();
    // An unreadable time in the file gives the default for that end and leaves the other end,
    // 21:30, alone.
    EXPECT_EQ(w->NocniOd->text(), "00:00");
    EXPECT_EQ(w->NocniDo->text(), "21:30");

    typeAndLeave(w->NocniDo, "xyz");
    EXPECT_EQ(w->NocniDo->text(), "21:30"); // the last valid time comes back
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("xyz"));
    // Digits without a colon are split before the last two: "830" becomes 08:30, which is 8 * 60 +
    // 30 = 510 minutes.
    typeAndLeave(w->NocniDo, "830");
    EXPECT_EQ(w->NocniDo->text(), "08:30");
    EXPECT_EQ(w->NocniLabel->text(), "0 510");

    // A text not yet left is read with the default for that end.
    w->NocniOd->setText("??");
    int from, to;
    w->GetNightWindow(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 510);
}

// Works out how much of a period falls into the night window. The night 22:00 to 06:00 is 1320-360
// and the period 21:00 to 23:30 is 1260-1410, so the shared part runs from 1320 to 1410, which is
// 90 minutes.
TEST_F(SettingsWindow, NightWorkTestTool)
{
    auto w = start();
    typeAndLeave(w->NocniOd, "22");
    typeAndLeave(w->NocniDo, "6");
    typeAndLeave(w->TestOd, "21");
    typeAndLeave(w->TestDo, "2330");
    EXPECT_EQ(w->TestDo->text(), "23:30");
    QTest::mouseClick(w->TestButton, Qt::LeftButton);
    ASSERT_EQ(w->TestList->count(), 3);
    EXPECT_EQ(w->TestList->item(0)->text(), QStringLiteral("Noćni od-do: 1320-360"));
    EXPECT_EQ(w->TestList->item(1)->text(), "Vrijeme    : 1260-1410");
    EXPECT_EQ(w->TestList->item(2)->text(), QStringLiteral("Noćno      : 90"));
}

TEST_F(SettingsWindow, OpensFromTheMainWindowAndZapamtiLandsInTheFile)
{
    writeSettings("[Tvrtka]\r\nDefault=Zanemari\r\n");
    // The global is set and registered by hand, because the main window works with opcijeForm
    // instead of creating its own settings window.
    opcijeForm = new TopcijeForm;
    windows().add(QStringLiteral("opcijeForm"), QStringLiteral("TopcijeForm"), opcijeForm);
    {
        TForm1 main;
        opcijeForm->ResetCompanyCombo();
        EXPECT_EQ(opcijeForm->Tvrtka->currentText(), "Zanemari");
        EXPECT_TRUE(SettingChecked(settings::Setting::Prekrsaji_NewAlgorithm));
        EXPECT_FALSE(SettingChecked(settings::Setting::Signal_AutoStatus));
        TfrmExport exportWindow;
        // The global points at a local object, so it has to be cleared again before that object
        // goes out of scope at the end of the block.
        frmExport = &exportWindow;
        bool exportShown = false;
        // Action4Execute returns only when the settings window closes. The steps are queued
        // beforehand and run in the event loop of the open window; the locals they capture by
        // reference are still alive then.
        QTimer::singleShot(0, opcijeForm, [&] {
            // "Izvoz" shows the export window over the settings window, which stays open.
            QTest::mouseClick(opcijeForm->IzvozButton, Qt::LeftButton);
            // Taken while both windows are open, since after Action4Execute there is nothing left
            // to see.
            exportShown = exportWindow.isVisible() && exportWindow.isModal() && opcijeForm->isVisible();
            exportWindow.close();
            opcijeForm->AutoStatus->setChecked(true);
            opcijeForm->TvOIB->setText("12345678901");
            // Saving closes the settings window, and that lets Action4Execute return.
            QTest::mouseClick(opcijeForm->SaveButton, Qt::LeftButton);
        });
        main.Action4Execute();
        frmExport = nullptr;
        EXPECT_TRUE(exportShown);
        EXPECT_FALSE(opcijeForm->isVisible());
        // The change is in use right after the save, before any window has read the file again.
        EXPECT_TRUE(SettingChecked(settings::Setting::Signal_AutoStatus));
    }
    windows().destroyAll();
    opcijeForm = nullptr;
    auto next = start();
    EXPECT_TRUE(next->AutoStatus->isChecked());
    EXPECT_EQ(next->TvOIB->text(), "12345678901");
    EXPECT_EQ(ini::IniFile(SettingsFilePath()).ReadString("Tvrtka", "Default", ""), "Zanemari");
}

TEST_F(SettingsWindow, CompanyBoxAndDefaultCompany)
{
    // Saved before the main window filled the box, the stored default stays.
    writeSettings("[Tvrtka]\r\nDefault=Prijevoz d.o.o.\r\n");
    // The temporary window is saved with its company box still unfilled and is destroyed at the
    // end of the statement.
    ASSERT_TRUE(start()->SaveSettings());
    EXPECT_EQ(ini::IniFile(SettingsFilePath()).ReadString("Tvrtka", "Default", ""), "Prijevoz d.o.o.");
    // Without the file the next window starts from the defaults, not from the company stored
    // above.
    QFile::remove(SettingsFilePath());

    auto w = start();
    w->ResetCompanyCombo();
    ASSERT_EQ(w->Tvrtka->count(), 1);
    EXPECT_EQ(w->Tvrtka->currentText(), "Zanemari");
    ASSERT_TRUE(w->SaveSettings());
    EXPECT_EQ(ini::IniFile(SettingsFilePath()).ReadString("Tvrtka", "Default", ""), "Zanemari");

    // A stored company that is not in the list selects the first entry, "Zanemari".
    writeSettings("[Tvrtka]\r\nDefault=Nema je\r\n");
    auto other = start();
    other->ResetCompanyCombo();
    EXPECT_EQ(other->Tvrtka->currentIndex(), 0);
}

TEST_F(SettingsWindow, KeysFoldersAndMessages)
{
    auto w = start();
    // Every key has its control, of a kind the window reads and fills: a renamed control would lose its key.
    for (const settings::Key &key : settings::Keys()) {
        // Keys without a control name have nothing in the window to look up.
        if (key.control.isEmpty())
            continue;
        // A name that is not found gives null, each cast below then gives null too, and the check
        // fails with the name of the key.
        QObject *control = w->findChild<QObject *>(key.control);
        EXPECT_TRUE(qobject_cast<QCheckBox *>(control) || qobject_cast<QLineEdit *>(control)
                    || qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QListWidget *>(control)
                    || qobject_cast<ColorPanel *>(control) || qobject_cast<QComboBox *>(control))
            << qPrintable(key.section + "/" + key.name + " -> " + key.control);
    }
    // The window has not been shown yet, so isVisible would be false for any control; isHidden
    // tells whether this one was hidden on its own.
    EXPECT_TRUE(w->chkDatumUnosa->isHidden());
    // F10 switches the box on and off whichever control has the key: once sent to an edit, once to
    // a list.
    QTest::keyClick(w->TvNaziv, Qt::Key_F10);
    EXPECT_FALSE(w->chkDatumUnosa->isHidden());
    QTest::keyClick(w->SkenArhiva, Qt::Key_F10);
    EXPECT_TRUE(w->chkDatumUnosa->isHidden());

    // Folder dialogs: a cancelled one keeps the text.
    w->VUFolder->setText("/stari");
    // No path is queued, which counts as a cancelled dialog.
    w->VUFolderButtonClick();
    EXPECT_EQ(w->VUFolder->text(), "/stari");
    // The second "/a" is already in the list and is not added again, so three clicks leave two
    // entries.
    prompts.paths << "/a"
                  << "/a"
                  << "/b";
    w->ArhivaAddButtonClick();
    w->ArhivaAddButtonClick();
    w->ArhivaAddButtonClick();
    ASSERT_EQ(w->SkenArhiva->count(), 2);
    w->SkenArhiva->setCurrentRow(0);
    // Two replies for two clicks: the first refuses and keeps both entries, the second agrees and
    // removes the selected "/a".
    prompts.answers << false << true;
    w->ArhivaRemoveButtonClick();
    EXPECT_EQ(w->SkenArhiva->count(), 2);
    w->ArhivaRemoveButtonClick();
    ASSERT_EQ(w->SkenArhiva->count(), 1);
    EXPECT_EQ(w->SkenArhiva->item(0)->text(), "/b");
    EXPECT_EQ(prompts.questions.size(), 2);

    QTest::mouseClick(w->NaslovButton2, Qt::LeftButton);
    EXPECT_EQ(w->PrNaslov->text(), QStringLiteral("Upozorenje vozaču o učinjenim prekršajima"));

    // Ticking the new algorithm while the window is on screen shows its note.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The box starts ticked, so it has to be cleared before it can be ticked. Clearing shows
    // nothing, which is why exactly one message is expected.
    w->Analiza2015->setChecked(false);
    w->Analiza2015->setChecked(true);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith("Obzirom da se radi o radnoj verziji algoritma"));
    EXPECT_EQ(prompts.messages[0].count('\n'), 4);
}

// The settings in use are kept between calls: every change of a key's control reaches them at once (also when the
// window is then closed with "Otkaži"), and so do the values a load shows.
TEST_F(SettingsWindow, CurrentSettingsFollowEveryControlAndEveryLoad)
{
    // Two printers give the printer boxes an index 0 and an index 1 to switch between in the loop
    // below.
    printers = QStringList{"Ured", "Skladište"};
    auto w = start();
    opcijeForm = w.get();
    // Clears the global even when an ASSERT leaves the test early. Declared after w, it is
    // destroyed before w, so opcijeForm does not point at a deleted window.
    struct Forget {
        ~Forget() { opcijeForm = nullptr; }
    } forget;
    for (const settings::Key &key : settings::Keys()) {
        if (key.control.isEmpty())
            continue;
        SCOPED_TRACE(qPrintable(key.section + "/" + key.name));
        // Read before the control is touched, to compare with afterwards and, for lists, to build
        // the expected value from.
        const QVariant before = CurrentSettings().value(key.id);
        QObject *control = w->findChild<QObject *>(key.control);
        QVariant expected;
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            box->setChecked(!box->isChecked());
            expected = box->isChecked();
        } else if (auto *e = qobject_cast<QLineEdit *>(control)) {
            // An integer key needs text that reads as a number, and its value is expected as the
            // number 77, not as text.
            e->setText(key.kind == settings::Kind::Integer ? QStringLiteral("77") : QStringLiteral("nešto"));
            expected = key.kind == settings::Kind::Integer ? QVariant(77) : QVariant(QStringLiteral("nešto"));
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            memo->setPlainText(QStringLiteral("prvi\ndrugi"));
            expected = QStringLiteral("prvi\ndrugi");
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            list->addItem(QStringLiteral("/novo"));
            expected = before.toStringList() << QStringLiteral("/novo");
        } else if (auto *panel = qobject_cast<ColorPanel *>(control)) {
            panel->setColorValue(0x010203);
            expected = 0x010203;
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // Goes to 1 from any other index, including -1 for no selection, and to 0 from 1, so
            // the index changes either way.
            combo->setCurrentIndex(combo->currentIndex() == 1 ? 0 : 1);
            expected =
                key.kind == settings::Kind::Integer ? QVariant(combo->currentIndex()) : QVariant(combo->currentText());
        }
        ASSERT_TRUE(expected.isValid()) << "a control of a kind the window does not read";
        // If the new value equalled the old one, the next check would pass even when the change
        // had not reached the settings.
        ASSERT_NE(expected, before);
        EXPECT_EQ(CurrentSettings().value(key.id), expected);
    }
    w->ResetCompanyCombo();
    EXPECT_EQ(CurrentSettings().text(settings::Setting::Tvrtka_Default), "Zanemari");
    // Cancelled, the window's changes stay in effect; they are not in the file.
    w->CancelButton->click();
    // 77 was typed into this field by the loop above, and cancelling has not taken it back.
    EXPECT_EQ(CurrentSettings().integer(settings::Setting::Signal_BrojKmDelta), 77);
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));

    writeSettings("[Signal]\r\nBrojKmDelta=640\r\n[Boje]\r\nT3=255\r\n[Postavke]\r\nArhiva=C:\\A,D:\\B\r\n");
    // The same window loads again, and the values from the file replace those typed before.
    w->LoadSettings();
    const settings::Values loaded = CurrentSettings();
    EXPECT_EQ(loaded.integer(settings::Setting::Signal_BrojKmDelta), 640);
    EXPECT_EQ(loaded.integer(settings::Setting::Boje_T3), 255);
    // The archive is stored as one line with commas between the folders and comes back as a list
    // in the same order.
    EXPECT_EQ(loaded.list(settings::Setting::Postavke_Arhiva), QStringList({"C:\\A", "D:\\B"}));
}

TEST_F(SettingsWindow, AFileThatCannotBeWrittenKeepsTheWindowOpen)
{
    auto w = start();
    // The settings folder is a file: nothing can be written there.
    const QString blocker = dir.filePath("blocker");
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(blocker).open(QIODevice::WriteOnly);
    SetSettingsFolder(blocker);
    w->TvNaziv->setText("X");
    w->SaveButtonClick();
    // The save failed, so the dialog is not accepted, and the one message names the file that
    // could not be written.
    EXPECT_NE(w->result(), QDialog::Accepted);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("postavke.dat"));
}

} // namespace
