/*
 * Shows a modeless window that lists drivers and vehicles with their newest and oldest data, and
 * flags those for which an entry is due. Refresh loads the rows into m_rows, writes one table row
 * for each, fills the totals and ends with ApplyFilter, which hides rows instead of removing them.
 * Table row i therefore stays m_rows[i], and the commands on the selected row rely on that.
 * ApplyView switches between a basic and a detailed set of columns. While the window is visible,
 * change notifications reload it.
 */
#include "shell/ui/unosControl.h"

#include "platform/fb/fbError.h"
#include "platform/ini/iniFile.h"
#include "platform/ui/prompts.h"
#include "registers/ui/evidencijaVozac.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "shell/ui/recordOpeners.h"
#include "shell/ui/windowOpening.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TUnosControlForm *UnosControlForm = nullptr;

namespace {

// The order must match the header labels given in the constructor; ColumnCount stays last, so that
// it equals the number of columns.
enum Column {
    TypeColumn,
    NameColumn,
    NewestColumn,
    DaysColumn,
    SignalColumn,
    OldestColumn,
    CountColumn,
    LimitColumn,
    DeltaColumn,
    ColumnCount
};
const QString dateTime = QStringLiteral("dd.MM.yyyy. HH:mm");
// Serves as both object name and settings section, so changing it makes the saved view choice
// unreachable.
const QString sectionName = QStringLiteral("UnosControlForm");

// Stores the value as a number, not as text, and aligns it right.
QTableWidgetItem *numberItem(qint64 value)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TUnosControlForm::TUnosControlForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(sectionName);
    setWindowTitle(QStringLiteral("Unos u evidenciju - pregled podataka i signalizacija potrebnih unosa"));
    // The date is asked for at each Refresh, so a window left open past midnight counts its days
    // from the new date.
    m_today = [] { return QDate::currentDate(); };
    // A missing setting, like a negative one, gives 0, the basic view.
    m_view = qMax(0, ini::IniFile(SettingsFilePath()).ReadInteger(sectionName, QStringLiteral("Prikaz"), 0));

    NxComboBox1 = new QComboBox(this);
    NxComboBox1->setObjectName(QStringLiteral("NxComboBox1"));
    // The position in this box is itself the filter number passed to downloads::Visible, so the
    // entries must keep the order of FilterNames.
    NxComboBox1->addItems(downloads::FilterNames());
    NxPanel1 = new QPushButton(this);
    NxPanel1->setObjectName(QStringLiteral("NxPanel1"));
    PanelVisible = new QLabel(this);
    PanelVisible->setObjectName(QStringLiteral("PanelVisible"));
    timecaption = new QLabel(this);
    timecaption->setObjectName(QStringLiteral("timecaption"));
    auto *top = new QHBoxLayout;
    top->addWidget(NxComboBox1);
    top->addWidget(PanelVisible, 1);
    top->addWidget(NxPanel1);

    NG1 = new QTableWidget(0, ColumnCount, this);
    NG1->setObjectName(QStringLiteral("NG1"));
    NG1->setHorizontalHeaderLabels({QStringLiteral("Tip"), QStringLiteral("Vozač ili vozilo"),
                                    QStringLiteral("Najnoviji"), QStringLiteral("(dana)"), QStringLiteral("?"),
                                    QStringLiteral("Najstariji"), QStringLiteral("Stavki"), QStringLiteral("Granični"),
                                    QStringLiteral("Delta")});
    NG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NG1->setSelectionBehavior(QAbstractItemView::SelectRows);
    NG1->verticalHeader()->hide();
    NG1->setColumnWidth(TypeColumn, 40);
    NG1->setColumnWidth(NameColumn, 170);
    NG1->setColumnWidth(NewestColumn, 120);
    NG1->setColumnWidth(DaysColumn, 50);
    NG1->setColumnWidth(SignalColumn, 30);
    NG1->setColumnWidth(OldestColumn, 120);
    NG1->setColumnWidth(CountColumn, 60);
    NG1->setColumnWidth(LimitColumn, 85);
    NG1->setColumnWidth(DeltaColumn, 50);

