/*
 * Edits the inspectors' rows: an ordinary user sees just their own, an editor of every row picks
 * from a list or adds a new one. LoadList reads the rows into m_rows, showRecord copies one into
 * the fields, and m_shownId remembers which one that is. SnimiClick collects the fields through
 * record, saves them and loads the list again. Row numbers in Popis double as indexes into m_rows,
 * so both must keep the same order.
 */
#include "inspections/ui/inspektorPodaci.h"

#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/logon.h"
#include "shell/ui/formPosition.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *edit(QWidget *parent, const char *name, int length)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(length);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TInspektorPodaciForm::TInspektorPodaciForm(const inspections::InspectorEditor &editor, QWidget *parent)
    : QDialog(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("InspektorPodaciForm"));
    setWindowTitle(editor.editsEveryRow() ? QStringLiteral("Moji podaci - inspektori") : QStringLiteral("Moji podaci"));

    Popis = new QListWidget(this);
    Popis->setObjectName(QStringLiteral("Popis"));
    Novi = button(this, "Novi", QStringLiteral("Novi inspektor"));
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Inspektori:"), this));
    left->addWidget(Popis, 1);
    left->addWidget(Novi);

    Korisnik = edit(this, "Korisnik", 60);
    Lozinka = edit(this, "Lozinka", 100);
    Lozinka2 = edit(this, "Lozinka2", 100);
    for (QLineEdit *e : {Lozinka, Lozinka2})
        e->setEchoMode(QLineEdit::Password);
    Ime = edit(this, "Ime", 60);
    Prezime = edit(this, "Prezime", 60);
    OIB = edit(this, "OIB", 11);
    Kontakt = edit(this, "Kontakt", 200);
    Aktivan = new QCheckBox(QStringLiteral("Aktivan (smije se prijaviti)"), this);
    Aktivan->setObjectName(QStringLiteral("Aktivan"));
    Administrator = new QCheckBox(QStringLiteral("Administrator"), this);
    Administrator->setObjectName(QStringLiteral("Administrator"));
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Ime:"), Ime);
    fields->addRow(QStringLiteral("Prezime:"), Prezime);
    fields->addRow(QStringLiteral("OIB:"), OIB);
    fields->addRow(QStringLiteral("Kontakt:"), Kontakt);
    fields->addRow(QStringLiteral("Korisničko ime:"), Korisnik);
    fields->addRow(QStringLiteral("Lozinka:"), Lozinka);
    fields->addRow(QStringLiteral("Ponovite lozinku:"), Lozinka2);
    fields->addRow(QString(), Aktivan);
    fields->addRow(QString(), Administrator);
    Info = new QLabel(this);
    Info->setObjectName(QStringLiteral("Info"));
    Info->setWordWrap(true);

    Snimi = button(this, "Snimi", QStringLiteral("Snimi"));
    Zatvori = button(this, "Zatvori", QStringLiteral("Zatvori"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Snimi);
    buttons->addWidget(Zatvori);
    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(Info);
    right->addStretch();
    right->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);

    // Only an administrator or the built-in account sees the others and decides who may log on.
    const bool all = editor.editsEveryRow();
    for (QWidget *w : std::initializer_list<QWidget *>{Popis, Novi})
        w->setVisible(all);
    // The caption over the list has no member of its own; it is reached as item 0 of the left
    // column, so nothing may be inserted above it.
    left->itemAt(0)->widget()->setVisible(all);
    Korisnik->setReadOnly(!all);
    Aktivan->setEnabled(all);
    Administrator->setEnabled(all);

    // Tab follows the fields as they stand, down from "Ime" to the passwords and on to the buttons.
    const QList<QWidget *> order{Popis,   Novi,     Ime,     Prezime,       OIB,   Kontakt, Korisnik,
                                 Lozinka, Lozinka2, Aktivan, Administrator, Snimi, Zatvori};
    // setTabOrder links one pair at a time, so the chain has to be built from the first widget to
    // the last.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // NoviClick sets the row to -1, which this test ignores, so the blank record is not
    // overwritten.
    connect(Popis, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_rows.size())
            showRecord(m_rows.at(row));
    });
    connect(Novi, &QPushButton::clicked, this, [this] { NoviClick(); });
    connect(Snimi, &QPushButton::clicked, this, [this] { SnimiClick(); });
    connect(Zatvori, &QPushButton::clicked, this, &QDialog::reject);
    // The notice may come from a save in this very window. With this as the context object, the
    // connection ends when the form is destroyed.
    connect(&changes(), &ChangeNotifier::inspectorsChanged, this, [this] { LoadList(); });
    // A starting size, narrower when the list is hidden; it is set before LoadFormPosition so that
    // it cannot override what that call restores.
    resize(all ? 720 : 460, 340);
    LoadFormPosition(this);
}

