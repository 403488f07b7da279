/*
 * Shows one frameless window either as a start-up splash with a progress strip or as a log-on
 * dialog. Tag chooses the mode and must be set before the window is shown, because showEvent picks
 * the panels by it: 0 is the splash, 1 a maximised log-on, 2 a small centred one. Enter in the
 * name moves to the password, and Enter there checks the pair, fills CurrentSession and ends the
 * dialog with 1; leaving without logging on ends it with 2. WaitingSplash wraps the splash mode
 * for the length of a wait.
 */
#include "shell/ui/logsplash.h"

#include "platform/ui/windowShow.h"
#include "shell/core/appInfo.h"
#include "shell/core/bgrColor.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Typed password characters show as "@".
class AtPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '@';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A child widget lets its parent show through unless it fills its own background, so the Window
// colour would not be seen without the last call.
void setColors(QWidget *w, const QColor &background, const QColor &text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFont pixelFont(const QFont &base, int pixels, bool bold)
{
    QFont f = base;
    // Callers subtract from the panel's height, so the size can fall below 1, which Qt does not
    // accept: a main panel 30 pixels high gives 12 - 15 = -3, and 1 is used.
    f.setPixelSize(qMax(1, pixels));
    f.setBold(bold);
    return f;
}

} // namespace

TLogSplashForm::TLogSplashForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LogSplashForm"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog);
    const QColor navy = bgrToColor(0x5A3A1E);
    setColors(this, navy, Qt::white);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    VersionPanel = new QFrame(this);
    VersionPanel->setObjectName(QStringLiteral("VersionPanel"));
    VersionPanel->setFixedHeight(32);
    setColors(VersionPanel, bgrToColor(0x40280F), Qt::white);
    auto *versionLayout = new QHBoxLayout(VersionPanel);
    versionLayout->setContentsMargins(8, 0, 8, 0);
    versionLayout->addStretch();
    XCaption = new QLabel(QStringLiteral("✕"), VersionPanel);
    XCaption->setObjectName(QStringLiteral("XCaption"));
    XCaption->setCursor(Qt::PointingHandCursor);
    setColors(XCaption, bgrToColor(0x40280F), Qt::white);
    // A QLabel has no click signal, so eventFilter handles the hover colour and the mouse release.
    XCaption->installEventFilter(this);
    versionLayout->addWidget(XCaption);
    outer->addWidget(VersionPanel);

    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    setColors(MainPanel, navy, Qt::white);
    MainPanel->installEventFilter(this);
    auto *mainLayout = new QVBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    // The big faint word with the title over it.
    auto *captions = new QGridLayout;
    captions->setContentsMargins(0, 0, 0, 0);
    MainPanelCaption = new QLabel(QStringLiteral("DRAVEX"), MainPanel);
    MainPanelCaption->setObjectName(QStringLiteral("MainPanelCaption"));
    MainPanelCaption->setAlignment(Qt::AlignCenter);
    QPalette faint = MainPanelCaption->palette();
    faint.setColor(QPalette::WindowText, bgrToColor(0x6A4A30));
    MainPanelCaption->setPalette(faint);
    MainCaption = new QLabel(MainPanel);
    MainCaption->setObjectName(QStringLiteral("MainCaption"));
    MainCaption->setAlignment(Qt::AlignCenter);
    captions->addWidget(MainPanelCaption, 0, 0);
    // Both labels share one grid cell. Siblings are stacked in order of creation, so the title,
    // created second, is painted over the faint word.
    captions->addWidget(MainCaption, 0, 0);
    mainLayout->addLayout(captions, 1);

    ProgressPanel = new QFrame(MainPanel);
    ProgressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    ProgressPanel->setFixedHeight(11);
    setColors(ProgressPanel, bgrToColor(0x40280F), Qt::white);
    // The bar is in no layout: paintBar sets its geometry by hand, and a layout here would
    // override the width that shows the progress.
    PB = new QFrame(ProgressPanel);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setGeometry(0, 0, 0, 11);
    PB->setAutoFillBackground(true);
    mainLayout->addWidget(ProgressPanel);

    // This panel has no layout either; layoutLogonPanel places its children, so a new child must
    // be placed there too.
    LogonPanel = new QFrame(MainPanel);
    LogonPanel->setObjectName(QStringLiteral("LogonPanel"));
    setColors(LogonPanel, navy, Qt::white);
    KorisnikLabel = new QLabel(QStringLiteral("Korisničko ime:"), LogonPanel);
    Korisnik = new QLineEdit(LogonPanel);
    Korisnik->setObjectName(QStringLiteral("Korisnik"));
    LozinkaLabel = new QLabel(QStringLiteral("Lozinka:"), LogonPanel);
    Lozinka = new QLineEdit(LogonPanel);
    Lozinka->setObjectName(QStringLiteral("Lozinka"));
    Lozinka->setEchoMode(QLineEdit::Password);
    auto *atStyle = new AtPasswordStyle;
    // setStyle does not take ownership of the style, so the edit is made its parent and deletes
    // it.
    atStyle->setParent(Lozinka);
    Lozinka->setStyle(atStyle);
    LogonInfo = new QLabel(LogonPanel);
    LogonInfo->setObjectName(QStringLiteral("LogonInfo"));
    LogonInfo->setAlignment(Qt::AlignCenter);
    LogonInfo->setFont(pixelFont(LogonInfo->font(), 13, true));
    QPalette yellow = LogonInfo->palette();
    yellow.setColor(QPalette::WindowText, Qt::yellow);
    LogonInfo->setPalette(yellow);
    for (QLineEdit *edit : {Korisnik, Lozinka}) {
        edit->setFixedWidth(200);
        edit->installEventFilter(this);
        // textEdited comes from the user's typing only, not from setText, so a refusal stays
        // readable until the next attempt is begun.
        connect(edit, &QLineEdit::textEdited, LogonInfo, &QLabel::clear);
    }
    connect(Korisnik, &QLineEdit::returnPressed, this, &TLogSplashForm::KorisnikEnter);
    connect(Lozinka, &QLineEdit::returnPressed, this, &TLogSplashForm::LozinkaEnter);
    LogonPanel->installEventFilter(this);
    mainLayout->addWidget(LogonPanel);
    outer->addWidget(MainPanel, 1);

    BottomPanel = new QFrame(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFixedHeight(40);
    setColors(BottomPanel, bgrToColor(0x40280F), Qt::white);
    auto *bottomLayout = new QHBoxLayout(BottomPanel);
    bottomLayout->setContentsMargins(12, 0, 12, 0);
    auto *logo = new QLabel(QStringLiteral("DRAVEX · evidencija radnog vremena vozača"), BottomPanel);
    logo->setObjectName(QStringLiteral("Image1"));
    bottomLayout->addWidget(logo);
    bottomLayout->addStretch();
    StatusCaption = new QLabel(BottomPanel);
    StatusCaption->setObjectName(QStringLiteral("StatusCaption"));
    bottomLayout->addWidget(StatusCaption);
    outer->addWidget(BottomPanel);

    LogonPanel->hide();
    resize(640, 360);
}

