/*
 * Lets the user pick scanned charts and then work through the windows prepared for them. One
 * dialog takes a single file, the other a driver, a vehicle, a starting date and several files;
 * both just collect input for their caller. A third window, kept on top, lists the chart windows
 * held in chartWindows().AtrForms. ShowFirstChart opens the first of them, and a chart handed to
 * Track reports its destruction to chartReleased, which removes it from that shared list and,
 * while the list window is visible, shows the next. When no chart is left, ShowNextChart closes
 * the window.
 */
#include "dayrecords/ui/scanChoice.h"

#include "dayrecords/core/chartArchive.h"
#include "dayrecords/ui/atrUnos.h"
#include "dayrecords/ui/chartWindows.h"
#include "dayrecords/ui/fieldRows.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/djelatnik.h"
#include "registers/ui/vozilo.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TizborSken *izborSken = nullptr;
TmultiIzborSken *multiIzborSken = nullptr;
TmultiPopis *multiPopis = nullptr;

namespace {

// "file||chart no||charts on the page" of a chart window.
QString chartListText(QWidget *chart)
{
    if (auto *c = qobject_cast<TATRUnos *>(chart))
        return c->ScanFileName + QStringLiteral("||") + QString::number(c->ChartNo) + QStringLiteral("||")
               + QString::number(c->ChartCount);
    // A window of another class has no scan data to offer, so its title stands in for the file and
    // it counts as chart 1 of 1.
    return chart->windowTitle() + QStringLiteral("||1||1");
}

// Read from the settings at each call, so a changed folder applies to the next file dialog.
QString scanFolder() { return CurrentSettings().text(settings::Setting::Postavke_SkenFolder); }

QLabel *titles(QVBoxLayout *layout, QWidget *parent, const QString &subtitle)
{
    auto *title = new QLabel(QStringLiteral("Digitalizacija taholistića"), parent);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    title->setFont(bold);
    layout->addWidget(title);
    auto *sub = new QLabel(subtitle, parent);
    layout->addWidget(sub);
    return title;
}

QPushButton *button(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Keeps the position, not the row: with index 4 selected, a refill of six rows stays at 4, while
// one of three rows falls back to 0. A combo without a selection also goes to the first row, and
// an empty list gives -1.
void refillKeepingIndex(QComboBox *box, const QStringList &rows)
{
    const int index = box->currentIndex();
    box->clear();
    box->addItems(rows);
    box->setCurrentIndex(index >= 0 && index < rows.size() ? index : (rows.isEmpty() ? -1 : 0));
}

// Items of two lines: the file, then the chart's number on its page.
class TwoLineDelegate final : public OwnerDrawDelegate {
public:
    using OwnerDrawDelegate::OwnerDrawDelegate;
    // Room for the two text lines that the painter of TmultiPopis draws, plus 6 pixels of spacing.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(100, 2 * option.fontMetrics.height() + 6);
    }
};

} // namespace

// In Qt's filter syntax ";;" separates the choices and the first one is active on opening, so the
// entry for all pictures leads.
QString ScanFileFilter()
{
    return QStringLiteral("Sve slike (*.jpg *.jpeg *.bmp *.ico);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp);;"
                          "Ikone (*.ico)");
}

// --- One scan --------------------------------------------------------------------------------------

