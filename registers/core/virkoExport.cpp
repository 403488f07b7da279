/*
 * Exports a driver's vehicle days and activities for a period as an XML file and keeps a record of
 * such files in VIRKOGEN. ExportVirko leads: CollectVirkoData reads both lists, VirkoFileName and
 * VirkoXml make the name and the content, and then the row and the file are stored together.
 * VirkoXml relies on the day order in which CollectVirkoData delivers the activities. The other
 * functions load, describe and mark the stored rows, or work out from dates which period to offer
 * next.
 */
#include "registers/core/virkoExport.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <cmath>
#include <QDir>
#include <QSaveFile>

namespace registers {

namespace {

const QString isoDay = QStringLiteral("yyyy-MM-dd");

// Cuts the fraction off and does not round: 1234.9 gives 1234. Begin, end and distance are each
// cut on their own, so 10.9, 20.1 and 9.2 are written as 10, 20 and 9.
qint64 wholeNumber(double value) { return static_cast<qint64>(std::trunc(value)); }

// Only the first field of the stored text is used. A blank one becomes N/A, so the place elements
// are not left empty.
QString placeOrUnknown(const QString &places)
{
    const QString place = GetField(places, 1).trimmed();
    return place.isEmpty() ? QStringLiteral("N/A") : place;
}

QString nationCode(const fb::Field &country, const QStringList &countries)
{
    if (country.isNull())
        return QStringLiteral("HR");
    const QString row = FindRowByFirstField(countries, country.asString().trimmed());
    return row.isEmpty() ? QStringLiteral("???") : GetField(row, 4);
}

// toHtmlEscaped covers the ampersand, the angle brackets and the double quote but not the
// apostrophe. That one has to be replaced afterwards, or the ampersand of its own replacement
// would be escaped again.
QString escaped(const QString &value)
{
    return value.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&apos;"));
}

// Collects the XML as text, one tab per depth and CRLF at each line end. It does not track what is
// open, so the caller has to pair each open with a close of the same name and depth. Only element
// escapes its value; tag writes its text as given.
class XmlLines {
public:
    void tag(int depth, const QString &text) { m_text += QString(depth, QLatin1Char('\t')) + text + crlf(); }
    void open(int depth, const char *name) { tag(depth, QStringLiteral("<%1>").arg(QLatin1String(name))); }
    void close(int depth, const char *name) { tag(depth, QStringLiteral("</%1>").arg(QLatin1String(name))); }
    void element(int depth, const char *name, const QString &value)
    {
        const QString n = QLatin1String(name);
        // Both texts go into a single arg call, which fills the markers in one pass. With chained
        // calls a value that itself contains %1 or %2 would be altered.
        tag(depth, QStringLiteral("<%1>%2</%1>").arg(n, escaped(value)));
    }
    QString text() const { return m_text; }

private:
    static QString crlf() { return QStringLiteral("\r\n"); }
    QString m_text;
};

} // namespace

// ProposeVirkoPeriod offers no start before this day; ExportVirko does not check the dates it is
// given against it.
QDate VirkoEarliestDay() { return QDate(2020, 6, 9); }

// A code outside 0 to 3 is written to the file as ERR? and does not stop the export.
QString VirkoActivityName(int takt)
{
    switch (takt) {
    case 0:
        return QStringLiteral("Rest");
    case 1:
        return QStringLiteral("Availability");
    case 2:
        return QStringLiteral("Work");
    case 3:
        return QStringLiteral("Driving");
    default:
        return QStringLiteral("ERR?");
    }
}

// Crew if either of the bits worth 2 and 4 is set: 5 & 6 is 4, so Crew, while 1 & 6 is 0, so
// Single.
QString VirkoDrivingStatus(int scp) { return (scp & 6) != 0 ? QStringLiteral("Crew") : QStringLiteral("Single"); }

VirkoData CollectVirkoData(TDataModule1 &data, int driverId, QDate first, QDate last, const QStringList &countries)
{
    VirkoData out;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    // Shared by both queries. The test for NULL is needed because in SQL NULL<>1 is not true, so
    // day rows without a value in O would drop out.
    const QString driverLine =
        QStringLiteral(" WHERE UNOS.IDVOZAC=:ID AND UNOS.TIP=0 AND (DUNOS.O IS NULL OR DUNOS.O<>1)\n");
    // The driver's entries lead; the last day counts whole.
    const auto bind = [&] {
        // D2END is the midnight after the last day and is compared with <, so a start at 23:59 on
        // the last day still counts. The queries share these three names, and bind runs again
        // after each setSql.
        q.param(QStringLiteral("ID")).setInteger(driverId);
        q.param(QStringLiteral("D1")).setDateTime(QDateTime(first, QTime(0, 0)));
        q.param(QStringLiteral("D2END")).setDateTime(QDateTime(last.addDays(1), QTime(0, 0)));
    };
    // The columns are read below by position, so their order in the SELECT matters. The LEFT JOIN
    // keeps days whose vehicle is missing; these get REG?! as registration.
    q.setSql(QStringLiteral("SELECT DATUM, KM1, KM2, DKM, MJINS, MJOUTS, VOZILO.OZNAKA AS VO, VOZILO.DRZAVA AS VD \n"
                            " FROM UNOS\n JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS\n"
                            " LEFT JOIN VOZILO ON VOZILO.IDVOZ=DUNOS.IDVOZILO\n")
             + driverLine + QStringLiteral(" AND (DUNOS.DATUM>=:D1) AND (DUNOS.DATUM<:D2END)\nORDER BY 1, 2"));
    bind();
    for (q.execute(); !q.eof(); q.next()) {
        VirkoVehicleDay day;
        day.day = q.field(0).asDate().toString(isoDay);
        day.odometerBegin = wholeNumber(q.field(1).asDouble());
        day.odometerEnd = wholeNumber(q.field(2).asDouble());
        day.distance = wholeNumber(q.field(3).asDouble());
        day.placeStart = placeOrUnknown(q.field(4).asString());
        day.placeEnd = placeOrUnknown(q.field(5).asString());
        day.registration = q.field(6).asString().trimmed();
        if (day.registration.isEmpty())
            day.registration = QStringLiteral("REG?!");
        day.nation = nationCode(q.field(7), countries);
        out.vehicles.append(day);
    }
    q.close();
    // An interval belongs to the period in which it starts: one that began before D1 is left out
    // even if it runs into the period, and one that ends after the period is kept whole. Sorting
    // by day and then start lets VirkoXml group the rows in a single pass.
    q.setSql(QStringLiteral("SELECT CAST(DT1 AS DATE), DT1, DT2, TAKT, SCP \n"
                            " FROM UNOS JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS\n"
                            " JOIN SATIUNOS ON SATIUNOS.IDDUNOS=DUNOS.IDD\n"
                            " LEFT JOIN VOZILO ON VOZILO.IDVOZ=DUNOS.IDVOZILO\n")
             + driverLine
             + QStringLiteral(" AND (SATIUNOS.DT1>=:D1) AND (SATIUNOS.DT1<:D2END) AND (SATIUNOS.O IS NULL OR "
                              "SATIUNOS.O<>1)\nORDER BY 1, 2"));
    bind();
    for (q.execute(); !q.eof(); q.next()) {
        const QDateTime start = q.field(1).asDateTime();
        out.activities.append({q.field(0).asDate().toString(isoDay), start.toString(QStringLiteral("HH:mm")),
                               VirkoActivityName(q.field(3).asInteger()), VirkoDrivingStatus(q.field(4).asInteger())});
        // Both limits are taken from starts, so lastActivity is when the last interval began, not
        // when it ended. Without rows both keep their initial value.
        if (!out.firstActivity.isValid() || start < out.firstActivity)
            out.firstActivity = start;
        if (!out.lastActivity.isValid() || start > out.lastActivity)
            out.lastActivity = start;
    }
    q.close();
    scope.commit();
    return out;
}

// Folds diacritics and replaces the path characters, so a name such as "A/B" becomes "A_B" and
// does not split the path. The time down to the second tells repeated exports of the same period
// apart.
QString VirkoFileName(const QDateTime &now, QDate first, QDate last, const QString &driverName)
{
    QString name = FoldDiacritics(driverName).trimmed();
    for (QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(separator, QLatin1Char('_'));
    return QStringLiteral("DRAVEX_") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss")) + QLatin1Char('_')
           + first.toString(isoDay) + QStringLiteral("--") + last.toString(isoDay) + QLatin1Char('_') + name
           + QStringLiteral(".xml");
}

// Does not sort or check the data: the activities have to arrive ordered by day. The file name is
// written into the content too, so it has to be settled before this call.
QByteArray VirkoXml(const VirkoHolder &holder, const VirkoData &data, const QString &fileName)
{
    XmlLines x;
    x.tag(0, QStringLiteral("<?xml version=\"1.4\" encoding=\"UTF-8\"?>"));
    x.open(0, "AnalogueTachographRecord");
    x.element(1, "filename", fileName);
    x.open(1, "CompanyIdentification");
    x.element(2, "CompanyName", holder.companyName);
    x.element(2, "CompanyID", holder.companyOib);
    x.close(1, "CompanyIdentification");
    x.open(1, "CompanySheets");
    x.open(2, "SheetRecords");
    x.open(3, "DriverSheetHolderIdentification");
    x.element(4, "sheetHolderID", holder.oib);
    x.open(4, "sheetHolderName");
    x.element(5, "holderFirstNames", holder.givenNames);
    x.element(5, "holderSurname", holder.surname);
    x.close(4, "sheetHolderName");
    x.close(3, "DriverSheetHolderIdentification");
    x.open(3, "SheetVehiclesUsed");
    x.open(4, "SheetVehicleRecords");
    for (const VirkoVehicleDay &v : data.vehicles) {
        x.open(5, "SheetVehicleRecord");
        x.element(6, "vehicleFirstUse", v.day);
        // A vehicle record covers a single day, so first and last use are the same date.
        x.element(6, "vehicleLastUse", v.day);
        x.element(6, "vehicleUsePlaceStart", v.placeStart);
        x.element(6, "vehicleUsePlaceEnd", v.placeEnd);
        x.element(6, "vehicleOdometerBegin", QString::number(v.odometerBegin));
        x.element(6, "vehicleOdometerEnd", QString::number(v.odometerEnd));
        x.element(6, "vehicleTripDistance", QString::number(v.distance));
        x.open(6, "vehicleRegistration");
        x.element(7, "vehicleRegistrationNationCharCode", v.nation);
        x.element(7, "vehicleRegistrationNumber", v.registration);
        x.close(6, "vehicleRegistration");
        x.close(5, "SheetVehicleRecord");
    }
    x.close(4, "SheetVehicleRecords");
    x.close(3, "SheetVehiclesUsed");
    x.open(3, "SheetDriverActivity");
    x.open(4, "activityDailyRecords");
    QString day;
    for (const VirkoActivity &a : data.activities) {
        // A new day closes the record of the day before and opens its own; an empty day means that
        // none is open yet. Days 1, 1, 2 give two records, with two entries and one. Unsorted rows
        // would open a second record for a day already closed.
        if (a.day != day) {
            if (!day.isEmpty()) {
                x.close(6, "ActivityRecords");
                x.close(5, "activityDailyRecord");
            }
            day = a.day;
            x.open(5, "activityDailyRecord");
            x.element(6, "activityRecordDate", day);
            x.open(6, "ActivityRecords");
        }
        x.open(7, "ActivityRecord");
        x.element(8, "DrivingStatus", a.status);
        x.element(8, "Activity", a.activity);
        x.element(8, "TimeOfTheChange", a.time);
        x.close(7, "ActivityRecord");
    }
    // The loop closes a day only when the next one begins, so the last day is closed here. Without
    // activities nothing was opened.
    if (!day.isEmpty()) {
        x.close(6, "ActivityRecords");
        x.close(5, "activityDailyRecord");
    }
    x.close(4, "activityDailyRecords");
    x.close(3, "SheetDriverActivity");
    x.close(2, "SheetRecords");
    x.close(1, "CompanySheets");
    x.close(0, "AnalogueTachographRecord");
    return x.text().toUtf8();
}

// Sets written only after both the file and the database commit have succeeded; the failures that
// are caught here come back as a message. A holder without a positive driver id gets the result
// back untouched, without a message.
VirkoExportResult ExportVirko(TDataModule1 &data, const VirkoHolder &holder, QDate first, QDate last,
                              const QStringList &countries, const QString &folder, const QDateTime &now)
{
    VirkoExportResult result;
    if (holder.driverId <= 0)
        return result;
    // Dates given the wrong way round are swapped, so the queries, the file name and the stored
    // row all have the earlier day first.
    if (last < first)
        std::swap(first, last);
    const QString noActivity = QStringLiteral(
        "U zadanom razdoblju nema aktivnosti evidentiranih analognim tahografima! XML se neće generirati!");
    VirkoData collected;
    try {
        collected = CollectVirkoData(data, holder.driverId, first, last, countries);
    } catch (const fb::Error &) {
        result.message = QStringLiteral("Greška prilikom dohvata podataka o korištenim vozilima\r\ni aktivnostima "
                                        "vozača evidentiranim na analognom tahografu!\r\n\r\n")
                         + noActivity;
        return result;
    }
    // Activities decide whether there is anything to export; vehicle days alone do not produce a
    // file.
    if (collected.activities.isEmpty()) {
        result.message = noActivity;
        return result;
    }
    const QString fileName = VirkoFileName(now, first, last, holder.name);
    const QString path = QDir(folder).filePath(fileName);
    // Set before anything is written, so the path is also in the result when a later step fails.
    // Only written tells whether the file was made.
    result.filePath = path;
    try {
        // The row and the file stand or fall together: the file is renamed into place before the commit.
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement q(data.DB, data.IBTransaction1);
        q.setSql(QStringLiteral("INSERT INTO VIRKOGEN (IDVOZAC,DOD,DDO,TIP,FN,POSLANO,PDV,MINAKT,MAXAKT) VALUES "
                                "(:IDVOZAC,:DOD,:DDO,0,:FN,0,:PDV,:MINAKT,:MAXAKT)"));
        q.param(QStringLiteral("IDVOZAC")).setInteger(holder.driverId);
        q.param(QStringLiteral("DOD")).setDate(first);
        q.param(QStringLiteral("DDO")).setDate(last);
        q.param(QStringLiteral("FN")).setString(fileName);
        q.param(QStringLiteral("PDV")).setNull();
        q.param(QStringLiteral("MINAKT")).setDateTime(collected.firstActivity);
        q.param(QStringLiteral("MAXAKT")).setDateTime(collected.lastActivity);
        // The insert runs before the disk is touched, so a row that the database refuses leaves no
        // file behind.
        q.execute();
        if (!QDir().mkpath(folder)) {
            result.message = QStringLiteral("Nije moguće stvoriti VIRKO folder:\r\n\r\n") + folder;
            return result; // the scope rolls the row back
        }
        QSaveFile file(path);
        const QByteArray bytes = VirkoXml(holder, collected, fileName);
        // QSaveFile writes to a temporary file and its commit() moves that to path, so a failed
        // write leaves no half-written file there. The chain stops at the first step that fails,
        // and the return leaves the scope uncommitted, so the row goes as well.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            result.message = QStringLiteral("Greška prilikom zapisivanja VIRKO datoteke!\r\n\r\n") + path
                             + QStringLiteral("\r\n") + file.errorString();
            return result;
        }
        try {
            scope.commit();
        } catch (const fb::Error &) {
            // The file is already in place when the database commit fails, so it is removed again.
            // The rethrow goes to the outer catch, which sets the message.
            QFile::remove(path);
            throw;
        }
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Greška prilikom upisa VIRKO datoteke u evidenciju!\r\n\r\n") + e.message();
        return result;
    }
    result.written = true;
    return result;
}

// The query has no ORDER BY, so callers cannot count on an order of the files. A value of 1 or
// more in POSLANO is read as sent.
QList<VirkoFile> LoadVirkoFiles(TDataModule1 &data, int driverId)
{
    QList<VirkoFile> files;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    q.setSql(QStringLiteral("SELECT * FROM VIRKOGEN WHERE IDVOZAC=:ID"));
    q.param(QStringLiteral("ID")).setInteger(driverId);
    for (q.execute(); !q.eof(); q.next()) {
        const auto f = [&q](const char *name) { return q.fieldByName(QString::fromLatin1(name)); };
        VirkoFile file;
        file.id = f("IDG").asInteger();
        file.from = f("DOD").asDate();
        file.to = f("DDO").asDate();
        file.made = f("DATVRI").asDateTime();
        file.sentAt = f("PDV").asDateTime();
        file.firstActivity = f("MINAKT").asDateTime();
        file.lastActivity = f("MAXAKT").asDateTime();
        file.kind = f("TIP").asInteger();
        file.fileName = f("FN").asString();
        file.sent = f("POSLANO").asInteger() >= 1;
        files.append(file);
    }
    q.close();
    scope.commit();
    return files;
}

QString VirkoPeriodText(const VirkoFile &file)
{
    const QString from = file.from.toString(QStringLiteral("dd.MM.yyyy."));
    const QString to = file.to.toString(QStringLiteral("dd.MM.yyyy."));
    return from == to ? from : from + QStringLiteral(" - ") + to;
}

QString VirkoPeriodHint(const VirkoFile &file)
{
    const QString format = QStringLiteral("dd.MM.yyyy. HH:mm");
    // Tested first because two invalid times compare equal and would otherwise be reported as a
    // single activity.
    if (!file.firstActivity.isValid())
        return QStringLiteral("Nema evidentiranih aktivnosti vozača?!");
    if (file.firstActivity == file.lastActivity)
        return QStringLiteral("Jedina evidentirana aktivnost: ") + file.firstActivity.toString(format);
    return QStringLiteral("Prva evidentirana aktivnost: ") + file.firstActivity.toString(format)
           + QStringLiteral("\r\nZadnja evidentirana aktivnost: ") + file.lastActivity.toString(format);
}

QString VirkoSentHint(const VirkoFile &file)
{
    return file.sent ? QStringLiteral("Evidentirano: ") + file.sentAt.toString(QStringLiteral("dd.MM.yyyy. HH:mm:ss"))
                     : QString();
}

// Firebird reads 'now' as its own current time, so PDV gets the server's clock. For a file already
// sent only that time is renewed. The caller has to know the state, as the row is not read here.
void MarkVirkoSent(TDataModule1 &data, int id, bool alreadySent)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    q.setSql(alreadySent ? QStringLiteral("UPDATE VIRKOGEN SET PDV='now' WHERE IDG=:ID")
                         : QStringLiteral("UPDATE VIRKOGEN SET POSLANO=1, PDV='now' WHERE IDG=:ID"));
    q.param(QStringLiteral("ID")).setInteger(id);
    q.execute();
    scope.commit();
}

