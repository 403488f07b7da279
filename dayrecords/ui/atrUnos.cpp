/*
 * Turns the scanned image of one tachograph chart into activity rows for one or two days.
 * TakeCutOut stores the images and their size, then PrepareChart loads the geometry, finds the
 * chart's angle and runs Recompute, which unrolls the ring into a strip, classifies it into Runs
 * and fills the grids. The start minute, kept in the "Tag" property of Pocetak, decides where
 * SplitChartDays divides Runs into AG1 and AG2. Geometry members, Runs and the start minute are
 * the shared state, so whoever changes them must run the later steps again. Grid writes made by
 * code run under QSignalBlocker to keep the edit handlers quiet.
 */
#include "dayrecords/ui/atrUnos.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/chartOverlay.h"
#include "dayrecords/ui/activityGridTable.h"
#include "dayrecords/ui/chartImageView.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/bgrColor.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsModel.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// AGrid's columns.
enum SheetColumn {
    // The order must match the header labels in buildChartPage. SheetFrom and SheetTo hold display
    // text, while the hidden SheetFromMinute and SheetToMinute hold the plain minute numbers that
    // the selection handler and SheetRows convert back with toInt.
    SheetActivity,
    SheetFrom,
    SheetTo,
    SheetDuration,
    SheetKm,
    SheetLitres,
    SheetDay,
    SheetSwatch,
    SheetFromMinute,
    SheetToMinute,
    SheetRead,
    SheetReadSwatch,
    SheetColumns
};
// The chart's own columns after the shared grid's six.
constexpr int kVehicleColumn = 6;
// A cell text of "1" flags a row as trailing rest, and an empty or missing cell means it is not.
// setDayRows and MarkTrailingRest write the flag, DayRows reads it.
constexpr int kNotSavedColumn = 7;
constexpr int kVehicleRole = Qt::UserRole + 10;
// Set on the SheetRead cell to the activity as classified. sheetKey changes only the SheetActivity
// text, so the first reading survives a correction and its swatch stays comparable.
constexpr int kClassRole = Qt::UserRole + 11;

const QColor kNotSavedBackground(0xFA, 0xFA, 0xFA);
const QColor kNightBackground = bgrToColor(0xF0FBFF);

// Builds the eight-row totals table used for the sheet and for each day. Every cell gets its item
// here because showSums writes through item() without a null check. Column 2 is hidden and carries
// the raw minutes beside the formatted time in column 1.
QTableWidget *sumGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableWidget(8, 3, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({QStringLiteral("Aktivnost"), QStringLiteral("Trajanje"), QStringLiteral("min")});
    grid->setColumnHidden(2, true);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const QStringList &names = SumRowNames();
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 3; ++c)
            grid->setItem(r, c, new QTableWidgetItem);
        grid->item(r, 0)->setText(names.at(r));
        if (r >= 4) // the night rows
            for (int c = 0; c < 3; ++c)
                grid->item(r, c)->setBackground(kNightBackground);
    }
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    // The height must cover all eight rows, since the vertical scroll bar is switched off on the
    // next line. With a font height of 16 each row is 20 pixels, so the rows take 160, plus the
    // header and 4 more.
    grid->setFixedHeight(8 * (grid->fontMetrics().height() + 4) + grid->horizontalHeader()->sizeHint().height() + 4);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

QLabel *label(const QString &text, QWidget *parent, const QString &name = QString())
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton *button(const QString &text, QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Writes a cell whether or not it has an item yet. A created item loses the editable flag, while
// an existing one keeps its flags and is touched only when its text differs.
void setText(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *it = grid->item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, column, it);
    }
    if (it->text() != text)
        it->setText(text);
}

// "Vozilo" picked from the window's vehicle list; the cell keeps the list index.
class VehicleColumnDelegate : public QStyledItemDelegate {
public:
    VehicleColumnDelegate(const QComboBox *vehicles, QObject *parent)
        : QStyledItemDelegate(parent), m_vehicles(vehicles)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(parent);
        // One entry is added per entry of the window's list, in the same order, so the editor's
        // index can be stored as the vehicle index without translation.
        for (int i = 0; i < m_vehicles->count(); ++i)
            box->addItem(GetField(m_vehicles->itemText(i), 1));
        // Choosing ends the editing.
        connect(box, &QComboBox::activated, box, [this, box] {
            // createEditor is const, but the two signals belong to a non-const object, hence the
            // cast. commitData must come before closeEditor, otherwise the editor would go away
            // with the choice not yet written to the model.
            auto *self = const_cast<VehicleColumnDelegate *>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // A cell without the role converts to 0 and so opens on the first vehicle; a stored -1
        // opens with nothing selected.
        static_cast<QComboBox *>(editor)->setCurrentIndex(index.data(kVehicleRole).toInt());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *box = static_cast<QComboBox *>(editor);
        // The index goes in before the text. Each changed value raises itemChanged, whose handler
        // runs copyVehicleDown, and that reads kVehicleRole; with the text first it would copy the
        // previous vehicle to the rows below.
        model->setData(index, box->currentIndex(), kVehicleRole);
        model->setData(index, box->currentText());
    }

private:
    const QComboBox *m_vehicles;
};

} // namespace

TATRUnos *ATRUnos = nullptr;

// Sets up the work size and geometry before any page is built, because buildChartPage sizes the
// strip widget from R1 and R2. The entry page comes last: it connects to PageControl1 and adds its
// menu actions to AGrid, which the chart page creates. LoadFormPosition follows resize so that a
// stored position can replace the default size.
TATRUnos::TATRUnos(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("ATRUnos"));
    setWindowTitle(QStringLiteral("Digitalizacija tahografskog listića (analogni tahograf)"));
    ChartSettingsFile = ChartSettingsPath();
    Options = ChartReadingOptionsFrom(CurrentSettings());
    // An unreadable stored size falls back to 750 pixels.
    WorkWidth = WorkHeight = WorkSizeForIndex(Options.Dimenzije);
    SetGeometry(GeometryFromSize(WorkWidth, WorkHeight));
    CX = WorkWidth / 2;
    CY = WorkHeight / 2;

    PageControl1 = new QTabWidget(this);
    TabListic = new QWidget;
    TabAnaliza = new QWidget;
    TabUnos = new QWidget;
    PageControl1->addTab(TabListic, QStringLiteral("Listić"));
    PageControl1->addTab(TabAnaliza, QStringLiteral("Analiza"));
    PageControl1->addTab(TabUnos, QStringLiteral("Vozač, datum i aktivnosti"));
    buildChartPage();
    buildAnalysisPage();
    buildEntryPage();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(1200, 860);
    LoadFormPosition(this);
}

// The main window's AtrForms holds guarded pointers that empty themselves: a window destroyed with the main window
// must not reach into it.
TATRUnos::~TATRUnos() { SaveFormPosition(this); }

