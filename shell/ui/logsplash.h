#pragma once
#include <QDialog>

#include "shell/core/splashProgress.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;

// The splash: start-up progress (Tag 0), full-screen logon (Tag 1) or windowed logon (Tag 2).
class TLogSplashForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogSplashForm(QWidget *parent = nullptr);

    int Tag = 0;
    SplashProgress Progress;

    void InitProgress();
    void StepProgress();
    // Width of the bar PB and of its strip, in pixels.
    int barWidth() const;
    int stripWidth() const;

    QFrame *VersionPanel;
    QLabel *XCaption;
    QFrame *MainPanel;
    QLabel *MainPanelCaption; // the big "DRAVEX" of the main panel
    QLabel *MainCaption;
    QFrame *LogonPanel;
    QLabel *KorisnikLabel;
    QLineEdit *Korisnik;
    QLabel *LozinkaLabel;
    QLineEdit *Lozinka;
    QLabel *LogonInfo;
    QFrame *ProgressPanel;
    QFrame *PB;
    QFrame *BottomPanel;
    QLabel *StatusCaption; // what the start is waiting for; empty while nothing is

    // Enter in the user name and the password edits.
    void KorisnikEnter();
    void LozinkaEnter();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MainPanelResize();
    void VersionPanelResize();
    void layoutLogonPanel();
    void paintBar();
};

// The start splash with a line saying what the program waits for, on the screen and drawn for as long as it lives:
// the work that follows blocks the program (a server that does not answer keeps it waiting for its timeout), and
// with nothing on the screen meanwhile a user would start the program again.
class WaitingSplash {
public:
    explicit WaitingSplash(const QString &status);
    ~WaitingSplash();
    WaitingSplash(const WaitingSplash &) = delete;
    WaitingSplash &operator=(const WaitingSplash &) = delete;

    // Gone before the wait is over, so that a message that follows is not under it.
    void close();
    TLogSplashForm *form() const { return splash_.get(); }

private:
    std::unique_ptr<TLogSplashForm> splash_;
};
