#pragma once
#include <functional>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QFrame;
class QLabel;
class QToolButton;
class TFleetListForm;
class TfrmRucniUnos;
class WaitingSplash;

// The main window of dravex: the first opening of the database, the logon, the session's lists kept loaded
// (session.h, which other windows read), and the dispatch of every menu entry and big button to its window.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    QPointer<TfrmRucniUnos> LastManualEntry;
    bool FirstShow = true;

    bool OpenDatabase();
    void UpgradeSchema();
    // What the program does on every connection before its first use, at the start and at a later action that
    // connects (the start could not, or the server dropped the connection): the schema upgrade with its messages
    // and the index statistics, the termination signals taken back from the engine.
    void PrepareConnection();

    // The windowed logon of the splash; true when someone logged on.
    bool LogOn();

    void FormShow();
    bool FormCloseQuery();

    // The action with the given object name ("Action2", "BitBtn1", ...).
    QAction *action(const QString &name) const;

    QToolButton *AdvGlowButton1;
    QToolButton *AdvGlowButton2;
    QToolButton *AdvGlowButton3;
    QToolButton *AdvGlowButton4;
    QFrame *IstekPanel;
    QFrame *HideLumeno;
    // What the start's upgrade left for a later start (the indexes postponed), in view while the program runs.
    QLabel *UpgradeNote;
    QLabel *Image3;

    // Dispatch.
    void Action1Execute();
    void Action2Execute();
    void Action3Execute();
    void Action4Execute();
    void Action5Execute();
    void Action6Execute();
    void Action12Execute(QObject *sender = nullptr);
    void Action13Execute();
    void Action14Execute();
    void Action15Execute();
    void Action16Execute();
    void Action17Execute();
    void Action18Execute();
    void Action19Execute();
    void Action20Execute();
    void Action21Execute();
    void Action22Execute();
    void Action23Execute();
    void Action28Execute();
    void Action29Execute();
    void Action30Execute();
    void Action31Execute();
    void Action32Execute();
    void Action33Execute();
    void Action34Execute();
    void Action35Execute();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void RefreshPopisiActionExecute();
    void InspektorPodaciExecute();
    void LogoffActionExecute();
    void IstekPanelDblClick();

signals:
    // The user confirmed leaving the program and the window closed.
    void closedForGood();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildFace();
    void readChartThresholds();
    void readHostAndAddress();
    bool openDatabase(QString *failure);
    QAction *addAction(const QString &name, const QString &caption, const QKeySequence &shortcut,
                       std::function<void()> handler);
    void showUnosControl(int filterEntry);
    void showFleetList(const QString &name);
    void showFleetList(TFleetListForm *list);
    void updateLogonActions();

    QList<QAction *> m_actions;
    WaitingSplash *m_connecting = nullptr; // the start's splash while it connects
};

extern TForm1 *Form1;

namespace settings {
enum class Setting;
}
// Whether a yes/no setting is on (CurrentSettings()).
bool SettingChecked(settings::Setting key);
