// The card-reader window over pcscd and vpcd's virtual reader, while the rig's own pcscd stops and starts again.
#include "cardreader/ui/main.h"
#include "tests/cardreader/expectedDownload.h"
#include "tests/cardreader/pcscdRig.h"
#include "tests/cardreader/syntheticCard.h"
#include "tests/cardreader/vpcdCard.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks that an open window survives a restart of pcscd. The test downloads from an emulated card
// in vpcd's reader, after stopping the daemon under the window and starting it again. The window's
// own watching must notice both changes; the test only runs the event loop until the widgets show
// them. The rig is stopped once, after all tests.
class RigEnvironment : public ::testing::Environment {
public:
    void TearDown() override { PcscdRig::Stop(); }
};
// Registration happens while this variable is initialized, before the tests run; GoogleTest then
// owns the environment.
[[maybe_unused]] auto *const kRig = ::testing::AddGlobalTestEnvironment(new RigEnvironment);

constexpr int kWaitMs = 15000;

// Copies the log rows in display order, for searching and for failure messages.
QStringList logOf(const TMainForm &form)
{
    QStringList lines;
    for (int i = 0; i < form.LogBox->count(); ++i)
        lines << form.LogBox->item(i)->text();
    return lines;
}

TEST(VirtualReaderWindow, DownloadsAgainAfterTheServiceRestarts)
{
    QString reason;
    // A rig that is not ready normally skips the test; HeldElsewhere is the exception that has to
    // fail.
    if (!PcscdRig::Ready(&reason)) {
        if (PcscdRig::HeldElsewhere())
            FAIL() << reason.toStdString();
        GTEST_SKIP() << reason.toStdString();
    }
    if (!PcscdRig::OwnsDaemon())
        GTEST_SKIP() << "the pcscd that answers is the machine's own: it is not stopped for a test";

    VpcdCard card{EmulatedCard(cardtest::cardEfs())};
    ASSERT_TRUE(card.Insert());
    TMainForm form;
    QTemporaryDir folder;
    form.SetDownloadFolder(folder.path());
    QString message;
    // Starts as true, so the check after the click also fails if ShowMessage was never called.
    bool problem = true;
    form.ShowMessage = [&](const QString &text, bool isProblem) {
        message = text;
        problem = isProblem;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.BitBtn1->isEnabled(); }, kWaitMs));
    EXPECT_EQ(form.ReaderListBox->currentText(), PcscdRig::ReaderName());

    // The service stops: its reader goes from the window and the button with it.
    ASSERT_TRUE(PcscdRig::StopDaemon());
    // The reader must leave the list through the window's own reports, which arrive only while
    // qWaitFor runs the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ReaderListBox->count() == 0; }, kWaitMs));
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("Nema spojenih čitača?"));
    EXPECT_TRUE(logOf(form).contains(
        QStringLiteral("Usluga čitača kartica (pcscd) nije dostupna: čitači će se pojaviti kad se ponovno pokrene.")));

    // It comes back: the window finds the reader through new contexts, and the download works without a restart.
    ASSERT_TRUE(PcscdRig::StartDaemon(&reason)) << reason.toStdString();
    // The first connection ended with the stopped daemon. Insert first joins the old serving
    // thread and then connects anew, retrying until the reader's socket answers.
    ASSERT_TRUE(card.Insert());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.BitBtn1->isEnabled(); }, kWaitMs))
        << logOf(form).join(QLatin1Char('\n')).toStdString();
    // The click returns only after the download has ended, so the results are checked without
    // waiting.
    form.BitBtn1->click();
    EXPECT_FALSE(problem) << message.toStdString() << "\n" << logOf(form).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Kartica: HR12345678901234\nVozac: I_HORVAT")))
        << message.toStdString();
    ASSERT_FALSE(form.Edit1->text().isEmpty());
    // The edit field shows the name without the prefix and the extension of the file.
    const QString saved = QStringLiteral("ORV_") + form.Edit1->text() + QStringLiteral(".ddd");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{saved});
    QFile written(QDir(folder.path()).filePath(saved));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), cardtest::expectedDownload(cardtest::cardEfs()));
}

} // namespace
