/*
 * Loads a vehicle-unit download and shows it as lists, a speed table and a speed graph. The chosen
 * path goes into FDat; RenderVuFile reads it from there, parses the bytes into download_, builds
 * lists_ from that and fills the widgets. The speed views are built from download_, while the
 * export works on lists_ and the remembered file name, not on the widgets. clearLists resets
 * widgets and data together at the start of every load, so a failed load leaves nothing of the
 * previous file behind.
 */
#include "ddd/ui/vuRead.h"

#include "ddd/core/cardBytes.h"
#include "ddd/core/dddFunctions.h"
#include "ddd/core/vuExport.h"
#include "ddd/ui/downloadViewerFrame.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

TfrmVURead *frmVURead = nullptr;

namespace {

constexpr int kFirstSpeedColumn = 5; // tree, "Datum/vrijeme", Avg, Max, Min, then the 60 speeds

// One day of the speed record: its date on the top left, a 24-hour axis, a bar per minute block for its
// average, 100 km/h filling the height; taller bars red and cut.
class SpeedGraphDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QRect r = option.rect;
        painter->fillRect(r, Qt::white);
        // The item text is the graph's data: the date, then pairs of minute of the day and average
        // speed, as FillSpeedViews writes them. Changing the order there means changing it here.
        const QStringList fields = index.data().toString().split(QStringLiteral("||"));
        const int left = r.left() + 10;
        // Ten pixels stay free on each side; the floor of 1 keeps the width positive in a very
        // narrow row.
        const int width = std::max(1, r.width() - 20);
        const int axis = r.bottom() - 3;
        const int top = r.top() + 4;
        painter->setPen(Qt::black);
        painter->drawLine(left, axis, left + width, axis);
        for (int hour = 0; hour <= 24; ++hour) {
            // With a width of 480 the tick of hour 6 stands at left + 480 * 6 / 24 = left + 120.
            // The loop includes 24, so the axis is closed at its right end.
            const int x = left + width * hour / 24;
            painter->drawLine(x, axis, x, r.bottom());
        }
        painter->drawText(r.adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, fields.value(0));
        // The condition i + 1 < size makes sure a minute has its average beside it; a minute left
        // alone at the end is ignored.
        for (qsizetype i = 1; i + 1 < fields.size(); i += 2) {
            const int minute = fields.at(i).toInt();
            const double average = text::parseFloatDef(fields.at(i + 1), 0);
            // An average that cannot be parsed has become 0 and is dropped here together with
            // standstill blocks. Minutes outside 0 to 1439 would fall off the axis.
            if (minute < 0 || minute >= 1440 || average <= 0)
                continue;
            const int x = left + width * minute / 1440;
            // In a row 90 pixels high axis - top is 82. An average of 50 gives 41 pixels, 100
            // gives exactly 82 and stays blue, and 110 gives 90, which is more than 82, so the bar
            // is red and ends at top.
            const int height = int(average * (axis - top) / 100.0);
            const bool tall = height > axis - top;
            painter->setPen(tall ? QColor(Qt::red) : QColor(0, 0, 0x80));
            painter->drawLine(x, axis, x, tall ? top : axis - height);
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return QSize(600, 90); }
};

// The layout makes content a child of the new page; the page itself has no parent until it is
// added to a tab widget.
QWidget *pageOf(QWidget *content)
{
    auto *page = new QWidget;
    (new QVBoxLayout(page))->addWidget(content);
    return page;
}

void fill(QListWidget *list, const QStringList &lines)
{
    list->clear();
    list->addItems(lines);
}

} // namespace

TfrmVURead::TfrmVURead(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVURead"));
    setWindowTitle(QStringLiteral("Očitavanje podataka s digitalnog tahografa (M_ddd datoteka vozilo)"));
    buildControls();
    resize(1000, 680);
}

TfrmVURead::~TfrmVURead()
{
    // The global pointer is cleared just when it names this window, so destroying another instance
    // does not lose the current one.
    if (frmVURead == this)
        frmVURead = nullptr;
}

