/*
 * Runs a window of three steps: choose a driver, see a summary of his records, open one of the
 * views of them; from step 2 on, a further tab makes and lists his VIRKO export files. The methods
 * share m_step and m_driver, and ShowStep turns the two into what is shown: it loads the list or
 * the summary, shows the tabs that belong to the step and places the focus. Whoever opens or moves
 * the window therefore sets the step and driver first and then lets ShowStep run, directly or
 * through showEvent. The summary load also refills the export list, and from both a period for the
 * next export is proposed. While the window is visible, change notifications run the same loads
 * again, and a failed read leaves what was shown before.
 */
#include "registers/ui/evidencijaVozac.h"
#include "platform/ui/windowShow.h"
#include "reports/ui/formaDijagram.h"
#include "reports/ui/formaStatistika.h"

#include "analysis/ui/analysisOpener.h"

#include "platform/fb/fbError.h"
#include "platform/ini/iniFile.h"
#include "platform/ui/desktopOpen.h"
#include "platform/ui/prompts.h"
#include "registers/core/driverHub.h"
#include "registers/core/virkoExport.h"
#include "reports/ui/djelatnikRazdobljeForma.h"
#include "reports/ui/formaKalendar.h"
#include "reports/ui/frmOverview.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

TVozacEvidencija *VozacEvidencija = nullptr;

namespace {

// Serves both as the window's object name and as the settings section of the filter flag, so
// changing it loses the stored filter.
const QString sectionName = QStringLiteral("VozacEvidencija");
const QString filterKey = QStringLiteral("FFilterOn");
// Columns of NG from left to right, in the same order as its header labels; ColumnCount sizes the
// table and has to stay last.
enum FileColumn { PeriodColumn, MadeColumn, FileColumn, SentColumn, ColumnCount };

// Makes an empty label for a value that is loaded later. Its text can be selected with the mouse,
// so an OIB or a card number can be copied.
QLabel *valueLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Runs fn on a double click of the label.
void onDoubleClick(QLabel *label, std::function<void()> fn)
{
    // A label has no double click signal, so an event filter watches for it. The class needs no
    // Q_OBJECT, as it only overrides a virtual and has no signals or slots of its own.
    struct Filter : QObject {
        std::function<void()> fn;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonDblClick)
                fn();
            // The event is not consumed, so the label still handles it, for instance to select its
            // text.
            return false;
        }
    };
    // The label owns the filter, so fn and whatever it captured last as long as the label and go
    // with it.
    auto *filter = new Filter;
    filter->setParent(label);
    filter->fn = std::move(fn);
    label->installEventFilter(filter);
}

} // namespace