// Builds the page with the chart picture, the tuning fields, the sheet of read activities and the
// unrolled strip. The two painting layers are lambdas that read the members at paint time, so
// after a change of geometry, runs or selection a plain update() of Image321 is enough.
void TATRUnos::buildChartPage()
{
    auto *page = new QVBoxLayout(TabListic);
    auto *top = new QHBoxLayout;
    page->addLayout(top, 1);

    auto *chartScroll = new QScrollArea(TabListic);
    chartScroll->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1 = chartScroll;
    Image321 = new ChartImageView;
    Image321->setObjectName(QStringLiteral("Image321"));
    Image321->geometryLayer = [this](QPainter &p) {
        PaintChartGeometryLayer(p, Geometry(), QSize(WorkWidth, WorkHeight), StartMinute(), NightFrom, NightTo);
    };
    Image321->activityLayer = [this](QPainter &p) {
        if (!GUIPlus->isChecked())
            return;
        ActivityLayerStyle style;
        style.colours[1] = bgrToColor(Options.T1Boja);
        style.colours[2] = bgrToColor(Options.T2Boja);
        style.colours[3] = bgrToColor(Options.T3Boja);
        style.noLines = Options.GUINoLines;
        PaintChartActivityLayer(p, Geometry(), RunsFromRows(Runs), style, SelFrom, SelTo);
    };
    chartScroll->setWidget(Image321);
    top->addWidget(chartScroll, 1);

    auto *side = new QVBoxLayout;
    top->addLayout(side);
    Panel2 = new QFrame(TabListic);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    TuningLayout = new QVBoxLayout(Panel2);
    auto *sensitivity = new QHBoxLayout;
    Label16 = label(QStringLiteral("Osjetljivost:"), Panel2, QStringLiteral("Label16"));
    Label16->installEventFilter(this);
    int1 = new QLineEdit(Panel2);
    int1->setObjectName(QStringLiteral("int1"));
    int2 = new QLineEdit(Panel2);
    int2->setObjectName(QStringLiteral("int2"));
    // Both fields start disabled and are unlocked by a double click on Label16, which reaches the
    // window through the event filter installed above.
    for (QLineEdit *e : {int1, int2}) {
        e->setEnabled(false);
        e->setMaximumWidth(50);
        connect(e, &QLineEdit::editingFinished, this, &TATRUnos::int1Exit);
    }
    sensitivity->addWidget(Label16);
    sensitivity->addWidget(int1);
    sensitivity->addWidget(int2);
    TuningLayout->addLayout(sensitivity);
    auto *angleRow = new QHBoxLayout;
    GUIPlus = new QCheckBox(QStringLiteral("GUI+"), Panel2);
    GUIPlus->setObjectName(QStringLiteral("GUIPlus"));
    connect(GUIPlus, &QCheckBox::clicked, this, &TATRUnos::GUIPlusClick);
    BitBtn28 = button(QStringLiteral("(?)°"), Panel2, QStringLiteral("BitBtn28"));
    BitBtn28->setToolTip(QStringLiteral("Automatski odredi kut"));
    connect(BitBtn28, &QPushButton::clicked, this, &TATRUnos::BitBtn28Click);
    angleRow->addWidget(GUIPlus);
    angleRow->addWidget(BitBtn28);
    TuningLayout->addLayout(angleRow);
    side->addWidget(Panel2);
    ICaption = label(QString(), TabListic, QStringLiteral("ICaption"));
    side->addWidget(ICaption);

    auto *group = new QGroupBox(QStringLiteral("Očitane radne aktivnosti: "), TabListic);
    group->setMinimumWidth(380);
    auto *groupLayout = new QVBoxLayout(group);
    AGrid = new QTableWidget(0, SheetColumns, group);
    AGrid->setObjectName(QStringLiteral("AGrid"));
    AGrid->setHorizontalHeaderLabels({QStringLiteral("Aktivnost"), QStringLiteral("Od"), QStringLiteral("Do"),
                                      QStringLiteral("Trajanje"), QStringLiteral("Km"), QStringLiteral("L"),
                                      QStringLiteral("Dan"), QString(), QString(), QString(), QStringLiteral("OA"),
                                      QString()});
    for (int c : {SheetKm, SheetLitres, SheetFromMinute, SheetToMinute})
        AGrid->setColumnHidden(c, true);
    AGrid->horizontalHeaderItem(SheetRead)->setToolTip(
        QStringLiteral("Originalno očitana aktivnost (moguće promijeniti u prvom stupcu!)"));
    // Only the position on screen changes: visual section 10 moves to 11, and the swatch beside it
    // slides to 10. Item access goes by logical column, so SheetRead stays 10 everywhere in the
    // code.
    AGrid->horizontalHeader()->moveSection(SheetRead, SheetColumns - 1); // "OA" last on screen
    AGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    AGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    AGrid->verticalHeader()->hide();
    AGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    AGrid->installEventFilter(this);
    // Copies the chosen row's minutes into SelFrom and SelTo for the activity layer; -1 in both
    // means nothing is selected. It reads the hidden minute cells unchecked, which relies on
    // fillSheetGrid giving every row all its items before signals are let through again.
    connect(AGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || row >= AGrid->rowCount()) {
            SelFrom = SelTo = -1;
        } else {
            SelFrom = AGrid->item(row, SheetFromMinute)->text().toInt();
            SelTo = AGrid->item(row, SheetToMinute)->text().toInt();
        }
        PaintActivityLayer();
    });
    groupLayout->addWidget(AGrid, 1);
    SumGrid = sumGrid(group, QStringLiteral("SumGrid"));
    groupLayout->addWidget(SumGrid);
    ukVrijeme = label(QString(), group, QStringLiteral("ukVrijeme"));
    groupLayout->addWidget(ukVrijeme);
    side->addWidget(group, 1);

    ScrollBox3 = new QScrollArea(TabListic);
    ScrollBox3->setObjectName(QStringLiteral("ScrollBox3"));
    PaintBox2 = new QWidget;
    PaintBox2->setObjectName(QStringLiteral("PaintBox2"));
    // Without tracking, mouse moves would arrive only while a button is held, and Panel11 could
    // not follow the pointer.
    PaintBox2->setMouseTracking(true);
    PaintBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    PaintBox2->installEventFilter(this);
    // One pixel column stands for one minute of the day, hence 1440. The height follows the ring's
    // width: radii of 100 and 200 give 134 pixels. UnrollRing sets the same size again whenever
    // the radii may have changed, so both places must agree.
    PaintBox2->setFixedSize(1440, R2 - R1 + 34);
    ScrollBox3->setWidget(PaintBox2);
    ScrollBox3->setFixedHeight(90);
    page->addWidget(ScrollBox3);
    Panel11 = label(QString(), TabListic, QStringLiteral("Panel11"));
    Panel11->hide();
    page->addWidget(Panel11);

    PopupMenu2 = new QMenu(this);
    QAction *copyStrip = PopupMenu2->addAction(QStringLiteral("Kopiraj u međuspremnik"));
    copyStrip->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // The image is taken when the action fires, so the clipboard gets the strip of the latest
    // unrolling.
    connect(copyStrip, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(StripBitmap); });
    connect(PaintBox2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(PaintBox2->mapToGlobal(at)); });
}

// Holds a single picture, AngleView, which FindChartAngle fills and which PrepareChart and
// BitBtn28Click put on the label after each search.
void TATRUnos::buildAnalysisPage()
{
    auto *layout = new QVBoxLayout(TabAnaliza);
    auto *sheets = new QTabWidget(TabAnaliza);
    auto *scroll = new QScrollArea;
    ImgView321 = new QLabel;
    ImgView321->setObjectName(QStringLiteral("ImgView321"));
    scroll->setWidget(ImgView321);
    sheets->addTab(scroll, QStringLiteral("Orijentacija"));
    layout->addWidget(sheets);
}

