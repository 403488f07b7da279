/*
 * Shows a driver's days in a period as a list of charts and prints them. Showing the window, or
 * setting a driver while it is visible, leads to FormShow, which reads the name and the span of
 * recorded days, sets the dates and ends in BitBtn1Click, the one place that fills the list. Each
 * item carries its day, chart rows and axis in roles, and the drawing, the day commands and the
 * print work from those. The scale of the last painted chart is kept in the form to turn a pointer
 * position into a time.
 */
#include "reports/ui/djelatnikRazdobljeForma.h"

#include "dayrecords/core/dayChart.h"
#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "platform/report/document.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "reports/ui/activityGridParts.h"
#include "reports/ui/dayListRow.h"
#include "reports/ui/graphicPrint.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TRazdobljeForm *RazdobljeForm = nullptr;

namespace {

constexpr int kDayRole = Qt::UserRole;
constexpr int kChartRole = Qt::UserRole + 1;

// The legend strip under the list; it asks for the settings' colours at each paint but uses the
// window's own background.
class LegendBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DayChartColors colors = ChartColorsFromSettings(CurrentSettings());
        colors.back = palette().window().color();
        DrawLegend(p, QRect(0, 3, width(), 20), LegendNames(), colors, Qt::black, 20, 20, 1);
    }
};

} // namespace

TRazdobljeForm::TRazdobljeForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RazdobljeForm"));
    setWindowTitle(QStringLiteral("Grafički pregled aktivnosti za razdoblje"));
    setWindowFlag(Qt::Window, true);
    // A starting value only: FormShow replaces the dates once a driver with day rows is shown.
    const DriverPeriodControls period = MakeDriverPeriodControls(this, QDate::currentDate().addDays(-28));
    VIme = period.name;
    Dani1 = period.from;
    Dani2 = period.to;
    BitBtn1 = period.refresh;
    BitBtn2 = period.print;
    Label2 = new QLabel(QStringLiteral("Datumi od - do:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setToolTip(QStringLiteral("Postavi početni i završni datum prema cjelokupnoj evidenciji"));
    // QLabel has no double click signal, so eventFilter picks the event up.
    Label2->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("samo datumi s aktivnostima"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    tcaption = new QLabel(this);
    tcaption->setObjectName(QStringLiteral("tcaption"));
    Counter = new QLabel(this);
    Counter->setObjectName(QStringLiteral("Counter"));
    Counter->setMinimumWidth(50);
    Counter->setAlignment(Qt::AlignCenter);
    Dani = new QListWidget(this);
    Dani->setObjectName(QStringLiteral("Dani"));
    // A view does not own its delegate; the form, given as parent, deletes it.
    Dani->setItemDelegate(new DayListRowDelegate(
        kDayRole, kChartRole,
        [this](const DayChartScale &scale) {
            ChartScale = scale.minuteScale;
            ChartLeft = scale.chartLeft;
            ChartLength = scale.length;
        },
        this));
    Dani->setUniformItemSizes(true);
    // Without tracking, mouse moves arrive only while a button is held, and the time would not
    // follow the pointer. Qt delivers them to the viewport, hence the filter there.
    Dani->setMouseTracking(true);
    Dani->viewport()->installEventFilter(this);
    Dani->setContextMenuPolicy(Qt::CustomContextMenu);
    PB = new LegendBox(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setFixedHeight(40);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Grafički pregled dana"), this, [this] { DaniDblClick(); });
    PopupMenu1->addAction(QStringLiteral("AETR potvrda za dan"), this, [this] { AETRpotvrdazadan1Click(); });

    auto *top = new QHBoxLayout;
    top->addWidget(VIme);
    top->addStretch();
    top->addWidget(Label2);
    top->addWidget(Dani1);
    top->addWidget(new QLabel(QStringLiteral("-"), this));
    top->addWidget(Dani2);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addWidget(CheckBox1);
    top->addWidget(tcaption);
    auto *counterRow = new QHBoxLayout;
    counterRow->addStretch();
    counterRow->addWidget(Counter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(counterRow);
    layout->addWidget(Dani, 1);
    layout->addWidget(PB);
    resize(1000, 640);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { BitBtn1Click(); });
    connect(Dani, &QListWidget::itemDoubleClicked, this, [this] { DaniDblClick(); });
    connect(Dani, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The menu's actions work on the selected day, so the row under the pointer is made
        // current before the menu opens.
        if (QListWidgetItem *item = Dani->itemAt(at))
            Dani->setCurrentItem(item);
        PopupMenu1->popup(Dani->viewport()->mapToGlobal(at));
    });
    connect(&changes(), &ChangeNotifier::driverRecordsChanged, this, [this](int id) {
        // An id of -1 reloads whichever driver is shown. A hidden window skips the reload, since
        // showEvent loads the data when it is next opened.
        if (isVisible() && (id == DriverId || id == -1))
            BitBtn1Click();
    });
}

TRazdobljeForm::~TRazdobljeForm() { SaveFormPosition(this); }

// On a hidden window the id is only stored; showEvent loads the data later.
void TRazdobljeForm::SetDriver(int driverId)
{
    DriverId = driverId;
    if (isVisible())
        FormShow();
}

void TRazdobljeForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Coming back from the minimized state must not reset the period the user had chosen.
    if (ui::restoredFromMinimized(event))
        return;
    FormShow();
}

void TRazdobljeForm::FormShow()
{
    Counter->clear();
    // 0 means no known span of records; clearing both first keeps a previous driver's span from
    // staying behind.
    FirstDay = LastDay = 0;
    VIme->clear();
    if (DataModule1 && DriverId != -1) {
        const reports::DriverRecordSpan span = reports::LoadDriverRecordSpan(*DataModule1, DriverId);
        if (!span.ok)
            ui::showError(span.message);
        VIme->setText(span.name);
        FirstDay = span.firstDay;
        LastDay = span.lastDay;
    }
    // A driver without day rows keeps the period shown.
    if (LastDay != 0) {
        // Day numbers are plain day counts: a last day of 45320 gives a start of 45292, which is
        // 29 days with both ends counted.
        Dani1->setDate(text::dateOfDay(LastDay - 28));
        Dani2->setDate(text::dateOfDay(LastDay));
    }
    BitBtn1Click();
}

// The list is cleared only after a successful read, so reversed dates or a failed load leave the
// old rows on show.
void TRazdobljeForm::BitBtn1Click()
{
    if (Dani2->date() < Dani1->date()) {
        ui::showMessage(QStringLiteral("Pogrešno definirani datumi!"));
        return;
    }
    if (!DataModule1)
        return;
    const reports::PeriodDaysResult loaded =
        reports::LoadPeriodDays(*DataModule1, DriverId, Dani1->date(), Dani2->date(), CheckBox1->isChecked());
    if (!loaded.ok) {
        ui::showError(loaded.message);
        return;
    }
    Dani->setUpdatesEnabled(false);
    Dani->clear();
    for (const reports::PeriodDay &day : loaded.days) {
        // The delegate paints from the roles below; the item's text is not drawn.
        auto *item = new QListWidgetItem(text::dateOfDay(day.day).toString(QStringLiteral("dd.MM.yyyy.")));
        item->setData(kDayRole, day.day);
        item->setData(kChartRole, day.chart);
        item->setData(kDayAxisRole, DayAxisData(day.axis));
        Dani->addItem(item);
    }
    Dani->setUpdatesEnabled(true);
    Dani->viewport()->update();
}

// Sets the dates only; the list is loaded again by BitBtn1Click.
void TRazdobljeForm::Label2DblClick()
{
    if (FirstDay == 0 || LastDay == 0)
        return;
    Dani1->setDate(text::dateOfDay(FirstDay));
    Dani2->setDate(text::dateOfDay(LastDay));
}

void TRazdobljeForm::ShowTimeAt(QPoint at)
{
    Counter->setText(DayListTimeAt(*Dani, at, DayChartScale{ChartLeft, ChartScale, ChartLength}));
}

// Only watches: the event goes on afterwards, so the list still handles its own mouse moves.
bool TRazdobljeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonDblClick)
        Label2DblClick();
    else if (watched == Dani->viewport() && event->type() == QEvent::MouseMove)
        ShowTimeAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    return QWidget::eventFilter(watched, event);
}

