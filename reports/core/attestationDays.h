#pragma once
// Which days an attestation of activities covers, the same for every view that marks attested days.
namespace reports {

// The last day (day number) of an attestation from `from` to `to` (day numbers with the time as fraction):
// the end's day, or the day before when the end is exactly 00:00 (nothing of that day is attested). Without an
// end, or with an end not after the start, the start's day.
int AttestationLastDay(double from, double to, bool hasEnd);

// Whether the attestation covers the day.
bool AttestationCoversDay(double from, double to, bool hasEnd, int day);

} // namespace reports