// Builds the page for driver, vehicle, date and the two day grids. Both day sheets come from one
// local function that takes references to the member pointers, so AG1 and AG2 are wired alike and
// a change to one applies to the other.
void TATRUnos::buildEntryPage()
{
    auto *page = new QHBoxLayout(TabUnos);
    auto *left = new QVBoxLayout;
    page->addLayout(left, 1);

    EntryHeader = new QGroupBox(QStringLiteral("Podaci o vozaču i vozilu: "), TabUnos);
    EntryHeader->setObjectName(QStringLiteral("EntryHeader"));
    auto *header = new QFormLayout(EntryHeader);
    Vozila = new OwnerDrawComboBox(EntryHeader);
    Vozila->setObjectName(QStringLiteral("Vozila"));
    Vozila->setEntryPainter(FieldPainter(1));
    // activated reports only a choice made by the user. UpdateDaySums can therefore set the
    // current vehicle from the rows without starting VozilaExit.
    connect(Vozila, &QComboBox::activated, this, [this] { VozilaExit(); });
    ViseVozila = new QCheckBox(QStringLiteral("Više vozila"), EntryHeader);
    ViseVozila->setObjectName(QStringLiteral("ViseVozila"));
    connect(ViseVozila, &QCheckBox::clicked, this, &TATRUnos::ViseVozilaClick);
    auto *vehicleRow = new QHBoxLayout;
    vehicleRow->addWidget(Vozila, 1);
    vehicleRow->addWidget(ViseVozila);
    header->addRow(QStringLiteral("Vozilo:"), vehicleRow);
    Datum = new QDateEdit(QDate::currentDate(), EntryHeader);
    Datum->setObjectName(QStringLiteral("Datum"));
    Datum->setCalendarPopup(true);
    Datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    // ShowTwoDayPeriod reads both day grids, which are created further down. Until then nothing
    // may change the date or the page; the initial date and the three tabs are set before these
    // connections for that reason.
    connect(Datum, &QDateEdit::dateChanged, this, &TATRUnos::ShowTwoDayPeriod);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TATRUnos::ShowTwoDayPeriod);
    header->addRow(QStringLiteral("Datum:"), Datum);
    Pocetno = new QLineEdit(EntryHeader);
    Pocetno->setObjectName(QStringLiteral("Pocetno"));
    Zavrsno = new QLineEdit(EntryHeader);
    Zavrsno->setObjectName(QStringLiteral("Zavrsno"));
    Predeno = new QLineEdit(EntryHeader);
    Predeno->setObjectName(QStringLiteral("Predeno"));
    Predeno->setReadOnly(true);
    header->addRow(QStringLiteral("Početno km:"), Pocetno);
    header->addRow(QStringLiteral("Završno km:"), Zavrsno);
    header->addRow(QStringLiteral("Pređeno km:"), Predeno);
    left->addWidget(EntryHeader);

    auto *startRow = new QHBoxLayout;
    startRow->addWidget(label(QStringLiteral("Početna aktivnost:"), TabUnos));
    Pocetak = new QLineEdit(QStringLiteral("00:00"), TabUnos);
    Pocetak->setObjectName(QStringLiteral("Pocetak"));
    Pocetak->setReadOnly(true);
    Pocetak->setMaximumWidth(60);
    // The property holds the start minute that StartMinute returns, while the text is just its
    // display. Use SetStartMinute to change them together, or the split would work with a
    // different start from the one shown.
    Pocetak->setProperty("Tag", 0);
    connect(Pocetak, &QLineEdit::editingFinished, this, &TATRUnos::PocetakExit);
    startRow->addWidget(Pocetak);
    BitBtn22 = button(QStringLiteral("Prethodna (prema očitanju)"), TabUnos, QStringLiteral("BitBtn22"));
    BitBtn23 = button(QStringLiteral("Sljedeća (prema očitanju)"), TabUnos, QStringLiteral("BitBtn23"));
    BitBtn24 = button(QStringLiteral("Postavi ručno"), TabUnos, QStringLiteral("BitBtn24"));
    BitBtn25 = button(QStringLiteral("Postavi na 00:00"), TabUnos, QStringLiteral("BitBtn25"));
    connect(BitBtn22, &QPushButton::clicked, this, &TATRUnos::BitBtn22Click);
    connect(BitBtn23, &QPushButton::clicked, this, &TATRUnos::BitBtn23Click);
    connect(BitBtn24, &QPushButton::clicked, this, &TATRUnos::BitBtn24Click);
    connect(BitBtn25, &QPushButton::clicked, this, &TATRUnos::BitBtn25Click);
    for (QPushButton *b : {BitBtn22, BitBtn23, BitBtn24, BitBtn25})
        startRow->addWidget(b);
    startRow->addStretch(1);
    left->addLayout(startRow);

    DvodnevniPanel = new QFrame(TabUnos);
    DvodnevniPanel->setObjectName(QStringLiteral("DvodnevniPanel"));
    DvodnevniPanel->setFrameShape(QFrame::StyledPanel);
    auto *twoDays = new QHBoxLayout(DvodnevniPanel);
    twoDays->addWidget(label(QStringLiteral("\"Dvodnevni (noćni)\" listić: "), DvodnevniPanel));
    OdDoDvodnevni = label(QString(), DvodnevniPanel, QStringLiteral("OdDoDvodnevni"));
    twoDays->addWidget(OdDoDvodnevni, 1);
    Label15 = label(QStringLiteral("Stanje km na kraju dana:"), DvodnevniPanel, QStringLiteral("Label15"));
    Label15->installEventFilter(this);
    twoDays->addWidget(Label15);
    KmKrajDana = new QLineEdit(DvodnevniPanel);
    KmKrajDana->setObjectName(QStringLiteral("KmKrajDana"));
    KmKrajDana->setMaximumWidth(100);
    twoDays->addWidget(KmKrajDana);
    DvodnevniPanel->hide();
    left->addWidget(DvodnevniPanel);
    IgnoreDrugi = new QCheckBox(QStringLiteral("Zanemari drugi dan"), TabUnos);
    IgnoreDrugi->setObjectName(QStringLiteral("IgnoreDrugi"));
    IgnoreDrugi->hide();
    connect(IgnoreDrugi, &QCheckBox::clicked, this, &TATRUnos::IgnoreDrugiClick);
    left->addWidget(IgnoreDrugi);

    PageControl3 = new QTabWidget(TabUnos);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    // Creates one day's sheet and hands the new widgets back through the reference parameters. The
    // day number also forms the object names, for example "km" and 2 give "km2".
    const auto daySheet = [this](ActivityGridTable *&grid, QTableWidget *&sums, QLabel *&time, QLabel *&error,
                                 QLabel *&km, QLabel *&litres, QLabel *&speed, int day) {
        auto *sheet = new QWidget;
        auto *layout = new QHBoxLayout(sheet);
        grid = new ActivityGridTable(false, true, sheet);
        grid->setObjectName(day == 1 ? QStringLiteral("AG1") : QStringLiteral("AG2"));
        grid->fillDay = false;
        grid->carryEndOnDown = true;
        // Extends the shared grid's six columns with the vehicle and the not-saved flag. Both
        // start hidden; ViseVozilaClick can reveal the vehicle column, the flag column stays
        // hidden.
        grid->setColumnCount(8);
        grid->setHorizontalHeaderItem(kVehicleColumn, new QTableWidgetItem(QStringLiteral("Vozilo")));
        grid->setHorizontalHeaderItem(kNotSavedColumn, new QTableWidgetItem(QStringLiteral("tmpNe")));
        grid->setColumnHidden(kVehicleColumn, true);
        grid->setColumnHidden(kNotSavedColumn, true);
        ActivityGridTable *g = grid;
        connect(grid, &ActivityGridTable::edited, this, [this, g] { afterDayEdit(g); });
        grid->setItemDelegateForColumn(kVehicleColumn, new VehicleColumnDelegate(Vozila, grid));
        // itemChanged comes for every cell, so the column test keeps time and activity edits away
        // from the vehicle copy. Code that fills vehicle cells has to block the grid's signals, or
        // each written row would be copied down over the rows after it.
        connect(grid, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem *it) {
            if (it->column() == kVehicleColumn)
                copyVehicleDown(g, it->row());
        });
        grid->installEventFilter(this);
        layout->addWidget(grid, 1);
        auto *right = new QVBoxLayout;
        sums = sumGrid(sheet, day == 1 ? QStringLiteral("SG1") : QStringLiteral("SG2"));
        right->addWidget(sums);
        const QString n = QString::number(day);
        auto *form = new QFormLayout;
        time = label(QString(), sheet, QStringLiteral("vrijeme") + n);
        error = label(QStringLiteral("!!"), sheet, QStringLiteral("greska") + n);
        error->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        error->setToolTip(QStringLiteral("Uneseno više od 24 sata aktivnosti! Nemoguće jer je unos za jedan dan!!!"));
        error->hide();
        auto *timeRow = new QHBoxLayout;
        timeRow->addWidget(time);
        timeRow->addWidget(error);
        form->addRow(QStringLiteral("Ukupno:"), timeRow);
        km = label(QString(), sheet, QStringLiteral("km") + n);
        litres = label(QString(), sheet, QStringLiteral("L") + n);
        speed = label(QString(), sheet, QStringLiteral("prosjek") + n);
        form->addRow(QStringLiteral("Km:"), km);
        form->addRow(QStringLiteral("L:"), litres);
        form->addRow(QStringLiteral("Prosjek:"), speed);
        right->addLayout(form);
        right->addStretch(1);
        layout->addLayout(right);
        return sheet;
    };
    PageControl3->addTab(daySheet(AG1, SG1, vrijeme1, greska1, km1, L1, prosjek1, 1), QStringLiteral("Aktivnosti"));
    PageControl3->addTab(daySheet(AG2, SG2, vrijeme2, greska2, km2, L2, prosjek2, 2),
                         QStringLiteral("Aktivnosti (2. dan)"));
    // The second day's tab appears only once FillDayGrids finds rows for it and the user has not
    // chosen to ignore them.
    PageControl3->setTabVisible(1, false);
    left->addWidget(PageControl3, 1);
    EntryButtons = new QHBoxLayout;
    EntryButtons->addStretch(1);
    left->addLayout(EntryButtons);

    W7Panel1 = new QFrame(TabUnos);
    W7Panel1->setObjectName(QStringLiteral("W7Panel1"));
    auto *preview = new QVBoxLayout(W7Panel1);
    rotListic = label(QString(), W7Panel1, QStringLiteral("rotListic"));
    rotListic->setFixedSize(250, 250);
    rotListic->setScaledContents(true);
    fnpreview = label(QString(), W7Panel1, QStringLiteral("fnpreview"));
    fnpreview->setWordWrap(true);
    fnpreview->setMaximumWidth(250);
    npreview = label(QString(), W7Panel1, QStringLiteral("npreview"));
    preview->addWidget(rotListic);
    preview->addWidget(fnpreview);
    preview->addWidget(npreview);
    preview->addStretch(1);
    page->addWidget(W7Panel1);

    PopupMenu1 = new QMenu(this);
    // The mode is captured by value, so each action keeps its own export mode although all of them
    // share ExportActivities.
    const auto menuItem = [this](const QString &text, const QKeySequence &keys, int mode) {
        QAction *a = PopupMenu1->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [this, mode] { ExportActivities(mode); });
    };
    menuItem(QStringLiteral("Snimi kao .txt"), QKeySequence(), ExportFile);
    menuItem(QStringLiteral("Kopiraj sve u međuspremnik"), QKeySequence(Qt::CTRL | Qt::Key_C), ExportAll);
    menuItem(QStringLiteral("Kopiraj samo dan 1"), QKeySequence(Qt::CTRL | Qt::Key_X), ExportDay1);
    menuItem(QStringLiteral("Kopiraj samo dan 2"), QKeySequence(Qt::CTRL | Qt::Key_B), ExportDay2);
    // The menu belongs to the sheet's grid: its keys act while the grid has the focus.
    for (QAction *a : PopupMenu1->actions())
        a->setShortcutContext(Qt::WidgetShortcut);
    AGrid->addActions(PopupMenu1->actions());
}

