/*
 * Holds a document and paints one page of it at a scale worked out from the zoom mode and the
 * viewport. The pane keeps the state (document, page, zoom); its inner view only reads it when
 * painting and is resized by relayout. Page changes go through setCurrentPage, which emits
 * pageChanged, while a new document is announced by documentChanged, which resets the page and
 * emits both signals. The thumbnail strip listens to these signals and sends its own row changes
 * back to setCurrentPage. The save functions export the pane's document as it is at the click.
 */
#include "platform/ui/reportPreviewPane.h"

#include "platform/report/replay.h"
#include "platform/report/units.h"
#include "platform/ui/prompts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace ui {

namespace {
constexpr int kPageGap = 12; // pixels around the page
}

// The shown page, painted from its display list.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(ReportPreviewPane *pane) : QWidget(pane), pane_(pane) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const report::Document &doc = pane_->document();
        const double s = pane_->scale();
        const QSizeF size = doc.pageSize() * s;
        const QRectF paper(kPageGap, kPageGap, size.width(), size.height());
        p.fillRect(paper.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(paper, Qt::white);
        const int index = pane_->currentPage();
        // An empty document has page index 0 but no page 0, so it shows as a blank sheet.
        if (index < 0 || index >= doc.pageCount())
            return;
        // The shift comes before the scaling, so the gap stays 12 pixels at every zoom; after it
        // the page is drawn in its own units.
        p.translate(paper.topLeft());
        p.scale(s, s);
        report::ReplayPage(doc.pages[size_t(index)], p);
    }

private:
    ReportPreviewPane *pane_;
};

ReportPreviewPane::ReportPreviewPane(QWidget *parent) : QScrollArea(parent), view_(new ReportPageView(this))
{
    setObjectName(QStringLiteral("PP"));
    setWidget(view_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    relayout();
}

void ReportPreviewPane::documentChanged()
{
    // The page is reset before the signals because the thumbnails read it while rebuilding.
    // pagesReset goes first so that the rows exist when pageChanged selects one. pageChanged is
    // emitted even if the page was 0 already, since the page count may differ.
    page_ = 0;
    relayout();
    emit pagesReset();
    emit pageChanged(page_);
}

void ReportPreviewPane::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    relayout();
}

void ReportPreviewPane::setZoomPercent(double percent)
{
    // Out-of-range values are pulled in, not refused: 5 becomes 10 and 1000 becomes 800.
    zoom_ = std::clamp(percent, 10.0, 800.0);
    mode_ = ZoomMode::Free;
    relayout();
}

// For a viewport of 828 x 628 the room is 800 x 600; a page of 2000 x 3000 units gives 0.4 by
// width and 0.2 by height, so WholePage takes 0.2. Free ignores the viewport: 150 percent at 96
// dpi gives 144 pixels per inch of page.
double ReportPreviewPane::scale() const
{
    const QSizeF page = document_.pageSize();
    // The same margin that relayout adds to the view, so a page fitted to the viewport does not
    // grow past it and call up scroll bars. The lower bound of 1 below keeps the scale above zero
    // in a tiny viewport.
    const QSize room = viewport()->size() - QSize(2 * kPageGap + 4, 2 * kPageGap + 4);
    const double byWidth = std::max(1, room.width()) / page.width();
    const double byHeight = std::max(1, room.height()) / page.height();
    switch (mode_) {
    case ZoomMode::PageWidth:
        return byWidth;
    case ZoomMode::PageHeight:
        return byHeight;
    case ZoomMode::WholePage:
        return std::min(byWidth, byHeight);
    case ZoomMode::Free:
        break;
    }
    return zoom_ / 100.0 * logicalDpiX() / report::kUnitsPerInch;
}

void ReportPreviewPane::setCurrentPage(int index)
{
    // Without pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (document_.pageCount() == 0)
        index = 0;
    else
        index = std::clamp(index, 0, document_.pageCount() - 1);
    // Stepping past the first or last page ends here, with no repaint, scroll or signal.
    if (index == page_)
        return;
    page_ = index;
    // A repaint is enough: the page size belongs to the document, so the view keeps its size from
    // page to page.
    view_->update();
    verticalScrollBar()->setValue(0);
    emit pageChanged(page_);
}

void ReportPreviewPane::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The fitted zoom modes depend on the viewport, so their scale has to be taken again after
    // each resize.
    relayout();
}

void ReportPreviewPane::keyPressEvent(QKeyEvent *event)
{
    // Without Ctrl these keys go on to the scroll area, which scrolls within the page.
    if (event->key() == Qt::Key_PageDown && event->modifiers() == Qt::ControlModifier)
        setCurrentPage(page_ + 1);
    else if (event->key() == Qt::Key_PageUp && event->modifiers() == Qt::ControlModifier)
        setCurrentPage(page_ - 1);
    else
        QScrollArea::keyPressEvent(event);
}

