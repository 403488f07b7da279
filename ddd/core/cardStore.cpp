// Storing a driver-card download: one entry with its days, intervals and vehicles used.
#include "ddd/core/cardStore.h"

#include "ddd/core/cardDayPlan.h"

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
#include <map>
#include <set>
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

// The card days stored under the employee, all of them or those of the dates [first, last].
int storedCardDays(TDataModule1 &dm, int driverId, int first = 0, int last = 0)
{
    if (driverId < 0)
        return 0;
    fb::WriteScope scope(dm.IBTransaction1);
    fb::Statement sql(dm.DB, dm.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT COUNT(*) FROM UNOS U JOIN DUNOS D ON D.IDUNOS=U.IDUNOS WHERE U.IDVOZAC=:ID AND "
                              "U.TIP=1 AND U.PODTIP=1")
               + (first != 0 ? QStringLiteral(" AND D.DATUM>=:D1 AND D.DATUM<:D2END") : QString()));
    sql.param(QStringLiteral("ID")).setInteger(driverId);
    if (first != 0) {
        sql.param(QStringLiteral("D1")).setDayNumber(first);
        sql.param(QStringLiteral("D2END")).setDayNumber(last + 1);
    }
    sql.execute();
    const int days = sql.eof() ? 0 : sql.field(0).asInteger();
    sql.close();
    scope.commit();
    return days;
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
                rows << owner + QStringLiteral("||1||")
                            + QString::number(storedCardDays(dm, intOr(GetField(owner, 1), -1)));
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
        QStringList rows;
        for (const QString &candidate : std::as_const(s.DriverCandidates))
            rows << candidate + kSep + QString::number(storedCardDays(dm, intOr(GetField(candidate, 1), -1)));
        const int row = questions.pickDriver(rows);
        if (row >= 0 && row < rows.size())
            s.DriverId = intOr(GetField(rows.at(row), 1), -1);
    }
}

// Another employee who holds the card already holds days of the file: storing them under the chosen one as well
// doubles them, so the user is asked first ("Ne", the default, stores nothing). False when nothing is to be stored.
bool acceptDaysHeldByAnother(TDataModule1 &dm, const CardImport &s, CardStoreQuestions &questions,
                             QList<CardMessage> &notes)
{
    QStringList holders;
    int held = 0;
    QList<int> seen{s.DriverId};
    for (const QString &row : s.DriverCandidates + s.CardOwners) {
        const int id = intOr(GetField(row, 1), -1);
        if (id < 0 || seen.contains(id))
            continue;
        seen << id;
        const int days = storedCardDays(dm, id, s.LocalDayList.first(), s.LocalDayList.last());
        if (days > 0) {
            holders << UpperCaseHr(GetField(row, 2));
            held = std::max(held, days);
        }
    }
    if (holders.isEmpty())
        return true;
    const QString named = holders.join(QStringLiteral(", "));
    if (questions.confirmDefaultNo(QStringLiteral("Kartica ovih podataka upisana je i drugom djelatniku: ") + named
                                   + QStringLiteral(", pod kojim je već pohranjeno dana iz razdoblja ove datoteke: ")
                                   + QString::number(held) + QStringLiteral(" (od ")
                                   + QString::number(s.LocalDayList.size())
                                   + QStringLiteral(").\rPohraniti ih i pod odabranog djelatnika? Ti dani tada će "
                                                    "biti pohranjeni dvaput.\r(Ne: ništa se ne pohranjuje.)")))
        return true;
    notes.append({QStringLiteral("Ništa nije pohranjeno: dani ove datoteke već su pohranjeni pod djelatnikom ") + named
                  + QLatin1Char('.')});
    return false;
}

} // namespace

QString DriverChoiceText(const QString &candidate)
{
    const double birth = ReadFieldNumber(GetField(candidate, 3));
    const QString card = GetField(candidate, 4).trimmed();
    const int days = intOr(GetField(candidate, 6), 0);
    return UpperCaseHr(GetField(candidate, 2)) + QStringLiteral(" - ")
           + (birth == 0 ? QStringLiteral("datum rođenja nije upisan") : QStringLiteral("rođen ") + dateOrUnset(birth))
           + QStringLiteral(", kartica ") + (card.isEmpty() ? QStringLiteral("nije upisana") : card)
           + (days > 0 ? QStringLiteral(", pohranjeno dana s kartice: ") + QString::number(days)
                       : QStringLiteral(", bez pohranjenih dana s kartice"));
}

