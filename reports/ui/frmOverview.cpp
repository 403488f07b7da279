/*
 * Lists driver-record entries, the days they hold and per-day totals in three grids behind one
 * filter panel, and opens, deletes or re-dates what the current row stands for. A load takes a
 * snapshot of the filter widgets, reads rows from the database into a member vector and refills
 * the matching grid from it, so grid row r is element r of that vector; the row actions depend on
 * this match. Totals are read only while a single driver is chosen. Loads start when the window is
 * shown, from the refresh button, from a sort or menu toggle, and from change notices while it is
 * visible. Failures within one user action are told once, through a guard object that the loads
 * nest.
 */
#include "reports/ui/frmOverview.h"

#include "analysis/ui/analysisOpener.h"
#include "analysis/ui/izborDatum.h"
#include "dayrecords/ui/aRucniUnos.h"
#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/rucniUnos.h"
#include "platform/fb/fbError.h"
#include "platform/report/document.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewDialog.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/evidencijaVozac.h"
#include "reports/core/overviewReport.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/selector.h"
#include "shell/ui/windowOpening.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

TfrmOverview *frmOverview = nullptr;

using namespace reports;

namespace {

// Serves as both the object name and the key of the saved form settings, so changing it would lose
// the stored FilterOn and Od0 values.
const QString kWindowName = QStringLiteral("frmOverview");
const QColor kFirstColumn(241, 239, 226);
const QColor kCream(255, 251, 240);
const QColor kActivity(250, 250, 250);

// The pictures of the three entry kinds.
QIcon kindIcon(const QColor &color, QChar letter)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined pixels; clearing it keeps the corners outside the rounded
    // rectangle see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(140));
    // The half-pixel inset centres the one-pixel outline on the outermost pixels (0.5 to 15.5), so
    // it is neither cut off nor smeared over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

const QIcon &manualIcon()
{
    // Built on the first call rather than at program start, because a QPixmap needs the GUI
    // application object to exist already.
    static const QIcon icon = kindIcon(QColor(0, 128, 0), u'R');
    return icon;
}
const QIcon &cardIcon()
{
    static const QIcon icon = kindIcon(QColor(0, 64, 160), u'K');
    return icon;
}
const QIcon &scanIcon()
{
    static const QIcon icon = kindIcon(QColor(160, 96, 0), u'S');
    return icon;
}

// Type 1 gives the card picture; type 0 gives the scan picture for subtype 1 and the manual one
// for any other subtype. Another type gives null, so callers test the pointer before using it. The
// icons are function statics: the pointer stays valid and must not be deleted.
const QIcon *iconOfKind(int type, int subtype)
{
    if (type == 1)
        return &cardIcon();
    if (type == 0)
        return subtype == 1 ? &scanIcon() : &manualIcon();
    return nullptr;
}

// The grid is made without a parent and gets one when a layout takes it. Its column count comes
// from the captions, while the fill methods address columns by number, so adding or moving a
// caption means renumbering the matching cell calls.
QTableWidget *makeGrid(const QStringList &captions)
{
    auto *grid = new QTableWidget(0, int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    // Makes the grid emit customContextMenuRequested instead of handling the click itself;
    // buildLayout attaches the menus to that signal.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setWordWrap(false);
    return grid;
}

// Puts a new item in the cell at each fill. The table owns it and deletes the one it replaces, so
// colours, fonts and icons of the previous load cannot linger; the returned pointer is meant for
// immediate decoration, not for keeping.
QTableWidgetItem *cell(QTableWidget *grid, int row, int column, const QString &text,
                       Qt::Alignment alignment = Qt::AlignCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    grid->setItem(row, column, item);
    return item;
}

QString hhmm(int minutes) { return MinutesToHHMM(minutes); }

QString dateText(QDate date) { return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString dateTimeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

// Colours a status cell by its text, and the order of the tests decides: "> 24" is matched first
// and is the one mark with yellow text, then a V anywhere wins over an O, so a mark holding both
// turns blue. Any other text keeps the default colours.
void markStatus(QTableWidgetItem *item)
{
    const QString mark = item->text();
    QColor background;
    if (mark == QLatin1String("> 24")) {
        item->setBackground(QColor(255, 0, 0));
        item->setForeground(QColor(255, 255, 0));
        return;
    }
    if (mark.contains(u'V'))
        background = QColor(0, 0, 255);
    else if (mark.contains(u'O'))
        background = QColor(0, 128, 0);
    else if (mark == QLatin1String("???"))
        background = QColor(255, 0, 0);
    // A default QColor is invalid, which here means that no mark matched.
    if (background.isValid()) {
        item->setBackground(background);
        item->setForeground(Qt::white);
    }
}

// Selects the same position again after a refill, not the same record. With 5 rows, an old row 7
// becomes 4 and -1 (nothing was current) becomes 0. The empty grid is left early because
// std::clamp must not get an upper bound below the lower one.
void restoreRow(QTableWidget *grid, int row)
{
    if (grid->rowCount() == 0)
        return;
    grid->selectRow(std::clamp(row, 0, grid->rowCount() - 1));
}

// Adds one caption and value pair as a layout row and returns only the value label, which fillSums
// writes to later.
QLabel *sumLabel(QGridLayout *layout, int row, const QString &caption)
{
    layout->addWidget(new QLabel(caption), row, 0);
    auto *value = new QLabel;
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(90);
    QFont f = value->font();
    f.setBold(true);
    value->setFont(f);
    layout->addWidget(value, row, 1);
    return value;
}

} // namespace

// Builds the widgets first, since the lines after it write to them, then restores the saved
// choices. No rows are read here; that waits for showEvent.
TfrmOverview::TfrmOverview(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Pregled unosa u evidenciju"));
    buildLayout();
    Tip->setCurrentIndex(0);
    DaniCheck->setChecked(true);
    DriverFilter = ReadFormSetting(kWindowName, QStringLiteral("FilterOn"));
    OdDo0->setChecked(ReadFormSetting(kWindowName, QStringLiteral("Od0")) == 1);
    resize(1000, 640);

    // A hidden window ignores the notices because showEvent loads everything afresh. A minimised
    // window still counts as visible to Qt, so it keeps up to date in the meantime. Passing this
    // as the context drops the connection when the window is destroyed.
    connect(&changes(), &ChangeNotifier::driverRecordsChanged, this, [this](int) {
        if (isVisible())
            BitBtn2Click();
    });
    connect(&changes(), &ChangeNotifier::driversChanged, this, [this] {
        if (isVisible())
            LoadDrivers();
    });
}

// The child widgets are still alive in this body, as QWidget deletes them afterwards, so the check
// box can still be read.
TfrmOverview::~TfrmOverview()
{
    SaveFormPosition(this);
    WriteFormSetting(kWindowName, QStringLiteral("FilterOn"), DriverFilter);
    WriteFormSetting(kWindowName, QStringLiteral("Od0"), OdDo0->isChecked() ? 1 : 0);
}

// The order matters: buildFilters creates the refresh button connected at the end, the grids must
// exist before their pages, and the menus keep pointers to the grids.
void TfrmOverview::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = makeGrid({QStringLiteral("#"), QStringLiteral("ID"), QStringLiteral("Tip"), QStringLiteral("Vozač"),
                        QStringLiteral("Vrijeme unosa"), QStringLiteral("Razdoblje"), QStringLiteral("Km"),
                        QStringLiteral("Noćno razdoblje")});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2 = makeGrid({QStringLiteral("#"), QStringLiteral("Datum"), QStringLiteral("Tip"), QStringLiteral("Vozač"),
                        QStringLiteral("Km"), QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Odmor"),
                        QStringLiteral("Spremnost"), QStringLiteral("Rad"), QStringLiteral("Vožnja"),
                        QStringLiteral("Noćna vožnja"), QStringLiteral("Noćni rad"), QStringLiteral("Ukupno"),
                        QStringLiteral("Status"), QStringLiteral("Vozilo"), QStringLiteral("Noćno razdoblje"),
                        QStringLiteral("Vrijeme unosa")});
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid3 = makeGrid({QStringLiteral("#"), QStringLiteral("Datum"), QStringLiteral("Vozač"), QStringLiteral("Km"),
                        QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Odmor"),
                        QStringLiteral("Spremnost"), QStringLiteral("Rad"), QStringLiteral("Vožnja"),
                        QStringLiteral("Noćna vožnja"), QStringLiteral("Noćni rad"), QStringLiteral("Ukupno"),
                        QStringLiteral("Status"), QStringLiteral("km/h"), QStringLiteral("Broj zapisa")});
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));

    TabSheet1 = new QWidget;
    (new QVBoxLayout(TabSheet1))->addWidget(DBGrid1);
    TabSheet3 = new QWidget;
    (new QVBoxLayout(TabSheet3))->addWidget(DBGrid2);
    // DBGrid3 has to exist by now, because buildTotalsPage places it in its layout.
    TabSheet2 = buildTotalsPage();
    // LoadDays renames the tabs by index, 1 for the days and 2 for the totals, so this order must
    // hold whatever numbers the TabSheet names carry.
    PageControl1->addTab(TabSheet1, QStringLiteral("Pregled unosa u evidenciju - popis"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Pregled unesenih dana"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Pregled po danima ukupno"));
    PageControl1->setCurrentWidget(TabSheet3);
    layout->addWidget(PageControl1, 1);

    auto *bottom = new QHBoxLayout;
    IspisButton = new QPushButton(QStringLiteral("Ispiši"));
    TjedniIspis = new QPushButton(QStringLiteral("Ispiši s tjednim sumama"));
    Tjedni = new QCheckBox(QStringLiteral("Grupiraj ispis po tjednima"));
    Tjedni->setEnabled(false);
    BitBtn1 = new QPushButton(QStringLiteral("Povratak"));
    bottom->addWidget(IspisButton);
    bottom->addWidget(TjedniIspis);
    bottom->addWidget(Tjedni);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    // Menus of the grids.
    EntriesMenu = new QMenu(this);
    EntriesMenu->addAction(QStringLiteral("Detalji"), this, [this] { OpenEntry(); });
    EntriesMenu->addAction(QStringLiteral("Obriši unos"), this, [this] { DeleteEntry(); });
    // The action is kept in a member so that showEvent can show or hide it according to the
    // company setting.
    ChangeDateItem =
        EntriesMenu->addAction(QStringLiteral("Promijeni datum unosa"), this, [this] { ChangeEntryDate(); });
    EntriesMenu->addSeparator();
    // The grid passed along tells rowDriver which vector the current row belongs to; the three
    // menus share the same openers this way.
    EntriesMenu->addAction(QStringLiteral("Analiza prekršaja"), this, [this] { OpenAnalysis(DBGrid1); });
    EntriesMenu->addAction(QStringLiteral("Vozačev izbornik"), this, [this] { OpenHub(DBGrid1); });

    DaysMenu = new QMenu(this);
    DaysMenu->addAction(QStringLiteral("Pregled i obrada"), this, [this] { OpenDay(); });
    DaysMenu->addAction(QStringLiteral("Grafički prikaz dana"), this, [this] { OpenDayView(DBGrid2); });
    DaysMenu->addSeparator();
    DaysMenu->addAction(QStringLiteral("Analiza prekršaja"), this, [this] { OpenAnalysis(DBGrid2); });
    DaysMenu->addAction(QStringLiteral("Vozačev izbornik"), this, [this] { OpenHub(DBGrid2); });

    TotalsMenu = new QMenu(this);
    TotalsMenu->addAction(QStringLiteral("Grafički prikaz dana"), this, [this] { OpenDayView(DBGrid3); });
    OUTIncluded = TotalsMenu->addAction(QStringLiteral("Uključi i \"OUT\" zapise"));
    OUTIncluded->setCheckable(true);
    // The triggered signal comes from the user's choice and not from setChecked, so code that sets
    // the state itself has to call LoadDays. currentFilter reads the new state during the reload.
    connect(OUTIncluded, &QAction::triggered, this, [this] { LoadDays(); });
    TotalsMenu->addSeparator();
    TotalsMenu->addAction(QStringLiteral("Analiza prekršaja"), this, [this] { OpenAnalysis(DBGrid3); });
    TotalsMenu->addAction(QStringLiteral("Vozačev izbornik"), this, [this] { OpenHub(DBGrid3); });

    // A scroll area reports the click in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid would shift the menu by the header height. Grid and menu
    // are captured by value because the parameters are gone when the signal arrives.
    const auto menuOn = [this](QTableWidget *grid, QMenu *menu) {
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, menu](const QPoint &at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    };
    menuOn(DBGrid1, EntriesMenu);
    menuOn(DBGrid2, DaysMenu);
    menuOn(DBGrid3, TotalsMenu);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { OpenEntry(); });
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this] { OpenDay(); });
    connect(DBGrid3, &QTableWidget::cellDoubleClicked, this, [this] { OpenDayView(DBGrid3); });
    // Section 1 is the Datum column in both grids. The order changes by reading the rows again,
    // not by sorting the table widget, which would break the match between grid rows and vector
    // elements.
    for (QTableWidget *grid : {DBGrid2, DBGrid3})
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, grid](int section) {
            if (section == 1)
                ToggleSort(grid);
        });

    // The driver, type and date widgets are not connected to a load, so a changed filter takes
    // effect at the next refresh.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(IspisButton, &QPushButton::clicked, this, [this] { IspisButtonClick(false); });
    connect(TjedniIspis, &QPushButton::clicked, this, [this] { IspisButtonClick(true); });
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
}

