/*
 * Shows one inspection in tabs, checks and stores it, edits its drivers and fines, and exports its
 * report. Showing the window, other than from minimized, runs FormShow, which clears the fields,
 * sets the tabs by ApplyMode and then loads the stored inspection or preselects for a new one. The
 * tag carries the inspection's ID, -1 until it is stored, and HelpContext 1 means processing mode,
 * where drivers and fines can be edited. Driver edits wait in m_drivers for a save, while removing
 * a fine writes at once. closeEvent compares the shown values with m_loaded to find unsaved edits.
 */
#include "inspections/ui/inspekcija.h"
#include "inspections/core/inspectionReport.h"
#include "inspections/ui/kaznaDefList.h"
#include "inspections/ui/kaznaInspekcija.h"

#include "inspections/ui/vozacInspekcija.h"
#include "platform/fb/fbError.h"
#include "platform/text/formats.h"
#include "platform/ui/closingQuestion.h"
#include "platform/ui/desktopOpen.h"
#include "platform/ui/fieldRefusal.h"
#include "platform/ui/prompts.h"
#include "platform/ui/textLimit.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/fleetWidgets.h"
#include "shell/core/bgrColor.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/core/sessionLists.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/referenceLists.h"
#include "shell/ui/selector.h"
#include "shell/ui/windowOpening.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

using inspections::InspectedDriver;

namespace {

// Columns of the driver list.
enum DriverColumn {
    // The order is shared with the titles in buildDriverTab and the cells in fillDriverList; a new
    // column goes into all three, before DriverColumnCount.
    DFirstName = 0,
    DSurname,
    DOib,
    DNote,
    // The two Value columns are hidden and hold the moment as a number of days; the column after
    // each shows it as text.
    DFromValue,
    DFrom,
    DToValue,
    DTo,
    DKind,
    DKindText,
    DDriverId,
    DInspectionId,
    DId,
    DOp,
    DContact,
    DriverColumnCount
};

// Shown by SaveDrivers when the failed save brings no message of its own.
const QString saveFailed = QStringLiteral("Došlo je do pogreške tijekom pohrane podataka u evidenciju!");

// QLineEdit applies the length to text set by code as well, so a limit shorter than a stored value
// would cut that value on loading and the next save would store it cut.
QLineEdit *lineEdit(QWidget *parent, const QString &name, int length, bool readOnly = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(length);
    if (readOnly)
        ui::showReadOnly(edit);
    return edit;
}

// Starts on today's date. The minimum width fits the widest date text, with 40 pixels more for the
// frame and the calendar button.
QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000.")) + 40);
    return edit;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A QPlainTextEdit has no length limit of its own, so a positive length is enforced after each
// change; 0 leaves the text unlimited.
QPlainTextEdit *memo(QWidget *parent, const QString &name, int length = 0)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    if (length > 0)
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, length] {
            // setPlainText raises textChanged again, but the nested call finds the text exactly at
            // the limit and stops there. With a limit of 120, a pasted text of 125 characters
            // keeps its first 120. Replacing the text also resets the cursor and the undo history,
            // so it is done only when the text is too long.
            const QString text = edit->toPlainText();
            if (text.size() > length)
                edit->setPlainText(text.left(length));
        });
    return edit;
}

// A read-only table in which one whole row is selected at a time, so currentRow() is enough for
// the handlers to know what to change or delete.
QTableWidget *grid(QWidget *parent, const QString &name, const QStringList &titles)
{
    auto *table = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(titles);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    return table;
}

// Inspector rows: first name and surname, grey for an inactive inspector, aqua when drawn selected.
void paintInspector(QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &palette)
{
    // bgrToColor takes blue in the highest byte: 0xFFFF00 is blue 255, green 255 and red 0, which
    // is aqua.
    QColor color = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    if (GetField(entry, 6) == QLatin1String("0"))
        color = selected ? bgrToColor(0xFFFF00) : bgrToColor(0x808080);
    DrawEntryTexts(painter, rect, GetField(entry, 1) + QLatin1Char(' ') + GetField(entry, 2), color, QString(), color);
}

// The fallback for an empty or non-numeric field is -1, which this window uses for no ID
// throughout.
int fieldNumber(const QString &row, int field) { return text::parseIntegerDef(GetField(row, field).trimmed(), -1); }

// The setting chooses between LoadCompanyDrivers and FilterCompanyDrivers for the company; either
// way the rows are then read from the session's CompanyDriverList.
QStringList companyDriversOfSession(int companyId)
{
    if (CurrentSettings().flag(settings::Setting::Tvrtka_InspektOnline))
        session().LoadCompanyDrivers(companyId);
    else
        session().FilterCompanyDrivers(companyId);
    return session().CompanyDriverList;
}

// Returns the chosen row, or an empty string when there is no selector, it is cancelled or no row
// is current. The selector window is shared, so its caption, style, mode and items are set before
// every use.
QString pickWithSelector(QWidget * /*owner*/, const QString &caption, const QStringList &rows)
{
    if (!SelectorForm)
        return {};
    SelectorForm->setWindowTitle(caption);
    SelectorForm->DrawStyle = 3;
    SelectorForm->Mode = 2;
    SelectorForm->Items = rows;
    // Placed by the window fit: over the inspection at its first opening, then where the user left it.
    if (showModal(SelectorForm) != 1)
        return {};
    const QListWidgetItem *item = SelectorForm->ListSelect->currentItem();
    return item ? item->text() : QString();
}

} // namespace

// These three are replaceable functions, so the driver source, the driver choice and the report
// folder can be exchanged without changing the window. BitBtn1Click copes with an empty
// CompanyDrivers or PickDriver, but ExportReport calls ProgramFolder without a test, so it must
// always hold a function.
std::function<QStringList(int)> TInspekcijaForm::CompanyDrivers = companyDriversOfSession;
std::function<QString(QWidget *, const QString &, const QStringList &)> TInspekcijaForm::PickDriver = pickWithSelector;
std::function<QString()> TInspekcijaForm::ProgramFolder = [] { return QCoreApplication::applicationDirPath(); };

TInspekcijaForm::TInspekcijaForm(QWidget *owner) : QWidget(owner, kOwnedWindowFlags)
{
    setObjectName(QStringLiteral("InspekcijaForm"));
    setWindowTitle(QStringLiteral("Inspekcija"));
    // An accepted close deletes the window, so a pointer got from OpenNew or OpenStored must not
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose, true);

    // This comes first because it creates the window's main layout, which is fetched again below
    // to take the tabs and the buttons.
    buildTopPanel();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = buildBasicTab();
    PageControl1->addTab(TabSheet1, QStringLiteral("Osnovni podaci"));
    // The pages are created without a parent; addTab gives each of them to PageControl1, which
    // then owns it.
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    Izvjesce = memo(TabSheet3, QStringLiteral("Izvjesce"));
    (new QVBoxLayout(TabSheet3))->addWidget(Izvjesce);
    PageControl1->addTab(TabSheet3, QStringLiteral("Izvješće"));
    ObradaSheet = buildDriverTab();
    PageControl1->addTab(ObradaSheet, QStringLiteral("Obrada - vozači"));
    Obrada2Sheet = buildFineTab();
    PageControl1->addTab(Obrada2Sheet, QStringLiteral("Obrada - kazne"));
    OstaloSheet = buildOtherTab();
    PageControl1->addTab(OstaloSheet, QStringLiteral("Ostalo"));

    Button1 = button(this, QStringLiteral("Button1"), QStringLiteral("Povratak"));
    Button2 = button(this, QStringLiteral("Button2"), QStringLiteral("Snimi"));
    Button3 = button(this, QStringLiteral("Button3"), QStringLiteral("Obrada"));
    connect(Button1, &QPushButton::clicked, this, &TInspekcijaForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TInspekcijaForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TInspekcijaForm::Button3Click);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button3);
    bottom->addWidget(Button2);
    bottom->addWidget(Button1);

    // The cast relies on buildTopPanel having installed a QVBoxLayout on the window itself.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    inspectionui::HighlightFocus(this);
    resize(760, 620);

    // Creation: the lists of the session, the logged-on inspector preselected.
    LoadFormPosition(this);
    SetChoiceLists(session().InspectorList, session().CompanyList);
    // -1 means nothing to preselect. OpenNew sets its own values after the constructor and before
    // the window is shown, so these defaults do not overwrite them.
    CompanyId = -1;
    InspectorId = -1;
    // The session's follower (the main window) has reloaded the lists by then: it was connected first.
    connect(&changes(), &ChangeNotifier::companiesChanged, this, &TInspekcijaForm::CompaniesChanged);
}

