/*
 * Builds a driver's register of working time: a row for each day of the period, padded to whole
 * weeks, with a sum row after each week. Loading packs a row's figures into one text of eight
 * fields, and the functions for cells, hints and print lines unpack that text again. Fields 1 to 7
 * are work, night, total and the four activity sums; field 8 is the note of a day or the excess of
 * a week. The night and work options decide which minutes go where, so they must be read before
 * loading.
 */
#include "reports/core/workingTimeRegister.h"

#include "dayrecords/core/activityNames.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/text/dayNumber.h"
#include "reports/core/attestationDays.h"
#include "reports/core/periodDays.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <cmath>
#include <map>

namespace reports {

namespace {

// Separates the fields of a row's values and of a print line alike.
const QString kSep = QStringLiteral("||");
constexpr int kWeekLimit = 48 * 60;

// One attestation, its bounds as day numbers. Without an end in the database hasEnd is false, and
// the bound "to" then carries no date.
struct Attested {
    double from = 0, to = 0;
    bool hasEnd = false;
    int kind = 0;
};

// Minutes of a field; signed, since the excess and a working time reduced by night work may be negative.
int fieldMinutes(const QString &values, int n)
{
    const QString field = GetField(values, n);
    bool ok = false;
    const int minutes = field.toInt(&ok);
    // Text that is not a whole number is read as a decimal and rounded to the nearest minute.
    return ok ? minutes : int(std::lround(ParseDecimal(field)));
}

// A day outside the period, added so that the first and last week have seven rows. It has a date
// but a placeholder instead of figures.
RegisterRow fillerRow(const QDate &day)
{
    RegisterRow row;
    row.Day = day;
    row.IsSunday = day.dayOfWeek() == 7;
    row.Values = QStringLiteral("---");
    return row;
}

bool nightCounts(int activity, const RegisterOptions &o)
{
    // This option overrides the two exclusions below: everything but activity 0 counts, whatever
    // they say.
    if (o.nightAllActivities)
        return activity != 0;
    switch (activity) {
    // Activity 3 always counts; 1 and 2 count unless excluded, and 0 and unknown codes never do.
    case 3:
        return true;
    case 1:
        return !o.nightNoAvailability;
    case 2:
        return !o.nightNoOtherWork;
    default:
        return false;
    }
}

} // namespace

QString RegisterSettingsSection() { return QStringLiteral("ERSatiForma2"); }

RegisterOptions ReadRegisterOptions()
{
    const QString section = RegisterSettingsSection();
    // A setting read as -1 is taken as missing and gets the given default; of the other values
    // just 1 means true.
    const auto flag = [&section](const char *key, bool missing) {
        const int value = ReadFormSetting(section, QLatin1String(key));
        return value == -1 ? missing : value == 1;
    };
    RegisterOptions o;
    o.nightFromDatabase = flag("BazaObracun", false);
    o.nightAllActivities = flag("SveUkljuci", true);
    o.nightNoAvailability = flag("SpremnostNe", false);
    o.nightNoOtherWork = flag("OstaliNe", false);
    o.workNoAvailability = flag("AllSpremnostNe", false);
    o.workNoOtherWork = flag("AllOstaliNe", false);
    const int from = ReadFormSetting(section, QStringLiteral("ERNOd"));
    const int to = ReadFormSetting(section, QStringLiteral("ERNDo"));
    // Minutes of the day, 0 to 1439. A missing value, read as -1, or one out of range falls back
    // to 22:00 (1320) or 06:00 (360), each bound on its own.
    o.nightFrom = from >= 0 && from < 1440 ? from : 22 * 60;
    o.nightTo = to >= 0 && to < 1440 ? to : 6 * 60;
    return o;
}

bool WriteRegisterOptions(const RegisterOptions &o, QString *errorText)
{
    const QString section = RegisterSettingsSection();
    // The keys must match those in ReadRegisterOptions, or a saved choice would come back as its
    // default.
    const std::pair<const char *, int> values[] = {{"BazaObracun", BoolToInt(o.nightFromDatabase)},
                                                   {"SveUkljuci", BoolToInt(o.nightAllActivities)},
                                                   {"SpremnostNe", BoolToInt(o.nightNoAvailability)},
                                                   {"OstaliNe", BoolToInt(o.nightNoOtherWork)},
                                                   {"AllSpremnostNe", BoolToInt(o.workNoAvailability)},
                                                   {"AllOstaliNe", BoolToInt(o.workNoOtherWork)},
                                                   {"ERNOd", o.nightFrom},
                                                   {"ERNDo", o.nightTo}};
    // Stops at the first failure, so the keys before it have already been written and those after
    // it are not tried.
    for (const auto &[key, value] : values)
        if (!WriteFormSetting(section, QLatin1String(key), value, errorText))
            return false;
    return true;
}

// Reads attestations, day sums and, if needed, intervals for the whole period at once, then fills
// the days from memory and lays them out in weeks. A database error discards the partial days and
// returns only the message; other exceptions pass through to the caller.
RegisterResult LoadRegister(TDataModule1 &module, int driverId, const QDate &from, const QDate &to,
                            const RegisterOptions &options, const std::function<void(int done, int total)> &progress)
{
    RegisterResult result;
    std::vector<RegisterRow> days;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        RegisterRow row;
        row.Day = day;
        row.IsSunday = day.dayOfWeek() == 7;
        days.push_back(row);
    }
    if (!days.empty()) {
        try {
            module.Read.ensureStarted();
            std::vector<Attested> attested;
            {
                fb::Statement q(module.DB, module.Read);
                // Takes attestations that overlap the period, including those without an end. The
                // order by start and id settles which one a day gets when several cover it.
                q.setSql(QStringLiteral("SELECT RAZOD,RAZDO,TIP FROM AKTPOTVRDA WHERE IDVOZ=:IDDJ AND MODEL=0"
                                        " AND CAST(RAZOD AS DATE)<=:D2"
                                        " AND (RAZDO IS NULL OR CAST(RAZDO AS DATE)>=:D1) ORDER BY RAZOD,IDP"));
                q.param(QStringLiteral("IDDJ")).setInteger(driverId);
                q.param(QStringLiteral("D1")).setDate(from);
                q.param(QStringLiteral("D2")).setDate(to);
                for (q.execute(); !q.eof(); q.next())
                    attested.push_back({q.field(0).asDayNumber(), q.field(1).asDayNumber(), !q.field(1).isNull(),
                                        q.field(2).asInteger()});
            }
            // The driver's day rows of the period, each counted on its day (a row whose date carries a time of day
            // belongs to none): two reads of the period from the driver's entries, not two for every day.
            struct DayRead {
                int s[4] = {0, 0, 0, 0};
                int night = 0, nightOfIntervals = 0;
                bool any = false;
                QStringList notes;
            };
            // Keyed by whole day number, the same numbering text::dayNumber gives for a row's date
            // below.
            std::map<int, DayRead> read;
            const auto bindPeriod = [&](fb::Statement &q) {
                q.param(QStringLiteral("IDDJ")).setInteger(driverId);
                q.param(QStringLiteral("D1")).setDateTime(QDateTime(from, QTime(0, 0)));
                // The end is exclusive, midnight after the last day: a period up to the 7th binds
                // the 8th at 00:00.
                q.param(QStringLiteral("D2END")).setDateTime(QDateTime(to.addDays(1), QTime(0, 0)));
            };
            const QString ofThePeriod = QStringLiteral(" WHERE UNOS.IDVOZAC=:IDDJ AND DUNOS.DATUM>=:D1"
                                                       " AND DUNOS.DATUM<:D2END"
                                                       " AND DUNOS.DATUM=CAST(DUNOS.DATUM AS DATE)");
            {
                fb::Statement sums(module.DB, module.Read);
                sums.setSql(QStringLiteral("SELECT DUNOS.DATUM,S1,S2,S3,S4,S5,NAP FROM UNOS"
                                           " JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS")
                            + ofThePeriod);
                bindPeriod(sums);
                for (sums.execute(); !sums.eof(); sums.next()) {
                    DayRead &day = read[int(std::floor(sums.field(0).asDayNumber()))];
                    // Records that the day has a day row; without one its night minutes are taken
                    // as 0.
                    day.any = true;
                    for (int i = 0; i < 4; ++i)
                        day.s[i] += sums.field(1 + i).asInteger();
                    day.night += sums.field(5).asInteger();
                    const QString note = sums.field(6).asString();
                    if (!note.trimmed().isEmpty())
                        day.notes << note;
                }
            }
            // Night minutes either come ready from S5 or are worked out from the intervals. The
            // intervals need a query of their own, since joining them to the first would repeat a
            // day's S1 to S5 for each interval and multiply the sums.
            if (!options.nightFromDatabase) {
                fb::Statement night(module.DB, module.Read);
                night.setSql(QStringLiteral("SELECT DUNOS.DATUM,TOD,TDO,TAKT FROM UNOS"
                                            " JOIN DUNOS ON DUNOS.IDUNOS=UNOS.IDUNOS"
                                            " LEFT JOIN SATIUNOS ON SATIUNOS.IDDUNOS=DUNOS.IDD")
                             + ofThePeriod);
                bindPeriod(night);
                for (night.execute(); !night.eof(); night.next())
                    if (nightCounts(night.field(3).asInteger(), options))
                        read[int(std::floor(night.field(0).asDayNumber()))].nightOfIntervals += OverlapMinutes(
                            night.field(1).asInteger(), night.field(2).asInteger(), options.nightFrom, options.nightTo);
            }
            int done = 0;
            for (RegisterRow &row : days) {
                // Called before each day is filled and counting from 0, so 31 days report 0 of 31
                // up to 30 of 31. The total itself is never reported as done.
                if (progress)
                    progress(done++, int(days.size()));
                const int dayNumber = text::dayNumber(row.Day);
                // Looked up with count first, because indexing alone would insert an empty entry
                // for each day without data.
                const DayRead day = read.count(dayNumber) ? read[dayNumber] : DayRead();
                const int *s = day.s;
                const int nightMinutes = !day.any ? 0 : (options.nightFromDatabase ? day.night : day.nightOfIntervals);
                const QStringList &notes = day.notes;
                // Comes before the test for empty days, so a day with no recorded minutes still
                // gets its attestation. The first match wins.
                for (const Attested &a : attested) {
                    if (AttestationCoversDay(a.from, a.to, a.hasEnd, dayNumber)) {
                        row.AttestationTip = a.kind;
                        break;
                    }
                }
                // Values stays empty for a day without any minutes, and the hint shows such a day
                // as not worked.
                if (s[0] == 0 && s[1] == 0 && s[2] == 0 && s[3] == 0 && nightMinutes == 0)
                    continue;
                // Night minutes are taken out of work and added back in the total. With 60, 120
                // and 480 minutes of activities 1, 2 and 3 and 90 at night, work is 660 - 90 = 570
                // and the total 660. If activities 1 and 2 are left out of work but count as
                // night, work can fall below 0, which is why fields are read as signed.
                const int work = s[3] + (options.workNoAvailability ? 0 : s[1]) + (options.workNoOtherWork ? 0 : s[2])
                                 - nightMinutes;
                // The order of the fields is a contract: the week sums, the cell texts and the
                // print lines all read them by number, counted from 1.
                row.Values =
                    QStringList{
                        QString::number(work), QString::number(nightMinutes), QString::number(work + nightMinutes),
                        QString::number(s[0]), QString::number(s[1]),         QString::number(s[2]),
                        QString::number(s[3]), notes.join(QLatin1Char(' '))}
                        .join(kSep);
            }
        } catch (const fb::Error &e) {
            result.ok = false;
            result.message = QStringLiteral("Evidencija radnog vremena nije učitana: ") + e.message();
            return result;
        }
    }
    std::vector<RegisterRow> rows;
    // Monday is 1, so a period starting on a Wednesday gets two filler rows before it, Monday
    // first.
    for (int i = from.dayOfWeek() - 1; i >= 1; --i)
        rows.push_back(fillerRow(from.addDays(-i)));
    rows.insert(rows.end(), days.begin(), days.end());
    // Completes the last week up to Sunday: a period ending on a Friday gets two rows.
    for (int i = 1; i <= 7 - to.dayOfWeek(); ++i)
        rows.push_back(fillerRow(to.addDays(i)));
    const size_t weeks = rows.size() / 7;
    // The rows now start on a Monday, so each block of seven is a calendar week.
    for (size_t k = 0; k < weeks; ++k) {
        int sums[7] = {0, 0, 0, 0, 0, 0, 0};
        for (size_t i = 0; i < 7; ++i)
            for (int f = 0; f < 7; ++f)
                sums[f] += fieldMinutes(rows[k * 7 + i].Values, f + 1);
        QStringList values;
        for (int f = 0; f < 7; ++f)
            values << QString::number(sums[f]);
        // The eighth field of a week is its total less 48 hours (2880 minutes): a total of 3000
        // gives 120, one of 2700 gives -180.
        values << QString::number(sums[2] - kWeekLimit);
        RegisterRow week;
        week.IsWeek = 1;
        week.Values = values.join(kSep);
        // The week's seven rows go first, then their sum row, so the sums stand at every eighth
        // place of the result.
        result.rows.insert(result.rows.end(), rows.begin() + long(k * 7), rows.begin() + long(k * 7 + 7));
        result.rows.push_back(week);
    }
    // Keeps any rows beyond the last full week, without a sum row.
    result.rows.insert(result.rows.end(), rows.begin() + long(weeks * 7), rows.end());
    // Counts the day rows with the fillers but without the week sums.
    result.dayCount = int(rows.size());
    return result;
}