int TLogSplashForm::barWidth() const { return PB->width(); }

int TLogSplashForm::stripWidth() const { return ProgressPanel->width(); }

void TLogSplashForm::InitProgress()
{
    // isVisible() is also false while the window itself is not shown, so progress calls before
    // show(), or in the log-on modes, change nothing.
    if (!ProgressPanel->isVisible())
        return;
    Progress.init(ProgressPanel->width());
    paintBar();
}

void TLogSplashForm::StepProgress()
{
    if (!ProgressPanel->isVisible())
        return;
    Progress.step(ProgressPanel->width());
    paintBar();
    // repaint() paints at once. A mere update() would wait for the event loop, which may not run
    // while start-up work is going on.
    ProgressPanel->repaint();
}

void TLogSplashForm::paintBar()
{
    PB->setGeometry(0, 0, Progress.barWidth, ProgressPanel->height());
    QPalette p = PB->palette();
    p.setColor(QPalette::Window, bgrToColor(Progress.barColor));
    PB->setPalette(p);
}

// Arranges the window for its Tag on every real showing; a return from the minimised state keeps
// the arrangement it had. The panels are switched before the base class shows the dialog, and
// sizes that depend on the final layout are computed after it.
void TLogSplashForm::showEvent(QShowEvent *event)
{
    if (ui::restoredFromMinimized(event))
        return QDialog::showEvent(event);
    if (Tag == 0) {
        VersionPanel->hide();
        LogonPanel->hide();
        ProgressPanel->show();
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        VersionPanel->show();
        LogonPanel->show();
        ProgressPanel->hide();
        if (Tag == 1) {
            setWindowState(windowState() | Qt::WindowMaximized);
        } else {
            setWindowState(windowState() & ~Qt::WindowMaximized);
            resize(640, 360);
            if (QScreen *screen = QGuiApplication::primaryScreen()) {
                // Centred on the whole screen, not on its available area: on 1920x1080 the 640x360
                // window lands at 640, 360.
                const QRect s = screen->geometry();
                move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
            }
        }
        Korisnik->setFocus();
    }
    QDialog::showEvent(event);
    // Maximising on some platforms lands after the first layout; lay out for the size we have now.
    if (QScreen *screen = QGuiApplication::primaryScreen(); screen && isMaximized())
        resize(screen->availableGeometry().size());
    // The layout must run now, because the two calls below derive their font sizes from the
    // panels' heights.
    layout()->activate();
    MainPanelResize();
    VersionPanelResize();
}

