/*
 * Holds stateless helpers that windows and stores share: reading fields from rows joined with
 * "||", time and date arithmetic, name matching, amount parsing, window settings, grid copies and
 * the computer's network name. Dates and times travel as doubles, whole days before the point and
 * the part of the day behind it, and go through whole milliseconds or minutes where rounding
 * matters. Parsing mostly answers bad input with a default, but ParseTimeText throws ConvertError.
 * The settings functions load the file anew on each call, and the writing ones refuse to touch a
 * file that failed to load.
 */
#include "shell/core/commonFunctions.h"

#include "platform/ini/iniFile.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "platform/ui/screenFit.h"
#include "shell/core/settingsFile.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QGuiApplication>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>

ConvertError::ConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}

// Field lines and lists.

namespace {

const QString kFieldSeparator = QStringLiteral("||");

// Blanks and control characters (codes up to 32) are removed at both ends.
QString trimControls(const QString &s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

} // namespace

// Walks from separator to separator, counting fields from 1. A number past the end gives the last
// field, so field 5 of "a||b" is "b"; only a number below 1 gives an empty text.
QString GetField(const QString &row, int n)
{
    if (n < 1)
        return QString();
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        qsizetype next = row.indexOf(kFieldSeparator, start);
        if (next < 0)
            break; // fewer fields: the last one
        start = next + kFieldSeparator.size();
    }
    qsizetype end = row.indexOf(kFieldSeparator, start);
    return end < 0 ? row.mid(start) : row.mid(start, end - start);
}

// Unlike GetField, a number past the end gives an empty text here. An empty separator makes the
// whole text field 1.
QString GetDelimitedField(const QString &text, const QString &separator, int n)
{
    if (n < 1)
        return QString();
    if (separator.isEmpty())
        return n == 1 ? text : QString();
    const QStringList fields = text.split(separator);
    return n <= fields.size() ? fields[n - 1] : QString();
}

void SplitText(const QString &text, const QString &separator, QStringList &dest)
{
    dest = separator.isEmpty() ? QStringList{text} : text.split(separator);
    // Only the last part is trimmed, which removes a line end left on the row. There is always a
    // last part, since splitting an empty text still gives one empty element.
    dest.last() = trimControls(dest.last());
}

void FilterListByField(const QStringList &source, QStringList &dest, int value, int fieldNo)
{
    QStringList rows;
    // A field that is not a whole number reads as -1977, so such rows are left out unless exactly
    // that value is asked for.
    for (const QString &row : source)
        if (text::parseIntegerDef(GetField(row, fieldNo), -1977) == value)
            rows.append(row);
    dest = rows; // source and dest may be the same list
}

int IndexOfFieldValue(int value, const QStringList &list, int fieldNo)
{
    // A field that is not a number reads as -1, so a search for -1 also stops at such a row.
    for (int i = 0; i < list.size(); ++i)
        if (text::parseIntegerDef(GetField(list[i], fieldNo), -1) == value)
            return i;
    return -1;
}

int IndexOfFieldText(const QStringList &list, const QString &text, int fieldNo)
{
    for (int i = 0; i < list.size(); ++i)
        if (GetField(list[i], fieldNo) == text)
            return i;
    return -1;
}

QString FindRowByFirstField(const QStringList &list, const QString &key)
{
    for (const QString &row : list)
        if (GetField(row, 1) == key)
            return row;
    return QString();
}

void CollectField(const QStringList &source, QStringList &dest, int fieldNo)
{
    // Collected in a list of its own, so source and dest may be the same list.
    QStringList fields;
    fields.reserve(source.size());
    for (const QString &row : source)
        fields.append(GetField(row, fieldNo));
    dest = fields;
}

int BoolToInt(bool flag) { return flag ? 1 : 0; }

// Time and dates.

namespace {

QString twoDigits(qint64 value) { return value < 10 ? u'0' + QString::number(value) : QString::number(value); }

double timeOfDay(int hours, int minutes) { return double(hours * 60 + minutes) / 1440.0; }

QDate lastSunday(int year, int month)
{
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    // Qt numbers Sunday 7, so the remainder is the number of days to step back: 31 October 2024 is
    // a Thursday (4) and leads to the 27th, while 31 March 2024 is a Sunday (0) and stays.
    return d.addDays(-(d.dayOfWeek() % 7));
}

int overlapLength(int from, int to, int windowFrom, int windowTo)
{
    // Ranges that do not meet give a negative difference, which is raised to 0.
    return qMax(0, qMin(to, windowTo) - qMax(from, windowFrom));
}

} // namespace

