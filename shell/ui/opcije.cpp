/*
 * Runs the settings dialog and supplies the current settings to the rest of the program. The key
 * table from settings::Keys() ties a setting to a control by object name: watchChanges() looks the
 * controls up once, showValues() writes values into them and readControls() collects them again. A
 * change in a control only raises a flag, and currentValues() reads the controls again when
 * someone next asks. LoadSettings() and SaveSettings() move the same values from and to the
 * settings file. The pages have to be built and named before anything is wired, and the controls
 * looked up before values are loaded.
 */
#include "shell/ui/opcije.h"

#include "platform/ini/iniFile.h"
#include "platform/text/formats.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowTeardown.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/colorPanel.h"
#include "shell/ui/export.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TopcijeForm *opcijeForm = nullptr;

// While the form exists the answer comes from its controls, so edits that are not saved yet
// already count. Without the form the stored settings are used. The caller gets its own copy,
// which does not follow later edits.
settings::Values CurrentSettings()
{
    if (opcijeForm)
        return opcijeForm->currentValues();
    return StoredSettings();
}

// A replaceable function, so the source of the printer list can be changed without touching the
// form. fillPrinters() also accepts an empty one and then offers no printers.
std::function<QStringList()> TopcijeForm::PrinterNames = [] { return QPrinterInfo::availablePrinterNames(); };

namespace {

const QString kFolderTitle = QStringLiteral("Odaberite direktorij");

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
// The name is more than a label: watchChanges() finds the control of a setting by it, so renaming
// a control here without its key cuts the setting off.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox *check(QWidget *parent, QBoxLayout *layout, const char *name, const QString &caption)
{
    auto *box = named(new QCheckBox(caption, parent), name);
    layout->addWidget(box);
    return box;
}

// A maxLength of 0 means that no limit is set here and Qt's own default stays; MBR and OIB, for
// example, pass 20.
QLineEdit *edit(QWidget *parent, QFormLayout *form, const char *name, const QString &caption, int maxLength = 0)
{
    auto *e = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    form->addRow(caption, e);
    return e;
}

// The order of the entries can matter. For a setting of Integer kind showValues() and
// readControls() exchange the index of the entry, so inserting or moving entries in such a box
// changes what an already stored number selects. For other kinds the entry's text is exchanged.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *box = named(new QComboBox(parent), name);
    box->addItems(entries);
    return box;
}

QGroupBox *group(const QString &title, QWidget *parent) { return new QGroupBox(title, parent); }

const QStringList kAccountingEntries = {QStringLiteral("Datumski dani"), QStringLiteral("Obračunski dani"),
                                        QStringLiteral("Obračunski dani v2")};

} // namespace

// The lists' models report their reset as the window's children go: nothing is marked on a window half destroyed.
TopcijeForm::~TopcijeForm() { ui::detachChildren(this); }

TopcijeForm::TopcijeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("opcijeForm"));
    setWindowTitle(QStringLiteral("Postavke"));
    // The order of these steps is fixed. The pages create the controls, wireHandlers() connects to
    // their pointers, and watchChanges() searches for them by name.
    buildPages();
    wireHandlers();
    // Reaches only the widgets that exist at this moment, so it has to follow buildPages().
    watchKeys(this);
    watchChanges();

    // The zones and printers must be in their boxes before LoadSettings(), because showValues()
    // can select only an entry that is already there. Loaded earlier, the stored choice would find
    // an empty box and be lost.
    zona->addItems(settings::TimeZoneEntries());
    fillPrinters();
    LoadSettings();
    PageControl->setCurrentIndex(0);
}

// Layout.

