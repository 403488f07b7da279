// Storing a driver-card download: one entry with its days, intervals and vehicles used.
#include "ddd/core/cardStore.h"

#include "dayrecords/core/chartRows.h"
#include "dayrecords/core/dayAggregates.h"
#include "ddd/core/dayMerge.h"
#include "ddd/core/dddFunctions.h"
#include "ddd/core/vehicleRow.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbTransaction.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/dayNumber.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/indexStatistics.h"
#include "shell/core/session.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kSep = QStringLiteral("||");

QString errorText(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const fb::Error *>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

// Why an operation failed, in Croatian: the engine's English lines are for the log, never for the user.
QString failureReason(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const fb::Error *>(&error)) {
        const QString first = db->message().section(QLatin1Char('\n'), 0, 0);
        if (db->connectionLost())
            return fb::connectionLostSentence();
        if (first.startsWith(QStringLiteral("Na disku nema mjesta"))
            || first.startsWith(QStringLiteral("Baza podataka je samo za čitanje")))
            return first;
        return QStringLiteral("Baza podataka je javila pogrešku (kod %1).").arg(db->gdsCode());
    }
    return QStringLiteral("Neočekivana pogreška programa.");
}

void logFailure(const std::exception &error) { qWarning().noquote() << "Pohrana kartice:" << errorText(error); }

int intOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

// Letters a to z as capitals, every other character as it is.
QString upperAsciiLetters(QString text)
{
    for (QChar &c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

// The registration of a Registrations entry, with or without its id.
QString registrationOf(const QString &entry)
{
    const qsizetype at = entry.lastIndexOf(kSep);
    return at < 0 ? entry : entry.left(at);
}

int vehicleIdOf(const QString &entry)
{
    const qsizetype at = entry.lastIndexOf(kSep);
    return at < 0 ? -1 : intOr(entry.mid(at + 2), -1);
}

// Firebird's codes for a row or table that another transaction holds.
constexpr long kDeadlock = 335544336;       // isc_deadlock
constexpr long kLockConflict = 335544345;   // isc_lock_conflict
constexpr long kUpdateConflict = 335544451; // isc_update_conflict

bool heldElsewhere(const std::exception &error)
{
    const auto *db = dynamic_cast<const fb::Error *>(&error);
    return db && (db->gdsCode() == kDeadlock || db->gdsCode() == kLockConflict || db->gdsCode() == kUpdateConflict);
}

// Another program is storing the same driver or registering vehicles: its transaction holds what this one needs.
class StillBusy : public std::runtime_error {
public:
    StillBusy() : std::runtime_error("busy") {}
};

// Runs one write operation again while another program's transaction holds what it needs (the write
// transaction does not wait by itself), up to waitMs; then throws StillBusy. Any other error goes on.
template <typename Operation>
auto whenFree(int waitMs, Operation operation)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return operation();
        } catch (const std::exception &error) {
            if (!heldElsewhere(error))
                throw;
            if (waited.elapsed() >= waitMs)
                throw StillBusy();
        }
        QThread::msleep(100);
    }
}

const QString kBusyText = QStringLiteral("Podatke istog vozača ili ista vozila upravo pohranjuje drugi korisnik!");

// The employee the card's holder is registered as, exactly (name, birth date and card), or -1.
int registeredDriver(fb::Statement &sql, const CardImport &s)
{
    const QString surname = StoredCardText(s.Surname), firstNames = StoredCardText(s.FirstNames);
    sql.close();
    sql.setSql(QStringLiteral("SELECT IMEPREZIME,DATROD,KARTICA,IDDJ FROM DJELATNICI"));
    int id = -1;
    for (sql.execute(); !sql.eof() && id < 0; sql.next()) {
        const double birth = sql.field(1).isNull() ? 0 : sql.field(1).asDayNumber();
        if (DriverMatchScore(sql.field(0).asString(), birth, sql.field(2).asString(), surname, firstNames, s.BirthDate,
                             s.CardNumber)
            == 3)
            id = sql.field(3).asInteger();
    }
    sql.close();
    return id;
}

// Adds the card's holder as a driver. Registering is serialized between programs (the table is reserved
// while it runs), and a driver that another import registered meanwhile is taken, not added twice.
void AddUnknownDriver(TDataModule1 &dm, CardImport &s, const CardImportOptions &options, QList<CardMessage> &notes)
{
    fb::Transaction registering(dm.DB);
    registering.setWriteReservations({QStringLiteral("DJELATNICI")});
    fb::Statement sql(dm.DB, registering);
    fb::Statement audit(dm.DB, registering);
    try {
        s.DriverId = whenFree(options.busyWaitMs, [&] {
            fb::WriteScope scope(registering);
            int id = registeredDriver(sql, s);
            if (id >= 0) {
                scope.commit();
                return id;
            }
            id = fb::NextId(sql, "GEN_DJELATNICI_ID");
            sql.setSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL,"
                                      "VOZACKA,DATROD,KARTICA,KARTICAIZD,VOZACKAIZD,VIME,VPRE)"
                                      "VALUES (:ID,:IME,1,1,:VOZ,:ROD,:KAR,:KI,:VI,:VIME,:VPRE)"));
            sql.param(QStringLiteral("ID")).setInteger(id);
            // Names in letters the database holds: a Cyrillic or Greek name transliterated, never "?".
            sql.param(QStringLiteral("IME")).setString(StoredCardText(s.Surname + QLatin1Char(' ') + s.FirstNames));
            sql.param(QStringLiteral("VOZ")).setString(StoredCardText(s.LicenceNumber));
            if (s.BirthDate != 0)
                sql.param(QStringLiteral("ROD")).setDayNumber(std::floor(s.BirthDate));
            else
                sql.param(QStringLiteral("ROD")).setNull();
            sql.param(QStringLiteral("KAR")).setString(StoredCardText(s.CardNumber.left(14)));
            sql.param(QStringLiteral("KI")).setString(StoredCardText(s.CardAuthority));
            sql.param(QStringLiteral("VI")).setString(StoredCardText(s.LicenceAuthority));
            sql.param(QStringLiteral("VIME")).setString(StoredCardText(s.FirstNames));
            sql.param(QStringLiteral("VPRE")).setString(StoredCardText(s.Surname));
            sql.execute();
            dm.WriteAuditLog(audit, QStringLiteral("DJELATNICI"), QStringLiteral("I-AUTO"), id);
            scope.commit();
            return id;
        });
        emit changes().driversChanged();
    } catch (const StillBusy &) {
        s.DriverId = -1;
        notes.append({kBusyText + QStringLiteral("\rVozač nije dodan u sustav; pokušajte ponovno."), true});
    } catch (const std::exception &error) {
        s.DriverId = -1;
        logFailure(error);
        notes.append({QStringLiteral("Vozača nije moguće dodati u sustav!\r") + failureReason(error), true});
    }
    LoadMatchLists(dm, s);
}

