/*
 * Drives the main window against a real Firebird database: start-up and upgrade, the reference
 * lists, the menus and shortcuts, logon, exit, and recovery when the database is missing. The
 * usual path is to prepare the database file or ORVDB.DAT, call showMain(), whose first showing
 * connects, upgrades and loads the lists, then trigger an action and read the outcome from
 * DataModule1, session() and the scripted prompts. Anything meant to look like an older database
 * therefore has to be done before showMain(). A modal window blocks the trigger that opens it, so
 * a ModalCloser or a whenModal() step must be in place first. The logged-on user, the connect
 * timeout and StartupExpiryCheck are shared beyond one test, and tests that change them set them
 * back.
 */
#include "app/mainWindow.h"
#include "app/startup.h"
#include "dayrecords/ui/chartWindows.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "dayrecords/ui/rucniUnos.h"
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/inspektorPodaci.h"
#include "platform/fb/fbConnectTimeout.h"
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "registers/ui/evidencijaVozac.h"
#include "registers/ui/statusProvjera.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/indexStatistics.h"
#include "shell/core/openDatabase.h"
#include "shell/core/referenceData.h"
#include "shell/core/session.h"
#include "shell/core/settingsFile.h"
#include "shell/ui/logsplash.h"
#include "shell/ui/opcije.h"
#include "shell/ui/unosControl.h"
#include "shell/ui/windowOpening.h"
#include "shell/ui/windowRegistry.h"
#include "tests/support/modalCloser.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/silentServer.h"
#include "tests/support/tempDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

const char *const exitQuestion = "Jeste li sigurni da želite izaći iz programa?";

