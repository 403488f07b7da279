/*
 * Lists recorded AETR attestations for a chosen period, employee, kind and model, and opens,
 * copies, deletes or prints them. The filter controls are the state: Filter() turns them into an
 * AttestationFilter, and ReloadList() queries with it, keeps the result in rows_ and draws the
 * table from that. Table row and rows_ index are the same number, which marked() relies on to find
 * the attestation behind the selection. Showing the window fills the choices before the first
 * query, and later a filter choice, a delete or a driverRecordsChanged signal reloads the list.
 * Creating and opening an attestation goes to TPAktivnostiForm through an AttestationRequest.
 */
#include "dayrecords/ui/aetrOverview.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/attestation.h"
#include "dayrecords/core/attestationListReport.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/reportPreview.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The constructor does not set this pointer, so it stays null until the code that creates the
// window assigns it.
TfrmAETROverview *frmAETROverview = nullptr;

namespace {

// Read from the settings at each use instead of being kept in a member, so the columns, the filter
// and the printout follow the current setting.
bool unofficialAllowed() { return AttestationOptionsFrom(CurrentSettings()).unofficialAllowed; }

} // namespace

TfrmAETROverview::TfrmAETROverview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAETROverview"));
    setWindowTitle(QStringLiteral("Pregled evidencije AETR potvrda"));
    auto *root = new QVBoxLayout(this);
    auto *modelRow = new QHBoxLayout;
    modelRow->addStretch();
    modelRow->addWidget(ModelCaption = new QLabel(QStringLiteral("Model:"), this));
    modelRow->addWidget(ModelCombo = new QComboBox(this));
    // The position minus one becomes the model in Filter(): "sve" gives -1, "službene" 0 and
    // "radne" 1. A new entry has to keep that order.
    ModelCombo->addItems({QStringLiteral("sve"), QStringLiteral("službene"), QStringLiteral("radne")});
    root->addLayout(modelRow);

    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Evidentirane potvrde"));
    root->addWidget(tabs);
    auto *pl = new QVBoxLayout(page);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Pregled za datume od"), page));
    filters->addWidget(Dat1 = new QDateEdit(page));
    filters->addWidget(new QLabel(QStringLiteral("do"), page));
    filters->addWidget(Dat2 = new QDateEdit(page));
    for (QDateEdit *d : {Dat1, Dat2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setMinimumDate(QDate(1899, 12, 29));
    }
    Image1 = new QToolButton(page);
    Image1->setText(QStringLiteral("↔"));
    Image1->setToolTip(QStringLiteral("Preuzmi rubne datume iz evidencijske baze"));
    filters->addWidget(Image1);
    filters->addSpacing(10);
    filters->addWidget(Label1 = new QLabel(QStringLiteral("Djelatnik:"), page));
    Label1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so presses and the hover underline are handled in
    // eventFilter().
    Label1->installEventFilter(this);
    filters->addWidget(DjPopis = new QComboBox(page), 1);
    filters->addWidget(new QLabel(QStringLiteral("Vrsta aktivnosti:"), page));
    filters->addWidget(vrstaTip = new QComboBox(page), 1);
    filters->addWidget(new QLabel(QStringLiteral("Sortiranje:"), page));
    filters->addWidget(ComboBox1 = new QComboBox(page));
    // The position chosen here is passed on as the sort order, so the names must stay in the order
    // the query expects.
    ComboBox1->addItems(AttestationOrderNames());
    DjPopis->setMinimumWidth(180);
    vrstaTip->setMinimumWidth(220);
    // Widens the drop-down list to fit a long kind name while the box itself can stay narrow.
    // value() gives an empty text if the list is shorter, which leaves just the margin of 30.
    vrstaTip->view()->setMinimumWidth(vrstaTip->fontMetrics().horizontalAdvance(AktivnostLista().value(3)) + 30);
    pl->addLayout(filters);

    ThemeDBGrid1 = new QTableWidget(0, 6, page);
    ThemeDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Datum potvrde"), QStringLiteral("Razdoblje"),
                                             QStringLiteral("Za vozača"), QStringLiteral("Popunio"),
                                             QStringLiteral("Vrsta aktivnosti"), QStringLiteral("?")});
    // One width for each of the six columns; ReloadList() later widens the period column when its
    // text needs more.
    const int widths[] = {115, 225, 130, 130, 200, 15};
    for (int c = 0; c < 6; ++c)
        ThemeDBGrid1->setColumnWidth(c, widths[c]);
    ThemeDBGrid1->setWordWrap(false);
    ThemeDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole-row, single selection lets the commands speak of one marked attestation whichever cell
    // was clicked.
    ThemeDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ThemeDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    ThemeDBGrid1->verticalHeader()->hide();
    ThemeDBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section{background:#fffbf0}"));
    ThemeDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    pl->addWidget(ThemeDBGrid1, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Potvrda u popisu:"), page));
    bottom->addWidget(n0 = new QLabel(QStringLiteral("0"), page));
    bottom->addSpacing(16);
    bottom->addWidget(new QLabel(QStringLiteral("Djelatnika u popisu:"), page));
    bottom->addWidget(n1 = new QLabel(QStringLiteral("0"), page));
    bottom->addStretch();
    bottom->addWidget(BitBtn2 = new QPushButton(QStringLiteral("Nova"), page));
    bottom->addWidget(BitBtn7 = new QPushButton(QStringLiteral("Ispiši"), page));
    pl->addLayout(bottom);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BitBtn1 = new QPushButton(QStringLiteral("Povratak"), this));
    root->addLayout(bar);

    PopupMenu1 = new QMenu(this);
    // Each action is added to the window as well as to the menu, so its shortcut works while the
    // menu is closed. The context limits it to this window and its children, which leaves Ctrl+C
    // elsewhere alone.
    const auto entry = [this](const QString &text, const QKeySequence &key, auto slot) {
        QAction *a = PopupMenu1->addAction(text, this, slot);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    entry(QStringLiteral("Obriši potvrdu"), QKeySequence(QStringLiteral("Ctrl+Del")), [this] { DeleteMarked(); });
    entry(QStringLiteral("Kopiraj u međuspremnik"), QKeySequence(QStringLiteral("Ctrl+C")),
          [this] { CopyToClipboard(); });
    PopupMenu1->addSeparator();
    entry(QStringLiteral("Dodaj novu"), QKeySequence(QStringLiteral("Ctrl+N")), [this] { NewForMarkedDriver(); });
    entry(QStringLiteral("Napravi novu prema označenoj"), QKeySequence(QStringLiteral("Ctrl+Alt+N")),
          [this] { NewAsCopyOfMarked(); });

    connect(ThemeDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(ThemeDBGrid1->viewport()->mapToGlobal(pos)); });
    connect(ThemeDBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { OpenMarked(); });
    // activated fires for a choice made by the user and not for setCurrentIndex(), so refilling
    // the boxes in code does not start a query for each step.
    connect(DjPopis, qOverload<int>(&QComboBox::activated), this, [this] { filterChosen(); });
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { filterChosen(); });
    connect(ModelCombo, qOverload<int>(&QComboBox::activated), this, [this] { filterChosen(); });
    connect(Dat1, &QDateEdit::editingFinished, this, [this] { filterChosen(); });
    connect(Dat2, &QDateEdit::editingFinished, this, [this] { filterChosen(); });
    connect(vrstaTip, qOverload<int>(&QComboBox::activated), this, [this] {
        // Entry 1 is the "---" line, which is no kind; choosing it falls back to all kinds.
        if (vrstaTip->currentIndex() == 1)
            vrstaTip->setCurrentIndex(0);
        ReloadList();
    });
    // Setting the dates in code does not emit editingFinished, so the reload has to be called
    // here.
    connect(Image1, &QToolButton::clicked, this, [this] {
        LoadDateBounds();
        filterChosen();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { NewAttestation(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { PrintList(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Saves and deletes anywhere reload the list, shown or not.
    connect(&changes(), &ChangeNotifier::driverRecordsChanged, this, [this] { ReloadList(); });

    resize(1000, 560);
    // Comes after resize(), which would otherwise overwrite any size restored here.
    LoadFormPosition(this);
    FilterOn = ReadFormSetting(this, QStringLiteral("FilterOn"));
}

// The employee filter and the window position are written here, not at each change, so they are
// kept once the window is destroyed.
TfrmAETROverview::~TfrmAETROverview()
{
    WriteFormSetting(this, QStringLiteral("FilterOn"), FilterOn);
    SaveFormPosition(this);
}

// Prepares the window each time it is shown. The kind goes back to all, while the dates, the
// employee and the sort order carry over from the last showing.
void TfrmAETROverview::showEvent(QShowEvent *event)
{
    // Coming back from the taskbar is also a show event; without this exit it would reset the
    // chosen kind and query again.
    if (ui::restoredFromMinimized(event))
        return QDialog::showEvent(event);
    const bool allowed = unofficialAllowed();
    ThemeDBGrid1->setColumnHidden(5, !allowed);
    ModelCombo->setVisible(allowed);
    ModelCaption->setVisible(allowed);
    // The bounds are fetched for the first showing alone, so dates the user set later are not
    // replaced.
    if (firstShow_)
        LoadDateBounds();
    LoadEmployeeList();
    vrstaTip->clear();
    vrstaTip->addItem(QStringLiteral("Sve vrste aktivnosti"));
    vrstaTip->addItem(QStringLiteral("---"));
    vrstaTip->addItems(AktivnostLista());
    vrstaTip->setCurrentIndex(0);
    if (ComboBox1->currentIndex() < 0)
        ComboBox1->setCurrentIndex(0);
    firstShow_ = false;
    // Last of the preparations, because Filter() reads the boxes filled above.
    ReloadList();
    QDialog::showEvent(event);
}

// The label's events are watched but not consumed; they still go on to the base class.
bool TfrmAETROverview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1) {
        if (event->type() == QEvent::MouseButtonPress)
            ToggleEmployeeFilter();
        else if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont f = Label1->font();
            f.setUnderline(event->type() == QEvent::Enter);
            Label1->setFont(f);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAETROverview::ToggleEmployeeFilter()
{
    // Switches between 1, active employees, and 0, all of them.
    FilterOn = std::abs(FilterOn - 1);
    LoadEmployeeList();
}

// Refills the employee box and tries to keep the choice. The first two entries are fixed, "Svi
// djelatnici" and the "---" line, so employees begin at index 2, which Filter() and PrintList()
// depend on.
void TfrmAETROverview::LoadEmployeeList()
{
    const int index = DjPopis->currentIndex();
    const QString text = DjPopis->currentText();
    QStringList rows;
    try {
        DataModule1->QueryList(
            QStringLiteral("SELECT IMEPREZIME,IDDJ,OIB,COALESCE(DJELATNICI.AKTIVNOALL,1) FROM DJELATNICI\n")
                + (FilterOn == 1 ? QStringLiteral("WHERE (DJELATNICI.AKTIVNOALL IS NULL OR DJELATNICI.AKTIVNOALL=1)\n")
                                 : QString())
                + QStringLiteral("ORDER BY 1 ASC"),
            QStringLiteral("||"), rows);
        // The database order is replaced by Croatian alphabetical order of the first field, the
        // name.
        SortRowsCroatian(rows, {1});
    } catch (const fb::Error &e) {
        // After a failed query the box is still rebuilt, so it can be used with "Svi djelatnici".
        ui::showError(e.message());
    }
    DjPopis->clear();
    DjPopis->addItem(QStringLiteral("Svi djelatnici"), -1);
    if (!rows.isEmpty())
        DjPopis->addItem(QStringLiteral("---"), -1);
    for (const QString &row : rows) {
        // Fields are counted from 1 in the order of the SELECT: 1 is the name, 2 the id and 4 the
        // active mark. The id is kept as item data for Filter().
        DjPopis->addItem(GetField(row, 1), GetField(row, 2).toInt());
        // Inactive employees are grey.
        if (GetField(row, 4).toInt() == 0)
            DjPopis->setItemData(DjPopis->count() - 1, QColor(0x80, 0x80, 0x80), Qt::ForegroundRole);
    }
    // The text is tried first, since positions shift when inactive employees come or go. If the
    // name is gone, the old position is used, cut to the last entry: position 5 in a list of 4
    // becomes 3.
    if (index < 0)
        DjPopis->setCurrentIndex(0);
    else if (DjPopis->findText(text) >= 0)
        DjPopis->setCurrentIndex(DjPopis->findText(text));
    else
        DjPopis->setCurrentIndex(index < DjPopis->count() ? index : DjPopis->count() - 1);
}

// On a database error the dates stay as they were. The caller reloads the list.
void TfrmAETROverview::LoadDateBounds()
{
    QDate from, to;
    try {
        AttestationDateBounds(*DataModule1, from, to);
    } catch (const fb::Error &e) {
        ui::showError(e.message());
        return;
    }
    Dat1->setDate(from);
    Dat2->setDate(to);
}

// -1 means no restriction. An empty box has index -1 and fails the >= 2 test, so the filter can
// also be built before the window was first shown.
AttestationFilter TfrmAETROverview::Filter() const
{
    AttestationFilter f;
    f.from = Dat1->date();
    f.to = Dat2->date();
    f.employeeId = DjPopis->currentIndex() >= 2 ? DjPopis->currentData().toInt() : -1;
    // The kinds follow two fixed entries, so box position 3 is kind 1.
    f.kind = vrstaTip->currentIndex() >= 2 ? vrstaTip->currentIndex() - 2 : -1;
    // When unofficial attestations are not allowed the model box is hidden, and a choice left in
    // it must not go on narrowing the list.
    f.model = unofficialAllowed() ? ModelCombo->currentIndex() - 1 : -1;
    f.order = ComboBox1->currentIndex();
    return f;
}

// Moves a choice of the "---" line to all employees before the query; this does not fire activated
// again.
void TfrmAETROverview::filterChosen()
{
    if (DjPopis->currentIndex() == 1)
        DjPopis->setCurrentIndex(0);
    ReloadList();
}

void TfrmAETROverview::ReloadList()
{
    // Taken before the table is touched, because shrinking it can change the current row.
    const int row = ThemeDBGrid1->currentRow();
    try {
        // rows_ is assigned when the query succeeds. After an error the method leaves with the old
        // rows and the old table, which still match each other.
        rows_ = LoadAttestationList(*DataModule1, Filter());
    } catch (const fb::Error &e) {
        ui::showError(e.message());
        return;
    }
    ThemeDBGrid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        const AttestationRow &a = rows_[size_t(r)];
        const QString model = a.model != 0 ? QStringLiteral("R") : QString();
        const QStringList cells{a.date.toString(QStringLiteral("dd.MM.yyyy")),
                                AttestationPeriodText(a.from, a.to),
                                a.driverName,
                                a.fillerName,
                                AttestationKindText(a.kind),
                                model};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 4 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (c == 5) {
                // A model other than 0 shows a yellow "R" on red, while 0 gets an empty teal cell.
                item->setBackground(a.model != 0 ? QColor(0xFF, 0, 0) : QColor(0, 0x80, 0x80));
                item->setForeground(a.model != 0 ? QColor(0xFF, 0xFF, 0) : QColor(Qt::black));
            }
            ThemeDBGrid1->setItem(r, c, item);
        }
    }
    // The period stays on one line whatever the font.
    ThemeDBGrid1->resizeColumnToContents(1);
    ThemeDBGrid1->setColumnWidth(1, std::max(225, ThemeDBGrid1->columnWidth(1)));
    if (!rows_.empty())
        ThemeDBGrid1->selectRow(row < 0 ? 0 : std::min(row, int(rows_.size()) - 1));
    n0->setText(QString::number(rows_.size()));
    n1->setText(QString::number(DistinctDriverNames(rows_)));
    // Hands the keyboard to the table after a reload, but not while the window is hidden, since
    // changes made elsewhere reload it too.
    if (!rows_.empty() && isVisible())
        ThemeDBGrid1->setFocus();
}

// Returns null without a current row or for a row whose id is not positive, so callers must test
// it. The pointer leads into rows_ and holds until the next ReloadList(). Sorting inside the table
// would break the match between its rows and rows_.
const AttestationRow *TfrmAETROverview::marked() const
{
    const int row = ThemeDBGrid1->currentRow();
    if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].id <= 0)
        return nullptr;
    return &rows_[size_t(row)];
}

void TfrmAETROverview::DeleteMarked()
{
    const AttestationRow *row = marked();
    if (!row || !ui::askYesNo(QStringLiteral("Jeste li sigurni da želite obrisati označenu potvrdu?")))
        return;
    const AttestationDeleteResult r = DeleteAttestation(*DataModule1, row->id);
    if (!r.ok)
        ui::showError(r.message);
    // Reloads after a refused delete as well, so the table shows what is really stored.
    ReloadList();
}

// Copies the whole list as filtered, not just the marked row.
void TfrmAETROverview::CopyToClipboard() { QApplication::clipboard()->setText(AttestationListText(rows_)); }

// Prints rows_ as already loaded, without a new query, so paper and screen show the same
// attestations in the same order.
void TfrmAETROverview::PrintList()
{
    AttestationListTitles titles;
    titles.head = CurrentSettings().text(settings::Setting::Tvrtka_Naziv);
    // The driver is named in the heading when one employee is chosen; for all employees the field
    // keeps its default.
    if (DjPopis->currentIndex() >= 2)
        titles.driver = DjPopis->currentText();
    titles.period = QStringLiteral("Razdoblje od %1 do %2")
                        .arg(Dat1->date().toString(QStringLiteral("dd.MM.yyyy")),
                             Dat2->date().toString(QStringLiteral("dd.MM.yyyy")));
    titles.showModel = unofficialAllowed();
    report::Document document;
    PrepareAttestationListReport(document, rows_, titles, QDateTime::currentDateTime());
    PreviewReport(document, CurrentSettings().text(settings::Setting::Ispis_Printer), this);
}

void TfrmAETROverview::NewAttestation() { TPAktivnostiForm::Open(this, AttestationRequest{}); }

// Without a marked row this is the same as a plain new attestation.
void TfrmAETROverview::NewForMarkedDriver()
{
    const AttestationRow *row = marked();
    if (rows_.empty() || !row) {
        NewAttestation();
        return;
    }
    AttestationRequest request;
    request.tag = -2;
    request.driverId = row->driverId;
    // The new attestation is proposed for the day the marked period ends: one ending on 14.03. at
    // 06:00 gives 14.03. Without a valid end the date of the attestation is used.
    request.day = row->to.isValid() ? row->to.date() : row->date;
    TPAktivnostiForm::Open(this, request);
}

// Passes the marked id as a template and leaves the tag at its default, unlike OpenMarked(), which
// puts the id in the tag. Does nothing without a marked row.
void TfrmAETROverview::NewAsCopyOfMarked()
{
    if (const AttestationRow *row = marked()) {
        AttestationRequest request;
        request.templateId = row->id;
        TPAktivnostiForm::Open(this, request);
    }
}

void TfrmAETROverview::OpenMarked()
{
    if (const AttestationRow *row = marked()) {
        AttestationRequest request;
        // marked() lets through positive ids only, so the tag cannot be mistaken for the -2 used
        // in NewForMarkedDriver().
        request.tag = row->id;
        TPAktivnostiForm::Open(this, request);
    }
}
