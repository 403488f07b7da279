#pragma once
// Opening the program's database: "DRAVEX.FDB" in the program's folder, or the database named in the file
// "ORVDB.DAT" of the current folder (a path or host:path), as SYSDBA with character set NONE.
#include <functional>
#include <QString>

class TDataModule1;

// The administrator password every connection uses.
inline constexpr const char *kDatabasePassword = "derivuvor";
inline constexpr const char *kRedirectFileName = "ORVDB.DAT";

// The database name: programFolder + "DRAVEX.FDB", replaced by the trimmed text of ORVDB.DAT in currentFolder
// when that file exists (an ORVDB.DAT of blanks gives an empty name).
QString DatabaseName(const QString &programFolder, const QString &currentFolder);

// Closes the connection when it is open, connects to DatabaseName() and runs prepare (the schema upgrade) on the
// open connection. prepare stays with the connection (fb::Database::setPreparation): a connection made at a later
// action, after this one failed or was lost, runs it too before the action goes on. Shows nothing: a failure to
// connect returns false and, when failure is given, puts there a line naming the database tried and why it could
// not be opened (DatabaseFailureLine, RedirectFailureLine; a server that did not answer within fb::connectTimeout()
// is said so, and so is one lost while it was prepared); an error that escapes prepare is swallowed and the
// connection stays open. Returns whether the database is connected.
bool OpenDatabase(TDataModule1 &module, const QString &programFolder, const QString &currentFolder,
                  const std::function<void()> &prepare, QString *failure = nullptr);

// For the user, in one line, when "ORVDB.DAT" (at redirectPath) holds no usable database name: the file, at most
// the start of its first line, and that it names no database.
QString RedirectFailureLine(const QString &redirectPath, const QString &content);

// For the user, in one line: the database tried (a path or host:path) and the reason the engine gave, in words
// a user can act on where the reason is known (no such file, in use by another program, server not reachable,
// user name or password refused), otherwise the engine's own message.
QString DatabaseFailureLine(const QString &databaseName, long gdsCode, const QString &engineMessage);
