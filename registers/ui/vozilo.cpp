/*
 * Fills the vehicle dialog from a record, reads it back and saves it. The first show runs
 * FormShow, which rebuilds the country list, loads the vehicle of the dialog's tag or sets the
 * values for a new one, and puts them into the controls. Then record() reads the controls back
 * into m_shown, the baseline for the rest of the session. Closing compares a fresh record() with
 * it to decide whether to ask, and saving hands it over beside the current values. A control added
 * here therefore has to appear in both showRecord and record().
 */
#include "registers/ui/vozilo.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/editorFrame.h"
#include "registers/ui/shownErrors.h"

#include "platform/fb/fbError.h"
#include "platform/text/formats.h"
#include "platform/ui/closingQuestion.h"
#include "platform/ui/fieldRefusal.h"
#include "platform/ui/prompts.h"
#include "platform/ui/textLimit.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/referenceLists.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TVoziloForm *VoziloForm = nullptr;

namespace {

// Makes a named, parented field. A maxLength of 0 or less keeps Qt's own limit instead of blocking
// input.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// A mass field with the "(t)" beside it.
QHBoxLayout *withTonnes(QLineEdit *edit)
{
    auto *row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(new QLabel(QStringLiteral("(t)")));
    return row;
}

} // namespace

TVoziloForm::TVoziloForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VoziloForm"));
    setWindowTitle(QStringLiteral("Podaci o vozilu"));
    Tip = lineEdit(this, "Tip", 40);
    Oznaka = lineEdit(this, "Oznaka", 20);
    masa = lineEdit(this, "masa", 12);
    Nosivost = lineEdit(this, "Nosivost", 12);
    Ukupno = lineEdit(this, "Ukupno", 12);
    GarazniBroj = lineEdit(this, "GarazniBroj", 10);
    BrojSasije = lineEdit(this, "BrojSasije", 30);
    BrojSjedala = lineEdit(this, "BrojSjedala", 3);
    GodPro = lineEdit(this, "GodPro", 4);
    GodPrveReg = lineEdit(this, "GodPrveReg", 4);
    Vrsta = new OwnerDrawComboBox(this);
    Vrsta->setObjectName(QStringLiteral("Vrsta"));
    // Entries hold two fields: the first is painted as the visible text, and the second is the
    // value that showRecord looks up and record() parses.
    Vrsta->setEntryPainter(FieldPainter(1));
    Vrsta->addItems(registers::VehicleKindItems());
    sDrzava = new OwnerDrawComboBox(this);
    sDrzava->setObjectName(QStringLiteral("sDrzava"));
    sDrzava->setEntryPainter(FieldPainter(1));
    Napomena = new QPlainTextEdit(this);
    Napomena->setObjectName(QStringLiteral("Napomena"));
    // Tab moves on to the next control instead of putting a tab character into the note.
    Napomena->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length property, so the limit has to be attached separately.
    ui::limitLength(Napomena, 4000);
    CheckBox1 = new QCheckBox(QStringLiteral("Aktivan"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Marka i tip:"), Tip);
    left->addRow(QStringLiteral("Reg.oznaka:"), Oznaka);
    left->addRow(QStringLiteral("Država:"), sDrzava);
    left->addRow(QStringLiteral("Vrsta:"), Vrsta);
    left->addRow(QStringLiteral("Masa:"), withTonnes(masa));
    left->addRow(QStringLiteral("Nosivost:"), withTonnes(Nosivost));
    left->addRow(QStringLiteral("Ukupna masa:"), withTonnes(Ukupno));
    left->addRow(QString(), CheckBox1);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("Garažni broj:"), GarazniBroj);
    right->addRow(QStringLiteral("Broj šasije:"), BrojSasije);
    right->addRow(QStringLiteral("Broj sjedala:"), BrojSjedala);
    right->addRow(QStringLiteral("Godina proizvodnje:"), GodPro);
    right->addRow(QStringLiteral("Godina prve registracije:"), GodPrveReg);
    right->addRow(QStringLiteral("Napomena:"), Napomena);
    const EditorButtons buttons = BuildEditorFrame(this, left, right);
    BitBtn1 = buttons.save;
    BitBtn2 = buttons.cancel;
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    resize(760, 340);
}

void TVoziloForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from the minimized state also raises a show event. Running FormShow then would
    // overwrite what the user has typed and reset the baseline.
    if (ui::restoredFromMinimized(event))
        return;
    // The dialog is still being shown at this point, so the closing waits for the next turn of the
    // event loop. FormShow has set the baseline to the current controls by then, so reject() finds
    // no change to ask about.
    if (!FormShow())
        QTimer::singleShot(0, this, &QDialog::reject);
}

// The question depends on the controls differing from m_shown, and a hidden dialog is never
// treated as changed. The callback lets the question save through BitBtn1Click, which on success
// has already accepted and hidden the dialog. The second visibility test keeps that result from
// being turned into Rejected.
void TVoziloForm::reject()
{
    if (!ui::mayCloseAfterAsking(isVisible() && record() != m_shown, [this] { return BitBtn1Click(); }))
        return;
    if (isVisible()) // a save accepted the editor already
        QDialog::reject();
}

