/*
 * Collects the parameters of a group report, runs the chosen routine for the checked drivers and
 * previews, prints or hands over one joined document. Showing the dialog refills the driver and
 * printer lists; BitBtn1Click then reads the driver ids from the data stored with the list items,
 * chooses a routine by report kind and lets RunGroupReport fill m_run, from which the document is
 * built. The report kind and driver filter pass from one instance to the next through the form
 * settings, read in the constructor and written in the destructor. DataModule1 must exist before
 * the dialog is shown.
 */
#include "reports/ui/grupniIzvjestaji.h"

#include "analysis/ui/analiza2015Form.h"
#include "analysis/ui/analizaForm.h"
#include "analysis/ui/izborDatum.h"
#include "platform/fb/fbError.h"
#include "platform/report/document.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewDialog.h"
#include "platform/ui/windowShow.h"
#include "reports/core/overviewData.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TgrupniIzvjestaji *grupniIzvjestaji = nullptr;

using namespace reports;

namespace {

const QString kWindowName = QStringLiteral("grupniIzvjestaji");

QPushButton *smallButton(const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text);
    b->setToolTip(hint);
    b->setFixedWidth(32);
    return b;
}

} // namespace

TgrupniIzvjestaji::TgrupniIzvjestaji(QWidget *parent) : QDialog(parent)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Definiranje parametara"));
    buildLayout();
    // The stored index is checked against the filled box, so buildLayout has to come first; a
    // value outside the list falls back to the first kind.
    const int kind = ReadFormSetting(kWindowName, QStringLiteral("TipIzvjestaja"));
    ComboBox1->setCurrentIndex(kind >= 0 && kind < ComboBox1->count() ? kind : 0);
    DriverFilter = ReadFormSetting(kWindowName, QStringLiteral("FFilterOn"));
    // The default period is the whole previous month. On 17 May, addDays(1 - 17) gives 1 May, so
    // the dates become 1 April and 30 April.
    const QDate firstOfMonth = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    Datum->setDate(firstOfMonth.addMonths(-1));
    Datum2->setDate(firstOfMonth.addDays(-1));
}

TgrupniIzvjestaji::~TgrupniIzvjestaji()
{
    // The child widgets still exist here, because QWidget deletes them only after this body has
    // run, so ComboBox1 can still be read.
    SaveFormPosition(this);
    WriteFormSetting(kWindowName, QStringLiteral("TipIzvjestaja"), ComboBox1->currentIndex());
    WriteFormSetting(kWindowName, QStringLiteral("FFilterOn"), DriverFilter);
}

