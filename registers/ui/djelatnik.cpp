/*
 * Edits one employee's card, for adding as well as changing. The caller puts the id, or -1 for a
 * new employee, into the form's tag before showing it; FormShow then fills the controls and keeps
 * a normalised snapshot of them. Closing compares the controls with that snapshot and offers to
 * save when they differ. Saving checks the name and the card number, then stores what the controls
 * hold and closes the form if that succeeds. Three fields also react when they lose the focus, by
 * filling in or tidying other values.
 */
#include "registers/ui/djelatnik.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/editorFrame.h"
#include "registers/ui/shownErrors.h"

#include "dayrecords/ui/optionalDate.h"
#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"
#include "platform/ui/textLimit.h"
#include "shell/core/DBModule.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TDjelatnikForm *DjelatnikForm = nullptr;

namespace {

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The limit also cuts text set from code, not just what is typed.
    e->setMaxLength(maxLength);
    return e;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

TDjelatnikForm::TDjelatnikForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DjelatnikForm"));
    setWindowTitle(QStringLiteral("Podaci o vozaču"));

    Ime = lineEdit(this, "Ime", 70);
    Ime1 = lineEdit(this, "Ime1", 70);
    Pre1 = lineEdit(this, "Pre1", 70);
    Zvanje = lineEdit(this, "Zvanje", 70);
    RadnoMjesto = lineEdit(this, "RadnoMjesto", 70);
    Osobna = lineEdit(this, "Osobna", 20);
    Adresa = lineEdit(this, "Adresa", 100);
    Kontakt = lineEdit(this, "Kontakt", 100);
    MaticniBroj = lineEdit(this, "MaticniBroj", 20);
    TipStr = lineEdit(this, "TipStr", 100);
    Vozacka = lineEdit(this, "Vozacka", 20);
    Putovnica = lineEdit(this, "Putovnica", 20);
    OIB = lineEdit(this, "OIB", 22);
    Kartica = lineEdit(this, "Kartica", 20);
    Vozac = new QCheckBox(QStringLiteral("Vozač"), this);
    Vozac->setObjectName(QStringLiteral("Vozac"));
    Aktiv = new QCheckBox(QStringLiteral("Aktivan"), this);
    Aktiv->setObjectName(QStringLiteral("Aktiv"));
    Potvrde = new QCheckBox(QStringLiteral("Potpisuje potvrde"), this);
    Potvrde->setObjectName(QStringLiteral("Potvrde"));
    Napomena = new QPlainTextEdit(this);
    Napomena->setObjectName(QStringLiteral("Napomena"));
    // Otherwise Tab would insert a tab character into the note and the keyboard could not move on.
    Napomena->setTabChangesFocus(true);
    ui::limitLength(Napomena, 4000); // the column's size
    Tip = new QComboBox(this);
    Tip->setObjectName(QStringLiteral("Tip"));
    // The stored type is the index in this list: 0 is the blank entry, 1 is A and 8 is H.
    // Reordering the entries would change what stored records mean.
    Tip->addItems({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                   QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")});
    Zap = new QComboBox(this);
    Zap->setObjectName(QStringLiteral("Zap"));
    // Stored by index too: 0 for the first entry, 1 for the second.
    Zap->addItems({QStringLiteral("Stalni radni odnos"), QStringLiteral("Ugovor")});
    DatZaposlen = datePicker(this, "DatZaposlen");
    DRodenja = datePicker(this, "DRodenja");
    // Not every employee's dates are known: unknown stays blank and is stored as none.
    AllowNoDate(DatZaposlen, QStringLiteral("Zaposlen od"));
    AllowNoDate(DRodenja, QStringLiteral("Dat. rođenja"));
    Image1 = new QToolButton(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("⇅"));
    Image1->setToolTip(QStringLiteral("Zamijeni ime i prezime"));
    Image2 = new QToolButton(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setText(QStringLiteral("↑"));
    Image2->setToolTip(QStringLiteral("Podesi prezime i ime"));

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Prezime i ime:"), Ime);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(Ime1, 1);
    nameRow->addWidget(Image1);
    left->addRow(QStringLiteral("Ime:"), nameRow);
    auto *surnameRow = new QHBoxLayout;
    surnameRow->addWidget(Pre1, 1);
    surnameRow->addWidget(Image2);
    left->addRow(QStringLiteral("Prezime:"), surnameRow);
    left->addRow(QStringLiteral("Zvanje:"), Zvanje);
    left->addRow(QStringLiteral("Radno mjesto:"), RadnoMjesto);
    left->addRow(QStringLiteral("Adresa:"), Adresa);
    left->addRow(QStringLiteral("Kontakt:"), Kontakt);
    left->addRow(QStringLiteral("Broj osobne iskaznice:"), Osobna);
    left->addRow(QStringLiteral("Matični broj:"), MaticniBroj);
    left->addRow(QStringLiteral("OIB:"), OIB);
    auto *checks = new QHBoxLayout;
    checks->addWidget(Vozac);
    checks->addWidget(Aktiv);
    checks->addWidget(Potvrde);
    checks->addStretch();
    left->addRow(QString(), checks);

    auto *right = new QFormLayout;
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(Tip);
    typeRow->addWidget(TipStr, 1);
    right->addRow(QStringLiteral("Kategorija:"), typeRow);
    right->addRow(QStringLiteral("Radni odnos:"), Zap);
    right->addRow(QStringLiteral("Zaposlen od:"), DatZaposlen);
    right->addRow(QStringLiteral("Dat. rođenja:"), DRodenja);
    right->addRow(QStringLiteral("Broj vozačke:"), Vozacka);
    right->addRow(QStringLiteral("Broj putovnice:"), Putovnica);
    right->addRow(QStringLiteral("Broj digitalne kartice:"), Kartica);
    right->addRow(QStringLiteral("Napomena:"), Napomena);

    const EditorButtons buttons = BuildEditorFrame(this, left, right);
    BitBtn1 = buttons.save;
    BitBtn2 = buttons.cancel;
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Image1, &QToolButton::clicked, this, [this] { Image1Click(); });
    connect(Image2, &QToolButton::clicked, this, [this] { Image2Click(); });
    // These three act when left, which eventFilter detects. The casts give the braced list a
    // single element type.
    for (QWidget *w :
         {static_cast<QWidget *>(Pre1), static_cast<QWidget *>(RadnoMjesto), static_cast<QWidget *>(MaticniBroj)})
        w->installEventFilter(this);
    resize(860, 420);
}

bool TDjelatnikForm::eventFilter(QObject *watched, QEvent *event)
{
    // FocusOut also arrives when the whole window is deactivated or a popup opens, so an exit
    // handler may run several times for one edit and has to tolerate repetition.
    if (event->type() == QEvent::FocusOut) {
        if (watched == Pre1)
            Pre1Exit();
        else if (watched == RadnoMjesto)
            RadnoMjestoExit();
        else if (watched == MaticniBroj)
            MaticniBrojExit();
    }
    // The event is passed on, so the field still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void TDjelatnikForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    // showEvent runs before exec() has entered its event loop, so a form that could not load is
    // not closed on the spot. The zero timer rejects it as soon as the loop is running.
    if (!FormShow())
        QTimer::singleShot(0, this, &QDialog::reject);
}

// Counterpart of record(): a field added to one must be added to the other. If it is missing here,
// the card keeps showing the previous employee's value.
void TDjelatnikForm::showRecord(const registers::DriverRecord &r)
{
    Ime->setText(r.name);
    Ime1->setText(r.givenNames);
    Pre1->setText(r.surname);
    Zvanje->setText(r.title);
    // setText also clears the field's modified flag, which RadnoMjestoExit relies on to tell a
    // stored title from a typed one.
    RadnoMjesto->setText(r.jobTitle);
    Vozac->setChecked(r.driver);
    Aktiv->setChecked(r.active);
    Napomena->setPlainText(r.note);
    Osobna->setText(r.idCard);
    Adresa->setText(r.address);
    Kontakt->setText(r.contact);
    MaticniBroj->setText(r.registryNumber);
    // A value outside the list falls back to the blank entry: the list has 9 entries, so a stored
    // 9 shows as index 0.
    Tip->setCurrentIndex(r.type >= 0 && r.type < Tip->count() ? r.type : 0);
    TipStr->setText(r.typeText);
    // Here an unknown value leaves nothing selected: with 2 entries a stored 2 gives -1, and
    // record() reads -1 back.
    Zap->setCurrentIndex(r.employment >= 0 && r.employment < Zap->count() ? r.employment : -1);
    SetOptionalDate(DatZaposlen, r.employedFrom);
    SetOptionalDate(DRodenja, r.birthDate);
    Vozacka->setText(r.licence);
    Putovnica->setText(r.passport);
    OIB->setText(r.oib);
    Kartica->setText(r.card);
    Potvrde->setChecked(r.signsAttestations);
}

// Returns false when the record could not be loaded; the controls are then untouched and showEvent
// closes the form.
bool TDjelatnikForm::FormShow()
{
    const int id = tag(this);
    registers::DriverRecord r;
    if (id == -1) {
        // A new employee starts from an empty card: nothing of the previous one stays.
        BitBtn1->setText(QStringLiteral("Dodaj"));
        // The default-constructed record overwrites each control, because the same form object is
        // shown again for one employee after another.
        showRecord(r);
        m_loaded = comparable();
        Ime->setFocus();
        return true;
    }
    BitBtn1->setText(QStringLiteral("Promijeni"));
    // A missing data module counts as a failed load, just like a false from LoadDriver.
    if (!LoadShowingError([&] { return DataModule1 && registers::LoadDriver(*DataModule1, id, r); }))
        return false;
    showRecord(r);
    // The snapshot is taken from the controls after filling, not from r. Controls may alter a
    // value, by a length limit or an index fallback, and comparing with r would then report an
    // untouched card as changed.
    m_loaded = comparable();
    Ime->setFocus();
    return true;
}

// Evens out what the exit handlers do by themselves, so that moving through the fields does not
// count as a change. On a new card, leaving the empty Pre1 puts a single space into Ime; trimmed,
// it equals the empty name in the snapshot. The registry number is normalised as in
// MaticniBrojExit.
registers::DriverRecord TDjelatnikForm::comparable() const
{
    registers::DriverRecord r = record();
    r.name = r.name.trimmed();
    r.registryNumber = registers::WholeNumberText(r.registryNumber);
    return r;
}

// QDialog brings Esc and the window's close button here as well, so the question covers each of
// these ways out. Accepting after a save does not pass through here.
void TDjelatnikForm::reject()
{
    // The question makes sense only for a card on screen; a hidden form is rejected without it.
    if (isVisible() && comparable() != m_loaded) {
        switch (ui::askSaveBeforeClosing(
            QStringLiteral("Promjene nisu spremljene.\rŽelite li ih spremiti prije zatvaranja prozora?"))) {
        case ui::CloseAnswer::Save:
            BitBtn1Click(); // accepts when stored; a refused save keeps the editor open
            return;
        case ui::CloseAnswer::Cancel:
            return;
        // Leaves the switch and goes on to the plain reject, dropping the edits.
        case ui::CloseAnswer::Discard:
            break;
        }
    }
    QDialog::reject();
}

// Reads the controls as they stand, without trimming. Both the save and the change check build on
// it, so a field left out here would be stored with its default value and its edits would go
// unnoticed.
registers::DriverRecord TDjelatnikForm::record() const
{
    registers::DriverRecord r;
    r.name = Ime->text();
    r.givenNames = Ime1->text();
    r.surname = Pre1->text();
    r.title = Zvanje->text();
    r.jobTitle = RadnoMjesto->text();
    r.driver = Vozac->isChecked();
    r.active = Aktiv->isChecked();
    r.note = Napomena->toPlainText();
    r.idCard = Osobna->text();
    r.address = Adresa->text();
    r.contact = Kontakt->text();
    r.registryNumber = MaticniBroj->text();
    r.type = Tip->currentIndex();
    r.typeText = TipStr->text();
    r.employment = Zap->currentIndex();
    r.employedFrom = OptionalDate(DatZaposlen);
    r.birthDate = OptionalDate(DRodenja);
    r.licence = Vozacka->text();
    r.passport = Putovnica->text();
    r.oib = OIB->text();
    r.card = Kartica->text();
    r.signsAttestations = Potvrde->isChecked();
    return r;
}

// Returns true only when the record was stored. The checks run from cheap to costly: the name, the
// data module, the card lookup, then the save.
bool TDjelatnikForm::BitBtn1Click()
{
    if (!NameGiven(Ime, QStringLiteral("Niste unijeli ime i prezime djelatnika!")) || !DataModule1)
        return false;
    // Read once, so the card number that is checked is the one that gets stored.
    const registers::DriverRecord r = record();
    // A card belongs to one driver: a number another employee already has is stored only when the user says so.
    QString holder;
    // The lambda itself always returns true, so a false result here means the lookup failed with
    // an error; nothing is stored then. The tag tells the lookup which employee is being edited.
    if (!LoadShowingError([&] {
            holder = registers::CardHolderName(*DataModule1, r.card, tag(this));
            return true;
        }))
        return false;
    // An empty holder means no conflict, and the question is skipped.
    if (!holder.isEmpty()
        && !ui::askYesNoDefaultNo(QStringLiteral("Digitalnu karticu broj %1 u registru već ima %2.\r"
                                                 "Želite li je ipak upisati i ovom djelatniku?")
                                      .arg(r.card.trimmed(), holder))) {
        // Puts the user on the number to be corrected; the form stays open with the other entries
        // intact.
        Kartica->setFocus();
        return false;
    }
    return AcceptWhenSaved(this, registers::SaveDriver(*DataModule1, tag(this), r));
}

// Swaps the two name fields as they are. The combined name in Ime does not follow; Image2Click
// rebuilds it.
void TDjelatnikForm::Image1Click()
{
    const QString given = Ime1->text();
    Ime1->setText(Pre1->text());
    Pre1->setText(given);
}

void TDjelatnikForm::Image2Click()
{
    // Replaces whatever Ime held, unlike Pre1Exit. The outer trim removes the joining space when
    // one part is empty: surname "A" without a given name gives "A ", then "A".
    Ime->setText((Pre1->text().trimmed() + QLatin1Char(' ') + Ime1->text().trimmed()).trimmed());
}

void TDjelatnikForm::Pre1Exit()
{
    // Fills the combined name only while it is blank, so a name typed by the user is kept.
    if (Ime->text().trimmed().isEmpty())
        Ime->setText(Pre1->text() + QLatin1Char(' ') + Ime1->text());
}

// Both rules only tick a box. Changing the title to another one does not untick what an earlier
// title set.
void TDjelatnikForm::RadnoMjestoExit()
{
    if (registers::JobTitleMakesDriver(RadnoMjesto->text()))
        Vozac->setChecked(true);
    // Only a title the user changed moves "Potpisuje potvrde": a stored one is shown as stored.
    if (RadnoMjesto->isModified() && registers::JobTitleSignsAttestations(RadnoMjesto->text()))
        Potvrde->setChecked(true);
    // Setting the flag back means that leaving the field again without typing does not tick
    // Potvrde once more after the user has cleared it.
    RadnoMjesto->setModified(false);
}

// Rewrites the field on each exit; comparable() applies the same conversion, so this alone does
// not mark the card as changed.
void TDjelatnikForm::MaticniBrojExit() { MaticniBroj->setText(registers::WholeNumberText(MaticniBroj->text())); }
