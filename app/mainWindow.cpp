/*
 * Builds the main window and turns a menu choice, a shortcut or a big button into the opening of
 * the matching window. The constructor resets the session, then creates named actions, the menus
 * that look them up and the central face with its buttons. Data comes in with the show event:
 * FormShow opens the database, whose connection calls back into PrepareConnection for the schema
 * upgrade, and then loads the session's lists. CurrentSession carries the logon, with -1 as the
 * user id for nobody, and updateLogonActions has to follow a change of it so that the logoff entry
 * matches. Leaving goes through closeEvent, which asks first and then emits closedForGood.
 */
#include "app/mainWindow.h"

#include "analysis/ui/analiza2015Form.h"
#include "dayrecords/core/chartSettings.h"
#include "dayrecords/ui/aetrOverview.h"
#include "dayrecords/ui/chartIntake.h"
#include "dayrecords/ui/chartWindows.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "dayrecords/ui/rucniUnos.h"
#include "ddd/ui/ccRead.h"
#include "ddd/ui/dddOpen.h"
#include "ddd/ui/vuRead.h"
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/inspekcijaPopis.h"
#include "inspections/ui/inspektorPodaci.h"
#include "inspections/ui/kaznaDefList.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/evidencijaVozac.h"
#include "registers/ui/fleetListForm.h"
#include "registers/ui/statusProvjera.h"
#include "reports/ui/formaVStatistika.h"
#include "reports/ui/frmOverview.h"
#include "reports/ui/grupniIzvjestaji.h"
#include "shell/core/appInfo.h"
#include "shell/core/bgrColor.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/openDatabase.h"
#include "shell/core/schemaUpgrade.h"
#include "shell/core/session.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/about.h"
#include "shell/ui/drzave.h"
#include "shell/ui/errorReporting.h"
#include "shell/ui/findForm.h"
#include "shell/ui/gradovi.h"
#include "shell/ui/logsplash.h"
#include "shell/ui/opcije.h"
#include "shell/ui/terminationSignals.h"
#include "shell/ui/unosControl.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The constructor does not assign this pointer; it stays null until the code that creates the
// window sets it.
TForm1 *Form1 = nullptr;

namespace {

// A window that is not built yet, by its instance name; a built window is reached by its typed global.
QWidget *win(const char *name) { return windows().window(QString::fromLatin1(name)); }

// Builds a button whose texts are two child labels in a layout, since a QToolButton's own text has
// a single font. The button itself therefore has no text, and the accessible name is what tells a
// screen reader its caption. The parent owns the button, and the button owns its labels.
QToolButton *bigButton(const QString &name, const QString &caption, const QString &note, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setToolTip(note);
    b->setMinimumSize(190, 100);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setCursor(Qt::PointingHandCursor);
    // The QLabel rule reaches the child labels too and keeps their background transparent, so the
    // gradient shows through. The note label overrides the white text with its own paler colour
    // further down.
    b->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #23507a; border-radius: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3f7fbf, stop:1 #22588f); }"
        "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5898d8, stop:1 #2d6aa8); }"
        "QToolButton:pressed { background: #1b4670; }"
        "QLabel { color: white; background: transparent; }"));
    // The caption and, under it, its note line.
    auto *layout = new QVBoxLayout(b);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    auto *title = new QLabel(caption, b);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);
    auto *line = new QLabel(note, b);
    line->setStyleSheet(QStringLiteral("color: #d8e6f5;"));
    for (QLabel *l : {title, line}) {
        l->setAlignment(Qt::AlignCenter);
        // Without this the labels would be the widgets under the mouse, and they cover much of the
        // button; with it, hovering and clicking reach the button beneath.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Equal stretches above and below keep the two labels together in the middle when the button
    // grows with the window.
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addStretch();
    return b;
}

} // namespace

bool SettingChecked(settings::Setting key) { return CurrentSettings().flag(key); }

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppTitle());
    Session &user = CurrentSession;
    user.LogonIsAdmin = false;
    // The id has to be -1 before buildActions runs, because updateLogonActions reads it there to
    // decide whether the logoff entry starts enabled.
    user.LogonUserId = -1;
    user.LogonFirstName.clear();
    user.LogonSurname.clear();
    user.LogonTime = 0;
    FirstShow = true;
    // While the main window lives, the session's lists follow the stores that change their records.
    session().FollowChanges(this);
    // buildMenus finds the actions through action(), which would return null for each name if
    // buildActions had not run yet. The face must be complete before the first show, because
    // FormShow and UpgradeSchema use IstekPanel and UpgradeNote without a null check.
    buildActions();
    buildMenus();
    buildFace();
    resize(900, 560);
    readChartThresholds();
    readHostAndAddress();
}

