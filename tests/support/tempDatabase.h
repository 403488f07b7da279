#pragma once
// Real databases for tests: a new database in a temporary folder, made from the base schema script like the
// delivered DRAVEX.FDB, upgraded by the program's own upgrade, with DataModule1 open on it. The upgraded database
// is made once per test program and copied for each TempDatabase.
//
//     ScriptedPrompts prompts;          // the upgrade reports through the prompts seam
//     TempDatabase db;                  // base + upgrade, DataModule1 connected
//     ASSERT_TRUE(db.isOpen()) << db.errorText();
//     DataModule1->QueryInt("SELECT COUNT(*) FROM DEFSTATE");
#include "shell/core/DBModule.h"

#include <memory>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The base schema script of the sources.
QString BaseSchemaPath();

// Creates the database file at path (dialect 3, character set NONE) from the base schema script, through the
// embedded engine. Throws fb::Error.
void CreateBaseDatabase(const QString &path);

// The same through the isql-fb program in its own process (for files that a server will open next).
// False with errorText when isql-fb is missing or fails.
bool CreateBaseDatabaseWithIsql(const QString &path, QString *errorText = nullptr);

// Runs each statement in a transaction of its own on the database file (made first when create is set), through
// the embedded engine, with no program connection: an older database's layout, say. Throws fb::Error.
void RunOnDatabaseFile(const QString &path, const QStringList &statements, bool create = false);

class TempDatabase {
public:
    enum Mode { Upgraded, BaseOnly };

    // Creates "DRAVEX.FDB" in a new temporary folder, opens a data module on it (installed as DataModule1 for
    // the object's lifetime): Upgraded copies the program's upgraded base database, BaseOnly has the base schema
    // alone (for tests of the upgrade itself).
    explicit TempDatabase(Mode mode = Upgraded);
    ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    bool isOpen() const;
    QString errorText() const { return error_; }
    QString folder() const { return dir_.path(); }
    QString path() const;
    TDataModule1 &module() { return *module_; }

    // Runs the program's upgrade on the open connection; false when it ended early.
    bool upgrade();
    // Closes and opens the connection again (a new start of the program), without the upgrade.
    void reopen();

private:
    QTemporaryDir dir_;
    std::unique_ptr<TDataModule1> module_;
    TDataModule1 *previous_ = nullptr;
    QString error_;
};