    auto *totals = new QGridLayout;
    // Places a value label and puts its caption in the column to its left, which is why values sit
    // in columns 1, 3 and 5. An empty caption adds no label; in the two rows of expired counts,
    // the first caption speaks for the whole row.
    const auto total = [this, totals](const char *name, int row, int column, const QString &caption) {
        if (!caption.isEmpty())
            totals->addWidget(new QLabel(caption, this), row, column - 1);
        auto *value = new QLabel(this);
        value->setObjectName(QLatin1String(name));
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(36);
        totals->addWidget(value, row, column);
        return value;
    };
    ukAll = total("ukAll", 0, 1, QStringLiteral("Ukupno stavki:"));
    ukVozaca = total("ukVozaca", 0, 3, QStringLiteral("Ukupno vozača:"));
    ukVozila = total("ukVozila", 0, 5, QStringLiteral("Ukupno vozila:"));
    aktAll = total("aktAll", 1, 1, QStringLiteral("Aktivnih stavki:"));
    aktVozaca = total("aktVozaca", 1, 3, QStringLiteral("Aktivnih vozača:"));
    aktVozila = total("aktVozila", 1, 5, QStringLiteral("Aktivno vozila:"));
    istekAll = total("istekAll", 2, 1, QStringLiteral("Isteklih:"));
    istekVozaca = total("istekVozaca", 2, 3, QString());
    istekVozila = total("istekVozila", 2, 5, QString());
    aktAllIstek = total("aktAllIstek", 3, 1, QStringLiteral("Isteklih:"));
    aktVozacaIstek = total("aktVozacaIstek", 3, 3, QString());
    aktVozilaIstek = total("aktVozilaIstek", 3, 5, QString());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(NG1, 1);
    layout->addLayout(totals);
    layout->addWidget(timecaption);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Podaci o vozaču/vozilu")), &QAction::triggered, this,
            [this] { PodaciClick(); });
    QAction *hub = PopupMenu1->addAction(QStringLiteral("Vozačev izbornik"));
    PopupMenu1->setDefaultAction(hub);
    // The two flags of OpenRelated say which kinds of row the command serves: this one acts on
    // drivers only, the next on vehicles only. On a row of the other kind they do nothing.
    connect(hub, &QAction::triggered, this, [this] { OpenRelated(true, false); });
    connect(PopupMenu1->addAction(QStringLiteral("Korištenje vozila")), &QAction::triggered, this,
            [this] { OpenRelated(false, true); });
    NG1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is relative to the viewport, not to the table, so
    // it is mapped from the viewport; otherwise the menu would be off by the height of the header.
    connect(NG1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(NG1->viewport()->mapToGlobal(pos)); });
    // With both flags set, a double click opens whatever fits the kind of row.
    connect(NG1, &QTableWidget::cellDoubleClicked, this, [this] { OpenRelated(true, true); });
    // Choosing a filter works on the rows already loaded and reads nothing from the database.
    connect(NxComboBox1, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    connect(NxPanel1, &QPushButton::clicked, this, [this] {
        // Swaps 0 and 1.
        m_view = 1 - m_view;
        ApplyView();
    });
    // A hidden window ignores changes, since ShowFiltered reloads before it shows the window.
    const auto reloadWhenShown = [this] {
        if (isVisible())
            Refresh();
    };
    connect(&changes(), &ChangeNotifier::driverRecordsChanged, this, reloadWhenShown);
    connect(&changes(), &ChangeNotifier::driversChanged, this, reloadWhenShown);
    connect(&changes(), &ChangeNotifier::vehiclesChanged, this, reloadWhenShown);
    connect(&changes(), &ChangeNotifier::settingsSaved, this, reloadWhenShown);
    // Needs the table and the view button, so it runs once both have been built.
    ApplyView();
}

// The view choice is written back when the window is destroyed, not at each switch.
TUnosControlForm::~TUnosControlForm()
{
    ini::IniFile file(SettingsFilePath());
    file.WriteInteger(sectionName, QStringLiteral("Prikaz"), m_view);
    file.save();
}

void TUnosControlForm::ShowFiltered(int filterEntry)
{
    {
        // Without the blocker, setting the entry would run ApplyFilter on the old rows; Refresh
        // applies the new filter itself once the rows are loaded.
        const QSignalBlocker block(NxComboBox1);
        NxComboBox1->setCurrentIndex(filterEntry);
    }
    Refresh();
    if (isVisible()) {
        bringToFront(this);
    } else {
        showModeless(this);
        // Runs after the window is shown, so the width belonging to the current view is the one
        // set last.
        ApplyView();
    }
}