QString MinutesToHHMM(int minutes)
{
    // Truncating division: a negative count keeps its sign in both parts.
    return twoDigits(minutes / 60) + u':' + twoDigits(minutes % 60);
}

QString DurationToHHMM(double duration)
{
    if (duration < 0)
        return u'-' + DurationToHHMM(-duration);
    // Half past twelve is not exact as a fraction of a day and may lie just below 12:30; cutting
    // it directly could show 12:29. Hours are not wrapped at 24, so 1.5 days gives "36:00".
    qint64 ms = std::llround(duration * 86400000.0); // whole milliseconds first, then cut the seconds
    qint64 minutes = ms / 60000;
    return twoDigits(minutes / 60) + u':' + twoDigits(minutes % 60);
}

// Tries the text as decimal hours first and falls back on its digits alone. A value of 7.5 is 7:30
// and "2" is 2:00, but 1 and -1 are kept out of the first way, so "1" is one minute past midnight.
// Numbers from 24 up also go by digits: "30" is 0:30, "730" is 7:30 and "1245" is 12:45. Blank
// text is midnight; a negative number of hours other than -1, or a text without digits, throws.
double ParseTimeText(const QString &text)
{
    const auto fail = [&text]() { return ConvertError(QStringLiteral("\"%1\" nije ispravno vrijeme.").arg(text)); };

    double number;
    if (text::parseFloat(text, number) && number != 1 && number != -1 && number < 24) {
        if (number < 0)
            throw fail();
        double hours = std::trunc(number);
        double minutes = std::nearbyint((number - hours) * 60.0); // halves to the even neighbour
        // A fraction just below the full hour rounds up to 60 minutes, as 7.999 does, and is
        // refused instead of being carried into the hour.
        if (minutes >= 60)
            throw fail();
        return timeOfDay(int(hours), int(minutes));
    }
    if (text.trimmed().isEmpty())
        return 0;

    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.isEmpty())
        throw fail();
    if (digits.size() <= 2) {
        int value = digits.toInt();
        if (value < 60)
            return timeOfDay(0, value);
        return timeOfDay(digits.left(1).toInt(), digits.mid(1).toInt()); // "85" is 8:05
    }
    int minutes = digits.right(2).toInt();
    // Only the last four digits count, so "12345" is 23:45. With three digits the hour has one
    // digit. An hour above 23 or a minute above 59 becomes 0 on its own, without an error.
    int hours = digits.mid(qMax<qsizetype>(0, digits.size() - 4), digits.size() > 3 ? 2 : 1).toInt();
    return timeOfDay(hours > 23 ? 0 : hours, minutes > 59 ? 0 : minutes);
}

// Gives the distance in minutes whichever time comes first, with an exact half minute going to the
// even neighbour: 90 seconds give 2 minutes, and 150 seconds also give 2.
int RoundedMinuteSpan(double a, double b)
{
    qint64 ms = std::llround(std::fabs(a - b) * 86400000.0);
    qint64 minutes = ms / 60000, rest = ms % 60000;
    if (rest > 30000 || (rest == 30000 && minutes % 2 == 1))
        ++minutes;
    return int(minutes);
}

// Counts the minutes of a span that fall in a daily window, both in minutes of the day and both
// allowed to cross midnight. For 22:00 to 06:00 (1320, 360) and the window 22:00 to 05:00 (1320,
// 300), the span is split at midnight: the first part gives 120, the second 300, together 420.
int OverlapMinutes(int from, int to, int windowFrom, int windowTo)
{
    // An end of 0 means midnight at the end of the day. This comes before the equality test, so 0
    // to 0 is a whole day, while other equal ends are an empty span.
    if (to == 0)
        to = 1440;
    if (from == to)
        return 0;
    if (from > to)
        return OverlapMinutes(from, 1440, windowFrom, windowTo) + OverlapMinutes(0, to, windowFrom, windowTo);
    // A window starting at midnight is moved to 1440 so that it takes the wrapped branch, where
    // only its part from 0 to windowTo is counted.
    if (windowFrom == 0)
        windowFrom = 1440;
    if (windowFrom > windowTo) {
        int minutes = windowFrom < 1440 ? overlapLength(from, to, windowFrom, 1440) : 0;
        if (windowTo > 0)
            minutes += overlapLength(from, to, 0, windowTo);
        return minutes;
    }
    if (windowFrom == windowTo)
        return 0;
    return overlapLength(from, to, windowFrom, windowTo);
}

int MonthsBetween(double fromDate, double toDate)
{
    QDate from = text::daysToDate(fromDate), to = text::daysToDate(toDate);
    if (from.year() > to.year())
        return -1;
    // Only year and month count: 31 January to 1 February is one month.
    return 12 * (to.year() - from.year()) + (to.month() - from.month());
}