// Rows without a valid end day are skipped. If none has one, the result is an invalid date, which
// ProposeVirkoPeriod takes as nothing exported yet.
QDate LatestExportedDay(const QList<VirkoFile> &files)
{
    QDate latest;
    for (const VirkoFile &f : files)
        if (f.to.isValid() && (!latest.isValid() || f.to > latest))
            latest = f.to;
    return latest;
}

// Take analog days 3 to 20 of a month after the earliest day. Exported up to 1, the period stays 3
// to 20. Exported up to 10, the start 3 is not after it and becomes 11, giving 11 to 20. Exported
// up to 20, the start becomes 21, which is past the end, so the end becomes today.
VirkoPeriod ProposeVirkoPeriod(QDate firstAnalog, QDate lastAnalog, QDate lastExported, QDate today)
{
    VirkoPeriod p{firstAnalog, lastAnalog};
    // Not after the last exported day (or nothing at all): start the day after it.
    if (!p.from.isValid() || (lastExported.isValid() && p.from <= lastExported)) {
        p.from = lastExported.isValid() ? lastExported.addDays(1) : VirkoEarliestDay();
        // Equal days count too: a start moved onto the last analog day also extends the end to
        // today.
        if (!p.to.isValid() || p.from >= p.to)
            p.to = today;
    }
    if (p.from < VirkoEarliestDay())
        p.from = VirkoEarliestDay();
    // Still needed when the start was valid and after the last export, so that the branch above
    // did not run, but no last analog day was given.
    if (!p.to.isValid())
        p.to = today;
    return p;
}

} // namespace registers
