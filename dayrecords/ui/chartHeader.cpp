/*
 * Collects the driver, vehicle, date, odometer, places and gaps of one chart sheet and turns them
 * into an archive or skip record. The constructor makes the controls or borrows some from a host,
 * and ResetHeader then loads the lists and applies the preset. Leaving an odometer edit or
 * changing driver or date refreshes the derived distance and the warning marks. On archiving,
 * GatherHeader writes the header's half of a ChartSheet and the ChartSheetSource writes the other
 * half, so both must run before the sheet is checked or stored. SheetDone comes last, because the
 * source may release the window there.
 */
#include "dayrecords/ui/chartHeader.h"

#include "dayrecords/core/manualEntryStore.h"
#include "dayrecords/ui/fieldRows.h"
#include "platform/ui/prompts.h"
#include "registers/ui/djelatnik.h"
#include "registers/ui/vozilo.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/stanica.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

OwnerDrawComboBox *fieldCombo(QWidget *parent, const char *name)
{
    auto *box = new OwnerDrawComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEntryPainter(FieldPainter(1));
    return box;
}

// Hands back the same pointer with its own type, so a control can be created, named and assigned
// in one expression.
template <class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Refills a list keeping the selected row's text; nothing selected when it is gone.
void refill(QComboBox *box, const QStringList &rows)
{
    // The text is taken before clear(), which drops the selection. A selected row with empty text
    // counts as no selection below.
    const QString kept = box->currentIndex() >= 0 ? box->currentText() : QString();
    box->clear();
    box->addItems(rows);
    // The index is set explicitly because a combo box may select row 0 by itself when filled. With
    // rows A, B, C and kept text B this gives 1; a missing text gives -1, which clears the
    // selection. Of duplicate rows the first one wins.
    box->setCurrentIndex(kept.isEmpty() ? -1 : int(rows.indexOf(kept)));
}

// The caption of the host's form row that holds its vehicle box.
QLabel *vehicleCaption(const ChartHeaderHost &host)
{
    if (!host.form || !host.Vozila)
        return nullptr;
    for (int row = 0; row < host.form->rowCount(); ++row) {
        QLayoutItem *field = host.form->itemAt(row, QFormLayout::FieldRole);
        // The box may be the row's field itself or stand directly in a layout used as the field,
        // for instance beside a button. A box nested one layout deeper would not be found.
        const bool holdsBox =
            field
            && (field->widget() == host.Vozila || (field->layout() && field->layout()->indexOf(host.Vozila) >= 0));
        if (!holdsBox)
            continue;
        // The caption is null when the row has no label or its label is not a QLabel; the caller
        // then falls back to hiding its own.
        QLayoutItem *label = host.form->itemAt(row, QFormLayout::LabelRole);
        return label ? qobject_cast<QLabel *>(label->widget()) : nullptr;
    }
    return nullptr;
}

} // namespace

