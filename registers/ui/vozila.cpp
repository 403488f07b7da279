/*
 * Shows the vehicle register in a sortable grid with filters and counters, and opens the editor
 * and the statistics for the current row. The filter box, the check box and the counters button
 * all feed one query, which LoadList runs again after each change of them. Adding, editing and
 * deleting do not refresh the list themselves; the reload comes through the change notifier. The
 * row's key links the grid to the other windows, with -1 meaning that no row is current.
 */
#include "registers/ui/vozila.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbField.h"
#include "platform/ui/prompts.h"
#include "registers/core/vehicleRegister.h"
#include "registers/ui/registerGrid.h"
#include "registers/ui/vozilo.h"
#include "reports/ui/formaVStatistika.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

TVozilaForm *VozilaForm = nullptr;

namespace {
// Positions in the column list given to the grid below; inserting a column there means inserting
// it here too, or the wrong columns get hidden.
enum Column { Number, Garage, Make, Registration, Mass, Payload, Total, Kind, Days, Intervals };
}

TVozilaForm::TVozilaForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VozilaForm"));
    setWindowTitle(QStringLiteral("Pregled vozila - unos i pregled"));

    Uvjet = new OwnerDrawComboBox(this);
    Uvjet->setObjectName(QStringLiteral("Uvjet"));
    Uvjet->setEntryPainter(FieldPainter(1));
    Uvjet->setMaxVisibleItems(16);
    Uvjet->addItems(registers::VehicleFilterItems());
    // No selection marks a window that has not been shown yet; showEvent looks for it.
    Uvjet->setCurrentIndex(-1);
    Uvjet->setMinimumWidth(180);
    Aktiv = new QCheckBox(QStringLiteral("Samo aktivna"), this);
    Aktiv->setObjectName(QStringLiteral("Aktiv"));
    BrojaciShow = new QPushButton(QStringLiteral("Brojači"), this);
    BrojaciShow->setObjectName(QStringLiteral("BrojaciShow"));
    BrojaciShow->setCheckable(true);
    BrojaciShow->setAutoDefault(false);
    auto *filters = new QHBoxLayout;
    filters->addWidget(Uvjet);
    filters->addWidget(Aktiv);
    filters->addStretch();
    filters->addWidget(BrojaciShow);

    const auto plain = [](const QString &field, const QString &title, int width) {
        RegisterGrid::Column c;
        c.field = field;
        c.title = title;
        c.width = width;
        return c;
    };
    // The empty field name makes the grid write the running row number.
    RegisterGrid::Column number = plain(QString(), QStringLiteral("#"), 40);
    number.alignment = Qt::AlignHCenter;
    RegisterGrid::Column make = plain(QStringLiteral("MARKAITIP"), QStringLiteral("Marka i tip vozila"), 200);
    make.dimWhenInactive = true;
    RegisterGrid::Column kind = plain(QStringLiteral("VRSTA"), QStringLiteral("Vrsta"), 110);
    kind.alignment = Qt::AlignHCenter;
    // A null kind stays blank instead of being turned into a number and then into a name.
    kind.text = [](const fb::Field &v) { return v.isNull() ? QString() : registers::VehicleKindName(v.asInteger()); };
    DBGrid1 = new RegisterGrid({number, plain(QStringLiteral("GARBR"), QStringLiteral("Garažni broj"), 90), make,
                                plain(QStringLiteral("OZNAKA"), QStringLiteral("Oznaka"), 100),
                                plain(QStringLiteral("MASA"), QStringLiteral("Masa (kg)"), 90),
                                plain(QStringLiteral("NOSIVOST"), QStringLiteral("Nosivost (kg)"), 90),
                                plain(QStringLiteral("UKUPNAMASA"), QStringLiteral("Uk.masa (kg)"), 90), kind,
                                plain(QStringLiteral("CNT1"), QStringLiteral("#dunos"), 70),
                                plain(QStringLiteral("CNT2"), QStringLiteral("#satiunos"), 70)},
                               QStringLiteral("IDVOZ"), this);
    // These are field names of the query, not column titles, and have to be set before the first
    // load to affect it.
    DBGrid1->setSortFields({QStringLiteral("MARKAITIP"), QStringLiteral("OZNAKA")});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The two counter columns start hidden to match the unpressed button; BrojaciShowClick keeps
    // them in step with it.
    DBGrid1->setColumnShown(Days, false);
    DBGrid1->setColumnShown(Intervals, false);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(DBGrid1, QStringLiteral("Popis vozila"));

    PopupMenu1 = new QMenu(this);
    QAction *copy = PopupMenu1->addAction(QStringLiteral("Kopiraj tablicu"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // Together with adding the action to the grid, this limits Ctrl+C to times when the grid or a
    // child of it has the focus.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGrid1->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { Kopirajtablicu1Click(); });
    QAction *statistics = PopupMenu1->addAction(QStringLiteral("Analiza aktivnosti vozila"));
    connect(statistics, &QAction::triggered, this, [this] { Aktivnostiuzvozilo1Click(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    const auto counter = [this](const char *objectName) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(objectName));
        l->setMinimumWidth(40);
        return l;
    };
    UkVozila = counter("UkVozila");
    AkVozila = counter("AkVozila");
    VisVozila = counter("VisVozila");
    VAkVozila = counter("VAkVozila");
    auto *counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Vozila u evidenciji:"), this));
    counters->addWidget(UkVozila);
    counters->addWidget(new QLabel(QStringLiteral("Aktivno vozila:"), this));
    counters->addWidget(AkVozila);
    counters->addWidget(new QLabel(QStringLiteral("Prikazano vozila:"), this));
    counters->addWidget(VisVozila);
    counters->addWidget(new QLabel(QStringLiteral("Od toga aktivno:"), this));
    counters->addWidget(VAkVozila);
    counters->addStretch();

    const auto button = [this](const char *objectName, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(objectName));
        // Push buttons in a dialog are auto-default, so without this, Enter could press one of
        // them.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn2 = button("BitBtn2", QStringLiteral("Dodaj novo"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Promijeni"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Obriši"));
    BitBtn1 = button("BitBtn1", QStringLiteral("Povratak"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(counters);
    layout->addLayout(buttons);

    connect(Uvjet, &QComboBox::activated, this, [this] { LoadList(); });
    connect(Aktiv, &QCheckBox::clicked, this, [this] { LoadList(); });
    connect(BrojaciShow, &QPushButton::clicked, this, [this] { BrojaciShowClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // A hidden window skips the reload because its next showing loads the list anyway. Naming this
    // window as the context ends the connection when it is destroyed.
    connect(&changes(), &ChangeNotifier::vehiclesChanged, this, [this] {
        if (isVisible())
            LoadList();
    });
    resize(1000, 560);
}

void TVozilaForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    // Only the first showing picks the last entry; later ones keep the user's choice. Setting the
    // index in code does not emit activated, so the list is loaded once, by the call below.
    if (Uvjet->currentIndex() < 0)
        Uvjet->setCurrentIndex(Uvjet->count() - 1);
    LoadList();
    DBGrid1->setFocus();
}

// The first two counters describe the whole register and come from their own query; the other two
// are counted from the grid's rows. If the filter leaves 12 vehicles of which 9 are active, those
// read 12 and 9 whatever the register's totals are. The exception is caught here because this runs
// from slots and the show event, which it must not leave.
void TVozilaForm::LoadList()
{
    if (!DataModule1)
        return;
    int active = 0;
    try {
        // The filter is passed as a position in the list from VehicleFilterItems, so that list and
        // the SQL builder have to agree on the order.
        DBGrid1->load(registers::VehicleListSql(Uvjet->currentIndex(), Aktiv->isChecked(), BrojaciShow->isChecked()));
        for (int r = 0; r < DBGrid1->rowCount(); ++r)
            active += DBGrid1->activeAt(r) ? 1 : 0;
        const registers::VehicleCounts counts = registers::CountVehicles(*DataModule1);
        UkVozila->setText(QString::number(counts.registered));
        AkVozila->setText(QString::number(counts.active));
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
    }
    VisVozila->setText(QString::number(DBGrid1->rowCount()));
    VAkVozila->setText(QString::number(active));
    PageControl1->setTabText(0, QStringLiteral("Popis vozila [%1]").arg(DBGrid1->rowCount()));
}

// Showing the columns is not enough: the query is also told whether the counters are wanted, so it
// has to run again.
void TVozilaForm::BrojaciShowClick()
{
    DBGrid1->setColumnShown(Days, BrojaciShow->isChecked());
    DBGrid1->setColumnShown(Intervals, BrojaciShow->isChecked());
    LoadList();
}

// Uses the one shared editor window. The tag must be set before exec, because it tells the editor
// which vehicle to show, and -1 stands for a new one. The result is true only when the editor was
// accepted.
bool TVozilaForm::openEditor(int id)
{
    if (!VoziloForm)
        return false;
    setTag(VoziloForm, id);
    return VoziloForm->exec() == QDialog::Accepted;
}

// The store says so on the change notifier after its commit, which reloads this list.
void TVozilaForm::BitBtn2Click() { openEditor(-1); }

void TVozilaForm::BitBtn3Click()
{
    const int id = DBGrid1->currentKey();
    // Without a current row the key is -1, which openEditor would take as a request for a new
    // vehicle.
    if (id != -1)
        openEditor(id);
}

void TVozilaForm::BitBtn4Click()
{
    // Read before the question is asked, so a reload while the question is open cannot switch the
    // deletion to another vehicle.
    const int id = DBGrid1->currentKey();
    if (id == -1 || !DataModule1)
        return;
    if (!ui::askYesNo(QStringLiteral("Jeste li sigurno da želite obrisati označeno vozilo iz baze?")))
        return;
    // An error is shown and the row stays; the list is not touched here in either case.
    RunShowingError(QStringLiteral("Brisanje nije uspjelo:"), [&] { registers::DeleteVehicle(*DataModule1, id); });
}

// Copies from the grid's model, whose rows are already in the shown, sorted order.
QString TVozilaForm::Kopirajtablicu1Click() { return CopyDBGridToClipboard(std::as_const(*DBGrid1->rows())); }

// Does nothing without a current vehicle or when the statistics window does not exist.
void TVozilaForm::Aktivnostiuzvozilo1Click()
{
    const int id = DBGrid1->currentKey();
    if (id == -1 || !vStatistikaForm)
        return;
    setTag(vStatistikaForm, id);
    // Comes before the window is shown, since Qt applies a changed modality only at the next
    // showing.
    MatchOpenerModality(vStatistikaForm);
    vStatistikaForm->ShowVehicle(id);
}
