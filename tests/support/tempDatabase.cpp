#include "tests/support/tempDatabase.h"

#include "platform/fb/fbError.h"
#include "shell/core/openDatabase.h"
#include "shell/core/schemaUpgrade.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <ibase.h>

#include <string>

QString BaseSchemaPath() { return QDir(sourceDir()).filePath(QStringLiteral("shell/core/base-schema.sql")); }

void CreateBaseDatabase(const QString &path)
{
    QFile file(BaseSchemaPath());
    if (!file.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Cannot read ") + file.fileName());
    const QStringList statements = fb::splitScript(QString::fromUtf8(file.readAll()));

    RunOnDatabaseFile(path, statements, /*create=*/true);
}

namespace {

// A test's database is thrown away with its test: its writes need not wait for the disk at every commit. With
// forced writes, as a new database has them, each DDL step and commit waits for the disk, which on a machine busy
// with other writes costs many times the work itself. Files copied from this one keep the setting.
void writeWithoutWaitingForTheDisk(const QString &path)
{
    std::string dpb{
        char(isc_dpb_version1), char(isc_dpb_force_write), char(1), char(0), char(isc_dpb_user_name), char(6)};
    dpb += "SYSDBA";
    const QByteArray file = path.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    if (isc_attach_database(status, 0, file.constData(), &handle, static_cast<short>(dpb.size()), dpb.data()))
        throw fb::Error(QStringLiteral("Cannot switch forced writes off on ") + path);
    isc_detach_database(status, &handle);
}

} // namespace

void RunOnDatabaseFile(const QString &path, const QStringList &statements, bool create)
{
    fb::Database db;
    db.setDatabaseName(path);
    db.setPassword(QString::fromLatin1(kDatabasePassword));
    if (create) {
        db.create();
        db.close();
        writeWithoutWaitingForTheDisk(path);
    }
    db.open();
    fb::Transaction transaction(db);
    fb::Statement statement(db, transaction);
    statement.setParamCheck(false);
    // One transaction per statement, as isql runs DDL.
    for (const QString &sql : statements) {
        if (sql.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
            continue;
        transaction.start();
        statement.setSql(sql);
        statement.execute();
        statement.close();
        transaction.commit();
    }
    db.close();
}

bool CreateBaseDatabaseWithIsql(const QString &path, QString *errorText)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    auto fail = [&](const QString &text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (isql.isEmpty())
        return fail(QStringLiteral("isql-fb not found"));
    QProcess create;
    create.start(isql, {QStringLiteral("-q")});
    create.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET NONE;\n")
                     .arg(path)
                     .toUtf8());
    create.closeWriteChannel();
    if (!create.waitForFinished(60000) || create.exitCode() != 0)
        return fail(QString::fromLocal8Bit(create.readAllStandardError()));
    QProcess schema;
    schema.start(isql, {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                        QStringLiteral("SYSDBA"), QStringLiteral("-i"), BaseSchemaPath(), path});
    if (!schema.waitForFinished(60000) || schema.exitCode() != 0)
        return fail(QString::fromLocal8Bit(schema.readAllStandardError()));
    return true;
}

namespace {

// The upgraded base database, made once per test program; every TempDatabase copies its file, which costs a
// fraction of creating and upgrading a database each time. Empty with error set when it cannot be made.
QString upgradedTemplate(QString &error)
{
    static QTemporaryDir folder;
    static QString made;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("DRAVEX.FDB"));
        TDataModule1 module;
        TDataModule1 *previous = DataModule1;
        DataModule1 = &module;
        try {
            CreateBaseDatabase(path);
            if (!OpenDatabase(module, folder.path(), folder.path(), nullptr))
                failure = QStringLiteral("cannot open ") + path;
            else if (!UpgradeSchema(module))
                failure = QStringLiteral("the schema upgrade ended early");
        } catch (const fb::Error &e) {
            failure = e.message();
        }
        module.DB.close();
        DataModule1 = previous;
        if (failure.isEmpty())
            made = path;
    }
    error = failure;
    return made;
}

} // namespace

TempDatabase::TempDatabase(Mode mode)
{
    module_ = std::make_unique<TDataModule1>();
    previous_ = DataModule1;
    DataModule1 = module_.get();
    try {
        if (mode == Upgraded) {
            const QString source = upgradedTemplate(error_);
            if (source.isEmpty())
                return;
            if (!QFile::copy(source, path()) || !QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner)) {
                error_ = QStringLiteral("cannot copy the upgraded database to ") + path();
                return;
            }
        } else {
            CreateBaseDatabase(path());
        }
        reopen();
    } catch (const fb::Error &e) {
        error_ = e.message();
    }
}

TempDatabase::~TempDatabase()
{
    module_->DB.close();
    DataModule1 = previous_;
}

bool TempDatabase::isOpen() const { return error_.isEmpty() && module_->DB.connected(); }

QString TempDatabase::path() const { return QDir(dir_.path()).filePath(QStringLiteral("DRAVEX.FDB")); }

bool TempDatabase::upgrade() { return UpgradeSchema(*module_); }

void TempDatabase::reopen()
{
    // The temporary folder stands for the program's folder; no ORVDB.DAT is in it.
    if (!OpenDatabase(*module_, dir_.path(), dir_.path(), nullptr))
        throw fb::Error(QStringLiteral("cannot open ") + path());
}