// Returns the panel without a parent; the window's layout adopts it. The date fields get their
// values in showEvent, not here.
QWidget *TfrmOverview::buildFilters()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    // Written as a link so that a plain label can be clicked: linkActivated calls Label12Click,
    // which switches the driver list between its two filters.
    Label12 = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:black\">Vozač:</a>"));
    Label12->setToolTip(QStringLiteral("Kliknuti mišom za filter aktivni/svi"));
    connect(Label12, &QLabel::linkActivated, this, [this] { Label12Click(); });
    Vozac = new OwnerDrawComboBox;
    Vozac->setObjectName(QStringLiteral("Vozac"));
    Vozac->setMinimumWidth(240);
    // An entry is one text with several fields: field 1 is drawn, field 2 holds the driver id that
    // SelectedDriverId reads, and a "0" in field 4 draws the name grey. Selection comes first, so
    // a selected inactive driver gets the highlight colour. The "Zanemari" entry has no such
    // fields and is recognised by its whole text.
    Vozac->setEntryPainter(
        [](QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &palette) {
            const bool ignore = entry == QLatin1String("Zanemari");
            if (!selected && ignore)
                painter->fillRect(rect, kCream);
            const bool inactive = !ignore && GetField(entry, 4).trimmed() == QLatin1String("0");
            const QColor color = selected ? palette.color(QPalette::HighlightedText)
                                          : (inactive ? QColor(128, 128, 128) : QColor(Qt::black));
            DrawEntryTexts(painter, rect, GetField(entry, 1), color, QString(), color);
        });
    Tip = new QComboBox;
    Tip->setObjectName(QStringLiteral("Tip"));
    // currentFilter passes the index of this list as the kind, so the order is part of the filter:
    // 0 ignore, 1 manual, 2 card, 3 scanned. These are not the stored type values; a card entry
    // has type 1 but index 2 here.
    Tip->addItem(QStringLiteral("Zanemari"));
    Tip->addItem(manualIcon(), QStringLiteral("Ručni unos"));
    Tip->addItem(cardIcon(), QStringLiteral("Kartica vozača"));
    Tip->addItem(scanIcon(), QStringLiteral("Ručni - skenirano"));
    TvrtkaCaption = new QLabel(QStringLiteral("Tvrtka:"));
    Tvrtka = new QComboBox;
    Tvrtka->addItem(QStringLiteral("Zanemari"));
    TvrtkaCaption->hide();
    Tvrtka->hide();

    UnosCheck = new QCheckBox(QStringLiteral("Unos od"));
    Unos1 = new QDateEdit;
    Unos2 = new QDateEdit;
    DaniCheck = new QCheckBox(QStringLiteral("Dani od"));
    Dani1 = new QDateEdit;
    Dani2 = new QDateEdit;
    for (QDateEdit *e : {Unos1, Unos2, Dani1, Dani2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    }
    OdDo0 = new QCheckBox(QStringLiteral("Od-do bez rubnih odmora!"));
    BitBtn2 = new QPushButton(QStringLiteral("Obnovi"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    grid->addWidget(Label12, 0, 0);
    grid->addWidget(Vozac, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tip:")), 0, 2);
    grid->addWidget(Tip, 0, 3);
    grid->addWidget(TvrtkaCaption, 0, 4);
    grid->addWidget(Tvrtka, 0, 5);
    grid->addWidget(OdDo0, 0, 6, 1, 3);
    grid->addWidget(UnosCheck, 1, 0);
    grid->addWidget(Unos1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("do")), 1, 2);
    grid->addWidget(Unos2, 1, 3);
    grid->addWidget(DaniCheck, 1, 4);
    grid->addWidget(Dani1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("do")), 1, 6);
    grid->addWidget(Dani2, 1, 7);
    grid->addWidget(BitBtn2, 1, 8);
    grid->setColumnStretch(10, 1);
    return panel;
}

QWidget *TfrmOverview::buildTotalsPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(DBGrid3, 1);
    auto *side = new QVBoxLayout;
    GroupBox1 = new QGroupBox(QStringLiteral("Ukupno u popisu:"));
    auto *sums = new QGridLayout(GroupBox1);
    NumStavki = sumLabel(sums, 0, QStringLiteral("Broj stavki u popisu (broj dana):"));
    NumDjel = sumLabel(sums, 1, QStringLiteral("Broj djelatnika u popisu:"));
    ukOdmor = sumLabel(sums, 2, QStringLiteral("Ukupno odmor:"));
    ukSpremnost = sumLabel(sums, 3, QStringLiteral("Ukupno spremnost:"));
    ukRad = sumLabel(sums, 4, QStringLiteral("Ukupno rad:"));
    ukVoznja = sumLabel(sums, 5, QStringLiteral("Ukupno vožnja:"));
    ukNocRad = sumLabel(sums, 6, QStringLiteral("Noćni rad:"));
    ukNocVoznja = sumLabel(sums, 7, QStringLiteral("Noćna vožnja:"));
    ukKm = sumLabel(sums, 8, QStringLiteral("Ukupno km:"));
    kmhprosjek = sumLabel(sums, 9, QStringLiteral("Prosječno km/h:"));
    auto *note = new QLabel(QStringLiteral(
        "*prosječna brzina nije ispravna u slučajevima korištenja digitalnog tahografa i vožnje posade!"));
    note->setWordWrap(true);
    note->setToolTip(QStringLiteral("Digitalni tahograf bilježi ukupno prijeđene kilometre po danima, a ne kilometre "
                                    "koje je pojedini vozač odvozio"));
    sums->addWidget(note, 10, 0, 1, 2);
    side->addWidget(GroupBox1);
    // LoadDays shows this notice while no driver is chosen, and the box with the sums otherwise.
    Limit = new QFrame;
    Limit->setFrameShape(QFrame::StyledPanel);
    auto *limitText = new QLabel(QStringLiteral("Dostupno samo kod pregleda za vozača (brzina obrade)"));
    limitText->setWordWrap(true);
    (new QVBoxLayout(Limit))->addWidget(limitText);
    side->addWidget(Limit);
    side->addStretch();
    layout->addLayout(side);
    return page;
}