// One base database for the whole program; each test starts the program over in its own folder,
// with ORVDB.DAT in the current folder naming the database.
class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        baseDir = new QTemporaryDir;
        // Built once and then copied by SetUp(), so what a test writes stays in its own copy.
        CreateBaseDatabase(baseDir->filePath("BASE.FDB"));
    }
    static void TearDownTestSuite()
    {
        // The folder is on the heap so that it can be removed here, at the end of the suite, and
        // not during static destruction after main().
        delete baseDir;
        baseDir = nullptr;
    }

    // The settings folder, the current folder and ORVDB.DAT are set before the program's objects
    // are created, since those read their settings on creation. The database itself is opened at
    // the first showing, which is why a test may still alter the file or point to another one
    // after this has run.
    void SetUp() override
    {
        previousCurrent = QDir::currentPath();
        SetSettingsFolder(dir.path());
        QDir::setCurrent(dir.path());
        databasePath = dir.filePath("DRAVEX.FDB");
        ASSERT_TRUE(QFile::copy(baseDir->filePath("BASE.FDB"), databasePath));
        pointTo(databasePath);
        CreateApplicationObjects(0);
    }

    void TearDown() override
    {
        // The objects go first, while the database file still exists. The current folder is then
        // moved away from the temporary one, which the destructor of dir removes after this
        // method.
        DestroyApplicationObjects();
        QDir::setCurrent(previousCurrent);
        SetSettingsFolder(QString());
    }

    // WriteOnly truncates, so a later call replaces the name written by SetUp(). A failed ASSERT
    // in here returns from this helper alone; the test that called it runs on.
    void pointTo(const QString &path)
    {
        QFile file(dir.filePath("ORVDB.DAT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path.toUtf8() + "\r\n");
    }

    // Statements run on the test's database before the program opens it (an older database's layout).
    void alterDatabase(const QStringList &statements) { RunOnDatabaseFile(databasePath, statements); }

    void showMain()
    {
        Form1->show();
        // Lets the event loop run briefly, so that work posted during the showing is done before
        // the test looks at the results. Tests that expect something later than that wait for it
        // themselves.
        QTest::qWait(20);
    }

    static QTemporaryDir *baseDir;
    QTemporaryDir dir;
    QString previousCurrent;
    QString databasePath;
    // A member, so it is in place before SetUp() creates the program's objects, and messages from
    // the start are caught too.
    ScriptedPrompts prompts;
};

QTemporaryDir *MainWindow::baseDir = nullptr;

TEST_F(MainWindow, FirstShowingOpensAndUpgradesTheDatabase)
{
    EXPECT_TRUE(Form1->FirstShow);
    showMain();
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(prompts.messages.join("\n"));
    ASSERT_TRUE(DataModule1->DB.connected());
    // The base database is made in the older layout, without this column, so its presence shows
    // that the first showing upgraded the file.
    EXPECT_TRUE(DataModule1->DB.columnNames("GRUPE").contains("TTIP")) << "the upgrade ran";
    EXPECT_TRUE(DataModule1->DB.tableNames().contains("DEFSTATE"));
    EXPECT_FALSE(Form1->FirstShow);
    // Rows with an ID of zero or less are kept out of the lists, so the expected size leaves them
    // out as well.
    EXPECT_EQ(session().CountryList.size(), DataModule1->QueryInt("SELECT COUNT(*) FROM DEFSTATE WHERE ID>0"));
    EXPECT_EQ(session().PlaceList.size(), DataModule1->QueryInt("SELECT COUNT(*) FROM DEFPLACE WHERE ID>0"));
    EXPECT_FALSE(Form1->IstekPanel->isVisible());
    // -1 stands for nobody logged on: opening the database does not by itself log anyone on.
    EXPECT_EQ(CurrentSession.LogonUserId, -1);
    EXPECT_EQ(CurrentSession.LogonUserId, -1);
    EXPECT_FALSE(CurrentSession.PcName.isEmpty());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(MainWindow, ListsFollowTheStoresThroughTheChangeNotifier)
{
    showMain();
    const int countries = int(session().CountryList.size());
    reference::CountryRecord country;
    country.name = QStringLiteral("Čudozemska");
    country.code = QStringLiteral("ČZ");
    // The ID -1 asks for a new record. The list is compared straight after the call, with no event
    // loop in between, so the notice must reload it synchronously.
    reference::SaveCountry(*DataModule1, -1, country);
    EXPECT_EQ(session().CountryList.size(), countries + 1) << "the store's notice reloads the open list";
    EXPECT_TRUE(session().CountryList.join("\n").contains(QStringLiteral("Čudozemska")));

    // Plain SQL goes past the stores and raises no notice, so the list still has its old size
    // here. Emitting the signal by hand then proves that the signal alone is enough to reload it.
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC) VALUES (77,'Novak Ivo',1)");
    const int drivers = int(session().AllDriverList.size());
    emit changes().driversChanged();
    EXPECT_EQ(session().AllDriverList.size(), drivers + 1);
}

TEST_F(MainWindow, LegacyDatabaseWithoutTheInspectorColumnsStartsAndGetsThem)
{
    // The columns are dropped before the first showing, with an inspector already in the table, so
    // the upgrade has to add them before the inspectors' list is read.
    alterDatabase(
        {"ALTER TABLE INSPEKTOR DROP OIB, DROP KONTAKT",
         "INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) VALUES (4,'ana','x',1,0,'Ana','Horvat')"});
    int scans = 0;
    // Gives true from the first call on, as if something were due, and counts the calls. It
    // captures a local variable by reference, so it is reset right after the showing.
    StartupExpiryCheck = [&] { return ++scans > 0; };
    opcijeForm->AutoStatus->setChecked(true);
    showMain();
    StartupExpiryCheck = nullptr;
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(prompts.messages.join("\n"));
    const QStringList columns = DataModule1->DB.columnNames("INSPEKTOR");
    EXPECT_TRUE(columns.contains("OIB") && columns.contains("KONTAKT"));
    // The fields are first name, surname, ID, OIB, KONTAKT and the active flag, joined by two
    // bars. The two restored columns are empty, which leaves six bars between the 4 and the 1.
    EXPECT_EQ(session().InspectorList, QStringList({"Ana||Horvat||4||||||1"}));
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(Form1->IstekPanel->isVisible());
}

TEST_F(MainWindow, AListThatCannotBeLoadedIsReportedAndTheStartGoesOn)
{
    // A damaged database without its users' table: the upgrade cannot complete it and the list cannot load.
    alterDatabase({"DROP TABLE INSPEKTOR"});
    int scans = 0;
    StartupExpiryCheck = [&] { return ++scans > 0; };
    opcijeForm->AutoStatus->setChecked(true);
    showMain();
    StartupExpiryCheck = nullptr;
    ASSERT_TRUE(DataModule1->DB.connected());
    // Fatal, because the next lines index both messages. The first comes from the upgrade step,
    // the second from loading the list.
    ASSERT_EQ(prompts.messages.size(), 2) << qPrintable(prompts.messages.join("\n"));
    EXPECT_EQ(prompts.messages[0], "Pogreška prilikom nadogradnje baze - upd INSPEKTOR!");
    // The engine's English ("Table unknown INSPEKTOR") goes to the log; the user reads a Croatian sentence.
    EXPECT_EQ(prompts.messages[1], QString::fromUtf8("Baza podataka javila je pogrešku, pa radnja nije dovršena. "
                                                     "Pojedinosti su zapisane u dnevnik programa."));
    EXPECT_FALSE(session().CountryList.isEmpty()) << "the lists before it loaded";
    EXPECT_EQ(scans, 1) << "the expiry check after it ran";
    EXPECT_TRUE(Form1->IstekPanel->isVisible());
    // The start counts as done in spite of the two errors, so a later showing does not repeat it.
    EXPECT_FALSE(Form1->FirstShow);
}

TEST_F(MainWindow, ListsReloadOnF5AndBeforeTheirWindows)
{
    showMain();
    struct Case {
        const char *action;
        const char *insert; // written past the stores, so no notice reloads the list
        // A pointer to member lets one loop check different lists of the session.
        QStringList SessionState::*list;
    };
    const Case cases[] = {
        {"RefreshPopisiAction", "INSERT INTO DEFSTATE (NAZIV,AKT,DEL) VALUES ('Prva',1,0)", &SessionState::CountryList},
        {"RefreshPopisiAction", "INSERT INTO DEFPLACE (ID,NAZIV,AKT,DEL) VALUES (901,'Prvo',1,0)",
         &SessionState::PlaceList},
        {"Action29", "INSERT INTO DEFSTATE (NAZIV,AKT,DEL) VALUES ('Druga',1,0)", &SessionState::CountryList},
        {"Action30", "INSERT INTO DEFPLACE (ID,NAZIV,AKT,DEL) VALUES (902,'Drugo',1,0)", &SessionState::PlaceList},
    };
    // Action29 and Action30 open modal windows, which would block trigger() until somebody closed
    // them.
    ModalCloser closer;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        // Taken anew for each case, because the rows inserted by earlier cases stay in the lists.
        const qsizetype before = (session().*c.list).size();
        DataModule1->ExecSql(QString::fromLatin1(c.insert));
        // Still the old size: this shows that the growth checked after the trigger comes from the
        // action and not from the insert.
        EXPECT_EQ((session().*c.list).size(), before);
        Form1->action(c.action)->trigger();
        EXPECT_EQ((session().*c.list).size(), before + 1);
    }
}

