#pragma once
// The program's settings in "postavke.dat": every key the settings window keeps, its type, its default and
// the control that shows it, and the reading and writing of the whole set. The window copies the values into
// its controls after reading and back before writing; between the two the controls are the settings.
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ini {
class IniFile;
}

namespace settings {

// One entry per key of "postavke.dat", named [Section] Key as the file spells them, in the order of Keys(): the
// table in settingsModel.cpp lists each with its type, default and control. A key is read and set only through
// these names, so a misspelt one does not compile.
enum class Setting {
    Tvrtka_Naziv,
    Tvrtka_Adresa,
    Tvrtka_Sjediste,
    Tvrtka_Drzava,
    Tvrtka_MjObracuna,
    Tvrtka_MjPotpisa,
    Tvrtka_Posta,
    Tvrtka_MBR,
    Tvrtka_OIB,
    Tvrtka_Telefon,
    Tvrtka_Faks,
    Tvrtka_EMail,
    Tvrtka_DatumUnosa,
    Tvrtka_Default,
    Tvrtka_InspektTvrtke,
    Tvrtka_InspektOnline,

    Postavke_DDDFolder,
    Postavke_VUFolder,
    Postavke_Move,
    Postavke_SkenFolder,
    Postavke_SkenMove,
    Postavke_SkenGroup,
    Postavke_Arhiva,
    Postavke_ButtonMulti,

    Ispis_Printer,
    Ispis_Preview,
    Ispis_Auto,
    Ispis_CikCak,
    Ispis_GRPrinter,
    Ispis_GRPreview,
    Ispis_BezAktivnostiTjedni,
    Ispis_BezAktivnosti,
    Ispis_NeIspisujPrazne,
    Ispis_IspisUpitDatum,
    Ispis_AETRDisablePrint,
    Ispis_AETRPoruka,
    Ispis_KmHSakrij,
    Ispis_Foot1,
    Ispis_Foot2,

    Zona_Vrijeme,
    Zona_Vozilo,
    Zona_OdZadnjeg,
    Zona_AutoZadnji,
    Zona_SnimiOriginal,

    Obracun_NocniOd,
    Obracun_NocniDo,
    Obracun_AnalizaNeSve,
    Obracun_OdmorObracun,
    Obracun_VoznjaObracun,

    Boje_T0,
    Boje_T1,
    Boje_T2,
    Boje_T3,

    Print_Sumarno2x2,

    Prekrsaji_Naslov,
    Prekrsaji_Uvod,
    Prekrsaji_Zavrsni,
    Prekrsaji_Vozac,
    Prekrsaji_VozacC,
    Prekrsaji_IspisiDatum,
    Prekrsaji_PitajDatum,
    Prekrsaji_DV,
    Prekrsaji_SkipNocno,
    Prekrsaji_DnevniSljedeci,
    Prekrsaji_AnalizaDateCheck,
    Prekrsaji_Posada9,
    Prekrsaji_NewAlgorithm,

    ATR_R1,
    ATR_R2,
    ATR_Pos0,
    ATR_CX,
    ATR_CY,
    ATR_Dimenzije,
    ATR_Min1,
    ATR_MinVoznja,
    ATR_NeminVoznja,
    ATR_NeminOdmor,
    ATR_SpecKorekt,
    ATR_MinKorekt,
    ATR_Odmor15,
    ATR_CentarRadijus,
    ATR_IgnoreDrugi,
    ATR_IgnoreOdmorZadnje,
    ATR_RoundKMFloat,
    ATR_CListic,
    ATR_GUIPlus,
    ATR_GUINoLines,
    ATR_PovecajManji,
    ATR_NoCheckVeci,
    ATR_SmanjiVeci,
    ATR_Brze,
    ATR_Rotiraj,

    Potvrda_PopuniZadnji,
    Potvrda_PamtiDjelatnik,
    Potvrda_PamtiAktivnost,
    Potvrda_PamtiRazdoblje,
    Potvrda_Print0000,
    Potvrda_Driver,
    Potvrda_IspisTip,
    Potvrda_Lokal,
    Potvrda_Drzava,
    Potvrda_Nesluzbene,

    Signal_DanaPrije,
    Signal_VozacDani,
    Signal_VoziloDani,
    Signal_BrojDanaDelta,
    Signal_BrojDanaServis,
    Signal_BrojDanaOstalo,
    Signal_BrojKmDelta,
    Signal_sortVozila,
    Signal_AutoStatus,
};
inline constexpr int kSettingCount = int(Setting::Signal_AutoStatus) + 1; // the last entry above

enum class Kind {
    String,    // the text as typed
    Bool,      // "1" / "0"
    Integer,   // decimal text
    Float,     // decimal text with ","
    CommaText, // a list joined by "," (items with a blank, a comma or a quote in double quotes)
    Memo,      // several lines kept in one value (see EncodeMemo)
};

struct Key {
    Setting id;
    QString section;
    QString name;
    Kind kind;
    QVariant defaultValue; // QString, bool, int, double or QStringList by kind
    QString control;       // the window's control; empty for values kept without one
};

// Every key in the order the file is written, which is the order of Setting. Defaults that depend on the
// program's folder (the download and scan folders) are filled by Defaults().
const QList<Key> &Keys();
inline const Key &KeyOf(Setting id) { return Keys()[int(id)]; }

// One value per key. A default-made Values holds none (each reads as an empty QVariant).
class Values {
public:
    QVariant value(Setting id) const { return int(id) < items_.size() ? items_[int(id)] : QVariant(); }
    void set(Setting id, const QVariant &value);

    QString text(Setting id) const { return value(id).toString(); }
    bool flag(Setting id) const { return value(id).toBool(); }
    int integer(Setting id) const { return value(id).toInt(); }
    double number(Setting id) const { return value(id).toDouble(); }
    QStringList list(Setting id) const { return value(id).toStringList(); }

    bool operator==(const Values &other) const { return items_ == other.items_; }

private:
    QList<QVariant> items_; // by Setting; shared on copy, so handing the values around costs no copy of them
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
int IntegerDefault(Setting id);

// A night-work time as minutes of the day; false when the text makes no time.
bool ParseNightTime(const QString &text, int &minutes);
// The text as "HH:MM", or fallback when it makes no time.
QString NightTimeText(const QString &text, const QString &fallback);
inline constexpr int kNightFromDefault = 0; // "00:00"
inline constexpr int kNightToDefault = 300; // "05:00"
// The night-work window from the two edits' texts; an end that makes no time takes its default.
void NightWindow(const QString &fromText, const QString &toText, int &from, int &to);

// The 26 entries of the time-zone box, offsets -12 to +13: "-12||GMT -12" ... "0||GMT 00" ... "13||GMT +13".
QStringList TimeZoneEntries();
inline constexpr int kDefaultTimeZoneIndex = 13; // GMT +01
// The hours from UTC of the chosen time-zone entry (its standard time); none when the index chooses no entry.
std::optional<int> ChosenZoneHours(const Values &values);

// Lists stored as one comma text, as Windows writes them.
QString ToCommaText(const QStringList &items);
QStringList FromCommaText(const QString &text);

// A memo's lines in one value. A text of one line is stored exactly as typed. A text of several lines is marked
// by a leading pilcrow, its line breaks written as "\n" and its backslashes as "\\"; only a marked value is
// decoded, so a value written on Windows (a path "\\srv\share") reads back unchanged.
QString EncodeMemo(const QString &text);
QString DecodeMemo(const QString &value);

} // namespace settings