// The child windows are deleted by the base class destructor, when this class's members are
// already gone. One disconnect per window covers both connections made in OpenFineWindow, since
// both have this window as receiver.
TInspekcijaForm::~TInspekcijaForm()
{
    // Fine windows owned by this one go with it; their going must not reload a list half destroyed.
    for (const QPointer<QWidget> &window : std::as_const(FineWindows))
        if (window)
            disconnect(window, nullptr, this, nullptr);
}

// These fields lie on the window and not on a tab page. They stay visible on every tab, and
// ClearFields, which goes through the pages, does not reach them.
void TInspekcijaForm::buildTopPanel()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    Oznaka = lineEdit(this, QStringLiteral("Oznaka"), 40);
    DatZahtjeva = dateEdit(this, QStringLiteral("DatZahtjeva"));
    InspektoriList = new OwnerDrawComboBox(this);
    InspektoriList->setObjectName(QStringLiteral("InspektoriList"));
    // Entries of the list are whole session rows with several fields; the painter shows just the
    // name, and the rest is read back by row index from m_inspectorRows.
    InspektoriList->setEntryPainter(paintInspector);
    InspektoriList->setMinimumWidth(200);
    Mjesto = lineEdit(this, QStringLiteral("Mjesto"), 40);
    Opis = lineEdit(this, QStringLiteral("Opis"), 40);
    top->addWidget(new QLabel(QStringLiteral("Oznaka:"), this), 0, 0);
    top->addWidget(Oznaka, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Datum:"), this), 0, 2);
    top->addWidget(DatZahtjeva, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Inspektor:"), this), 0, 4);
    top->addWidget(InspektoriList, 0, 5);
    top->addWidget(new QLabel(QStringLiteral("Mjesto:"), this), 1, 0);
    top->addWidget(Mjesto, 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Opis:"), this), 1, 4);
    top->addWidget(Opis, 1, 5);
    top->setColumnStretch(5, 1);
    layout->addLayout(top);
}

// Builds the page with start, end, company, analysed period, place, details and note. An end or a
// period limit can be left out by its labels, for the date and the time separately; at the start
// only the time can.
QWidget *TInspekcijaForm::buildBasicTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QGridLayout(page);

    auto *startBox = new QGroupBox(QStringLiteral("Početak inspekcije "), page);
    auto *startLayout = new QHBoxLayout(startBox);
    DatPoc = dateEdit(startBox, QStringLiteral("DatPoc"));
    VriPocLabel = label(startBox, QStringLiteral("VriPocLabel"), QStringLiteral("Vrijeme:"));
    VriPoc = inspectionui::MakeTimeEdit(startBox, QStringLiteral("VriPoc"));
    startLayout->addWidget(new QLabel(QStringLiteral("Datum:"), startBox));
    startLayout->addWidget(DatPoc);
    startLayout->addWidget(VriPocLabel);
    startLayout->addWidget(VriPoc);
    startLayout->addStretch(1);
    // A click on the label flips the start time between given and not given by enabling or
    // disabling its field. The start date has no such switch, because gather stores it regardless.
    fleetui::MakeToggleLabel(VriPocLabel, [this] { VriPoc->setEnabled(!inspectionui::SwitchedOn(VriPoc)); });
    // A disabled field takes no typing, so a click on the field itself turns it on too.
    inspectionui::SwitchOnByClick(VriPoc, [this] { VriPoc->setEnabled(true); });

    auto *endBox = new QGroupBox(QStringLiteral("Dovršetak inspekcije "), page);
    auto *endLayout = new QHBoxLayout(endBox);
    Label3 = label(endBox, QStringLiteral("Label3"), QStringLiteral("Datum:"));
    DatKraj = dateEdit(endBox, QStringLiteral("DatKraj"));
    VriKrajLabel = label(endBox, QStringLiteral("VriKrajLabel"), QStringLiteral("Vrijeme:"));
    VriKraj = inspectionui::MakeTimeEdit(endBox, QStringLiteral("VriKraj"));
    endLayout->addWidget(Label3);
    endLayout->addWidget(DatKraj);
    endLayout->addWidget(VriKrajLabel);
    endLayout->addWidget(VriKraj);
    endLayout->addStretch(1);
    inspectionui::MakeSwitches(Label3, VriKrajLabel, end());

    auto *companyBox = new QGroupBox(QStringLiteral("Tvrtka"), page);
    auto *companyLayout = new QFormLayout(companyBox);
    TvrtkeList = new OwnerDrawComboBox(companyBox);
    TvrtkeList->setObjectName(QStringLiteral("TvrtkeList"));
    TvrtkeList->setEntryPainter(FieldPainter(1));
    AdrUlica = lineEdit(companyBox, QStringLiteral("AdrUlica"), 60);
    AdrMjesto = lineEdit(companyBox, QStringLiteral("AdrMjesto"), 40);
    TvOIB = lineEdit(companyBox, QStringLiteral("TvOIB"), 40);
    Odgovorni = lineEdit(companyBox, QStringLiteral("Odgovorni"), 60);
    companyLayout->addRow(QStringLiteral("Naziv:"), TvrtkeList);
    companyLayout->addRow(QStringLiteral("Adresa:"), AdrUlica);
    companyLayout->addRow(QStringLiteral("Mjesto:"), AdrMjesto);
    companyLayout->addRow(QStringLiteral("OIB:"), TvOIB);
    companyLayout->addRow(QStringLiteral("Odgovorni:"), Odgovorni);
    // activated comes only from the user's choice and not from setCurrentIndex. Code that selects
    // a company can therefore do so without the question about drivers, but has to fill the
    // address fields itself or call TvrtkeListSelect.
    connect(TvrtkeList, qOverload<int>(&QComboBox::activated), this, &TInspekcijaForm::TvrtkeListSelect);

    auto *periodBox = new QGroupBox(QStringLiteral("Analiza - inspekcija - razdoblje "), page);
    auto *periodLayout = new QGridLayout(periodBox);
    Label17 = label(periodBox, QStringLiteral("Label17"), QStringLiteral("Od:"));
    Label44 = label(periodBox, QStringLiteral("Label44"), QStringLiteral("Do:"));
    VriOdLabel = label(periodBox, QStringLiteral("VriOdLabel"), QStringLiteral("Vrijeme:"));
    VriDoLabel = label(periodBox, QStringLiteral("VriDoLabel"), QStringLiteral("Vrijeme:"));
    DatOd = dateEdit(periodBox, QStringLiteral("DatOd"));
    DatDo = dateEdit(periodBox, QStringLiteral("DatDo"));
    VriOd = inspectionui::MakeTimeEdit(periodBox, QStringLiteral("VriOd"));
    VriDo = inspectionui::MakeTimeEdit(periodBox, QStringLiteral("VriDo"));
    TipInspekcije = new QComboBox(periodBox);
    TipInspekcije->setObjectName(QStringLiteral("TipInspekcije"));
    // The index in this list is what gather stores as the kind, so the position of each text in
    // KindTexts carries meaning.
    TipInspekcije->addItems(inspections::KindTexts());
    periodLayout->addWidget(Label17, 0, 0);
    periodLayout->addWidget(DatOd, 0, 1);
    periodLayout->addWidget(VriOdLabel, 0, 2);
    periodLayout->addWidget(VriOd, 0, 3);
    periodLayout->addWidget(Label44, 1, 0);
    periodLayout->addWidget(DatDo, 1, 1);
    periodLayout->addWidget(VriDoLabel, 1, 2);
    periodLayout->addWidget(VriDo, 1, 3);
    periodLayout->addWidget(new QLabel(QStringLiteral("Tip:"), periodBox), 2, 0);
    periodLayout->addWidget(TipInspekcije, 2, 1, 1, 3);
    inspectionui::MakeSwitches(Label17, VriOdLabel, from());
    inspectionui::MakeSwitches(Label44, VriDoLabel, to());

    GdjeCombo = new QComboBox(page);
    GdjeCombo->setObjectName(QStringLiteral("GdjeCombo"));
    // The index is stored as the inspection's place and also handed to new fines, so the order of
    // these texts must stay: 0 is no choice, 6 the workshop and 7 anything else. A new text
    // belongs at the end, or stored inspections would show another place.
    GdjeCombo->addItems({QString(), QStringLiteral("u firmi"), QStringLiteral("na putu - gradski"),
                         QStringLiteral("na putu - regionalni "), QStringLiteral("na putu - magistralni"),
                         QStringLiteral("na putu - autocesta"), QStringLiteral("u radionici"),
                         QStringLiteral("ostalo")});
    // The details are limited to 120 characters; the note beside them is not limited.
    Detalji = memo(page, QStringLiteral("Detalji"), 120);
    Napomena = memo(page, QStringLiteral("Napomena"));

    auto *where = new QHBoxLayout;
    where->addWidget(new QLabel(QStringLiteral("Gdje:"), page));
    where->addWidget(GdjeCombo, 1);
    layout->addWidget(startBox, 0, 0);
    // The company box spans three rows, next to the start, end and period boxes on the left.
    layout->addWidget(companyBox, 0, 1, 3, 1);
    layout->addWidget(endBox, 1, 0);
    layout->addWidget(periodBox, 2, 0);
    layout->addLayout(where, 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("Detalji:"), page), 4, 0);
    layout->addWidget(new QLabel(QStringLiteral("Napomena:"), page), 4, 1);
    layout->addWidget(Detalji, 5, 0);
    layout->addWidget(Napomena, 5, 1);
    layout->setRowStretch(5, 1);
    return page;
}