// Values that are not numbers, do not fit an int or lie outside the grey levels fall back to 170
// and 220, each on its own. In the last case 99999999999 overflows and -5 is below zero, so both
// defaults apply.
TEST_F(MainWindow, ChartThresholdsFromTheirFile)
{
    struct Case {
        QByteArray file; // empty: no file
        int int1, int2;
    };
    const Case cases[] = {
        {"", 170, 220},
        {"[Postavke]\r\nInt1=150\r\nInt2=240\r\n", 150, 240},
        {"[postavke]\r\nint1=abc\r\n", 170, 220},
        {"[Postavke]\r\nInt1=99999999999\r\nInt2=-5\r\n", 170, 220}, // no grey level: the defaults
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The thresholds are read while the objects are created, so each case needs a fresh set.
        // The file of the case before is removed first, and the objects of the last case are left
        // for TearDown() to destroy.
        DestroyApplicationObjects();
        QFile::remove(dir.filePath("atrpostavke.dat"));
        if (!c.file.isEmpty()) {
            QFile file(dir.filePath("atrpostavke.dat"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        CreateApplicationObjects(0);
        EXPECT_EQ(chartWindows().AtrInt1, c.int1);
        EXPECT_EQ(chartWindows().AtrInt2, c.int2);
    }
}

TEST_F(MainWindow, UnreachableDatabaseShowsTheMessageThenTheExitQuestion)
{
    // Replaces the name written by SetUp(). The program's objects already exist, but the name is
    // not used before the first showing.
    pointTo(dir.filePath("missing/NONE.FDB"));
    prompts.answers.enqueue(false);
    showMain();
    // The question may come after showMain() has returned, so the event loop is kept running for
    // up to two seconds until it has been asked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.isEmpty(); }, 2000));
    EXPECT_EQ(prompts.messages, QStringList({"Pristup bazi nije moguć!\nBaza: " + dir.filePath("missing/NONE.FDB")
                                             + " (datoteka baze ne postoji)"}));
    EXPECT_EQ(prompts.questions, QStringList({exitQuestion}));
    EXPECT_FALSE(DataModule1->DB.connected());
    // Refused: the program goes on with every window intact.
    EXPECT_TRUE(Form1->isVisible());
    // An exact count of the registered windows, which has to be changed here whenever a window is
    // added to the registry or taken out.
    EXPECT_EQ(windows().count(), 75);
    EXPECT_NE(DataModule1, nullptr);
    for (const QString &name : windows().instanceNames().mid(1))
        EXPECT_NE(windows().object(name), nullptr) << qPrintable(name);
}

// Watches the start splash: when it is drawn with its status line and when it goes.
class SplashWatch : public QObject {
public:
    explicit SplashWatch(const ScriptedPrompts &prompts) : prompts_(prompts)
    {
        clock.start();
        // Installed on the application, the filter sees events of widgets that do not exist yet.
        // That is needed because the splash is created inside the showing, out of the test's
        // reach.
        qApp->installEventFilter(this);
    }
    ~SplashWatch() override { qApp->removeEventFilter(this); }

    qint64 drawnAt = -1;
    QString status;
    bool hiddenBeforeAnyMessage = false;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Paint events arrive for the splash's child widgets too, and window() leads from any of
        // them to the splash itself.
        auto *splash = widget ? qobject_cast<TLogSplashForm *>(widget->window()) : nullptr;
        // Keeps the first painting alone. The status line is read at that moment, and stays empty
        // if the caption was not visible, so a text set later cannot pass for one that was drawn.
        if (splash && event->type() == QEvent::Paint && drawnAt < 0) {
            drawnAt = clock.elapsed();
            status = splash->StatusCaption->isVisible() ? splash->StatusCaption->text() : QString();
        } else if (splash && watched == splash && event->type() == QEvent::Hide) {
            // Hide events of child widgets are left out by the condition above. The prompts are
            // looked at while the splash is being hidden, so this is true just when no message had
            // come before it.
            hiddenBeforeAnyMessage = prompts_.messages.isEmpty();
        }
        // The watch only observes: returning false passes the event on to its receiver.
        return false;
    }

private:
    // Held by reference, so the prompts must outlive the watch. The test passes the fixture's
    // member and keeps the watch on its own stack.
    const ScriptedPrompts &prompts_;
};

TEST_F(MainWindow, TheSplashStandsWhileAServerThatDoesNotAnswerIsTriedAndGoesBeforeTheMessage)
{
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    const QString name = QStringLiteral("127.0.0.1/%1:/srv/DRAVEX.FDB").arg(server.port());
    pointTo(name);
    prompts.answers.enqueue(false);
    // One second keeps the test short, and the same number appears in the expected message. The
    // default is restored as soon as the showing is over, for the tests that follow.
    fb::setConnectTimeout(1);
    SplashWatch watch(prompts);
    showMain();
    const qint64 messageAt = watch.clock.elapsed();
    fb::setConnectTimeout(fb::kDefaultConnectTimeout);

    EXPECT_EQ(prompts.messages,
              QStringList({"Pristup bazi nije moguć!\nBaza: " + name + " (poslužitelj baze nije odgovorio u 1 s)"}));
    ASSERT_GE(watch.drawnAt, 0) << "the splash was drawn";
    EXPECT_EQ(watch.status, "Spajanje na bazu podataka…");
    // The wait for the server lasts about 1000 ms, and 900 leaves room for timer tolerance. A
    // splash drawn after that wait would give little more than the 20 ms that showMain() spends in
    // the event loop.
    EXPECT_GE(messageAt - watch.drawnAt, 900) << "drawn before the wait for the server, not after it";
    EXPECT_TRUE(watch.hiddenBeforeAnyMessage);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TLogSplashForm *>(w), nullptr) << "the splash is freed";
}

// The about box shown on the way out is modal, so the closer must exist before the trigger. It
// also records the window's name, which proves that the box was really shown. The window has to
// announce its final closing exactly once.
TEST_F(MainWindow, ConfirmedExitShowsTheAboutBoxAndCloses)
{
    showMain();
    QSignalSpy closed(Form1, &TForm1::closedForGood);
    ModalCloser closer;
    prompts.answers.enqueue(true);
    Form1->action("Action1")->trigger();
    EXPECT_EQ(prompts.questions, QStringList({exitQuestion}));
    EXPECT_EQ(closer.closed, QStringList({"AboutForm"}));
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM SLOGON"), 0) << "nobody logged on, nothing written";
}

TEST_F(MainWindow, CloseBoxAsksTheSameQuestion)
{
    showMain();
    ModalCloser closer;
    // No answer is queued, which counts as a refusal. The window then ignores the close event, so
    // close() returns false and the about box does not appear.
    EXPECT_FALSE(Form1->close());
    EXPECT_EQ(prompts.questions, QStringList({exitQuestion}));
    EXPECT_TRUE(closer.closed.isEmpty());
    EXPECT_TRUE(Form1->isVisible());
}

// One row of the table below: an action, the registry name of the window it must open, whether
// that window is modal, and the shortcut expected on the action. An empty shortcut means that the
// action must have none.
struct Dispatch {
    const char *action;
    const char *target;
    bool modal;
    const char *shortcut;
    int tag = kNoTag; // the target's Tag after the action
    // A value outside the tags used in the table, marking rows whose tag is not checked. Real tags
    // such as 0 and -1 could not serve for that.
    static constexpr int kNoTag = -99;
};

TEST_F(MainWindow, EveryActionOpensItsWindow)
{
    showMain();
    const Dispatch table[] = {
        {"Action2", "DjelatniciForm", true, ""},
        {"Action3", "VozilaForm", true, ""},
        {"Action29", "drzaveForm", true, ""},
        {"Action30", "gradoviForm", true, ""},
        {"Action19", "FindForm", false, "Ctrl+F"},
        {"Action28", "frmCCRead", true, ""},
        {"Action4", "opcijeForm", true, ""},
        {"Action5", "AboutForm", true, ""},
        {"BitBtn1", "frmOverview", false, "F6", 0},
        {"BitBtn4", "VozacEvidencija", false, "Ctrl+F6"},
        {"Action18", "vStatistikaForm", false, "Shift+F12", -1},
        {"Action12", "izborSken", true, "F9"},
        {"Action15", "multiIzborSken", true, "Ctrl+F9"},
        {"BitBtn3", "frmDDDOpen", true, "Ctrl+F8"},
        {"Action17", "frmVURead", false, "Ctrl+F7"},
        {"Action14", "frmAETROverview", true, ""},
        {"Action20", "UnosControlForm", false, ""},
        {"Action21", "UnosControlForm", false, ""},
        {"Action22", "UnosControlForm", false, "Alt+F2"},
        {"Action23", "UnosControlForm", false, "Ctrl+F2"},
        {"Action31", "ServisiForm", false, ""},
        {"Action32", "OsiguranjaForm", false, ""},
        {"Action33", "RegistracijeForm", false, ""},
        {"Action34", "PeriodicneForm", false, ""},
        {"Action35", "StatusProvjeraForm", true, "Alt+F3", -1},
        {"Action6", "ERSatiForma2", true, ""},
        {"Action16", "grupniIzvjestaji", true, "Ctrl+F11"},
    };
    ModalCloser closer;
    for (const Dispatch &d : table) {
        SCOPED_TRACE(d.action);
        QAction *action = Form1->action(d.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(d.shortcut)));
        QWidget *target = windows().window(d.target);
        ASSERT_NE(target, nullptr);
        // Several rows share a target, UnosControlForm for instance. Hiding it first makes its
        // visibility after the trigger the work of this row's action.
        target->hide();
        // 42 is no tag that the table expects, so a 0 or -1 found afterwards must have been set by
        // the action and cannot be left over from an earlier opening.
        target->setProperty("Tag", 42);
        closer.closed.clear();
        action->trigger();
        if (d.tag != Dispatch::kNoTag) {
            EXPECT_EQ(target->property("Tag").toInt(), d.tag);
        }
        if (d.modal) {
            // For a modal window trigger() returns after the closer has dismissed it, so the
            // window is hidden again and its recorded name is the proof that it was open.
            EXPECT_EQ(closer.closed, QStringList({d.target}));
            EXPECT_FALSE(target->isVisible());
        } else {
            EXPECT_TRUE(closer.closed.isEmpty());
            EXPECT_TRUE(target->isVisible());
            target->hide();
        }
    }
    EXPECT_EQ(VozacEvidencija->step(), 1);
    // The download-control actions choose their filter entry.
    const std::pair<const char *, int> filters[] = {{"Action20", 4}, {"Action21", 7}, {"Action22", 2}, {"Action23", 0}};
    for (const auto &[name, entry] : filters) {
        Form1->action(name)->trigger();
        EXPECT_EQ(UnosControlForm->NxComboBox1->currentIndex(), entry) << name;
    }
    UnosControlForm->hide();

    // A new attestation, made on demand and owned by the main window.
    const QList<TPAktivnostiForm *> before = Form1->findChildren<TPAktivnostiForm *>(Qt::FindDirectChildrenOnly);
    Form1->action("Action13")->trigger();
    TPAktivnostiForm *attestation = nullptr;
    for (TPAktivnostiForm *w : Form1->findChildren<TPAktivnostiForm *>(Qt::FindDirectChildrenOnly))
        if (!before.contains(w))
            attestation = w;
    ASSERT_NE(attestation, nullptr);
    EXPECT_TRUE(attestation->isVisible());
    EXPECT_EQ(tag(attestation), -1);
    EXPECT_EQ(attestation->BitBtn1->text(), QStringLiteral("Dodaj"));
    attestation->close();
    EXPECT_EQ(Form1->action("RefreshPopisiAction")->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(Form1->action("Action1")->shortcut(), QKeySequence("Ctrl+Alt+X"));
    EXPECT_EQ(Form1->action("Action13")->shortcut(), QKeySequence("Ctrl+A"));
}

TEST_F(MainWindow, ShortcutKeysReachTheirActions)
{
    showMain();
    Form1->activateWindow();
    // Key events find their shortcut through the active window, so the test waits for the
    // activation before each press. The overview opened by F6 takes the activation away, which is
    // why the main window is activated again later on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    ModalCloser closer;
    QWidget *overview = windows().window("frmOverview");
    QTest::keyClick(Form1, Qt::Key_F6);
    EXPECT_TRUE(overview->isVisible());
    EXPECT_EQ(overview->property("Tag").toInt(), 0);
    // F6 again while it is open: brought to the front as it stands, not opened anew.
    overview->setProperty("Tag", 7);
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1, Qt::Key_F6);
    EXPECT_TRUE(overview->isVisible());
    // The first F6 set the tag to 0. Had the second one opened the window anew, the 7 put there as
    // a marker would have been overwritten.
    EXPECT_EQ(overview->property("Tag").toInt(), 7);
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1, Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(closer.closed, QStringList({"grupniIzvjestaji"}));
}