TizborSken::TizborSken(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("izborSken"));
    setWindowTitle(QStringLiteral("Odredite slikovni zapis taholistića (sken)"));
    auto *layout = new QVBoxLayout(this);
    titles(layout, this, QStringLiteral("Odredite datoteku koja sadrži skenirani(e) taholistić(e)"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Slika:"), this));
    Sken = new QLineEdit(this);
    Sken->setObjectName(QStringLiteral("Sken"));
    Sken->setMinimumWidth(380);
    row->addWidget(Sken, 1);
    Browse = button(QStringLiteral("..."), this, "Browse");
    row->addWidget(Browse);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = button(QStringLiteral("Analiziraj"), this, "BitBtn1");
    BitBtn2 = button(QStringLiteral("Otkaži"), this, "BitBtn2");
    BitBtn1->setDefault(true);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(Browse, &QPushButton::clicked, this, &TizborSken::BrowseClick);
    // Accepts whatever text stands in Sken, typed or chosen; the path is not checked in this
    // dialog.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TizborSken::BrowseClick()
{
    // An empty path means that nothing was chosen, and then the text already entered stays.
    const QString path = ui::prompts().openFile(QStringLiteral("Odredite sliku/sken"), scanFolder(), ScanFileFilter());
    if (!path.isEmpty())
        Sken->setText(path);
}

// --- Several scans ---------------------------------------------------------------------------------

TmultiIzborSken::TmultiIzborSken(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("multiIzborSken"));
    setWindowTitle(QStringLiteral("Odredite vozača i slikovne zapise"));
    auto *layout = new QVBoxLayout(this);
    titles(layout, this, QStringLiteral("Odredite datoteke koje sadrže skenirane taholistić(e)"));
    auto *form = new QFormLayout;
    Tvrtka = new OwnerDrawComboBox(this);
    Tvrtka->setObjectName(QStringLiteral("Tvrtka"));
    Tvrtka->addItem(QStringLiteral("Zanemari"));
    TvrtkaLabel = new QLabel(QStringLiteral("Tvrtka:"), this);
    // The combo and its label stay hidden, with "Zanemari" as the single entry that FormShow
    // selects.
    Tvrtka->hide();
    TvrtkaLabel->hide();

    Vozac = new OwnerDrawComboBox(this);
    Vozac->setObjectName(QStringLiteral("Vozac"));
    Vozac->setMinimumWidth(300);
    Vozac->setEntryPainter(
        [](QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &palette) {
            // Field 4 decides the colour: empty or "1" is drawn normally, another value such as
            // "0" in grey. Grey also wins over the highlight colour, so such a driver stays
            // recognisable while selected.
            const QString active = GetField(entry, 4);
            const bool grey = !(active.isEmpty() || active == QLatin1String("1"));
            const QColor color =
                grey ? QColor(0xC0, 0xC0, 0xC0) : palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            DrawEntryTexts(painter, rect, GetField(entry, 1), color, QString(), color);
        });
    Label1 = new QLabel(QStringLiteral("Vozač:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("Dvoklik mišem - samo aktivni vozači ili svi vozači"));
    Label1->installEventFilter(this);
    AddDriver = button(QStringLiteral("+"), this, "AddDriver");
    AddDriver->setToolTip(QStringLiteral("Dodaj novog djelatnika"));
    auto *driverRow = new QHBoxLayout;
    driverRow->addWidget(Vozac, 1);
    driverRow->addWidget(AddDriver);
    form->addRow(Label1, driverRow);

    Vozila = new OwnerDrawComboBox(this);
    Vozila->setObjectName(QStringLiteral("Vozila"));
    Vozila->setEntryPainter(FieldPainter(1));
    AddVehicle = button(QStringLiteral("+"), this, "AddVehicle");
    AddVehicle->setToolTip(QStringLiteral("Dodaj novo vozilo u sustav"));
    auto *vehicleRow = new QHBoxLayout;
    vehicleRow->addWidget(Vozila, 1);
    vehicleRow->addWidget(AddVehicle);
    form->addRow(QStringLiteral("Vozilo:"), vehicleRow);

    Datum = new QDateEdit(this);
    Datum->setObjectName(QStringLiteral("Datum"));
    Datum->setCalendarPopup(true);
    Datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    const QDate today = QDate::currentDate();
    // Proposes the first day of the previous month: on 15 March the date goes back to 1 March and
    // then to 1 February. In January this gives 1 December of the year before.
    Datum->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    form->addRow(QStringLiteral("Početni datum:"), Datum);
    layout->addLayout(form);

    LB = new QListWidget(this);
    LB->setObjectName(QStringLiteral("LB"));
    // The list sorts itself by text, so Files() returns the paths in that order and not in the
    // order they were added.
    LB->setSortingEnabled(true);
    LB->setMinimumHeight(160);
    layout->addWidget(LB, 1);
    auto *fileButtons = new QHBoxLayout;
    AddFiles = button(QStringLiteral("Dodaj..."), this, "AddFiles");
    AddFiles->setToolTip(QStringLiteral("Dodaj listiće"));
    ClearFiles = button(QStringLiteral("Obriši"), this, "ClearFiles");
    ClearFiles->setToolTip(QStringLiteral("Obriši popis"));
    fileButtons->addWidget(AddFiles);
    fileButtons->addWidget(ClearFiles);
    fileButtons->addStretch(1);
    BitBtn1 = button(QStringLiteral("Analiziraj"), this, "BitBtn1");
    BitBtn2 = button(QStringLiteral("Otkaži"), this, "BitBtn2");
    fileButtons->addWidget(BitBtn1);
    fileButtons->addWidget(BitBtn2);
    layout->addLayout(fileButtons);

    connect(AddFiles, &QPushButton::clicked, this, &TmultiIzborSken::AddFilesClick);
    connect(ClearFiles, &QPushButton::clicked, this, &TmultiIzborSken::ClearFilesClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TmultiIzborSken::AnalizirajClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AddDriver, &QPushButton::clicked, this, [this] {
        if (!DjelatnikForm)
            return;
        setTag(DjelatnikForm, -1);
        if (showModal(DjelatnikForm) == QDialog::Accepted)
            LoadDrivers();
    });
    connect(AddVehicle, &QPushButton::clicked, this, [this] {
        if (!VoziloForm)
            return;
        setTag(VoziloForm, -1);
        if (showModal(VoziloForm) == QDialog::Accepted)
            LoadVehicles();
    });
    // The tag of Label1 holds the state of the driver filter, and LoadDrivers asks for the
    // filtered rows when it is 1. It is restored here, before the first show, because FormShow
    // already loads the drivers with it.
    setTag(Label1, ReadFormSetting(QStringLiteral("multiIzborSken"), QStringLiteral("FilterOn")));
    showFilterState();
}

TmultiIzborSken::~TmultiIzborSken()
{
    // Label1 still exists at this point: child widgets are deleted by the base class destructor,
    // which runs after this body.
    WriteFormSetting(QStringLiteral("multiIzborSken"), QStringLiteral("FilterOn"), tag(Label1));
}

// Underlined dark blue text shows that the filter is on. Switching it off takes the text colour
// from the dialog's own palette, not from the label's, which may still hold the blue.
void TmultiIzborSken::showFilterState()
{
    QFont f = Label1->font();
    f.setUnderline(tag(Label1) != 0);
    Label1->setFont(f);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, tag(Label1) != 0 ? QColor(Qt::darkBlue) : palette().color(QPalette::WindowText));
    Label1->setPalette(p);
}

void TmultiIzborSken::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    // Drivers and vehicles are read again on each real show, so changes in the registers are
    // picked up. The file list is not touched and keeps its entries.
    FormShow();
}

bool TmultiIzborSken::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick) {
        Label1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TmultiIzborSken::FormShow()
{
    Tvrtka->setCurrentIndex(0);
    LoadDrivers();
    LoadVehicles();
}

// Without a data module the combo keeps its present rows.
void TmultiIzborSken::LoadDrivers()
{
    if (DataModule1)
        refillKeepingIndex(Vozac, ScanDialogDriverRows(*DataModule1, tag(Label1) == 1));
}

void TmultiIzborSken::LoadVehicles()
{
    if (DataModule1)
        refillKeepingIndex(Vozila, ScanDialogVehicleRows(*DataModule1));
}

void TmultiIzborSken::Label1DblClick()
{
    // The new state has to be in the tag first, because both calls below read it. The combo then
    // keeps its position in the new list, which may hold another driver there.
    setTag(Label1, tag(Label1) == 0 ? 1 : 0);
    showFilterState();
    LoadDrivers();
}

void TmultiIzborSken::AddFilesClick()
{
    const QStringList files =
        ui::prompts().openFiles(QStringLiteral("Odredite slike skeniranih listića"), scanFolder(), ScanFileFilter());
    // A copy of the list before the loop; findItems in the condition also sees the files added
    // during the loop. Paths are compared as exact text, so two spellings of one file count as two
    // entries.
    const QStringList present = Files();
    for (const QString &f : files)
        if (!present.contains(f) && LB->findItems(f, Qt::MatchExactly).isEmpty())
            LB->addItem(f);
}

void TmultiIzborSken::ClearFilesClick()
{
    if (ui::askYesNo(QStringLiteral("Jeste li sigurni - brisanje cijelog popisa?")))
        LB->clear();
}

// Checks the file list alone; when it is empty, the dialog stays open with its other choices
// intact.
void TmultiIzborSken::AnalizirajClick()
{
    if (LB->count() == 0) {
        ui::showMessage(QStringLiteral("Niste definirali ulazne datoteke!"));
        return;
    }
    accept();
}

int TmultiIzborSken::SelectedDriverId() const { return SelectedRowId(Vozac); }
int TmultiIzborSken::SelectedVehicleId() const { return SelectedRowId(Vozila); }

QStringList TmultiIzborSken::Files() const
{
    QStringList files;
    for (int i = 0; i < LB->count(); ++i)
        files << LB->item(i)->text();
    return files;
}

// --- The list of prepared charts -------------------------------------------------------------------

TmultiPopis::TmultiPopis(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("multiPopis"));
    setWindowTitle(QStringLiteral("Popis listića"));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Listići za obradu"), this);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);
    Popis = new QListWidget(this);
    Popis->setObjectName(QStringLiteral("Popis"));
    // The painter receives just the text of a row, so what it draws comes out of "file||chart
    // no||charts on the page" or is looked up by that text.
    Popis->setItemDelegate(new TwoLineDelegate(
        [this](QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &palette) {
            const QColor color = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
            painter->setPen(color);
            const int line = painter->fontMetrics().height();
            // The folder is dropped and the bare file name drawn. The right side is drawn in by 18
            // pixels to keep the text clear of the marker, a circle 10 pixels wide that begins 14
            // pixels from the edge.
            painter->drawText(rect.adjusted(3, 1, -18, 0), Qt::AlignLeft | Qt::AlignTop,
                              QFileInfo(GetField(entry, 1)).fileName());
            painter->drawText(rect.adjusted(3, 1 + line, -18, 0), Qt::AlignLeft | Qt::AlignTop,
                              GetField(entry, 2) + QStringLiteral("/") + GetField(entry, 3));
            // A window not shown carries the marker at the right.
            for (int i = 0; i < Popis->count(); ++i)
                if (Popis->item(i)->text() == entry) {
                    // The row was found by its text, so the marker relies on the rows having
                    // different texts.
                    QWidget *chart = chartAt(i);
                    if (chart && !chart->isVisible()) {
                        painter->setBrush(QColor(0xFF, 0xA5, 0x00));
                        painter->drawEllipse(QRect(rect.right() - 14, rect.center().y() - 5, 10, 10));
                    }
                    break;
                }
        },
        Popis));
    layout->addWidget(Popis, 1);
    OtkaziSve = button(QStringLiteral("Otkaži sve"), this, "OtkaziSve");
    GlavniIzbornik = button(QStringLiteral("Glavni izbornik"), this, "GlavniIzbornik");
    layout->addWidget(OtkaziSve);
    layout->addWidget(GlavniIzbornik);
    resize(220, 480);
    connect(OtkaziSve, &QPushButton::clicked, this, &TmultiPopis::OtkaziSveClick);
    connect(GlavniIzbornik, &QPushButton::clicked, this, &TmultiPopis::GlavniIzbornikClick);
    connect(Popis, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (QWidget *chart = chartAt(Popis->row(item)))
            showChart(chart);
        // The marker depends on whether the chart window is visible, which the list does not
        // notice by itself; without a repaint it would stay beside a chart that has just been
        // opened.
        Popis->viewport()->update();
    });
}