void TfrmOverview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Coming back from the taskbar keeps the user's dates, driver and rows; any other showing goes
    // on to reset the periods and reload.
    if (ui::restoredFromMinimized(event))
        return;
    Tvrtka->hide();
    TvrtkaCaption->hide();
    ChangeDateItem->setVisible(CurrentSettings().flag(settings::Setting::Tvrtka_DatumUnosa));
    // One guard spans the three loads below, so an unreachable database gives one message instead
    // of three.
    const OneFailureTold once(this);
    const QDate today = QDate::currentDate();
    // The entry period starts 7 days back and the day period 30 days back. Shown on 31 March, they
    // start on 24 March and 1 March.
    Unos1->setDate(today.addDays(-7));
    Unos2->setDate(today);
    Dani1->setDate(today.addDays(-30));
    Dani2->setDate(today);
    // The drivers come first: SelectTaggedDriver searches the filled list, and both grid loads
    // read the chosen driver through currentFilter.
    LoadDrivers();
    if (tag(this) != 0)
        SelectTaggedDriver();
    LoadEntries();
    LoadDays();
}

// Gives the id from field 2 of the chosen entry, or -1 for "Zanemari" (index 0), for no choice
// (index -1) and for a field that is not a number. Callers take a value of 0 or less as every
// driver.
int TfrmOverview::SelectedDriverId() const
{
    const int index = Vozac->currentIndex();
    if (index <= 0)
        return -1;
    bool ok = false;
    const int id = GetField(Vozac->itemText(index), 2).toInt(&ok);
    return ok ? id : -1;
}

