/*
 * Builds and runs the edit window shared by the four kinds of fleet record, from opening through
 * checking to saving. Showing the window calls FormShow, which resets the fields and, for an
 * existing record, fills them through showRecord; showEvent then keeps a snapshot made by
 * record(). Closing compares a fresh record() with that snapshot, and BitBtn1Click checks the
 * typed texts before it hands record() to SaveFleetRecord. Widgets a kind does not use stay
 * nullptr, so the methods test those pointers before use. For periodic checks the end date follows
 * the date and duration until m_validToTyped marks it as set by hand.
 */
#include "registers/ui/fleetRecordForm.h"

#include "platform/fb/fbError.h"
#include "platform/text/formats.h"
#include "platform/ui/closingQuestion.h"
#include "platform/ui/fieldRefusal.h"
#include "platform/ui/prompts.h"
#include "platform/ui/textLimit.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/fleetWidgets.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

TServisForm *ServisForm = nullptr;
TOsiguranjeForm *OsiguranjeForm = nullptr;
TRegistracijaForm *RegistracijaForm = nullptr;
TPeriodickiForm *PeriodickiForm = nullptr;

using namespace registers;

namespace {

// A maxLength of 0 keeps Qt's own limit of 32767 characters. The number fields use that, since
// their text is checked on saving.
QLineEdit *edit(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    return d;
}

QString amountText(double value) { return FormatAmount(text::formatFloat(value)); }
QString kmText(double km) { return FormatAmountZero(text::formatFloat(km)); }

// Leaving a number field shows the number as the program writes it; text that is no number, or a negative
// one, stays as typed, so the save can name it.
void tidyNumber(QLineEdit *edit, const std::function<QString(double)> &format)
{
    // Starts at 0 because an empty field skips the parsing and is then written as format(0).
    double value = 0;
    if (edit->text().trimmed().isEmpty() || (ui::readTypedNumber(edit->text(), value) && value >= 0))
        edit->setText(format(value));
}

} // namespace

// The window pointers start as nullptr, so a known kind also gives nullptr while its window has
// not been created. Callers have to test the result in both cases.
TFleetRecordForm *FleetEditor(int kind)
{
    switch (kind) {
    case ServiceKind:
        return ServisForm;
    case InsuranceKind:
        return OsiguranjeForm;
    case RegistrationKind:
        return RegistracijaForm;
    case OtherItemKind:
        return PeriodickiForm;
    default:
        return nullptr;
    }
}

