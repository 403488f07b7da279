// Storing a driver-card download: one entry with its days, intervals and vehicles used.
#include "ddd/core/cardStore.h"

#include "dayrecords/core/dayAggregates.h"
#include "ddd/core/dddFunctions.h"
#include "ddd/core/vehicleRow.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/ui/prompts.h"
#include "shell/core/DBModule.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace {

const QString kSep = QStringLiteral("||");

QString errorText(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const fb::Error *>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

int nextId(fb::Statement &generator, const char *name)
{
    generator.close();
    generator.setSql(QStringLiteral("SELECT GEN_ID(%1,1) FROM RDB$DATABASE").arg(QLatin1String(name)));
    generator.execute();
    const int id = generator.field(0).asInteger();
    generator.close();
    return id;
}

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

void AddUnknownDriver(CardImport &s)
{
    TDataModule1 &dm = *DataModule1;
    fb::Statement sql(dm.DB, dm.IBTransaction1);
    fb::Statement audit(dm.DB, dm.IBTransaction1);
    try {
        fb::WriteScope scope(dm.IBTransaction1);
        const int id = nextId(sql, "GEN_DJELATNICI_ID");
        sql.setSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL,"
                                  "VOZACKA,DATROD,KARTICA,KARTICAIZD,VOZACKAIZD,VIME,VPRE)"
                                  "VALUES (:ID,:IME,1,1,:VOZ,:ROD,:KAR,:KI,:VI,:VIME,:VPRE)"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.param(QStringLiteral("IME")).setString(s.Surname + QLatin1Char(' ') + s.FirstNames);
        sql.param(QStringLiteral("VOZ")).setString(s.LicenceNumber);
        if (s.BirthDate != 0)
            sql.param(QStringLiteral("ROD")).setDayNumber(std::floor(s.BirthDate));
        else
            sql.param(QStringLiteral("ROD")).setNull();
        sql.param(QStringLiteral("KAR")).setString(s.CardNumber.left(14));
        sql.param(QStringLiteral("KI")).setString(s.CardAuthority);
        sql.param(QStringLiteral("VI")).setString(s.LicenceAuthority);
        sql.param(QStringLiteral("VIME")).setString(s.FirstNames);
        sql.param(QStringLiteral("VPRE")).setString(s.Surname);
        sql.execute();
        dm.WriteAuditLog(audit, QStringLiteral("DJELATNICI"), QStringLiteral("I-AUTO"), id);
        scope.commit();
        s.DriverId = id;
        emit changes().driversChanged();
    } catch (const std::exception &error) {
        s.DriverId = -1;
        ui::showError(QStringLiteral("Vozača nije moguće dodati u sustav!\r") + errorText(error));
    }
    LoadMatchLists(s);
}

void AddUnknownVehicles(CardImport &s)
{
    bool anyUnknown = false;
    for (QString &entry : s.Registrations) {
        const QString registration = registrationOf(entry);
        int id = -1;
        for (const QString &known : s.KnownVehicles) {
            const int knownId = vehicleIdOf(known);
            if (knownId > 0 && SameTextCompact(registrationOf(known), registration)) {
                id = knownId;
                break;
            }
        }
        entry = registration + kSep + QString::number(id);
        anyUnknown = anyUnknown || id <= 0;
    }
    if (!anyUnknown)
        return;

    TDataModule1 &dm = *DataModule1;
    fb::Statement generator(dm.DB, dm.IBTransaction1);
    fb::Statement sql(dm.DB, dm.IBTransaction1);
    fb::Statement audit(dm.DB, dm.IBTransaction1);
    QList<int> added; // indexes of entries given an id in this block
    try {
        fb::WriteScope scope(dm.IBTransaction1);
        sql.setSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL)"
                                  "VALUES (:ID,:TIP,:OZ,:AKT)"));
        for (int i = 0; i < s.Registrations.size(); ++i) {
            if (vehicleIdOf(s.Registrations.at(i)) > 0)
                continue;
            const QString registration = registrationOf(s.Registrations.at(i));
            const int id = nextId(generator, "GEN_VOZILO_ID");
            sql.param(QStringLiteral("ID")).setInteger(id);
            sql.param(QStringLiteral("TIP")).setString(QStringLiteral("Dravex - automatski"));
            sql.param(QStringLiteral("OZ")).setString(registration.trimmed());
            sql.param(QStringLiteral("AKT")).setInteger(1);
            sql.execute();
            dm.WriteAuditLog(audit, QStringLiteral("VOZILO"), QStringLiteral("I-AUTO"), id);
            s.Registrations[i] = registration + kSep + QString::number(id);
            added << i;
        }
        scope.commit();
        emit changes().vehiclesChanged();
    } catch (const std::exception &error) {
        // The rolled-back rows do not exist: their ids must not reach KVOZILO or SATIUNOS.
        for (int i : added)
            s.Registrations[i] = registrationOf(s.Registrations.at(i)) + kSep + QStringLiteral("-1");
        ui::showError(QStringLiteral("Nova vozila nije moguće dodati u sustav (aktivnosti se pohranjuju bez "
                                     "vozila)!\r")
                      + errorText(error));
    }
    LoadMatchLists(s);
}

