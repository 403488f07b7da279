#pragma once
// Brings a connected database up to the current layout; runs at every start. Each step adds only what is
// missing, so a current database passes through unchanged and the upgrade never removes or alters anything.
#include <functional>
#include <QString>

class TDataModule1;

// What the upgrade tells its caller about long work, so the start can say what is being done.
enum class UpgradeNotice {
    BuildingIndexes,   // this program builds the indexes of an office's records (minutes on a large database)
    WaitingForAnother, // another program on the same database is upgrading it; this one waits for it
    IndexesPostponed,  // another program's write held the records' tables: the indexes are built at a later start
    Done,              // the upgrade is over (told at its end, whatever was told before)
};
using UpgradeNote = std::function<void(UpgradeNotice)>;

// The note shown for each notice (empty for Done). IndexesPostponed is the start's last word on the upgrade and
// stays in view once the program runs; the others go with the work they name.
QString UpgradeNoticeText(UpgradeNotice notice);

// A step that fails in its guarded part shows its message, keeps what it had committed and lets the next step
// run. An error in an unguarded part (a script's execution, the seeds, the data fills) rolls that part back,
// shows "Pogreška prilikom nadogradnje baze!" and ends the upgrade for this start: the result is then false.
// Either way the index statistics are then brought current when they are stale (indexStatistics.h).
// A failure the user can act on (the connection lost, a read-only database, a full disk) ends the upgrade and is
// shown once by its own sentence (fb::Trouble). Several programs may start together on one database: they take
// turns (upgradeTurn.h), so every step runs in one of them and the others find it done, without a message. note,
// when given, hears of long work as it starts.
bool UpgradeSchema(TDataModule1 &module, const UpgradeNote &note = {});
