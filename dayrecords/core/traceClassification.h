#pragma once
// Reading the unrolled trace ring: every minute column gets an activity class by the width of the dark band at the
// ring's inner edge, lone minutes and short runs are cleaned up as the options ask, and the day is left as runs.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The chart-reading options of the classification.
struct TraceOptions {
    bool Min1 = true;
    bool MinVoznja = true;
    bool NeminVoznja = true;
    bool NeminOdmor = true;
    bool Odmor15 = false;
    bool SpecKorekt = false;
    int MinKorekt = 2;
};

// One run of equal class: minutes [start, end) of the day, end at most 1440.
struct ChartRun {
    int start = 0, end = 0, activity = 0;

    // "start||end||class".
    QString row() const;
    static ChartRun fromRow(const QString &row);
    bool operator==(const ChartRun &) const = default;
};
QStringList RunRows(const QList<ChartRun> &runs);
QList<ChartRun> RunsFromRows(const QStringList &rows);

inline constexpr int kDefaultSensitivity1 = 128; // Int1 when its edit holds no number
inline constexpr int kDefaultSensitivity2 = 160; // Int2 likewise
// The text as an integer, or fallback when it is not one.
int SensitivityValue(const QString &text, int fallback);

// The class (0 to 3) of strip column x by its dark rows.
int ColumnClass(const QImage &strip, int x, int int1, int int2);
// The runs of the whole day, covering minutes 0 to 1440.
QList<ChartRun> ClassifyTrace(const QImage &strip, int int1, int int2, const TraceOptions &options);
