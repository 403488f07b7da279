/*
 * Builds the window that both analysis generations share and drives a run from the choice of
 * driver to the filled views. SetDriver or showEvent leads to LoadDriver, which clears views, may
 * set the period and may start a run; BitBtn1Click starts one by hand. RunFromWindow takes the
 * options from the check boxes, calls the subclass's RunGeneration, then fills the widgets, with
 * FillGenerationTables adding the subclass's own tables. The result lines, the day list and the
 * tables are linked by day: a double-click in one looks the day up in another. Right
 * double-clicks, the legend and the hint panels go through eventFilter.
 */
#include "analysis/ui/analysisWindow.h"

#include "analysis/core/analysisSettings.h"
#include "analysis/core/analysisViews.h"
#include "analysis/core/resultLines.h"
#include "dayrecords/core/dayChart.h"
#include "dayrecords/ui/dayView.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "platform/ui/windowTeardown.h"
#include "reports/ui/dayListRow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace analysis;

namespace {

// The box of each option key (analysisSettings.h).
QCheckBox *AnalysisWindow::*boxOf(const char *key)
{
    // One table of member pointers serves both readOptions and writeOptions, so a key and its box
    // are paired in a single place. A new option key needs a row here.
    static const std::pair<const char *, QCheckBox * AnalysisWindow::*> boxes[] = {
        {"InfoShow", &AnalysisWindow::InfoShow},
        {"SpremnostOdmor", &AnalysisWindow::SpremnostOdmorUvijek},
        {"SpremnostOdmor2", &AnalysisWindow::SpremnostOdmorPosada},
        {"SpremnostOdmor3", &AnalysisWindow::SpremnostOdmorSuvozac},
        {"SCPGroup", &AnalysisWindow::SCPGroup},
        {"AktOnly", &AnalysisWindow::CheckBox1},
        {"KorektSljedeci", &AnalysisWindow::korektSljedeci},
        {"KorektObracun2013", &AnalysisWindow::KorektObracunskiDan2013},
        {"Prekidi2013", &AnalysisWindow::Prekidi2013},
        {"ExcludeOUT", &AnalysisWindow::ExcludeOUT},
        {"RVSpremnostNe", &AnalysisWindow::RVSpremnostNe},
        {"RVOstaloNe", &AnalysisWindow::RVOstaloNe},
        {"RVDirekt", &AnalysisWindow::RVDirekt},
    };
    // Compared by content, because equal literals in different source files need not share an
    // address.
    for (const auto &[name, box] : boxes)
        if (qstrcmp(name, key) == 0)
            return box;
    // Tells the compiler that the loop has found the key, so each key that readOptions or
    // writeOptions passes must have a row above; a miss is undefined behaviour in a release build.
    Q_UNREACHABLE();
}

// Drops the time of day carried in the fraction, so 42005.25 and 42005.75 give the same date.
QDate dateOf(double day) { return text::dateOfDay(int(day)); }

double dayOf(const QDateEdit *edit) { return text::dayNumber(edit->date()); }

// Without wrapping, each line of the text stays on one row and long lines scroll sideways.
QPlainTextEdit *traceEdit(QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

} // namespace

// The order matters: buildLayout creates the check boxes and date edits that readOptions and the
// two setDate calls then use. The dates start 28 days apart, so the period spans 29 dates with
// both ends counted: on 29 January it starts on 1 January.
AnalysisWindow::AnalysisWindow(Generation generation, const QString &caption, const QString &name, QWidget *parent)
    : QWidget(parent, Qt::Window), State(generation)
{
    setObjectName(name);
    buildLayout(caption);
    readOptions();
    Dani1->setDate(QDate::currentDate().addDays(-28));
    Dani2->setDate(QDate::currentDate());
}

// The options are saved while the boxes still exist, since writeOptions reads them directly; the
// children are detached last.
AnalysisWindow::~AnalysisWindow()
{
    SaveFormPosition(this);
    writeOptions();
    ui::detachChildren(this);
}

// Sets the boxes from the stored form settings. setChecked emits no clicked signal, so loading the
// options does not set off ComboBox1Select, which is connected to clicked.
void AnalysisWindow::readOptions()
{
    const bool y2015 = generation() == Generation::Y2015;
    for (const WindowOptionKey &option : WindowOptionKeys()) {
        // In the first generation the boxes of the 2015 options keep their initial unchecked
        // state.
        if (option.y2015Only && !y2015)
            continue;
        // A result of -1 is taken as nothing stored, and the option's own default applies; a
        // stored 0 means unchecked and other values checked.
        const int stored = ReadFormSetting(this, QString::fromLatin1(option.key));
        (this->*boxOf(option.key))->setChecked(stored == -1 ? option.checkedWhenNew : stored != 0);
    }
    // The newest rules always start on.
    KorektObracunskiDan2013->setChecked(true);
    Prekidi2013->setChecked(true);
}

// Mirror of readOptions with the same skip, so the first generation does not write keys for
// options it does not show.
void AnalysisWindow::writeOptions()
{
    const bool y2015 = generation() == Generation::Y2015;
    for (const WindowOptionKey &option : WindowOptionKeys()) {
        if (option.y2015Only && !y2015)
            continue;
        WriteFormSetting(this, QString::fromLatin1(option.key), (this->*boxOf(option.key))->isChecked() ? 1 : 0);
    }
}

// Starts from the program settings and lets this window's boxes override their share of them, so a
// run uses the boxes as they stand at its start. CheckBox1 is not passed on.
AnalysisOptions AnalysisWindow::RunOptions() const
{
    AnalysisOptions options = AnalysisOptionsFrom(CurrentSettings());
    options.InfoShow = InfoShow->isChecked();
    options.SpremnostOdmorUvijek = SpremnostOdmorUvijek->isChecked();
    options.SpremnostOdmorPosada = SpremnostOdmorPosada->isChecked();
    options.SpremnostOdmorSuvozac = SpremnostOdmorSuvozac->isChecked();
    options.SCPGroup = SCPGroup->isChecked();
    options.korektSljedeci = korektSljedeci->isChecked();
    options.KorektObracunskiDan2013 = KorektObracunskiDan2013->isChecked();
    options.Prekidi2013 = Prekidi2013->isChecked();
    // These four boxes are hidden in the first generation, so their options are forced off there,
    // whatever the state of the box.
    const bool y2015 = generation() == Generation::Y2015;
    options.ExcludeOUT = y2015 && ExcludeOUT->isChecked();
    options.RVSpremnostNe = y2015 && RVSpremnostNe->isChecked();
    options.RVOstaloNe = y2015 && RVOstaloNe->isChecked();
    options.RVDirekt = y2015 && RVDirekt->isChecked();
    return options;
}

void AnalysisWindow::buildLayout(const QString &caption)
{
    setWindowTitle(caption);
    resize(1100, 720);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildTopPanel());
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    TabGraphic = buildGraphicTab();
    TabTables = buildTablesTab();
    TabResults = buildResultsTab();
    TabDaily = buildDailyTab();
    TabWeekly = buildWeeklyTab();
    TabTrace = buildTraceTab();
    TabSettings = buildSettingsTab();
    PageControl3->addTab(TabGraphic, QStringLiteral("Grafički pregled"));
    PageControl3->addTab(TabTables, QStringLiteral("Tablični pregled"));
    PageControl3->addTab(TabResults, QStringLiteral("Prekršaji"));
    PageControl3->addTab(TabDaily, QStringLiteral("Dnevna analiza"));
    PageControl3->addTab(TabWeekly, QStringLiteral("Tjedna analiza"));
    PageControl3->addTab(TabTrace, QStringLiteral("Praćenje"));
    PageControl3->addTab(TabSettings, QStringLiteral("Postavke"));
    // Built like the other tabs but kept out of sight; ShowHiddenTabs reveals it on Alt+F11.
    PageControl3->setTabVisible(PageControl3->indexOf(TabTrace), false);
    layout->addWidget(PageControl3, 1);
    buildProgressPanel();

