/*
 * Turns a strip picture, one column per minute, into the runs of a day. ClassifyTrace asks
 * ColumnClass for the class of each minute, smooths lone minutes, joins equal neighbours into runs
 * and then corrects short runs. The order matters, since each step works on the result of the one
 * before. Runs travel as "||" rows through RunRows and RunsFromRows.
 */
#include "dayrecords/core/traceClassification.h"

#include "shell/core/commonFunctions.h"

#include <cstdlib>
#include <vector>

QString ChartRun::row() const { return QStringLiteral("%1||%2||%3").arg(start).arg(end).arg(activity); }

ChartRun ChartRun::fromRow(const QString &row)
{
    return ChartRun{GetField(row, 1).toInt(), GetField(row, 2).toInt(), GetField(row, 3).toInt()};
}

QStringList RunRows(const QList<ChartRun> &runs)
{
    QStringList rows;
    for (const ChartRun &r : runs)
        rows << r.row();
    return rows;
}

QList<ChartRun> RunsFromRows(const QStringList &rows)
{
    QList<ChartRun> runs;
    for (const QString &r : rows)
        runs << ChartRun::fromRow(r);
    return runs;
}

int SensitivityValue(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

int ColumnClass(const QImage &strip, int x, int int1, int int2)
{
    const int h = strip.height();
    if (x < 0 || x >= strip.width())
        return 0;
    int count = 0, first = -1, p = -1;
    for (int y = 1; y <= h - 2; ++y) {
        const int v = qRed(reinterpret_cast<const QRgb *>(strip.constScanLine(y))[x]);
        // The first row has no predecessor and is judged by int2 alone. Later rows must also be
        // close to the row above: with 128 and 160, 50 below 60 is dark, but 50 below 170 is not,
        // as the brighter of the two reaches 160.
        const bool dark = p < 0 ? v < int2 : std::abs(v - p) < int1 && std::max(v, p) < int2;
        if (dark) {
            ++count;
            if (first < 0)
                first = y;
        }
        p = v;
    }
    // A band counts only when it begins by row 3 and has at least 4 dark rows.
    if (first < 0 || first > 3 || count <= 3)
        return 0;
    // With h = 31, 4 to 10 dark rows are class 1, 11 to 20 class 2 and more class 3.
    if (count <= (h - 1) / 3)
        return 1;
    if (count <= 2 * (h - 1) / 3)
        return 2;
    return 3;
}

namespace {

// Absorbs following runs of the same class into each head; the run at minute 0 may be kept from heading.
QList<ChartRun> merged(const QList<ChartRun> &runs, bool firstMayHead)
{
    QList<ChartRun> out;
    for (const ChartRun &r : runs) {
        const bool canJoin =
            !out.isEmpty() && out.last().activity == r.activity && (firstMayHead || out.last().start != 0);
        if (canJoin)
            out.last().end = r.end;
        else
            out << r;
    }
    return out;
}

} // namespace

QList<ChartRun> ClassifyTrace(const QImage &strip, int int1, int int2, const TraceOptions &o)
{
    std::vector<int> cls(1441, 0); // column 1440 is rest: the right neighbour of the last minute
    for (int x = 0; x < 1440; ++x)
        cls[size_t(x)] = ColumnClass(strip, x, int1, int2);

    // Works in place from left to right: prev is already smoothed, next is still raw. Minute 0
    // keeps its class.
    if (o.Min1 || o.MinVoznja)
        for (size_t x = 1; x < 1440; ++x) {
            int cur = cls[x];
            const int prev = cls[x - 1], next = cls[x + 1];
            if ((cur == 3 && o.NeminVoznja) || (cur == 0 && o.NeminOdmor))
                continue;
            // A lone minute beside class 3 joins it, so 1, 2, 3 becomes 1, 3, 3; the Min1 rule
            // below then finds an equal neighbour and leaves it.
            if (o.MinVoznja && (prev == 3 || next == 3) && cur != prev && cur != next)
                cur = 3;
            if (o.Min1 && cur != prev && cur != next)
                cur = prev;
            cls[x] = cur;
        }

    QList<ChartRun> runs;
    for (int s = 0; s < 1440;) {
        int e = s + 1;
        while (e < 1440 && cls[size_t(e)] == cls[size_t(s)])
            ++e;
        runs << ChartRun{s, e, cls[size_t(s)]};
        s = e;
    }

    // Runs of up to MinKorekt minutes, class 3 excepted, become rest and melt into the rests
    // beside them.
    if (o.SpecKorekt && o.MinKorekt > 1) {
        for (ChartRun &r : runs)
            if (r.end - r.start <= o.MinKorekt && r.activity != 3)
                r.activity = 0;
        runs = merged(runs, true);
    }
    // Comes after the joining above, so two rests of 10 minutes made one count as 20 and stay
    // rest. A run starting at minute 0 is never extended here.
    if (o.Odmor15) {
        for (ChartRun &r : runs)
            if (r.activity == 0 && r.end - r.start <= 15)
                r.activity = 1;
        runs = merged(runs, false);
    }
    return runs;
}
