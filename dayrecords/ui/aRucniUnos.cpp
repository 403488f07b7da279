/*
 * Shows one stored card day in a dialog, lets its odometers, note, OUT mark and activity lines be
 * edited, and saves them. ShowDay leaves the day's id in the window's tag; the show event then
 * resets the window, loads the day into m_day and keeps a copy of the shown fields in m_loaded.
 * Edits of the grid recompute the totals from the grid and m_day. Closing compares the fields with
 * m_loaded, while saving compares the lines with m_day, so both must be set before the user can
 * edit.
 */
#include "dayrecords/ui/aRucniUnos.h"

#include "dayrecords/ui/activityGridTable.h"
#include "dayrecords/ui/odometerFields.h"
#include "platform/ui/fieldInput.h"
#include "platform/ui/prompts.h"
#include "platform/ui/textLimit.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmARucniUnos *frmARucniUnos = nullptr;

namespace {

// The text can be selected with the mouse, so a value can be copied though it cannot be edited.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QString nightWindowText(int from, int to) { return MinutesToHHMM(from) + QStringLiteral(" - ") + MinutesToHHMM(to); }

// An odometer reading tidied after it was loaded ("1234" shown as "1.234,00") is the same reading.
bool sameReading(const QString &a, const QString &b)
{
    // Compared as text first, so two equal fields match even when they hold no number; otherwise
    // both must read as numbers and be equal.
    if (a.trimmed() == b.trimmed())
        return true;
    double x = 0, y = 0;
    return ui::readTypedNumber(a, x) && ui::readTypedNumber(b, y) && x == y;
}

} // namespace

TfrmARucniUnos::TfrmARucniUnos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmARucniUnos"));
    setWindowTitle(QStringLiteral("Pregled i promjena aktivnosti unesenih s kartice (ddd)"));
    // -1 means no day: FormShow then loads nothing and BitBtn2Click refuses to save.
    setTag(this, -1);
    buildLayout();
}

