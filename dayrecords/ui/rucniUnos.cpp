/*
 * Edits one day of a driver's hours in a window with two tabs, the basic data and a grid of
 * activities with its sums. StartNew or OpenEntry is called before the window is shown and notes
 * the wanted entry in the tag, -1 for a new one. The first show then runs FormShow, which sets
 * defaults, fills the lists and lets LoadEntry overwrite them for a stored entry. Grid changes go
 * through RecalcTotals, which needs NightFrom and NightTo set beforehand. Saving gathers the
 * fields into a ManualDay for the store, and a refusal leaves the window open.
 */
#include "dayrecords/ui/rucniUnos.h"

#include "dayrecords/ui/activityGridTable.h"
#include "dayrecords/ui/aRucniUnos.h"
#include "dayrecords/ui/fieldRows.h"
#include "dayrecords/ui/odometerFields.h"
#include "dayrecords/ui/previewListic.h"
#include "platform/ui/prompts.h"
#include "platform/ui/textLimit.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/djelatnik.h"
#include "registers/ui/vozilo.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/core/settingsModel.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/stanica.h"
#include "shell/ui/windowOpening.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmRucniUnos *frmRucniUnos = nullptr;

namespace {

// The rows of these combos are "||" separated texts. The painter is given field 1, while the id
// sits in field 2, where selectedId and selectById look for it.
OwnerDrawComboBox *fieldCombo(QWidget *parent, const char *name)
{
    auto *box = new OwnerDrawComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEntryPainter(FieldPainter(1));
    return box;
}

QLabel *label(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// "||" field 2 of the combo's selected row as a number; -1 when none.
int selectedId(const QComboBox *box)
{
    // Two things have to hold: a combo without a current row gives -1, and so does a row whose
    // second field is not a number. "Zagreb||17||HR" gives 17.
    bool ok = false;
    const int id = GetField(box->currentText(), 2).toInt(&ok);
    return box->currentIndex() >= 0 && ok ? id : -1;
}

// Clears the selection first, so an id missing from the list leaves nothing selected instead of
// the previous row. The comparison is on text: 17 matches a second field "17" but not "017". An id
// of -1 means none and never matches.
void selectById(QComboBox *box, int id)
{
    box->setCurrentIndex(-1);
    for (int i = 0; i < box->count(); ++i)
        if (id != -1 && GetField(box->itemText(i), 2) == QString::number(id)) {
            box->setCurrentIndex(i);
            return;
        }
}

// Selects the previous row again by its whole text, because clear() drops the selection. If that
// row is gone or its text has changed, indexOf gives -1 and the combo ends with nothing selected.
void refill(QComboBox *box, const QStringList &rows)
{
    const QString kept = box->currentText();
    const bool had = box->currentIndex() >= 0;
    box->clear();
    box->addItems(rows);
    box->setCurrentIndex(had ? int(rows.indexOf(kept)) : -1);
}

// Gives the night window of the settings as minutes of the day, the form in which RecalcTotals and
// MinutesToHHMM take it.
void settingsNightWindow(int &from, int &to)
{
    const settings::Values values = CurrentSettings();
    settings::NightWindow(values.text(settings::Setting::Obracun_NocniOd),
                          values.text(settings::Setting::Obracun_NocniDo), from, to);
}

QLineEdit *amountEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

TfrmRucniUnos::TfrmRucniUnos(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmRucniUnos"));
    setWindowTitle(QStringLiteral("Ručni unos podataka o radnim satima"));
    // Has to come before LoadFormPosition: it ends in a resize to 820 x 520, which would override
    // a size restored earlier.
    buildLayout();
    if (owner)
        LoadFormPosition(this);
}

TfrmRucniUnos::~TfrmRucniUnos()
{
    // The start-up instance's position is kept by the registry.
    if (frmRucniUnos == this)
        frmRucniUnos = nullptr;
    else
        SaveFormPosition(this);
}

void TfrmRucniUnos::buildLayout()
{
    Pages = new QTabWidget(this);
    auto *basic = new QWidget;
    basic->setObjectName(QStringLiteral("TabSheet1"));
    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("TabSheet2"));
    Pages->addTab(basic, QStringLiteral("Osnovni podaci"));
    Pages->addTab(details, QStringLiteral("Detalji"));

    Djelatnici = fieldCombo(basic, "Djelatnici");
    Vozila = fieldCombo(basic, "Vozila");
    Mjesto1 = fieldCombo(basic, "Mjesto1");
    Mjesto2 = fieldCombo(basic, "Mjesto2");
    Mjesto1->setMaxVisibleItems(16);
    Mjesto2->setMaxVisibleItems(16);
    BitBtn3 = new QPushButton(QStringLiteral("+"), basic);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("Dodaj novog djelatnika"));
    BitBtn4 = new QPushButton(QStringLiteral("+"), basic);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setToolTip(QStringLiteral("Dodaj novo vozilo u sustav"));
    suvozac = new QCheckBox(QStringLiteral("Suvozač"), basic);
    posada = new QCheckBox(QStringLiteral("Posada (nije vozio samostalno)"), basic);
    Datum = new QDateEdit(basic);
    Datum->setObjectName(QStringLiteral("Datum"));
    Datum->setCalendarPopup(true);
    Datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    Pocetno = amountEdit(basic, "Pocetno");
    Zavrsno = amountEdit(basic, "Zavrsno");
    Predeno = amountEdit(basic, "Predeno");
    ui::showReadOnly(Predeno);
    Napomena = new QPlainTextEdit(basic);
    Napomena->setObjectName(QStringLiteral("Napomena"));
    Napomena->setTabChangesFocus(true);
    Napomena->setMaximumHeight(70);
    ui::limitLength(Napomena, 250); // what the entry stores of a note
    isOut = new QCheckBox(QStringLiteral("\"OUT\" - van primjene Pravilnika"), basic);
    isOut->setObjectName(QStringLiteral("isOut"));
    Label23 = label(QStringLiteral("Mjesto 1:"), basic, "Label23");
    Label24 = label(QStringLiteral("Mjesto 2:"), basic, "Label24");
    DVUnos = label(QString(), basic, "DVUnos");
    DatumPostoji = label(QStringLiteral("Već postoji unos za taj datum"), basic, "DatumPostoji");
    DatumPostoji->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    DatumPostoji->setContextMenuPolicy(Qt::CustomContextMenu);
    DatumPostoji->setToolTip(QStringLiteral("Desni klik: postojeći unosi"));
    KmDefGreska = label(QStringLiteral("!!"), basic, "KmDefGreska");
    KmDefGreska->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    DodatniPopup = new QMenu(this);
    DodatniPopup->setObjectName(QStringLiteral("DodatniPopup"));

