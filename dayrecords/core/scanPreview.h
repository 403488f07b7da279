#pragma once
// Finding a stored chart scan again and cutting its chart disc out for the preview. The scan record may have
// been written on Windows (a folder with a drive letter and backslashes) and the file may since have been moved
// into a "Obradeno" subfolder or an archive folder, or differ from the record in the case of its letters.
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// A stored folder as this system reads it: backslashes as "/", a drive letter ("C:") dropped. The stored row
// itself is never rewritten.
QString NormaliseStoredFolder(const QString &folder);

// The folders searched, in order: the stored folder, the scan folder, then each archive folder, each followed
// by its "Obradeno" subfolder; blank folders left out and each folder listed once (compared ignoring case).
QStringList ScanCandidateFolders(const QString &storedFolder, const QString &scanFolder,
                                 const QStringList &archiveFolders);

// The existing file at path, found also when only the case of its letters (of any part of the path) differs;
// an empty text when there is none.
QString FindPathIgnoringCase(const QString &path);

// The first candidate folder holding the file; an empty text when none does.
QString FindScanFile(const QString &fileName, const QStringList &candidateFolders);

// The disc rectangle (left, top, right and bottom as edges) clamped to a picture: a negative left or top is 0,
// a right or bottom of 0 or beyond the picture is its width or height.
void ClampDiscRect(int &left, int &top, int &right, int &bottom, int width, int height);

// The disc cut out of the scan at path; a null image when the file does not read or the clamped rectangle is
// empty. The rectangle comes back clamped.
QImage CutScanDisc(const QString &path, int &left, int &top, int &right, int &bottom);