// 0 stands for no day; a current item that is not selected counts as none.
int TRazdobljeForm::selectedDay() const
{
    const QListWidgetItem *item = Dani->currentItem();
    return item && item->isSelected() ? item->data(kDayRole).toInt() : 0;
}

void TRazdobljeForm::DaniDblClick()
{
    const int day = selectedDay();
    if (day == 0)
        return;
    auto *view = new TDayForm(this);
    // Each call opens a new window, which deletes itself on closing; one still open is deleted
    // with the form, its parent.
    view->setAttribute(Qt::WA_DeleteOnClose, true);
    view->SetDay(DriverId, day);
    view->show();
}

void TRazdobljeForm::AETRpotvrdazadan1Click()
{
    const int day = selectedDay();
    if (day == 0)
        return;
    AttestationRequest request;
    request.tag = -2;
    request.driverId = DriverId;
    // The request carries a date, so the item's day number is converted.
    request.day = text::dateOfDay(day);
    TPAktivnostiForm::Open(this, request);
}

// The days come from the list's items without another read of the database, so the print holds the
// rows last loaded, with the checkbox's choice as it was then.
void TRazdobljeForm::BuildPrint(report::Document &document) const
{
    reports::PeriodPrint print;
    print.caption = windowTitle();
    print.driverName = VIme->text();
    print.from = Dani1->date();
    print.to = Dani2->date();
    for (int i = 0; i < Dani->count(); ++i)
        print.days.push_back({Dani->item(i)->data(kDayRole).toInt(), Dani->item(i)->data(kChartRole).toStringList(),
                              DayAxisOf(Dani->item(i)->data(kDayAxisRole))});
    reports::BuildPeriodPrint(document, print, ChartColorsFromSettings(CurrentSettings()));
}

void TRazdobljeForm::BitBtn2Click()
{
    // With no rows in the list nothing is sent to the printer.
    if (Dani->count() == 0)
        return;
    PrintOnGraphicPrinter([this](report::Document &document) { BuildPrint(document); }, windowTitle());
}