// Expects the day in UTC and fills both change times for that day's year, whatever the answer is.
// The start belongs to summer time and the end does not: for 2024 that is 31 March 01:00 up to,
// but not including, 27 October 01:00.
bool IsSummerTime(double &startDay, double &endDay, double day)
{
    // The clocks change at 01:00 UTC, in every zone at once.
    constexpr double kChangeHour = 1.0 / 24.0;
    const QDate date = text::daysToDate(day);
    startDay = text::dayNumber(lastSunday(date.year(), 3)) + kChangeHour;
    endDay = text::dayNumber(lastSunday(date.year(), 10)) + kChangeHour;
    return startDay <= day && day < endDay;
}

int LocalDayAt(double utc, int zone)
{
    double start = 0, end = 0;
    // A zone outside -12 to 13 is read as 0.
    const int hours = zone >= -12 && zone <= 13 ? zone : 0;
    // Zone and summer hour are added before the day is cut off: 22:30 UTC on 1 July in zone 1 is
    // 00:30 on 2 July, so the later day is returned.
    return int(std::floor(utc + (hours + (IsSummerTime(start, end, utc) ? 1 : 0)) / 24.0));
}

int LocalToday(int zone)
{
    // Starts from the UTC clock, so the result follows the zone passed in and not the time zone
    // set on the computer.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return LocalDayAt(text::dayNumber(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0, zone);
}

// Day 25569 is 1 January 1970, where Unix time begins; 43200 seconds give 25569.5, noon of that
// day.
double UnixSecondsToDateTime(qint32 seconds) { return 25569.0 + double(seconds) / 86400.0; }

// Text folding.

namespace {

// Appends c as folding reads it; a letter of plain ASCII costs no allocation, as a name is folded per stored row.
void appendFolded(QString &out, QChar c)
{
    switch (c.unicode()) {
    case 0x0106:
    case 0x0107:
    case 0x010C:
    case 0x010D:
        out += u'c'; // Ć ć Č č
        break;
    case 0x0160:
    case 0x0161:
        out += u's'; // Š š
        break;
    case 0x0110:
    case 0x0111:
        out += u'd'; // Đ đ
        break;
    case 0x017D:
    case 0x017E:
        out += u'z'; // Ž ž
        break;
    case 0x00DC:
    case 0x00FC:
        out += u'u'; // Ü ü
        break;
    case 0x00C4:
    case 0x00E4:
        out += u'a'; // Ä ä
        break;
    case 0x00D6:
    case 0x00F6:
        out += u'o'; // Ö ö
        break;
    case 0x00DF:
        out += QLatin1String("ss"); // ß
        break;
    default:
        out += c;
    }
}

bool droppedInCompact(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'-':
    case u'/':
    case u'_':
    case u'(':
    case u'%':
    case 0x02D9: // ˙, code 255 of Windows-1250
        return true;
    default:
        return false;
    }
}

QString raiseAscii(QString s)
{
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return s;
}

} // namespace

// Raises the listed accented letters and plain a to z one for one, so the length stays the same.
// Other characters, ß among them, stay as they are.
QString UpperCaseHr(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x0161:
            c = QChar(0x0160);
            break; // š
        case 0x017E:
            c = QChar(0x017D);
            break; // ž
        case 0x00E4:
            c = QChar(0x00C4);
            break; // ä
        case 0x0107:
            c = QChar(0x0106);
            break; // ć
        case 0x010D:
            c = QChar(0x010C);
            break; // č
        case 0x0111:
            c = QChar(0x0110);
            break; // đ
        case 0x00F6:
            c = QChar(0x00D6);
            break; // ö
        case 0x00FC:
            c = QChar(0x00DC);
            break; // ü
        default:
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        }
    }
    return out;
}

QString FoldDiacritics(const QString &text)
{
    QString out;
    // The two spare characters leave room for ß, which grows into two letters.
    out.reserve(text.size() + 2);
    for (QChar c : text)
        appendFolded(out, c);
    return out;
}

QString FoldDiacriticsCompact(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (QChar c : text)
        if (!droppedInCompact(c))
            appendFolded(out, c);
    return out;
}

// Folding turns accented capitals into small letters but leaves plain capitals alone: "Šimić"
// becomes "simic" while "Simic" stays "Simic". Raising the result afterwards makes both "SIMIC",
// so this order is what makes the keys comparable.
QString FoldedMatchKey(const QString &text) { return raiseAscii(FoldDiacritics(text)); }

