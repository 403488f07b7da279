/*
 * Takes scanned pages in and opens one chart window for each disc found on them. Every chart goes
 * through the same steps in order: newChartWindow sets the window up, cutInto cuts the picture
 * out, PrepareChart works on it and AttachChartParts adds the header and tuning controls. A single
 * scan shows its windows at once, while several scans collect them in chartWindows().AtrForms and
 * hand them to the shared list window. ChartWindowSheet links the entry header to its chart
 * window. The two thresholds live in chartWindows() and pass from a closed window to those opened
 * later.
 */
#include "dayrecords/ui/chartIntake.h"

#include "dayrecords/core/chartIntake.h"
#include "dayrecords/core/chartTuning.h"
#include "dayrecords/ui/activityGridTable.h"
#include "dayrecords/ui/atrUnos.h"
#include "dayrecords/ui/chartHeader.h"
#include "dayrecords/ui/chartImageView.h"
#include "dayrecords/ui/chartWindows.h"
#include "dayrecords/ui/fieldRows.h"
#include "dayrecords/ui/scanChoice.h"
#include "platform/ui/prompts.h"
#include "shell/core/commonFunctions.h"
#include "shell/ui/napredak.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The progress window of one intake run, repainted after every change.
class ProgressSink final : public IntakeProgress {
public:
    // The sink does not own the window, so it must not be used after the window is deleted.
    explicit ProgressSink(Tprogress *window) : m_window(window) {}
    void status(const QString &text) override
    {
        m_window->opis->setText(text);
        // Painted at once, because the intake runs in the interface thread and a queued update
        // would wait until the work is over.
        m_window->repaint();
    }
    void log(const QString &line) override
    {
        m_window->LB->addItem(line);
        m_window->LB->scrollToBottom();
        m_window->repaint();
    }
    // QProgressBar ignores values above its maximum, so surplus steps do no harm.
    void step() override { m_window->pb->setValue(m_window->pb->value() + 1); }

private:
    Tprogress *m_window;
};

Tprogress *startProgress(QWidget *main, int maximum, const QString &status)
{
    auto *window = new Tprogress(main);
    // The window frees itself when closed. Only a caller that abandons the run before that deletes
    // it by hand.
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    window->pb->setRange(0, maximum);
    window->pb->setValue(0);
    window->LB->clear();
    window->show();
    window->opis->setText(status);
    window->repaint();
    return window;
}

// newChartWindow fills its edits from these values, so thresholds changed in one window become the
// starting values of the next.
void keepThresholds(TATRUnos *window)
{
    chartWindows().AtrInt1 = SensitivityValue(window->int1->text(), kFallbackInt1);
    chartWindows().AtrInt2 = SensitivityValue(window->int2->text(), kFallbackInt2);
}

// Deletion is left to the event loop because this is called from click handlers of the window's
// own controls, which must return first.
void release(TATRUnos *window)
{
    window->close();
    window->deleteLater();
}

// The chart window as the entry header sees it.
class ChartWindowSheet final : public QObject, public ChartSheetSource {
public:
    // A child of the chart window, so it lives exactly as long as the controls it reads.
    ChartWindowSheet(TATRUnos *window, QCheckBox *out1, QCheckBox *out2)
        : QObject(window), m_window(window), m_out1(out1), m_out2(out2)
    {
    }

