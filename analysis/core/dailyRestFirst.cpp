#include "analysis/core/dailyRestFirst.h"

#include "analysis/core/reducedDailyRests.h"
#include "analysis/core/resultLines.h"
#include "shell/core/commonFunctions.h"

#include <optional>

namespace analysis::first {

namespace {

bool isExtended(const std::optional<qint64> &driving) { return driving && *driving > 540 && *driving <= 600; }

} // namespace

void CheckDailyDriving(const std::vector<DayLine> &lines, int k, int base, QStringList &out,
                       const std::vector<std::optional<qint64>> *dailyDriving)
{
    const DayLine &l = lines[size_t(k)];
    if (l.longestDriving > 270)
        out.append(ResultLine(base, l.day, l.longestDrivingStart, ResultCodeText(base), l.longestDriving,
                              {l.longestDrivingEnd}));
    auto drivingOf = [&](const DayLine &line) -> std::optional<qint64> {
        return dailyDriving ? (*dailyDriving)[size_t(&line - lines.data())] : std::optional<qint64>(line.driving);
    };
    // A day that continues the daily driving of an earlier one is judged with it (Art 4(k)).
    const std::optional<qint64> driving = drivingOf(l);
    if (!driving)
        return;
    if (isExtended(driving)) {
        const int count = CountEarlierInWeek(lines, k, [&](const DayLine &o) { return isExtended(drivingOf(o)); });
        if (count > 1)
            out.append(ResultLine(base + 10, l.day, 0, ResultCodeText(base + 10), *driving, {0}));
        else
            out.append(ResultLine(base + 11, l.day, 0, DailyDrivingAllowedText(count + 1), *driving, {0}));
    }
    if (*driving > 600)
        out.append(ResultLine(base + 12, l.day, 0, ResultCodeText(base + 12), *driving, {0}));
}

void CheckDailyRestV1(const std::vector<DayLine> &lines, int k, int base, QStringList &out,
                      const ReducedRestCount *reducedRests)
{
    const DayLine &l = lines[size_t(k)];
    const qint64 Lr = l.longestRest, Rr = l.earlierRest;
    if (Lr >= 540 && Lr + Rr >= 720 && Rr >= 180)
        return;
    if (Lr < 540) {
        out.append(ResultLine(base, l.day, l.longestRestEnd, ResultCodeText(base), Lr, {0}));
        return;
    }
    if (Lr >= 660)
        return;
    // A reduced rest (Art 8(2), 8(4)): an infringement only as the fourth, whatever rest came before it in the
    // day.
    const int earlier =
        reducedRests ? reducedRests->upTo(size_t(k)) - 1 : CountEarlierInWeek(lines, k, IsReducedDailyRest);
    if (earlier > 2)
        out.append(ResultLine(base + 1, l.day, l.longestRestEnd, ResultCodeText(base + 1), Lr, {0}));
}

void CheckDailyRestV2(const std::vector<DayLine> &lines, int k, const AnalysisOptions &options, QStringList &out,
                      QString *korekcija, QStringList *trace, const ReducedRestCount *reducedRests)
{
    // The verdict is the rest inside the accounting day alone (Art 8(2): the daily rest is taken within 24
    // hours; 9 to 11 hours of it inside the 24 hours is a reduced rest however long it goes on): what goes on
    // past the day end only adds notes to a rest that is in order, and the crew's 30 hours.
    const DayLine &l = lines[size_t(k)];
    const qint64 Lr = l.longestRest, Rr = l.earlierRest, Le = l.longestRestEnd, Re = l.secondRestEnd;
    const qint64 E = l.end, c = l.continuation, C = l.following;

    // 1. The whole rests that go on past the day end.
    std::optional<qint64> X, Y;
    if (options.DnevniSljedeci) {
        if (Le == E && c > 0 && c <= 1440)
            X = Lr + C;
        if (l.restAfterWork > 0 && c > 0)
            Y = l.restAfterWork + C;
    }
    // 2-3. The "korekcija" column: the pair with the rest that goes on credited once.
    if (korekcija) {
        RestPair pair{Lr, Le, Rr, Re};
        if (options.korektSljedeci && c > 0)
            CorrectRestPair(pair, E, l.restAfterWork, C);
        *korekcija = options.DnevniSljedeci ? MinutesToHHMM(int(pair.Lr)) + u' ' + MinutesToHHMM(int(pair.Rr))
                                            : QStringLiteral("-");
    }

    // 4.
    if (Lr >= 540 && Lr + Rr >= 720 && Rr >= 180)
        return;

    const bool endsDay = Le == E || Re == E;
    // Art 8(5): a crew's duty period is the day's own multi-manning driving.
    const bool crew = l.crew == 1;
    // 5. Under 9 hours: no daily rest inside the 24 hours (Art 8(2)), whatever free day follows.
    if (Lr < 540) {
        int code = 500;
        QString note;
        if (c == 1440)
            note = FreeNextDaySuffix();
        else if (c == -1440)
            note = NoNextDayDataSuffix();
        // Art 8(5): a multi-manning day is judged by the rest within 30 hours, and shows it.
        qint64 rest = Lr;
        if (options.Posada9 && crew) {
            rest = CrewRestWithin30Hours(l);
            if (rest >= 540) {
                code = 550;
                note = CrewRestAtLeast9Suffix();
            }
        }
        out.append(ResultLine(code, l.day, Le, ResultCodeText(500) + note, rest, {0}));
        return;
    }
    // 8. 11 hours or more.
    if (Lr >= 660)
        return;

    // 6. A reduced rest.
    if (options.Posada9 && crew) {
        out.append(ResultLine(571, l.day, Le, ResultCodeText(571, true) + CrewRestOver9Suffix(), Lr, {Rr, Re}));
        return;
    }
    const qint64 day = l.day;
    // Art 8(4): the reduced rests since the last weekly rest, this day's included.
    const size_t first = reducedRests ? reducedRests->firstOf(size_t(k)) : 0;
    int count = 0;
    if (reducedRests) {
        count = reducedRests->upTo(size_t(k));
    } else {
        for (int p = k; p >= 0; --p)
            count += IsReducedDailyRest(lines[size_t(p)]) ? 1 : 0;
    }
    if (trace) {
        // The days of the count that lie in this day's calendar week.
        trace->append(QStringLiteral("Obrada datum od - ") + QString::number(day) + dayText(day, true)
                      + QStringLiteral("  - dan = ") + QString::number(dayOfWeek(day)));
        const qint64 monday = day - (dayOfWeek(day) - 1);
        int counted = count;
        for (int p = k; p >= int(first) && lines[size_t(p)].day >= monday; --p) {
            const DayLine &other = lines[size_t(p)];
            trace->append(QStringLiteral(" - datum - ") + QString::number(other.day) + QStringLiteral("  ")
                          + QString::number(other.longestRest) + QStringLiteral(" (maxOdmor)"));
            if (IsReducedDailyRest(other))
                trace->append(QStringLiteral(" tjcnt = ") + QString::number(counted--) + QStringLiteral("  ")
                              + dayText(other.day, true));
        }
    }
    if (count <= 3) {
        int code = 521;
        QString note;
        if (endsDay && c == 1440) {
            code = 571;
            note = FreeDayAfterReturnQuestionSuffix();
        }
        NoteContinuedRest(X, Y, code, note, 571);
        out.append(ResultLine(code, day, Le, ReducedDailyRestAllowedText(count) + note, Lr, {0}));
        return;
    }
    // The fourth reduced rest (Art 8(4)) is an infringement, whatever free day follows it.
    out.append(ResultLine(501, day, Le, ResultCodeText(501), Lr, {0}));

    // 7. It is also judged as a split rest.
    if (Lr + Rr < 720) {
        out.append(ResultLine(502, day, Le, ResultCodeText(502), Lr, {Rr, Re}));
    } else if (Rr < 180) {
        int code = 503;
        QString note;
        if (endsDay && c == 1440) {
            code = 553;
            note = FreeDayAfterReturnSuffix();
        }
        out.append(ResultLine(code, day, Le, ResultCodeText(503) + note, Lr, {Rr, Re}));
    }
}

} // namespace analysis::first