TForm1::~TForm1() { chartWindows().FreeAtrForms(); }

// --- Creation ----------------------------------------------------------------------------------

void TForm1::readChartThresholds()
{
    ChartWindows &charts = chartWindows();
    // Both thresholds get a starting value before LoadChartThresholds is handed them, so neither
    // is passed on unset.
    charts.AtrInt1 = 170;
    charts.AtrInt2 = 220;
    LoadChartThresholds(ChartSettingsPath(), charts.AtrInt1, charts.AtrInt2);
}

// GetHostNameAndIp is passed as a function, not called here; NameTheComputer receives it together
// with the current time.
void TForm1::readHostAndAddress() { NameTheComputer(CurrentSession, GetHostNameAndIp, QDateTime::currentDateTime()); }

// Creates an action, owned by the window, that the rest of the class finds again by its object
// name, so names must be unique: action() returns the first match. An empty shortcut leaves the
// action without one, and an empty handler leaves it greyed out.
QAction *TForm1::addAction(const QString &name, const QString &caption, const QKeySequence &shortcut,
                           std::function<void()> handler)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        // Only while the main window is active: other windows keep Ctrl+A, Ctrl+F and the like for their edits.
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    if (handler)
        connect(a, &QAction::triggered, this, [handler] { handler(); });
    else
        a->setEnabled(false);
    // The qualified call is needed because this class's own addAction hides the inherited one.
    // Attaching the action to the window makes its shortcut work even when it is in no menu, as
    // with RefreshPopisiAction and F5.
    QMainWindow::addAction(a);
    m_actions << a;
    return a;
}

