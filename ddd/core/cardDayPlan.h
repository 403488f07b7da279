#pragma once
// What a driver-card import does to each day, decided from typed values alone: the driver's stored days near the
// file, the file's local days and the user's ticks in, a plan out. The store reads what the rule needs, runs it
// and writes the plan in one transaction; the checklist and the closing message are drawn from the same plan.
//
// Every stored day keeps its hours and its clock: the file's minutes within them are merged there, and a day the
// file's records do not reach stays as it is. A day that no stored day holds takes the file's clock; where it
// meets a stored day of another zone, it holds the change as a summer-time change inside one download is held:
// the one offset up to where the two clocks meet, the other after it (the repeated hour on both offsets when the
// clock goes back, the skipped hour when it goes forward).
#include "ddd/core/cardDays.h"
#include "ddd/core/dayMerge.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <map>
#include <vector>

// A day's sums as stored: S1-S4, S5, S6, N1, N2.
using DaySumColumns = std::array<int, 8>;

struct PlanStoredDay {
    int idd = 0; // DUNOS.IDD
    int day = 0; // its date
    int entry = 0;
    double km = 0;
    int nightFrom = 0, nightTo = 0;
    DaySumColumns sums{}, originals{};
    std::vector<MergeLine> lines; // on the UTC time line, storedDay = idd
    bool editedByHand() const { return sums != originals; }
};

struct PlanFileDay {
    int day = 0;
    double km = 0;
    std::vector<MergeLine> lines; // on the UTC time line, storedDay 0
};

struct CardDayPlanInput {
    int zone = 0; // the import's zone setting (summer time added where it holds)
    int nightFrom = 0, nightTo = 0;
    std::vector<PlanStoredDay> stored;   // the driver's stored card days near the file, at most one per date
    std::map<int, KnownSpan> entrySpans; // what each stored entry's download knows, by entry
    std::vector<PlanFileDay> file;       // the file's local days, in order
    double lastRecord = 0;               // where the stored records end: a day ending before it was stored whole
    bool fromLastStored = false;         // "Ne provjeravaj sve datume": a whole stored day keeps its records
    bool replaceLastDay = false;         // a differing day the stored records cut short is replaced without asking
};

enum class DayAction {
    Keep,       // left as it is stored
    New,        // no stored day held its hours: the file's records
    Complete,   // the stored records, and the file's where only it knows the day
    Replace,    // ticked: the file's records wherever it knows the day, the stored ones elsewhere
    KeepAdding, // differing, left unticked: the stored records, the minutes only the file knows added
    Move,       // a stored day whose lines beyond its hours go to the day that holds them
};

struct PlannedDay {
    int day = 0;
    int storedIdd = 0;       // the stored day of the date, 0 when none
    int storedEntry = 0;     // its entry
    bool otherClock = false; // the stored day keeps the clock of another zone setting than the file's
    DayAction action = DayAction::Keep;
    bool differs = false;     // where both know the day, the records differ
    bool vehicleOnly = false; // ... only in the vehicle the activities are tied to
    bool offered = false;     // drawn on the checklist
    bool ticked = false;
    bool meetsOtherClock = false;             // a day of the file's clock beside a stored day of another
    int zoneAtStart = 0, zoneAtEnd = 0;       // the offsets its midnights are told in
    int settingAtStart = 0, settingAtEnd = 0; // their zone settings, summer time taken off
    KnownSpan window;                         // the day's UTC minutes
    // What is written (not for Keep): the lines told in the day's clock, their sums, the distance and the offset
    // in force at the day's end.
    std::vector<MergeLine> lines;
    DaySumColumns sums{};
    // Its sums, or on a day edited by hand that keeps its stored records the stored originals with the minutes
    // written now added: the difference between sums and originals stays the edit.
    DaySumColumns originals{};
    double km = 0;
    int zone = 0;
    int clockZone = 0; // the zone setting whose clock the day is told in (its stored day's, else the file's)
    int nightFrom = 0, nightTo = 0;
    bool written() const { return action != DayAction::Keep; }
    int hours() const { return int((window.to - window.from) / 60); }
};

struct CardDayPlan {
    std::vector<PlannedDay> days; // by date; only days that hold something of the file or the stored records
    bool mustAsk = false;         // a differing day on the checklist is not ticked by the options
    const PlannedDay *find(int day) const;
    bool writesAny() const;
};

// The plan with the options' ticks (ticked == nullptr) or with the user's: the offered days in ticked are
// replaced, every other offered day is left as it is.
CardDayPlan PlanCardDays(const CardDayPlanInput &input, const QList<int> *ticked = nullptr);

// A local day's intervals on the UTC time line, tied to the vehicles' ids by registration (-1 when unknown).
std::vector<MergeLine> MergeLinesOf(const LocalDay &day, int zone, const QHash<QString, int> &vehicleIds);

// A stored or file line on the UTC time line, read from its local date-times and the offset it was recorded
// under (fallbackZone where that is unreadable).
MergeLine MergeLineAt(int tod, int tdo, int activity, int scp, int vehicleId, double dt1, double dt2, int zone,
                      int fallbackZone);

// The UTC minute of local midnight starting the day, at the zone with summer time (it begins and ends at 01:00 UTC).
qint64 LocalMidnightUtc(int day, int zone);

// The sums of a day's lines against its night window.
DaySumColumns SumsOfLines(const std::vector<MergeLine> &lines, int nightFrom, int nightTo);