// The order matters: all controls exist before they are laid out, and Label3 gets its final target
// before the event filters are installed.
ChartHeaderPanel::ChartHeaderPanel(ChartSheetSource *source, QWidget *parent, const ChartHeaderHost *host)
    : QWidget(parent), m_source(source)
{
    setObjectName(QStringLiteral("ChartHeader"));
    // In a chart window the controls join its header group; alone they get groups of their own.
    QWidget *owner = host ? host->group : this;
    Djelatnici = fieldCombo(owner, "Djelatnici");
    Djelatnici->setMinimumWidth(220);
    Label2 = named(new QLabel(QStringLiteral("Djelatnik/vozač:"), owner), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Vozilo:"), owner), "Label3");
    BitBtn1 = named(new QPushButton(QStringLiteral("+"), owner), "BitBtn1");
    BitBtn1->setToolTip(QStringLiteral("Dodaj novog djelatnika"));
    BitBtn2 = named(new QPushButton(QStringLiteral("+"), owner), "BitBtn2");
    BitBtn2->setToolTip(QStringLiteral("Dodaj novo vozilo u sustav"));
    suvozac = named(new QCheckBox(QStringLiteral("Suvozač"), owner), "suvozac");
    posada = named(new QCheckBox(QStringLiteral("Posada (nije vozio samostalno)"), owner), "posada");
    if (host) {
        // These five controls stay the host's own. Panel and window work on the same widgets, so a
        // value typed in the window is what GatherHeader reads.
        Vozila = host->Vozila;
        Datum = host->Datum;
        Pocetno = host->Pocetno;
        Zavrsno = host->Zavrsno;
        Predeno = host->Predeno;
    } else {
        Vozila = fieldCombo(owner, "Vozila");
        Datum = named(new QDateEdit(owner), "Datum");
        Datum->setCalendarPopup(true);
        Datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        Pocetno = named(new QLineEdit(owner), "Pocetno");
        Zavrsno = named(new QLineEdit(owner), "Zavrsno");
        Predeno = named(new QLineEdit(owner), "Predeno");
        Predeno->setReadOnly(true);
    }
    DatumPostoji = named(new QLabel(QStringLiteral("Već postoji unos za taj datum"), owner), "DatumPostoji");
    DatumPostoji->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // Stays hidden until CheckExistingEntries finds an entry for the selected driver and date.
    DatumPostoji->hide();
    KmDefGreska = named(new QLabel(QStringLiteral("!!"), owner), "KmDefGreska");
    KmDefGreska->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    KmDefGreska->setToolTip(
        QStringLiteral("Razlika kilometraže uz aktivnosti i  definiranog uz ručni unos (osnovni podac)"));
    KmDefGreska->hide();
    Mjesto1 = fieldCombo(owner, "Mjesto1");
    Mjesto2 = fieldCombo(owner, "Mjesto2");
    Label23 = named(new QLabel(QStringLiteral("Mjesto 1:"), owner), "Label23");
    Label24 = named(new QLabel(QStringLiteral("Mjesto 2:"), owner), "Label24");
    Napomena = named(new QPlainTextEdit(owner), "Napomena");
    // Tab moves on to the next control instead of typing a tab character into the note.
    Napomena->setTabChangesFocus(true);
    Napomena->setMaximumHeight(60);

    auto *gaps = new QGroupBox(QStringLiteral("Specifičnosti - nepravilnosti na listiću...: "), owner);
    auto *gapsLayout = new QGridLayout(gaps);
    // Names, captions and member addresses run in parallel, and position i here is bit i of
    // sheet.gaps in GatherHeader. Reordering one list without the others would change what a
    // checked box means in the record.
    const char *const names[] = {"Spec1", "Spec2", "Spec3", "Spec4", "Spec5", "Spec6", "Spec7"};
    const QString captions[] = {QStringLiteral("Nije upisan vozač"),       QStringLiteral("Nije upisano vozilo"),
                                QStringLiteral("Nije upisan datum"),       QStringLiteral("Nisu upisani početni km"),
                                QStringLiteral("Nisu upisani završni km"), QStringLiteral("Nije upisan o mjesto 1"),
                                QStringLiteral("Nije upisan o mjesto 2")};
    QCheckBox **boxes[] = {&Spec1, &Spec2, &Spec3, &Spec4, &Spec5, &Spec6, &Spec7};
    for (int i = 0; i < 7; ++i) {
        *boxes[i] = named(new QCheckBox(captions[i], gaps), names[i]);
        // Fills column by column with four rows each: i = 3 lands in row 3, column 0, and i = 5 in
        // row 1, column 1.
        gapsLayout->addWidget(*boxes[i], i % 4, i / 4);
    }

    // With a host the buttons start without a parent; adding them to the host's button row below
    // gives them one.
    BitBtn26 = named(new QPushButton(QStringLiteral("Arhiviraj"), host ? nullptr : this), "BitBtn26");
    BitBtn27 = named(new QPushButton(QStringLiteral("Preskoči"), host ? nullptr : this), "BitBtn27");
    BitBtn27->setToolTip(QStringLiteral("Koristite u slučaju listića s greškom - evidentira se da je obrađen, iako "
                                        "nije ubačen u sustav (lakše se preskače u daljnjem radu)"));

    auto *driverRow = new QHBoxLayout;
    driverRow->addWidget(Djelatnici, 1);
    driverRow->addWidget(BitBtn1);
    if (host) {
        // The window's own caption stands at its vehicle box and reloads the list as ours would.
        if (QLabel *caption = vehicleCaption(*host)) {
            // The panel's own label is deleted before the pointer moves to the window's caption.
            // From here on Label3 belongs to the window, and the double-click filter below is
            // installed on it.
            delete Label3;
            Label3 = caption;
            Label3->setObjectName(QStringLiteral("Label3"));
        } else {
            // Without a caption to adopt, the label has no place in any layout, so it is hidden.
            // The pointer stays valid for the filter loop.
            Label3->hide();
        }
        // Rows 0 to 2 go above the rows the window's form already has; the addRow calls further
        // down append after them.
        host->form->insertRow(0, Label2, driverRow);
        host->form->insertRow(1, QString(), suvozac);
        host->form->insertRow(2, QString(), posada);
        // The vehicle row of the window gets the new-vehicle button, the date row the existing-entry mark.
        host->form->addRow(QString(), KmDefGreska);
        host->form->addRow(QString(), DatumPostoji);
        host->form->addRow(Label23, Mjesto1);
        host->form->addRow(Label24, Mjesto2);
        host->form->addRow(QStringLiteral("Napomena:"), Napomena);
        host->form->addRow(gaps);
        host->form->addRow(QString(), BitBtn2);
        host->buttons->addWidget(BitBtn27);
        host->buttons->addWidget(BitBtn26);
        // Hides just the empty panel. The controls are children of the host's group and stay
        // visible, while the panel lives on to receive their signals and events.
        hide();
    } else {
        // The controls were created as children of the panel; the layouts of these group boxes
        // take them over as they are added.
        auto *people = new QGroupBox(QStringLiteral("Podaci o vozaču i vozilu: "), this);
        auto *peopleForm = new QFormLayout(people);
        auto *vehicleRow = new QHBoxLayout;
        vehicleRow->addWidget(Vozila, 1);
        vehicleRow->addWidget(BitBtn2);
        peopleForm->addRow(Label2, driverRow);
        peopleForm->addRow(Label3, vehicleRow);
        peopleForm->addRow(QString(), suvozac);
        peopleForm->addRow(QString(), posada);
        auto *day = new QGroupBox(QStringLiteral("Datum i vožnja: "), this);
        auto *dayForm = new QFormLayout(day);
        auto *dateRow = new QHBoxLayout;
        dateRow->addWidget(Datum);
        dateRow->addWidget(DatumPostoji, 1);
        auto *kmRow = new QHBoxLayout;
        kmRow->addWidget(Pocetno);
        kmRow->addWidget(new QLabel(QStringLiteral("Završno km:"), day));
        kmRow->addWidget(Zavrsno);
        kmRow->addWidget(KmDefGreska);
        dayForm->addRow(QStringLiteral("Datum:"), dateRow);
        dayForm->addRow(QStringLiteral("Početno km:"), kmRow);
        dayForm->addRow(QStringLiteral("Pređeno km:"), Predeno);
        dayForm->addRow(Label23, Mjesto1);
        dayForm->addRow(Label24, Mjesto2);
        dayForm->addRow(QStringLiteral("Napomena:"), Napomena);
        auto *top = new QHBoxLayout;
        top->addWidget(people, 1);
        top->addWidget(day, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(BitBtn27);
        buttons->addWidget(BitBtn26);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(top);
        layout->addWidget(gaps);
        layout->addLayout(buttons);
    }

    // QLabel has no double-click signal, so the captions report through eventFilter.
    for (QLabel *l : {Label2, Label3, Label23, Label24})
        l->installEventFilter(this);
    connect(BitBtn26, &QPushButton::clicked, this, [this] { BitBtn26Click(); });
    connect(BitBtn27, &QPushButton::clicked, this, [this] { BitBtn27Click(); });
    connect(Pocetno, &QLineEdit::editingFinished, this, &ChartHeaderPanel::OdometerExit);
    connect(Zavrsno, &QLineEdit::editingFinished, this, &ChartHeaderPanel::OdometerExit);
    connect(Datum, &QDateEdit::editingFinished, this, &ChartHeaderPanel::CheckExistingEntries);
    // activated fires on the user's choice and not on setCurrentIndex, so code that selects a
    // driver must call CheckExistingEntries itself, as ResetHeader does.
    connect(Djelatnici, &QComboBox::activated, this, &ChartHeaderPanel::CheckExistingEntries);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (!DjelatnikForm)
            return;
        // The form is reached through a shared pointer, so its tag is written again before each
        // opening. The list is reloaded just when the form was accepted; a cancelled one leaves it
        // as it stands.
        setTag(DjelatnikForm, -1);
        if (showModal(DjelatnikForm) == QDialog::Accepted)
            LoadDriverList();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (!VoziloForm)
            return;
        setTag(VoziloForm, -1);
        if (showModal(VoziloForm) == QDialog::Accepted)
            LoadVehicleList();
    });
}

