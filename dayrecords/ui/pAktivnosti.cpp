/*
 * Runs the window that edits one attestation of activities: the constructor builds the fields,
 * Load fills them from a proposal, and Gather reads them back for both saving and printing. The
 * two employee ids and the model have no input field, so they live in members that display sets,
 * the pick lists and a double-click change, and Gather copies. loaded_ keeps the values as last
 * loaded or stored, and closing compares it with the present ones to decide whether to ask.
 */
#include "dayrecords/ui/pAktivnosti.h"

#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/attestationForm.h"
#include "dayrecords/ui/optionalDate.h"
#include "platform/report/printing.h"
#include "platform/ui/closingQuestion.h"
#include "platform/ui/prompts.h"
#include "registers/ui/reportPreview.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/selector.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TPAktivnostiForm *PAktivnostiForm = nullptr;

namespace {

// Gives today for a missing place or signature date, since those two pickers, unlike birth and
// employment, are not set up to hold no date.
QDate dayOrToday(const QDate &d) { return d.isValid() ? d : QDate::currentDate(); }

QLineEdit *edit(QWidget *parent, const char *name, int limit)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // QLineEdit applies the limit to setText as well as to typing, so a longer loaded value is cut
    // in the field and Gather returns the cut text.
    e->setMaxLength(limit);
    return e;
}

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    // Must be on before AllowNoDate runs, which attaches its filter to the calendar only when the
    // popup is enabled.
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return d;
}

} // namespace

