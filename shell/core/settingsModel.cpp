#include "shell/core/settingsModel.h"

#include "platform/ini/iniFile.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

#include <QDir>

namespace settings {

namespace {

QString slot(const QString &section, const QString &name)
{
    return section + QLatin1Char('/') + name;
}

Key str(const char *section, const char *name, const QString &def, const char *control)
{
    return {QString::fromLatin1(section), QString::fromLatin1(name), Kind::String, def, QString::fromLatin1(control)};
}
Key flag(const char *section, const char *name, bool def, const char *control)
{
    return {QString::fromLatin1(section), QString::fromLatin1(name), Kind::Bool, def, QString::fromLatin1(control)};
}
Key integer(const char *section, const char *name, int def, const char *control)
{
    return {QString::fromLatin1(section), QString::fromLatin1(name), Kind::Integer, def,
            QString::fromLatin1(control)};
}
Key real(const char *section, const char *name, double def)
{
    return {QString::fromLatin1(section), QString::fromLatin1(name), Kind::Float, def, QString()};
}

QList<Key> buildKeys()
{
    const QString empty;
    return {
        str("Tvrtka", "Naziv", empty, "TvNaziv"),
        str("Tvrtka", "Adresa", empty, "TvAdresa"),
        str("Tvrtka", "Sjediste", empty, "Sjediste"),
        str("Tvrtka", "Drzava", QStringLiteral("Hrvatska / Croatia"), "Drzava"),
        str("Tvrtka", "MjObracuna", empty, "MjObracun"),
        str("Tvrtka", "MjPotpisa", empty, "MPotpisa"),
        str("Tvrtka", "Posta", empty, "Posta"),
        str("Tvrtka", "MBR", empty, "TvMBR"),
        str("Tvrtka", "OIB", empty, "TvOIB"),
        str("Tvrtka", "Telefon", empty, "Telefon"),
        str("Tvrtka", "Faks", empty, "Faks"),
        str("Tvrtka", "EMail", empty, "email"),
        flag("Tvrtka", "DatumUnosa", false, "chkDatumUnosa"),
        str("Tvrtka", "Default", empty, ""),
        flag("Tvrtka", "InspektTvrtke", true, "InspektTvrtke"),
        flag("Tvrtka", "InspektOnline", false, "InspektOnline"),

        str("Postavke", "DDDFolder", empty, "Folder"),
        str("Postavke", "VUFolder", empty, "VUFolder"),
        flag("Postavke", "Move", true, "MoveFile"),
        str("Postavke", "SkenFolder", empty, "SkenFolder"),
        flag("Postavke", "SkenMove", false, "SkenMove"),
        flag("Postavke", "SkenGroup", true, "SkenGroup"),
        {QStringLiteral("Postavke"), QStringLiteral("Arhiva"), Kind::CommaText, QStringList(),
         QStringLiteral("SkenArhiva")},
        flag("Postavke", "ButtonMulti", false, "ButtonMulti"),

        str("Ispis", "Printer", empty, "EVPrinter"),
        flag("Ispis", "Preview", true, "ShowBeforeEvIspis"),
        flag("Ispis", "Auto", false, "autoIspis"),
        flag("Ispis", "CikCak", true, "cikcakprint"),
        str("Ispis", "GRPrinter", empty, "GRPrinter"),
        flag("Ispis", "GRPreview", true, "ShowBeforeGR"),
        flag("Ispis", "BezAktivnostiTjedni", false, "BezAktivnostiTjedni"),
        flag("Ispis", "BezAktivnosti", false, "BezAktivnosti"),
        flag("Ispis", "NeIspisujPrazne", true, "NeIspisujPrazne"),
        flag("Ispis", "IspisUpitDatum", false, "IspisUpitDatum"),
        flag("Ispis", "AETRDisablePrint", false, "AETRDisablePrint"),
        flag("Ispis", "AETRPoruka", true, "AETRPoruka"),
        flag("Ispis", "KmHSakrij", false, "KmHSakrij"),
        str("Ispis", "Foot1", QStringLiteral("Obradio:"), "footLijevo"),
        str("Ispis", "Foot2", QStringLiteral("DRAVEX"), "footDesno"),

        integer("Zona", "Vrijeme", kDefaultTimeZoneIndex, "zona"),
        flag("Zona", "Vozilo", true, "VoziloConnect"),
        flag("Zona", "OdZadnjeg", true, "OdZadnjeg"),
        flag("Zona", "AutoZadnji", false, "AutoZadnji"),
        flag("Zona", "SnimiOriginal", false, "SnimiOriginal"),

        str("Obracun", "NocniOd", QStringLiteral("00:00"), "NocniOd"),
        str("Obracun", "NocniDo", QStringLiteral("05:00"), "NocniDo"),
        flag("Obracun", "AnalizaNeSve", true, "AnalizaNeSve"),
        integer("Obracun", "OdmorObracun", 2, "DOdmorObracun"),
        integer("Obracun", "VoznjaObracun", 2, "DVoznjaObracun"),

        integer("Boje", "T0", 8421504, "T0Boja"),
        integer("Boje", "T1", 65535, "T1Boja"),
        integer("Boje", "T2", 16776960, "T2Boja"),
        integer("Boje", "T3", 255, "T3Boja"),

        flag("Print", "Sumarno2x2", true, "Sumarno2x2"),

        str("Prekrsaji", "Naslov", QStringLiteral("Analiza prekršaja djelatnika"), "PrNaslov"),
        {QStringLiteral("Prekrsaji"), QStringLiteral("Uvod"), Kind::Memo, QString(), QStringLiteral("PrUvod")},
        {QStringLiteral("Prekrsaji"), QStringLiteral("Zavrsni"), Kind::Memo, QString(), QStringLiteral("PrKraj")},
        str("Prekrsaji", "Vozac", QStringLiteral("Vozač primio:"), "PrVozacPrimio"),
        flag("Prekrsaji", "VozacC", false, "prVozacPrimioCheck"),
        flag("Prekrsaji", "IspisiDatum", false, "PrIspisiDatum"),
        flag("Prekrsaji", "PitajDatum", false, "PrPitajDatum"),
        flag("Prekrsaji", "DV", false, "PrNeDV"),
        flag("Prekrsaji", "SkipNocno", false, "SkipNocno2016"),
        flag("Prekrsaji", "DnevniSljedeci", true, "DnevniSljedeci"),
        flag("Prekrsaji", "AnalizaDateCheck", false, "AnalizaDateCheck"),
        flag("Prekrsaji", "Posada9", true, "Posada9"),
        flag("Prekrsaji", "NewAlgorithm", false, "Analiza2015"),

        real("ATR", "R1", 10),
        real("ATR", "R2", 20),
        real("ATR", "Pos0", 180),
        real("ATR", "CX", 0),
        real("ATR", "CY", 0),
        integer("ATR", "Dimenzije", 2, "ATRDimenzije"),
        flag("ATR", "Min1", true, "Min1"),
        flag("ATR", "MinVoznja", true, "minVoznja"),
        flag("ATR", "NeminVoznja", true, "neminVoznja"),
        flag("ATR", "NeminOdmor", true, "neminOdmor"),
        flag("ATR", "SpecKorekt", false, "specialKorekcija"),
        integer("ATR", "MinKorekt", 2, "specialMin"),
        flag("ATR", "Odmor15", false, "odmor"),
        flag("ATR", "CentarRadijus", true, "CentarRadijus"),
        flag("ATR", "IgnoreDrugi", false, "DefaultIgnoreDrugi"),
        flag("ATR", "IgnoreOdmorZadnje", true, "IgnoreOdmorZadnje"),
        flag("ATR", "RoundKMFloat", true, "RoundKmFloat"),
        flag("ATR", "CListic", true, "CListic"),
        flag("ATR", "GUIPlus", true, "GUIPlus"),
        flag("ATR", "GUINoLines", false, "GUINoLines"),
        flag("ATR", "PovecajManji", false, "ATRPovecajManji"),
        flag("ATR", "NoCheckVeci", true, "ATRNoCheckVeci"),
        flag("ATR", "SmanjiVeci", false, "ATRSmanjiVeci"),
        flag("ATR", "Brze", false, "ATRBrze"),
        flag("ATR", "Rotiraj", true, "ATRRotiraj"),

        flag("Potvrda", "PopuniZadnji", true, "PopuniZadnji"),
        flag("Potvrda", "PamtiDjelatnik", false, "PamtiDjelatnik"),
        flag("Potvrda", "PamtiAktivnost", true, "pamtiAktivnost"),
        flag("Potvrda", "PamtiRazdoblje", false, "pamtiRazdoblje"),
        flag("Potvrda", "Print0000", true, "Print0000"),
        flag("Potvrda", "Driver", true, "AETRDriver"),
        integer("Potvrda", "IspisTip", 0, "AETRTip"),
        integer("Potvrda", "Lokal", 0, "AETRLokal"),
        str("Potvrda", "Drzava", empty, "potvrdaDrzava"),
        flag("Potvrda", "Nesluzbene", false, "NesluzbenePotvrde"),

        integer("Signal", "DanaPrije", 14, "DanaPrije"),
        integer("Signal", "VozacDani", 35, "VozacDani"),
        integer("Signal", "VoziloDani", 90, "VoziloDani"),
        integer("Signal", "BrojDanaDelta", 7, "BrojDanaDelta"),
        integer("Signal", "BrojDanaServis", 7, "BrojDanaServis"),
        integer("Signal", "BrojDanaOstalo", 7, "BrojDanaOstalo"),
        integer("Signal", "BrojKmDelta", 500, "BrojKmDelta"),
        integer("Signal", "sortVozila", 2, "SortBox"),
        flag("Signal", "AutoStatus", false, "AutoStatus"),
    };
}

// Chart geometry values that are kept as whole numbers.
bool readRounded(const Key &key)
{
    return key.section == QLatin1String("ATR") && key.name != QLatin1String("Pos0");
}

} // namespace

const QList<Key> &Keys()
{
    static const QList<Key> keys = buildKeys();
    return keys;
}

QVariant Values::value(const QString &section, const QString &name) const
{
    return map_.value(slot(section, name));
}

void Values::set(const QString &section, const QString &name, const QVariant &value)
{
    map_.insert(slot(section, name), value);
}

Values Defaults(const QString &programFolder)
{
    Values values;
    for (const Key &key : Keys())
        values.set(key.section, key.name, key.defaultValue);
    const QString dddFolder = QDir(programFolder).filePath(QStringLiteral("DravexDDD"));
    values.set(QStringLiteral("Postavke"), QStringLiteral("DDDFolder"), dddFolder);
    values.set(QStringLiteral("Postavke"), QStringLiteral("VUFolder"), dddFolder);
    values.set(QStringLiteral("Postavke"), QStringLiteral("SkenFolder"),
               QDir(programFolder).filePath(QStringLiteral("DravexScan")));
    return values;
}

Values Read(const ini::IniFile &file, const QString &programFolder)
{
    Values values = Defaults(programFolder);
    for (const Key &key : Keys()) {
        const QVariant def = values.value(key.section, key.name);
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
            read = readRounded(key) ? double(qRound64(v)) : v;
            break;
        }
        case Kind::CommaText:
            read = file.ValueExists(key.section, key.name)
                       ? FromCommaText(file.ReadString(key.section, key.name, QString()))
                       : def.toStringList();
            break;
        case Kind::Memo:
            read = DecodeMemo(file.ReadString(key.section, key.name, EncodeMemo(def.toString())));
            break;
        }
        values.set(key.section, key.name, read);
        // The vehicle folder defaults to the driver folder just read.
        if (key.name == QLatin1String("DDDFolder"))
            values.set(key.section, QStringLiteral("VUFolder"), read);
    }
    for (const char *name : {"NocniOd", "NocniDo"}) {
        const QString n = QString::fromLatin1(name);
        const QString def = (n == QLatin1String("NocniOd")) ? QStringLiteral("00:00") : QStringLiteral("05:00");
        values.set(QStringLiteral("Obracun"), n, NightTimeText(values.text(QStringLiteral("Obracun"), n), def));
    }
    ApplyForcedValues(values);
    return values;
}