    // Reads the controls afresh on each call and leaves the header's fields alone. The header
    // relies on this when it gathers a second time.
    void FillSheet(ChartSheet &sheet) override
    {
        TATRUnos *w = m_window;
        // rows and trailingRest grow together, so entry i of one belongs to entry i of the other.
        const auto day = [w](int n, const QCheckBox *out) {
            ChartDay d;
            for (const ChartDayRow &r : w->DayRows(n)) {
                ActivityRow row = r.grid;
                // The grid keeps a position in the vehicle box, which is turned into the vehicle's
                // id here; the position loses its meaning once the box is refilled.
                row.vehicleId = RowId(w->Vozila, r.vehicleIndex);
                d.rows << row;
                d.trailingRest << r.trailingRest;
            }
            d.out = out->isChecked();
            return d;
        };
        sheet.day1 = day(1, m_out1);
        sheet.day2 = day(2, m_out2);
        // isHidden reports just the panel's own state. isVisible would also be false while the
        // window or its tab is not showing, and the second day would be lost.
        sheet.twoDayPanel = !w->DvodnevniPanel->isHidden();
        sheet.endOfDayKm = w->KmKrajDana->text();
        sheet.rowVehicles = w->ViseVozila->isChecked();
        sheet.skipTrailingRest = w->Options.IgnoreOdmorZadnje;
        sheet.nightFrom = w->NightFrom;
        sheet.nightTo = w->NightTo;
        sheet.scan.scanFileName = w->ScanFileName;
        sheet.scan.pageWidth = w->PageWidth;
        sheet.scan.pageHeight = w->PageHeight;
        sheet.scan.chartNo = w->ChartNo;
        sheet.scan.discLeft = w->DiscRect.Left;
        sheet.scan.discTop = w->DiscRect.Top;
        sheet.scan.discRight = w->DiscRect.Right;
        sheet.scan.discBottom = w->DiscRect.Bottom;
        // The thresholds the classification read the trace with.
        sheet.scan.threshold1 = SensitivityValue(w->int1->text(), kDefaultSensitivity1);
        sheet.scan.threshold2 = SensitivityValue(w->int2->text(), kDefaultSensitivity2);
    }
    // After this FillSheet reports twoDayPanel as false, which turns the sheet into a one-day
    // sheet. The tab of the second day goes with the panel.
    void HideTwoDayPanel() override
    {
        m_window->DvodnevniPanel->hide();
        m_window->PageControl3->setTabVisible(1, false);
    }
    void FocusEndOfDayKm() override { m_window->KmKrajDana->setFocus(); }
    void MarkTrailingRest() override { m_window->MarkTrailingRest(); }
    void OdometerChanged() override { m_window->Label15DblClick(); }
    void SheetDone(bool archived) override
    {
        // The geometry is saved for archived sheets only. An error is shown but does not keep the
        // window open, since the sheet itself is already stored.
        if (archived) {
            QString error;
            if (!m_window->SaveChartGeometry(&error))
                ui::showError(error);
        }
        // Must come before release, while the threshold edits can still be read.
        keepThresholds(m_window);
        release(m_window);
    }

private:
    TATRUnos *m_window;
    QCheckBox *m_out1, *m_out2;
};

// Acts on the chart view's key presses (never on releases, so a key acts once).
class TuningKeys final : public QObject {
public:
    explicit TuningKeys(TATRUnos *window) : QObject(window), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys that do not tune are passed on to the view; tuning keys are consumed even when they
        // change nothing.
        if (!IsTuningKey(key->key(), key->modifiers()))
            return false;
        // The tuning works on a copy that is written back only if something changed. SetGeometry
        // must come before Recompute and the painting, which take no geometry argument and work
        // from the window's state.
        ChartGeometry g = m_window->Geometry();
        const TuningContext context{m_window->WorkWidth, m_window->WorkHeight, m_window->Options.CentarRadijus};
        if (ApplyTuningKey(g, key->key(), key->modifiers(), context) != TuningRepaint::None) {
            m_window->SetGeometry(g);
            m_window->Recompute();
            m_window->PaintGeometryLayer();
        }
        return true;
    }

private:
    TATRUnos *m_window;
};

// Every key pressed while "0+" has the focus turns the scale a quarter of a degree, as a click does.
class KeyClicks final : public QObject {
public:
    explicit KeyClicks(QPushButton *button) : QObject(button), m_button(button) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // The key is consumed whichever it is, Tab included, so the button's own key handling does
        // not add a second click.
        m_button->click();
        return true;
    }

private:
    QPushButton *m_button;
};

// Double-click saves the geometry.
class SaveGeometryClick final : public QObject {
public:
    explicit SaveGeometryClick(TATRUnos *window) : QObject(window), m_window(window) {}
    // The save symbol is a label without a click signal, hence the filter. A successful save gives
    // no message; only a failure is shown.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        QString error;
        if (!m_window->SaveChartGeometry(&error))
            ui::showError(error);
        return true;
    }