    auto *driverRow = new QHBoxLayout;
    driverRow->addWidget(Djelatnici, 1);
    driverRow->addWidget(BitBtn3);
    auto *vehicleRow = new QHBoxLayout;
    vehicleRow->addWidget(Vozila, 1);
    vehicleRow->addWidget(BitBtn4);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(Datum);
    dateRow->addWidget(DatumPostoji, 1);
    auto *kmRow = new QHBoxLayout;
    kmRow->addWidget(new QLabel(QStringLiteral("Početno:")));
    kmRow->addWidget(Pocetno);
    kmRow->addWidget(new QLabel(QStringLiteral("Završno:")));
    kmRow->addWidget(Zavrsno);
    kmRow->addWidget(KmDefGreska);
    kmRow->addWidget(new QLabel(QStringLiteral("Prijeđeno:")));
    kmRow->addWidget(Predeno);
    auto *form = new QFormLayout(basic);
    form->addRow(QStringLiteral("Vozač:"), driverRow);
    form->addRow(QString(), suvozac);
    form->addRow(QString(), posada);
    form->addRow(QStringLiteral("Vozilo:"), vehicleRow);
    form->addRow(QStringLiteral("Datum:"), dateRow);
    form->addRow(QStringLiteral("Km:"), kmRow);
    form->addRow(Label23, Mjesto1);
    form->addRow(Label24, Mjesto2);
    form->addRow(QStringLiteral("Napomena:"), Napomena);
    form->addRow(QString(), isOut);
    form->addRow(QString(), DVUnos);

