#pragma once

// Lets the system end the program (SIGTERM, SIGINT, SIGHUP). The embedded database engine takes these
// signals for itself when it opens a database and then only shuts itself down, leaving the program running
// without its database; so after the database is open the program ends at once on them instead. Every save
// commits at its end, so the database rolls back whatever was not yet committed.
void InstallTerminationHandler();