// Builds both pages and the buttons once, from the constructor. It fills in no day data; that is
// left to FormShow on each opening.
void TfrmARucniUnos::buildLayout()
{
    Pages = new QTabWidget(this);
    auto *basic = new QWidget;
    basic->setObjectName(QStringLiteral("TabSheet1"));
    auto *details = new QWidget;
    details->setObjectName(QStringLiteral("TabSheet2"));
    Pages->addTab(basic, QStringLiteral("Osnovni podaci vezani uz unos"));
    Pages->addTab(details, QStringLiteral("Aktivnosti"));

    Vozac = valueLabel(basic, "Vozac");
    Datum = valueLabel(basic, "Datum");
    Predeno = valueLabel(basic, "Predeno");
    VrijemeUNosa = valueLabel(basic, "VrijemeUNosa");
    VrstaUnosa = valueLabel(basic, "VrstaUnosa");
    DDDfile = valueLabel(basic, "DDDfile");
    GMTDelta = valueLabel(basic, "GMTDelta");
    Nocna = valueLabel(basic, "Nocna");
    Pocetno = new QLineEdit(basic);
    Pocetno->setObjectName(QStringLiteral("Pocetno"));
    Zavrsno = new QLineEdit(basic);
    Zavrsno->setObjectName(QStringLiteral("Zavrsno"));
    KmDefGreska = new QLabel(QStringLiteral("!!"), basic);
    KmDefGreska->setObjectName(QStringLiteral("KmDefGreska"));
    KmDefGreska->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Napomena = new QPlainTextEdit(basic);
    Napomena->setObjectName(QStringLiteral("Napomena"));
    // Tab moves on to the next field instead of being typed into the note.
    Napomena->setTabChangesFocus(true);
    Napomena->setMaximumHeight(70);
    ui::limitLength(Napomena, 250); // as the manual entry keeps it
    OstaliDatumi = new QListWidget;
    OstaliDatumi->setObjectName(QStringLiteral("OstaliDatumi"));
    auto *others = new QGroupBox(QStringLiteral("Ostali datumi: "), basic);
    (new QVBoxLayout(others))->addWidget(OstaliDatumi);

    auto *kmRow = new QHBoxLayout;
    kmRow->addWidget(Pocetno);
    kmRow->addWidget(new QLabel(QStringLiteral("Završno:")));
    kmRow->addWidget(Zavrsno);
    kmRow->addWidget(KmDefGreska);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Vozač:"), Vozac);
    form->addRow(QStringLiteral("Datum:"), Datum);
    form->addRow(QStringLiteral("Početno:"), kmRow);
    form->addRow(QStringLiteral("Prijeđeno:"), Predeno);
    form->addRow(QStringLiteral("Napomena:"), Napomena);
    form->addRow(QStringLiteral("Vrijeme unosa:"), VrijemeUNosa);
    form->addRow(QStringLiteral("Vrsta unosa:"), VrstaUnosa);
    form->addRow(QStringLiteral("Datoteka:"), DDDfile);
    form->addRow(QStringLiteral("Vremenska zona:"), GMTDelta);
    form->addRow(QStringLiteral("Noćni rad:"), Nocna);
    auto *basicLayout = new QHBoxLayout(basic);
    basicLayout->addLayout(form, 3);
    basicLayout->addWidget(others, 1);

    AGrid = new ActivityGridTable(true, false, details);
    AGrid->carryEndOnDown = false;
    // The eight rows match the eight sums RecalcTotals writes; its loop runs to a fixed 8, so the
    // two must change together.
    SumGrid = new QTableWidget(8, 4, details);
    SumGrid->setObjectName(QStringLiteral("SumGrid"));
    SumGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Aktivnost"), QStringLiteral("Trajanje"), QStringLiteral("min"), QStringLiteral("Originalno")});
    SumGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SumGrid->verticalHeader()->hide();
    SumGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    SumGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    const auto total = [details](const char *name) { return valueLabel(details, name); };
    ukVrijeme = total("ukVrijeme");
    ukKm = total("ukKm");
    ukL = total("ukL");
    prosjek = total("prosjek");
    // RecalcTotals shows this mark only while the lines add up to more than 1440 minutes.
    Greska = new QLabel(QStringLiteral("!!"), details);
    Greska->setObjectName(QStringLiteral("Greska"));
    Greska->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Greska->setToolTip(QStringLiteral("Uneseno više od 24 sata aktivnosti! Nemoguće jer je unos za jedan dan!!!"));
    isOut = new QCheckBox(QStringLiteral("\"OUT\" - van primjene Pravilnika"), details);
    isOut->setObjectName(QStringLiteral("isOut"));
    auto *totals = new QFormLayout;
    totals->addRow(QStringLiteral("Ukupno vrijeme:"), ukVrijeme);
    totals->addRow(QString(), Greska);
    totals->addRow(QStringLiteral("Ukupno km:"), ukKm);
    totals->addRow(QStringLiteral("Ukupno L:"), ukL);
    totals->addRow(QStringLiteral("Prosječna brzina:"), prosjek);
    totals->addRow(QString(), isOut);
    auto *side = new QVBoxLayout;
    side->addWidget(SumGrid, 1);
    side->addLayout(totals);
    auto *gridColumn = new QVBoxLayout;
    gridColumn->addWidget(AGrid, 1);
    gridColumn->addWidget(new QLabel(QStringLiteral("CTRL+DEL za brisanje retka")));
    auto *detailLayout = new QHBoxLayout(details);
    detailLayout->addLayout(gridColumn, 5);
    detailLayout->addLayout(side, 2);

    BitBtn1 = new QPushButton(QStringLiteral("Otkaži"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Promijeni"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Enter commits what is typed (a grid cell, a field), never closes the window through a button.
    for (QPushButton *b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pages, 1);
    layout->addLayout(buttons);
    resize(1120, 540);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Closes only after a successful save; a refused or failed one leaves the window open with the
    // edits in it.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (BitBtn2Click())
            accept();
    });
    // Connected last, when the fields these handlers read and write all exist.
    connect(AGrid, &ActivityGridTable::edited, this, &TfrmARucniUnos::RecalcTotals);
    connect(Pocetno, &QLineEdit::editingFinished, this, &TfrmARucniUnos::odometerExit);
    connect(Zavrsno, &QLineEdit::editingFinished, this, &TfrmARucniUnos::odometerExit);
}

// The tag must be set before the window is shown, because FormShow reads it during the show event.
// Returns what showModal returns.
int TfrmARucniUnos::ShowDay(int dayId)
{
    setTag(this, dayId);
    return showModal(this);
}

void TfrmARucniUnos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from the minimised state is no new opening; running FormShow again would reload
    // the day over unsaved edits.
    if (ui::restoredFromMinimized(event))
        return;
    FormShow();
}

// Resets the day, the grid and the marks before loading, so a second opening does not start from
// the lines of the previous day. m_day is emptied first because RecalcTotals takes the night
// window and the stored sums from it.
void TfrmARucniUnos::FormShow()
{
    m_day = CardDay();
    AGrid->setRows({ActivityRow()});
    isOut->setChecked(false);
    KmDefGreska->hide();
    RecalcTotals();
    Pages->setCurrentIndex(0);
    BitBtn2->setText(QStringLiteral("Promijeni"));
    if (tag(this) != -1)
        LoadDay(tag(this));
    // Taken from the fields after loading, not from the stored day, so a change made by the
    // widgets while being filled does not pass for an edit by the user.
    m_loaded = shown();
}

