#pragma once
// Result lines of an analysis run: section headers "HHH" "||" title "||" count, and result lines
// code "||" day "||" moment "||" text "||" minutes ["||" further values]. The moment is in minutes from the
// time base of the run; the day is a day number.
#include <initializer_list>
#include <QString>
#include <QStringList>
#include <span>

namespace analysis {

class DayClock;

// Section titles in the order the runs write them.
enum class Section {
    DailyDrivingV0,
    DailyDrivingV1,
    DailyDrivingV2,
    DailyDriving,
    DailyRestV0,
    DailyRestV1,
    DailyRest,
    Breaks,
    DailyWorkFirst,
    DailyWork2015,
    NightWork,
    WeeklyDriving,
    WeeklyWork,
    WeeklyRest,
};

QString SectionTitle(Section section);
// Whether the first and the 2015 analysis write the section.
bool SectionOfFirst(Section section);
bool SectionOf2015(Section section);

// Header lines.
QString HeaderLine(Section section, int count);
QString HeaderLine(const QString &title, int count);
// The whole output of a run without findings.
QString NoFindingsLine();
// Appends a header and the lines of a section; nothing when there are no lines.
void AppendSection(QStringList &output, Section section, const QStringList &lines);

// Keeps of a run's output the lines that fall in the period of days firstDay to lastDay (day numbers): a day's
// line when its day does, a week's line when its week touches the period, a compensation with the reduction it
// makes up; headers count what is left, and an output left without lines says that nothing was found.
void KeepLinesOfPeriod(QStringList &output, int firstDay, int lastDay);

// Result lines. Texts never hold "||" (a stray one is reduced to "|").
QString ResultLine(int code, qint64 day, qint64 moment, const QString &text, qint64 minutes,
                   std::initializer_list<qint64> further = {});
// Further fields as texts (break lines carry their break list in field 6).
QString ResultLine(int code, qint64 day, qint64 moment, const QString &text, qint64 minutes,
                   const QStringList &further);

// Reading. A header has "HHH" in field 1; any other line is a result line.
bool IsHeaderLine(const QString &line);
struct HeaderFields {
    QString title;
    int count = 0;
};
HeaderFields ReadHeaderLine(const QString &line);

// Field 1 read as an integer; -1 when it is no number (also for a header).
int ResultCode(const QString &line);
struct ResultFields {
    int code = -1;
    qint64 day = 0;
    qint64 moment = 0; // 0: the line has no moment
    QString text;
    qint64 minutes = 0;
    QStringList further; // fields 6 and on, as they stand
};
ResultFields ReadResultLine(const QString &line);

// Information rows: codes 350-399, 550-599 and 902-905.
bool IsInformationCode(int code);
bool IsInformationRow(const QString &line);

// What field 2 of a code holds.
enum class ResultDay {
    CalendarDay,
    AccountingDay,
    DayOfMoment,   // the day of field 3
    PeriodDay,     // night work: the day of the 24-hour period
    LastDayOfWeek, // the last day of the week with records
    MondayOfWeek,
    MondayOfCompensatingWeek,
};

struct ResultCodeInfo {
    int code;
    bool first;      // written by the first analysis
    bool y2015;      // written by the 2015 analysis
    Section section; // 600 and 601: the first analysis; the 2015 analysis writes them under DailyWork2015
    ResultDay day;
    const char16_t *text;      // field 4; "%1" (and "%2") where the builders below put a count or a time
    const char16_t *otherText; // the second wording of the code, or nullptr
};

// The code table; nullptr for an unknown code.
const ResultCodeInfo *FindResultCode(int code);
std::span<const ResultCodeInfo> ResultCodes();
// Field 4 of a code as the table gives it (the second wording with other = true); empty for an unknown code.
QString ResultCodeText(int code, bool other = false);

// Texts with a count or a time in them.
QString DailyDrivingAllowedText(int count);                // 111, 411: n of 2 extensions this week
QString ReducedDailyRestAllowedText(int count);            // 521: n of 3 reduced rests this week
QString WeeklyAverageText(int weeks);                      // 820
QString NightWorkSpanText(int startMinute, int endMinute); // 660
QString NightWorkTotalText(int minutes);                   // 661

// Suffixes of the daily-rest lines.
QString FreeDayAfterReturnQuestionSuffix();  // " - OK? (slobodni dan nakon povratka!)"
QString FreeDayAfterReturnSuffix();          // " - OK (slobodni dan nakon povratka!)"
QString NoNextDayDataSuffix();               // " (nema podataka o sljedećem danu)"
QString FreeNextDaySuffix();                 // " (slobodan sljedeći dan)"
QString ContinuedNextDaySuffix(int minutes); // " - OK (nastavak sljedeći dan - ukupno HH:MM)"
QString CrewRestOver9Suffix();               // " - OK (posada - odmor >9h)"
QString CrewRestAtLeast9Suffix();            // " - OK (posada - odmor >=9h)"

// What the result list and the report draw.
enum class ResultView { FirstWindow, Window2015, Report };
// Field 2 as "dd.mm.yyyy".
QString ResultDayText(const QString &line);
// The moment as "dd.mm.yyyy HH:MM" (field 3 minutes on the days of the run); empty when field 3 is 0.
QString ResultMomentText(const QString &line, const DayClock &days);
// The second row: "Prekidi: ...", "Noćni rad: ..." or "Trajanje: ..."; empty for the working-time break lines
// (600, 601), which carry no length.
QString ResultDetailText(const QString &line, ResultView view);
// "Broj stavki: n" of a header; the windows leave it out for a count of 0.
QString HeaderCountText(const QString &line, ResultView view);
// The information mark drawn on information rows.
QString InformationMarkText();

} // namespace analysis