// Gives each entry of Registrations the id of a known vehicle with that registration; true when some stay unknown.
bool matchKnownVehicles(QStringList &registrations, const QStringList &known)
{
    bool anyUnknown = false;
    for (QString &entry : registrations) {
        const QString registration = registrationOf(entry);
        int id = vehicleIdOf(entry);
        for (qsizetype k = 0; k < known.size() && id <= 0; ++k) {
            const int knownId = vehicleIdOf(known.at(k));
            if (knownId > 0 && SameTextCompact(registrationOf(known.at(k)), registration))
                id = knownId;
        }
        entry = registration + kSep + QString::number(id);
        anyUnknown = anyUnknown || id <= 0;
    }
    return anyUnknown;
}

// Registers the file's unknown vehicles, serialized between programs like the drivers: a registration that
// another import added meanwhile is taken, not added twice.
void AddUnknownVehicles(TDataModule1 &dm, CardImport &s, const CardImportOptions &options, QList<CardMessage> &notes)
{
    for (QString &entry : s.Registrations)
        entry = registrationOf(entry);
    if (!matchKnownVehicles(s.Registrations, s.KnownVehicles))
        return;

    fb::Transaction registering(dm.DB);
    registering.setWriteReservations({QStringLiteral("VOZILO")});
    fb::Statement generator(dm.DB, registering);
    fb::Statement sql(dm.DB, registering);
    fb::Statement audit(dm.DB, registering);
    const QStringList before = s.Registrations;
    try {
        whenFree(options.busyWaitMs, [&] {
            s.Registrations = before;
            fb::WriteScope scope(registering);
            QStringList known;
            sql.close();
            sql.setSql(QStringLiteral("SELECT OZNAKA, IDVOZ FROM VOZILO"));
            for (sql.execute(); !sql.eof(); sql.next())
                known << sql.field(0).asString() + kSep + QString::number(sql.field(1).asInteger());
            sql.close();
            matchKnownVehicles(s.Registrations, known);
            sql.setSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL)"
                                      "VALUES (:ID,:TIP,:OZ,:AKT)"));
            for (int i = 0; i < s.Registrations.size(); ++i) {
                if (vehicleIdOf(s.Registrations.at(i)) > 0)
                    continue;
                const QString registration = registrationOf(s.Registrations.at(i));
                const int id = fb::NextId(generator, "GEN_VOZILO_ID");
                sql.param(QStringLiteral("ID")).setInteger(id);
                sql.param(QStringLiteral("TIP")).setString(QStringLiteral("Dravex - automatski"));
                sql.param(QStringLiteral("OZ")).setString(registration.trimmed());
                sql.param(QStringLiteral("AKT")).setInteger(1);
                sql.execute();
                dm.WriteAuditLog(audit, QStringLiteral("VOZILO"), QStringLiteral("I-AUTO"), id);
                s.Registrations[i] = registration + kSep + QString::number(id);
            }
            scope.commit();
            return true;
        });
        emit changes().vehiclesChanged();
    } catch (const std::exception &error) {
        // The rolled-back rows do not exist: their ids must not reach KVOZILO or SATIUNOS.
        s.Registrations = before;
        if (!dynamic_cast<const StillBusy *>(&error))
            logFailure(error);
        notes.append({QStringLiteral("Nova vozila nije moguće dodati u sustav (aktivnosti se pohranjuju bez "
                                     "vozila)!\r")
                          + (dynamic_cast<const StillBusy *>(&error) ? kBusyText : failureReason(error)),
                      true});
    }
    LoadMatchLists(dm, s);
}

QString dateOrUnset(double day)
{
    return day == 0 ? QStringLiteral("nije upisan")
                    : text::dateOfDay(int(std::floor(day))).toString(QStringLiteral("dd.MM.yyyy."));
}

// The holder the file names and what of the employee who matches in part differs from it, for the question.
QString partMatchText(const CardImport &s, const QString &candidate)
{
    const QString name = GetField(candidate, 2), card = GetField(candidate, 4);
    const double birth = ReadFieldNumber(GetField(candidate, 3));
    const QString surname = StoredCardText(s.Surname), firstNames = StoredCardText(s.FirstNames);
    QStringList differs;
    if (DriverMatchScore(name, 0, QString(), surname, firstNames, 0, QStringLiteral("-")) == 0)
        differs << QStringLiteral("ime i prezime (") + UpperCaseHr(name) + QLatin1Char(')');
    if (birth == 0 || s.BirthDate == 0 || std::floor(birth) != std::floor(s.BirthDate))
        differs << QStringLiteral("datum rođenja (") + dateOrUnset(birth) + QLatin1Char(')');
    if (!SameTextFolded(card.left(14), StoredCardText(s.CardNumber).left(14)))
        differs << QStringLiteral("broj kartice (")
                       + (card.trimmed().isEmpty() ? QStringLiteral("nije upisan") : card.trimmed()) + QLatin1Char(')');
    return QStringLiteral("Kartica glasi na: ") + UpperCaseHr(s.Surname + QLatin1Char(' ') + s.FirstNames)
           + QStringLiteral(", datum rođenja ") + dateOrUnset(s.BirthDate) + QStringLiteral(", kartica ")
           + s.CardNumber.trimmed() + QStringLiteral(".\rDjelatnik u sustavu razlikuje se: ")
           + differs.join(QStringLiteral(", ")) + QStringLiteral(".\r");
}

