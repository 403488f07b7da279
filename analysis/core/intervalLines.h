#pragma once
// Analysis interval lines: start "||" end "||" activity "||" card status, minutes from the time base;
// the 2015 generation adds a fifth field (the OUT mark in the loaded list, "0" in the prepared ones).
#include <QString>
#include <QStringList>
#include <vector>

namespace analysis {

enum class Generation {
    First, // TAnalizaForm
    Y2015, // TAnaliza2015Form
};

// Activities of SATIUNOS.TAKT.
enum Activity : int { Rest = 0, Availability = 1, OtherWork = 2, Driving = 3 };

// Other work and driving: the activities that open a work run and an accounting day's search for work.
constexpr bool IsWork(int activity) { return activity == OtherWork || activity == Driving; }

// Bits of SATIUNOS.SCP.
enum CardStatusBit : int { CardNotInserted = 1, Crew = 2, CoDriver = 4 };

struct Interval {
    qint64 start = 0;
    qint64 end = 0;
    int activity = Rest;
    int status = 0;
    int fifth = 0; // 2015 lines only

    bool operator==(const Interval &) const = default;
};

// The line of an interval: four fields for the first generation, five for the 2015 generation.
QString intervalLine(const Interval &interval, Generation generation);
QStringList intervalLines(const std::vector<Interval> &intervals, Generation generation);

// Reads a line written by intervalLine; a field that is no number reads as 0.
Interval parseIntervalLine(const QString &line);

// DecodeCardStatus: crew when bit value 2 is set, co-driver when bit value 4 is set; only the low 8 bits count.
void DecodeCardStatus(int status, bool &crew, bool &coDriver);

} // namespace analysis
