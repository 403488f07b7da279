/*
 * Shows one driver's days as a grid of months and starts the day view or an attestation from a
 * cell. BitBtn1Click builds a layout from the two date pickers, reads the marks, and only then
 * replaces Layout and the table's items; LoadCalendar rereads the marks for the layout already on
 * screen. Both end in showMarks, which writes the marks as cell text. That text is shared state:
 * the delegate paints by it and the menu actions decide by it, with "null" for a cell that is no
 * day and an empty string for a day without marks. Layout, Marks and the table must therefore
 * describe the same period.
 */
#include "reports/ui/formaKalendar.h"

#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "platform/report/document.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "reports/core/calendarPaint.h"
#include "reports/ui/activityGridParts.h"
#include "reports/ui/graphicPrint.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

TCalendarForm *CalendarForm = nullptr;

namespace {

// Draws every cell of the grid: the day numbers, the month labels and the marked days.
class CalendarDelegate : public QStyledItemDelegate {
public:
    // The form is both the parent that deletes the delegate and the source of the layout and
    // current cell that paint reads, so the reference lasts as long as the delegate is in use.
    explicit CalendarDelegate(TCalendarForm &form) : QStyledItemDelegate(&form), form_(form) {}

    // Draws without calling the base class, so the style adds no selection, hover or focus look of
    // its own; whatever a cell shows has to be drawn here.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A one-pixel outline drawn on a rectangle covers one pixel more than its width and
        // height. Taking one off keeps the right and bottom border inside the cell: a 32 pixel
        // column is outlined with a width of 31.
        const QRectF r = QRectF(option.rect).adjusted(0, 0, -1, -1);
        const int row = index.row(), column = index.column();
        const int currentRow = form_.Cal->currentRow(), currentColumn = form_.Cal->currentColumn();
        p->save();
        if (row == 0 && column == 0) {
            p->fillRect(option.rect, Qt::black);
        } else if (row == 0 || column == 0) {
            // A header cell lights up when the current cell lies in its column or row, so two
            // headers point at the current day.
            const bool current = row == 0 ? column == currentColumn : row == currentRow;
            const QColor first = current ? QColor(144, 144, 144) : QColor(192, 192, 192);
            const QColor second = current ? QColor(112, 112, 112) : QColor(160, 160, 160);
            if (row == 0) {
                p->fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2), first);
                // The extra pixel makes up for the one taken off r. With a row 22 high, r is 21
                // high: the first half ends at 10.5 and the second runs 11.5 further, to 22,
                // leaving no unpainted line at the bottom.
                p->fillRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2 + 1), second);
            } else {
                p->fillRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()), first);
                p->fillRect(QRectF(r.center().x(), r.top(), r.width() / 2 + 1, r.height()), second);
            }
            QFont f = option.font;
            f.setBold(true);
            p->setFont(f);
            p->setPen(current ? QColor(255, 255, 0) : QColor(Qt::black));
            p->drawText(r, Qt::AlignCenter, index.data().toString());
            p->setPen(QColor(128, 128, 128));
            p->drawRect(r);
        } else {
            const QString text = index.data().toString();
            // The text is tested before Layout is asked for a date, so a date is worked out only
            // for cells that stand for a day.
            if (text == QLatin1String("null")) {
                p->fillRect(option.rect, option.palette.window());
            } else {
                const QDate date = form_.Layout.cellDate(row, column);
                reports::PaintCalendarDayCell(*p, r, text, form_.Layout.inPeriod(date), date.dayOfWeek() == 7,
                                              reports::CalendarCellMetrics());
                // The outline comes after the day's own painting, which would otherwise cover it.
                // The brush is cleared so that drawRect leaves the inside alone.
                if (row == currentRow && column == currentColumn) {
                    p->setPen(Qt::black);
                    p->setBrush(Qt::NoBrush);
                    p->drawRect(r);
                }
            }
        }
        // The view uses one painter for many cells; without the restore, this cell's bold font,
        // pen and brush would carry over to the next.
        p->restore();
    }

