#pragma once
// Chart rows: one interval of a day as "start||end||activity||flags||text", minutes of the day 0..1440 (of its
// real-time axis on a day of two offsets), with
// optional sections after "||XIX|" (the first is the out-of-scope flag).
#include <QString>

// Flags of field 4 (SATIUNOS.SCP). A card import writes 1 for an interval with the card out; FlagHandEntered marks
// one the driver entered by hand on the tachograph (the card's crew bit means that while the card is out).
enum ChartRowFlag { FlagManual = 1, FlagCrew = 2, FlagCoDriver = 4, FlagHandEntered = 8 };

// SCP of an interval read from a card: its slot, crew and card bits (card 1: not inserted). With the card out the
// crew bit is no crew and the slot is only the one the card left, so neither is kept.
inline constexpr int CardIntervalFlags(bool coDriverSlot, bool crewBit, bool cardOut)
{
    if (cardOut)
        return FlagManual | (crewBit ? FlagHandEntered : 0);
    return (crewBit ? FlagCrew : 0) | (coDriverSlot ? FlagCoDriver : 0);
}
// Activities of 100 and more are attestation periods (100 + the attestation kind).
inline constexpr int kAttestationActivity = 100;

struct ChartRow {
    int start = -1;
    int end = -1;
    int activity = -1;
    int flags = 0;
    bool outOfScope = false;
    QString text; // field 5 when the row has one (the attestation's description)

    // Start and end are minutes; rows without them are not drawn.
    bool valid() const { return start >= 0 && end >= 0; }
    bool isAttestation() const { return activity >= kAttestationActivity; }
};

// A row with the "||XIX|" marker is out of scope when the flag after it reads "1"; a row without it when it
// really has a fifth field that reads "1".
ChartRow ParseChartRow(const QString &row);
