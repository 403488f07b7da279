/*
 * A browsing window for one kind of fleet record: services, insurance, registrations or other
 * periodic items, with the kind fixed at construction and steering captions, filters, columns and
 * totals. Showing the window runs LoadFilters and then RefreshList, which turns the filter
 * controls into a FleetListFilter, loads m_list and rebuilds the grid model from it. Grid row n
 * stands for m_list.rows[n], and opening, deleting and presetting rely on that match. A changed
 * date, a picked filter entry or the fleetRecordsChanged signal runs RefreshList again. The text
 * export and the recapitulation use the m_list already loaded and do not query again.
 */
#include "registers/ui/fleetListForm.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/report/document.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "registers/core/fleetReports.h"
#include "registers/ui/fleetRecordForm.h"
#include "registers/ui/fleetWidgets.h"
#include "registers/ui/reportPreview.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/themedGrid.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

TServisiForm *ServisiForm = nullptr;
TOsiguranjaForm *OsiguranjaForm = nullptr;
TRegistracijeForm *RegistracijeForm = nullptr;
TPeriodicneForm *PeriodicneForm = nullptr;

using namespace registers;

namespace {

// Stands between the fixed entries and the data rows of a filter list. It is an ordinary entry
// that takes up an index, so filter() has to count it.
const QString kSeparator = QStringLiteral("--------------");

// The texts that differ by kind. The pointers refer to string literals, which live as long as the
// program, so the struct can be returned by value. textsOf fills it by position, so a new or moved
// member needs the same change in each of its four returns.
struct KindTexts {
    const char *caption, *firstLabel, *allFirst, *newButton, *open, *remove, *confirm;
};

KindTexts textsOf(int kind)
{
    switch (kind) {
    case ServiceKind:
        return {"Pregled evidencije servisa",
                "Tvrtka:",
                "Sve tvrtke",
                "Novi servis",
                "Pregled i promjena servisa",
                "Obriši servis iz evidencije",
                "Jeste li sigurni da želite obrisati označeni servis iz evidencije?"};
    case InsuranceKind:
        return {"Pregled evidencije osiguranja vozila",
                "Osiguravatelj:",
                "Svi osiguravatelji",
                "Novo osiguranje",
                "Pregled i promjena osiguranja",
                "Obriši osiguranje iz evidencije",
                "Jeste li sigurni da želite obrisati označeno osiguranje iz evidencije?"};
    case RegistrationKind:
        return {"Pregled evidencije registracije vozila",
                "Vrsta registracije:",
                "Sve vrste registracija",
                "Nova registracija",
                "Pregled i promjena stavke registracije",
                "Obriši registraciju iz evidencije",
                "Jeste li sigurni da želite obrisati označenu registraciju iz evidencije?"};
    // Catches OtherItemKind and also any value that is not one of the three kinds above.
    default:
        return {"Pregled periodičnih evidencija za vozila",
                "Tip stavke:",
                "Sve vrste stavki",
                "Nova periodička stavka",
                "Pregled i promjena stavke",
                "Obriši stavku iz evidencije",
                "Jeste li sigurni da želite obrisati označenu stavku iz evidencije?"};
    }
}

// The kind texts contain letters such as š and ž, so they must be decoded as UTF-8. fromLatin1
// would garble them and is used here just for plain ASCII object names.
QString u(const char *text) { return QString::fromUtf8(text); }

// Item roles through which RefreshList hands the registration and the age text to
// VehicleAgeDelegate. Both must be set in each column where FleetListColumnShowsAge holds, or the
// cell is painted without them.
constexpr int kRegistrationRole = Qt::UserRole;
constexpr int kAgeRole = Qt::UserRole + 1;

// The registration at the left and the vehicle's age in a box at the right: pale yellow, blue when selected.
class VehicleAgeDelegate : public ItemTextsDelegate {
public:
    using ItemTextsDelegate::ItemTextsDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        drawBackground(painter, option, index);
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        // The view paints its cells with one shared painter, so the small font and the pens set
        // below must not leak into the next cell.
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(kRegistrationRole).toString());
        QFont small = option.font;
        small.setPointSize(8);
        // The box width comes from a sample text in the small font, not from the cell's own age,
        // so the boxes line up down the column.
        const int width = QFontMetrics(small).horizontalAdvance(QStringLiteral(" 40g. "));
        // For a cell with left edge 0 and width 150, r.right() is 149; with a sample text 36
        // pixels wide the box covers 110 to 145 and leaves a thin margin at the right. It is
        // filled after the registration is drawn, so a long registration is covered by the box and
        // does not run through the age.
        const QRect box(r.right() - 3 - width, r.top() + 1, width, r.height() - 2);
        painter->fillRect(box, selected ? QColor(Qt::blue) : QColor(0xFF, 0xFF, 0xE1));
        painter->setFont(small);
        painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
        painter->drawText(box, Qt::AlignCenter, index.data(kAgeRole).toString());
        painter->restore();
    }
};