private:
    TCalendarForm &form_;
};

// The strip below the grid. It depends on nothing but its font, so reloading the marks leaves it
// alone.
class LegendBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        reports::PaintCalendarLegend(p, font());
    }
};

} // namespace

// Builds the controls and connections but reads no records. Layout has no months until the first
// show has run BitBtn1Click, which is why LoadCalendar and Ispisi test for that.
TCalendarForm::TCalendarForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarForm"));
    setWindowTitle(QStringLiteral("Kalendarski pregled radnih aktivnosti vozača"));
    setWindowFlag(Qt::Window, true);
    const DriverPeriodControls period = MakeDriverPeriodControls(this, QDate::currentDate().addDays(-365));
    VIme = period.name;
    Dani1 = period.from;
    Dani2 = period.to;
    BitBtn1 = period.refresh;
    BitBtn2 = period.print;
    Label2 = new QLabel(QStringLiteral("Datumi od - do:"), this);
    Label2->setToolTip(QStringLiteral("Postavi početni i završni datum prema cjelokupnoj evidenciji"));
    Cal = new QTableWidget(this);
    Cal->setObjectName(QStringLiteral("Cal"));
    Cal->horizontalHeader()->hide();
    Cal->verticalHeader()->hide();
    Cal->horizontalHeader()->setDefaultSectionSize(32);
    Cal->verticalHeader()->setDefaultSectionSize(30);
    // The default minimum section size depends on style and font and would stretch smaller
    // sections. Ten pixels lets the 32 pixel columns and the 22 pixel top row keep their sizes.
    Cal->horizontalHeader()->setMinimumSectionSize(10);
    Cal->verticalHeader()->setMinimumSectionSize(10);
    Cal->setShowGrid(false);
    Cal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without selection a click still moves the current cell, and the day actions work on that
    // cell.
    Cal->setSelectionMode(QAbstractItemView::NoSelection);
    Cal->setItemDelegate(new CalendarDelegate(*this));
    Cal->setContextMenuPolicy(Qt::CustomContextMenu);
    PB = new LegendBox(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setFixedHeight(57);
    PB->setMinimumWidth(800);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Grafički pregled dana"), this, [this] { Grafikipregleddana1Click(); });
    PopupMenu1->addAction(QStringLiteral("AETR potvrda za dan"), this, [this] { AETRpotvrdazadan1Click(); });
    PopupMenu1->addAction(QStringLiteral("AETR potvrda automatski"), this, [this] { AETRpotvrdaautomatski1Click(); });

    auto *top = new QHBoxLayout;
    top->addWidget(VIme);
    top->addStretch();
    top->addWidget(Label2);
    top->addWidget(Dani1);
    top->addWidget(new QLabel(QStringLiteral("-"), this));
    top->addWidget(Dani2);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Cal, 1);
    layout->addWidget(PB);
    resize(1100, 560);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Ispisi(); });
    // Moving the current cell also changes the highlighted headers, which are ordinary cells
    // elsewhere in the table, so the whole viewport is repainted instead of just the old and new
    // cell.
    connect(Cal, &QTableWidget::currentCellChanged, Cal->viewport(), qOverload<>(&QWidget::update));
    connect(Cal, &QTableWidget::cellDoubleClicked, this, [this] { Grafikipregleddana1Click(); });
    connect(Cal, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QModelIndex index = Cal->indexAt(at);
        // The menu's actions read the current cell, so the cell under the pointer has to become
        // current before the menu opens. Outside the cells the earlier current cell stays.
        if (index.isValid())
            Cal->setCurrentCell(index.row(), index.column());
        PopupMenu1->popup(Cal->viewport()->mapToGlobal(at));
    });
    // An attestation saved from here (or anything else changing the driver's records) shows at once.
    connect(&changes(), &ChangeNotifier::driverRecordsChanged, this, [this](int id) {
        // An id of -1 matches whichever driver is shown. A hidden window skips the reload, because
        // showing it again loads everything through FormShow.
        if (isVisible() && (id == DriverId || id == -1))
            LoadCalendar();
    });
}