QString DayCheckDescription()
{
    return QStringLiteral("Neki datumi su već uneseni ali se podaci o aktivnostima razlikuju (nisu označeni "
                          "kvačicom)! Odaberite želite li ih uvesti u sustav! (Za označeni datum pohranjeni podaci "
                          "zamjenjuju se podacima iz datoteke; neoznačeni datum zadržava pohranjene podatke, a iz "
                          "datoteke mu se dodaju samo minute kojih u njima nema.)");
}

namespace {

// What the store reads for the rule: the driver's card days stored within the file's range of days and the day on
// either side (a day stored in another zone reaches into its neighbours), with their lines, and what each of their
// entries' downloads knows.
struct StoredDays {
    CardDayPlanInput input;
    QString rows; // everything read, to tell whether another store changed it meanwhile
    bool any = false;
};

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
    sql.setSql(QStringLiteral("SELECT DATUM, S1,S2,S3,S4,S5,S6,N1,N2,OS1,OS2,OS3,OS4,OS5,OS6,ON1,ON2,IDD,DUNOS.IDUNOS,"
                              "DKM,DNOD,DNDO FROM UNOS\n"
                              "JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS\n"
                              "WHERE UNOS.IDVOZAC=:DRIVER AND TIP=1 AND PODTIP=1\n"
                              "AND DUNOS.DATUM>=:D1 AND DUNOS.DATUM<:D2END\n"
                              "ORDER BY DATUM, IDD"));
    bindRange(1, 1);
    int lastStored = 0;
    QList<int> dates;
    for (sql.execute(); !sql.eof(); sql.next()) {
        const int day = static_cast<int>(std::floor(sql.field(0).asDayNumber()));
        const auto integer = [&](int i) { return sql.field(i).isNull() ? 0 : sql.field(i).asInteger(); };
        stored.rows += QString::number(day) + kSep + QString::number(sql.field(17).asInteger());
        for (int i = 1; i <= 16; ++i)
            stored.rows += kSep + TDataModule1::QueryListText(sql.field(i));
        stored.rows += QLatin1Char('\n');
        if (day >= firstDay && day <= lastDay) {
            lastStored = day;
            stored.any = true;
        }
        if (dates.contains(day))
            continue; // a date stored twice: the first row is the day, the other is left as it is
        dates << day;
        PlanStoredDay &row = stored.input.stored.emplace_back();
        row.day = day;
        for (size_t i = 0; i < 8; ++i) {
            row.sums[i] = integer(1 + int(i));
            row.originals[i] = integer(9 + int(i));
        }
        row.idd = sql.field(17).asInteger();
        row.entry = integer(18);
        row.km = sql.field(19).isNull() ? 0 : sql.field(19).asDouble();
        row.nightFrom = integer(20);
        row.nightTo = integer(21);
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
    stored.input.lastRecord = !sql.eof() && !sql.field(0).isNull() ? sql.field(0).asDayNumber() : lastStored - 1;
    sql.close();
    stored.rows += FormatFieldNumber(stored.input.lastRecord);
    return stored;
}

// The lines of every stored day read, and the span each of their entries knows. The download time is not
// stored: an entry knows its records up to the card's last change among its lines (see SpanOfLines).
void readStoredLines(fb::Statement &sql, const CardImport &s, StoredDays &stored)
{
    QHash<int, PlanStoredDay *> byIdd;
    QList<int> entries;
    for (PlanStoredDay &day : stored.input.stored) {
        byIdd.insert(day.idd, &day);
        if (!entries.contains(day.entry))
            entries << day.entry;
    }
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
            MergeLine l = MergeLineAt(integer(1, 0), integer(2, 0), integer(3, -1), integer(4, 0), integer(5, -1),
                                      sql.field(6).asDayNumber(), sql.field(7).asDayNumber(), integer(8, -100), s.Zone);
            l.km = sql.field(9).isNull() ? 0 : sql.field(9).asDouble();
            l.litres = sql.field(10).isNull() ? 0 : sql.field(10).asDouble();
            l.storedDay = sql.field(0).asInteger();
            // Km and litres typed in the card-day review while the checklist was open change what is stored too.
            stored.rows += QString::number(l.storedDay) + kSep + QString::number(l.from) + kSep + QString::number(l.to)
                           + kSep + QString::number(l.activity) + kSep + QString::number(l.zone) + kSep
                           + QString::number(l.km) + kSep + QString::number(l.litres) + QLatin1Char('\n');
            all.push_back(l);
            if (PlanStoredDay *day = byIdd.value(l.storedDay))
                day->lines.push_back(l);
        }
        sql.close();
        stored.input.entrySpans[entry] = SpanOfLines(all);
    }
}

