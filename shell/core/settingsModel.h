#pragma once
// The program's settings in "postavke.dat": every key the settings window keeps, its type, its default and
// the control that shows it, and the reading and writing of the whole set. The window copies the values into
// its controls after reading and back before writing; between the two the controls are the settings.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ini {
class IniFile;
}

namespace settings {

enum class Kind {
    String,    // the text as typed
    Bool,      // "1" / "0"
    Integer,   // decimal text
    Float,     // decimal text with ","
    CommaText, // a list joined by "," (items with a blank, a comma or a quote in double quotes)
    Memo,      // several lines kept in one value (see EncodeMemo)
};

struct Key
{
    QString section;
    QString name;
    Kind kind;
    QVariant defaultValue; // QString, bool, int, double or QStringList by kind
    QString control;       // the window's control; empty for values kept without one
};

// Every key in the order the file is written. Defaults that depend on the program's folder (the download and
// scan folders) are filled by Defaults().
const QList<Key> &Keys();

// One value per key, addressed as "Section/Key" with the names as the table spells them.
class Values
{
public:
    QVariant value(const QString &section, const QString &name) const;
    void set(const QString &section, const QString &name, const QVariant &value);

    QString text(const QString &section, const QString &name) const { return value(section, name).toString(); }
    bool flag(const QString &section, const QString &name) const { return value(section, name).toBool(); }
    int integer(const QString &section, const QString &name) const { return value(section, name).toInt(); }
    double number(const QString &section, const QString &name) const { return value(section, name).toDouble(); }
    QStringList list(const QString &section, const QString &name) const
    {
        return value(section, name).toStringList();
    }

    bool operator==(const Values &other) const { return map_ == other.map_; }

private:
    QMap<QString, QVariant> map_;
};

// Every key at its default; programFolder is where the default archive folders lie.
Values Defaults(const QString &programFolder);

// Reads every key (a missing one, or one that does not read as its type, gives its default), then sets the
// values that are fixed at every start: AnalizaNeSve on, both accounting bases at entry 2 and NewAlgorithm on.
// The night-work times come back as "HH:MM"; one that does not read as a time gives its default.
Values Read(const ini::IniFile &file, const QString &programFolder);

// Writes every key, whatever changed; AnalizaNeSve is always written as on.
void Write(ini::IniFile &file, const Values &values);

// The values fixed at every start.
void ApplyForcedValues(Values &values);

// Integers of the window's edits: the text as an integer, or the default when it is not one.
int IntegerOrDefault(const QString &text, int defaultValue);

// The default of an integer key (0 when the key is not an integer key).
int IntegerDefault(const QString &section, const QString &name);

// A night-work time as minutes of the day; false when the text makes no time.
bool ParseNightTime(const QString &text, int &minutes);
// The text as "HH:MM", or fallback when it makes no time.
QString NightTimeText(const QString &text, const QString &fallback);
inline constexpr int kNightFromDefault = 0;   // "00:00"
inline constexpr int kNightToDefault = 300;   // "05:00"
// The night-work window from the two edits' texts; an end that makes no time takes its default.
void NightWindow(const QString &fromText, const QString &toText, int &from, int &to);

// The 26 entries of the time-zone box, offsets -12 to +13: "-12||GMT -12" ... "0||GMT 00" ... "13||GMT +13".
QStringList TimeZoneEntries();
inline constexpr int kDefaultTimeZoneIndex = 13; // GMT +01

// Lists stored as one comma text, as Windows writes them.
QString ToCommaText(const QStringList &items);
QStringList FromCommaText(const QString &text);

// A memo's lines in one value. A text of one line is stored exactly as typed. A text of several lines is marked
// by a leading pilcrow, its line breaks written as "\n" and its backslashes as "\\"; only a marked value is
// decoded, so a value written on Windows (a path "\\srv\share") reads back unchanged.
QString EncodeMemo(const QString &text);
QString DecodeMemo(const QString &value);

} // namespace settings