TCalendarForm::~TCalendarForm() { SaveFormPosition(this); }

// The id is stored first because FormShow reads it. While the window is hidden nothing is loaded;
// the next show does that.
void TCalendarForm::SetDriver(int driverId)
{
    DriverId = driverId;
    if (isVisible())
        FormShow();
}

void TCalendarForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimized window also sends a show event. Leaving here keeps the grid and the
    // current cell instead of reading everything again.
    if (ui::restoredFromMinimized(event))
        return;
    FormShow();
}

// Without a data module the name is blank and BitBtn1Click still builds the grid, just without
// reading marks.
void TCalendarForm::FormShow()
{
    VIme->setText(DataModule1 ? reports::LoadDriverName(*DataModule1, DriverId) : QString());
    BitBtn1Click();
}

void TCalendarForm::BitBtn1Click()
{
    // Pickers in the wrong order are swapped, not refused: 10 May to 1 May becomes 1 May to 10
    // May. The first date is kept aside because the next line overwrites it.
    if (Dani1->date() > Dani2->date()) {
        const QDate from = Dani1->date();
        Dani1->setDate(Dani2->date());
        Dani2->setDate(from);
    }
    const reports::CalendarLayout layout = reports::BuildCalendarLayout(Dani1->date(), Dani2->date());
    // A read that fails keeps the grid and marks shown before (the message says why nothing changed).
    reports::CalendarLoadResult loaded;
    // With no data module or no months there is no read; the default result then goes to
    // showMarks.
    if (DataModule1 && !layout.months.empty()) {
        loaded = reports::LoadCalendarMarks(*DataModule1, DriverId, layout.from, layout.to);
        if (!loaded.ok) {
            ui::showError(loaded.message);
            return;
        }
    }
    // From here on nothing returns early, so Layout, the table and Marks change together.
    // Assigning Layout before the read could leave a new layout over the old cells.
    Layout = layout;
    GridStart = Layout.gridStart;
    // Deletes the old items, so the loops below must create one for each cell again; showMarks
    // uses the items of the day cells without testing for null.
    Cal->clear();
    Cal->setRowCount(Layout.rowCount());
    Cal->setColumnCount(reports::CalendarLayout::kColumnCount);
    // Both real headers are hidden, so row 0 and column 0 of the table serve as headers and get
    // their own sizes.
    Cal->setRowHeight(0, 22);
    Cal->setColumnWidth(0, 70);
    for (int c = 1; c < reports::CalendarLayout::kColumnCount; ++c)
        Cal->setItem(0, c, new QTableWidgetItem(QString::number(c)));
    Cal->setItem(0, 0, new QTableWidgetItem);
    // Row r shows months[r - 1], since row 0 holds the day numbers: row 1 is months[0].
    for (int r = 1; r < Layout.rowCount(); ++r) {
        Cal->setItem(r, 0, new QTableWidgetItem(Layout.months[size_t(r - 1)].label));
        for (int c = 1; c < reports::CalendarLayout::kColumnCount; ++c)
            Cal->setItem(r, c, new QTableWidgetItem(Layout.isNullCell(r, c) ? QStringLiteral("null") : QString()));
    }
    showMarks(loaded.marks);
}

// Reads for the period in Layout, not for the pickers, which may have been changed without a
// refresh. The grid is not rebuilt, so the current cell stays. A failed read leaves the old marks.
void TCalendarForm::LoadCalendar()
{
    if (!DataModule1 || Layout.months.empty())
        return;
    const reports::CalendarLoadResult loaded =
        reports::LoadCalendarMarks(*DataModule1, DriverId, Layout.from, Layout.to);
    if (!loaded.ok) {
        ui::showError(loaded.message);
        return;
    }
    showMarks(loaded.marks);
}