void TopcijeForm::buildPages()
{
    auto *layout = new QVBoxLayout(this);
    PageControl = named(new QTabWidget(this), "PageControl");
    // The build functions create their page without a parent; addTab() puts it into the tab
    // widget, which then owns it. That also makes the controls descendants of the form, which the
    // searches in watchKeys() and watchChanges() depend on.
    PageControl->addTab(buildCompanyPage(), QStringLiteral("Tvrtka"));
    PageControl->addTab(buildDigitalPage(), QStringLiteral("Digitalni tahograf"));
    PageControl->addTab(buildChartPage(), QStringLiteral("Taholistići"));
    PageControl->addTab(buildAccountingPage(), QStringLiteral("Obračun"));
    PageControl->addTab(buildDisplayPage(), QStringLiteral("Prikaz"));
    PageControl->addTab(buildPrintPage(), QStringLiteral("Ispis"));
    PageControl->addTab(buildInfringementPage(), QStringLiteral("Prekršaji"));
    PageControl->addTab(buildAttestationPage(), QStringLiteral("Potvrde o aktivnostima"));
    PageControl->addTab(buildSignalPage(), QStringLiteral("Signalizacija graničnih unosa"));
    PageControl->addTab(buildPrecisionPage(), QStringLiteral("Preciznost"));
    // Every page's tab in sight: the window grows to the tab row instead of hiding tabs behind arrows.
    PageControl->tabBar()->setUsesScrollButtons(false);
    layout->addWidget(PageControl);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SaveButton = named(new QPushButton(QStringLiteral("Zapamti"), this), "SaveButton");
    CancelButton = named(new QPushButton(QStringLiteral("Otkaži"), this), "CancelButton");
    for (QPushButton *b : {SaveButton, CancelButton}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit
        // would then press one of them. Here Enter should only end the edit, which lets its
        // editingFinished handler correct the text. The other buttons of the form are treated the
        // same way.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
}

QWidget *TopcijeForm::buildCompanyPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *box = group(QStringLiteral("Podaci o tvrtki: "), page);
    auto *form = new QFormLayout(box);
    TvNaziv = edit(box, form, "TvNaziv", QStringLiteral("Naziv tvrtke:"));
    TvAdresa = edit(box, form, "TvAdresa", QStringLiteral("Adresa:"));
    Sjediste = edit(box, form, "Sjediste", QStringLiteral("Sjedište:"));
    Drzava = edit(box, form, "Drzava", QStringLiteral("Država:"));
    MjObracun = edit(box, form, "MjObracun", QStringLiteral("Mjesto obračuna:"));
    MPotpisa = edit(box, form, "MPotpisa", QStringLiteral("Mjesto potpisa:"), 60);
    Posta = edit(box, form, "Posta", QStringLiteral("Pošta:"));
    TvMBR = edit(box, form, "TvMBR", QStringLiteral("MBR:"), 20);
    TvOIB = edit(box, form, "TvOIB", QStringLiteral("OIB:"), 20);
    Telefon = edit(box, form, "Telefon", QStringLiteral("Telefon:"));
    Faks = edit(box, form, "Faks", QStringLiteral("Faks:"));
    email = edit(box, form, "email", QStringLiteral("E-mail:"));
    layout->addWidget(box);
    chkDatumUnosa =
        check(page, layout, "chkDatumUnosa", QStringLiteral("Omogući naknadnu promjenu datuma unosa u evidenciju"));
    // Hidden until F10 is pressed; eventFilter() switches it. A hidden box keeps its tick and can
    // still be loaded and read like a visible one.
    chkDatumUnosa->setVisible(false);
    InspektTvrtke = check(page, layout, "InspektTvrtke", QStringLiteral("Inspekcija - izbor tvrtke prije unosa"));
    InspektOnline = check(page, layout, "InspektOnline", QStringLiteral("Inspekcija - online vozači tvrtke"));
    // Never shown on this page and empty at first. ResetCompanyCombo() puts the first entry in,
    // and from then on readControls() takes the default company from this box instead of from
    // m_DefaultCompany.
    Tvrtka = named(new QComboBox(page), "Tvrtka");
    Tvrtka->setVisible(false);
    layout->addWidget(Tvrtka);
    IzvozButton = named(new QPushButton(QStringLiteral("Izvoz"), page), "IzvozButton");
    IzvozButton->setAutoDefault(false);
    layout->addWidget(IzvozButton, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildDigitalPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *archive = group(QStringLiteral("Arhiva .ddd datoteka: "), page);
    auto *form = new QFormLayout(archive);
    // The last two parameters are references to the member pointers, so one call creates the row
    // and also sets, for example, Folder and FolderButton. Both members are unset before their
    // call.
    auto folderRow = [&](const char *name, const char *buttonName, const QString &caption, QLineEdit *&target,
                         QPushButton *&button) {
        auto *row = new QHBoxLayout;
        target = named(new QLineEdit(archive), name);
        button = named(new QPushButton(QStringLiteral("..."), archive), buttonName);
        button->setAutoDefault(false);
        row->addWidget(target);
        row->addWidget(button);
        form->addRow(caption, row);
    };
    folderRow("Folder", "FolderButton", QStringLiteral("Vozači (kartice):"), Folder, FolderButton);
    folderRow("VUFolder", "VUFolderButton", QStringLiteral("Vozila:"), VUFolder, VUFolderButton);
    MoveFile = named(new QCheckBox(QStringLiteral("Premjesti ubačenu datoteku u poddirektorij"), archive), "MoveFile");
    form->addRow(MoveFile);
    layout->addWidget(archive);

    auto *zone = group(QStringLiteral("Vremenska zona, analiza digitalnih zapisa:"), page);
    auto *zoneLayout = new QVBoxLayout(zone);
    auto *zoneForm = new QFormLayout;
    // Left without entries here; the constructor adds the time zones before the settings are
    // loaded.
    zona = named(new OwnerDrawComboBox(zone), "zona");
    zona->setEntryPainter(FieldPainter(2));
    zoneForm->addRow(QStringLiteral("Zona:"), zona);
    zoneLayout->addLayout(zoneForm);
    VoziloConnect = check(zone, zoneLayout, "VoziloConnect", QStringLiteral("Povezuj aktivnosti s vozilom (sporije)"));
    OdZadnjeg = check(zone, zoneLayout, "OdZadnjeg",
                      QStringLiteral("Ne provjeravaj sve datume već od zadnjeg unosa u bazu (zadnji-1)"));
    AutoZadnji = check(zone, zoneLayout, "AutoZadnji", QStringLiteral("Automatski prepiši zadnji dan ako je različit"));
    SnimiOriginal = check(zone, zoneLayout, "SnimiOriginal",
                          QStringLiteral("Izradi sigurnosnu kopiju podataka o aktivnostima (originalni podaci) "
                                         "(sporije i veći kapacitet!)"));
    layout->addWidget(zone);
    FxButton = named(new QPushButton(QStringLiteral("Fx"), page), "FxButton");
    FxButton->setAutoDefault(false);
    layout->addWidget(FxButton, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildChartPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *scans = group(QStringLiteral("Arhiva skeniranih listića: "), page);
    auto *scanLayout = new QVBoxLayout(scans);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Direktorij:"), scans));
    SkenFolder = named(new QLineEdit(scans), "SkenFolder");
    SkenFolderButton = named(new QPushButton(QStringLiteral("..."), scans), "SkenFolderButton");
    folderRow->addWidget(SkenFolder);
    folderRow->addWidget(SkenFolderButton);
    scanLayout->addLayout(folderRow);
    SkenMove = check(scans, scanLayout, "SkenMove", QStringLiteral("Premjesti ubačenu sliku u poddirektorij"));
    SkenGroup = check(scans, scanLayout, "SkenGroup", QStringLiteral("Grupiranje obrađenih po datumima"));
    // Hiding the box does not take it out of the form: a search by object name still finds it, and
    // its state can still be loaded and read.
    SkenGroup->setVisible(false);
    scanLayout->addWidget(new QLabel(QStringLiteral("Arhive:"), scans));
    auto *archiveRow = new QHBoxLayout;
    SkenArhiva = named(new QListWidget(scans), "SkenArhiva");
    auto *archiveButtons = new QVBoxLayout;
    ArhivaAddButton = named(new QPushButton(QStringLiteral("+"), scans), "ArhivaAddButton");
    ArhivaRemoveButton = named(new QPushButton(QStringLiteral("-"), scans), "ArhivaRemoveButton");
    archiveButtons->addWidget(ArhivaAddButton);
    archiveButtons->addWidget(ArhivaRemoveButton);
    archiveButtons->addStretch();
    archiveRow->addWidget(SkenArhiva);
    archiveRow->addLayout(archiveButtons);
    scanLayout->addLayout(archiveRow);
    for (QPushButton *b : {SkenFolderButton, ArhivaAddButton, ArhivaRemoveButton})
        b->setAutoDefault(false);
    layout->addWidget(scans);

    auto *atr = group(QStringLiteral("ATR - Analog Tacho Reader - postavke: "), page);
    auto *atrLayout = new QVBoxLayout(atr);
    auto *minute = group(QStringLiteral("1 min aktivnosti/smetnje:"), atr);
    auto *minuteLayout = new QVBoxLayout(minute);
    Min1 = check(minute, minuteLayout, "Min1", QStringLiteral("aktivnost od jedne minute poveži sa prethodnom"));
    minVoznja = check(minute, minuteLayout, "minVoznja",
                      QStringLiteral("poveži s vožnjom ako  je uz vožnju (vožnja prethodi ili slijedi)"));
    neminVoznja =
        check(minute, minuteLayout, "neminVoznja", QStringLiteral("ne korigiraj ako je kratka aktivnost vožnja"));
    neminOdmor =
        check(minute, minuteLayout, "neminOdmor", QStringLiteral("ne korigiraj ako je kratka aktivnost odmor"));
    auto *special = new QHBoxLayout;
    specialKorekcija =
        named(new QCheckBox(QStringLiteral("korekcija i za \"smetnje\" do"), minute), "specialKorekcija");
    specialMin = named(new QLineEdit(minute), "specialMin");
    specialMin->setMaximumWidth(40);
    special->addWidget(specialKorekcija);
    special->addWidget(specialMin);
    special->addWidget(new QLabel(QStringLiteral("minute"), minute));
    special->addStretch();
    minuteLayout->addLayout(special);
    atrLayout->addWidget(minute);
    odmor = check(atr, atrLayout, "odmor", QStringLiteral("odmor kraći od 15 min zamijeni spremnošću za rad"));
    CentarRadijus =
        check(atr, atrLayout, "CentarRadijus", QStringLiteral("promjena radijusa uz promjenu centra listića"));
    DefaultIgnoreDrugi =
        check(atr, atrLayout, "DefaultIgnoreDrugi", QStringLiteral("inicijalno - zanemari \"drugi\" dan listića"));
    IgnoreOdmorZadnje =
        check(atr, atrLayout, "IgnoreOdmorZadnje", QStringLiteral("ne bilježi odmor nakon zadnje aktivnosti"));
    layout->addWidget(atr);
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildAccountingPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *night = group(QStringLiteral("Noćni rad: "), page);
    auto *nightRow = new QHBoxLayout(night);
    NocniOd = named(new QLineEdit(night), "NocniOd");
    NocniDo = named(new QLineEdit(night), "NocniDo");
    // Filled when the user finishes editing NocniDo, with the two numbers of the night window as
    // the calculation sees them. Until then it is empty.
    NocniLabel = named(new QLabel(night), "NocniLabel");
    nightRow->addWidget(new QLabel(QStringLiteral("Noćni rad od:"), night));
    nightRow->addWidget(NocniOd);
    nightRow->addWidget(new QLabel(QStringLiteral("do:"), night));
    nightRow->addWidget(NocniDo);
    nightRow->addWidget(NocniLabel);
    nightRow->addStretch();
    layout->addWidget(night);

    auto *analysis = group(QStringLiteral("Analiza prekršaja: "), page);
    auto *analysisLayout = new QVBoxLayout(analysis);
    AnalizaNeSve = check(analysis, analysisLayout, "AnalizaNeSve",
                         QStringLiteral("Ne uključuj alternativne obračune kod analize prekršaja"));
    auto *bases = new QFormLayout;
    DOdmorObracun = combo(analysis, "DOdmorObracun", kAccountingEntries);
    DVoznjaObracun = combo(analysis, "DVoznjaObracun", kAccountingEntries);
    // The two labels are kept as members, unlike the other captions, because the AnalizaNeSve
    // handler enables and disables them together with their boxes.
    DOdmorObracunLabel = new QLabel(QStringLiteral("Dnevni odmor - obračun:"), analysis);
    DVoznjaObracunLabel = new QLabel(QStringLiteral("Dnevno vrijeme vožnje - obračun:"), analysis);
    bases->addRow(DOdmorObracunLabel, DOdmorObracun);
    bases->addRow(DVoznjaObracunLabel, DVoznjaObracun);
    analysisLayout->addLayout(bases);
    auto *notice = new QLabel(
        QStringLiteral("Postavke vezane uz obračune nije moguće snimati - uvijek se koriste najnoviji algoritmi"),
        analysis);
    notice->setAutoFillBackground(true);
    notice->setStyleSheet(QStringLiteral("background-color: yellow; color: black; padding: 4px;"));
    notice->setWordWrap(true);
    analysisLayout->addWidget(notice);
    layout->addWidget(analysis);

    DnevniSljedeci =
        check(page, layout, "DnevniSljedeci", QStringLiteral("Dnevni odmor - nastavak u sljedećem obračunskom danu"));
    AnalizaDateCheck = check(page, layout, "AnalizaDateCheck",
                             QStringLiteral("Određivanje unesenih datuma kod otvaranja prozora (sporije)"));
    Posada9 = check(page, layout, "Posada9", QStringLiteral("Posada - dnevni odmor >=9h je OK (>=11h van posade)"));
    Analiza2015 = check(page, layout, "Analiza2015",
                        QStringLiteral("Analiza prekršaja - (radna verzija) novi algoritam (brže!)"));
    RoundKmFloat =
        check(page, layout, "RoundKmFloat", QStringLiteral("Zaokruži stanje km kod dvodnevnih listića (cijeli broj)"));

    auto *test = group(QStringLiteral("Test - noćni"), page);
    auto *testRow = new QHBoxLayout(test);
    auto *testForm = new QFormLayout;
    TestOd = named(new QLineEdit(test), "TestOd");
    TestDo = named(new QLineEdit(test), "TestDo");
    testForm->addRow(QStringLiteral("Od:"), TestOd);
    testForm->addRow(QStringLiteral("do:"), TestDo);
    TestButton = named(new QPushButton(QStringLiteral("Test"), test), "TestButton");
    TestButton->setAutoDefault(false);
    testForm->addRow(TestButton);
    TestList = named(new QListWidget(test), "TestList");
    testRow->addLayout(testForm);
    testRow->addWidget(TestList);
    layout->addWidget(test);
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildDisplayPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *colours = group(QStringLiteral("Boje na dnevnom grafu po aktivnostima: "), page);
    auto *colourForm = new QFormLayout(colours);
    auto panel = [&](const char *name, const QString &caption) {
        auto *p = named(new ColorPanel(colours), name);
        colourForm->addRow(caption, p);
        return p;
    };
    T0Boja = panel("T0Boja", QStringLiteral("Odmor:"));
    T1Boja = panel("T1Boja", QStringLiteral("Spremnost:"));
    T2Boja = panel("T2Boja", QStringLiteral("Ostali rad:"));
    T3Boja = panel("T3Boja", QStringLiteral("Vožnja:"));
    layout->addWidget(colours);
    Sumarno2x2 = check(page, layout, "Sumarno2x2", QStringLiteral("Sumarno dani 2x2"));
    auto *footers = new QFormLayout;
    footLijevo = edit(page, footers, "footLijevo", QStringLiteral("Footer bold lijevo:"));
    footDesno = edit(page, footers, "footDesno", QStringLiteral("Footer desno:"));
    layout->addLayout(footers);
    ButtonMulti = check(page, layout, "ButtonMulti", QStringLiteral("Gumb 'Listići' pokreće obradu za više listića"));
    CListic = check(page, layout, "CListic", QStringLiteral("Centrirani listići kod digitalizacije "));
    GUIPlus = check(page, layout, "GUIPlus", QStringLiteral("Dodatna vizualizacija kod očitanja listića"));
    GUINoLines =
        check(page, layout, "GUINoLines", QStringLiteral("Ne prikazuj dodatne linije (mogu smetati očitanju brzina)"));
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildPrintPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *reports = group(QStringLiteral("Ispis AETR potvrde i izvještaja: "), page);
    auto *reportLayout = new QVBoxLayout(reports);
    auto *reportForm = new QFormLayout;
    // Created empty, like GRPrinter below; fillPrinters() gives both the same list of names.
    EVPrinter = combo(reports, "EVPrinter", {});
    reportForm->addRow(QStringLiteral("Ispisuj na:"), EVPrinter);
    reportLayout->addLayout(reportForm);
    ShowBeforeEvIspis = check(reports, reportLayout, "ShowBeforeEvIspis", QStringLiteral("Prikaži prije ispisa"));
    autoIspis = check(reports, reportLayout, "autoIspis",
                      QStringLiteral("Automatski ispisuj AETR nakon dodavanja ili promjene"));
    cikcakprint = check(reports, reportLayout, "cikcakprint",
                        QStringLiteral("\"cik-cak\" ispis sumarnih vrijednosti aktivnosti"));
    layout->addWidget(reports);

    auto *graphic = group(QStringLiteral("Grafički ispis aktivnosti:"), page);
    auto *graphicLayout = new QVBoxLayout(graphic);
    auto *graphicForm = new QFormLayout;
    GRPrinter = combo(graphic, "GRPrinter", {});
    graphicForm->addRow(QStringLiteral("Ispisuj na:"), GRPrinter);
    graphicLayout->addLayout(graphicForm);
    ShowBeforeGR = check(graphic, graphicLayout, "ShowBeforeGR", QStringLiteral("Prikaži prije ispisa"));
    layout->addWidget(graphic);

    BezAktivnostiTjedni =
        check(page, layout, "BezAktivnostiTjedni", QStringLiteral("U tjednom popisu ispisuj dane bez aktivnosti"));
    BezAktivnosti = check(page, layout, "BezAktivnosti", QStringLiteral("U popisu ispisuj dane bez aktivnosti"));
    NeIspisujPrazne = check(page, layout, "NeIspisujPrazne", QStringLiteral("Ne ispisuj prazne tjedne"));
    IspisUpitDatum = check(page, layout, "IspisUpitDatum", QStringLiteral("Upit o datumu ispisa (vrijeme trenutno)"));
    AETRDisablePrint = check(page, layout, "AETRDisablePrint", QStringLiteral("Onemogući AETR ispis bez dodavanja"));
    AETRPoruka = check(page, layout, "AETRPoruka", QStringLiteral("Poruka prije ispisa AETR potvrde (nesnimljena)"));
    KmHSakrij = check(page, layout, "KmHSakrij", QStringLiteral("Ne ispisuje km/h stupac na izvještajima"));
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildInfringementPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *report = group(QStringLiteral("Ispis analize prekršaja: "), page);
    auto *grid = new QGridLayout(report);
    auto button = [&](const char *name, const QString &caption) {
        auto *b = named(new QPushButton(caption, report), name);
        b->setAutoDefault(false);
        b->setMaximumWidth(30);
        return b;
    };
    PrNaslov = named(new QLineEdit(report), "PrNaslov");
    NaslovButton1 = button("NaslovButton1", QStringLiteral("1"));
    NaslovButton2 = button("NaslovButton2", QStringLiteral("2"));
    grid->addWidget(new QLabel(QStringLiteral("Naslov:"), report), 0, 0);
    grid->addWidget(PrNaslov, 0, 1);
    auto *titleButtons = new QHBoxLayout;
    titleButtons->addWidget(NaslovButton1);
    titleButtons->addWidget(NaslovButton2);
    grid->addLayout(titleButtons, 0, 2);
    PrUvod = named(new QPlainTextEdit(report), "PrUvod");
    UvodButton1 = button("UvodButton1", QStringLiteral("1"));
    grid->addWidget(new QLabel(QStringLiteral("Uvodni tekst:"), report), 1, 0, Qt::AlignTop);
    grid->addWidget(PrUvod, 1, 1);
    grid->addWidget(UvodButton1, 1, 2, Qt::AlignTop);
    PrKraj = named(new QPlainTextEdit(report), "PrKraj");
    KrajButton1 = button("KrajButton1", QStringLiteral("1"));
    grid->addWidget(new QLabel(QStringLiteral("Završni tekst:"), report), 2, 0, Qt::AlignTop);
    grid->addWidget(PrKraj, 2, 1);
    grid->addWidget(KrajButton1, 2, 2, Qt::AlignTop);
    prVozacPrimioCheck = named(new QCheckBox(QStringLiteral("Vozač primio:"), report), "prVozacPrimioCheck");
    PrVozacPrimio = named(new QLineEdit(report), "PrVozacPrimio");
    grid->addWidget(prVozacPrimioCheck, 3, 0);
    grid->addWidget(PrVozacPrimio, 3, 1);
    PrIspisiDatum = named(new QCheckBox(QStringLiteral("Ispiši datum izrade"), report), "PrIspisiDatum");
    PrPitajDatum = named(new QCheckBox(QStringLiteral("Upit o datumu"), report), "PrPitajDatum");
    PrNeDV = named(new QCheckBox(QStringLiteral("Ne ispisuj datum i vrijeme ispisa"), report), "PrNeDV");
    grid->addWidget(PrIspisiDatum, 4, 1);
    grid->addWidget(PrPitajDatum, 5, 1);
    grid->addWidget(PrNeDV, 6, 1);
    layout->addWidget(report);
    SkipNocno2016 = check(page, layout, "SkipNocno2016",
                          QStringLiteral("Ne provjeravaj radno vrijeme kod noćnog rada "
                                         "(rv=završna-početna aktivnost unutar 24h)"));
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildAttestationPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    PopuniZadnji = check(page, layout, "PopuniZadnji",
                         QStringLiteral("nova potvrda - popunjava isti djelatnik koji je popunio zadnju "));
    PamtiDjelatnik = check(page, layout, "PamtiDjelatnik",
                           QStringLiteral("nova potvrda - pamti djelatnika za kojeg se izrađuje nova "));
    pamtiAktivnost =
        check(page, layout, "pamtiAktivnost", QStringLiteral("nova potvrda - pamti aktivnost, ista kao na zadnjoj"));
    pamtiRazdoblje =
        check(page, layout, "pamtiRazdoblje", QStringLiteral("nova potvrda - pamti razdoblje, isto kao na zadnjoj"));
    Print0000 = check(page, layout, "Print0000", QStringLiteral("ispisuj 00:00 sate na potvrdi"));
    AETRDriver = check(page, layout, "AETRDriver",
                       QStringLiteral("obavezno definiranje vozača/djelatnika pri izradi AETR potvrde"));
    auto *form = new QFormLayout;
    AETRTip = combo(page, "AETRTip",
                    {QStringLiteral("trojezična potvrda (HR NN 43/2009)"),
                     QStringLiteral("potvrda samo hrvatski (HR NN 83/2013)"),
                     QStringLiteral("obje potvrde (HR trojezična + samo hrvatski)"),
                     QStringLiteral("potvrda za ostale regije (izbornik)")});
    form->addRow(QStringLiteral("Ispis:"), AETRTip);
    AETRLokal = combo(page, "AETRLokal",
                      {QStringLiteral("Ne primjenjuj (Hrvatska)"), QStringLiteral("Bosna i Hercegovina"),
                       QStringLiteral("Slovenija"), QStringLiteral("Srbija"), QStringLiteral("Crna Gora")});
    form->addRow(QStringLiteral("Potvrda - lokalno (država):"), AETRLokal);
    potvrdaDrzava = edit(page, form, "potvrdaDrzava", QStringLiteral("Ispis države na trojezičnom obrascu:"));
    layout->addLayout(form);
    NesluzbenePotvrde = check(page, layout, "NesluzbenePotvrde",
                              QStringLiteral("omogući vođenje odvojene evidencije (\"neslužbene\" potvrde)"));
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildSignalPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // Builds one row for a number of days. The text shown first and the default are separate
    // arguments: VozacDani starts with 25 but has 35 as its default, and VoziloDani starts with 60
    // and has 90. Loading the settings replaces the first text, while the default stays with the
    // edit.
    auto dayCount = [&](QFormLayout *form, const char *name, const char *labelName, const QString &caption,
                        const QString &shown, int def, QLabel *&label) {
        auto *e = named(new QLineEdit(shown, page), name);
        // The default travels with the edit as a dynamic property, so normaliseDayCount() and
        // restoreDayCountDefault() work for the three edits without knowing which one they were
        // given.
        e->setProperty("Tag", def);
        label = named(new QLabel(caption, page), labelName);
        // Needed for the double click that restores the default. watchKeys() installs the same
        // filter again later, which does no harm: Qt keeps a filter once per object and only moves
        // it to the front.
        label->installEventFilter(this);
        form->addRow(label, e);
        return e;
    };
    auto *first = new QFormLayout;
    DanaPrije =
        dayCount(first, "DanaPrije", "DanaPrijeLabel", QStringLiteral("Signaliziraj N dana prije graničnog datuma! N="),
                 QStringLiteral("14"), 14, DanaPrijeLabel);
    layout->addLayout(first);
    auto *drivers = group(QStringLiteral("Aktivnosti vozača"), page);
    auto *driverForm = new QFormLayout(drivers);
    VozacDani = dayCount(driverForm, "VozacDani", "VozacDaniLabel",
                         QStringLiteral("Broj dana od zadnje evidentirane aktivnosti:"), QStringLiteral("25"), 35,
                         VozacDaniLabel);
    layout->addWidget(drivers);
    auto *vehicles = group(QStringLiteral("Aktivnosti vozila (evidentirano preko aktivnosti vozača)"), page);
    auto *vehicleForm = new QFormLayout(vehicles);
    VoziloDani = dayCount(vehicleForm, "VoziloDani", "VoziloDaniLabel",
                          QStringLiteral("Broj dana od zadnje evidentirane aktivnosti:"), QStringLiteral("60"), 90,
                          VoziloDaniLabel);
    layout->addWidget(vehicles);
    auto *periodic =
        group(QStringLiteral("Periodički servisi, registracije, osiguranja - kontrola/signalizacija"), page);
    auto *periodicLayout = new QVBoxLayout(periodic);
    auto *periodicForm = new QFormLayout;
    BrojDanaDelta =
        edit(periodic, periodicForm, "BrojDanaDelta", QStringLiteral("Broj dana za signalizaciju (reg, osig):"));
    BrojDanaServis =
        edit(periodic, periodicForm, "BrojDanaServis", QStringLiteral("Broj dana za signalizaciju (servis):"));
    BrojDanaOstalo =
        edit(periodic, periodicForm, "BrojDanaOstalo", QStringLiteral("Broj dana za signalizaciju (ostalo):"));
    BrojKmDelta = edit(periodic, periodicForm, "BrojKmDelta", QStringLiteral("Granice km za signalizaciju:"));
    SortBox = combo(periodic, "SortBox",
                    {QStringLiteral("Rbr"), QStringLiteral("Sjedala"), QStringLiteral("Marka i tip"),
                     QStringLiteral("Oznaka"), QStringLiteral("Garažni broj"), QStringLiteral("Godina proizvodnje"),
                     QStringLiteral("Sjedala (od max)")});
    periodicForm->addRow(QStringLiteral("Sort vozila:"), SortBox);
    periodicLayout->addLayout(periodicForm);
    AutoStatus = check(periodic, periodicLayout, "AutoStatus",
                       QStringLiteral("provjeri kod pokretanja programa i signaliziraj!"));
    layout->addWidget(periodic);
    layout->addStretch();
    return page;
}

QWidget *TopcijeForm::buildPrecisionPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    ATRDimenzije = combo(page, "ATRDimenzije",
                         {QStringLiteral("400 (2.54min)"), QStringLiteral("700 (1.45min)"), QStringLiteral("750"),
                          QStringLiteral("800 (1.27min)"), QStringLiteral("900 (1.13min)"), QStringLiteral("1000"),
                          QStringLiteral("1022 (1min)"), QStringLiteral("1200")});
    form->addRow(QStringLiteral("Prilagodba dimenzije skeniranog zapisa:"), ATRDimenzije);
    layout->addLayout(form);
    ATRPovecajManji = check(page, layout, "ATRPovecajManji",
                            QStringLiteral("Povećaj na traženu dimenziju sve manje slikovne zapise"));
    ATRNoCheckVeci = check(page, layout, "ATRNoCheckVeci",
                           QStringLiteral("Bez dodatne provjere velikih slikovnih zapisa (moguće usporenje)"));
    ATRSmanjiVeci = check(page, layout, "ATRSmanjiVeci", QStringLiteral("Smanji na traženu dimenziju"));
    ATRBrze =
        check(page, layout, "ATRBrze", QStringLiteral("Brža obrada - ne vodi računa o dimenzijama tijekom obrade"));
    // Out of sight but still a child of the page, so it can be found by name like the visible
    // boxes.
    ATRBrze->setVisible(false);
    ATRRotiraj =
        check(page, layout, "ATRRotiraj", QStringLiteral("Rotiraj listić i korigiraj orijentaciju skenirane slike"));
    layout->addStretch();
    return page;
}

void TopcijeForm::wireHandlers()
{
    // Each lambda has the form as its context object, so Qt drops the connection when the form is
    // destroyed.
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(IzvozButton, &QPushButton::clicked, this, [this] { IzvozButtonClick(); });
    connect(FxButton, &QPushButton::clicked, this, [this] { FxButtonClick(); });
    connect(FolderButton, &QPushButton::clicked, this, [this] { FolderButtonClick(); });
    connect(VUFolderButton, &QPushButton::clicked, this, [this] { VUFolderButtonClick(); });
    connect(SkenFolderButton, &QPushButton::clicked, this, [this] { SkenFolderButtonClick(); });
    connect(ArhivaAddButton, &QPushButton::clicked, this, [this] { ArhivaAddButtonClick(); });
    connect(ArhivaRemoveButton, &QPushButton::clicked, this, [this] { ArhivaRemoveButtonClick(); });
    connect(TestButton, &QPushButton::clicked, this, [this] { TestButtonClick(); });
    // A double click on one line empties the whole list, which otherwise grows by three lines with
    // each test.
    connect(TestList, &QListWidget::itemDoubleClicked, TestList, &QListWidget::clear);

    // Covers the night limits and the two test times. editingFinished comes on Enter and when the
    // edit loses the focus, so half-typed text is left alone while the user is still in the field.
    for (QLineEdit *e : {NocniOd, NocniDo, TestOd, TestDo})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { normaliseTimeEdit(e); });
    // Must be connected after the loop above. Qt calls the slots of a signal in the order of their
    // connection, so normaliseTimeEdit() has already corrected or restored the text when the
    // window is worked out from it.
    connect(NocniDo, &QLineEdit::editingFinished, this, [this] {
        int from, to;
        GetNightWindow(from, to);
        NocniLabel->setText(QStringLiteral("%1 %2").arg(from).arg(to));
    });
    for (QLineEdit *e : {DanaPrije, VozacDani, VoziloDani})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { normaliseDayCount(e); });
    // Text that is not a number turns into 2 as soon as the user leaves the field, so the edit
    // does not keep showing something that cannot be used.
    connect(specialMin, &QLineEdit::editingFinished, this,
            [this] { specialMin->setText(QString::number(settings::IntegerOrDefault(specialMin->text(), 2))); });

    // Ticked means that the alternative calculations are left out, and then the two boxes that
    // choose the basis for daily rest and driving time are enabled. The list type is written out
    // because a braced list mixing combo box and label pointers has no type the compiler could
    // deduce.
    connect(AnalizaNeSve, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{DOdmorObracun, DVoznjaObracun, DOdmorObracunLabel, DVoznjaObracunLabel})
            w->setEnabled(on);
    });
    connect(Analiza2015, &QCheckBox::toggled, this, [this](bool on) {
        // The constructor loads the settings before the form is shown, and a stored tick then
        // toggles this box too. The check on visibility keeps the message for a tick made by the
        // user.
        if (on && isVisible())
            ui::showMessage(QStringLiteral(
                "Obzirom da se radi o radnoj verziji algoritma, molimo da na nekoliko\n"
                "primjera isprobate i usporedite rezultate standardnog i radnog postupka!\n"
                "\n"
                "Ukoliko dobijete identične rezultate (vrlo vjerojatno, obzirom da još nisu implementirane sve\n"
                "planirane modifikacije) koristite novi postupak, obzirom da je brži!"));
    });
    // The numbered buttons put a ready-made text into their field and replace what was there.
    // setText() and setPlainText() report the change, so the new text counts as an edit like a
    // typed one.
    connect(NaslovButton1, &QPushButton::clicked, this,
            [this] { PrNaslov->setText(QStringLiteral("Analiza prekršaja djelatnika")); });
    connect(NaslovButton2, &QPushButton::clicked, this,
            [this] { PrNaslov->setText(QStringLiteral("Upozorenje vozaču o učinjenim prekršajima")); });
    connect(UvodButton1, &QPushButton::clicked, this, [this] {
        PrUvod->setPlainText(QStringLiteral(
            "Vaši tahografski listići su pregledani i nakon obrađenih podataka uočeni su sljedeći problemi:"));
    });
    connect(KrajButton1, &QPushButton::clicked, this, [this] {
        PrKraj->setPlainText(QStringLiteral("Naša zakonska obaveza je da vas upoznamo s nastalim prekršajima, te "
                                            "upozorimo kako bi spriječili nastanak novih prekršaja."));
    });
}

