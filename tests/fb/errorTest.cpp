// The engine's errors as the user reads them: a database that cannot be written to and a disk without room are
// said in Croatian before the engine's own lines.
#include "tests/fb/emptyDatabase.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"

#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <ibase.h>

namespace {

const QString kReadOnly = QStringLiteral("Baza podataka je samo za čitanje: promjene nisu spremljene.\n");
const QString kNoRoom = QStringLiteral("Na disku nema mjesta za bazu podataka: promjene nisu spremljene.\n");

fb::Error errorOf(std::initializer_list<ISC_STATUS> items)
{
    std::vector<ISC_STATUS> vector(items);
    vector.push_back(isc_arg_end);
    Firebird::IStatus *status = fb::Database::master()->getStatus();
    status->setErrors(vector.data());
    const fb::Error error = fb::Error::fromStatus(status);
    status->dispose();
    return error;
}

TEST(EngineErrors, ConditionsTheUserCanActOnComeFirstInCroatian)
{
    const ISC_STATUS file = reinterpret_cast<ISC_STATUS>("/srv/DRAVEX.FDB");
    const ISC_STATUS write = reinterpret_cast<ISC_STATUS>("write");
    struct Case {
        const char *what;
        fb::Error error;
        QString sentence;
        const char *engine;
    };
    const Case cases[] = {
        {"full disk",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, write, isc_arg_string, file, isc_arg_gds, isc_io_write_err,
                  isc_arg_unix, ENOSPC}),
         kNoRoom, "No space left on device"},
        {"file size limit",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, write, isc_arg_string, file, isc_arg_gds, isc_io_write_err,
                  isc_arg_unix, EFBIG}),
         kNoRoom, "File too large"},
        {"read-only file system",
         errorOf({isc_arg_gds, isc_io_error, isc_arg_string, write, isc_arg_string, file, isc_arg_gds, isc_io_write_err,
                  isc_arg_unix, EROFS}),
         kReadOnly, "Read-only file system"},
        {"read-only database", errorOf({isc_arg_gds, isc_read_only_database}), kReadOnly, "read-only database"},
        {"read-only file at attach",
         errorOf({isc_arg_gds, isc_no_priv, isc_arg_string, reinterpret_cast<ISC_STATUS>("read-write"), isc_arg_string,
                  reinterpret_cast<ISC_STATUS>("database"), isc_arg_string, file}),
         kReadOnly, "no permission for read-write access"},
        {"connection lost while reading",
         errorOf({isc_arg_gds, isc_network_error, isc_arg_string, file, isc_arg_gds, isc_net_read_err}),
         fb::connectionLostSentence() + QLatin1Char('\n'), "Error reading data from the connection"},
        {"connection lost while writing",
         errorOf({isc_arg_gds, isc_network_error, isc_arg_string, file, isc_arg_gds, isc_net_write_err}),
         fb::connectionLostSentence() + QLatin1Char('\n'), "Error writing data to the connection"},
        {"anything else", errorOf({isc_arg_gds, isc_network_error, isc_arg_string, file}), QString(),
         "Unable to complete network request"},
    };
    for (const Case &c : cases) {
        const QString message = c.error.message();
        EXPECT_TRUE(message.startsWith(c.sentence)) << c.what << ": " << message.toStdString();
        EXPECT_EQ(c.error.connectionLost(), c.sentence.startsWith(fb::connectionLostSentence())) << c.what;
        EXPECT_TRUE(message.contains(QLatin1String(c.engine))) << c.what << ": " << message.toStdString();
    }
}

TEST(EngineErrors, WritingToADatabaseMadeReadOnly)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        GTEST_SKIP() << "gfix (firebird3.0-utils) is not installed";
    EmptyDatabase database;
    database.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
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
        EXPECT_TRUE(e.message().startsWith(kReadOnly)) << e.message().toStdString();
        EXPECT_GT(e.message().size(), kReadOnly.size()) << "the engine's own text follows";
    }
}

} // namespace
