/*
 * Turns a written PDF or .xlsx file into plain values that tests can compare. The PDF goes through
 * an outside process; the workbook's parts are unpacked into memory, the shared strings first, so
 * that the sheet's cells can be resolved against them. A file that cannot be read gives an empty
 * result and no error, so callers must check that something came back.
 */
#include "tests/platform/report/reportFiles.h"

#include <QProcess>

#include <pugixml.hpp>
#include <zip.h>

QString PdfText(const QString &path)
{
    QProcess process;
    // The closing dash sends the text to standard output, where it is read below.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

namespace {

std::string entry(zip_t *archive, const char *name)
{
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) != 0)
        return {};
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    std::string bytes(size_t(stat.size), '\0');
    zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    return bytes;
}

// "B12" as (11, 1).
std::pair<int, int> cellIndex(const char *reference)
{
    // Letters count in base 26 without a zero, A being 1: "AB3" gives 1 * 26 + 2 = 28, so column
    // 27, and row 2.
    int column = 0;
    const char *p = reference;
    for (; *p >= 'A' && *p <= 'Z'; ++p)
        column = column * 26 + (*p - 'A' + 1);
    return {std::atoi(p) - 1, column - 1};
}

} // namespace

std::map<std::pair<int, int>, QString> XlsxCells(const QString &path)
{
    std::map<std::pair<int, int>, QString> cells;
    int error = 0;
    zip_t *archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return cells;
    std::vector<QString> shared;
    pugi::xml_document strings;
    const std::string stringsXml = entry(archive, "xl/sharedStrings.xml");
    // The position of an si is the index that cells refer to, so one without a direct t still adds
    // an empty text.
    if (strings.load_buffer(stringsXml.data(), stringsXml.size()))
        for (pugi::xml_node si : strings.child("sst").children("si"))
            shared.push_back(QString::fromUtf8(si.child("t").text().get()));
    pugi::xml_document sheet;
    const std::string sheetXml = entry(archive, "xl/worksheets/sheet1.xml");
    if (sheet.load_buffer(sheetXml.data(), sheetXml.size()))
        for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node c : row.children("c")) {
                const QString value = QString::fromUtf8(c.child("v").text().get());
                const bool isShared = std::string(c.attribute("t").value()) == "s";
                // Used only for cells of type s. An index past the table, or a negative one made
                // huge by size_t, leaves the cell its raw text.
                const size_t index = size_t(value.toInt());
                cells[cellIndex(c.attribute("r").value())] = isShared && index < shared.size() ? shared[index] : value;
            }
    zip_close(archive);
    return cells;
}
