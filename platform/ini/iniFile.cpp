/*
 * Holds an ini file as a list of lines, each with its original bytes beside the section or key
 * parsed from them. Lookups scan that list, ignoring case, and the first match wins. Writes and
 * deletions change only the list and set modified_; the disk is touched only by save(). Lines that
 * no write replaces go back with their own bytes, so comments, blank lines and unparsed text
 * survive.
 */
#include "platform/ini/iniFile.h"

#include "platform/text/codePage.h"
#include "platform/text/formats.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ini {

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A line break inside a value would be read back as a separate line, even as a section header. The
// pair is replaced first, so "a\r\nb" becomes "a b" with one space rather than two.
QString singleLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

IniFile::IniFile(const QString &path) : path_(path)
{
    QFile file(path);
    // A missing file is no error: the object starts empty and save() can create the file.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        loadError_ = QStringLiteral("Datoteku \"%1\" nije moguće pročitati: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return;
    }
    const QByteArray data = file.readAll();
    QList<QByteArray> raws = data.split('\n');
    // Left in the list, this empty piece would come out of save() as one more blank line.
    if (!raws.isEmpty() && raws.last().isEmpty())
        raws.removeLast(); // the line end of the last line, or an empty file
    for (QByteArray &raw : raws) {
        // save() puts CR LF after every line, so a file with bare LF ends is converted when saved.
        if (raw.endsWith('\r'))
            raw.chop(1);
        lines_.append(parseLine(raw));
    }
}

// A line that is neither a header nor a key keeps both flags false and lives on only through its
// raw bytes.
IniFile::Line IniFile::parseLine(const QByteArray &raw)
{
    Line line;
    line.raw = raw;
    const QString content = ::text::fromCp1250(raw).trimmed();
    if (content.startsWith(u'[')) {
        qsizetype close = content.indexOf(u']');
        // "[Main] x" and the unclosed "[Main" both give the section Main.
        line.section = (close < 0 ? content.mid(1) : content.mid(1, close - 1)).trimmed();
        line.isSection = true;
    } else if (!content.startsWith(u';')) {
        qsizetype eq = content.indexOf(u'=');
        // The first '=' divides the line, so "a=b=c" has the key a and the value "b=c". A line
        // starting with '=' is no key. A semicolon counts only at the start of a line: in "a=1 ;
        // x" it belongs to the value.
        if (eq > 0) {
            line.key = content.left(eq).trimmed();
            line.value = content.mid(eq + 1).trimmed();
            line.isKey = !line.key.isEmpty();
        }
    }
    return line;
}

IniFile::Line IniFile::makeKeyLine(const QString &key, const QString &value)
{
    Line line;
    line.raw = ::text::toCp1250(key + u'=' + value);
    line.key = key;
    line.value = value;
    line.isKey = true;
    return line;
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && sameName(lines_[i].section, section))
            return i;
    return -1;
}

// Gives the index one past the section's last line: the next header, or the size of the list for
// the last section.
int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < lines_.size() && !lines_[i].isSection)
        ++i;
    return i;
}

int IniFile::findKey(const QString &section, const QString &key) const
{
    int header = findSection(section);
    if (header < 0)
        return -1;
    int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].isKey && sameName(lines_[i].key, key))
            return i;
    return -1;
}

// A key that is present but empty gives the empty string, not the default.
QString IniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    int i = findKey(section, key);
    return i < 0 ? defaultValue : lines_[i].value;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int i = findKey(section, key);
    return i < 0 ? defaultValue : ::text::parseIntegerDef(lines_[i].value, defaultValue);
}

// Any integer other than 0 counts as true, so -1 does too.
bool IniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    int i = findKey(section, key);
    return i < 0 ? defaultValue : ::text::parseFloatDef(lines_[i].value, defaultValue);
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    const QString v = singleLine(value);
    int i = findKey(section, key);
    if (i >= 0) {
        if (lines_[i].value == v)
            return; // keep the line exactly as it stands
        // The key keeps the spelling it has in the file, but spaces around '=' go: writing 20 to
        // "Width = 10" gives "Width=20".
        lines_[i] = makeKeyLine(lines_[i].key, v);
        modified_ = true;
        return;
    }
    int header = findSection(section);
    if (header >= 0) {
        // After the section's last line that is not blank, before the blank lines that part it
        // from the next section.
        int at = sectionEnd(header);
        // With "[A]", "x=1", a blank line and "[B]", at goes from 3 to 2 and the new key lands
        // right under x=1. The bound keeps it below the header when the section is empty.
        while (at > header + 1 && lines_[at - 1].raw.trimmed().isEmpty())
            --at;
        lines_.insert(at, makeKeyLine(key, v));
    } else {
        // Parts the new section from the text above it, unless the file is empty or already ends
        // in a blank line.
        if (!lines_.isEmpty() && !lines_.last().raw.trimmed().isEmpty())
            lines_.append(parseLine(QByteArray()));
        // Goes through parseLine so that the name in memory is the one a reload would find.
        lines_.append(parseLine(::text::toCp1250(u'[' + section + u']')));
        lines_.append(makeKeyLine(key, v));
    }
    modified_ = true;
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, ::text::formatFloat(value));
}

bool IniFile::SectionExists(const QString &section) const { return findSection(section) >= 0; }

bool IniFile::ValueExists(const QString &section, const QString &key) const { return findKey(section, key) >= 0; }

void IniFile::EraseSection(const QString &section)
{
    // Repeats because a name may head several sections. Each pass also removes the comments and
    // blank lines up to the next header.
    for (int header = findSection(section); header >= 0; header = findSection(section)) {
        lines_.remove(header, sectionEnd(header) - header);
        modified_ = true;
    }
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    // Repeats for duplicates of the key, as removing the first would otherwise bring the next one
    // into effect.
    for (int i = findKey(section, key); i >= 0; i = findKey(section, key)) {
        lines_.removeAt(i);
        modified_ = true;
    }
}

bool IniFile::save()
{
    errorText_.clear();
    QByteArray data;
    for (const Line &line : lines_) {
        data += line.raw;
        data += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the real one in commit(), so a failed save
    // leaves the old contents in place.
    QSaveFile file(path_);
    // A short write counts as a failure, and commit() is then not reached.
    bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    ok = ok && file.commit();
    if (!ok) {
        errorText_ = QStringLiteral("Datoteku \"%1\" nije moguće zapisati: %2")
                         .arg(QDir::toNativeSeparators(path_), file.errorString());
        file.cancelWriting();
        // modified_ is left as it was, so the changes still count as unsaved and save() can be
        // called again.
        return false;
    }
    modified_ = false;
    return true;
}

} // namespace ini