// Packs the nine geometry members for the free functions. SetGeometry is its mirror: a field added
// to one must be added to the other, or the round trip in Recompute and PrepareChart would
// silently lose it.
ChartGeometry TATRUnos::Geometry() const
{
    ChartGeometry g;
    g.CX = CX;
    g.CY = CY;
    g.R1 = R1;
    g.R2 = R2;
    g.Pos0 = Pos0;
    g.R1X = R1X;
    g.R2X = R2X;
    g.R1Y = R1Y;
    g.R2Y = R2Y;
    return g;
}

void TATRUnos::SetGeometry(const ChartGeometry &g)
{
    CX = g.CX;
    CY = g.CY;
    R1 = g.R1;
    R2 = g.R2;
    Pos0 = g.Pos0;
    R1X = g.R1X;
    R2X = g.R2X;
    R1Y = g.R1Y;
    R2Y = g.R2Y;
}

// Refreshes what depends on the settings each time the window is shown: the GUI+ tick and the
// night limits that the sums and the chart layer use. It also clears the selection mark.
void TATRUnos::FormShow()
{
    GUIPlus->setChecked(Options.GUIPlus);
    settings::NightWindow(CurrentSettings().text(settings::Setting::Obracun_NocniOd),
                          CurrentSettings().text(settings::Setting::Obracun_NocniDo), NightFrom, NightTo);
    // With several scans the chart's own date is offered once. The flag stops a later show from
    // overwriting a date the user has since changed.
    if (MultiScan && ChartDate.isValid() && !m_chartDateShown) {
        Datum->setDate(ChartDate);
        m_chartDateShown = true;
    }
    SelFrom = SelTo = -1;
}

void TATRUnos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Coming back from the minimised state is also a show event. Skipping it keeps the user's GUI+
    // choice and the current selection.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

void TATRUnos::LoadChartGeometry()
{
    // The leading :: is needed here and in the other methods that share a name with a free
    // function; without it the name would resolve to the member itself.
    SetGeometry(::LoadChartGeometry(ChartSettingsFile, WorkWidth, WorkHeight));
    Options = ChartReadingOptionsFrom(CurrentSettings());
}

bool TATRUnos::SaveChartGeometry(QString *errorText)
{
    // Unusable text in the two sensitivity fields is replaced by the fallback constants, so the
    // fields need no check beforehand. The result and the error text are passed straight to the
    // caller.
    return ::SaveChartGeometry(ChartSettingsFile, Geometry(), WorkWidth, WorkHeight,
                               SensitivityValue(int1->text(), kFallbackInt1),
                               SensitivityValue(int2->text(), kFallbackInt2), errorText);
}