    auto *hidden = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F11), this);
    // The keys work while the focus is in this window or one of its child widgets, and not in
    // other windows of the program.
    hidden->setContext(Qt::WidgetWithChildrenShortcut);
    connect(hidden, &QShortcut::activated, this, &AnalysisWindow::ShowHiddenTabs);
}

QWidget *AnalysisWindow::buildTopPanel()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("Djelatnik/vozač:"), panel));
    VIme = new QLabel(panel);
    QFont bold = VIme->font();
    bold.setBold(true);
    VIme->setFont(bold);
    VIme->setMinimumWidth(220);
    row->addWidget(VIme);
    row->addSpacing(16);
    Label2 = new QLabel(QStringLiteral("Datumi od - do:"), panel);
    Label2->setToolTip(QStringLiteral("Postavi početni i završni datum prema cjelokupnoj evidenciji"));
    // QLabel has no double-click signal, so eventFilter watches the label and calls
    // Label2DblClick.
    Label2->installEventFilter(this);
    row->addWidget(Label2);
    Dani1 = new QDateEdit(panel);
    Dani2 = new QDateEdit(panel);
    for (QDateEdit *edit : {Dani1, Dani2}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        row->addWidget(edit);
    }
    // The filter picks up Enter in the first date to run the analysis at once; editingFinished
    // covers leaving the field in other ways.
    Dani1->installEventFilter(this);
    connect(Dani1, &QDateEdit::editingFinished, this, &AnalysisWindow::Dani1Exit);
    BitBtn1 = new QPushButton(QStringLiteral("Obnovi"), panel);
    BitBtn2 = new QPushButton(QStringLiteral("Ispiši"), panel);
    connect(BitBtn1, &QPushButton::clicked, this, &AnalysisWindow::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &AnalysisWindow::BitBtn2Click);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    row->addStretch(1);
    if (generation() == Generation::Y2015) {
        auto *law = new QLabel(QStringLiteral("RH Zakon NN 75/13\nEU 561/2006"), panel);
        law->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(law);
    }
    return panel;
}