void TLogSplashForm::closeEvent(QCloseEvent *event)
{
    // During start-up the user cannot close the splash.
    if (Tag == 0)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TLogSplashForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers Escape with reject(); during start-up the key is dropped before that.
    if (Tag == 0 && event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

// Escape and closing the window both arrive here through QDialog. The result 2 differs from the 1
// of a successful log-on but is not zero, so the result must be compared with 1, not tested as
// true or false.
void TLogSplashForm::reject()
{
    if (Tag == 0)
        return;
    done(2);
}

bool TLogSplashForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == XCaption) {
        if (event->type() == QEvent::Enter) {
            QPalette p = XCaption->palette();
            p.setColor(QPalette::WindowText, bgrToColor(0x808080));
            XCaption->setPalette(p);
        } else if (event->type() == QEvent::Leave) {
            QPalette p = XCaption->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            XCaption->setPalette(p);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // This goes around the Tag test in reject(). The cross cannot be clicked during
            // start-up because showEvent hides VersionPanel for Tag 0.
            done(2);
            return true;
        }
    } else if (watched == MainPanel && event->type() == QEvent::Resize) {
        MainPanelResize();
    } else if (watched == LogonPanel && event->type() == QEvent::Resize) {
        layoutLogonPanel();
    } else if (watched == VersionPanel && event->type() == QEvent::Resize) {
        VersionPanelResize();
    }
    return QDialog::eventFilter(watched, event);
}

// Scales both captions from one height, the least of two fifths of the panel's height, 220, and
// two ninths of its width. A panel of 640x288 gives min(115, 220, 142) = 115, so the faint word
// gets 100 pixels and the title 57.
void TLogSplashForm::MainPanelResize()
{
    // The big word must also fit the width of a narrow screen.
    const int height = qMin(qMin(MainPanel->height() * 2 / 5, 220), MainPanel->width() * 2 / 9);
    MainPanelCaption->setFont(pixelFont(font(), height - 15, true));
    MainCaption->setFont(pixelFont(font(), height / 2, true));
    if (Tag == 1) {
        // Never lower than the edits and their labels need.
        LogonPanel->setFixedHeight(qMax(MainCaption->height() / 4, 90));
        // In this mode the title stands alone. The word is not set again, so the window does not
        // get it back under another Tag.
        MainPanelCaption->clear();
    } else if (Tag == 2) {
        LogonPanel->setFixedHeight(90);
    }
    // Called directly because a LogonPanel whose size did not change sends no Resize event.
    layoutLogonPanel();
}

void TLogSplashForm::VersionPanelResize()
{
    // The fixed height of 32 gives 32 / 2 - 4 = 12 pixels.
    XCaption->setFont(pixelFont(font(), VersionPanel->height() / 2 - 4, true));
}