// Must run before PrepareChart, because the stored geometry is loaded for the work size set here
// and the angle search needs both images.
void TATRUnos::TakeCutOut(const ChartCutOut &cut)
{
    ChartBitmap = cut.chart;
    EdgeBitmap = cut.edges;
    WorkWidth = cut.workWidth;
    WorkHeight = cut.workHeight;
}

// Takes a new cut-out through the whole reading. The order matters: the geometry and options are
// loaded first, the centre is checked next because the angle search uses CX and CY, and Recompute
// comes after Pos0 is known since the unrolling depends on it. ScanFileName and ChartNo must be
// set by then, as the title and the preview show them.
void TATRUnos::PrepareChart()
{
    LoadChartGeometry();
    setWindowTitle(QStringLiteral("Digitalizacija tahografskog listića - ") + QFileInfo(ScanFileName).fileName() + u'|'
                   + QString::number(ChartNo));
    // orgListic stays unturned for the angle search, the rotated view and the preview. ViewBitmap
    // is what the user sees and may be replaced by a turned copy.
    orgListic = ChartBitmap;
    ViewBitmap = ChartBitmap;
    Image321->setPicture(ViewBitmap);
    Image321->layersShown = true;
    ChartGeometry g = Geometry();
    CheckChartCentre(g, WorkWidth, WorkHeight);
    SetGeometry(g);
    // The angle is searched on the unturned chart, whatever the view shows.
    Pos0 = FindChartAngle(orgListic, EdgeBitmap, CX, &AngleView, CY);
    ImgView321->setPixmap(QPixmap::fromImage(AngleView));
    ImgView321->adjustSize();
    // Turning affects only the picture on screen. The ring is still read from ChartBitmap, with
    // the angle supplied through Pos0.
    if (Options.Rotiraj)
        RotateChart(Pos0);
    Recompute();
    Image321->update();
    CentreChartView();
    fnpreview->setText(ScanFileName);
    npreview->setText(QString::number(ChartNo));
}

// Puts both scroll bars in the middle if the option is on: a maximum of 300 gives position 150.
// resizeEvent calls it again because a new window size changes the bars' range.
void TATRUnos::CentreChartView()
{
    if (!Options.CListic)
        return;
    for (QScrollBar *bar : {ScrollBox1->horizontalScrollBar(), ScrollBox1->verticalScrollBar()})
        bar->setValue(bar->maximum() / 2);
}

void TATRUnos::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    CentreChartView();
}

// Repeats every step that depends on the geometry. The radii are limited to the image before the
// ring is unrolled, and the trace is classified from the fresh strip. Since it ends up in
// FillDayGrids, both day grids are rebuilt and edits typed into them are replaced.
void TATRUnos::Recompute()
{
    ChartGeometry g = Geometry();
    ClampRadii(g, ChartBitmap.width(), ChartBitmap.height());
    SetGeometry(g);
    UnrollRing();
    ClassifyTrace();
    MakePreview();
    ICaption->setText(GeometryCaption(Geometry(), WorkWidth, WorkHeight));
}

void TATRUnos::UnrollRing()
{
    // The list is a member, so it is emptied first; otherwise failures of an earlier reading would
    // be reported again.
    UnrollFailures.clear();
    StripBitmap = ::UnrollRing(ChartBitmap, Geometry(), &UnrollFailures);
    PaintBox2->setFixedSize(1440, R2 - R1 + 34);
    PaintBox2->update();
    // The message gives the full number of failed points but lists at most ten of them, so a badly
    // read chart cannot produce an endless box.
    if (!UnrollFailures.isEmpty())
        ui::showError(QStringLiteral("Neočitane točke listića (%1), računate kao 0:\n%2")
                          .arg(UnrollFailures.size())
                          .arg(UnrollFailures.mid(0, 10).join(u'\n')));
}

void TATRUnos::RotateChart(double angle)
{
    ViewBitmap = ::RotateChart(orgListic, angle);
    Image321->setPicture(ViewBitmap);
}

void TATRUnos::MakePreview()
{
    RotatedPreview = ::MakePreview(orgListic, Geometry());
    rotListic->setPixmap(QPixmap::fromImage(RotatedPreview));
}

// Splits the strip into runs by the two sensitivities, then refills the sheet, the day grids and
// the sums. It works on the existing StripBitmap, so a changed sensitivity needs no new unrolling.
void TATRUnos::ClassifyTrace()
{
    const QList<ChartRun> runs = ::ClassifyTrace(StripBitmap, SensitivityValue(int1->text(), kDefaultSensitivity1),
                                                 SensitivityValue(int2->text(), kDefaultSensitivity2), Options.trace);
    Runs = RunRows(runs);
    // The first activity is searched only while the index is -1. Later passes keep the same run
    // number, even if the runs themselves have shifted.
    if (FirstActivityRun == -1)
        FirstActivityRun = FirstActivityIndex(runs);
    // A new classification can yield fewer runs than the kept index: with index 4 and three runs
    // the start falls back to 0. A start chosen by hand is replaced here as well.
    SetStartMinute(FirstActivityRun < runs.size() ? runs.at(FirstActivityRun).start : 0);
    FillDayGrids();
    UpdateChartSums();
}

int TATRUnos::StartMinute() const { return Pocetak->property("Tag").toInt(); }

void TATRUnos::SetStartMinute(int minute)
{
    Pocetak->setProperty("Tag", minute);
    Pocetak->setText(MinutesToHHMM(minute));
}

// Reads the sheet back from its cells instead of from Runs, so activities corrected with the
// keyboard count in the sums and the export. Every cell is read without a null check, which holds
// because fillSheetGrid fills all of them.
QList<ChartSheetRow> TATRUnos::SheetRows() const
{
    QList<ChartSheetRow> rows;
    for (int r = 0; r < AGrid->rowCount(); ++r) {
        ChartSheetRow row;
        row.activity = AGrid->item(r, SheetActivity)->text().toInt();
        row.classified = AGrid->item(r, SheetRead)->data(kClassRole).toInt();
        row.from = AGrid->item(r, SheetFromMinute)->text().toInt();
        row.to = AGrid->item(r, SheetToMinute)->text().toInt();
        row.day = AGrid->item(r, SheetDay)->text().toInt();
        row.duration = AGrid->item(r, SheetDuration)->text();
        rows << row;
    }
    return rows;
}

