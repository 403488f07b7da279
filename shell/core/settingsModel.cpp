/*
 * Loads, defaults and saves the settings by walking one table, with a row for each Setting entry
 * giving its place in the ini file, its kind and its default. Keys() builds and checks that table
 * once, and the rest of the code indexes it by Setting. Read starts from Defaults, overlays what
 * the ini file holds, tidies the night times and applies the forced values last; Write walks the
 * same table the other way. Both switch on Kind, so a new kind needs a case in each. The
 * comma-text and memo helpers come in pairs, and a change to one side must be matched in the
 * other.
 */
#include "shell/core/settingsModel.h"

#include "platform/ini/iniFile.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

#include <QDir>

namespace settings {

namespace {

// The helpers below fix the Kind and give the default a matching C++ type, so the QVariant holds a
// real bool, int or double. Names are taken as Latin-1, so a section or key outside that set would
// be garbled.
Key other(Setting id, const char *section, const char *name, Kind kind, const QVariant &def, const char *control)
{
    return {id, QString::fromLatin1(section), QString::fromLatin1(name), kind, def, QString::fromLatin1(control)};
}
Key str(Setting id, const char *section, const char *name, const QString &def, const char *control)
{
    return other(id, section, name, Kind::String, def, control);
}
Key flag(Setting id, const char *section, const char *name, bool def, const char *control)
{
    return other(id, section, name, Kind::Bool, def, control);
}
Key integer(Setting id, const char *section, const char *name, int def, const char *control)
{
    return other(id, section, name, Kind::Integer, def, control);
}
// The double parameter matters: a row written with 10 still stores 10.0, not an int. These rows
// have no control, hence the empty name.
Key real(Setting id, const char *section, const char *name, double def)
{
    return other(id, section, name, Kind::Float, def, "");
}

// The entry's name and the file's section and key, written once.
#define KEY(section, name) Setting::section##_##name, #section, #name

// KEY(Ispis, Auto) expands to Setting::Ispis_Auto, "Ispis", "Auto", so renaming an enum entry also
// renames the key looked up in the file. A new row must stand at the same place as its entry in
// Setting.
QList<Key> buildKeys()
{
    const QString empty;
    return {
        str(KEY(Tvrtka, Naziv), empty, "TvNaziv"),
        str(KEY(Tvrtka, Adresa), empty, "TvAdresa"),
        str(KEY(Tvrtka, Sjediste), empty, "Sjediste"),
        str(KEY(Tvrtka, Drzava), QStringLiteral("Hrvatska / Croatia"), "Drzava"),
        str(KEY(Tvrtka, MjObracuna), empty, "MjObracun"),
        str(KEY(Tvrtka, MjPotpisa), empty, "MPotpisa"),
        str(KEY(Tvrtka, Posta), empty, "Posta"),
        str(KEY(Tvrtka, MBR), empty, "TvMBR"),
        str(KEY(Tvrtka, OIB), empty, "TvOIB"),
        str(KEY(Tvrtka, Telefon), empty, "Telefon"),
        str(KEY(Tvrtka, Faks), empty, "Faks"),
        str(KEY(Tvrtka, EMail), empty, "email"),
        flag(KEY(Tvrtka, DatumUnosa), false, "chkDatumUnosa"),
        str(KEY(Tvrtka, Default), empty, ""),
        flag(KEY(Tvrtka, InspektTvrtke), true, "InspektTvrtke"),
        flag(KEY(Tvrtka, InspektOnline), false, "InspektOnline"),

        str(KEY(Postavke, DDDFolder), empty, "Folder"),
        str(KEY(Postavke, VUFolder), empty, "VUFolder"),
        flag(KEY(Postavke, Move), true, "MoveFile"),
        str(KEY(Postavke, SkenFolder), empty, "SkenFolder"),
        flag(KEY(Postavke, SkenMove), false, "SkenMove"),
        flag(KEY(Postavke, SkenGroup), true, "SkenGroup"),
        other(KEY(Postavke, Arhiva), Kind::CommaText, QStringList(), "SkenArhiva"),
        flag(KEY(Postavke, ButtonMulti), false, "ButtonMulti"),

        str(KEY(Ispis, Printer), empty, "EVPrinter"),
        flag(KEY(Ispis, Preview), true, "ShowBeforeEvIspis"),
        flag(KEY(Ispis, Auto), false, "autoIspis"),
        flag(KEY(Ispis, CikCak), true, "cikcakprint"),
        str(KEY(Ispis, GRPrinter), empty, "GRPrinter"),
        flag(KEY(Ispis, GRPreview), true, "ShowBeforeGR"),
        flag(KEY(Ispis, BezAktivnostiTjedni), false, "BezAktivnostiTjedni"),
        flag(KEY(Ispis, BezAktivnosti), false, "BezAktivnosti"),
        flag(KEY(Ispis, NeIspisujPrazne), true, "NeIspisujPrazne"),
        flag(KEY(Ispis, IspisUpitDatum), false, "IspisUpitDatum"),
        flag(KEY(Ispis, AETRDisablePrint), false, "AETRDisablePrint"),
        flag(KEY(Ispis, AETRPoruka), true, "AETRPoruka"),
        flag(KEY(Ispis, KmHSakrij), false, "KmHSakrij"),
        str(KEY(Ispis, Foot1), QStringLiteral("Obradio:"), "footLijevo"),
        str(KEY(Ispis, Foot2), QStringLiteral("DRAVEX"), "footDesno"),

        integer(KEY(Zona, Vrijeme), kDefaultTimeZoneIndex, "zona"),
        flag(KEY(Zona, Vozilo), true, "VoziloConnect"),
        flag(KEY(Zona, OdZadnjeg), true, "OdZadnjeg"),
        flag(KEY(Zona, AutoZadnji), false, "AutoZadnji"),
        flag(KEY(Zona, SnimiOriginal), false, "SnimiOriginal"),

        str(KEY(Obracun, NocniOd), QStringLiteral("00:00"), "NocniOd"),
        str(KEY(Obracun, NocniDo), QStringLiteral("05:00"), "NocniDo"),
        flag(KEY(Obracun, AnalizaNeSve), true, "AnalizaNeSve"),
        integer(KEY(Obracun, OdmorObracun), 2, "DOdmorObracun"),
        integer(KEY(Obracun, VoznjaObracun), 2, "DVoznjaObracun"),

        integer(KEY(Boje, T0), 8421504, "T0Boja"),
        integer(KEY(Boje, T1), 65535, "T1Boja"),
        integer(KEY(Boje, T2), 16776960, "T2Boja"),
        integer(KEY(Boje, T3), 255, "T3Boja"),

        flag(KEY(Print, Sumarno2x2), true, "Sumarno2x2"),

        str(KEY(Prekrsaji, Naslov), QStringLiteral("Analiza prekršaja djelatnika"), "PrNaslov"),
        other(KEY(Prekrsaji, Uvod), Kind::Memo, QString(), "PrUvod"),
        other(KEY(Prekrsaji, Zavrsni), Kind::Memo, QString(), "PrKraj"),
        str(KEY(Prekrsaji, Vozac), QStringLiteral("Vozač primio:"), "PrVozacPrimio"),
        flag(KEY(Prekrsaji, VozacC), false, "prVozacPrimioCheck"),
        flag(KEY(Prekrsaji, IspisiDatum), false, "PrIspisiDatum"),
        flag(KEY(Prekrsaji, PitajDatum), false, "PrPitajDatum"),
        flag(KEY(Prekrsaji, DV), false, "PrNeDV"),
        flag(KEY(Prekrsaji, SkipNocno), false, "SkipNocno2016"),
        flag(KEY(Prekrsaji, DnevniSljedeci), true, "DnevniSljedeci"),
        flag(KEY(Prekrsaji, AnalizaDateCheck), false, "AnalizaDateCheck"),
        flag(KEY(Prekrsaji, Posada9), true, "Posada9"),
        flag(KEY(Prekrsaji, NewAlgorithm), false, "Analiza2015"),

        real(KEY(ATR, R1), 10),
        real(KEY(ATR, R2), 20),
        real(KEY(ATR, Pos0), 180),
        real(KEY(ATR, CX), 0),
        real(KEY(ATR, CY), 0),
        integer(KEY(ATR, Dimenzije), 2, "ATRDimenzije"),
        flag(KEY(ATR, Min1), true, "Min1"),
        flag(KEY(ATR, MinVoznja), true, "minVoznja"),
        flag(KEY(ATR, NeminVoznja), true, "neminVoznja"),
        flag(KEY(ATR, NeminOdmor), true, "neminOdmor"),
        flag(KEY(ATR, SpecKorekt), false, "specialKorekcija"),
        integer(KEY(ATR, MinKorekt), 2, "specialMin"),
        flag(KEY(ATR, Odmor15), false, "odmor"),
        flag(KEY(ATR, CentarRadijus), true, "CentarRadijus"),
        flag(KEY(ATR, IgnoreDrugi), false, "DefaultIgnoreDrugi"),
        flag(KEY(ATR, IgnoreOdmorZadnje), true, "IgnoreOdmorZadnje"),
        flag(KEY(ATR, RoundKMFloat), true, "RoundKmFloat"),
        flag(KEY(ATR, CListic), true, "CListic"),
        flag(KEY(ATR, GUIPlus), true, "GUIPlus"),
        flag(KEY(ATR, GUINoLines), false, "GUINoLines"),
        flag(KEY(ATR, PovecajManji), false, "ATRPovecajManji"),
        flag(KEY(ATR, NoCheckVeci), true, "ATRNoCheckVeci"),
        flag(KEY(ATR, SmanjiVeci), false, "ATRSmanjiVeci"),
        flag(KEY(ATR, Brze), false, "ATRBrze"),
        flag(KEY(ATR, Rotiraj), true, "ATRRotiraj"),

        flag(KEY(Potvrda, PopuniZadnji), true, "PopuniZadnji"),
        flag(KEY(Potvrda, PamtiDjelatnik), false, "PamtiDjelatnik"),
        flag(KEY(Potvrda, PamtiAktivnost), true, "pamtiAktivnost"),
        flag(KEY(Potvrda, PamtiRazdoblje), false, "pamtiRazdoblje"),
        flag(KEY(Potvrda, Print0000), true, "Print0000"),
        flag(KEY(Potvrda, Driver), true, "AETRDriver"),
        integer(KEY(Potvrda, IspisTip), 0, "AETRTip"),
        integer(KEY(Potvrda, Lokal), 0, "AETRLokal"),
        str(KEY(Potvrda, Drzava), empty, "potvrdaDrzava"),
        flag(KEY(Potvrda, Nesluzbene), false, "NesluzbenePotvrde"),

        integer(KEY(Signal, DanaPrije), 14, "DanaPrije"),
        integer(KEY(Signal, VozacDani), 35, "VozacDani"),
        integer(KEY(Signal, VoziloDani), 90, "VoziloDani"),
        integer(KEY(Signal, BrojDanaDelta), 7, "BrojDanaDelta"),
        integer(KEY(Signal, BrojDanaServis), 7, "BrojDanaServis"),
        integer(KEY(Signal, BrojDanaOstalo), 7, "BrojDanaOstalo"),
        integer(KEY(Signal, BrojKmDelta), 500, "BrojKmDelta"),
        integer(KEY(Signal, sortVozila), 2, "SortBox"),
        flag(KEY(Signal, AutoStatus), false, "AutoStatus"),
    };
}

#undef KEY

// Chart geometry values that are kept as whole numbers.
bool readRounded(const Key &key) { return key.kind == Kind::Float && key.id != Setting::ATR_Pos0; }

} // namespace

// Built on the first call and kept until exit, so references to its rows, such as those KeyOf
// returns, stay valid.
const QList<Key> &Keys()
{
    static const QList<Key> keys = [] {
        QList<Key> built = buildKeys();
        // Values and KeyOf index the table by Setting.
        if (built.size() != kSettingCount)
            qFatal("settings: the table lists %d keys, Setting %d", int(built.size()), kSettingCount);
        // The size check alone would let through a table with one row doubled and another left
        // out, or two rows swapped. KeyOf would then return another setting's row, so a mismatch
        // stops the program at the first use of the table.
        for (int i = 0; i < built.size(); ++i)
            if (int(built[i].id) != i)
                qFatal("settings: table row %d is %s/%s, out of Setting's order", i, qPrintable(built[i].section),
                       qPrintable(built[i].name));
        return built;
    }();
    return keys;
}

void Values::set(Setting id, const QVariant &value)
{
    // The first set on a default-made Values makes room for all settings at once, so the index
    // below is in range whatever order they are set in. Slots not set yet stay empty QVariants.
    if (items_.size() < kSettingCount)
        items_.resize(kSettingCount);
    items_[int(id)] = value;
}

Values Defaults(const QString &programFolder)
{
    Values values;
    for (const Key &key : Keys())
        values.set(key.id, key.defaultValue);
    // The table cannot hold these three, since the program folder is known only at run time; they
    // replace the table's defaults set just above.
    const QString dddFolder = QDir(programFolder).filePath(QStringLiteral("DravexDDD"));
    values.set(Setting::Postavke_DDDFolder, dddFolder);
    values.set(Setting::Postavke_VUFolder, dddFolder);
    values.set(Setting::Postavke_SkenFolder, QDir(programFolder).filePath(QStringLiteral("DravexScan")));
    return values;
}

Values Read(const ini::IniFile &file, const QString &programFolder)
{
    Values values = Defaults(programFolder);
    for (const Key &key : Keys()) {
        // Taken from values, not from key.defaultValue, because the folder defaults exist only
        // there. It also makes the vehicle folder follow the driver folder: Postavke_DDDFolder
        // comes earlier in the table, so the value stored for Postavke_VUFolder at the end of its
        // pass is the default found here when that row is reached.
        const QVariant def = values.value(key.id);
        QVariant read;
        switch (key.kind) {
        case Kind::String:
            read = file.ReadString(key.section, key.name, def.toString());
            break;
        case Kind::Bool:
            read = file.ReadBool(key.section, key.name, def.toBool());
            break;
        case Kind::Integer:
            read = file.ReadInteger(key.section, key.name, def.toInt());
            break;
        case Kind::Float: {
            double v = file.ReadFloat(key.section, key.name, def.toDouble());
            // ATR_R1, ATR_R2, ATR_CX and ATR_CY are rounded, so 10.6 becomes 11.0, while ATR_Pos0
            // keeps its fraction. The result stays a double, as the kind demands.
            read = readRounded(key) ? double(qRound64(v)) : v;
            break;
        }
        case Kind::CommaText:
            // Asking for the key first keeps two cases apart: a key present with an empty value is
            // an empty list, and only a missing key takes the default.
            read = file.ValueExists(key.section, key.name)
                       ? FromCommaText(file.ReadString(key.section, key.name, QString()))
                       : def.toStringList();
            break;
        case Kind::Memo:
            // The default is encoded before it is handed over, because whatever ReadString returns
            // is decoded. A default with several lines or a leading pilcrow therefore comes out
            // unchanged.
            read = DecodeMemo(file.ReadString(key.section, key.name, EncodeMemo(def.toString())));
            break;
        }
        values.set(key.id, read);
        // The vehicle folder defaults to the driver folder just read.
        if (key.id == Setting::Postavke_DDDFolder)
            values.set(Setting::Postavke_VUFolder, read);
    }
    // Done after the loop, on the stored texts. The fallback is the table's own default, so an
    // unreadable end becomes "00:00" or "05:00" independently of the other.
    for (const Setting id : {Setting::Obracun_NocniOd, Setting::Obracun_NocniDo})
        values.set(id, NightTimeText(values.text(id), KeyOf(id).defaultValue.toString()));
    // Must come after the loop, or the values from the file would overwrite the forced ones.
    ApplyForcedValues(values);
    return values;
}

// Read ends with this, but Defaults does not call it: a set taken from Defaults alone still has
// Prekrsaji_NewAlgorithm false, the table's default.
void ApplyForcedValues(Values &values)
{
    values.set(Setting::Obracun_AnalizaNeSve, true);
    values.set(Setting::Obracun_OdmorObracun, 2);
    values.set(Setting::Obracun_VoznjaObracun, 2);
    values.set(Setting::Prekrsaji_NewAlgorithm, true);
}

// Expects a full set, as Read or Defaults returns. A setting that was never set is still written,
// as an empty text, false or zero according to its kind.
void Write(ini::IniFile &file, const Values &values)
{
    for (const Key &key : Keys()) {
        const QVariant v = values.value(key.id);
        switch (key.kind) {
        case Kind::String:
            file.WriteString(key.section, key.name, v.toString());
            break;
        case Kind::Bool:
            // The one forced value that is also fixed on writing; the other three go out as values
            // holds them.
            if (key.id == Setting::Obracun_AnalizaNeSve)
                file.WriteBool(key.section, key.name, true);
            else
                file.WriteBool(key.section, key.name, v.toBool());
            break;
        case Kind::Integer:
            file.WriteInteger(key.section, key.name, v.toInt());
            break;
        case Kind::Float:
            file.WriteFloat(key.section, key.name, v.toDouble());
            break;
        case Kind::CommaText:
            file.WriteString(key.section, key.name, ToCommaText(v.toStringList()));
            break;
        case Kind::Memo:
            file.WriteString(key.section, key.name, EncodeMemo(v.toString()));
            break;
        }
    }
}

int IntegerOrDefault(const QString &text, int defaultValue)
{
    return ::text::parseIntegerDef(text.trimmed(), defaultValue);
}

// Without the kind check a flag would convert too: Ispis_Preview defaults to true, which toInt
// turns into 1, where this returns 0.
int IntegerDefault(Setting id)
{
    const Key &key = KeyOf(id);
    return key.kind == Kind::Integer ? key.defaultValue.toInt() : 0;
}

// Only hours and minutes count, so 05:30 gives 330 and seconds are dropped. On a ConvertError
// minutes is left untouched, so callers must look at the result before using it.
bool ParseNightTime(const QString &text, int &minutes)
{
    try {
        const QTime time = ::text::daysToTime(ParseTimeText(text));
        minutes = time.hour() * 60 + time.minute();
        return true;
    } catch (const ConvertError &) {
        return false;
    }
}

QString NightTimeText(const QString &text, const QString &fallback)
{
    // Left unset on purpose of the order below: it is read only once ParseNightTime has returned
    // true and filled it.
    int minutes;
    return ParseNightTime(text, minutes) ? MinutesToHHMM(minutes) : fallback;
}

// The two ends are handled separately and their order is not checked. A window over midnight,
// 22:00 to 05:00, comes back as from 1320 and to 300, so the caller has to cope with from being
// the larger.
void NightWindow(const QString &fromText, const QString &toText, int &from, int &to)
{
    if (!ParseNightTime(fromText, from))
        from = kNightFromDefault;
    if (!ParseNightTime(toText, to))
        to = kNightToDefault;
}

QStringList TimeZoneEntries()
{
    QStringList entries;
    for (int offset = -12; offset <= 13; ++offset) {
        // Zero gets no sign. The sign is kept apart from the number so that the padding applies to
        // the digits alone: -5 gives "-5||GMT -05".
        const QString sign = offset < 0 ? QStringLiteral("-") : offset > 0 ? QStringLiteral("+") : QString();
        entries << QStringLiteral("%1||GMT %2%3").arg(offset).arg(sign).arg(qAbs(offset), 2, 10, QLatin1Char('0'));
    }
    return entries;
}

std::optional<int> ChosenZoneHours(const Values &values)
{
    const int index = values.integer(Setting::Zona_Vrijeme);
    if (index < 0 || index >= TimeZoneEntries().size())
        return std::nullopt;
    // The 12 mirrors the first offset in TimeZoneEntries, -12, and must change with it. Index 0
    // gives -12, index 13 gives 1 and index 25 gives 13; 26 is already out of range.
    return index - 12;
}

QString ToCommaText(const QStringList &items)
{
    // A list of one empty item would otherwise join to an empty text, which is what an empty list
    // gives, and would be read back as no items.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    for (const QString &item : items) {
        bool quote = item.isEmpty() && items.size() > 1;
        // These are the characters FromCommaText splits at or treats as quoting. The comparison
        // with a blank also catches tabs and other control characters.
        for (QChar c : item)
            if (c.unicode() <= u' ' || c == u',' || c == u'"')
                quote = true;
        if (quote) {
            // Inner quotes are doubled so the reader can tell them from the closing one: say "hi"
            // is stored as "say ""hi""".
            QString q = item;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            parts << item;
        }
    }
    return parts.join(QLatin1Char(','));
}