void TVoziloForm::showRecord(const registers::VehicleRecord &r)
{
    Tip->setText(r.make);
    Oznaka->setText(r.registration);
    masa->setText(r.mass);
    Nosivost->setText(r.payload);
    Ukupno->setText(r.totalMass);
    Vrsta->setCurrentIndex(IndexOfFieldValue(r.kind, registers::VehicleKindItems(), 2));
    Napomena->setPlainText(r.note);
    GarazniBroj->setText(r.garageNumber);
    BrojSasije->setText(r.chassisNumber);
    BrojSjedala->setText(r.seats);
    GodPro->setText(r.productionYear);
    GodPrveReg->setText(r.registrationYear);
    CheckBox1->setChecked(r.active);
    // A country of -1 means none, so nothing is selected. Otherwise the key is searched in the
    // second field of the combo's own entries, so the list has to be filled before a record is
    // shown.
    sDrzava->setCurrentIndex(r.countryId == -1 ? -1
                                               : IndexOfFieldValue(
                                                   r.countryId,
                                                   [this] {
                                                       QStringList items;
                                                       for (int i = 0; i < sDrzava->count(); ++i)
                                                           items << sDrzava->itemText(i);
                                                       return items;
                                                   }(),
                                                   2));
}

bool TVoziloForm::FormShow()
{
    if (!SessionListsFollowed())
        ReloadCountries();
    sDrzava->clear();
    // The row's field 4 comes first as the visible text and its field 1 second as the key, the
    // same layout as in Vrsta. Swapping them would make record() parse the text as a number and
    // give -1.
    for (const QString &row : CurrentCountries())
        sDrzava->addItem(GetField(row, 4) + QStringLiteral("||") + GetField(row, 1));
    // A Qt combo box selects the first entry added to an empty list. Without this line a form
    // whose load fails would be left with a country nobody chose.
    sDrzava->setCurrentIndex(-1);

    const int id = tag(this);
    registers::VehicleRecord r;
    // A new vehicle starts with 2 seats and the current year in both year fields; the rest are the
    // record's own defaults.
    if (id == -1) {
        setWindowTitle(QStringLiteral("Podaci o vozilu"));
        BitBtn1->setText(QStringLiteral("Dodaj"));
        r.seats = QStringLiteral("2");
        r.productionYear = r.registrationYear = QString::number(QDate::currentDate().year());
        showRecord(r);
        // The baseline is read back from the controls, not copied from r, since a control may
        // alter a value, for example by cutting it to its maximum length. Closing an untouched new
        // form therefore asks nothing.
        m_shown = record();
        Tip->setFocus();
        return true;
    }
    setWindowTitle(QStringLiteral("Podaci o vozilu [ID=%1]").arg(id));
    BitBtn1->setText(QStringLiteral("Promijeni"));
    // A missing data module counts as a failed load. The record is not shown in that case.
    if (!LoadShowingError([&] { return DataModule1 && registers::LoadVehicle(*DataModule1, id, r); })) {
        m_shown = record(); // nothing to ask about as it closes
        return false;
    }
    showRecord(r);
    // What the controls show is the baseline: an edit that changes none of it writes nothing.
    m_shown = record();
    Tip->setFocus();
    return true;
}

// Gives the texts as typed, without trimming or parsing, so half-entered numbers also count as
// changes. The numeric checks belong to BitBtn1Click. Kind and country become -1 when nothing is
// selected or the entry's key is not a number.
registers::VehicleRecord TVoziloForm::record() const
{
    registers::VehicleRecord r;
    r.make = Tip->text();
    r.registration = Oznaka->text();
    r.mass = masa->text();
    r.payload = Nosivost->text();
    r.totalMass = Ukupno->text();
    r.kind = Vrsta->currentIndex() < 0 ? -1 : text::parseIntegerDef(GetField(Vrsta->currentText(), 2), -1);
    r.note = Napomena->toPlainText();
    r.garageNumber = GarazniBroj->text();
    r.chassisNumber = BrojSasije->text();
    r.seats = BrojSjedala->text();
    r.productionYear = GodPro->text();
    r.registrationYear = GodPrveReg->text();
    r.active = CheckBox1->isChecked();
    r.countryId = sDrzava->currentIndex() < 0 ? -1 : text::parseIntegerDef(GetField(sDrzava->currentText(), 2), -1);
    return r;
}

bool TVoziloForm::BitBtn1Click()
{
    if (!NameGiven(Tip, QStringLiteral("Niste unijeli marku i tip vozila!"))
        || !NameGiven(Oznaka, QStringLiteral("Niste unijeli oznaku vozila!")))
        return false;
    // Numbers are read whole: nothing typed is stored as 0 or as a default year.
    const int nextYear = QDate::currentDate().year() + 1;
    // The labels link each check to its control in the list given to showRefusal below, so a label
    // has to be changed in both places. Years run from 1900 to next year: in 2024 the highest
    // accepted value is 2025.
    ui::FieldCheck check;
    check.number(QStringLiteral("Masa"), masa->text(), 0, 999999);
    check.number(QStringLiteral("Nosivost"), Nosivost->text(), 0, 999999);
    check.number(QStringLiteral("Ukupna masa"), Ukupno->text(), 0, 999999);
    check.integer(QStringLiteral("Broj sjedala"), BrojSjedala->text(), 0, 999);
    check.integer(QStringLiteral("Godina proizvodnje"), GodPro->text(), 1900, nextYear);
    check.integer(QStringLiteral("Godina prve registracije"), GodPrveReg->text(), 1900, nextYear);
    if (ui::showRefusal(check, {{QStringLiteral("Masa"), masa},
                                {QStringLiteral("Nosivost"), Nosivost},
                                {QStringLiteral("Ukupna masa"), Ukupno},
                                {QStringLiteral("Broj sjedala"), BrojSjedala},
                                {QStringLiteral("Godina proizvodnje"), GodPro},
                                {QStringLiteral("Godina prve registracije"), GodPrveReg}}))
        return false;
    // Without a data module nothing is written and the editor stays open.
    if (!DataModule1)
        return false;
    const registers::VehicleRecord current = record();
    // The baseline goes along with the current values so that the save can tell what was edited.
    // The result also answers the closing question in reject(): only true lets the window go.
    return AcceptWhenSaved(this, registers::SaveVehicle(*DataModule1, tag(this), current, &m_shown));
}
