/*
 * Supplies a temporary database filled with records of a given shape. Open() either copies in a
 * file kept from an earlier run or stores the records anew, then reopens and upgrades the
 * database, and saves the result for later runs where the shape is large. Callers work on their
 * own copy, so their changes don't reach the kept file.
 */
#include "bench/office/officeDatabase.h"

#include "shell/core/DBModule.h"

#include <QDir>
#include <QFile>

namespace office {
namespace {

int indexCount(TDataModule1 &data)
{
    return data.QueryInt(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"));
}

// Replaces the open database's file by `from`.
void replaceFile(TempDatabase &db, const QString &from)
{
    // The connection is closed before its file is exchanged, and reopened on the new one.
    db.module().DB.close();
    QFile::remove(db.path());
    QFile::copy(from, db.path());
    // QFile::copy carries the source's permissions over, and a read-only kept file would give a
    // database that can't be written.
    QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
    db.reopen();
}

} // namespace

std::unique_ptr<TempDatabase> Open(const Shape &shape)
{
    auto db = std::make_unique<TempDatabase>();
    if (!db->isOpen())
        return db;
    const bool kept = shape.drivers >= 50;
    const QString cacheDir = qEnvironmentVariableIsEmpty("DRAVEX_OFFICE_CACHE")
                                 ? QStringLiteral(DRAVEX_BENCH_CACHE_DIR)
                                 : qEnvironmentVariable("DRAVEX_OFFICE_CACHE");
    QDir().mkpath(cacheDir);
    const QString keptFile = QDir(cacheDir).filePath(
        QStringLiteral("office-%1-%2x%3-%4%5-v2.fdb")
            .arg(kYear)
            .arg(shape.drivers)
            .arg(shape.firstMonth)
            .arg(shape.lastMonth)
            .arg(shape.firstDriver == 1 ? QString() : QStringLiteral("-from%1").arg(shape.firstDriver)));
    const bool reused = kept && QFile::exists(keptFile);
    if (reused)
        replaceFile(*db, keptFile);
    else
        StoreRecords(db->module(), shape);
    // The next start of the program: its database steps bring the schema and the statistics current.
    db->reopen();
    // Counted before the upgrade, so that a different number afterwards shows that it changed the
    // schema.
    const int indexes = indexCount(db->module());
    db->upgrade();
    if (kept && (!reused || indexCount(db->module()) != indexes)) {
        db->module().DB.close();
        QFile::remove(keptFile);
        QFile::copy(db->path(), keptFile);
        db->reopen();
    }
    return db;
}

} // namespace office