private:
    TATRUnos *m_window;
};

// Fixed text, not derived from the key handling: a change to the tuning keys or the grid shortcuts
// must be repeated here.
QString keyboardHelp()
{
    return QStringLiteral("Strelice: pomak središta listića\n"
                          "Ctrl + lijevo / desno: unutarnji polumjer (R1) veći / manji\n"
                          "Ctrl + gore / dolje: vanjski polumjer (R2) veći / manji\n"
                          "Ctrl + 0 / Ctrl + 1: početni kut +1° / -1°\n"
                          "Ctrl + F3 / Ctrl + F4: početni kut +0,25° / -0,25°\n"
                          "\n"
                          "U tablicama aktivnosti: V vožnja, B odmor, N ostali rad, M spremnost\n"
                          "(s Ctrl mijenja aktivnost odabranog retka), Ctrl + Del briše redak.");
}

// The buttons come from one table and share one handler, so a new step needs a table row and a
// TuningButton value that ApplyTuningButton knows.
void addTuningPanel(TATRUnos *w)
{
    struct Spec {
        const char *name;
        QString caption;
        TuningButton button;
        int row, column;
    };
    // The last two numbers are grid row and column. Rows 0 to 2 hold radii and angle; the arrows
    // form a cross in rows 3 to 5, with up at 3,1, left at 4,0, right at 4,2 and down at 5,1.
    const QList<Spec> specs = {
        {"BitBtn8", QStringLiteral("R1+"), TuningButton::R1Plus, 0, 0},
        {"BitBtn9", QStringLiteral("R1-"), TuningButton::R1Minus, 0, 1},
        {"BitBtn10", QStringLiteral("R2+"), TuningButton::R2Plus, 0, 2},
        {"BitBtn11", QStringLiteral("R2-"), TuningButton::R2Minus, 0, 3},
        {"BitBtn14", QStringLiteral("+++"), TuningButton::InnerPlus5, 1, 0},
        {"BitBtn15", QStringLiteral("---"), TuningButton::InnerMinus5, 1, 1},
        {"BitBtn16", QStringLiteral("+++"), TuningButton::OuterPlus5, 1, 2},
        {"BitBtn17", QStringLiteral("---"), TuningButton::OuterMinus5, 1, 3},
        {"BitBtn12", QStringLiteral("0+"), TuningButton::AnglePlus, 2, 0},
        {"BitBtn13", QStringLiteral("0-"), TuningButton::AngleMinus, 2, 1},
        {"BitBtn18", QStringLiteral("0++"), TuningButton::AnglePlus1, 2, 2},
        {"BitBtn19", QStringLiteral("0--"), TuningButton::AngleMinus1, 2, 3},
        {"BitBtn4", QStringLiteral("↑"), TuningButton::CentreUp, 3, 1},
        {"BitBtn5", QStringLiteral("←"), TuningButton::CentreLeft, 4, 0},
        {"BitBtn6", QStringLiteral("→"), TuningButton::CentreRight, 4, 2},
        {"BitBtn7", QStringLiteral("↓"), TuningButton::CentreDown, 5, 1},
    };
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (const Spec &s : specs) {
        auto *b = new QPushButton(s.caption, w->Panel2);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setMaximumWidth(44);
        // Copied for the handler, because s refers to a local list that no longer exists when the
        // button is clicked.
        const TuningButton which = s.button;
        QObject::connect(b, &QPushButton::clicked, w, [w, which] {
            ChartGeometry g = w->Geometry();
            const TuningRepaint repaint =
                ApplyTuningButton(g, which, {w->WorkWidth, w->WorkHeight, w->Options.CentarRadijus});
            // Unlike the keys, a button recomputes and repaints the geometry whatever the result.
            // The activity layer is painted again only when the tuning reports Both.
            w->SetGeometry(g);
            w->Recompute();
            w->PaintGeometryLayer();
            if (repaint == TuningRepaint::Both)
                w->PaintActivityLayer();
        });
        grid->addWidget(b, s.row, s.column);
        if (which == TuningButton::AnglePlus)
            b->installEventFilter(new KeyClicks(b));
    }
    auto *initial = new QPushButton(QStringLiteral("Inicijalne postavke"), w->Panel2);
    initial->setObjectName(QStringLiteral("BitBtn3"));
    QObject::connect(initial, &QPushButton::clicked, w, [w] {
        ChartGeometry g = w->Geometry();
        ApplyTuningButton(g, TuningButton::Initial, {w->WorkWidth, w->WorkHeight, w->Options.CentarRadijus});
        w->SetGeometry(g);
        w->Recompute();
        w->PaintGeometryLayer();
    });
    // Placed below the arrow cross and stretched over the four columns.
    grid->addWidget(initial, 6, 0, 1, 4);
    w->TuningLayout->addLayout(grid);

    auto *tools = new QHBoxLayout;
    auto *save = new QLabel(w->Panel2);
    save->setObjectName(QStringLiteral("Image1"));
    save->setPixmap(w->style()->standardPixmap(QStyle::SP_DialogSaveButton));
    save->setToolTip(QStringLiteral("Snimi postavke (dimenzije, središte, polumjeri)"));
    save->installEventFilter(new SaveGeometryClick(w));
    auto *help = new QPushButton(QStringLiteral("?"), w->Panel2);
    help->setObjectName(QStringLiteral("BitBtn20"));
    help->setToolTip(QStringLiteral("Popis prečica"));
    help->setMaximumWidth(30);
    QObject::connect(help, &QPushButton::clicked, w, [w] {
        // Each click opens a new help window. As a tool window with the chart window as parent it
        // stays with it, and it is freed on closing or together with the parent.
        auto *info = new QLabel(keyboardHelp(), w, Qt::Tool);
        info->setObjectName(QStringLiteral("InfoForm"));
        info->setWindowTitle(QStringLiteral("Tipkovnica"));
        info->setAttribute(Qt::WA_DeleteOnClose, true);
        info->setMargin(12);
        showModeless(info);
    });
    auto *cancel = new QPushButton(QStringLiteral("Otkaži"), w->Panel2);
    cancel->setObjectName(QStringLiteral("BitBtn21"));
    QObject::connect(cancel, &QPushButton::clicked, w, [w] {
        // Thresholds are carried over only while their edit is enabled. Cancelling stores no sheet
        // and makes no skip record, as the header's source is not involved.
        if (w->int1->isEnabled())
            keepThresholds(w);
        release(w);
    });
    tools->addWidget(save);
    tools->addWidget(help);
    tools->addStretch(1);
    tools->addWidget(cancel);
    w->TuningLayout->addLayout(tools);
    // Only the chart view gets the tuning keys, so arrows pressed in the edits and grids keep
    // their usual meaning.
    w->Image321->installEventFilter(new TuningKeys(w));
}