// A key press goes first to the widget with the focus, which may use it up before the dialog sees
// it. With the filter on the root and its descendants, F10 works from whichever field the user is
// in. A widget created after this call is not covered.
void TopcijeForm::watchKeys(QWidget *root)
{
    root->installEventFilter(this);
    for (QWidget *child : root->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Serves two purposes: F10 shows or hides the entry-date box, and a double click on the label of a
// day count puts its default back. Other events, and the double click itself, go on to the base
// class.
bool TopcijeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F10) {
        // isHidden() looks only at the box's own flag. isVisible() would also be false while
        // another tab is in front, and from there F10 could show the box but never hide it again.
        chkDatumUnosa->setVisible(chkDatumUnosa->isHidden());
        // The key is used up here. Otherwise it could pass on to the parent widgets, which carry
        // the same filter, and a second toggle would undo the first.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == DanaPrijeLabel)
            restoreDayCountDefault(DanaPrije);
        else if (watched == VozacDaniLabel)
            restoreDayCountDefault(VozacDani);
        else if (watched == VoziloDaniLabel)
            restoreDayCountDefault(VoziloDani);
    }
    return QDialog::eventFilter(watched, event);
}

// Settings file.

void TopcijeForm::fillPrinters()
{
    // Refilling clears the selection of both boxes, so the stored printers have to be selected
    // afterwards, which LoadSettings() does in the constructor.
    const QStringList printers = PrinterNames ? PrinterNames() : QStringList();
    for (QComboBox *box : {EVPrinter, GRPrinter}) {
        box->clear();
        box->addItems(printers);
    }
}

