/*
 * Shows how one vehicle was used over a period as a tree, days on top and their drivers below, and
 * exports or prints it. ShowVehicle leads through showEvent and FormShow, which fills the vehicle
 * list and names_, to BitBtn1Click and LoadVehicleDays. That reads usage_, builds table_ from it
 * and fills the tree. Tree items hold only indexes into table_, so the tree and table_ must be
 * replaced together. The export writes table_, while the print builds its own lines from usage_
 * and names_.
 */
#include "reports/ui/formaVStatistika.h"

#include "analysis/ui/izborDatum.h"
#include "dayrecords/ui/dayView.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewDialog.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/evidencijaVozac.h"
#include "reports/core/vehicleReport.h"
#include "reports/ui/activityGridParts.h"
#include "shell/core/DBModule.h"
#include "shell/ui/errorReporting.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace reports;

TVStatistikaForm *vStatistikaForm = nullptr;

namespace {

// These two roles on column 0 tie a tree row to table_: the index of its day, and the index of the
// driver within that day, or -1 on a day row.
constexpr int kDayIndexRole = Qt::UserRole;
constexpr int kDriverIndexRole = Qt::UserRole + 1;

const QColor kBeige(0xF5, 0xF0, 0xE1);
const QColor kLightYellow(0xFF, 0xFF, 0xE0);

// Day rows and driver rows go through the same code, so the two levels share columns, colours and
// alignment.
void fillItem(QTreeWidgetItem *item, const VehicleTableRow &row)
{
    for (int c = 0; c < VcCount; ++c) {
        item->setText(c, row.cells[c]);
        if (c == VcStart || c == VcEnd || c == VcSpan || c == VcKilometres)
            item->setBackground(c, kBeige);
        else if (c == VcKm1 || c == VcKm2)
            item->setBackground(c, kLightYellow);
        if (c != VcDate && c != VcWeekday)
            item->setTextAlignment(c, Qt::AlignCenter);
    }
}

} // namespace

