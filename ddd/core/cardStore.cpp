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
#include <QMap>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

const QString kSep = QStringLiteral("||");

QString errorText(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const fb::Error *>(&error))
        return db->engineMessage();
    return QString::fromUtf8(error.what());
}

// Why an operation failed, in Croatian: the engine's English lines are for the log, never for the user.
QString failureReason(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const fb::Error *>(&error)) {
        if (db->trouble() == fb::Trouble::ConnectionLost)
            return fb::connectionLostSentence();
        if (db->trouble() != fb::Trouble::None)
            return db->message();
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
    // All three must match, the birth date among them: only employees born that day are read, not the office.
    if (s.BirthDate == 0)
        return -1;
    const DriverMatcher matcher(StoredCardText(s.Surname), StoredCardText(s.FirstNames), s.BirthDate, s.CardNumber);
    sql.close();
    sql.setSql(QStringLiteral("SELECT IMEPREZIME,DATROD,KARTICA,IDDJ FROM DJELATNICI WHERE DATROD=:ROD"));
    sql.param(QStringLiteral("ROD")).setDayNumber(std::floor(s.BirthDate));
    int id = -1;
    for (sql.execute(); !sql.eof() && id < 0; sql.next()) {
        const double birth = sql.field(1).isNull() ? 0 : sql.field(1).asDayNumber();
        if (matcher.score(sql.field(0).asString(), birth, sql.field(2).asString()) == 3)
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
    // Keyed once: an office keeps hundreds of vehicles and a card names dozens. The first in the list wins.
    QHash<QString, int> idOfKey;
    idOfKey.reserve(known.size());
    for (const QString &vehicle : known)
        if (const int knownId = vehicleIdOf(vehicle); knownId > 0) {
            const QString key = CompactMatchKey(registrationOf(vehicle));
            if (!idOfKey.contains(key))
                idOfKey.insert(key, knownId);
        }
    bool anyUnknown = false;
    for (QString &entry : registrations) {
        const QString registration = registrationOf(entry);
        int id = vehicleIdOf(entry);
        if (id <= 0)
            id = idOfKey.value(CompactMatchKey(registration), id);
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
        // The card's number may already be written on an employee whose name or birth date was changed since:
        // the file is his, stored under him unless the user adds a new employee (which gives the card twice).
        QStringList owners;
        for (const QString &owner : std::as_const(s.CardOwners))
            owners << UpperCaseHr(GetField(owner, 2));
        const QString missing = QStringLiteral("Vozač ") + named + QStringLiteral(" ne postoji u sustavu!");
        if (owners.isEmpty()) {
            if (questions.confirm(missing + QStringLiteral("\r") + QStringLiteral("Želite li ga dodati u sustav?")))
                AddUnknownDriver(dm, s, options, notes);
            return;
        }
        const QString ownedBy = QStringLiteral("\rKartica ") + s.CardNumber.trimmed()
                                + QStringLiteral(" u sustavu je već upisana djelatniku: ")
                                + owners.join(QStringLiteral(", ")) + QLatin1Char('.');
        if (owners.size() == 1) {
            if (questions.confirm(missing + ownedBy + QStringLiteral("\rPohraniti podatke pod djelatnika ")
                                  + owners.first()
                                  + QStringLiteral("?\r(Ne: vozač se može dodati kao novi "
                                                   "djelatnik.)"))) {
                s.DriverId = intOr(GetField(s.CardOwners.first(), 1), -1);
                return;
            }
        } else {
            // Several employees hold the number: the user picks the one the file belongs to.
            QStringList rows;
            for (const QString &owner : std::as_const(s.CardOwners))
                rows << GetField(owner, 1) + kSep + GetField(owner, 2) + kSep + kSep + s.CardNumber.trimmed()
                            + QStringLiteral("||1");
            const int row = questions.pickDriver(rows);
            if (row >= 0 && row < rows.size()) {
                s.DriverId = intOr(GetField(rows.at(row), 1), -1);
                return;
            }
        }
        if (questions.confirmDefaultNo(missing + ownedBy
                                       + QStringLiteral("\rŽelite li ga ipak dodati u sustav "
                                                        "kao novog djelatnika?")))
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
                          "kvačicom)! Odaberite želite li ih uvesti u sustav! (Za označeni datum pohranjeni podaci "
                          "zamjenjuju se podacima iz datoteke; neoznačeni datum zadržava pohranjene podatke, a iz "
                          "datoteke mu se dodaju samo minute kojih u njima nema.)");
}

namespace {

// The card days of the driver stored within the file's range of days and the day on either side (a day
// stored in another time zone reaches into its neighbours), as the comparison reads them.
struct StoredDays {
    struct Day {
        int day = 0;
        int idd = 0;
        int entry = 0; // UNOS.IDUNOS
        double km = 0;
        int nightFrom = 0, nightTo = 0;
    };
    QHash<int, Day> first; // the first stored row of each day of the file's range
    QHash<int, Day> byIdd; // every row read
    bool any = false;
    // Where the stored downloads' records end (local date-time): the start of the latest interval that
    // begins within its day. A download ends its last day as rest up to midnight UTC, so only the days that
    // end before this are known whole.
    double lastRecord = 0;
    QString rows;                             // everything read, to tell whether another store changed it meanwhile
    QHash<int, std::vector<MergeLine>> lines; // by IDD, on the UTC time line
    QHash<int, KnownSpan> spans;              // what each entry knows, by entry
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

// The UTC minute of local midnight starting the day, at the zone setting with summer time as the import
// reckons it (it begins and ends at 01:00 UTC).
qint64 localMidnight(int day, int zone)
{
    double summerStart = 0, summerEnd = 0;
    IsSummerTime(summerStart, summerEnd, day);
    const qint64 winter = qint64(day) * 1440 - zone * 60, summer = winter - 60;
    return summer >= std::llround(summerStart * 1440.0) && summer < std::llround(summerEnd * 1440.0) ? summer : winter;
}

// The UTC minutes of a local day of the file.
KnownSpan fileWindow(int day, int zone) { return KnownSpan{localMidnight(day, zone), localMidnight(day + 1, zone)}; }

// The lines of a day written now, those within its own hours told in its clock (the zone setting with summer
// time): a stored line of another date or zone keeps its minutes but takes the day's date, minutes of the day and
// offset, since the day view and the analyses read a line at its day's date. Lines beyond the day's hours (of a
// stored day of the same date in another zone) stay as they were.
std::vector<MergeLine> inClockOf(int day, int zone, const std::vector<MergeLine> &lines)
{
    const KnownSpan window = fileWindow(day, zone);
    double summerStart = 0, summerEnd = 0;
    IsSummerTime(summerStart, summerEnd, day);
    const qint64 changes[] = {std::llround(summerStart * 1440.0), std::llround(summerEnd * 1440.0)};
    std::vector<MergeLine> told;
    for (const MergeLine &line : lines) {
        if (line.from < window.from || line.to > window.to) {
            told.push_back(line);
            continue;
        }
        std::vector<MergeLine> pieces{line};
        for (const qint64 change : changes)
            if (pieces.back().from < change && change < pieces.back().to) {
                const MergeLine whole = pieces.back();
                pieces.back() = CutLine(whole, whole.from, change);
                pieces.push_back(CutLine(whole, change, whole.to));
            }
        for (MergeLine piece : pieces) {
            const int offset = piece.from >= changes[0] && piece.from < changes[1] ? zone + 1 : zone;
            const qint64 localFrom = piece.from + offset * 60, localTo = piece.to + offset * 60;
            piece.zone = offset;
            piece.tod = int(localFrom - qint64(day) * 1440);
            piece.tdo = int(localTo - qint64(day) * 1440);
            piece.dt1 = double(localFrom) / 1440.0;
            piece.dt2 = double(localTo) / 1440.0;
            told.push_back(piece);
        }
    }
    return told;
}

// The lines' pieces within the span.
std::vector<MergeLine> linesWithin(const std::vector<MergeLine> &lines, KnownSpan span)
{
    std::vector<MergeLine> within;
    for (const MergeLine &l : lines)
        if (l.from < span.to && l.to > span.from)
            within.push_back(CutLine(l, std::max(l.from, span.from), std::min(l.to, span.to)));
    return within;
}

// The spans the lines cover.
std::vector<KnownSpan> spansOf(const std::vector<MergeLine> &lines)
{
    std::vector<KnownSpan> spans;
    for (const MergeLine &l : lines)
        spans.push_back(KnownSpan{l.from, l.to});
    return spans;
}

// Lines that go on one with another (the same activity, card bits, vehicle and offset, no typed km or litres of
// their own) made one where a stored line meets another or the file's: a drive merged from two downloads is one
// line whatever cut or day edge of the earlier one split it. The file's own lines stay as a single import writes
// them.
std::vector<MergeLine> joinedLines(std::vector<MergeLine> lines)
{
    std::sort(lines.begin(), lines.end(), [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });
    std::vector<MergeLine> joined;
    for (const MergeLine &l : lines) {
        if (!joined.empty()) {
            MergeLine &last = joined.back();
            if (last.to == l.from && last.tdo == l.tod && last.activity == l.activity && last.scp == l.scp
                && last.vehicleId == l.vehicleId && last.zone == l.zone && l.km == 0 && l.litres == 0
                && (last.storedDay != 0 || l.storedDay != 0)) {
                last.to = l.to;
                last.tdo = l.tdo;
                last.dt2 = l.dt2;
                continue;
            }
        }
        joined.push_back(l);
    }
    return joined;
}

// The local day (at the zone setting, with summer time) whose hours hold the UTC minute.
int dayHolding(qint64 minute, int zone)
{
    int day = int(std::floor(double(minute + qint64(zone) * 60) / 1440.0));
    while (localMidnight(day, zone) > minute)
        --day;
    while (localMidnight(day + 1, zone) <= minute)
        ++day;
    return day;
}

// The UTC minutes of a stored day, by the zones its own lines were stored under.
KnownSpan storedWindow(const StoredDays::Day &day, const std::vector<MergeLine> &lines, int fallbackZone)
{
    KnownSpan window = fileWindow(day.day, fallbackZone);
    const MergeLine *first = nullptr, *last = nullptr;
    for (const MergeLine &l : lines) {
        if (l.zone < -13 || l.zone > 15)
            continue;
        if (!first || l.from < first->from)
            first = &l;
        if (!last || l.to > last->to)
            last = &l;
    }
    if (first)
        window.from = qint64(day.day) * 1440 - first->zone * 60;
    if (last)
        window.to = qint64(day.day + 1) * 1440 - last->zone * 60;
    // A day that took hours of another zone's day holds them too.
    for (const MergeLine &l : lines) {
        window.from = std::min(window.from, l.from);
        window.to = std::max(window.to, l.to);
    }
    return window;
}

StoredDays readStoredDays(fb::Statement &sql, const CardImport &s)
{
    StoredDays stored;
    const int firstDay = s.LocalDayList.first(), lastDay = s.LocalDayList.last();
    const auto bindRange = [&](int before, int after) {
        sql.param(QStringLiteral("DRIVER")).setInteger(s.DriverId);
        sql.param(QStringLiteral("D1")).setDayNumber(firstDay - before);
        sql.param(QStringLiteral("D2END")).setDayNumber(lastDay + after + 1);
    };
    sql.close();
    sql.setSql(QStringLiteral("SELECT DATUM, S1,S2,S3,S4,OS1,OS2,OS3,OS4,IDD,DUNOS.IDUNOS,DKM,DNOD,DNDO FROM UNOS\n"
                              "JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS\n"
                              "WHERE UNOS.IDVOZAC=:DRIVER AND TIP=1 AND PODTIP=1\n"
                              "AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END\n"
                              "ORDER BY DATUM, IDD"));
    bindRange(1, 1);
    int lastStored = 0;
    for (sql.execute(); !sql.eof(); sql.next()) {
        const int day = static_cast<int>(std::floor(sql.field(0).asDayNumber()));
        const auto integer = [&](int i) { return sql.field(i).isNull() ? 0 : sql.field(i).asInteger(); };
        StoredDays::Day row;
        row.day = day;
        row.idd = sql.field(9).asInteger();
        row.entry = integer(10);
        row.km = sql.field(11).isNull() ? 0 : sql.field(11).asDouble();
        row.nightFrom = integer(12);
        row.nightTo = integer(13);
        stored.rows += QString::number(day) + kSep + QString::number(row.idd);
        for (int i = 1; i <= 8; ++i)
            stored.rows += kSep + TDataModule1::QueryListText(sql.field(i));
        stored.rows += QLatin1Char('\n');
        stored.byIdd.insert(row.idd, row);
        if (day < firstDay || day > lastDay)
            continue;
        lastStored = day;
        stored.any = true;
        if (!stored.first.contains(day))
            stored.first.insert(day, row);
    }
    sql.close();
    if (!stored.any)
        return stored;
    sql.setSql(QStringLiteral("SELECT MAX(S.DT1) FROM UNOS U\n"
                              "JOIN DUNOS D ON D.IDUNOS=U.IDUNOS JOIN SATIUNOS S ON S.IDDUNOS=D.IDD\n"
                              "WHERE U.IDVOZAC=:DRIVER AND U.TIP=1 AND U.PODTIP=1 AND S.TOD>0\n"
                              "AND D.DATUM>=:D1 AND D.DATUM<:D2END"));
    bindRange(0, 0);
    sql.execute();
    // Without such an interval only the days before the last stored one's eve count as whole.
    stored.lastRecord = !sql.eof() && !sql.field(0).isNull() ? sql.field(0).asDayNumber() : lastStored - 1;
    sql.close();
    stored.rows += FormatFieldNumber(stored.lastRecord);
    return stored;
}

// The lines of every stored day read, and the span each of their entries knows. The download time is not
// stored: an entry knows its records up to the card's last change among its lines (see SpanOfLines).
void readStoredLines(fb::Statement &sql, const CardImport &s, StoredDays &stored)
{
    QList<int> entries;
    for (const StoredDays::Day &day : std::as_const(stored.byIdd))
        if (!entries.contains(day.entry))
            entries << day.entry;
    for (const int entry : std::as_const(entries)) {
        sql.close();
        sql.setSql(QStringLiteral(
            "SELECT S.IDDUNOS,S.TOD,S.TDO,S.TAKT,S.SCP,S.IDVOZILO,S.DT1,S.DT2,S.GMT,S.KM,S.LIT FROM SATIUNOS S\n"
            "JOIN DUNOS D ON D.IDD=S.IDDUNOS WHERE D.IDUNOS=:ENTRY ORDER BY S.DT1"));
        sql.param(QStringLiteral("ENTRY")).setInteger(entry);
        std::vector<MergeLine> all;
        for (sql.execute(); !sql.eof(); sql.next()) {
            if (sql.field(6).isNull() || sql.field(7).isNull())
                continue;
            const auto integer = [&](int i, int fallback) {
                return sql.field(i).isNull() ? fallback : sql.field(i).asInteger();
            };
            MergeLine l = mergeLine(integer(1, 0), integer(2, 0), integer(3, -1), integer(4, 0), integer(5, -1),
                                    sql.field(6).asDayNumber(), sql.field(7).asDayNumber(), integer(8, -100), s.Zone);
            l.km = sql.field(9).isNull() ? 0 : sql.field(9).asDouble();
            l.litres = sql.field(10).isNull() ? 0 : sql.field(10).asDouble();
            l.storedDay = sql.field(0).asInteger();
            all.push_back(l);
            if (stored.byIdd.contains(l.storedDay))
                stored.lines[l.storedDay].push_back(l);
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
    QHash<int, DayMerge> merged;        // days compared with stored records, by day
    QHash<int, KnownSpan> windows;      // the UTC minutes of each local day of the file
    KnownSpan fileSpan;                 // what the file knows
    std::vector<KnownSpan> fileRecords; // the UTC minutes of the file's lines
    QHash<int, double> storedKm;        // the stored day's distance, kept when the file's is shorter
    QList<int> completed;               // state "3": completed without asking
    QList<int> skipped;                 // differing stored days whose records were kept
    QList<int> vehicleOnly;             // of those, the days whose activities are the same and only the vehicle differs
};

// The day choice rows of the file against the stored records, before the checklist. Each local day is
// compared on its UTC minutes with the stored lines there, of whatever stored day and time zone. State "3":
// the stored day is completed by the file without asking.
QStringList chooseDays(const CardImport &s, const CardImportOptions &options, StoredDays &stored, bool &mustDecide,
                       DayPlan &plan, fb::Statement &sql)
{
    QStringList days;
    mustDecide = false;
    readStoredLines(sql, s, stored);
    const QHash<QString, int> vehicleIds = vehicleIdsOf(s);
    std::vector<MergeLine> all;
    for (const LocalDay &local : s.LocalDays) {
        const std::vector<MergeLine> day = fileLines(s, local, vehicleIds);
        all.insert(all.end(), day.begin(), day.end());
    }
    const KnownSpan fileSpan = SpanOfLines(all);
    plan.fileSpan = fileSpan;
    for (const MergeLine &l : all)
        plan.fileRecords.push_back(KnownSpan{l.from, l.to});
    QHash<int, KnownSpan> storedWindows;
    for (const StoredDays::Day &day : std::as_const(stored.byIdd))
        storedWindows.insert(day.idd, storedWindow(day, stored.lines.value(day.idd), s.Zone));

    for (const LocalDay &local : s.LocalDays) {
        const int day = local.day;
        const KnownSpan window = fileWindow(day, s.Zone);
        plan.windows.insert(day, window);
        std::vector<MergeLine> storedLines;
        std::vector<KnownSpan> storedKnown;
        qint64 storedReach = std::numeric_limits<qint64>::min();
        for (const StoredDays::Day &row : std::as_const(stored.byIdd)) {
            const KnownSpan rowWindow = storedWindows.value(row.idd);
            if (rowWindow.to <= window.from || rowWindow.from >= window.to)
                continue;
            for (const MergeLine &l : stored.lines.value(row.idd))
                if (l.to > window.from && l.from < window.to)
                    storedLines.push_back(l);
            const KnownSpan entrySpan = stored.spans.value(row.entry);
            if (entrySpan.to > entrySpan.from)
                storedReach = std::max(storedReach, entrySpan.to);
            const KnownSpan known{std::max({entrySpan.from, rowWindow.from, window.from}),
                                  std::min({entrySpan.to, rowWindow.to, window.to})};
            if (known.to > known.from)
                storedKnown.push_back(known);
        }
        const auto it = stored.first.constFind(day);
        // A day whose minutes nothing stored holds or knows is stored, whatever the options say.
        if (it == stored.first.constEnd() && storedLines.empty() && storedKnown.empty()) {
            days << QString::number(day) + QStringLiteral("||1||0");
            continue;
        }
        std::sort(storedLines.begin(), storedLines.end(),
                  [](const MergeLine &a, const MergeLine &b) { return a.from < b.from; });
        const DayMerge merge =
            MergeDay(storedLines, storedKnown, storedReach, fileLines(s, local, vehicleIds), fileSpan, window);
        if (merge.kind == DayMergeKind::Identical)
            continue; // the file holds nothing the stored records lack, and agrees where both hold it
        const int storedId = it == stored.first.constEnd() ? 0 : it->idd;
        const QString idd = QString::number(storedId);
        plan.merged.insert(day, merge);
        plan.storedKm.insert(day, it == stored.first.constEnd() ? 0 : it->km);
        if (merge.kind == DayMergeKind::Completes) {
            days << QString::number(day) + QStringLiteral("||3||") + idd;
            plan.completed << day;
            continue;
        }
        if (merge.difference == DayDifference::VehicleOnly)
            plan.vehicleOnly << day;
        // A day that ends before the stored records end was stored whole; the day they end in and later
        // ones were cut short by that download, and this file may complete them.
        const bool storedWhole = day + 1 <= stored.lastRecord;
        if (options.fromLastStored && storedWhole) {
            days << QString::number(day) + QStringLiteral("||0||") + idd;
        } else if (options.replaceLastDay && !storedWhole) {
            days << QString::number(day) + QStringLiteral("||2||") + idd;
        } else {
            days << QString::number(day) + QStringLiteral("||0||") + idd;
            mustDecide = true;
        }
    }
    std::sort(days.begin(), days.end(),
              [](const QString &a, const QString &b) { return GetField(a, 1).toInt() < GetField(b, 1).toInt(); });
    return days;
}

// The comparison with what is stored and the user's choice. A differing day left as it is keeps its stored
// records; the minutes only the file knows are added to it all the same (state "3"), and it is noted as skipped.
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
        // The checklist decides the differing days; the completed days and the stored whole days left as they
        // are ("Ne provjeravaj sve datume") are not its to decide.
        QStringList offered, others;
        const auto whole = [&](const QString &row) { return GetField(row, 1).toInt() + 1 <= stored.lastRecord; };
        for (const QString &row : std::as_const(days)) {
            const QString state = GetField(row, 2);
            const bool notOffered =
                state == QLatin1String("3") || (state == QLatin1String("0") && options.fromLastStored && whole(row));
            (notOffered ? others : offered) << row;
        }
        if (!questions.checkDays(DayCheckDescription(), offered)) {
            cancelled = true;
            return QStringList();
        }
        days = offered + others;
    }
    QStringList chosen;
    for (const QString &row : std::as_const(days)) {
        const int day = intOr(GetField(row, 1), 0);
        if (GetField(row, 2) != QLatin1String("0")) {
            chosen << row;
            continue;
        }
        plan.skipped << day;
        if (plan.merged.value(day).adds) {
            chosen << GetField(row, 1) + QStringLiteral("||3||") + GetField(row, 3);
            plan.completed << day;
        }
    }
    std::sort(chosen.begin(), chosen.end(),
              [](const QString &a, const QString &b) { return GetField(a, 1).toInt() < GetField(b, 1).toInt(); });
    std::sort(plan.skipped.begin(), plan.skipped.end());
    QList<int> vehicleOnly;
    for (const int day : std::as_const(plan.vehicleOnly))
        if (plan.skipped.contains(day))
            vehicleOnly << day;
    plan.vehicleOnly = vehicleOnly;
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

// The driver's first stored card day of a date with its lines on the UTC time line (IDD 0 when none).
struct StoredDayLines {
    int idd = 0;
    int nightFrom = 0, nightTo = 0;
    std::vector<MergeLine> lines;
};

StoredDayLines storedDayOn(fb::Statement &sql, const CardImport &s, int day)
{
    StoredDayLines found;
    sql.close();
    sql.setSql(QStringLiteral("SELECT FIRST 1 D.IDD, D.DNOD, D.DNDO FROM DUNOS D JOIN UNOS U ON U.IDUNOS=D.IDUNOS\n"
                              "WHERE U.IDVOZAC=:DRIVER AND U.TIP=1 AND U.PODTIP=1 AND CAST(D.DATUM AS DATE)=:DAY\n"
                              "ORDER BY D.IDD"));
    sql.param(QStringLiteral("DRIVER")).setInteger(s.DriverId);
    sql.param(QStringLiteral("DAY")).setDayNumber(day);
    sql.execute();
    if (!sql.eof()) {
        found.idd = sql.field(0).asInteger();
        found.nightFrom = sql.field(1).isNull() ? 0 : sql.field(1).asInteger();
        found.nightTo = sql.field(2).isNull() ? 0 : sql.field(2).asInteger();
    }
    sql.close();
    if (found.idd == 0)
        return found;
    sql.setSql(QStringLiteral("SELECT TOD,TDO,TAKT,SCP,IDVOZILO,DT1,DT2,GMT,KM,LIT FROM SATIUNOS WHERE IDDUNOS=:IDD "
                              "ORDER BY DT1"));
    sql.param(QStringLiteral("IDD")).setInteger(found.idd);
    for (sql.execute(); !sql.eof(); sql.next()) {
        if (sql.field(5).isNull() || sql.field(6).isNull())
            continue;
        const auto integer = [&](int i, int fallback) {
            return sql.field(i).isNull() ? fallback : sql.field(i).asInteger();
        };
        MergeLine l = mergeLine(integer(0, 0), integer(1, 0), integer(2, -1), integer(3, 0), integer(4, -1),
                                sql.field(5).asDayNumber(), sql.field(6).asDayNumber(), integer(7, -100), s.Zone);
        l.km = sql.field(8).isNull() ? 0 : sql.field(8).asDouble();
        l.litres = sql.field(9).isNull() ? 0 : sql.field(9).asDouble();
        l.storedDay = found.idd;
        found.lines.push_back(l);
    }
    sql.close();
    return found;
}

// One attempt at writing the entry with its days, intervals, aggregates and vehicles used, all in one
// transaction. False, with nothing written, when the driver's stored days are no longer those the days were
// chosen against.
bool writeEntry(TDataModule1 &dm, const CardImport &s, const CardImportOptions &options,
                const QHash<int, DayChoice> &chosen, const StoredDays &seen, const DayPlan &plan, QList<int> &dayIds,
                int &entryId, QList<int> &gaveWay, QList<int> &retold)
{
    dayIds.clear();
    gaveWay.clear();
    retold.clear();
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
                                         "GMT,KM,LIT) VALUES (:IDD,:TOD,:TDO,:TAKT,:IDV,:SCP,:DT1,:DT2,:IDVOZ,:GMT,"
                                         ":KM,:LIT)"));
    dayDelete.setSql(QStringLiteral("DELETE FROM DUNOS WHERE IDD=:IDD"));
    intervalDelete.setSql(QStringLiteral("DELETE FROM SATIUNOS WHERE IDDUNOS=:IDD"));
    const auto insertInterval = [&](int dayId, const MergeLine &l) {
        intervalInsert.param(QStringLiteral("IDD")).setInteger(dayId);
        intervalInsert.param(QStringLiteral("TOD")).setInteger(l.tod);
        intervalInsert.param(QStringLiteral("TDO")).setInteger(l.tdo);
        intervalInsert.param(QStringLiteral("TAKT")).setInteger(l.activity);
        intervalInsert.param(QStringLiteral("IDV")).setInteger(l.vehicleId);
        intervalInsert.param(QStringLiteral("SCP")).setInteger(l.scp);
        intervalInsert.param(QStringLiteral("DT1")).setDayNumber(l.dt1);
        intervalInsert.param(QStringLiteral("DT2")).setDayNumber(l.dt2);
        intervalInsert.param(QStringLiteral("IDVOZ")).setInteger(s.DriverId);
        intervalInsert.param(QStringLiteral("GMT")).setInteger(l.zone);
        for (const auto &[name, value] : {std::pair{"KM", l.km}, std::pair{"LIT", l.litres}}) {
            if (value != 0)
                intervalInsert.param(QLatin1String(name)).setDouble(value);
            else
                intervalInsert.param(QLatin1String(name)).setNull();
        }
        intervalInsert.execute();
    };
    const auto deleteDay = [&](int dayId) {
        dayDelete.param(QStringLiteral("IDD")).setInteger(dayId);
        dayDelete.execute();
        intervalDelete.param(QStringLiteral("IDD")).setInteger(dayId);
        intervalDelete.execute();
    };
    static const char *const sums[] = {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"};
    const auto sumsOf = [](const std::vector<MergeLine> &lines, int nightFrom, int nightTo) {
        DaySums daySums;
        for (const MergeLine &l : lines)
            daySums.add(l.activity, l.tod, l.tdo, nightFrom, nightTo);
        return std::array<int, 8>{daySums.activity[0],  daySums.activity[1],   daySums.activity[2],
                                  daySums.activity[3],  daySums.nightWork,     daySums.nightTotal,
                                  daySums.nightDriving, daySums.nightOtherWork};
    };

    // The UTC minutes the days written now take, and the stored days they replace whole.
    std::vector<KnownSpan> taken;
    QList<int> replacedIds;
    for (auto it = chosen.constBegin(); it != chosen.constEnd(); ++it) {
        if (it->state == QLatin1String("0"))
            continue;
        taken.push_back(plan.windows.value(it.key()));
        if (it->storedId > 0 && it->state != QLatin1String("1"))
            replacedIds << it->storedId;
    }
    // The stored days the user left as they are keep every stored minute. One the file adds nothing to stays
    // whole where it is: no day written now takes its minutes. One the file's minutes are added to is written
    // again; where a replacing neighbour reaches into its minutes, they keep the stored records there.
    std::vector<KnownSpan> leftAlone;
    std::vector<MergeLine> keptRecords;
    QList<int> leftAloneIds;
    for (const int day : plan.skipped) {
        const auto row = seen.first.constFind(day);
        if (row == seen.first.constEnd())
            continue;
        const std::vector<MergeLine> &lines = seen.lines.value(row->idd);
        const auto it = chosen.constFind(day);
        if (it == chosen.constEnd() || it->state == QLatin1String("0")) {
            leftAloneIds << row->idd;
            const std::vector<KnownSpan> spans = spansOf(lines);
            leftAlone.insert(leftAlone.end(), spans.begin(), spans.end());
        } else {
            keptRecords.insert(keptRecords.end(), lines.begin(), lines.end());
        }
    }
    // Lines beyond the hours of the day that held them, for the day whose hours hold them.
    std::vector<MergeLine> strays;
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
        const auto merged = plan.merged.constFind(day);
        std::vector<MergeLine> lines;
        if (it->state != QLatin1String("1") && merged != plan.merged.constEnd()) {
            // Merged with the stored records: a replaced day takes the file's records wherever it knows the
            // day, any other keeps the stored ones where they know it. The minutes the stored day of this date
            // holds in another time zone beyond this day's hours stay with it unless another day takes them.
            lines = it->state == QLatin1String("2") ? merged->replaced : merged->kept;
            if (it->storedId > 0) {
                // Not where the file knows the card had no record and the stored download did not know.
                const KnownSpan storedSpan = seen.spans.value(seen.byIdd.value(it->storedId).entry);
                MergeLine unknown;
                unknown.from = plan.fileSpan.from;
                unknown.to = plan.fileSpan.to;
                std::vector<KnownSpan> gone = taken;
                for (const MergeLine &l : LinesOutside({unknown}, {storedSpan}))
                    for (const MergeLine &piece : LinesOutside({l}, plan.fileRecords))
                        gone.push_back(KnownSpan{piece.from, piece.to});
                const std::vector<MergeLine> rest = LinesOutside(seen.lines.value(it->storedId), gone);
                lines.insert(lines.end(), rest.begin(), rest.end());
            }
            lines = LinesOutside(lines, leftAlone);
            if (it->state == QLatin1String("2")) {
                lines = LinesOutside(lines, spansOf(keptRecords));
                const std::vector<MergeLine> kept = linesWithin(keptRecords, plan.windows.value(day));
                lines.insert(lines.end(), kept.begin(), kept.end());
            }
            // Every line of the day in its hours and its clock; what lies beyond goes to the day that holds it.
            const std::vector<MergeLine> beyond = LinesOutside(lines, {plan.windows.value(day)});
            strays.insert(strays.end(), beyond.begin(), beyond.end());
            lines = joinedLines(inClockOf(day, s.Zone, linesWithin(lines, plan.windows.value(day))));
            // The distance the longer of the two records of it.
            dayInsert.param(QStringLiteral("DKM")).setDouble(std::max(double(local.km), plan.storedKm.value(day)));
            dayInsert.param(QStringLiteral("GMT")).setInteger(lines.empty() ? local.zone : lines.back().zone);
        } else {
            for (const LocalInterval &l : local.intervals) {
                MergeLine line = mergeLine(l.from, l.to, l.activity, scpOf(l), vehicleId(l.registration), l.start,
                                           l.end, l.zone, s.Zone);
                lines.push_back(line);
            }
            dayInsert.param(QStringLiteral("DKM")).setDouble(double(local.km));
            dayInsert.param(QStringLiteral("GMT")).setInteger(local.zone);
        }
        const std::array<int, 8> values = sumsOf(lines, s.NightFrom, s.NightTo);
        for (size_t i = 0; i < values.size(); ++i)
            dayInsert.param(QLatin1String(sums[i])).setInteger(values[i]);
        dayInsert.param(QStringLiteral("NOD")).setInteger(s.NightFrom);
        dayInsert.param(QStringLiteral("NDO")).setInteger(s.NightTo);
        dayInsert.execute();
        for (const MergeLine &l : lines)
            insertInterval(currentDay, l);
        if (it->state == QLatin1String("3") && it->storedId > 0) {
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
        if (it->state != QLatin1String("1") && it->storedId > 0)
            deleteDay(it->storedId);
    }

    // A stray line goes to the day whose hours hold it, told in that day's clock. A stored day not written now
    // that takes one is told again in the clock of this import, its own lines beyond its new hours going on to
    // the next day in turn (a lowered zone moves an hour of each stored day to its eve); a date without a stored
    // day gets one.
    QMap<int, StoredDayLines> retoldDays; // by day; IDD 0 for a day stored now
    std::vector<MergeLine> pending = strays;
    while (!pending.empty()) {
        const MergeLine stray = pending.back();
        pending.pop_back();
        const int day = dayHolding(stray.from, s.Zone);
        const KnownSpan window = fileWindow(day, s.Zone);
        if (stray.to > window.to)
            pending.push_back(CutLine(stray, window.to, stray.to));
        auto found = retoldDays.find(day);
        if (found == retoldDays.end()) {
            StoredDayLines told;
            const auto storedRow = std::find_if(seen.byIdd.cbegin(), seen.byIdd.cend(), [&](const StoredDays::Day &r) {
                return r.day == day && !replacedIds.contains(r.idd);
            });
            if (storedRow != seen.byIdd.cend()) {
                told = StoredDayLines{storedRow->idd, storedRow->nightFrom, storedRow->nightTo,
                                      LinesOutside(seen.lines.value(storedRow->idd), taken)};
            } else {
                told = storedDayOn(sql, s, day);
                told.lines = LinesOutside(told.lines, taken);
                if (told.idd == 0) {
                    told.nightFrom = s.NightFrom;
                    told.nightTo = s.NightTo;
                }
            }
            const std::vector<MergeLine> beyond = LinesOutside(told.lines, {window});
            pending.insert(pending.end(), beyond.begin(), beyond.end());
            told.lines = linesWithin(told.lines, window);
            found = retoldDays.insert(day, told);
        }
        found->lines.push_back(CutLine(stray, stray.from, std::min(stray.to, window.to)));
    }
    QList<int> shortenedIds;
    for (auto it = retoldDays.begin(); it != retoldDays.end(); ++it) {
        const std::vector<MergeLine> lines = joinedLines(inClockOf(it.key(), s.Zone, it->lines));
        retold << it.key();
        const std::array<int, 8> values = sumsOf(lines, it->nightFrom, it->nightTo);
        if (it->idd == 0) {
            const int newDay = fb::NextId(generator, "GEN_DUNOS_ID");
            dayIds << newDay;
            dayInsert.param(QStringLiteral("IDD")).setInteger(newDay);
            dayInsert.param(QStringLiteral("IDU")).setInteger(entryId);
            dayInsert.param(QStringLiteral("DATUM")).setDayNumber(it.key());
            dayInsert.param(QStringLiteral("DKM")).setDouble(0);
            dayInsert.param(QStringLiteral("GMT")).setInteger(lines.back().zone);
            for (size_t i = 0; i < values.size(); ++i)
                dayInsert.param(QLatin1String(sums[i])).setInteger(values[i]);
            dayInsert.param(QStringLiteral("NOD")).setInteger(it->nightFrom);
            dayInsert.param(QStringLiteral("NDO")).setInteger(it->nightTo);
            dayInsert.execute();
            for (const MergeLine &l : lines)
                insertInterval(newDay, l);
            continue;
        }
        intervalDelete.param(QStringLiteral("IDD")).setInteger(it->idd);
        intervalDelete.execute();
        for (const MergeLine &l : lines)
            insertInterval(it->idd, l);
        sql.close();
        sql.setSql(QStringLiteral("UPDATE DUNOS SET S1=:S1,S2=:S2,S3=:S3,S4=:S4,S5=:S5,S6=:S6,N1=:N1,N2=:N2,"
                                  "GMT=:GMT WHERE IDD=:IDD"));
        for (size_t i = 0; i < values.size(); ++i)
            sql.param(QLatin1String(sums[i])).setInteger(values[i]);
        sql.param(QStringLiteral("GMT")).setInteger(lines.back().zone);
        sql.param(QStringLiteral("IDD")).setInteger(it->idd);
        sql.execute();
        sql.close();
        shortenedIds << it->idd;
    }

    // A stored day of another time zone whose hours days written now take gives way: it keeps only its other
    // hours, and goes when none is left. A day the user left as it is gives none.
    for (const StoredDays::Day &row : std::as_const(seen.byIdd)) {
        if (replacedIds.contains(row.idd) || leftAloneIds.contains(row.idd) || shortenedIds.contains(row.idd))
            continue;
        const std::vector<MergeLine> before = seen.lines.value(row.idd);
        const std::vector<MergeLine> rest = LinesOutside(before, taken);
        const auto minutes = [](const std::vector<MergeLine> &lines) {
            qint64 total = 0;
            for (const MergeLine &l : lines)
                total += l.to - l.from;
            return total;
        };
        if (minutes(rest) == minutes(before))
            continue;
        gaveWay << row.day;
        if (rest.empty()) {
            deleteDay(row.idd);
            continue;
        }
        intervalDelete.param(QStringLiteral("IDD")).setInteger(row.idd);
        intervalDelete.execute();
        for (const MergeLine &l : rest)
            insertInterval(row.idd, l);
        const std::array<int, 8> values = sumsOf(rest, row.nightFrom, row.nightTo);
        sql.close();
        sql.setSql(QStringLiteral("UPDATE DUNOS SET S1=:S1,S2=:S2,S3=:S3,S4=:S4,S5=:S5,S6=:S6,N1=:N1,N2=:N2,"
                                  "GMT=:GMT WHERE IDD=:IDD"));
        for (size_t i = 0; i < values.size(); ++i)
            sql.param(QLatin1String(sums[i])).setInteger(values[i]);
        sql.param(QStringLiteral("GMT")).setInteger(rest.back().zone);
        sql.param(QStringLiteral("IDD")).setInteger(row.idd);
        sql.execute();
        sql.close();
        shortenedIds << row.idd;
    }
    std::sort(gaveWay.begin(), gaveWay.end());

    if (options.keepOriginals) {
        sql.close();
        sql.setSql(QStringLiteral("INSERT INTO ORGDUNOS (idd,idunos,datum,km1,km2,dkm,idvozilo,s1,s2,s3,s4,s5,s6,"
                                  "n1,n2,gmt,dnod,dndo) select idd,idunos,datum,km1,km2,dkm,idvozilo,s1,s2,s3,s4,"
                                  "s5,s6,n1,n2,gmt,dnod,dndo from dunos where idunos=:IDU"));
        sql.param(QStringLiteral("IDU")).setInteger(entryId);
        sql.execute();
        sql.setSql(QStringLiteral("INSERT INTO orgsatiunos (iddunos,tod,tdo,takt,km,lit,idvozilo,scp,dt1,dt2) "
                                  "select iddunos,tod,tdo,takt,km,lit,satiunos.idvozilo,scp,dt1,dt2 from dunos "
                                  "join satiunos on satiunos.iddunos=dunos.idd where dunos.idunos=:IDU"));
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
        UpdateDayAggregates(sql, dayIds + shortenedIds, DayAggregateColumns::WithoutOut);
        sql.close();
    }
    scope.commit();
    return true;
}

} // namespace

namespace {
QString daysText(const QList<int> &days);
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
    // The skipped days by what differs: their activities, or only the vehicle they are tied to.
    // A day is named once: a skipped day the file's own minutes were added to only with those skipped.
    QList<int> otherActivities, vehicleOnly;
    for (const int day : result.skippedDays)
        if (!result.completedSkippedDays.contains(day))
            (result.vehicleOnlyDays.contains(day) ? vehicleOnly : otherActivities) << day;
    QStringList skipped;
    if (!otherActivities.isEmpty())
        skipped << dated(QStringLiteral("Preskočeno dana: "), otherActivities, true)
                       + QStringLiteral(" - već su pohranjeni s drugačijim podacima, pohranjeni podaci su zadržani.");
    if (!vehicleOnly.isEmpty())
        skipped << dated(QStringLiteral("Preskočeno dana: "), vehicleOnly, true)
                       + QStringLiteral(" - aktivnosti su iste kao pohranjene, razlikuje se samo vozilo uz koje su "
                                        "vezane; pohranjeni podaci su zadržani.");
    if (!result.completedSkippedDays.isEmpty())
        skipped << dated(QStringLiteral("Preskočeno dana: "), result.completedSkippedDays, true)
                       + QStringLiteral(" - već su pohranjeni s drugačijim podacima, pohranjeni podaci su zadržani; "
                                        "dodane su samo minute kojih u njima nije bilo.");
    // Days the user would not store for their impossible dates: many of them as their first and last.
    const QList<int> &gone = result.leftOutDays;
    const QString leftOut = gone.size() <= 5
                                ? dated(QStringLiteral("Nije pohranjeno dana s nemogućim datumom: "), gone, true)
                                : QStringLiteral("Nije pohranjeno dana s nemogućim datumom: %1 (%2 - %3)")
                                      .arg(gone.size())
                                      .arg(text::dateOfDay(gone.first()).toString(QStringLiteral("dd.MM.yyyy.")),
                                           text::dateOfDay(gone.last()).toString(QStringLiteral("dd.MM.yyyy.")));
    if (result.outcome != CardStoreOutcome::Stored) {
        const QString text = result.skippedDays.isEmpty()
                                 ? QStringLiteral("Identični podaci su već uneseni u sustavu!")
                                 : QStringLiteral("Ništa nije pohranjeno.\r") + skipped.join(QLatin1Char('\r'));
        return gone.isEmpty() ? text : text + QLatin1Char('\r') + leftOut;
    }
    QStringList lines{QStringLiteral("Podaci uspješno pohranjeni.")};
    if (!result.newDays.isEmpty())
        lines << dated(QStringLiteral("Pohranjeno dana: "), result.newDays, false);
    QList<int> completed;
    for (const int day : result.completedDays)
        if (!result.completedSkippedDays.contains(day))
            completed << day;
    if (!completed.isEmpty())
        lines << dated(QStringLiteral("Dopunjeno dana: "), completed, true);
    if (!result.replacedDays.isEmpty())
        lines << dated(QStringLiteral("Zamijenjeno dana: "), result.replacedDays, true);
    if (!result.shortenedDays.isEmpty())
        lines << dated(QStringLiteral("Skraćeno dana pohranjenih u drugoj vremenskoj zoni: "), result.shortenedDays,
                       true)
                     + QStringLiteral(" - njihove sate sada drže dani ove datoteke.");
    QList<int> retold;
    for (const int day : result.retoldDays)
        if (!result.skippedDays.contains(day))
            retold << day;
    if (!retold.isEmpty())
        lines << QStringLiteral("Prebačeno u vremensku zonu ove datoteke dana: ") + QString::number(retold.size())
                     + QStringLiteral(" (") + daysText(retold)
                     + QStringLiteral(") - svaki drži sate svog datuma u toj zoni.");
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

// The path itself when no file has it, else "name_2.ext", "name_3.ext", ... (as kartiva numbers its own).
QString freeNameFor(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(info.completeBaseName() + QStringLiteral("_%1").arg(n) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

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
    return s.NamedDownload != 0 ? LocalDayAt(s.NamedDownload, s.Zone) : LocalToday(s.Zone);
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
        if (!questions.confirmDefaultNo(impossibleDaysQuestion(s, leftOut)))
            result.leftOutDays = leftOut.drop();
        if (s.LocalDays.empty()) {
            result.notes.append({QStringLiteral("Ništa nije pohranjeno: datoteka nema drugih dana.")});
            result.outcome = CardStoreOutcome::NoActivities;
            return;
        }
    }

    // The drivers and vehicles as they are now: another program may have registered the card's meanwhile.
    LoadMatchLists(dm, s);
    const qsizetype notesBefore = result.notes.size();
    ChooseDriver(dm, s, options, questions, result.notes);
    if (s.DriverId == -1) {
        // A refused or cancelled question stores nothing: the user is told so, not left guessing.
        if (result.notes.size() == notesBefore)
            result.notes.append({QStringLiteral("Podaci nisu vezani ni uz jednog vozača. Ništa nije pohranjeno.")});
        result.outcome = CardStoreOutcome::NoDriver;
        return;
    }
    AddUnknownVehicles(dm, s, options, result.notes);

    QElapsedTimer timer;
    QList<int> dayIds;
    int entryId = -1;
    QStringList days;
    DayPlan plan;
    QList<int> gaveWay, retold;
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
            result.vehicleOnlyDays = plan.vehicleOnly;
            result.message = StoreSummary(result);
            return;
        }
        timer.start();
        QHash<int, DayChoice> chosen;
        for (const QString &row : std::as_const(days))
            chosen.insert(intOr(GetField(row, 1), 0), {GetField(row, 2), intOr(GetField(row, 3), 0)});
        try {
            if (whenFree(options.busyWaitMs, [&] {
                    return writeEntry(dm, s, options, chosen, seen, plan, dayIds, entryId, gaveWay, retold);
                }))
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
    result.vehicleOnlyDays = plan.vehicleOnly;
    for (const int day : std::as_const(plan.skipped))
        if (plan.completed.contains(day))
            result.completedSkippedDays << day;
    result.shortenedDays = gaveWay;
    result.retoldDays = retold;
    result.elapsedMs = timer.elapsed();
    result.message = StoreSummary(result);

    if (options.moveFile) {
        const QFileInfo file(s.FileName);
        QDir folder = file.absoluteDir();
        const QString target = folder.filePath(QStringLiteral("Obradeno/") + file.fileName());
        // A file of the same name processed earlier stays: this one goes in beside it under a numbered name.
        const QString free = freeNameFor(target);
        if (folder.mkpath(QStringLiteral("Obradeno")) && QFile::rename(file.absoluteFilePath(), free)) {
            result.movedTo = free;
            if (free != target)
                result.notes.append({QStringLiteral("U mapi \"Obradeno\" već postoji datoteka imena ") + file.fileName()
                                     + QStringLiteral("; zadržana je, a ova je premještena pod "
                                                      "imenom ")
                                     + QFileInfo(free).fileName() + QLatin1Char('.')});
        } else {
            result.notes.append(
                {QStringLiteral("Datoteku nije moguće premjestiti u mapu \"Obradeno\":\r") + target, true});
        }
    }
    return;
}

} // namespace