QWidget *AnalysisWindow::buildGraphicTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *top = new QHBoxLayout;
    ComboBox1 = new QComboBox(tab);
    ComboBox1->addItems({QStringLiteral("Originalni podaci o aktivnostima"), QStringLiteral("Prilagođeni podaci")});
    // Adapted data is the default. The activated signal comes only from a user's choice, so
    // setting the index in code starts no rebuild.
    ComboBox1->setCurrentIndex(1);
    connect(ComboBox1, &QComboBox::activated, this, &AnalysisWindow::ComboBox1Select);
    top->addWidget(ComboBox1);
    Counter = new QLabel(tab);
    Counter->setMinimumWidth(60);
    top->addWidget(Counter);
    top->addStretch(1);
    layout->addLayout(top);
    Dani = new QListWidget(tab);
    Dani->setObjectName(QStringLiteral("Dani"));
    Dani->setUniformItemSizes(true);
    // Without tracking, move events arrive only while a button is held, and Counter would not
    // follow the mouse.
    Dani->setMouseTracking(true);
    // An item view receives its mouse events on the viewport, so the filter has to sit there and
    // not on the list.
    Dani->viewport()->installEventFilter(this);
    connect(Dani, &QListWidget::itemDoubleClicked, this, [this] { DaniDblClick(); });
    layout->addWidget(Dani, 1);
    PB = new QWidget(tab);
    PB->setFixedHeight(30);
    // PB is a plain widget; eventFilter draws the legend on its Paint events.
    PB->installEventFilter(this);
    layout->addWidget(PB);
    return tab;
}

// The tab has no layout: tables, titles and hint panels lie directly on it and placeTables
// positions them. The filter installed on the tab itself reports its resizes, so that they can be
// placed again.
QWidget *AnalysisWindow::buildTablesTab()
{
    auto *tab = new QWidget(this);
    const bool y2015 = generation() == Generation::Y2015;
    orgTitle = new QLabel(QStringLiteral("Originalni podaci:"), tab);
    obrTitle =
        new QLabel(y2015 ? QStringLiteral("Prilagođeni podaci:") : QStringLiteral("Prilagođeni/obrađeni podaci:"), tab);
    orgTablica = new QTableWidget(tab);
    obrTablica = new QTableWidget(tab);
    orgTablica->setObjectName(QStringLiteral("orgTablica"));
    obrTablica->setObjectName(QStringLiteral("obrTablica"));
    HintPanel0 = new QFrame(tab);
    hintPanel = new QFrame(tab);
    HintLabel0 = new QLabel(HintPanel0);
    hintLabel = new QLabel(hintPanel);
    for (QFrame *panel : {HintPanel0, hintPanel}) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
        panel->setPalette(p);
        auto *inner = new QVBoxLayout(panel);
        inner->setContentsMargins(4, 2, 4, 2);
        panel->hide();
        panel->installEventFilter(this);
    }
    HintPanel0->layout()->addWidget(HintLabel0);
    hintPanel->layout()->addWidget(hintLabel);
    // Panel and label are both watched, so a double-click hides the hint wherever it lands on it.
    HintLabel0->installEventFilter(this);
    hintLabel->installEventFilter(this);
    for (QTableWidget *grid : {orgTablica, obrTablica}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Several rows can be marked only in the 2015 generation, where the selection feeds
        // ShowMarkedTotals.
        grid->setSelectionMode(y2015 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->verticalHeader()->hide();
    }
    connect(orgTablica, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { orgTablicaDblClick(row); });
    connect(obrTablica, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { obrTablicaDblClick(row); });
    if (y2015) {
        connect(orgTablica, &QTableWidget::itemSelectionChanged, this, [this] { ShowMarkedTotals(orgTablica); });
        connect(obrTablica, &QTableWidget::itemSelectionChanged, this, [this] { ShowMarkedTotals(obrTablica); });
        for (QTableWidget *grid : {orgTablica, obrTablica}) {
            grid->setContextMenuPolicy(Qt::ActionsContextMenu);
            auto *mark = new QAction(QStringLiteral("Označi sve u istom danu"), grid);
            mark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
            // Both tables use the same keys. A widget shortcut fires only in the table that has
            // the focus, which keeps the two from being ambiguous.
            mark->setShortcutContext(Qt::WidgetShortcut);
            connect(mark, &QAction::triggered, this, [this, grid] { MarkSameDay(grid); });
            auto *clear = new QAction(QStringLiteral("Ukloni sve oznake"), grid);
            // Takes Ctrl+A for clearing the marks, in place of a table's usual select-all.
            clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
            clear->setShortcutContext(Qt::WidgetShortcut);
            connect(clear, &QAction::triggered, this, [this, grid] { ClearMarks(grid); });
            grid->addAction(mark);
            grid->addAction(clear);
        }
    }
    tab->installEventFilter(this);
    return tab;
}

