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

const QByteArray kAtr = QByteArray::fromHex("3B021450");

struct Window {
    StandInBinding *service = new StandInBinding;
    std::unique_ptr<PcscBinding> owned{service};
    std::unique_ptr<TMainForm> form;

    explicit Window(const QStringList &readers, bool serviceUp = true)
    {
        service->SetReaders(readers);
        service->SetServiceUp(serviceUp);
    }
    void open() { form = std::make_unique<TMainForm>(std::move(owned)); }
    QStringList log() const
    {
        QStringList lines;
        for (int i = 0; i < form->LogBox->count(); ++i)
            lines << form->LogBox->item(i)->text();
        return lines;
    }
    bool waitForLog(const QString &line) const
    {
        return QTest::qWaitFor([&] { return log().contains(line); }, 5000);
    }
};

TEST(CardReaderWindow, StartsWithAReaderAndACard)
{
    Window w({QStringLiteral("R1")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    w.open();
    ASSERT_TRUE(w.waitForLog(QStringLiteral("available")));
    EXPECT_EQ(w.log(), (QStringList{"Winscard.dll successfully loaded.", "SCardEstablishContext succeeded.",
                                    "New reader found: R1", "Card State changed in R1 to ", "available"}));
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Preuzmi podatke s kartice"));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());

    w.form->Action5->trigger();
    EXPECT_EQ(w.form->CitacLabela->text(), QStringLiteral("Card reader:"));
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Read data from tachograph card"));
    const QStringList english{"Settings", "Exit", "Author", "Croatian", "English"};
    const QList<QAction *> actions{w.form->Action1, w.form->Action2, w.form->Action3, w.form->Action4, w.form->Action5};
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(actions.at(i)->text(), english.at(i));
    QStringList titles;
    for (QAction *menu : w.form->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"Podaci", "O programu"}));
    w.form->Action4->trigger();
    EXPECT_EQ(w.form->CitacLabela->text(), QStringLiteral("Čitač kartica:"));
    EXPECT_EQ(w.form->Action2->text(), QStringLiteral("Izlazak"));
}

TEST(CardReaderWindow, UnpluggingTheSelectedReaderSelectsTheNext)
{
    Window w({QStringLiteral("R1"), QStringLiteral("R2")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    w.open();
    ASSERT_TRUE(w.waitForLog(QStringLiteral("available")));
    EXPECT_EQ(w.form->ReaderListBox->currentText(), QStringLiteral("R1"));

    // A change of the reader that is not selected logs and leaves the button to the selected one.
    w.service->SetCard(QStringLiteral("R2"), SCARD_STATE_PRESENT | SCARD_STATE_MUTE, kAtr);
    ASSERT_TRUE(w.waitForLog(QStringLiteral("bad card")));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());

    w.service->SetReaders({QStringLiteral("R2")});
    ASSERT_TRUE(w.waitForLog(QStringLiteral("Reader removed: R1")));
    EXPECT_EQ(w.form->ReaderListBox->currentText(), QStringLiteral("R2"));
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
    const QStringList log = w.log();
    EXPECT_TRUE(log.contains(QStringLiteral("SCardEstablishContext failed with error code 8010001D ")));
    EXPECT_TRUE(log.contains(QStringLiteral("(SCARD_E_NO_SERVICE).")));
    EXPECT_EQ(w.form->ReaderListBox->count(), 0);
    EXPECT_FALSE(w.form->BitBtn1->isEnabled());
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Nema spojenih čitača?"));

    // The service comes up: the watcher's call gives the window a context and the readers.
    w.service->SetReaders({QStringLiteral("R1")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    w.service->SetServiceUp(true);
    ASSERT_TRUE(w.waitForLog(QStringLiteral("available")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("SCardEstablishContext succeeded.")));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());
}

TEST(CardReaderWindow, DownloadsTheCardOfTheSelectedReader)
{
    Window w({QStringLiteral("R1")});
    w.service->SetCard(QStringLiteral("R1"), SCARD_STATE_PRESENT, kAtr);
    w.service->InsertCard(EmulatedCard(cardtest::cardEfs()));
    w.open();
    QTemporaryDir folder;
    w.form->SetDownloadFolder(folder.path());
    QString message;
    bool problem = true;
    w.form->ShowMessage = [&](const QString &text, bool isProblem) {
        message = text;
        problem = isProblem;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form->BitBtn1->isEnabled(); }, 5000));
    w.form->BitBtn1->click();

    const QString name = QStringLiteral("C_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_"));
    EXPECT_TRUE(w.form->Edit1->text().startsWith(name)) << w.form->Edit1->text().toStdString();
    EXPECT_TRUE(w.form->Edit1->text().endsWith(QStringLiteral("_I_HORVAT_HR12345678901234")));
    EXPECT_FALSE(problem);
    EXPECT_TRUE(message.contains(QStringLiteral("Kartica: HR12345678901234\nVozac: I_HORVAT"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Obrada: ")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("ORV_") + w.form->Edit1->text() + ".ddd"});
    const QStringList log = w.log();
    EXPECT_TRUE(log.contains(QStringLiteral("SCardConnect succeeded.")));
    EXPECT_TRUE(log.contains(QStringLiteral("ATR = 3B 02 14 50 ")));
    EXPECT_TRUE(log.contains(QStringLiteral("SCardDisconnect succeeded.")));
    EXPECT_EQ(w.form->BitBtn1->text(), QStringLiteral("Preuzmi podatke s kartice"));
    EXPECT_TRUE(w.form->BitBtn1->isEnabled());

    // The card gone mid-download: a warning, no final file.
    w.service->InsertCard([] {
        EmulatedCard card(cardtest::cardEfs());
        card.removeOnReadOf = 0x0504;
        return card;
    }());
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    w.form->BitBtn1->click();
    EXPECT_TRUE(problem);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Kartica je izvađena"))) << message.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"tmp.ddd"});
}

TEST(CardReaderWindow, ClosesWhileReportsAreQueued)
{
    Window w({QStringLiteral("R1"), QStringLiteral("R2")});
    w.open();
    ASSERT_TRUE(w.waitForLog(QStringLiteral("New reader found: R2")));
    for (int i = 0; i < 50; ++i) {
        w.service->SetCard(QStringLiteral("R1"), i % 2 ? SCARD_STATE_PRESENT : SCARD_STATE_EMPTY, kAtr);
        w.service->SetCard(QStringLiteral("R2"), i % 2 ? SCARD_STATE_EMPTY : SCARD_STATE_PRESENT, kAtr);
        w.service->SetReaders(i % 3 ? QStringList{"R1", "R2"} : QStringList{"R2"});
    }
    w.form.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