// Rebuilds the table from the database. The rows are cleared first, so with no database or after a
// failed load the table ends up empty instead of showing outdated data.
void TUnosControlForm::Refresh()
{
    QElapsedTimer timer;
    timer.start();
    m_rows.clear();
    if (DataModule1) {
        try {
            m_rows = downloads::Load(*DataModule1, downloads::LimitsFrom(CurrentSettings()), m_today());
        } catch (const fb::Error &e) {
            ui::showError(e.message());
        }
    }
    const qint64 loaded = timer.elapsed();
    // Table and m_rows get the same length and order. Sorting the table widget itself would break
    // that link, and selectedRow would return the wrong entry.
    NG1->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const downloads::Row &r = m_rows.at(i);
        auto *type = new QTableWidgetItem(r.driver ? QStringLiteral("V") : QStringLiteral("K"));
        type->setToolTip(r.driver ? QStringLiteral("Vozač") : QStringLiteral("Vozilo"));
        type->setTextAlignment(Qt::AlignCenter);
        // A grey type cell marks a driver or vehicle that is not active.
        if (!r.active)
            type->setBackground(QColor(0xc0, 0xc0, 0xc0));
        // The table owns its items, and setItem deletes the one it replaces, so repeated refreshes
        // do not pile up items.
        NG1->setItem(i, TypeColumn, type);
        auto *name = new QTableWidgetItem(r.name);
        name->setToolTip(r.hint());
        NG1->setItem(i, NameColumn, name);
        // An entry without a valid date gets an empty cell, as toString then returns an empty
        // text.
        NG1->setItem(i, NewestColumn, new QTableWidgetItem(r.newest.toString(dateTime)));
        NG1->setItem(i, DaysColumn, numberItem(r.daysSince));
        auto *signal = new QTableWidgetItem(r.signalled ? QStringLiteral("!") : QStringLiteral("✔"));
        signal->setTextAlignment(Qt::AlignCenter);
        signal->setForeground(r.signalled ? QColor(Qt::red) : QColor(Qt::darkGreen));
        NG1->setItem(i, SignalColumn, signal);
        NG1->setItem(i, OldestColumn, new QTableWidgetItem(r.oldest.toString(dateTime)));
        NG1->setItem(i, CountColumn, numberItem(r.intervals));
        NG1->setItem(i, LimitColumn, new QTableWidgetItem(r.limit.toString(QStringLiteral("dd.MM.yyyy."))));
        QTableWidgetItem *delta = numberItem(r.delta);
        // The same flag that sets the red "!" also colours the delta, so the two cells agree.
        if (r.signalled) {
            delta->setBackground(Qt::red);
            delta->setForeground(Qt::yellow);
        }
        NG1->setItem(i, DeltaColumn, delta);
    }
    // The totals are counted over all loaded rows, so the chosen filter does not change them; only
    // the text in PanelVisible follows the filter.
    const downloads::Totals t = downloads::Count(m_rows);
    const auto put = [](QLabel *label, int value) { label->setText(QString::number(value)); };
    put(ukAll, t.all);
    put(ukVozaca, t.drivers);
    put(ukVozila, t.vehicles);
    put(aktAll, t.active);
    put(aktVozaca, t.activeDrivers);
    put(aktVozila, t.activeVehicles);
    put(istekAll, t.signalled);
    put(istekVozaca, t.signalledDrivers);
    put(istekVozila, t.signalledVehicles);
    put(aktAllIstek, t.activeSignalled);
    put(aktVozacaIstek, t.activeSignalledDrivers);
    put(aktVozilaIstek, t.activeSignalledVehicles);
    const qint64 analysed = timer.elapsed();
    ApplyFilter();
    // Shows the time of each stage in milliseconds, as differences of one running timer: readings
    // of 40, 55 and 60 give DB=40, Analyze=15 and Filter,sort=5.
    timecaption->setText(QStringLiteral("DB=%1   Analyze=%2   Filter,sort=%3")
                             .arg(loaded)
                             .arg(analysed - loaded)
                             .arg(timer.elapsed() - analysed));
}

// Sets the hidden state of every row anew, so rows hidden by an earlier filter come back when they
// match.
void TUnosControlForm::ApplyFilter()
{
    const int filter = NxComboBox1->currentIndex();
    for (int i = 0; i < m_rows.size(); ++i)
        NG1->setRowHidden(i, !downloads::Visible(m_rows.at(i), filter));
    PanelVisible->setText(downloads::VisibleCountText(m_rows, filter));
}

void TUnosControlForm::ApplyView()
{
    const bool detailed = m_view == 1;
    for (int column : {OldestColumn, CountColumn, LimitColumn, DeltaColumn})
        NG1->setColumnHidden(column, !detailed);
    NxPanel1->setText(detailed ? QStringLiteral("Osnovni pregled") : QStringLiteral("Opširni pregled"));
    // The basic columns add up to 410 pixels and fit in 480; the four detailed ones add 315,
    // making 725, which fits in 760. Changing a column width may call for changing these too. The
    // height stays as the user left it.
    resize(detailed ? 760 : 480, height());
}

// Returns the entry for the selected table row, or null unless exactly one row is selected. The
// pointer leads into m_rows and is valid only until the next Refresh, so it must not be kept.
const downloads::Row *TUnosControlForm::selectedRow() const
{
    const QModelIndexList rows = NG1->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return nullptr;
    const int row = rows.first().row();
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

// Opens the window that goes with the selected row, if the flags allow its kind. Ids below 1 are
// ignored.
void TUnosControlForm::OpenRelated(bool driverMenu, bool vehicleMenu)
{
    const downloads::Row *r = selectedRow();
    if (!r || r->id < 1)
        return;
    if (r->driver && driverMenu) {
        if (VozacEvidencija)
            VozacEvidencija->ShowDriver(r->id);
    } else if (!r->driver && vehicleMenu) {
        // The date passed lies one month before the newest data. QDate shortens the day where
        // needed: 31.03.2024 becomes 29.02.2024.
        ShowVehicleStatistics(r->id, -1, r->newest.date().addMonths(-1));
    }
}

void TUnosControlForm::PodaciClick()
{
    // The editor may cause a Refresh that replaces m_rows, so the entry must not be used after the
    // editor call.
    const downloads::Row *r = selectedRow();
    if (!r || r->id < 1)
        return;
    // A save says so on the change notifier, which refreshes the list.
    if (r->driver)
        EditDriver(r->id);
    else
        EditVehicle(r->id);
}