QStringList FromCommaText(const QString &text)
{
    // As Windows programs read it: items end at a comma or, outside quotes, at a blank.
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= u' ')
            ++i;
    };
    skipBlanks();
    // Starts each pass on a non-blank character and takes an item, a comma or both, so it ends. A
    // comma met at once yields an empty item: a,,b gives three items, the middle one empty, while
    // a b gives two.
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    // A doubled quote stands for one quote inside the item; a single one closes
                    // it. If no closing quote follows, the item runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Text directly after the closing quote still belongs to the item, so "a b"c reads as
            // a bc.
            while (i < n && text[i].unicode() > u' ' && text[i] != u',')
                item += text[i++];
        } else {
            while (i < n && text[i].unicode() > u' ' && text[i] != u',')
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == u',') {
            ++i;
            skipBlanks();
            // A comma at the very end announces one more item, which the loop would not reach:
            // "a," gives a and an empty item.
            if (i >= n)
                items << QString();
        }
    }
    return items;
}

namespace {
// Starts a memo value this program encoded; a value without it (a one-line memo, or one a Windows version wrote)
// is the text itself, backslashes and all.
const QChar kMemoMark(0x00B6); // the pilcrow, one byte in Windows-1250
} // namespace

QString EncodeMemo(const QString &text)
{
    QString normal = text;
    // Pairs go first; replacing lone carriage returns before them would turn each Windows line
    // break into two.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A one-line text that itself begins with the pilcrow is encoded as well, or DecodeMemo would
    // take that character for the mark and drop it.
    if (!normal.contains(QLatin1Char('\n')) && !normal.startsWith(kMemoMark))
        return normal;
    QString out(kMemoMark);
    out.reserve(normal.size() + 1);
    for (QChar c : normal) {
        // Backslashes are doubled so that a typed \n stays distinct from a line break: the lines
        // C:\new and x are stored as ¶C:\\new\nx.
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else
            out += c;
    }
    return out;
}

QString DecodeMemo(const QString &value)
{
    if (!value.startsWith(kMemoMark))
        return value;
    QString out;
    out.reserve(value.size());
    // Starts at 1 to leave out the mark.
    for (qsizetype i = 1; i < value.size(); ++i) {
        // Both characters of an escape are consumed together, so \\n gives a backslash and an n,
        // not a line break. A backslash before any other character, or at the very end, is kept as
        // it is.
        if (value[i] == u'\\' && i + 1 < value.size() && (value[i + 1] == u'n' || value[i + 1] == u'\\')) {
            out += value[i + 1] == u'n' ? QChar(u'\n') : QChar(u'\\');
            ++i;
            continue;
        }
        out += value[i];
    }
    return out;
}

} // namespace settings