void TCalendarForm::showMarks(const reports::CalendarMarks &marks)
{
    Marks = marks;
    // Old text is cleared first, so a day that has lost its marks does not keep them on screen.
    // The "null" cells are passed over because that text is what sets them apart.
    for (int r = 1; r < Cal->rowCount(); ++r)
        for (int c = 1; c < Cal->columnCount(); ++c)
            if (!Layout.isNullCell(r, c))
                Cal->item(r, c)->setText(QString());
    for (const auto &[day, text] : Marks.cells) {
        int row = 0, column = 0;
        // A day the layout has no cell for is passed over.
        if (Layout.cellOf(text::dateOfDay(day), row, column))
            Cal->item(row, column)->setText(text);
    }
    Cal->viewport()->update();
}

// A missing item reads as empty, which also covers the -1 indexes the table gives when no cell is
// current.
QString TCalendarForm::CellText(int row, int column) const
{
    const QTableWidgetItem *item = Cal->item(row, column);
    return item ? item->text() : QString();
}

// True only for a cell that stands for a day: no current cell gives -1, headers give 0, and "null"
// cells are refused. The row and column are filled in even when the result is false.
bool TCalendarForm::currentDayCell(int &row, int &column) const
{
    row = Cal->currentRow();
    column = Cal->currentColumn();
    return row >= 1 && column >= 1 && CellText(row, column) != QLatin1String("null");
}

// Works only on a day with marks, while the two attestation actions need a day without them, so no
// day offers both.
void TCalendarForm::Grafikipregleddana1Click()
{
    int row = 0, column = 0;
    if (!currentDayCell(row, column) || CellText(row, column).isEmpty())
        return;
    auto *view = new TDayForm(this);
    // Each call opens a separate window that deletes itself when closed; the parent deletes those
    // still open.
    view->setAttribute(Qt::WA_DeleteOnClose, true);
    view->SetDay(DriverId, text::dayNumber(Layout.cellDate(row, column)));
    view->show();
}

// Asks for an attestation for a single day: the request carries the day and tag -2, where the
// automatic action sends a period and tag -3.
void TCalendarForm::AETRpotvrdazadan1Click()
{
    int row = 0, column = 0;
    if (!currentDayCell(row, column) || !CellText(row, column).isEmpty())
        return;
    AttestationRequest request;
    request.tag = -2;
    request.driverId = DriverId;
    request.day = Layout.cellDate(row, column);
    TPAktivnostiForm::Open(this, request);
}

// Starts from the current empty day, but the period comes from ProposeAttestationPeriod. If no
// proposal can be made, its message is shown and no form opens.
void TCalendarForm::AETRpotvrdaautomatski1Click()
{
    int row = 0, column = 0;
    if (!currentDayCell(row, column) || !CellText(row, column).isEmpty() || !DataModule1)
        return;
    const reports::AttestationPeriodProposal p =
        reports::ProposeAttestationPeriod(*DataModule1, DriverId, Layout.cellDate(row, column));
    if (!p.ok) {
        ui::showError(p.message);
        return;
    }
    AttestationRequest request;
    request.tag = -3;
    request.driverId = DriverId;
    request.periodFrom = p.from;
    request.periodTo = p.to;
    TPAktivnostiForm::Open(this, request);
}

// Prints what was last loaded, Layout and Marks, so changed pickers have no effect on the print
// until the grid is refreshed.
void TCalendarForm::BuildPrint(report::Document &document) const
{
    reports::CalendarPrint print;
    print.caption = windowTitle();
    print.driverName = VIme->text();
    print.layout = Layout;
    print.cells = Marks.cells;
    reports::BuildCalendarPrint(document, print);
}

void TCalendarForm::Ispisi()
{
    if (Layout.months.empty())
        return;
    PrintOnGraphicPrinter([this](report::Document &document) { BuildPrint(document); }, windowTitle());
}
