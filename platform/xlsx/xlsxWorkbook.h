#pragma once
// A new .xlsx workbook written through libxlsxwriter. The file appears whole when save() succeeds and not at
// all otherwise (it is written beside the target and moved over it).
#include <memory>
#include <QString>

namespace xlsx {

// How a cell looks; colours as 0xRRGGBB, -1 for the default.
struct CellStyle {
    enum class Align { Default, Left, Right };
    bool bold = false;
    double fontSize = 0; // 0: the workbook's default
    int fontColor = -1;
    int fillColor = -1;
    Align align = Align::Default;
    bool operator==(const CellStyle &) const = default;
};

class Workbook {
public:
    explicit Workbook(const QString &path);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // A new sheet becomes the current one; names longer than Excel allows are cut.
    void addSheet(const QString &name);
    // Rows and columns from 0, on the current sheet (one is added when there is none).
    void writeText(int row, int column, const QString &text, bool bold = false);
    void writeNumber(int row, int column, double value, bool bold = false);
    void writeText(int row, int column, const QString &text, const CellStyle &style);
    void setColumnWidth(int column, double characters);
    // Sets the widths of the current sheet's columns first to last from the longest value written in each.
    void fitColumns(int firstColumn, int lastColumn);

    // Writes the file; false with a Croatian message in errorText().
    bool save();
    QString errorText() const { return error_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString error_;
};

} // namespace xlsx
