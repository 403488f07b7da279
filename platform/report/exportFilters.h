#pragma once
// The export filters every preview offers: the pages' texts as a text file, an HTML page, a spreadsheet and an
// RTF document. Each writes its file whole or not at all and returns false with a Croatian message.
#include "platform/report/document.h"

#include <QString>

namespace report {

enum class ExportFormat { Text, Html, Spreadsheet, Rtf, Pdf };

// Windows-1250 text with CR LF, texts placed on a grid of 2 mm per character; pages end with a form feed.
bool ExportText(const Document &document, const QString &path, QString &error);
// UTF-8 HTML, one block per page with every text at its place.
bool ExportHtml(const Document &document, const QString &path, QString &error);
// One sheet per document, a row per text line; the columns are the left edges the texts share.
bool ExportSpreadsheet(const Document &document, const QString &path, QString &error);
// RTF with a tab stop per text of a line and a page break between pages.
bool ExportRtf(const Document &document, const QString &path, QString &error);

// Any of them, PDF included.
bool Export(const Document &document, ExportFormat format, const QString &path, QString &error);
// The file-dialog filter and the extension of a format ("Tekst (*.txt)", "txt").
QString ExportFilter(ExportFormat format);
QString ExportExtension(ExportFormat format);

} // namespace report