// Searches the registered actions in order and compares names exactly, including case. An unknown
// name gives null, which updateLogonActions checks for but the menu building does not.
QAction *TForm1::action(const QString &name) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TForm1::buildActions()
{
    const auto key = [](const char *k) { return QKeySequence(QString::fromLatin1(k)); };
    addAction(QStringLiteral("Action2"), QStringLiteral("Vozači"), {}, [this] { Action2Execute(); });
    addAction(QStringLiteral("Action3"), QStringLiteral("Vozila"), {}, [this] { Action3Execute(); });
    // The company link windows are modeless like the fleet lists: one already open comes to the front.
    addAction(QStringLiteral("TvrtkeVozaciAction"), QStringLiteral("Tvrtke i vozači"), {},
              [this] { showFleetList(QStringLiteral("TvrtkeVozaci")); });
    addAction(QStringLiteral("TvrtkeVozilaAction"), QStringLiteral("Tvrtke i vozila"), {},
              [this] { showFleetList(QStringLiteral("TvrtkeVozila")); });
    addAction(QStringLiteral("Action29"), QStringLiteral("Države"), {}, [this] { Action29Execute(); });
    addAction(QStringLiteral("Action30"), QStringLiteral("Mjesta"), {}, [this] { Action30Execute(); });
    addAction(QStringLiteral("Action19"), QStringLiteral("Pronađi..."), key("Ctrl+F"), [this] { Action19Execute(); });
    // "Kazne" looks after the fine definitions, "Moji podaci" the inspectors (asking for a logon when nobody is
    // logged on). A new inspection takes the logged-on inspector, except the built-in account.
    addAction(QStringLiteral("Action26"), QStringLiteral("Kazne"), {}, [] { EnsureKazneDefForm()->ShowEditor(); });
    // The id is read when the action runs, not when it is created, so it follows later logons. A
    // user id of 7 is passed on as 7, while -1000 and the logged-off -1 both arrive as -1.
    addAction(QStringLiteral("Action24"), QStringLiteral("Nova"), key("Ctrl+I"), [this] {
        const int user = CurrentSession.LogonUserId;
        TInspekcijaForm::OpenNew(this, -1, user == -1000 ? -1 : user);
    });
    addAction(QStringLiteral("Action25"), QStringLiteral("Pregled i obrada"), key("Ctrl+Alt+I"),
              [this] { TInspekcijaPopisForm::ChooseAndOpen(this); });
    addAction(QStringLiteral("Action28"), QStringLiteral("Čitanje kontrolnog .ddd"), {}, [this] { Action28Execute(); });
    addAction(QStringLiteral("InspektorPodaci"), QStringLiteral("Moji podaci"), {},
              [this] { InspektorPodaciExecute(); });
    addAction(QStringLiteral("LogoffAction"), QStringLiteral("Odjava..."), {}, [this] { LogoffActionExecute(); });
    // This has to come after LogoffAction is registered, since it looks that action up by name and
    // does nothing when it is absent.
    updateLogonActions();
    addAction(QStringLiteral("Action4"), QStringLiteral("Postavke"), {}, [this] { Action4Execute(); });
    addAction(QStringLiteral("Action5"), QStringLiteral("Autor/proizvođač"), {}, [this] { Action5Execute(); });
    addAction(QStringLiteral("Action1"), QStringLiteral("Izlazak iz programa"), key("Ctrl+Alt+X"),
              [this] { Action1Execute(); });

    addAction(QStringLiteral("BitBtn1"), QStringLiteral("Pregled"), key("F6"), [this] { BitBtn1Click(); });
    addAction(QStringLiteral("BitBtn4"), QStringLiteral("Pregled po vozačima"), key("Ctrl+F6"),
              [this] { BitBtn4Click(); });
    addAction(QStringLiteral("Action18"), QStringLiteral("Aktivnosti po vozilu"), key("Shift+F12"),
              [this] { Action18Execute(); });
    addAction(QStringLiteral("BitBtn2"), QStringLiteral("Ručni unos"), {}, [this] { BitBtn2Click(); });
    addAction(QStringLiteral("Action12"), QStringLiteral("Ručni unos - sken"), key("F9"),
              [this] { Action12Execute(); });
    addAction(QStringLiteral("Action15"), QStringLiteral("Unos više skenova"), key("Ctrl+F9"),
              [this] { Action15Execute(); });
    addAction(QStringLiteral("BitBtn3"), QStringLiteral("Unos iz .ddd zapisa"), key("Ctrl+F8"),
              [this] { BitBtn3Click(); });
    addAction(QStringLiteral("Action17"), QStringLiteral("Čitanje ddd zapisa vozila"), key("Ctrl+F7"),
              [this] { Action17Execute(); });
    addAction(QStringLiteral("Action13"), QStringLiteral("Unos"), key("Ctrl+A"), [this] { Action13Execute(); });
    addAction(QStringLiteral("Action14"), QStringLiteral("Pregled"), {}, [this] { Action14Execute(); });
    addAction(QStringLiteral("Action20"), QStringLiteral("Vozači - zadnji unosi"), {}, [this] { Action20Execute(); });
    addAction(QStringLiteral("Action21"), QStringLiteral("Vozila - zadnji unosi"), {}, [this] { Action21Execute(); });
    addAction(QStringLiteral("Action22"), QStringLiteral("Kontrola isteka"), key("Alt+F2"),
              [this] { Action22Execute(); });
    addAction(QStringLiteral("Action23"), QStringLiteral("Kompletna evidencija"), key("Ctrl+F2"),
              [this] { Action23Execute(); });
    addAction(QStringLiteral("Action31"), QStringLiteral("Servisi"), {}, [this] { Action31Execute(); });
    addAction(QStringLiteral("Action32"), QStringLiteral("Osiguranja"), {}, [this] { Action32Execute(); });
    addAction(QStringLiteral("Action33"), QStringLiteral("Registracije"), {}, [this] { Action33Execute(); });
    addAction(QStringLiteral("Action34"), QStringLiteral("Ostalo"), {}, [this] { Action34Execute(); });
    addAction(QStringLiteral("Action35"), QStringLiteral("Provjera isteka"), key("Alt+F3"),
              [this] { Action35Execute(); });
    addAction(QStringLiteral("Action6"), QStringLiteral("Evidencija radnog vremena NN 43/09"), {},
              [this] { Action6Execute(); });
    addAction(QStringLiteral("Action16"), QStringLiteral("Grupna izvješća"), key("Ctrl+F11"),
              [this] { Action16Execute(); });
    // This action is put in no menu, so F5 is the way a user reaches it.
    addAction(QStringLiteral("RefreshPopisiAction"), QStringLiteral("Obnovi popise"), key("F5"),
              [this] { RefreshPopisiActionExecute(); });
}

