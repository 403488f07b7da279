// The card-reader window over a stand-in service: the reader list, the log, the button, the languages, a download.
#include "cardreader/ui/main.h"
#include "tests/cardreader/standInBinding.h"
#include "tests/cardreader/syntheticCard.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The watcher threads answer within a few of their 250 ms waits; a loaded machine may starve them much longer.
constexpr int kWatcherWait = 30000;

// The log prints these bytes as "3B 02 14 50 ", with a space after each.
const QByteArray kAtr = QByteArray::fromHex("3B021450");

struct Window {
    // A plain pointer that stays usable after open() has moved the ownership into the form. It
    // must not be used once the form is destroyed.
    StandInBinding *service = new StandInBinding;
    // Initialized from service, so it has to be declared after it.
    std::unique_ptr<PcscBinding> owned{service};
    std::unique_ptr<TMainForm> form;
    QString message;
    // Starts as true, so a test that expects success also fails when no message was shown.
    bool problem = true;

    // Sets the service up before there is a form, so the window meets this state from its very
    // first call.
    explicit Window(const QStringList &readers, bool serviceUp = true)
    {
        service->SetReaders(readers);
        service->SetServiceUp(serviceUp);
    }
    // Can be called only once, because it gives the binding away.
    void open() { form = std::make_unique<TMainForm>(std::move(owned)); }
    // Reader R1 holding a driver card, downloads into the folder; the closing message is caught.
    void openWithCard(const QString &folder)
    {
        // The card is in the reader before the window opens, so no separate insertion has to be
        // waited for.
        service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
        service->InsertCard(EmulatedCard(cardtest::cardEfs()));
        open();
        form->SetDownloadFolder(folder);
        // The lambda keeps a pointer to this object, so a Window must not be moved after this
        // call.
        form->ShowMessage = [this](const QString &text, bool isProblem) {
            message = text;
            problem = isProblem;
        };
    }
    // Needs an open form. The rows are read afresh on each call, since the watchers' reports keep
    // adding to them.
    QStringList log() const
    {
        QStringList lines;
        for (int i = 0; i < form->LogBox->count(); ++i)
            lines << form->LogBox->item(i)->text();
        return lines;
    }
    bool waitForLog(const QString &line) const
    {
        // Compares whole lines and also finds those logged earlier, so it cannot tell a second
        // "available" from the first.
        return QTest::qWaitFor([&] { return log().contains(line); }, kWatcherWait);
    }
};

