/*
 * Finds a stored chart scan on disk and cuts the disc out of it. The stored folder texts are first
 * normalised into a search list, each folder of the list is then tried with a lookup that forgives
 * letter case, and the path found is what CutScanDisc reads. The functions share no state. A miss
 * is told by an empty text or a null image, so each result has to be tested before the next step.
 */
#include "dayrecords/core/scanPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

const QString kProcessed = QStringLiteral("Obradeno");

} // namespace

QString NormaliseStoredFolder(const QString &folder)
{
    // Trimmed first, because the drive pattern is anchored at the start and a leading blank would
    // keep "C:" in the path.
    QString f = folder.trimmed();
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    f.remove(drive);
    return f;
}

QStringList ScanCandidateFolders(const QString &storedFolder, const QString &scanFolder,
                                 const QStringList &archiveFolders)
{
    QStringList list;
    const auto add = [&list](const QString &folder) {
        const QString f = NormaliseStoredFolder(folder);
        // Tested after normalising, so a bare "C:" is left out like a blank text.
        if (f.isEmpty())
            return;
        // "D:\Scans" gives "/Scans" and then "/Scans/Obradeno".
        for (const QString &path : {f, QDir(f).filePath(kProcessed)})
            if (!list.contains(path, Qt::CaseInsensitive))
                list << path;
    };
    add(storedFolder);
    add(scanFolder);
    for (const QString &folder : archiveFolders)
        add(folder);
    return list;
}

QString FindPathIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // An exact hit needs no directory listing.
    if (QFileInfo(path).isFile())
        return path;
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A relative path is walked from the current directory.
    QDir dir(clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QDir::currentPath());
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        QString found;
        if (QFileInfo(dir.filePath(parts.at(i))).exists())
            found = parts.at(i);
        else {
            // Reached only when the exact name is absent, so an exact match wins over one
            // differing in case.
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &entry : entries)
                if (entry.compare(parts.at(i), Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
        }
        if (found.isEmpty())
            return QString();
        // The last part must be a file; a folder of that name is a miss.
        if (last) {
            const QString file = dir.filePath(found);
            return QFileInfo(file).isFile() ? file : QString();
        }
        if (!dir.cd(found))
            return QString();
    }
    return QString();
}

QString FindScanFile(const QString &fileName, const QStringList &candidateFolders)
{
    if (fileName.trimmed().isEmpty())
        return QString();
    for (const QString &folder : candidateFolders) {
        const QString found = FindPathIgnoringCase(QDir(folder).filePath(fileName));
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void ClampDiscRect(int &left, int &top, int &right, int &bottom, int width, int height)
{
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    // 0 stands for the full width, while a negative right stays as it is and ends as an empty
    // rectangle in CutScanDisc.
    if (right == 0 || right > width)
        right = width;
    if (bottom == 0 || bottom > height)
        bottom = height;
}

QImage CutScanDisc(const QString &path, int &left, int &top, int &right, int &bottom)
{
    QImageReader reader(path);
    // The rectangle counts in pixels as stored, so the picture must not be turned by its
    // orientation tag.
    reader.setAutoTransform(false);
    QImage page = reader.read();
    if (page.isNull())
        return QImage();
    ClampDiscRect(left, top, right, bottom, page.width(), page.height());
    if (left >= right || top >= bottom)
        return QImage();
    return page.copy(left, top, right - left, bottom - top).convertToFormat(QImage::Format_ARGB32);
}