TVStatistikaForm::TVStatistikaForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("vStatistikaForm"));
    setWindowTitle(QStringLiteral("Analiza korištenja vozila"));
    resize(1200, 650);
    // A starting value for the folder that the export builds its file name from.
    exportFolder = QCoreApplication::applicationDirPath();

    Vozilo = new QComboBox(this);
    Vozilo->setObjectName(QStringLiteral("Vozilo"));
    Vozilo->setMaxVisibleItems(24);
    Vozilo->setMinimumWidth(160);
    Dani1 = new QDateEdit(this);
    Dani2 = new QDateEdit(this);
    Dani1->setObjectName(QStringLiteral("Dani1"));
    Dani2->setObjectName(QStringLiteral("Dani2"));
    for (QDateEdit *e : {Dani1, Dani2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    }
    BitBtn1 = new QPushButton(QStringLiteral("Generiraj"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Ispiši"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    GrupirajTjedno = new QCheckBox(QStringLiteral("Grupiraj tjedno"), this);
    GrupirajTjedno->setObjectName(QStringLiteral("GrupirajTjedno"));
    EmptyPrint = new QCheckBox(QStringLiteral("Ispiši i dane bez aktivnosti"), this);
    EmptyPrint->setObjectName(QStringLiteral("EmptyPrint"));
    DTLabel = new QLabel(this);
    DTLabel->setObjectName(QStringLiteral("DTLabel"));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Vozilo:"), this));
    top->addWidget(Vozilo);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Datumi od - do:"), this));
    top->addWidget(Dani1);
    top->addWidget(Dani2);
    top->addWidget(BitBtn1);
    top->addSpacing(12);
    top->addWidget(BitBtn2);
    top->addWidget(GrupirajTjedno);
    top->addWidget(EmptyPrint);
    top->addStretch();
    top->addWidget(DTLabel);

    NG = new QTreeWidget(this);
    NG->setObjectName(QStringLiteral("NG"));
    NG->setColumnCount(VcCount);
    // Labels go by logical column, not by place on screen, so their order must follow the Vc
    // values even though the columns are moved below.
    NG->setHeaderLabels({QStringLiteral("Datum"),
                         QStringLiteral("Vožnja"),
                         QStringLiteral("Spremnost"),
                         QStringLiteral("Ostali rad"),
                         QString(),
                         QString(),
                         QString(),
                         QString(),
                         QStringLiteral("Dan"),
                         QString(),
                         QStringLiteral("IDV"),
                         QStringLiteral("Datum"),
                         QStringLiteral("Od"),
                         QStringLiteral("Do"),
                         QStringLiteral("Odmor"),
                         QStringLiteral("km1"),
                         QStringLiteral("km2"),
                         QStringLiteral("dkm"),
                         QStringLiteral("km2-km1"),
                         QStringLiteral("Razlika")});
    NG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NG->setSelectionBehavior(QAbstractItemView::SelectRows);
    NG->setUniformRowHeights(true);
    NG->setAllColumnsShowFocus(true);
    for (int c : {VcDrivingMinutes, VcAvailabilityMinutes, VcWorkMinutes, VcDriverId, VcDay, VcKmSpan})
        NG->setColumnHidden(c, true);
    // On screen: tree, date, day, from, to, difference, the activities, rest, readings, the bar.
    const int order[] = {VcTree,         VcDate, VcWeekday, VcStart, VcEnd, VcSpan,       VcDriving,
                         VcAvailability, VcWork, VcRest,    VcKm1,   VcKm2, VcKilometres, VcBar};
    QHeaderView *header = NG->header();
    header->setStretchLastSection(false);
    // Fills the places from left to right. The current place is asked for anew each time because
    // every move shifts other columns; those already placed stay put, as a later column comes from
    // their right. Columns not in the list end up behind the last one.
    for (int visual = 0; visual < int(std::size(order)); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);
    NG->setColumnWidth(VcTree, 50);
    NG->setColumnWidth(VcDate, 170);
    NG->setColumnWidth(VcWeekday, 90);
    for (int c : {VcStart, VcEnd, VcSpan, VcDriving, VcAvailability, VcWork, VcRest})
        NG->setColumnWidth(c, 70);
    for (int c : {VcKm1, VcKm2, VcKilometres})
        NG->setColumnWidth(c, 95);
    NG->setColumnWidth(VcBar, 300);
    bars_ = new ActivityBarDelegate(this);
    FollowBarColors(this, {bars_});
    // Only the bar column gets the delegate; the other columns keep the default drawing, which
    // uses the colours set in fillItem.
    NG->setItemDelegateForColumn(VcBar, bars_);
    NGFooter = new GridFooter(header, this);

    auto *note =
        new QLabel(QStringLiteral("* očitanje nije precizno i nije nužno točno (noćna vožnja, posada i slično)"), this);
    note->setToolTip(QStringLiteral("Očitanje stanja kilometarsata nije pronađeno u bazi, već je odabrano iz "
                                    "evidentiranih stanja (vrijeme ne odgovara vremenu na početku ili kraju "
                                    "aktivnosti)"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Snimi u XLS datoteku (export)"), this,
                          [this] { Grafikipregleddana1Click(); });
    PopupMenu1->addAction(QStringLiteral("Grafički prikaz dana"), this,
                          [this] { Pregledaktivnostivozaanadan1Click(); });
    PopupMenu1->addAction(QStringLiteral("Vozačev izbornik"), this, [this] { Vozaevizbornik1Click(); });
    NG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(NG->viewport()->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    auto *grid = new QVBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(NG);
    grid->addWidget(NGFooter);
    layout->addLayout(grid);
    layout->addWidget(note);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    Dani1->setDate(QDate::currentDate().addMonths(-2));
    Dani2->setDate(QDate::currentDate());
}

TVStatistikaForm::~TVStatistikaForm() { SaveFormPosition(this); }

// Opens the window for a vehicle, optionally from a given start date; an invalid date leaves the
// picker as it is. If the window already shows this vehicle, it is only brought to the front and
// its rows stay.
void TVStatistikaForm::ShowVehicle(int vehicleId, QDate periodStart)
{
    const bool same = isVisible() && VehicleId == vehicleId;
    VehicleId = vehicleId;
    if (periodStart.isValid())
        Dani1->setDate(periodStart);
    if (same) {
        bringToFront(this);
        return;
    }
    // Showing a window that is already visible sends no show event. Closing it first makes
    // showEvent run, and with it FormShow, which selects the new vehicle.
    if (isVisible())
        close();
    showModeless(this);
}

void TVStatistikaForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

// The id stored with the chosen entry, or -1 when nothing is chosen, as with an empty list.
int TVStatistikaForm::selectedVehicleId() const
{
    return Vozilo->currentIndex() >= 0 ? Vozilo->currentData().toInt() : -1;
}

// Refills the vehicle list at each show, so vehicles added since the last one appear. The names
// are read here too because LoadVehicleDays needs them to build the table.
void TVStatistikaForm::FormShow()
{
    DTLabel->clear();
    RunReportingErrors([this] {
        const ReadSource source{DataModule1->DB, DataModule1->Read};
        Vozilo->clear();
        for (const VehicleItem &item : LoadVehiclesWithIntervals(source))
            Vozilo->addItem(item.plate, item.id);
        names_ = LoadDriverNames(source);
        const int index = Vozilo->findData(VehicleId);
        // A vehicle that is not in the list gives way to the first entry, and an empty list to no
        // choice. With three entries and an unknown id, index is -1 and entry 0 is chosen.
        Vozilo->setCurrentIndex(index >= 0 ? index : (Vozilo->count() > 0 ? 0 : -1));
        return true;
    });
    BitBtn1Click();
}

void TVStatistikaForm::BitBtn1Click()
{
    QDate from = Dani1->date(), to = Dani2->date();
    const bool fits = CheckPeriod(from, to, 1500);
    // The dates go back to the pickers before the verdict is looked at, because LoadVehicleDays
    // reads the pickers and not these two variables. A period that is too long leaves the earlier
    // table in place.
    Dani1->setDate(from);
    Dani2->setDate(to);
    if (!fits) {
        ui::showMessage(PeriodTooLongMessage(1500));
        return;
    }
    LoadVehicleDays();
}

// Loads for the vehicle chosen in the list, which can differ from VehicleId once the user has
// picked another.
void TVStatistikaForm::LoadVehicleDays()
{
    const bool loaded = RunReportingErrors([this] {
        usage_ = LoadVehicleUsage(ReadSource{DataModule1->DB, DataModule1->Read}, selectedVehicleId(), Dani1->date(),
                                  Dani2->date());
        return true;
    });
    // After a failed read an empty usage is used, so the rows of an earlier vehicle do not stay
    // under the new choice.
    if (!loaded)
        usage_ = VehicleUsage();

    table_ = BuildVehicleTable(usage_, names_);
    // Holds back repainting until the tree, the bar maximum and the footer all belong to the new
    // table.
    NG->setUpdatesEnabled(false);
    // Drops the old rows, whose stored indexes belong to the table just replaced. The header with
    // its moved columns stays.
    NG->clear();
    for (int d = 0; d < int(table_.days.size()); ++d) {
        const VehicleTableRow &day = table_.days[size_t(d)];
        auto *item = new QTreeWidgetItem(NG);
        fillItem(item, day);
        item->setData(0, kDayIndexRole, d);
        // Marks a day row, which selectedDriverDay must tell apart from the driver rows below it.
        item->setData(0, kDriverIndexRole, -1);
        for (int k = 0; k < int(day.drivers.size()); ++k) {
            auto *child = new QTreeWidgetItem(item);
            fillItem(child, day.drivers[size_t(k)]);
            child->setData(0, kDayIndexRole, d);
            child->setData(0, kDriverIndexRole, k);
        }
        // A day with two or more drivers opens at once to show who they were; with a single driver
        // it stays folded, and selectedDriverDay takes that driver from the day row.
        item->setExpanded(day.drivers.size() >= 2);
    }
    bars_->maximum = table_.maximum;
    // Only columns with a total are written below, so texts from the previous table have to be
    // wiped first.
    NGFooter->clearTexts();
    for (int c = 0; c < VcCount; ++c)
        if (!table_.footer[c].isEmpty())
            NGFooter->setText(c, table_.footer[c]);
    NG->setUpdatesEnabled(true);
}

// Finds the driver and day behind the selected row. False means that no row is selected and the
// user has been told. True does not promise a driver: a day row with none or several leaves
// driverId at -1, so callers must test it.
bool TVStatistikaForm::selectedDriverDay(int &driverId, int &day)
{
    driverId = -1;
    day = 0;
    QTreeWidgetItem *item = NG->currentItem();
    // A row can be current without being selected, so both are tested.
    if (!item || !item->isSelected()) {
        ui::showMessage(QStringLiteral("Morate označiti redak s vozačem!"));
        return false;
    }
    // The index fits because LoadVehicleDays builds the items from this same table_.
    const VehicleTableRow &dayRow = table_.days[size_t(item->data(0, kDayIndexRole).toInt())];
    const int driver = item->data(0, kDriverIndexRole).toInt();
    // A driver row names its driver directly: day index 4 with driver index 1 means
    // days[4].drivers[1].
    if (driver >= 0) {
        driverId = dayRow.drivers[size_t(driver)].driverId;
        day = dayRow.drivers[size_t(driver)].day;
    } else if (dayRow.drivers.size() == 1) {
        // With exactly one driver the day row is unambiguous and stands for him.
        driverId = dayRow.drivers.front().driverId;
        day = dayRow.drivers.front().day;
    }
    return true;
}

void TVStatistikaForm::Vozaevizbornik1Click()
{
    int driverId = -1, day = 0;
    // The order matters: selectedDriverDay has to run before driverId means anything. A day row
    // with several drivers ends here without a message.
    if (!selectedDriverDay(driverId, day) || driverId == -1 || !VozacEvidencija)
        return;
    VozacEvidencija->ShowDriver(driverId);
}

void TVStatistikaForm::Pregledaktivnostivozaanadan1Click()
{
    int driverId = -1, day = 0;
    // Besides a driver, the day view needs a positive day number; 0 is the value selectedDriverDay
    // starts from.
    if (!selectedDriverDay(driverId, day) || driverId == -1 || day <= 0)
        return;
    auto *view = new TDayForm(this);
    view->setAttribute(Qt::WA_DeleteOnClose, true);
    view->SetDay(driverId, day);
    view->show();
}

// Exports the table to a file. The content is table_ as last generated, while the plate in the
// file name is the one now chosen in the list.
void TVStatistikaForm::Grafikipregleddana1Click()
{
    if (table_.days.empty())
        return;
    const QString path = VehicleExportFileName(exportFolder, Vozilo->currentText(), QDateTime::currentDateTime());
    const ExportResult result = SaveVehicleExport(path, table_);
    if (result.ok)
        ui::showMessage(result.message);
    else
        ui::showError(result.message);
}

// Builds the report and either copies it to into or opens the preview. False means there is no
// report, because the table is empty or no print date was chosen; with into given, no preview
// appears.
bool TVStatistikaForm::BitBtn2Click(report::Document *into)
{
    if (table_.days.empty())
        return false;
    // The lines are made anew from usage_, so the two check boxes take effect at printing without
    // another load and without changing the tree.
    const VehicleReportLines lines =
        BuildVehicleReportLines(usage_, names_, GrupirajTjedno->isChecked(), EmptyPrint->isChecked());
    // The settings fill the inputs first; the lines after it then set what depends on this window
    // and the present moment.
    VehicleReportInputs in = VehicleReportInputsFrom(CurrentSettings());
    in.plate = Vozilo->currentText();
    in.from = Dani1->date();
    in.to = Dani2->date();
    in.weekly = GrupirajTjedno->isChecked();
    in.printedAt = QDateTime::currentDateTime();
    if (in.askPrintDate) {
        TizborDatum own(this);
        // Uses the shared date dialog if there is one, otherwise the local one, which goes away at
        // the end of this block.
        TizborDatum &dialog = izborDatum ? *izborDatum : own;
        const QDate chosen = dialog.Ask(QStringLiteral("Datum izrade izvještaja"),
                                        QStringLiteral("Odredite datum koji će se ispisivati na izvještaju pod "
                                                       "datum ispisa."),
                                        QStringLiteral("Odredi"), QDate::currentDate());
        // An invalid date means that none was chosen, and the whole print is dropped instead of
        // falling back to today.
        if (!chosen.isValid())
            return false;
        // Only the date is replaced; the time of day is still the present one.
        in.printedAt = QDateTime(chosen, QTime::currentTime());
    }
    report::Document document;
    BuildVehicleReport(document, lines, in);
    if (into) {
        *into = document;
        return true;
    }
    ui::ShowReportPreview(document, CurrentSettings().text(settings::Setting::Ispis_Printer), this);
    return true;
}
