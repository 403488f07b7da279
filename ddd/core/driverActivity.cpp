// The walk through the cyclic day records of EF Driver Activity Data.
#include "ddd/core/dddFunctions.h"

#include "ddd/core/cardBytes.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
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

// Field lines written straight as UTF-16 into one reused buffer, so that each line costs one
// allocation and one copy: a card holds thousands of them.
class LineBuilder {
public:
    LineBuilder &begin(char kind)
    {
        m_text[0] = static_cast<char16_t>(kind);
        m_length = 1;
        return *this;
    }

    LineBuilder &number(qint64 value)
    {
        separator();
        if (value >= 0 && value < 10000) {
            // Activities, minutes, bits and a day's km: the common short case without the general conversion.
            const int v = static_cast<int>(value);
            if (v >= 1000)
                m_text[m_length++] = static_cast<char16_t>(u'0' + v / 1000);
            if (v >= 100)
                m_text[m_length++] = static_cast<char16_t>(u'0' + v / 100 % 10);
            if (v >= 10)
                m_text[m_length++] = static_cast<char16_t>(u'0' + v / 10 % 10);
            m_text[m_length++] = static_cast<char16_t>(u'0' + v % 10);
            return *this;
        }
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        return widen(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
    }

    LineBuilder &field(std::u16string_view text)
    {
        separator();
        std::copy(text.begin(), text.end(), m_text + m_length);
        m_length += static_cast<qsizetype>(text.size());
        return *this;
    }

    QString text() const { return QString(reinterpret_cast<const QChar *>(m_text), m_length); }

private:
    void separator()
    {
        m_text[m_length++] = u'|';
        m_text[m_length++] = u'|';
    }

    LineBuilder &widen(std::string_view text)
    {
        char16_t *out = m_text + m_length;
        for (const char c : text)
            *out++ = static_cast<char16_t>(static_cast<unsigned char>(c));
        m_length = out - m_text;
        return *this;
    }

    // The longest line: seven numbers of up to 20 characters, two date-times of up to 40, separators.
    char16_t m_text[256];
    qsizetype m_length = 0;
};

// The date-time of a minute of one day as field lines write it. An interval starts where the one
// before it ended, so the last text is kept for the next line.
class MinuteTexts {
public:
    void startDay(double day)
    {
        m_day = day;
        m_minute = -1;
        m_whole = day >= 10000 && day < 65536 && day == std::floor(day);
        if (m_whole) {
            // One place is kept for the comma after the day.
            m_dayLength = std::to_chars(m_text, m_text + sizeof m_text - 1, static_cast<int>(day)).ptr - m_text;
            m_text[m_dayLength] = ',';
        }
    }

    // The text as UTF-16, ready to be copied into a line.
    std::u16string_view at(int minute)
    {
        if (minute != m_minute) {
            m_minute = minute;
            m_length = m_whole && minute > 0 && minute < 1440
                           ? fast(minute)
                           : ddd_detail::formatFieldNumber(m_text, sizeof m_text, m_day + minute / 1440.0) - m_text;
            if (m_whole)
                m_text[m_dayLength] = ','; // the general form may have written over it
            std::copy(m_text, m_text + m_length, m_wide);
        }
        return std::u16string_view(m_wide, static_cast<size_t>(m_length));
    }

private:
    // The ten decimals of minute/1440, rounded, without trailing zeros.
    struct Fraction {
        char digits[10];
        int length;
    };
    static const std::array<Fraction, 1440> &fractions()
    {
        static const std::array<Fraction, 1440> table = [] {
            std::array<Fraction, 1440> t{};
            for (int minute = 0; minute < 1440; ++minute) {
                quint64 value = (static_cast<quint64>(minute) * 62500000u + 4) / 9; // minute/1440 x 10^10
                Fraction &f = t[static_cast<size_t>(minute)];
                for (int i = 9; i >= 0; --i, value /= 10)
                    f.digits[i] = static_cast<char>('0' + value % 10);
                f.length = 10;
                while (f.length > 0 && f.digits[f.length - 1] == '0')
                    --f.length;
            }
            return t;
        }();
        return table;
    }