QWidget *AnalysisWindow::buildResultsTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *split = new QSplitter(Qt::Vertical, tab);
    analizaBox = new QListWidget(split);
    analizaBox->setObjectName(QStringLiteral("analizaBox"));
    analizaBox->setUniformItemSizes(true);
    // Needed for the right double-click; the left one arrives through itemDoubleClicked below.
    analizaBox->viewport()->installEventFilter(this);
    connect(analizaBox, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { analizaBoxDblClick(analizaBox->row(item)); });
    auto *log = new QWidget(split);
    auto *logLayout = new QVBoxLayout(log);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(new QLabel(QStringLiteral("Tijek obrade"), log));
    obradaBox = new QListWidget(log);
    obradaBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Copies the whole log, as a double-click on it does, whichever line is selected.
    auto *copy = new QAction(QStringLiteral("Kopiraj u međuspremnik"), obradaBox);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &AnalysisWindow::obradaBoxDblClick);
    obradaBox->addAction(copy);
    connect(obradaBox, &QListWidget::itemDoubleClicked, this, &AnalysisWindow::obradaBoxDblClick);
    logLayout->addWidget(obradaBox);
    split->addWidget(analizaBox);
    split->addWidget(log);
    // When the tab grows, the results take four parts of the extra height and the log one.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    layout->addWidget(split);
    return tab;
}

// All five tables are created for both generations, so their pointers are valid in either. Of
// dnTablica and nocTablica only one becomes tab 0, nocTablica in 2015 and dnTablica in the first
// generation; the other stays a hidden child of the tab.
QWidget *AnalysisWindow::buildDailyTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    DailyTabs = new QTabWidget(tab);
    const bool y2015 = generation() == Generation::Y2015;
    const auto grid = [tab](const char *name) {
        auto *g = new QTableWidget(tab);
        g->setObjectName(QString::fromLatin1(name));
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->setDefaultSectionSize(20);
        return g;
    };
    dnTablica = grid("dnTablica");
    nocTablica = grid("nocTablica");
    obTablica2 = grid("obTablica2");
    obTablica = grid("obTablica");
    ob24 = grid("ob24");
    if (y2015) {
        dnTablica->hide();
        DailyTabs->addTab(nocTablica, QStringLiteral("Prema datumu (radno vrijeme)"));
        DailyTabs->addTab(obTablica2, QStringLiteral("Obračunski dani (radne aktivnosti vozača)"));
    } else {
        nocTablica->hide();
        DailyTabs->addTab(dnTablica, QStringLiteral("Prema datumu"));
        DailyTabs->addTab(obTablica2, QStringLiteral("Obračunski dani v2"));
    }
    DailyTabs->addTab(obTablica, QStringLiteral("Obračunski dani (kontinuirano)"));
    DailyTabs->addTab(ob24, QStringLiteral("Obračunski dani >24h"));
    // Tab 0 starts visible only in 2015; in the first generation ShowHiddenTabs reveals it,
    // together with obTablica. ob24 stays hidden even then.
    DailyTabs->setTabVisible(0, !y2015 ? false : true);
    DailyTabs->setTabVisible(DailyTabs->indexOf(obTablica), false);
    DailyTabs->setTabVisible(DailyTabs->indexOf(ob24), false);
    DailyTabs->setCurrentWidget(obTablica2);
    connect(obTablica2, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { obTablica2DblClick(row); });
    layout->addWidget(DailyTabs);
    return tab;
}

QWidget *AnalysisWindow::buildWeeklyTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QHBoxLayout(tab);
    TjObracun = traceEdit(tab);
    PerfInfo = traceEdit(tab);
    layout->addWidget(TjObracun, 3);
    layout->addWidget(PerfInfo, 1);
    // Created in both generations, since RunFromWindow fills it without asking which one is
    // running; only 2015 shows it.
    PerfInfo->setVisible(generation() == Generation::Y2015);
    return tab;
}

// Plain text left behind by a run, side by side. RunFromWindow fills tmpDnevna, while TjPregled,
// test1 and test2 are filled by TAnalizaForm in FillGenerationTables.
QWidget *AnalysisWindow::buildTraceTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QHBoxLayout(tab);
    tmpDnevna = traceEdit(tab);
    TjPregled = traceEdit(tab);
    test1 = traceEdit(tab);
    test2 = traceEdit(tab);
    test3 = traceEdit(tab);
    for (QPlainTextEdit *edit : {tmpDnevna, TjPregled, test1, test2, test3})
        layout->addWidget(edit);
    return tab;
}