void TfrmOverview::SelectTaggedDriver()
{
    QStringList items;
    for (int i = 0; i < Vozac->count(); ++i)
        items << Vozac->itemText(i);
    // The list searched comes from the combo box itself, with "Zanemari" at 0, so the result is a
    // combo index as it stands, unlike in LoadDrivers. When the id is not listed, the present
    // choice stays.
    const int index = IndexOfFieldText(items, QString::number(tag(this)), 2);
    if (index > 0) {
        Vozac->setCurrentIndex(index);
        TvrtkaCaption->hide();
        Tvrtka->hide();
    }
}

void TfrmOverview::Label12Click()
{
    // Flips between 0 and 1: |0 - 1| = 1 and |1 - 1| = 0. Only the driver list is reloaded; the
    // grids keep their rows until the next refresh.
    DriverFilter = std::abs(DriverFilter - 1);
    LoadDrivers();
}

// The first guard of an action marks the window as busy and clears the told flag. A guard made
// inside it, such as the one in LoadEntries when BitBtn2Click calls it, finds the mark set and
// changes nothing, so the flag lasts through the whole action.
TfrmOverview::OneFailureTold::OneFailureTold(TfrmOverview *w) : window(w), outermost(!w->m_inAction)
{
    if (outermost) {
        window->m_inAction = true;
        window->m_failureTold = false;
    }
}

