#pragma once
// Where the program keeps its settings: "postavke.dat" in the program's folder.
#include "shell/core/settingsModel.h"

#include <QString>

// The folder of the settings files; the program's folder unless set.
QString SettingsFolder();
// Points the settings files to another folder (tests, a portable copy); an empty text restores the
// program's folder.
void SetSettingsFolder(const QString &folder);
// The full path of "postavke.dat".
QString SettingsFilePath();

// The settings "postavke.dat" holds (settings::Read), kept between calls: read again when the settings folder or
// the file's size or time changed, or after the settings were saved.
settings::Values StoredSettings();
