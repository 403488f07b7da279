/*
 * Lists one driver's days in a period with totals, and shows the same days grouped in a second
 * table. A show, a new driver or the refresh button leads through BitBtn1Click to LoadDays, which
 * reads the days into days_, fills the day table and calls ComputeStatistics. Another choice in
 * StatTip only calls ComputeStatistics, which regroups days_ without reading again. days_ and
 * loadedFrom_ belong to the same load and must be set together.
 */
#include "reports/ui/formaStatistika.h"

#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "reports/core/driverStatistics.h"
#include "reports/ui/activityGridParts.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/errorReporting.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace reports;

TStatistikaForm *StatistikaForm = nullptr;

namespace {

// Columns in the order 8, 0, 1, 2, 3, 4 on screen; 5 to 7 hidden.
QTableWidget *activityGrid(const QString &name, const QStringList &headers, QWidget *parent)
{
    auto *grid = new QTableWidget(0, 9, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    // Columns 5 to 7 hold minutes as plain numbers beside the formatted times in 1 to 3;
    // ComputeStatistics fills both sets for NG2.
    for (int c = 5; c <= 7; ++c)
        grid->setColumnHidden(c, true);
    // Only the place on screen changes. Items, widths and footer texts still use the logical
    // numbers, so this column stays 8 in code.
    grid->horizontalHeader()->moveSection(8, 0);
    grid->setColumnWidth(4, 400);
    grid->setColumnWidth(0, 110);
    grid->setColumnWidth(8, 130);
    grid->horizontalHeader()->setStretchLastSection(false);
    return grid;
}

// Puts the grid and its footer in one box without a gap. The footer is built on the grid's header,
// so the grid must exist first; the caller gets the footer through the reference.
QWidget *withFooter(QTableWidget *grid, GridFooter *&footer, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid);
    footer = new GridFooter(grid->horizontalHeader(), box);
    layout->addWidget(footer);
    return box;
}

// A negative value stands for no value and gives an empty cell, while 0 is still written as a
// time.
QString minutesText(int minutes) { return minutes < 0 ? QString() : MinutesToHHMM(minutes); }

} // namespace

TStatistikaForm::TStatistikaForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("StatistikaForm"));
    setWindowTitle(QStringLiteral("Statistički pregled radnih aktivnosti"));
    resize(1000, 620);

    const DriverPeriodControls period = MakeDriverPeriodControls(this);
    VIme = period.name;
    Dani1 = period.from;
    Dani2 = period.to;
    BitBtn1 = period.refresh;
    BitBtn2 = period.print;
    BitBtn2->hide();
    StatTip = new QComboBox(this);
    StatTip->setObjectName(QStringLiteral("StatTip"));
    // The position in this list is cast to StatisticsMode, so the entries must keep the order of
    // that enumeration's values.
    StatTip->addItems({QStringLiteral("Sumarno tjedno"), QStringLiteral("Sumarno mjesečno"),
                       QStringLiteral("Prosječno - dan u tjednu"), QStringLiteral("Prosječno - dan u mjesecu"),
                       QStringLiteral("Sumarno - dan u tjednu"), QStringLiteral("Sumarno - dan u mjesecu")});
    StatTip->setCurrentIndex(2);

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

    auto *pages = new QTabWidget(this);
    NG = activityGrid(QStringLiteral("NG"),
                      {QStringLiteral("Datum"), QStringLiteral("Vožnja"), QStringLiteral("Spremnost"),
                       QStringLiteral("Ostali rad"), QString(), QString(), QString(), QString(), QStringLiteral("Dan")},
                      this);
    // Both arguments are places on screen, not column numbers: 8, 0, 1, 2 becomes 0, 8, 1, 2.
    NG->horizontalHeader()->moveSection(0, 1); // the day table reads "Datum", then "Dan"
    pages->addTab(withFooter(NG, NGFooter, pages), QStringLiteral("Tablični pregled po danima"));

    auto *statistics = new QWidget(pages);
    auto *statLayout = new QVBoxLayout(statistics);
    auto *statTop = new QHBoxLayout;
    statTop->addWidget(new QLabel(QStringLiteral("Tip pregleda:"), statistics));
    statTop->addWidget(StatTip);
    statTop->addStretch();
    statLayout->addLayout(statTop);
    NG2 = activityGrid(QStringLiteral("NG2"),
                       {QStringLiteral("Opis"), QStringLiteral("Vožnja"), QStringLiteral("Spremnost"),
                        QStringLiteral("Ostali rad"), QString(), QString(), QString(), QString(),
                        QStringLiteral("Parametar")},
                       statistics);
    NG2->setColumnWidth(8, 190);
    NG2->setColumnWidth(0, 150);
    statLayout->addWidget(withFooter(NG2, NG2Footer, statistics));
    pages->addTab(statistics, QStringLiteral("Statistika"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages);

    // Each table has its own delegate because each needs its own maximum: a month's sum would
    // shrink the bars of single days to almost nothing.
    dayBars_ = new ActivityBarDelegate(this);
    groupBars_ = new ActivityBarDelegate(this);
    FollowBarColors(this, {dayBars_, groupBars_});
    NG->setItemDelegate(dayBars_);
    NG2->setItemDelegate(groupBars_);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // The activated signal comes only from a user's choice, so setting the index in code does not
    // start a calculation.
    connect(StatTip, &QComboBox::activated, this, [this] { StatTipSelect(); });

    Dani1->setDate(QDate::currentDate().addMonths(-2));
    Dani2->setDate(QDate::currentDate());
}