void TInspektorPodaciForm::Open(QWidget *owner, int logonUserId, bool logonIsAdmin)
{
    // The user id -1 stands for nobody logged on.
    if (logonUserId == -1) {
        ui::showMessage(QStringLiteral("Niste prijavljeni u program!"));
        return;
    }
    TInspektorPodaciForm form({logonUserId, logonIsAdmin}, owner);
    if (!form.LoadList()) {
        ui::showMessage(QStringLiteral("Vaših podataka nema među inspektorima u bazi!"));
        return;
    }
    // The result of exec is not needed: SnimiClick saves while the window is open and leaves it
    // open.
    form.exec();
    SaveFormPosition(&form);
}

bool TInspektorPodaciForm::LoadList()
{
    if (!DataModule1)
        return false;
    try {
        m_rows = inspections::LoadInspectors(*DataModule1);
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
        return false;
    }
    // The row to come back to: the stored one on screen, otherwise the editor's own.
    const int wanted = m_shownId > 0 ? m_shownId : m_editor.userId;
    // For this user the list is hidden and never filled; the row is found in m_rows by its id and
    // shown directly.
    if (!m_editor.editsEveryRow()) {
        for (const inspections::InspectorRecord &r : std::as_const(m_rows))
            if (r.id == m_editor.userId) {
                showRecord(r);
                return true;
            }
        return false;
    }
    // Clearing and reselecting would fire currentRowChanged and refill the fields halfway through.
    // With the signals blocked, showRecord has to be called by hand below.
    const QSignalBlocker quiet(Popis);
    Popis->clear();
    int select = -1;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const inspections::InspectorRecord &r = m_rows.at(i);
        // Given Popis as parent, the item appends itself, which keeps the list in the order of
        // m_rows.
        auto *item = new QListWidgetItem(r.surname + QLatin1Char(' ') + r.firstName
                                             + (r.active ? QString() : QStringLiteral(" (neaktivan)")),
                                         Popis);
        if (!r.active)
            item->setForeground(Qt::gray);
        if (r.id == wanted)
            select = int(i);
    }
    // Reached on a first load when the editor's own id is not among the rows.
    if (m_shownId == -1 && select < 0) {
        // Nobody to show yet: a fresh database starts with the first inspector to add.
        if (m_rows.isEmpty()) {
            NoviClick();
            return true;
        }
        select = 0;
    }
    // When the row on screen is no longer in the database, select stays -1 and the fields and
    // m_shownId are left as they were.
    if (select >= 0) {
        Popis->setCurrentRow(select);
        showRecord(m_rows.at(select));
    }
    return true;
}

void TInspektorPodaciForm::showRecord(const inspections::InspectorRecord &r)
{
    // Decides which row the next save is for; an id above zero is a stored row, anything else a
    // new one.
    m_shownId = r.id;
    Korisnik->setText(r.user);
    Ime->setText(r.firstName);
    Prezime->setText(r.surname);
    OIB->setText(r.oib);
    Kontakt->setText(r.contact);
    Aktivan->setChecked(r.active);
    Administrator->setChecked(r.admin);
    // The password is not shown: both boxes are emptied for every record, and the hint tells the
    // user that a stored one stays the same.
    for (QLineEdit *e : {Lozinka, Lozinka2}) {
        e->clear();
        e->setPlaceholderText(r.id > 0 ? QStringLiteral("(ostaje ista)") : QString());
    }
    Info->setText(r.id > 0 ? QString() : QStringLiteral("Novi inspektor: upišite podatke i lozinku pa \"Snimi\"."));
}

void TInspektorPodaciForm::NoviClick()
{
    Popis->clearSelection();
    // With the old row still current, clicking it again would fire no currentRowChanged and its
    // record could not be brought back.
    Popis->setCurrentRow(-1);
    // A default record empties the text fields and sets both check boxes to the record's own
    // defaults.
    showRecord({});
    Ime->setFocus();
}

// Takes its id from m_shownId, not from the list's selection. The repeated password is not part of
// the record; SnimiClick passes it to SaveInspector separately.
inspections::InspectorRecord TInspektorPodaciForm::record() const
{
    inspections::InspectorRecord r;
    r.id = m_shownId;
    r.user = Korisnik->text();
    r.password = Lozinka->text();
    r.firstName = Ime->text();
    r.surname = Prezime->text();
    r.oib = OIB->text();
    r.contact = Kontakt->text();
    r.active = Aktivan->isChecked();
    r.admin = Administrator->isChecked();
    return r;
}

bool TInspektorPodaciForm::SnimiClick()
{
    if (!DataModule1)
        return false;
    const inspections::InspectorSaveResult saved =
        inspections::SaveInspector(*DataModule1, record(), Lozinka2->text(), m_editor);
    // After a refusal the fields are left as typed, so the user can correct them and save again.
    if (!saved.ok) {
        ui::showMessage(saved.message);
        return false;
    }
    // Set before the reload, so that LoadList looks for the saved id and selects a newly added
    // inspector.
    m_shownId = saved.id;
    LoadList(); // the notice has reloaded it already; this also shows the saved row when nothing listens
    // Has to come after LoadList, because showRecord overwrites Info.
    Info->setText(QStringLiteral("Podaci su snimljeni."));
    return true;
}
