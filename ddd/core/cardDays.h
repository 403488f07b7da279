#pragma once
// A driver card's days as records: as the decoder reads them (UTC) and as the import cuts them into local
// calendar days. Date-times are day numbers (days since 30.12.1899, the time as the fraction).
#include <QString>

#include <array>
#include <vector>

// One interval of a day, with the card's bits of the change word that began it.
struct CardInterval {
    int activity = 0;      // 0 rest, 1 availability, 2 other work, 3 driving
    int from = 0, to = 0;  // minutes of the day; to is 1440 at midnight
    bool coDriver = false; // slot bit: the co-driver's slot
    bool crew = false;     // crew bit: crew with the card in, entered by hand with it out
    bool cardOut = false;  // card bit: the card was not inserted
    double start = 0, end = 0;
};

// A UTC day as the decoder gives it: the day's distance, its sums per activity and its intervals with the
// card inserted or entered by hand.
struct CardUtcDay {
    double day = 0; // day number, a whole day
    qint64 km = 0;
    std::array<int, 4> sums{}; // rest, availability, other work, driving
    std::vector<CardInterval> intervals;
};

// Sums over all days of a card.
struct CardTotals {
    std::array<qint64, 4> sums{};
    qint64 km = 0;
};

// An interval of a local day: the registration of the vehicle it is tied to ("N/A" when none) and the
// offset from UTC in force while it ran.
struct LocalInterval : CardInterval {
    QString registration;
    int zone = 0;
};

// A local calendar day with its sums, night sums and the offset in force at its end.
struct LocalDay {
    int day = 0;
    qint64 km = 0; // the distance of the UTC day of the same date
    std::array<int, 4> sums{};
    int nightWork = 0, nightTotal = 0, nightDriving = 0, nightOtherWork = 0;
    int zone = 0;
    std::vector<LocalInterval> intervals;
};