QHash<QString, int> vehicleIdsOf(const CardImport &s)
{
    QHash<QString, int> ids;
    for (const QString &entry : s.Registrations)
        if (!ids.contains(registrationOf(entry)))
            ids.insert(registrationOf(entry), vehicleIdOf(entry));
    return ids;
}

// The rule's input: what is stored near the file, the file's local days and the options.
StoredDays readForPlan(fb::Statement &sql, const CardImport &s, const CardImportOptions &options)
{
    StoredDays stored = readStoredDays(sql, s);
    readStoredLines(sql, s, stored);
    CardDayPlanInput &input = stored.input;
    input.zone = s.Zone;
    input.nightFrom = s.NightFrom;
    input.nightTo = s.NightTo;
    input.fromLastStored = options.fromLastStored;
    input.replaceLastDay = options.replaceLastDay;
    const QHash<QString, int> vehicleIds = vehicleIdsOf(s);
    for (const LocalDay &local : s.LocalDays) {
        PlanFileDay &day = input.file.emplace_back();
        day.day = local.day;
        day.km = double(local.km);
        day.lines = MergeLinesOf(local, s.Zone, vehicleIds);
    }
    return stored;
}

// The plan after the checklist: the differing days the options do not decide go to the user, who ticks the days
// whose stored records the file's replace. Cancelled: the user cancelled the checklist.
CardDayPlan planWithChecklist(const StoredDays &stored, CardStoreQuestions &questions, bool &cancelled)
{
    cancelled = false;
    CardDayPlan plan = PlanCardDays(stored.input);
    if (!plan.mustAsk)
        return plan;
    // Only the stored days that differ, as the options tick them: a day stored new is no choice (its text speaks
    // of days already stored) and is stored whatever the user ticks.
    QStringList rows;
    for (const PlannedDay &day : plan.days)
        if (day.offered)
            rows << QString::number(day.day) + (day.ticked ? QStringLiteral("||2||") : QStringLiteral("||0||"))
                        + QString::number(day.storedIdd);
    if (!questions.checkDays(DayCheckDescription(), rows)) {
        cancelled = true;
        return CardDayPlan();
    }
    QList<int> ticked;
    for (const QString &row : std::as_const(rows))
        if (GetField(row, 2) == QLatin1String("2"))
            ticked << intOr(GetField(row, 1), 0);
    return PlanCardDays(stored.input, &ticked);
}

// What the write did beyond the plan.
struct Written {
    int entryId = -1; // the import's entry: of the file's clock, else the first made
    QList<int> dayIds;
};