// Runs once, from the constructor, and sets the widget pointers that the other methods use without
// a null test. Many widgets are created without a parent and get one when they are added to a
// layout, tab widget or splitter.
void TfrmVURead::buildControls()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    Info = MakeFieldList("Info", nullptr);
    const DownloadFilePage filePage = MakeDownloadFilePage(Info, QStringLiteral("..."));
    TabSheet1 = filePage.page;
    FDat = filePage.fileName;
    BitBtn3 = filePage.choose;
    BitBtn4 = filePage.second;
    PageControl1->addTab(TabSheet1, QStringLiteral("Datoteka s podacima"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    reading = new QTabWidget(TabSheet2);
    (new QVBoxLayout(TabSheet2))->addWidget(reading);
    PageControl1->addTab(TabSheet2, QStringLiteral("Očitanje (GMT 00:00)"));

    // "Općenito": the general list beside the odometers and the cards.
    OpcenitoLB = MakeFieldList("OpcenitoLB", nullptr);
    KmLB = MakeFieldList("KmLB", nullptr);
    CardLB = MakeFieldList("CardLB", nullptr);
    auto *side = new QTabWidget;
    side->addTab(pageOf(KmLB), QStringLiteral("Stanje km po danima"));
    side->addTab(pageOf(CardLB), QStringLiteral("Evidentirane kartice"));
    auto *general = new QSplitter;
    general->addWidget(OpcenitoLB);
    general->addWidget(side);
    general->setStretchFactor(0, 3);
    general->setStretchFactor(1, 2);
    reading->addTab(pageOf(general), QStringLiteral("Općenito"));

    GreskeLB = MakeFieldList("GreskeLB", nullptr);
    DogadajiLB = MakeFieldList("DogadajiLB", nullptr);
    PrebrzoLB = MakeFieldList("PrebrzoLB", nullptr);
    auto *events = new QTabWidget;
    events->addTab(pageOf(GreskeLB), QStringLiteral("Greške"));
    events->addTab(pageOf(DogadajiLB), QStringLiteral("Događaji"));
    events->addTab(pageOf(PrebrzoLB), QStringLiteral("Prebrza vožnja"));
    reading->addTab(pageOf(events), QStringLiteral("Događaji i greške"));

    EvInfo = new QLabel;
    EvInfo->setObjectName(QStringLiteral("EvInfo"));
    SpeedGrid = new QTreeWidget;
    SpeedGrid->setObjectName(QStringLiteral("SpeedGrid"));
    // The five headings before the loop must match kFirstSpeedColumn; with the 60 speeds the tree
    // has 65 columns, numbered 0 to 64.
    QStringList columns = {QString(), QStringLiteral("Datum/vrijeme"), QStringLiteral("Avg"), QStringLiteral("Max"),
                           QStringLiteral("Min")};
    for (int s = 1; s <= 60; ++s)
        columns << QString::number(s);
    SpeedGrid->setHeaderLabels(columns);
    // Lets the tree measure one row instead of all of them, which matters with a row per minute
    // block; it requires that all rows have the same height.
    SpeedGrid->setUniformRowHeights(true);
    SpeedGrid->setColumnWidth(0, 30);
    SpeedGrid->setColumnWidth(1, 110);
    SpeedGrid->setColumnWidth(2, 48);
    for (int c = 3; c < kFirstSpeedColumn; ++c)
        SpeedGrid->setColumnWidth(c, 40);
    for (int c = kFirstSpeedColumn; c < columns.size(); ++c)
        SpeedGrid->setColumnWidth(c, 30);
    auto *table = new QWidget;
    auto *tableLayout = new QVBoxLayout(table);
    tableLayout->addWidget(EvInfo);
    tableLayout->addWidget(SpeedGrid, 1);
    SGraf = new QListWidget;
    SGraf->setObjectName(QStringLiteral("SGraf"));
    // The list's item text is raw data for this delegate, not something meant to be read on
    // screen.
    SGraf->setItemDelegate(new SpeedGraphDelegate(SGraf));
    auto *speed = new QTabWidget;
    speed->addTab(table, QStringLiteral("Tablično"));
    speed->addTab(pageOf(SGraf), QStringLiteral("Grafički"));
    reading->addTab(pageOf(speed), QStringLiteral("Brzina"));

    TehnickiLB = MakeFieldList("TehnickiLB", nullptr);
    reading->addTab(pageOf(TehnickiLB), QStringLiteral("Tehnički podaci"));
    KarticeLB = MakeFieldList("KarticeLB", nullptr);
    reading->addTab(pageOf(KarticeLB), QStringLiteral("Kartice"));
    // Two tabs the download has no view for: present, hidden and empty.
    reading->setTabVisible(reading->addTab(new QWidget, QStringLiteral("Aktivnosti")), false);
    reading->setTabVisible(reading->addTab(new QWidget, QStringLiteral("Korištena vozila")), false);

    msView = new QLabel(this);
    msView->setObjectName(QStringLiteral("msView"));
    msView2 = new QLabel(this);
    msView2->setObjectName(QStringLiteral("msView2"));
    XLSGumb = new QPushButton(QStringLiteral("XLS"), this);
    XLSGumb->setObjectName(QStringLiteral("XLSGumb"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(msView);
    bottom->addWidget(msView2);
    bottom->addStretch();
    bottom->addWidget(XLSGumb);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    connect(BitBtn3, &QPushButton::clicked, this, &TfrmVURead::BitBtn3Click);
    // Both buttons start the same choice of file; the second one was hidden when the page was
    // made.
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmVURead::BitBtn3Click);
    connect(XLSGumb, &QPushButton::clicked, this, &TfrmVURead::XLSGumbClick);
    connect(SGraf, &QListWidget::itemDoubleClicked, this,
            [](QListWidgetItem *item) { ui::showMessage(QString::number(item->text().size())); });
}

void TfrmVURead::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimized window also sends a show event. Without this test it would repeat the
    // time zone warning and jump back to the first page.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

// Resets the page and the path shown, but not the loaded data. A download rendered earlier stays
// in the lists and can still be exported, because the export uses renderedFile_ and not FDat.
void TfrmVURead::FormShow()
{
    WarnWhenNoTimeZone();
    PageControl1->setCurrentWidget(TabSheet1);
    const QString folder = DownloadViewerFolder();
    FDat->setText(folder.isEmpty() ? QString() : QDir::toNativeSeparators(folder + QLatin1Char('/')));
}

void TfrmVURead::BitBtn3Click()
{
    const QString file = ChooseDownloadFile(QStringLiteral("Odredite datoteku s podacima digitalnog tahografa vozila"));
    // A cancelled choice leaves the path and the data on screen as they were.
    if (file.isEmpty())
        return;
    // Must come before RenderVuFile, which takes the file name from this field. Its result is not
    // needed here, since it reports problems to the user itself.
    FDat->setText(file);
    if (QFileInfo(file).isFile())
        RenderVuFile();
}

// Clearing renderedFile_ is what blocks the export until a later load succeeds. The speed tree
// keeps its column headings, because QTreeWidget::clear removes just the items.
void TfrmVURead::clearLists()
{
    for (QListWidget *list :
         {Info, OpcenitoLB, KmLB, CardLB, GreskeLB, DogadajiLB, PrebrzoLB, TehnickiLB, KarticeLB, SGraf})
        list->clear();
    SpeedGrid->clear();
    EvInfo->clear();
    msView->clear();
    msView2->clear();
    download_ = VuDownload();
    lists_ = VuLists();
    renderedFile_.clear();
}

bool TfrmVURead::RenderVuFile()
{
    // Done before the file is opened, so if reading fails the user does not see the old data under
    // the new file name.
    clearLists();
    const QString fileName = FDat->text();
    QByteArray bytes;
    try {
        // Just the reading of the file is guarded by this try. What the parser finds damaged
        // arrives as text in download_.damage and is shown at the end.
        bytes = LoadFileBytes(fileName);
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
        return false;
    }
    download_ = ParseVuDownload(bytes);
    lists_ = BuildVuLists(download_);
    const bool read = VuDownloadRead(download_);
    // Remembered only when something was read; an empty name makes XLSGumbClick refuse.
    if (read)
        renderedFile_ = fileName;
    // The warning does not stop the load: the lists are filled afterwards with whatever was
    // parsed.
    if (download_.secondGeneration)
        ui::showMessage(VuSecondGenerationWarning());
    fill(KarticeLB, lists_.insertions);
    fill(KmLB, lists_.odometers);
    fill(CardLB, lists_.cards);
    fill(OpcenitoLB, lists_.general);
    // The general list appears twice, on the file page as a first look and on its own tab.
    fill(Info, lists_.general);
    fill(GreskeLB, lists_.faults);
    fill(DogadajiLB, lists_.events);
    fill(PrebrzoLB, lists_.overspeeds);
    fill(TehnickiLB, lists_.technical);
    FillSpeedViews();
    // Damage is shown after what could be read, which stays on screen.
    if (!download_.damage.isEmpty())
        ui::showError(download_.damage);
    // True may also come with a damage message, when part of the file could be read.
    return read;
}

// Adds to the tree and the graph list without emptying them, so clearLists must have run first.
// Each day becomes one top-level tree item with its minute blocks below it, and one text line for
// the graph.
void TfrmVURead::FillSpeedViews()
{
    const QList<VuSpeedDay> days = GroupVuSpeed(download_);
    // Repainting is held back while the items are added and must be switched on again below, or
    // the tree would stay frozen.
    SpeedGrid->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> top;
    QFont bold = SpeedGrid->font();
    bold.setBold(true);
    QFont small = SpeedGrid->font();
    small.setPointSize(8);
    const QColor cream(0xFF, 0xFB, 0xF0);
    for (const VuSpeedDay &day : days) {
        auto *dayItem = new QTreeWidgetItem;
        dayItem->setText(1, text::formatShortDate(day.day));
        QString graph = text::formatShortDate(day.day);
        for (const VuSpeedRow &row : day.rows) {
            auto *item = new QTreeWidgetItem(dayItem);
            // Minute 485 gives 485 / 60 = 8 and 485 % 60 = 5, shown as 08:05.
            item->setText(1, QStringLiteral("%1:%2")
                                 .arg(row.minuteOfDay / 60, 2, 10, QLatin1Char('0'))
                                 .arg(row.minuteOfDay % 60, 2, 10, QLatin1Char('0')));
            // An average of 0 is left blank in the table. The graph text below still receives it
            // as a number, and the delegate then skips it.
            item->setText(2, row.average > 0 ? text::formatFixed(row.average, 2) : QString());
            item->setText(3, QString::number(row.maxSpeed));
            item->setText(4, QString::number(row.minSpeed));
            for (int c = 2; c <= 4; ++c)
                item->setFont(c, bold);
            item->setForeground(2, QColor(Qt::blue));
            item->setForeground(3, QColor(Qt::red));
            item->setForeground(4, QColor(Qt::gray));
            item->setBackground(3, cream);
            item->setBackground(4, cream);
            for (int s = 0; s < 60; ++s) {
                // Speed index 0 goes to column 5 under the heading "1", and index 59 to column 64
                // under "60".
                const int column = kFirstSpeedColumn + s;
                item->setText(column, QString::number(row.block->speeds[std::size_t(s)]));
                item->setTextAlignment(column, Qt::AlignCenter);
                item->setFont(column, small);
            }
            graph += QStringLiteral("||") + QString::number(row.minuteOfDay) + QStringLiteral("||")
                     + text::formatFixed(row.average, 2);
        }
        top.append(dayItem);
        SGraf->addItem(graph);
    }
    // The day items are collected without a parent and handed over in one call; from here on the
    // tree owns them and their children.
    SpeedGrid->addTopLevelItems(top);
    SpeedGrid->setUpdatesEnabled(true);
    // A block counts as 60 records, one for each speed: 3 blocks are reported as 180.
    EvInfo->setText(QStringLiteral("Evidentirano %1 dana. Ukupno %2 zapisa")
                        .arg(days.size())
                        .arg(60 * download_.speedBlocks.size()));
}

void TfrmVURead::XLSGumbClick()
{
    // Also catches a file that was opened but gave nothing readable, since renderedFile_ stays
    // empty then.
    if (renderedFile_.isEmpty()) {
        ui::showMessage(QStringLiteral("Nema podataka za izvoz: najprije učitajte datoteku s podacima vozila."));
        return;
    }
    const VuExportResult result = ExportVuWorkbook(lists_, renderedFile_);
    if (result.saved)
        ui::showMessage(result.message);
    else
        ui::showError(result.message);
}
