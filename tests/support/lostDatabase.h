#pragma once
// The program's connection ended under it (as a server restart ends it) while its database cannot be reached yet;
// back() makes it reachable again, and the next action connects anew.
#include <QString>

class LostDatabase {
public:
    // Ends every other connection to the database at path and returns once the engine has let them go, then moves
    // the file away.
    explicit LostDatabase(const QString &path);
    ~LostDatabase() { back(); }
    LostDatabase(const LostDatabase &) = delete;
    LostDatabase &operator=(const LostDatabase &) = delete;
    void back();
    // What the program tells the user while it cannot connect again: the database's file is not there.
    QString sentence() const;

private:
    QString path_, away_;
};