// Used for the copy made at loading and for the later comparison, so a new editable field has to
// be added here and in changedSinceLoading.
TfrmARucniUnos::Shown TfrmARucniUnos::shown() const
{
    Shown s;
    s.rows = AGrid->rows();
    s.startKm = Pocetno->text();
    s.endKm = Zavrsno->text();
    s.note = Napomena->toPlainText();
    s.out = isOut->isChecked();
    return s;
}

bool TfrmARucniUnos::changedSinceLoading() const
{
    // Without a loaded day there is nothing to save, so closing asks no question.
    if (m_day.dayId == -1)
        return false;
    const Shown now = shown();
    // Odometers are compared by value, since leaving the field rewrites their text; the other
    // fields must match exactly.
    return now.rows != m_loaded.rows || !sameReading(now.startKm, m_loaded.startKm)
           || !sameReading(now.endKm, m_loaded.endKm) || now.note != m_loaded.note || now.out != m_loaded.out;
}

// Reached by the Otkaži button and, as in any QDialog, by Esc and the window's close button.
// "Save" closes only if the save succeeds, "Cancel" returns to the window, and "Discard" goes on
// to close it.
void TfrmARucniUnos::reject()
{
    AGrid->endEditing(); // a cell being typed into counts
    if (changedSinceLoading()) {
        switch (ui::askSaveBeforeClosing(
            QStringLiteral("Promjene nisu spremljene.\rŽelite li ih spremiti prije zatvaranja prozora?"))) {
        case ui::CloseAnswer::Save:
            if (BitBtn2Click())
                accept();
            return;
        case ui::CloseAnswer::Cancel:
            return;
        case ui::CloseAnswer::Discard:
            break;
        }
    }
    QDialog::reject();
}

// Fills the window from the stored day. When the day does not load, it returns before touching
// m_day or a field, so m_day stays as FormShow emptied it and saving is not offered a half-filled
// day.
void TfrmARucniUnos::LoadDay(int dayId)
{
    CardDay day;
    if (!LoadCardDay(*DataModule1, dayId, day))
        return;
    m_day = day;
    Vozac->setText(day.driverName);
    Datum->setText(day.date.toString(QStringLiteral("dd.MM.yyyy.")));
    Pocetno->setText(day.startKm);
    Zavrsno->setText(day.endKm);
    Predeno->setText(day.distance);
    Napomena->setPlainText(day.note);
    VrijemeUNosa->setText(day.entered.toString(QStringLiteral("dd.MM.yyyy. HH:mm:ss")));
    isOut->setChecked(day.out);
    DDDfile->setText(day.fileName);
    VrstaUnosa->setText(day.kind);
    GMTDelta->setText(day.zone);
    // All four night minutes at 0 count as no night window recorded. The label then turns red and
    // its tooltip gives the window from the settings, which is for display only: RecalcTotals
    // still counts with the day's own values.
    const bool none = !day.entryNightFrom && !day.entryNightTo && !day.nightFrom && !day.nightTo;
    if (none) {
        int from = 0, to = 0;
        const settings::Values values = CurrentSettings();
        settings::NightWindow(values.text(settings::Setting::Obracun_NocniOd),
                              values.text(settings::Setting::Obracun_NocniDo), from, to);
        Nocna->setStyleSheet(QStringLiteral("color: red"));
        Nocna->setToolTip(nightWindowText(from, to));
    } else {
        Nocna->setStyleSheet(QString());
        Nocna->setToolTip(nightWindowText(day.entryNightFrom, day.entryNightTo));
    }
    Nocna->setText(nightWindowText(day.nightFrom, day.nightTo));
    OstaliDatumi->clear();
    OstaliDatumi->addItems(day.otherDates);
    // Without lines the single blank row set by FormShow stays in the grid.
    if (day.rows.isEmpty())
        ui::showMessage(QStringLiteral("Sati nisu evidentirani?!"));
    else
        AGrid->setRows(day.rows);
    // Comes after m_day, the distance label and the grid are filled, as the totals are worked out
    // from all three.
    RecalcTotals();
}

// Runs on leaving either field but handles both, since the mark depends on the pair: 1500 at the
// start and 1400 at the end shows it, equal readings do not. It only warns; the save makes its own
// check through RefuseOdometers.
void TfrmARucniUnos::odometerExit()
{
    TidyOdometer(Pocetno);
    TidyOdometer(Zavrsno);
    KmDefGreska->setVisible(ParseDecimal(Pocetno->text()) > ParseDecimal(Zavrsno->text()));
}