QWidget *AnalysisWindow::buildSettingsTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    // Puts each new box at the end of the layout, so the boxes appear in the order of the calls.
    const auto box = [tab, layout](const QString &caption) {
        auto *b = new QCheckBox(caption, tab);
        layout->addWidget(b);
        return b;
    };
    InfoShow = box(QStringLiteral("Ne prikazuj obavijesti"));
    SpremnostOdmorUvijek = box(QStringLiteral("Uvijek obrađuj spremnost kao odmor"));
    SpremnostOdmorPosada = box(QStringLiteral("Spremnost kao odmor samo kod posade"));
    SpremnostOdmorSuvozac = box(QStringLiteral("Spremnost kao odmor samo za suvozača"));
    SCPGroup =
        box(QStringLiteral("Zanemari SCP status (grupira prema aktivnostima neovisno o statusu samostalno i sl.)"));
    CheckBox1 = box(QStringLiteral("samo datumi s aktivnostima"));
    korektSljedeci =
        box(QStringLiteral("Korigiraj dnevne odmore (v2+) - uzmi u obzir nastavak odmora po isteku obračunskog dana"));
    // These two boxes share a frame with the note because readOptions checks them whenever a
    // window is created, whatever was stored.
    auto *fixedPanel = new QFrame(tab);
    fixedPanel->setFrameShape(QFrame::StyledPanel);
    auto *fixed = new QHBoxLayout(fixedPanel);
    auto *fixedBoxes = new QVBoxLayout;
    KorektObracunskiDan2013 =
        new QCheckBox(QStringLiteral("Obračunski dan započinje nakon 11 sati odmora (v3 )"), fixedPanel);
    Prekidi2013 = new QCheckBox(QStringLiteral("Prekidi vožnje - kontrola rasporeda 15+30 (2013)"), fixedPanel);
    fixedBoxes->addWidget(KorektObracunskiDan2013);
    fixedBoxes->addWidget(Prekidi2013);
    fixed->addLayout(fixedBoxes);
    auto *note = new QLabel(
        QStringLiteral("Ove dvije postavke nije moguće snimati - uvijek se inicijalno koriste (najnoviji algoritmi)"),
        fixedPanel);
    note->setWordWrap(true);
    fixed->addWidget(note, 1);
    layout->addWidget(fixedPanel);
    ExcludeOUT = box(QStringLiteral("ne uključuj \"OUT\" aktivnosti u analizu"));
    RVSpremnostNe = box(QStringLiteral("Ne uključuj spremnost u radno vrijeme"));
    RVOstaloNe = box(QStringLiteral("Ne uključuj ostali rad u radno vrijeme"));
    RVDirekt = box(QStringLiteral("Radno vrijeme (noćni rad kontrola) = razlika završno i početno"));
    layout->addStretch(1);
    const bool y2015 = generation() == Generation::Y2015;
    // Hidden and not left out, so that each pointer is valid in both generations.
    for (QCheckBox *b : {ExcludeOUT, RVSpremnostNe, RVOstaloNe, RVDirekt})
        b->setVisible(y2015);
    CheckBox1->setVisible(!y2015);
    // A changed option takes effect at the next run; the click only rebuilds the day list.
    for (QCheckBox *b : {CheckBox1, InfoShow, SpremnostOdmorUvijek, SpremnostOdmorPosada, SpremnostOdmorSuvozac,
                         korektSljedeci, KorektObracunskiDan2013, Prekidi2013})
        connect(b, &QCheckBox::clicked, this, &AnalysisWindow::ComboBox1Select);
    // SCPGroup and the three RV boxes have no such connection: a click on them leaves the views
    // alone until the next run.
    if (y2015)
        connect(ExcludeOUT, &QCheckBox::clicked, this, &AnalysisWindow::ComboBox1Select);
    return tab;
}

// The panel is a child of the window but in no layout, so it floats over the tabs. RunFromWindow
// centres, shows and hides it.
void AnalysisWindow::buildProgressPanel()
{
    ObradaPanel = new QFrame(this);
    ObradaPanel->setFrameShape(QFrame::Box);
    ObradaPanel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(ObradaPanel);
    auto *caption = new QLabel(QStringLiteral("Obrada u tijeku"), ObradaPanel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    PB1 = new QProgressBar(ObradaPanel);
    PB2 = new QProgressBar(ObradaPanel);
    layout->addWidget(PB1);
    layout->addWidget(PB2);
    ObradaPanel->resize(360, 110);
    ObradaPanel->hide();
}

// Loads at once only when the window is visible and the driver differs. A hidden window just notes
// the id and loads in showEvent, so one opening costs one load. The same driver on a visible
// window keeps its results.
void AnalysisWindow::SetDriver(int driverId)
{
    const bool changed = driverId != DriverId;
    DriverId = driverId;
    if (changed && isVisible())
        LoadDriver();
}

void AnalysisWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimized window also brings a show event; a reload then would clear the results
    // the user had left open.
    if (!ui::restoredFromMinimized(event))
        LoadDriver();
}

