#pragma once
// Where the program keeps its settings: "postavke.dat" in the program's folder.
#include <QString>

// The folder of the settings files; the program's folder unless set.
QString SettingsFolder();
// Points the settings files to another folder (tests, a portable copy); an empty text restores the
// program's folder.
void SetSettingsFolder(const QString &folder);
// The full path of "postavke.dat".
QString SettingsFilePath();
