/*
 * Brings the program up before each test and takes it down afterwards. SetUp first points the
 * settings and the current folder at the test's own folder and puts the database and the file
 * naming it there, because the windows created next rely on them. TearDown goes the other way
 * round.
 */
#include "tests/support/startedProgram.h"

#include "app/mainWindow.h"
#include "app/startup.h"
#include "shell/core/settingsFile.h"
#include "tests/support/tempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The base database of every start; empty when it cannot be made.
QString baseDatabase()
{
    // Static, so the folder and the file in it last until the process ends and later tests can
    // copy it.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("BASE.FDB"));
        CreateBaseDatabase(file);
        return file;
    }();
    return path;
}

} // namespace

void StartedProgramTest::SetUp()
{
    previousCurrent_ = QDir::currentPath();
    SetSettingsFolder(dir.path());
    QDir::setCurrent(dir.path());
    const QString databasePath = dir.filePath(QStringLiteral("DRAVEX.FDB"));
    ASSERT_TRUE(QFile::copy(baseDatabase(), databasePath));
    QFile::setPermissions(databasePath, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(dir.filePath(QStringLiteral("ORVDB.DAT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(databasePath.toUtf8() + "\r\n");
    file.close();
    CreateApplicationObjects(0);
    Form1->show();
    // Runs the events that showing the window queued, so that their messages are in before the
    // check below.
    QTest::qWait(20);
    ASSERT_TRUE(prompts.messages.isEmpty()) << qPrintable(prompts.messages.join(QLatin1Char('\n')));
}

void StartedProgramTest::TearDown()
{
    DestroyApplicationObjects();
    QDir::setCurrent(previousCurrent_);
    SetSettingsFolder(QString());
}
