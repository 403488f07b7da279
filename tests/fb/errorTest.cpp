// The engine's errors as the user reads them: what the user can act on (a connection lost, no server, the file
// missing or closed to the program, a database that cannot be written to, a full disk) is said in Croatian alone,
// with what to do; the engine's own lines are kept for the log.
#include "tests/fb/emptyDatabase.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <ibase.h>
#include <unistd.h>

namespace {

// This sentence and the next are spelled out here rather than fetched from fb, so a change to the
// program's wording makes the tests fail until it is repeated here.
const QString kReadOnly = QStringLiteral("Baza podataka je samo za čitanje: promjene nisu spremljene.");
const QString kNoRoom = QStringLiteral("Na disku nema mjesta za bazu podataka: promjene nisu spremljene.");

// Builds the error the library makes of a given engine status, without having to provoke the
// failure. The items follow the layout of a Firebird status vector: a tag such as isc_arg_gds,
// then its value, with the arguments of a code straight after it.
fb::Error errorOf(std::initializer_list<ISC_STATUS> items)
{
    std::vector<ISC_STATUS> vector(items);
    // Callers leave the end mark out; without it the engine would read past the last item.
    vector.push_back(isc_arg_end);
    Firebird::IStatus *status = fb::Database::master()->getStatus();
    status->setErrors(vector.data());
    // The error is taken out before dispose(), after which the status may no longer be used.
    const fb::Error error = fb::Error::fromStatus(status);
    status->dispose();
    return error;
}

// A status vector carries strings as pointers cast to ISC_STATUS, so the text must outlive its
// use; string literals last for the whole run.
ISC_STATUS text(const char *value) { return reinterpret_cast<ISC_STATUS>(value); }

TEST(EngineErrors, WhatTheUserCanActOnIsSaidInCroatianAlone)
{
    const ISC_STATUS file = text("/srv/DRAVEX.FDB");
    const ISC_STATUS write = text("write");
    const ISC_STATUS open = text("open");
    const QString missing = QStringLiteral("Datoteka baze podataka ne postoji (/srv/DRAVEX.FDB). Vratite datoteku na "
                                           "njezino mjesto, pa ponovite radnju.");
    // One engine status and what must come of it: the text for the user, a piece of the engine's
    // own text, and whether it counts as a lost connection.
    struct Case {
        const char *what;
        fb::Error error;
        QString sentence; // empty: the engine's text is the message
        const char *engine;
        bool lost;
    };
    // Several statuses differ only in the operating system's error number at the end. A failed
    // write gives kNoRoom for ENOSPC and EFBIG but kReadOnly for EROFS; a failed open gives the
    // missing file for ENOENT and the refused one for EACCES. A network read or write error or a
    // shutdown is a lost connection, while a refused connect (ECONNREFUSED) is not, as there was
    // none yet.
    const Case cases[] = {
        {"full disk",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, write, isc_arg_string, file, isc_arg_gds, isc_io_write_err,
                  isc_arg_unix, ENOSPC}),
         kNoRoom, "No space left on device", false},
        {"file size limit",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, write, isc_arg_string, file, isc_arg_gds, isc_io_write_err,
                  isc_arg_unix, EFBIG}),
         kNoRoom, "File too large", false},
        {"read-only file system",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, write, isc_arg_string, file, isc_arg_gds, isc_io_write_err,
                  isc_arg_unix, EROFS}),
         kReadOnly, "Read-only file system", false},
        {"read-only database", errorOf({isc_arg_gds, isc_read_only_database}), kReadOnly, "read-only database", false},
        {"read-only file at attach",
         errorOf({isc_arg_gds, isc_no_priv, isc_arg_string, text("read-write"), isc_arg_string, text("database"),
                  isc_arg_string, file}),
         kReadOnly, "no permission for read-write access", false},
        {"connection lost while reading",
         errorOf({isc_arg_gds, isc_network_error, isc_arg_string, file, isc_arg_gds, isc_net_read_err}),
         fb::connectionLostSentence(), "Error reading data from the connection", true},
        {"connection lost while writing",
         errorOf({isc_arg_gds, isc_network_error, isc_arg_string, file, isc_arg_gds, isc_net_write_err}),
         fb::connectionLostSentence(), "Error writing data to the connection", true},
        {"connection ended by the server", errorOf({isc_arg_gds, isc_att_shutdown}), fb::connectionLostSentence(),
         "connection shutdown", true},
        {"no server at the address",
         errorOf({isc_arg_gds, isc_network_error, isc_arg_string, text("ured"), isc_arg_gds, isc_net_connect_err,
                  isc_arg_unix, ECONNREFUSED}),
         QStringLiteral("Poslužitelj baze podataka ne odgovara (ured). Provjerite je li poslužitelj uključen i "
                        "računalo spojeno na mrežu, pa ponovite radnju."),
         "Unable to complete network request to host \"ured\"", false},
        {"file missing",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, open, isc_arg_string, file, isc_arg_gds, isc_io_open_err,
                  isc_arg_unix, ENOENT}),
         missing, "I/O error during \"open\" operation for file \"/srv/DRAVEX.FDB\"", false},
        {"file closed to the program",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, open, isc_arg_string, file, isc_arg_gds, isc_io_open_err,
                  isc_arg_unix, EACCES}),
         QStringLiteral("Program ne smije otvoriti datoteku baze podataka (/srv/DRAVEX.FDB). Neka administrator "
                        "računala dopusti čitanje i pisanje te datoteke, pa ponovite radnju."),
         "Permission denied", false},
        {"anything else",
         errorOf({isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_dsql_relation_err, isc_arg_string, text("DEFSTATE")}),
         QString(), "Table unknown", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = c.error.message();
        // An unclassified error has no sentence of its own, so the user's message must hold the
        // engine's text and trouble() must be None.
        if (c.sentence.isEmpty()) {
            EXPECT_EQ(c.error.trouble(), fb::Trouble::None);
            EXPECT_TRUE(message.contains(QLatin1String(c.engine))) << message.toStdString();
        } else {
            // Compared whole, so none of the engine's English text may be appended.
            EXPECT_EQ(message, c.sentence);
        }
        EXPECT_EQ(c.error.connectionLost(), c.lost);
        EXPECT_TRUE(c.error.engineMessage().contains(QLatin1String(c.engine))) << c.error.engineMessage().toStdString();
    }
}