QWidget *TInspekcijaForm::buildDriverTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ObradaSheet"));
    // The titles follow the order of DriverColumn. Some repeat, because a hidden column with the
    // raw value stands next to the one with its text.
    IVozaci = grid(page, QStringLiteral("IVozaci"),
                   {QStringLiteral("Ime"), QStringLiteral("Prezime"), QStringLiteral("OIB"), QStringLiteral("Napomena"),
                    QStringLiteral("Datum od"), QStringLiteral("Od"), QStringLiteral("Datum od"), QStringLiteral("Do"),
                    QStringLiteral("Tip"), QStringLiteral("Tip"), QStringLiteral("IDV"), QStringLiteral("IDI"),
                    QStringLiteral("ID"), QStringLiteral("Op"), QStringLiteral("Kontakt")});
    // The hidden columns are still filled, and shown() compares their text as well, so a change in
    // one of them counts as an edit.
    for (int column : {DOib, DFromValue, DToValue, DDriverId, DInspectionId, DId, DOp})
        IVozaci->setColumnHidden(column, true);
    // The contact is shown fourth.
    IVozaci->horizontalHeader()->moveSection(DContact, DFromValue);
    IVozaci->horizontalHeader()->setStretchLastSection(true);
    for (const auto &[column, width] : {std::pair{DFirstName, 90},
                                        {DSurname, 110},
                                        {DNote, 140},
                                        {DContact, 100},
                                        {DFrom, 115},
                                        {DTo, 115},
                                        {DKind, 35}})
        IVozaci->setColumnWidth(column, width);
    BitBtn1 = button(page, QStringLiteral("BitBtn1"), QStringLiteral("Dodaj"));
    BitBtn2 = button(page, QStringLiteral("BitBtn2"), QStringLiteral("Obriši"));
    BitBtn3 = button(page, QStringLiteral("BitBtn3"), QStringLiteral("Promijeni"));
    connect(BitBtn1, &QPushButton::clicked, this, &TInspekcijaForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TInspekcijaForm::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TInspekcijaForm::BitBtn3Click);
    // A double click does the same as the change button. It reaches the handler even when the
    // button is disabled, so BitBtn3Click tests that itself.
    connect(IVozaci, &QTableWidget::cellDoubleClicked, this, &TInspekcijaForm::BitBtn3Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(IVozaci, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *TInspekcijaForm::buildFineTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Obrada2Sheet"));
    // Titles, number and visibility of the fine columns come from the inspections core, so the
    // table follows the cells LoadFineList delivers.
    IKazne = grid(page, QStringLiteral("IKazne"), inspections::FineColumnTitles());
    for (int column = 0; column < inspections::FineColumnCount; ++column)
        IKazne->setColumnHidden(column, !inspections::FineColumnShown(column));
    IKazne->setColumnWidth(inspections::FineWhen, 120);
    IKazne->setColumnWidth(inspections::FineArticle, 130);
    IKazne->setColumnWidth(inspections::FineDescription, 260);
    BitBtn4 = button(page, QStringLiteral("BitBtn4"), QStringLiteral("Dodaj"));
    BitBtn5 = button(page, QStringLiteral("BitBtn5"), QStringLiteral("Obriši"));
    BitBtn6 = button(page, QStringLiteral("BitBtn6"), QStringLiteral("Promijeni"));
    connect(BitBtn4, &QPushButton::clicked, this, &TInspekcijaForm::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TInspekcijaForm::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TInspekcijaForm::BitBtn6Click);
    connect(IKazne, &QTableWidget::cellDoubleClicked, this, &TInspekcijaForm::BitBtn6Click);
    // The details below the table follow the selection, by mouse or by keyboard.
    connect(IKazne, &QTableWidget::itemSelectionChanged, this, &TInspekcijaForm::IKazneCellClick);
    KUkupno = label(page, QStringLiteral("KUkupno"), QString());
    auto *detailsBox = new QGroupBox(QStringLiteral("Detalji: "), page);
    DetaljiKazna = label(detailsBox, QStringLiteral("DetaljiKazna"), QString());
    DetaljiKazna->setWordWrap(true);
    (new QVBoxLayout(detailsBox))->addWidget(DetaljiKazna);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn6);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(QStringLiteral("Ukupni iznos kazne:"), page));
    buttons->addWidget(KUkupno);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(IKazne, 1);
    layout->addLayout(buttons);
    layout->addWidget(detailsBox);
    return page;
}