// Builds and connects the widgets but reads no driver data; the list and the summary are filled
// when the window is shown.
TVozacEvidencija::TVozacEvidencija(QWidget *parent) : QDialog(parent)
{
    setObjectName(sectionName);
    setWindowTitle(QStringLiteral("Evidencija za mobilnog radnika"));
    // Exports are written to this folder beside the program, and selectedFilePath looks for them
    // in the same place.
    m_virkoFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("VIRKO"));
    // The period proposal and the export take the time from this one function, so replacing it
    // changes the time for both.
    m_clock = [] { return QDateTime::currentDateTime(); };
    {
        const ini::IniFile file(SettingsFilePath());
        // Until the flag is first set, the list shows only active drivers.
        m_filter = file.ReadInteger(sectionName, filterKey, 1) == 0 ? 0 : 1;
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // Step 1: the driver list.
    Tab1 = new QWidget;
    Tab1->setObjectName(QStringLiteral("Tab1"));
    auto *group1 = new QGroupBox(QStringLiteral("Djelatnik: "), Tab1);
    Vozac = new QListWidget(group1);
    Vozac->setObjectName(QStringLiteral("Vozac"));
    FilterLabel = valueLabel("FilterLabel", group1);
    FilterStatus = valueLabel("FilterStatus", group1);
    FilterLabel->setStyleSheet(QStringLiteral("color: #008080; font-weight: bold;"));
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(FilterLabel);
    filterRow->addStretch();
    filterRow->addWidget(FilterStatus);
    auto *g1 = new QVBoxLayout(group1);
    g1->addWidget(Vozac);
    g1->addLayout(filterRow);
    (new QVBoxLayout(Tab1))->addWidget(group1);
    auto *listMenu = new QMenu(this);
    connect(listMenu->addAction(QStringLiteral("Filter - svi s aktivnostima")), &QAction::triggered, this,
            [this] { setFilter(0); });
    connect(listMenu->addAction(QStringLiteral("Filter - samo aktivni")), &QAction::triggered, this,
            [this] { setFilter(1); });
    Vozac->setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view reports the menu position in the coordinates of its viewport, so it is mapped
    // through the viewport and not through the list itself.
    connect(Vozac, &QWidget::customContextMenuRequested, this,
            [this, listMenu](const QPoint &pos) { listMenu->popup(Vozac->viewport()->mapToGlobal(pos)); });
    connect(Vozac, &QListWidget::itemDoubleClicked, this, [this] { BitBtn2Click(); });
    Vozac->installEventFilter(this); // Enter goes forward like a double click
    // This label switches the filter on a single click, handled in eventFilter; FilterStatus
    // beside it needs a double click.
    FilterLabel->installEventFilter(this);
    onDoubleClick(FilterStatus, [this] { setFilter(m_filter == 0 ? 1 : 0); });

    // Step 2: the summary.
    Tab2 = new QWidget;
    Tab2->setObjectName(QStringLiteral("Tab2"));
    auto *group2 = new QGroupBox(QStringLiteral("Podaci u evidenciji: "), Tab2);
    auto *form = new QFormLayout(group2);
    VIme = valueLabel("VIme", group2);
    VDatumi = valueLabel("VDatumi", group2);
    VZadnja = valueLabel("VZadnja", group2);
    VUNos = valueLabel("VUNos", group2);
    VUNos->setToolTip(QStringLiteral("Unos s digitalne kartice vozača"));
    VUnos2 = valueLabel("VUnos2", group2);
    VUnos2->setToolTip(QStringLiteral("Ručni unos podataka"));
    VUkUnosi = valueLabel("VUkUnosi", group2);
    VOIB = valueLabel("VOIB", group2);
    VKartica = valueLabel("VKartica", group2);
    VTvrtka = valueLabel("VTvrtka", group2);
    VID = valueLabel("VID", group2);
    // The warning mark has a fixed text; LoadDriverSummary only shows or hides it, depending on
    // whether a company was found for the driver.
    TvrtkaGreska = valueLabel("TvrtkaGreska", group2);
    TvrtkaGreska->setText(QStringLiteral("!!"));
    TvrtkaGreska->setStyleSheet(QStringLiteral("background: red; color: yellow; font-weight: bold;"));
    TvrtkaGreska->setToolTip(QStringLiteral(
        "Podaci o tvrtki uz vozača nisu definirani (ako nije uneseno koriste se podaci iz postavki programa - ako "
        "ni tamo nije definirano vidite ovu poruku!)"));
    const auto icon = [group2](const char *name, QStyle::StandardPixmap picture, const QString &hint) {
        auto *label = new QLabel(group2);
        label->setObjectName(QLatin1String(name));
        label->setPixmap(group2->style()->standardIcon(picture).pixmap(16, 16));
        label->setToolTip(hint);
        return label;
    };
    auto *lastEntries = new QHBoxLayout;
    lastEntries->addWidget(icon("autoSlika", QStyle::SP_DriveHDIcon, VUNos->toolTip()));
    lastEntries->addWidget(VUNos);
    lastEntries->addSpacing(20);
    lastEntries->addWidget(icon("rucnoSlika", QStyle::SP_FileDialogDetailedView, VUnos2->toolTip()));
    lastEntries->addWidget(VUnos2);
    lastEntries->addStretch();
    auto *company = new QHBoxLayout;
    company->addWidget(VTvrtka);
    company->addWidget(TvrtkaGreska);
    company->addStretch();
    form->addRow(QStringLiteral("Djelatnik/vozač:"), VIme);
    form->addRow(QStringLiteral("Datumi od-do:"), VDatumi);
    form->addRow(QStringLiteral("Zadnja aktivnost:"), VZadnja);
    form->addRow(QStringLiteral("Zadnji unos:"), lastEntries);
    form->addRow(QStringLiteral("Ukupno unosa:"), VUkUnosi);
    form->addRow(QStringLiteral("OIB:"), VOIB);
    form->addRow(QStringLiteral("Kartica:"), VKartica);
    form->addRow(QStringLiteral("Tvrtka:"), company);
    form->addRow(QStringLiteral("ID:"), VID);
    (new QVBoxLayout(Tab2))->addWidget(group2);

    // Step 3: the views.
    Tab3 = new QWidget;
    Tab3->setObjectName(QStringLiteral("Tab3"));
    auto *views = new QVBoxLayout(Tab3);
    BitBtn3 = button("BitBtn3", QStringLiteral("Kalendarski pregled aktivnosti"), Tab3);
    BitBtn5 = button("BitBtn5", QStringLiteral("Dnevni grafovi za razdoblje"), Tab3);
    BitBtn6 = button("BitBtn6", QStringLiteral("Tablično po danima"), Tab3);
    BitBtn7 = button("BitBtn7", QStringLiteral("Analiza aktivnosti i prekršaji"), Tab3);
    BitBtn8 = button("BitBtn8", QStringLiteral("Dijagram aktivnosti  po danima"), Tab3);
    BitBtn9 = button("BitBtn9", QStringLiteral("Statistika"), Tab3);
    for (QPushButton *b : {BitBtn3, BitBtn5, BitBtn6, BitBtn7, BitBtn8, BitBtn9})
        views->addWidget(b);
    views->addStretch();
    // The view gets the driver before it is shown, so it opens on him. The pointer is tested
    // because the view's window may not exist; the click then does nothing. The buttons for the
    // periods, the diagram and the statistics work the same way.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (CalendarForm) {
            CalendarForm->SetDriver(m_driver);
            showModeless(CalendarForm);
        }
    });
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        if (RazdobljeForm) {
            RazdobljeForm->SetDriver(m_driver);
            showModeless(RazdobljeForm);
        }
    });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { openOverview(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { OpenAnalysisForDriver(m_driver); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] {
        if (DiagramForm) {
            DiagramForm->SetDriver(m_driver);
            showModeless(DiagramForm);
        }
    });
    connect(BitBtn9, &QPushButton::clicked, this, [this] {
        if (StatistikaForm) {
            StatistikaForm->SetDriver(m_driver);
            showModeless(StatistikaForm);
        }
    });

    // The VIRKO tab.
    VIRKOTab = new QWidget;
    VIRKOTab->setObjectName(QStringLiteral("VIRKOTab"));
    auto *label7 = new QLabel(
        QStringLiteral("Izrada XML datoteke s aktivnostima vozača evidentiranim analognim tahografom (tahografski "
                       "listići i ručni unosi) za prijenos u sustav VIRKO."),
        VIRKOTab);
    label7->setWordWrap(true);
    VIRKOOd = new QDateEdit(VIRKOTab);
    VIRKOOd->setObjectName(QStringLiteral("VIRKOOd"));
    VIRKOdo = new QDateEdit(VIRKOTab);
    VIRKOdo->setObjectName(QStringLiteral("VIRKOdo"));
    for (QDateEdit *e : {VIRKOOd, VIRKOdo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    }
    BitBtn27 = button("BitBtn27", QStringLiteral("Generiraj"), VIRKOTab);
    auto *label12 = new QLabel(QStringLiteral("Datum od:"), VIRKOTab);
    auto *label14 =
        new QLabel(QStringLiteral("Početni i završni datum korištenja analognog tahografa u evidenciji:"), VIRKOTab);
    ADatumi = valueLabel("ADatumi", VIRKOTab);
    ADatumi->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *period = new QHBoxLayout;
    period->addWidget(label12);
    period->addWidget(VIRKOOd);
    period->addWidget(new QLabel(QStringLiteral("do:"), VIRKOTab));
    period->addWidget(VIRKOdo);
    period->addWidget(BitBtn27);
    period->addStretch();
    NG = new QTableWidget(0, ColumnCount, VIRKOTab);
    NG->setObjectName(QStringLiteral("NG"));
    NG->setHorizontalHeaderLabels({QStringLiteral("Razdoblje"), QStringLiteral("Izrađeno"), QStringLiteral("Datoteka"),
                                   QStringLiteral("Poslano")});
    // The table is read only, and whole single rows are selected, which lets selectedFileRow take
    // the row from whichever selected cell comes first.
    NG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NG->setSelectionBehavior(QAbstractItemView::SelectRows);
    NG->setSelectionMode(QAbstractItemView::SingleSelection);
    NG->verticalHeader()->hide();
    NG->horizontalHeader()->setStretchLastSection(true);
    NG->setColumnWidth(PeriodColumn, 160);
    NG->setColumnWidth(MadeColumn, 150);
    NG->setColumnWidth(FileColumn, 290);
    NG->setWordWrap(false);
    auto *virko = new QVBoxLayout(VIRKOTab);
    virko->addWidget(label7);
    virko->addLayout(period);
    virko->addWidget(label14);
    virko->addWidget(ADatumi);
    virko->addWidget(NG);
    VirkoMenu = new QMenu(this);
    connect(VirkoMenu->addAction(QStringLiteral("Otvori mjesto datoteke")), &QAction::triggered, this,
            [this] { Otvorimjestodatoteke1Click(); });
    connect(VirkoMenu->addAction(QStringLiteral("Otvori datoteku")), &QAction::triggered, this,
            [this] { Otvoridatoteku1Click(); });
    VirkoMenu->addSeparator();
    connect(VirkoMenu->addAction(QStringLiteral("Spoji se na VIRKO")), &QAction::triggered, this,
            [this] { SpojisenaVIRKO1Click(); });
    connect(VirkoMenu->addAction(QStringLiteral("Označi da je poslano")), &QAction::triggered, this,
            [this] { Oznaidajeposlano1Click(); });
    VirkoMenu->addSeparator();
    connect(VirkoMenu->addAction(QStringLiteral("Upute za prijenos?")), &QAction::triggered, this,
            [this] { Uputezaprijenos1Click(); });
    NG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { VirkoMenu->popup(NG->viewport()->mapToGlobal(pos)); });
    connect(BitBtn27, &QPushButton::clicked, this, [this] { BitBtn27Click(); });
    onDoubleClick(label12, [this] { Label12DblClick(); });
    // Puts the end one month after the start. addMonths stays inside the month it reaches, so a
    // start of 31.01. gives the last day of February. It runs when editing of the start ends,
    // which includes leaving the field, so the start is to be entered before an end of one's own.
    const auto monthAfterStart = [this] { VIRKOdo->setDate(VIRKOOd->date().addMonths(1)); };
    connect(VIRKOOd, &QDateEdit::editingFinished, this, monthAfterStart);
    // A change of either date marks the period as chosen by hand, which keeps a reload of the same
    // driver from replacing it. Label12DblClick blocks these signals while it fills in its
    // proposal.
    for (QDateEdit *e : {VIRKOOd, VIRKOdo})
        connect(e, &QDateEdit::dateChanged, this, [this] { m_periodByHand = true; });
    onDoubleClick(label14, monthAfterStart);

    // The order of the tabs is relied on elsewhere: step n shows page n - 1, ShowStep knows the
    // VIRKO tab as page 3, and LoadDriverList writes its count into the caption of page 0.
    PageControl1->addTab(Tab1, QStringLiteral("Djelatnik"));
    PageControl1->addTab(Tab2, QStringLiteral("Evidencija"));
    PageControl1->addTab(Tab3, QStringLiteral("Vrsta pregleda"));
    PageControl1->addTab(VIRKOTab, QStringLiteral("VIRKO (analogni)"));

    BitBtn1 = button("BitBtn1", QStringLiteral("Natrag"), this);
    BitBtn2 = button("BitBtn2", QStringLiteral("Dalje"), this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    resize(720, 480);

    // An open hub follows the records it shows.
    connect(&changes(), &ChangeNotifier::driverRecordsChanged, this, [this](int id) {
        // A hidden window can skip the reload, because showEvent loads afresh when it is next
        // shown.
        if (!isVisible())
            return;
        // At the list a change to one driver's records reloads the whole list, since it may alter
        // who belongs there. Later steps reload only for their own driver or for an id of -1,
        // which counts here as a change to whichever driver is shown.
        if (m_step == 1)
            LoadDriverList();
        else if (id == -1 || id == m_driver)
            LoadDriverSummary();
    });
    connect(&changes(), &ChangeNotifier::driversChanged, this, [this] {
        if (!isVisible())
            return;
        if (m_step == 1)
            LoadDriverList();
        else
            LoadDriverSummary();
    });
    connect(&changes(), &ChangeNotifier::settingsSaved, this, [this] {
        // The summary falls back on the company name and OIB from the settings, so it has to
        // follow them; the driver list does not use them.
        if (isVisible() && m_step > 1)
            LoadDriverSummary();
    });
}

// Watches FilterLabel and the driver list. What it does not consume goes on to QDialog and then to
// the widget.
bool TVozacEvidencija::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FilterLabel && event->type() == QEvent::MouseButtonRelease)
        setFilter(m_filter == 0 ? 1 : 0);
    if (watched == Vozac && event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn2Click();
            // Consuming Enter keeps it from travelling on to the dialog, which could press its
            // default button and so act on the same key twice.
            return true;
        }
        // Ctrl+F10 in the list hides or shows both filter labels. The filter itself stays as it
        // was, and the list's context menu can still change it.
        if (key == Qt::Key_F10 && press->modifiers() == Qt::ControlModifier) {
            const bool shown = FilterLabel->isHidden();
            FilterLabel->setVisible(shown);
            FilterStatus->setVisible(shown);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Opens the window at the list. m_driver is left alone here, so ShowStep can choose the row of the
// driver shown last.
void TVozacEvidencija::ShowDriverList()
{
    m_step = 1;
    // A window already visible gets no new show event, so the step is shown directly; otherwise
    // showEvent does it.
    if (isVisible()) {
        ShowStep();
        bringToFront(this);
    } else {
        showModeless(this);
    }
}

// Opens the window for a known driver straight at the views, passing over the list and the
// summary. Driver and step are set before the window is shown, because showEvent reads them.
void TVozacEvidencija::ShowDriver(int driverId)
{
    MatchOpenerModality(this);
    m_driver = driverId;
    m_step = 3;
    if (isVisible()) {
        ShowStep();
        bringToFront(this);
    } else {
        showModeless(this);
    }
}

void TVozacEvidencija::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from minimized is not a new opening: the step, the title and the loaded data
    // stay. A minimized window still counts as visible, so the change notifications kept it
    // current in the meantime.
    if (ui::restoredFromMinimized(event))
        return;
    // LoadDriverSummary replaces the title only when the driver has a name, so without this reset
    // a nameless driver could appear under the name of the one before.
    setWindowTitle(QStringLiteral("Evidencija za mobilnog radnika"));
    ShowStep();
}