// One attempt at writing the plan: the entry with its days, intervals, aggregates and vehicles used, all in one
// transaction. False, with nothing written, when the driver's stored days are no longer those the plan was made
// against.
bool writePlan(TDataModule1 &dm, const CardImport &s, const CardImportOptions &options, const CardDayPlan &plan,
               const StoredDays &seen, const QString &fileName, Written &written)
{
    written = Written();
    const QHash<QString, int> vehicleIds = vehicleIdsOf(s);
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
    // The plan was made against what was stored then: when another store changed it meanwhile, plan again.
    StoredDays now = readStoredDays(sql, s);
    readStoredLines(sql, s, now);
    if (now.rows != seen.rows)
        return false;
    // The import's entry holds the days told in the clock of its zone setting; a day kept in the clock of another
    // setting goes under an entry of this import with that setting, so that an entry's zone is its lines' and the
    // file's name is recorded whatever it wrote. An entry is made only for a day it holds.
    std::map<int, int> entryOfClock;
    const auto entryFor = [&](int clockZone) {
        if (const auto found = entryOfClock.find(clockZone); found != entryOfClock.end())
            return found->second;
        const int entry = fb::NextId(generator, "GEN_UNOS_ID");
        sql.close();
        sql.setSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,FNAME,GMT,NOD,NDO,IDI) "
                                  "VALUES (:IDU,:IDV,1,1,:FN,:GMT,:NOD,:NDO,:IDI)"));
        sql.param(QStringLiteral("IDU")).setInteger(entry);
        sql.param(QStringLiteral("IDV")).setInteger(s.DriverId);
        sql.param(QStringLiteral("FN")).setString(fileName);
        sql.param(QStringLiteral("GMT")).setInteger(clockZone);
        sql.param(QStringLiteral("NOD")).setInteger(s.NightFrom);
        sql.param(QStringLiteral("NDO")).setInteger(s.NightTo);
        sql.param(QStringLiteral("IDI")).setInteger(CurrentSession.LogonUserId);
        sql.execute();
        sql.close();
        dm.WriteAuditLog(audit, QStringLiteral("UNOS"), QStringLiteral("I-DATA"), entry);
        entryOfClock[clockZone] = entry;
        return entry;
    };
    // The entry of the file's own clock first: it is the import's entry, the one its vehicles go with.
    for (const PlannedDay &day : plan.days)
        if (day.written() && !day.otherClock) {
            written.entryId = entryFor(s.Zone);
            break;
        }

    // The originals are the sums as written, but on a day edited by hand whose records stay: there they keep the
    // edit's difference, so that the day stays visibly edited.
    dayInsert.setSql(QStringLiteral(
        "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4,OS1,OS2,OS3,OS4,S5,S6,OS5,OS6,N1,N2,ON1,ON2,GMT,"
        "DNOD,DNDO)VALUES (:IDD,:IDU,:DATUM,:DKM,:S1,:S2,:S3,:S4,:OS1,:OS2,:OS3,:OS4,:S5,:S6,:OS5,:OS6,:N1,:N2,"
        ":ON1,:ON2,:GMT,:NOD,:NDO)"));
    intervalInsert.setSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,IDVOZILO,SCP,DT1,DT2,IDVOZAC,"
                                         "GMT,KM,LIT) VALUES (:IDD,:TOD,:TDO,:TAKT,:IDV,:SCP,:DT1,:DT2,:IDVOZ,:GMT,"
                                         ":KM,:LIT)"));
    dayDelete.setSql(QStringLiteral("DELETE FROM DUNOS WHERE IDD=:IDD"));
    intervalDelete.setSql(QStringLiteral("DELETE FROM SATIUNOS WHERE IDDUNOS=:IDD"));
    std::set<int> leftEntries; // the entries of the stored days written anew
    static const char *const sums[] = {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"};
    static const char *const originals[] = {"OS1", "OS2", "OS3", "OS4", "OS5", "OS6", "ON1", "ON2"};
    for (const PlannedDay &day : plan.days) {
        if (!day.written())
            continue;
        const int dayId = fb::NextId(generator, "GEN_DUNOS_ID");
        written.dayIds << dayId;
        dayInsert.param(QStringLiteral("IDD")).setInteger(dayId);
        const int entry = entryFor(day.otherClock ? day.clockZone : s.Zone);
        if (written.entryId < 0)
            written.entryId = entry;
        if (day.storedIdd > 0)
            leftEntries.insert(day.storedEntry);
        dayInsert.param(QStringLiteral("IDU")).setInteger(entry);
        dayInsert.param(QStringLiteral("DATUM")).setDayNumber(day.day);
        dayInsert.param(QStringLiteral("DKM")).setDouble(day.km);
        dayInsert.param(QStringLiteral("GMT")).setInteger(day.zone);
        for (size_t i = 0; i < day.sums.size(); ++i) {
            dayInsert.param(QLatin1String(sums[i])).setInteger(day.sums[i]);
            dayInsert.param(QLatin1String(originals[i])).setInteger(day.originals[i]);
        }
        dayInsert.param(QStringLiteral("NOD")).setInteger(day.nightFrom);
        dayInsert.param(QStringLiteral("NDO")).setInteger(day.nightTo);
        dayInsert.execute();
        for (const MergeLine &l : day.lines) {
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
        }
        if (day.storedIdd <= 0)
            continue;
        if (day.action != DayAction::Replace) {
            // A day whose stored records stay keeps what was entered by hand on it.
            sql.close();
            sql.setSql(QStringLiteral(
                "MERGE INTO DUNOS N USING (SELECT KM1,KM2,IDVOZILO,NAP,O,MJIN,MJOUT,MJINS,MJOUTS,LIN,LOUT,SPEC "
                "FROM DUNOS WHERE IDD=:OLD) P ON N.IDD=:NEW WHEN MATCHED THEN UPDATE SET KM1=P.KM1,KM2=P.KM2,"
                "IDVOZILO=P.IDVOZILO,NAP=P.NAP,O=P.O,MJIN=P.MJIN,MJOUT=P.MJOUT,MJINS=P.MJINS,MJOUTS=P.MJOUTS,"
                "LIN=P.LIN,LOUT=P.LOUT,SPEC=P.SPEC"));
            sql.param(QStringLiteral("OLD")).setInteger(day.storedIdd);
            sql.param(QStringLiteral("NEW")).setInteger(dayId);
            sql.execute();
            sql.close();
        }
        dayDelete.param(QStringLiteral("IDD")).setInteger(day.storedIdd);
        dayDelete.execute();
        intervalDelete.param(QStringLiteral("IDD")).setInteger(day.storedIdd);
        intervalDelete.execute();
    }

    if (options.keepOriginals) {
        // Copies of the days as this import first stored them.
        sql.close();
        for (const int dayId : std::as_const(written.dayIds)) {
            sql.setSql(QStringLiteral("INSERT INTO ORGDUNOS (idd,idunos,datum,km1,km2,dkm,idvozilo,s1,s2,s3,s4,s5,s6,"
                                      "n1,n2,gmt,dnod,dndo) select idd,idunos,datum,km1,km2,dkm,idvozilo,s1,s2,s3,s4,"
                                      "s5,s6,n1,n2,gmt,dnod,dndo from dunos where idd=:IDD"));
            sql.param(QStringLiteral("IDD")).setInteger(dayId);
            sql.execute();
            sql.setSql(QStringLiteral("INSERT INTO orgsatiunos (iddunos,tod,tdo,takt,km,lit,idvozilo,scp,dt1,dt2) "
                                      "select iddunos,tod,tdo,takt,km,lit,idvozilo,scp,dt1,dt2 from satiunos "
                                      "where iddunos=:IDD"));
            sql.param(QStringLiteral("IDD")).setInteger(dayId);
            sql.execute();
        }
    }

    sql.close();
    // An entry whose every day was written anew goes; its vehicle uses go on under this import's entry.
    for (const int entry : leftEntries) {
        sql.setSql(QStringLiteral("SELECT COUNT(*) FROM DUNOS WHERE IDUNOS=:E"));
        sql.param(QStringLiteral("E")).setInteger(entry);
        sql.execute();
        const bool empty = sql.field(0).asInteger() == 0;
        sql.close();
        if (!empty)
            continue;
        sql.setSql(QStringLiteral("UPDATE KVOZILO SET IDUNOS=:NEW WHERE IDUNOS=:OLD"));
        sql.param(QStringLiteral("NEW")).setInteger(written.entryId);
        sql.param(QStringLiteral("OLD")).setInteger(entry);
        sql.execute();
        sql.setSql(QStringLiteral("DELETE FROM UNOS WHERE IDUNOS=:OLD"));
        sql.param(QStringLiteral("OLD")).setInteger(entry);
        sql.execute();
        dm.WriteAuditLog(audit, QStringLiteral("UNOS"), QStringLiteral("D-DATA"), entry);
    }
    // Each vehicle use is stored once for the driver: a use an earlier download recorded stays where it is, unless
    // it was still open there and the file closes it.
    QHash<QString, bool> storedUses; // registration and first use -> closed
    sql.setSql(QStringLiteral("SELECT REG, DT1, DT2 FROM KVOZILO WHERE IDDJ=:D"));
    sql.param(QStringLiteral("D")).setInteger(s.DriverId);
    const auto useKey = [](const QString &registration, double firstUse) {
        return registration.left(16) + kSep + QString::number(std::llround(firstUse * 86400.0));
    };
    for (sql.execute(); !sql.eof(); sql.next())
        if (!sql.field(1).isNull())
            storedUses.insert(useKey(sql.field(0).asString(), sql.field(1).asDayNumber()), !sql.field(2).isNull());
    sql.close();
    fb::Statement openUse(dm.DB, transaction);
    openUse.setSql(QStringLiteral("DELETE FROM KVOZILO WHERE IDDJ=:D AND REG=:REG AND DT1=:DT1 AND DT2 IS NULL"));
    // The vehicles the file names go with the import's entry: the file's odometer readings are kept.
    sql.setSql(QStringLiteral("INSERT INTO KVOZILO (IDUNOS,REG,KM1,KM2,DKM,DT1,DT2,IDDJ,IDV,ORGDT1,ORGDT2,TIP,"
                              "FKM1,FKM2,FDKM)VALUES (:IDUNOS,:REG,:KM1,:KM2,:DKM,:DT1,:DT2,:IDDJ,:IDV,:ODT1,"
                              ":ODT2,0,:FKM1,:FKM2,:FDKM)"));
    for (int j = 0; written.entryId >= 0 && j < s.VehiclesUsed.size(); ++j) {
        const VehicleRow utc = ParseVehicleRow(s.VehiclesUsed.at(j));
        const VehicleRow local = ParseVehicleRow(s.LocalVehicles.value(j));
        if (!utc.valid)
            continue;
        const auto stored = storedUses.constFind(useKey(utc.registration, utc.firstUse));
        if (stored != storedUses.constEnd()) {
            if (stored.value() || utc.open())
                continue;
            openUse.param(QStringLiteral("D")).setInteger(s.DriverId);
            openUse.param(QStringLiteral("REG")).setString(utc.registration.left(16));
            openUse.param(QStringLiteral("DT1")).setDayNumber(utc.firstUse);
            openUse.execute();
        }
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
        sql.param(QStringLiteral("IDUNOS")).setInteger(written.entryId);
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
        sql.param(QStringLiteral("IDV")).setInteger(vehicleIds.value(utc.registration, -1));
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
    UpdateDayAggregates(sql, written.dayIds, DayAggregateColumns::WithoutOut);
    sql.close();
    scope.commit();
    return true;
}

} // namespace