// Empties views and looks up the driver's name. With Prekrsaji_AnalizaDateCheck on, it also sets
// the period from the driver's records and runs the analysis at once; with it off, no run starts
// until the user asks for one.
void AnalysisWindow::LoadDriver()
{
    ClearViews();
    Counter->clear();
    if (DriverId == -1)
        VIme->clear();
    const AnalysisSource source{DataModule1->DB, DataModule1->Read};
    VIme->setText(LoadDriverFacts(source, DriverId).name);
    if (CurrentSettings().flag(settings::Setting::Prekrsaji_AnalizaDateCheck)) {
        // A driver without day rows keeps the chosen period.
        const std::optional<RecordRange> range = LoadRecordRange(source, DriverId);
        // Zero marks a driver without records; Label2DblClick tests for it before it uses the two
        // dates.
        FirstRecordDate = range ? range->first : 0;
        LastRecordDate = range ? range->last : 0;
        if (range) {
            // The period ends at the last recorded day and not today: a last record on 29 March
            // gives 1 March to 29 March.
            Dani1->setDate(dateOf(LastRecordDate - 28));
            Dani2->setDate(dateOf(LastRecordDate));
        }
        // Runs even when no records were found, then over the period already chosen.
        BitBtn1Click();
    }
}

void AnalysisWindow::ClearViews()
{
    Dani->clear();
    // Setting the row count to zero removes the rows but keeps the columns and their captions.
    for (QTableWidget *grid : {orgTablica, obrTablica, obTablica, ob24})
        grid->setRowCount(0);
    analizaBox->clear();
    obradaBox->clear();
    if (isVisible())
        PageControl3->setCurrentWidget(TabResults);
}

// A start on the first of a month moves the end to the last day of that month: 1 February gives 28
// February, or 29 in a leap year. Any other start day leaves the end as it is.
void AnalysisWindow::Dani1Exit()
{
    const QDate d = Dani1->date();
    if (d.day() == 1)
        Dani2->setDate(QDate(d.year(), d.month(), d.daysInMonth()));
}

// Stretches the period over all the driver's records, from first to last, without starting a run.
void AnalysisWindow::Label2DblClick()
{
    // Nothing found at the last show: the chosen period stays.
    if (FirstRecordDate <= 0 || LastRecordDate <= 0)
        return;
    Dani1->setDate(dateOf(FirstRecordDate));
    Dani2->setDate(dateOf(LastRecordDate));
}

// Refuses a period that ends before it begins; equal dates pass and give a run over one day.
void AnalysisWindow::BitBtn1Click()
{
    if (Dani2->date() < Dani1->date()) {
        ui::showMessage(QStringLiteral("Pogrešno definirani datumi!"));
        return;
    }
    RunFromWindow();
    if (isVisible())
        PageControl3->setCurrentWidget(TabResults);
}

// Runs the analysis as a direct call and then moves the results into the widgets. The order is
// fixed: the fill steps read what RunGeneration has left in State, in output and in the subclass's
// lists.
void AnalysisWindow::RunFromWindow()
{
    ObradaPanel->move((width() - ObradaPanel->width()) / 2, (height() - ObradaPanel->height()) / 2);
    PB1->setRange(0, 3);
    // A range of 0 to 0 turns the bar into a busy indicator without a percentage.
    PB2->setRange(0, 0);
    PB1->setValue(0);
    ObradaPanel->show();
    ObradaPanel->raise();
    // repaint draws at once. update would only queue the drawing for the event loop, and this
    // method does not return there before the run is over.
    ObradaPanel->repaint();
    QStringList output;
    const double d1 = dayOf(Dani1);
    const double d2 = dayOf(Dani2);
    // The panel must not stay over the window when a run fails. The exception then goes on to the
    // caller, and the views keep what they showed, since filling starts only below.
    try {
        RunGeneration(RunOptions(), d1, d2, output);
    } catch (...) {
        ObradaPanel->hide();
        throw;
    }
    PB1->setValue(1);
    fillResultList(output);
    fillIntervalTables();
    PB1->setValue(2);
    FillGenerationTables();
    BuildDayList();
    obradaBox->clear();
    obradaBox->addItems(State.obradaBox);
    FillText(tmpDnevna, State.tmpDnevna);
    FillText(TjObracun, State.TjObracun);
    FillText(PerfInfo, State.PerfInfo);
    FillText(test3, State.test3);
    PB1->setValue(3);
    ObradaPanel->hide();
}

// Printing follows the tab in view: the results tab gives the infringement report, and any other
// goes to PrintActiveTab.
void AnalysisWindow::BitBtn2Click()
{
    if (PageControl3->currentWidget() == TabResults)
        PrintInfringementReport();
    else
        PrintActiveTab();
}

