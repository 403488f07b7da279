// The program's database through a Firebird server on 127.0.0.1, as "ORVDB.DAT" redirects it in an office. The
// server is an instance of the test's own, with its own security database: the machine's server is left alone.
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"
#include "shell/core/openDatabase.h"
#include "shell/core/schemaUpgrade.h"
#include "tests/support/officeRecords.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");
// Where the installed engine keeps its message file; the private instance reads it from there.
const QString kMessageFolder = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

// The environment of a private engine: its configuration (and so its own security database) and its lock files
// in folder, so the machine's server and its users are never touched.
QProcessEnvironment privateEngine(const QString &folder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), QDir(folder).filePath(QStringLiteral("root")));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), QDir(folder).filePath(QStringLiteral("lock")));
    env.insert(QStringLiteral("FIREBIRD_MSG"), kMessageFolder);
    return env;
}

bool runIsql(const QProcessEnvironment &env, const QStringList &arguments, const QByteArray &input, QString *errorText)
{
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), arguments);
    isql.write(input);
    isql.closeWriteChannel();
    const bool ok = isql.waitForFinished(60000) && isql.exitCode() == 0;
    *errorText = QString::fromLocal8Bit(isql.readAllStandardError());
    return ok && errorText->isEmpty();
}

// A port nobody listens on.
bool portIsFree(int port)
{
    QProcess probe;
    probe.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("ss -Htln 'sport = :%1' | grep -q .").arg(port)});
    probe.waitForFinished(5000);
    return probe.exitCode() != 0;
}

// The server package is installed: the server, its messages and isql.
bool serverInstalled()
{
    return QFileInfo::exists(kServer) && QFileInfo::exists(kMessageFolder)
           && !QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty();
}

// The first port of the hundred from first on that nobody listens on and no other test run holds: its lock file is
// held while the object lives, so two runs started at once never start their servers on one port, and none takes
// the port of a server that another stopped to start again.
class ReservedPort {
public:
    explicit ReservedPort(int first)
    {
        for (int port = first; port < first + 100 && fd_ < 0; ++port) {
            const QByteArray path =
                QDir(QDir::tempPath()).filePath(QStringLiteral("dravex-test-port-%1.lock").arg(port)).toLocal8Bit();
            int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && portIsFree(port)) {
                fd_ = fd;
                port_ = port;
            } else {
                ::close(fd);
            }
        }
    }
    ~ReservedPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReservedPort(const ReservedPort &) = delete;
    ReservedPort &operator=(const ReservedPort &) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A server instance of its own: its configuration, security database (with the program's SYSDBA password) and
// lock files in a temporary folder, listening on 127.0.0.1 only.
class Server {
public:
    ~Server() { stop(); }
    bool prepare(int port, QString *errorText)
    {
        const QString root = folder_.filePath(QStringLiteral("root"));
        if (!QDir().mkpath(root) || !QDir().mkpath(folder_.filePath(QStringLiteral("lock")))) {
            *errorText = QStringLiteral("cannot make the server's folders");
            return false;
        }
        const QString security = folder_.filePath(QStringLiteral("security3.fdb"));
        QFile conf(QDir(root).filePath(QStringLiteral("firebird.conf")));
        if (!conf.open(QIODevice::WriteOnly)) {
            *errorText = conf.errorString();
            return false;
        }
        conf.write(QStringLiteral("SecurityDatabase = %1\nRemoteServicePort = %2\nRemoteBindAddress = 127.0.0.1\n")
                       .arg(security)
                       .arg(port)
                       .toUtf8());
        conf.close();
        QFile aliases(QDir(root).filePath(QStringLiteral("databases.conf")));
        if (!aliases.open(QIODevice::WriteOnly)) {
            *errorText = aliases.errorString();
            return false;
        }
        aliases.close();
        // An empty database is a security database once its first user is made.
        return runIsql(privateEngine(folder_.path()), {QStringLiteral("-q")},
                       QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n"
                                      "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\nCOMMIT;\n")
                           .arg(security, QLatin1String(kDatabasePassword))
                           .toUtf8(),
                       errorText);
    }
    bool start(int port, QString *errorText)
    {
        process_.setProcessEnvironment(privateEngine(folder_.path()));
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
    QTemporaryDir folder_;
    QProcess process_;
};

const char *const kPeriodIndexes[] = {"DUNOS_IDUNOS_DATUM", "SATIUNOS_IDVOZAC_DT1", "SATIUNOS_IDVOZILO_DT1"};

int periodIndexCount(TDataModule1 &module)
{
    return module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                          "('DUNOS_IDUNOS_DATUM','SATIUNOS_IDVOZAC_DT1','SATIUNOS_IDVOZILO_DT1')"));
}