// Puts name and password side by side as one centred block, labels above the edits, with the
// message line below. With edits 200 wide the block is 420, so in a panel of 640 the name starts
// at 110 and the password at 330.
void TLogSplashForm::layoutLogonPanel()
{
    const int gap = 20;
    const int labelHeight = KorisnikLabel->sizeHint().height();
    const int editHeight = Korisnik->sizeHint().height();
    const int editWidth = Korisnik->width();
    const int total = 2 * editWidth + gap;
    const int left = (LogonPanel->width() - total) / 2;
    const int blockHeight = labelHeight + 2 + editHeight;
    const int infoHeight = LogonInfo->sizeHint().height();
    // Where the panel is too low for its contents they start at its top edge, so that the labels
    // are not cut off above.
    const int top = qMax(0, (LogonPanel->height() - blockHeight - infoHeight) / 2);
    KorisnikLabel->setGeometry(left, top, editWidth, labelHeight);
    Korisnik->setGeometry(left, top + labelHeight + 2, editWidth, editHeight);
    LozinkaLabel->setGeometry(left + editWidth + gap, top, editWidth, labelHeight);
    Lozinka->setGeometry(left + editWidth + gap, top + labelHeight + 2, editWidth, editHeight);
    LogonInfo->setGeometry(0, top + blockHeight + 2, LogonPanel->width(), infoHeight);
}

void TLogSplashForm::KorisnikEnter()
{
    // A blank name keeps the focus where it is.
    if (!Korisnik->text().trimmed().isEmpty())
        Lozinka->setFocus();
}

void TLogSplashForm::LozinkaEnter()
{
    if (!DataModule1)
        return;
    const QString user = Korisnik->text();
    const QString password = Lozinka->text();
    bool isAdmin = false;
    bool active = false;
    QString firstName;
    QString surname;
    // Besides the id, the call hands back the admin and active flags and the names through its
    // arguments; -1 means that no user matches the pair. The active flag is looked at only for a
    // user who was found.
    const int id = session().CheckLogon(user, password, isAdmin, active, firstName, surname);
    if (id == -1) {
        LogonInfo->setText(QStringLiteral("Korisničko ime i lozinka nisu evidentirani u bazi..."));
        Korisnik->setFocus();
        // The typed password is never stored, not even for a failed attempt.
        session().WriteFailedLogon(user, QString(), QStringLiteral("FAIL"));
    } else if (!active) {
        LogonInfo->setText(
            QStringLiteral("Korisničko ime i lozinka su ispravni, ali korisnik nije aktivan i nema pravo pristupa!"));
        Korisnik->setFocus();
        // "OK" takes the password's place in the record: the password was right, and the account's
        // state was the reason for refusal.
        session().WriteFailedLogon(user, QStringLiteral("OK"), QStringLiteral("INACTIVE"));
    } else {
        // WriteLogonRecord gets no arguments, so the user is put into CurrentSession before it is
        // called. The refused branches leave CurrentSession untouched.
        CurrentSession.LogonIsAdmin = isAdmin;
        CurrentSession.LogonUserId = id;
        CurrentSession.LogonFirstName = firstName;
        CurrentSession.LogonSurname = surname;
        CurrentSession.LogonUserName = user;
        session().WriteLogonRecord();
        done(1);
    }
}

// Returns once the splash is on the screen, or after about two seconds if the window system never
// reports it exposed. Timers and queued calls can run inside this constructor, since only user
// input is held back.
WaitingSplash::WaitingSplash(const QString &status) : splash_(std::make_unique<TLogSplashForm>())
{
    splash_->Tag = 0;
    splash_->MainCaption->setText(AppTitle());
    splash_->StatusCaption->setText(status);
    splash_->show();
    splash_->raise();
    // The window system shows a window only after it has been mapped; drawn before that, it stays blank for the
    // whole wait. Input waits until the splash is gone.
    QElapsedTimer waited;
    waited.start();
    while (!(splash_->windowHandle() && splash_->windowHandle()->isExposed()) && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    splash_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

WaitingSplash::~WaitingSplash() { close(); }

// May be called before the destructor, which calls it again; the second call finds no splash and
// does nothing. hide() sends no close event, so closeEvent cannot refuse it.
void WaitingSplash::close()
{
    // Its close is refused while it shows the start.
    if (splash_)
        splash_->hide();
    splash_.reset();
}