// Reads the file afresh and overwrites what the controls show, including edits that were not
// saved. Nothing is reported here if the file could not be read; SaveSettings() checks for that
// before it writes.
void TopcijeForm::LoadSettings()
{
    const ini::IniFile file(SettingsFilePath());
    showValues(settings::Read(file, SettingsFolder()));
}

// Looks up the control of each key and connects its change signals to markChanged(). The controls
// are kept by setting id, so showValues() and readControls() need no search of their own, and both
// rely on this having run first. A key without a control name leaves a null entry.
void TopcijeForm::watchChanges()
{
    m_controls.resize(settings::kSettingCount);
    for (const settings::Key &key : settings::Keys()) {
        if (key.control.isEmpty())
            continue;
        // A name that matches no object gives null and raises no error. showValues() then passes
        // over the setting and readControls() sets an empty value for it, so a misspelt name shows
        // up only as a setting that does not stick.
        QObject *control = findChild<QObject *>(key.control);
        m_controls[int(key.id)] = control;
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            connect(box, &QCheckBox::toggled, this, &TopcijeForm::markChanged);
        } else if (auto *e = qobject_cast<QLineEdit *>(control)) {
            connect(e, &QLineEdit::textChanged, this, &TopcijeForm::markChanged);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            connect(memo, &QPlainTextEdit::textChanged, this, &TopcijeForm::markChanged);
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            // QListWidget has no signal of its own for added or removed items, so the changes are
            // taken from its model. The destructor detaches the children first because these
            // signals may still come while the list is going.
            QAbstractItemModel *model = list->model();
            connect(model, &QAbstractItemModel::rowsInserted, this, &TopcijeForm::markChanged);
            connect(model, &QAbstractItemModel::rowsRemoved, this, &TopcijeForm::markChanged);
            connect(model, &QAbstractItemModel::rowsMoved, this, &TopcijeForm::markChanged);
            connect(model, &QAbstractItemModel::dataChanged, this, &TopcijeForm::markChanged);
            connect(model, &QAbstractItemModel::modelReset, this, &TopcijeForm::markChanged);
            connect(model, &QAbstractItemModel::layoutChanged, this, &TopcijeForm::markChanged);
        } else if (auto *panel = qobject_cast<ColorPanel *>(control)) {
            connect(panel, &ColorPanel::colorChanged, this, &TopcijeForm::markChanged);
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // Both signals are needed, since one can change without the other: moving between two
            // entries with the same text changes only the index, and renaming the current entry
            // changes only the text. Which of them is stored depends on the kind of the setting.
            connect(combo, &QComboBox::currentIndexChanged, this, &TopcijeForm::markChanged);
            connect(combo, &QComboBox::currentTextChanged, this, &TopcijeForm::markChanged);
        }
    }
    // The stored default company follows the company box.
    connect(Tvrtka, &QComboBox::currentIndexChanged, this, &TopcijeForm::markChanged);
    connect(Tvrtka, &QComboBox::currentTextChanged, this, &TopcijeForm::markChanged);
}