// Builds the page with the inspector's data as stored in the inspection, the entry data and the
// Excel export. The inspector fields are read-only: showRecord fills them, and gather does not
// read them.
QWidget *TInspekcijaForm::buildOtherTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("OstaloSheet"));
    auto *inspectorBox = new QGroupBox(QStringLiteral("Inspektor "), page);
    auto *form = new QFormLayout(inspectorBox);
    IIme = lineEdit(inspectorBox, QStringLiteral("IIme"), 60, true);
    IPrezime = lineEdit(inspectorBox, QStringLiteral("IPrezime"), 60, true);
    IKontakt = lineEdit(inspectorBox, QStringLiteral("IKontakt"), 200, true);
    IOIB = lineEdit(inspectorBox, QStringLiteral("IOIB"), 40, true);
    IID = lineEdit(inspectorBox, QStringLiteral("IID"), 20, true);
    IUnosID = lineEdit(inspectorBox, QStringLiteral("IUnosID"), 20, true);
    form->addRow(QStringLiteral("Ime:"), IIme);
    form->addRow(QStringLiteral("Prezime:"), IPrezime);
    form->addRow(QStringLiteral("Kontakt:"), IKontakt);
    form->addRow(QStringLiteral("OIB:"), IOIB);
    form->addRow(QStringLiteral("ID:"), IID);
    form->addRow(QStringLiteral("Unosio ID:"), IUnosID);
    auto *note = new QLabel(
        QStringLiteral("Podaci koje nije moguće mijenjati - odnose se na aktualne podatke o inspektoru i tvrtki u "
                       "trenutku izrade inspekcijog dokumenta... Ukoliko su podaci u međuvremenu mijenjani u bazi "
                       "(inspektor)..."),
        page);
    note->setWordWrap(true);
    DVUnos = label(page, QStringLiteral("DVUnos"), QString());
    IDUnos = label(page, QStringLiteral("IDUnos"), QString());
    DEL = label(page, QStringLiteral("DEL"), QString());
    BitBtn7 = button(page, QStringLiteral("BitBtn7"), QStringLiteral("Excel .xls"));
    connect(BitBtn7, &QPushButton::clicked, this, &TInspekcijaForm::BitBtn7Click);
    auto *stored = new QFormLayout;
    stored->addRow(QStringLiteral("Uneseno:"), DVUnos);
    stored->addRow(QStringLiteral("ID:"), IDUnos);
    stored->addRow(QStringLiteral("DEL status:"), DEL);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(inspectorBox);
    layout->addWidget(note);
    layout->addLayout(stored);
    layout->addWidget(BitBtn7, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

// Tag, company and inspector must be set before showModeless, because showing the window runs
// FormShow, which reads all three. -1 for the company or the inspector leaves that choice as the
// constructor made it.
TInspekcijaForm *TInspekcijaForm::OpenNew(QWidget *owner, int companyId, int inspectorId)
{
    auto *window = new TInspekcijaForm(owner);
    setTag(window, -1);
    window->CompanyId = companyId;
    window->InspectorId = inspectorId;
    showModeless(window);
    return window;
}

// The tag has to be there before the window is shown; by it FormShow decides to load instead of
// preparing a new inspection.
TInspekcijaForm *TInspekcijaForm::OpenStored(QWidget *owner, int inspectionId)
{
    auto *window = new TInspekcijaForm(owner);
    setTag(window, inspectionId);
    showModeless(window);
    return window;
}

// A window without a tag counts as a new inspection, just like one tagged -1.
int TInspekcijaForm::InspectionId() const
{
    const QVariant value = property("Tag");
    return value.isValid() ? value.toInt() : -1;
}

// Both row lists are kept beside the combo boxes because an entry's index is also the index of its
// row; gather and NewFineContext depend on that. Inspector rows hold first name, surname, ID, OIB,
// contact and activity in fields 1 to 6. Company rows hold name, ID, OIB, place, address,
// responsible person and kind in fields 1 to 7.
void TInspekcijaForm::SetChoiceLists(const QStringList &inspectors, const QStringList &companies)
{
    m_inspectorRows = inspectors;
    m_companyRows = companies;
    InspektoriList->clear();
    InspektoriList->addItems(inspectors);
    // The logged-on user is looked up by ID. An account that is not among the inspectors, such as
    // the built-in one, selects nobody, and requiredGiven then asks for a choice.
    InspektoriList->setCurrentIndex(IndexOfFieldText(inspectors, QString::number(CurrentSession.LogonUserId), 3));
    TvrtkeList->clear();
    TvrtkeList->addItems(companies);
    selectCompany(-1);
}

void TInspekcijaForm::CompaniesChanged()
{
    // Without a follower of the session lists nobody has reloaded them, so the window does it
    // before reading CompanyList.
    if (!SessionListsFollowed())
        session().LoadSessionLists();
    // The chosen company is remembered by its ID, because its position can differ in the new list.
    // The address fields are left alone, so what was typed or loaded there survives the reload.
    const QString chosen = GetField(m_companyRows.value(TvrtkeList->currentIndex()), 2);
    m_companyRows = session().CompanyList;
    const QSignalBlocker quiet(TvrtkeList);
    TvrtkeList->clear();
    TvrtkeList->addItems(m_companyRows);
    // A chosen company that is no longer in the list ends as no choice, and the inspection cannot
    // be saved until another is picked.
    selectCompany(chosen.isEmpty() ? -1 : IndexOfFieldText(m_companyRows, chosen, 2));
}

void TInspekcijaForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow clears the fields and loads again, so running it on a return from minimized would
    // throw away unsaved edits.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

void TInspekcijaForm::FormShow()
{
    // The order matters: PrepareNew empties the fields, ApplyMode sets tabs and buttons, and only
    // then are stored values or preselections filled in. The captions come after ApplyMode, which
    // sets its own caption on Button2.
    PrepareNew();
    ApplyMode();
    if (InspectionId() != -1) {
        Button2->setText(QStringLiteral("Snimi"));
        Button3->setVisible(true);
        Button1->setText(QStringLiteral("Povratak"));
        LoadInspection(0);
        // The snapshot is taken once everything is filled, so that values put in by the program do
        // not count as the user's edits when the window closes.
        m_loaded = shown();
        return;
    }
    if (CompanyId != -1) {
        const int index = IndexOfFieldText(m_companyRows, QString::number(CompanyId), 2);
        if (index >= 0) {
            TvrtkeList->setCurrentIndex(index);
            // setCurrentIndex does not raise activated, so the address, place, OIB and responsible
            // person are filled by this direct call.
            TvrtkeListSelect(index);
        }
    }
    if (InspectorId != -1) {
        const int index = IndexOfFieldText(m_inspectorRows, QString::number(InspectorId), 3);
        if (index >= 0)
            InspektoriList->setCurrentIndex(index);
    }
    Button2->setText(QStringLiteral("Dodaj"));
    Button1->setText(QStringLiteral("Otkaži"));
    Button3->setVisible(false);
    // Preselected values belong to the starting state: a new window that nobody has touched closes
    // without a question.
    m_loaded = shown();
}

// Runs for a stored inspection too, whose own mark then replaces the suggested one in showRecord.
// If the next mark cannot be read, the error is shown and the field stays empty for the user to
// fill.
void TInspekcijaForm::PrepareNew()
{
    Oznaka->clear();
    DatZahtjeva->setDate(QDate::currentDate());
    ClearFields();
    PageControl1->setCurrentWidget(TabSheet1);
    try {
        Oznaka->setText(inspections::NextMark(*DataModule1));
    } catch (const fb::Error &error) {
        ui::showError(error.message());
    }
}

void TInspekcijaForm::ClearFields()
{
    for (QWidget *page : {TabSheet1, TabSheet3, ObradaSheet, Obrada2Sheet, OstaloSheet}) {
        for (QLineEdit *edit : page->findChildren<QLineEdit *>()) {
            // A QDateEdit contains a line edit of its own, which findChildren also returns.
            // Clearing it would wipe the date text, so it is skipped here and the date is set
            // further down.
            if (!qobject_cast<QDateEdit *>(edit->parentWidget()))
                edit->clear();
        }
        for (QPlainTextEdit *edit : page->findChildren<QPlainTextEdit *>())
            edit->clear();
        // Index 0 is the empty or first entry, and the company list gets it too; selectCompany(-1)
        // at the end takes that choice back.
        for (QComboBox *box : page->findChildren<QComboBox *>())
            box->setCurrentIndex(0);
        for (QDateEdit *edit : page->findChildren<QDateEdit *>())
            edit->setDate(QDate::currentDate());
    }
    // No company is chosen until the user or the opener chooses one.
    selectCompany(-1);
}

// Moves the list and m_companyIndex together. TvrtkeListSelect returns to that index when the user
// refuses a change, so every selection made by code has to go through here or set m_companyIndex
// as well.
void TInspekcijaForm::selectCompany(int index)
{
    TvrtkeList->setCurrentIndex(index);
    m_companyIndex = index;
}

void TInspekcijaForm::TvrtkeListSelect(int index)
{
    if (index < 0)
        return;
    // By now the list already shows the new company. Listed drivers were picked for the old one,
    // so the user confirms first; in a new inspection without drivers there is no question.
    if (!m_drivers.shown().isEmpty()
        && !ui::askYesNo(QStringLiteral("Jeste li sigurni?\r\rVeć su definirani vozači uz ovu inspekciju! Promjena "
                                        "tvrtke može unijeti nered u evidenciju!"))) {
        // Keep the company and its address together.
        selectCompany(m_companyIndex);
        return;
    }
    // The company's current data replaces whatever is in the address fields, including text typed
    // by hand.
    const QString row = m_companyRows.value(index);
    AdrMjesto->setText(GetField(row, 4));
    AdrUlica->setText(GetField(row, 5));
    TvOIB->setText(GetField(row, 3));
    Odgovorni->setText(GetField(row, 6));
    m_companyIndex = index;
}

// Fills the window from a stored record. The row lists must already be set, because inspector and
// company are found in them by ID.
void TInspekcijaForm::showRecord(const inspections::InspectionRecord &r)
{
    Oznaka->setText(r.mark);
    DatZahtjeva->setDate(r.date.isValid() ? r.date : QDate::currentDate());
    Mjesto->setText(r.place);
    Opis->setText(r.description);
    IIme->setText(r.inspectorFirstName);
    IPrezime->setText(r.inspectorSurname);
    IKontakt->setText(r.inspectorContact);
    IOIB->setText(r.inspectorOib);
    IUnosID->setText(QString::number(r.enteredBy));
    IID->setText(QString::number(r.inspectorId));
    Napomena->setPlainText(r.note);
    Izvjesce->setPlainText(r.report);
    Detalji->setPlainText(r.details);
    inspections::Moment startMoment = inspections::MomentOf(r.start);
    // The start always has a date, so its switch is forced on even if the stored moment is empty.
    startMoment.dateOn = true;
    start().setMoment(startMoment);
    end().setMoment(inspections::MomentOf(r.end));
    // A stored kind outside the list, for example a negative one, falls back to the first entry.
    // The place below is handled the same way.
    TipInspekcije->setCurrentIndex(r.kind >= 0 && r.kind < TipInspekcije->count() ? r.kind : 0);
    from().setMoment(inspections::MomentOf(r.from));
    inspections::Moment toMoment = inspections::MomentOf(r.to);
    if (!toMoment.dateOn)
        toMoment.date = DatPoc->date().addDays(-1);
    to().setMoment(toMoment);

    const int inspector = IndexOfFieldText(m_inspectorRows, QString::number(r.inspectorId), 3);
    if (inspector >= 0)
        InspektoriList->setCurrentIndex(inspector);
    else
        ui::showMessage(QStringLiteral("Problem kod učitavanja - nepoznati inspektor?!"));
    const int company = IndexOfFieldText(m_companyRows, QString::number(r.companyId), 2);
    // A company that is gone selects none, so it is not saved under another one.
    selectCompany(company);
    if (company < 0)
        ui::showMessage(QStringLiteral("Problem kod učitavanja - nepoznata tvrtka?!"));
    // Address, place, OIB and responsible person come from the inspection and not from the company
    // row, so an old inspection keeps showing what was written in it even if the company has since
    // changed.
    AdrMjesto->setText(r.companyPlace);
    AdrUlica->setText(r.companyAddress);
    TvOIB->setText(r.companyOib);
    Odgovorni->setText(r.responsible);
    DVUnos->setText(r.inserted.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    IDUnos->setText(QString::number(InspectionId()));
    DEL->setText(QString::number(r.deleted));
    GdjeCombo->setCurrentIndex(r.where >= 0 && r.where < GdjeCombo->count() ? r.where : 0);
}

// Scope 0 loads everything, 100 only the fines, and 1 the record and the drivers without the
// fines. A new inspection has nothing to load. If the record is missing, the drivers and fines on
// the screen stay as they are.
void TInspekcijaForm::LoadInspection(int scope)
{
    const int id = InspectionId();
    if (id == -1)
        return;
    try {
        if (scope != 100) {
            inspections::InspectionRecord record;
            if (!inspections::LoadInspection(*DataModule1, id, record)) {
                ui::showError(QStringLiteral("Inspekcija nije pronađena u evidenciji!"));
                return;
            }
            showRecord(record);
            // The rows from the database replace the list in memory, so driver edits not yet saved
            // are lost. After a change to fines scope 100 is used, which leaves the drivers alone.
            m_drivers.rows = inspections::LoadInspectedDrivers(*DataModule1, id);
            fillDriverList();
        }
        if (scope == 0 || scope == 100)
            ReloadFines();
    } catch (const fb::Error &error) {
        ui::showError(error.message());
    }
}

// Also runs whenever a fine window reports Closed. If reading fails, the previous list and total
// stay on the screen.
void TInspekcijaForm::ReloadFines()
{
    const int id = InspectionId();
    if (id == -1)
        return;
    try {
        m_fines = inspections::LoadFineList(*DataModule1, id);
    } catch (const fb::Error &error) {
        ui::showError(error.message());
        return;
    }
    showFines();
}

// Table row r always shows m_fines.rows.at(r), and the buttons find the fine's ID by that index.
// Turning on sorting in the table would break this link.
void TInspekcijaForm::showFines()
{
    // Emptying the table first deletes the old items and the selection, so the details text is
    // cleared at the end too.
    IKazne->setRowCount(0);
    IKazne->setRowCount(static_cast<int>(m_fines.rows.size()));
    for (int r = 0; r < m_fines.rows.size(); ++r) {
        const inspections::FineListRow &row = m_fines.rows.at(r);
        for (int c = 0; c < inspections::FineColumnCount; ++c) {
            auto *item = new QTableWidgetItem(row.cells.value(c));
            if (c == inspections::FineArticle)
                item->setToolTip(row.articleHint);
            IKazne->setItem(r, c, item);
        }
    }
    KUkupno->setText(m_fines.total);
    DetaljiKazna->clear();
}

// Lists the entries that m_drivers.shown() names by index; m_drivers.rows itself may hold more
// than the table shows.
void TInspekcijaForm::fillDriverList()
{
    const QList<int> shown = m_drivers.shown();
    IVozaci->setRowCount(0);
    IVozaci->setRowCount(static_cast<int>(shown.size()));
    for (int r = 0; r < shown.size(); ++r) {
        const InspectedDriver &d = m_drivers.rows.at(shown.at(r));
        // The number is the count of days since 30 December 1899, with the time as a fraction:
        // noon on 1 January 1900 gives 2.5. An unset moment gives -1.
        const auto value = [](const QDateTime &t) {
            return t.isValid() ? text::formatFloat(QDateTime(QDate(1899, 12, 30), QTime(0, 0)).secsTo(t) / 86400.0)
                               : QStringLiteral("-1");
        };
        const QStringList cells{d.firstName,
                                d.surname,
                                d.oib,
                                d.note,
                                value(d.from),
                                inspections::PeriodText(d.from),
                                value(d.to),
                                inspections::PeriodText(d.to),
                                QString::number(d.kind),
                                inspections::KindText(d.kind),
                                QString::number(d.driverId),
                                QString::number(d.inspectionId),
                                QString::number(d.id),
                                d.op,
                                d.contact};
        for (int c = 0; c < DriverColumnCount; ++c)
            IVozaci->setItem(r, c, new QTableWidgetItem(cells.at(c)));
        // The first cell keeps the index in m_drivers.rows, because the table row can differ from
        // it. If entry 1 of three is not shown, table row 1 carries index 2, and changing or
        // deleting must use that one.
        IVozaci->item(r, 0)->setData(Qt::UserRole, shown.at(r));
    }
}

bool TInspekcijaForm::processing() const { return HelpContext == 1; }

// Fits tabs, buttons and captions to the mode and to whether the inspection is stored. Driver and
// fine tabs appear for a stored inspection but can be edited only in processing mode; the last tab
// needs a stored record. Call it after each change of HelpContext or of the tag that is meant to
// show.
void TInspekcijaForm::ApplyMode()
{
    const bool stored = InspectionId() != -1;
    PageControl1->setTabVisible(PageControl1->indexOf(ObradaSheet), processing() || stored);
    PageControl1->setTabVisible(PageControl1->indexOf(Obrada2Sheet), processing() || stored);
    PageControl1->setTabVisible(PageControl1->indexOf(OstaloSheet), stored);
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6})
        b->setEnabled(processing());
    PageControl1->setTabEnabled(PageControl1->indexOf(ObradaSheet), true);
    PageControl1->setTabEnabled(PageControl1->indexOf(Obrada2Sheet), true);
    // QTabWidget disables the page together with its tab, so in processing mode the basic data and
    // the report cannot be edited.
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet1), !processing());
    PageControl1->setTabEnabled(PageControl1->indexOf(TabSheet3), !processing());
    if (processing()) {
        // Disabling tabs may have moved the current page. A user already on the drivers or the
        // fines stays there; from elsewhere the drivers come up.
        if (PageControl1->currentWidget() != ObradaSheet && PageControl1->currentWidget() != Obrada2Sheet)
            PageControl1->setCurrentWidget(ObradaSheet);
        Button3->setVisible(false);
        Button2->setText(QStringLiteral("U redu"));
        Oznaka->setEnabled(false);
    } else {
        PageControl1->setCurrentWidget(TabSheet1);
        Button3->setVisible(stored);
        Oznaka->setEnabled(true);
        Button2->setText(QStringLiteral("Snimi"));
    }
}