    AGrid = new ActivityGridTable(false, true, details);
    SpeedButton1 = new QPushButton(QStringLiteral("Zalijepi aktivnosti"), details);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    allDay = new QCheckBox(QStringLiteral("Popuni 24h"), details);
    allDay->setObjectName(QStringLiteral("allDay"));
    allDay->setChecked(true);
    // The eight rows match the loop in RecalcTotals, which also creates the cells on its first
    // run.
    SumGrid = new QTableWidget(8, 3, details);
    SumGrid->setObjectName(QStringLiteral("SumGrid"));
    SumGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Aktivnost"), QStringLiteral("Trajanje"), QStringLiteral("min")});
    SumGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SumGrid->verticalHeader()->hide();
    SumGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SumGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    ukVrijeme = label(QString(), details, "ukVrijeme");
    ukKm = label(QString(), details, "ukKm");
    ukL = label(QString(), details, "ukL");
    prosjek = label(QString(), details, "prosjek");
    Nocna = label(QString(), details, "Nocna");
    Greska = label(QStringLiteral("!!"), details, "Greska");
    Greska->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Greska->setToolTip(QStringLiteral("Uneseno više od 24 sata aktivnosti! Nemoguće jer je unos za jedan dan!!!"));
    auto *totals = new QFormLayout;
    totals->addRow(QStringLiteral("Ukupno vrijeme:"), ukVrijeme);
    totals->addRow(QString(), Greska);
    totals->addRow(QStringLiteral("Ukupno km:"), ukKm);
    totals->addRow(QStringLiteral("Ukupno L:"), ukL);
    totals->addRow(QStringLiteral("Prosječna brzina:"), prosjek);
    totals->addRow(QStringLiteral("Noćna vožnja - obračun:"), Nocna);
    auto *side = new QVBoxLayout;
    side->addWidget(SumGrid, 1);
    side->addLayout(totals);
    auto *gridTools = new QHBoxLayout;
    gridTools->addWidget(
        label(QStringLiteral("CTRL+DEL za brisanje retka, (CTRL) V,B,N,M - aktivnosti"), details, "Label11"), 1);
    gridTools->addWidget(allDay);
    gridTools->addWidget(SpeedButton1);
    auto *gridColumn = new QVBoxLayout;
    gridColumn->addWidget(AGrid, 1);
    gridColumn->addLayout(gridTools);
    auto *detailLayout = new QHBoxLayout(details);
    detailLayout->addLayout(gridColumn, 3);
    detailLayout->addLayout(side, 2);

    SkenMark = label(QStringLiteral("     Skenirani listić "), this, "SkenMark");
    SkenMark->setStyleSheet(QStringLiteral("background: yellow"));
    BitBtn1 = new QPushButton(QStringLiteral("Otkaži"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Arhiviraj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SkenMark);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    resize(820, 520);

    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmRucniUnos::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { PasteActivities(QApplication::clipboard()->text()); });
    connect(AGrid, &ActivityGridTable::edited, this, &TfrmRucniUnos::RecalcTotals);
    connect(AGrid, &QTableWidget::cellClicked, this, &TfrmRucniUnos::RecalcTotals);
    // The box was ticked before this connection existed, so that first tick does not reach the
    // grid; the grid's own starting value of fillDay has to match it.
    connect(allDay, &QCheckBox::toggled, this, [this](bool on) { AGrid->fillDay = on; });
    connect(Pocetno, &QLineEdit::editingFinished, this, &TfrmRucniUnos::odometerExit);
    connect(Zavrsno, &QLineEdit::editingFinished, this, &TfrmRucniUnos::odometerExit);
    // These two signals come from the user's input, not from setDate or setCurrentIndex. Filling
    // the window in code therefore does not query the store, and FormShow calls
    // CheckExistingEntries itself once the values are in place.
    connect(Datum, &QDateEdit::editingFinished, this, &TfrmRucniUnos::CheckExistingEntries);
    connect(Djelatnici, &QComboBox::activated, this, &TfrmRucniUnos::CheckExistingEntries);
    connect(DatumPostoji, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { DodatniPopup->popup(DatumPostoji->mapToGlobal(at)); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        if (!DjelatnikForm)
            return;
        // The same form object is shown each time, so its tag is reset to -1 before every use. The
        // list is read again only after an accepted dialog, and refill keeps the driver already
        // chosen.
        setTag(DjelatnikForm, -1);
        if (showModal(DjelatnikForm) == QDialog::Accepted)
            LoadDriverList();
    });
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        if (!VoziloForm)
            return;
        setTag(VoziloForm, -1);
        if (showModal(VoziloForm) == QDialog::Accepted)
            LoadVehicleList();
    });
    // A QLabel has no signal for a double click, so the window watches the events of these labels
    // and reacts in eventFilter.
    Label23->installEventFilter(this);
    Label24->installEventFilter(this);
    SkenMark->installEventFilter(this);
    auto *escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &TfrmRucniUnos::BitBtn1Click);
    addAction(escape);
}