// Recomputes every total from the grid as it stands. It changes neither m_day nor the lines, so it
// can run after each edit.
void TfrmARucniUnos::RecalcTotals()
{
    const ActivityGridResult grid = ReadActivityGrid(AGrid->rows(), m_day.nightFrom, m_day.nightTo);
    const QList<int> values = SumValues(grid.sums);
    for (int i = 0; i < 8; ++i) {
        // The last column shows the sums stored with the day beside the recomputed ones, and stays
        // blank unless all eight are there.
        const QStringList texts = {SumRowNames().at(i), MinutesToHHMM(values.at(i)), QString::number(values.at(i)),
                                   m_day.storedSums.size() == 8 ? MinutesToHHMM(m_day.storedSums.at(i)) : QString()};
        for (int c = 0; c < 4; ++c) {
            // Cells are created on the first run and reused afterwards.
            auto *it = SumGrid->item(i, c);
            if (!it)
                SumGrid->setItem(i, c, it = new QTableWidgetItem);
            it->setText(texts.at(c));
            if (i >= 4)
                it->setBackground(QColor(0xFF, 0xFB, 0xF0));
        }
    }
    // Has to follow the loop, which writes the name from SumRowNames into this cell on each run.
    SumGrid->item(5, 0)->setText(QStringLiteral("Noćno sve"));
    ukVrijeme->setText(TotalTimeText(grid.totalMinutes));
    // Exactly 1440 minutes, a full day, raises no mark.
    Greska->setVisible(grid.totalMinutes > 1440);
    ukKm->setText(QString::number(grid.kilometres));
    ukL->setText(FormatAmount(QString::number(grid.litres, 'f', 3)));
    // The speed of the distance the day stores: km typed on its lines change it only when the save's question
    // takes them, so the card's figure stands until then.
    const double dayKm = ParseDecimal(Predeno->text());
    // A stored distance below 1 km counts as none, and the kilometres of the lines are used
    // instead.
    const double km = dayKm >= 1 ? dayKm : grid.kilometres;
    prosjek->setText(AverageSpeedText(km, grid.sums.activity[ActivityDriving]));
    // The reader's message on the lines appears as the grid's tooltip and disappears once they
    // read correctly.
    AGrid->setToolTip(grid.ok ? QString() : grid.message);
}

// Saves the day and returns true only when it was stored; both callers close the window on true
// and keep it open on false. The checks come before the questions, so the user is not asked about
// a save that would be refused.
bool TfrmARucniUnos::BitBtn2Click()
{
    if (tag(this) == -1 || m_day.dayId == -1)
        return false;
    if (RefuseOdometers(Pocetno, Zavrsno))
        return false;
    const QList<ActivityRow> rows = AGrid->rows();
    const ActivityGridResult grid = ReadActivityGrid(rows, m_day.nightFrom, m_day.nightTo);
    CardDaySave save;
    save.startKm = Pocetno->text();
    save.endKm = Zavrsno->text();
    save.note = Napomena->toPlainText();
    save.out = isOut->isChecked();
    save.rows = rows;
    // The distance of the loaded day stands unless the question below is answered with yes.
    save.distance = m_day.loadedDistance;
    // Asked only about what the user changed, and "Ne", the default, keeps what the card recorded.
    const double loadedKm = ReadActivityGrid(m_day.rows, m_day.nightFrom, m_day.nightTo).kilometres;
    // Asks only when the lines give a distance above 0 that differs both from what they gave at
    // loading and from the stored one. With 300 stored and 300 on the lines, typing 320 asks;
    // typing it back to 300 does not.
    if (grid.kilometres > 0 && grid.kilometres != loadedKm && grid.kilometres != m_day.loadedDistance
        && ui::askYesNoDefaultNo(QStringLiteral("Broj prijeđenih kilometara je različit od početnog (novo: %1  "
                                                "staro: %2)!\rŽelite li izvršiti promjenu?")
                                     .arg(grid.kilometres)
                                     .arg(m_day.loadedDistance)))
        save.distance = grid.kilometres;
    // A no here does not stop the save: the other fields are still written, only without the order
    // to rewrite the intervals.
    if (ActivityListChanged(m_day.rows, rows))
        save.rewriteIntervals = ui::askYesNo(QStringLiteral(
            "Promijenili ste popis aktivnosti u odnosu na prvobitni zapis! Želite li evidentirati promjene?"));
    // m_day goes along as the day was loaded, next to the new values in save.
    const CardDaySaveResult result = SaveCardDay(*DataModule1, m_day, save);
    // The message is shown here, so the callers need no report of their own.
    if (!result.ok) {
        ui::showError(result.message);
        return false;
    }
    return true;
}