// Copies the fields into the record. With nothing chosen the row is an empty string, so the IDs
// become -1. False means that one of the four moments could not be stored, and the moments after
// it are then left unfilled.
bool TInspekcijaForm::gather(inspections::InspectionRecord &r) const
{
    const QString inspector = m_inspectorRows.value(InspektoriList->currentIndex());
    const QString company = m_companyRows.value(TvrtkeList->currentIndex());
    r.mark = Oznaka->text();
    r.date = DatZahtjeva->date();
    r.place = Mjesto->text();
    r.description = Opis->text();
    r.note = Napomena->toPlainText();
    r.report = Izvjesce->toPlainText();
    r.details = Detalji->toPlainText();
    // The inspector's personal data comes from the row chosen in the list, not from the read-only
    // fields on the last tab, which show the copy loaded from the database.
    r.inspectorFirstName = GetField(inspector, 1);
    r.inspectorSurname = GetField(inspector, 2);
    r.inspectorContact = GetField(inspector, 5);
    r.inspectorOib = GetField(inspector, 4);
    r.inspectorId = fieldNumber(inspector, 3);
    r.companyId = fieldNumber(company, 2);
    r.companyName = GetField(company, 1);
    r.companyAddress = AdrUlica->text();
    r.companyPlace = AdrMjesto->text();
    r.companyOib = TvOIB->text();
    r.responsible = Odgovorni->text();
    r.kind = TipInspekcije->currentIndex();
    r.where = GdjeCombo->currentIndex();
    inspections::Moment startMoment = start().moment();
    startMoment.dateOn = true; // the start is always stored
    return inspections::StoreMoment(startMoment, r.start) && inspections::StoreMoment(end().moment(), r.end)
           && inspections::StoreMoment(from().moment(), r.from) && inspections::StoreMoment(to().moment(), r.to);
}