// Returning true ends the handling of a double click used here; other events go on to the base
// class. Label23 stands for place 1 and Label24 for place 2, the numbers that addPlace and
// SetPlace expect.
bool TfrmRucniUnos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == Label23 || watched == Label24)) {
        addPlace(watched == Label23 ? 1 : 2);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == SkenMark) {
        SkenMarkDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Closing the window hides it too, so the preview leaves the screen together with its entry.
// Preview is a guarded pointer and turns null once a closed preview has been deleted.
void TfrmRucniUnos::hideEvent(QHideEvent *event)
{
    if (Preview)
        Preview->close();
    QWidget::hideEvent(event);
}

void TfrmRucniUnos::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Only a window opened for one entry (it has an owner) loads and keeps its place.
    if (!event->isAccepted() || !parentWidget())
        return;
    // However it is closed ("Otkaži", "Arhiviraj", the title bar's X), the next entry opens where this one was left.
    SaveFormPosition(this);
    // Deferred, since the close event is still being delivered to this object. BitBtn1Click and
    // BitBtn2Click request the same deletion after close(); repeated requests lead to a single
    // deletion.
    deleteLater();
}

// Replaces an open preview with a new one. Nothing happens while m_scan has no file name, as with
// a new entry: FormShow empties it and LoadEntry fills it.
void TfrmRucniUnos::SkenMarkDblClick()
{
    if (m_scan.fileName.isEmpty())
        return;
    if (Preview)
        Preview->close();
    // A closed preview is deleted later by the event loop, so the guarded pointer may still refer
    // to it. It is cleared by hand in case the new scan does not load and nothing takes its place.
    Preview = nullptr;
    auto *preview = new TpicPreview(this);
    preview->setAttribute(Qt::WA_DeleteOnClose, true);
    // Copies, because LoadScanPreview writes the clamped rectangle back through its references;
    // m_scan keeps the stored numbers for the next opening.
    int left = m_scan.left, top = m_scan.top, right = m_scan.right, bottom = m_scan.bottom;
    LoadScanPreview(preview, m_scan.fileName, m_scan.folder, left, top, right, bottom);
    if (!preview->ImageLoaded) {
        // This preview was never shown, so no close would delete it; it would stay a child of the
        // window until the window itself goes.
        delete preview;
        return;
    }
    Preview = preview;
    showModeless(preview);
}

// The prefill is copied, so the caller's struct need not live until the window is shown. Clearing
// m_loaded makes the next show run FormShow again; a window already visible keeps its content
// until then.
void TfrmRucniUnos::StartNew(const ManualEntryPrefill *prefill)
{
    setTag(this, -1);
    EntryId = DayId = -1;
    m_hasPrefill = prefill != nullptr;
    if (prefill)
        m_prefill = *prefill;
    m_loaded = false;
}

// Only notes what to load. EntryId is left alone here and set by LoadEntry once the day has been
// read.
void TfrmRucniUnos::OpenEntry(int entryId, int dayId)
{
    setTag(this, entryId);
    DayId = dayId;
    m_hasPrefill = false;
    m_loaded = false;
}

QDate TfrmRucniUnos::EntryDate() const { return Datum->date(); }
int TfrmRucniUnos::SelectedDriverId() const { return selectedId(Djelatnici); }
int TfrmRucniUnos::SelectedVehicleId() const { return selectedId(Vozila); }