// Goes from a result line to its day in the day list. Header lines are skipped before a day is
// read from them. The day is cut to a whole number because the list rows store whole day numbers.
void AnalysisWindow::analizaBoxDblClick(int row)
{
    if (row < 0 || row >= analizaBox->count())
        return;
    const QString line = analizaBox->item(row)->text();
    if (IsHeaderLine(line))
        return;
    ShowDayInList(int(ReadResultLine(line).day));
}

// The right button leads to the table of adapted data instead of the day list. The row is looked
// up by its date as text, such as 05.03.2015. with the closing dot, so this format has to match
// the one in the table.
void AnalysisWindow::analizaBoxRightDblClick(int row)
{
    if (row < 0 || row >= analizaBox->count())
        return;
    const QString line = analizaBox->item(row)->text();
    if (IsHeaderLine(line))
        return;
    const int found = rowOfDate(obrTablica, dateOf(ReadResultLine(line).day).toString(QStringLiteral("dd.MM.yyyy.")));
    // Without a row for that date, the selection and the current tab stay as they are.
    if (found < 0)
        return;
    obrTablica->selectRow(found);
    PageControl3->setCurrentWidget(TabTables);
}

// Finds the day by the number stored under UserRole in each row, not by the row's text. The tab
// changes only on a hit, so a day missing from the list leaves the user in place.
bool AnalysisWindow::ShowDayInList(int day)
{
    for (int i = 0; i < Dani->count(); ++i) {
        if (Dani->item(i)->data(Qt::UserRole).toInt() == day) {
            Dani->setCurrentRow(i);
            Dani->scrollToItem(Dani->item(i));
            PageControl3->setCurrentWidget(TabGraphic);
            return true;
        }
    }
    return false;
}