void TForm1::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    // The menu receives the very same action object that the window holds, so caption, shortcut
    // and enabled state are shared: disabling LogoffAction greys its menu entry as well. The name
    // must match one given in buildActions.
    const auto add = [this](QMenu *menu, const char *name) { menu->addAction(action(QString::fromLatin1(name))); };
    // Adds an entry that has no handler and stays out of sight. Qt also disables an invisible
    // action, so the shortcut given here does not fire. Such entries are not in m_actions and
    // action() cannot find them.
    const auto hiddenEntry = [](QMenu *menu, const QString &caption, const QKeySequence &shortcut = {}) {
        QAction *a = menu->addAction(caption);
        a->setShortcut(shortcut);
        a->setVisible(false);
        return a;
    };

    QMenu *podaci = bar->addMenu(QStringLiteral("Podaci"));
    add(podaci, "Action2");
    add(podaci, "Action3");
    add(podaci, "TvrtkeVozaciAction");
    add(podaci, "TvrtkeVozilaAction");
    add(podaci, "Action29");
    add(podaci, "Action30");
    podaci->addSeparator();
    add(podaci, "Action19");
    add(podaci, "Action26");
    QMenu *inspekcija = podaci->addMenu(QStringLiteral("Inspekcija"));
    add(inspekcija, "Action24");
    add(inspekcija, "Action25");
    add(inspekcija, "Action28");
    add(podaci, "InspektorPodaci");
    add(podaci, "LogoffAction");
    podaci->addSeparator();
    add(podaci, "Action4");
    add(podaci, "Action5");
    podaci->addSeparator();
    add(podaci, "Action1");

    QMenu *evidencija = bar->addMenu(QStringLiteral("Evidencija"));
    add(evidencija, "BitBtn1");
    add(evidencija, "BitBtn4");
    add(evidencija, "Action18");
    hiddenEntry(evidencija, QStringLiteral("Korištenje vozila"), QKeySequence(QStringLiteral("Ctrl+F10")));
    evidencija->addSeparator();
    add(evidencija, "BitBtn2");
    add(evidencija, "Action12");
    add(evidencija, "Action15");
    add(evidencija, "BitBtn3");
    add(evidencija, "Action17");
    QMenu *aetr = evidencija->addMenu(QStringLiteral("AETR potvrda"));
    add(aetr, "Action13");
    add(aetr, "Action14");
    evidencija->addSeparator();
    QMenu *istek = evidencija->addMenu(QStringLiteral("Istek rokova"));
    add(istek, "Action20");
    add(istek, "Action21");
    add(istek, "Action22");
    add(istek, "Action23");
    QMenu *periodike = evidencija->addMenu(QStringLiteral("Periodike"));
    add(periodike, "Action31");
    add(periodike, "Action32");
    add(periodike, "Action33");
    add(periodike, "Action34");
    periodike->addSeparator();
    add(periodike, "Action35");

    QMenu *izvjestaji = bar->addMenu(QStringLiteral("Izvještaji"));
    add(izvjestaji, "Action6");
    add(izvjestaji, "Action16");
    hiddenEntry(izvjestaji, QStringLiteral("Protokol aktivnosti vozača"));
    // The analysis windows open from the per-driver hub.
    hiddenEntry(izvjestaji, QStringLiteral("Izvještaj o prekršajima"));
}