TEST_F(MainWindow, BigButtonsAndTheExpiryPanelRunTheirActions)
{
    showMain();
    ModalCloser closer;
    QTest::mouseClick(Form1->AdvGlowButton2, Qt::LeftButton);
    QTest::mouseClick(Form1->AdvGlowButton1, Qt::LeftButton);
    // The names come in the order of the clicks, so the second button belongs to frmDDDOpen and
    // the first to izborSken.
    EXPECT_EQ(closer.closed, QStringList({"frmDDDOpen", "izborSken"}));
    QTest::mouseClick(Form1->AdvGlowButton3, Qt::LeftButton);
    EXPECT_TRUE(windows().window("VozacEvidencija")->isVisible());
    QTest::mouseClick(Form1->AdvGlowButton4, Qt::LeftButton);
    EXPECT_TRUE(windows().window("frmOverview")->isVisible());

    // Shown by hand, as no expiry check ran in this test. The double click has to hide the panel
    // as well as open the status window.
    Form1->IstekPanel->show();
    closer.closed.clear();
    QTest::mouseDClick(Form1->IstekPanel, Qt::LeftButton);
    EXPECT_FALSE(Form1->IstekPanel->isVisible());
    EXPECT_EQ(closer.closed, QStringList({"StatusProvjeraForm"}));
}