// The "OUT" box of a day sheet, under its sums.
QCheckBox *addOutBox(TATRUnos *w, int sheet)
{
    // Created without a parent; whichever placement is taken below supplies it.
    auto *box = new QCheckBox(QStringLiteral("\"OUT\" - van primjene Pravilnika"));
    box->setObjectName(sheet == 0 ? QStringLiteral("isOut") : QStringLiteral("isOut2"));
    QWidget *page = w->PageControl3->widget(sheet);
    auto *sheetLayout = page ? qobject_cast<QBoxLayout *>(page->layout()) : nullptr;
    // The second item of the sheet's layout is taken as the column with the sums, and the box goes
    // in before that column's last item: with three items it lands at index 2. If there is no such
    // column it is added to the sheet's layout, and without a box layout it becomes a plain child
    // of the page.
    QLayoutItem *right = sheetLayout && sheetLayout->count() > 1 ? sheetLayout->itemAt(1) : nullptr;
    if (auto *column = right ? qobject_cast<QBoxLayout *>(right->layout()) : nullptr)
        column->insertWidget(column->count() - 1, box);
    else if (sheetLayout)
        sheetLayout->addWidget(box);
    else
        box->setParent(page);
    return box;
}

// Sets what the later steps read: the scan's identity, the thresholds and the work size. chartNo
// counts from 1 and must not exceed the number of discs.
TATRUnos *newChartWindow(QWidget *main, const IntakePage &page, int chartNo)
{
    auto *w = new TATRUnos(main);
    w->MultiScan = false;
    w->PageBitmap = page.page;
    w->ScanFileName = page.path;
    w->ChartNo = chartNo;
    w->ChartCount = int(page.discs.size());
    w->PageWidth = page.page.width();
    w->PageHeight = page.page.height();
    w->Tag = -1;
    w->int1->setText(QString::number(chartWindows().AtrInt1));
    w->int2->setText(QString::number(chartWindows().AtrInt2));
    // The size is adjusted before the cut-out, so the picture and the later tuning work with the
    // same width and height.
    w->WorkWidth = OddSize(w->WorkWidth);
    w->WorkHeight = OddSize(w->WorkHeight);
    // Chart numbers start at 1 and the list at 0, so chart 1 takes disc 0.
    w->DiscRect = page.discs.at(chartNo - 1);
    return w;
}