void TForm1::buildFace()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    // A plain child widget does not paint its palette's window colour by itself; without this flag
    // the colour set below would not appear.
    central->setAutoFillBackground(true);
    QPalette back = central->palette();
    back.setColor(QPalette::Window, bgrToColor(0xF7EFE8));
    central->setPalette(back);

    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(28, 20, 28, 12);
    layout->setSpacing(16);

    auto *title = new QLabel(AppTitle(), central);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 14);
    titleFont.setBold(true);
    title->setFont(titleFont);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, bgrToColor(0x6B3A1E));
    title->setPalette(titlePalette);
    auto *subtitle = new QLabel(QStringLiteral("Evidencija radnog vremena i aktivnosti vozača"), central);
    QPalette grey = subtitle->palette();
    grey.setColor(QPalette::WindowText, bgrToColor(0x606060));
    subtitle->setPalette(grey);
    layout->addWidget(title);
    layout->addWidget(subtitle);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(16);
    AdvGlowButton1 = bigButton(QStringLiteral("AdvGlowButton1"), QStringLiteral("Listići"),
                               QStringLiteral("unos skeniranih tahografskih listića"), central);
    AdvGlowButton2 = bigButton(QStringLiteral("AdvGlowButton2"), QStringLiteral("Kartice"),
                               QStringLiteral("unos iz .ddd zapisa kartice"), central);
    AdvGlowButton3 = bigButton(QStringLiteral("AdvGlowButton3"), QStringLiteral("Vozači"),
                               QStringLiteral("pregled po vozačima"), central);
    AdvGlowButton4 = bigButton(QStringLiteral("AdvGlowButton4"), QStringLiteral("Evidencija"),
                               QStringLiteral("pregled unesenih podataka"), central);
    buttons->addWidget(AdvGlowButton1, 0, 0);
    buttons->addWidget(AdvGlowButton2, 0, 1);
    buttons->addWidget(AdvGlowButton3, 1, 0);
    buttons->addWidget(AdvGlowButton4, 1, 1);
    // The stretch factor gives the grid the spare height, so the four buttons grow with the window
    // while the titles and the bottom row keep their size.
    layout->addLayout(buttons, 1);
    // This button passes itself as the sender, which lets Action12Execute tell it from the menu
    // entry and F9. Those two call the method without a sender and get null.
    connect(AdvGlowButton1, &QToolButton::clicked, this, [this] { Action12Execute(AdvGlowButton1); });
    connect(AdvGlowButton2, &QToolButton::clicked, this, [this] { BitBtn3Click(); });
    connect(AdvGlowButton3, &QToolButton::clicked, this, [this] { BitBtn4Click(); });
    connect(AdvGlowButton4, &QToolButton::clicked, this, [this] { BitBtn1Click(); });

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    // Makes a hidden coloured panel with one bold label. The white text colour is set on the
    // frame's palette and reaches the label by inheritance, because the label sets no palette of
    // its own.
    const auto panel = [central](const QString &name, const QString &caption, quint32 color) {
        auto *p = new QFrame(central);
        p->setObjectName(name);
        p->setFrameShape(QFrame::StyledPanel);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, bgrToColor(color));
        pal.setColor(QPalette::WindowText, Qt::white);
        p->setPalette(pal);
        auto *l = new QHBoxLayout(p);
        l->setContentsMargins(14, 4, 14, 4);
        auto *text = new QLabel(caption, p);
        QFont f = text->font();
        f.setBold(true);
        text->setFont(f);
        l->addWidget(text);
        p->setToolTip(QStringLiteral("Dvostruki klik: provjera isteka"));
        p->hide();
        return p;
    };
    IstekPanel = panel(QStringLiteral("IstekPanel"), QStringLiteral("ISTEK"), 0x0000FF);
    HideLumeno = panel(QStringLiteral("HideLumeno"), QStringLiteral("VIRKO"), 0x808000);
    // QFrame has no double-click signal, so the window watches the panels' events and handles the
    // click in eventFilter.
    IstekPanel->installEventFilter(this);
    HideLumeno->installEventFilter(this);
    bottom->addWidget(IstekPanel);
    bottom->addWidget(HideLumeno);
    UpgradeNote = new QLabel(central);
    UpgradeNote->setObjectName(QStringLiteral("UpgradeNote"));
    UpgradeNote->setWordWrap(true);
    // Stays hidden until UpgradeSchema has a postponed step to tell about; the rest of the row
    // then gives it room through its stretch factor.
    UpgradeNote->hide();
    bottom->addWidget(UpgradeNote, 1);
    bottom->addStretch();
    Image3 = new QLabel(QStringLiteral("dravex.hr"), central);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setPalette(grey);
    // A QLabel showing plain text has no click signal either; eventFilter turns a mouse release on
    // it into opening the web page.
    Image3->installEventFilter(this);
    bottom->addWidget(Image3);
    layout->addLayout(bottom);

    setCentralWidget(central);
}

// --- Showing and closing -----------------------------------------------------------------------

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs again when the window is shown after being hidden, so the opening and the list
    // loading must bear repeating. Only a return from the minimized state, as
    // ui::restoredFromMinimized tells it, is left out.
    if (!ui::restoredFromMinimized(event))
        FormShow();
}