// An office's database on a server of its own, as a program before the indexes of the period left it: upgraded
// otherwise, with 100 drivers' two months, so that building them takes a moment.
class OlderOfficeDatabase {
public:
    bool start(int port, QString *error)
    {
        const QString path = QDir(data_.path()).filePath(QStringLiteral("DRAVEX.FDB"));
        if (!CreateBaseDatabaseWithIsql(path, error) || !server_.prepare(port, error) || !server_.start(port, error))
            return false;
        for (int attempt = 0; attempt < 50 && portIsFree(port); ++attempt)
            QThread::msleep(100);
        name_ = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path);
        QFile redirect(QDir(current_.path()).filePath(QStringLiteral("ORVDB.DAT")));
        if (!redirect.open(QIODevice::WriteOnly))
            return false;
        redirect.write(name_.toUtf8());
        redirect.close();
        ScriptedPrompts prompts;
        TDataModule1 module;
        if (!open(module, [&] { UpgradeSchema(module); }))
            return false;
        office::StoreRecords(module, {100, 1, 2});
        // An office's register of employees besides its drivers, so that splitting the names takes a moment.
        {
            fb::WriteScope scope(module.IBTransaction1);
            fb::Statement employees(module.DB, module.IBTransaction1);
            employees.setParamCheck(false);
            employees.setSql(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE N INTEGER = 0; BEGIN WHILE (N < 3000) DO BEGIN "
                "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (100000+:N, 'Horvat Ivan '||:N); N = N + 1; END END"));
            employees.execute();
            employees.close();
            scope.commit();
        }
        module.DB.close();
        return dropPeriodIndexes();
    }
    // The employees' names as a program before the split of names left them.
    bool unsplitNames()
    {
        TDataModule1 module;
        if (!open(module, nullptr))
            return false;
        module.ExecSql(QStringLiteral("UPDATE DJELATNICI SET VIME=NULL, VPRE=NULL"));
        module.DB.close();
        return true;
    }
    bool dropPeriodIndexes()
    {
        TDataModule1 module;
        if (!open(module, nullptr))
            return false;
        for (const char *index : kPeriodIndexes)
            module.ExecSql(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)));
        module.DB.close();
        return true;
    }
    bool open(TDataModule1 &module, const std::function<void()> &prepare, QString *failure = nullptr)
    {
        return OpenDatabase(module, current_.path(), current_.path(), prepare, failure);
    }
    QString name() const { return name_; }
    QString currentFolder() const { return current_.path(); }
    Server &server() { return server_; }

private:
    QTemporaryDir current_, data_;
    Server server_;
    QString name_;
};

// One of the programs ProgramsStartingTogetherUpgradeOnceAndSayNothing starts; skipped when run on its own.
TEST(DatabaseServer, OneOfSeveralProgramsStarting)
{
    const QString folder = qEnvironmentVariable("DRAVEX_STARTING_PROGRAM_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "a program started by ProgramsStartingTogetherUpgradeOnceAndSayNothing";
    ScriptedPrompts prompts;
    TDataModule1 module;
    bool upgraded = false;
    ASSERT_TRUE(OpenDatabase(module, folder, folder, [&] { upgraded = UpgradeSchema(module); }));
    EXPECT_TRUE(upgraded);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    module.DB.close();
}

// Five programs of an office started at once on a database an older program left, without the indexes or with the
// employees' names not split (or both): every step runs in one of them, the others wait for it; none shows a
// message, and the indexes are there and every name split after each round.
TEST(DatabaseServer, ProgramsStartingTogetherUpgradeOnceAndSayNothing)
{
    if (!serverInstalled())
        GTEST_SKIP() << "the Firebird server package (firebird3.0-server) is not installed";
    const ReservedPort reserved(30750);
    ASSERT_GT(reserved.port(), 0) << "no free port";
    QString error;
    OlderOfficeDatabase office;
    ASSERT_TRUE(office.start(reserved.port(), &error)) << error.toStdString();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Round 0 both (as the office starts), 1 the names alone, 2 both again.
        if (round == 2) {
            ASSERT_TRUE(office.dropPeriodIndexes());
        }
        ASSERT_TRUE(office.unsplitNames());
        std::vector<std::unique_ptr<QProcess>> programs;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DRAVEX_STARTING_PROGRAM_FOLDER"), office.currentFolder());
        for (int n = 0; n < 5; ++n) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->setProcessEnvironment(env);
            programs.back()->setProcessChannelMode(QProcess::MergedChannels);
        }
        for (const auto &program : programs)
            program->start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_filter=DatabaseServer.OneOfSeveralProgramsStarting")});
        for (const auto &program : programs) {
            ASSERT_TRUE(program->waitForFinished(300000));
            const QString output = QString::fromLocal8Bit(program->readAll());
            EXPECT_EQ(program->exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        }
        ScriptedPrompts prompts;
        TDataModule1 module;
        ASSERT_TRUE(office.open(module, nullptr));
        EXPECT_EQ(periodIndexCount(module), 3);
        EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI WHERE VIME IS NULL OR VPRE IS NULL")),
                  0);
        module.DB.close();
    }
}

