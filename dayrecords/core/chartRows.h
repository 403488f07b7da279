#pragma once
// Chart rows: one interval of a day as "start||end||activity||flags||text", minutes of the day 0..1440, with
// optional sections after "||XIX|" (the first is the out-of-scope flag).
#include <QString>

// Flags of field 4 (SATIUNOS.SCP).
enum ChartRowFlag { FlagManual = 1, FlagCrew = 2, FlagCoDriver = 4 };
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
