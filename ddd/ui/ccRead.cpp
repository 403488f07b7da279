/*
 * Dialog that shows the contents of a control card download: general lines beside the file name,
 * control activities in a grid. Showing the window resets the file page to the download folder;
 * choosing a file puts its path in FDat and calls LoadControlCardFile, which takes the path from
 * there. That method decodes the file into a ControlCardView, then fills Info, ControlRows and NG1
 * from it, each grid row matching the entry of the same index in ControlRows.
 */
#include "ddd/ui/ccRead.h"

#include "ddd/core/controlCardView.h"
#include "ddd/core/dddFunctions.h"
#include "ddd/ui/downloadViewerFrame.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

TfrmCCRead *frmCCRead = nullptr;

TfrmCCRead::TfrmCCRead(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCCRead"));
    setWindowTitle(QStringLiteral("Očitavanje podataka iz .ddd kontrolnog zapisa (inspekcijska kartica)"));
    buildControls();
    resize(1000, 600);
}

TfrmCCRead::~TfrmCCRead()
{
    // Clears the global pointer only if it names this instance, so destroying another dialog
    // leaves it alone.
    if (frmCCRead == this)
        frmCCRead = nullptr;
}

void TfrmCCRead::buildControls()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Info = MakeFieldList("Info", nullptr);
    const DownloadFilePage filePage = MakeDownloadFilePage(Info, QStringLiteral("..."));
    TabSheet1 = filePage.page;
    FDat = filePage.fileName;
    BitBtn3 = filePage.choose;
    BitBtn4 = filePage.second;
    PageControl1->addTab(TabSheet1, QStringLiteral("Datoteka s podacima"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    reading = new QTabWidget(TabSheet2);
    // The 11 columns are repeated in the header labels and in the cells and loop of
    // LoadControlCardFile; change them together.
    NG1 = new QTableWidget(0, 11);
    NG1->setObjectName(QStringLiteral("NG1"));
    NG1->setHorizontalHeaderLabels({QStringLiteral("ControlType"), QStringLiteral("ControlType"),
                                    QStringLiteral("ControlTime"), QStringLiteral("CardType"), QString(),
                                    QStringLiteral("CardState"), QStringLiteral("Kartica"), QStringLiteral("RegNation"),
                                    QStringLiteral("Registarska oznaka"), QStringLiteral("Poč.datum"),
                                    QStringLiteral("Zav.datum")});
    NG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NG1->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *controls = new QWidget;
    (new QVBoxLayout(controls))->addWidget(NG1);
    reading->addTab(controls, QStringLiteral("Kontrolne aktivnosti"));
    // addTab returns the index that setTabVisible needs, so each page is added and hidden in one
    // step.
    reading->setTabVisible(reading->addTab(new QWidget, QStringLiteral("Aktivnosti")), false);
    reading->setTabVisible(reading->addTab(new QWidget, QStringLiteral("Korištena vozila")), false);
    (new QVBoxLayout(TabSheet2))->addWidget(reading);
    PageControl1->addTab(TabSheet2, QStringLiteral("Očitanje"));

    XLSGumb = new QPushButton(QStringLiteral("XLS"), this);
    XLSGumb->setObjectName(QStringLiteral("XLSGumb"));
    XLSGumb->hide();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(XLSGumb);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    connect(BitBtn3, &QPushButton::clicked, this, &TfrmCCRead::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmCCRead::BitBtn3Click);
}

void TfrmCCRead::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimized window also sends a show event; resetting then would throw away the
    // chosen path and tab.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

void TfrmCCRead::FormShow()
{
    WarnWhenNoTimeZone();
    PageControl1->setCurrentWidget(TabSheet1);
    const QString folder = DownloadViewerFolder();
    // The trailing separator marks the text as a folder. No file is loaded here, and lines and
    // rows from an earlier load stay.
    FDat->setText(folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder + QLatin1Char('/')));
}

void TfrmCCRead::BitBtn3Click()
{
    const QString file = ChooseDownloadFile(QStringLiteral("Odredite datoteku s podacima kontrolne kartice"));
    // Cancelling keeps the path and data already shown.
    if (file.isEmpty())
        return;
    FDat->setText(file);
    LoadControlCardFile();
}

void TfrmCCRead::LoadControlCardFile()
{
    // Emptied before any check, so a missing, unreadable or refused file never leaves the previous
    // card's data under the new name.
    Info->clear();
    ControlRows.clear();
    NG1->setRowCount(0);
    const QString fileName = FDat->text();
    if (!QFileInfo(fileName).isFile()) {
        ui::showMessage(QStringLiteral("Datoteka ne postoji!"));
        return;
    }
    ControlCardView view;
    // Covers loading and decoding alike. The view is filled only by assignment, so after an
    // exception nothing of it reaches the window.
    try {
        view = ReadControlCardView(LoadFileBytes(fileName));
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
        return;
    }
    if (!view.refusal.isEmpty()) {
        ui::showMessage(view.refusal);
        return;
    }
    Info->addItems(view.info);
    ControlRows = view.controls;
    NG1->setUpdatesEnabled(false);
    // The rows must exist before the loop, because setItem ignores a cell outside the table.
    NG1->setRowCount(int(ControlRows.size()));
    for (int row = 0; row < ControlRows.size(); ++row) {
        const QString &line = ControlRows.at(row);
        // Dates are held in the line as numbers in text form, so they are parsed before
        // formatting.
        const auto dateTime = [&line](int field) {
            return text::formatDateTime(ReadFieldNumber(GetField(line, field)));
        };
        // Fields 1 and 3 each fill two neighbouring columns, so field 4 lands in column 5 and
        // field 9 in column 10.
        const QString cells[] = {GetField(line, 1), GetField(line, 1), dateTime(2),       GetField(line, 3),
                                 GetField(line, 3), GetField(line, 4), GetField(line, 5), GetField(line, 6),
                                 GetField(line, 7), dateTime(8),       dateTime(9)};
        for (int column = 0; column < 11; ++column)
            NG1->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Runs after the loop because the widths are measured from the cells' contents.
    NG1->resizeColumnsToContents();
    NG1->setUpdatesEnabled(true);
}