// Also ignores blanks and dashes, so "ZG 123-AB" and "zg123ab" share the key "ZG123AB".
QString CompactMatchKey(const QString &text) { return raiseAscii(FoldDiacriticsCompact(text)); }

bool SameTextFolded(const QString &a, const QString &b) { return FoldedMatchKey(a) == FoldedMatchKey(b); }

bool SameTextCompact(const QString &a, const QString &b) { return CompactMatchKey(a) == CompactMatchKey(b); }

// Numbers typed with either separator.

double ParseDecimal(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Any other character, a minus sign or a blank included, makes the whole text count as 0.
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u',' && c != u'.')
            return 0;
    QString s = text;
    qsizetype comma = s.indexOf(u','), dot = s.indexOf(u'.');
    QChar decimal = comma >= 0 ? u',' : u'.';
    // With both separators present, the one that appears first groups thousands and is removed:
    // "1.234,50" and "1,234.50" both give 1234.5. A single kind is taken as the decimal sign, so
    // "1,234" is a little over one.
    if (comma >= 0 && dot >= 0) {
        QChar thousands = comma < dot ? u',' : u'.';
        decimal = comma < dot ? u'.' : u',';
        s.remove(thousands);
    }
    double value;
    return text::parseFloat(s, value, decimal) ? value : 0;
}

namespace {

double readAmount(const QString &text)
{
    QString s = text;
    // Removes the leftmost separator until one kind remains: "1.234.567,89" loses its two dots and
    // is read with the comma as decimal sign.
    while (s.contains(u',') && s.contains(u'.'))
        s.remove(qMin(s.indexOf(u','), s.indexOf(u'.')), 1);
    double value;
    return text::parseFloat(s, value, s.contains(u',') ? u',' : u'.') ? value : 0;
}

} // namespace

QString FormatAmount(const QString &text)
{
    // The exact value to the cent: large amounts keep their last digits.
    double value = readAmount(text);
    // Text that cannot be read also counts as 0, so it gives an empty result here and "0,00" in
    // FormatAmountZero.
    return value == 0 ? QString() : text::formatFixed(value, 2, true);
}

QString FormatAmountZero(const QString &text)
{
    double value = readAmount(text);
    return value == 0 ? QStringLiteral("0,00") : text::formatFixed(value, 2, false);
}

// Per-window settings.

namespace {

bool saveSettings(ini::IniFile &file, QString *errorText)
{
    // An unchanged file is not written and still counts as success; the error text is filled only
    // when a save fails.
    if (!file.isModified() || file.save())
        return true;
    if (errorText)
        *errorText = file.errorText();
    return false;
}

// A file that exists but cannot be read is never overwritten: the other settings would be lost.
bool settingsReadable(const ini::IniFile &file, QString *errorText)
{
    if (file.loadError().isEmpty())
        return true;
    if (errorText)
        *errorText = file.loadError();
    return false;
}

} // namespace

int ReadFormSetting(const QString &windowName, const QString &key)
{
    // The fallback is -1, so a caller cannot tell a missing setting from a stored -1.
    return ini::IniFile(SettingsFilePath()).ReadInteger(windowName, key, -1);
}

int ReadFormSetting(const QObject *window, const QString &key) { return ReadFormSetting(window->objectName(), key); }

bool WriteFormSetting(const QString &windowName, const QString &key, int value, QString *errorText)
{
    ini::IniFile file(SettingsFilePath());
    if (!settingsReadable(file, errorText))
        return false;
    file.WriteInteger(windowName, key, value);
    return saveSettings(file, errorText);
}

bool WriteFormSetting(const QObject *window, const QString &key, int value, QString *errorText)
{
    return WriteFormSetting(window->objectName(), key, value, errorText);
}

bool SaveFormPosition(const QString &windowName, const QRect &geometry, QString *errorText)
{
    ini::IniFile file(SettingsFilePath());
    if (!settingsReadable(file, errorText))
        return false;
    // The four values are set first and written with one save at the end.
    file.WriteInteger(windowName, QStringLiteral("Top"), geometry.y());
    file.WriteInteger(windowName, QStringLiteral("Left"), geometry.x());
    file.WriteInteger(windowName, QStringLiteral("Width"), geometry.width());
    file.WriteInteger(windowName, QStringLiteral("Height"), geometry.height());
    return saveSettings(file, errorText);
}