void ReportPreviewPane::relayout()
{
    const QSizeF size = document_.pageSize() * scale();
    view_->resize(int(size.width()) + 2 * kPageGap + 4, int(size.height()) + 2 * kPageGap + 4);
    view_->update();
}

ReportThumbnails::ReportThumbnails(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ThumbnailPreview1"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setMovement(QListView::Static);
    setIconSize(QSize(105, 149));
    setFixedWidth(150);
    setSpacing(6);
}

void ReportThumbnails::setPreview(ReportPreviewPane *pane)
{
    pane_ = pane;
    connect(pane, &ReportPreviewPane::pagesReset, this, &ReportThumbnails::rebuild);
    connect(pane, &ReportPreviewPane::pageChanged, this, [this](int index) {
        // Selecting the row would otherwise send currentRowChanged back to the pane that just
        // reported the page.
        const QSignalBlocker quiet(this);
        setCurrentRow(index);
    });
    connect(this, &QListWidget::currentRowChanged, pane, &ReportPreviewPane::setCurrentPage);
    rebuild();
}

void ReportThumbnails::rebuild()
{
    // Row changes during the clearing and refilling must not turn the pane's page.
    const QSignalBlocker quiet(this);
    clear();
    if (!pane_)
        return;
    const report::Document &doc = pane_->document();
    // Pages are scaled by height alone: one 2980 units tall gets 149 / 2980 = 0.05. Each page is
    // rendered here at once, so the cost of a rebuild grows with the page count.
    const double scale = iconSize().height() / doc.pageSize().height();
    for (int i = 0; i < doc.pageCount(); ++i) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(report::RenderPage(doc, i, scale))),
                                         QString::number(i + 1), this);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    setCurrentRow(pane_->currentPage());
}

bool SaveDocumentAs(const report::Document &document, report::ExportFormat format, const QString &suggestedName)
{
    // The title serves as the suggested name: a blank one becomes "ispis", and "Popis 5/12"
    // becomes "Popis 5_12" below.
    QString name = suggestedName.trimmed().isEmpty() ? QStringLiteral("ispis") : suggestedName.trimmed();
    // Characters a file name cannot hold.
    for (QChar bad : QStringLiteral("/\\:*?\"<>|"))
        name.replace(bad, QLatin1Char('_'));
    const QString extension = report::ExportExtension(format);
    QString path =
        prompts().saveFile(QStringLiteral("Spremi ispis"), QDir::home().filePath(name + QLatin1Char('.') + extension),
                           report::ExportFilter(format));
    // An empty path means the user cancelled, so no error is shown.
    if (path.isEmpty())
        return false;
    // The extension is added to the typed name if it is missing: with "pdf", "popis" becomes
    // "popis.pdf", while "popis.PDF" stays.
    if (!path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        path += QLatin1Char('.') + extension;
    QString error;
    if (!report::Export(document, format, path, error)) {
        showError(error);
        return false;
    }
    return true;
}

QWidget *MakeExportButtons(ReportPreviewPane *pane, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pdf = new QPushButton(QStringLiteral("Spremi kao PDF"), box);
    pdf->setObjectName(QStringLiteral("SavePdfButton"));
    // The pane is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards. The document is read at the click, not when the button is made.
    QObject::connect(pdf, &QPushButton::clicked, pane,
                     [pane] { SaveDocumentAs(pane->document(), report::ExportFormat::Pdf, pane->document().title); });
    auto *exportButton = new QToolButton(box);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    exportButton->setText(QStringLiteral("Izvoz"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportButton);
    const std::pair<const char *, report::ExportFormat> formats[] = {
        {"Tekst (.txt)", report::ExportFormat::Text},
        {"HTML (.html)", report::ExportFormat::Html},
        {"Excel tablica (.xlsx)", report::ExportFormat::Spreadsheet},
        {"RTF dokument (.rtf)", report::ExportFormat::Rtf},
    };
    for (const auto &[caption, format] : formats) {
        // A plain copy for the lambda, as capturing a structured binding is not allowed before
        // C++20.
        const report::ExportFormat f = format;
        menu->addAction(QString::fromUtf8(caption), pane,
                        [pane, f] { SaveDocumentAs(pane->document(), f, pane->document().title); });
    }
    exportButton->setMenu(menu);
    layout->addWidget(pdf);
    layout->addWidget(exportButton);
    return box;
}

} // namespace ui