TfrmOverview::OneFailureTold::~OneFailureTold()
{
    // If an inner guard cleared the mark, the next load of the same action would count as a new
    // one and tell the failure again.
    if (outermost)
        window->m_inAction = false;
}

void TfrmOverview::failed(const QString &message)
{
    if (m_failureTold)
        return;
    // Set before the message is shown, so a further failure that arises meanwhile already counts
    // as told.
    m_failureTold = true;
    ui::showError(message);
}

// Refills the driver list and keeps the choice by id, since positions shift with the filter. After
// a failed read the list holds only "Zanemari", so the filter falls back to every driver.
void TfrmOverview::LoadDrivers()
{
    const OneFailureTold once(this);
    const int selected = SelectedDriverId();
    QStringList items;
    try {
        items = LoadOverviewDrivers(DataModule1->DB, DataModule1->Read, DriverFilter == 1);
    } catch (const fb::Error &e) {
        failed(e.message());
    }
    Vozac->clear();
    Vozac->addItem(QStringLiteral("Zanemari"));
    Vozac->addItems(items);
    // The chosen driver stays chosen while he is listed; otherwise every driver.
    const int index = selected > 0 ? IndexOfFieldText(items, QString::number(selected), 2) : -1;
    // The search ran over the items without "Zanemari", hence the shift by one: item 4 is combo
    // index 5, and not found (-1) becomes 0.
    Vozac->setCurrentIndex(index >= 0 ? index + 1 : 0);
}

// Collects the widget state into one value, so a load works with a fixed filter. Dates are copied
// even when their check box is off; the entryDates and days flags tell whether they count.
OverviewFilter TfrmOverview::currentFilter() const
{
    OverviewFilter f;
    f.driverId = SelectedDriverId();
    f.kind = Tip->currentIndex();
    f.entryDates = UnosCheck->isChecked();
    f.entryFrom = Unos1->date();
    f.entryTo = Unos2->date();
    f.days = DaniCheck->isChecked();
    f.dayFrom = Dani1->date();
    f.dayTo = Dani2->date();
    f.withoutEdgeRests = OdDo0->isChecked();
    // The sort order lives in a dynamic property of the grid. Until ToggleSort first sets it, the
    // property is an invalid QVariant, which reads as 0, so newest first is off.
    f.daysNewestFirst = DBGrid2->property("Tag").toInt() == 1;
    f.totalsNewestFirst = DBGrid3->property("Tag").toInt() == 1;
    f.includeOut = OUTIncluded->isChecked();
    return f;
}

void TfrmOverview::BitBtn2Click()
{
    const OneFailureTold once(this);
    LoadEntries();
    LoadDays();
}

void TfrmOverview::LoadEntries()
{
    if (!DataModule1)
        return;
    const OneFailureTold once(this);
    try {
        m_entries = LoadOverviewEntries(DataModule1->DB, DataModule1->Read, currentFilter());
    } catch (const fb::Error &e) {
        // The old rows belong to an earlier read, so they are dropped instead of standing under
        // the present filter.
        m_entries.clear();
        failed(e.message());
    }
    fillEntries();
}

void TfrmOverview::fillEntries()
{
    // Read before setRowCount, which can move or clear the current row when the list shrinks.
    const int row = DBGrid1->currentRow();
    // Holds back repainting while the cells are replaced; it must be switched on again below or
    // the grid stays frozen.
    DBGrid1->setUpdatesEnabled(false);
    DBGrid1->setRowCount(int(m_entries.size()));
    for (int r = 0; r < int(m_entries.size()); ++r) {
        const OverviewEntry &e = m_entries[std::size_t(r)];
        cell(DBGrid1, r, 0, QString::number(r + 1))->setBackground(kFirstColumn);
        cell(DBGrid1, r, 1, QString::number(e.id), Qt::AlignLeft);
        // The zone is shown only for a card entry that has one, with an explicit plus sign: 2
        // gives "+2", -1 gives "-1" and 0 gives "0".
        QTableWidgetItem *kind =
            cell(DBGrid1, r, 2,
                 e.type == 1 && e.hasZone ? (e.zone > 0 ? QStringLiteral("+") : QString()) + QString::number(e.zone)
                                          : QString());
        if (const QIcon *icon = iconOfKind(e.type, e.subtype))
            kind->setIcon(*icon);
        cell(DBGrid1, r, 3, e.driverName, Qt::AlignLeft)->setBackground(kCream);
        cell(DBGrid1, r, 4, dateTimeText(e.made));
        cell(DBGrid1, r, 5, EntryPeriodText(e.first, e.last));
        cell(DBGrid1, r, 6, FormatAmountZero(QString::number(e.km, 'f', 3)), Qt::AlignRight)->setBackground(kCream);
        cell(DBGrid1, r, 7, hhmm(e.nightFrom) + QStringLiteral(" - ") + hhmm(e.nightTo));
    }
    DBGrid1->setUpdatesEnabled(true);
    restoreRow(DBGrid1, row);
    DBGrid1->resizeColumnsToContents();
}

