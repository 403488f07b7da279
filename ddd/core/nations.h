#pragma once
// Tachograph nation codes (one byte on the cards) and their names and signs.
#include <QString>

// Every byte value 0..kNationCount-1 is a nation code; the unused ones give empty texts.
inline constexpr int kNationCount = 256;

// Croatian name; "N/A" for 0, empty for an unused or out-of-range code.
QString NationNameHr(int code);
// English name; "N/A" for 0, empty for an unused or out-of-range code.
QString NationNameEn(int code);
// Distinguishing sign ("HR", "D", ...); empty for 0 and for an unused or out-of-range code.
QString NationCode(int code);
