#pragma once
// Band reports as the report forms are drawn: a title, page headers, column headers, a strings band that prints
// once per line of text (each label printing the line's field numbered by its tag), group headers and footers,
// a summary and page footers, laid out on A4 pages in two passes so that every band knows the page count.
// Geometry is in report pixels (units.h); fonts in points.
#include "platform/report/document.h"

#include <QMarginsF>
#include <QPageLayout>

#include <functional>
#include <map>
#include <vector>

namespace report {

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QFont toFont() const;
    bool operator==(const ReportFont &) const = default;
};

// Lines on the edges of a band or a label's box.
struct Frame {
    bool top = false, bottom = false, left = false, right = false;
    double width = 1;
    QColor color = Qt::black;
};

struct Label {
    QString name;
    QString text;      // the caption; a tagged label on a strings band prints the line's field instead
    int tag = 0;       // field number (from 1) of the strings band's line
    double x = 0;      // from the band's left
    double y = 0;      // from the band's top
    double width = 0;  // 0: as wide as its text
    double height = 0; // 0: one line of its font
    // Left: the text starts at x. Right with width 0: the text ends at x. Centred with width 0: centred on the band.
    Qt::Alignment alignment = Qt::AlignLeft;
    ReportFont font;
    QColor color = Qt::black;
    bool enabled = true;
    bool wordWrap = false;
    QColor background; // filled behind the label's box; invalid: transparent
    Frame frame;
};

// A label of a caption at x, y (width 0: as wide as its text), in a font of size points.
Label TextLabel(const QString &text, double x, double y, double width, double size,
                Qt::Alignment alignment = Qt::AlignLeft, bool bold = false);
// A label that prints field tag (from 1) of the strings band's line.
Label FieldLabel(int tag, double x, double y, double width, double size, Qt::Alignment alignment = Qt::AlignLeft);

struct Rule {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // from the band's top left; x2 < 0: the band's right edge
    double width = 1;
    QColor color = Qt::black;
};

enum class BandType { Title, PageHeader, ColumnHeader, Detail, GroupHeader, GroupFooter, Summary, PageFooter };

struct PrintState {
    int pageNumber = 0;    // this report's page, from 1
    int pageCount = 0;     // this report's pages; 0 while the first pass counts them
    int jobPageNumber = 0; // the page within the whole print job (composite reports)
    int jobPageCount = 0;
    int lineIndex = -1; // the strings band's line, -1 outside the lines
    QString line;       // its text; empty after the last line
    std::map<QString, double> pageTotals;
    std::map<QString, double> totals;

    double pageTotal(const QString &name) const;
    double total(const QString &name) const;
};

struct Band {
    BandType type = BandType::Detail;
    QString name;
    double height = 20;
    bool enabled = true;
    bool frameBottom = false;
    double frameWidth = 1;
    QColor background; // filled across the band between the margins; invalid: none
    Frame frame;       // on the band's edges, the margins left and right
    std::vector<Label> labels;
    std::vector<Rule> rules;
    // Before every print, on a copy of the band made for that print: change labels or the height, or return
    // false to leave the band out.
    std::function<bool(Band &band, const PrintState &state)> beforePrint;

    Label *label(const QString &labelName);
    Label &addLabel(Label label);
};

class BandReport {
public:
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};
    QString title; // the print job's title
    bool firstPageHeader = true;
    bool lastPageFooter = true;
    QStringList lines; // printed by the detail band, one band per line
    // A changed key starts a group: the group footer closes the previous one, the group header opens the next.
    std::function<QString(const QString &line)> groupKey;
    // Field n (from 1) of a line; by default the n-th piece between "||", empty when there are fewer.
    std::function<QString(const QString &line, int n)> field;
    // Called at the start of each pass, before anything is printed.
    std::function<void(BandReport &report)> beforePrint;

    // The band of a type, added when missing.
    Band &band(BandType type);
    Band *findBand(BandType type);
    const Band *findBand(BandType type) const;
    // A sum over the printed detail bands, per page and over the report.
    void addTotal(const QString &name, std::function<double(const PrintState &state)> value);

    // Prepares the pages into the document (replacing what it held); returns the page count.
    int prepare(Document &document);

private:
    friend class ReportLayout;
    friend class CompositeReport;
    std::vector<Band> bands_;
    std::vector<std::pair<QString, std::function<double(const PrintState &)>>> totals_;
};

// Several reports, or copies of one, in one job: each starts on a new page, page numbers run over the job.
class CompositeReport {
public:
    QString title;
    // Called once before the layout to add the reports (add()).
    std::function<void(CompositeReport &composite)> addReports;
    void add(BandReport &report) { reports_.push_back(&report); }
    int prepare(Document &document);

private:
    std::vector<BandReport *> reports_;
};

} // namespace report