// Runs two separate reads with the same filter snapshot: the days, then the totals when a driver
// is chosen. A failure in the first does not stop the second, and the guard keeps it to one
// message.
void TfrmOverview::LoadDays()
{
    if (!DataModule1)
        return;
    const OneFailureTold once(this);
    const OverviewFilter filter = currentFilter();
    try {
        m_days = LoadOverviewDays(DataModule1->DB, DataModule1->Read, filter);
    } catch (const fb::Error &e) {
        m_days.clear();
        failed(e.message());
    }
    fillDays();
    PageControl1->setTabText(1, filter.driverId > 0 ? QStringLiteral("Pregled unesenih dana [%1]").arg(m_days.size())
                                                    : QStringLiteral("Pregled unesenih dana"));

    // Cleared before the branch, so a skipped or failed read leaves no totals of an earlier
    // driver. m_totalsLoaded tells such a case from a read that found nothing.
    m_totals.clear();
    m_totalsLoaded = false;
    if (filter.driverId <= 0) {
        Limit->show();
        GroupBox1->hide();
        PageControl1->setTabText(2, QStringLiteral("Pregled po danima ukupno"));
        // Run on the empty vector to remove the rows of the driver chosen before.
        fillTotals();
        return;
    }
    Limit->hide();
    GroupBox1->show();
    try {
        m_totals = LoadOverviewTotals(DataModule1->DB, DataModule1->Read, filter);
        m_totalsLoaded = true;
    } catch (const fb::Error &e) {
        // A database that cannot be reached says so; the guess about an old database is for the read itself.
        failed(e.trouble() != fb::Trouble::None || e.connectionLost()
                   ? e.message()
                   : QStringLiteral("Greška! Možda nemate nadograđenu bazu?!"));
    }
    // After a failed read m_totals is still empty, so the sums are taken over no rows and the tab
    // shows [0].
    m_sums = SumOverviewTotals(m_totals);
    fillTotals();
    fillSums();
    PageControl1->setTabText(2, QStringLiteral("Pregled po danima ukupno [%1]").arg(m_totals.size()));
}

void TfrmOverview::fillDays()
{
    const int row = DBGrid2->currentRow();
    DBGrid2->setUpdatesEnabled(false);
    DBGrid2->setRowCount(int(m_days.size()));
    for (int r = 0; r < int(m_days.size()); ++r) {
        const OverviewDayRow &d = m_days[std::size_t(r)];
        cell(DBGrid2, r, 0, QString::number(r + 1))->setBackground(kFirstColumn);
        cell(DBGrid2, r, 1, dateText(d.date));
        QTableWidgetItem *kind = cell(DBGrid2, r, 2, d.out ? QStringLiteral("OUT") : QString());
        if (d.out) {
            QFont f = kind->font();
            f.setBold(true);
            kind->setFont(f);
        }
        if (const QIcon *icon = iconOfKind(d.type, d.subtype))
            kind->setIcon(*icon);
        cell(DBGrid2, r, 3, d.driverName, Qt::AlignLeft)->setBackground(kCream);
        cell(DBGrid2, r, 4, FormatAmountZero(QString::number(d.km, 'f', 3)), Qt::AlignRight)->setBackground(kCream);
        cell(DBGrid2, r, 5, hhmm(d.m1));
        cell(DBGrid2, r, 6, hhmm(d.m2));
        // The order must follow the captions of columns 7 to 12: n1 lands in column 11, "Noćna
        // vožnja", and n2 in column 12, "Noćni rad".
        const int activities[] = {d.s1, d.s2, d.s3, d.s4, d.n1, d.n2};
        for (int i = 0; i < 6; ++i)
            cell(DBGrid2, r, 7 + i, hhmm(activities[i]))->setBackground(kActivity);
        cell(DBGrid2, r, 13, hhmm(d.total));
        markStatus(cell(DBGrid2, r, 14, DayStatusMark(d.total, d.s3, d.s4)));
        cell(DBGrid2, r, 15, d.vehicleCount > 0 ? VehicleText(d.vehicle, d.vehicleCount) : d.vehicle);
        cell(DBGrid2, r, 16, hhmm(d.nightFrom) + QStringLiteral(" - ") + hhmm(d.nightTo));
        cell(DBGrid2, r, 17, dateTimeText(d.made));
    }
    DBGrid2->setUpdatesEnabled(true);
    restoreRow(DBGrid2, row);
    DBGrid2->resizeColumnsToContents();
}

void TfrmOverview::fillTotals()
{
    const int row = DBGrid3->currentRow();
    DBGrid3->setUpdatesEnabled(false);
    DBGrid3->setRowCount(int(m_totals.size()));
    for (int r = 0; r < int(m_totals.size()); ++r) {
        const OverviewTotalRow &t = m_totals[std::size_t(r)];
        QTableWidgetItem *number = cell(DBGrid3, r, 0, QString::number(r + 1));
        // Totals are in minutes and a day has 1440, so 1440 keeps the normal colour and 1441 turns
        // the row number yellow on red, the same colours markStatus gives "> 24".
        if (t.total > 1440) {
            number->setBackground(QColor(255, 0, 0));
            number->setForeground(QColor(255, 255, 0));
        } else {
            number->setBackground(kFirstColumn);
        }
        cell(DBGrid3, r, 1, dateText(t.date));
        cell(DBGrid3, r, 2, t.driverName, Qt::AlignLeft)->setBackground(kCream);
        cell(DBGrid3, r, 3, FormatAmountZero(QString::number(t.km, 'f', 3)), Qt::AlignRight)->setBackground(kCream);
        cell(DBGrid3, r, 4, hhmm(t.m1));
        cell(DBGrid3, r, 5, hhmm(t.m2));
        // The same six values as in fillDays, but one column further left, 6 to 11, because this
        // grid has no Tip column.
        const int activities[] = {t.s1, t.s2, t.s3, t.s4, t.n1, t.n2};
        for (int i = 0; i < 6; ++i)
            cell(DBGrid3, r, 6 + i, hhmm(activities[i]))->setBackground(kActivity);
        cell(DBGrid3, r, 12, hhmm(t.total));
        markStatus(cell(DBGrid3, r, 13, DayStatusMark(t.total, t.s3, t.s4)));
        // The row's speed is worked out from whole kilometres, 120.4 counting as 120, while
        // fillSums passes the unrounded sum; the two can therefore differ slightly for the same
        // day.
        cell(DBGrid3, r, 14, AverageSpeedText(std::nearbyint(t.km), t.s4, QStringLiteral("--")));
        // Either of the two values being nonzero marks the row, so three records with one of them
        // set read "3  OUT".
        const bool out = t.m100 != 0 || t.m200 != 0;
        cell(DBGrid3, r, 15, QString::number(t.records) + (out ? QStringLiteral("  OUT") : QString()))
            ->setBackground(kCream);
    }
    DBGrid3->setUpdatesEnabled(true);
    restoreRow(DBGrid3, row);
    DBGrid3->resizeColumnsToContents();
}

