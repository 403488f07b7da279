/*
 * Ties drivers or vehicles to companies; the kind given to the constructor decides which of the
 * two a window handles. The current row of the company list determines what the link list shows,
 * and double-clicks in the other two lists add or remove a link for it. Rows are plain strings of
 * fields, so every key is read back out of the row text by field position. The handlers write
 * through the registers functions and reload nothing themselves: the lists follow the change
 * notifier while the window is visible, and showEvent fills them on opening.
 */
#include "registers/ui/companyLinksWindow.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "registers/ui/grupa.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

TTvrtkeVozaci *TvrtkeVozaci = nullptr;
TTvrtkeVozila *TvrtkeVozila = nullptr;

namespace {

QListWidget *fieldList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAlternatingRowColors(true);
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xFA, 0xFA, 0xFA));
    list->setPalette(pal);
    // The item text carries several fields, the keys among them, so drawing is handed to a field
    // painter.
    SetEntryPainter(list, FieldPainter(1));
    return list;
}

// Answers -1 both for a missing item and for a field that does not parse as an integer, so callers
// have one value to test.
int keyOf(const QListWidgetItem *item, int field)
{
    return item ? text::parseIntegerDef(GetField(item->text(), field), -1) : -1;
}

// Refills the list and selects the item the key picks, else the first; true when the key was found.
bool refill(QListWidget *list, const QStringList &items, const std::function<bool(const QString &)> &wanted)
{
    // Clearing drops the current item, so callers must read the key they want to keep before
    // calling this.
    list->clear();
    list->addItems(items);
    for (int i = 0; i < list->count(); ++i)
        if (wanted(list->item(i)->text())) {
            // The first matching row wins; later duplicates are not looked at.
            list->setCurrentRow(i);
            return true;
        }
    // An empty list is left without a current row, which keyOf later reports as -1.
    if (list->count() > 0)
        list->setCurrentRow(0);
    return false;
}

} // namespace

