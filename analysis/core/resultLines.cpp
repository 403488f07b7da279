/*
 * Writes, filters and reads back the text lines that carry the findings of an analysis. A line is
 * a row of fields parted by "||": a result starts with its code, a header with HHH, followed by
 * the section title and the number of lines below it. Two tables drive the rest: kSections gives
 * titles and generations, kCodes gives each code its section, its texts and the meaning of its day
 * field. Stages build lines with ResultLine and gather them with AppendSection; KeepLinesOfPeriod
 * then cuts the output to the period and recounts the headers. The remaining functions turn single
 * lines into display texts.
 */
#include "analysis/core/resultLines.h"

#include "analysis/core/dayClock.h"
#include "analysis/core/minuteArithmetic.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>
#include <array>
#include <vector>

namespace analysis {

namespace {

// Field positions depend on this mark, so free text passes through cleanText before it goes into a
// result line.
const QString kSeparator = QStringLiteral("||");
// Stands in field 1, where a result line has its numeric code; that tells the two kinds of line
// apart.
const QString kHeaderMarker = QStringLiteral("HHH");

// One section of the output: its title, and whether it belongs to the first generation, the 2015
// one or both.
struct SectionInfo {
    Section section;
    const char16_t *title;
    bool first;
    bool y2015;
};

// sectionInfo indexes this table with the enum value, so the rows must stand in the order of
// Section. A row out of place would give a section the title and generations of another.
constexpr std::array<SectionInfo, 14> kSections{{
    {Section::DailyDrivingV0, u"DNEVNO VRIJEME VOŽNJE v0", true, false},
    {Section::DailyDrivingV1, u"DNEVNO VRIJEME VOŽNJE v1", true, false},
    {Section::DailyDrivingV2, u"DNEVNO VRIJEME VOŽNJE v2", true, true},
    {Section::DailyDriving, u"DNEVNO VRIJEME VOŽNJE", true, true},
    {Section::DailyRestV0, u"DNEVNI ODMOR v0", true, false},
    {Section::DailyRestV1, u"DNEVNI ODMOR v1", true, false},
    {Section::DailyRest, u"DNEVNI ODMOR", true, true},
    {Section::Breaks, u"PREKIDI VOŽNJE", true, true},
    {Section::DailyWorkFirst, u"DNEVNI RAD (obračunski dani)", true, false},
    {Section::DailyWork2015, u"DNEVNI RAD/RADNO VRIJEME (obračunski dani)", false, true},
    {Section::NightWork, u"NOĆNI RAD/RADNO VRIJEME", false, true},
    {Section::WeeklyDriving, u"TJEDNO VRIJEME VOŽNJE", true, true},
    {Section::WeeklyWork, u"TJEDNI RAD", true, true},
    {Section::WeeklyRest, u"TJEDNI ODMOR", true, true},
}};

const SectionInfo &sectionInfo(Section section) { return kSections[size_t(section)]; }

// Texts shared by several codes.
constexpr const char16_t *kContinuousDriving = u"Neprekidno vrijeme voznje vece od 4.5h";
constexpr const char16_t *kDrivingUsedTwice = u"Dnevno ukupno vrijeme vožnje 9-10h, iskoristeno 2x tjedno";
// The %1 is the count that DailyDrivingAllowedText puts in: 1 gives "1/2 tjedno".
constexpr const char16_t *kDrivingAllowed = u"Dnevno ukupno vrijeme vožnje 9-10h, %1/2 tjedno - DOZVOLJENO";
constexpr const char16_t *kDrivingOver10 = u"Dnevno ukupno vrijeme vožnje veće od 10h";
constexpr const char16_t *kRestUnder9 = u"Prekratki neprekidni dnevni odmor - kraći od 9h";
constexpr const char16_t *kRestReducedUsed =
    u"Prekratki neprekidni dnevni odmor - već iskorištena 3 skraćena dnevna odmora u tjednu";
constexpr const char16_t *kRestSplit12 =
    u"Prekratki neprekidni dnevni odmor - najdulji neprekidni kraći od 11h, dva neprekidna (drugi kraći od 12h)";
constexpr const char16_t *kRestSplit9 =
    u"Prekratki neprekidni dnevni odmor - najdulji neprekidni kraći od 11h, dva neprekidna (drugi kraći od 9h)";
constexpr const char16_t *kRestIrregular =
    u"Nepravilni dnevni odmor (12h ili više u dva neprekinuta odmora - jedan mora biti min 9h, drugi min 3h)";
constexpr const char16_t *kRestReducedAllowed = u"Skraćeni dnevni odmor - DOZVOLJENO - %1/3 u tjednu";

using D = ResultDay;
using S = Section;

// The D value of a row decides how KeepLinesOfPeriod compares the day field with the period, so a
// wrong one keeps or drops lines wrongly. The last column is the other text, nullptr where the
// code has none. Codes must be unique, as FindResultCode stops at the first match.
constexpr ResultCodeInfo kCodes[] = {
    {100, true, false, S::DailyDrivingV0, D::CalendarDay, kContinuousDriving, nullptr},
    {110, true, false, S::DailyDrivingV0, D::CalendarDay, kDrivingUsedTwice, nullptr},
    {111, true, false, S::DailyDrivingV0, D::CalendarDay, kDrivingAllowed, nullptr},
    {112, true, false, S::DailyDrivingV0, D::CalendarDay, kDrivingOver10, nullptr},
    {200, true, false, S::DailyRestV0, D::CalendarDay, kRestUnder9, nullptr},
    {201, true, false, S::DailyRestV0, D::CalendarDay, kRestReducedUsed, nullptr},
    {202, true, false, S::DailyRestV0, D::CalendarDay, kRestSplit12, nullptr},
    {203, true, false, S::DailyRestV0, D::CalendarDay, kRestIrregular, nullptr},
    {300, true, true, S::Breaks, D::DayOfMoment, u"Manje od 45 minuta prekida unutar 4.5h vožnje",
     u"Manje od 45 minuta prekida unutar 4.5h vožnje - pogrešna raspodjela prekida"},
    {301, true, true, S::Breaks, D::DayOfMoment,
     u"Prekidi vožnje unutar 4.5h vožnje - pogrešna raspodjela i prekratki prekidi",
     u"Prekidi vožnje unutar 4.5h vožnje - pogrešna raspodjela prekida"},
    {351, true, true, S::Breaks, D::DayOfMoment, u"Prekidi vožnje unutar 4.5h vožnje - blok iznad 45min - ispravno",
     u"Prekidi vožnje unutar 4.5h vožnje - ispravna raspodjela prekida"},
    {400, true, true, S::DailyDriving, D::AccountingDay, kContinuousDriving, nullptr},
    {410, true, true, S::DailyDriving, D::AccountingDay, kDrivingUsedTwice, nullptr},
    {411, true, true, S::DailyDriving, D::AccountingDay, kDrivingAllowed, nullptr},
    {412, true, true, S::DailyDriving, D::AccountingDay, kDrivingOver10, nullptr},
    {500, true, true, S::DailyRest, D::AccountingDay, kRestUnder9, nullptr},
    {501, true, true, S::DailyRest, D::AccountingDay, kRestReducedUsed, nullptr},
    {502, true, true, S::DailyRest, D::AccountingDay, kRestSplit9, kRestSplit12},
    {503, true, true, S::DailyRest, D::AccountingDay, kRestIrregular, nullptr},
    {521, true, true, S::DailyRest, D::AccountingDay, kRestReducedAllowed, nullptr},
    {550, true, true, S::DailyRest, D::AccountingDay, kRestUnder9, nullptr},
    {551, true, true, S::DailyRest, D::AccountingDay, kRestReducedUsed, nullptr},
    {552, true, true, S::DailyRest, D::AccountingDay, kRestSplit9, nullptr},
    {553, true, true, S::DailyRest, D::AccountingDay, kRestIrregular, nullptr},
    {571, true, true, S::DailyRest, D::AccountingDay, kRestReducedAllowed, kRestSplit9},
    {600, true, true, S::DailyWorkFirst, D::DayOfMoment, u"Manje od 30 minuta odmora unutar 6-9h rada", nullptr},
    {601, true, true, S::DailyWorkFirst, D::DayOfMoment, u"Manje od 45 minuta odmora u više od 9h rada", nullptr},
    {660, false, true, S::NightWork, D::PeriodDay,
     u"Noćni rad - radno vrijeme dulje od 10 sati unutar 24-satnog razdoblja (od %1 do %2)", nullptr},
    {661, false, true, S::NightWork, D::PeriodDay,
     u"Noćni rad - obračunato radno vrijeme dulje od 10 sati unutar 24-satnog razdoblja (ukupno %1)", nullptr},
    {800, true, true, S::WeeklyDriving, D::LastDayOfWeek, u"Vise od 56 sati voznje u tjednu", nullptr},
    {801, true, true, S::WeeklyDriving, D::LastDayOfWeek, u"Dvostruki tjedan vise od 90 sati voznje", nullptr},
    {810, true, true, S::WeeklyWork, D::LastDayOfWeek, u"Vise od 60 radnih sati u tjednu", nullptr},
    {820, true, true, S::WeeklyWork, D::LastDayOfWeek, u"Prosjek vise od 48 radnih sati u zadnjih %1 tjedana", nullptr},
    {901, true, true, S::WeeklyRest, D::MondayOfWeek,
     u"U tjednu nema redovitog ni skraćenog tjednog odmora (manje od 24 sata!)",
     u"Tjedni odmor nije započeo unutar šest 24-satnih razdoblja od kraja prethodnog tjednog odmora"},
    {902, true, true, S::WeeklyRest, D::MondayOfWeek, u"Skraćeni tjedni odmor (24-45 sati) - OBAVIJEST", nullptr},
    {903, true, true, S::WeeklyRest, D::MondayOfCompensatingWeek,
     u"Nadoknađeni skraćeni tjedni odmor (24-45 sati) - OBAVIJEST", nullptr},
    {910, true, true, S::WeeklyRest, D::MondayOfWeek,
     u"U dva uzastopna tjedna (aktualni i prethodni) nema 2 redovita ili jedan redoviti i jedan skraćeni", nullptr},
    {920, true, true, S::WeeklyRest, D::MondayOfWeek, u"Skraćeni odmor nije nadoknađen u roku tri tjedna", nullptr},
    {1400, true, false, S::DailyDrivingV1, D::DayOfMoment, u"Neprekidno vrijeme vožnje veće od 4.5h", nullptr},
    {1420, true, false, S::DailyDrivingV1, D::DayOfMoment, u"Više od 9h vožnje u obračunskom danu", nullptr},
};

// Only for codes that have a row in kCodes: the pointer is used without a check. Removing row 411,
// 521, 660, 661 or 820 would break the text functions that call this.
QString codeText(int code) { return QString::fromUtf16(FindResultCode(code)->text); }

// Fields 1 to 3 as GetField reads them (a line with fewer fields repeats its last one), without splitting the
// rest: the period filter reads every line of a run.
std::array<QStringView, 3> leadingFields(const QString &line)
{
    // The views point into the line's own characters, so they are valid only while the line lives
    // unchanged.
    std::array<QStringView, 3> fields;
    const QStringView view(line);
    qsizetype start = 0;
    for (QStringView &field : fields) {
        // Without a further separator start stays where it is, and the later fields read the same
        // rest again: "411||45000" gives 411, 45000 and 45000.
        const qsizetype end = view.indexOf(kSeparator, start);
        field = end < 0 ? view.mid(start) : view.mid(start, end - start);
        if (end >= 0)
            start = end + kSeparator.size();
    }
    return fields;
}

// Empty or non-numeric text reads as 0, so a caller cannot tell it from a real 0.
qint64 numberOrZero(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

QString cleanText(const QString &text)
{
    if (!text.contains(kSeparator))
        return text;
    QString clean = text;
    // One pass is not enough: "a||||b" becomes "a||b", which still holds a separator, and only the
    // second pass gives "a|b". Each pass shortens the text, so the loop ends.
    while (clean.contains(kSeparator))
        clean.replace(kSeparator, QStringLiteral("|"));
    return clean;
}

// The five fields every result line begins with: code, day, moment, text and minutes. Only the
// text needs cleaning, since the others are numbers.
QString resultHead(int code, qint64 day, qint64 moment, const QString &text, qint64 minutes)
{
    return QString::number(code) + kSeparator + QString::number(day) + kSeparator + QString::number(moment) + kSeparator
           + cleanText(text) + kSeparator + QString::number(minutes);
}

} // namespace

QString SectionTitle(Section section) { return QString::fromUtf16(sectionInfo(section).title); }

bool SectionOfFirst(Section section) { return sectionInfo(section).first; }

bool SectionOf2015(Section section) { return sectionInfo(section).y2015; }

QString HeaderLine(const QString &title, int count)
{
    return kHeaderMarker + kSeparator + title + kSeparator + QString::number(count);
}

QString HeaderLine(Section section, int count) { return HeaderLine(SectionTitle(section), count); }

// A header with count 0. That count is how KeepLinesOfPeriod recognises it and drops it from its
// input.
QString NoFindingsLine() { return HeaderLine(QStringLiteral("NISU PRONAĐENI PREKRŠAJI"), 0); }

// A section without lines gets no header either, so a header written here has a count of at least
// 1.
void AppendSection(QStringList &output, Section section, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    output.append(HeaderLine(section, int(lines.size())));
    output.append(lines);
}

// Copies the lines that belong to the period, drops headers left without lines, and then recounts
// the others. The output is replaced only at the end, as both steps work on the separate list
// kept.
void KeepLinesOfPeriod(QStringList &output, int firstDay, int lastDay)
{
    // The moments (the start of the week judged) of the reductions kept: a compensation carries its reduction's.
    std::vector<qint64> reductions;
    // Not a pure test: keeping a 902 or 910 line also records its moment. Lines must therefore be
    // asked in output order, with a reduction ahead of the 903 line that compensates it.
    auto inPeriod = [&](const QString &line) {
        const std::array<QStringView, 3> fields = leadingFields(line);
        bool ok = false;
        const int code = fields[0].toInt(&ok);
        const ResultCodeInfo *info = ok ? FindResultCode(code) : nullptr;
        const qint64 day = fields[1].toLongLong();
        const qint64 moment = fields[2].toLongLong();
        // A code without a row in the table is judged by its plain day.
        if (!info)
            return day >= firstDay && day <= lastDay;
        switch (info->day) {
        case ResultDay::LastDayOfWeek:
        case ResultDay::MondayOfWeek: {
            // Any day of the week leads to the same Monday: 45000 is a Wednesday, so the Monday is
            // 45000 - 2 = 44998.
            const qint64 monday = day - (dayOfWeek(day) - 1);
            // The week is kept when it shares at least one day with the period. Week 44998 to
            // 45004 stays for a period starting on 45003, although a day field of 45000 lies
            // before it.
            const bool kept = monday <= lastDay && monday + 6 >= firstDay;
            if (kept && (code == 902 || code == 910))
                reductions.push_back(moment);
            return kept;
        }
        case ResultDay::MondayOfCompensatingWeek:
            // A compensation follows its reduction and not its own week: it stays when the
            // reduction was kept, even if the compensating week lies outside the period, and goes
            // when the reduction went.
            return std::find(reductions.begin(), reductions.end(), moment) != reductions.end();
        default:
            return day >= firstDay && day <= lastDay;
        }
    };
    QStringList kept;
    kept.reserve(output.size());
    qsizetype header = -1; // the header of the section being copied in kept
    for (const QString &line : std::as_const(output)) {
        if (IsHeaderLine(line)) {
            if (ReadHeaderLine(line).count <= 0)
                continue; // the line of an output without findings
            // The previous header is still the last line copied, so none of its lines survived. It
            // must go before the new header is appended, or it could no longer be found by this
            // test.
            if (header >= 0 && header == kept.size() - 1)
                kept.removeLast();
            header = kept.size();
            kept.append(line);
        } else if (inPeriod(line)) {
            kept.append(line);
        }
    }
    // The same test for the last section, which has no header after it to trigger the one in the
    // loop.
    if (header >= 0 && header == kept.size() - 1)
        kept.removeLast();
    // The counts of the sections as they are left.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (!IsHeaderLine(kept[i]))
            continue;
        // Counts up to the next header or the end: a header at 0 and the next one at 4 give 4 - 0
        // - 1 = 3 lines.
        qsizetype end = i + 1;
        while (end < kept.size() && !IsHeaderLine(kept[end]))
            ++end;
        kept[i] = HeaderLine(ReadHeaderLine(kept[i]).title, int(end - i - 1));
    }
    // The output is never left empty; with nothing kept it holds the single line for no findings.
    if (kept.isEmpty())
        kept.append(NoFindingsLine());
    output = std::move(kept);
}

// The further values become fields 6, 7 and so on, in the order given.
QString ResultLine(int code, qint64 day, qint64 moment, const QString &text, qint64 minutes,
                   std::initializer_list<qint64> further)
{
    QString line = resultHead(code, day, moment, text, minutes);
    for (qint64 value : further)
        line += kSeparator + QString::number(value);
    return line;
}

// As the overload for numbers, but the further values are texts and are cleaned like the main
// text.
QString ResultLine(int code, qint64 day, qint64 moment, const QString &text, qint64 minutes, const QStringList &further)
{
    QString line = resultHead(code, day, moment, text, minutes);
    for (const QString &value : further)
        line += kSeparator + cleanText(value);
    return line;
}

bool IsHeaderLine(const QString &line) { return GetField(line, 1) == kHeaderMarker; }

HeaderFields ReadHeaderLine(const QString &line)
{
    return HeaderFields{GetField(line, 2), int(numberOrZero(GetField(line, 3)))};
}

// Gives -1 when field 1 is no number, which includes every header line; no row of kCodes has that
// code.
int ResultCode(const QString &line)
{
    bool ok = false;
    const int code = GetField(line, 1).toInt(&ok);
    return ok ? code : -1;
}

ResultFields ReadResultLine(const QString &line)
{
    ResultFields fields;
    // Splitting gives at least one part even for an empty line, so the index below never goes
    // under 0.
    const QStringList parts = line.split(kSeparator);
    // As GetField: a line with fewer fields repeats its last one.
    auto field = [&parts](qsizetype n) { return parts[std::min(n, parts.size()) - 1]; };
    bool ok = false;
    const int code = field(1).toInt(&ok);
    fields.code = ok ? code : -1;
    fields.day = numberOrZero(field(2));
    fields.moment = numberOrZero(field(3));
    fields.text = field(4);
    fields.minutes = numberOrZero(field(5));
    // Index 5 is field 6, the first after the common head; a shorter line leaves the list empty
    // instead of repeating its last field.
    if (parts.size() > 5)
        fields.further = parts.mid(5);
    return fields;
}

// Whole ranges count, not only the codes of the table: 904 is information although it has no row
// there.
bool IsInformationCode(int code)
{
    return (code >= 350 && code <= 399) || (code >= 550 && code <= 599) || (code >= 902 && code <= 905);
}

bool IsInformationRow(const QString &line) { return !IsHeaderLine(line) && IsInformationCode(ResultCode(line)); }

// Gives null for an unknown code. Otherwise the pointer leads into the constant table, so it stays
// valid and the caller owns nothing.
const ResultCodeInfo *FindResultCode(int code)
{
    for (const ResultCodeInfo &info : kCodes)
        if (info.code == code)
            return &info;
    return nullptr;
}

std::span<const ResultCodeInfo> ResultCodes() { return kCodes; }

QString ResultCodeText(int code, bool other)
{
    const ResultCodeInfo *info = FindResultCode(code);
    if (!info)
        return QString();
    // There is no fallback to the main text: 502 has another text, while 500 asked for it gives an
    // empty string.
    const char16_t *text = other ? info->otherText : info->text;
    return text ? QString::fromUtf16(text) : QString();
}

QString DailyDrivingAllowedText(int count) { return codeText(411).arg(count); }

QString ReducedDailyRestAllowedText(int count) { return codeText(521).arg(count); }

QString WeeklyAverageText(int weeks) { return codeText(820).arg(weeks); }

// Both values are clock minutes of the day, filled into %1 and %2; NightWorkTotalText below takes
// a length instead.
QString NightWorkSpanText(int startMinute, int endMinute)
{
    return codeText(660).arg(MinutesToHHMM(startMinute), MinutesToHHMM(endMinute));
}

QString NightWorkTotalText(int minutes) { return codeText(661).arg(MinutesToHHMM(minutes)); }

// This suffix and those after it begin with a space, so they can be added straight to a result
// text.
QString FreeDayAfterReturnQuestionSuffix() { return QStringLiteral(" - OK? (slobodni dan nakon povratka!)"); }

QString FreeDayAfterReturnSuffix() { return QStringLiteral(" - OK (slobodni dan nakon povratka!)"); }

QString NoNextDayDataSuffix() { return QStringLiteral(" (nema podataka o sljedećem danu)"); }

QString FreeNextDaySuffix() { return QStringLiteral(" (slobodan sljedeći dan)"); }

QString ContinuedNextDaySuffix(int minutes)
{
    return QStringLiteral(" - OK (nastavak sljedeći dan - ukupno ") + MinutesToHHMM(minutes) + u')';
}

QString CrewRestOver9Suffix() { return QStringLiteral(" - OK (posada - odmor >9h)"); }

QString CrewRestAtLeast9Suffix() { return QStringLiteral(" - OK (posada - odmor >=9h)"); }

QString ResultDayText(const QString &line) { return dayText(numberOrZero(GetField(line, 2))); }

QString ResultMomentText(const QString &line, const DayClock &days)
{
    const qint64 moment = numberOrZero(GetField(line, 3));
    // A moment of 0, which is also what an unreadable field reads as, is shown as nothing.
    if (moment == 0)
        return QString();
    return days.momentText(moment);
}

// What the fields from 5 on mean depends on the code, so the code is settled first and the plain
// duration is the last case.
QString ResultDetailText(const QString &line, ResultView view)
{
    const int code = ResultCode(line);
    auto minutesOf = [&](int n) { return MinutesToHHMM(int(numberOrZero(GetField(line, n)))); };
    // Break lines hold a length in field 5 and a text in field 6, which is shown as it stands.
    if (code >= 300 && code <= 399)
        return QStringLiteral("Prekidi: ") + minutesOf(5) + QStringLiteral(" (") + GetField(line, 6) + u')';
    const bool nightValues =
        (view == ResultView::Window2015 && (code == 660 || code == 661)) || (view == ResultView::Report && code == 660);
    if (nightValues)
        return QStringLiteral("Noćni rad: ") + minutesOf(5) + QStringLiteral("   Zadnji rad: ") + minutesOf(6)
               + QStringLiteral("   Radno vrijeme: ") + minutesOf(7);
    // The working-time break lines hold the block's start minute in field 5, not a length.
    if (code == 600 || code == 601)
        return QString();
    return QStringLiteral("Trajanje: ") + minutesOf(5);
}

QString HeaderCountText(const QString &line, ResultView view)
{
    const int count = ReadHeaderLine(line).count;
    // Only the report shows a count of 0; the other views leave the place empty.
    if (view != ResultView::Report && count <= 0)
        return QString();
    return QStringLiteral("Broj stavki: ") + GetField(line, 3);
}

QString InformationMarkText() { return QStringLiteral(" i "); }

} // namespace analysis
