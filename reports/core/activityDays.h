#pragma once
// A driver's recorded minutes per day of a period, as the statistics and the activity chart read them.
#include <QDate>
#include <QString>

#include <vector>

namespace fb {
class Database;
class Transaction;
} // namespace fb

namespace reports {

struct ReadSource {
    fb::Database &database;
    fb::Transaction &read;
};

// Activity codes of SATIUNOS.TAKT.
enum ActivityCode { Rest = 0, Availability = 1, OtherWork = 2, Driving = 3 };

// One day of a period: minutes by activity code and its day number (0: no interval on that day).
struct ActivityDay {
    int minutes[4] = {0, 0, 0, 0};
    int day = 0;

    int workTotal() const { return minutes[Availability] + minutes[OtherWork] + minutes[Driving]; }
    bool hasWork() const { return minutes[Availability] > 0 || minutes[OtherWork] > 0 || minutes[Driving] > 0; }
};

// Exchanges reversed dates; a period of more than maxDays days moves `from` so that it holds exactly maxDays and
// gives false (nothing is to be loaded).
bool CheckPeriod(QDate &from, QDate &to, int maxDays);
QString PeriodTooLongMessage(int maxDays);

QString DriverName(const ReadSource &source, int driverId);
// The date of the driver's latest interval; invalid when he has none.
QDate LatestRecordDate(const ReadSource &source, int driverId);
// One entry per day of the period (from .. to), in order.
std::vector<ActivityDay> LoadDriverDays(const ReadSource &source, int driverId, QDate from, QDate to);

// The largest work total of the days with work; -1 when there is none.
int DayMaximum(const std::vector<ActivityDay> &days);

// Fixed Croatian names, whatever the machine's locale.
QString WeekdayName(QDate date);
QString WeekdayName(int dayOfWeek); // 1 Monday to 7 Sunday
QString MonthYearName(QDate date);  // "siječanj 2024"
QString ShortDate(QDate date);      // "05.03.2024."

} // namespace reports