// Ties the import to a registered driver, adding one when the user agrees.
void ChooseDriver(CardImport &s, CardStoreQuestions &questions)
{
    s.DriverId = -1;
    if (s.DriverCandidates.isEmpty()) {
        if (questions.confirm(QStringLiteral("Vozač ") + upperAsciiLetters(s.Surname + QLatin1Char(' ') + s.FirstNames)
                              + QStringLiteral(" ne postoji u sustavu!") + QStringLiteral("\r")
                              + QStringLiteral("Želite li ga dodati u sustav?")))
            AddUnknownDriver(s);
    } else if (s.DriverCandidates.size() == 1) {
        const QString candidate = s.DriverCandidates.first();
        const int id = intOr(GetField(candidate, 1), -1);
        if (GetField(candidate, 5) == QLatin1String("3"))
            s.DriverId = id;
        else if (questions.confirm(QStringLiteral("Povezati unos sa vozačem: ") + UpperCaseHr(GetField(candidate, 2))
                                   + QStringLiteral("?")))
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

QStringList CompareWithStoredDays(const CardImport &s, const CardImportOptions &options,
                                  CardStoreQuestions &questions, bool &cancelled)
{
    cancelled = false;
    QStringList days;
    if (s.LocalDayList.isEmpty())
        return days;
    struct Stored
    {
        QString os[4];
        int idd;
    };
    QHash<int, Stored> stored; // the first stored row of each day
    int lastStored = 0;
    TDataModule1 &dm = *DataModule1;
    fb::Statement &sql = dm.IBSQL1;
    {
        fb::WriteScope scope(dm.IBTransaction1);
        sql.close();
        sql.setSql(QStringLiteral("SELECT DATUM, S1,S2,S3,S4,OS1,OS2,OS3,OS4,IDD FROM DUNOS\n"
                                  "LEFT JOIN UNOS ON UNOS.IDUNOS=DUNOS.IDUNOS\n"
                                  "WHERE UNOS.IDVOZAC=:DRIVER AND TIP=1 AND PODTIP=1\n"
                                  "AND CAST(DATUM AS DATE)>=:D1 AND CAST(DATUM AS DATE)<=:D2\n"
                                  "ORDER BY DATUM"));
        sql.param(QStringLiteral("DRIVER")).setInteger(s.DriverId);
        sql.param(QStringLiteral("D1")).setDayNumber(s.LocalDayList.first());
        sql.param(QStringLiteral("D2")).setDayNumber(s.LocalDayList.last());
        for (sql.execute(); !sql.eof(); sql.next()) {
            const int day = static_cast<int>(std::floor(sql.field(0).asDayNumber()));
            lastStored = day;
            if (stored.contains(day))
                continue;
            Stored row;
            for (int i = 0; i < 4; ++i)
                row.os[i] = TDataModule1::QueryListText(sql.field(5 + i));
            row.idd = sql.field(9).asInteger();
            stored.insert(day, row);
        }
        sql.close();
        scope.commit();
    }

    const int edge = lastStored == 0 ? 0 : lastStored - 1;
    bool mustDecide = false;
    for (const QString &line : s.LocalDays) {
        if (!line.startsWith(QLatin1String("0||")))
            continue;
        const QStringList f = line.split(kSep);
        const int day = f.value(1).toInt();
        if (options.fromLastStored && day <= edge)
            continue;
        const auto it = stored.constFind(day);
        if (it == stored.constEnd()) {
            days << QString::number(day) + QStringLiteral("||1||0");
            continue;
        }
        if (f.value(3) == it->os[0] && f.value(4) == it->os[1] && f.value(5) == it->os[2] && f.value(6) == it->os[3])
            continue; // identical
        if (options.replaceLastDay && day == edge + 1) {
            days << QString::number(day) + QStringLiteral("||2||") + QString::number(it->idd);
        } else {
            days << QString::number(day) + QStringLiteral("||0||") + QString::number(it->idd);
            mustDecide = true;
        }
    }
    if (mustDecide && !questions.checkDays(DayCheckDescription(), days)) {
        cancelled = true;
        return QStringList();
    }
    QStringList chosen;
    for (const QString &row : days)
        if (GetField(row, 2) != QLatin1String("0"))
            chosen << row;
    return chosen;
}

CardStoreResult StoreCardImport(CardImport &s, const CardImportOptions &options, CardStoreQuestions &questions)
{
    CardStoreResult result;
    // Refused before anything is written: a driver or vehicle is never added for a file that stores nothing.
    if (s.DayLines.isEmpty() || s.FileName.trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Nema bilježaka o aktivnosti vozača!"));
        result.outcome = CardStoreOutcome::NoActivities;
        return result;
    }
    if (s.LocalDays.isEmpty()) {
        ui::showMessage(QStringLiteral("Nema dana za pohranu! Provjerite vremensku zonu u postavkama programa."));
        result.outcome = CardStoreOutcome::NoActivities;
        return result;
    }

    ChooseDriver(s, questions);
    if (s.DriverId == -1) {
        result.outcome = CardStoreOutcome::NoDriver;
        return result;
    }
    AddUnknownVehicles(s);

    bool cancelled = false;
    const QStringList days = CompareWithStoredDays(s, options, questions, cancelled);
    if (cancelled) {
        result.outcome = CardStoreOutcome::Cancelled;
        return result;
    }
    if (days.isEmpty()) {
        ui::showMessage(QStringLiteral("Identični podaci su već uneseni u sustavu!"));
        result.outcome = CardStoreOutcome::NothingNew;
        return result;
    }

    QElapsedTimer timer;
    timer.start();
    struct DayChoice
    {
        QString state;
        int storedId;
    };
    QHash<int, DayChoice> chosen;
    for (const QString &row : days)
        chosen.insert(intOr(GetField(row, 1), 0), {GetField(row, 2), intOr(GetField(row, 3), 0)});
    QHash<QString, int> vehicleIds;
    for (const QString &entry : s.Registrations)
        if (!vehicleIds.contains(registrationOf(entry)))
            vehicleIds.insert(registrationOf(entry), vehicleIdOf(entry));
    const auto vehicleId = [&](const QString &registration) { return vehicleIds.value(registration, -1); };

    TDataModule1 &dm = *DataModule1;
    fb::Transaction &transaction = dm.IBTransaction1;
    fb::Statement generator(dm.DB, transaction);
    fb::Statement sql(dm.DB, transaction);
    fb::Statement audit(dm.DB, transaction);
    fb::Statement dayInsert(dm.DB, transaction);
    fb::Statement intervalInsert(dm.DB, transaction);
    fb::Statement dayDelete(dm.DB, transaction);
    fb::Statement intervalDelete(dm.DB, transaction);
    QList<int> dayIds;
    int entryId = -1;
    try {
        fb::WriteScope scope(transaction);
        entryId = nextId(generator, "GEN_UNOS_ID");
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
        int currentDay = 0; // 0: the lines belong to a day that is not stored
        for (const QString &line : s.LocalDays) {
            const QStringList f = line.split(kSep);
            if (f.value(0) == QLatin1String("0")) {
                currentDay = 0;
                const int day = intOr(f.value(1), 0);
                const auto it = chosen.constFind(day);
                if (it == chosen.constEnd() || (it->state != QLatin1String("1") && it->state != QLatin1String("2")))
                    continue;
                currentDay = nextId(generator, "GEN_DUNOS_ID");
                dayIds << currentDay;
                dayInsert.param(QStringLiteral("IDD")).setInteger(currentDay);
                dayInsert.param(QStringLiteral("IDU")).setInteger(entryId);
                dayInsert.param(QStringLiteral("DATUM")).setDayNumber(day);
                dayInsert.param(QStringLiteral("DKM")).setDouble(ReadFieldNumber(f.value(2)));
                static const char *const sums[] = {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"};
                for (int i = 0; i < 8; ++i)
                    dayInsert.param(QLatin1String(sums[i])).setInteger(intOr(f.value(3 + i), -1));
                dayInsert.param(QStringLiteral("GMT")).setInteger(intOr(f.value(11), -100));
                dayInsert.param(QStringLiteral("NOD")).setInteger(s.NightFrom);
                dayInsert.param(QStringLiteral("NDO")).setInteger(s.NightTo);
                dayInsert.execute();
                if (it->state == QLatin1String("2")) {
                    dayDelete.param(QStringLiteral("IDD")).setInteger(it->storedId);
                    dayDelete.execute();
                    intervalDelete.param(QStringLiteral("IDD")).setInteger(it->storedId);
                    intervalDelete.execute();
                }
            } else if (currentDay != 0 && f.size() >= 11) {
                const int scp = (f.at(6) == QLatin1String("1") ? 1 : 0) + (f.at(5) == QLatin1String("1") ? 2 : 0)
                                + (f.at(4) == QLatin1String("1") ? 4 : 0);
                intervalInsert.param(QStringLiteral("IDD")).setInteger(currentDay);
                intervalInsert.param(QStringLiteral("TOD")).setInteger(intOr(f.at(2), -1));
                intervalInsert.param(QStringLiteral("TDO")).setInteger(intOr(f.at(3), -1));
                intervalInsert.param(QStringLiteral("TAKT")).setInteger(intOr(f.at(1), -1));
                intervalInsert.param(QStringLiteral("IDV")).setInteger(vehicleId(f.at(9)));
                intervalInsert.param(QStringLiteral("SCP")).setInteger(scp);
                intervalInsert.param(QStringLiteral("DT1")).setDayNumber(ReadFieldNumber(f.at(7)));
                intervalInsert.param(QStringLiteral("DT2")).setDayNumber(ReadFieldNumber(f.at(8)));
                intervalInsert.param(QStringLiteral("IDVOZ")).setInteger(s.DriverId);
                intervalInsert.param(QStringLiteral("GMT")).setInteger(intOr(f.at(10), -100));
                intervalInsert.execute();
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
        scope.commit();
    } catch (const std::exception &error) {
        ui::showError(QStringLiteral("Pogreška prilikom pohrane podataka! Ništa nije pohranjeno.\r")
                      + errorText(error));
        result.outcome = CardStoreOutcome::Failed;
        return result;
    }
    result.outcome = CardStoreOutcome::Stored;
    result.entryId = entryId;
    emit changes().driverRecordsChanged(s.DriverId);
    result.dayIds = dayIds;

    if (!dayIds.isEmpty()) {
        try {
            fb::WriteScope scope(transaction);
            UpdateDayAggregates(sql, dayIds, DayAggregateColumns::WithoutOut);
            sql.close();
            scope.commit();
        } catch (const std::exception &error) {
            ui::showError(QStringLiteral("Podaci su pohranjeni, ali prva i zadnja minuta aktivnosti dana nisu "
                                         "izračunate!\r")
                          + errorText(error));
        }
    }
    result.elapsedMs = timer.elapsed();
    ui::showMessage(QStringLiteral("Podaci uspješno pohranjeni.\rTrajanje: ") + QString::number(result.elapsedMs)
                    + QStringLiteral(" ms"));

    if (options.moveFile) {
        const QFileInfo file(s.FileName);
        QDir folder = file.absoluteDir();
        const QString target = folder.filePath(QStringLiteral("Obradeno/") + file.fileName());
        if (folder.mkpath(QStringLiteral("Obradeno")) && QFile::rename(file.absoluteFilePath(), target))
            result.movedTo = target;
        else
            ui::showError(QStringLiteral("Datoteku nije moguće premjestiti u mapu \"Obradeno\":\r") + target);
    }
    return result;
}
