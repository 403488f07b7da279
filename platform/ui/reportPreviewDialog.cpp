/*
 * Builds a window around one preview pane, which holds the only copy of the document the window
 * works on. setDocument writes into that copy and announces it; the pane's signals then refresh
 * the thumbnails and the page label. Printing and export read the same copy when their button is
 * clicked, so they act on what is shown. Zoom choices travel as an index from the combo box
 * through applyZoom to the pane.
 */
#include "platform/ui/reportPreviewDialog.h"

#include "platform/report/printing.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewPane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

struct ZoomStep {
    const char *caption;
    ReportPreviewPane::ZoomMode mode;
    double percent;
};

// The combo box is filled in this order and applyZoom uses its index here, so a reordered row
// moves caption and effect together. The percent is read only for Free rows; the others carry 0.
const ZoomStep kZoomSteps[] = {
    {"Cijela stranica", ReportPreviewPane::ZoomMode::WholePage, 0},
    {"Širina stranice", ReportPreviewPane::ZoomMode::PageWidth, 0},
    {"50 %", ReportPreviewPane::ZoomMode::Free, 50},
    {"75 %", ReportPreviewPane::ZoomMode::Free, 75},
    {"100 %", ReportPreviewPane::ZoomMode::Free, 100},
    {"150 %", ReportPreviewPane::ZoomMode::Free, 150},
    {"200 %", ReportPreviewPane::ZoomMode::Free, 200},
};

} // namespace

ReportPreviewDialog::ReportPreviewDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Pregled ispisa"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The pane comes first because the thumbnails and the export buttons are linked to it below.
    Pane = new ReportPreviewPane(this);
    Pages = new ReportThumbnails(this);
    Pages->setPreview(Pane);
    Zoom = new QComboBox(this);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    for (const ZoomStep &step : kZoomSteps)
        Zoom->addItem(QString::fromUtf8(step.caption));
    PageLabel = new QLabel(this);
    PrintButton = new QPushButton(QStringLiteral("Ispiši"), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    CloseButton = new QPushButton(QStringLiteral("Zatvori"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(PrintButton);
    top->addWidget(MakeExportButtons(Pane, this));
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Prikaz:"), this));
    top->addWidget(Zoom);
    top->addWidget(PageLabel);
    top->addStretch();
    top->addWidget(CloseButton);
    auto *body = new QHBoxLayout;
    body->addWidget(Pages);
    body->addWidget(Pane, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    resize(1000, 760);

    connect(Zoom, &QComboBox::currentIndexChanged, this, &ReportPreviewDialog::applyZoom);
    connect(PrintButton, &QPushButton::clicked, this, &ReportPreviewDialog::PrintAll);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // The index counts from 0: index 4 of 10 pages reads "Stranica 5 od 10".
    connect(Pane, &ReportPreviewPane::pageChanged, this, [this](int index) {
        PageLabel->setText(QStringLiteral("Stranica %1 od %2").arg(index + 1).arg(Pane->document().pageCount()));
    });
    Zoom->setCurrentIndex(0);
    // Filling the empty combo box already made row 0 current, so the call above changes nothing
    // and emits no signal; this direct call is what sets the whole-page zoom.
    applyZoom(0);
}

void ReportPreviewDialog::setDocument(const report::Document &document, const QString &printerName)
{
    Pane->document() = document;
    // Assigning through the reference tells the pane nothing; without this call the page size,
    // thumbnails and label would stay those of the previous document.
    Pane->documentChanged();
    printerName_ = printerName;
    setWindowTitle(QStringLiteral("Pregled ispisa")
                   + (document.title.isEmpty() ? QString() : QStringLiteral(" - ") + document.title));
}

bool ReportPreviewDialog::PrintAll()
{
    QString error;
    if (!report::Print(Pane->document(), {printerName_, Pane->document().title}, error)) {
        showError(error);
        return false;
    }
    return true;
}

void ReportPreviewDialog::applyZoom(int index)
{
    // A combo box reports -1 when it has no current row, which must not reach the array.
    if (index < 0 || index >= int(std::size(kZoomSteps)))
        return;
    const ZoomStep &step = kZoomSteps[index];
    if (step.mode == ReportPreviewPane::ZoomMode::Free)
        Pane->setZoomPercent(step.percent);
    else
        Pane->setZoomMode(step.mode);
}

void ShowReportPreview(const report::Document &document, const QString &printerName, QWidget *parent)
{
    ReportPreviewDialog dialog(parent);
    dialog.setDocument(document, printerName);
    dialog.exec();
}

} // namespace ui