TEST_F(MainWindow, ExpiryCheckRunsOnlyAtTheFirstShowingWhenTheSettingAsks)
{
    int scans = 0;
    bool due = true;
    // Stands in for the real scan: it counts the calls and reports something due, so both the
    // number of runs and their effect on the panel can be checked.
    StartupExpiryCheck = [&] {
        ++scans;
        return due;
    };
    // The settings window's check box "provjeri kod pokretanja programa i signaliziraj!".
    opcijeForm->AutoStatus->setChecked(true);

    showMain();
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(Form1->IstekPanel->isVisible());
    Form1->hide();
    // The panel is hidden too, so that a second scan, which would report the same again, could not
    // go unnoticed.
    Form1->IstekPanel->hide();
    showMain();
    EXPECT_EQ(scans, 1) << "a later showing never scans";
    EXPECT_FALSE(Form1->IstekPanel->isVisible());
    StartupExpiryCheck = nullptr;
}

// The scan still runs once here, so the panel stays hidden because of its result and not because
// it was skipped.
TEST_F(MainWindow, ExpiryCheckWithNothingDueLeavesThePanelHidden)
{
    int scans = 0;
    StartupExpiryCheck = [&] {
        ++scans;
        return false;
    };
    opcijeForm->AutoStatus->setChecked(true);
    showMain();
    EXPECT_EQ(scans, 1);
    EXPECT_FALSE(Form1->IstekPanel->isVisible());
    StartupExpiryCheck = nullptr;
}

TEST_F(MainWindow, NewManualEntryTakesTheNextDayDriverAndVehicleOfTheLastOne)
{
    showMain();
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,VOZAC,AKTIVNOALL) VALUES (12,'Ana','Horvat',1,1)");
    // The active flag is NULL on purpose: this driver must still be offered, or the choice made
    // below by his ID would fail.
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,VOZAC,AKTIVNOALL) VALUES (31,'Ivo','Kovač',1,NULL)");
    Form1->action("BitBtn2")->trigger();
    TfrmRucniUnos *first = Form1->LastManualEntry;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), Form1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->property("Tag").toInt(), -1);
    EXPECT_EQ(first->Datum->date(), QDate::currentDate());
    EXPECT_EQ(first->SelectedDriverId(), -1);

    // What the last entry holds: its date and the chosen driver; no vehicle.
    first->Datum->setDate(QDate(2024, 2, 29));
    // The items end in two bars and the driver's ID, so searching for the ending finds him
    // whatever his name or place in the list. If he were missing, the ASSERT below would stop the
    // test.
    first->Djelatnici->setCurrentIndex(first->Djelatnici->findText("||31", Qt::MatchEndsWith));
    ASSERT_EQ(first->SelectedDriverId(), 31);

    Form1->action("BitBtn2")->trigger();
    TfrmRucniUnos *second = Form1->LastManualEntry;
    ASSERT_NE(second, first);
    EXPECT_EQ(second->EntryDate(), QDate(2024, 3, 1));
    EXPECT_EQ(second->SelectedDriverId(), 31);
    EXPECT_EQ(second->SelectedVehicleId(), -1);

    // Once the last one is gone, nothing is proposed.
    second->BitBtn1Click();
    QTest::qWait(10);
    Form1->action("BitBtn2")->trigger();
    EXPECT_EQ(Form1->LastManualEntry->EntryDate(), QDate::currentDate());
    EXPECT_EQ(Form1->LastManualEntry->SelectedDriverId(), -1);
}

