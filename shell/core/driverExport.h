#pragma once
// The driver export file (".dvx"): a header with the driver and the period and the section lines of a
// driver's records, Windows-1250 text with CR LF line ends, in the folder "exp" of the program's folder.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace driverExport {

// The file's bytes; the period's ends are day numbers with their time of day.
QByteArray FileContent(const QString &driverName, int driverId, double fromDay, double toDay);

// The driver's name folded ("Đuro Šimić" gives "duro simic") with the characters that cannot stand in a file
// name replaced by "_", then the time stamp "dd-mm-yyyy-hh-mm-ss" and ".dvx".
QString FileName(const QString &driverName, const QDateTime &now);

// Writes the file into folder (created with its parents when missing), replacing one of the same name; the
// file is complete or not there. False with a Croatian errorText on failure. path gets the file's path.
bool WriteFile(const QString &folder, const QString &driverName, int driverId, double fromDay, double toDay,
               const QDateTime &now, QString *path, QString *errorText);

} // namespace driverExport
