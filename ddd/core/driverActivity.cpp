// The walk through the cyclic day records of EF Driver Activity Data.
#include "ddd/core/dddFunctions.h"

#include "ddd/core/cardBytes.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace ddd_detail;

namespace {

constexpr int kDayHeader = 12;
constexpr int kMinutesPerDay = 1440;
// One change word per minute at most: a longer record runs over the records after it.
constexpr qsizetype kLongestDayRecord = kDayHeader + 2 * kMinutesPerDay;
constexpr qint64 kEpochDay = 25569; // 1.1.1970 as a day number

// Minutes since 1.1.1970 of a day number, seconds dropped.
qint64 minutesOfDays(double days)
{
    const qint64 seconds = std::llround((days - kEpochDay) * 86400.0);
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

// A day number whose minutes fit the arithmetic below (rows handed in are not trusted).
bool isPlausibleDay(double days) { return std::isfinite(days) && std::abs(days) < 1e7; }

// The last "||" that ends at or before end; -1 when there is none.
qsizetype separatorBefore(QStringView row, qsizetype end)
{
    for (qsizetype at = end - 2; at >= 0; --at) {
        if (row[at] == u'|' && row[at + 1] == u'|')
            return at;
    }
    return -1;
}

// Where each vehicle use ended, for tying the intervals to their vehicle.
class VehicleUses {
public:
    // dataEnd: the end of the newest day record. A use the card never closed (no last use, as when the card
    // is still in the vehicle at the download) runs to the next use's first use or to the end of the data.
    VehicleUses(const QStringList &rows, qint64 dataEnd)
    {
        struct Row {
            qint64 first;
            std::optional<qint64> last;
        };
        std::vector<std::optional<Row>> parsed;
        parsed.reserve(rows.size());
        std::vector<qint64> firsts;
        firsts.reserve(rows.size());
        for (const QString &row : rows) {
            // Fields taken from the end (the registration in front may hold any character): first use, last
            // use (empty while the use is open), km at first, km at last.
            QStringView fields[4];
            qsizetype end = row.size();
            bool whole = true;
            for (int f = 3; f >= 0 && whole; --f) {
                // A separator ending before the field found last (an empty field sits between two of them).
                const qsizetype at = separatorBefore(row, end);
                whole = at >= 0;
                if (whole) {
                    fields[f] = QStringView(row).sliced(at + 2, end - at - 2);
                    end = at;
                }
            }
            whole = whole && separatorBefore(row, end) >= 0; // the nation in front
            const bool open = whole && fields[1].isEmpty();
            const double firstUse = whole ? readFieldNumber(fields[0], qQNaN()) : qQNaN();
            const double lastUse = whole && !open ? readFieldNumber(fields[1], qQNaN()) : 0;
            if (!isPlausibleDay(firstUse) || !isPlausibleDay(lastUse)) {
                parsed.emplace_back();
                continue;
            }
            const qint64 first = minutesOfDays(firstUse);
            parsed.push_back(Row{first, open ? std::nullopt : std::optional<qint64>(minutesOfDays(lastUse))});
            firsts.push_back(first);
        }
        std::sort(firsts.begin(), firsts.end());

        m_ends.reserve(rows.size());
        for (const std::optional<Row> &row : parsed) {
            if (!row) {
                m_ends.push_back(qQNaN());
                continue;
            }
            qint64 last = row->last.value_or(0);
            if (!row->last) {
                last = std::max(row->first, dataEnd);
                const auto next = std::upper_bound(firsts.begin(), firsts.end(), row->first);
                if (next != firsts.end())
                    last = std::min(last, *next);
            }
            m_ends.push_back(kEpochDay + static_cast<double>(last) / 1440.0);
        }
    }

    // Per row: where the use ended (a day number; NaN for a row that does not read).
    const QList<double> &ends() const { return m_ends; }

private:
    QList<double> m_ends;
};

// The day records' area as the buffer followed by a copy of itself, so that a record that wraps
// round the end of the buffer reads in one piece.
class CyclicBuffer {
public:
    explicit CyclicBuffer(QByteArrayView buffer)
    {
        m_twice.reserve(2 * buffer.size());
        m_twice.append(buffer);
        m_twice.append(buffer);
    }

    bool holds(qsizetype pos, qsizetype width) const { return pos >= 0 && width >= 0 && pos + width <= m_twice.size(); }
    quint32 unsignedAt(qsizetype pos, int width) const { return ddd_detail::unsignedAt(m_twice, pos, width); }

private:
    QByteArray m_twice;
};

} // namespace

namespace {

// One day record as read from the buffer, its change words already checked.
struct DayRecordRead {
    quint32 dayTime; // the TimeReal of the record's date at 00:00
    int counter;     // daily presence counter
    qint64 km;
    size_t changesBegin; // its changes in the list of all changes
    size_t changesEnd;
};

// A change word with the minute it takes effect (1440 for a later word at 00:00).
struct Change {
    int minute;
    quint32 word;
};

// The presence counter is two BCD bytes; bytes that are not BCD count by their value.
int presenceCounter(quint32 raw)
{
    int value = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int digit = static_cast<int>((raw >> shift) & 0xF);
        if (digit > 9)
            return static_cast<int>(raw);
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

int ParseDriverActivity(QByteArrayView data, double &firstDay, double &lastDay, const QStringList &vehicles,
                        CardTotals &totals, std::vector<CardUtcDay> &days, ActivityFindings *findings,
                        const QList<double> *downloadMoments)
{
    days.clear();
    totals = CardTotals();
    if (findings)
        *findings = ActivityFindings();
    lastDay = kEpochDay;

    // First the records, from the oldest to the newest, with the change words that can be taken.
    std::vector<DayRecordRead> records;
    std::vector<Change> changes;
    if (data.size() > 4) {
        const CyclicBuffer buffer(data.sliced(4));
        const qsizetype oldest = unsignedAt(data, 0, 2);
        qsizetype newest = unsignedAt(data, 2, 2);
        if (newest < oldest)
            newest += data.size() - 4;
        changes.reserve(static_cast<size_t>(data.size() / 2));
        qsizetype r = oldest;
        while (r <= newest && !(r == 0 && newest == 0)) {
            if (!buffer.holds(r, kDayHeader))
                break;
            const qsizetype length = buffer.unsignedAt(r + 2, 2);
            // A length below the header would not advance; one past the buffer or longer than a day is not a record.
            if (length < kDayHeader || length > kLongestDayRecord || !buffer.holds(r, length))
                break;
            DayRecordRead record;
            // The stamp is read on its date: a stamp that is not at 00:00 does not move the day's minutes.
            record.dayTime = buffer.unsignedAt(r + 4, 4) / 86400 * 86400;
            record.counter = presenceCounter(buffer.unsignedAt(r + 8, 2));
            record.km = buffer.unsignedAt(r + 10, 2);
            record.changesBegin = changes.size();
            const qsizetype words = (length - kDayHeader) / 2;
            int prev = -1;
            for (qsizetype k = 0; k < words; ++k) {
                const quint32 word = buffer.unsignedAt(r + kDayHeader + 2 * k, 2);
                int t = static_cast<int>(word & 0x7FF);
                if (prev >= 0 && t == 0)
                    t = kMinutesPerDay; // midnight at the end of the day
                // A minute past the day or before the previous one is damage: the word is skipped and the
                // activity open before it goes on.
                if (t > kMinutesPerDay || t < prev)
                    continue;
                changes.push_back({t, word});
                prev = t;
            }
            record.changesEnd = changes.size();
            records.push_back(record);
            r += length;
        }
    }

    // Two records of one date (the clock was set back) make one day: the newer record by its presence
    // counter, the later one when the counters tie. The days then go in date order.
    std::vector<size_t> kept;
    {
        QHash<quint32, size_t> keptOfDate;
        keptOfDate.reserve(static_cast<qsizetype>(records.size()));
        for (size_t i = 0; i < records.size(); ++i) {
            const auto it = keptOfDate.find(records[i].dayTime);
            if (it == keptOfDate.end()) {
                keptOfDate.insert(records[i].dayTime, kept.size());
                kept.push_back(i);
                continue;
            }
            if (findings)
                findings->duplicateDays.append(FormatFieldNumber(timeRealToDays(records[i].dayTime)));
            if (records[i].counter >= records[kept[*it]].counter)
                kept[*it] = i;
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [&](size_t a, size_t b) { return records[a].dayTime < records[b].dayTime; });
        if (findings)
            findings->duplicateDays.removeDuplicates();
    }

    // The end of the newest day, where a use the card never closed ends at the latest.
    qint64 dataEnd = 0;
    if (!kept.empty())
        dataEnd = static_cast<qint64>(records[kept.back()].dayTime / 86400) * 1440 + kMinutesPerDay;
    const VehicleUses uses(vehicles, dataEnd);
    if (findings)
        findings->useEnds = uses.ends();

    // Where the newest day's records end: the decoder would carry its last activity on to midnight.
    int newestEnd = kMinutesPerDay;
    if (downloadMoments && !kept.empty()) {
        const DayRecordRead &newest = records[kept.back()];
        const int lastChange = newest.changesEnd > newest.changesBegin ? changes[newest.changesEnd - 1].minute : 0;
        newestEnd = lastChange;
        const double day = timeRealToDays(newest.dayTime);
        for (const double moment : *downloadMoments) {
            if (moment == 0 || !std::isfinite(moment))
                continue;
            const double minute = std::floor((moment - day) * 1440.0 + 1e-6);
            if (minute >= lastChange)
                newestEnd = std::max(newestEnd, static_cast<int>(std::min<double>(minute, kMinutesPerDay)));
        }
        if (findings)
            findings->recordsEnd = day + newestEnd / 1440.0;
    }

    days.reserve(kept.size());
    for (size_t i : kept) {
        const DayRecordRead &record = records[i];
        const int dayEnd = i == kept.back() ? newestEnd : kMinutesPerDay;
        CardUtcDay &out = days.emplace_back();
        out.day = timeRealToDays(record.dayTime);
        out.km = record.km;
        // At most one interval per change word.
        out.intervals.reserve(record.changesEnd - record.changesBegin);
        int prev = -1;
        quint32 openWord = 0;
        for (size_t c = record.changesBegin; c <= record.changesEnd; ++c) {
            const bool endOfDay = c == record.changesEnd;
            const quint32 word = endOfDay ? 0 : changes[c].word;
            const int t = endOfDay ? dayEnd : changes[c].minute;
            if (prev >= 0 && t > prev) {
                const bool crew = (openWord >> 14) & 1;
                const bool cardOut = (openWord >> 13) & 1;
                const int activity = (openWord >> 11) & 3;
                // At 00:00 without the card and with the activity unknown the day has not begun.
                if (prev > 0 || !cardOut || crew)
                    out.sums[static_cast<size_t>(activity)] += t - prev;
                // Every interval the card recorded in a vehicle, or that was entered by hand, is listed; the
                // time the card was out with the activity unknown is summed only.
                if (!cardOut || crew) {
                    CardInterval &interval = out.intervals.emplace_back();
                    interval.activity = activity;
                    interval.from = prev;
                    interval.to = t;
                    interval.coDriver = (openWord >> 15) & 1;
                    interval.crew = crew;
                    interval.cardOut = cardOut;
                    interval.start = out.day + prev / 1440.0;
                    interval.end = out.day + t / 1440.0;
                }
            }
            prev = t;
            openWord = word;
        }

        if (days.size() == 1)
            firstDay = out.day;
        lastDay = out.day;
        for (size_t a = 0; a < 4; ++a)
            totals.sums[a] += out.sums[a];
        totals.km += record.km;
    }
    return static_cast<int>(days.size());
}