CompanyLinksWindow::CompanyLinksWindow(registers::LinkKind kind, const QString &caption, const QString &groupCaption,
                                       QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    setWindowTitle(caption);
    TPopis = fieldList(this, "TPopis");
    VPopis = fieldList(this, "VPopis");
    Popis = fieldList(this, "Popis");
    BitBtn3 = new QPushButton(QStringLiteral("Dodaj"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn4 = new QPushButton(QStringLiteral("Obriši"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a list would
    // then press one of them.
    BitBtn3->setAutoDefault(false);
    BitBtn4->setAutoDefault(false);

    auto *companies = new QGroupBox(QStringLiteral("Tvrtke:"), this);
    auto *companyLayout = new QVBoxLayout(companies);
    companyLayout->addWidget(TPopis, 1);
    auto *companyButtons = new QHBoxLayout;
    companyButtons->addWidget(BitBtn3);
    companyButtons->addWidget(BitBtn4);
    companyButtons->addStretch();
    companyLayout->addLayout(companyButtons);
    auto *links = new QGroupBox(QStringLiteral("Povezano s tvrtkom:"), this);
    (new QVBoxLayout(links))->addWidget(Popis);
    auto *all = new QGroupBox(groupCaption, this);
    (new QVBoxLayout(all))->addWidget(VPopis);

    auto *page = new QWidget(this);
    auto *row = new QHBoxLayout(page);
    row->addWidget(companies, 1);
    row->addWidget(links, 1);
    row->addWidget(all, 1);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(page, QStringLiteral("Popis i povezivanje"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);

    // Both signals are needed: clicking the row that is already current does not change the row,
    // yet should still refresh the links. A click on another row loads them twice.
    connect(TPopis, &QListWidget::itemClicked, this, [this] { LoadLinks(); });
    connect(TPopis, &QListWidget::currentRowChanged, this, [this] { LoadLinks(); });
    connect(TPopis, &QListWidget::itemDoubleClicked, this, [this] { TPopisDblClick(); });
    connect(VPopis, &QListWidget::itemDoubleClicked, this, [this] { VPopisDblClick(); });
    connect(Popis, &QListWidget::itemDoubleClicked, this, [this] { PopisDblClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // A hidden window skips the reload because showEvent fills the lists anyway. The links are
    // reloaded too, since their rows are also read by driver or vehicle kind.
    const auto reloadAll = [this] {
        if (isVisible()) {
            LoadAll();
            LoadLinks();
        }
    };
    if (kind == registers::LinkKind::Drivers)
        connect(&changes(), &ChangeNotifier::driversChanged, this, reloadAll);
    else
        connect(&changes(), &ChangeNotifier::vehiclesChanged, this, reloadAll);
    // Both link windows list the companies; either one's writes reach the other.
    connect(&changes(), &ChangeNotifier::companiesChanged, this, [this] {
        // LoadCompanies ends by loading the links, so no separate call is needed here.
        if (isVisible())
            LoadCompanies();
    });
    resize(900, 520);
}

void CompanyLinksWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from minimized is not a new opening: the lists and their selected rows stay as
    // they were.
    if (ui::restoredFromMinimized(event))
        return;
    LoadAll();
    LoadCompanies();
    // LoadCompanies returns early after a database error; this call still brings the links in line
    // with whichever company is current.
    LoadLinks();
}

int CompanyLinksWindow::selectedCompany() const { return keyOf(TPopis->currentItem(), 3); }

void CompanyLinksWindow::LoadCompanies()
{
    if (!DataModule1)
        return;
    // Must be read before the refill, which discards the current item.
    const int remembered = selectedCompany();
    try {
        // Without the blocker, clearing TPopis would run LoadLinks with no company, emptying Popis
        // and losing the row selected there. The block ends with the try scope, and the links are
        // then loaded once.
        const QSignalBlocker quiet(TPopis);
        // CompanyItems runs before refill is entered, so an error from it leaves the old rows in
        // place. The fallback is -2 rather than -1: with nothing selected remembered is -1, and a
        // row with an unreadable key gives -2, so the two do not match and the first row is
        // chosen.
        refill(TPopis, registers::CompanyItems(*DataModule1), [remembered](const QString &item) {
            return text::parseIntegerDef(GetField(item, 3), -2) == remembered;
        });
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
        return;
    }
    LoadLinks();
}

// Needs no signal blocker, unlike LoadCompanies: VPopis has just its double-click connected, so
// refilling it starts no other load.
void CompanyLinksWindow::LoadAll()
{
    if (!DataModule1)
        return;
    const int remembered = keyOf(VPopis->currentItem(), 3);
    try {
        refill(VPopis, registers::LinkableItems(*DataModule1, m_kind), [remembered](const QString &item) {
            return text::parseIntegerDef(GetField(item, 3), -2) == remembered;
        });
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
    }
}

void CompanyLinksWindow::LoadLinks()
{
    // A link is recognised by its whole row text, not by one key. The text is copied because the
    // refill deletes the item. After a change of company the old text is normally absent, and the
    // first link becomes current.
    const QString remembered = Popis->currentItem() ? Popis->currentItem()->text() : QString();
    const int company = selectedCompany();
    // With no company chosen the links of the previous one must not stay on screen.
    if (company == -1 || !DataModule1) {
        Popis->clear();
        return;
    }
    try {
        refill(Popis, registers::LinkItems(*DataModule1, m_kind, company),
               [&remembered](const QString &item) { return item == remembered; });
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
    }
}

bool CompanyLinksWindow::openEditor(int id)
{
    if (!GrupaForm)
        return false;
    // The id travels in the form's tag and has to be set before exec(), which returns only once
    // the editor is closed.
    setTag(GrupaForm, id);
    return GrupaForm->exec() == QDialog::Accepted;
}

void CompanyLinksWindow::TPopisDblClick()
{
    const int company = selectedCompany();
    if (company != -1)
        openEditor(company);
}

// Passes -1 in place of an id, the value that stands for no company elsewhere in this window.
void CompanyLinksWindow::BitBtn3Click() { openEditor(-1); }

void CompanyLinksWindow::BitBtn4Click()
{
    // Read before the question, so the deletion concerns the company that was current when the
    // button was pressed, even if the list reloads while the prompt is open.
    const int company = selectedCompany();
    if (company == -1 || !DataModule1)
        return;
    if (!ui::askYesNo(QStringLiteral("Jeste li sigurni da želite obrisati tvrtku? Podatke nije moguće vratiti!")))
        return;
    RunShowingError(QStringLiteral("Brisanje nije uspjelo:"), [&] { registers::DeleteCompany(*DataModule1, company); });
}

void CompanyLinksWindow::VPopisDblClick()
{
    const int company = selectedCompany();
    const int key = keyOf(VPopis->currentItem(), 3);
    // A link needs both ends: a current company and a readable key in the double-clicked row.
    if (company == -1 || key == -1 || !DataModule1)
        return;
    RunShowingError(QStringLiteral("Povezivanje nije uspjelo:"),
                    [&] { registers::Link(*DataModule1, m_kind, company, key); });
}

void CompanyLinksWindow::PopisDblClick()
{
    const QListWidgetItem *item = Popis->currentItem();
    if (!item || !DataModule1)
        return;
    // A link row holds its two keys in fields 2 and 3, and Unlink takes them in that order. Both
    // are read before Unlink starts, so the item is not touched again if a reload deletes it. No
    // question is asked first, unlike when deleting a company.
    RunShowingError(QStringLiteral("Brisanje nije uspjelo:"),
                    [&] { registers::Unlink(*DataModule1, m_kind, keyOf(item, 2), keyOf(item, 3)); });
}

// Differs from its sibling only in kind, captions and object name; the behaviour is in the base
// class.
TTvrtkeVozaci::TTvrtkeVozaci(QWidget *parent)
    : CompanyLinksWindow(registers::LinkKind::Drivers, QStringLiteral("Tvrtke i vozači"), QStringLiteral("Vozači:"),
                         parent)
{
    setObjectName(QStringLiteral("TvrtkeVozaci"));
}

TTvrtkeVozila::TTvrtkeVozila(QWidget *parent)
    : CompanyLinksWindow(registers::LinkKind::Vehicles, QStringLiteral("Tvrtke i vozila"), QStringLiteral("Vozila:"),
                         parent)
{
    setObjectName(QStringLiteral("TvrtkeVozila"));
}