// Gives null for a row outside the list and for a chart window that has been deleted since the
// list was filled, as each item holds a guarded pointer.
QWidget *TmultiPopis::chartAt(int row) const
{
    QListWidgetItem *item = Popis->item(row);
    return item ? item->data(Qt::UserRole).value<QPointer<QWidget>>().data() : nullptr;
}

// Rebuilds the rows from the shared chart list and skips windows that are already gone. Clearing
// also drops the current row, so ShowFirstChart and ShowNextChart set it afterwards.
void TmultiPopis::RefreshList()
{
    Popis->clear();
    for (const QPointer<QWidget> &chart : std::as_const(chartWindows().AtrForms)) {
        if (!chart)
            continue;
        auto *item = new QListWidgetItem(chartListText(chart), Popis);
        item->setData(Qt::UserRole, QVariant::fromValue(chart));
    }
}

void TmultiPopis::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    // This window stays on top and would cover the file dialog, so an overlapping dialog is moved
    // beside its right edge at the same height.
    if (multiIzborSken && multiIzborSken->isVisible() && multiIzborSken->geometry().intersects(geometry()))
        multiIzborSken->move(frameGeometry().right() + 1, multiIzborSken->y());
    RefreshList();
    raise();
}

// Brings a visible chart to the front and opens a hidden one; the pointer must not be null. Only
// the horizontal position changes: a list whose frame ends at x = 219 puts an overlapping chart at
// 220.
void TmultiPopis::showChart(QWidget *chart)
{
    // The chart stands to the right of the list.
    if (isVisible() && chart->frameGeometry().intersects(frameGeometry()))
        chart->move(frameGeometry().right() + 1, chart->y());
    if (chart->isVisible()) {
        chart->raise();
        chart->activateWindow();
    } else {
        showModeless(chart);
    }
}