QRect ReadFormPosition(const QString &windowName, const QRect &current)
{
    ini::IniFile file(SettingsFilePath());
    // Each value falls back on its own, so a missing key keeps that part of the current geometry.
    int top = file.ReadInteger(windowName, QStringLiteral("Top"), current.y());
    int left = file.ReadInteger(windowName, QStringLiteral("Left"), current.x());
    int width = file.ReadInteger(windowName, QStringLiteral("Width"), current.width());
    int height = file.ReadInteger(windowName, QStringLiteral("Height"), current.height());
    return QRect(left, top, width, height);
}

QRect FitFormToScreen(const QRect &geometry, const QRect &available) { return ui::fitToScreen(geometry, available); }

// Grid copies.

namespace {

QString cellText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return text::formatFloat(value.toDouble());
    case QMetaType::QDate:
        return text::formatShortDate(value.toDate());
    case QMetaType::QDateTime:
        return text::formatDateTime(text::dateTimeToDays(value.toDateTime()));
    case QMetaType::QTime:
        return text::formatTime(value.toTime());
    default:
        return value.toString();
    }
}

} // namespace

namespace {

void fetchAll(QAbstractItemModel &model)
{
    // The loop ends only when the model reports nothing more to fetch, so a model must stop
    // offering rows once all are loaded.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
}

} // namespace

QString GridCopyText(QAbstractItemModel &model)
{
    fetchAll(model); // every record, not only those the grid has shown
    // The const view selects the other overload; without it this function would call itself
    // without end.
    return GridCopyText(std::as_const(model));
}

QString GridCopyText(const QAbstractItemModel &model)
{
    const int rows = model.rowCount(), columns = model.columnCount();
    if (rows == 0)
        return QString();
    const QString tab = QStringLiteral("\t"), lineEnd = QStringLiteral("\r\n");
    // The first line is "##" and the column headers; each later line starts with the row number,
    // counted from 1.
    QString out = QStringLiteral("##");
    for (int c = 0; c < columns; ++c)
        out += tab + model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    out += lineEnd;
    for (int r = 0; r < rows; ++r) {
        out += QString::number(r + 1);
        for (int c = 0; c < columns; ++c)
            out += tab + cellText(model.data(model.index(r, c), Qt::DisplayRole));
        out += lineEnd;
    }
    return out;
}

QString CopyDBGridToClipboard(QAbstractItemModel &model)
{
    fetchAll(model);
    return CopyDBGridToClipboard(std::as_const(model));
}

QString CopyDBGridToClipboard(const QAbstractItemModel &model)
{
    const QString copy = GridCopyText(model);
    // The clipboard needs a GUI application. Without one the text is still returned, and an empty
    // grid does not overwrite what was copied before.
    if (!copy.isEmpty() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(copy);
    return copy;
}

// The computer's name and address.

namespace {

QString ipv4Text(const in_addr &address)
{
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

bool isLoopback(const in_addr &address) { return (ntohl(address.s_addr) >> 24) == 127; }

// The first IPv4 address of an interface that is up and not the loopback.
QString firstInterfaceAddress()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return QString();
    QString found;
    for (ifaddrs *i = list; i && found.isEmpty(); i = i->ifa_next) {
        // An interface without an address has a null pointer here, so that is tested before the
        // address family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const in_addr &address = reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr;
        if (!isLoopback(address))
            found = ipv4Text(address);
    }
    freeifaddrs(list);
    return found;
}

} // namespace

// Prefers the first address outside the loopback block that the computer's own name resolves to,
// then one from a running interface, and takes a loopback address last. When the name does not
// resolve it returns false with ip empty, though hostName is already filled.
bool GetHostNameAndIp(QString &hostName, QString &ip, QString &errorText)
{
    Q_UNUSED(errorText); // the socket start-up and host-name errors it names do not occur here
    ip.clear();
    char name[256] = {};
    // One byte less is offered than the zeroed buffer holds, so the name is always terminated.
    if (gethostname(name, sizeof name - 1) != 0)
        return false;
    hostName = QString::fromLocal8Bit(name);

    addrinfo hints = {};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    QString loopback;
    for (addrinfo *a = found; a && ip.isEmpty(); a = a->ai_next) {
        const in_addr &address = reinterpret_cast<const sockaddr_in *>(a->ai_addr)->sin_addr;
        if (!isLoopback(address))
            ip = ipv4Text(address);
        else if (loopback.isEmpty())
            loopback = ipv4Text(address);
    }
    freeaddrinfo(found);
    // Many machines map their own name to 127.0.1.1; the audit log wants the address on the network.
    if (ip.isEmpty())
        ip = firstInterfaceAddress();
    if (ip.isEmpty())
        ip = loopback;
    return true;
}

// Drops the text, so calls leave no trace.
void DebugLog(const QString &text) { Q_UNUSED(text); }