// A program starting while another holds an uncommitted write on the records (an import, a save) does not wait for
// it: it starts without the indexes of the period and says why, with no box; a later start builds them.
TEST(DatabaseServer, AStartWhileAnotherProgramWritesPostponesTheIndexes)
{
    if (!serverInstalled())
        GTEST_SKIP() << "the Firebird server package (firebird3.0-server) is not installed";
    const ReservedPort reserved(30950);
    ASSERT_GT(reserved.port(), 0) << "no free port";
    QString error;
    OlderOfficeDatabase office;
    ASSERT_TRUE(office.start(reserved.port(), &error)) << error.toStdString();
    ScriptedPrompts prompts;
    TDataModule1 importing;
    ASSERT_TRUE(office.open(importing, nullptr));
    fb::Transaction import(importing.DB);
    std::optional<fb::WriteScope> written(std::in_place, import);
    fb::Statement write(importing.DB, import);
    write.setSql(QStringLiteral("UPDATE DUNOS SET DKM=DKM+1 WHERE IDD=(SELECT MIN(IDD) FROM DUNOS)"));
    write.execute();
    write.close();

    TDataModule1 module;
    std::vector<UpgradeNotice> notices;
    const auto start = [&] {
        notices.clear();
        bool upgraded = false;
        EXPECT_TRUE(office.open(module, [&] {
            upgraded = UpgradeSchema(module, [&](UpgradeNotice notice) { notices.push_back(notice); });
        }));
        return upgraded;
    };
    EXPECT_TRUE(start());
    EXPECT_EQ(notices, (std::vector<UpgradeNotice>{UpgradeNotice::IndexesPostponed, UpgradeNotice::Done}));
    EXPECT_EQ(periodIndexCount(module), 0);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(UpgradeNoticeText(UpgradeNotice::IndexesPostponed).isEmpty());

    written->commit();
    written.reset();
    EXPECT_TRUE(start());
    EXPECT_EQ(notices, (std::vector<UpgradeNotice>{UpgradeNotice::BuildingIndexes, UpgradeNotice::Done}));
    EXPECT_EQ(periodIndexCount(module), 3);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    module.DB.close();
    importing.DB.close();
}

// The server gone while the indexes are built: the user reads once that the connection was lost, as at any other
// action, and no step's upgrade error; the start then names the reason it has no database.
TEST(DatabaseServer, AServerLostDuringTheUpgradeIsToldAsALostConnection)
{
    if (!serverInstalled())
        GTEST_SKIP() << "the Firebird server package (firebird3.0-server) is not installed";
    const ReservedPort reserved(30850);
    ASSERT_GT(reserved.port(), 0) << "no free port";
    QString error;
    OlderOfficeDatabase office;
    ASSERT_TRUE(office.start(reserved.port(), &error)) << error.toStdString();
    ScriptedPrompts prompts;
    TDataModule1 module;
    std::vector<UpgradeNotice> notices;
    bool upgraded = true;
    QString failure;
    const bool open = office.open(
        module,
        [&] {
            upgraded = UpgradeSchema(module, [&](UpgradeNotice notice) {
                notices.push_back(notice);
                if (notice == UpgradeNotice::BuildingIndexes)
                    office.server().stop();
            });
        },
        &failure);
    EXPECT_FALSE(upgraded);
    // The start says why it has no database, and tries again at the next action.
    EXPECT_FALSE(open);
    EXPECT_EQ(failure, QStringLiteral("Baza: %1 (poslužitelj baze nije dostupan)").arg(office.name()));
    EXPECT_EQ(notices, (std::vector<UpgradeNotice>{UpgradeNotice::BuildingIndexes, UpgradeNotice::Done}));
    ASSERT_EQ(prompts.messages.size(), 1) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prompts.messages[0] == fb::troubleSentence(fb::Trouble::ConnectionLost, office.name())
                || prompts.messages[0] == fb::troubleSentence(fb::Trouble::ServerGone, office.name()))
        << prompts.messages[0].toStdString();
    module.DB.close();
}