// Creates only the widgets the kind needs. CijenaUk, PDV, Racun, Firma, Serviser and ShortOpis are
// created together, so later methods test CijenaUk alone for the group; the same holds for Tip,
// NazivNovo and TrajeNovo. A widget moved out of its group needs its own null test there.
TFleetRecordForm::TFleetRecordForm(int kind, QWidget *parent) : QDialog(parent), Kind(kind)
{
    const bool service = kind == ServiceKind, other = kind == OtherItemKind;
    // Services and insurance may have no next date, so they get a check box for it. Registrations
    // and periodic checks always carry an end date, and DaSljedeci stays nullptr for them.
    const bool withNextBox = service || kind == InsuranceKind;
    setWindowTitle(service                    ? QStringLiteral("Servis vozila")
                   : kind == InsuranceKind    ? QStringLiteral("Osiguranje vozila")
                   : kind == RegistrationKind ? QStringLiteral("Registracija vozila")
                                              : QStringLiteral("Periodička provjera"));
    auto *form = new QFormLayout;

    VoziloCombo = new OwnerDrawComboBox(this);
    VoziloCombo->setObjectName(QStringLiteral("VoziloCombo"));
    VoziloCombo->setEntryPainter(fleetui::VehiclePainter());
    VoziloCombo->setMinimumWidth(320);
    VoziloCombo->setMaxVisibleItems(20);
    Label6 = new QLabel(QStringLiteral("Vozilo:"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setToolTip(QStringLiteral("Dvoklik: prikaži samo aktivna ili sva vozila"));
    fleetui::MakeToggleLabel(Label6, [this] { Label6DblClick(); });
    form->addRow(Label6, VoziloCombo);

    if (other) {
        Tip = new OwnerDrawComboBox(this);
        Tip->setObjectName(QStringLiteral("Tip"));
        Tip->setEntryPainter(fleetui::KindPainter(true));
        NazivNovo = edit(this, "NazivNovo", 80);
        TrajeNovo = edit(this, "TrajeNovo");
        form->addRow(QStringLiteral("Tip (postojeće):"), Tip);
        form->addRow(QStringLiteral("Tip (novo):"), NazivNovo);
        form->addRow(QStringLiteral("Traje (mjeseci):"), TrajeNovo);
        // The activated signal comes only from a choice by the user, not from setCurrentIndex.
        // Code that selects a row itself therefore calls TipSelect when it wants the name and
        // duration copied, and showRecord can select one without overwriting the record's values.
        connect(Tip, &QComboBox::activated, this, [this] { TipSelect(); });
        connect(TrajeNovo, &QLineEdit::editingFinished, this, [this] { TrajeNovoExit(); });
    } else if (!service) {
        OsiguranjeTip = new QComboBox(this);
        OsiguranjeTip->setObjectName(QStringLiteral("OsiguranjeTip"));
        OsiguranjeTip->addItems(kind == InsuranceKind ? InsuranceKindItems() : RegistrationKindItems());
        form->addRow(kind == InsuranceKind ? QStringLiteral("Vrsta osiguranja:")
                                           : QStringLiteral("Vrsta registracije:"),
                     OsiguranjeTip);
    }

    Datum = datePicker(this, "Datum");
    Vrijeme = new QTimeEdit(this);
    Vrijeme->setObjectName(QStringLiteral("Vrijeme"));
    Vrijeme->setDisplayFormat(QStringLiteral("HH:mm"));
    VrijemeDa = new QCheckBox(QStringLiteral("Vrijeme:"), this);
    VrijemeDa->setObjectName(QStringLiteral("VrijemeDa"));
    auto *when = new QHBoxLayout;
    when->addWidget(Datum);
    when->addSpacing(12);
    when->addWidget(VrijemeDa);
    when->addWidget(Vrijeme);
    when->addStretch();
    form->addRow(service ? QStringLiteral("Datum servisa:") : QStringLiteral("Datum:"), when);
    connect(Datum, &QDateEdit::editingFinished, this, [this] { DatumExit(); });

    SljedeciDatum = datePicker(this, "SljedeciDatum");
    // A date the user sets is not replaced by a computed one without asking.
    connect(SljedeciDatum, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingValidTo)
            m_validToTyped = true;
    });
    if (withNextBox) {
        DaSljedeci = new QCheckBox(
            service ? QStringLiteral("Datum sljedećeg servisa:") : QStringLiteral("Datum sljedećeg osiguranja:"), this);
        DaSljedeci->setObjectName(QStringLiteral("DaSljedeci"));
        form->addRow(DaSljedeci, SljedeciDatum);
    } else {
        form->addRow(QStringLiteral("Vrijedi do:"), SljedeciDatum);
    }

    StanjeKm = edit(this, "StanjeKm");
    form->addRow(QStringLiteral("Stanje km:"), StanjeKm);
    connect(StanjeKm, &QLineEdit::editingFinished, this, [this] { tidyNumber(StanjeKm, kmText); });
    if (service) {
        StanjeKm2 = edit(this, "StanjeKm2");
        DeltaKm = edit(this, "DeltaKm");
        KmNeovisno = new QCheckBox(QStringLiteral("Sljedeći neovisno o stanju km"), this);
        KmNeovisno->setObjectName(QStringLiteral("KmNeovisno"));
        form->addRow(QStringLiteral("Sljedeći servis (km):"), StanjeKm2);
        form->addRow(QStringLiteral("Previđeno km:"), DeltaKm);
        form->addRow(QString(), KmNeovisno);
        connect(StanjeKm2, &QLineEdit::editingFinished, this, [this] { StanjeKm2Exit(); });
        connect(DeltaKm, &QLineEdit::editingFinished, this, [this] { DeltaKmExit(); });
        // Connected to clicked, not toggled, because StanjeKm2Exit sets this box from code. With
        // toggled, typing 60000 where 0 stood would untick the box and so clear the number just
        // typed.
        connect(KmNeovisno, &QCheckBox::clicked, this, [this] { StanjeKm2->clear(); });
    }

    if (!other) {
        CijenaUk = edit(this, "CijenaUk");
        PDV = edit(this, "PDV");
        Racun = edit(this, "Racun", 20);
        form->addRow(QStringLiteral("Ukupni iznos:"), CijenaUk);
        form->addRow(QStringLiteral("Ukupno PDV:"), PDV);
        if (service) {
            RSati = edit(this, "RSati");
            form->addRow(QStringLiteral("Radnih sati:"), RSati);
        }
        form->addRow(QStringLiteral("Račun:"), Racun);
        // RSati exists only for services, hence the null test. The pointer is captured by value
        // because the loop variable is gone by the time the signal arrives.
        for (QLineEdit *amount : {CijenaUk, PDV, RSati})
            if (amount)
                connect(amount, &QLineEdit::editingFinished, this, [amount] { tidyNumber(amount, amountText); });
        Firma = new QComboBox(this);
        Firma->setObjectName(QStringLiteral("Firma"));
        // Has to come before the next line: lineEdit() returns nullptr while the combo box is not
        // editable.
        Firma->setEditable(true);
        Firma->lineEdit()->setMaxLength(50);
        Serviser = edit(this, "Serviser", 70);
        form->addRow(service ? QStringLiteral("Tvrtka:") : QStringLiteral("Osiguravatelj:"), Firma);
        form->addRow(service ? QStringLiteral("Serviser:") : QStringLiteral("Kontakt osoba:"), Serviser);
        ShortOpis = edit(this, "ShortOpis", 80);
        form->addRow(QStringLiteral("Kratki opis:"), ShortOpis);
    }
    Djelatnik = edit(this, "Djelatnik", 70);
    form->addRow(QStringLiteral("Djelatnik:"), Djelatnik);
    Opis = new QPlainTextEdit(this);
    Opis->setObjectName(QStringLiteral("Opis"));
    Opis->setTabChangesFocus(true);
    Opis->setMaximumHeight(80);
    ui::limitLength(Opis, 220); // the column's size
    form->addRow(QStringLiteral("Detalji:"), Opis);

    BitBtn1 = new QPushButton(QStringLiteral("Dodaj"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Otkaži"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would then
    // press one. With both switched off, Enter only finishes the editing of the field.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, sizeHint().height());
}

void TFleetRecordForm::showEvent(QShowEvent *event)
{
    // A window coming back from minimized must not run FormShow again, which would replace what
    // the user has typed with the stored or default values.
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    const bool shown = FormShow();
    // Taken even when FormShow failed, so the fields equal the snapshot and the closing below asks
    // nothing. Both sides of the later comparison come from record(), so rounding done by the
    // number formats does not count as a change.
    m_loaded = record();
    if (!shown)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void TFleetRecordForm::reject()
{
    // A save made from the question runs BitBtn1Click, whose accept() hides the window. The
    // visibility test below then keeps QDialog::reject from replacing the accepted result with a
    // rejected one.
    if (!ui::mayCloseAfterAsking(isVisible() && record() != m_loaded, [this] { return BitBtn1Click(); }))
        return;
    if (isVisible()) // a save accepted the window already
        QDialog::reject();
}

void TFleetRecordForm::fillVehicles()
{
    // Filling an empty combo box selects its first row, so the selection is removed again;
    // otherwise a record could be saved for a vehicle nobody chose. Callers that want a vehicle
    // selected do so after this call.
    VoziloCombo->clear();
    VoziloCombo->addItems(fleetui::VehicleRows(m_vehicles, m_activeOnly));
    VoziloCombo->setCurrentIndex(-1);
}

void TFleetRecordForm::Label6DblClick()
{
    // Filters the rows already held in m_vehicles again, without reading the database. The refill
    // leaves no vehicle chosen.
    m_activeOnly = !m_activeOnly;
    fillVehicles();
}

void TFleetRecordForm::LoadKinds()
{
    if (!Tip || !DataModule1)
        return;
    // The chosen kind is found again by its whole row text, name and months together, so a kind
    // whose duration changed in the meantime is not reselected.
    const QString chosen = Tip->currentText();
    Tip->clear();
    Tip->addItems(OtherItemKinds(*DataModule1));
    const int index = Tip->findText(chosen);
    if (!chosen.isEmpty() && index >= 0) {
        Tip->setCurrentIndex(index);
        TipSelect();
    }
}

// Needs DataModule1, which FormShow tests first; database errors pass through to the handler
// there. The order matters near the end: the fields are cleared before the first kind is selected,
// since TipSelect fills two of them again.
void TFleetRecordForm::ResetFields()
{
    LoadKinds();
    DataModule1->LoadVehicles(m_vehicles, false);
    if (Firma) {
        Firma->clear();
        Firma->addItems(FleetCompanies(*DataModule1, Kind));
        Firma->setCurrentIndex(-1);
        Firma->setEditText(QString());
    }
    fillVehicles();
    // The index is looked up in rows built with the same m_activeOnly as in fillVehicles, so that
    // it fits the combo box. Field 3 of a vehicle row is the id, the one record() reads back.
    if (PresetVehicleId != -1)
        VoziloCombo->setCurrentIndex(
            IndexOfFieldValue(PresetVehicleId, fleetui::VehicleRows(m_vehicles, m_activeOnly), 3));
    const QDate today = QDate::currentDate();
    Datum->setDate(today);
    // A starting value of 180 days for services and insurance and 365 for the rest. Clearing
    // m_validToTyped afterwards lets TipSelect, at the end of this method, replace it for a
    // periodic check without asking.
    setValidTo(today.addDays(Kind == ServiceKind || Kind == InsuranceKind ? 180 : 365));
    m_validToTyped = false;
    if (DaSljedeci)
        DaSljedeci->setChecked(false);
    VrijemeDa->setChecked(false);
    // Set although the box is unticked, so that ticking it offers the time of opening.
    Vrijeme->setTime(QTime::currentTime());
    for (QLineEdit *e : {StanjeKm, StanjeKm2, DeltaKm, ShortOpis, Serviser, Djelatnik, CijenaUk, PDV, RSati, Racun,
                         NazivNovo, TrajeNovo})
        if (e)
            e->clear();
    Opis->clear();
    if (OsiguranjeTip)
        OsiguranjeTip->setCurrentIndex(0);
    if (Tip) {
        Tip->setCurrentIndex(0);
        TipSelect();
    }
}

bool TFleetRecordForm::FormShow()
{
    if (!DataModule1)
        return false;
    const int id = tag(this);
    // An existing record may belong to a vehicle that is no longer active, which the filtered list
    // would not contain. This has to be decided before ResetFields, which fills the combo box.
    if (id != -1 || ((Kind == RegistrationKind || Kind == OtherItemKind) && PresetVehicleId != -1))
        m_activeOnly = false;
    try {
        ResetFields();
        if (id == -1) {
            BitBtn1->setText(QStringLiteral("Dodaj"));
            // Clears the number left by a record loaded earlier into the same window, as record()
            // copies it into what is saved.
            m_runningNumber = 0;
            return true;
        }
        BitBtn1->setText(QStringLiteral("Promijeni"));
        FleetRecord r;
        // A record of another kind is refused as well, because its values would not match this
        // window's fields; subKind, for one, is a list index for some kinds and a number of months
        // for another.
        if (!LoadFleetRecord(*DataModule1, id, r) || r.kind != Kind) {
            ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!"));
            return false;
        }
        showRecord(r);
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
        return false;
    }
    return true;
}

// Relies on ResetFields having just run: a value the record lacks, such as the next date, keeps
// its default. StanjeKm is filled before StanjeKm2Exit is called, since the difference is computed
// from it.
void TFleetRecordForm::showRecord(const FleetRecord &r)
{
    VoziloCombo->setCurrentIndex(IndexOfFieldValue(r.vehicleId, fleetui::VehicleRows(m_vehicles, m_activeOnly), 3));
    m_runningNumber = r.runningNumber;
    Datum->setDate(r.date);
    const QTime time = r.validFrom.time();
    Vrijeme->setTime(time);
    // Midnight stands for no time given, as record() stores 00:00 when the box is unticked. A
    // record made at exactly 00:00 therefore opens with the box unticked.
    VrijemeDa->setChecked(time.isValid() && time != QTime(0, 0));
    if (DaSljedeci)
        DaSljedeci->setChecked(r.nextDate.isValid());
    if (r.nextDate.isValid())
        setValidTo(r.nextDate);
    StanjeKm->setText(FormatAmountZero(text::formatFloat(r.km)));
    if (StanjeKm2) {
        // A missing next km becomes an empty text, which StanjeKm2Exit rewrites as zero and
        // answers by ticking KmNeovisno.
        StanjeKm2->setText(r.nextKmNull ? QString() : FormatAmountZero(text::formatFloat(r.nextKm)));
        StanjeKm2Exit();
    }
    if (CijenaUk) {
        CijenaUk->setText(amountText(r.amount));
        PDV->setText(amountText(r.vat));
        Racun->setText(r.invoice);
        Firma->setEditText(r.company);
        Serviser->setText(r.contact);
        ShortOpis->setText(r.shortNote);
    }
    if (RSati)
        RSati->setText(amountText(r.hours));
    Djelatnik->setText(r.employee);
    Opis->setPlainText(r.note);
    if (OsiguranjeTip)
        OsiguranjeTip->setCurrentIndex(r.subKind);
    if (Tip) {
        TrajeNovo->setText(QString::number(r.subKind));
        NazivNovo->setText(r.shortNote);
        // Rebuilds the row text, for example "Name||12", to find the kind in the list. If it is
        // not listed, Tip stays where ResetFields put it; the save is unaffected, as record()
        // reads NazivNovo and TrajeNovo instead.
        const int index = Tip->findText(r.shortNote + QStringLiteral("||") + QString::number(r.subKind));
        if (index >= 0)
            Tip->setCurrentIndex(index);
    }
    // A stored date that is not the computed one was set by hand.
    m_validToTyped = !TrajeNovo || r.subKind < 0 || SljedeciDatum->date() != AddMonths(Datum->date(), r.subKind);
}

// Serves both the save and the test for changes, so it must leave the widgets as they are. DeltaKm
// and KmNeovisno are not read: they only help to fill in StanjeKm2.
FleetRecord TFleetRecordForm::record() const
{
    FleetRecord r;
    r.kind = Kind;
    r.runningNumber = m_runningNumber;
    r.date = Datum->date();
    // Built from hour and minute alone, because the widget was set from the current time and may
    // hold seconds that HH:mm does not show.
    r.validFrom = QDateTime(r.date, VrijemeDa->isChecked() ? QTime(Vrijeme->time().hour(), Vrijeme->time().minute())
                                                           : QTime(0, 0));
    if (!DaSljedeci || DaSljedeci->isChecked())
        r.nextDate = SljedeciDatum->date();
    r.km = ParseDecimal(StanjeKm->text());
    if (StanjeKm2)
        r.nextKm = ParseDecimal(StanjeKm2->text());
    if (CijenaUk) {
        r.amount = ParseDecimal(CijenaUk->text());
        r.vat = ParseDecimal(PDV->text());
        r.invoice = Racun->text();
        r.company = Firma->currentText();
        r.contact = Serviser->text();
        r.shortNote = ShortOpis->text();
    }
    if (RSati)
        r.hours = ParseDecimal(RSati->text());
    r.employee = Djelatnik->text();
    r.note = Opis->toPlainText();
    if (OsiguranjeTip)
        r.subKind = OsiguranjeTip->currentIndex();
    if (Tip) {
        r.shortNote = NazivNovo->text().trimmed();
        // Text that is no whole number gives -1, and showRecord takes a negative duration as
        // having no computed date.
        r.subKind = text::parseIntegerDef(TrajeNovo->text(), -1);
    }
    if (VoziloCombo->currentIndex() >= 0) {
        const QString row = VoziloCombo->currentText();
        r.vehicleId = text::parseIntegerDef(GetField(row, 3), -1);
        r.vehicleMake = GetField(row, 1);
        r.vehicleRegistration = GetField(row, 2);
    }
    return r;
}

bool TFleetRecordForm::BitBtn1Click()
{
    if (Kind == OtherItemKind && VoziloCombo->currentIndex() < 0)
        return false;
    // What cannot be read, and a period that ends before it starts, is refused before anything is written.
    ui::FieldCheck check;
    // Each name appears twice, in the check and in the list given to showRefusal, which pairs it
    // with its field. Both places must use the same text.
    const QString km = QStringLiteral("Stanje km"), nextKm = QStringLiteral("Sljedeći servis (km)"),
                  deltaKm = QStringLiteral("Previđeno km"), amount = QStringLiteral("Ukupni iznos"),
                  vat = QStringLiteral("Ukupno PDV"), hours = QStringLiteral("Radnih sati"),
                  months = QStringLiteral("Traje (mjeseci)"), date = dateName(), validTo = validToName();
    const std::pair<QLineEdit *, QString> numbers[] = {{StanjeKm, km},     {StanjeKm2, nextKm}, {DeltaKm, deltaKm},
                                                       {CijenaUk, amount}, {PDV, vat},          {RSati, hours}};
    for (const auto &[field, name] : numbers)
        if (field)
            check.number(name, field->text(), 0, 1e12);
    if (TrajeNovo)
        check.integer(months, TrajeNovo->text(), 0, 1200);
    // The same condition as in record(): a next date that will not be stored is not checked
    // either.
    if (!DaSljedeci || DaSljedeci->isChecked())
        check.period(date, Datum->date(), validTo, SljedeciDatum->date());
    if (ui::showRefusal(check, {{km, StanjeKm},
                                {nextKm, StanjeKm2},
                                {deltaKm, DeltaKm},
                                {amount, CijenaUk},
                                {vat, PDV},
                                {hours, RSati},
                                {months, TrajeNovo},
                                {validTo, SljedeciDatum}}))
        return false;
    if (!DataModule1)
        return false;
    const SaveResult saved = SaveFleetRecord(*DataModule1, tag(this), record());
    // On failure the window stays open with the input unchanged, so the user can correct it and
    // save again.
    if (!saved.ok) {
        ui::showError(saved.message);
        return false;
    }
    accept();
    return true;
}

void TFleetRecordForm::StanjeKm2Exit()
{
    const double km = ParseDecimal(StanjeKm->text());
    // Tidied before it is parsed, so an empty field counts as zero. With 50000 km now and 65000
    // next, DeltaKm shows 15000; with 40000 next it shows 0,00, as the save refuses a negative
    // difference.
    tidyNumber(StanjeKm2, kmText);
    const double next = ParseDecimal(StanjeKm2->text());
    DeltaKm->setText(next >= km ? FormatAmountZero(text::formatFloat(next - km)) : QStringLiteral("0,00"));
    KmNeovisno->setChecked(next == 0);
}

// The reverse of StanjeKm2Exit: 50000 km now plus 15000 gives 65000. A difference of zero leaves
// the next km alone. setText does not emit editingFinished, so the two methods do not call each
// other in a circle.
void TFleetRecordForm::DeltaKmExit()
{
    const double delta = ParseDecimal(DeltaKm->text());
    if (delta > 0)
        StanjeKm2->setText(FormatAmountZero(text::formatFloat(ParseDecimal(StanjeKm->text()) + delta)));
}

void TFleetRecordForm::TipSelect()
{
    if (!Tip || Tip->currentIndex() < 0)
        return;
    // Copies the row into the two fields that record() reads, where the user can still change
    // them. DatumExit comes last because it computes from the new duration.
    NazivNovo->setText(GetField(Tip->currentText(), 1));
    TrajeNovo->setText(GetField(Tip->currentText(), 2));
    DatumExit();
}

void TFleetRecordForm::DatumExit()
{
    int months = 0;
    if (!TrajeNovo || !text::parseInteger(TrajeNovo->text(), months))
        return;
    const QDate computed = AddMonths(Datum->date(), months);
    // Once the shown date equals the computed one it counts as computed again, even if it was
    // typed. With 10.01.2025 and 12 months, a typed 10.01.2026 follows later changes without a
    // question. After a "no" the mark stays, and the next differing result asks again.
    if (computed == SljedeciDatum->date()) {
        m_validToTyped = false;
        return;
    }
    if (m_validToTyped
        && !ui::askYesNo(QStringLiteral("„%1“ je upisan ručno (%2). Zamijeniti ga s %3 (%4 mjeseci od datuma)?")
                             .arg(validToName(), text::formatShortDate(SljedeciDatum->date()),
                                  text::formatShortDate(computed), QString::number(months))))
        return;
    setValidTo(computed);
    m_validToTyped = false;
}

void TFleetRecordForm::TrajeNovoExit()
{
    // Text that is no number of months stays as typed for the save to name; it computes nothing.
    int months = 0;
    if (!text::parseInteger(TrajeNovo->text().trimmed(), months))
        return;
    // DatumExit parses the text without trimming, so " 12 " is written back as "12" first.
    TrajeNovo->setText(QString::number(months));
    DatumExit();
}

void TFleetRecordForm::setValidTo(const QDate &date)
{
    // setDate emits dateChanged at once, and the handler would take the change for the user's own.
    // The flag has to be lowered right afterwards, or real edits would go unnoticed.
    m_settingValidTo = true;
    SljedeciDatum->setDate(date);
    m_settingValidTo = false;
}

QString TFleetRecordForm::dateName() const
{
    return Kind == ServiceKind ? QStringLiteral("Datum servisa") : QStringLiteral("Datum");
}

QString TFleetRecordForm::validToName() const
{
    // text() returns a copy, so removing the colon leaves the check box's own label unchanged.
    return DaSljedeci ? DaSljedeci->text().remove(u':') : QStringLiteral("Vrijedi do");
}
