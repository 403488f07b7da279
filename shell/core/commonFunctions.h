#pragma once
// Routines every part of the program shares: field lines ("a||b||c", fields counted from 1),
// minutes and durations as text, typed times, the night-work overlap, summer time, text folding
// for name comparisons, numbers typed with either separator, per-window settings in
// "postavke.dat", grid copies and the computer's name and address.
// Date-times are day numbers (days since 30.12.1899, the time as the fraction).
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QAbstractItemModel;
class QObject;

// A text that does not make the value asked for (a typed time, ...). what() is the Croatian
// message for the user, in UTF-8; message() gives it as a QString.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Field lines and lists.

// Field n; n < 1 gives ""; a row with fewer fields gives its last field.
QString GetField(const QString &row, int n);
// Field n of a text split by any separator; n < 1 or fewer fields give "".
QString GetDelimitedField(const QString &text, const QString &separator, int n);
// Dest gets every piece; only the last piece is trimmed; an empty text gives one empty piece.
void SplitText(const QString &text, const QString &separator, QStringList &dest);
// Rows whose field fieldNo, read as an integer (-1977 when it is none), equals value.
void FilterListByField(const QStringList &source, QStringList &dest, int value, int fieldNo);
// First row whose field fieldNo, read as an integer (-1 when it is none), equals value; -1 when none.
int IndexOfFieldValue(int value, const QStringList &list, int fieldNo);
// First row whose field fieldNo equals text exactly; -1 when none.
int IndexOfFieldText(const QStringList &list, const QString &text, int fieldNo);
// First row whose field 1 equals key; "" when none.
QString FindRowByFirstField(const QStringList &list, const QString &key);
void CollectField(const QStringList &source, QStringList &dest, int fieldNo);
int BoolToInt(bool flag);

// Time and dates.

// "HH:MM"; hours are not wrapped (1500 gives "25:00"). A negative count gives each part with its
// sign ("00:0-30" for -30).
QString MinutesToHHMM(int minutes);
// "HH:MM" of a duration in days, hours counting whole days; seconds are dropped. A negative
// duration gives "-" and the text of its size.
QString DurationToHHMM(double duration);
// A time typed by the user ("8,5", "830", "8:30", "45", ...) as a time of day (fraction of a day).
// Throws ConvertError for a text that makes no time.
double ParseTimeText(const QString &text);
// |a - b| in whole minutes, halves to the even neighbour.
int RoundedMinuteSpan(double a, double b);
// Minutes of the interval from..to inside the window windowFrom..windowTo (minutes of the day,
// either may pass midnight; to = 0 is 1440).
int OverlapMinutes(int from, int to, int windowFrom, int windowTo);
// Months between the two dates by year and month alone; -1 when fromDate's year is later.
int MonthsBetween(double fromDate, double toDate);
// startDay / endDay: the moments summer time begins and ends in day's year, 01:00 UTC of the last Sundays of
// March and October. True when the UTC date-time day lies in [startDay, endDay).
bool IsSummerTime(double &startDay, double &endDay, double day);
// The day number of the local day at the UTC date-time utc in the settings' zone (whole hours from UTC, -12 to 13;
// any other value counts as 0), an hour more in summer time.
int LocalDayAt(double utc, int zone);
// Today's local day in the settings' zone, by the computer's UTC clock: the program's "today" for a download.
int LocalToday(int zone);
// 1.1.1970 00:00:00 plus a signed 32-bit count of seconds.
double UnixSecondsToDateTime(qint32 seconds);

// Text folding for comparing names typed with and without Croatian and German diacritics.

QString UpperCaseHr(const QString &text);
QString FoldDiacritics(const QString &text);
// As FoldDiacritics, without blanks, "-", "/", "_", "(", "%" and "˙".
QString FoldDiacriticsCompact(const QString &text);
// What SameTextFolded and SameTextCompact compare: texts match when their keys are equal, so a list is keyed once
// rather than folded again for every comparison.
QString FoldedMatchKey(const QString &text);
QString CompactMatchKey(const QString &text);
bool SameTextFolded(const QString &a, const QString &b);
bool SameTextCompact(const QString &a, const QString &b);

// Numbers typed with "," or "." as the decimal separator.

// 0 for an empty text, for any character but digits, "," and ".", and for a text that does not
// read; when both separators occur, the one that comes first separates thousands.
double ParseDecimal(const QString &text);
// Two decimals with "." between thousands ("1.234,50"); "" for 0.
QString FormatAmount(const QString &text);
// Two decimals without grouping ("1234,50"); "0,00" for 0.
QString FormatAmountZero(const QString &text);

// Per-window settings in "postavke.dat" (settingsFile.h), in the section named after the window.

// The integer key of the window's section; -1 when the file, the section or the key is missing or
// the value is not an integer.
int ReadFormSetting(const QObject *window, const QString &key);
int ReadFormSetting(const QString &windowName, const QString &key);
// Writes the integer at once. False when the file cannot be written; errorText gets the message.
bool WriteFormSetting(const QObject *window, const QString &key, int value, QString *errorText = nullptr);
bool WriteFormSetting(const QString &windowName, const QString &key, int value, QString *errorText = nullptr);

// Window positions: "Top", "Left", "Width", "Height". The windows' own versions are in
// shell/ui/formPosition.h.
bool SaveFormPosition(const QString &windowName, const QRect &geometry, QString *errorText = nullptr);
// The stored position, each key defaulting to the current one.
QRect ReadFormPosition(const QString &windowName, const QRect &current);
// Keeps a window on a screen's available area: its size cut to the area, pushed left when it passes
// the right edge, pushed up (leaving 32 pixels for the task bar where there is room) when it passes
// the bottom, never above or left of the area.
QRect FitFormToScreen(const QRect &geometry, const QRect &available);

// A grid's rows as text: "##" and the column titles, then one line per row with its running number
// from 1 and its values, tab-separated, every line ending in CR LF. "" for an empty model.
// Given a modifiable model that loads its rows on demand, every row is loaded first; a const model
// gives the rows it holds.
QString GridCopyText(QAbstractItemModel &model);
QString GridCopyText(const QAbstractItemModel &model);
// Puts GridCopyText on the clipboard (an empty model leaves it unchanged) and returns it.
QString CopyDBGridToClipboard(QAbstractItemModel &model);
QString CopyDBGridToClipboard(const QAbstractItemModel &model);

// The computer's host name and first IPv4 address (a non-loopback one when the name resolves only
// to the loopback). False on failure.
bool GetHostNameAndIp(QString &hostName, QString &ip, QString &errorText);

// A line of the timing log; discarded.
void DebugLog(const QString &text);
