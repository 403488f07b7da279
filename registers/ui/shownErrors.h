#pragma once
// The register windows' way of showing a failed database step: the Croatian text, a line break and the database's
// own reason, through the dialog seam.
#include <QString>

#include <functional>

// Runs step; on a database error shows prefix, a line break and the reason, and returns false.
bool RunShowingError(const QString &prefix, const std::function<void()> &step);

// An editor's load: false after "Pogreška prilikom pristupa podacima!" when it fails or finds no record.
bool LoadShowingError(const std::function<bool()> &load);
