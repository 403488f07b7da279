/*
 * Shows the contents of a driver card download and passes it on to be stored. Everything revolves
 * around the Import member: FormShow puts the night limits and time zone into it, LoadCardFile
 * fills it from the chosen file, and the combo boxes and grids are views of it. Choosing a day
 * leads to showDay, which serves both the UTC and the local tab. BitBtn2Click hands Import to the
 * store, which puts its questions to the user through WindowQuestions, and the window closes with
 * 1 only when the data was stored.
 */
#include "ddd/ui/dddOpen.h"

#include "dayrecords/core/chartRows.h"
#include "ddd/core/cardStore.h"
#include "ddd/core/dddFunctions.h"
#include "ddd/ui/dayChecker.h"
#include "ddd/ui/downloadViewerFrame.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/selector.h"
#include "shell/ui/themedGrid.h"

#include <algorithm>
#include <array>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

TfrmDDDOpen *frmDDDOpen = nullptr;

// The settings are read again at each use, so a change made while the window is open counts from
// the next step on.
CardImportOptions ReadCardImportOptions() { return CardImportOptionsFrom(CurrentSettings()); }

namespace {

const QString kSep = QStringLiteral("||");

// The import's messages, one after the other.
void showCardMessages(const QList<CardMessage> &messages)
{
    for (const CardMessage &m : messages) {
        if (m.error)
            ui::showError(m.text);
        else
            ui::showMessage(m.text);
    }
}

// The position is the activity code. The colours in activityIcon and the first four sums in
// showDay use the same order, so a change here must be made there too; showDay takes code 3 as
// driving for the average speed.
const char *const kActivities[] = {"Odmor", "Spremnost", "Ostali rad", "Vožnja"};

QString activityName(int code)
{
    // A code outside 0 to 3 is shown as its number instead of being read past the end of the
    // table.
    return code >= 0 && code < 4 ? QString::fromUtf8(kActivities[code]) : QString::number(code);
}

// Small marks in front of the activity and crew texts, so a day reads at a glance.
QIcon activityIcon(int code)
{
    static const QColor colors[] = {QColor(0x4C, 0xAF, 0x50), QColor(0x21, 0x96, 0xF3), QColor(0xFF, 0x98, 0x00),
                                    QColor(0xE5, 0x39, 0x35)};
    if (code < 0 || code > 3)
        return QIcon();
    QPixmap pixmap(12, 12);
    pixmap.fill(colors[code]);
    return QIcon(pixmap);
}

QIcon crewIcon(bool crew)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x45, 0x5A, 0x64));
    // A single driver is one circle in the middle (x from 4), a crew two circles side by side (x
    // from 0 and from 8), both within the 16 pixel width.
    painter.drawEllipse(QRect(crew ? 0 : 4, 2, 8, 8));
    if (crew)
        painter.drawEllipse(QRect(8, 2, 8, 8));
    return QIcon(pixmap);
}

// A sum of minutes: exactly a whole day shows "24:00", longer sums wrap.
QString sumText(int minutes) { return minutes == 1440 ? QStringLiteral("24:00") : MinutesToHHMM(minutes % 1440); }

// The summary list: label right-aligned up to 130 pixels, the value in bold dark blue from 135. The label
// column widens when this system's font makes a label longer than that, so no label is cut.
int infoLabelWidth(const QModelIndex &index, const QFontMetrics &metrics)
{
    // All lines of the list are measured for every painted row, so that the rows agree on one
    // column edge. A widest label of 148 pixels gives 150 for the whole list; anything up to 128
    // leaves the 130. Lines starting with "0" or "1" are day lines without a label and do not
    // count.
    int width = 130;
    const QAbstractItemModel *model = index.model();
    for (int row = 0; model && row < model->rowCount(index.parent()); ++row) {
        const QString line = model->index(row, 0, index.parent()).data().toString();
        const QString first = GetField(line, 1);
        if (first != QLatin1String("0") && first != QLatin1String("1"))
            width = std::max(width, metrics.horizontalAdvance(first) + 2);
    }
    return width;
}

class InfoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The painter is shared with the other rows, so the bold font and the pen colour set below
        // must be undone by the restore at the end.
        painter->save();
        const QRect r = option.rect;
        painter->fillRect(r, (index.row() % 2) ? QColor(0xF4, 0xF4, 0xF4) : QColor(Qt::white));
        const QString line = index.data().toString();
        const QString first = GetField(line, 1);
        painter->setPen(Qt::black);
        // Day lines, and a line without a label (a finding such as "no activities"), are drawn once.
        if (first == QLatin1String("0") || first == QLatin1String("1") || !line.contains(QLatin1String("||"))) {
            painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, line);
        } else {
            const int labelWidth = infoLabelWidth(index, option.fontMetrics);
            painter->drawText(QRect(r.left(), r.top(), labelWidth, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                              first);
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(QColor(0, 0, 0x80));
            painter->drawText(QRect(r.left() + labelWidth + 5, r.top(), r.width() - labelWidth - 5, r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, GetField(line, 2));
        }
        painter->restore();
    }
};

TDBGrid *makeGrid(const char *name, const QStringList &columns, QWidget *parent)
{
    auto *grid = new TDBGrid(parent);
    grid->setObjectName(QLatin1String(name));
    // The model belongs to the grid and goes with it. TfrmDDDOpen::model casts to this type
    // without a check, so a grid used there must keep the model made here.
    auto *model = new QStandardItemModel(0, int(columns.size()), grid);
    model->setHorizontalHeaderLabels(columns);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

QLabel *makeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QWidget *daysPage(QComboBox *&days, const char *daysName, TDBGrid *grid, QLabel *total, QLabel *km, QLabel *average,
                  TDBGrid *sums, QWidget *page)
{
    // The combo box is handed back through the reference argument, which is how aDatumi and
    // aDatumi2 get their values. The grids and labels must already exist when this is called; they
    // are only arranged here.
    days = new QComboBox(page);
    days->setObjectName(QLatin1String(daysName));
    auto *group = new QGroupBox(QStringLiteral("Sumarno:"), page);
    auto *groupLayout = new QVBoxLayout(group);
    auto *figures = new QHBoxLayout;
    figures->addWidget(total);
    figures->addWidget(km);
    figures->addWidget(average);
    groupLayout->addLayout(figures);
    groupLayout->addWidget(sums);
    auto *right = new QVBoxLayout;
    right->addWidget(group);
    auto *row = new QHBoxLayout;
    row->addWidget(grid, 2);
    row->addLayout(right, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(days);
    layout->addLayout(row, 1);
    return page;
}

// The store's questions answered by the program's dialogs.
class WindowQuestions : public CardStoreQuestions {
public:
    explicit WindowQuestions(QWidget *window) : m_window(window) {}
    bool confirm(const QString &question) override { return ui::askYesNo(question); }
    bool confirmDefaultNo(const QString &question) override { return ui::askYesNoDefaultNo(question); }
    // Returns an index into candidates, not into the displayed list, or -1 when the user cancels
    // or has no row selected.
    int pickDriver(const QStringList &candidates) override
    {
        // The program's shared selector is used if there is one; otherwise a temporary one lives
        // in own until the method returns. The choice must therefore be read out before the
        // return.
        std::unique_ptr<TSelectorForm> own;
        TSelectorForm *selector = SelectorForm;
        if (!selector) {
            own = std::make_unique<TSelectorForm>(m_window);
            selector = own.get();
        }
        selector->setWindowTitle(QStringLiteral("Odaberite vozača s kojim vežete podatke (više odgovara kriteriju)"));
        // The shared selector may still hold the setup of an earlier use, so everything this
        // question depends on is set again before it is shown.
        selector->Mode = 1;
        // Each row as the name, birth date, card and stored days, so that two employees of one card differ.
        selector->DrawStyle = 0;
        // The first field is copied unchanged because it is the key by which the chosen row is
        // found again in candidates.
        QStringList shown;
        for (const QString &candidate : candidates)
            shown << GetField(candidate, 1) + QStringLiteral("||") + GetField(candidate, 2) + QStringLiteral("||")
                         + DriverChoiceText(candidate);
        selector->Items = shown;
        selector->KeyField = 1;
        selector->FilterFieldDefault = -1; // every candidate shown
        const QRect outer = m_window->geometry();
        selector->resize(outer.width() / 2, outer.height() / 2); // placed by the window fit, as every window
        if (selector->exec() != QDialog::Accepted || !selector->ListSelect->currentItem())
            return -1;
        // The chosen row by its key, whatever order the list shows.
        const QString chosen = selector->ListSelect->currentItem()->text();
        const int byKey = IndexOfFieldText(candidates, GetField(chosen, 1), 1);
        // The row number is only the fallback when the key is not found; it is right only as long
        // as the list shows the candidates in their given order.
        return byKey >= 0 ? byKey : selector->ListSelect->currentRow();
    }
    bool checkDays(const QString &description, QStringList &rows) override
    {
        // As with the selector, a temporary checker is made only when there is no shared one, and
        // it must outlive the modal Choose call. The rows change only if the user confirms.
        std::unique_ptr<TcheckerForma> own;
        TcheckerForma *checker = checkerForma;
        if (!checker) {
            own = std::make_unique<TcheckerForma>(m_window);
            checker = own.get();
        }
        return checker->Choose(description, rows);
    }

private:
    QWidget *m_window;
};

} // namespace

TfrmDDDOpen::TfrmDDDOpen(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDDDOpen"));
    setWindowTitle(QStringLiteral("Preuzimanje podataka s digitalnog tahografa (kartica vozača)"));
    buildControls();
    resize(900, 620); // the start-up restores the stored position and writes it back at the end
}

TfrmDDDOpen::~TfrmDDDOpen()
{
    // Only the instance the shared pointer names clears it, so that no later user of the pointer
    // reaches a destroyed window.
    if (frmDDDOpen == this)
        frmDDDOpen = nullptr;
}

void TfrmDDDOpen::buildControls()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    Info = new QListWidget;
    Info->setObjectName(QStringLiteral("Info"));
    Info->setItemDelegate(new InfoDelegate(Info));
    // Info is created first because the page is built around it; the page then gives back the file
    // name field and the two buttons whose signals are connected at the end.
    const DownloadFilePage filePage = MakeDownloadFilePage(Info, QStringLiteral("+"));
    TabSheet1 = filePage.page;
    FDat = filePage.fileName;
    BitBtn3 = filePage.choose;
    BitBtn4 = filePage.second;
    BitBtn4->setToolTip(QStringLiteral("Dodaj novog djelatnika"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Datoteka s podacima"));

    // The order is a contract with showDay, which builds its rows by position. Hiding columns and
    // setting tooltips also go by these numbers, so a column inserted in the middle shifts all of
    // them.
    const QStringList activityColumns = {QStringLiteral("Aktivnost"), QStringLiteral("Od"), QStringLiteral("Do"),
                                         QStringLiteral("Trajanje"),  QStringLiteral("Km"), QStringLiteral("L"),
                                         QStringLiteral("Vozač"),     QStringLiteral("?")};
    const QStringList sumColumns = {QStringLiteral("Aktivnost"), QStringLiteral("Trajanje"), QStringLiteral("min")};
    const QStringList vehicleColumns = {QStringLiteral("Vozilo"), QStringLiteral("Od"),    QStringLiteral("Do"),
                                        QStringLiteral("km"),     QStringLiteral("Km od"), QStringLiteral("Km do")};

    // Local days.
    TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    details = new QTabWidget(TabSheet5);
    TabSheet6 = new QWidget;
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    // The local grid has the same first eight columns, 0 to 7, and adds three: vehicle 8, zone 9
    // and SCP 10. showDay appends these only for local days.
    aGrid2 = makeGrid(
        "aGrid2", activityColumns + QStringList{QStringLiteral("Vozilo"), QStringLiteral("GMT"), QStringLiteral("SCP")},
        TabSheet6);
    SumGrid2 = makeGrid("SumGrid2", sumColumns, TabSheet6);
    UkVrijeme2 = makeLabel("UkVrijeme2", TabSheet6);
    ukKm2 = makeLabel("ukKm2", TabSheet6);
    prosjek2 = makeLabel("prosjek2", TabSheet6);
    daysPage(aDatumi2, "aDatumi2", aGrid2, UkVrijeme2, ukKm2, prosjek2, SumGrid2, TabSheet6);
    details->addTab(TabSheet6, QStringLiteral("Aktivnosti"));
    TabSheet7 = new QWidget;
    TabSheet7->setObjectName(QStringLiteral("TabSheet7"));
    vGrid2 = makeGrid("vGrid2", vehicleColumns, TabSheet7);
    (new QVBoxLayout(TabSheet7))->addWidget(vGrid2);
    details->addTab(TabSheet7, QStringLiteral("Korištena vozila"));
    (new QVBoxLayout(TabSheet5))->addWidget(details);
    // The page was made without a parent; addTab gives it to the tab widget, which deletes it from
    // then on.
    PageControl1->addTab(TabSheet5, QStringLiteral("Detalji"));

    // UTC days.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    reading = new QTabWidget(TabSheet2);
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    AGrid = makeGrid("AGrid", activityColumns, TabSheet3);
    SumGrid = makeGrid("SumGrid", sumColumns, TabSheet3);
    ukVrijeme = makeLabel("ukVrijeme", TabSheet3);
    ukKm = makeLabel("ukKm", TabSheet3);
    prosjek = makeLabel("prosjek", TabSheet3);
    daysPage(aDatumi, "aDatumi", AGrid, ukVrijeme, ukKm, prosjek, SumGrid, TabSheet3);
    reading->addTab(TabSheet3, QStringLiteral("Aktivnosti"));
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    vGrid = makeGrid("vGrid", vehicleColumns, TabSheet4);
    (new QVBoxLayout(TabSheet4))->addWidget(vGrid);
    reading->addTab(TabSheet4, QStringLiteral("Korištena vozila"));
    (new QVBoxLayout(TabSheet2))->addWidget(reading);
    PageControl1->addTab(TabSheet2, QStringLiteral("Očitanje (GMT 00:00)"));

    for (TDBGrid *grid : {AGrid, aGrid2}) {
        // Km and L stay in the model as empty cells, so the columns after them keep their numbers.
        grid->setColumnHidden(4, true);
        grid->setColumnHidden(5, true);
    }
    // SCP is filled for each local interval but kept out of sight.
    aGrid2->setColumnHidden(10, true);

    msView = makeLabel("msView", this);
    BitBtn1 = new QPushButton(QStringLiteral("Otkaži"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Preuzimanje"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(msView);
    bottom->addStretch();
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    // The signals are connected last, when all the widgets the handlers touch exist.
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmDDDOpen::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmDDDOpen::BitBtn3Click);
    // Closing with 2 keeps this button apart from 1, which means the import was stored.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(2); });
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmDDDOpen::BitBtn2Click);
    // This signal comes from program changes as well as from the user, which is why the code that
    // fills the combo boxes blocks it.
    connect(aDatumi, &QComboBox::currentIndexChanged, this, &TfrmDDDOpen::aDatumiSelect);
    connect(aDatumi2, &QComboBox::currentIndexChanged, this, &TfrmDDDOpen::aDatumi2Select);
}

// The cast is unchecked and relies on makeGrid having given the grid a QStandardItemModel.
QStandardItemModel *TfrmDDDOpen::model(TDBGrid *grid) const { return static_cast<QStandardItemModel *>(grid->model()); }

void TfrmDDDOpen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from minimized is also a show event; running FormShow then would wipe the loaded
    // file from the display.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

void TfrmDDDOpen::clearDisplay()
{
    // Only the widgets are emptied. Import keeps its contents, so this alone does not discard a
    // loaded card. The file name goes too, and a caller that still needs it has to save it first.
    FDat->clear();
    Info->clear();
    {
        // Clearing a combo box changes its current index and would call showDay in the middle of
        // the clean-up.
        const QSignalBlocker a(aDatumi), b(aDatumi2);
        aDatumi->clear();
        aDatumi2->clear();
    }
    for (TDBGrid *grid : {AGrid, aGrid2, SumGrid, SumGrid2, vGrid, vGrid2})
        model(grid)->setRowCount(0);
    for (QLabel *label : {ukVrijeme, ukKm, prosjek, UkVrijeme2, ukKm2, prosjek2, msView})
        label->clear();
}

void TfrmDDDOpen::FormShow()
{
    const CardImportOptions options = ReadCardImportOptions();
    Import.NightFrom = options.nightFrom;
    Import.NightTo = options.nightTo;
    // The value -200 stands for a zone that has not been set. The message is only a warning: the
    // value is still copied to Import and the window stays usable.
    if (options.zone == -200)
        ui::showMessage(QStringLiteral("Niste definirali GMT vremensku zonu u postavkama programa!"));
    Import.Zone = options.zone;
    PageControl1->setCurrentWidget(TabSheet1);
    clearDisplay();
    // A driver left from the previous time the window was open must not carry over to the next
    // card.
    Import.DriverId = -1;
}

void TfrmDDDOpen::BitBtn3Click()
{
    const QString file =
        ChooseDddFile(QStringLiteral("Odredite datoteku s zapisima vozačke kartice"), ReadCardImportOptions().folder);
    // A cancelled choice leaves the file shown so far, and its data, as they are.
    if (file.isEmpty())
        return;
    FDat->setText(file);
    LoadCardFile();
}

void TfrmDDDOpen::LoadCardFile()
{
    // The previous file's days and vehicles go, also when this file cannot be read: the grids never show
    // another file than the one named.
    const QString fileName = FDat->text();
    clearDisplay();
    // clearDisplay has just emptied the field. The name must return because BitBtn2Click later
    // takes Import.FileName from it.
    FDat->setText(fileName);
    const CardImportOptions options = ReadCardImportOptions();
    bool loaded = false;
    try {
        // The leading :: calls the free function of the same name; without it the name would
        // resolve to this method. If it throws, loaded stays false and the code goes on to show
        // what was gathered up to then.
        loaded = ::LoadCardFile(Import, fileName, options);
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
    }
    // Messages and summary lines are shown for a failed load too, since they may tell why it
    // failed. The messages are then cleared so that the next step does not repeat them.
    showCardMessages(Import.Messages);
    Import.Messages.clear();
    Info->addItems(Import.Info);
    if (!loaded)
        return;
    {
        // The first item added to an empty combo box becomes current and sends the signal, which
        // would show a day before the list is complete.
        const QSignalBlocker quiet(aDatumi);
        aDatumi->clear();
        // The visible date is only for the user; showDay finds the day by the text stored beside
        // it. That text must read back to exactly the same number, as the two are compared with
        // ==.
        for (const CardUtcDay &day : Import.Days)
            aDatumi->addItem(text::formatShortDate(day.day), FormatFieldNumber(day.day));
    }
    if (aDatumi->count() > 0) {
        aDatumi->setCurrentIndex(0);
        // Called directly because index 0 is already current after the filling, so
        // setCurrentIndex(0) changes nothing and sends no signal.
        aDatumiSelect();
    }
    FillVehicleGrids();
    {
        const QSignalBlocker quiet(aDatumi2);
        aDatumi2->clear();
        // Local days are whole numbers, so plain integer text serves as their key, unlike the UTC
        // days above.
        for (int day : Import.LocalDayList)
            aDatumi2->addItem(text::formatShortDate(text::dateOfDay(day)), QString::number(day));
    }
    if (aDatumi2->count() > 0) {
        aDatumi2->setCurrentIndex(0);
        aDatumi2Select();
    }
}

void TfrmDDDOpen::LoadMatchLists()
{
    // A failure is reported here and goes no further, so the caller cannot tell from the call
    // whether the lists were loaded.
    try {
        ::LoadMatchLists(*DataModule1, Import);
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
    }
}

void TfrmDDDOpen::BuildLocalDays()
{
    // Cleared before and after, so that exactly the messages of this build are shown. Only Import
    // changes: the local day list and the grids keep showing the earlier state until they are
    // filled again.
    Import.Messages.clear();
    Import.LocalDaysMs = ::BuildLocalDays(Import, ReadCardImportOptions().linkVehicles);
    showCardMessages(Import.Messages);
    Import.Messages.clear();
}

void TfrmDDDOpen::FillVehicleGrids()
{
    const auto fill = [](QStandardItemModel *m, const QStringList &rows) {
        m->setRowCount(0);
        for (const QString &row : rows) {
            // The fields are counted from the end, so a vehicle text that itself contains "||"
            // survives. The last four are start, end, start odometer and end odometer; the one
            // before them is not shown. For example, "A||B||x||45000.5||45000.75||1000||1180"
            // gives the vehicle "A||B", 12:00 to 18:00 and 180 km. Rows with fewer than six fields
            // are skipped.
            const QStringList f = row.split(kSep);
            if (f.size() < 6)
                continue;
            const qsizetype n = f.size();
            // A use the card never closed shows its end, end odometer and distance empty.
            const auto when = [](const QString &days) {
                if (days.isEmpty())
                    return QString();
                // The whole part of the number is the date and the fraction the time of day, so
                // .25 is 06:00.
                const double d = ReadFieldNumber(days);
                return text::daysToDate(d).toString(QStringLiteral("dd.MM.")) + QLatin1Char(' ')
                       + text::formatTime(text::daysToTime(d));
            };
            // Without both odometer readings there is no distance; treating an empty one as 0
            // would show the full odometer reading as kilometres driven.
            const QString km = f.at(n - 1).isEmpty() || f.at(n - 2).isEmpty()
                                   ? QString()
                                   : FormatFieldNumber(ReadFieldNumber(f.at(n - 1)) - ReadFieldNumber(f.at(n - 2)));
            m->appendRow({new QStandardItem(f.mid(0, n - 5).join(kSep)), new QStandardItem(when(f.at(n - 4))),
                          new QStandardItem(when(f.at(n - 3))), new QStandardItem(km), new QStandardItem(f.at(n - 2)),
                          new QStandardItem(f.at(n - 1))});
        }
    };
    fill(model(vGrid), Import.VehiclesUsed);
    fill(model(vGrid2), Import.LocalVehicles);
}

// The two handlers differ only in the flag, which selects the combo box, grids, labels and day
// list that showDay uses.
void TfrmDDDOpen::aDatumiSelect() { showDay(false); }
void TfrmDDDOpen::aDatumi2Select() { showDay(true); }

void TfrmDDDOpen::showDay(bool local)
{
    QComboBox *days = local ? aDatumi2 : aDatumi;
    QStandardItemModel *grid = model(local ? aGrid2 : AGrid);
    QStandardItemModel *sums = model(local ? SumGrid2 : SumGrid);
    // Emptied before the day is looked up, so that a missing choice or an unknown day leaves empty
    // grids and not the rows of the day before.
    grid->setRowCount(0);
    sums->setRowCount(0);
    // The day's sums: the four activities, and with the local day the four night sums.
    std::array<int, 8> header{};
    qint64 dayKm = 0;
    const CardInterval *first = nullptr;
    const LocalInterval *localFirst = nullptr;
    size_t count = 0;
    const QVariant chosen = days->currentData();
    if (!chosen.isValid() || chosen.toString().isEmpty())
        return;
    if (local) {
        const int day = chosen.toString().toInt();
        const auto it = std::find_if(Import.LocalDays.cbegin(), Import.LocalDays.cend(),
                                     [&](const LocalDay &d) { return d.day == day; });
        if (it == Import.LocalDays.cend())
            return;
        // Places 0 to 3 are the activities by code. Places 4 to 7 must keep the order of
        // nightNames below, which labels them by position.
        std::copy(it->sums.begin(), it->sums.end(), header.begin());
        header[4] = it->nightWork;
        header[5] = it->nightTotal;
        header[6] = it->nightDriving;
        header[7] = it->nightOtherWork;
        dayKm = it->km;
        // The pointer leads into Import's own data without a copy and holds only while that list
        // is unchanged, as it is throughout this method.
        localFirst = it->intervals.data();
        count = it->intervals.size();
    } else {
        const double day = ReadFieldNumber(chosen.toString());
        const auto it =
            std::find_if(Import.Days.cbegin(), Import.Days.cend(), [&](const CardUtcDay &d) { return d.day == day; });
        if (it == Import.Days.cend())
            return;
        std::copy(it->sums.begin(), it->sums.end(), header.begin());
        dayKm = it->km;
        first = it->intervals.data();
        count = it->intervals.size();
    }
    for (size_t i = 0; i < count; ++i) {
        // The local intervals are indexed through their own type and only then viewed as
        // CardInterval. Stepping through them with a CardInterval pointer would use the wrong
        // element size and land inside records.
        const CardInterval &f = local ? static_cast<const CardInterval &>(localFirst[i]) : first[i];
        const int from = f.from, to = f.to;
        const bool coDriver = f.coDriver;
        // With the card out the crew bit marks an activity entered by hand on the tachograph, not crew.
        const bool cardOut = f.cardOut;
        const bool handEntered = cardOut && f.crew;
        const bool crew = !cardOut && f.crew;
        // Clock times wrap at midnight but the duration is taken from the unwrapped minutes. An
        // interval from 1380 to 1440 shows 23:00, 00:00 and a duration of one hour. The two empty
        // items fill the hidden columns 4 and 5.
        QList<QStandardItem *> row{new QStandardItem(activityIcon(f.activity), activityName(f.activity)),
                                   new QStandardItem(MinutesToHHMM(from % 1440)),
                                   new QStandardItem(MinutesToHHMM(to % 1440)),
                                   new QStandardItem(MinutesToHHMM(to - from)),
                                   new QStandardItem(),
                                   new QStandardItem(),
                                   new QStandardItem(coDriver ? QStringLiteral("Suvozač") : QStringLiteral("Vozač")),
                                   new QStandardItem(crewIcon(crew), handEntered ? QStringLiteral("Ručni unos")
                                                                     : crew      ? QStringLiteral("Posada")
                                                                                 : QStringLiteral("Samostalno"))};
        if (local) {
            const LocalInterval &l = localFirst[i];
            QString hint;
            // The hint spells out the slot and crew bits. With the card out, the crew bit tells a
            // known activity entered by hand from an unknown one, and the slot is left out.
            if (!cardOut) {
                hint = QStringLiteral("Kartica u uređaju!\r\n");
                hint += !l.coDriver ? QStringLiteral(" Vozačev slot\r\n") : QStringLiteral(" Suvozačev slot\r\n");
                hint += !l.crew ? QStringLiteral(" Samostalna vožnja") : QStringLiteral(" Posada");
            } else {
                hint = QStringLiteral("Kartica NIJE u uređaju!\r\n");
                hint += !l.crew ? QStringLiteral(" Nepoznata aktivnost")
                                : QStringLiteral(" Poznata aktivnost - ručni unos");
            }
            // The raw crew bit goes in, not the crew variable above, which is false whenever the
            // card is out and would lose the mark of a manual entry.
            const int scp = CardIntervalFlags(l.coDriver, l.crew, cardOut);
            row << new QStandardItem(l.registration) << new QStandardItem(QString::number(l.zone))
                << new QStandardItem(QString::number(scp));
            // The tooltips go on the crew column and the hidden SCP column. Place 10 exists only
            // after the three local items have been appended, so this has to follow that step.
            row[7]->setToolTip(hint);
            row[10]->setToolTip(hint);
        }
        grid->appendRow(row);
    }
    static const char *const nightNames[] = {"Noćni rad", "Noć ukupno", "Noćna vožnja", "Noćni ostali rad"};
    // UTC days carry no night figures, so their list stops after the four activities.
    const int sumCount = local ? 8 : 4;
    for (int k = 0; k < sumCount; ++k) {
        const int minutes = header[static_cast<size_t>(k)];
        const QString name = k < 4 ? activityName(k) : QString::fromUtf8(nightNames[k - 4]);
        // The text column uses the clock form, in which 1500 minutes reads as one hour; the last
        // column gives the plain minutes, so the full sum can still be read.
        sums->appendRow({new QStandardItem(k < 4 ? activityIcon(k) : QIcon(), name),
                         new QStandardItem(sumText(minutes)), new QStandardItem(QString::number(minutes))});
    }
    // Only the four activities are added up. The night figures are separate sums listed beside
    // them and do not enter the total.
    int total = 0;
    for (size_t k = 0; k < 4; ++k)
        total += header[k];
    const int driving = header[3];
    // The average is over driving time, not the whole day: 180 km in 150 driving minutes is 180 /
    // 2.5 = 72 km/h. Dividing by 60.0 keeps the part of an hour, and a day without driving shows
    // "N/A" instead of dividing by zero.
    const double km = double(dayKm);
    (local ? UkVrijeme2 : ukVrijeme)->setText(sumText(total));
    (local ? ukKm2 : ukKm)->setText(QString::number(dayKm));
    (local ? prosjek2 : prosjek)
        ->setText(driving > 0 ? text::formatFixed(km / (driving / 60.0), 2) : QStringLiteral("N/A"));
}

void TfrmDDDOpen::BitBtn2Click()
{
    const CardImportOptions options = ReadCardImportOptions();
    // The questions object only borrows this window as parent for its dialogs and lives as long as
    // the store call that uses it.
    WindowQuestions questions(this);
    try {
        Import.FileName = FDat->text();
        const CardStoreResult result = StoreCardImport(*DataModule1, Import, options, questions);
        // The notes come before the closing message and are shown whatever the outcome.
        showCardMessages(result.notes);
        if (!result.message.isEmpty())
            ui::showMessage(result.message);
        // With any other outcome the window stays open with the card still loaded, so the user can
        // try again or choose another file. The same holds after an exception, which is reported
        // below.
        if (result.outcome == CardStoreOutcome::Stored)
            done(1);
    } catch (const std::exception &error) {
        ui::showError(QString::fromUtf8(error.what()));
    }
}
