/*
 * Scans the fleet records that are due, filters them and lists them in a tree, from which they can
 * be marked, opened and printed. A scan fills AllItems, the filter writes the indexes of the
 * wanted ones to VisibleItems, and tree row n always stands for VisibleItems[n]. The row methods
 * rely on that match, so the tree and the two vectors must change together. Showing the window,
 * changing the filter and saving an opened record each lead to a new scan, while marking redraws a
 * single row.
 */
#include "registers/ui/statusProvjera.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/report/document.h"
#include "platform/ui/prompts.h"
#include "registers/core/fleetRecords.h"
#include "registers/core/fleetReports.h"
#include "registers/ui/fleetRecordForm.h"
#include "registers/ui/fleetWidgets.h"
#include "registers/ui/reportPreview.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TStatusProvjeraForm *StatusProvjeraForm = nullptr;
std::function<bool()> StartupExpiryCheck;

using namespace registers;

namespace {
// Column numbers of the tree; the header labels and the widths in the constructor follow the same
// order.
enum Column { VehicleCol, VehicleKmCol, ItemCol, DateCol, KmCol, DoneCol };

// The two texts are stored apart from the cell's own text so that the delegate can draw them in
// different colours.
constexpr int kRegistrationRole = Qt::UserRole;
constexpr int kMakeRole = Qt::UserRole + 1;

// The registration, then the make and type as its secondary text: blue, yellow when the row is selected.
class VehicleTextDelegate : public ItemTextsDelegate {
public:
    using ItemTextsDelegate::ItemTextsDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        drawBackground(painter, option, index);
        const bool selected = option.state & QStyle::State_Selected;
        const QString registration = index.data(kRegistrationRole).toString() + QStringLiteral("   ");
        const QRect r = option.rect.adjusted(3, 0, -3, 0);
        // The painter is shared with the cells drawn after this one, so the pen changes must not
        // outlast the call.
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, registration);
        painter->setPen(selected ? QColor(Qt::yellow) : QColor(Qt::blue));
        // The make starts where the registration ends: if that text with its three trailing spaces
        // is 80 pixels wide, the left edge moves 80 pixels to the right.
        painter->drawText(r.adjusted(option.fontMetrics.horizontalAdvance(registration), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(kMakeRole).toString());
        painter->restore();
    }
};
} // namespace

