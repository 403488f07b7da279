#pragma once
// Settings files as Windows writes them: "[Section]" lines and "Key=Value" lines, Windows-1250
// bytes, CR LF line ends. Section and key names are compared without regard to case. The whole file
// is held in memory: every line that is not changed (other sections, keys, comments, blank lines)
// is written back byte for byte, in its place. Files with LF line ends are read as well; written
// files always end their lines with CR LF.
#include <QByteArray>
#include <QList>
#include <QString>

namespace ini {

class IniFile {
public:
    // Loads the file; a missing or unreadable file gives an empty INI (see loadError()).
    explicit IniFile(const QString &path);

    const QString &path() const { return path_; }
    // Croatian text of a failed read of an existing file; empty when the file was read or is missing.
    const QString &loadError() const { return loadError_; }

    // Values are read with the blanks around them removed, as written otherwise.
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // A value that is not an integer ("12 x", "") gives the default; blanks around it are allowed,
    // and "$1F" / "0x1F" are hexadecimal.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Any integer but 0 is true; a value that is not an integer gives the default.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // Decimal "," as the program writes it; a value that does not read gives the default.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    // A value is one line: line breaks in it become blanks; callers that keep several lines in one
    // value encode the breaks themselves.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value); // "1" or "0"
    void WriteFloat(const QString &section, const QString &key, double value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);

    bool isModified() const { return modified_; }

    // Writes the file through a temporary file in the same folder that replaces it when complete,
    // so a failure never leaves half a file. False on failure, with errorText() naming the file.
    bool save();
    const QString &errorText() const { return errorText_; }

private:
    struct Line {
        QByteArray raw;  // the bytes as read or as to be written, without the line end
        QString section; // for a section header: the section's name
        QString key;     // for a key line: the key, as written in the file
        QString value;   // for a key line: the value, blanks removed
        bool isSection = false;
        bool isKey = false;
    };

    static Line parseLine(const QByteArray &raw);
    static Line makeKeyLine(const QString &key, const QString &value);
    // Index of the section's header line, -1 when missing; the section's lines run to sectionEnd().
    int findSection(const QString &section) const;
    int sectionEnd(int header) const;
    int findKey(const QString &section, const QString &key) const;

    QString path_;
    QList<Line> lines_;
    QString loadError_;
    QString errorText_;
    bool modified_ = false;
};

} // namespace ini
