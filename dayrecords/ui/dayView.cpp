/*
 * Shows one driver's records of one day. SetDay stores the driver and the day, showing the window
 * runs LoadDay, and fillTables spreads the loaded records over the labels, grids and menus.
 * ChartRows, m_axis and m_rows are the shared state: the chart, the totals and the printed report
 * all read what the last load left there. The chart and the legend are plain widgets painted
 * through eventFilter, which also turns the mouse position into a clock time by the scale of the
 * last paint. The menus and the entries grid lead to other days and to the entry windows.
 */
#include "dayrecords/ui/dayView.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/chartRows.h"
#include "dayrecords/core/dayPrint.h"
#include "dayrecords/core/mojPrinter.h"
#include "dayrecords/ui/aRucniUnos.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "dayrecords/ui/rucniUnos.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewPane.h"
#include "platform/ui/windowShow.h"
#include "reports/ui/djelatnikRazdobljeForma.h"
#include "reports/ui/frmPrintPreview.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

TDayForm *DayForm = nullptr;

namespace {

// The captions and widths in buildLayout are matched to these numbers by position, so a new column
// goes before TableColumns and into both lists at the same place. Cells are always addressed by
// these numbers: moving the offset's header section beside the duration changes only where it is
// displayed.
enum TableColumn {
    ColActivity = 0,
    ColFrom,
    ColTo,
    ColDuration,
    ColCrewList,
    ColKm,
    ColLitres,
    ColNightFrom,
    ColNightTo,
    ColScp,
    ColDriver,
    ColCrew,
    ColCard,
    ColVehicle,
    ColOffset, // shown on a day of two offsets
    TableColumns
};

QTableWidget *makeGrid(QWidget *parent, const char *name, const QStringList &captions)
{
    auto *grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

QIcon colorIcon(const QColor &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // A one-pixel outline of a rectangle 11 wide covers pixels 0 to 11, so the frame lies exactly
    // on the edge of the 12-pixel icon.
    p.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

QString dateTimeText(double days)
{
    return text::daysToDateTime(days).toString(QStringLiteral("dd.MM.yyyy. HH:mm:ss"));
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TDayForm::TDayForm(QWidget *parent) : QDialog(parent), Printer(std::make_unique<TMojPrinter>())
{
    setObjectName(QStringLiteral("DayForm"));
    setWindowTitle(QStringLiteral("Pregled aktivnosti na dan"));
    setWindowFlags(windowFlags() | Qt::Window | Qt::WindowMinMaxButtonsHint);
    buildLayout();
    // The stored position is taken over only by a window with a parent; one made without a parent
    // keeps the size set in buildLayout.
    if (parent)
        LoadFormPosition(this);
}

TDayForm::~TDayForm()
{
    // The shared instance clears the global pointer so that nobody is left holding a deleted
    // window, and its position is not stored. Other instances store theirs.
    if (DayForm == this)
        DayForm = nullptr;
    else
        SaveFormPosition(this);
}

// Must run in the constructor before anything else touches the widgets, because the public widget
// pointers have no initial value. Connections come last, when the widgets they join exist.
void TDayForm::buildLayout()
{
    auto *driverCaption = new QLabel(QStringLiteral("Vozač:"), this);
    VIme = valueLabel(this, "VIme");
    Label2 = new QLabel(QStringLiteral("Datum:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    VDatumi = valueLabel(this, "VDatumi");
    auto *kmCaption = new QLabel(QStringLiteral("Pređeno km:"), this);
    Predeno = valueLabel(this, "Predeno");
    Counter = new QLabel(this);
    Counter->setObjectName(QStringLiteral("Counter"));
    Counter->setFrameShape(QFrame::Panel);
    Counter->setFrameShadow(QFrame::Sunken);
    Counter->setAlignment(Qt::AlignCenter);
    // Measured for the widest text it shows, so the buttons beside it stay in place while the
    // counter is empty.
    Counter->setMinimumWidth(Counter->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Prikaži odabrani datum u istom prozoru"));
    BitBtn1 = new QPushButton(QStringLiteral("Razdoblje"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("Ispiši"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn2 = new QPushButton(QStringLiteral("Obnovi"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));

    PB = new QWidget(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setMinimumHeight(120);
    // Without tracking, move events arrive only while a mouse button is held, and the clock time
    // would not follow the pointer.
    PB->setMouseTracking(true);
    PaintBox1 = new QWidget(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setFixedHeight(32);

    Pages = new QTabWidget(this);
    auto *tablePage = new QWidget(Pages);
    aGrid2 =
        makeGrid(tablePage, "aGrid2",
                 {QStringLiteral("Aktivnost"), QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Trajanje"),
                  QStringLiteral("?"), QStringLiteral("Km"), QStringLiteral("L"), QStringLiteral("Nocni od"),
                  QStringLiteral("Nocni do"), QStringLiteral("SCP"), QStringLiteral("Vozač"), QStringLiteral("?"),
                  QStringLiteral("K"), QStringLiteral("Vozilo"), QStringLiteral("GMT")});
    aGrid2->horizontalHeaderItem(ColCard)->setToolTip(
        QStringLiteral("Kartica umetnuta/izvađena (ili ručni unos ili listić)"));
    const int widths[TableColumns] = {90, 55, 57, 65, 60, 55, 55, 60, 60, 40, 70, 24, 24, 100, 60};
    for (int c = 0; c < TableColumns; ++c)
        aGrid2->setColumnWidth(c, widths[c]);
    // These columns are hidden but still filled by fillTables, so showing one needs no other
    // change.
    for (int c : {ColCrewList, ColLitres, ColNightFrom, ColNightTo, ColScp})
        aGrid2->setColumnHidden(c, true);
    // The offset stands beside the times it tells apart.
    aGrid2->horizontalHeader()->moveSection(ColOffset, ColDuration + 1);

    SumGroup = new QGroupBox(QStringLiteral("Sumarno:"), tablePage);
    UkVrijeme2 = valueLabel(SumGroup, "UkVrijeme2");
    ukKm2 = valueLabel(SumGroup, "ukKm2");
    ukL2 = valueLabel(SumGroup, "ukL2");
    ukL2->hide();
    prosjek2 = valueLabel(SumGroup, "prosjek2");
    PrvaAkt = valueLabel(SumGroup, "PrvaAkt");
    ZadnjaAkt = valueLabel(SumGroup, "ZadnjaAkt");
    RazlikaAkt = valueLabel(SumGroup, "RazlikaAkt");
    GMTGreska = new QLabel(QStringLiteral("!!"), SumGroup);
    GMTGreska->setObjectName(QStringLiteral("GMTGreska"));
    GMTGreska->setAlignment(Qt::AlignCenter);
    GMTGreska->setStyleSheet(QStringLiteral("background:#ff0000;color:white;font-weight:bold;padding:2px 6px"));
    GMTGreska->hide();
    SumGrid2 = makeGrid(SumGroup, "SumGrid2",
                        {QStringLiteral("Aktivnost"), QStringLiteral("Trajanje"), QStringLiteral("min")});
    SumGrid2->setColumnWidth(0, 120);
    SumGrid2->setColumnWidth(1, 60);
    SumGrid2->setColumnWidth(2, 50);
    SumGrid2->setSelectionMode(QAbstractItemView::NoSelection);
    // All eight totals show at once: a scroll would hide "Vožnja" below the first rows.
    SumGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header, eight rows and the frame above and below: a header of 24, rows of 22 and a frame of
    // 1 give 24 + 176 + 2 = 202 pixels.
    SumGrid2->setMinimumHeight(SumGrid2->horizontalHeader()->sizeHint().height()
                               + 8 * SumGrid2->verticalHeader()->defaultSectionSize() + 2 * SumGrid2->frameWidth());
    AETRPanel = new QLabel(QStringLiteral("AETR"), tablePage);
    AETRPanel->setObjectName(QStringLiteral("AETRPanel"));
    AETRPanel->setAlignment(Qt::AlignCenter);
    AETRPanel->setStyleSheet(
        QStringLiteral("background:#ffff00;font-weight:bold;border:1px solid #808080;padding:4px"));
    AETRPanel->hide();

    auto *sums = new QGridLayout(SumGroup);
    const std::pair<const char *, QLabel *> facts[] = {{"Ukupno:", UkVrijeme2},
                                                       {"Km:", ukKm2},
                                                       {"Prosječna brzina:", prosjek2},
                                                       {"Prva aktivnost u danu:", PrvaAkt},
                                                       {"Zadnja aktivnost u danu:", ZadnjaAkt},
                                                       {"Razlika:", RazlikaAkt}};
    // Counts the layout rows: six facts leave r at 6, and the totals grid goes there across all
    // three columns. The warning label shares row 0 with the total it belongs to.
    int r = 0;
    for (const auto &[caption, label] : facts) {
        sums->addWidget(new QLabel(QString::fromUtf8(caption), SumGroup), r, 0);
        sums->addWidget(label, r, 1);
        ++r;
    }
    sums->addWidget(GMTGreska, 0, 2);
    sums->addWidget(SumGrid2, r, 0, 1, 3);
    SumGroup->setFixedWidth(290);

    auto *side = new QVBoxLayout;
    side->addWidget(SumGroup, 1);
    side->addWidget(AETRPanel);
    auto *tableLayout = new QHBoxLayout(tablePage);
    tableLayout->addWidget(aGrid2, 1);
    tableLayout->addLayout(side);
    Pages->addTab(tablePage, QStringLiteral("Tablični prikaz"));

    auto *entriesPage = new QWidget(Pages);
    const QStringList entryCaptions = {QStringLiteral("Identifikator"), QStringLiteral("Datum i vrijeme"),
                                       QStringLiteral("Tip unosa"), QStringLiteral("Opis"),
                                       QStringLiteral("Noćni (od-do)")};
    UnosiGrid = makeGrid(entriesPage, "UnosiGrid", entryCaptions);
    // Column 3 holds the whole record line as it was loaded; it is for inspection and stays out of
    // the printed report too.
    UnosiGrid->setColumnHidden(3, true);
    // The second grid has only the first three columns, so it takes the first three captions.
    DUnosiGrid = makeGrid(entriesPage, "DUnosiGrid", entryCaptions.mid(0, 3));
    for (QTableWidget *grid : {UnosiGrid, DUnosiGrid}) {
        grid->setColumnWidth(0, 90);
        grid->setColumnWidth(1, 150);
        grid->setColumnWidth(2, 190);
    }
    UnosiGrid->setColumnWidth(4, 110);
    auto *entriesLayout = new QVBoxLayout(entriesPage);
    entriesLayout->addWidget(UnosiGrid, 2);
    entriesLayout->addWidget(DUnosiGrid, 1);
    Pages->addTab(entriesPage, QStringLiteral("Unosi"));

    auto *top = new QHBoxLayout;
    top->addWidget(driverCaption);
    top->addWidget(VIme);
    top->addSpacing(16);
    top->addWidget(Label2);
    top->addWidget(VDatumi);
    top->addWidget(CheckBox1);
    top->addSpacing(16);
    top->addWidget(kmCaption);
    top->addWidget(Predeno);
    top->addStretch();
    top->addWidget(Counter);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn3);
    top->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PB, 2);
    layout->addWidget(PaintBox1);
    layout->addWidget(Pages, 3);
    // Room for the chart and the whole totals grid, within a 1366 x 768 screen; the stored position and size take
    // over once the user has placed it.
    resize(900, 680);

    // Both are plain QWidgets without a paint handler of their own; without the filter they would
    // stay blank and the counter would never change.
    PB->installEventFilter(this);
    PaintBox1->installEventFilter(this);
    // The signal gives a position within the label, while a menu opens at a screen position, hence
    // the mapping. The menu is filled by fillTables.
    for (QLabel *label : {Label2, VDatumi}) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QLabel::customContextMenuRequested, this,
                [this, label](const QPoint &pos) { PopupMenu1->popup(label->mapToGlobal(pos)); });
    }
    AETRPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AETRPanel, &QLabel::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu2->popup(AETRPanel->mapToGlobal(pos)); });
    connect(BitBtn1, &QPushButton::clicked, this, &TDayForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TDayForm::LoadDay);
    connect(BitBtn3, &QPushButton::clicked, this, &TDayForm::BuildPrintScript);
    // The chart marks the interval Selection returns, so it is repainted when the selection
    // changes. The click is connected as well because a click on the row already selected changes
    // no selection.
    connect(aGrid2, &QTableWidget::itemSelectionChanged, PB, qOverload<>(&QWidget::update));
    connect(aGrid2, &QTableWidget::cellClicked, PB, qOverload<>(&QWidget::update));
    connect(UnosiGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { UnosiGridDblClick(row); });
}

// Only stores the two numbers. A visible window goes on showing the old day until LoadDay runs, so
// a caller that doesn't show the window afterwards must call LoadDay itself, as OtherDayChosen
// does.
void TDayForm::SetDay(int driverId, int day)
{
    DriverId = driverId;
    Day = day;
}

void TDayForm::showEvent(QShowEvent *event)
{
    // Coming back from the minimized state keeps the loaded day and the selected row; any other
    // show reads the day again.
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    LoadDay();
}

void TDayForm::LoadDay()
{
    // fillTables appends to both menus, so without clearing them each reload would list the days
    // and attestations once more.
    PopupMenu1->clear();
    PopupMenu2->clear();
    ChartRows.clear();
    AetrRows.clear();
    EntryRows.clear();
    // -1 means no driver. fillTables leaves the name alone in that case, so it has to be emptied
    // here.
    if (DriverId == -1) {
        VIme->clear();
        VDatumi->clear();
    }
    // The date comes from the Day field and not from the result, so it is there even when the load
    // fails.
    if (Day != 0)
        VDatumi->setText(text::formatShortDate(text::dateOfDay(Day)));
    Counter->clear();
    DayLoadResult result;
    // The leading :: picks the free loading function; inside the class the plain name would mean
    // this method.
    if (DataModule1)
        result = ::LoadDay(*DataModule1, DriverId, Day);
    // A failure is reported but doesn't end the method: the tables are still refilled from
    // whatever the result holds, so rows of the day shown before don't stay under the new date.
    if (!result.ok)
        ui::showError(result.message);
    fillTables(result.records);
    // The repaint is only queued here and happens after the fields are set. The legend is included
    // because its colours are read from the settings at each paint, so a reload also picks up
    // changed colours.
    PB->update();
    PaintBox1->update();
}

// Copies what later painting, totals and printing need, since the records belong to the caller and
// are gone after LoadDay. Grids are rebuilt from nothing, while the menus are only added to and
// rely on LoadDay having cleared them.
void TDayForm::fillTables(const DayRecords &records)
{
    ChartRows = records.ChartRows;
    m_axis = records.axis;
    AetrRows = records.AetrRows;
    EntryRows = records.EntryRows;
    if (DriverId != -1)
        VIme->setText(records.driverName);
    m_kilometres = records.kilometres;
    Predeno->setText(records.kilometres);

    for (const DayAttestationItem &a : records.attestations) {
        // The lambda runs when the menu item is chosen, long after the loop, so it takes a copy of
        // the number and not the reference to the record.
        const int id = a.id;
        PopupMenu2->addAction(a.caption, this, [this, id] { AttestationChosen(id); });
    }
    AETRPanel->setVisible(!AetrRows.isEmpty());
    for (int day : records.otherDays)
        PopupMenu1->addAction(text::formatShortDate(text::dateOfDay(day)), this, [this, day] { OtherDayChosen(day); });

    const DayChartColors colors = chartColors();
    // Indexed by the activity number: 0 rest, 1 availability, 2 work, 3 driving. The order must
    // stay in step with these numbers.
    const QColor activityColors[4] = {colors.rest, colors.availability, colors.work, colors.driving};
    m_rows = BuildDayTable(records.activities);
    // Going through zero rows drops the old items together with the current row, so a selection
    // made on the previous day doesn't mark an interval of the new one.
    aGrid2->setRowCount(0);
    aGrid2->setRowCount(int(m_rows.size()));
    const QIcon card = style()->standardIcon(QStyle::SP_DriveFDIcon);
    const QIcon manual = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const DayTableRow &row = m_rows[size_t(i)];
        auto *activity = cell(ActivityName(row.activity));
        // An activity number outside 0 to 3 has no colour; the row then keeps its name without an
        // icon and the array is not read past its end.
        if (row.activity >= 0 && row.activity < 4)
            activity->setIcon(colorIcon(activityColors[row.activity]));
        aGrid2->setItem(i, ColActivity, activity);
        aGrid2->setItem(i, ColFrom, cell(row.from, Qt::AlignCenter));
        aGrid2->setItem(i, ColTo, cell(row.to, Qt::AlignCenter));
        aGrid2->setItem(i, ColDuration, cell(row.duration, Qt::AlignCenter));
        aGrid2->setItem(i, ColCrewList, cell(CrewText(row)));
        aGrid2->setItem(i, ColKm, cell(row.km, Qt::AlignRight | Qt::AlignVCenter));
        aGrid2->setItem(i, ColLitres, cell(row.litres, Qt::AlignRight | Qt::AlignVCenter));
        aGrid2->setItem(i, ColNightFrom, cell(QString::number(row.nightFrom)));
        aGrid2->setItem(i, ColNightTo, cell(QString::number(row.nightTo)));
        aGrid2->setItem(i, ColScp, cell(QString::number(row.flags)));
        // The hint is set on both the driver and the crew cell, so it appears over either of them.
        auto *driver = cell(DriverRoleText(row));
        driver->setToolTip(row.hint);
        aGrid2->setItem(i, ColDriver, driver);
        auto *crew = cell(QString());
        if (row.crew)
            crew->setIcon(colorIcon(QColor(0x00, 0x00, 0x80)));
        crew->setToolTip(row.hint);
        aGrid2->setItem(i, ColCrew, crew);
        auto *source = cell(QString());
        source->setIcon(row.manual ? manual : card);
        aGrid2->setItem(i, ColCard, source);
        aGrid2->setItem(i, ColVehicle, cell(row.vehicle, Qt::AlignCenter));
        aGrid2->setItem(i, ColOffset, cell(row.offset, Qt::AlignCenter));
    }
    // Decided at each load, as the same window may go from a day of two offsets to an ordinary
    // one.
    aGrid2->setColumnHidden(ColOffset, !records.axis.twoOffsets());

    UnosiGrid->setRowCount(0);
    UnosiGrid->setRowCount(int(EntryRows.size()));
    // Row i of the grid is line i of EntryRows, and UnosiGridDblClick relies on it to find the
    // line again. Turning on sorting would open the wrong entry.
    for (int i = 0; i < EntryRows.size(); ++i) {
        const QString &line = EntryRows[i];
        // Fields as used here and in UnosiGridDblClick: 1 is the identifier, 2 the time in decimal
        // days, 3 and 4 the type and subtype that together give the kind, 6 and 7 the two ends of
        // the night column. An unknown kind is negative and leaves its cell empty.
        const int type = GetField(line, 3).toInt();
        const int kind = EntryKindIndex(type, GetField(line, 4).toInt());
        UnosiGrid->setItem(i, 0, cell(GetField(line, 1)));
        UnosiGrid->setItem(i, 1, cell(dateTimeText(ParseDecimal(GetField(line, 2)))));
        UnosiGrid->setItem(i, 2, cell(kind >= 0 ? EntryKindNames()[kind] : QString()));
        UnosiGrid->setItem(i, 3, cell(line));
        // Types from 100 up have no night text. For type 99 or less, fields 22 and 5 read "22 -
        // 5".
        UnosiGrid->setItem(i, 4,
                           cell(type > 99 ? QString() : GetField(line, 6) + QStringLiteral(" - ") + GetField(line, 7)));
    }
    DUnosiGrid->setRowCount(0);
    DUnosiGrid->setRowCount(int(records.entriesMade.size()));
    for (int i = 0; i < int(records.entriesMade.size()); ++i) {
        const DayEntryMade &e = records.entriesMade[size_t(i)];
        DUnosiGrid->setItem(i, 0, cell(QString::number(e.id)));
        DUnosiGrid->setItem(i, 1, cell(dateTimeText(e.enteredAt)));
        DUnosiGrid->setItem(i, 2, cell(e.kind >= 0 ? EntryKindNames()[e.kind] : QString()));
    }
    // Comes last because it reads m_rows, m_kilometres and m_axis, all set above.
    RecalcDaySums();
}

void TDayForm::RecalcDaySums()
{
    // Works from the stored rows and not from the grid's cells, so it can be called again without
    // a load. The day's own length is passed because a day with a clock change isn't 24 hours
    // long. The result is kept for the printed report.
    m_totals = ::RecalcDaySums(m_rows, m_kilometres, m_axis.length);
    SumGrid2->setRowCount(int(m_totals.rows.size()));
    for (int i = 0; i < int(m_totals.rows.size()); ++i) {
        // value() gives an empty text for a missing column, where plain indexing would go out of
        // bounds on a short row.
        const QStringList &row = m_totals.rows[size_t(i)];
        SumGrid2->setItem(i, 0, cell(row.value(0)));
        SumGrid2->setItem(i, 1, cell(row.value(1), Qt::AlignCenter));
        SumGrid2->setItem(i, 2, cell(row.value(2), Qt::AlignRight | Qt::AlignVCenter));
    }
    UkVrijeme2->setText(m_totals.total);
    GMTGreska->setVisible(m_totals.over24);
    ukKm2->setText(m_totals.kmText);
    ukL2->setText(m_totals.litresText);
    prosjek2->setText(m_totals.averageSpeed);
    PrvaAkt->setText(m_totals.first);
    ZadnjaAkt->setText(m_totals.last);
    RazlikaAkt->setText(m_totals.difference);
}

DayChartColors TDayForm::chartColors() const { return ChartColorsFromSettings(CurrentSettings()); }

std::pair<int, int> TDayForm::Selection() const
{
    // The row number is used as an index into ChartRows, so the table and the chart rows must be
    // in the same order. The selected items are checked too, because a grid can keep its current
    // row after the selection is cleared.
    const int row = aGrid2->currentRow();
    if (row < 0 || row >= ChartRows.size() || aGrid2->selectedItems().isEmpty())
        return {-1, -1};
    const ChartRow selected = ParseChartRow(ChartRows[row]);
    // A chart row that can't be parsed counts as no selection, and the chart is drawn without a
    // mark.
    return selected.valid() ? std::pair(selected.start, selected.end) : std::pair(-1, -1);
}

void TDayForm::paintChart()
{
    QPainter p(PB);
    const auto [from, to] = Selection();
    const DayChartScale scale = DrawOwnDayChart(p, PB->rect(), 10, 10, ChartRows, chartColors(), from, to, m_axis);
    // Kept for the mouse handler in eventFilter. As they are refreshed at every paint, the clock
    // time under the pointer follows a resized chart.
    ChartLeft = scale.chartLeft;
    MinuteScale = scale.minuteScale;
}

void TDayForm::paintLegend()
{
    QPainter p(PaintBox1);
    // A copy, so the white background applies to the legend alone and the chart keeps the one from
    // the settings.
    DayChartColors colors = chartColors();
    colors.back = Qt::white;
    p.fillRect(PaintBox1->rect(), palette().window());
    DrawLegend(p, PaintBox1->rect().translated(20, 5), LegendNames(), colors, QColor(0xC0, 0xC0, 0xC0), 20, 20, 1);
}

// True after a paint means the event is finished here and the widget doesn't handle it again.
// Mouse, enter and leave events are only observed and go on to the base class.
bool TDayForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PB) {
        switch (event->type()) {
        case QEvent::Paint:
            paintChart();
            return true;
        case QEvent::MouseMove: {
            // Puts together the scale of the last paint from the stored left edge and minute
            // scale, with the length of the loaded day, so the pointer is read against the chart
            // as it was drawn.
            DayChartScale scale;
            scale.chartLeft = ChartLeft;
            scale.minuteScale = MinuteScale;
            scale.length = m_axis.length;
            Counter->setText(ClockTimeAt(scale, m_axis, static_cast<QMouseEvent *>(event)->position().toPoint().x()));
            break;
        }
        case QEvent::Leave:
            Counter->clear();
            break;
        case QEvent::Enter:
            PB->update();
            break;
        default:
            break;
        }
    } else if (watched == PaintBox1 && event->type() == QEvent::Paint) {
        paintLegend();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDayForm::OtherDayChosen(int day)
{
    if (CheckBox1->isChecked()) {
        auto *other = new TDayForm(this);
        other->setAttribute(Qt::WA_DeleteOnClose, false);
        // The day must be set before the window is shown, because showing it is what loads the
        // day.
        other->SetDay(DriverId, day);
        showModeless(other);
        return;
    }
    // The driver stays the same. This window is already visible and gets no show event, so the
    // load is started directly; it also rebuilds the menu of other days.
    SetDay(DriverId, day);
    LoadDay();
}

void TDayForm::AttestationChosen(int attestationId)
{
    // Reached from the attestation menu and from a double click in the entries grid; both pass the
    // attestation's identifier, which travels in the request's tag.
    AttestationRequest request;
    request.tag = attestationId;
    TPAktivnostiForm::Open(this, request);
}

void TDayForm::UnosiGridDblClick(int row)
{
    if (row < 0 || row >= EntryRows.size())
        return;
    const QString &line = EntryRows[row];
    // toInt gives 0 for a text that isn't a number, so the flag is what tells such a line from a
    // real identifier. Those lines open nothing.
    bool numeric = false;
    const int id = GetField(line, 1).toInt(&numeric);
    if (!numeric)
        return;
    const int subtype = GetField(line, 4).toInt();
    // The same type and subtype fields that named the kind in the grid choose the window here, so
    // the two agree. A kind without a case, such as a negative one, does nothing.
    switch (EntryKindIndex(GetField(line, 3).toInt(), subtype)) {
    case EntryCard:
        // The day is read again only after an accepted dialog; a cancelled one leaves the table
        // and its selection as they are. If the form doesn't exist, the double click has no
        // effect.
        if (frmARucniUnos && frmARucniUnos->ShowDay(GetField(line, 5).toInt()) == QDialog::Accepted)
            LoadDay();
        break;
    case EntryChartSheet:
    case EntryManual: {
        // The day shown is the day that opens, whichever day of the entry it is.
        auto *entry = new TfrmRucniUnos(this);
        // The entry is loaded before the window is shown. Field 5 is the day number, the same
        // field the card form gets.
        entry->OpenEntry(id, GetField(line, 5).toInt());
        showModeless(entry);
        break;
    }
    case EntryAttestation:
        AttestationChosen(id);
        break;
    default:
        break;
    }
}

void TDayForm::BitBtn1Click()
{
    // Only the driver is handed over; the period is not set from the day shown here.
    if (RazdobljeForm) {
        RazdobljeForm->SetDriver(DriverId);
        showModeless(RazdobljeForm);
    }
}

// Prints what the window holds, without reading the database again: labels, rows and totals come
// from the last load. The data is gathered first, then laid out by BuildDayPrint, rendered into
// the preview's document, and finally shown or passed on.
void TDayForm::BuildPrintScript()
{
    TuplatnicePrintPreview *preview = EnsureUplatnicePrintPreview();
    if (!preview)
        return;
    // Read once, so the colours, the layout of the totals and the printer of one report come from
    // the same settings.
    const settings::Values values = CurrentSettings();
    preview->PrinterChoice = 1;
    preview->ResetPage();
    preview->ProgramJobTitle = DayPrintJobTitle(VIme->text(), Day, QDateTime::currentDateTime());

    DayPrintData print;
    print.driverName = VIme->text();
    print.dateText = VDatumi->text();
    print.kilometres = Predeno->text();
    print.chartRows = ChartRows;
    print.axis = m_axis;
    print.rows = m_rows;
    // Seven columns in a fixed order, which has to match what BuildDayPrint expects. Widths the
    // user has dragged carry over to the paper, and 0 stands for a hidden column.
    for (int c : {ColActivity, ColFrom, ColTo, ColDuration, ColKm, ColDriver, ColVehicle})
        print.columnWidths.push_back(aGrid2->isColumnHidden(c) ? 0 : aGrid2->columnWidth(c));
    print.totals = m_totals;
    for (int i = 0; i < UnosiGrid->rowCount(); ++i) {
        // A cell that was never set has no item, so it counts as empty text. Column 3, the raw
        // line, is skipped below.
        auto text = [this, i](int column) {
            const QTableWidgetItem *item = UnosiGrid->item(i, column);
            return item ? item->text() : QString();
        };
        print.entries.push_back({text(0), text(1), text(2), text(4)});
    }
    print.colors = ChartColorsFromSettings(values);
    print.sums2x2 = values.flag(settings::Setting::Print_Sumarno2x2);
    print.printerName = values.text(settings::Setting::Ispis_GRPrinter);
    BuildDayPrint(*Printer, print);
    // The target has to be set before Render, which draws into it. The title is written after
    // that, and the pane is told last, when the document is complete.
    Printer->PreviewTarget = &preview->PP->document();
    Printer->Render();
    preview->PP->document().title = preview->ProgramJobTitle;
    preview->PP->documentChanged();
    preview->ProgramPrinter = Printer->PrinterName;
    // The preview opens as a modal dialog; without it, the click handler of the preview's own
    // button is called directly and no window is waited for.
    if (Printer->ShowPreview)
        preview->exec();
    else
        preview->BitBtn2Click();
}
