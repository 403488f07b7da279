#pragma once
// Brings a connected database up to the current layout; runs at every start. Each step adds only what is
// missing, so a current database passes through unchanged and the upgrade never removes or alters anything.
class TDataModule1;

// A step that fails in its guarded part shows its message, keeps what it had committed and lets the next step
// run. An error in an unguarded part (a script's execution, the seeds, the data fills) rolls that part back,
// shows "Pogreška prilikom nadogradnje baze!" and ends the upgrade for this start: the result is then false.
// Either way the index statistics are then brought current when they are stale (indexStatistics.h).
bool UpgradeSchema(TDataModule1 &module);