void TForm1::FormShow()
{
    // Filled by the opening attempt and appended to the message. It stays empty when there is no
    // DataModule1, since openDatabase then returns before trying anything.
    QString failure;
    if (!openDatabase(&failure)) {
        ui::showMessage(QStringLiteral("Pristup bazi nije moguć!\n") + failure);
        // Closing runs the exit question; the window is not fully shown until this handler returns.
        QTimer::singleShot(0, this, [this] { close(); });
    } else {
        if (opcijeForm)
            opcijeForm->ResetCompanyCombo();
        // A list that cannot be loaded is reported; the others and the expiry check still run.
        const auto load = [](const std::function<void()> &step) {
            RunReportingErrors([&] {
                step();
                return true;
            });
        };
        load([] { session().LoadCountries(); });
        load([] { session().LoadPlaces(); });
        load([] { session().LoadSessionLists(); });
        load([this] {
            // The conditions are tested left to right, so the check itself runs last: not on a
            // later show, not with the setting off, and not when no StartupExpiryCheck has been
            // set. A negative result leaves the panel as it was, hidden since buildFace.
            if (FirstShow && SettingChecked(settings::Setting::Signal_AutoStatus) && StartupExpiryCheck
                && StartupExpiryCheck())
                IstekPanel->setVisible(true);
        });
    }
    // Cleared only after the check above has read it, and also after a failed opening. A later
    // show that does connect therefore loads the lists but skips the startup check.
    FirstShow = false;
}

// Decides whether the window may close. A "no" returns at once; a "yes" first shows the about
// window modally, if it exists, so the close waits until the user has dismissed it.
bool TForm1::FormCloseQuery()
{
    if (!ui::askYesNo(QStringLiteral("Jeste li sigurni da želite izaći iz programa?")))
        return false;
    if (AboutForm)
        showModal(AboutForm);
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        // Ignoring the event keeps the window open. This also holds for the close that FormShow
        // requests after a failed opening, so the user can stay in the program without a
        // connection.
        event->ignore();
        return;
    }
    event->accept();
    // Emitted after the event is accepted, so a listener never hears of a close that the user
    // turned down.
    emit closedForGood();
}