// Ties the import to a registered driver, adding one when the user agrees.
void ChooseDriver(TDataModule1 &dm, CardImport &s, const CardImportOptions &options, CardStoreQuestions &questions,
                  QList<CardMessage> &notes)
{
    s.DriverId = -1;
    if (s.DriverCandidates.isEmpty()) {
        // A name in another alphabet is named also as it will be stored, in Latin letters.
        const QString name = s.Surname + QLatin1Char(' ') + s.FirstNames;
        const bool otherAlphabet = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.script() == QChar::Script_Cyrillic || c.script() == QChar::Script_Greek;
        });
        const QString named =
            upperAsciiLetters(name)
            + (otherAlphabet ? QStringLiteral(" (") + upperAsciiLetters(StoredCardText(name)) + QLatin1Char(')')
                             : QString());
        // The card's number may already be written on another employee: adding the holder gives it twice.
        QStringList owners;
        for (const QString &owner : std::as_const(s.CardOwners))
            owners << UpperCaseHr(GetField(owner, 2));
        const QString ownedBy = owners.isEmpty() ? QString()
                                                 : QStringLiteral("\rKartica ") + s.CardNumber.trimmed()
                                                       + QStringLiteral(" u sustavu je već upisana djelatniku: ")
                                                       + owners.join(QStringLiteral(", ")) + QLatin1Char('.');
        if (questions.confirm(QStringLiteral("Vozač ") + named + QStringLiteral(" ne postoji u sustavu!") + ownedBy
                              + QStringLiteral("\r") + QStringLiteral("Želite li ga dodati u sustav?")))
            AddUnknownDriver(dm, s, options, notes);
    } else if (s.DriverCandidates.size() == 1) {
        const QString candidate = s.DriverCandidates.first();
        const int id = intOr(GetField(candidate, 1), -1);
        if (GetField(candidate, 5) == QLatin1String("3"))
            s.DriverId = id;
        else if (questions.confirm(partMatchText(s, candidate) + QStringLiteral("Povezati unos sa vozačem: ")
                                   + UpperCaseHr(GetField(candidate, 2)) + QStringLiteral("?")))
            s.DriverId = id;
    } else {
        const int row = questions.pickDriver(s.DriverCandidates);
        if (row >= 0 && row < s.DriverCandidates.size())
            s.DriverId = intOr(GetField(s.DriverCandidates.at(row), 1), -1);
    }
}

} // namespace

QString DayCheckDescription()
{
    return QStringLiteral("Neki datumi su već uneseni ali se podaci o aktivnostima razlikuju (nisu označeni "
                          "kvačicom)! Odaberite želite li ih uvesti u sustav! (Stari podaci vezani uz taj datum će "
                          "biti obrisani!)");
}

