#pragma once

// Ends the message loop when the system asks the program to stop (SIGTERM, SIGINT, SIGHUP), so the
// windows and the database connection close as at a normal exit. The embedded database engine takes
// these signals for itself when it opens a database, so this is installed after the database is open.
void InstallTerminationHandler();