TStatistikaForm::~TStatistikaForm() { SaveFormPosition(this); }

// The same driver again causes no reload. A hidden window just stores the id, and its next show
// loads the days.
void TStatistikaForm::SetDriver(int driverId)
{
    const bool changed = driverId != DriverId;
    DriverId = driverId;
    if (changed && isVisible())
        FormShow();
}

void TStatistikaForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from minimized keeps its tables and period; any other show loads afresh.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

// The name and pickers are dealt with first, because BitBtn1Click loads whatever period the
// pickers then hold.
void TStatistikaForm::FormShow()
{
    ShowDriverPeriod({VIme, Dani1, Dani2}, DriverId, 60);
    BitBtn1Click();
}

// If the period is not accepted, nothing is loaded and both tables keep their earlier rows.
void TStatistikaForm::BitBtn1Click()
{
    if (AcceptPeriod({VIme, Dani1, Dani2}, 1500))
        LoadDays();
}

void TStatistikaForm::LoadDays()
{
    const QDate from = Dani1->date(), to = Dani2->date();
    // Emptied before the read, so a failed one leaves empty tables and not the days of the driver
    // or period shown before.
    days_.clear();
    RunReportingErrors([&] {
        days_ = LoadDriverDays(ReadSource{DataModule1->DB, DataModule1->Read}, DriverId, from, to);
        return true;
    });
    // Kept for later regrouping: the user may change the picker without refreshing, and days_
    // would then no longer match its date.
    loadedFrom_ = from;

    NG->setUpdatesEnabled(false);
    NG->setRowCount(0);
    int driving = 0, availability = 0, work = 0;
    for (const ActivityDay &day : days_) {
        // Days without work get no row and add nothing to the totals, but they stay in days_, so
        // ComputeStatistics still receives them.
        if (day.day <= 0 || !day.hasWork())
            continue;
        const int row = AddActivityDayRow(NG, day);
        // Day numbers count from 30 December 1899: 1 is 31 December 1899 and 45000 is 15 March
        // 2023, a Wednesday.
        NG->setItem(row, 8, cell(WeekdayName(QDate(1899, 12, 30).addDays(day.day))));
        driving += day.minutes[Driving];
        availability += day.minutes[Availability];
        work += day.minutes[OtherWork];
    }
    // Set before updates are turned on again, so the new rows are first painted to their own
    // scale.
    dayBars_->maximum = DayMaximum(days_);
    NGFooter->setText(1, MinutesToHHMM(driving));
    NGFooter->setText(2, MinutesToHHMM(availability));
    NGFooter->setText(3, MinutesToHHMM(work));
    NG->setUpdatesEnabled(true);
    ComputeStatistics();
}

void TStatistikaForm::ComputeStatistics()
{
    // The prefix is needed because the method's own name hides the function in reports. Before any
    // load loadedFrom_ is invalid and the picker's date is used.
    const StatisticsTable table = reports::ComputeStatistics(days_, loadedFrom_.isValid() ? loadedFrom_ : Dani1->date(),
                                                             StatisticsMode(StatTip->currentIndex()));
    NG2->setUpdatesEnabled(false);
    // Removes the rows but keeps the header items, which the next two lines use without a null
    // test; clear() would delete them.
    NG2->setRowCount(0);
    NG2->horizontalHeaderItem(0)->setText(table.descriptionHeader);
    NG2->horizontalHeaderItem(8)->setText(table.parameterHeader);
    for (const StatisticsRow &r : table.rows) {
        const int row = NG2->rowCount();
        NG2->insertRow(row);
        NG2->setItem(row, 0, cell(r.description, Qt::AlignCenter));
        // Formatted times go to columns 1 to 3 and the same values as numbers to 5 to 7. A driving
        // value of -1 leaves column 1 blank and puts "-1" in column 5.
        NG2->setItem(row, 1, cell(minutesText(r.driving), Qt::AlignCenter));
        NG2->setItem(row, 2, cell(minutesText(r.availability), Qt::AlignCenter));
        NG2->setItem(row, 3, cell(minutesText(r.work), Qt::AlignCenter));
        NG2->setItem(row, 4, cell(QString::number(r.total)));
        NG2->setItem(row, 5, cell(QString::number(r.driving)));
        NG2->setItem(row, 6, cell(QString::number(r.availability)));
        NG2->setItem(row, 7, cell(QString::number(r.work)));
        NG2->setItem(row, 8, cell(r.parameter, Qt::AlignRight | Qt::AlignVCenter));
    }
    groupBars_->maximum = table.maximum;
    // Totals of the previous grouping are wiped first, since not every grouping shows a footer and
    // fills it again.
    NG2Footer->clearTexts();
    NG2Footer->setVisible(table.showFooter);
    if (table.showFooter) {
        NG2Footer->setText(1, MinutesToHHMM(table.totalDriving));
        NG2Footer->setText(2, MinutesToHHMM(table.totalAvailability));
        NG2Footer->setText(3, MinutesToHHMM(table.totalWork));
    }
    NG2->setUpdatesEnabled(true);
}