// Cuts the chart out into the window; false (the window released) when it cannot be read.
bool cutInto(TATRUnos *w, const IntakePage &page, int chartNo, IntakeProgress &progress)
{
    ChartCutOut cut;
    if (!CutOutIntakeChart(page, chartNo, w->WorkWidth, w->WorkHeight, CutOutOptionsFrom(CurrentSettings()), progress,
                           cut)) {
        // Deleted directly, since the window has not been shown or registered anywhere yet. The
        // caller must not touch its pointer after a false result.
        delete w;
        return false;
    }
    w->TakeCutOut(cut);
    return true;
}

} // namespace

// Call it after the window's intake fields are set and PrepareChart has run: the preset copies
// driver, vehicle, date and file name once, and later changes to those fields do not reach the
// header.
void AttachChartParts(TATRUnos *w)
{
    QCheckBox *out1 = addOutBox(w, 0);
    QCheckBox *out2 = addOutBox(w, 1);
    auto *sheet = new ChartWindowSheet(w, out1, out2);
    ChartHeaderHost host;
    host.group = w->EntryHeader;
    // The entry header must have a form layout, because the panel inserts its rows into it.
    host.form = qobject_cast<QFormLayout *>(w->EntryHeader->layout());
    host.buttons = w->EntryButtons;
    host.Vozila = w->Vozila;
    host.Datum = w->Datum;
    host.Pocetno = w->Pocetno;
    host.Zavrsno = w->Zavrsno;
    host.Predeno = w->Predeno;
    // Owned by the chart window. The panel stays hidden, but its handlers serve the controls
    // placed in the window's group.
    auto *header = new ChartHeaderPanel(sheet, w, &host);
    addTuningPanel(w);
    ChartHeaderPreset preset;
    preset.multiScan = w->MultiScan;
    preset.driverId = w->DriverId;
    preset.vehicleId = w->VehicleId;
    preset.chartDate = w->ChartDate;
    preset.scanFileName = w->ScanFileName;
    // Comes last because it loads the lists into the finished controls and checks the chosen
    // driver and date for existing entries.
    header->ResetHeader(preset);
}