void TForm1::changeEvent(QEvent *event)
{
    // Qt sends ActivationChange both when the window gains activation and when it loses it;
    // isActiveWindow() narrows this to the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Image3->update();
    QMainWindow::changeEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Both panels lead to the same expiry check. Returning true ends the handling of the event
    // here, while events that match neither case go on to the base class.
    if ((watched == IstekPanel || watched == HideLumeno) && event->type() == QEvent::MouseButtonDblClick) {
        IstekPanelDblClick();
        return true;
    }
    if (watched == Image3 && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://www.dravex.hr")));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Database ----------------------------------------------------------------------------------

bool TForm1::OpenDatabase() { return openDatabase(nullptr); }

bool TForm1::openDatabase(QString *failure)
{
    // In this case the text behind failure is left untouched. The pointer itself may be null, as
    // the public OpenDatabase passes it when no text is wanted.
    if (!DataModule1)
        return false;
    // The embedded engine takes the termination signals for itself when it attaches (or tries to): they are
    // taken back at once, before the upgrade may show a message and after a failure, which is shown next.
    // The splash stands on the screen while the connection is tried and goes before any message.
    WaitingSplash splash(QStringLiteral("Spajanje na bazu podataka…"));
    // The splash lives on this function's stack, so the pointer is valid only until it is reset
    // after the attempt. PrepareConnection uses it to close the splash from inside the call.
    m_connecting = &splash;
    // The connection keeps the preparation for one made later; it may outlive this window.
    const bool open = ::OpenDatabase(
        *DataModule1, QCoreApplication::applicationDirPath(), QDir::currentPath(),
        [window = QPointer<TForm1>(this)] {
            if (window)
                window->PrepareConnection();
        },
        failure);
    // Must be cleared before the function returns: a reconnection later in the run calls
    // PrepareConnection again, and by then the splash no longer exists.
    m_connecting = nullptr;
    // After a successful connection PrepareConnection has already done this; the call here also
    // covers an attempt that failed before the preparation could run.
    InstallTerminationHandler();
    return open;
}

void TForm1::PrepareConnection()
{
    // The pointer is set only during openDatabase. On a later reconnection it is null and there is
    // no splash to close. The splash goes first because the upgrade below can put up a splash of
    // its own.
    if (m_connecting)
        m_connecting->close();
    InstallTerminationHandler();
    UpgradeSchema();
}

void TForm1::UpgradeSchema()
{
    if (!DataModule1)
        return;
    // Long work of the upgrade (the indexes of an office's records, or another program's upgrade waited for) is
    // said on a splash of its own while it lasts; what it left for a later start stays below the buttons.
    UpgradeNote->hide();
    // Declared outside the callback so that a splash stays up between two notices. Whatever is
    // still showing is destroyed when this function ends.
    std::unique_ptr<WaitingSplash> note;
    ::UpgradeSchema(*DataModule1, [this, &note](UpgradeNotice notice) {
        // The previous splash goes before the new notice is handled, so at most one stands at a
        // time. For example, a notice of long work puts up a splash, and a following Done merely
        // removes it. IndexesPostponed goes to the label instead, which stays in view.
        note.reset();
        if (notice == UpgradeNotice::IndexesPostponed) {
            UpgradeNote->setText(UpgradeNoticeText(notice));
            UpgradeNote->show();
        } else if (notice != UpgradeNotice::Done) {
            note = std::make_unique<WaitingSplash>(UpgradeNoticeText(notice));
        }
    });
}

// --- Logon -------------------------------------------------------------------------------------

bool TForm1::LogOn()
{
    TLogSplashForm splash(this);
    splash.Tag = 2;
    // Both conditions count: the dialog must end with 1 and a user id must have been set. A dialog
    // that is closed in another way gives false.
    const bool loggedOn = showModal(&splash) == 1 && CurrentSession.LogonUserId != -1;
    // Runs whatever the outcome, so the logoff entry matches the session even after a cancelled
    // logon.
    updateLogonActions();
    return loggedOn;
}

// Nothing signals a change of LogonUserId, so the methods here that may change it call this
// themselves. New code that logs someone on or off has to do the same.
void TForm1::updateLogonActions()
{
    if (QAction *logoff = action(QStringLiteral("LogoffAction")))
        logoff->setEnabled(CurrentSession.LogonUserId != -1);
}

// --- Dispatch ----------------------------------------------------------------------------------

void TForm1::InspektorPodaciExecute()
{
    // LogOn runs only when nobody is logged on, and giving up there ends the action. The session
    // fields are read after that, so they belong to the user who has just logged on.
    if (CurrentSession.LogonUserId == -1 && !LogOn())
        return;
    TInspektorPodaciForm::Open(this, CurrentSession.LogonUserId, CurrentSession.LogonIsAdmin);
}

void TForm1::LogoffActionExecute()
{
    // With nobody logged on there is no question and no record; the entry is merely brought back
    // in line with the session.
    if (CurrentSession.LogonUserId == -1) {
        updateLogonActions();
        return;
    }
    if (!ui::askYesNo(QStringLiteral("Odjaviti korisnika %1 iz programa?").arg(CurrentSession.LogonUserName)))
        return;
    // The record is written before LogOff, while CurrentSession still holds the user who is
    // leaving.
    session().WriteLogoffRecord();
    session().LogOff();
    updateLogonActions();
}

void TForm1::Action1Execute()
{
    if (CurrentSession.LogonUserId != -1)
        session().WriteLogoffRecord();
    close();
}

void TForm1::Action2Execute() { showModal(win("DjelatniciForm")); }
void TForm1::Action3Execute() { showModal(win("VozilaForm")); }
void TForm1::Action4Execute() { showModal(opcijeForm); }
void TForm1::Action5Execute() { showModal(AboutForm); }
void TForm1::Action6Execute() { showModal(win("ERSatiForma2")); }
void TForm1::Action16Execute()
{
    if (grupniIzvjestaji)
        showModal(grupniIzvjestaji);
}
void TForm1::Action17Execute() { showModeless(frmVURead); }
void TForm1::Action19Execute()
{
    if (FindForm)
        showModeless(FindForm);
}
void TForm1::Action28Execute() { showModal(frmCCRead); }
void TForm1::BitBtn3Click() { showModal(frmDDDOpen); }

void TForm1::Action29Execute()
{
    // The list is read before the window opens. An exception from the load leaves this method at
    // once, so the window is then not shown.
    session().LoadCountries();
    showModal(drzaveForm);
}

void TForm1::Action30Execute()
{
    session().LoadPlaces();
    showModal(gradoviForm);
}

void TForm1::Action12Execute(QObject *sender)
{
    // With the setting on, the big button starts the intake of several scans, while the menu entry
    // and F9 still take one scan because their sender is null. With the setting off, all three
    // take one.
    if (sender == AdvGlowButton1 && SettingChecked(settings::Setting::Postavke_ButtonMulti)) {
        Action15Execute();
        return;
    }
    RunOneScanIntake(this);
}

void TForm1::Action15Execute() { RunSeveralScansIntake(this); }

void TForm1::Action13Execute() { TPAktivnostiForm::Open(this, AttestationRequest{}); }

void TForm1::Action14Execute()
{
    QWidget *overview = frmAETROverview;
    // A window already on the screen is brought forward instead of being run modally a second
    // time.
    if (overview && overview->isVisible())
        bringToFront(overview);
    else
        showModal(overview);
}

// The four expiry actions share this one window and differ only in the filter entry they pass.
void TForm1::showUnosControl(int filterEntry)
{
    if (UnosControlForm)
        UnosControlForm->ShowFiltered(filterEntry);
}

void TForm1::Action20Execute() { showUnosControl(downloads::ActiveDrivers); }
void TForm1::Action21Execute() { showUnosControl(downloads::ActiveVehicles); }
void TForm1::Action22Execute() { showUnosControl(downloads::Signalled); }
void TForm1::Action23Execute() { showUnosControl(downloads::AllRows); }

// Serves windows known by instance name, looked up at each call. Unlike the overload for
// TFleetListForm, it does not refresh a window that is already open, since a plain QWidget offers
// no such method.
void TForm1::showFleetList(const QString &name)
{
    QWidget *w = windows().window(name);
    if (!w)
        return;
    if (w->isVisible())
        bringToFront(w);
    else
        showModeless(w);
}

void TForm1::showFleetList(TFleetListForm *list)
{
    if (!list)
        return;
    if (list->isVisible()) {
        // A list left open may show older records, so it is refreshed before it comes forward. The
        // typed pointer may be null, in which case the caller's action does nothing.
        list->RefreshList();
        bringToFront(list);
    } else {
        showModeless(list);
    }
}

void TForm1::Action31Execute() { showFleetList(ServisiForm); }
void TForm1::Action32Execute() { showFleetList(OsiguranjaForm); }
void TForm1::Action33Execute() { showFleetList(RegistracijeForm); }
void TForm1::Action34Execute() { showFleetList(PeriodicneForm); }

void TForm1::Action35Execute()
{
    if (!StatusProvjeraForm)
        return;
    // The tag is set at each opening, before the window shows, so a value left from an earlier use
    // does not carry over.
    setTag(StatusProvjeraForm, -1);
    showModal(StatusProvjeraForm);
}

void TForm1::Action18Execute()
{
    // The last vehicle stays.
    if (!vStatistikaForm)
        return;
    setTag(vStatistikaForm, -1);
    showModeless(vStatistikaForm);
}

void TForm1::BitBtn1Click()
{
    if (!frmOverview)
        return;
    // An open overview keeps its tag and has its BitBtn2Click run after it comes forward. The tag
    // is set to 0 only when the window is about to be shown.
    if (frmOverview->isVisible()) {
        bringToFront(frmOverview);
        frmOverview->BitBtn2Click();
    } else {
        setTag(frmOverview, 0);
        showModeless(frmOverview);
    }
}

void TForm1::BitBtn4Click()
{
    if (VozacEvidencija)
        VozacEvidencija->ShowDriverList();
}

void TForm1::BitBtn2Click()
{
    // Each call makes a new window, so several manual entries can be open side by side. The main
    // window is the parent and deletes those that remain when it goes.
    auto *entry = new TfrmRucniUnos(this);
    // Closing an entry does not delete it, so LastManualEntry can still point to a closed window.
    // That is why the check below asks for isVisible() as well as a non-null pointer.
    entry->setAttribute(Qt::WA_DeleteOnClose, false);
    // The next day, driver and vehicle of the entry opened last, while it is still open.
    if (TfrmRucniUnos *last = LastManualEntry.data(); last && last->isVisible()) {
        ManualEntryPrefill prefill;
        // An entry dated the 31st of a 31-day month suggests the 1st of the next one, as addDays
        // carries over. An invalid date is passed on as an empty one.
        prefill.date = last->EntryDate().isValid() ? last->EntryDate().addDays(1) : QDate();
        prefill.driverId = last->SelectedDriverId();
        prefill.vehicleId = last->SelectedVehicleId();
        // The prefill is a local of this block, so the pointer is good only for the duration of
        // this call.
        entry->StartNew(&prefill);
    } else {
        entry->StartNew();
    }
    showModeless(entry);
    // Assigned last, because the block above still needs the previous entry; set any earlier, the
    // new window would be asked for its own values.
    LastManualEntry = entry;
}

void TForm1::RefreshPopisiActionExecute()
{
    // One box when the database is out of reach: the second list is not tried.
    RunReportingErrors([] {
        session().LoadCountries();
        session().LoadPlaces();
        return true;
    });
}

void TForm1::IstekPanelDblClick()
{
    // Hidden first, because Action35Execute does not return until its modal window is closed.
    // FormShow shows the panel on the first show only, so it does not come back by itself.
    IstekPanel->hide();
    Action35Execute();
}
