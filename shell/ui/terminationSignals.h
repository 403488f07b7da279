#pragma once

// Lets the system end the program (SIGTERM, SIGINT, SIGHUP), whatever it shows. The embedded database engine
// takes these signals for itself when it attaches a database (also when the attach fails) and then only shuts
// itself down, leaving the program running; so this is called before the first attach and again after every
// attach or failed attach, and the program ends at once on them. Every save commits at its end, so the database
// rolls back whatever was not yet committed.
void InstallTerminationHandler();