// A missing or cancelled choice window ends the run before anything is opened. A chart that cannot
// be cut out is skipped, and the others on the page still open.
void RunOneScanIntake(QWidget *main)
{
    if (!izborSken || showModal(izborSken) != QDialog::Accepted)
        return;
    // The main window is painted now because reading the page keeps the event loop waiting.
    main->repaint();
    Tprogress *progressWindow = startProgress(main, 5, QStringLiteral("Učitavanje slikovnog zapisa"));
    ProgressSink sink(progressWindow);
    const IntakePage page = ReadIntakePage(izborSken->Sken->text().trimmed(), IntakeKind::OneScan, sink);
    // A message means the page could not be used. The progress window has to be deleted here, as
    // it is never closed on this path.
    if (!page.message.isEmpty()) {
        progressWindow->hide();
        delete progressWindow;
        ui::showError(page.message);
        return;
    }
    int opened = 0;
    for (int n = 1; n <= page.discs.size(); ++n) {
        TATRUnos *w = newChartWindow(main, page, n);
        sink.step();
        sink.status(QStringLiteral("Analiza i digitalizacija listića %1").arg(n));
        QElapsedTimer timer;
        // One timer covers both log lines, in milliseconds: the second figure includes the first,
        // so preparing the window took their difference.
        timer.start();
        if (!cutInto(w, page, n, sink))
            continue;
        sink.log(QStringLiteral("Ukupno (%1) = %2").arg(n).arg(timer.elapsed()));
        w->PrepareChart();
        AttachChartParts(w);
        sink.log(QStringLiteral("Ukupno+Setup (%1) = %2").arg(n).arg(timer.elapsed()));
        showModeless(w);
        ++opened;
    }
    // The number of steps depends on the charts found, so the bar is filled explicitly at the end.
    progressWindow->pb->setValue(progressWindow->pb->maximum());
    progressWindow->StartAutoClose();
    // Every chart of the page dropped: a log line alone would vanish with the progress window.
    if (opened == 0)
        ui::showMessage(NoChartMessage(IntakeKind::OneScan));
}

void RunSeveralScansIntake(QWidget *main)
{
    // Happens before the choice window, so the chart windows of the previous run are released even
    // if the new one is cancelled.
    chartWindows().FreeAtrForms();
    if (!multiIzborSken || showModal(multiIzborSken) != QDialog::Accepted || multiIzborSken->Files().isEmpty())
        return;
    // The choices are read once, so every chart of the run gets the same driver and vehicle and
    // counts its date from the same start.
    const QDate date = multiIzborSken->Datum->date();
    const int driver = multiIzborSken->SelectedDriverId();
    const int vehicle = multiIzborSken->SelectedVehicleId();
    const QStringList files = multiIzborSken->Files();
    Tprogress *progressWindow =
        startProgress(main, 5 * int(files.size()), QStringLiteral("Učitavanje i analiza slikovnih zapisa"));
    ProgressSink sink(progressWindow);
    int k = 0;
    for (const QString &path : files) {
        const IntakePage page = ReadIntakePage(path, IntakeKind::SeveralScans, sink);
        for (int n = 1; n <= page.discs.size(); ++n) {
            TATRUnos *w = newChartWindow(main, page, n);
            // Counts charts across all files and before the cut-out, so a chart that cannot be
            // read still uses up its number and its day.
            ++k;
            w->setObjectName(QStringLiteral("DravexMulti%1").arg(k));
            w->MultiScan = true;
            w->DriverId = driver;
            // One day per chart: starting on 3 May, chart 1 gets 3 May and chart 3 gets 5 May,
            // even when chart 2 was dropped.
            w->ChartDate = date.addDays(k - 1);
            w->VehicleId = vehicle;
            sink.step();
            sink.status(QStringLiteral("Analiza i digitalizacija listića %1").arg(n));
            if (!cutInto(w, page, n, sink))
                continue;
            // MultiScan, driver, vehicle and date are already set at this point, as
            // AttachChartParts copies them into the header's preset.
            w->PrepareChart();
            AttachChartParts(w);
            // The windows are not shown here; they are only registered, and the list window opens
            // the first one after the loop.
            chartWindows().AtrForms << w;
            if (multiPopis)
                multiPopis->Track(w);
        }
    }
    progressWindow->pb->setValue(progressWindow->pb->maximum());
    progressWindow->StartAutoClose();
    bool any = false;
    // An entry counts only while its pointer is set, so the list's length alone would not tell
    // whether a chart window exists.
    for (const auto &w : std::as_const(chartWindows().AtrForms))
        any = any || w;
    if (any && multiPopis) {
        showModeless(multiPopis);
        // The list is painted before the first chart opens, so it does not stand blank while that
        // window is being shown.
        multiPopis->repaint();
        multiPopis->ShowFirstChart();
    } else {
        ui::showMessage(NoChartMessage(IntakeKind::SeveralScans));
    }
}