void TmultiPopis::ShowFirstChart()
{
    RefreshList();
    if (Popis->count() == 0) {
        close();
        return;
    }
    Popis->setCurrentRow(0);
    // Remembered as a window and not as a row number, because the rows shift up when the first
    // chart leaves the list.
    m_next = Popis->count() > 1 ? chartAt(1) : nullptr;
    showChart(chartAt(0));
}

// Shows the chart remembered in m_next. With three charts, ShowFirstChart shows the first and
// remembers the second. When the first is released, the second has moved to row 0, is shown, and
// the third is remembered. The release of the last one leaves the list empty and closes the
// window.
void TmultiPopis::ShowNextChart()
{
    RefreshList();
    if (Popis->count() == 0) {
        close();
        return;
    }
    int row = -1;
    for (int i = 0; m_next && i < Popis->count(); ++i)
        if (chartAt(i) == m_next)
            row = i;
    // Nothing was remembered, or the remembered chart has itself left the list: start again from
    // the top.
    if (row < 0)
        row = 0;
    QWidget *chart = chartAt(row);
    Popis->setCurrentRow(row);
    // The modulo wraps from the last row to the first: row 2 of three leads to (2 + 1) % 3 = 0. A
    // single chart has no successor.
    m_next = Popis->count() > 1 ? chartAt((row + 1) % Popis->count()) : nullptr;
    showChart(chart);
}