    // day + minute/1440 as formatFieldNumber writes it, without the general conversion: five integer digits
    // and the minute's fraction rounded to ten decimals. The fraction's exact digits repeat a ninth, so they
    // lie farther from a rounding edge than the sum's binary error for days below 65536: the text is the same.
    std::ptrdiff_t fast(int minute)
    {
        const Fraction &f = fractions()[static_cast<size_t>(minute)];
        std::copy(f.digits, f.digits + f.length, m_text + m_dayLength + 1);
        return m_dayLength + 1 + f.length;
    }

    double m_day = 0;
    bool m_whole = false;
    std::ptrdiff_t m_dayLength = 0;
    int m_minute = -1;
    char m_text[40];
    char16_t m_wide[40];
    std::ptrdiff_t m_length = 0;
};

enum Activity { Rest, Availability, OtherWork, Driving };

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
                        QString &totals, QStringList &dayDates, QStringList &dayLines, ActivityFindings *findings)
{
    dayDates.clear();
    dayLines.clear();
    if (findings)
        *findings = ActivityFindings();
    qint64 totalSums[4] = {0, 0, 0, 0};
    qint64 totalKm = 0;
    int dayCount = 0;
    lastDay = kEpochDay;

    const QString sep = QStringLiteral("||");
    auto finish = [&]() {
        totals = QString::number(totalSums[Rest]) + sep + QString::number(totalSums[Availability]) + sep
                 + QString::number(totalSums[OtherWork]) + sep + QString::number(totalSums[Driving]) + sep
                 + QString::number(totalKm);
        return dayCount;
    };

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

    // At most one line per change word and one header per day record.
    dayLines.reserve(static_cast<qsizetype>(changes.size() + kept.size()));
    LineBuilder line;
    MinuteTexts minuteTexts;
    for (size_t i : kept) {
        const DayRecordRead &record = records[i];
        const double day = timeRealToDays(record.dayTime);
        minuteTexts.startDay(day);
        const std::u16string_view date = minuteTexts.at(0);
        dayDates.append(QString(reinterpret_cast<const QChar *>(date.data()), static_cast<qsizetype>(date.size())));

        qint64 sums[4] = {0, 0, 0, 0};
        // The header goes in front of the day's lines once its sums are known.
        const qsizetype headerAt = dayLines.size();
        dayLines.append(QString());
        int prev = -1;
        quint32 openWord = 0;
        for (size_t c = record.changesBegin; c <= record.changesEnd; ++c) {
            const bool endOfDay = c == record.changesEnd;
            const quint32 word = endOfDay ? 0 : changes[c].word;
            const int t = endOfDay ? kMinutesPerDay : changes[c].minute;
            if (prev >= 0 && t > prev) {
                const int slot = (openWord >> 15) & 1;
                const int crew = (openWord >> 14) & 1;
                const int card = (openWord >> 13) & 1;
                const int activity = (openWord >> 11) & 3;
                // At 00:00 without the card and with the activity unknown the day has not begun.
                const bool taken = prev > 0 || card == 0 || crew == 1;
                if (taken)
                    sums[activity] += t - prev;
                // Every interval the card recorded in a vehicle, or that was entered by hand, is listed; the
                // time the card was out with the activity unknown is summed only.
                if (card == 0 || crew == 1) {
                    line.begin('1')
                        .number(activity)
                        .number(prev)
                        .number(t)
                        .number(slot)
                        .number(crew)
                        .number(card)
                        .field(minuteTexts.at(prev));
                    dayLines.append(line.field(minuteTexts.at(t)).text());
                }
            }
            prev = t;
            openWord = word;
        }

        dayLines[headerAt] = line.begin('0')
                                 .field(minuteTexts.at(0))
                                 .number(record.km)
                                 .number(sums[Rest])
                                 .number(sums[Availability])
                                 .number(sums[OtherWork])
                                 .number(sums[Driving])
                                 .text();

        if (dayCount == 0)
            firstDay = day;
        lastDay = day;
        for (int a = 0; a < 4; ++a)
            totalSums[a] += sums[a];
        totalKm += record.km;
        ++dayCount;
    }
    return finish();
}
