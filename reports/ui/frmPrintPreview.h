#pragma once
// "Pregled ispisa": the print preview that the day print (and the calendar print) draw into. It shows the
// pages of its surface PP with a strip of thumbnails, prints them on the printer the settings name for the
// caller's kind of print or on one the user picks, and saves or exports them.
#include <QDialog>
#include <QString>

class QPushButton;

namespace ui {
class ReportPreviewPane;
class ReportThumbnails;
} // namespace ui

class TuplatnicePrintPreview : public QDialog {
    Q_OBJECT
public:
    explicit TuplatnicePrintPreview(QWidget *parent = nullptr);
    ~TuplatnicePrintPreview() override;

    ui::ReportPreviewPane *PP;
    ui::ReportThumbnails *ThumbnailPreview1;
    QPushButton *BitBtn2; // "Ispiši"
    QPushButton *BitBtn4; // "Postavke pisača"
    QPushButton *BitBtn3; // "Prikaz"

    // Which printer a print uses: 0 the settings' report printer, 1 the settings' graphic printer, 2 the one the
    // user picked.
    int PrinterChoice = 0;
    // The program's printer, by name, and the title its next job carries (set by the callers).
    QString ProgramPrinter;
    QString ProgramJobTitle;
    // The preview's own job title.
    QString JobTitle = QStringLiteral("Dravex - ispis aktivnosti vozaca graficki");

    // The zoom step 0..3 ("Prikaz"): free zoom, page width, page height, whole page.
    int ZoomStep() const { return m_zoomStep; }

    // A4 portrait.
    void ResetPage();
    // Sets the program's printer by PrinterChoice and prints every page; false (after telling the user) when
    // the print failed.
    bool PrintDocument();
    // "Ispiši": a program printer other than the one the choice names means the user picked it (choice 2).
    void BitBtn2Click();
    // "Postavke pisača": the printer dialog; a confirmed printer becomes the program's printer.
    void BitBtn4Click();
    // "Prikaz": the next zoom step.
    void BitBtn3Click();

private:
    int m_zoomStep = 0;
};

extern TuplatnicePrintPreview *uplatnicePrintPreview;

// The print preview, made on first use when the start-up has not made it.
TuplatnicePrintPreview *EnsureUplatnicePrintPreview();