TEST(DatabaseServer, OpensThroughTheRedirectFileAndUpgrades)
{
    if (!serverInstalled())
        GTEST_SKIP() << "the Firebird server package (firebird3.0-server) is not installed";

    QString error;
    QTemporaryDir program, current, data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("DRAVEX.FDB"));
    // Made in another process, so this one holds no engine lock on the file the server opens.
    ASSERT_TRUE(CreateBaseDatabaseWithIsql(path, &error)) << error.toStdString();

    const ReservedPort reserved(30550);
    const int port = reserved.port();
    ASSERT_GT(port, 0) << "no free port";
    Server server;
    ASSERT_TRUE(server.prepare(port, &error)) << error.toStdString();

    const QString name = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path);
    QFile redirect(QDir(current.path()).filePath(QStringLiteral("ORVDB.DAT")));
    ASSERT_TRUE(redirect.open(QIODevice::WriteOnly));
    redirect.write((name + QStringLiteral("\r\n")).toUtf8());
    redirect.close();

    ScriptedPrompts prompts;
    TDataModule1 module;
    // Before the server runs: the user learns which database and that its server cannot be reached.
    QString failure;
    EXPECT_FALSE(OpenDatabase(module, program.path(), current.path(), nullptr, &failure));
    EXPECT_EQ(failure, QStringLiteral("Baza: %1 (poslužitelj baze nije dostupan)").arg(name));

    ASSERT_TRUE(server.start(port, &error)) << error.toStdString();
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
    EXPECT_EQ(module.DB.tableNames().size(), 30);
    EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DEFSTATE")), 55);
    EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DEFPLACE")), 7);
    module.DB.close();
    server.stop();
}

// An office's server restarted under the open program: the next action connects again and reads the records as
// they are; while the server is down each action says in Croatian that the connection was lost, and the one after
// the server is back works again.
TEST(DatabaseServer, AServerRestartedUnderTheProgramIsConnectedAgainAtTheNextAction)
{
    if (!serverInstalled())
        GTEST_SKIP() << "the Firebird server package (firebird3.0-server) is not installed";

    QString error;
    QTemporaryDir program, current, data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("DRAVEX.FDB"));
    ASSERT_TRUE(CreateBaseDatabaseWithIsql(path, &error)) << error.toStdString();
    const ReservedPort reserved(30650);
    const int port = reserved.port();
    ASSERT_GT(port, 0) << "no free port";
    Server server;
    ASSERT_TRUE(server.prepare(port, &error)) << error.toStdString();
    QFile redirect(QDir(current.path()).filePath(QStringLiteral("ORVDB.DAT")));
    ASSERT_TRUE(redirect.open(QIODevice::WriteOnly));
    redirect.write(QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path).toUtf8());
    redirect.close();

    ScriptedPrompts prompts;
    TDataModule1 module;
    const auto startServer = [&] {
        if (!server.start(port, &error))
            return false;
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (!portIsFree(port))
                return true;
            QThread::msleep(100);
        }
        return false;
    };
    ASSERT_TRUE(startServer()) << error.toStdString();
    ASSERT_TRUE(OpenDatabase(module, program.path(), current.path(), [&] { UpgradeSchema(module); }));
    module.ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,VIME,VPRE) VALUES (1,'Ana','Šarić')"));

    // A grid's read keeps its transaction open, as the lists do.
    fb::Statement list(module.DB, module.Read);
    const auto listed = [&] {
        if (!module.Read.inTransaction())
            module.Read.start();
        list.setSql(QStringLiteral("SELECT VPRE FROM DJELATNICI"));
        QStringList names;
        for (list.execute(); !list.eof(); list.next())
            names << list.field(0).asString();
        return names;
    };
    ASSERT_EQ(listed(), QStringList{QStringLiteral("Šarić")});

    server.stop();
    ASSERT_TRUE(startServer()) << error.toStdString();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Šarić")}) << "the list is read again, never shown empty";
    module.ExecSql(QStringLiteral("UPDATE DJELATNICI SET VIME='Ivana' WHERE IDDJ=1"));
    EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI WHERE VIME='Ivana'")), 1);

    // Down: each action says so, in Croatian alone (the server does not answer, and what to do), and leaves nothing
    // half-done.
    server.stop();
    for (int action = 0; action < 2; ++action) {
        try {
            listed();
            FAIL() << "read from a stopped server";
        } catch (const fb::Error &e) {
            EXPECT_TRUE(e.connectionLost());
            EXPECT_EQ(e.message(), fb::troubleSentence(fb::Trouble::ServerGone, module.DB.databaseName()));
        }
    }
    EXPECT_THROW(module.ExecSql(QStringLiteral("UPDATE DJELATNICI SET VIME='X'")), fb::Error);

    ASSERT_TRUE(startServer()) << error.toStdString();
    module.ExecSql(QStringLiteral("UPDATE DJELATNICI SET VIME='Iva' WHERE IDDJ=1"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Šarić")});
    EXPECT_EQ(module.QueryInt(QStringLiteral("SELECT COUNT(*) FROM DJELATNICI WHERE VIME='Iva'")), 1);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
    list.close();
    module.DB.close();
    server.stop();
}

} // namespace