void ApplyForcedValues(Values &values)
{
    values.set(QStringLiteral("Obracun"), QStringLiteral("AnalizaNeSve"), true);
    values.set(QStringLiteral("Obracun"), QStringLiteral("OdmorObracun"), 2);
    values.set(QStringLiteral("Obracun"), QStringLiteral("VoznjaObracun"), 2);
    values.set(QStringLiteral("Prekrsaji"), QStringLiteral("NewAlgorithm"), true);
}

void Write(ini::IniFile &file, const Values &values)
{
    for (const Key &key : Keys()) {
        const QVariant v = values.value(key.section, key.name);
        switch (key.kind) {
        case Kind::String:
            file.WriteString(key.section, key.name, v.toString());
            break;
        case Kind::Bool:
            if (key.name == QLatin1String("AnalizaNeSve"))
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

int IntegerDefault(const QString &section, const QString &name)
{
    for (const Key &key : Keys())
        if (key.kind == Kind::Integer && key.section == section && key.name == name)
            return key.defaultValue.toInt();
    return 0;
}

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
    int minutes;
    return ParseNightTime(text, minutes) ? MinutesToHHMM(minutes) : fallback;
}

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
        const QString sign = offset < 0 ? QStringLiteral("-") : offset > 0 ? QStringLiteral("+") : QString();
        entries << QStringLiteral("%1||GMT %2%3").arg(offset).arg(sign).arg(qAbs(offset), 2, 10, QLatin1Char('0'));
    }
    return entries;
}

QString ToCommaText(const QStringList &items)
{
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    for (const QString &item : items) {
        bool quote = item.isEmpty() && items.size() > 1;
        for (QChar c : item)
            if (c.unicode() <= u' ' || c == u',' || c == u'"')
                quote = true;
        if (quote) {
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
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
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
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!normal.contains(QLatin1Char('\n')) && !normal.startsWith(kMemoMark))
        return normal;
    QString out(kMemoMark);
    out.reserve(normal.size() + 1);
    for (QChar c : normal) {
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
    for (qsizetype i = 1; i < value.size(); ++i) {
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