// A handled double-click is consumed by returning true; other events on the captions go on to
// their normal handling.
bool ChartHeaderPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Label2) {
            LoadDriverList();
            return true;
        }
        if (watched == Label3) {
            LoadVehicleList();
            return true;
        }
        if (watched == Label23 || watched == Label24) {
            addPlace(watched == Label23 ? 1 : 2);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Leaves the odometer texts and the note as they are. Date and driver must be settled before the
// closing check for existing entries.
void ChartHeaderPanel::ResetHeader(const ChartHeaderPreset &preset)
{
    // Stored first, because LoadDriverList and LoadVehicleList read the preset from the member,
    // also on later reloads.
    m_preset = preset;
    // The preset date counts only in a several-scans intake and when valid; a single scan starts
    // with today's date even if a date was passed.
    Datum->setDate(preset.multiScan && preset.chartDate.isValid() ? preset.chartDate : QDate::currentDate());
    suvozac->setChecked(false);
    posada->setChecked(false);
    LoadDriverList();
    LoadVehicleList();
    for (QCheckBox *box : {Spec1, Spec2, Spec3, Spec4, Spec5, Spec6, Spec7})
        box->setChecked(false);
    LoadPlaceList(-1, 1);
    LoadPlaceList(-1, 2);
    // The name guess runs only when neither the preset nor a kept selection gave a driver. The
    // rows are copied in combo order, so the index found can be used directly as the combo index.
    if (Djelatnici->currentIndex() < 0) {
        QStringList rows;
        for (int i = 0; i < Djelatnici->count(); ++i)
            rows << Djelatnici->itemText(i);
        Djelatnici->setCurrentIndex(FindDriverByNameWords(rows, GuessNameWords(preset.scanFileName)));
    }
    CheckExistingEntries();
}

void ChartHeaderPanel::LoadDriverList()
{
    // Without the data module the list keeps its present rows and selection.
    if (!DataModule1)
        return;
    refill(Djelatnici, ChartDriverRows(*DataModule1, m_preset.multiScan, m_preset.driverId));
    // In a several-scans intake the preset driver replaces the row that refill kept, so a reload
    // returns to the preset.
    if (m_preset.multiScan)
        SelectRowById(Djelatnici, m_preset.driverId);
}

void ChartHeaderPanel::LoadVehicleList()
{
    if (!DataModule1)
        return;
    refill(Vozila, ChartVehicleRows(*DataModule1, m_preset.multiScan, m_preset.vehicleId));
    // A vehicle id of -1 means none was preset, and the selection kept by refill then stands.
    if (m_preset.multiScan && m_preset.vehicleId != -1)
        SelectRowById(Vozila, m_preset.vehicleId);
}

void ChartHeaderPanel::LoadPlaceList(int placeId, int box)
{
    FillPlaceList(box == 1 ? Mjesto1 : Mjesto2, session().PlaceList, placeId);
}

// Both lists are reloaded so that they offer the same places, but the new id goes only to the box
// whose caption was double-clicked. A result of -1 from AddNewPlace leaves both lists alone.
void ChartHeaderPanel::addPlace(int box)
{
    const int place = AddNewPlace();
    if (place == -1)
        return;
    LoadPlaceList(place, box);
    LoadPlaceList(-1, box == 1 ? 2 : 1);
}

void ChartHeaderPanel::CheckExistingEntries()
{
    // Hidden first, so the early return for a missing driver cannot leave the mark of the previous
    // one. The mark only informs; it blocks nothing here.
    DatumPostoji->hide();
    const int driver = SelectedDriverId();
    if (driver == -1 || !DataModule1)
        return;
    DatumPostoji->setVisible(!ExistingEntriesOn(*DataModule1, driver, Datum->date()).isEmpty());
}

// Both texts are normalised first and parsed afterwards. Start 1000 and end 1250.5 give the
// distance 250.500 before formatting; equal values leave it empty without a mark, and a start
// above the end leaves it empty and shows the mark.
void ChartHeaderPanel::OdometerExit()
{
    Pocetno->setText(FormatAmountZero(Pocetno->text()));
    Zavrsno->setText(FormatAmountZero(Zavrsno->text()));
    const double start = ParseDecimal(Pocetno->text()), end = ParseDecimal(Zavrsno->text());
    Predeno->setText(start < end ? FormatAmountZero(QString::number(end - start, 'f', 3)) : QString());
    KmDefGreska->setVisible(start > end);
    // The source is told last, when the edits already hold the formatted values.
    if (m_source)
        m_source->OdometerChanged();
}

int ChartHeaderPanel::SelectedDriverId() const { return SelectedRowId(Djelatnici); }
int ChartHeaderPanel::SelectedVehicleId() const { return SelectedRowId(Vozila); }

void ChartHeaderPanel::GatherHeader(ChartSheet &sheet) const
{
    sheet.driverId = SelectedDriverId();
    sheet.vehicleId = SelectedVehicleId();
    sheet.date = Datum->date();
    sheet.startKm = Pocetno->text();
    sheet.endKm = Zavrsno->text();
    sheet.note = Napomena->toPlainText();
    // Places travel as row text, not as ids; an empty text stands for no selection.
    sheet.placeInRow = Mjesto1->currentIndex() >= 0 ? Mjesto1->currentText() : QString();
    sheet.placeOutRow = Mjesto2->currentIndex() >= 0 ? Mjesto2->currentText() : QString();
    sheet.coDriver = suvozac->isChecked();
    sheet.crew = posada->isChecked();
    const QCheckBox *boxes[] = {Spec1, Spec2, Spec3, Spec4, Spec5, Spec6, Spec7};
    // Each checked box sets the bit of its position: Spec1 and Spec3 checked give 1 + 4 = 5, and
    // none checked gives 0.
    sheet.gaps = 0;
    for (int i = 0; i < 7; ++i)
        if (boxes[i]->isChecked())
            sheet.gaps |= 1 << i;
}

// Works in two passes. The first checks the header and may drop the second day; the second gathers
// everything again and stores it. A failure in either pass shows its message and leaves the window
// open for correction.
bool ChartHeaderPanel::BitBtn26Click()
{
    ChartSheet sheet;
    GatherHeader(sheet);
    m_source->FillSheet(sheet);
    const ChartArchiveResult header = CheckChartHeader(sheet);
    if (!header.ok) {
        ui::showMessage(header.message);
        if (header.focus == ChartFocus::EndKm)
            Zavrsno->setFocus();
        return false;
    }
    // A second day without activity does not stop the archiving: the user is told, the panel is
    // hidden and the sheet goes on as a one-day sheet.
    if (sheet.twoDayPanel && !SecondDayHasActivity(sheet.day2)) {
        ui::showMessage(SecondDayOnlyRestMessage());
        m_source->HideTwoDayPanel();
    }
    // The trailing rest is marked again: with the second day dropped the first day's rest may be trailing now.
    m_source->MarkTrailingRest();
    // Starts from an empty sheet because hiding the panel and marking the rest again changed what
    // the source reports. Reusing the first one would store outdated marks.
    sheet = ChartSheet();
    GatherHeader(sheet);
    m_source->FillSheet(sheet);
    const ChartArchiveResult result = ArchiveChart(*DataModule1, sheet, CurrentSession.LogonUserId);
    if (!result.ok) {
        ui::showMessage(result.message);
        if (result.focus == ChartFocus::EndKm)
            Zavrsno->setFocus();
        else if (result.focus == ChartFocus::EndOfDayKm)
            m_source->FocusEndOfDayKm();
        return false;
    }
    // Reached only after a successful store. The source may schedule the window for deletion here,
    // so nothing but the return follows.
    m_source->SheetDone(true);
    return true;
}

// Needs no valid header: just the scan part of the sheet is used, and the day rows filled along
// with it are ignored. If recording fails, the source is not told and the window stays open.
bool ChartHeaderPanel::BitBtn27Click()
{
    ChartSheet sheet;
    m_source->FillSheet(sheet);
    QString message;
    if (!SkipChart(*DataModule1, sheet.scan, &message)) {
        ui::showError(message);
        return false;
    }
    m_source->SheetDone(false);
    return true;
}
