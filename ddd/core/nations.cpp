/*
 * Turns a one-byte nation code into a Croatian name, an English name or a sign by searching one
 * constant table. The three public functions share the same lookup and differ only in the field
 * they take from the row found. A code without a row gives an empty QString instead of an error,
 * so callers may pass an unchecked byte.
 */
#include "ddd/core/nations.h"

#include <array>

namespace {

// A row holds pointers to string literals, which live as long as the program, so the table can be
// constexpr and needs no set-up at start.
struct Nation {
    // Rows are matched by this value, not by their place in the table: code 51 sits at index 51,
    // but 253 sits at index 52.
    int code;
    const char *nameHr;
    const char *nameEn;
    const char *sign;
};

// Codes 52 to 252 are unused.
constexpr std::array kNations{
    Nation{0, "N/A", "N/A", ""},
    Nation{1, "Austrija", "Austria", "A"},
    Nation{2, "Albanija", "Albania", "AL"},
    Nation{3, "Andora", "Andorra", "AND"},
    Nation{4, "Armenija", "Armenia", "ARM"},
    Nation{5, "Azerbajdžan", "Azerbaijan", "AZ"},
    Nation{6, "Belgija", "Belgium", "B"},
    Nation{7, "Bugarska", "Bulgaria", "BG"},
    Nation{8, "BiH", "Bosnia and Herzegovina", "BIH"},
    Nation{9, "Bjelorusija", "Belarus", "BY"},
    Nation{10, "Švicarska", "Switzerland", "CH"},
    Nation{11, "Cipar", "Cyprus", "CY"},
    Nation{12, "Češka", "Czech Republic", "CZ"},
    Nation{13, "Njemačka", "Germany", "D"},
    Nation{14, "Danska", "Denmark", "DK"},
    Nation{15, "Španjolska", "Spain", "E"},
    Nation{16, "Estonija", "Estonia", "EST"},
    Nation{17, "Francuska", "France", "F"},
    Nation{18, "Finska", "Finland", "FIN"},
    Nation{19, "Lihtenštajn", "Liechtenstein", "FL"},
    Nation{20, "Farski otoci", "Faroe Islands", "FR"},
    Nation{21, "UK", "United Kingdom", "UK"},
    Nation{22, "Gruzija", "Georgia", "GE"},
    Nation{23, "Grčka", "Greece", "GR"},
    Nation{24, "Mađarska", "Hungary", "H"},
    Nation{25, "Hrvatska", "Croatia", "HR"},
    Nation{26, "Italija", "Italy", "I"},
    Nation{27, "Irska", "Ireland", "IRL"},
    Nation{28, "Island", "Island", "IS"},
    Nation{29, "Kazahstan", "Kazakhstan", "KZ"},
    Nation{30, "Luksemburg", "Luxembourg", "L"},
    Nation{31, "Litva", "Lithuania", "LT"},
    Nation{32, "Latvija", "Latvia", "LV"},
    Nation{33, "Malta", "Malta", "M"},
    Nation{34, "Monako", "Monaco", "MC"},
    Nation{35, "Moldavija", "Republic of Moldova", "MD"},
    Nation{36, "Makedonija", "Macedonia", "MK"},
    Nation{37, "Norveška", "Norway", "N"},
    Nation{38, "Nizozemska", "Netherlands", "NL"},
    Nation{39, "Portugal", "Portugal", "P"},
    Nation{40, "Poljska", "Poland", "PL"},
    Nation{41, "Rumunjska", "Romania", "RO"},
    Nation{42, "San Marino", "San Marino", "RSM"},
    Nation{43, "Rusija", "Russian Federation", "RUS"},
    Nation{44, "Švedska", "Sweden", "S"},
    Nation{45, "Slovačka", "Slovakia", "SK"},
    Nation{46, "Slovenija", "Slovenia", "SLO"},
    Nation{47, "Turkmenistan", "Turkmenistan", "TM"},
    Nation{48, "Turska", "Turkey", "TR"},
    Nation{49, "Ukrajina", "Ukraine", "UA"},
    Nation{50, "Vatikan", "Vatican City", "V"},
    Nation{51, "Jugoslavija", "Yugoslavia", "YU"},
    Nation{253, "EC", "European Community", "EC"},
    Nation{254, "ostatak Europe (izvan EC)", "Rest of Europe", "EUR"},
    Nation{255, "svijet", "Rest of the world", "WLD"},
};

// Gives a pointer into the constant table, which the caller must not free, or nullptr for codes
// such as 52, -1 or 256.
const Nation *findNation(int code)
{
    // A scan rather than kNations[code], because the gap after 51 would put 253 to 255 past the
    // end of the array.
    for (const Nation &nation : kNations) {
        if (nation.code == code)
            return &nation;
    }
    return nullptr;
}

} // namespace

QString NationNameHr(int code)
{
    const Nation *nation = findNation(code);
    // The literals hold letters outside ASCII, such as those in "Češka", so they are decoded as
    // UTF-8.
    return nation ? QString::fromUtf8(nation->nameHr) : QString();
}

QString NationNameEn(int code)
{
    const Nation *nation = findNation(code);
    return nation ? QString::fromUtf8(nation->nameEn) : QString();
}

QString NationCode(int code)
{
    const Nation *nation = findNation(code);
    // Code 0 has a row with an empty sign, so an empty result here does not tell it apart from an
    // unknown code; the name functions do, with "N/A".
    return nation ? QString::fromUtf8(nation->sign) : QString();
}