// Builds one filter list. The object name is the same as the member's name, and the parent owns
// the box.
OwnerDrawComboBox *filterBox(QWidget *parent, const char *name, EntryPainter painter)
{
    auto *box = new OwnerDrawComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEntryPainter(std::move(painter));
    box->setMaxVisibleItems(20);
    box->setMinimumWidth(200);
    return box;
}

} // namespace

TFleetListForm::TFleetListForm(int kind, QWidget *parent) : QDialog(parent), Kind(kind)
{
    const KindTexts t = textsOf(kind);
    setWindowTitle(u(t.caption));

    Servischeck = new QCheckBox(QStringLiteral("Prikaži datume od"), this);
    Servischeck->setObjectName(QStringLiteral("Servischeck"));
    Servischeck->setChecked(true);
    Servis1 = new QDateEdit(QDate::currentDate().addDays(-30), this);
    Servis2 = new QDateEdit(QDate::currentDate(), this);
    Servis1->setObjectName(QStringLiteral("Servis1"));
    Servis2->setObjectName(QStringLiteral("Servis2"));
    for (QDateEdit *d : {Servis1, Servis2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    }
    auto *dates = new QHBoxLayout;
    dates->addWidget(Servischeck);
    dates->addWidget(Servis1);
    dates->addWidget(new QLabel(QStringLiteral("do"), this));
    dates->addWidget(Servis2);
    dates->addStretch();

    // Entries of OtherItemKind pack a name and a number of months into one string, which filter()
    // takes apart with GetField, so they need a painter of their own. The other kinds have plain
    // texts.
    Lista1 =
        filterBox(this, "Lista1", kind == OtherItemKind ? fleetui::KindPainter(true) : fleetui::SeparatorPainter());
    Lista2 = filterBox(this, "Lista2", fleetui::VehiclePainter());
    Lista2->setMinimumWidth(300);
    Label2 = new QLabel(QStringLiteral("Vozilo:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setToolTip(QStringLiteral("Dvoklik: prikaži samo aktivna ili sva vozila"));
    fleetui::MakeToggleLabel(Label2, [this] { Label2DblClick(); });
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u(t.firstLabel), this));
    filters->addWidget(Lista1);
    // Lista3 is created just for insurance. Code that touches it must first check the pointer, as
    // LoadFilters, filter() and BitBtn3Click do.
    if (kind == InsuranceKind) {
        Lista3 = filterBox(this, "Lista3", fleetui::SeparatorPainter());
        filters->addWidget(new QLabel(QStringLiteral("Tip osiguranja:"), this));
        filters->addWidget(Lista3);
    }
    filters->addWidget(Label2);
    filters->addWidget(Lista2, 1);

    m_model = new QStandardItemModel(this);
    // The labels also set the model's column count, which the width loop below and RefreshList
    // both read.
    m_model->setHorizontalHeaderLabels(FleetListColumnTitles(kind));
    DBGrid5 = new TDBGrid(this);
    DBGrid5->setObjectName(QStringLiteral("DBGrid5"));
    DBGrid5->setModel(m_model);
    DBGrid5->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid5->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid5->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid5->setWordWrap(false);
    DBGrid5->horizontalHeader()->setStretchLastSection(true);
    // Column widths can be set only now that the grid has its model, because the header has no
    // sections before that.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        DBGrid5->setColumnWidth(c, 110);
        if (FleetListColumnShowsAge(kind, c)) {
            DBGrid5->setItemDelegateForColumn(c, new VehicleAgeDelegate(DBGrid5));
            DBGrid5->setColumnWidth(c, 150);
        }
    }

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(u(t.open)), &QAction::triggered, this, [this] { DBGrid5DblClick(); });
    connect(PopupMenu1->addAction(u(t.remove)), &QAction::triggered, this, [this] { DeleteClick(); });
    PopupMenu1->addSeparator();
    QAction *copy = PopupMenu1->addAction(QStringLiteral("Kopiraj tablicu"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // Together with addAction on the grid this limits Ctrl+C to times when the focus is in the
    // grid, so copying text in a date field still works as usual.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGrid5->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { Kopirajtablicu1Click(); });
    DBGrid5->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the signal gives the position in viewport coordinates, so it is mapped
    // through the viewport; mapping through the grid itself would shift the menu by the size of
    // the headers.
    connect(DBGrid5, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGrid5->viewport()->mapToGlobal(pos)); });
    connect(DBGrid5, &QAbstractItemView::doubleClicked, this, [this] { DBGrid5DblClick(); });

    const auto total = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(80);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto *totals = new QHBoxLayout;
    ServisiUk = total("ServisiUk");
    // The labels created depend on the kind: other items show their count in ServisiUk, the rest
    // show the cost there. ServisiSati exists just for services, and NumStavki for services and
    // insurance, so RefreshList checks both before use.
    if (kind == OtherItemKind) {
        totals->addWidget(new QLabel(QStringLiteral("Prikazano stavki:"), this));
        totals->addWidget(ServisiUk);
    } else {
        totals->addWidget(new QLabel(QStringLiteral("Ukupni troškovi:"), this));
        totals->addWidget(ServisiUk);
        if (kind == ServiceKind) {
            ServisiSati = total("ServisiSati");
            totals->addWidget(new QLabel(QStringLiteral("Radnih sati:"), this));
            totals->addWidget(ServisiSati);
        }
        if (kind != RegistrationKind) {
            NumStavki = total("NumStavki");
            totals->addWidget(new QLabel(QStringLiteral("Broj stavki:"), this));
            totals->addWidget(NumStavki);
        }
    }
    totals->addStretch();

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
        // date field would then click one of them, for example the one that opens a new record.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn2 = button("BitBtn2", u(t.newButton));
    BitBtn3 = button("BitBtn3", QStringLiteral("Snimi kao .txt"));
    BitBtn1 = button("BitBtn1", QStringLiteral("Zatvori"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    if (kind == ServiceKind || kind == InsuranceKind) {
        BitBtn4 = button("BitBtn4", QStringLiteral("Ispiši rekapitulaciju"));
        buttons->addWidget(BitBtn4);
        connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    }
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(filters);
    layout->addWidget(DBGrid5, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    // clicked here and activated below are sent for user actions only, so setCurrentIndex in
    // LoadFilters does not start a query. dateChanged differs: setting a date from code also
    // refreshes the list.
    connect(Servischeck, &QCheckBox::clicked, this, [this] { RefreshList(); });
    for (QDateEdit *d : {Servis1, Servis2})
        connect(d, &QDateEdit::dateChanged, this, [this] { RefreshList(); });
    for (OwnerDrawComboBox *box : {Lista1, Lista2, Lista3})
        if (box)
            connect(box, &QComboBox::activated, this, [this] { RefreshList(); });
    // Reloads after changes to fleet records are announced, wherever they were made. RefreshList
    // ignores the signal while the window is hidden, and showEvent loads everything on the next
    // opening.
    connect(&changes(), &ChangeNotifier::fleetRecordsChanged, this, [this] { RefreshList(); });
    resize(1000, 600);
}

// LoadFilters comes first because RefreshList reads its conditions from the lists. A return from
// the minimized state skips both, since LoadFilters would put the lists back on their first
// entries and lose the user's choice.
void TFleetListForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    LoadFilters();
    RefreshList();
}

// Rebuilds the vehicle list from m_vehicles without a query. The three fixed entries hold indexes
// 0 to 2 and vehicles start at 3; filter() and BitBtn4Click depend on these positions.
void TFleetListForm::fillVehicleFilter()
{
    Lista2->clear();
    Lista2->addItems(QStringList{QStringLiteral("Sva vozila"), QStringLiteral("Sva aktivna vozila"), kSeparator}
                     + fleetui::VehicleRows(m_vehicles, m_activeOnly));
}

void TFleetListForm::LoadFilters()
{
    if (!DataModule1)
        return;
    const KindTexts t = textsOf(Kind);
    try {
        DataModule1->LoadVehicles(m_vehicles, false);
        // The entries are gathered completely before Lista1 is cleared, so a database error leaves
        // its former content and choice in place. After the message the other lists are still
        // refilled, with whatever m_vehicles holds.
        QStringList first{u(t.allFirst), kSeparator};
        if (Kind == ServiceKind || Kind == InsuranceKind)
            first += FleetCompanies(*DataModule1, Kind);
        else if (Kind == RegistrationKind)
            first += RegistrationKindItems();
        else
            first += OtherItemKinds(*DataModule1);
        Lista1->clear();
        Lista1->addItems(first);
        Lista1->setCurrentIndex(0);
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
    }
    if (Lista3) {
        Lista3->clear();
        Lista3->addItems(QStringList{QStringLiteral("Svi tipovi osiguranja"), QStringLiteral("----------------")}
                         + InsuranceKindItems());
        Lista3->setCurrentIndex(0);
    }
    fillVehicleFilter();
    Lista2->setCurrentIndex(0);
}

// Switches the list between all and active vehicles. The chosen entry is found again by its text,
// because its index shifts when vehicles drop out or return; if it is no longer offered, the first
// entry is chosen.
void TFleetListForm::Label2DblClick()
{
    const QString chosen = Lista2->currentText();
    m_activeOnly = !m_activeOnly;
    fillVehicleFilter();
    const int index = Lista2->findText(chosen);
    Lista2->setCurrentIndex(index >= 0 ? index : 0);
}

// Translates the controls into query conditions by index, not by caption. Fixed entries and
// separators add no condition, apart from the entry for active vehicles.
FleetListFilter TFleetListForm::filter() const
{
    FleetListFilter f;
    f.kind = Kind;
    f.useDates = Servischeck->isChecked();
    f.from = Servis1->date();
    f.to = Servis2->date();
    if (Lista1->currentIndex() > 1) {
        const QString item = Lista1->currentText();
        if (Kind == ServiceKind || Kind == InsuranceKind) {
            f.company = item;
        } else if (Kind == RegistrationKind) {
            // Two entries precede the kinds, so the third registration kind, at index 4, gives
            // subKind 2. This holds only while RegistrationKindItems lists the kinds in the order
            // of their stored numbers.
            f.subKind = Lista1->currentIndex() - 2;
        } else {
            f.filterOtherKind = true;
            f.otherName = GetField(item, 1);
            // A months field that is not a number becomes -1.
            f.otherMonths = text::parseIntegerDef(GetField(item, 2), -1);
        }
    }
    // Insurance can combine both lists: the company from Lista1 and the type from here.
    // Registrations have no Lista3, so the subKind set above is not overwritten.
    if (Lista3 && Lista3->currentIndex() > 1)
        f.subKind = Lista3->currentIndex() - 2;
    if (Lista2->currentIndex() == 1) {
        f.vehicles = FleetListFilter::ActiveVehicles;
    } else if (Lista2->currentIndex() > 2) {
        f.vehicles = FleetListFilter::OneVehicle;
        // The vehicle's id travels as a field of the entry's text, so the format of the rows from
        // VehicleRows and this field number must change together.
        f.vehicleId = text::parseIntegerDef(GetField(Lista2->currentText(), 3), -1);
    }
    return f;
}

// Loads the records and rebuilds grid and totals. The visibility check still lets the call from
// showEvent through, as Qt marks a widget visible before it delivers that event.
void TFleetListForm::RefreshList()
{
    if (!isVisible() || !DataModule1)
        return;
    // The position is remembered as a row number, not as a record. If row 7 was current and 5 rows
    // remain, qMin(7, 4) selects the last one; after a deletion the selection thus lands on a
    // neighbour.
    const int remembered = DBGrid5->currentIndex().isValid() ? DBGrid5->currentIndex().row() : 0;
    try {
        m_list = LoadFleetList(*DataModule1, filter());
    } catch (const fb::Error &e) {
        // Dropping the old rows makes the grid and the totals come out empty after a failed load,
        // so old records do not pass for the result of the new filter.
        m_list = {};
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
    }
    // Only the rows go. Clearing the whole model would also remove the column titles and the
    // column count used below.
    m_model->removeRows(0, m_model->rowCount());
    const int columns = m_model->columnCount();
    for (const FleetListRow &row : m_list.rows) {
        QList<QStandardItem *> items;
        for (int c = 0; c < columns; ++c) {
            auto *item = new QStandardItem(FleetListCellText(Kind, row, c));
            if (FleetListColumnShowsAge(Kind, c)) {
                item->setData(row.registration, kRegistrationRole);
                item->setData(VehicleAgeText(row.date, row.productionYear), kAgeRole);
            }
            item->setTextAlignment((FleetListColumnCentred(Kind, c) ? Qt::AlignHCenter
                                    : FleetListColumnRight(Kind, c) ? Qt::AlignRight
                                                                    : Qt::AlignLeft)
                                   | Qt::AlignVCenter);
            items << item;
        }
        m_model->appendRow(items);
    }
    const int count = m_model->rowCount();
    if (count > 0)
        DBGrid5->setCurrentIndex(m_model->index(qMin(remembered, count - 1), 0));
    if (Kind == OtherItemKind) {
        ServisiUk->setText(QString::number(count));
    } else {
        ServisiUk->setText(FleetAmountText(m_list.amountTotal));
        if (ServisiSati)
            ServisiSati->setText(FleetAmountText(m_list.hoursTotal));
        if (NumStavki)
            NumStavki->setText(QString::number(count));
    }
}

// Returns the record behind the grid's current row, or null. RefreshList replaces m_list before it
// rebuilds the model, so the grid can briefly have more rows than m_list, and the size check
// covers that. The pointer is valid only until the next RefreshList.
const FleetListRow *TFleetListForm::currentRow() const
{
    const QModelIndex current = DBGrid5->currentIndex();
    if (!current.isValid() || current.row() >= static_cast<int>(m_list.rows.size()))
        return nullptr;
    return &m_list.rows[static_cast<size_t>(current.row())];
}

// Runs the editor for a record; id -1 means a new one and presetVehicle -1 means no vehicle is
// proposed. Both are set before exec so that the editor has them when it appears.
void TFleetListForm::openEditor(int id, int presetVehicle)
{
    TFleetRecordForm *editor = FleetEditor(Kind);
    if (!editor)
        return;
    setTag(editor, id);
    editor->PresetVehicleId = presetVehicle;
    if (editor->exec() == QDialog::Accepted && Kind == OtherItemKind) {
        // A new kind typed in the editor is offered at once.
        const QString chosen = Lista1->currentText();
        // This puts the lists back on their first entries, so the choice in Lista1 is restored by
        // text; a newly added kind may have moved its index. RefreshList follows because setting
        // the index from code does not trigger it.
        LoadFilters();
        const int index = Lista1->findText(chosen);
        Lista1->setCurrentIndex(index >= 0 ? index : 0);
        RefreshList();
    }
}

void TFleetListForm::DBGrid5DblClick()
{
    if (const FleetListRow *row = currentRow())
        openEditor(row->id, -1);
}

// For other items the new record starts with the vehicle of the current row, which helps when
// entering several items for one vehicle. With an empty grid the preset stays -1.
void TFleetListForm::BitBtn2Click()
{
    int preset = -1;
    if (Kind == OtherItemKind)
        if (const FleetListRow *row = currentRow())
            preset = row->vehicleId;
    openEditor(-1, preset);
}

void TFleetListForm::DeleteClick()
{
    const FleetListRow *row = currentRow();
    if (!row || !DataModule1)
        return;
    // The id is copied before the question is shown. While the user decides, a fleetRecordsChanged
    // signal can reload m_list, after which row would point to freed memory.
    const int id = row->id;
    if (!ui::askYesNo(u(textsOf(Kind).confirm)))
        return;
    // The grid is not touched here; it follows through the fleetRecordsChanged connection made in
    // the constructor.
    RunShowingError(QStringLiteral("Brisanje nije uspjelo:"), [&] { DeleteFleetRecord(*DataModule1, id); });
}

QString TFleetListForm::Kopirajtablicu1Click() { return CopyDBGridToClipboard(std::as_const(*m_model)); }

void TFleetListForm::BitBtn3Click()
{
    if (m_list.rows.empty()) {
        ui::showMessage(QStringLiteral("Nema podataka za snimanje!"));
        return;
    }
    const QString path = ui::prompts().saveFile(QStringLiteral("Odredite datoteku za snimanje"), QString(),
                                                QStringLiteral(".txt datoteke (*.txt);;Sve datoteke (*)"));
    // An empty path means the user cancelled the choice of file.
    if (path.isEmpty())
        return;
    // The filter is passed as indexes and texts, so that the export can describe in words what was
    // filtered.
    FleetExportFilterTexts t;
    t.useDates = Servischeck->isChecked();
    t.from = Servis1->date();
    t.to = Servis2->date();
    t.firstIndex = Lista1->currentIndex();
    t.firstText = Lista1->currentText();
    t.vehicleIndex = Lista2->currentIndex();
    t.vehicleItem = Lista2->currentText();
    if (Lista3) {
        t.typeIndex = Lista3->currentIndex();
        t.typeText = Lista3->currentText();
    }
    QString error;
    if (!WriteFleetExport(path, FleetExportLines(Kind, m_list, Clock(), FleetExportFilterLines(Kind, t)), error))
        ui::showError(QStringLiteral("Datoteku nije moguće snimiti:\n") + error);
}

void TFleetListForm::BitBtn4Click()
{
    // The button exists for these two kinds only. The check also guarantees that ServisiSati is
    // there when service is true below.
    if (Kind != ServiceKind && Kind != InsuranceKind)
        return;
    RecapitulationTitles titles;
    if (Servischeck->isChecked())
        titles.period = QStringLiteral("razdoblje od ") + Servis1->date().toString(QStringLiteral("dd.MM.yyyy"))
                        + QStringLiteral(" do ") + Servis2->date().toString(QStringLiteral("dd.MM.yyyy"));
    const bool service = Kind == ServiceKind;
    // A service report for all companies leaves this title empty, while insurance names the choice
    // explicitly. The vehicle title below follows the same pattern, except that active vehicles
    // are named for both kinds.
    if (Lista1->currentIndex() > 1)
        titles.company = Lista1->currentText();
    else if (!service)
        titles.company = QStringLiteral("-- svi osiguravatelji --");
    const int vehicle = Lista2->currentIndex();
    if (vehicle == 1)
        titles.vehicle = service ? QStringLiteral("Sva aktivna vozila") : QStringLiteral("-- sva aktivna vozila --");
    else if (vehicle == 0 && !service)
        titles.vehicle = QStringLiteral("-- sva vozila --");
    else if (vehicle > 2)
        titles.vehicle = GetField(Lista2->currentText(), 2) + QStringLiteral("  ") + GetField(Lista2->currentText(), 1);
    // The totals are taken from the labels, so the report prints the same rounded text as the
    // window shows.
    titles.hoursTotal = service ? ServisiSati->text() : QString();
    titles.amountTotal = ServisiUk->text();
    titles.count = static_cast<int>(m_list.rows.size());
    const settings::Values values = CurrentSettings();
    report::Document document;
    PrepareRecapitulation(document, Kind, m_list, titles, Clock());
    PreviewReport(document, values.text(settings::Setting::Ispis_Printer), this);
}
