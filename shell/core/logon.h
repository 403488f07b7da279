#pragma once
// The logon check and the session records: a logon in SLOGON, its logoff time, failed attempts in FLOGON.
// Times are day numbers.
#include <QString>

class TDataModule1;

// The built-in administrator account.
inline constexpr int kBuiltInUserId = -1000;

// The user's id, or -1 for an unknown user name and password (the out values are then untouched).
// The built-in account answers -1000 without the database.
int CheckLogon(TDataModule1 &module, const QString &userName, const QString &password, bool &isAdmin, bool &active,
               QString &firstName, QString &surname);
void WriteLogonRecord(TDataModule1 &module, const QString &userName, int userId, double logonTime,
                      const QString &firstName, const QString &surname);
// Sets the logoff time of that logon's row; never throws (a failure is rolled back and dropped).
void WriteLogoffRecord(TDataModule1 &module, const QString &userName, int userId, double logonTime, double logoffTime);
// passText is what FLOGON.PASS keeps (cut to 16 characters): never the typed password.
void WriteFailedLogon(TDataModule1 &module, const QString &userName, const QString &passText, const QString &code,
                      double time);
