// The walk through the cyclic day records of EF Driver Activity Data.
#include "ddd/core/dddFunctions.h"

#include "ddd/core/cardBytes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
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
bool isPlausibleDay(double days)
{
    return std::isfinite(days) && std::abs(days) < 1e7;
}

// The vehicle uses as minute spans, to tell whether an interval lies within one of them.
// Full date-times are compared, so a use that passes midnight contains the intervals of both days.
class VehicleUses {
public:
    explicit VehicleUses(const QStringList &rows)
    {
        std::vector<std::pair<qint64, qint64>> uses;
        uses.reserve(rows.size());
        for (const QString &row : rows) {
            // Taken from the end: the registration in front may hold any character.
            const QStringList fields = row.split(QStringLiteral("||"));
            const qsizetype n = fields.size();
            if (n < 6)
                continue;
            const double first = ReadFieldNumber(fields.at(n - 4), qQNaN());
            const double last = ReadFieldNumber(fields.at(n - 3), qQNaN());
            if (isPlausibleDay(first) && isPlausibleDay(last))
                uses.emplace_back(minutesOfDays(first), minutesOfDays(last));
        }
        std::sort(uses.begin(), uses.end());
        m_firsts.reserve(uses.size());
        m_latestLast.reserve(uses.size());
        qint64 latest = std::numeric_limits<qint64>::min();
        for (const auto &[first, last] : uses) {
            latest = std::max(latest, last);
            m_firsts.push_back(first);
            m_latestLast.push_back(latest);
        }
    }

    // Some use has first <= start < last and first < end <= last (minutes since 1.1.1970).
    bool contain(qint64 start, qint64 end) const
    {
        const qint64 firstAtMost = std::min(start, end - 1);
        const qint64 lastAtLeast = std::max(start + 1, end);
        const auto it = std::upper_bound(m_firsts.begin(), m_firsts.end(), firstAtMost);
        if (it == m_firsts.begin())
            return false;
        return m_latestLast[static_cast<size_t>(it - m_firsts.begin()) - 1] >= lastAtLeast;
    }

private:
    std::vector<qint64> m_firsts;
    std::vector<qint64> m_latestLast; // the latest last use among the uses up to this one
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

// Field lines built as ASCII bytes in one reused buffer: a card holds thousands of them.
class LineBuilder {
public:
    LineBuilder &begin(char kind)
    {
        m_text.clear();
        m_text.push_back(kind);
        return *this;
    }

    LineBuilder &number(qint64 value)
    {
        separator();
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        m_text.append(digits, result.ptr);
        return *this;
    }

    LineBuilder &field(std::string_view text)
    {
        separator();
        m_text.append(text);
        return *this;
    }

    QString text() const { return QString::fromLatin1(m_text.data(), static_cast<qsizetype>(m_text.size())); }

private:
    void separator() { m_text.append("||"); }

    std::string m_text;
};

// The date-time of a minute of one day as field lines write it. An interval starts where the one
// before it ended, so the last text is kept for the next line.
class MinuteTexts {
public:
    void startDay(double day)
    {
        m_day = day;
        m_minute = -1;
    }

    std::string_view at(int minute)
    {
        if (minute != m_minute) {
            m_minute = minute;
            m_length = ddd_detail::formatFieldNumber(m_text, sizeof m_text, m_day + minute / 1440.0) - m_text;
        }
        return std::string_view(m_text, static_cast<size_t>(m_length));
    }

private:
    double m_day = 0;
    int m_minute = -1;
    char m_text[40];
    std::ptrdiff_t m_length = 0;
};

enum Activity { Rest, Availability, OtherWork, Driving };

} // namespace

int ParseDriverActivity(QByteArrayView data, double &firstDay, double &lastDay, const QStringList &vehicles,
                        QString &totals, QStringList &dayDates, QStringList &dayLines)
{
    dayDates.clear();
    dayLines.clear();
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
    if (data.size() <= 4)
        return finish();

    const VehicleUses uses(vehicles);
    const CyclicBuffer buffer(data.sliced(4));
    const qsizetype oldest = unsignedAt(data, 0, 2);
    qsizetype newest = unsignedAt(data, 2, 2);
    if (newest < oldest)
        newest += data.size() - 4;

    // At most one line per change word and one header per day record.
    dayLines.reserve(data.size() / 2);
    LineBuilder line;
    MinuteTexts minuteTexts;
    qsizetype r = oldest;
    while (r <= newest && !(r == 0 && newest == 0)) {
        if (!buffer.holds(r, kDayHeader))
            break;
        const qsizetype length = buffer.unsignedAt(r + 2, 2);
        // A length below the header would not advance; one past the buffer or longer than a day is not a record.
        if (length < kDayHeader || length > kLongestDayRecord || !buffer.holds(r, length))
            break;
        const quint32 dayTime = buffer.unsignedAt(r + 4, 4);
        const double day = timeRealToDays(dayTime);
        const qint64 dayStart = static_cast<qint64>(dayTime / 86400) * 1440; // the UTC date, in minutes
        const qint64 km = buffer.unsignedAt(r + 10, 2);
        minuteTexts.startDay(day);
        dayDates.append(QString::fromLatin1(minuteTexts.at(0)));

        qint64 sums[4] = {0, 0, 0, 0};
        // The header goes in front of the day's lines once its sums are known.
        const qsizetype headerAt = dayLines.size();
        dayLines.append(QString());
        const qsizetype words = (length - kDayHeader) / 2;
        int prev = -1;
        quint32 openWord = 0;
        for (qsizetype k = 0; k <= words; ++k) {
            const bool endOfDay = k == words;
            const quint32 word = endOfDay ? 0 : buffer.unsignedAt(r + kDayHeader + 2 * k, 2);
            int t = endOfDay ? kMinutesPerDay : static_cast<int>(word & 0x7FF);
            if (!endOfDay && k > 0 && t == 0)
                t = kMinutesPerDay; // midnight at the end of the day
            // A minute past the day or before the previous one is damage: the day ends there, without the
            // interval the damaged word would close.
            if (t > kMinutesPerDay || t < prev)
                break;
            if (prev >= 0 && t > prev) {
                const int slot = (openWord >> 15) & 1;
                const int crew = (openWord >> 14) & 1;
                const int card = (openWord >> 13) & 1;
                const int activity = (openWord >> 11) & 3;
                // At 00:00 without the card and with the activity unknown the day has not begun.
                const bool taken = prev > 0 || card == 0 || crew == 1;
                if (taken) {
                    sums[activity] += t - prev;
                    const int listedEnd = t == 1440 ? 1439 : t;
                    if (uses.contain(dayStart + prev, dayStart + listedEnd)) {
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
            }
            prev = t;
            openWord = word;
        }

        dayLines[headerAt] = line.begin('0')
                                 .field(minuteTexts.at(0))
                                 .number(km)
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
        totalKm += km;
        ++dayCount;
        r += length;
    }
    return finish();
}