void TgrupniIzvjestaji::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Izrada grupnih izvještaja"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Odredite parametre i postavke za izradu izvještaja")));

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Izvještaj:")), 0, 0);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(GroupReportKindNames());
    form->addWidget(ComboBox1, 0, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Razdoblje od:")), 1, 0);
    Datum = new QDateEdit;
    Datum2 = new QDateEdit;
    for (QDateEdit *e : {Datum, Datum2}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    }
    form->addWidget(Datum, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("do:")), 1, 2);
    form->addWidget(Datum2, 1, 3);
    // The text is a link only so that QLabel emits linkActivated on a click; its target is not
    // used.
    Label1 = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:black\">Vozači:</a>"));
    Label1->setToolTip(QStringLiteral("Kliknuti mišom za filter aktivni/svi"));
    connect(Label1, &QLabel::linkActivated, this, [this] { Label1Click(); });
    form->addWidget(Label1, 2, 0, Qt::AlignTop);
    Vozac = new QListWidget;
    Vozac->setObjectName(QStringLiteral("Vozac"));
    Vozac->setMinimumHeight(220);
    form->addWidget(Vozac, 2, 1, 1, 3);
    auto *marks = new QVBoxLayout;
    BitBtn4 = smallButton(QStringLiteral("✓"), QStringLiteral("Označi sve"));
    BitBtn5 = smallButton(QStringLiteral("±"), QStringLiteral("Invertiraj"));
    BitBtn6 = smallButton(QStringLiteral("✗"), QStringLiteral("Ukloni oznake"));
    marks->addWidget(BitBtn4);
    marks->addWidget(BitBtn5);
    marks->addWidget(BitBtn6);
    marks->addStretch();
    form->addLayout(marks, 2, 4);
    form->addWidget(new QLabel(QStringLiteral("Pisač:")), 3, 0);
    Printeri = new QComboBox;
    form->addWidget(Printeri, 3, 1, 1, 3);
    BitBtn3 = smallButton(QStringLiteral("…"), QStringLiteral("Postavke pisača"));
    form->addWidget(BitBtn3, 3, 4);
    // It is not put in the layout, so the dialog is given as parent directly and owns it.
    Tvrtka = new QComboBox(this);
    Tvrtka->addItem(QStringLiteral("Zanemari"));
    Tvrtka->hide();
    layout->addLayout(form);

    HPanel = new QFrame;
    HPanel->setFrameShape(QFrame::StyledPanel);
    auto *busy = new QVBoxLayout(HPanel);
    busy->addWidget(new QLabel(QStringLiteral("Kalkulacije i analiza u tijeku")));
    pb = new QProgressBar;
    busy->addWidget(pb);
    plabel = new QLabel;
    plabel->setObjectName(QStringLiteral("plabel"));
    busy->addWidget(plabel);
    HPanel->hide();
    layout->addWidget(HPanel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Izradi"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Otkaži"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(BitBtn4, &QPushButton::clicked, this, [this] { CheckAll(0); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { CheckAll(1); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { CheckAll(2); });
    connect(Vozac, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TgrupniIzvjestaji::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from minimized must not reload, since LoadDrivers rebuilds the list with every
    // driver unchecked.
    if (ui::restoredFromMinimized(event))
        return;
    LoadDrivers();
    // Keeps the selected printer before the box is cleared. When nothing is selected, the name
    // remembered earlier stays.
    if (Printeri->currentIndex() >= 0)
        m_printer = Printeri->currentText();
    // The first showing starts from the report printer in the settings, later ones from the
    // printer last selected here.
    const QString wanted = m_shownOnce ? m_printer : CurrentSettings().text(settings::Setting::Ispis_Printer);
    Printeri->clear();
    Printeri->addItems(QPrinterInfo::availablePrinterNames());
    // findText gives -1 for a printer that is no longer installed, which leaves the box without a
    // selection.
    Printeri->setCurrentIndex(Printeri->findText(wanted));
    m_shownOnce = true;
}

void TgrupniIzvjestaji::LoadDrivers()
{
    // The row number is remembered, not the driver, so after a filter change the same row can hold
    // somebody else. A row beyond the new list falls back to 0.
    const int remembered = Vozac->currentRow();
    Vozac->clear();
    QStringList items;
    try {
        // On a database error items stays empty, so after the message the list is shown without
        // drivers.
        items = LoadGroupDrivers(DataModule1->DB, DataModule1->Read, DriverFilter == 1);
    } catch (const fb::Error &e) {
        ui::showError(e.message());
    }
    for (const QString &entry : items) {
        auto *item = new QListWidgetItem(GetField(entry, 1), Vozac);
        // The whole entry is kept with the item, because BitBtn1Click later takes the driver id
        // from its field 2, while only field 1 is displayed.
        item->setData(Qt::UserRole, entry);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (GetField(entry, 4).trimmed() == QLatin1String("0"))
            item->setForeground(QColor(128, 128, 128));
    }
    if (Vozac->count() > 0)
        Vozac->setCurrentRow(remembered >= 0 && remembered < Vozac->count() ? remembered : 0);
}

void TgrupniIzvjestaji::Label1Click()
{
    // Swaps 1 and 0: |1 - 1| is 0 and |0 - 1| is 1. Only the value 1 makes LoadDrivers filter, and
    // the reload drops the check marks.
    DriverFilter = std::abs(DriverFilter - 1);
    LoadDrivers();
}

// The value 0 checks all rows, 1 inverts each row and 2 clears them.
void TgrupniIzvjestaji::CheckAll(int how)
{
    for (int i = 0; i < Vozac->count(); ++i) {
        QListWidgetItem *item = Vozac->item(i);
        Qt::CheckState state = Qt::Checked;
        if (how == 1)
            state = item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        else if (how == 2)
            state = Qt::Unchecked;
        item->setCheckState(state);
    }
}

GroupRoutine TgrupniIzvjestaji::analysisRoutine(double d1, double d2)
{
    // The dates are captured by value because the routine is called after this function has
    // returned. The algorithm setting is read again for each driver; if the matching analysis form
    // does not exist, the result stays empty.
    return [d1, d2](int driverId) {
        GroupRoutineResult r;
        if (CurrentSettings().flag(settings::Setting::Prekrsaji_NewAlgorithm)) {
            if (Analiza2015Form) {
                Analiza2015Form->RunAnalysis(driverId, true, d1, d2, r.lines);
                // State belongs to the shared form, not to this result, so the days are copied
                // right after the run, before another driver is analysed.
                r.days = Analiza2015Form->State.days;
            }
        } else if (AnalizaForm) {
            AnalizaForm->RunAnalysis(driverId, true, d1, d2, r.lines);
            r.days = AnalizaForm->State.days;
        }
        return r;
    };
}

// Returns false when the request is refused, the date question is cancelled, the database fails or
// no driver yields a copy. With a document given, the result is copied into it and neither
// previewed nor printed.
bool TgrupniIzvjestaji::BitBtn1Click(report::Document *into)
{
    const QDate from = Datum->date();
    const QDate to = Datum2->date();
    QStringList ids;
    for (int i = 0; i < Vozac->count(); ++i)
        if (Vozac->item(i)->checkState() == Qt::Checked)
            ids << GetField(Vozac->item(i)->data(Qt::UserRole).toString(), 2);
    const QString refused = GroupRequestError(from, to, int(ids.size()));
    if (!refused.isEmpty()) {
        ui::showMessage(refused);
        return false;
    }
    const auto kind = GroupReportKind(ComboBox1->currentIndex());
    // One copy of the settings serves the date question, the line options, the driver headers and
    // the final document.
    const settings::Values values = CurrentSettings();
    QDate reportDate = QDate::currentDate();
    // The date is asked only for infringement reports, and only when the settings both print it
    // and want the question; otherwise today is used.
    if (kind == GroupReportKind::Infringements && values.flag(settings::Setting::Prekrsaji_IspisiDatum)
        && values.flag(settings::Setting::Prekrsaji_PitajDatum)) {
        TizborDatum own(this);
        // Uses the shared date dialog when there is one, else the local one.
        TizborDatum &dialog = izborDatum ? *izborDatum : own;
        reportDate = dialog.Ask(QStringLiteral("Datum izrade"),
                                QStringLiteral("Odredite datum koji će se ispisivati na izvještaju pod datum izrade."),
                                QStringLiteral("Odredi"), QDate::currentDate());
        // An invalid date means the question was not confirmed, so the run ends before the
        // progress panel appears.
        if (!reportDate.isValid())
            return false;
    }

    plabel->clear();
    HPanel->show();
    pb->setRange(0, int(ids.size()));
    pb->setValue(0);
    // Paints the panel at once, because the run below keeps control and the event loop would not
    // get to draw it. The progress callback repaints for the same reason.
    repaint();
    const GroupRoutine routine =
        kind == GroupReportKind::Infringements
            ? InfringementGroupRoutine(DataModule1->DB, DataModule1->Read, from, to,
                                       analysisRoutine(text::dayNumber(from), text::dayNumber(to)))
            : OverviewGroupRoutine(DataModule1->DB, DataModule1->Read, kind, OverviewLineOptionsFrom(values), from, to);
    // Capturing by reference holds because values lives until this function returns, after the run
    // has finished.
    const auto header = [&values](int driverId) {
        return LoadGroupDriverHeader(DataModule1->DB, DataModule1->Read, driverId, values);
    };
    const int checked = int(ids.size());
    try {
        // The bar counts processed drivers and the text counts kept ones. With 5 checked, 3 done
        // and 2 kept, the bar stands at 3 of 5 and the text is made from 2 and 5.
        m_run = RunGroupReport(ids, routine, header, from, to, reportDate, [this, checked](int done, int kept) {
            plabel->setText(GroupProgressText(kept, checked));
            pb->setValue(done);
            HPanel->repaint();
        });
    } catch (const fb::Error &e) {
        // The panel is hidden before each message, here and on the other ways out. As the
        // exception skips the assignment, m_run still holds the previous run.
        HPanel->hide();
        ui::showError(e.message());
        return false;
    }

    // Drivers may have been checked and still leave no copies, so this is tested apart from the
    // request check above.
    if (m_run.copies.empty()) {
        HPanel->hide();
        ui::showMessage(GroupNoDataMessage());
        return false;
    }
    report::Document document;
    if (kind == GroupReportKind::Infringements) {
        analysis::InfringementReportInputs base = analysis::InfringementReportInputsFrom(values);
        // The print time is taken now; the date chosen for the report travels separately, through
        // RunGroupReport.
        base.printedAt = QDateTime::currentDateTime();
        BuildGroupInfringementDocument(document, m_run, base);
    } else {
        OverviewReportInputs base = OverviewReportInputsFrom(values);
        base.printedAt = QDateTime::currentDateTime();
        BuildGroupOverviewDocument(document, m_run, kind, base);
    }
    HPanel->hide();
    if (into) {
        *into = document;
    } else {
        ui::ReportPreviewDialog preview(this);
        // The printer selected in this dialog goes to the preview in both cases, whether the pages
        // are shown first or printed at once.
        preview.setDocument(document, Printeri->currentText());
        if (values.flag(settings::Setting::Ispis_Preview)) {
            preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
            preview.exec();
        } else {
            preview.PrintAll();
        }
    }
    ui::showMessage(GroupDoneMessage(m_run));
    // Brings this dialog back to the front after the preview and the message, ready for another
    // report.
    raise();
    activateWindow();
    return true;
}
