#pragma once
// The system time zone read once for the whole run.
namespace text {

// Without TZ, glibc checks /etc/localtime again at every local-time conversion (a file status per date read from
// the database); ":/etc/localtime" is the same zone, read once. Call before any thread starts; a TZ the user set
// is kept.
void ReadLocalTimeZoneOnce();

} // namespace text
