/*
 * Loads a driver's activity days for a period and shows them twice, as a bar chart and as a table
 * with bars. A show event or a new driver leads to FormShow, which sets the period and goes on
 * through the same check and load as the refresh button. LoadChart fills the chart's public day
 * list and the table from one result, so both pages agree. The chart view keeps no logic of its
 * own: whoever changes its days, view or colours must call update().
 */
#include "reports/ui/formaDijagram.h"

#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "reports/core/activityDays.h"
#include "reports/ui/activityGridParts.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/errorReporting.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace reports;

TDiagramForm *DiagramForm = nullptr;

ActivityChartView::ActivityChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Chart1"));
    setMinimumSize(300, 200);
}

// Screen and clipboard go through the same PaintActivityChart call, so a copied picture matches
// what is shown.
void ActivityChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintActivityChart(painter, rect(), days, view, colors);
}

QImage ActivityChartView::picture() const
{
    // A new QImage has undefined pixels, so the picture relies on the chart painting covering the
    // whole rectangle.
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    // A painter on an image does not take over the widget's font as one on the widget does;
    // without this the texts could differ from the screen.
    painter.setFont(font());
    PaintActivityChart(painter, image.rect(), days, view, colors);
    return image;
}

TDiagramForm::TDiagramForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DiagramForm"));
    setWindowTitle(QStringLiteral("Dijagram evidentiranih aktivnosti po danima"));
    resize(1000, 600);

    const DriverPeriodControls period = MakeDriverPeriodControls(this);
    VIme = period.name;
    Dani1 = period.from;
    Dani2 = period.to;
    BitBtn1 = period.refresh;
    BitBtn2 = period.print;
    BitBtn2->hide();
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("2D"), QStringLiteral("3D"), QStringLiteral("3D ortogonalno")});
    // Set before the signals are connected, so ApplyChartView has to be called once by hand
    // further down.
    ComboBox1->setCurrentIndex(1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("pojedinačno"), QStringLiteral("zajedinčki")});

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Djelatnik/vozač:"), this));
    top->addWidget(VIme);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Datumi od - do:"), this));
    top->addWidget(Dani1);
    top->addWidget(Dani2);
    top->addWidget(BitBtn1);
    top->addWidget(BitBtn2);
    top->addStretch();
    top->addWidget(ComboBox1);
    top->addWidget(ComboBox2);

    auto *pages = new QTabWidget(this);
    Chart1 = new ActivityChartView(pages);
    const BarColors colors; // the chart's own series colours: red, yellow, maroon
    Chart1->colors = colors;
    pages->addTab(Chart1, QStringLiteral("Dijagram"));
    NG = new QTableWidget(0, 8, pages);
    NG->setObjectName(QStringLiteral("NG"));
    NG->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("Vožnja"), QStringLiteral("Spremnost"),
                                   QStringLiteral("Ostali rad"), QString(), QString(), QString(), QString()});
    NG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NG->setSelectionBehavior(QAbstractItemView::SelectRows);
    NG->verticalHeader()->hide();
    NG->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 5; c <= 7; ++c)
        NG->setColumnHidden(c, true);
    NG->setColumnWidth(4, 400);
    // The table does not own its delegate, hence the form as parent. The pointer is kept because
    // LoadChart sets a new maximum with each load.
    bars_ = new ActivityBarDelegate(this);
    bars_->colors = colors;
    NG->setItemDelegate(bars_);
    pages->addTab(NG, QStringLiteral("Tablični pregled"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Snimi slikovni prikaz u međuspremnik"), this,
                          [this] { Grafikipregleddana1Click(); });
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Chart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Chart1->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ApplyChartView(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ApplyChartView(); });
    ApplyChartView();

    Dani1->setDate(QDate::currentDate().addMonths(-1));
    Dani2->setDate(QDate::currentDate());
}

TDiagramForm::~TDiagramForm() { SaveFormPosition(this); }

// A hidden form just remembers the driver, as its next showEvent loads the days; the same driver
// again causes no reload.
void TDiagramForm::SetDriver(int driverId)
{
    const bool changed = driverId != DriverId;
    DriverId = driverId;
    if (changed && isVisible())
        FormShow();
}

void TDiagramForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

void TDiagramForm::FormShow()
{
    ShowDriverPeriod({VIme, Dani1, Dani2}, DriverId, 14);
    BitBtn1Click();
}

// When the period is not accepted, the chart and table keep their former content.
void TDiagramForm::BitBtn1Click()
{
    if (AcceptPeriod({VIme, Dani1, Dani2}, 60))
        LoadChart();
}

void TDiagramForm::LoadChart()
{
    const QDate from = Dani1->date(), to = Dani2->date();
    // Stays empty if the load fails, and the code below then clears both pages, so no other
    // driver's days remain under the new name.
    std::vector<ActivityDay> days;
    RunReportingErrors([&] {
        days = LoadDriverDays(ReadSource{DataModule1->DB, DataModule1->Read}, DriverId, from, to);
        return true;
    });
    Chart1->days.clear();
    NG->setUpdatesEnabled(false);
    NG->setRowCount(0);
    for (const ActivityDay &day : days) {
        // Days without work are left out, so neighbouring bars need not be neighbouring dates.
        if (day.day <= 0 || !day.hasWork())
            continue;
        // Day numbers count from 30 December 1899 as day 0; day 1 is therefore labelled "31.12".
        const QDate date = QDate(1899, 12, 30).addDays(day.day);
        Chart1->days.push_back({date.toString(QStringLiteral("dd.MM")), day.minutes[Driving], day.minutes[Availability],
                                day.minutes[OtherWork]});
        AddActivityDayRow(NG, day);
    }
    // Set while the table's updates are off, so the new rows are first painted with the new scale
    // and not with that of the last load.
    bars_->maximum = DayMaximum(days);
    NG->setUpdatesEnabled(true);
    Chart1->update();
}

void TDiagramForm::ApplyChartView()
{
    // The list index is cast straight to ChartDepth, so the entries must keep the order of its
    // values. An index of -1, nothing chosen, is clamped to 0.
    Chart1->view.depth = ChartDepth(std::clamp(ComboBox1->currentIndex(), 0, 2));
    Chart1->view.stacked = ComboBox2->currentIndex() == 1;
    Chart1->update();
}

void TDiagramForm::Grafikipregleddana1Click() { QApplication::clipboard()->setImage(Chart1->picture()); }