QString RegisterWeekdayName(const QDate &day) { return WeekdayShortName(day.dayOfWeek()); }

// The sign is set apart first, because dividing a negative number would put it into both parts:
// -75 gives "-01:15". Hours do not wrap at 24, so 3000 gives "50:00".
QString RegisterDuration(int minutes)
{
    const int m = std::abs(minutes);
    return (minutes < 0 ? QStringLiteral("-") : QString())
           + QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

namespace {

QString excessOf(const RegisterRow &row) { return RegisterDuration(fieldMinutes(row.Values, 8)); }

QString attestedNotes(const RegisterRow &row)
{
    // The day's own notes follow the attestation's kind in square brackets; blank notes leave the
    // brackets out.
    const QString notes = row.Values.isEmpty() ? QString() : GetField(row.Values, 8);
    QString text = QStringLiteral("Potvrda - ") + AttestationKindName(row.AttestationTip);
    if (!notes.trimmed().isEmpty())
        text += QStringLiteral(" [") + notes + QLatin1Char(']');
    return text;
}

} // namespace

// Gives the text for one cell and an empty string where the column has none. Week rows have no
// date, so their day column shows a caption instead.
QString RegisterCellText(const RegisterRow &row, int column)
{
    if (column == ColumnDay)
        return row.IsWeek ? QStringLiteral("Tjedan ukupno") : row.Day.toString(QStringLiteral("dd.MM.yyyy"));
    if (column >= ColumnWork && column <= ColumnTotal) {
        if (row.isFiller())
            return QString();
        // The column number is used directly as the field number, so the columns from ColumnWork
        // to ColumnTotal must keep the numbers of the work, night and total fields.
        return RegisterDuration(fieldMinutes(row.Values, column));
    }
    if (column != ColumnNotes || row.isFiller())
        return QString();
    if (row.IsWeek)
        return fieldMinutes(row.Values, 8) > 0 ? QStringLiteral("Višak (iznad 48 sati): ") + excessOf(row)
                                               : QStringLiteral("manje od 48 sati tjedno");
    // A tip of 0 or more means the day is covered by an attestation, whose kind then leads the
    // text.
    if (row.AttestationTip >= 0)
        return attestedNotes(row);
    return row.Values.isEmpty() ? QString() : GetField(row.Values, 8);
}

// Judges by whether Values is empty, not by the amount of work: LoadRegister fills it as soon as a
// day has any minutes.
QString RegisterRowHint(const RegisterRow &row)
{
    QString hint = row.Values.isEmpty() ? QStringLiteral("Nije radio") : QStringLiteral("Radio");
    if (row.IsSunday && !row.IsWeek)
        hint += QStringLiteral("\nNedjelja!");
    return hint;
}

// Makes one line per row, reusing the cell texts so that print and window show the same times. Day
// lines have six fields: date, weekday, work, night, total and note.
QStringList RegisterPrintLines(const std::vector<RegisterRow> &rows)
{
    QStringList lines;
    for (const RegisterRow &row : rows) {
        const QString times = RegisterCellText(row, ColumnWork) + kSep + RegisterCellText(row, ColumnNight) + kSep
                              + RegisterCellText(row, ColumnTotal);
        if (row.IsWeek) {
            const int excess = fieldMinutes(row.Values, 8);
            // The blank second field stands where day lines have the weekday, which keeps the
            // times of the week in the same columns.
            lines << QStringLiteral("UKUPNO (tjedno)|| ") + kSep + times
                         + (excess >= 0 ? QStringLiteral("|| Višak (iznad 48 sati): ") + excessOf(row)
                                        : QStringLiteral("|| "));
            continue;
        }
        const QString day = row.Day.toString(QStringLiteral("dd.MM.yyyy")) + kSep + RegisterWeekdayName(row.Day);
        if (row.isFiller())
            lines << day + QStringLiteral("||----");
        else if (row.AttestationTip >= 0)
            lines << day + kSep + times + kSep + attestedNotes(row);
        else
            lines << day + kSep + times + kSep + (row.Values.isEmpty() ? QString() : GetField(row.Values, 8));
    }
    return lines;
}

} // namespace reports