void AnalysisWindow::obradaBoxDblClick()
{
    QStringList lines;
    for (int i = 0; i < obradaBox->count(); ++i)
        lines.append(obradaBox->item(i)->text());
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// Rebuilds the day list and puts the same day back at the same height on the screen, taking the
// scroll bar's value as a count of rows. With the day in row 12 and the view scrolled to 10,
// fromTop is 2; if the day comes back in row 7, the view scrolls to 5. A day no longer in the list
// is not selected.
void AnalysisWindow::ComboBox1Select()
{
    // Both values are read before the rebuild changes the rows. With no current row, the start of
    // the period stands in, and a distance of 0 puts that day at the top.
    const int day = Dani->currentItem() ? Dani->currentItem()->data(Qt::UserRole).toInt() : int(dayOf(Dani1));
    const int fromTop = Dani->currentRow() >= 0 ? Dani->currentRow() - Dani->verticalScrollBar()->value() : 0;
    BuildDayList();
    for (int i = 0; i < Dani->count(); ++i) {
        if (Dani->item(i)->data(Qt::UserRole).toInt() != day)
            continue;
        Dani->setCurrentRow(i);
        // Near the start of the list there may be too few rows above the day: row 1 with fromTop 2
        // would ask for position -1.
        if (i >= fromTop)
            Dani->verticalScrollBar()->setValue(i - fromTop);
        break;
    }
}

void AnalysisWindow::DaniDblClick()
{
    QListWidgetItem *item = Dani->currentItem();
    if (!item || DriverId == -1)
        return;
    auto *view = new TDayForm(this);
    view->setAttribute(Qt::WA_DeleteOnClose, true);
    view->SetDay(DriverId, item->data(Qt::UserRole).toInt());
    LastDayView = view;
    // The view deletes itself on closing, which would leave LastDayView dangling. The comparison
    // matters with two views open: closing the older one must leave LastDayView on the newer. Only
    // the address is compared, as the object is already being destroyed at this point.
    connect(view, &QObject::destroyed, this, [this, view] {
        if (LastDayView == view)
            LastDayView = nullptr;
    });
    view->show();
}

// Leads to the table of original data, whereas a right double-click on a result line leads to the
// adapted data.
void AnalysisWindow::DaniRightDblClick(int row)
{
    if (row < 0 || row >= Dani->count())
        return;
    const int found = rowOfDate(
        orgTablica, dateOf(Dani->item(row)->data(Qt::UserRole).toInt()).toString(QStringLiteral("dd.MM.yyyy.")));
    if (found < 0)
        return;
    orgTablica->selectRow(found);
    PageControl3->setCurrentWidget(TabTables);
}

// The point is in viewport coordinates, as eventFilter delivers it.
void AnalysisWindow::DaniMouseMove(QPoint at)
{
    Counter->setText(DayListTimeAt(*Dani, at, DayChartScale{ChartLeft, ChartScale, ChartLength}));
}

void AnalysisWindow::obTablica2DblClick(int row)
{
    // A hidden column still gives its cells, so this also works where TAnalizaForm hides column
    // 15. A row without a cell there is ignored.
    const QTableWidgetItem *cell = obTablica2->item(row, 15);
    if (!cell)
        return;
    // Ten characters are the length of dd.MM.yyyy, so anything after the date is cut off:
    // 05.03.2015. 06:00 gives 5 March 2015. Text that is no date gives an invalid QDate, and the
    // click does nothing.
    const QDate date = QDate::fromString(cell->text().left(10), QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
        ShowDayInList(text::dayNumber(date));
}

// Works one way: a second press does not hide the tabs again. In 2015 tab 0 is visible from the
// start, so only the trace tab and obTablica appear.
void AnalysisWindow::ShowHiddenTabs()
{
    PageControl3->setTabVisible(PageControl3->indexOf(TabTrace), true);
    DailyTabs->setTabVisible(0, true);
    DailyTabs->setTabVisible(DailyTabs->indexOf(obTablica), true);
}

void AnalysisWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTables();
    // Keeps the panel centred sideways. Its vertical place is kept once it has one; a panel still
    // at the top edge, as before the first run, goes to a third of the window's height.
    ObradaPanel->move((width() - ObradaPanel->width()) / 2, ObradaPanel->y() > 0 ? ObradaPanel->y() : height() / 3);
}

// Gives each table one half of the tab with a margin of 10 on either side. In a tab 1000 wide,
// half is 500: the left table starts at 10, the right one at 510, and both are 480 wide, with 20
// between them. The height does not fall below 50 in this first step, however low the tab.
void AnalysisWindow::placeTables()
{
    const int half = TabTables->width() / 2;
    const int gridTop = 28;
    const int gridHeight = std::max(50, TabTables->height() - gridTop - 6);
    orgTablica->setGeometry(10, gridTop, half - 20, gridHeight);
    obrTablica->setGeometry(half + 10, gridTop, half - 20, gridHeight);
    orgTitle->move(15, 6);
    obrTitle->move(half + 15, 6);
    orgTitle->adjustSize();
    obrTitle->adjustSize();
    // Runs after the tables are placed, since the hint ends at its table's right edge. With half
    // at 500 the left hint starts at 15 + 120 = 135, the table's edge is at 489, and the hint is
    // 354 wide.
    const auto placeHint = [](QFrame *panel, QLabel *title, int offset, QTableWidget *grid) {
        panel->adjustSize();
        const int x = title->x() + offset;
        panel->setGeometry(x, 2, std::max(60, grid->geometry().right() - x), std::max(24, panel->sizeHint().height()));
    };
    placeHint(HintPanel0, orgTitle, 120, orgTablica);
    placeHint(hintPanel, obrTitle, 125, obrTablica);
    const int panelHeight = std::max(HintPanel0->height(), hintPanel->height());
    // A hint taller than 24 pushes both tables down so that it does not cover them, while their
    // lower edge stays 6 above the end of the tab. For a hint 40 high, the tables start at 44 and
    // are 50 lower than the tab.
    if (panelHeight + 4 > gridTop) {
        orgTablica->setGeometry(10, panelHeight + 4, half - 20, TabTables->height() - panelHeight - 10);
        obrTablica->setGeometry(half + 10, panelHeight + 4, half - 20, TabTables->height() - panelHeight - 10);
    }
}

// Serves widgets that have no fitting signal of their own. Returning true ends the event here; the
// resize and mouse-move branches do not return, so the widget still handles those events itself.
bool AnalysisWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == Label2 && type == QEvent::MouseButtonDblClick) {
        Label2DblClick();
        return true;
    }
    if (watched == Dani1 && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The end date has to be adjusted before the run reads it. Moving the focus makes
            // Dani1 emit editingFinished, which calls Dani1Exit once more with the same result.
            Dani1Exit();
            Dani2->setFocus();
            BitBtn1Click();
            return true;
        }
    }
    if (watched == TabTables && type == QEvent::Resize)
        placeTables();
    if ((watched == HintPanel0 || watched == HintLabel0) && type == QEvent::MouseButtonDblClick) {
        HintPanel0->hide();
        return true;
    }
    if ((watched == hintPanel || watched == hintLabel) && type == QEvent::MouseButtonDblClick) {
        hintPanel->hide();
        return true;
    }
    if (watched == Dani->viewport() && type == QEvent::MouseMove)
        DaniMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
    if ((watched == Dani->viewport() || watched == analizaBox->viewport()) && type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the right button is taken here; a left double-click passes on to the list, which
        // reports it through itemDoubleClicked.
        if (mouse->button() == Qt::RightButton) {
            auto *list = watched == Dani->viewport() ? Dani : analizaBox;
            // A spot below the last row gives an invalid index with row -1, which both handlers
            // reject.
            const int row = list->indexAt(mouse->position().toPoint()).row();
            if (list == Dani)
                DaniRightDblClick(row);
            else
                analizaBoxRightDblClick(row);
            return true;
        }
    }
    // A widget may be painted only during its own Paint event, so the legend is drawn here, inside
    // it. Returning true keeps PB's default painting from following.
    if (watched == PB && type == QEvent::Paint) {
        paintLegend(PB);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