TPAktivnostiForm::TPAktivnostiForm(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("PAktivnostiForm"));
    setWindowTitle(QStringLiteral("Potvrda o aktivnosti"));
    // Only an owned window deletes itself on closing; one made without an owner is merely hidden
    // and stays valid for whoever holds its pointer.
    setAttribute(Qt::WA_DeleteOnClose, owner != nullptr);
    auto *root = new QVBoxLayout(this);

    auto *company = new QGroupBox(QStringLiteral("Tvrtka: "), this);
    auto *cf = new QFormLayout(company);
    cf->addRow(QStringLiteral("Naziv:"), NazivTvrtke = edit(company, "NazivTvrtke", 120));
    cf->addRow(QStringLiteral("Adresa:"), UlicaTvrtke = edit(company, "UlicaTvrtke", 120));
    cf->addRow(QStringLiteral("Država:"), DrzavaTvrtke = edit(company, "DrzavaTvrtke", 80));
    auto *contact = new QHBoxLayout;
    contact->addWidget(TelefonTvrtke = edit(company, "TelefonTvrtke", 40));
    contact->addWidget(new QLabel(QStringLiteral("Faks:"), company));
    contact->addWidget(FaksTvrtke = edit(company, "FaksTvrtke", 40));
    cf->addRow(QStringLiteral("Telefon:"), contact);
    cf->addRow(QStringLiteral("E-mail:"), MailTvrtke = edit(company, "MailTvrtke", 100));
    root->addWidget(company);

    auto *signer = new QGroupBox(QStringLiteral("Popunjava:"), this);
    auto *sf = new QFormLayout(signer);
    auto *signerRow = new QHBoxLayout;
    signerRow->addWidget(ImePopunio = edit(signer, "ImePopunio", 70));
    BitBtn3 = new QPushButton(QStringLiteral("..."), signer);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setToolTip(QStringLiteral("odaberi iz evidencije djelatnika"));
    signerRow->addWidget(BitBtn3);
    ImePopunioLabel = new QLabel(QStringLiteral("Ime i prezime:"), signer);
    ImePopunioLabel->setToolTip(QStringLiteral("Dvoklik za prikaz obrnuto (ime i prezime -> prezime i ime) - bitno kod "
                                               "obrazaca potvrda za različite države"));
    sf->addRow(ImePopunioLabel, signerRow);
    PrezimePopunio = edit(signer, "PrezimePopunio", 70);
    sf->addRow(QStringLiteral("Popunio (obrnuto):"), PrezimePopunio);
    // The reversed name starts hidden; eventFilter shows it on a double-click of the label and
    // hides it once the field loses focus. Hidden or not, its text is loaded and gathered.
    sf->setRowVisible(PrezimePopunio, false);
    sf->addRow(QStringLiteral("Funkcija:"), FunkcijaPopunio = edit(signer, "FunkcijaPopunio", 70));
    root->addWidget(signer);

    auto *driver = new QGroupBox(QStringLiteral("Vozač:"), this);
    auto *df = new QFormLayout(driver);
    auto *driverRow = new QHBoxLayout;
    driverRow->addWidget(ImeVozac = edit(driver, "ImeVozac", 70));
    BitBtn4 = new QPushButton(QStringLiteral("..."), driver);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn4->setToolTip(QStringLiteral("odaberi iz evidencije djelatnika"));
    driverRow->addWidget(BitBtn4);
    ImeVozacLabel = new QLabel(QStringLiteral("Ime i prezime:"), driver);
    ImeVozacLabel->setToolTip(QStringLiteral("Dvoklik za obrnuti prikaz (ime i prezime -> prezime i ime...)"));
    df->addRow(ImeVozacLabel, driverRow);
    PrezimeVozac = edit(driver, "PrezimeVozac", 70);
    df->addRow(QStringLiteral("Vozač (obrnuto):"), PrezimeVozac);
    df->setRowVisible(PrezimeVozac, false);
    df->addRow(QStringLiteral("Vozačka/osobna/putovnica:"), BrojVozac = edit(driver, "BrojVozac", 70));
    auto *dates = new QHBoxLayout;
    dates->addWidget(DRodenja = dateEdit(driver, "DRodenja"));
    dates->addWidget(new QLabel(QStringLiteral("Zaposlen od:"), driver));
    dates->addWidget(DatZaposlen = dateEdit(driver, "DatZaposlen"));
    df->addRow(QStringLiteral("Datum rođenja:"), dates);
    AllowNoDate(DRodenja, QStringLiteral("Datum rođenja"));
    AllowNoDate(DatZaposlen, QStringLiteral("Zaposlen od"));
    root->addWidget(driver);

    auto *period = new QGroupBox(QStringLiteral("Razdoblje i aktivnost:"), this);
    auto *pl = new QVBoxLayout(period);
    auto *fromRow = new QHBoxLayout;
    fromRow->addWidget(new QLabel(QStringLiteral("Od:"), period));
    fromRow->addWidget(RazdobljeOd = dateEdit(period, "RazdobljeOd"));
    fromRow->addWidget(SatOd = edit(period, "SatOd", 8));
    fromRow->addSpacing(12);
    fromRow->addWidget(DoCheck = new QCheckBox(QStringLiteral("Do:"), period));
    DoCheck->setObjectName(QStringLiteral("DoCheck"));
    fromRow->addWidget(RazdobljeDo = dateEdit(period, "RazdobljeDo"));
    fromRow->addWidget(SatDO = edit(period, "SatDO", 8));
    fromRow->addSpacing(12);
    fromRow->addWidget(new QLabel(QStringLiteral("Trajanje:"), period));
    fromRow->addWidget(DeltaTraje = new QLabel(QStringLiteral("-- : --"), period));
    DeltaTraje->setObjectName(QStringLiteral("DeltaTraje"));
    fromRow->addStretch();
    pl->addLayout(fromRow);
    AktivnostLista = new QListWidget(period);
    AktivnostLista->setObjectName(QStringLiteral("AktivnostLista"));
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. The row number becomes the attestation's kind, so the order of these items carries
    // meaning.
    AktivnostLista->addItems(::AktivnostLista());
    // Room for six rows: with rows 18 pixels high and a frame of 1, that is 18 * 6 + 2 + 4 = 114.
    // The items must be in already, because an empty list gives -1 as its row height.
    AktivnostLista->setFixedHeight(AktivnostLista->sizeHintForRow(0) * 6 + 2 * AktivnostLista->frameWidth() + 4);
    pl->addWidget(AktivnostLista);
    root->addWidget(period);

    auto *place = new QFormLayout;
    auto *placeRow = new QHBoxLayout;
    placeRow->addWidget(MjestoPotvrde = edit(this, "MjestoPotvrde", 60));
    placeRow->addWidget(new QLabel(QStringLiteral("Datum:"), this));
    placeRow->addWidget(DatumPotvrde = dateEdit(this, "DatumPotvrde"));
    place->addRow(QStringLiteral("Mjesto potvrde:"), placeRow);
    auto *signRow = new QHBoxLayout;
    signRow->addWidget(MPotpisa = edit(this, "MPotpisa", 60));
    signRow->addWidget(new QLabel(QStringLiteral("Datum:"), this));
    signRow->addWidget(DatumPotpisa = dateEdit(this, "DatumPotpisa"));
    signRow->addWidget(PotpisCheck = new QCheckBox(QStringLiteral("Ispiši na dnu"), this));
    PotpisCheck->setObjectName(QStringLiteral("PotpisCheck"));
    place->addRow(QStringLiteral("Mjesto potpisa:"), signRow);
    root->addLayout(place);

    auto *bar = new QHBoxLayout;
    Nesluzbena = new QLabel(this);
    Nesluzbena->setObjectName(QStringLiteral("Nesluzbena"));
    Nesluzbena->setAlignment(Qt::AlignCenter);
    Nesluzbena->setMinimumWidth(160);
    bar->addWidget(Nesluzbena);
    bar->addStretch();
    BitBtn7 = new QPushButton(QStringLiteral("Ispiši"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Dodaj"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Otkaži"), this);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    bar->addWidget(BitBtn7);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    root->addLayout(bar);

    // Labels have no double-click signal, and the time, date and reversed name fields act when
    // focus leaves them, so these widgets report through eventFilter. A widget missing from this
    // list gets none of that handling.
    for (QObject *o : std::initializer_list<QObject *>{Nesluzbena, ImePopunioLabel, ImeVozacLabel, SatOd, SatDO,
                                                       RazdobljeOd, RazdobljeDo, PrezimePopunio, PrezimeVozac})
        o->installEventFilter(this);
    connect(DoCheck, &QCheckBox::toggled, this, [this] { UpdateDuration(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Save(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn7, &QPushButton::clicked, this, [this] { Print(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { PickSigner(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { PickDriver(); });

    for (QLineEdit *time : {SatOd, SatDO})
        time->setMinimumWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 12);
    AktivnostLista->setMinimumWidth(AktivnostLista->sizeHintForColumn(0) + 12);
    // The size starts at 640 by 451 or more if the contents need it; LoadFormPosition comes after,
    // so this default does not overwrite what it sets.
    resize(sizeHint().expandedTo(QSize(640, 451)));
    setMinimumHeight(451);
    LoadFormPosition(this);
}

TPAktivnostiForm::~TPAktivnostiForm() { SaveFormPosition(this); }

TPAktivnostiForm *TPAktivnostiForm::Open(QWidget *owner, const AttestationRequest &request)
{
    // With an owner the window deletes itself on closing, so the caller must not use the returned
    // pointer after that.
    auto *window = new TPAktivnostiForm(owner);
    setTag(window, request.tag);
    // Load has already shown its message when it fails, so the window goes away before it was ever
    // visible and the caller needs no second message.
    if (!window->Load(request)) {
        delete window;
        return nullptr;
    }
    showModeless(window);
    return window;
}

bool TPAktivnostiForm::Load(const AttestationRequest &request)
{
    const AttestationOptions options = AttestationOptionsFrom(CurrentSettings());
    const AttestationProposal p = ProposeAttestation(*DataModule1, request, options, QDate::currentDate());
    if (!p.ok) {
        ui::showError(p.message);
        return false;
    }
    // -1 marks an attestation not stored yet, which gets its id from Save; an edited one takes the
    // request's tag as its id.
    attestationId_ = p.adding ? -1 : request.tag;
    BitBtn1->setText(p.adding ? QStringLiteral("Dodaj") : QStringLiteral("Promijeni"));
    display(p.attestation, p.openEndDay);
    // Read from the fields after display, not from the proposal, so that what the fields change
    // themselves, such as cut text or today's date for a missing one, does not count as an unsaved
    // edit.
    loaded_ = shown();
    return true;
}

QStringList TPAktivnostiForm::shown() const
{
    // Choosing nobody in a pick list resets an id without touching any field, so comparing the
    // fields alone would miss that change.
    return ui::shownValues(this) << QString::number(Model) << QString::number(DriverId) << QString::number(FillerId);
}

void TPAktivnostiForm::closeEvent(QCloseEvent *event)
{
    // A window that is not visible closes without a question. When Save is run from here, its own
    // close() returns at once, because Qt ignores a close while one is already under way.
    if (!ui::mayCloseAfterAsking(isVisible() && shown() != loaded_, [this] { return Save(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TPAktivnostiForm::display(const Attestation &a, const QDate &openEndDay)
{
    NazivTvrtke->setText(a.company);
    UlicaTvrtke->setText(a.street);
    DrzavaTvrtke->setText(a.country);
    TelefonTvrtke->setText(a.phone);
    FaksTvrtke->setText(a.fax);
    MailTvrtke->setText(a.mail);
    FillerId = a.fillerId;
    ImePopunio->setText(a.fillerName);
    PrezimePopunio->setText(a.fillerReversed);
    FunkcijaPopunio->setText(a.fillerPosition);
    DriverId = a.driverId;
    ImeVozac->setText(a.driverName);
    PrezimeVozac->setText(a.driverReversed);
    BrojVozac->setText(a.documents);
    SetOptionalDate(DRodenja, a.birthDate);
    SetOptionalDate(DatZaposlen, a.employedFrom);
    // A missing start puts today in the picker but leaves the time blank.
    const QDateTime from = a.from.isValid() ? a.from : QDateTime(QDate::currentDate(), QTime(0, 0));
    RazdobljeOd->setDate(from.date());
    SatOd->setText(a.from.isValid() ? from.time().toString(QStringLiteral("HH:mm")) : QString());
    // An open period still gets an end to start from: the proposed day, or else the start day, at
    // the start time. A start of 03.05. 14:30 with no proposed day shows 03.05. 14:30 as the end,
    // with the box unchecked, so Gather still returns no end.
    const QDateTime to =
        a.to.isValid() ? a.to : QDateTime(openEndDay.isValid() ? openEndDay : from.date(), from.time());
    // Changing the box fires UpdateDuration while the end fields still hold their earlier values;
    // the call at the end of display sets the duration that counts.
    DoCheck->setChecked(a.to.isValid());
    RazdobljeDo->setDate(to.date());
    SatDO->setText(a.from.isValid() || a.to.isValid() ? to.time().toString(QStringLiteral("HH:mm")) : QString());
    // A kind outside the list makes no row current, so Gather gives it back as -1, not as some
    // other activity.
    AktivnostLista->setCurrentRow(a.kind >= 0 && a.kind < AktivnostLista->count() ? a.kind : -1);
    if (a.kind < 0)
        AktivnostLista->clearSelection();
    MjestoPotvrde->setText(a.place);
    DatumPotvrde->setDate(dayOrToday(a.date));
    MPotpisa->setText(a.signPlace);
    DatumPotpisa->setDate(dayOrToday(a.signDate));
    PotpisCheck->setChecked(a.signatureLine);
    Model = a.model;
    // Comes after Model is set, because the label's text and colour are taken from it.
    UpdateKindPanel();
    UpdateDuration();
}

// Checks nothing but the times; the other rules are left to SaveAttestation. After false the
// attestation is only partly filled, and both callers drop it.
bool TPAktivnostiForm::Gather(Attestation &a, QString &error) const
{
    a.fillerId = FillerId;
    a.driverId = DriverId;
    a.model = Model;
    // The list can keep a current row with nothing selected, as after clearSelection, so the
    // selection decides whether an activity was chosen.
    a.kind = AktivnostLista->selectedItems().isEmpty() ? -1 : AktivnostLista->currentRow();
    a.company = NazivTvrtke->text();
    a.street = UlicaTvrtke->text();
    a.country = DrzavaTvrtke->text();
    a.phone = TelefonTvrtke->text();
    a.fax = FaksTvrtke->text();
    a.mail = MailTvrtke->text();
    a.fillerName = ImePopunio->text();
    a.fillerReversed = PrezimePopunio->text();
    a.fillerPosition = FunkcijaPopunio->text();
    a.driverName = ImeVozac->text();
    a.driverReversed = PrezimeVozac->text();
    a.documents = BrojVozac->text();
    a.birthDate = OptionalDate(DRodenja);
    a.employedFrom = OptionalDate(DatZaposlen);
    a.place = MjestoPotvrde->text();
    a.date = DatumPotvrde->date();
    a.signPlace = MPotpisa->text();
    a.signDate = DatumPotpisa->date();
    a.signatureLine = PotpisCheck->isChecked();
    if (!PeriodMoment(RazdobljeOd->date(), SatOd->text(), a.from)) {
        error = QStringLiteral("Neispravno vrijeme početka razdoblja: \"%1\"").arg(SatOd->text());
        return false;
    }
    // Emptied first, so an unchecked box means an open period whatever the end fields show.
    a.to = QDateTime();
    if (DoCheck->isChecked() && !PeriodMoment(RazdobljeDo->date(), SatDO->text(), a.to)) {
        error = QStringLiteral("Neispravno vrijeme završetka razdoblja: \"%1\"").arg(SatDO->text());
        return false;
    }
    return true;
}

bool TPAktivnostiForm::Save()
{
    Attestation a;
    QString error;
    if (!Gather(a, error)) {
        ui::showError(error);
        return false;
    }
    const AttestationOptions options = AttestationOptionsFrom(CurrentSettings());
    // The id is -1 for an attestation not stored yet. Nothing in the window changes until the
    // result is known, so after a refusal the user goes on with the same fields.
    const AttestationSaveResult r = SaveAttestation(*DataModule1, attestationId_, a, options);
    if (!r.ok) {
        ui::showError(r.message);
        // Puts the cursor where the refused value can be mended; for the period that is the end
        // time.
        switch (r.focus) {
        case AttestationFocus::Kind:
            AktivnostLista->setFocus();
            break;
        case AttestationFocus::Driver:
            ImeVozac->setFocus();
            break;
        case AttestationFocus::Period:
            SatDO->setFocus();
            break;
        case AttestationFocus::None:
            break;
        }
        return false;
    }
    // The window now stands for the stored record, so a later Save from it passes this id, not -1.
    attestationId_ = r.id;
    // Must come before close(), since closeEvent compares against loaded_ and would otherwise ask
    // about values just stored.
    loaded_ = shown();
    // Printing comes before closing because Print gathers from the fields again and hands this
    // window to the preview. A failed print shows its message, but the window still closes, as the
    // record is already stored.
    if (options.autoPrint)
        Print();
    close();
    return true;
}

void TPAktivnostiForm::Print()
{
    // Prints what the fields hold at this moment, stored or not, and stores nothing itself.
    Attestation a;
    QString error;
    if (!Gather(a, error)) {
        ui::showError(error);
        return;
    }
    const AttestationOptions options = AttestationOptionsFrom(CurrentSettings());
    report::Document document;
    PrepareAttestationForm(document, a, AttestationFormsFor(options), options);
    // Leaves before the printer check below, so a preview opens even with no printer set.
    if (options.previewFirst) {
        PreviewReport(document, options.printer, this);
        return;
    }
    // Paper needs a printer; the preview and the PDF do not.
    if (options.printer.trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Nedefiniran printer (Podaci-Postavke)!"));
        return;
    }
    if (!report::Print(document, report::PrintJob{options.printer, document.title}, error))
        ui::showError(error);
}

void TPAktivnostiForm::UpdateKindPanel()
{
    const bool allowed = AttestationOptionsFrom(CurrentSettings()).unofficialAllowed;
    // Hiding the label also takes away the double-click that switches Model. Model itself is left
    // as it is, so a loaded unofficial attestation stays unofficial.
    Nesluzbena->setVisible(allowed);
    // Any value other than 0 is shown as unofficial.
    if (Model == 0) {
        Nesluzbena->setText(QStringLiteral("STANDARDNA"));
        Nesluzbena->setStyleSheet(QStringLiteral("background:#008080;color:black;padding:4px"));
        Nesluzbena->setToolTip(QStringLiteral("Službena potvrda - koristi se u ostalim evidencijama..."));
    } else {
        Nesluzbena->setText(QStringLiteral("RADNA/NESLUŽBENA"));
        Nesluzbena->setStyleSheet(QStringLiteral("background:#ff0000;color:#ffff00;padding:4px"));
        Nesluzbena->setToolTip(QStringLiteral("Neslužbena potvrda - radna verzija, ispisuje se i daje vozačima u "
                                              "vozilo... kasnije se službene mogu preciznije definirati (točna "
                                              "vremena...)"));
    }
}

void TPAktivnostiForm::UpdateDuration()
{
    QDateTime from, to;
    // Both moments are needed, so an open period shows dashes. An unreadable time gives dashes
    // too, without a message; that comes from Gather on saving or printing.
    if (DoCheck->isChecked() && PeriodMoment(RazdobljeOd->date(), SatOd->text(), from)
        && PeriodMoment(RazdobljeDo->date(), SatDO->text(), to))
        DeltaTraje->setText(AttestationDuration(from, to));
    else
        DeltaTraje->setText(QStringLiteral("-- : --"));
}

bool TPAktivnostiForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Nesluzbena) {
            // Every value but 0 goes back to 0: a 2 becomes 0, and the next double-click makes it
            // 1.
            Model = Model == 0 ? 1 : 0;
            UpdateKindPanel();
        } else if (watched == ImePopunioLabel || watched == ImeVozacLabel) {
            QLineEdit *reversed = watched == ImePopunioLabel ? PrezimePopunio : PrezimeVozac;
            // The row is looked up in the group box's own form layout, which works because the
            // reversed field was added to it directly and not inside a nested row.
            auto *form = qobject_cast<QFormLayout *>(reversed->parentWidget()->layout());
            if (form)
                form->setRowVisible(reversed, !form->isRowVisible(reversed));
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == SatOd || watched == SatDO) {
            auto *e = static_cast<QLineEdit *>(watched);
            // Tidied only on leaving the field, so typing is not disturbed, and before
            // UpdateDuration, which then reads the tidied text.
            e->setText(NormalizedTimeText(e->text()));
            UpdateDuration();
        } else if (watched == RazdobljeOd || watched == RazdobljeDo) {
            UpdateDuration();
        } else if (watched == PrezimePopunio || watched == PrezimeVozac) {
            // Focus also leaves when another window becomes active, so the reversed row closes
            // then as well.
            auto *e = static_cast<QLineEdit *>(watched);
            if (auto *form = qobject_cast<QFormLayout *>(e->parentWidget()->layout()))
                form->setRowVisible(e, false);
        }
    }
    // The events handled above are passed on, not swallowed: a line or date editor must still see
    // its FocusOut to finish its own editing.
    return QWidget::eventFilter(watched, event);
}

void TPAktivnostiForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // A plain QWidget does not close on Escape by itself. Going through close() brings
        // closeEvent and its question about unsaved changes into play.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace {

// The shared pick list over the query, preselecting the employee; the chosen row, empty for none or "Zanemari".
QString pickEmployee(QWidget *window, const QString &sql, int preselect, int filterField, bool &ignore)
{
    // Holds a temporary selector when no shared one exists and destroys it on return; the shared
    // one is never deleted here.
    std::unique_ptr<TSelectorForm> own;
    TSelectorForm *selector = SelectorForm;
    if (!selector) {
        own = std::make_unique<TSelectorForm>(window);
        selector = own.get();
    }
    // The shared selector keeps its members from one use to the next, so all the settings relied
    // on here are written again before exec.
    selector->Items.clear();
    selector->SourceItems.clear();
    selector->Mode = 0;
    selector->ItemsSql = sql;
    selector->SortNames = true;
    selector->DrawStyle = 2;
    selector->KeyField = 2;
    selector->DefaultIndex = 0;
    selector->PreselectId = preselect;
    selector->FilterFieldDefault = filterField;
    ignore = false;
    if (selector->exec() != QDialog::Accepted)
        return QString();
    const int index = selector->ComboSelect->currentIndex();
    // Row 0 means nobody and sets ignore, so the caller clears its id. Cancelling returns the same
    // empty row with ignore still false, and the caller's id stays.
    if (index <= 0) {
        ignore = true;
        return QString();
    }
    return selector->ComboSelect->itemText(index);
}

} // namespace

void TPAktivnostiForm::PickSigner()
{
    bool ignore = false;
    // Fields of the returned row count from 1 in SELECT order, so IDDJ must stay second to match
    // KeyField, and moving a column means changing the GetField numbers below.
    const QString row = pickEmployee(
        this,
        QStringLiteral(
            "SELECT IMEPREZIME,IDDJ,RADNOMJESTO,VIME,VPRE FROM DJELATNICI WHERE (POT=1)  ORDER BY IMEPREZIME"),
        FillerId, -1, ignore);
    // Only the link to the employee is dropped; the name and position stay in the fields as text.
    if (ignore)
        FillerId = -1;
    if (row.isEmpty())
        return;
    FillerId = GetField(row, 2).toInt();
    QString name, reversed;
    PersonNames(GetField(row, 1), GetField(row, 4), GetField(row, 5), name, reversed);
    ImePopunio->setText(name);
    PrezimePopunio->setText(reversed);
    FunkcijaPopunio->setText(GetField(row, 3));
}

void TPAktivnostiForm::PickDriver()
{
    bool ignore = false;
    // The 9 names AKTIVNOALL, the ninth column, as the default filter field; the signer's list
    // passes -1 there. A column added before it would shift this number and the ones read below.
    const QString row =
        pickEmployee(this,
                     QStringLiteral("SELECT IMEPREZIME,IDDJ,RADNOMJESTO,OSOBNA,VOZACKA,PUTOVNICA,DATROD,"
                                    "ZAPOD,AKTIVNOALL,VIME,VPRE FROM DJELATNICI WHERE VOZAC=1 ORDER BY "
                                    "IMEPREZIME"),
                     DriverId, 9, ignore);
    if (ignore)
        DriverId = -1;
    if (row.isEmpty())
        return;
    DriverId = GetField(row, 2).toInt();
    QString name, reversed;
    PersonNames(GetField(row, 1), GetField(row, 10), GetField(row, 11), name, reversed);
    ImeVozac->setText(name);
    PrezimeVozac->setText(reversed);
    // Fields 5, 4 and 6 put VOZACKA before OSOBNA and PUTOVNICA, the order the field's label
    // gives.
    BrojVozac->setText(DocumentNumbers(GetField(row, 5), GetField(row, 4), GetField(row, 6)));
    // Dates come as day counts from this day: 2 is 01.01.1900 and 45000 is 15.03.2023. A fraction
    // is cut off, so 45000.75 is the same day, and 0 or less gives an invalid date, which leaves
    // the picker blank.
    const QDate zero(1899, 12, 30);
    const auto day = [&](int n) {
        const double d = ParseDecimal(GetField(row, n));
        return d > 0 ? zero.addDays(qint64(d)) : QDate();
    };
    SetOptionalDate(DRodenja, day(7));
    SetOptionalDate(DatZaposlen, day(8));
}
