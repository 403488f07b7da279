/*
 * Offers repairs of the stored data in a tabbed dialog, one repair to a tab. buildControls makes
 * the pages and connects their buttons; each handler calls functions of the repair namespace on
 * DataModule1 and writes the returned lines into its tab's lists. Several tabs first check, show
 * what was found and ask before they write. Repairs of drivers' records then emit
 * driverRecordsChanged, so that other windows can follow. DataModule1 must exist before a button
 * is pressed, since the handlers use it directly.
 */
#include "shell/ui/fixWin.h"

#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/ownerDraw.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

TFixWin *FixWin = nullptr;

namespace {

// Returns the widget with its own type, so a control can be created, named and assigned in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The label has no parent yet; the layout it is added to gives it to the page.
QLabel *explanation(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// Makes the callback that a repair calls with the steps done and their total. It keeps only the
// pointer, so the bar must live as long as the callback is used.
repair::Progress barProgress(QProgressBar *bar)
{
    return [bar](int done, int total) {
        // A progress bar whose minimum and maximum are both 0 shows a busy animation, so a total
        // of 0 is raised to 1.
        bar->setMaximum(std::max(total, 1));
        bar->setValue(done);
        // The repair runs in the window's own thread, and this lets the bar repaint meanwhile.
        // User input is left out, so no button can start a second repair inside the first.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// A time typed on the night page as minutes of the day; -1 when it makes no time.
int minutesOf(const QString &text)
{
    try {
        // The time comes as a fraction of a day: 05:00 is 5/24, and times 1440 that is 300.
        // Rounding is needed because such fractions are not exact in binary. The remainder by 1441
        // rather than 1440 keeps 24:00 as 1440 instead of turning it into 0.
        return int(std::lround(ParseTimeText(text) * 1440.0)) % 1441;
    } catch (const std::exception &) {
        return -1;
    }
}

} // namespace

TFixWin::TFixWin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FixWin"));
    setWindowTitle(QStringLiteral("Fix-prozor"));
    buildControls();
    resize(760, 560);
}

TFixWin::~TFixWin()
{
    // Only the window the global points to clears it; destroying another instance leaves the
    // pointer alone.
    if (FixWin == this)
        FixWin = nullptr;
}

// Creates each page with its controls, then its layout, then its tab. Most controls are made
// without a parent and are adopted by the page when the layout takes them; addTab adopts the page.
// The connections come last, when every control exists.
void TFixWin::buildControls()
{
    PageControl1 = named(new QTabWidget(this), "PageControl1");

    // Vehicles of card-import intervals.
    auto *page1 = named(new QWidget, "TabSheet1");
    BitBtn1 = named(new QPushButton(QStringLiteral("Provjeri")), "BitBtn1");
    NC = named(new QLabel, "NC");
    PB1 = named(new QProgressBar, "PB1");
    PB2 = named(new QProgressBar, "PB2");
    ListBox1 = named(new QListWidget, "ListBox1");
    ListBox2 = named(new QListWidget, "ListBox2");
    auto *l1 = new QVBoxLayout(page1);
    l1->addWidget(explanation(QStringLiteral("Provjera vozila pridruženih intervalima aktivnosti preuzetim s kartica "
                                             "prema podacima o korištenju vozila.")));
    auto *row1 = new QHBoxLayout;
    row1->addWidget(BitBtn1);
    row1->addWidget(NC, 1);
    l1->addLayout(row1);
    l1->addWidget(PB1);
    l1->addWidget(PB2);
    l1->addWidget(ListBox1);
    l1->addWidget(new QLabel(QStringLiteral("Detalji (dvostruki klik za kopiranje na clipboard!):")));
    l1->addWidget(ListBox2, 1);
    PageControl1->addTab(page1, QStringLiteral("Vozila-fix"));

    // Impossible intervals.
    auto *page2 = named(new QWidget, "TabSheet2");
    BitBtn2 = named(new QPushButton(QStringLiteral("Provjeri")), "BitBtn2");
    LB = named(new QListWidget, "LB");
    auto *l2 = new QVBoxLayout(page2);
    l2->addWidget(explanation(QStringLiteral("Brisanje nemogućih intervala aktivnosti i ponovni izračun zbrojeva "
                                             "dana na koje se odnose.")));
    l2->addWidget(BitBtn2, 0, Qt::AlignLeft);
    l2->addWidget(LB, 1);
    PageControl1->addTab(page2, QStringLiteral("12/2011"));

    // Night sums.
    auto *page3 = named(new QWidget, "TabSheet3");
    // The two dates are always passed to the recalculation, but this box, read as datesOnly, tells
    // it whether to limit itself to them.
    DatumiChk = named(new QCheckBox(QStringLiteral("Datumi od - do:")), "DatumiChk");
    Dani1 = named(new QDateEdit(QDate(2008, 1, 1)), "Dani1");
    Dani2 = named(new QDateEdit(QDate::currentDate()), "Dani2");
    for (QDateEdit *edit : {Dani1, Dani2}) {
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        edit->setCalendarPopup(true);
        // Room for a full date in the current font, plus 40 pixels for the frame and the popup
        // button.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000.")) + 40);
    }
    NocniOd = named(new QLineEdit(QStringLiteral("00:00")), "NocniOd");
    NocniDo = named(new QLineEdit(QStringLiteral("05:00")), "NocniDo");
    NocniOstavi = named(new QCheckBox(QStringLiteral("Prema unosu")), "NocniOstavi");
    // While this is ticked NightClick neither reads nor checks the two times.
    NocniOstavi->setChecked(true);
    NocniOstavi->setToolTip(QStringLiteral("Ne mijenja interval za obračun noćnog rada (ostavlja vrijednosti "
                                           "inicijalno postavljene kod snimanja u arhivu)"));
    BitBtn4 = named(new QPushButton(QStringLiteral("Provjeri")), "BitBtn4");
    BitBtn3 = named(new QPushButton(QStringLiteral("Izvrši")), "BitBtn3");
    PBNV = named(new QProgressBar, "PBNV");
    LB3 = named(new QListWidget, "LB3");
    auto *l3 = new QVBoxLayout(page3);
    l3->addWidget(explanation(QStringLiteral("Ponovni izračun noćne vožnje i noćnog ostalog rada dana.")));
    l3->addWidget(explanation(QStringLiteral("Zakon u RH do 8.11.2010. (NN 27.10.) definirao je noćno vrijeme 22:00 - "
                                             "06:00, a od 8.11.2010. nadalje u primjeni je obračunsko noćno vrijeme "
                                             "00:00 - 05:00")));
    auto *dates = new QHBoxLayout;
    dates->addWidget(DatumiChk);
    dates->addWidget(Dani1);
    dates->addWidget(Dani2);
    dates->addStretch();
    l3->addLayout(dates);
    auto *night = new QHBoxLayout;
    night->addWidget(new QLabel(QStringLiteral("Noćni rad od:")));
    night->addWidget(NocniOd);
    night->addWidget(new QLabel(QStringLiteral("do:")));
    night->addWidget(NocniDo);
    night->addWidget(NocniOstavi);
    night->addStretch();
    night->addWidget(BitBtn4);
    night->addWidget(BitBtn3);
    l3->addLayout(night);
    l3->addWidget(PBNV);
    l3->addWidget(LB3, 1);
    PageControl1->addTab(page3, QStringLiteral("Noćna vožnja (05/2012)"));

    // Vehicle ids.
    auto *page5 = named(new QWidget, "TabSheet5");
    OldID = named(new QLineEdit, "OldID");
    // A choice is a text of fields parted by "||": the first and third are painted here, and the
    // second is the id that BitBtn6Click reads.
    auto *vehicleChoice = new OwnerDrawComboBox;
    // The registration and id at the left, the make and type in italics at the right.
    vehicleChoice->setEntryPainter(
        [](QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &palette) {
            // The entry is painted in two passes because its two sides differ in font: first the
            // right side in italics, then, with the painter restored, the left side in the normal
            // font. Each pass leaves the other side's text empty.
            QFont italic = painter->font();
            italic.setItalic(true);
            const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            painter->save();
            painter->setFont(italic);
            DrawEntryTexts(painter, rect, QString(), text, GetField(entry, 3), text);
            painter->restore();
            DrawEntryTexts(painter, rect, GetField(entry, 1), text, QString(), text);
        });
    NewID = named(vehicleChoice, "NewID");
    KVozCheck = named(new QCheckBox(QStringLiteral("Promijeni i u KVOZILO")), "KVozCheck");
    BitBtn5 = named(new QPushButton(QStringLiteral("Provjeri")), "BitBtn5");
    BitBtn6 = named(new QPushButton(QStringLiteral("Izvrši")), "BitBtn6");
    Nepostojeca = named(new QListWidget, "Nepostojeca");
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Stari ID vozila:"), OldID);
    form->addRow(QStringLiteral("Novi ID vozila:"), NewID);
    form->addRow(QString(), KVozCheck);
    auto *buttons5 = new QHBoxLayout;
    buttons5->addWidget(BitBtn5);
    buttons5->addWidget(BitBtn6);
    buttons5->addStretch();
    auto *l5 = new QVBoxLayout(page5);
    l5->addLayout(form);
    l5->addLayout(buttons5);
    l5->addWidget(new QLabel(QStringLiteral("Vozila kojih nema u evidenciji (reg. iz KVOZILO):")));
    l5->addWidget(Nepostojeca, 1);
    PageControl1->addTab(page5, QStringLiteral("X/2012"));

    // Vehicles of manual entries.
    auto *page6 = named(new QWidget, "TabSheet6");
    BitBtn7 = named(new QPushButton(QStringLiteral("Provjeri")), "BitBtn7");
    XI2012 = named(new QListWidget, "XI2012");
    XIPB = named(new QProgressBar, "XIPB");
    auto *l6 = new QVBoxLayout(page6);
    l6->addWidget(explanation(QStringLiteral("Intervali ručnog unosa kojima vozilo nije jednako vozilu dana.")));
    l6->addWidget(BitBtn7, 0, Qt::AlignLeft);
    l6->addWidget(XI2012, 1);
    l6->addWidget(XIPB);
    PageControl1->addTab(page6, QStringLiteral("XI/2012"));

    // First and last minutes.
    auto *page7 = named(new QWidget, "TabSheet7");
    BitBtn9 = named(new QPushButton(QStringLiteral("Update u bazi")), "BitBtn9");
    OdDoList = named(new QListWidget, "OdDoList");
    OdDoDetalji = named(new QListWidget, "OdDoDetalji");
    // The summary is held to about five lines, which leaves the rest of the page to the planned
    // changes.
    OdDoList->setMaximumHeight(OdDoList->fontMetrics().height() * 5);
    auto *l7 = new QVBoxLayout(page7);
    l7->addWidget(explanation(QStringLiteral("Provjera prvih i zadnjih minuta aktivnosti dana (M1 - M200) prema "
                                             "intervalima aktivnosti i ponovni izračun onih koje nedostaju ili "
                                             "se razlikuju.")));
    l7->addWidget(BitBtn9, 0, Qt::AlignLeft);
    l7->addWidget(OdDoList);
    l7->addWidget(new QLabel(QStringLiteral("Planirane promjene:")));
    l7->addWidget(OdDoDetalji, 1);
    PageControl1->addTab(page7, QStringLiteral("2014-od-do"));

    // Fine definitions.
    auto *page8 = named(new QWidget, "TabSheet8");
    Button1 = named(new QPushButton(QStringLiteral("Upiši predefinirane kazne (Brčko Distrikt)")), "Button1");
    BrckoDef = named(new QPlainTextEdit, "BrckoDef");
    BrckoDef->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box starts with the predefined definitions, one to a line. Button1Click reads the box
    // and not this list, so the user's edits are what gets written.
    BrckoDef->setPlainText(repair::PredefinedFineDefinitions().join(QLatin1Char('\n')));
    auto *l8 = new QVBoxLayout(page8);
    l8->addWidget(Button1, 0, Qt::AlignLeft);
    l8->addWidget(BrckoDef, 1);
    PageControl1->addTab(page8, QStringLiteral("BiH kazne"));

    (new QVBoxLayout(this))->addWidget(PageControl1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFixWin::BitBtn1Click);
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, &TFixWin::ListBox2DblClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFixWin::BitBtn2Click);
    // Both buttons run the same calculation: false only lists the results, true also saves them.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { NightClick(false); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { NightClick(true); });
    connect(NocniOd, &QLineEdit::editingFinished, this, [this] { NocniOdExit(NocniOd); });
    connect(NocniDo, &QLineEdit::editingFinished, this, [this] { NocniOdExit(NocniDo); });
    connect(BitBtn5, &QPushButton::clicked, this, &TFixWin::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFixWin::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFixWin::BitBtn7Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFixWin::BitBtn9Click);
    connect(Button1, &QPushButton::clicked, this, &TFixWin::Button1Click);
}

void TFixWin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from minimised must not reset the times the user has typed.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

// Resets the counter, the end date and the night times. The start date, the tick boxes and the
// lists keep what they held at the last closing.
void TFixWin::FormShow()
{
    NC->clear();
    Dani2->setDate(QDate::currentDate());
    NocniOd->setText(QStringLiteral("00:00"));
    NocniDo->setText(QStringLiteral("05:00"));
}

// Checks first, lists the planned changes, and writes only after a yes. An exception in the check
// ends it before anything is written.
void TFixWin::BitBtn1Click()
{
    ListBox1->clear();
    ListBox2->clear();
    PB1->setValue(0);
    PB2->setValue(0);
    repair::VehicleCheck check;
    try {
        // One callback serves both displays: the counter as text, such as 120/4500, and the bar,
        // whose callback also handles the pending repaints.
        check = repair::CheckIntervalVehicles(*DataModule1, [this](int done, int total) {
            NC->setText(QStringLiteral("%1/%2").arg(done).arg(total));
            barProgress(PB1)(done, total);
        });
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
        return;
    }
    ListBox1->addItems(check.summary);
    // With nothing wrong there is nothing to ask, so the handler ends before the question.
    if (check.wrong.isEmpty()) {
        ListBox2->addItem(QStringLiteral("Nema potrebe za ispravcima!"));
        return;
    }
    // The user sees what would change before answering.
    for (const repair::WrongInterval &w : std::as_const(check.wrong))
        if (repair::WillChange(w))
            ListBox2->addItem(repair::ChangeLine(w));
    // Only the intervals that WillChange accepts are listed above, while the repair is given the
    // whole list of wrong ones.
    if (!ui::askYesNo(QStringLiteral("Želite li provesti ispravljanje pogrešno definiranih vozila?")))
        return;
    const repair::VehicleRepair result = repair::RepairIntervalVehicles(*DataModule1, check.wrong, barProgress(PB2));
    // The plan gives way to what was really done; the repair's summary is added below the one from
    // the check.
    ListBox2->clear();
    ListBox2->addItems(result.details);
    ListBox1->addItems(result.summary);
    // Tested apart from failed, so that other windows are told of updated records even when the
    // repair also reports a failure.
    if (result.updated > 0)
        emit changes().driverRecordsChanged(-1);
    if (result.failed)
        ui::showError(result.summary.join(QLatin1Char('\n')));
}

// Copies the whole list, one entry to a line, whichever entry was clicked.
void TFixWin::ListBox2DblClick()
{
    QStringList lines;
    for (int i = 0; i < ListBox2->count(); ++i)
        lines << ListBox2->item(i)->text();
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TFixWin::BitBtn2Click()
{
    LB->clear();
    // This repair has no separate check and asks nothing: the click starts it. It tells of a
    // failure through report.failed, and its lines are shown in either case.
    const repair::RepairReport report = repair::RepairImpossibleIntervals(*DataModule1);
    LB->addItems(report.lines);
    if (report.failed)
        ui::showError(report.message);
    else
        emit changes().driverRecordsChanged(-1);
}

// Rewrites a valid time as two digits each when the user leaves the box: 425 minutes become 07:05.
// A text that makes no time stays as typed, and NightClick refuses it later.
void TFixWin::NocniOdExit(QLineEdit *edit)
{
    const int minutes = minutesOf(edit->text());
    if (minutes >= 0)
        edit->setText(QStringLiteral("%1:%2")
                          .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                          .arg(minutes % 60, 2, 10, QLatin1Char('0')));
}

void TFixWin::NightClick(bool save)
{
    repair::NightOptions options;
    options.entryWindow = NocniOstavi->isChecked();
    // The typed times matter only when the window stored with the entries is not used, so bad
    // times are no obstacle while the box is ticked.
    if (!options.entryWindow) {
        const QString from = NocniOd->text().trimmed();
        const QString to = NocniDo->text().trimmed();
        options.nightFrom = minutesOf(from);
        options.nightTo = minutesOf(to);
        // Comparing the minutes as well catches equal times typed differently, such as 0:00 and
        // 00:00. A start later than the end is accepted, so 22:00 to 06:00, that is 1320 and 360,
        // can be used for a night across midnight.
        if (from.isEmpty() || to.isEmpty() || from == to || options.nightFrom < 0 || options.nightTo < 0
            || options.nightFrom == options.nightTo) {
            ui::showMessage(QStringLiteral("Pogrešno definiran interval noćnog vremena!"));
            return;
        }
    }
    // Only saving needs a confirmation. It comes after the times are checked, so the user is not
    // asked about a run that would be refused.
    if (save && !ui::askYesNo(QStringLiteral("Jeste li sigurni? Promjene će biti automatski snimljene u bazu!")))
        return;
    options.save = save;
    options.datesOnly = DatumiChk->isChecked();
    options.from = Dani1->date();
    options.to = Dani2->date();
    LB3->clear();
    const repair::RepairReport report = repair::RecalcNightSums(*DataModule1, options, barProgress(PBNV));
    LB3->addItems(report.lines);
    if (report.failed)
        ui::showError(report.message);
    else if (save)
        emit changes().driverRecordsChanged(-1);
}

void TFixWin::BitBtn5Click()
{
    // A text that is no whole number becomes 0. The number is written back into the box, so the
    // user sees which id the counts below belong to.
    const int oldId = OldID->text().trimmed().toInt();
    OldID->setText(QString::number(oldId));
    repair::VehicleIdUse use;
    try {
        use = repair::CheckVehicleId(*DataModule1, oldId);
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
        return;
    }
    Nepostojeca->clear();
    Nepostojeca->addItems(use.missing);
    NewID->clear();
    // Each choice is stored as the visible text and also as the item's data, from which
    // BitBtn6Click takes the new id.
    for (const QString &choice : use.choices)
        NewID->addItem(choice, choice);
    // Filling the box would select its first entry. Clearing the selection makes the user pick the
    // new vehicle, since BitBtn6Click does nothing without a choice.
    NewID->setCurrentIndex(-1);
    ui::showMessage(QStringLiteral("Broj pojavljivanja:\n\nsatiUnos = %1\ndunos = %2\nkvozilo = %3")
                        .arg(use.intervals)
                        .arg(use.days)
                        .arg(use.uses));
}

// Replaces the old vehicle id with the chosen one. Both ids are read afresh on the click, so what
// counts is what the boxes show now, not what was last checked.
void TFixWin::BitBtn6Click()
{
    if (NewID->currentIndex() < 0)
        return;
    if (!ui::askYesNo(QStringLiteral("Jeste li sigurni? Postupak nije reverzibilan!")))
        return;
    bool oldOk = false;
    bool newOk = false;
    const int oldId = OldID->text().trimmed().toInt(&oldOk);
    // The new id is the second field of the chosen entry. If either id is not a whole number,
    // nothing is changed.
    const int newId = GetField(NewID->currentData().toString(), 2).toInt(&newOk);
    if (!oldOk || !newOk)
        return;
    const repair::RepairReport report = repair::ReplaceVehicleId(*DataModule1, oldId, newId, KVozCheck->isChecked());
    if (report.failed)
        ui::showError(report.message);
    else
        emit changes().driverRecordsChanged(-1);
}

// Finds the manual entries whose vehicle differs from the day's and repairs them after a yes.
void TFixWin::BitBtn7Click()
{
    XI2012->clear();
    QList<repair::ManualVehicleRow> rows;
    try {
        rows = repair::FindManualEntryVehicles(*DataModule1);
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
        return;
    }
    // The count is listed even when it is 0, so the user can see that the check has run.
    XI2012->addItem(QStringLiteral("Pronađeno pogrešaka: %1").arg(rows.size()));
    XI2012->addItem(QString());
    if (rows.isEmpty())
        return;
    if (!ui::askYesNo(QStringLiteral("Pronađeno %1 pogrešaka!\n\nŽelite li ispraviti pogreške?").arg(rows.size())))
        return;
    // The rows found above are handed over as they are, so the repair works on the same set whose
    // count the user confirmed.
    const repair::RepairReport report = repair::RepairManualEntryVehicles(*DataModule1, rows, barProgress(XIPB));
    if (report.failed)
        ui::showError(report.message);
    else
        emit changes().driverRecordsChanged(-1);
}

// Compares the days' stored first and last minutes with their intervals and, after a yes, has the
// days found recalculated.
void TFixWin::BitBtn9Click()
{
    OdDoList->clear();
    OdDoDetalji->clear();
    repair::AggregateCheck check;
    try {
        check = repair::CheckDayAggregates(*DataModule1);
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
        return;
    }
    OdDoList->addItems(check.summary);
    // An empty list of days ends the handler here, with the summary already shown.
    if (check.days.isEmpty()) {
        OdDoDetalji->addItem(QStringLiteral("Nema potrebe za ispravcima!"));
        return;
    }
    // The user sees what would change before answering.
    for (const repair::StaleDay &day : std::as_const(check.days))
        OdDoDetalji->addItem(repair::AggregateChangeLine(day));
    if (!ui::askYesNo(QStringLiteral("Želite li ponovno izračunati prve i zadnje minute aktivnosti navedenih dana?")))
        return;
    const repair::AggregateRepair result = repair::RepairDayAggregates(*DataModule1, check.days);
    // The repair's summary is added below the check's, and the list of planned changes stays for
    // comparison.
    OdDoList->addItems(result.summary);
    // As in BitBtn1Click, updated days are announced even if the repair also reports a failure,
    // which is shown afterwards.
    if (result.updated > 0)
        emit changes().driverRecordsChanged(-1);
    if (result.failed)
        ui::showError(result.summary.join(QLatin1Char('\n')));
}

void TFixWin::Button1Click()
{
    // Blank lines are kept in the list that goes to FillFineDefinitions; only a box that is blank
    // as a whole is turned away.
    const QStringList lines = BrckoDef->toPlainText().split(QLatin1Char('\n'));
    if (BrckoDef->toPlainText().trimmed().isEmpty()) {
        ui::showMessage(QStringLiteral("Nema predefiniranih podataka!"));
        return;
    }
    // A no here does not cancel: it only keeps the definitions added earlier, and the lines of the
    // box are written after either answer.
    const bool deleteEarlier = ui::askYesNo(
        QStringLiteral("Želite li obrisati druge predefinirane podatke (dodane automatski) u definiciji kazni?"));
    const repair::RepairReport report = repair::FillFineDefinitions(*DataModule1, lines, deleteEarlier);
    // Fine definitions are not drivers' records, so this handler reports the outcome without
    // emitting driverRecordsChanged.
    if (report.failed)
        ui::showError(QStringLiteral("Upis definicija nije uspio, ništa nije upisano:\n") + report.message);
    else
        ui::showMessage(report.lines.join(QLatin1Char('\n')));
}