// Called only when a driver is chosen. Otherwise the labels keep their old texts, but LoadDays has
// hidden their box.
void TfrmOverview::fillSums()
{
    NumStavki->setText(QString::number(m_sums.rows));
    NumDjel->setText(QString::number(m_sums.drivers));
    ukOdmor->setText(hhmm(m_sums.s1));
    ukSpremnost->setText(hhmm(m_sums.s2));
    ukRad->setText(hhmm(m_sums.s3));
    ukVoznja->setText(hhmm(m_sums.s4));
    // The side panel lists night work before night driving, the reverse of the grid columns, so n2
    // comes before n1 here.
    ukNocRad->setText(hhmm(m_sums.n2));
    ukNocVoznja->setText(hhmm(m_sums.n1));
    ukKm->setText(FormatAmount(QString::number(m_sums.km, 'f', 3)));
    kmhprosjek->setText(AverageSpeedText(m_sums.km, m_sums.s4, QStringLiteral("---")));
}

// Flips the grid's order flag between 0 and 1. LoadDays then rereads both day grids, though only
// the clicked one changes its order.
void TfrmOverview::ToggleSort(QTableWidget *grid)
{
    grid->setProperty("Tag", std::abs(grid->property("Tag").toInt() - 1));
    LoadDays();
}

// Finds the driver behind the current row in the vector that fills the given grid; a grid other
// than the first two is taken to be DBGrid3. Gives -1 when no row is current or the row lies
// beyond the vector.
int TfrmOverview::rowDriver(QTableWidget *grid) const
{
    const int r = grid->currentRow();
    if (r < 0)
        return -1;
    if (grid == DBGrid1)
        return r < int(m_entries.size()) ? m_entries[std::size_t(r)].driverId : -1;
    if (grid == DBGrid2)
        return r < int(m_days.size()) ? m_days[std::size_t(r)].driverId : -1;
    return r < int(m_totals.size()) ? m_totals[std::size_t(r)].driverId : -1;
}

// Only the two day grids have a date per row. An entry covers a period, so DBGrid1 gives an
// invalid date, which OpenDayView turns away.
QDate TfrmOverview::rowDate(QTableWidget *grid) const
{
    const int r = grid->currentRow();
    if (grid == DBGrid2 && r >= 0 && r < int(m_days.size()))
        return m_days[std::size_t(r)].date;
    if (grid == DBGrid3 && r >= 0 && r < int(m_totals.size()))
        return m_totals[std::size_t(r)].date;
    return QDate();
}

int TfrmOverview::BuildReportLines(int driverId, int mode, QDate first, QDate last, QStringList &lines, QString &totals)
{
    // The reports:: prefix is needed: inside the class the bare name would find this method
    // itself. The mode is cast without a check, so the caller must pass a valid OverviewMode
    // value. The line options are read from the settings at each call.
    return reports::BuildReportLines(DataModule1->DB, DataModule1->Read, driverId, OverviewMode(mode), first, last,
                                     OverviewLineOptionsFrom(CurrentSettings()), lines, totals);
}

// --- Openers ------------------------------------------------------------------------------------

namespace {

// Opens the entry in a window of its own that deletes itself on closing, so the returned pointer
// must not be kept past that. The day id is -1 where the callers have no particular day to open.
TfrmRucniUnos *openManualEntry(QWidget *owner, int entryId, int dayId)
{
    auto *entry = new TfrmRucniUnos(owner);
    entry->setAttribute(Qt::WA_DeleteOnClose, true);
    entry->OpenEntry(entryId, dayId);
    showModeless(entry);
    return entry;
}

} // namespace