// Brings the whole window into line with m_step and m_driver. It reloads from the database each
// time, so going forward or back also refreshes the data.
void TVozacEvidencija::ShowStep()
{
    m_step = qBound(1, m_step, 3);
    BitBtn2->setEnabled(m_step != 3);
    BitBtn1->setEnabled(m_step != 1);
    if (m_step == 1) {
        const int chosen = m_driver;
        LoadDriverList();
        // Back at the list the hub's driver stays chosen, so "Dalje" goes on with him and never with the row that
        // happened to be chosen before; a driver the list does not hold leaves no row chosen.
        if (chosen != -1) {
            int row = -1;
            for (int i = 0; i < Vozac->count() && row < 0; ++i)
                if (Vozac->item(i)->data(Qt::UserRole).toInt() == chosen)
                    row = i;
            Vozac->setCurrentRow(row);
        }
        // At the list no driver is open; the chosen row holds the choice until BitBtn2Click takes
        // its id. With -1, LoadDriverSummary does nothing.
        m_driver = -1;
    } else {
        LoadDriverSummary();
    }
    // Shows only the page of the step, plus the VIRKO tab once a driver is chosen: at step 2 these
    // are pages 1 and 3. Hiding the current tab makes the tab widget move to another one, so the
    // current page is set after this loop.
    for (int page = 0; page < PageControl1->count(); ++page)
        PageControl1->setTabVisible(page, page == m_step - 1 || (page == 3 && m_step > 1));
    PageControl1->setCurrentIndex(m_step - 1);
    if (m_step == 1)
        Vozac->setFocus();
    else if (m_step == 2)
        BitBtn2->setFocus();
    else
        BitBtn7->setFocus();
}

