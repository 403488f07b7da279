/*
 * Lays bands of labels and rules out on A4 pages by running the whole layout twice. The first pass
 * goes into a scratch document, draws no bands and counts the pages; the second repeats it into
 * the real document, with those counts in the PrintState that the bands' callbacks receive. Within
 * a pass, run() steps through the lines and print() copies a band, lets its callback change the
 * copy, breaks the page if it does not fit and hands it to draw(). Both passes must take the same
 * course, so a callback must not let the page counts decide a band's height or whether it prints.
 */
#include "platform/report/bandReport.h"

#include "platform/report/recorder.h"
#include "platform/report/shapedText.h"
#include "platform/report/units.h"

#include <QFontMetricsF>

#include <deque>

namespace report {

QFont ReportFont::toFont() const
{
    QFont font(family);
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// Looks up with find() because the state is const and operator[] would insert. A name nothing has
// been added to on this page reads as 0.
double PrintState::pageTotal(const QString &name) const
{
    auto it = pageTotals.find(name);
    return it == pageTotals.end() ? 0 : it->second;
}

// Runs over one report in one pass: layoutPass() gives each report a fresh PrintState, so sums do
// not carry over between reports.
double PrintState::total(const QString &name) const
{
    auto it = totals.find(name);
    return it == totals.end() ? 0 : it->second;
}

Label TextLabel(const QString &text, double x, double y, double width, double size, Qt::Alignment alignment, bool bold)
{
    Label l;
    l.text = text;
    l.x = x;
    l.y = y;
    l.width = width;
    l.alignment = alignment;
    l.font.size = size;
    l.font.bold = bold;
    return l;
}

// The text stays empty, so the label prints nothing while lineIndex is -1, when textOf() falls
// back to the text.
Label FieldLabel(int tag, double x, double y, double width, double size, Qt::Alignment alignment)
{
    Label l = TextLabel(QString(), x, y, width, size, alignment);
    l.tag = tag;
    return l;
}

// With duplicate names the first label wins. The pointer goes into the labels vector, so a later
// addLabel() on the same band can leave it dangling.
Label *Band::label(const QString &labelName)
{
    for (Label &l : labels)
        if (l.name == labelName)
            return &l;
    return nullptr;
}

// The reference holds until the next label is added, which may move the vector's storage.
Label &Band::addLabel(Label l)
{
    labels.push_back(std::move(l));
    return labels.back();
}

// Adding a band may move the ones already there, so finish setting up one band before asking for a
// type that does not exist yet; an earlier reference can dangle after that.
Band &BandReport::band(BandType type)
{
    if (Band *b = findBand(type))
        return *b;
    bands_.push_back(Band{});
    bands_.back().type = type;
    return bands_.back();
}

Band *BandReport::findBand(BandType type)
{
    for (Band &b : bands_)
        if (b.type == type)
            return &b;
    return nullptr;
}

const Band *BandReport::findBand(BandType type) const
{
    for (const Band &b : bands_)
        if (b.type == type)
            return &b;
    return nullptr;
}

// print() accumulates by name, so two totals added under one name go into the same sum.
void BandReport::addTotal(const QString &name, std::function<double(const PrintState &)> value)
{
    totals_.emplace_back(name, std::move(value));
}

namespace {

// Fields count from 1: "a||b" gives "b" for 2 and an empty string for 0 or 3.
QString plainField(const QString &line, int n)
{
    const QStringList fields = line.split(QStringLiteral("||"));
    return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

} // namespace

// One pass of one report onto pages of the document.
class ReportLayout {
public:
    // shapes_ is built from p_, and members are initialised in the order they are declared, so p_
    // must stay declared before it.
    ReportLayout(BandReport &report, DocumentPainter &out, PrintState &state, bool startOnNewPage, bool drawing)
        : report_(report), out_(out), p_(out.painter()), state_(state), newPageFirst_(startOnNewPage),
          drawing_(drawing), shapes_(p_.device())
    {
        // The A4 sides are swapped for landscape. right_ and bottom_ are positions on the page,
        // not margin widths, so bands can be compared with them directly.
        const QSizeF page = QSizeF(kA4Width, kA4Height);
        const bool portrait = report.orientation == QPageLayout::Portrait;
        pageWidth_ = portrait ? page.width() : page.height();
        pageHeight_ = portrait ? page.height() : page.width();
        left_ = mm(report.marginsMm.left());
        top_ = mm(report.marginsMm.top());
        right_ = pageWidth_ - mm(report.marginsMm.right());
        bottom_ = pageHeight_ - mm(report.marginsMm.bottom());
    }

    void run()
    {
        // Runs in both passes, so it must set lines, bands and totals afresh rather than add to
        // them: lines appended while counting would still be there while drawing.
        if (report_.beforePrint)
            report_.beforePrint(report_);
        // The first page reads page header, title, then the column titles under it.
        startPage(false);
        print(BandType::Title);
        print(BandType::ColumnHeader);
        QString group;
        bool inGroup = false;
        for (int i = 0; i < report_.lines.size(); ++i) {
            // The state moves on before the group check, so a group header sees the first line of
            // its own group, while the footer printed just before it already sees that line too.
            state_.lineIndex = i;
            state_.line = report_.lines[i];
            if (report_.groupKey) {
                const QString key = report_.groupKey(state_.line);
                // inGroup tells "no group yet" from a group whose key is empty. Keys A, A, B print
                // header, detail, detail, footer, header, detail; the last footer comes after the
                // loop.
                if (!inGroup || key != group) {
                    if (inGroup)
                        print(BandType::GroupFooter);
                    print(BandType::GroupHeader);
                    group = key;
                    inGroup = true;
                }
            }
            print(BandType::Detail);
        }
        // With index -1, tagged labels in the last group footer, the summary and the last page
        // footer print their own text instead of a field.
        state_.lineIndex = -1;
        state_.line.clear();
        if (inGroup)
            print(BandType::GroupFooter);
        print(BandType::Summary);
        endPage(true);
    }

private:
    // Kept free on each page, even on a last page that will print no footer, because it is not
    // known while bands are placed which page is the last.
    double footerHeight() const
    {
        const Band *footer = report_.findBand(BandType::PageFooter);
        return footer && footer->enabled ? fromReportPixels(footer->height) : 0;
    }

    void startPage(bool withColumnHeader = true)
    {
        // newPage() is skipped just once in a job, for the first page of its first report.
        if (state_.pageNumber > 0 || newPageFirst_)
            out_.newPage();
        newPageFirst_ = false;
        ++state_.pageNumber;
        ++state_.jobPageNumber;
        // Cleared only after endPage() has printed the previous page's footer, which may show
        // these sums.
        state_.pageTotals.clear();
        y_ = top_;
        if (state_.pageNumber > 1 || report_.firstPageHeader)
            print(BandType::PageHeader);
        if (withColumnHeader)
            print(BandType::ColumnHeader);
    }

    // The footer hangs from the bottom margin by the height its callback leaves it. It does not go
    // through print(), which would place it at y_ and could take it for a band that no longer
    // fits.
    void endPage(bool last)
    {
        Band *footer = report_.findBand(BandType::PageFooter);
        if (footer && (!last || report_.lastPageFooter)) {
            Band copy = *footer;
            if (copy.enabled && (!copy.beforePrint || copy.beforePrint(copy, state_)))
                draw(copy, bottom_ - fromReportPixels(copy.height));
        }
    }

    void print(BandType type)
    {
        Band *band = report_.findBand(type);
        if (!band || !band->enabled)
            return;
        // The callback works on a copy, so its changes last for one print. It runs before the fit
        // check because it may change the height, and enabled is tested again because it may
        // switch the band off.
        Band copy = *band;
        if (copy.beforePrint && !copy.beforePrint(copy, state_))
            return;
        if (!copy.enabled)
            return;
        const double height = fromReportPixels(copy.height);
        const bool pageBand = type == BandType::PageHeader || type == BandType::ColumnHeader;
        // With bottom_ at 28700 and a footer of 500, a band of 300 at 28000 would end at 28300,
        // past 28200, and moves to a new page. If only the headers stand above it, it prints here
        // however tall it is, as a new page would give no more room. Header bands are exempt
        // because startPage() prints them through this method and a break would recurse.
        if (!pageBand && y_ + height > bottom_ - footerHeight() && y_ > top_ + headerHeight_) {
            endPage(false);
            startPage();
        }
        // Added after the page break, so a line that moved counts on the page where it prints.
        // Lines left out by the callback have returned already and are not summed.
        if (type == BandType::Detail)
            for (const auto &[name, value] : report_.totals_) {
                const double v = value(state_);
                state_.pageTotals[name] += v;
                state_.totals[name] += v;
            }
        draw(copy, y_);
        y_ += height;
        // The column header prints last, so this ends up covering both headers, and on the first
        // page the title between them as well.
        if (pageBand)
            headerHeight_ = y_ - top_;
    }

    // Fields apply to whichever band prints while a line is current, so tagged labels in group
    // headers, or in page headers after a break, show that line's fields too.
    QString textOf(const Label &label) const
    {
        if (label.tag > 0 && state_.lineIndex >= 0)
            return report_.field ? report_.field(state_.line, label.tag) : plainField(state_.line, label.tag);
        return label.text;
    }

    // Changes the painter's pen, so draw() sets the text colour after the box, not before.
    void drawFrame(const Frame &frame, const QRectF &box)
    {
        if (!(frame.top || frame.bottom || frame.left || frame.right))
            return;
        QPen pen(frame.color);
        pen.setWidthF(fromReportPixels(frame.width));
        p_.setPen(pen);
        if (frame.top)
            p_.drawLine(QLineF(box.topLeft(), box.topRight()));
        if (frame.bottom)
            p_.drawLine(QLineF(box.bottomLeft(), box.bottomRight()));
        if (frame.left)
            p_.drawLine(QLineF(box.topLeft(), box.bottomLeft()));
        if (frame.right)
            p_.drawLine(QLineF(box.topRight(), box.bottomRight()));
    }

    // A label's fill and frame around the box its text takes (or the box it is given).
    void drawLabelBox(const Label &label, const QRectF &box)
    {
        if (label.background.isValid())
            p_.fillRect(box, label.background);
        drawFrame(label.frame, box);
    }

    // A label font as a Qt font on the page, with its metrics: a report has a handful of fonts.
    struct LabelFont {
        ReportFont label;
        QFont font;
        double ascent = 0;
        double height = 0;
    };
    // Metrics are taken on the painter's device so that ascent and height match the page's units.
    const LabelFont &fontOf(const ReportFont &labelFont)
    {
        for (const LabelFont &known : fonts_)
            if (known.label == labelFont)
                return known;
        LabelFont made{labelFont, labelFont.toFont()};
        const QFontMetricsF metrics(made.font, p_.device());
        made.ascent = metrics.ascent();
        made.height = metrics.height();
        return fonts_.emplace_back(std::move(made));
    }

    // The counting pass can stop here because print() alone decides positions and page breaks.
    // Otherwise the background goes first and the rules and frame last, so that they lie over the
    // texts.
    void draw(const Band &band, double top)
    {
        if (!drawing_)
            return;
        const double bandWidth = right_ - left_;
        const QRectF bandBox(left_, top, bandWidth, fromReportPixels(band.height));
        if (band.background.isValid())
            p_.fillRect(bandBox, band.background);
        for (const Label &label : band.labels) {
            if (!label.enabled)
                continue;
            const QString text = textOf(label);
            const bool boxed = label.background.isValid() || label.frame.top || label.frame.bottom || label.frame.left
                               || label.frame.right;
            // An empty label prints nothing, unless it is a box of a given width.
            if (text.isEmpty() && !(boxed && label.width > 0))
                continue;
            const LabelFont &labelFont = fontOf(label.font);
            const QFont &font = labelFont.font;
            if (!(font == p_.font()))
                p_.setFont(font);
            const double y = top + fromReportPixels(label.y);
            double x = left_ + fromReportPixels(label.x);
            double width = fromReportPixels(label.width);
            const double boxHeight = label.height > 0 ? fromReportPixels(label.height) : labelFont.height;
            // Wrapping needs a width to wrap at; without one the label is set as a single line
            // below.
            if (label.wordWrap && width > 0) {
                if (boxed)
                    drawLabelBox(label, QRectF(x, y, width, boxHeight));
                p_.setPen(label.color);
                p_.drawText(QRectF(x, y, width, boxHeight),
                            int(label.alignment & Qt::AlignHorizontal_Mask) | Qt::TextWordWrap | Qt::AlignTop, text);
                continue;
            }
            // One line: shaped once, placed by its own advance; the page keeps the glyphs.
            const bool right = label.alignment & Qt::AlignRight;
            const bool centred = !right && (label.alignment & Qt::AlignHCenter);
            const ShapedText &shaped = shapes_.shape(text, font);
            const double advance = shaped.advance;
            if (boxed) {
                // The box is the label's own: its given width, or the text's where it has none.
                double boxLeft = x;
                // Must match how the text is placed below: a right-aligned label at x 100 with an
                // advance of 30 has its box from 70 to 100.
                if (width <= 0 && right)
                    boxLeft = x - advance;
                else if (width <= 0 && centred)
                    boxLeft = left_ + (bandWidth - advance) / 2;
                drawLabelBox(label, QRectF(boxLeft, y, width > 0 ? width : advance, boxHeight));
            }
            // An empty label comes this far only for its box, which is now drawn.
            if (text.isEmpty())
                continue;
            p_.setPen(label.color);
            // Without a width, x is the text's right end, or is ignored when centred. With a width
            // of 1000 and an advance of 400, right alignment shifts by 600 and centring by 300; a
            // text wider than its label gives a negative shift and sticks out on the left, or on
            // both sides.
            if (width <= 0) {
                if (right)
                    x -= advance;
                else if (centred)
                    x = left_ + (bandWidth - advance) / 2;
            } else if (right) {
                x += width - advance;
            } else if (centred) {
                x += (width - advance) / 2;
            }
            DrawShaped(p_, QPointF(x, y + labelFont.ascent), shaped);
        }
        for (const Rule &rule : band.rules) {
            QPen pen(rule.color);
            pen.setWidthF(fromReportPixels(rule.width));
            p_.setPen(pen);
            const double x2 = rule.x2 < 0 ? right_ : left_ + fromReportPixels(rule.x2);
            p_.drawLine(QLineF(left_ + fromReportPixels(rule.x1), top + fromReportPixels(rule.y1), x2,
                               top + fromReportPixels(rule.y2)));
        }
        if (band.frameBottom) {
            QPen pen(Qt::black);
            pen.setWidthF(fromReportPixels(band.frameWidth));
            p_.setPen(pen);
            const double y = top + fromReportPixels(band.height);
            p_.drawLine(QLineF(left_, y, right_, y));
        }
        drawFrame(band.frame, bandBox);
    }

    BandReport &report_;
    DocumentPainter &out_;
    QPainter &p_;
    // Owned by layoutPass(), which reads the page numbers back from it after run().
    PrintState &state_;
    bool newPageFirst_;
    bool drawing_;
    double pageWidth_ = 0, pageHeight_ = 0;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    // Top of the next band; print() moves it down and startPage() sets it back to the top margin.
    double y_ = 0;
    double headerHeight_ = 0;
    ShapeCache shapes_;
    // A deque because fontOf() hands out references, which must survive fonts added later.
    std::deque<LabelFont> fonts_;
};

namespace {

// Lays out the reports once; returns the job's page count.
// The counting pass lays the bands out without drawing them.
int layoutPass(const std::vector<BandReport *> &reports, Document &document, int jobPageCount,
               const std::vector<int> &pageCounts, std::vector<int> *countsOut)
{
    DocumentPainter out(document);
    int jobPage = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        PrintState state;
        // The counting pass is given no counts, so its bands see 0 here.
        state.pageCount = i < pageCounts.size() ? pageCounts[i] : 0;
        state.jobPageCount = jobPageCount;
        // The one value carried from report to report: after a report of 2 pages, the next one's
        // first page is job page 3.
        state.jobPageNumber = jobPage;
        ReportLayout(*reports[i], out, state, i > 0, countsOut == nullptr).run();
        jobPage = state.jobPageNumber;
        if (countsOut)
            countsOut->push_back(state.pageNumber);
    }
    out.finish();
    return jobPage;
}

// The scratch document copies the orientation, so callers must set it on the document first.
int twoPasses(const std::vector<BandReport *> &reports, Document &document)
{
    Document scratch(document.orientation());
    std::vector<int> counts;
    const int total = layoutPass(reports, scratch, 0, {}, &counts);
    return layoutPass(reports, document, total, counts, nullptr);
}

} // namespace

int BandReport::prepare(Document &document)
{
    // Read before the beforePrint callback runs, so an orientation or title changed there does not
    // reach the document in this call.
    document.setOrientation(orientation);
    document.title = title;
    return twoPasses({this}, document);
}

int CompositeReport::prepare(Document &document)
{
    // Starts from an empty list so that preparing again does not double the reports; reports added
    // before this call are dropped. Only pointers are kept, so the reports must outlive the
    // layout.
    reports_.clear();
    if (addReports)
        addReports(*this);
    document.title = title;
    if (!reports_.empty())
        document.setOrientation(reports_.front()->orientation);
    return twoPasses(reports_, document);
}

} // namespace report