void TfrmOverview::OpenEntry()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= int(m_entries.size()))
        return;
    // Copied, because the dialogs below can let a change notice reload m_entries, which would
    // leave a reference dangling.
    const OverviewEntry e = m_entries[std::size_t(r)];
    try {
        if (e.type == 1) {
            // Uses the shared selector when there is one. Otherwise own holds a temporary one that
            // is destroyed on leaving this block, and picker merely points to whichever is in use.
            std::unique_ptr<TSelectorForm> own;
            TSelectorForm *picker = SelectorForm;
            if (!picker) {
                own = std::make_unique<TSelectorForm>(this);
                picker = own.get();
            }
            picker->setWindowTitle(QStringLiteral("Odaberite datum za pregled"));
            // The shared form keeps what its last user set, so the fields this list depends on are
            // all set again before it is run.
            picker->Mode = 1;
            picker->DrawStyle = 1;
            picker->KeyField = 1;
            picker->FilterFieldDefault = -1;
            picker->ItemsSql.clear(); // no days must not fall back to another list
            picker->Items = EntryDayChoices(DataModule1->DB, DataModule1->Read, e.id);
            int day = -1;
            if (picker->exec() == QDialog::Accepted && picker->ListSelect->currentItem())
                day = GetField(picker->ListSelect->currentItem()->text(), 1).toInt();
            // The day stays -1 when the selection is cancelled or empty, and a field that is not a
            // number reads as 0, so all of these end in the same message.
            if (day <= 0) {
                ui::showMessage(QStringLiteral("Pogrešan datum?!"));
                return;
            }
            if (frmARucniUnos && frmARucniUnos->ShowDay(day) == QDialog::Accepted)
                LoadEntries();
            return;
        }
        if (e.type == 0 && e.subtype == 1) {
            bool more = false;
            // A scanned entry is opened on its one day. When the call sets more, the user is sent
            // to the list of days instead; when it finds no day, -1 is passed on.
            const int day = SingleDayOfEntry(DataModule1->DB, DataModule1->Read, e.id, &more);
            if (more) {
                ui::showMessage(QStringLiteral("Omogućen isključivo pregled po danima - radi se o unosu skeniranog "
                                               "\"noćnog dvodnevnog\" listića!"));
                return;
            }
            openManualEntry(this, e.id, day > 0 ? day : -1);
            return;
        }
        if (e.type == 0)
            openManualEntry(this, e.id, -1);
    } catch (const fb::Error &err) {
        ui::showError(err.message());
    }
}

void TfrmOverview::OpenDay()
{
    const int r = DBGrid2->currentRow();
    if (r < 0 || r >= int(m_days.size()))
        return;
    // A copy again, since ShowDay runs as a dialog and m_days may be reloaded while it is open.
    const OverviewDayRow d = m_days[std::size_t(r)];
    if (d.type == 1) {
        if (d.dayId == -1) {
            ui::showMessage(QStringLiteral("Pogrešan datum?!"));
            return;
        }
        if (frmARucniUnos && frmARucniUnos->ShowDay(d.dayId) == QDialog::Accepted)
            LoadDays();
        return;
    }
    // A scanned entry opens on the day of this row, while a plain manual one gets -1 and opens as
    // an entry.
    if (d.type == 0)
        openManualEntry(this, d.entryId, d.subtype == 1 ? d.dayId : -1);
}

void TfrmOverview::OpenDayView(QTableWidget *grid)
{
    // Both are needed: without a current row the driver is -1, and a row can lack a valid date.
    const int driver = rowDriver(grid);
    const QDate date = rowDate(grid);
    if (driver < 0 || !date.isValid())
        return;
    auto *view = new TDayForm(this);
    view->setAttribute(Qt::WA_DeleteOnClose, true);
    view->SetDay(driver, text::dayNumber(date));
    showModeless(view);
}

void TfrmOverview::OpenAnalysis(QTableWidget *grid)
{
    const int driver = rowDriver(grid);
    if (driver < 0)
        return;
    OpenAnalysisForDriver(driver);
}

void TfrmOverview::OpenHub(QTableWidget *grid)
{
    const int driver = rowDriver(grid);
    if (driver < 0 || !VozacEvidencija)
        return;
    VozacEvidencija->ShowDriver(driver);
}

// --- Changes ------------------------------------------------------------------------------------

void TfrmOverview::DeleteEntry()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= int(m_entries.size()))
        return;
    // The question comes before anything is touched; any answer but yes leaves the entry as it is.
    if (!ui::askYesNo(QStringLiteral("Jeste li sigurni da želite obrisati označeni unos? Svi podaci će biti "
                                     "nepovratno obrisani!")))
        return;
    const OverviewChangeResult result = DeleteOverviewEntry(*DataModule1, m_entries[std::size_t(r)].id);
    if (!result.ok) {
        ui::showError(result.message);
        return;
    }
    // An open overview reloads on the change notice; a hidden one does it here.
    if (!isVisible())
        BitBtn2Click();
}

void TfrmOverview::ChangeEntryDate()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= int(m_entries.size()))
        return;
    // Checked here as well as in showEvent, because the setting can change while the window stays
    // open with the menu item still visible.
    if (!CurrentSettings().flag(settings::Setting::Tvrtka_DatumUnosa))
        return;
    // Copied before the dialog runs, so the id and the old time stay those of the entry the user
    // picked even if the list is reloaded meanwhile.
    const OverviewEntry e = m_entries[std::size_t(r)];
    TizborDatum own(this);
    // Binds to the shared dialog when it exists and to the local one otherwise; both live until
    // the method returns.
    TizborDatum &dialog = izborDatum ? *izborDatum : own;
    const QDate chosen =
        dialog.Ask(QStringLiteral("Datum unosa u sustav"),
                   QStringLiteral("Odredite datum unosa (aktualno ") + dateTimeText(e.made) + QStringLiteral(")"),
                   QStringLiteral("Odredi"), QDate::currentDate());
    // An invalid date means that none was chosen, and nothing is written.
    if (!chosen.isValid())
        return;
    // The prefix picks the free function over this method of the same name. It gets the old entry
    // time along with the new date.
    const OverviewChangeResult result = reports::ChangeEntryDate(*DataModule1, e.id, e.made, chosen);
    if (!result.ok)
        ui::showError(result.message);
}
