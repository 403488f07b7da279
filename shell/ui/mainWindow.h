#pragma once
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QToolButton;
class TFleetListForm;
class TfrmRucniUnos;

// The main window of dravex: the session state other windows read, the first opening of the
// database, and the dispatch of every menu entry and big button to its window.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Session state.
    QPointer<TfrmRucniUnos> LastManualEntry;
    int AtrInt1 = 170;
    int AtrInt2 = 220;
    QList<QPointer<QWidget>> AtrForms;
    bool ReleasingAtrForms = false; // FreeAtrForms is running
    QStringList CountryList;
    QStringList PlaceList;
    bool LogonIsAdmin = false;
    bool FirstShow = true;
    int &LogonUserId;
    QString LogonFirstName;
    QString &LogonUserName;
    QString LogonSurname;
    QString &PcName;
    QString &PcAddress;
    double LogonTime = 0; // day number
    QStringList CompanyList;
    QStringList InspectorList;
    QStringList AllDriverList;
    QStringList CompanyDriverLinkList;
    QStringList CompanyLinkRows;
    QStringList CompanyDriverList;

    void LoadCountries();
    void LoadPlaces();
    // Companies, inspectors, drivers and their links for the inspection windows.
    void LoadSessionLists();
    void LoadCompanyDrivers(int companyId);
    void FilterCompanyDrivers(int companyId);
    void FreeAtrForms();
    void ForgetAtrForm(QWidget *form);

    bool OpenDatabase();
    void UpgradeSchema();

    int CheckLogon(const QString &userName, const QString &password, bool &isAdmin, bool &active,
                   QString &firstName, QString &surname);
    void WriteLogonRecord();
    void WriteLogoffRecord();
    void WriteFailedLogon(const QString &userName, const QString &password, const QString &code);
    // The windowed logon of the splash; true when someone logged on.
    bool LogOn();

    // Runs the start-up expiry check of the fleet records; true when items are due. Filled by the
    // fleet records; empty until then.
    static std::function<bool()> StartupExpiryCheck;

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
};

extern TForm1 *Form1;

namespace settings {
enum class Setting;
}
// Whether a yes/no setting is on (CurrentSettings()).
bool SettingChecked(settings::Setting key);
