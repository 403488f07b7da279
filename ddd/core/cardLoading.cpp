// Reading a driver-card download into the import's state and its summary lines.
#include "ddd/core/cardImport.h"

#include "ddd/core/dddFunctions.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>

namespace {

constexpr int kDriverIdentificationSize = 143; // the bytes of a driver card's EF Identification that are read

// A card time of 0 seconds is a time the card never recorded: missing (0), as a missing EF is.
double timeRealOrMissing(double days)
{
    constexpr double kEpochDay = 25569; // 1.1.1970
    return days == kEpochDay ? 0 : days;
}

// A missing date (0) shows empty, never as 30.12.1899.
QString dateText(double days) { return days == 0 ? QString() : text::formatShortDate(text::daysToDate(days)); }

QString dateTimeText(double days)
{
    return days == 0 ? QString() : dateText(days) + QLatin1Char(' ') + text::formatTime(text::daysToTime(days));
}

QString cutRecordText(const CutRecord &cut)
{
    return QStringLiteral("Datoteka je oštećena (prekinuta)! Zapis \"%1\" (%2) počinje na bajtu %3 i treba imati "
                          "%4 bajtova, ali datoteka završava nakon %5 bajtova tog zapisa.\rPodaci nisu učitani.")
        .arg(cut.name, cut.fid)
        .arg(cut.start)
        .arg(cut.length)
        .arg(cut.present);
}

// "Ukupno vožnja": whole days as "N dana", then the rest as hh:mm.
QString drivingTotalText(int minutes)
{
    const int days = minutes / 1440;
    const QString d = days >= 1 ? QString::number(days) + QStringLiteral(" dana") : QString();
    return d + QLatin1Char(' ') + MinutesToHHMM(minutes % 1440);
}

// kartiva names its downloads "ORV_C_yyyyMMdd_HHmm_…" after the local time of the machine it ran on: that
// moment in UTC, read in the machine's own zone at that date (not the import's zone setting, which may differ),
// or 0 for any other name and for a moment after now (a machine's clock set wrong names no download).
double namedDownloadMoment(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("(?:^|_)ORV_C_(\\d{8})_(\\d{4})_"));
    const QRegularExpressionMatch match = pattern.match(QFileInfo(fileName).fileName());
    if (!match.hasMatch())
        return 0;
    const QDate date = QDate::fromString(match.captured(1), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(match.captured(2), QStringLiteral("HHmm"));
    if (!date.isValid() || !time.isValid())
        return 0;
    const QDateTime utc = QDateTime(date, time).toUTC(); // the machine's local time
    if (!utc.isValid() || utc > QDateTime::currentDateTimeUtc())
        return 0;
    return text::dayNumber(utc.date()) + utc.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

bool LoadCardFile(CardImport &s, const QString &fileName, const CardImportOptions &options)
{
    const int zone = s.Zone;
    const int nightFrom = s.NightFrom, nightTo = s.NightTo;
    s.clear();
    s.Zone = zone;
    s.NightFrom = nightFrom;
    s.NightTo = nightTo;
    s.FileName = fileName;
    const auto refuse = [&](const QString &text, bool error) {
        s.Messages.append({text, error});
        return false;
    };
    if (fileName.trimmed().isEmpty() || !QFileInfo::exists(fileName))
        return refuse(QStringLiteral("Datoteka ne postoji!"), false);
    try {
        s.FileBytes = LoadFileBytes(fileName);
    } catch (const DddFileError &error) {
        return refuse(QString::fromUtf8(error.what()), true);
    }
    QStringList index;
    if (IndexCardDownload(index, s.FileBytes) != kDriverCardType)
        return refuse(QStringLiteral("Ne radi se o zapisu s kartice vozača!"), false);
    // A file cut inside an EF would pass for one with fewer days or none: refused whole.
    if (const auto cut = FindCutRecord(index, s.FileBytes.size()))
        return refuse(cutRecordText(*cut), true);
    const auto identification = EfDataOf(index, s.FileBytes, QString::fromLatin1(kFidIdentification));
    DriverIdentification id;
    if (!identification) {
        return refuse(QStringLiteral("Datoteka ne sadrži podatke o kartici i vozaču (zapis \"EF Identification\" "
                                     "nedostaje)!\rPodaci nisu učitani."),
                      true);
    }
    if (!ParseDriverIdentification(*identification, id)) {
        return refuse(QStringLiteral("Podaci o kartici i vozaču su oštećeni: zapis \"EF Identification\" ima %1 "
                                     "bajtova, a treba ih imati najmanje %2.\rPodaci nisu učitani.")
                          .arg(identification->size())
                          .arg(kDriverIdentificationSize),
                      true);
    }
    s.CardNation = id.nation;
    s.CardNumber = id.cardNumber;
    s.CardAuthority = id.authority;
    s.CardIssueDate = timeRealOrMissing(id.issueDate);
    s.CardValidFrom = timeRealOrMissing(id.validFrom);
    s.CardExpiry = timeRealOrMissing(id.expiry);
    s.Surname = id.surname;
    s.FirstNames = id.firstNames;
    s.BirthDate = id.birthDate;
    s.Language = id.language;

    if (const auto download = EfDataOf(index, s.FileBytes, QString::fromLatin1(kFidCardDownload))) {
        double last = 0;
        if (ReadTimeReal(*download, last))
            s.LastDownload = timeRealOrMissing(last); // 0: never downloaded
    }
    DrivingLicenceInfo licence;
    const auto licenceData = EfDataOf(index, s.FileBytes, QString::fromLatin1(kFidDrivingLicenceInfo));
    if (licenceData && ParseDrivingLicenceInfo(*licenceData, licence)) {
        s.LicenceNumber = licence.licenceNumber;
        s.LicenceAuthority = licence.authority;
        s.LicenceNation = licence.nation;
    }

    s.Info << QStringLiteral("Prezime i ime:||") + s.Surname + QLatin1Char(' ') + s.FirstNames
           << QStringLiteral("Datum rođenja:||") + dateText(s.BirthDate) << QStringLiteral("Kartica:||") + s.CardNumber
           << QStringLiteral("Izdana:||") + (dateText(s.CardIssueDate) + QLatin1Char(' ') + s.CardAuthority).trimmed()
           << QStringLiteral("Vrijedi od-do:||")
                  + (s.CardValidFrom == 0 && s.CardExpiry == 0
                         ? QString()
                         : dateText(s.CardValidFrom) + QLatin1Char('-') + dateText(s.CardExpiry))
           << QStringLiteral("Zadnje preuzimanje:||") + dateTimeText(s.LastDownload)
           << QStringLiteral("Vozačka:||") + s.LicenceNumber << QStringLiteral("Izdana od:||") + s.LicenceAuthority;

    if (const auto vehicles = EfDataOf(index, s.FileBytes, QString::fromLatin1(kFidVehiclesUsed))) {
        if (ParseVehiclesUsed(*vehicles, s.VehiclesUsed) > 0)
            s.Info << QStringLiteral("Korištenje vozila:||") + QString::number(s.VehiclesUsed.size());
        // Registrations in letters the database holds, as the names are stored: a Cyrillic or Greek one
        // transliterated, so two of them never become the same "?" text. Everything after this (the local
        // days, the vehicles registered, the lookups) uses the stored form.
        for (QString &row : s.VehiclesUsed) {
            // The registration is everything before the last five fields (it may hold any character).
            const QStringList fields = row.split(QStringLiteral("||"));
            const QString registration = fields.mid(0, fields.size() - 5).join(QStringLiteral("||"));
            if (std::any_of(registration.cbegin(), registration.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
                row.replace(0, registration.size(), StoredCardText(registration));
        }
    }
    if (const auto activity = EfDataOf(index, s.FileBytes, QString::fromLatin1(kFidDriverActivityData))) {
        ActivityFindings findings;
        // The newest day holds activity only as far as the card's records reach.
        s.NamedDownload = namedDownloadMoment(fileName);
        const QList<double> downloadMoments{s.LastDownload, s.NamedDownload};
        s.DayCount = ParseDriverActivity(*activity, s.FirstActivityDay, s.LastActivityDay, s.VehiclesUsed, s.Totals,
                                         s.Days, &findings, &downloadMoments);
        s.RecordsEnd = findings.recordsEnd;
        s.DuplicateDays = findings.duplicateDays;
        s.VehicleUseEnds = findings.useEnds;
        s.Info << QString();
    }
    if (s.DayCount < 1) {
        s.Info << QStringLiteral("Nema evidentiranih aktivnosti!");
    } else {
        const qint64 driving = s.Totals.sums[3];
        const qint64 km = s.Totals.km;
        s.Info << QStringLiteral("Evidentirano aktivnosti:||") + QString::number(s.DayCount)
               << QStringLiteral("Aktivnosti - razdoblje (GMT0):||") + dateText(s.FirstActivityDay) + QLatin1Char('-')
                      + text::daysToDate(s.LastActivityDay).toString(QStringLiteral("dd.MM.yyyy"))
               << QStringLiteral("Ukupno kilometara:||") + FormatAmountZero(QString::number(km))
               << QStringLiteral("Ukupno vožnja:||") + drivingTotalText(static_cast<int>(driving));
        if (!s.DuplicateDays.isEmpty()) {
            QStringList dates;
            for (const QString &day : s.DuplicateDays)
                dates << dateText(ReadFieldNumber(day));
            s.Info << QStringLiteral("Dvostruki zapis dana:||") + dates.join(QStringLiteral(", "))
                          + QStringLiteral(" (uzet noviji zapis)");
        }
        if (driving > 0)
            s.Info << QStringLiteral("Prosjek km/h:||")
                          + FormatAmount(text::formatFloat(double(km) / (double(driving) / 60.0)));
        else
            s.Info << QStringLiteral("Prosjek km/h:||N/A (nema vožnji?)");
    }

    s.LocalDaysMs = BuildLocalDays(s, options.linkVehicles);
    // Every local day holds an interval.
    if (!s.LocalDays.empty() && !s.LocalDays.front().intervals.empty() && !s.LocalDays.back().intervals.empty()) {
        const LocalInterval &first = s.LocalDays.front().intervals.front();
        const LocalInterval &last = s.LocalDays.back().intervals.back();
        const auto at = [](double d) {
            return dateText(d) + QLatin1Char(' ') + text::formatShortTime(text::daysToTime(d));
        };
        s.Info << QStringLiteral("Aktivnosti - prva:||") + at(first.start)
               << QStringLiteral("Aktivnosti - zadnja:||") + at(last.end);
    }
    return true;
}