void TfrmRucniUnos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    if (!m_loaded) {
        // Hiding and showing the window again must keep what the user has typed, so the load runs
        // once per StartNew or OpenEntry. The flag is set before FormShow because LoadEntry can
        // put up a message, and a show event arriving meanwhile must not start a second load.
        m_loaded = true;
        FormShow();
    }
}

// The order of steps matters. The night window has to be known before RecalcTotals, the lists have
// to be filled before selectById can find a row, and LoadEntry comes last so that stored values
// replace the defaults set here.
void TfrmRucniUnos::FormShow()
{
    SkenMark->hide();
    m_scan = StoredScan();
    isOut->setChecked(false);
    suvozac->setChecked(false);
    posada->setChecked(false);
    KmDefGreska->hide();
    DVUnos->hide();
    settingsNightWindow(NightFrom, NightTo);
    Datum->setDate(QDate::currentDate());
    LoadDriverList();
    LoadVehicleList();
    const bool isNew = tag(this) == -1;
    if (isNew && m_hasPrefill) {
        // An invalid date in the prefill leaves today's date standing. A driver or vehicle id that
        // is not in its list leaves that combo empty.
        if (m_prefill.date.isValid())
            Datum->setDate(m_prefill.date);
        selectById(Djelatnici, m_prefill.driverId);
        selectById(Vozila, m_prefill.vehicleId);
    }
    SetPlace(-1, 1);
    SetPlace(-1, 2);
    // One blank row to type into; LoadEntry replaces it when the stored day has rows.
    AGrid->setRows({ActivityRow()});
    Nocna->setText(MinutesToHHMM(NightFrom) + QStringLiteral(" - ") + MinutesToHHMM(NightTo));
    RecalcTotals();
    Pages->setCurrentIndex(0);
    BitBtn2->setText(isNew ? QStringLiteral("Arhiviraj") : QStringLiteral("Promijeni"));
    if (!isNew)
        LoadEntry(tag(this));
    else
        CheckExistingEntries();
}

// The second argument tells the query whether this is a new entry, so the tag has to be set before
// the lists are loaded.
void TfrmRucniUnos::LoadDriverList() { refill(Djelatnici, DriverRows(*DataModule1, tag(this) == -1)); }
void TfrmRucniUnos::LoadVehicleList() { refill(Vozila, VehicleRows(*DataModule1, tag(this) == -1)); }

// Rebuilds one place combo from the session's place list: 1 means Mjesto1, any other number
// Mjesto2. A placeId of -1 stands for no place.
void TfrmRucniUnos::SetPlace(int placeId, int which)
{
    FillPlaceList(which == 1 ? Mjesto1 : Mjesto2, session().PlaceList, placeId);
}

void TfrmRucniUnos::addPlace(int which)
{
    const int place = AddNewPlace();
    if (place == -1)
        return;
    SetPlace(place, which);
    // The other combo is rebuilt as well, since its rows were taken from the place list before the
    // addition.
    SetPlace(-1, which == 1 ? 2 : 1);
}