void TopcijeForm::showValues(const settings::Values &values)
{
    // Marked by hand because the setters below report only real differences, and the values kept
    // in m_kept and m_DefaultCompany have no control that could report anything.
    markChanged();
    for (const settings::Key &key : settings::Keys()) {
        const QVariant v = values.value(key.id);
        // Settings without a control must survive a round trip. They are put aside in m_kept and
        // handed back by readControls(), so saving writes them again as they were. The default
        // company goes to its own member because ResetCompanyCombo() looks for it there.
        if (key.control.isEmpty()) {
            if (key.id == settings::Setting::Tvrtka_Default)
                m_DefaultCompany = v.toString();
            else
                m_kept.set(key.id, v);
            continue;
        }
        QObject *control = m_controls[int(key.id)];
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            box->setChecked(v.toBool());
        } else if (auto *e = qobject_cast<QLineEdit *>(control)) {
            // Integers pass through toInt(), so a value that cannot be converted appears as 0 and
            // not as raw text.
            e->setText(key.kind == settings::Kind::Integer ? QString::number(v.toInt()) : v.toString());
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            memo->setPlainText(v.toString());
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            list->clear();
            list->addItems(v.toStringList());
        } else if (auto *panel = qobject_cast<ColorPanel *>(control)) {
            // The colour is stored as a signed integer and used as an unsigned one, and
            // readControls() casts back the other way. The bits stay the same: 0xFF000008 is
            // stored as -16777208 and becomes 0xFF000008 again here.
            panel->setColorValue(quint32(v.toInt()));
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            if (key.kind == settings::Kind::Integer) {
                const int index = v.toInt();
                // A stored index outside the list selects nothing. In a box with four entries 3 is
                // accepted, while 4 or -2 becomes -1.
                combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
            } else {
                const QString name = v.toString();
                // An empty name means no selection and is not searched for. A name that is no
                // longer in the box also ends up as -1, because findText() returns that when it
                // finds nothing.
                combo->setCurrentIndex(name.isEmpty() ? -1 : combo->findText(name, Qt::MatchExactly));
            }
        }
    }
    // A printer that is no longer installed leaves its box without a selection, and then the first
    // one on offer is taken. Since readControls() reads the box, the next save stores that printer
    // in place of the missing one. With no printers at all the box stays empty.
    for (QComboBox *box : {EVPrinter, GRPrinter})
        if (box->count() > 0 && box->currentIndex() < 0)
            box->setCurrentIndex(0);
    // Gives normaliseTimeEdit() a text to go back to when the first thing the user types is not a
    // time. The property has to be set here because setText() does not emit editingFinished.
    for (QLineEdit *e : {NocniOd, NocniDo})
        e->setProperty("lastValid", e->text());
}

