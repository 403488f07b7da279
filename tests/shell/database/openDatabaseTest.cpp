/*
 * Checks how the program finds its database, opens it and words a failure. The tests lay out
 * temporary folders that stand for the program folder and the current folder, with ORVDB.DAT
 * written into the latter when a redirect is wanted. DatabaseName is tested alone for the choice
 * of the name; OpenDatabase is then run with a module, an upgrade callback and mostly a string
 * that receives the failure line. Callbacks that count, throw or run UpgradeSchema show whether
 * the upgrade step was reached and what its outcome does to the connection. The last test feeds
 * DatabaseFailureLine engine errors directly, without opening a database.
 */
#include "shell/core/openDatabase.h"
#include "platform/fb/fbConnectTimeout.h"
#include "platform/text/codePage.h"
#include "shell/core/DBModule.h"
#include "shell/core/schemaUpgrade.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/silentServer.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening with WriteOnly truncates, so a shorter content fully replaces the one of the
    // previous case. The destructor closes the file on return, before the code under test reads
    // it. A failed ASSERT leaves this helper but not the calling test.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(OpenDatabase, NameComesFromTheProgramFolderOrTheRedirectFile)
{
    QTemporaryDir program, current;
    EXPECT_EQ(DatabaseName(program.path(), current.path()), QDir(program.path()).filePath("DRAVEX.FDB"));

    struct Case {
        QByteArray content;
        QString expected;
    };
    // Blanks and line ends around the name are dropped, but those inside it stay, as in "ured
    // baza.fdb". A blank or empty file yields an empty name, not the program folder's database.
    // The UTF-8 literal is split after \x8C because the following "a" would otherwise be read as
    // another hex digit.
    const Case cases[] = {
        {"server:/srv/baze/DRAVEX.FDB", "server:/srv/baze/DRAVEX.FDB"},
        {"  \t192.168.1.5:C:\\Baze\\DRAVEX.FDB \r\n\r\n", "192.168.1.5:C:\\Baze\\DRAVEX.FDB"},
        {text::toCp1250(QStringLiteral("/srv/Čakovec/ured baza.fdb\r\n")),
         QStringLiteral("/srv/Čakovec/ured baza.fdb")},
        {"\xEF\xBB\xBF/srv/\xC4\x8C"
         "akovec.fdb\r\n",
         QStringLiteral("/srv/Čakovec.fdb")}, // UTF-8 with its mark
        {" \r\n\t ", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        writeFile(QDir(current.path()).filePath("ORVDB.DAT"), c.content);
        EXPECT_EQ(DatabaseName(program.path(), current.path()), c.expected) << c.content.toStdString();
    }
}

TEST(OpenDatabase, BlankRedirectFileFailsWithoutUpgrade)
{
    ScriptedPrompts prompts;
    QTemporaryDir program, current;
    // A usable database lies next to the program, so falling back to it would show up here as a
    // successful open.
    CreateBaseDatabase(QDir(program.path()).filePath("DRAVEX.FDB"));
    writeFile(QDir(current.path()).filePath("ORVDB.DAT"), "   \r\n");
    TDataModule1 module;
    int upgrades = 0;
    EXPECT_FALSE(OpenDatabase(module, program.path(), current.path(), [&] { ++upgrades; }));
    EXPECT_FALSE(module.DB.connected());
    EXPECT_EQ(upgrades, 0);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST(OpenDatabase, ARedirectFileOfGarbageIsNamedAndShownShortened)
{
    QTemporaryDir program, current;
    CreateBaseDatabase(QDir(program.path()).filePath("DRAVEX.FDB"));
    const QString file = QDir(current.path()).filePath("ORVDB.DAT");
    struct Case {
        QByteArray content;
        QString shown;
    };
    // Each content but the blank one holds a colon, so a colon alone does not make it a name. Of
    // the megabyte of "x" 60 characters and an ellipsis are shown, of two lines the first, and
    // each control byte becomes "?". The length 9 is given explicitly because the bytes include
    // zeros, at which a plain literal would end.
    const Case cases[] = {
        {QByteArray(1 << 20, 'x').append(":/srv/D.FDB"), QString(60, 'x') + QStringLiteral("…")},
        {"ured:/srv/D.FDB\r\nnešto drugo\r\n", "ured:/srv/D.FDB"},
        {QByteArray("PK\x03\x04\x14\x00:\x08\x00", 9), "PK????:??"},
        {" \r\n", ""},
    };
    for (const Case &c : cases) {
        writeFile(file, c.content);
        TDataModule1 module;
        int upgrades = 0;
        QString failure;
        EXPECT_FALSE(OpenDatabase(
            module, program.path(), current.path(), [&] { ++upgrades; }, &failure));
        EXPECT_FALSE(module.DB.connected());
        EXPECT_EQ(upgrades, 0);
        // The space belongs to the shown text: a blank file gives "Baza: (datoteka ...", with a
        // single space after the colon.
        const QString shown = c.shown.isEmpty() ? QString() : c.shown + ' ';
        EXPECT_EQ(failure, "Baza: " + shown + "(datoteka " + file + " ne navodi bazu)");
    }
}

TEST(OpenDatabase, AServerThatNeverAnswersIsGivenUpAfterTheTimeout)
{
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    QTemporaryDir program, current;
    const QString name = QStringLiteral("127.0.0.1/%1:/srv/DRAVEX.FDB").arg(server.port());
    writeFile(QDir(current.path()).filePath("ORVDB.DAT"), name.toUtf8());
    // One second keeps the test short and is the figure expected in the message, "u 1 s". The
    // setting is not tied to the module, so the default is put back right after the attempt,
    // before any check.
    fb::setConnectTimeout(1);
    TDataModule1 module;
    QString failure;
    const bool open = OpenDatabase(module, program.path(), current.path(), nullptr, &failure);
    fb::setConnectTimeout(fb::kDefaultConnectTimeout);
    EXPECT_FALSE(open);
    EXPECT_EQ(failure, "Baza: " + name + " (poslužitelj baze nije odgovorio u 1 s)");
}

TEST(OpenDatabase, OpensTheProgramDatabaseOrTheRedirectedOneAndUpgradesIt)
{
    ScriptedPrompts prompts;
    QTemporaryDir program, current, elsewhere;
    CreateBaseDatabase(QDir(program.path()).filePath("DRAVEX.FDB"));
    // Declared after the folders, so it is destroyed before they are removed with the database
    // files in them. The same module serves both opens below.
    TDataModule1 module;

    // From any current folder without ORVDB.DAT: the file next to the program.
    ASSERT_TRUE(OpenDatabase(module, program.path(), current.path(), [&] { UpgradeSchema(module); }));
    EXPECT_EQ(module.DB.databaseName(), QDir(program.path()).filePath("DRAVEX.FDB"));
    EXPECT_EQ(module.DB.tableNames().size(), 30);

    // ORVDB.DAT names another database; the open connection is closed first.
    const QString other = QDir(elsewhere.path()).filePath("OTHER.FDB");
    CreateBaseDatabase(other);
    writeFile(QDir(current.path()).filePath("ORVDB.DAT"), (" " + other + "\r\n").toLocal8Bit());
    ASSERT_TRUE(OpenDatabase(module, program.path(), current.path(), [&] { UpgradeSchema(module); }));
    // The redirect wins although the program folder still holds its own database; the blank before
    // the path and the line end after it are not part of the name.
    EXPECT_EQ(module.DB.databaseName(), other);
    EXPECT_EQ(module.QueryInt("SELECT COUNT(*) FROM DEFSTATE"), 55);
    EXPECT_TRUE(prompts.messages.isEmpty());
    module.DB.close();
}

TEST(OpenDatabase, MissingDatabaseFailsAndAStoppedUpgradeKeepsTheConnection)
{
    ScriptedPrompts prompts;
    QTemporaryDir program, current;
    TDataModule1 module;
    QString failure;
    EXPECT_FALSE(OpenDatabase(
        module, program.path(), current.path(), [] {}, &failure));
    EXPECT_FALSE(module.DB.connected());
    EXPECT_EQ(failure, "Baza: " + QDir(program.path()).filePath("DRAVEX.FDB") + " (datoteka baze ne postoji)");

    // A file that is there but is no database, large or a few lines of text that the program may read and write:
    // told in Croatian as no database (not as a matter of permissions), the engine's English to the log.
    for (const QByteArray &contents : {QByteArray(8192, 'x'), QByteArray("nije baza\r\n")}) {
        // The two contents, 8192 bytes and 11 bytes, must lead to the same reason; the size
        // printed on failure tells which one did not.
        writeFile(QDir(program.path()).filePath("DRAVEX.FDB"), contents);
        EXPECT_FALSE(OpenDatabase(
            module, program.path(), current.path(), [] {}, &failure));
        EXPECT_EQ(failure, "Baza: " + QDir(program.path()).filePath("DRAVEX.FDB")
                               + " (datoteka nije baza ovog programa ili je oštećena)")
            << contents.size();
    }
    // Clears the text file away, so that a real database can be created under the same path.
    QFile::remove(QDir(program.path()).filePath("DRAVEX.FDB"));

    CreateBaseDatabase(QDir(program.path()).filePath("DRAVEX.FDB"));
    // The exception from the upgrade step must not leave OpenDatabase: the call still returns
    // true, the connection stays open and no prompt is shown.
    EXPECT_TRUE(OpenDatabase(module, program.path(), current.path(), [] { throw std::runtime_error("stopped"); }));
    EXPECT_TRUE(module.DB.connected());
    EXPECT_TRUE(prompts.messages.isEmpty());
    module.DB.close();
}

TEST(OpenDatabase, TheFailureNamesTheDatabaseAndAReasonTheUserCanActOn)
{
    struct Case {
        QString name;
        long gds;
        QString engine;
        QString reason;
    };
    const QString inUse = "I/O error during \"lock\" operation for file \"/srv/D.FDB\"\n"
                          "-Database already opened with engine instance, incompatible with current";
    // The error code alone does not settle the reason. isc_io_error occurs with three of them: the
    // engine's text says the database is already opened, the name begins with a server, or the
    // name is a local path that exists. The last case uses /tmp because it needs something really
    // present on the disk. isc_random stands for errors without a reason of their own, which point
    // to the log, and the empty name comes with code 0, as no engine was asked.
    const Case cases[] = {
        {"/srv/D.FDB", isc_io_error, inUse, "bazu koristi drugi program (je li dravex već pokrenut?)"},
        {"ured:/srv/D.FDB", isc_network_error, "Unable to complete network request to host \"ured\".",
         "poslužitelj baze nije dostupan"},
        {"ured:/srv/D.FDB", isc_login, "Your user name and password are not defined.",
         "poslužitelj baze je odbio korisničko ime ili lozinku"},
        {"ured:/srv/NEMA.FDB", isc_io_error,
         "I/O error during \"open\" operation for file \"/srv/NEMA.FDB\"\n-Error while trying to open file",
         "poslužitelj ne može otvoriti datoteku baze: provjerite put do nje u datoteci ORVDB.DAT"},
        // A file that is there but is no database, or cannot be read.
        {"/tmp", isc_io_error, "I/O error during \"open\" operation for file \"/tmp\"\n-Is a directory",
         "datoteka baze postoji, ali je program ne može otvoriti: provjerite smije li je čitati i pisati"},
        {"/srv/D.FDB", isc_bad_db_format, "file /srv/D.FDB is not a valid database",
         "datoteka nije baza ovog programa ili je oštećena"},
        {"/srv/D.FDB", isc_random, "internal Firebird consistency check",
         "baza se ne može otvoriti; pojedinosti su zapisane u dnevnik programa"},
        {"", 0, "", "datoteka ORVDB.DAT ne navodi bazu"},
        {"/srv/D.FDB", isc_no_priv,
         "Baza podataka je samo za čitanje: promjene nisu spremljene.\n"
         "no permission for read-write access to database /srv/D.FDB",
         "datoteka baze je samo za čitanje: program mora moći pisati u nju"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DatabaseFailureLine(c.name, c.gds, c.engine), "Baza: " + c.name + " (" + c.reason + ")");
}

} // namespace