void TATRUnos::fillSheetGrid(const QList<ChartSheetRow> &rows)
{
    // Clearing and refilling would otherwise run the currentCellChanged handler on rows whose
    // cells do not exist yet. The view still updates, because only the table widget's own signals
    // are blocked, not its model's.
    const QSignalBlocker block(AGrid);
    AGrid->setRowCount(0);
    AGrid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const ChartSheetRow &row = rows.at(r);
        setText(AGrid, r, SheetActivity, QString::number(row.activity));
        setText(AGrid, r, SheetFrom, GridTimeText(row.from));
        setText(AGrid, r, SheetTo, GridTimeText(row.to));
        setText(AGrid, r, SheetDuration, row.duration);
        setText(AGrid, r, SheetKm, QString());
        setText(AGrid, r, SheetLitres, QString());
        setText(AGrid, r, SheetDay, QString::number(row.day));
        setText(AGrid, r, SheetSwatch, QString());
        setText(AGrid, r, SheetFromMinute, QString::number(row.from));
        setText(AGrid, r, SheetToMinute, QString::number(row.to));
        setText(AGrid, r, SheetRead, QString());
        setText(AGrid, r, SheetReadSwatch, QString());
        AGrid->item(r, SheetRead)->setData(kClassRole, row.classified);
        AGrid->item(r, SheetRead)->setToolTip(ActivityName(row.classified));
    }
    // Swatches in the colours of the row's and of the read activity.
    const auto colour = [this](int activity) {
        // Index 0 is just a filler so that activities 1 to 3 index the array directly. Any other
        // activity gets an empty brush, which clears the swatch.
        const quint32 bgr[] = {0, Options.T1Boja, Options.T2Boja, Options.T3Boja};
        return activity >= 1 && activity <= 3 ? QBrush(bgrToColor(bgr[activity])) : QBrush();
    };
    for (int r = 0; r < rows.size(); ++r) {
        AGrid->item(r, SheetSwatch)->setBackground(colour(rows.at(r).activity));
        AGrid->item(r, SheetReadSwatch)->setBackground(colour(rows.at(r).classified));
    }
}

// Combines the grid's activity rows with the two extra columns. A missing vehicle item or role
// becomes -1, meaning no vehicle, and a missing flag cell counts as not trailing rest.
QList<ChartDayRow> TATRUnos::DayRows(int day) const
{
    const ActivityGridTable *grid = day == 2 ? AG2 : AG1;
    const QList<ActivityRow> rows = grid->rows();
    QList<ChartDayRow> out;
    for (int r = 0; r < rows.size(); ++r) {
        ChartDayRow row;
        row.grid = rows.at(r);
        const QTableWidgetItem *vehicle = grid->item(r, kVehicleColumn);
        row.vehicleIndex = vehicle && vehicle->data(kVehicleRole).isValid() ? vehicle->data(kVehicleRole).toInt() : -1;
        const QTableWidgetItem *notSaved = grid->item(r, kNotSavedColumn);
        row.trailingRest = notSaved && notSaved->text() == QLatin1String("1");
        out << row;
    }
    return out;
}

// Any index outside the list, including -1, gives an empty name, so callers need not check it
// first.
QString TATRUnos::vehicleName(int index) const
{
    return index >= 0 && index < Vozila->count() ? GetField(Vozila->itemText(index), 1) : QString();
}

// Replaces the whole content of a day grid. The plain rows go in first because they create the
// table rows that the vehicle and flag items are then placed in; colouring comes last so that it
// also reaches those two new cells.
void TATRUnos::setDayRows(ActivityGridTable *grid, const QList<ChartDayRow> &rows)
{
    const QSignalBlocker block(grid);
    QList<ActivityRow> plain;
    for (const ChartDayRow &r : rows)
        plain << r.grid;
    grid->setRows(plain);
    for (int r = 0; r < rows.size(); ++r) {
        auto *vehicle = new QTableWidgetItem(vehicleName(rows.at(r).vehicleIndex));
        vehicle->setData(kVehicleRole, rows.at(r).vehicleIndex);
        grid->setItem(r, kVehicleColumn, vehicle);
        auto *notSaved = new QTableWidgetItem(rows.at(r).trailingRest ? QStringLiteral("1") : QString());
        grid->setItem(r, kNotSavedColumn, notSaved);
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem *it = grid->item(r, c))
                it->setBackground(rows.at(r).trailingRest ? QBrush(kNotSavedBackground) : QBrush());
    }
}

bool TATRUnos::SecondDayShown() const { return AG2->rowCount() > 0 && !IgnoreDrugi->isChecked(); }

// Splits Runs at the start minute and refills the sheet and both day grids from the result.
// Visibility is settled before the sums, the kilometres and the rest marks, because
// Label15DblClick and MarkTrailingRest look at whether DvodnevniPanel is hidden.
void TATRUnos::FillDayGrids()
{
    const ChartDaySplit split = SplitChartDays(RunsFromRows(Runs), StartMinute(), Vozila->currentIndex());
    fillSheetGrid(split.sheet);
    setDayRows(AG1, split.day1);
    setDayRows(AG2, split.day2);
    Day1Minutes = split.day1Minutes;
    Day2Minutes = split.day2Minutes;
    TwoDays = split.twoDays;
    IgnoreDrugi->setVisible(!split.day2.isEmpty());
    // Setting the tick from code raises no clicked signal, so IgnoreDrugiClick does not run; the
    // tab and the panel are therefore set right below. With this option on, every refill ticks the
    // box again.
    if (Options.DefaultIgnoreDrugi)
        IgnoreDrugi->setChecked(true);
    PageControl3->setTabVisible(1, SecondDayShown());
    DvodnevniPanel->setVisible(!IgnoreDrugi->isChecked() && TwoDays);
    UpdateDaySums();
    ShowTwoDayPeriod();
    // The kilometres at the end of the day are worked out only while the field is empty, so a
    // value the user typed survives a refill.
    if (KmKrajDana->text().isEmpty())
        Label15DblClick();
    PageControl3->setCurrentIndex(0);
    MarkTrailingRest();
}

// SumValues must supply at least eight values, in the order of the rows that SumRowNames labels.
void TATRUnos::showSums(QTableWidget *grid, const ChartSums &s)
{
    const QList<int> values = SumValues(s.sums);
    for (int r = 0; r < 8; ++r) {
        grid->item(r, 1)->setText(TotalTimeText(values.at(r)));
        grid->item(r, 2)->setText(QString::number(values.at(r)));
    }
}

void TATRUnos::showDaySums(int day, const ChartSums &s)
{
    showSums(day == 2 ? SG2 : SG1, s);
    (day == 2 ? vrijeme2 : vrijeme1)->setText(s.totalText);
    (day == 2 ? greska2 : greska1)->setVisible(s.overDay);
    (day == 2 ? km2 : km1)->setText(QString::number(s.kilometres));
    (day == 2 ? L2 : L1)->setText(FormatAmount(QString::number(s.litres, 'f', 2)));
    (day == 2 ? prosjek2 : prosjek1)->setText(s.speedText);
}

// Sums each day from its grid and brings the vehicle controls in line with the rows. Vehicles are
// gathered over both days without repeats: indexes 2, 2 on day one and 2, 5 on day two give 2 and
// 5. The second day's rows take part even while that day is ignored.
void TATRUnos::UpdateDaySums()
{
    QList<int> vehicles;
    QString hint;
    const auto sumDay = [&](int day) {
        ActivityGridTable *grid = day == 2 ? AG2 : AG1;
        QList<ChartDayRow> rows = DayRows(day);
        const ChartSums s = SumChartDay(rows, NightFrom, NightTo, ParseDecimal(Predeno->text()));
        // The cells written below would otherwise raise itemChanged for changes the user did not
        // make.
        const QSignalBlocker block(grid);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c : {int(ActivityGridTable::ColFrom), int(ActivityGridTable::ColTo)}) {
                QTableWidgetItem *it = grid->item(r, c);
                const QString text = c == ActivityGridTable::ColFrom ? rows.at(r).grid.from : rows.at(r).grid.to;
                // SumChartDay works on the row list, and a time that differs from the cell
                // afterwards is written back. If the time has become empty, the duration is
                // cleared too, so that no length remains without its limits.
                if (it && it->text() != text) {
                    it->setText(text);
                    if (text.isEmpty())
                        grid->item(r, ActivityGridTable::ColDuration)->setText(QString());
                }
            }
        }
        for (int v : s.vehicles)
            if (!vehicles.contains(v)) {
                vehicles << v;
                hint += vehicleName(v) + u'\r';
            }
        showDaySums(day, s);
    };
    sumDay(1);
    if (AG2->rowCount() > 0)
        sumDay(2);
    ViseVozila->setToolTip(hint);
    // setChecked raises no clicked signal. That matters, because ViseVozilaClick would overwrite
    // the vehicle of every row with the one chosen in the window.
    if (vehicles.size() > 1)
        ViseVozila->setChecked(true);
    // A single vehicle shared by all rows becomes the window's choice; -1 means the rows name
    // none, and the current choice then stays.
    if (vehicles.size() == 1 && vehicles.first() != -1)
        Vozila->setCurrentIndex(vehicles.first());
}

