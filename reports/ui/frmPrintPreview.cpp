/*
 * Keeps one shared preview dialog, made on first request, and prints the document that callers
 * draw into its surface. A caller sets PrinterChoice and the program's printer and title, draws
 * the pages, then shows the dialog or calls BitBtn2Click itself. BitBtn2Click settles the choice
 * and the title, PrintDocument resolves the printer and sends the pages, and a successful print
 * closes the dialog with result 1.
 */
#include "reports/ui/frmPrintPreview.h"

#include "platform/report/printing.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewPane.h"
#include "shell/ui/opcije.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TuplatnicePrintPreview *uplatnicePrintPreview = nullptr;

TuplatnicePrintPreview *EnsureUplatnicePrintPreview()
{
    // Made without a parent and reused, so the choice, printer, title and zoom step of the last
    // use are still set when the next caller gets it.
    if (!uplatnicePrintPreview)
        uplatnicePrintPreview = new TuplatnicePrintPreview;
    return uplatnicePrintPreview;
}

namespace {

// The printer the settings name for a choice (0 reports, 1 graphic print); empty when none is stored.
QString settingsPrinter(int choice)
{
    // A choice other than 0 yields the graphic printer, so callers test for 0 or 1 before asking.
    return CurrentSettings().text(choice == 0 ? settings::Setting::Ispis_Printer : settings::Setting::Ispis_GRPrinter);
}

} // namespace

TuplatnicePrintPreview::TuplatnicePrintPreview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("uplatnicePrintPreview"));
    setWindowTitle(QStringLiteral("Pregled ispisa"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    PP = new ui::ReportPreviewPane(this);
    ThumbnailPreview1 = new ui::ReportThumbnails(this);
    ThumbnailPreview1->setPreview(PP);
    BitBtn2 = new QPushButton(QStringLiteral("Ispiši"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn4 = new QPushButton(QStringLiteral("Postavke pisača"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn3 = new QPushButton(QStringLiteral("Prikaz"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));

    auto *top = new QHBoxLayout;
    top->addWidget(BitBtn2);
    top->addWidget(BitBtn4);
    top->addWidget(BitBtn3);
    top->addSpacing(12);
    top->addWidget(ui::MakeExportButtons(PP, this));
    top->addStretch();
    auto *body = new QHBoxLayout;
    body->addWidget(ThumbnailPreview1);
    body->addWidget(PP, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    resize(980, 780);

    connect(BitBtn2, &QPushButton::clicked, this, &TuplatnicePrintPreview::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TuplatnicePrintPreview::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TuplatnicePrintPreview::BitBtn3Click);
    ResetPage();
}

TuplatnicePrintPreview::~TuplatnicePrintPreview()
{
    // Only the shared instance clears the pointer, so the next EnsureUplatnicePrintPreview makes a
    // new one; destroying another instance leaves it untouched.
    if (uplatnicePrintPreview == this)
        uplatnicePrintPreview = nullptr;
}

void TuplatnicePrintPreview::ResetPage() { PP->document().setOrientation(QPageLayout::Portrait); }

bool TuplatnicePrintPreview::PrintDocument()
{
    // Choices 0 and 1 overwrite ProgramPrinter from the settings; with 2 it stays as the user
    // picked it.
    if (PrinterChoice == 0 || PrinterChoice == 1)
        ProgramPrinter = settingsPrinter(PrinterChoice);
    QString error;
    if (!report::Print(PP->document(), {ProgramPrinter, JobTitle}, error)) {
        ui::showError(error);
        return false;
    }
    return true;
}

void TuplatnicePrintPreview::BitBtn2Click()
{
    // Has to run before PrintDocument, which would overwrite the pick. With choice 1, "A" in the
    // settings and "B" picked, the choice becomes 2 and "B" prints.
    if ((PrinterChoice == 0 || PrinterChoice == 1) && ProgramPrinter != settingsPrinter(PrinterChoice))
        PrinterChoice = 2;
    // A blank program title leaves JobTitle as it was.
    if (!ProgramJobTitle.trimmed().isEmpty())
        JobTitle = ProgramJobTitle;
    // A failed print keeps the preview open, so the user can pick another printer.
    if (PrintDocument())
        done(1);
}

void TuplatnicePrintPreview::BitBtn4Click()
{
    const QString chosen = ui::prompts().choosePrinter(ProgramPrinter);
    // An empty answer keeps the current printer.
    if (!chosen.isEmpty())
        ProgramPrinter = chosen;
}

void TuplatnicePrintPreview::BitBtn3Click()
{
    // Steps run 0, 1, 2, 3 and back to 0, since (3 + 1) % 4 is 0; the order of modes must match
    // ZoomStep's numbering.
    m_zoomStep = (m_zoomStep + 1) % 4;
    static const ui::ReportPreviewPane::ZoomMode modes[] = {
        ui::ReportPreviewPane::ZoomMode::Free, ui::ReportPreviewPane::ZoomMode::PageWidth,
        ui::ReportPreviewPane::ZoomMode::PageHeight, ui::ReportPreviewPane::ZoomMode::WholePage};
    PP->setZoomMode(modes[m_zoomStep]);
}