TEST(CardReaderWindow, StartsWithAReaderAndACard)
{
    Window w({QStringLiteral("R1")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    w.open();
    // This is the last line the start-up writes, so the complete log can be compared right after
    // it.
    ASSERT_TRUE(w.waitForLog(QStringLiteral("available")));
    EXPECT_EQ(w.log(), (QStringList{"Winscard.dll successfully loaded.", "SCardEstablishContext succeeded.",
                                    "New reader found: R1", "Card State changed in R1 to ", "available"}));
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Preuzmi podatke s kartice"));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());

    // Action5 switches the window to English and Action4 back to Croatian, without reopening it.
    w.form->Action5->trigger();
    EXPECT_EQ(w.form->CitacLabela->text(), QStringLiteral("Card reader:"));
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Read data from tachograph card"));
    // In the order of the actions below, since the loop compares them by index.
    const QStringList english{"Settings", "Exit", "Author", "Croatian", "English"};
    const QList<QAction *> actions{w.form->Action1, w.form->Action2, w.form->Action3, w.form->Action4, w.form->Action5};
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(actions.at(i)->text(), english.at(i));
    QStringList titles;
    for (QAction *menu : w.form->menuBar()->actions())
        titles << menu->text();
    // The menu titles keep their Croatian text after the switch to English; only the actions, the
    // label and the button change.
    EXPECT_EQ(titles, (QStringList{"Podaci", "O programu"}));
    w.form->Action4->trigger();
    EXPECT_EQ(w.form->CitacLabela->text(), QStringLiteral("Čitač kartica:"));
    EXPECT_EQ(w.form->Action2->text(), QStringLiteral("Izlazak"));
}

// Takes away the selected reader first and the remaining one afterwards, and follows the selection
// and the button through both steps.
TEST(CardReaderWindow, UnpluggingTheSelectedReaderSelectsTheNext)
{
    Window w({QStringLiteral("R1"), QStringLiteral("R2")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    w.open();
    ASSERT_TRUE(w.waitForLog(QStringLiteral("available")));
    EXPECT_EQ(w.form->ReaderListBox->currentText(), QStringLiteral("R1"));

    // A change of the reader that is not selected logs and leaves the button to the selected one.
    w.service->SetCard(QStringLiteral("R2"), SCARD_STATE_PRESENT | SCARD_STATE_MUTE, kAtr);
    // A card that is present but mute is a bad card. Waiting for its line proves that the report
    // has arrived before the button is checked.
    ASSERT_TRUE(w.waitForLog(QStringLiteral("bad card")));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());

    w.service->SetReaders({QStringLiteral("R2")});
    ASSERT_TRUE(w.waitForLog(QStringLiteral("Reader removed: R1")));
    EXPECT_EQ(w.form->ReaderListBox->currentText(), QStringLiteral("R2"));
    // R2 is selected now and still holds its bad card, so the button asks for a card and stays
    // off.
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Umetnite tahografsku karticu"));
    EXPECT_FALSE(w.form->BitBtn1->isEnabled());

    w.service->SetReaders({});
    ASSERT_TRUE(w.waitForLog(QStringLiteral("Reader removed: R2")));
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Nema spojenih čitača?"));
}

TEST(CardReaderWindow, WithoutTheServiceTheWindowSaysWhy)
{
    Window w({}, false);
    w.open();
    // Read without waiting: the failed attempt must be logged by the time the form is constructed.
    const QStringList log = w.log();
    EXPECT_TRUE(log.contains(QStringLiteral("SCardEstablishContext failed with error code 8010001D ")));
    EXPECT_TRUE(log.contains(QStringLiteral("(SCARD_E_NO_SERVICE).")));
    EXPECT_EQ(w.form->ReaderListBox->count(), 0);
    EXPECT_FALSE(w.form->BitBtn1->isEnabled());
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Nema spojenih čitača?"));

    // The service comes up: the watcher's call gives the window a context and the readers.
    w.service->SetReaders({QStringLiteral("R1")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    // Comes last, after the reader and its card are set, so the returning service shows both from
    // the start.
    w.service->SetServiceUp(true);
    ASSERT_TRUE(w.waitForLog(QStringLiteral("available")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("SCardEstablishContext succeeded.")));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());
}

TEST(CardReaderWindow, DownloadsTheCardOfTheSelectedReader)
{
    Window w({QStringLiteral("R1")});
    QTemporaryDir folder;
    w.openWithCard(folder.path());
    // The button goes on only when the selected reader has reported its card, which happens on the
    // watcher's schedule.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->BitBtn1->isEnabled(); }, kWatcherWait));
    // The download runs inside the click, so the results can be checked on the next line.
    w.form->BitBtn1->click();

    // Stops after the date, because the minute may change between the click and this line.
    const QString name = QStringLiteral("C_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_"));
    EXPECT_TRUE(w.form->Edit1->text().startsWith(name)) << w.form->Edit1->text().toStdString();
    EXPECT_TRUE(w.form->Edit1->text().endsWith(QStringLiteral("_I_HORVAT_HR12345678901234")));
    EXPECT_FALSE(w.problem);
    EXPECT_TRUE(w.message.contains(QStringLiteral("Kartica: HR12345678901234\nVozac: I_HORVAT")))
        << w.message.toStdString();
    EXPECT_TRUE(w.message.contains(QStringLiteral("Obrada: ")));
    // Comparing the whole listing also shows that no second file was left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("ORV_") + w.form->Edit1->text() + ".ddd"});
    const QStringList log = w.log();
    EXPECT_TRUE(log.contains(QStringLiteral("SCardConnect succeeded.")));
    EXPECT_TRUE(log.contains(QStringLiteral("ATR = 3B 02 14 50 ")));
    EXPECT_TRUE(log.contains(QStringLiteral("SCardDisconnect succeeded.")));
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Preuzmi podatke s kartice"));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());

    // A card gone mid-download, or one that refuses a file: a warning that says what is missing, no final file, no
    // name shown, and what was read kept under a name that says it is incomplete.
    EmulatedCard gone(cardtest::cardEfs());
    // 0x0504 is EF Driver Activity Data: the card disappears when that file is read. The other
    // card stays and refuses EF Faults Data, 0x0503, from its first byte with status 6982.
    gone.removeOnReadOf = 0x0504;
    EmulatedCard refusing(cardtest::cardEfs());
    refusing.readFaults.insert(0x0503, {0, 0x6982, 0});
    const struct {
        EmulatedCard card;
        const char *start;
        const char *missing;
    } faults[] = {{gone, "Kartica je izvađena", "aktivnosti vozača (EF Driver Activity Data)"},
                  {refusing, "Preuzimanje nije potpuno", "kvarovi (EF Faults Data): kartica je odbila"}};
    for (const auto &fault : faults) {
        // Only the answering card is exchanged. The reader still reports a card present, so the
        // button stays on and nothing has to be waited for.
        w.service->InsertCard(fault.card);
        // Removes the files of the download before, so the single file found below comes from this
        // fault. The folder itself goes too and has to be made again.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        w.form->BitBtn1->click();
        EXPECT_TRUE(w.problem);
        EXPECT_TRUE(w.message.startsWith(QString::fromUtf8(fault.start))) << w.message.toStdString();
        EXPECT_TRUE(w.message.contains(QString::fromUtf8(fault.missing))) << w.message.toStdString();
        EXPECT_TRUE(w.message.contains(QStringLiteral("NEPOTPUNA")));
        // The name shown by the successful download must be cleared, or it would seem to belong to
        // this one.
        EXPECT_TRUE(w.form->Edit1->text().isEmpty());
        const QStringList files = QDir(folder.path()).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files.first().startsWith(QStringLiteral("nepotpuno_ORV_C_"))) << files.first().toStdString();
        EXPECT_TRUE(files.first().endsWith(QStringLiteral("_I_HORVAT_HR12345678901234.ddd")));
    }
}

// A connect that fails is reported in the log alone, so the window must scroll its last line into
// view and show no message.
TEST(CardReaderWindow, AFailedConnectShowsTheLastLogLine)
{
    Window w({QStringLiteral("R1")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    // The log names this code SCARD_E_SHARING_VIOLATION. It affects only Connect, so the reader
    // still reports its card and the button goes on.
    w.service->connectResult = static_cast<LONG>(0x8010000B);
    w.open();
    // The check of the visible area at the end needs a window that has been laid out.
    w.form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->BitBtn1->isEnabled(); }, kWatcherWait));
    // Enough lines to make the log longer than its view. With the list scrolled to the top, the
    // last line is visible at the end only if the click scrolled to it.
    for (int i = 0; i < 60; ++i)
        w.form->AddLog(QStringLiteral("line %1").arg(i));
    w.form->LogBox->scrollToTop();
    bool shown = false;
    w.form->ShowMessage = [&](const QString &, bool) { shown = true; };
    w.form->BitBtn1->click();
    EXPECT_FALSE(shown);
    QListWidgetItem *last = w.form->LogBox->item(w.form->LogBox->count() - 1);
    EXPECT_EQ(last->text(), QStringLiteral("(SCARD_E_SHARING_VIOLATION)."));
    EXPECT_TRUE(w.form->LogBox->viewport()->rect().contains(w.form->LogBox->visualItemRect(last)));
    // A failed connect must leave the button on, so that the user can try again.
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());
}