// The sixth field of a driver's line is the active flag: the NULL of driver 5 is read as 1, while
// the stored 0 of driver 7 stays 0. The other NULL, in KARTICA, simply leaves the last field
// empty.
TEST_F(MainWindow, CompanyDriversCountANullActiveFlagAsActive)
{
    showMain();
    ASSERT_TRUE(DataModule1->DB.connected());
    DataModule1->ExecSql(
        "INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,OIB,AKTIVNOALL,KARTICA) VALUES (5,'Ana','Horvat','111',NULL,'C5')");
    DataModule1->ExecSql(
        "INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,OIB,AKTIVNOALL,KARTICA) VALUES (7,'Ivo','Kovač','222',0,NULL)");
    DataModule1->ExecSql("INSERT INTO GRUPE (IDGR,NAZIV,OIB,TTIP) VALUES (3,'Prijevoz d.o.o.','999',1)");
    DataModule1->ExecSql("INSERT INTO GRVOZACI (IDGR,IDVOZAC) VALUES (3,7)");
    DataModule1->ExecSql("INSERT INTO GRVOZACI (IDGR,IDVOZAC) VALUES (3,5)");
    // This membership has no matching driver row, and it must add no line to either list.
    DataModule1->ExecSql("INSERT INTO GRVOZACI (IDGR,IDVOZAC) VALUES (3,99)"); // a driver no longer there
    DataModule1->ExecSql("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME,OIB,KONTAKT) VALUES "
                         "(4,'ana','x',1,0,'Ana','Inspektor','44','tel')");
    // The rows were written by plain SQL, which raises no notice, so the lists have to be loaded
    // again by hand.
    session().LoadSessionLists();

    session().LoadCompanyDrivers(3);
    QStringList loaded = session().CompanyDriverList;
    // Sorted because the order in which the drivers are loaded is not part of this check.
    loaded.sort();
    EXPECT_EQ(loaded, QStringList({"Ana||Horvat||5||111||||1||C5", "Ivo||Kovač||7||222||||0||"}));

    session().FilterCompanyDrivers(3);
    // Here the order does count: driver 7 comes before driver 5, as their memberships were
    // inserted.
    EXPECT_EQ(session().CompanyDriverList, QStringList({"Ivo||Kovač||7||222||||0||", "Ana||Horvat||5||111||||1||C5"}));
    // 0 stands for no particular company and gives the full list of drivers.
    session().LoadCompanyDrivers(0);
    EXPECT_EQ(session().CompanyDriverList, session().AllDriverList);
    EXPECT_EQ(session().CompanyList, QStringList({"Prijevoz d.o.o.||3||999||||||||1"}));
    EXPECT_EQ(session().InspectorList, QStringList({"Ana||Inspektor||4||44||tel||1"}));
}

TEST_F(MainWindow, LogonThroughTheSplashThenLogoffAtExit)
{
    showMain();
    ASSERT_TRUE(DataModule1->DB.connected());
    TLogSplashForm splash;
    // With this tag the splash shows its logon panel in place of the progress panel.
    splash.Tag = 2;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_TRUE(splash.LogonPanel->isVisible());
    EXPECT_FALSE(splash.ProgressPanel->isVisible());
    EXPECT_EQ(splash.size(), QSize(640, 360));

    QTest::keyClicks(splash.Korisnik, "nitko");
    QTest::keyClick(splash.Korisnik, Qt::Key_Return);
    QTest::keyClicks(splash.Lozinka, "tajna-lozinka");
    QTest::keyClick(splash.Lozinka, Qt::Key_Return);
    EXPECT_EQ(splash.LogonInfo->text(), "Korisničko ime i lozinka nisu evidentirani u bazi...");
    QStringList failed;
    DataModule1->QueryList("SELECT DJELATNIK,PASS,APP,COD FROM FLOGON", "||", failed);
    // The failed attempt is recorded under the name that was typed, with the password field empty
    // and the code FAIL.
    EXPECT_EQ(failed, QStringList({"nitko||||DRAVEXApp||FAIL"})) << "the typed password is never stored";
    // The next key typed into the user name clears the refusal. The stray letter does no harm,
    // since setText() replaces the whole content afterwards.
    QTest::keyClick(splash.Korisnik, Qt::Key_A);
    EXPECT_TRUE(splash.LogonInfo->text().isEmpty());

    // The user name moves on to the password only when it holds more than blanks.
    splash.Korisnik->setText("   ");
    splash.Korisnik->setFocus();
    QTest::keyClick(splash.Korisnik, Qt::Key_Return);
    EXPECT_FALSE(splash.Lozinka->hasFocus());

    splash.Korisnik->setText("divaza");
    splash.Lozinka->setText("DorvK5");
    QTest::keyClick(splash.Lozinka, Qt::Key_Return);
    // The result is 1 for an accepted logon and 2 for an abandoned one, as the end of this test
    // shows.
    EXPECT_EQ(splash.result(), 1);
    // The built-in account has the ID -1000, a negative number that is different from the -1 of
    // nobody logged on.
    EXPECT_EQ(CurrentSession.LogonUserId, -1000);
    EXPECT_EQ(CurrentSession.LogonUserId, -1000);
    EXPECT_EQ(CurrentSession.LogonUserName, "divaza");
    EXPECT_TRUE(CurrentSession.LogonIsAdmin);
    EXPECT_EQ(CurrentSession.LogonSurname, "(divaza)");
    // A logon opens a row with an empty LOFF. The confirmed exit below fills it in, so the same
    // row is later counted with LOFF set.
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM SLOGON WHERE DJID=-1000 AND LOFF IS NULL"), 1);

    ModalCloser closer;
    prompts.answers.enqueue(true);
    Form1->action("Action1")->trigger();
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM SLOGON WHERE DJID=-1000 AND LOFF IS NOT NULL"), 1);

    // The close glyph abandons a logon.
    TLogSplashForm again;
    again.Tag = 1;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QTest::mouseClick(again.XCaption, Qt::LeftButton);
    EXPECT_EQ(again.result(), 2);
    EXPECT_FALSE(again.isVisible());
    // The user is kept outside the splash and the main window, so it is cleared by hand, or the
    // next test would start with somebody logged on.
    CurrentSession.LogonUserId = -1;
    CurrentSession.LogonUserName.clear();
}

// Runs step on the modal window of type T once it is up (the trigger then blocks in its exec()).
template <typename T>
void whenModal(std::function<void(T *)> step)
{
    // On the heap, because this function returns before the window exists. The timer looks for the
    // window every 5 ms and deletes itself once it has found one of the right type; a different
    // modal window leaves it waiting.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window)
            return;
        // Stopped before the step runs, since the step may open another modal window, whose event
        // loop would otherwise fire this timer and run the step again.
        timer->stop();
        timer->deleteLater();
        step(window);
    });
    timer->start();
}

