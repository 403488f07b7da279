/*
 * Builds the company editor in code and moves one record between its fields and the store. A real
 * showing loads the record named by the window's tag, fills the fields and then keeps a snapshot
 * of them. Closing compares the fields with that snapshot and asks before changes are dropped.
 * Saving gathers the fields into a record again and goes through the shared accept helper. The tag
 * must therefore be set before the window is shown, and a new field has to be added to both
 * showRecord and record.
 */
#include "registers/ui/grupa.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/editorFrame.h"
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/ui/closingQuestion.h"
#include "platform/ui/prompts.h"
#include "platform/ui/textLimit.h"
#include "shell/core/DBModule.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TgrupaForm *GrupaForm = nullptr;

TgrupaForm::TgrupaForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GrupaForm"));
    setWindowTitle(QStringLiteral("Podaci o tvrtki"));
    const auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    Ime = edit("Ime", 70);
    Adresa = edit("Adresa", 100);
    Kontakt = edit("Kontakt", 100);
    MaticniBroj = edit("MaticniBroj", 20);
    OIB = edit("OIB", 20);
    Ziro = edit("Ziro", 100);
    Devizni = edit("Devizni", 100);
    Sifra = edit("Sifra", 20);
    Telefon = edit("Telefon", 80);
    Fax = edit("Fax", 40);
    Mail = edit("Mail", 100);
    Posta = edit("Posta", 10);
    Grad = edit("Grad", 40);
    Obracun = edit("Obracun", 40);
    Potpis = edit("Potpis", 40);
    Drzava = edit("Drzava", 40);
    TvKartica = edit("TvKartica", 20);
    TvKartica->setToolTip(
        QStringLiteral("Unesite cijeli broj kartice... U slučaju promjene, mijenja se zadnji nekoliko "
                       "znamenaka, ali to nije potrebno evidentirati"));
    Napomena = new QPlainTextEdit(this);
    Napomena->setObjectName(QStringLiteral("Napomena"));
    Napomena->setTabChangesFocus(true);
    ui::limitLength(Napomena, 4000); // the column's size
    TipCombo = new QComboBox(this);
    TipCombo->setObjectName(QStringLiteral("TipCombo"));
    // The position in this list is the stored type number, 0 being the blank entry, so reordering
    // the entries would change the meaning of saved records.
    TipCombo->addItems({QString(), QStringLiteral("autoprijevoznička tvrtka"), QStringLiteral("radionica"),
                        QStringLiteral("prijevoznik+radionica")});
    Aktiv = new QCheckBox(QStringLiteral("Aktivan"), this);
    Aktiv->setObjectName(QStringLiteral("Aktiv"));
    Aktiv->hide();

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Naziv:"), Ime);
    left->addRow(QStringLiteral("Tip tvrtke:"), TipCombo);
    left->addRow(QStringLiteral("Adresa:"), Adresa);
    left->addRow(QStringLiteral("Pošta:"), Posta);
    left->addRow(QStringLiteral("Grad:"), Grad);
    left->addRow(QStringLiteral("Država:"), Drzava);
    left->addRow(QStringLiteral("Kontakt:"), Kontakt);
    left->addRow(QStringLiteral("Telefon:"), Telefon);
    left->addRow(QStringLiteral("Faks:"), Fax);
    left->addRow(QStringLiteral("Mail:"), Mail);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("MBR:"), MaticniBroj);
    right->addRow(QStringLiteral("OIB:"), OIB);
    right->addRow(QStringLiteral("Šifra:"), Sifra);
    right->addRow(QStringLiteral("Račun/IBAN:"), Ziro);
    right->addRow(QStringLiteral("Devizni račun:"), Devizni);
    right->addRow(QStringLiteral("Mjesto obračuna:"), Obracun);
    right->addRow(QStringLiteral("Mjesto potpisa:"), Potpis);
    right->addRow(QStringLiteral("Kartica:"), TvKartica);
    right->addRow(QStringLiteral("Opis:"), Napomena);
    const EditorButtons buttons = BuildEditorFrame(this, left, right, Aktiv);
    BitBtn1 = buttons.save;
    BitBtn2 = buttons.cancel;
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    MaticniBroj->installEventFilter(this);
    Sifra->installEventFilter(this);
    resize(820, 400);
}

// The focus event is only observed here: it still goes on to the base class, so the field does its
// own work on losing focus.
bool TgrupaForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == MaticniBroj || watched == Sifra))
        MaticniBrojExit();
    return QDialog::eventFilter(watched, event);
}