bool TInspekcijaForm::readable(inspections::InspectionRecord &record)
{
    // Each time is named when it cannot be read; a period that ends before it starts is refused.
    const QString startTime = QStringLiteral("Vrijeme početka inspekcije"),
                  endTime = QStringLiteral("Vrijeme dovršetka inspekcije"), fromTime = QStringLiteral("Vrijeme od"),
                  toTime = QStringLiteral("Vrijeme do"), started = QStringLiteral("Početak inspekcije"),
                  ended = QStringLiteral("Dovršetak inspekcije"), fromName = QStringLiteral("Od"),
                  toName = QStringLiteral("Do");
    ui::FieldCheck check;
    inspectionui::CheckTime(check, startTime, start());
    inspectionui::CheckTime(check, endTime, end());
    inspectionui::CheckTime(check, fromTime, from());
    inspectionui::CheckTime(check, toTime, to());
    // gather runs only if the time checks have passed. It does not say which moment failed, so a
    // failure that still occurs is reported at the start time.
    if (check.ok() && !gather(record))
        check.unreadable(startTime, VriPoc->text(), QStringLiteral("vrijeme (hh:mm)"));
    // A wrong period is reported under the name of its end, so the map below needs entries for
    // both end dates as well as for the four times. A name passed to a check must be the same one
    // used in the map.
    inspectionui::CheckPeriod(check, started, start(), ended, end());
    inspectionui::CheckPeriod(check, fromName, from(), toName, to());
    return !ui::showRefusal(check, {{startTime, VriPoc},
                                    {endTime, VriKraj},
                                    {fromTime, VriOd},
                                    {toTime, VriDo},
                                    {ended, DatKraj},
                                    {toName, DatDo}});
}