namespace {
QString daysText(const QList<int> &days);
} // namespace

namespace {

// "23 sata", "25 sati", "21 sat".
QString hoursText(int hours)
{
    const int last = hours % 10, lastTwo = hours % 100;
    const QString word = last == 1 && lastTwo != 11                                 ? QStringLiteral("sat")
                         : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? QStringLiteral("sata")
                                                                                    : QStringLiteral("sati");
    return QString::number(hours) + QLatin1Char(' ') + word;
}

QString zoneText(int zone)
{
    return QStringLiteral("GMT%1%2").arg(zone < 0 ? '-' : '+').arg(std::abs(zone), 2, 10, QLatin1Char('0'));
}

} // namespace

QString StoreSummary(const CardStoreResult &result)
{
    // A day written with other than 24 hours says so beside its date.
    const auto dated = [&](const QString &label, const QList<int> &days, bool withDates) {
        QString line = label + QString::number(days.size());
        if (withDates) {
            QStringList dates;
            for (const int day : days) {
                QString date = text::dateOfDay(day).toString(QStringLiteral("dd.MM.yyyy."));
                if (result.dayHours.contains(day))
                    date += QStringLiteral(" - ") + hoursText(result.dayHours.value(day));
                dates << date;
            }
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
    if (!result.movedDays.isEmpty())
        lines << dated(QStringLiteral("Ispravljeno dana: "), result.movedDays, true)
                     + QStringLiteral(" - sati koje je držao susjedni dan pohranjen u drugoj vremenskoj zoni vraćeni "
                                      "su danu kojem pripadaju.");
    // A new day of the file's clock beside a stored day of another zone holds the change of the clock.
    for (const ClockMeeting &meeting : result.clockMeetings)
        // The user's settings, and the clock's offsets where summer time makes them others.
        lines << QStringLiteral("Promjena vremenske zone (") + zoneText(meeting.settingBefore) + QStringLiteral(" na ")
                     + zoneText(meeting.settingAfter) + QStringLiteral(") upisana je kao pomak sata u dan ")
                     + text::dateOfDay(meeting.day).toString(QStringLiteral("dd.MM.yyyy."))
                     + (meeting.zoneBefore != meeting.settingBefore || meeting.zoneAfter != meeting.settingAfter
                            ? QStringLiteral(" (po ljetnom računanju vremena ") + zoneText(meeting.zoneBefore)
                                  + QStringLiteral(" na ") + zoneText(meeting.zoneAfter) + QLatin1Char(')')
                            : QString())
                     + QStringLiteral(", koji ima ") + hoursText(meeting.hours) + QLatin1Char('.');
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
    if (!acceptDaysHeldByAnother(dm, s, questions, result.notes)) {
        result.outcome = CardStoreOutcome::NoDriver;
        return;
    }
    AddUnknownVehicles(dm, s, options, result.notes);

    // The name the file will have in "Obradeno" is the one the entry records, so that the review names this very
    // download.
    const QFileInfo file(s.FileName);
    const QString target = QDir(file.absolutePath()).filePath(QStringLiteral("Obradeno/") + file.fileName());
    const QString movedName = options.moveFile ? freeNameFor(target) : file.absoluteFilePath();

    QElapsedTimer timer;
    Written written;
    CardDayPlan plan;
    // Another program may store this driver's days while the user decides: then the plan is made again against
    // what it stored.
    for (int round = 1;; ++round) {
        bool cancelled = false;
        StoredDays seen;
        {
            fb::WriteScope scope(dm.IBTransaction1);
            seen = readForPlan(dm.IBSQL1, s, options);
            scope.commit();
        }
        plan = planWithChecklist(seen, questions, cancelled);
        if (cancelled) {
            result.outcome = CardStoreOutcome::Cancelled;
            return;
        }
        for (const PlannedDay &day : plan.days)
            if (day.differs && !day.ticked) {
                result.skippedDays << day.day;
                if (day.vehicleOnly)
                    result.vehicleOnlyDays << day.day;
                if (day.action == DayAction::KeepAdding)
                    result.completedSkippedDays << day.day;
            }
        if (!plan.writesAny()) {
            // No entry without a day.
            result.outcome = CardStoreOutcome::NothingNew;
            result.message = StoreSummary(result);
            return;
        }
        timer.start();
        try {
            if (whenFree(options.busyWaitMs, [&] {
                    return writePlan(dm, s, options, plan, seen, QFileInfo(movedName).fileName(), written);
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
        result.skippedDays.clear();
        result.vehicleOnlyDays.clear();
        result.completedSkippedDays.clear();
    }
    result.outcome = CardStoreOutcome::Stored;
    result.entryId = written.entryId;
    // After the commit, in a transaction of its own: the optimizer's figures follow the records the store added.
    KeepIndexStatisticsCurrent(dm.DB);
    emit changes().driverRecordsChanged(s.DriverId);
    result.dayIds = written.dayIds;
    for (const PlannedDay &day : plan.days) {
        if (!day.written())
            continue;
        if (day.action == DayAction::New)
            result.newDays << day.day;
        else if (day.action == DayAction::Complete || day.action == DayAction::KeepAdding)
            result.completedDays << day.day;
        else if (day.action == DayAction::Replace)
            result.replacedDays << day.day;
        else if (day.action == DayAction::Move)
            result.movedDays << day.day;
        if (day.hours() != 24)
            result.dayHours.insert(day.day, day.hours());
        if (day.meetsOtherClock && !day.lines.empty())
            result.clockMeetings.append(
                {day.day, day.hours(), day.zoneAtStart, day.zoneAtEnd, day.settingAtStart, day.settingAtEnd});
    }
    result.elapsedMs = timer.elapsed();
    result.message = StoreSummary(result);

    if (options.moveFile) {
        QDir folder = file.absoluteDir();
        if (folder.mkpath(QStringLiteral("Obradeno")) && QFile::rename(file.absoluteFilePath(), movedName)) {
            result.movedTo = movedName;
            if (movedName != target)
                result.notes.append({QStringLiteral("U mapi \"Obradeno\" već postoji datoteka imena ") + file.fileName()
                                     + QStringLiteral("; zadržana je, a ova je premještena pod "
                                                      "imenom ")
                                     + QFileInfo(movedName).fileName() + QLatin1Char('.')});
        } else {
            result.notes.append(
                {QStringLiteral("Datoteku nije moguće premjestiti u mapu \"Obradeno\":\r") + target, true});
            // The entry names the file where it stays.
            try {
                fb::WriteScope scope(dm.IBTransaction1);
                fb::Statement rename(dm.DB, dm.IBTransaction1);
                rename.setSql(QStringLiteral("UPDATE UNOS SET FNAME=:FN WHERE IDVOZAC=:D AND FNAME=:MOVED AND "
                                             "IDUNOS>=:IDU"));
                rename.param(QStringLiteral("FN")).setString(file.fileName());
                rename.param(QStringLiteral("D")).setInteger(s.DriverId);
                rename.param(QStringLiteral("MOVED")).setString(QFileInfo(movedName).fileName());
                rename.param(QStringLiteral("IDU")).setInteger(written.entryId);
                rename.execute();
                scope.commit();
            } catch (const std::exception &error) {
                logFailure(error);
            }
        }
    }
    return;
}

} // namespace