// Goes one step forward. With driver 12 chosen at step 1, m_driver becomes 12, m_step becomes 2,
// and ShowStep loads his summary. Enter and a double click in the list come here too.
void TVozacEvidencija::BitBtn2Click()
{
    if (m_step == 1) {
        // The chosen row, not one the list merely stands on (it stands on its first row when it gets the focus).
        QListWidgetItem *item = Vozac->currentItem();
        if (!item || !item->isSelected())
            return;
        m_driver = item->data(Qt::UserRole).toInt();
    }
    if (m_step >= 3)
        return;
    ++m_step;
    ShowStep();
}

// Goes one step back. From step 2 to 1 m_driver still holds the driver when ShowStep runs, which
// is how his row is found again.
void TVozacEvidencija::BitBtn1Click()
{
    if (m_step <= 1)
        return;
    --m_step;
    ShowStep();
}

// Takes 1 for active drivers only and 0 for the wider list. The flag is saved before the list is
// read, so the choice is remembered even when the read fails.
void TVozacEvidencija::setFilter(int flag)
{
    m_filter = flag;
    ini::IniFile file(SettingsFilePath());
    file.WriteInteger(sectionName, filterKey, flag);
    file.save();
    LoadDriverList();
}

void TVozacEvidencija::LoadDriverList()
{
    // The first label names what a click will do, the second the present state: with m_filter at 1
    // they read "Filter -> ISKLJUČI" and "Filter UKLJUČEN".
    FilterLabel->setText(m_filter ? QStringLiteral("Filter -> ISKLJUČI") : QStringLiteral("Filter -> UKLJUČI"));
    FilterStatus->setText(m_filter ? QStringLiteral("Filter UKLJUČEN") : QStringLiteral("Filter ISKLJUČEN"));
    if (!DataModule1)
        return;
    // The selection follows the driver, not his row: a reload may put another driver in that row.
    const int selected = Vozac->currentRow();
    const QVariant selectedId = Vozac->currentItem() ? Vozac->currentItem()->data(Qt::UserRole) : QVariant();
    QList<registers::HubDriver> drivers;
    try {
        drivers = registers::LoadHubDrivers(*DataModule1, m_filter == 1);
    } catch (const fb::Error &e) {
        // A list that could not be read is no empty list: the one shown stays, with the reason (a lost connection
        // is said first, in Croatian).
        ui::showError(e.message());
        return;
    }
    Vozac->clear();
    for (int i = 0; i < drivers.size(); ++i) {
        const registers::HubDriver &d = drivers.at(i);
        // A driver without a name is shown by his id, for example "? [12]", so that he can still
        // be told apart and chosen.
        auto *item = new QListWidgetItem(d.name.isEmpty() ? QStringLiteral("? [%1]").arg(d.id) : d.name, Vozac);
        item->setData(Qt::UserRole, d.id);
        // Inactive drivers are grey on a cream ground; among the active ones each odd row gets a
        // light shade.
        if (!d.active) {
            item->setForeground(QColor(0x80, 0x80, 0x80));
            item->setBackground(QColor(0xff, 0xfb, 0xf0));
        } else if (i % 2 == 1) {
            item->setBackground(QColor(0xfb, 0xfb, 0xfb));
        }
    }
    int row = -1;
    for (int i = 0; selectedId.isValid() && i < Vozac->count() && row < 0; ++i)
        if (Vozac->item(i)->data(Qt::UserRole) == selectedId)
            row = i;
    // The driver is gone or none was chosen, so the nearest row is taken: from row 5 in a list
    // that now has 4 rows it becomes row 3, and from -1 row 0. An empty list keeps -1 and nothing
    // is chosen.
    if (row < 0 && Vozac->count() > 0)
        row = qBound(0, selected, Vozac->count() - 1);
    if (row >= 0)
        Vozac->setCurrentRow(row);
    PageControl1->setTabText(0, QStringLiteral("Djelatnik [%1]").arg(Vozac->count()));
}