// Reads the controls only if something changed since the last call, so repeated questions cost
// nothing. The reference points to the form's own cache, which a later call may refill; a caller
// that needs a steady set of values has to copy it.
const settings::Values &TopcijeForm::currentValues() const
{
    if (m_changed) {
        m_current = readControls();
        m_changed = false;
    }
    return m_current;
}

// The reverse of showValues(), and the two must treat each kind of control alike. It changes
// nothing in the form and ignores the cache, so SaveSettings() gets what the controls hold at that
// moment.
settings::Values TopcijeForm::readControls() const
{
    settings::Values values = settings::Defaults(SettingsFolder());
    for (const settings::Key &key : settings::Keys()) {
        // For the default company there are three cases: an empty box gives the stored name, a box
        // with a selection gives its text, and a filled box without a selection gives an empty
        // string. Other settings without a control come back from m_kept.
        if (key.control.isEmpty()) {
            // A box never filled (the main window has not reset it yet) keeps the stored default.
            if (key.id == settings::Setting::Tvrtka_Default)
                values.set(key.id, Tvrtka->count() == 0          ? m_DefaultCompany
                                   : Tvrtka->currentIndex() >= 0 ? Tvrtka->currentText()
                                                                 : QString());
            else
                values.set(key.id, m_kept.value(key.id));
            continue;
        }
        QObject *control = m_controls[int(key.id)];
        QVariant v;
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            v = box->isChecked();
        } else if (auto *e = qobject_cast<QLineEdit *>(control)) {
            // A number field may hold anything while the user is typing, and currentValues() can
            // be called just then. Unreadable text counts as the default of the key, so the caller
            // still gets a number.
            if (key.kind == settings::Kind::Integer)
                v = settings::IntegerOrDefault(e->text(), key.defaultValue.toInt());
            else
                v = e->text();
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            v = memo->toPlainText();
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            // The rows are read from top to bottom, so the list is stored in the order the user
            // sees.
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
            v = items;
        } else if (auto *panel = qobject_cast<ColorPanel *>(control)) {
            v = int(panel->ColorValue());
        } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // A box without a selection gives -1, which showValues() turns back into no selection.
            // A text setting gives an empty string in that case, with the same result on loading.
            if (key.kind == settings::Kind::Integer)
                v = combo->currentIndex();
            else
                v = combo->currentIndex() >= 0 ? combo->currentText() : QString();
        }
        values.set(key.id, v);
    }
    return values;
}