// The engine as it fails on a file: one that is not there and one the program may not open, at the first
// connection and at one made again, told by the database's name.
TEST(EngineErrors, AFileMissingOrClosedIsSaidSoAtEveryConnection)
{
    EmptyDatabase database;
    const QString path = database.path();
    // Closed so that this connection does not hold the file while it is renamed.
    database.db().close();
    const QString away = path + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(path, away));
    // A second Database with no connection yet; it first meets the missing file in open().
    fb::Database db;
    db.setDatabaseName(path);
    const QString missing = fb::troubleSentence(fb::Trouble::FileMissing, path);
    ASSERT_TRUE(missing.startsWith(QStringLiteral("Datoteka baze podataka ne postoji (") + path + ")"));
    try {
        db.open();
        FAIL() << "opened a file that is not there";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.message(), missing);
        EXPECT_EQ(e.trouble(), fb::Trouble::FileMissing);
    }
    try {
        // The sentence is the same as for open(), but the error now also counts as a lost
        // connection.
        db.reconnect();
        FAIL() << "connected again to a file that is not there";
    } catch (const fb::Error &e) {
        EXPECT_EQ(e.message(), missing);
        EXPECT_TRUE(e.connectionLost()) << "the next action tries again";
        EXPECT_TRUE(e.engineMessage().contains(QLatin1String("No such file or directory")))
            << e.engineMessage().toStdString();
    }
    ASSERT_TRUE(QFile::rename(away, path));
    if (::geteuid() != 0) { // root opens any file
        // Empty permissions take reading and writing away from the owner too, so the open fails
        // with access denied.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
        try {
            db.reconnect();
            FAIL() << "opened a file closed to the program";
        } catch (const fb::Error &e) {
            EXPECT_EQ(e.message(), fb::troubleSentence(fb::Trouble::FileDenied, path));
        }
        // The owner's rights come back, so that the reconnect below can succeed on the same
        // Database object after the failures above.
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    db.reconnect();
    EXPECT_TRUE(db.connected());
    db.close();
}

// A request out of step after the server went (the engine's "request synchronization error") is a lost connection
// when the connection no longer answers, and the engine's error as it is while it does.
TEST(EngineErrors, AnErrorOnAConnectionThatNoLongerAnswersIsALostConnection)
{
    EmptyDatabase database;
    // On its own this status says nothing of the connection, so fromStatus() finds no trouble in
    // it; explained() has to look at the connection to decide.
    const fb::Error outOfStep = errorOf({isc_arg_gds, isc_req_sync});
    ASSERT_EQ(outOfStep.trouble(), fb::Trouble::None);
    EXPECT_EQ(database.db().explained(outOfStep).trouble(), fb::Trouble::None);

    // A second connection to the same file does the killing, because the delete has to come from
    // an attachment that survives it.
    fb::Database other;
    other.setDatabaseName(database.path());
    other.open();
    {
        fb::Transaction transaction(other);
        transaction.start();
        fb::Statement end(other, transaction);
        // Deleting a row of MON$ATTACHMENTS makes the engine end that attachment; the condition
        // spares the connection running the delete.
        end.setSql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        end.execute();
        transaction.commit();
    }
    other.close();
    // The engine ends the connection on a thread of its own after the delete returns.
    fb::Error told = database.db().explained(outOfStep);
    // Asks again every 2 ms until the trouble changes, for at most 60 seconds; if the connection
    // still answers by then, the checks below fail.
    for (QDeadlineTimer bound(60000); told.trouble() == fb::Trouble::None && !bound.hasExpired();) {
        QThread::msleep(2);
        told = database.db().explained(outOfStep);
    }
    EXPECT_EQ(told.trouble(), fb::Trouble::ConnectionLost);
    EXPECT_EQ(told.message(), fb::connectionLostSentence());
    EXPECT_TRUE(told.connectionLost());
    // The classification changes, but the engine's original code stays readable in the error.
    EXPECT_EQ(told.gdsCode(), isc_req_sync);
}

TEST(EngineErrors, WritingToADatabaseMadeReadOnly)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        GTEST_SKIP() << "gfix (firebird3.0-utils) is not installed";
    EmptyDatabase database;
    database.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    // gfix needs the database to itself to change its mode, so this connection is closed before
    // and opened again after.
    database.db().close();
    QProcess process;
    process.start(gfix, {QStringLiteral("-mode"), QStringLiteral("read_only"), QStringLiteral("-user"),
                         QStringLiteral("SYSDBA"), database.path()});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    database.db().open();
    try {
        database.exec(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        FAIL() << "written to a read-only database";
    } catch (const fb::Error &e) {
        // The sentence alone for the user; the engine's own text for the log.
        EXPECT_EQ(e.message(), kReadOnly);
        EXPECT_FALSE(e.engineMessage().isEmpty());
    }
}

} // namespace