void TfrmRucniUnos::LoadEntry(int entryId)
{
    ManualDay day;
    if (!LoadManualDay(*DataModule1, entryId, DayId, day))
        return;
    EntryId = entryId;
    // OpenEntry may have asked with -1 for the first day, so the id of the day really loaded is
    // kept; gather hands it to the store on saving.
    DayId = day.dayId;
    DVUnos->setText(QStringLiteral("Uneseno u sustav: ") + day.entered.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    selectById(Djelatnici, day.driverId);
    selectById(Vozila, day.vehicleId);
    SkenMark->setVisible(day.chartSheet);
    m_scan = StoredScan();
    SkenMark->setToolTip(QString());
    if (day.chartSheet && LoadStoredScan(*DataModule1, entryId, m_scan))
        SkenMark->setToolTip(StoredScanHint(m_scan));
    Pocetno->setText(day.startKm);
    Zavrsno->setText(day.endKm);
    Predeno->setText(day.distance);
    isOut->setChecked(day.out);
    if (day.date.isValid())
        Datum->setDate(day.date);
    Napomena->setPlainText(day.note);
    SetPlace(day.placeIn, 1);
    SetPlace(day.placeOut, 2);
    // Zero in all four values means that no window was stored. One value other than zero is
    // enough: 0 and 300, midnight to 05:00, counts as defined. The label shows the day's window,
    // its tooltip that of the entry.
    if (day.entryNightFrom || day.entryNightTo || day.dayNightFrom || day.dayNightTo) {
        Nocna->setToolTip(MinutesToHHMM(day.entryNightFrom) + QStringLiteral(" - ") + MinutesToHHMM(day.entryNightTo));
        Nocna->setText(MinutesToHHMM(day.dayNightFrom) + QStringLiteral(" - ") + MinutesToHHMM(day.dayNightTo));
    } else {
        Nocna->setText(QStringLiteral("Nedefinirano?"));
    }
    // A stored day is summed with the window it was saved with, not with the present settings.
    // When it has none, the window that FormShow took from the settings stays in force.
    if (day.dayNightFrom || day.dayNightTo) {
        NightFrom = day.dayNightFrom;
        NightTo = day.dayNightTo;
    }
    if (day.rows.isEmpty())
        ui::showMessage(QStringLiteral("Sati nisu evidentirani?!"));
    else
        AGrid->setRows(day.rows);
    suvozac->setChecked(day.coDriver);
    posada->setChecked(day.crew);
    // Runs after the rows, the distance and the night window are set, since it reads all three.
    RecalcTotals();
    DVUnos->show();
}

// Looks up the days already stored for the chosen driver and date and offers them in the context
// menu of the red label. The old result is removed first, so the early return for a stored entry
// or a missing driver leaves no outdated warning behind.
void TfrmRucniUnos::CheckExistingEntries()
{
    DodatniPopup->clear();
    DatumPostoji->hide();
    m_existing.clear();
    const int driver = selectedId(Djelatnici);
    if (tag(this) != -1 || driver == -1)
        return;
    m_existing = ExistingEntriesOn(*DataModule1, driver, Datum->date());
    // Each action captures its own copy of the entry and so does not depend on m_existing staying
    // filled. The actions belong to the menu, whose clear() deletes them together with their
    // connections.
    for (const ExistingEntry &e : std::as_const(m_existing))
        connect(DodatniPopup->addAction(e.caption), &QAction::triggered, this, [this, e] { openExisting(e); });
    DatumPostoji->setVisible(!m_existing.isEmpty());
}

void TfrmRucniUnos::openExisting(const ExistingEntry &entry)
{
    // Each day opens in its own editor: an imported card day in the card-day review, the rest here.
    if (entry.type == 1) {
        if (frmARucniUnos)
            frmARucniUnos->ShowDay(entry.dayId);
        return;
    }
    // The new window is a child of this one and is deleted with it at the latest. OpenEntry has to
    // precede showModeless, because showing is what triggers the load.
    auto *window = new TfrmRucniUnos(this);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->OpenEntry(entry.entryId, entry.dayId);
    showModeless(window);
}

// Tidies both readings, then derives the distance from them. Readings of 1200 and 1350 give 150;
// equal readings empty the distance without a mark; 1350 and 1200 empty it and show the red mark.
void TfrmRucniUnos::odometerExit()
{
    TidyOdometer(Pocetno);
    TidyOdometer(Zavrsno);
    const double start = ParseDecimal(Pocetno->text()), end = ParseDecimal(Zavrsno->text());
    Predeno->setText(start < end ? FormatAmountZero(QString::number(end - start, 'f', 3)) : QString());
    KmDefGreska->setVisible(start > end);
}

// Works out the sums afresh from the whole grid instead of adjusting the old ones, so it can
// follow a change of the rows, of the night window or of both.
void TfrmRucniUnos::RecalcTotals()
{
    const ActivityGridResult grid = ReadActivityGrid(AGrid->rows(), NightFrom, NightTo);
    // A grid that does not read yet still shows the sums of the rows before the fault.
    const QList<int> values = SumValues(grid.sums);
    for (int i = 0; i < 8; ++i) {
        const auto put = [this, i](int column, const QString &text) {
            // Cells are created on the first run and reused later; setItem hands their ownership
            // to the table.
            auto *it = SumGrid->item(i, column);
            if (!it)
                SumGrid->setItem(i, column, it = new QTableWidgetItem);
            it->setText(text);
            if (i >= 4)
                it->setBackground(QColor(0xFF, 0xFB, 0xF0));
        };
        put(0, SumRowNames().at(i));
        put(1, MinutesToHHMM(values.at(i)));
        put(2, QString::number(values.at(i)));
    }
    ukVrijeme->setText(TotalTimeText(grid.totalMinutes));
    // A day has 1440 minutes: exactly 24 hours passes, 1441 shows the mark. The mark is a display
    // only and does not stop BitBtn2Click.
    Greska->setVisible(grid.totalMinutes > 1440);
    ukKm->setText(QString::number(grid.kilometres));
    ukL->setText(FormatAmount(QString::number(grid.litres, 'f', 3)));
    // Kilometres entered in the grid take precedence. When they come to less than 1, the distance
    // of the first tab is used, so rows without kilometres and a distance of 150 still give an
    // average over the driving minutes.
    const double km = grid.kilometres >= 1 ? grid.kilometres : ParseDecimal(Predeno->text());
    prosjek->setText(AverageSpeedText(km, grid.sums.activity[ActivityDriving]));
    AGrid->setToolTip(grid.ok ? QString() : grid.message);
}

// Replaces the rows of the grid rather than adding to them. A refused text leaves the grid as it
// was; an accepted one can still carry a message, which is shown once the rows are in place.
bool TfrmRucniUnos::PasteActivities(const QString &text)
{
    const PastedActivities pasted = ReadChartActivityText(text);
    if (!pasted.ok) {
        ui::showMessage(pasted.message);
        return false;
    }
    AGrid->setRows(pasted.rows);
    RecalcTotals();
    if (!pasted.message.isEmpty())
        ui::showMessage(pasted.message);
    return true;
}

ManualDay TfrmRucniUnos::gather() const
{
    ManualDay day;
    day.entryId = tag(this);
    // A new entry has no stored day yet, so -1 is passed whatever DayId holds.
    day.dayId = tag(this) == -1 ? -1 : DayId;
    day.driverId = selectedId(Djelatnici);
    day.vehicleId = selectedId(Vozila);
    day.date = Datum->date();
    day.startKm = Pocetno->text();
    day.endKm = Zavrsno->text();
    day.distance = Predeno->text();
    day.note = Napomena->toPlainText().left(250);
    day.out = isOut->isChecked();
    day.placeIn = selectedId(Mjesto1);
    day.placeOut = selectedId(Mjesto2);
    // Joins fields 1 and 3 and leaves out the id between them: "Zagreb||12||HR" becomes
    // "Zagreb||HR". The id itself travels separately in placeIn and placeOut.
    day.placeInText = GetField(Mjesto1->currentText(), 1) + QStringLiteral("||") + GetField(Mjesto1->currentText(), 3);
    day.placeOutText = GetField(Mjesto2->currentText(), 1) + QStringLiteral("||") + GetField(Mjesto2->currentText(), 3);
    day.crew = posada->isChecked();
    day.coDriver = suvozac->isChecked();
    // The window used for the sums on screen goes along with the day, so a stored day keeps its
    // own window when it is saved again.
    day.nightFrom = NightFrom;
    day.nightTo = NightTo;
    day.rows = AGrid->rows();
    return day;
}

// The odometer readings are checked before the store is called, so a refusal there writes nothing.
// A failed save shows the store's message and leaves the typed data in the open window.
bool TfrmRucniUnos::BitBtn2Click()
{
    if (RefuseOdometers(Pocetno, Zavrsno))
        return false;
    const ManualSaveResult result = SaveManualDay(*DataModule1, gather(), CurrentSession.LogonUserId);
    if (!result.ok) {
        ui::showError(result.message);
        return false;
    }
    EntryId = result.entryId;
    DayId = result.dayId;
    // The deletion waits for the event loop, so the rest of this call still runs on a live object.
    close();
    deleteLater();
    return true;
}

// Closes without asking about unsaved input. Escape leads here too, through the action set up in
// buildLayout.
void TfrmRucniUnos::BitBtn1Click()
{
    close();
    deleteLater();
}