// Works on the sheet as displayed, so sheetKey calls it after a correction. The day grids have
// their own totals in UpdateDaySums.
void TATRUnos::UpdateChartSums()
{
    const ChartSums s = SumChartSheet(SheetRows(), NightFrom, NightTo);
    showSums(SumGrid, s);
    ukVrijeme->setText(s.totalText);
}

void TATRUnos::ShowTwoDayPeriod() { OdDoDvodnevni->setText(TwoDayPeriodText(Datum->date(), DayRows(1), DayRows(2))); }

// Flags the rest rows at the end of the period and tints them, if the setting asks for it. It runs
// after each refill and again when a day grid loses the focus, since an edit may have changed
// which rows come last.
void TATRUnos::MarkTrailingRest()
{
    if (!Options.IgnoreOdmorZadnje)
        return;
    QList<ChartDayRow> day1 = DayRows(1), day2 = DayRows(2);
    ::MarkTrailingRest(day1, day2, !DvodnevniPanel->isHidden());
    // Flag and background are rewritten for every row, not just the marked ones, so a row that no
    // longer qualifies loses both.
    const auto apply = [](ActivityGridTable *grid, const QList<ChartDayRow> &rows) {
        const QSignalBlocker block(grid);
        for (int r = 0; r < rows.size(); ++r) {
            if (!grid->item(r, kNotSavedColumn))
                grid->setItem(r, kNotSavedColumn, new QTableWidgetItem);
            grid->item(r, kNotSavedColumn)->setText(rows.at(r).trailingRest ? QStringLiteral("1") : QString());
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem *it = grid->item(r, c))
                    it->setBackground(rows.at(r).trailingRest ? QBrush(kNotSavedBackground) : QBrush());
        }
    };
    apply(AG1, day1);
    apply(AG2, day2);
}

void TATRUnos::CarryEndToNextRow(int row, ActivityGridTable *grid) { grid->PropagateRowEnd(row); }

// Completes the rows after an edit and updates the totals. m_inFill makes a nested call return at
// once, in case the writes made here report another edit.
void TATRUnos::afterDayEdit(ActivityGridTable *grid)
{
    if (m_inFill)
        return;
    m_inFill = true;
    // New rows carry no vehicle item yet: give them the grid's last choice.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (!grid->item(r, kVehicleColumn) || !grid->item(r, kVehicleColumn)->data(kVehicleRole).isValid()) {
            const QSignalBlocker block(grid);
            // Rows are handled from the top, so several new rows in succession inherit one after
            // another: if row 2 holds vehicle 4, new rows 3 and 4 both get 4. The first row has
            // nothing above it and takes the window's choice.
            const int index = r > 0 && grid->item(r - 1, kVehicleColumn)
                                  ? grid->item(r - 1, kVehicleColumn)->data(kVehicleRole).toInt()
                                  : Vozila->currentIndex();
            auto *vehicle = new QTableWidgetItem(vehicleName(index));
            vehicle->setData(kVehicleRole, index);
            grid->setItem(r, kVehicleColumn, vehicle);
            if (!grid->item(r, kNotSavedColumn))
                grid->setItem(r, kNotSavedColumn, new QTableWidgetItem);
        }
    UpdateDaySums();
    m_inFill = false;
}