// Fills the summary, the VIRKO tab and the fields the export needs for m_driver. Both reads finish
// before the first label changes, so labels of two drivers are never mixed.
void TVozacEvidencija::LoadDriverSummary()
{
    if (m_driver == -1 || !DataModule1)
        return;
    const settings::Values values = CurrentSettings();
    registers::HubIdentity id;
    registers::HubSummary s;
    try {
        id = registers::LoadHubIdentity(*DataModule1, m_driver, values.text(settings::Setting::Tvrtka_Naziv),
                                        values.text(settings::Setting::Tvrtka_OIB));
        // Counts and dates at step 3 too, so a direct opening shows this driver's, not the previous one's.
        s = registers::LoadHubSummary(*DataModule1, m_driver);
    } catch (const fb::Error &e) {
        // What is shown stays whole, with the reason (a lost connection is said first, in Croatian).
        ui::showError(e.message());
        return;
    }
    VIme->setText(id.name);
    VOIB->setText(id.oib);
    VKartica->setText(id.card);
    // The ID stays blank when the driver was not found, where a number would suggest that he
    // exists.
    VID->setText(id.found ? QString::number(id.id) : QString());
    VTvrtka->setText(id.companyName);
    VTvrtka->setToolTip(id.companyOib);
    TvrtkaGreska->setVisible(id.companyMissing());
    // The labels show the name only as a whole and the company's OIB only as a tooltip, so the
    // parts are kept here for BitBtn27Click.
    m_givenNames = id.givenNames;
    m_surname = id.surname;
    m_companyOib = id.companyOib;
    VUNos->setText(registers::HubEntryTimeText(s.lastCardEntry));
    VUnos2->setText(registers::HubEntryTimeText(s.lastManualEntry));
    VUkUnosi->setText(registers::HubEntryCountText(s));
    VDatumi->setText(registers::HubPeriodText(s.firstDay, s.lastDay));
    ADatumi->setText(registers::HubAnalogPeriodText(s));
    VZadnja->setText(registers::HubLastActivityText(s.lastActivity));
    m_firstAnalog = s.firstAnalogDay;
    m_lastAnalog = s.lastAnalogDay;
    if (!VIme->text().trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Evidencija za mobilnog radnika - ") + VIme->text());
    // Has to come before the period proposal, which uses the m_lastExported that this call sets.
    LoadExportList();
    // A period chosen by hand stays while the hub shows the same driver.
    if (m_driver != m_periodDriver || !m_periodByHand)
        Label12DblClick();
}

// Hands the driver to the overview window through its tag and opens it on the tab TabSheet3.
void TVozacEvidencija::openOverview()
{
    if (!frmOverview)
        return;
    setTag(frmOverview, m_driver);
    // An overview already visible gets no show event, so it is told to take the tagged driver and
    // move on; a hidden one is simply shown.
    if (frmOverview->isVisible()) {
        frmOverview->SelectTaggedDriver();
        frmOverview->BitBtn2Click();
        bringToFront(frmOverview);
    } else {
        showModeless(frmOverview);
    }
    // The tab is set last, so it holds whatever page the steps above left open.
    frmOverview->PageControl1->setCurrentWidget(frmOverview->TabSheet3);
}

void TVozacEvidencija::LoadExportList()
{
    // The selected file is remembered by its id and not its row, because a new export may shift
    // the rows. It has to be read before the table is emptied.
    const int remembered =
        selectedFileRow() >= 0 ? NG->item(selectedFileRow(), PeriodColumn)->data(Qt::UserRole).toInt() : -1;
    QList<registers::VirkoFile> files;
    // Without a database or a driver the list of files stays empty, and the table is cleared
    // below.
    if (DataModule1 && m_driver > 0) {
        try {
            files = registers::LoadVirkoFiles(*DataModule1, m_driver);
        } catch (const fb::Error &e) {
            // The files shown stay: an unread list is not an empty one.
            ui::showError(e.connectionLost() ? e.message() : QStringLiteral("Greška u dohvatu VIRKO podataka!"));
            return;
        }
    }
    // Going through zero rows drops the old cells and the selection before the new rows are made.
    NG->setRowCount(0);
    NG->setRowCount(static_cast<int>(files.size()));
    // The first row is selected unless the remembered file turns up: if file 14 was selected and
    // now stands in row 2, row 2 is selected. Any non-empty list thus has a selected row for the
    // menu commands.
    int select = files.isEmpty() ? -1 : 0;
    for (int row = 0; row < files.size(); ++row) {
        const registers::VirkoFile &f = files.at(row);
        auto *period = new QTableWidgetItem(registers::VirkoPeriodText(f));
        period->setToolTip(registers::VirkoPeriodHint(f));
        // The first cell of a row carries the file's id and, one role further, whether it was
        // sent; Oznaidajeposlano1Click reads both from there.
        period->setData(Qt::UserRole, f.id);
        period->setData(Qt::UserRole + 1, f.sent);
        NG->setItem(row, PeriodColumn, period);
        NG->setItem(row, MadeColumn, new QTableWidgetItem(f.made.toString(QStringLiteral("dd.MM.yyyy. HH:mm:ss"))));
        NG->setItem(row, FileColumn, new QTableWidgetItem(f.fileName));
        auto *sent = new QTableWidgetItem(f.sent ? QStringLiteral("✔") : QString());
        sent->setTextAlignment(Qt::AlignCenter);
        sent->setToolTip(registers::VirkoSentHint(f));
        NG->setItem(row, SentColumn, sent);
        if (f.id == remembered)
            select = row;
    }
    if (select >= 0)
        NG->selectRow(select);
    m_lastExported = registers::LatestExportedDay(files);
}

// Puts the proposed export period into the two date fields. It runs after a summary load and on a
// double click of "Datum od:", which is the way back from dates chosen by hand.
void TVozacEvidencija::Label12DblClick()
{
    const registers::VirkoPeriod p =
        registers::ProposeVirkoPeriod(m_firstAnalog, m_lastAnalog, m_lastExported, m_clock().date());
    // Until the method ends, the blockers keep dateChanged from taking the proposed dates for the
    // user's own. The fields still show the new dates.
    const QSignalBlocker quietFrom(VIRKOOd);
    const QSignalBlocker quietTo(VIRKOdo);
    VIRKOOd->setDate(p.from);
    VIRKOdo->setDate(p.to);
    // Records for whom the proposal was made, so LoadDriverSummary can tell a reload of the same
    // driver, where dates set by hand stay, from a change of driver, where a new proposal is due.
    m_periodDriver = m_driver;
    m_periodByHand = false;
}

// Exports the chosen period for the driver on show. The holder's data comes from the labels and
// fields of the last summary load and not from a new read, so the file gets what the user sees.
void TVozacEvidencija::BitBtn27Click()
{
    if (!DataModule1 || m_driver <= 0)
        return;
    registers::VirkoHolder holder;
    holder.driverId = m_driver;
    holder.name = VIme->text();
    holder.oib = VOIB->text();
    holder.givenNames = m_givenNames;
    holder.surname = m_surname;
    holder.companyName = VTvrtka->text();
    holder.companyOib = m_companyOib;
    const QStringList countries = session().CountryList;
    const registers::VirkoExportResult result = registers::ExportVirko(
        *DataModule1, holder, VIRKOOd->date(), VIRKOdo->date(), countries, m_virkoFolder, m_clock());
    // Message and written are tested separately, so a result that has both shows its message and
    // still refreshes the list.
    if (!result.message.isEmpty())
        ui::showError(result.message);
    // The reload brings in the new file and moves m_lastExported. The dates in the fields stay as
    // they are.
    if (result.written)
        LoadExportList();
}

// Row of the selected file, or -1 without a selection; callers have to test it before they touch a
// cell.
int TVozacEvidencija::selectedFileRow() const
{
    const QList<QTableWidgetItem *> items = NG->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

// The table holds only the file name, so the folder is put in front of it. The result is empty
// when no row is selected.
QString TVozacEvidencija::selectedFilePath() const
{
    const int row = selectedFileRow();
    if (row < 0)
        return {};
    return QDir(m_virkoFolder).filePath(NG->item(row, FileColumn)->text());
}

void TVozacEvidencija::Otvoridatoteku1Click()
{
    const QString path = selectedFilePath();
    if (path.isEmpty()) {
        ui::showMessage(QStringLiteral("Niste odabrali stavku u popisu!"));
        return;
    }
    // The file is looked for first, so a missing one is never handed to the desktop. Both failures
    // give the same message with the full path, to show where it was expected.
    if (!QFileInfo::exists(path) || !ui::openUrl(QUrl::fromLocalFile(path)))
        ui::showError(QStringLiteral("Datoteka nije dostupna! Provjerite VIRKO folder...\r\n\r\n")
                      + QDir::toNativeSeparators(path));
}

void TVozacEvidencija::Otvorimjestodatoteke1Click()
{
    const QString path = selectedFilePath();
    if (path.isEmpty()) {
        ui::showMessage(QStringLiteral("Niste odabrali stavku u popisu!"));
        return;
    }
    // Holds its own copy of the path, so it still works if it is called after this method has
    // returned. It serves a missing file as well as a folder that cannot be shown.
    const auto unavailable = [path] {
        ui::showError(QStringLiteral("Lokacija nije dostupna! Provjerite VIRKO folder...\r\n\r\n")
                      + QDir::toNativeSeparators(path));
    };
    if (!QFileInfo::exists(path))
        unavailable();
    else
        ui::showFileInFolder(path, unavailable);
}

// Marks the selected file as sent after a question. For a file already marked, the question is
// whether to replace the stored time with the present one.
void TVozacEvidencija::Oznaidajeposlano1Click()
{
    const int row = selectedFileRow();
    if (row < 0) {
        ui::showMessage(QStringLiteral("Niste odabrali stavku u popisu!"));
        return;
    }
    const int id = NG->item(row, PeriodColumn)->data(Qt::UserRole).toInt();
    const bool sent = NG->item(row, PeriodColumn)->data(Qt::UserRole + 1).toBool();
    if (id <= 0 || !DataModule1)
        return;
    if (!ui::askYesNo(sent ? QStringLiteral("Već je označeno da je dokument poslan! Želite li promijeniti "
                                            "datum/vrijeme na aktualno?")
                           : QStringLiteral("Jeste li sigurni?")))
        return;
    try {
        // The previous mark is passed along with the id, so the call knows whether it is a first
        // marking or a new time for an old one.
        registers::MarkVirkoSent(*DataModule1, id, sent);
    } catch (const fb::Error &e) {
        ui::showError(e.message());
    }
    // Reloads after a failure too, so the table shows what the database holds; the selection stays
    // on the same file by its id.
    LoadExportList();
}

void TVozacEvidencija::SpojisenaVIRKO1Click() { ui::openUrl(QUrl(QString::fromLatin1(registers::VirkoImportUrl))); }

void TVozacEvidencija::Uputezaprijenos1Click()
{
    ui::openUrl(QUrl(QString::fromLatin1(registers::VirkoInstructionsUrl)));
}
