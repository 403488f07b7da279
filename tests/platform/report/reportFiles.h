#pragma once
// Reading back what the printing layer wrote: PDF text through pdftotext, spreadsheet cells through libzip.
#include <map>
#include <QString>
#include <QStringList>
#include <utility>

// The PDF's text as pdftotext gives it (with its layout); an empty text when pdftotext is missing or fails.
QString PdfText(const QString &path);

// The cells of the first sheet of an .xlsx file by (row, column) from 0; numbers as their text.
std::map<std::pair<int, int>, QString> XlsxCells(const QString &path);