namespace {

// The card days of the driver stored within the file's range of days, as the comparison reads them.
struct StoredDays {
    struct Day {
        QString os[4]; // the sums as first stored
        int idd = 0;
        int entry = 0; // UNOS.IDUNOS
        double km = 0;
    };
    QHash<int, Day> first; // the first stored row of each day
    bool any = false;
    // Where the stored downloads' records end (local date-time): the start of the latest interval that
    // begins within its day. A download ends its last day as rest up to midnight UTC, so only the days that
    // end before this are known whole.
    double lastRecord = 0;
    QString rows; // everything read, to tell whether another store changed it meanwhile
    // Read only for the days whose sums differ from the file's: their lines, and the span each entry knows.
    QHash<int, std::vector<MergeLine>> lines; // by IDD
    QHash<int, KnownSpan> spans;              // by entry
};

// Whole minutes since day zero of a date-time, rounded to the second first.
qint64 minutesOf(double days)
{
    const qint64 seconds = std::llround(days * 86400.0);
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

// A stored or file line on the UTC time line; the zone is the offset it was recorded under.
MergeLine mergeLine(int tod, int tdo, int activity, int scp, int vehicleId, double dt1, double dt2, int zone,
                    int fallbackZone)
{
    MergeLine l;
    const int hours = zone >= -13 && zone <= 15 ? zone : fallbackZone;
    l.from = minutesOf(dt1) - hours * 60;
    l.to = minutesOf(dt2) - hours * 60;
    l.tod = tod;
    l.tdo = tdo;
    l.activity = activity;
    l.scp = scp;
    l.vehicleId = vehicleId;
    l.zone = zone;
    l.dt1 = dt1;
    l.dt2 = dt2;
    return l;
}

StoredDays readStoredDays(fb::Statement &sql, const CardImport &s)
{
    StoredDays stored;
    const auto bindRange = [&] {
        sql.param(QStringLiteral("DRIVER")).setInteger(s.DriverId);
        sql.param(QStringLiteral("D1")).setDayNumber(s.LocalDayList.first());
        sql.param(QStringLiteral("D2")).setDayNumber(s.LocalDayList.last());
    };
    sql.close();
    sql.setSql(QStringLiteral("SELECT DATUM, S1,S2,S3,S4,OS1,OS2,OS3,OS4,IDD,DUNOS.IDUNOS,DKM FROM DUNOS\n"
                              "LEFT JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS\n"
                              "WHERE UNOS.IDVOZAC=:DRIVER AND TIP=1 AND PODTIP=1\n"
                              "AND CAST(DATUM AS DATE)>=:D1 AND CAST(DATUM AS DATE)<=:D2\n"
                              "ORDER BY DATUM, IDD"));
    bindRange();
    int lastDay = 0;
    for (sql.execute(); !sql.eof(); sql.next()) {
        const int day = static_cast<int>(std::floor(sql.field(0).asDayNumber()));
        StoredDays::Day row;
        for (int i = 0; i < 4; ++i)
            row.os[i] = TDataModule1::QueryListText(sql.field(5 + i));
        row.idd = sql.field(9).asInteger();
        row.entry = sql.field(10).isNull() ? 0 : sql.field(10).asInteger();
        row.km = sql.field(11).isNull() ? 0 : sql.field(11).asDouble();
        stored.rows += QString::number(day) + kSep + QString::number(row.idd) + kSep + row.os[0] + kSep + row.os[1]
                       + kSep + row.os[2] + kSep + row.os[3] + QLatin1Char('\n');
        lastDay = day;
        stored.any = true;
        if (!stored.first.contains(day))
            stored.first.insert(day, row);
    }
    sql.close();
    if (!stored.any)
        return stored;
    sql.setSql(QStringLiteral("SELECT MAX(S.DT1) FROM SATIUNOS S\n"
                              "JOIN DUNOS D ON D.IDD=S.IDDUNOS JOIN UNOS U ON U.IDUNOS=D.IDUNOS\n"
                              "WHERE U.IDVOZAC=:DRIVER AND U.TIP=1 AND U.PODTIP=1 AND S.TOD>0\n"
                              "AND CAST(D.DATUM AS DATE)>=:D1 AND CAST(D.DATUM AS DATE)<=:D2"));
    bindRange();
    sql.execute();
    // Without such an interval only the days before the last stored one's eve count as whole.
    stored.lastRecord = !sql.eof() && !sql.field(0).isNull() ? sql.field(0).asDayNumber() : lastDay - 1;
    sql.close();
    stored.rows += FormatFieldNumber(stored.lastRecord);
    return stored;
}

// The lines of the given stored days, and the span each of their entries knows. The download time is not
// stored: an entry knows its records up to the card's last change among its lines (see SpanOfLines).
void readStoredLines(fb::Statement &sql, const CardImport &s, const QList<int> &dayIds, StoredDays &stored)
{
    QList<int> entries;
    for (const StoredDays::Day &day : std::as_const(stored.first))
        if (dayIds.contains(day.idd) && !entries.contains(day.entry))
            entries << day.entry;
    for (const int entry : std::as_const(entries)) {
        sql.close();
        sql.setSql(
            QStringLiteral("SELECT S.IDDUNOS,S.TOD,S.TDO,S.TAKT,S.SCP,S.IDVOZILO,S.DT1,S.DT2,S.GMT FROM SATIUNOS S\n"
                           "JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE D.IDUNOS=:ENTRY ORDER BY S.DT1"));
        sql.param(QStringLiteral("ENTRY")).setInteger(entry);
        std::vector<MergeLine> all;
        for (sql.execute(); !sql.eof(); sql.next()) {
            if (sql.field(6).isNull() || sql.field(7).isNull())
                continue;
            const auto integer = [&](int i, int fallback) {
                return sql.field(i).isNull() ? fallback : sql.field(i).asInteger();
            };
            const MergeLine l =
                mergeLine(integer(1, 0), integer(2, 0), integer(3, -1), integer(4, 0), integer(5, -1),
                          sql.field(6).asDayNumber(), sql.field(7).asDayNumber(), integer(8, -100), s.Zone);
            all.push_back(l);
            const int idd = sql.field(0).asInteger();
            if (dayIds.contains(idd))
                stored.lines[idd].push_back(l);
        }
        sql.close();
        stored.spans.insert(entry, SpanOfLines(all));
    }
}

// SATIUNOS.SCP of a local interval.
int scpOf(const CardInterval &interval)
{
    return CardIntervalFlags(interval.coDriver, interval.crew, interval.cardOut);
}

// The file's intervals of one local day on the UTC time line.
std::vector<MergeLine> fileLines(const CardImport &s, const LocalDay &day, const QHash<QString, int> &vehicleIds)
{
    std::vector<MergeLine> lines;
    lines.reserve(day.intervals.size());
    for (const LocalInterval &l : day.intervals)
        lines.push_back(mergeLine(l.from, l.to, l.activity, scpOf(l), vehicleIds.value(l.registration, -1), l.start,
                                  l.end, l.zone, s.Zone));
    return lines;
}

QHash<QString, int> vehicleIdsOf(const CardImport &s)
{
    QHash<QString, int> ids;
    for (const QString &entry : s.Registrations)
        if (!ids.contains(registrationOf(entry)))
            ids.insert(registrationOf(entry), vehicleIdOf(entry));
    return ids;
}

// What the comparison decided beyond the day choice rows.
struct DayPlan {
    QHash<int, DayMerge> merged; // days written as the union of the stored day and the file's
    QHash<int, double> storedKm; // the stored day's distance, kept when the file's is shorter
    QHash<int, int> storedIdd;
    QList<int> completed; // state "3": completed without asking
    QList<int> skipped;   // differing whole stored days left out ("Ne provjeravaj sve datume")
};

// The day choice rows of the file against the stored days, before the checklist. State "3": the stored
// day is completed by the file without asking.
QStringList chooseDays(const CardImport &s, const CardImportOptions &options, StoredDays &stored, bool &mustDecide,
                       DayPlan &plan, fb::Statement &sql)
{
    QStringList days;
    mustDecide = false;
    struct Differing {
        int day;
        const LocalDay *local;
        StoredDays::Day row;
    };
    QList<Differing> differing;
    for (const LocalDay &local : s.LocalDays) {
        const int day = local.day;
        const auto it = stored.first.constFind(day);
        // A day stored nowhere is stored, whatever the options say.
        if (it == stored.first.constEnd()) {
            days << QString::number(day) + QStringLiteral("||1||0");
            continue;
        }
        const auto same = [&](size_t a) { return QString::number(local.sums[a]) == it->os[a]; };
        if (same(0) && same(1) && same(2) && same(3))
            continue; // identical
        differing << Differing{day, &local, *it};
    }
    if (differing.isEmpty())
        return days;

    QList<int> ids;
    for (const Differing &d : std::as_const(differing))
        ids << d.row.idd;
    readStoredLines(sql, s, ids, stored);
    const QHash<QString, int> vehicleIds = vehicleIdsOf(s);
    std::vector<MergeLine> all;
    for (const LocalDay &local : s.LocalDays) {
        const std::vector<MergeLine> day = fileLines(s, local, vehicleIds);
        all.insert(all.end(), day.begin(), day.end());
    }
    const KnownSpan fileSpan = SpanOfLines(all);

    for (const Differing &d : std::as_const(differing)) {
        const DayMerge merge = MergeDay(stored.lines.value(d.row.idd), stored.spans.value(d.row.entry),
                                        fileLines(s, *d.local, vehicleIds), fileSpan);
        const QString idd = QString::number(d.row.idd);
        if (merge.kind == DayMergeKind::Identical)
            continue; // the file holds nothing the stored day lacks, and agrees where both hold it
        plan.merged.insert(d.day, merge);
        plan.storedKm.insert(d.day, d.row.km);
        plan.storedIdd.insert(d.day, d.row.idd);
        if (merge.kind == DayMergeKind::Completes) {
            days << QString::number(d.day) + QStringLiteral("||3||") + idd;
            plan.completed << d.day;
            continue;
        }
        // A day that ends before the stored records end was stored whole; the day they end in and later
        // ones were cut short by that download, and this file may complete them.
        const bool storedWhole = d.day + 1 <= stored.lastRecord;
        if (options.fromLastStored && storedWhole) {
            plan.skipped << d.day;
        } else if (options.replaceLastDay && !storedWhole) {
            days << QString::number(d.day) + QStringLiteral("||2||") + idd;
        } else {
            days << QString::number(d.day) + QStringLiteral("||0||") + idd;
            mustDecide = true;
        }
    }
    std::sort(days.begin(), days.end(),
              [](const QString &a, const QString &b) { return GetField(a, 1).toInt() < GetField(b, 1).toInt(); });
    return days;
}

// The comparison with what is stored and the user's choice; the rows of state "0" are dropped (and noted as
// skipped in the plan).
QStringList compareAndChoose(TDataModule1 &dm, const CardImport &s, const CardImportOptions &options,
                             CardStoreQuestions &questions, bool &cancelled, StoredDays &stored, DayPlan &plan)
{
    cancelled = false;
    stored = StoredDays();
    plan = DayPlan();
    if (s.LocalDayList.isEmpty())
        return QStringList();
    bool mustDecide = false;
    QStringList days;
    {
        fb::WriteScope scope(dm.IBTransaction1);
        stored = readStoredDays(dm.IBSQL1, s);
        days = chooseDays(s, options, stored, mustDecide, plan, dm.IBSQL1);
        scope.commit();
    }
    if (mustDecide) {
        // The checklist knows states "0", "1" and "2": the completed days are not its to decide.
        QStringList offered, completedRows;
        for (const QString &row : std::as_const(days))
            (GetField(row, 2) == QLatin1String("3") ? completedRows : offered) << row;
        if (!questions.checkDays(DayCheckDescription(), offered)) {
            cancelled = true;
            return QStringList();
        }
        days = offered + completedRows;
    }
    QStringList chosen;
    for (const QString &row : std::as_const(days)) {
        if (GetField(row, 2) != QLatin1String("0"))
            chosen << row;
        else
            plan.skipped << intOr(GetField(row, 1), 0);
    }
    std::sort(plan.skipped.begin(), plan.skipped.end());
    return chosen;
}

} // namespace

QStringList CompareWithStoredDays(TDataModule1 &dm, const CardImport &s, const CardImportOptions &options,
                                  CardStoreQuestions &questions, bool &cancelled)
{
    StoredDays stored;
    DayPlan plan;
    return compareAndChoose(dm, s, options, questions, cancelled, stored, plan);
}

namespace {

struct DayChoice {
    QString state;
    int storedId;
};

// One attempt at writing the entry with its days, intervals, aggregates and vehicles used, all in one
// transaction. False, with nothing written, when the driver's stored days are no longer those the days were
// chosen against.
bool writeEntry(TDataModule1 &dm, const CardImport &s, const CardImportOptions &options,
                const QHash<int, DayChoice> &chosen, const StoredDays &seen, const DayPlan &plan, QList<int> &dayIds,
                int &entryId)
{
    dayIds.clear();
    entryId = -1;
    const QHash<QString, int> vehicleIds = vehicleIdsOf(s);
    const auto vehicleId = [&](const QString &registration) { return vehicleIds.value(registration, -1); };

    fb::Transaction &transaction = dm.IBTransaction1;
    fb::Statement generator(dm.DB, transaction);
    fb::Statement sql(dm.DB, transaction);
    fb::Statement audit(dm.DB, transaction);
    fb::Statement dayInsert(dm.DB, transaction);
    fb::Statement intervalInsert(dm.DB, transaction);
    fb::Statement dayDelete(dm.DB, transaction);
    fb::Statement intervalDelete(dm.DB, transaction);
    fb::WriteScope scope(transaction);
    // Another import of the same driver waits here until this one is committed, and this one for it.
    sql.setSql(QStringLiteral("SELECT IDDJ FROM DJELATNICI WHERE IDDJ=:ID WITH LOCK"));
    sql.param(QStringLiteral("ID")).setInteger(s.DriverId);
    sql.execute();
    sql.close();
    // The days were chosen against what was stored then: when another store changed it meanwhile, choose again.
    if (readStoredDays(sql, s).rows != seen.rows)
        return false;
    entryId = fb::NextId(generator, "GEN_UNOS_ID");
    sql.setSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT,NOD,NDO,IDI) "
                              "VALUES (:IDU,:IDV,1,1,:FN,:GMT,:NOD,:NDO,:IDI)"));
    sql.param(QStringLiteral("IDU")).setInteger(entryId);
    sql.param(QStringLiteral("IDV")).setInteger(s.DriverId);
    sql.param(QStringLiteral("FN")).setString(QFileInfo(s.FileName).fileName());
    sql.param(QStringLiteral("GMT")).setInteger(s.Zone);
    sql.param(QStringLiteral("NOD")).setInteger(s.NightFrom);
    sql.param(QStringLiteral("NDO")).setInteger(s.NightTo);
    sql.param(QStringLiteral("IDI")).setInteger(CurrentSession.LogonUserId);
    sql.execute();
    dm.WriteAuditLog(audit, QStringLiteral("UNOS"), QStringLiteral("I-DATA"), entryId);

    dayInsert.setSql(QStringLiteral(
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4,OS1,OS2,OS3,OS4,S5,S6,OS5,OS6,N1,N2,ON1,ON2,GMT,"
        "DNOD,DNDO)VALUES (:IDD,:IDU,:DATUM,:DKM,:S1,:S2,:S3,:S4,:S1,:S2,:S3,:S4,:S5,:S6,:S5,:S6,:N1,:N2,:N1,:N2,"
        ":GMT,:NOD,:NDO)"));
    intervalInsert.setSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,DT1,DT2,IDVOZAC,"
                                         "GMT) VALUES (:IDD,:TOD,:TDO,:TAKT,:IDV,:SCP,:DT1,:DT2,:IDVOZ,:GMT)"));
    dayDelete.setSql(QStringLiteral("DELETE FROM DUNOS WHERE IDD=:IDD"));
    intervalDelete.setSql(QStringLiteral("DELETE FROM SATIUNOS WHERE IDDUNOS=:IDD"));
    for (const LocalDay &local : s.LocalDays) {
        const int day = local.day;
        const auto it = chosen.constFind(day);
        if (it == chosen.constEnd() || it->state == QLatin1String("0"))
            continue;
        const int currentDay = fb::NextId(generator, "GEN_DUNOS_ID");
        dayIds << currentDay;
        dayInsert.param(QStringLiteral("IDD")).setInteger(currentDay);
        dayInsert.param(QStringLiteral("IDU")).setInteger(entryId);
        dayInsert.param(QStringLiteral("DATUM")).setDayNumber(day);
        static const char *const sums[] = {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"};
        const auto merged = plan.merged.constFind(day);
        const bool isMerged = it->state != QLatin1String("1") && merged != plan.merged.constEnd();
        if (isMerged) {
            // The union of the stored day and the file's: its sums from its own lines; the distance the
            // longer of the two records of it.
            DaySums daySums;
            for (const MergeLine &l : merged->lines)
                daySums.add(l.activity, l.tod, l.tdo, s.NightFrom, s.NightTo);
            const int values[] = {daySums.activity[0],  daySums.activity[1],   daySums.activity[2],
                                  daySums.activity[3],  daySums.nightWork,     daySums.nightTotal,
                                  daySums.nightDriving, daySums.nightOtherWork};
            for (int i = 0; i < 8; ++i)
                dayInsert.param(QLatin1String(sums[i])).setInteger(values[i]);
            dayInsert.param(QStringLiteral("DKM")).setDouble(std::max(double(local.km), plan.storedKm.value(day)));
            dayInsert.param(QStringLiteral("GMT"))
                .setInteger(merged->lines.empty() ? local.zone : merged->lines.back().zone);
        } else {
            dayInsert.param(QStringLiteral("DKM")).setDouble(double(local.km));
            const int values[] = {local.sums[0],   local.sums[1],    local.sums[2],      local.sums[3],
                                  local.nightWork, local.nightTotal, local.nightDriving, local.nightOtherWork};
            for (int i = 0; i < 8; ++i)
                dayInsert.param(QLatin1String(sums[i])).setInteger(values[i]);
            dayInsert.param(QStringLiteral("GMT")).setInteger(local.zone);
        }
        dayInsert.param(QStringLiteral("NOD")).setInteger(s.NightFrom);
        dayInsert.param(QStringLiteral("NDO")).setInteger(s.NightTo);
        dayInsert.execute();
        const auto insertInterval = [&](int tod, int tdo, int activity, int vehicle, int scp, double dt1, double dt2,
                                        int zone) {
            intervalInsert.param(QStringLiteral("IDD")).setInteger(currentDay);
            intervalInsert.param(QStringLiteral("TOD")).setInteger(tod);
            intervalInsert.param(QStringLiteral("TDO")).setInteger(tdo);
            intervalInsert.param(QStringLiteral("TAKT")).setInteger(activity);
            intervalInsert.param(QStringLiteral("IDV")).setInteger(vehicle);
            intervalInsert.param(QStringLiteral("SCP")).setInteger(scp);
            intervalInsert.param(QStringLiteral("DT1")).setDayNumber(dt1);
            intervalInsert.param(QStringLiteral("DT2")).setDayNumber(dt2);
            intervalInsert.param(QStringLiteral("IDVOZ")).setInteger(s.DriverId);
            intervalInsert.param(QStringLiteral("GMT")).setInteger(zone);
            intervalInsert.execute();
        };
        // A merged day is written with its merged lines, in place of the file's.
        if (isMerged) {
            for (const MergeLine &l : merged->lines)
                insertInterval(l.tod, l.tdo, l.activity, l.vehicleId, l.scp, l.dt1, l.dt2, l.zone);
        } else {
            for (const LocalInterval &l : local.intervals)
                insertInterval(l.from, l.to, l.activity, vehicleId(l.registration), scpOf(l), l.start, l.end, l.zone);
        }
        if (it->state == QLatin1String("3")) {
            // A completed day keeps what was entered by hand on the stored one.
            sql.close();
            sql.setSql(QStringLiteral(
                "MERGE INTO DUNOS N USING (SELECT KM1,KM2,IDVOZILO,NAP,O,MJIN,MJOUT,MJINS,MJOUTS,LIN,LOUT,SPEC "
                "FROM DUNOS WHERE IDD=:OLD) P ON N.IDD=:NEW WHEN MATCHED THEN UPDATE SET KM1=P.KM1,KM2=P.KM2,"
                "IDVOZILO=P.IDVOZILO,NAP=P.NAP,O=P.O,MJIN=P.MJIN,MJOUT=P.MJOUT,MJINS=P.MJINS,MJOUTS=P.MJOUTS,"
                "LIN=P.LIN,LOUT=P.LOUT,SPEC=P.SPEC"));
            sql.param(QStringLiteral("OLD")).setInteger(it->storedId);
            sql.param(QStringLiteral("NEW")).setInteger(currentDay);
            sql.execute();
            sql.close();
        }
        if (it->state == QLatin1String("2") || it->state == QLatin1String("3")) {
            dayDelete.param(QStringLiteral("IDD")).setInteger(it->storedId);
            dayDelete.execute();
            intervalDelete.param(QStringLiteral("IDD")).setInteger(it->storedId);
            intervalDelete.execute();
        }
    }

    if (options.keepOriginals) {
        sql.close();
        sql.setSql(QStringLiteral("INSERT INTO ORGDUNOS (idd,idunos,datum,km1,km2,dkm,idvozilo,s1,s2,s3,s4,s5,s6,"
                                  "n1,n2,gmt,dnod,dndo) select idd,idunos,datum,km1,km2,dkm,idvozilo,s1,s2,s3,s4,"
                                  "s5,s6,n1,n2,gmt,dnod,dndo from dunos where idunos=:IDU"));
        sql.param(QStringLiteral("IDU")).setInteger(entryId);
        sql.execute();
        sql.setSql(QStringLiteral("INSERT INTO orgsatiunos (iddunos,tod,tdo,takt,km,lit,idvozilo,scp,dt1,dt2) "
                                  "select iddunos,tod,tdo,takt,km,lit,satiunos.idvozilo,scp,dt1,dt2 from satiunos "
                                  "left join dunos on dunos.idd=satiunos.iddunos where dunos.idunos=:IDU"));
        sql.param(QStringLiteral("IDU")).setInteger(entryId);
        sql.execute();
    }

    sql.close();
    sql.setSql(QStringLiteral("INSERT INTO KVOZILO (IDUNOS,REG,KM1,KM2,DKM,DT1,DT2,IDDJ,IDV,ORGDT1,ORGDT2,TIP,"
                              "FKM1,FKM2,FDKM)VALUES (:IDUNOS,:REG,:KM1,:KM2,:DKM,:DT1,:DT2,:IDDJ,:IDV,:ODT1,"
                              ":ODT2,0,:FKM1,:FKM2,:FDKM)"));
    for (int j = 0; j < s.VehiclesUsed.size(); ++j) {
        const VehicleRow utc = ParseVehicleRow(s.VehiclesUsed.at(j));
        const VehicleRow local = ParseVehicleRow(s.LocalVehicles.value(j));
        if (!utc.valid)
            continue;
        const double km1 = ReadFieldNumber(utc.kmFirst);
        const double km2 = ReadFieldNumber(utc.kmLast);
        const double rounded1 = std::nearbyint(km1); // halves to even
        const double rounded2 = std::nearbyint(km2);
        // A use the card never closed has no end yet: its end, end odometer and distance stay empty.
        const bool endKm = !utc.open() && !utc.kmLast.isEmpty();
        const auto setOrNull = [&](const char *name, bool has, double value) {
            if (has)
                sql.param(QLatin1String(name)).setDouble(value);
            else
                sql.param(QLatin1String(name)).setNull();
        };
        sql.param(QStringLiteral("IDUNOS")).setInteger(entryId);
        sql.param(QStringLiteral("REG")).setString(utc.registration.left(16));
        sql.param(QStringLiteral("KM1")).setDouble(rounded1);
        setOrNull("KM2", endKm, rounded2);
        setOrNull("DKM", endKm, rounded2 - rounded1);
        sql.param(QStringLiteral("DT1")).setDayNumber(utc.firstUse);
        if (utc.open())
            sql.param(QStringLiteral("DT2")).setNull();
        else
            sql.param(QStringLiteral("DT2")).setDayNumber(utc.lastUse);
        sql.param(QStringLiteral("IDDJ")).setInteger(s.DriverId);
        sql.param(QStringLiteral("IDV")).setInteger(vehicleId(utc.registration));
        sql.param(QStringLiteral("ODT1")).setDayNumber(local.valid ? local.firstUse : utc.firstUse);
        if (utc.open())
            sql.param(QStringLiteral("ODT2")).setNull();
        else
            sql.param(QStringLiteral("ODT2")).setDayNumber(local.valid ? local.lastUse : utc.lastUse);
        sql.param(QStringLiteral("FKM1")).setDouble(km1);
        setOrNull("FKM2", endKm, km2);
        setOrNull("FDKM", endKm, km2 - km1);
        sql.execute();
    }
    // The first and last minutes go with the days: a store cut short leaves neither.
    if (!dayIds.isEmpty()) {
        UpdateDayAggregates(sql, dayIds, DayAggregateColumns::WithoutOut);
        sql.close();
    }
    scope.commit();
    return true;
}

} // namespace