// Types as a user would: Return in the user name moves on to the password, and Return there
// submits. The keys are added to what the fields hold, so both have to be empty, as they are on a
// fresh splash.
void logOnAs(TLogSplashForm *splash, const QString &user, const QString &password)
{
    QTest::keyClicks(splash->Korisnik, user);
    QTest::keyClick(splash->Korisnik, Qt::Key_Return);
    QTest::keyClicks(splash->Lozinka, password);
    QTest::keyClick(splash->Lozinka, Qt::Key_Return);
}

// A fresh install: nobody logged on, no inspectors. The menus alone take the built-in account to adding an
// inspector, log it off, and log the inspector on to record an inspection.
TEST_F(MainWindow, OnAFreshDatabaseTheMenusLogOnAddAnInspectorAndRecordAnInspection)
{
    showMain();
    ASSERT_TRUE(DataModule1->DB.connected());
    QAction *mine = Form1->action("InspektorPodaci");
    QAction *logoff = Form1->action("LogoffAction");
    EXPECT_FALSE(logoff->isEnabled()) << "nobody to log off";

    // Abandoning the logon opens nothing and says nothing.
    bool offered = false;
    // Set up before the trigger, which does not return until the splash is closed. If no splash
    // came up, offered would stay false and the check below would fail.
    whenModal<TLogSplashForm>([&offered](TLogSplashForm *splash) {
        offered = splash->Tag == 2 && splash->LogonPanel->isVisible();
        QTest::mouseClick(splash->XCaption, Qt::LeftButton);
    });
    mine->trigger();
    EXPECT_TRUE(offered) << "\"Moji podaci\" with nobody logged on offers the windowed logon";
    EXPECT_EQ(CurrentSession.LogonUserId, -1);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();

    // The built-in account logs on and adds an inspector.
    whenModal<TLogSplashForm>([](TLogSplashForm *splash) {
        logOnAs(splash, "divaza", "DorvK5");
        // Nested because the second window opens after the splash's exec() has ended. This timer
        // is started inside the first step and finds the inspector's window once the same trigger
        // goes on to open it.
        whenModal<TInspektorPodaciForm>([](TInspektorPodaciForm *w) {
            w->Ime->setText("Ana");
            w->Prezime->setText("Šarić");
            w->Korisnik->setText("ana");
            w->Lozinka->setText("tajna");
            w->Lozinka2->setText("tajna");
            QTest::mouseClick(w->Snimi, Qt::LeftButton);
            w->Zatvori->click();
        });
    });
    mine->trigger();
    EXPECT_EQ(CurrentSession.LogonUserId, -1000);
    EXPECT_TRUE(logoff->isEnabled());
    const int ana = DataModule1->QueryInt("SELECT ID FROM INSPEKTOR WHERE USR='ana' AND AKT=1");
    ASSERT_GT(ana, 0);
    // The list was loaded at the start, when the table was empty, so its one entry shows that
    // saving the inspector also reloaded it.
    EXPECT_EQ(session().InspectorList.size(), 1);

    // "Odjava..." asks, writes the logoff time and forgets the user.
    prompts.answers.enqueue(false);
    logoff->trigger();
    EXPECT_EQ(CurrentSession.LogonUserId, -1000) << "refused: still logged on";
    prompts.answers.enqueue(true);
    logoff->trigger();
    // The question was asked twice with the same text, and last() reads the one that was accepted.
    EXPECT_EQ(prompts.questions.last(), "Odjaviti korisnika divaza iz programa?");
    EXPECT_EQ(CurrentSession.LogonUserId, -1);
    EXPECT_EQ(CurrentSession.LogonUserId, -1);
    EXPECT_TRUE(CurrentSession.LogonUserName.isEmpty());
    EXPECT_FALSE(CurrentSession.LogonIsAdmin);
    EXPECT_FALSE(logoff->isEnabled());
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM SLOGON WHERE DJID=-1000 AND LOFF IS NOT NULL"), 1);

    // The inspector logs on from the same entry and sees his own row.
    QString own;
    whenModal<TLogSplashForm>([&own](TLogSplashForm *splash) {
        logOnAs(splash, "ana", "tajna");
        whenModal<TInspektorPodaciForm>([&own](TInspektorPodaciForm *w) {
            own = w->Prezime->text();
            w->Zatvori->click();
        });
    });
    mine->trigger();
    EXPECT_EQ(CurrentSession.LogonUserId, ana);
    EXPECT_EQ(own, "Šarić");

    // ... and records an inspection under his name.
    DataModule1->ExecSql("INSERT INTO GRUPE (IDGR,NAZIV,ADRESA,GRAD) VALUES (7,'Alfa prijevoz','Ilica 1','Zagreb')");
    Form1->action("Action24")->trigger();
    TInspekcijaForm *inspection = nullptr;
    // The inspection window is looked up by type among the top-level widgets, and it must be
    // visible, so that an instance which exists but is not open is passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TInspekcijaForm *>(w); form && form->isVisible())
            inspection = form;
    ASSERT_TRUE(inspection);
    EXPECT_EQ(inspection->InspektoriList->currentIndex(), 0) << "the logged-on inspector is chosen";
    // The company inserted above is the only one in this fresh database, so it stands at index 0.
    inspection->TvrtkeList->setCurrentIndex(0);
    EXPECT_TRUE(inspection->SaveInspection()) << prompts.messages.join('\n').toStdString();
    EXPECT_EQ(DataModule1->QueryInt(QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA WHERE DEFINSPEKTOR=%1").arg(ana)),
              1);
    inspection->close();
    // No event loop runs between here and the end of the test, so a deletion posted by close() is
    // carried out now, while the program's objects that the window may use still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CurrentSession.LogonUserId = -1;
    CurrentSession.LogonUserName.clear();
}

// The program itself, ended by the system while it shows a message or runs on an older database: the engine
// takes the termination signals when it attaches, and the program must take them back.
TEST_F(MainWindow, TheProgramEndsOnTerminationSignals)
{
    // The path is taken relative to the test's own executable. Where the program was not built
    // along with the tests, the test is skipped and does not fail.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("../bin/dravex");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the program is not built";
    struct Case {
        bool legacyDatabase; // otherwise a database that is not there: "Pristup bazi nije moguć!" waits
        int signal;
    };
    const Case cases[] = {{true, SIGTERM}, {false, SIGTERM}, {false, SIGHUP}, {true, SIGINT}};
    alterDatabase({"ALTER TABLE INSPEKTOR DROP OIB, DROP KONTAKT"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.legacyDatabase ? "legacy database" : "no database");
        SCOPED_TRACE(c.signal);
        // The program runs as a separate process in the test's folder and reads ORVDB.DAT there,
        // so the file must name the right database before the start.
        pointTo(c.legacyDatabase ? databasePath : dir.filePath("missing/NONE.FDB"));
        QTemporaryDir locks; // the engine's lock files: its first file tells that it has started
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program run without a display, so its message waits unseen until the signal
        // comes.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("FIREBIRD_LOCK", locks.path());
        QProcess dravex;
        dravex.setProcessEnvironment(env);
        dravex.setWorkingDirectory(dir.path());
        dravex.start(program, {});
        ASSERT_TRUE(dravex.waitForStarted(10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QDir(locks.path()).isEmpty(); }, 30000));
        QTest::qWait(1500); // the attach, the upgrade, the message
        // Makes sure the program is still running when the signal is sent; a program that had
        // already ended by itself would prove nothing.
        ASSERT_EQ(dravex.state(), QProcess::Running);
        ::kill(pid_t(dravex.processId()), c.signal);
        const bool ended = dravex.waitForFinished(15000);
        EXPECT_TRUE(ended);
        if (!ended) {
            // A program that ignored the signal is killed, so that it does not outlive its case,
            // and the loop goes on to the next one without checking the exit status.
            dravex.kill();
            dravex.waitForFinished(5000);
            continue;
        }
        // NormalExit means that the program took the signal and left by itself; one ended by the
        // signal's default action would be reported as a crash. The exit code follows the shell's
        // convention of 128 plus the signal number, so SIGTERM, 15, gives 143.
        EXPECT_EQ(dravex.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(dravex.exitCode(), 128 + c.signal);
    }
}

// A start that could not open its database (the file gone, unreadable or read-only), its exit refused, connects at
// the next action once the file is usable, as after a connection the server dropped.
TEST_F(MainWindow, AStartWithoutItsDatabaseConnectsAtTheNextActionOnceTheFileIsThere)
{
    showMain(); // the database upgraded, as a program that ran before left it
    ASSERT_TRUE(DataModule1->DB.connected());
    // Closes the connection before the file is renamed. The second set of objects then starts with
    // the database missing.
    DestroyApplicationObjects();
    const QString away = databasePath + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(databasePath, away));
    CreateApplicationObjects(0);
    // Drops what the first start may have left, so the single message counted below belongs to the
    // second start.
    prompts.messages.clear();
    prompts.answers.enqueue(false);
    showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.isEmpty(); }, 2000));
    ASSERT_EQ(prompts.messages.size(), 1);
    ASSERT_FALSE(DataModule1->DB.connected());

    // Still missing: the action says so, once, in Croatian alone (the file is not there, and what to do), and the
    // program goes on.
    prompts.messages.clear();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1, Qt::Key_F5);
    EXPECT_FALSE(DataModule1->DB.connected());
    // The whole list is compared, so a second message, or the engine's own English text, would
    // fail the check.
    EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("Datoteka baze podataka ne postoji (") + databasePath
                                            + QStringLiteral("). Vratite datoteku na njezino mjesto, pa ponovite "
                                                             "radnju.")});
    ASSERT_TRUE(QFile::rename(away, databasePath));
    prompts.messages.clear();
    // The same action as F5, this time triggered directly. It has to connect first and then load
    // the lists, without a message.
    Form1->action("RefreshPopisiAction")->trigger();
    EXPECT_TRUE(DataModule1->DB.connected());
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(prompts.messages.join("\n"));
    EXPECT_EQ(session().CountryList.size(), DataModule1->QueryInt("SELECT COUNT(*) FROM DEFSTATE WHERE ID>0"));
    EXPECT_GT(session().CountryList.size(), 0);
}