void TgrupaForm::MaticniBrojExit() { MaticniBroj->setText(registers::WholeNumberText(MaticniBroj->text())); }

void TgrupaForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    // The snapshot is read back from the widgets, not taken from the loaded record. Whatever the
    // widgets alter while being filled, such as a text cut to its maximum length, is then on both
    // sides of the comparison and does not count as an edit.
    const bool shown = FormShow();
    m_loaded = comparable();
    // Closing is queued because the window is still in the middle of being shown. By then the
    // snapshot equals the fields, so reject() finds nothing to ask about.
    if (!shown)
        QTimer::singleShot(0, this, &QDialog::reject);
}

// Merely leaving the registry number field can rewrite its text. Normalising it here, for the
// snapshot and for the later comparison alike, keeps that from looking like a change by the user.
registers::CompanyRecord TgrupaForm::comparable() const
{
    registers::CompanyRecord r = record();
    r.registryNumber = registers::WholeNumberText(r.registryNumber);
    return r;
}

// The save is handed over as a callback and may accept the dialog, which hides it. The second
// visibility test then skips the base reject, which would replace the Accepted result with
// Rejected.
void TgrupaForm::reject()
{
    if (!ui::mayCloseAfterAsking(isVisible() && comparable() != m_loaded, [this] { return BitBtn1Click(); }))
        return;
    if (isVisible()) // a save accepted the editor already
        QDialog::reject();
}

void TgrupaForm::showRecord(const registers::CompanyRecord &r)
{
    Ime->setText(r.name);
    Napomena->setPlainText(r.description);
    Adresa->setText(r.address);
    Kontakt->setText(r.contact);
    MaticniBroj->setText(r.registryNumber);
    OIB->setText(r.oib);
    Ziro->setText(r.account);
    Devizni->setText(r.foreignAccount);
    Sifra->setText(r.code);
    Telefon->setText(r.phone);
    Fax->setText(r.fax);
    Mail->setText(r.mail);
    Posta->setText(r.postcode);
    Grad->setText(r.city);
    Obracun->setText(r.accountingPlace);
    Potpis->setText(r.signingPlace);
    Drzava->setText(r.country);
    // A type outside the list shows the blank entry: with four entries 0 to 3 are taken as they
    // are, while 4 or -1 select index 0.
    TipCombo->setCurrentIndex(r.type >= 0 && r.type < TipCombo->count() ? r.type : 0);
    TvKartica->setText(r.card);
}

// A tag of -1 fills the fields from a default-built record, which also clears what an earlier
// showing left. On a failed load the fields stay as they were and false tells showEvent to close
// the window.
bool TgrupaForm::FormShow()
{
    const int id = tag(this);
    registers::CompanyRecord r;
    if (id == -1) {
        BitBtn1->setText(QStringLiteral("Dodaj"));
        showRecord(r);
        Aktiv->setChecked(true);
        Ime->setFocus();
        return true;
    }
    BitBtn1->setText(QStringLiteral("Promijeni"));
    // A null data module makes the step return false, which is reported just like a record that
    // was not found.
    if (!LoadShowingError([&] { return DataModule1 && registers::LoadCompany(*DataModule1, id, r); }))
        return false;
    showRecord(r);
    Ime->setFocus();
    return true;
}

registers::CompanyRecord TgrupaForm::record() const
{
    registers::CompanyRecord r;
    r.name = Ime->text();
    r.description = Napomena->toPlainText();
    r.address = Adresa->text();
    r.contact = Kontakt->text();
    r.registryNumber = MaticniBroj->text();
    r.oib = OIB->text();
    r.account = Ziro->text();
    r.foreignAccount = Devizni->text();
    r.code = Sifra->text();
    r.phone = Telefon->text();
    r.fax = Fax->text();
    r.mail = Mail->text();
    r.postcode = Posta->text();
    r.city = Grad->text();
    r.accountingPlace = Obracun->text();
    r.signingPlace = Potpis->text();
    r.country = Drzava->text();
    // A combo box without a selection reports -1, which becomes 0, the blank type.
    r.type = qMax(0, TipCombo->currentIndex());
    r.card = TvKartica->text();
    return r;
}

// Without a name or a data module nothing is written and the editor stays open. The result also
// serves reject(), which passes this method on as the save to run before closing.
bool TgrupaForm::BitBtn1Click()
{
    if (!NameGiven(Ime, QStringLiteral("Niste unijeli naziv tvrtke!")) || !DataModule1)
        return false;
    return AcceptWhenSaved(this, registers::SaveCompany(*DataModule1, tag(this), record()));
}