QString StoreSummary(const CardStoreResult &result)
{
    const auto dated = [](const QString &label, const QList<int> &days, bool withDates) {
        QString line = label + QString::number(days.size());
        if (withDates) {
            QStringList dates;
            for (const int day : days)
                dates << text::dateOfDay(day).toString(QStringLiteral("dd.MM.yyyy."));
            line += QStringLiteral(" (") + dates.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return line;
    };
    const QString skipped =
        dated(QStringLiteral("Preskočeno dana: "), result.skippedDays, true)
        + QStringLiteral(" - već su pohranjeni s drugačijim podacima, pohranjeni podaci su zadržani.");
    // Days the user would not store for their impossible dates: many of them as their first and last.
    const QList<int> &gone = result.leftOutDays;
    const QString leftOut = gone.size() <= 5
                                ? dated(QStringLiteral("Nije pohranjeno dana s nemogućim datumom: "), gone, true)
                                : QStringLiteral("Nije pohranjeno dana s nemogućim datumom: %1 (%2 - %3)")
                                      .arg(gone.size())
                                      .arg(text::dateOfDay(gone.first()).toString(QStringLiteral("dd.MM.yyyy.")),
                                           text::dateOfDay(gone.last()).toString(QStringLiteral("dd.MM.yyyy.")));
    if (result.outcome != CardStoreOutcome::Stored) {
        const QString text = result.skippedDays.isEmpty() ? QStringLiteral("Identični podaci su već uneseni u sustavu!")
                                                          : QStringLiteral("Ništa nije pohranjeno.\r") + skipped;
        return gone.isEmpty() ? text : text + QLatin1Char('\r') + leftOut;
    }
    QStringList lines{QStringLiteral("Podaci uspješno pohranjeni.")};
    if (!result.newDays.isEmpty())
        lines << dated(QStringLiteral("Pohranjeno dana: "), result.newDays, false);
    if (!result.completedDays.isEmpty())
        lines << dated(QStringLiteral("Dopunjeno dana: "), result.completedDays, true);
    if (!result.replacedDays.isEmpty())
        lines << dated(QStringLiteral("Zamijenjeno dana: "), result.replacedDays, true);
    if (!result.skippedDays.isEmpty())
        lines << skipped;
    if (!gone.isEmpty())
        lines << leftOut;
    lines << QStringLiteral("Trajanje: ") + QString::number(result.elapsedMs) + QStringLiteral(" ms");
    return lines.join(QLatin1Char('\r'));
}

namespace {

// A failure of the store in Croatian; the engine's own lines go to the log only.
QString storeFailureText(const std::exception &error)
{
    return QStringLiteral("Pogreška prilikom pohrane podataka! Ništa nije pohranjeno.\r") + failureReason(error);
}

void storeImport(TDataModule1 &dm, CardImport &s, const CardImportOptions &options, CardStoreQuestions &questions,
                 CardStoreResult &result);

// The first day a digital tachograph card can hold, with years to spare: before it a card's clock was wrong.
const int kFirstTachographDay = text::dayNumber(QDate(2000, 1, 1));

QString dateText(int day) { return text::dateOfDay(day).toString(QStringLiteral("dd.MM.yyyy.")); }

// Days as "a, b, c" or, when many, "first - last (n dana)".
QString daysText(const QList<int> &days)
{
    if (days.size() <= 5) {
        QStringList dates;
        for (const int day : days)
            dates << dateText(day);
        return dates.join(QStringLiteral(", "));
    }
    return dateText(days.first()) + QStringLiteral(" - ") + dateText(days.last()) + QStringLiteral(" (")
           + QString::number(days.size()) + QStringLiteral(" dana)");
}

// The last local day a download can hold: that of the moment kartiva's name gives, else today.
int lastPossibleDay(const CardImport &s)
{
    const double utc = s.NamedDownload != 0
                           ? s.NamedDownload
                           : text::dayNumber(QDateTime::currentDateTimeUtc().date())
                                 + QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay() / 86400000.0;
    double start = 0, end = 0;
    const int zone = s.Zone >= -12 && s.Zone <= 13 ? s.Zone : 0;
    return int(std::floor(utc + (zone + (IsSummerTime(start, end, utc) ? 1 : 0)) / 24.0));
}

// The local days a download cannot hold: after its own download, or long before any digital tachograph.
// drop() takes them out of the import for this store; the import gets them back when the store ends.
class LeftOutDays {
public:
    explicit LeftOutDays(CardImport &s) : s_(s), days_(s.LocalDays), dayList_(s.LocalDayList)
    {
        const int last = lastPossibleDay(s);
        for (const LocalDay &day : s.LocalDays)
            if (day.day > last)
                after_ << day.day;
            else if (day.day < kFirstTachographDay)
                before_ << day.day;
    }
    ~LeftOutDays()
    {
        s_.LocalDays = days_;
        s_.LocalDayList = dayList_;
    }
    LeftOutDays(const LeftOutDays &) = delete;
    LeftOutDays &operator=(const LeftOutDays &) = delete;

    const QList<int> &after() const { return after_; }
    const QList<int> &before() const { return before_; }
    QList<int> impossible() const
    {
        QList<int> all = before_ + after_;
        std::sort(all.begin(), all.end());
        return all;
    }
    QList<int> drop() const
    {
        const QList<int> gone = impossible();
        s_.LocalDays.erase(std::remove_if(s_.LocalDays.begin(), s_.LocalDays.end(),
                                          [&](const LocalDay &d) { return gone.contains(d.day); }),
                           s_.LocalDays.end());
        s_.LocalDayList.removeIf([&](int day) { return gone.contains(day); });
        return gone;
    }

private:
    CardImport &s_;
    const std::vector<LocalDay> days_;
    const QList<int> dayList_;
    QList<int> after_, before_;
};

QString impossibleDaysQuestion(const CardImport &s, const LeftOutDays &leftOut)
{
    QString text = QStringLiteral("Datoteka sadrži dane koje kartica ne može imati:");
    if (!leftOut.after().isEmpty()) {
        const QString moment =
            s.NamedDownload != 0
                ? QStringLiteral("nakon preuzimanja datoteke (") + dateText(lastPossibleDay(s)) + QLatin1Char(')')
                : QStringLiteral("nakon današnjeg dana (") + dateText(lastPossibleDay(s)) + QLatin1Char(')');
        text += QStringLiteral("\r- ") + moment + QStringLiteral(": ") + daysText(leftOut.after());
    }
    if (!leftOut.before().isEmpty())
        text += QStringLiteral("\r- prije digitalnih tahografa (prije ") + dateText(kFirstTachographDay)
                + QStringLiteral("): ") + daysText(leftOut.before());
    return text
           + QStringLiteral("\rSat tahografa ili kartice vjerojatno je bio pogrešno namješten.\rŽelite li ipak "
                            "pohraniti i te dane? (Ne: ostali dani se pohranjuju bez njih.)");
}

} // namespace

CardStoreResult StoreCardImport(TDataModule1 &dm, CardImport &s, const CardImportOptions &options,
                                CardStoreQuestions &questions)
{
    CardStoreResult result;
    // Every failure, the reads before the write included, comes back as the result: nothing is written then.
    try {
        storeImport(dm, s, options, questions, result);
    } catch (const std::exception &error) {
        result.notes.append({storeFailureText(error), true});
        result.log << errorText(error);
        logFailure(error);
        result.outcome = CardStoreOutcome::Failed;
        result.entryId = -1;
        result.dayIds.clear();
        result.message.clear();
    }
    return result;
}

namespace {

void storeImport(TDataModule1 &dm, CardImport &s, const CardImportOptions &options, CardStoreQuestions &questions,
                 CardStoreResult &result)
{
    // Refused before anything is written: a driver or vehicle is never added for a file that stores nothing.
    if (s.Days.empty() || s.FileName.trimmed().isEmpty()) {
        result.notes.append({QStringLiteral("Nema bilježaka o aktivnosti vozača!")});
        result.outcome = CardStoreOutcome::NoActivities;
        return;
    }
    if (s.LocalDays.empty()) {
        result.notes.append({QStringLiteral("Nema dana za pohranu! Provjerite vremensku zonu u postavkama programa.")});
        result.outcome = CardStoreOutcome::NoActivities;
        return;
    }
    // Days the download cannot hold are stored only when the user says so; the loaded file keeps them.
    const LeftOutDays leftOut(s);
    if (!leftOut.impossible().isEmpty()) {
        if (!questions.confirm(impossibleDaysQuestion(s, leftOut)))
            result.leftOutDays = leftOut.drop();
        if (s.LocalDays.empty()) {
            result.notes.append({QStringLiteral("Ništa nije pohranjeno: datoteka nema drugih dana.")});
            result.outcome = CardStoreOutcome::NoActivities;
            return;
        }
    }

    // The drivers and vehicles as they are now: another program may have registered the card's meanwhile.
    LoadMatchLists(dm, s);
    ChooseDriver(dm, s, options, questions, result.notes);
    if (s.DriverId == -1) {
        result.outcome = CardStoreOutcome::NoDriver;
        return;
    }
    AddUnknownVehicles(dm, s, options, result.notes);

    QElapsedTimer timer;
    QList<int> dayIds;
    int entryId = -1;
    QStringList days;
    DayPlan plan;
    // Another program may store this driver's days while the user decides: then the choice is made again
    // against what it stored.
    for (int round = 1;; ++round) {
        bool cancelled = false;
        StoredDays seen;
        days = compareAndChoose(dm, s, options, questions, cancelled, seen, plan);
        if (cancelled) {
            result.outcome = CardStoreOutcome::Cancelled;
            return;
        }
        if (days.isEmpty()) {
            result.outcome = CardStoreOutcome::NothingNew;
            result.skippedDays = plan.skipped;
            result.message = StoreSummary(result);
            return;
        }
        timer.start();
        QHash<int, DayChoice> chosen;
        for (const QString &row : std::as_const(days))
            chosen.insert(intOr(GetField(row, 1), 0), {GetField(row, 2), intOr(GetField(row, 3), 0)});
        try {
            if (whenFree(options.busyWaitMs,
                         [&] { return writeEntry(dm, s, options, chosen, seen, plan, dayIds, entryId); }))
                break;
            if (round >= 3)
                throw StillBusy();
        } catch (const StillBusy &) {
            result.notes.append({kBusyText + QStringLiteral(" Ništa nije pohranjeno; pokušajte ponovno."), true});
            result.outcome = CardStoreOutcome::Failed;
            return;
        } catch (const std::exception &error) {
            result.notes.append({storeFailureText(error), true});
            result.log << errorText(error);
            logFailure(error);
            result.outcome = CardStoreOutcome::Failed;
            return;
        }
    }
    result.outcome = CardStoreOutcome::Stored;
    result.entryId = entryId;
    // After the commit, in a transaction of its own: the optimizer's figures follow the records the store added.
    KeepIndexStatisticsCurrent(dm.DB);
    emit changes().driverRecordsChanged(s.DriverId);
    result.dayIds = dayIds;
    for (const QString &row : std::as_const(days)) {
        const int day = intOr(GetField(row, 1), 0);
        const QString state = GetField(row, 2);
        (state == QLatin1String("1")   ? result.newDays
         : state == QLatin1String("3") ? result.completedDays
                                       : result.replacedDays)
            << day;
    }
    result.skippedDays = plan.skipped;
    result.elapsedMs = timer.elapsed();
    result.message = StoreSummary(result);

    if (options.moveFile) {
        const QFileInfo file(s.FileName);
        QDir folder = file.absoluteDir();
        const QString target = folder.filePath(QStringLiteral("Obradeno/") + file.fileName());
        if (folder.mkpath(QStringLiteral("Obradeno")) && QFile::rename(file.absoluteFilePath(), target))
            result.movedTo = target;
        else
            result.notes.append(
                {QStringLiteral("Datoteku nije moguće premjestiti u mapu \"Obradeno\":\r") + target, true});
    }
    return;
}

} // namespace