// Saves the basic data, not the drivers. It returns false after showing a refusal or an error, and
// its callers then keep the window open with the typed values.
bool TInspekcijaForm::SaveInspection()
{
    inspections::InspectionRecord record;
    if (!readable(record))
        return false;
    const inspections::SaveOutcome outcome =
        inspections::SaveInspection(*DataModule1, InspectionId(), record, CurrentSession.LogonUserId);
    if (!outcome.ok) {
        ui::showError(outcome.message);
        return false;
    }
    // From here on the window belongs to a stored inspection. Without the new tag a second save
    // would add another inspection, and drivers and fines would have no ID to refer to.
    if (InspectionId() == -1 && outcome.id > 0)
        setTag(this, outcome.id);
    // What is shown is now what is stored, so closing after a successful save asks nothing.
    m_loaded = shown();
    return true;
}

// Passes on all of m_drivers.rows and not just the shown ones, so the store also gets the entries
// the table leaves out. It needs a stored inspection, which processing mode provides.
bool TInspekcijaForm::SaveDrivers()
{
    const inspections::SaveOutcome outcome =
        inspections::SaveInspectedDrivers(*DataModule1, InspectionId(), m_drivers.rows);
    if (!outcome.ok)
        ui::showError(outcome.message.isEmpty() ? saveFailed : outcome.message);
    else
        m_loaded = shown();
    return outcome.ok;
}

bool TInspekcijaForm::requiredGiven() const
{
    if (!Oznaka->text().trimmed().isEmpty() && InspektoriList->currentIndex() >= 0 && TvrtkeList->currentIndex() >= 0)
        return true;
    ui::showMessage(QStringLiteral("Niste unijeli neophodne podatke - obavezan je unos oznake i izbor inspektora, "
                                   "te izbor tvrtke!"));
    return false;
}

// The values used to detect unsaved edits. The driver cells are added one by one, so adding,
// changing or removing a driver alters the list. The comparison is by position, so the order of
// values must be the same on each call.
QStringList TInspekcijaForm::shown() const
{
    QStringList values = ui::shownValues(this);
    for (int r = 0; r < IVozaci->rowCount(); ++r)
        for (int c = 0; c < IVozaci->columnCount(); ++c)
            values << (IVozaci->item(r, c) ? IVozaci->item(r, c)->text() : QString());
    return values;
}

void TInspekcijaForm::Button1Click() { close(); }

void TInspekcijaForm::Button2Click()
{
    // The driver buttons are enabled only in processing mode, so this test picks the mode. There
    // the button stores the drivers; otherwise it stores the basic data.
    if (BitBtn1->isEnabled()) {
        if (SaveDrivers())
            close();
        return;
    }
    if (!requiredGiven())
        return;
    // Must be read before saving, since SaveInspection gives a new inspection its ID and the
    // difference would be gone.
    const bool fresh = InspectionId() == -1;
    if (!SaveInspection())
        return;
    if (!fresh) {
        close();
        return;
    }
    if (ui::askYesNo(QStringLiteral("Želite li odmah unijeti detalje - odabrati vozače koje se nadzire i upisivati "
                                    "kazne?\r\rNaknadno to možete učiniti preko popisa inspekcija!")))
        Button3Click();
    else
        close();
}

// Switches to processing mode. The record and drivers are read again first, so the locked basic
// page shows the stored state, including the entry data that a just added inspection did not have
// yet. The snapshot comes last, because the reload changes the shown values.
void TInspekcijaForm::Button3Click()
{
    HelpContext = 1;
    LoadInspection(1);
    ApplyMode();
    m_loaded = shown();
}

// Created at first use, owned by this window and then reused. It still holds the previous driver's
// data, so both callers fill it and clear DVInfo before showing it.
TVozacInspekcijaForm *TInspekcijaForm::DriverDialog()
{
    if (!m_driverDialog)
        m_driverDialog = new TVozacInspekcijaForm(this);
    return m_driverDialog;
}

void TInspekcijaForm::BitBtn1Click()
{
    if (TvrtkeList->currentIndex() < 0) {
        ui::showMessage(QStringLiteral("Niste odabrali tvrtku!"));
        return;
    }
    const QString company = m_companyRows.value(TvrtkeList->currentIndex());
    const int companyId = fieldNumber(company, 2);
    if (companyId == -1)
        return;
    // The drivers are fetched anew for each addition, so the offer follows the company chosen at
    // that moment.
    QStringList offered = CompanyDrivers ? CompanyDrivers(companyId) : QStringList();
    // By surname, as every list of names; the links come in the order they were made.
    SortRowsCroatian(offered, {2, 1});
    const QString chosen = PickDriver ? PickDriver(this,
                                                   QStringLiteral("Odaberite vozača (tvrtka ") + GetField(company, 1)
                                                       + QStringLiteral(") nad kojim provodite inspekciju"),
                                                   offered)
                                      : QString();
    // Driver rows hold first name, surname, ID, OIB and contact in fields 1 to 5. A cancelled
    // choice gives an empty row and so ID -1; both tests end the addition quietly.
    const int driverId = fieldNumber(chosen, 3);
    if (chosen.isEmpty() || driverId <= 0)
        return;
    // A driver may appear only once in an inspection, so a repeated choice is refused before the
    // dialog opens.
    if (m_drivers.contains(driverId)) {
        ui::showMessage(QStringLiteral("Odabrani vozač je već uveden u okviru ove inspekcije!"));
        return;
    }
    InspectedDriver driver;
    driver.driverId = driverId;
    driver.firstName = GetField(chosen, 1);
    driver.surname = GetField(chosen, 2);
    driver.oib = GetField(chosen, 4);
    driver.contact = GetField(chosen, 5);
    // The new driver starts with the inspection's kind, and the dialog also gets the inspection's
    // period; both can be different for the single driver.
    driver.kind = TipInspekcije->currentIndex();
    TVozacInspekcijaForm *dialog = DriverDialog();
    dialog->ShowDriver(driver, from(), to());
    dialog->DVInfo->clear();
    setTag(dialog, -1);
    // The driver is added only if the dialog was confirmed and its fields could be read. Until
    // SaveDrivers runs he exists just in memory.
    if (showModal(dialog) != 1 || !dialog->Read(driver))
        return;
    m_drivers.add(driver);
    fillDriverList();
}

void TInspekcijaForm::BitBtn3Click()
{
    const int row = IVozaci->currentRow();
    // Also called by a double click, which is possible while the button is disabled; outside
    // processing mode it must do nothing.
    if (!BitBtn3->isEnabled() || row < 0)
        return;
    const int index = IVozaci->item(row, 0)->data(Qt::UserRole).toInt();
    // The dialog works on a copy, so cancelling or failing to read the fields leaves the entry in
    // the list unchanged.
    InspectedDriver driver = m_drivers.rows.at(index);
    TVozacInspekcijaForm *dialog = DriverDialog();
    dialog->ShowDriver(driver);
    dialog->DVInfo->clear();
    if (showModal(dialog) != 1 || !dialog->Read(driver))
        return;
    m_drivers.change(index, driver);
    fillDriverList();
}

void TInspekcijaForm::BitBtn2Click()
{
    const int row = IVozaci->currentRow();
    if (row < 0 || !ui::askYesNo(QStringLiteral("Sigurno?")))
        return;
    // Removes the driver in memory only; the database follows when the drivers are saved. Closing
    // without saving keeps him in the inspection.
    m_drivers.remove(IVozaci->item(row, 0)->data(Qt::UserRole).toInt());
    fillDriverList();
}