// A chart that was not passed through here does not advance the list when it is destroyed. The
// connection ends by itself when either window goes.
void TmultiPopis::Track(QWidget *chart) { connect(chart, &QObject::destroyed, this, &TmultiPopis::chartReleased); }

// By the time this signal arrives the chart's own class has already been destructed, so the
// pointer serves only to find the entry in the shared list and must not be used as a chart window.
void TmultiPopis::chartReleased(QObject *chart)
{
    // While the whole list is released, no other chart is shown.
    if (chartWindows().ReleasingAtrForms)
        return;
    // A widget says it is destroyed before its guarded pointers let go of it: it leaves the list first.
    chartWindows().ForgetAtrForm(static_cast<QWidget *>(chart));
    // With the list hidden or closed, a released chart is just forgotten and no other window
    // opens.
    if (isVisible())
        ShowNextChart();
}

void TmultiPopis::OtkaziSveClick()
{
    // chartReleased does nothing while the charts are being released together, so the list has to
    // be closed here explicitly.
    chartWindows().FreeAtrForms();
    close();
}

void TmultiPopis::GlavniIzbornikClick()
{
    QWidget *main = mainWindow();
    if (!main)
        return;
    // The list stays on top, so an overlapping main window is moved to its right before it is
    // brought forward.
    if (main->frameGeometry().intersects(frameGeometry()))
        main->move(frameGeometry().right() + 1, main->y());
    main->raise();
    main->activateWindow();
}