// Returns true only when the file was written. After a failure the user has seen the error, the
// controls keep their contents, and neither m_DefaultCompany nor the other windows learn of the
// new values.
bool TopcijeForm::SaveSettings()
{
    const settings::Values values = readControls();
    ini::IniFile file(SettingsFilePath());
    if (!file.loadError().isEmpty()) {
        // Writing now would lose what the unreadable file holds.
        ui::showError(file.loadError());
        return false;
    }
    // The values go into a file object that has already loaded the existing contents, which is why
    // its load error had to be checked first. Nothing reaches the disk before save().
    settings::Write(file, values);
    if (!file.save()) {
        ui::showError(file.errorText());
        return false;
    }
    // The edits show what was stored (an unreadable number is stored as its default).
    for (QLineEdit *e :
         {specialMin, DanaPrije, VozacDani, VoziloDani, BrojDanaDelta, BrojDanaServis, BrojDanaOstalo, BrojKmDelta}) {
        // The key of an edit is found by comparing control pointers, so the number comes from the
        // same values that were just saved. An edit that no key points to would keep its text.
        for (const settings::Key &key : settings::Keys())
            if (m_controls[int(key.id)] == e)
                e->setText(QString::number(values.integer(key.id)));
    }
    // The stored name and this member have to agree, because ResetCompanyCombo() selects by it and
    // readControls() falls back on it while the box is empty.
    m_DefaultCompany = values.text(settings::Setting::Tvrtka_Default);
    // Comes before the signal so that a listener asking CurrentSettings() gets a fresh reading.
    // The default company set above has no control to report it, and setText() with an unchanged
    // text reports nothing either.
    markChanged();
    emit changes().settingsSaved();
    return true;
}

