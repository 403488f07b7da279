#pragma once
// An existing .xlsx workbook (a form template) filled in place: values written by sheet position and cell,
// sample blocks copied downwards with their formats, merged cells and row heights, and saved under a new name.
// Rows and columns count from 1, sheets from 1. The file appears whole when saveAs() succeeds and not at all
// otherwise. Formulas are kept and marked to be calculated when the file is opened.
#include <memory>
#include <QDateTime>
#include <QString>

namespace xlsx {

// "C33" for row 33, column 3; column letters from 1 ("A") up.
QString cellName(int row, int column);
QString columnName(int column);
// Row and column of a cell name; false for a text that is none.
bool parseCellName(const QString &name, int &row, int &column);

struct CellPosition {
    int row = 0;
    int column = 0;
};

class TemplateWorkbook {
public:
    TemplateWorkbook();
    ~TemplateWorkbook();
    TemplateWorkbook(const TemplateWorkbook &) = delete;
    TemplateWorkbook &operator=(const TemplateWorkbook &) = delete;

    // Reads the whole workbook; false with a Croatian message in errorText() when it is no readable .xlsx.
    bool open(const QString &path);
    int sheetCount() const;

    // Values; the cell keeps its format. Texts may hold line feeds.
    void setText(int sheet, int row, int column, const QString &text);
    void setNumber(int sheet, int row, int column, double value);
    // A date (withTime false: its day only) shown as "dd.mm.yyyy." or "dd.mm.yyyy. hh:mm".
    void setDateTime(int sheet, int row, int column, const QDateTime &value, bool withTime);
    // A formula, with or without the leading "=".
    void setFormula(int sheet, int row, int column, const QString &formula);
    void setBold(int sheet, int row, int column);
    // Empties the values of a block (its formats stay); the corners may come in any order.
    void clearValues(int sheet, int row1, int column1, int row2, int column2);
    // Copies a block (values, formats, merged cells inside it, row heights) so that its top left lands at
    // (toRow, toColumn).
    void copyRange(int sheet, int row1, int column1, int row2, int column2, int toRow, int toColumn);
    // The row gets no stored height, so that the program opening the file fits it to its content.
    void fitRow(int sheet, int row);
    // A stored height in points, which every program keeps.
    void setRowHeight(int sheet, int row, double points);
    // The width of a cell in characters of the column widths: its column's, or its merged block's together.
    double cellWidth(int sheet, int row, int column) const;
    // The last row and column holding a cell (with a value or a format); 0, 0 for an empty sheet.
    CellPosition lastUsedCell(int sheet) const;

    // The value of a cell as text (shared and inline strings, numbers as stored), and its formula; for tests
    // and checks of a filled workbook.
    QString text(int sheet, int row, int column) const;
    QString formula(int sheet, int row, int column) const;
    bool isBold(int sheet, int row, int column) const;
    QString numberFormat(int sheet, int row, int column) const;
    bool hasCustomHeight(int sheet, int row) const;
    double rowHeight(int sheet, int row) const; // 0 without a stored height
    bool isMerged(int sheet, const QString &range) const;
    bool recalculatesOnLoad() const;

    // Writes the workbook to path through a temporary file in the same folder; false with a Croatian message.
    bool saveAs(const QString &path);
    QString errorText() const { return error_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString error_;
};

} // namespace xlsx