// Collects what a new fine takes over from this window as it is shown now, edits not yet saved
// included.
TInspekcijaForm::FineContext TInspekcijaForm::NewFineContext() const
{
    FineContext context;
    context.inspectionId = InspectionId();
    context.locationIndex = GdjeCombo->currentIndex();
    context.inspectionDate = DatPoc->date();
    // Each driver becomes one text with name and ID, for example "Surname Firstname||12".
    for (const InspectedDriver &d : m_drivers.rows)
        context.driverRows << d.surname + QLatin1Char(' ') + d.firstName + QStringLiteral("||")
                                  + QString::number(d.driverId);
    for (const QString &row : m_companyRows) {
        const QString kind = GetField(row, 7).trimmed();
        // Of the companies, those of kind 2 or 3 are offered as workshops; the others are left
        // out.
        if (kind == QLatin1String("2") || kind == QLatin1String("3"))
            context.workshopRows << row;
    }
    context.responsiblePerson = Odgovorni->text();
    context.inspectorRows = m_inspectorRows;
    context.inspectorIndex = InspektoriList->currentIndex();
    // The number follows the count of listed fines: with three in the list the new one gets 4.
    context.runningNumber = static_cast<int>(m_fines.rows.size()) + 1;
    return context;
}

// A positive fineId opens that stored fine, and definitionId is then not used. Otherwise a new
// fine is prepared from the definition. The window is remembered in FineWindows, so that this one
// cannot close while it is visible.
QWidget *TInspekcijaForm::OpenFineWindow(int fineId, int definitionId)
{
    auto *window = new TKaznaInspekcijaForm(this);
    FineWindows << window;
    connect(window, &TKaznaInspekcijaForm::Closed, this, [this] { ReloadFines(); });
    // When destroyed is emitted the QPointer to the window is already null, so removing the null
    // entries drops exactly the windows that are gone.
    connect(window, &QObject::destroyed, this, [this] { FineWindows.removeAll(nullptr); });
    if (fineId > 0) {
        window->OpenStored(fineId);
        return window;
    }
    const FineContext context = NewFineContext();
    TKaznaInspekcijaForm::NewFine fine;
    fine.inspectionId = context.inspectionId;
    fine.definitionId = definitionId;
    fine.inspectionDate = context.inspectionDate;
    fine.locationIndex = context.locationIndex;
    fine.driverRows = context.driverRows;
    fine.workshopRows = context.workshopRows;
    fine.responsiblePerson = context.responsiblePerson;
    fine.inspectorRows = context.inspectorRows;
    fine.inspectorIndex = context.inspectorIndex;
    fine.runningNumber = context.runningNumber;
    window->OpenNew(fine);
    return window;
}

void TInspekcijaForm::BitBtn4Click()
{
    // A fine refers to the inspection by ID, so the inspection has to be stored first.
    if (InspectionId() == -1) {
        ui::showMessage(QStringLiteral("Inspekcija nije jos uvedena u evidenciju!"));
        return;
    }
    const int definition = EnsureKazneDefForm()->PickDefinition();
    // A cancelled choice of definition gives no positive ID and opens nothing.
    if (definition > 0)
        OpenFineWindow(-1, definition);
}

void TInspekcijaForm::BitBtn6Click()
{
    const int row = IKazne->currentRow();
    if (!BitBtn6->isEnabled() || row < 0)
        return;
    // A row index outside the list yields an empty fine row, whose ID does not pass the test
    // below.
    const int id = m_fines.rows.value(row).id();
    if (id > 0)
        OpenFineWindow(id, -1);
}

void TInspekcijaForm::BitBtn5Click()
{
    const int row = IKazne->currentRow();
    if (row < 0 || !ui::askYesNo(QStringLiteral("Sigurno?")))
        return;
    const int id = m_fines.rows.value(row).id();
    if (id <= 0)
        return;
    try {
        // Unlike a driver, a fine is removed in the database immediately; closing without saving
        // does not bring it back.
        inspections::RemoveFine(*DataModule1, id);
    } catch (const fb::Error &error) {
        ui::showError(error.message());
        return;
    }
    // Reads only the fines again, so unsaved driver edits in the same window are kept.
    LoadInspection(100);
}

void TInspekcijaForm::IKazneCellClick()
{
    const int row = IKazne->currentRow();
    // ReloadFines replaces m_fines before showFines empties the table. If the selection changes in
    // between, the current row may lie beyond the new, shorter list.
    if (row < 0 || row >= m_fines.rows.size())
        return;
    const QStringList &cells = m_fines.rows.at(row).cells;
    DetaljiKazna->setText(cells.value(inspections::FineNote) + QLatin1Char('\n')
                          + cells.value(inspections::FineLiableText));
}

void TInspekcijaForm::BitBtn7Click() { ExportReport(); }

void TInspekcijaForm::ExportReport()
{
    if (InspectionId() == -1 || !DataModule1)
        return;
    // The form shows what the window shows, saved or not.
    inspections::ShownInspection shown;
    // The export goes through the same checks as a save, so a time that cannot be read or a
    // reversed period stops it with a message, but nothing is stored.
    if (!readable(shown.record))
        return;
    shown.drivers = m_drivers.rows;
    const inspections::ReportResult result = inspections::WriteInspectionReport(
        *DataModule1, InspectionId(), ProgramFolder(), QDateTime::currentDateTime(), &shown);
    if (!result.ok) {
        ui::showError(result.message);
        return;
    }
    // The file is already written at this point. If no program can open it, the message gives its
    // path so the user can find it.
    if (!ui::openUrl(QUrl::fromLocalFile(result.path)))
        ui::showError(QStringLiteral("Obrazac je spremljen u datoteku %1, ali ga nije moguće otvoriti!")
                          .arg(QDir::toNativeSeparators(result.path)));
}

// Every way of closing ends here: the buttons, Escape and the window frame. Visible fine windows
// block the close, because they belong to this window and would go with it, together with anything
// typed in them.
void TInspekcijaForm::closeEvent(QCloseEvent *event)
{
    FineWindows.removeAll(nullptr);
    const bool fineOpen = std::any_of(FineWindows.cbegin(), FineWindows.cend(),
                                      [](const QPointer<QWidget> &w) { return w && w->isVisible(); });
    if (fineOpen) {
        ui::showMessage(QStringLiteral("Otvoreni su prozori vezani uz prekršaje/kazne uz ovaj nadzor (inspekciju)!\r"
                                       "Molimo zatvorite prozore, jer u protivnom nije moguće zatvoriti ovaj prozor!"));
        event->ignore();
        return;
    }
    // Processing mode stores the drivers; the basic data is stored with what it requires.
    const auto save = [this] { return processing() ? SaveDrivers() : requiredGiven() && SaveInspection(); };
    // The question comes only if the window is visible and its values differ from the last
    // snapshot. The save is passed as a function, so it runs only if the user asks for it.
    if (!ui::mayCloseAfterAsking(isVisible() && shown() != m_loaded, save)) {
        event->ignore();
        return;
    }
    // The position is stored only for a close that really happens; refused ones have returned
    // above.
    SaveFormPosition(this);
    event->accept();
}

void TInspekcijaForm::keyPressEvent(QKeyEvent *event)
{
    // QWidget has no Escape handling like a dialog's, so it is added here. close() runs
    // closeEvent, so unsaved edits are still asked about.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