// Closes the dialog only after a successful save, so a write error leaves the user's edits on the
// screen for another try.
void TopcijeForm::SaveButtonClick()
{
    if (SaveSettings())
        accept();
}

// Night work.

void TopcijeForm::GetNightWindow(int &from, int &to) const
{
    // Works on the texts as they stand in the two edits, saved or not, so the test and the label
    // follow what the user has just entered.
    settings::NightWindow(NocniOd->text(), NocniDo->text(), from, to);
}

// Called when a time edit is finished. A readable time is rewritten in the common format and
// remembered as the last good one; for anything else the last good text comes back and the user is
// told. If NocniDo held 06:00 and the new text cannot be read, it shows 06:00 again.
void TopcijeForm::normaliseTimeEdit(QLineEdit *edit)
{
    if (m_reportingTime)
        return;
    int minutes;
    if (settings::ParseNightTime(edit->text(), minutes)) {
        edit->setText(MinutesToHHMM(minutes));
        edit->setProperty("lastValid", edit->text());
        return;
    }
    // Taken before the edit is overwritten, because the message quotes what the user typed.
    const QString typed = edit->text();
    QString last = edit->property("lastValid").toString();
    // Happens for TestOd and TestDo until they have held a valid time, since showValues() prepares
    // only the night limits. NocniDo falls back to 05:00, the other three edits to 00:00.
    if (last.isEmpty())
        last = edit == NocniDo ? QStringLiteral("05:00") : QStringLiteral("00:00");
    // The text is restored before the message appears, so the field already holds a usable time
    // while the message is open.
    edit->setText(last);
    m_reportingTime = true; // the message takes the focus and would end the edit again
    ui::showError(QStringLiteral("\"%1\" nije ispravno vrijeme. Vraćeno je %2.").arg(typed, last));
    m_reportingTime = false;
}

// Lets the user check the night settings by hand. It adds three lines to the list: the limits of
// the night window, the tested period, and the overlap of the two as OverlapMinutes() calculates
// it. Nothing is stored.
void TopcijeForm::TestButtonClick()
{
    int from, to;
    GetNightWindow(from, to);
    int a = 0, b = 0;
    // A failed parse is set to 0 explicitly, so the result does not depend on what the parser left
    // in the variable. An empty or unreadable test time therefore counts as midnight, without a
    // message.
    if (!settings::ParseNightTime(TestOd->text(), a))
        a = 0;
    if (!settings::ParseNightTime(TestDo->text(), b))
        b = 0;
    TestList->addItem(QStringLiteral("Noćni od-do: %1-%2").arg(from).arg(to));
    TestList->addItem(QStringLiteral("Vrijeme    : %1-%2").arg(a).arg(b));
    TestList->addItem(QStringLiteral("Noćno      : %1").arg(OverlapMinutes(a, b, from, to)));
}

// Day counts of the signal page.

void TopcijeForm::normaliseDayCount(QLineEdit *edit)
{
    // Unreadable text is replaced by the default in the Tag property; in VozacDani it becomes 35.
    // readControls() takes its fallback from the key table instead, so changing a default means
    // looking at both places.
    edit->setText(QString::number(settings::IntegerOrDefault(edit->text(), edit->property("Tag").toInt())));
}

void TopcijeForm::restoreDayCountDefault(QLineEdit *edit)
{
    // Replaces even a valid number. setText() emits textChanged but not editingFinished, so the
    // change is noticed while normaliseDayCount() does not run.
    edit->setText(QString::number(edit->property("Tag").toInt()));
}

// Company box.

void TopcijeForm::ResetCompanyCombo()
{
    // From here on the box is no longer empty, so readControls() stops using m_DefaultCompany and
    // takes the text of the selected entry. Whoever adds companies afterwards has to select the
    // wanted one, or "Zanemari" is what gets read and saved.
    Tvrtka->clear();
    Tvrtka->addItem(QStringLiteral("Zanemari"));
    const int index = Tvrtka->findText(m_DefaultCompany, Qt::MatchExactly);
    Tvrtka->setCurrentIndex(index >= 0 ? index : 0);
}

// Folders.

void TopcijeForm::FolderButtonClick()
{
    // An empty answer means that no folder was chosen, and the old text stays. The chosen path is
    // turned to the platform's separators, so on Windows C:/Arhiva is shown with a backslash.
    const QString folder = ui::prompts().chooseFolder(kFolderTitle, QString());
    if (!folder.isEmpty())
        Folder->setText(QDir::toNativeSeparators(folder));
}

void TopcijeForm::VUFolderButtonClick()
{
    // Passes the present folder along with the question, whereas the other folder buttons pass an
    // empty one.
    const QString folder = ui::prompts().chooseFolder(kFolderTitle, VUFolder->text());
    if (!folder.isEmpty())
        VUFolder->setText(QDir::toNativeSeparators(folder));
}

void TopcijeForm::SkenFolderButtonClick()
{
    // The chosen folder becomes the scan folder and also joins the list of archives. A folder
    // typed into the edit by hand is not added to that list.
    const QString folder = ui::prompts().chooseFolder(kFolderTitle, QString());
    if (folder.isEmpty())
        return;
    SkenFolder->setText(QDir::toNativeSeparators(folder));
    addArchiveFolder(SkenFolder->text());
}

void TopcijeForm::ArhivaAddButtonClick()
{
    const QString folder = ui::prompts().chooseFolder(kFolderTitle, QString());
    if (!folder.isEmpty())
        addArchiveFolder(QDir::toNativeSeparators(folder));
}

// Keeps the list free of duplicates by comparing whole texts. Both callers convert the separators
// first; otherwise the same folder written with other slashes would count as new. A path that
// differs only in letter case is still added as a second entry.
void TopcijeForm::addArchiveFolder(const QString &folder)
{
    if (SkenArhiva->findItems(folder, Qt::MatchExactly).isEmpty())
        SkenArhiva->addItem(folder);
}

void TopcijeForm::ArhivaRemoveButtonClick()
{
    const int row = SkenArhiva->currentRow();
    // A list can have a current row that is not selected. Asking for both makes sure that the
    // question below is about a line the user sees marked.
    if (row < 0 || !SkenArhiva->currentItem() || !SkenArhiva->currentItem()->isSelected())
        return;
    // takeItem() removes the line from the list and hands it over to the caller, so it has to be
    // deleted here.
    if (ui::askYesNo(QStringLiteral("Jeste li sigurni da želite obrisati označeni folder iz popisa?")))
        delete SkenArhiva->takeItem(row);
}

// Other windows.

void TopcijeForm::IzvozButtonClick()
{
    // An export window that already exists is used again; otherwise the window registry is asked
    // for one. If that gives nothing, the click has no effect.
    QWidget *exportWindow =
        frmExport ? static_cast<QWidget *>(frmExport) : windows().window(QStringLiteral("frmExport"));
    if (!exportWindow)
        return;
    // Has to come before the window is shown, because Qt applies a change of modality only when a
    // window is shown.
    MatchOpenerModality(exportWindow);
    showModeless(exportWindow);
}

void TopcijeForm::FxButtonClick() { showModal(windows().window(QStringLiteral("FixWin"))); }
