/*
 * Lists employees in a grid and starts the actions on the current one: editing, deleting and
 * opening the driver's hub. The two filter controls feed one SQL builder, used both by the grid
 * and by the printed list, so both follow the same filter. Row actions take the grid's current
 * key, where -1 means no row. Adding, changing and deleting do not refresh the grid; that happens
 * when driversChanged arrives while the window is visible, or at the next opening.
 */
#include "registers/ui/djelatnici.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbQuery.h"
#include "platform/text/collation.h"
#include "platform/ui/prompts.h"
#include "registers/core/driverListReport.h"
#include "registers/core/driverRegister.h"
#include "registers/ui/djelatnik.h"
#include "registers/ui/evidencijaVozac.h"
#include "registers/ui/registerGrid.h"
#include "registers/ui/reportPreview.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TDjelatniciForm *DjelatniciForm = nullptr;

TDjelatniciForm::TDjelatniciForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DjelatniciForm"));
    setWindowTitle(QStringLiteral("Vozači/djelatnici - unos i pregled"));

    Uvjet = new QComboBox(this);
    Uvjet->setObjectName(QStringLiteral("Uvjet"));
    // The index of the chosen entry is cast straight to registers::DriverFilter, so this order
    // must follow that enum. An entry inserted in the middle would shift the meaning of those
    // after it.
    Uvjet->addItems({QStringLiteral("Samo vozači"), QStringLiteral("Svi djelatnici"), QStringLiteral("Svi osim vozača"),
                     QStringLiteral("Svi aktivni djelatnici"), QStringLiteral("Svi aktivni vozači")});
    // Starts on "Svi djelatnici". No load runs yet; the first one comes from showEvent.
    Uvjet->setCurrentIndex(1);
    Aktiv = new QCheckBox(QStringLiteral("Samo aktivni"), this);
    Aktiv->setObjectName(QStringLiteral("Aktiv"));
    auto *filters = new QHBoxLayout;
    filters->addWidget(Uvjet);
    filters->addWidget(Aktiv);
    filters->addStretch();

    const auto plain = [](const QString &field, const QString &title, int width) {
        RegisterGrid::Column c;
        c.field = field;
        c.title = title;
        c.width = width;
        return c;
    };
    // The empty field name ties this column to no database field.
    RegisterGrid::Column number = plain(QString(), QStringLiteral("#"), 40);
    number.alignment = Qt::AlignHCenter;
    RegisterGrid::Column mbr = plain(QStringLiteral("MBR"), QStringLiteral("MBR"), 90);
    // The editor passes the registry number through the same function, so the list and the card
    // show it in the same form.
    mbr.text = [](const fb::Field &v) { return registers::WholeNumberText(v.asString().trimmed()); };
    RegisterGrid::Column name = plain(QStringLiteral("IMEPREZIME"), QStringLiteral("Prezime i ime"), 240);
    name.dimWhenInactive = true;
    // IDDJ is the key field: the ids that the handlers below take from currentKey() go to the
    // editor, the deletion and the hub.
    DBGrid1 = new RegisterGrid({number, mbr, name, plain(QStringLiteral("OIB"), QStringLiteral("OIB"), 110),
                                plain(QStringLiteral("KONTAKT"), QStringLiteral("Kontakt"), 180),
                                plain(QStringLiteral("KARTICA"), QStringLiteral("Kartica"), 150)},
                               QStringLiteral("IDDJ"), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSortFields({QStringLiteral("IMEPREZIME")});
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(DBGrid1, QStringLiteral("Popis djelatnika"));

    PopupMenu1 = new QMenu(this);
    QAction *copy = PopupMenu1->addAction(QStringLiteral("Kopiraj tablicu"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // With this context Ctrl+C works while the grid or one of its children has the focus, which is
    // why the action is added to the grid as well as to the menu.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGrid1->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] { Kopirajtablicu2Click(); });
    QAction *hub = PopupMenu1->addAction(QStringLiteral("Vozačev izbornik"));
    connect(hub, &QAction::triggered, this, [this] { Vozaevizbornik1Click(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view reports the position in viewport coordinates. Mapping from the grid itself
    // would shift the menu by the height of the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });

    const auto button = [this](const char *objectName, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(objectName));
        // Keeps Enter from pressing one of these buttons, as a QDialog would otherwise arrange.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn2 = button("BitBtn2", QStringLiteral("Dodaj novog"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Promijeni"));
    BitBtn4 = button("BitBtn4", QStringLiteral("Obriši"));
    BitBtn5 = button("BitBtn5", QStringLiteral("Izvještaj - popis"));
    BitBtn1 = button("BitBtn1", QStringLiteral("Povratak"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    // activated and clicked fire for user actions only, so setting the filters from code does not
    // query the database. Picking the same entry again does reload the list.
    connect(Uvjet, &QComboBox::activated, this, [this] { LoadList(); });
    connect(Aktiv, &QCheckBox::clicked, this, [this] { LoadList(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // A hidden window can ignore the signal, since showEvent loads the list afresh.
    connect(&changes(), &ChangeNotifier::driversChanged, this, [this] {
        if (isVisible())
            LoadList();
    });
    resize(900, 560);
}

void TDjelatniciForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // After a mere restore the rows and the current position are kept and no query runs.
    if (ui::restoredFromMinimized(event))
        return;
    LoadList();
    // Lets the arrow keys and Ctrl+C work on the list at once.
    DBGrid1->setFocus();
}

void TDjelatniciForm::LoadList()
{
    if (!DataModule1)
        return;
    try {
        // A combo box without a selection has index -1; qMax turns that into 0, the first filter,
        // so the cast does not get a negative value.
        DBGrid1->load(registers::DriverListSql(static_cast<registers::DriverFilter>(qMax(0, Uvjet->currentIndex())),
                                               Aktiv->isChecked()));
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
    }
    // Also runs after a failed load, so the caption counts whatever rows the grid holds then. With
    // 37 rows it reads "Popis djelatnika [37]".
    PageControl1->setTabText(0, QStringLiteral("Popis djelatnika [%1]").arg(DBGrid1->rowCount()));
}

bool TDjelatniciForm::openEditor(int id)
{
    if (!DjelatnikForm)
        return false;
    // The editor reads its tag while being shown, so it must be set before exec(). An id opens
    // that employee; -1 opens an empty card.
    setTag(DjelatnikForm, id);
    return DjelatnikForm->exec() == QDialog::Accepted;
}

// The store says so on the change notifier after its commit, which reloads this list.
void TDjelatniciForm::BitBtn2Click() { openEditor(-1); }

void TDjelatniciForm::BitBtn3Click()
{
    const int id = DBGrid1->currentKey();
    if (id != -1)
        openEditor(id);
}

void TDjelatniciForm::BitBtn4Click()
{
    // Taken before the question, so a reload behind the prompt cannot change which employee is
    // deleted.
    const int id = DBGrid1->currentKey();
    if (id == -1 || !DataModule1)
        return;
    if (!ui::askYesNo(QStringLiteral("Jeste li sigurno da želite obrisati označenog djelatnika?")))
        return;
    RunShowingError(QStringLiteral("Brisanje nije uspjelo:"), [&] { registers::DeleteDriver(*DataModule1, id); });
}

// Queries the database itself instead of reading the grid, because the report also needs OSOBNA
// and ADRESA, which are not grid columns. Filter and SQL are the same as in LoadList.
void TDjelatniciForm::BitBtn5Click()
{
    if (!DataModule1)
        return;
    std::vector<registers::DriverListLine> lines;
    try {
        fb::Query q(DataModule1->DB, DataModule1->Read);
        q.setSql(registers::DriverListSql(static_cast<registers::DriverFilter>(qMax(0, Uvjet->currentIndex())),
                                          Aktiv->isChecked()));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            const auto text = [&q](const char *name) {
                return q.fieldByName(QString::fromLatin1(name)).asString().trimmed();
            };
            // The values are placed by position, so their order must match the members of
            // DriverListLine.
            lines.push_back(
                {text("IMEPREZIME"), text("OIB"), text("KARTICA"), text("OSOBNA"), text("KONTAKT"), text("ADRESA")});
        }
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
        // An error halfway through the rows ends here, so an incomplete list does not reach the
        // preview.
        return;
    }
    // In Croatian order Č comes between C and D, while plain code-point order would put it after
    // Z. The sort is stable: employees with equal names keep the order of the query.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto &a, const auto &b) { return text::lessCroatian(a.name, b.name); });
    // One copy of the settings supplies both the company name in the report and the printer for
    // the preview.
    const settings::Values values = CurrentSettings();
    report::Document document;
    registers::PrepareDriverListReport(
        document, lines, {QStringLiteral("Popis djelatnika"), QString(), values.text(settings::Setting::Tvrtka_Naziv)},
        QDateTime::currentDateTime());
    PreviewReport(document, values.text(settings::Setting::Ispis_Printer), this);
}

// The rows are handed over as const, so the copying can only read them. The menu action ignores
// the returned text.
QString TDjelatniciForm::Kopirajtablicu2Click() { return CopyDBGridToClipboard(std::as_const(*DBGrid1->rows())); }

void TDjelatniciForm::Vozaevizbornik1Click()
{
    const int id = DBGrid1->currentKey();
    if (id == -1)
        return;
    // Without the hub window the command does nothing.
    if (VozacEvidencija)
        VozacEvidencija->ShowDriver(id);
}