// Stops and restarts the service under one window and then downloads, which works only if the
// window has replaced its old context.
TEST(CardReaderWindow, TheServiceStopsAndComesBackUnderAnOpenWindow)
{
    Window w({QStringLiteral("R1")});
    QTemporaryDir folder;
    w.openWithCard(folder.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->BitBtn1->isEnabled(); }, kWatcherWait));

    // Gone: no reader, the button off, and the log says why.
    w.service->SetServiceUp(false);
    // An empty list shows that the window dropped the reader by itself; the test never took R1 out
    // of the service's list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->ReaderListBox->count() == 0; }, kWatcherWait));
    EXPECT_FALSE(w.form->BitBtn1->isEnabled());
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Nema spojenih čitača?"));
    EXPECT_TRUE(w.log().contains(QStringLiteral("Reader removed: R1")));
    EXPECT_TRUE(w.waitForLog(
        QStringLiteral("Usluga čitača kartica (pcscd) nije dostupna: čitači će se pojaviti kad se ponovno pokrene.")));

    // Back: every context of before is dead, and the download goes through new ones.
    w.service->SetServiceUp(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->BitBtn1->isEnabled(); }, kWatcherWait));
    w.form->BitBtn1->click();
    EXPECT_FALSE(w.problem) << w.log().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("ORV_") + w.form->Edit1->text() + ".ddd"});
}

// Destroys the window while reports from its watcher threads may still wait in the event queue.
TEST(CardReaderWindow, ClosesWhileReportsAreQueued)
{
    Window w({QStringLiteral("R1"), QStringLiteral("R2")});
    w.open();
    ASSERT_TRUE(w.waitForLog(QStringLiteral("New reader found: R2")));
    // The loop runs no events, so reports pile up. The two readers swap between empty and present
    // on each turn, and R1 leaves the list whenever i is divisible by 3, so card and reader
    // changes overlap.
    for (int i = 0; i < 50; ++i) {
        w.service->SetCard(QStringLiteral("R1"), i % 2 ? SCARD_STATE_PRESENT : SCARD_STATE_EMPTY, kAtr);
        w.service->SetCard(QStringLiteral("R2"), i % 2 ? SCARD_STATE_EMPTY : SCARD_STATE_PRESENT, kAtr);
        w.service->SetReaders(i % 3 ? QStringList{"R1", "R2"} : QStringList{"R2"});
    }
    // Destroying the form also ends the use of the service, which it owns; w.service must not be
    // touched from here on.
    w.form.reset();
    // Delivers what is still queued. A report that reached a destroyed object would crash here, so
    // getting to the end is the whole check.
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
