// The program's database through a Firebird server on 127.0.0.1, as "ORVDB.DAT" redirects it in an office.
#include "shell/core/DBModule.h"
#include "shell/core/openDatabase.h"
#include "shell/core/schemaUpgrade.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/scriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kSecurityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

bool runIsql(const QStringList &arguments, const QByteArray &input, QString *errorText)
{
    QProcess isql;
    isql.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), arguments);
    isql.write(input);
    isql.closeWriteChannel();
    const bool ok = isql.waitForFinished(60000) && isql.exitCode() == 0;
    *errorText = QString::fromLocal8Bit(isql.readAllStandardError());
    return ok && errorText->isEmpty();
}

// A port nobody listens on: 3050 when it is free, so the plain "localhost:path" form is used.
bool portIsFree(int port)
{
    QProcess probe;
    probe.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("ss -Htln 'sport = :%1' | grep -q .").arg(port)});
    probe.waitForFinished(5000);
    return probe.exitCode() != 0;
}

class Server
{
public:
    ~Server() { stop(); }
    bool start(int port, QString *errorText)
    {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(kServer, {QStringLiteral("-p"), QString::number(port)});
        if (!process_.waitForStarted(10000)) {
            *errorText = process_.errorString();
            return false;
        }
        return true;
    }
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(15000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QString output() { return QString::fromLocal8Bit(process_.readAll()); }

private:
    QProcess process_;
};

TEST(DatabaseServer, OpensThroughTheRedirectFileAndUpgrades)
{
    if (!QFileInfo::exists(kServer) || !QFileInfo::exists(kSecurityDatabase)
        || QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        GTEST_SKIP() << "the Firebird server package (firebird3.0-server) is not installed";

    // The server checks the password the program connects with.
    QString error;
    ASSERT_TRUE(runIsql({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), kSecurityDatabase},
                        QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\nCOMMIT;\n")
                            .arg(QLatin1String(kDatabasePassword))
                            .toUtf8(),
                        &error))
        << error.toStdString();

    QTemporaryDir program, current, data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("DRAVEX.FDB"));
    // Made in another process, so this one holds no engine lock on the file the server opens.
    ASSERT_TRUE(CreateBaseDatabaseWithIsql(path, &error)) << error.toStdString();

    int port = 3050;
    while (!portIsFree(port) && port < 3150)
        port = port == 3050 ? 30550 : port + 1;
    Server server;
    ASSERT_TRUE(server.start(port, &error)) << error.toStdString();

    const QString name = port == 3050 ? QStringLiteral("localhost:") + path
                                      : QStringLiteral("localhost/%1:%2").arg(port).arg(path);
    QFile redirect(QDir(current.path()).filePath(QStringLiteral("ORVDB.DAT")));
    ASSERT_TRUE(redirect.open(QIODevice::WriteOnly));
    redirect.write((name + QStringLiteral("\r\n")).toUtf8());
    redirect.close();

    ScriptedPrompts prompts;
    TDataModule1 module;
    bool upgraded = false;
    bool open = false;
    // The server takes a moment before it listens.
    for (int attempt = 0; attempt < 50 && !open; ++attempt) {
        open = OpenDatabase(module, program.path(), current.path(), [&] { upgraded = UpgradeSchema(module); });
        if (!open)
            QThread::msleep(200);
    }
    ASSERT_TRUE(open) << server.output().toStdString();
    EXPECT_EQ(module.DB.databaseName(), name);
    EXPECT_TRUE(upgraded);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(module.DB.tableNames().size(), 29);
    EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DEFSTATE")), 55);
    EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DEFPLACE")), 7);
    module.DB.close();
    server.stop();
}

} // namespace