TStatusProvjeraForm::TStatusProvjeraForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Provjera statusa periodičkih stavki"));
    FilterCombo = new OwnerDrawComboBox(this);
    FilterCombo->setObjectName(QStringLiteral("FilterCombo"));
    FilterCombo->setEntryPainter(fleetui::SeparatorPainter());
    // The order carries meaning: the first two entries stand for all kinds, and from the third on
    // the index less 2 is the record kind.
    FilterCombo->addItems({QStringLiteral("Sve evidencije"), QStringLiteral("------"), QStringLiteral("Servisi vozila"),
                           QStringLiteral("Osiguranje vozila"), QStringLiteral("Registracije vozila")});
    FilterCombo->setMinimumWidth(200);
    PrikaziSve = new QCheckBox(QStringLiteral("Prikaži sve stavke - i riješene/obavljene"), this);
    PrikaziSve->setObjectName(QStringLiteral("PrikaziSve"));
    BitBtn2 = new QPushButton(QStringLiteral("Ispiši"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    msView = new QLabel(QStringLiteral("0 ms"), this);
    msView->setObjectName(QStringLiteral("msView"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Evidencija:"), this));
    top->addWidget(FilterCombo);
    top->addWidget(PrikaziSve);
    top->addStretch();
    top->addWidget(msView);
    top->addWidget(BitBtn2);

    VTStavke = new QTreeWidget(this);
    VTStavke->setObjectName(QStringLiteral("VTStavke"));
    VTStavke->setRootIsDecorated(false);
    VTStavke->setAllColumnsShowFocus(true);
    VTStavke->setUniformRowHeights(true);
    VTStavke->setHeaderLabels({QStringLiteral("Vozilo"), QStringLiteral("Stanje km"), QStringLiteral("Stavka"),
                               QStringLiteral("Datum"), QStringLiteral("Kilometri"), QStringLiteral("?")});
    VTStavke->headerItem()->setToolTip(DoneCol, QStringLiteral("Označeno kao riješeno"));
    // A view does not take ownership of its delegate, so the tree is made its parent in order to
    // delete it.
    VTStavke->setItemDelegateForColumn(VehicleCol, new VehicleTextDelegate(VTStavke));
    const int widths[] = {240, 90, 260, 170, 150, 40};
    for (int c = 0; c < 6; ++c)
        VTStavke->setColumnWidth(c, widths[c]);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Obavljeno danas")), &QAction::triggered, this,
            [this] { Mark(DueMark::DoneToday); });
    connect(PopupMenu1->addAction(QStringLiteral("Obavljeno jučer")), &QAction::triggered, this,
            [this] { Mark(DueMark::DoneYesterday); });
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Obavljeno")), &QAction::triggered, this,
            [this] { Mark(DueMark::Done); });
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Nije obavljeno")), &QAction::triggered, this,
            [this] { Mark(DueMark::NotDone); });
    VTStavke->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area gives this position relative to its viewport; mapping from the tree itself
    // would be off by the header's height.
    connect(VTStavke, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(VTStavke->viewport()->mapToGlobal(pos)); });
    connect(VTStavke, &QTreeWidget::itemDoubleClicked, this, [this] { VTStavkeDblClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(VTStavke, 1);
    // Both signals come only from the user's actions, so setting the combo box in showEvent does
    // not start a second scan.
    connect(FilterCombo, &QComboBox::activated, this, [this] { FilterComboChange(); });
    connect(PrikaziSve, &QCheckBox::clicked, this, [this] { FilterComboChange(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    resize(1000, 560);

    // Needs no visible window, as the scan fills the vectors by itself. The answer follows the
    // current filter: with the check box unticked, only items not marked as done count.
    StartupExpiryCheck = [this] {
        ScanItems(-1);
        return !VisibleItems.empty();
    };
}

// The function captures this window, so a call after its destruction would use a dead object;
// empty, it can be tested for.
TStatusProvjeraForm::~TStatusProvjeraForm() { StartupExpiryCheck = nullptr; }

void TStatusProvjeraForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    const int kind = tag(this);
    // The reverse of the step in FilterComboChange: tag -1 selects entry 0 for all kinds, and tag
    // 1 selects entry 3, which is turned back into kind 1.
    FilterCombo->setCurrentIndex(kind == -1 ? 0 : kind + 2);
    FilterComboChange();
}

// Entries 0 and 1 give -2 and -1, both meaning all kinds; entry 2 gives kind 0.
void TStatusProvjeraForm::FilterComboChange() { ScanItems(FilterCombo->currentIndex() - 2); }

// Reads everything afresh for one kind. The old items are dropped first, so after a failed scan,
// or without a data module, the window shows an empty list instead of outdated rows.
void TStatusProvjeraForm::ScanItems(int kind)
{
    QElapsedTimer timer;
    timer.start();
    VTStavke->clear();
    AllItems.clear();
    if (DataModule1) {
        RunShowingError(QStringLiteral("Pogreška prilikom pristupa podacima!"), [&] {
            AllItems = ScanDueItems(*DataModule1, kind < 0 ? -1 : kind, ExpirySettingsFrom(CurrentSettings()), Today());
        });
    }
    // Taken before the rows are built, so the figure leaves out the time spent on filling the
    // tree.
    msView->setText(QString::number(timer.elapsed()) + QStringLiteral(" ms"));
    ApplyFilter();
}

// Works on the items already scanned and leaves AllItems as it is. With alerts 0, 1, 0 and the box
// unticked, VisibleItems becomes 0, 2 and the tree gets two rows; ticked, it gets three.
void TStatusProvjeraForm::ApplyFilter()
{
    VisibleItems.clear();
    for (size_t i = 0; i < AllItems.size(); ++i)
        if (AllItems[i].alert == 0 || PrikaziSve->isChecked())
            VisibleItems.push_back(static_cast<int>(i));
    VTStavke->clear();
    for (size_t v = 0; v < VisibleItems.size(); ++v) {
        // The row has to be in the tree first, because showItem looks it up by its position.
        VTStavke->addTopLevelItem(new QTreeWidgetItem);
        showItem(static_cast<int>(v));
    }
    setWindowTitle(QStringLiteral("Provjera statusa periodičkih stavki [vidljivo = %1 | ukupno =%2]")
                       .arg(VisibleItems.size())
                       .arg(AllItems.size()));
}

// Writes one existing row from its item, both while the list is being filled and after a mark. The
// index is a position in the tree and must lie within VisibleItems; it is not an index into
// AllItems.
void TStatusProvjeraForm::showItem(int visibleIndex)
{
    const DueItem &item = AllItems[static_cast<size_t>(VisibleItems[static_cast<size_t>(visibleIndex)])];
    QTreeWidgetItem *node = VTStavke->topLevelItem(visibleIndex);
    node->setText(VehicleCol, item.registration + QStringLiteral("   ") + item.make);
    node->setData(VehicleCol, kRegistrationRole, item.registration);
    node->setData(VehicleCol, kMakeRole, item.make);
    node->setText(VehicleKmCol, DueVehicleKmText(item));
    node->setTextAlignment(VehicleKmCol, Qt::AlignRight | Qt::AlignVCenter);
    node->setText(ItemCol, DueItemText(item));
    node->setText(DateCol, DueDateText(item));
    node->setText(KmCol, DueKmText(item));
    node->setText(DoneCol, item.alert != 0 ? QStringLiteral("DA") : QStringLiteral("NE"));
    QFont bold = VTStavke->font();
    bold.setBold(true);
    // Bold shows which limit made the record due, the date or the kilometres; both cells can be
    // bold at once.
    node->setFont(DateCol, item.dueByDate ? bold : VTStavke->font());
    node->setFont(KmCol, item.dueByKm ? bold : VTStavke->font());
}

// The pointer leads into AllItems and holds only until the next scan replaces that vector. Null
// means that no row is current, which callers have to check.
DueItem *TStatusProvjeraForm::currentItem(int *visibleIndex)
{
    QTreeWidgetItem *node = VTStavke->currentItem();
    if (!node)
        return nullptr;
    const int v = VTStavke->indexOfTopLevelItem(node);
    if (v < 0 || v >= static_cast<int>(VisibleItems.size()))
        return nullptr;
    if (visibleIndex)
        *visibleIndex = v;
    return &AllItems[static_cast<size_t>(VisibleItems[static_cast<size_t>(v)])];
}

// Opens the record in the editor of its kind; items of OtherItemKind are left alone. An accepted
// edit may change what is due, so the list is scanned again with the current filter, which also
// makes the item pointer invalid.
void TStatusProvjeraForm::VTStavkeDblClick()
{
    const DueItem *item = currentItem();
    if (!item || item->kind == OtherItemKind)
        return;
    TFleetRecordForm *editor = FleetEditor(item->kind);
    if (!editor)
        return;
    setTag(editor, item->id);
    // Written before exec so that a vehicle preset from another opening does not carry over to
    // this record.
    editor->PresetVehicleId = -1;
    if (editor->exec() == QDialog::Accepted)
        FilterComboChange();
}

// The new alert is assigned only once the store call has returned, so on an error both the item
// and its row keep their old state. The filter is not applied again: a row marked as done stays in
// view until the next filtering and can be marked back.
void TStatusProvjeraForm::Mark(DueMark mark)
{
    int v = -1;
    DueItem *item = currentItem(&v);
    if (!item || !DataModule1)
        return;
    if (!RunShowingError(QStringLiteral("Spremanje nije uspjelo:"),
                         [&] { item->alert = MarkDueItem(*DataModule1, item->id, mark, Today()); }))
        return;
    showItem(v);
}

void TStatusProvjeraForm::BitBtn2Click()
{
    if (VisibleItems.empty())
        return;
    std::vector<DueItem> items;
    // Copies the items in the order of the tree, so the report holds just the rows on screen.
    for (int i : VisibleItems)
        items.push_back(AllItems[static_cast<size_t>(i)]);
    // Entries 0 and 1 are the head entry and the separator, so only from index 2 on does the
    // entry's text name the kind in the heading.
    QString period =
        FilterCombo->currentIndex() > 1 ? FilterCombo->currentText() : QStringLiteral("Sve vrste evidencija");
    period += PrikaziSve->isChecked() ? QStringLiteral(" - sve stavke uključujući riješene/obavljene")
                                      : QStringLiteral(" - samo neriješene/neobavljene stavke");
    report::Document document;
    PrepareDueItemsReport(document, items, period, Now());
    PreviewReport(document, CurrentSettings().text(settings::Setting::Ispis_Printer), this);
}