// Exports the sheet's activities to a file or, in every other mode, to the clipboard. An empty
// text is reported before any file is asked for, and an empty path means the dialog was cancelled.
void TATRUnos::ExportActivities(int mode)
{
    const QString text = ChartActivityText(
        SheetRows(), mode, QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (text.isEmpty()) {
        ui::showMessage(QStringLiteral("Nema podataka!"));
        return;
    }
    if (mode != ExportFile) {
        QGuiApplication::clipboard()->setText(text);
        return;
    }
    const QString path =
        ui::prompts().saveFile(QStringLiteral("Snimi kao .txt"), QString(), QStringLiteral("Tekst (*.txt)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!WriteChartActivityFile(path, text, &error))
        ui::showError(error);
}

// Moves the start back to the previous run; a negative result means there is none and nothing
// changes. The refill rebuilds both day grids from Runs, so edits made in them are replaced.
// BitBtn23Click does the same in the other direction.
void TATRUnos::BitBtn22Click()
{
    const int start = PreviousActivityStart(RunsFromRows(Runs), StartMinute());
    if (start < 0)
        return;
    SetStartMinute(start);
    FillDayGrids();
    PaintGeometryLayer();
}

void TATRUnos::BitBtn23Click()
{
    const int start = NextActivityStart(RunsFromRows(Runs), StartMinute());
    if (start < 0)
        return;
    SetStartMinute(start);
    FillDayGrids();
    PaintGeometryLayer();
}

// Unlocks the start field for typing. PocetakExit takes the value over and locks it again.
void TATRUnos::BitBtn24Click()
{
    Pocetak->setReadOnly(false);
    Pocetak->setFocus();
}

void TATRUnos::PocetakExit()
{
    // editingFinished can also arrive from a locked field that merely loses the focus. The test
    // also ignores the second signal when Enter is followed by leaving the field, because the
    // first one has already locked it.
    if (Pocetak->isReadOnly())
        return;
    int minute = 0;
    // Text that is no valid time starts the day at 0, and so does 24:00: minute 1440 lies past the
    // last minute of the day, 1439.
    if (!ParseGridTime(Pocetak->text(), minute) || minute == 1440)
        minute = 0;
    Pocetak->setReadOnly(true);
    SetStartMinute(minute);
    FillDayGrids();
    PaintGeometryLayer();
}

void TATRUnos::BitBtn25Click()
{
    SetStartMinute(0);
    FillDayGrids();
    PaintGeometryLayer();
}

// Ignoring the second day only hides it; the rows of AG2 stay and return when the tick is removed.
// The day shown follows the panel: the second tab if there really are two days, otherwise the
// first.
void TATRUnos::IgnoreDrugiClick()
{
    PageControl3->setTabVisible(1, SecondDayShown());
    DvodnevniPanel->setVisible(!IgnoreDrugi->isChecked() && TwoDays);
    PageControl3->setCurrentIndex(DvodnevniPanel->isHidden() ? 0 : 1);
}

void TATRUnos::Label15DblClick()
{
    // isHidden tells whether the panel itself was hidden. isVisible would also be false whenever
    // another page is in front, as during the first reading of a chart.
    if (DvodnevniPanel->isHidden())
        return;
    const QString km =
        DayEndKilometres(Pocetno->text(), Zavrsno->text(), Day1Minutes, Day2Minutes, Options.RoundKmFloat);
    // An empty result leaves the field as it is. A result replaces whatever was there, so a double
    // click on the label also overrides a typed value.
    if (!km.isEmpty())
        KmKrajDana->setText(km);
}

// Shows or hides the vehicle column and gives every row the window's vehicle, on ticking as well
// as on unticking. Vehicles chosen per row are lost by that. With no vehicle selected the rows
// stay untouched.
void TATRUnos::ViseVozilaClick()
{
    const bool shown = ViseVozila->isChecked();
    for (ActivityGridTable *grid : {AG1, AG2}) {
        grid->setColumnHidden(kVehicleColumn, !shown);
        if (Vozila->currentIndex() < 0)
            continue;
        const QSignalBlocker block(grid);
        for (int r = 0; r < grid->rowCount(); ++r) {
            auto *vehicle = new QTableWidgetItem(vehicleName(Vozila->currentIndex()));
            vehicle->setData(kVehicleRole, Vozila->currentIndex());
            grid->setItem(r, kVehicleColumn, vehicle);
        }
    }
}

// Carries a vehicle picked in one row to all rows below it. In a first day of four rows, a pick in
// row 1 fills rows 2 and 3 and then, if the second day's tab is visible, all of day two. A pick on
// day two never reaches back to day one.
void TATRUnos::copyVehicleDown(ActivityGridTable *grid, int row)
{
    const int index = grid->item(row, kVehicleColumn)->data(kVehicleRole).toInt();
    const auto set = [this, index](ActivityGridTable *g, int from) {
        const QSignalBlocker block(g);
        for (int r = from; r < g->rowCount(); ++r) {
            auto *vehicle = new QTableWidgetItem(vehicleName(index));
            vehicle->setData(kVehicleRole, index);
            g->setItem(r, kVehicleColumn, vehicle);
        }
    };
    set(grid, row + 1);
    if (grid == AG1 && PageControl3->isTabVisible(1))
        set(AG2, 0);
    UpdateDaySums();
}

// Fills the leading rows that have no vehicle and stops at the first that has one. With rows -1,
// -1, 3, -1 and vehicle 5 picked, the result is 5, 5, 3, -1. Each grid is handled separately, so a
// vehicle on day one does not stop the filling of day two.
void TATRUnos::VozilaExit()
{
    if (!ViseVozila->isChecked() || Vozila->currentIndex() < 0)
        return;
    for (ActivityGridTable *grid : {AG1, AG2}) {
        const QSignalBlocker block(grid);
        for (int r = 0; r < grid->rowCount(); ++r) {
            QTableWidgetItem *it = grid->item(r, kVehicleColumn);
            if (it && it->data(kVehicleRole).toInt() >= 0)
                break;
            auto *vehicle = new QTableWidgetItem(vehicleName(Vozila->currentIndex()));
            vehicle->setData(kVehicleRole, Vozila->currentIndex());
            grid->setItem(r, kVehicleColumn, vehicle);
        }
    }
}

// Searches the angle again for the current centre and repeats the reading. Pos0 has to be set
// before Recompute, which passes it on through Geometry.
void TATRUnos::BitBtn28Click()
{
    Pos0 = FindChartAngle(orgListic, EdgeBitmap, CX, &AngleView, CY);
    ImgView321->setPixmap(QPixmap::fromImage(AngleView));
    if (Options.Rotiraj)
        RotateChart(Pos0);
    Recompute();
    PaintGeometryLayer();
    PaintActivityLayer();
}

void TATRUnos::GUIPlusClick() { PaintActivityLayer(); }

void TATRUnos::Label16DblClick()
{
    const bool enabled = !int1->isEnabled();
    int1->setEnabled(enabled);
    int2->setEnabled(enabled);
}

void TATRUnos::int1Exit() { ClassifyTrace(); }

void TATRUnos::PaintGeometryLayer() { Image321->update(); }

void TATRUnos::PaintActivityLayer() { Image321->update(); }

// Corrects the activity of the selected sheet row. The activity must not exceed 3, as it indexes
// the four-entry colour array unchecked; 0 removes the swatch. The hidden minutes and the activity
// first read stay as they are.
void TATRUnos::sheetKey(int activity)
{
    const int row = AGrid->currentRow();
    if (row < 0)
        return;
    const int before = AGrid->item(row, SheetActivity)->text().toInt();
    if (before == activity)
        return;
    AGrid->item(row, SheetActivity)->setText(QString::number(activity));
    const quint32 bgr[] = {0, Options.T1Boja, Options.T2Boja, Options.T3Boja};
    AGrid->item(row, SheetSwatch)->setBackground(activity >= 1 ? QBrush(bgrToColor(bgr[activity])) : QBrush());
    UpdateChartSums();
    UpdateDaySums();
}

// Handles the labels' double clicks, the sheet's keys, the focus changes of the grids and the
// whole strip widget. Returning true ends the event here, while the other branches fall through to
// the base class.
bool TATRUnos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Label16)
            Label16DblClick();
        else if (watched == Label15)
            Label15DblClick();
    }
    if (watched == AGrid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // The copy keys of the grid's menu come first: Ctrl+B copies day 2 here and never sets rest.
        const QKeySequence pressed(key->keyCombination());
        for (QAction *a : PopupMenu1->actions())
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
                a->trigger();
                return true;
            }
        const int activity = key->key() == Qt::Key_V   ? ActivityDriving
                             : key->key() == Qt::Key_N ? ActivityOtherWork
                             : key->key() == Qt::Key_M ? ActivityAvailability
                                                       : -1;
        // V, N and M set an activity only together with Ctrl; pressed alone they fall to the test
        // below and are swallowed.
        if (ctrl && activity >= 0) {
            sheetKey(activity);
            return true;
        }
        // Typing into the sheet's grid does nothing; moving about does.
        const bool moving = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home
                            || key->key() == Qt::Key_End || key->key() == Qt::Key_PageUp
                            || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Left
                            || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab;
        return !moving;
    }
    if (watched == AGrid && event->type() == QEvent::FocusOut) {
        // The highlight on the chart belongs to working in the sheet, so it goes when the focus
        // leaves. The grid keeps its current row.
        SelFrom = SelTo = -1;
        PaintActivityLayer();
    }
    if ((watched == AG1 || watched == AG2) && event->type() == QEvent::FocusOut)
        MarkTrailingRest();
    if (watched == PaintBox2) {
        // PaintBox2 is a plain QWidget, so its picture is drawn here while its paint event is
        // being delivered. Returning true keeps the event from the widget itself.
        if (event->type() == QEvent::Paint) {
            QPainter p(PaintBox2);
            p.fillRect(PaintBox2->rect(), palette().window());
            p.drawImage(0, 0, StripBitmap);
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            // Shows the red channel of the strip under the pointer, or 0 outside the image. The x
            // position is the minute, limited to the day: 125 reads as 02:05, and anything beyond
            // 1439 as 23:59.
            const int v = StripBitmap.valid(at) ? qRed(StripBitmap.pixel(at)) : 0;
            Panel11->setText(MinutesToHHMM(std::clamp(at.x(), 0, 1439)) + u' ' + QString::number(v));
        }
        if (event->type() == QEvent::Enter)
            Panel11->show();
        if (event->type() == QEvent::Leave)
            Panel11->hide();
    }
    return QWidget::eventFilter(watched, event);
}