// The same start, and a database of an older layout put in the file's place: the action that connects brings it
// up to date as the start would (its tables and columns, the index statistics) before it reads, and a driver with
// the newer columns can be saved.
TEST_F(MainWindow, AnOlderDatabasePutInPlaceAfterTheStartIsUpgradedAtTheNextAction)
{
    const QString away = databasePath + QStringLiteral(".away");
    // Renamed before the first showing, so nothing has upgraded the file, unlike in the test
    // above, where a full start came first.
    ASSERT_TRUE(QFile::rename(databasePath, away)); // the base layout, never upgraded
    prompts.answers.enqueue(false);
    showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.isEmpty(); }, 2000));
    ASSERT_FALSE(DataModule1->DB.connected());

    ASSERT_TRUE(QFile::rename(away, databasePath));
    prompts.messages.clear();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    // F5 is the first action after the file is back, so the upgrade has to happen within it: a
    // reload without the upgrade would not find the newer tables.
    QTest::keyClick(Form1, Qt::Key_F5);
    EXPECT_TRUE(prompts.messages.isEmpty()) << qPrintable(prompts.messages.join("\n"));
    ASSERT_TRUE(DataModule1->DB.connected());
    EXPECT_TRUE(DataModule1->DB.tableNames().contains("DEFSTATE"));
    EXPECT_GT(session().CountryList.size(), 0);
    // The statistics are refreshed as part of bringing the database up to date, so they must not
    // be reported as stale after the action.
    EXPECT_FALSE(IndexStatisticsStale(DataModule1->DB));
    DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,VIME,VPRE) VALUES (1,'Ana','Šarić')");
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM DJELATNICI WHERE VIME='Ana'"), 1);
}

} // namespace
