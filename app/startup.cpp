/*
 * Brings the application up and takes it down again. PrepareApplication comes first, so that the
 * formats, Qt's translations and the application name are in place before a window is built.
 * CreateApplicationObjects then walks the creation plan, handing each step to CreateLongLived
 * while the splash shows the progress. DestroyApplicationObjects leaves the teardown to the window
 * registry that those steps filled.
 */
#include "app/startup.h"

#include "app/mainWindow.h"
#include "app/windowFactory.h"
#include "platform/text/formats.h"
#include "shell/core/appInfo.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/startupPlan.h"
#include "shell/ui/about.h"
#include "shell/ui/logsplash.h"
#include "shell/ui/windowRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTime>
#include <QTranslator>

namespace {

// The time follows the label directly, so a label brings its own trailing space: "Application Run
// " gives "Application Run 08:30:05".
void timingLine(const QString &label) { DebugLog(label + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); }

} // namespace

void PrepareApplication()
{
    text::installProcessFormats();
    // Qt's own dialogs (file, colour, printer) in Croatian too.
    static QTranslator qtTranslator;
    // Installing a translator does not hand over ownership, hence the static object. Without a
    // matching file Qt's own texts stay untranslated.
    if (qtTranslator.load(QLocale(QLocale::Croatian, QLocale::Croatia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    QApplication::setApplicationName(AppTitle());
    QApplication::setApplicationDisplayName(AppTitle());
}

void CreateApplicationObjects(int pauseMs, const std::function<void(int number)> &afterCreation)
{
    auto *splash = new TLogSplashForm;
    splash->Tag = 0;
    splash->Progress.stepCount = startupStepCount;
    splash->MainCaption->setText(AppTitle());
    splash->show();
    splash->raise();
    // Paints at once, since this function runs no event loop that would deliver a queued paint.
    splash->repaint();
    splash->InitProgress();

    for (const CreationStep &step : startupCreations()) {
        if (!step.timingLabel.isEmpty()) {
            if (step.timingWithTime)
                timingLine(step.timingLabel);
            else
                DebugLog(step.timingLabel);
        }
        CreateLongLived(step);
        if (step.className == QLatin1String("TForm1"))
            Form1->setWindowTitle(AppTitle());
        else if (step.className == QLatin1String("TAboutForm"))
            AboutForm->setWindowTitle(AboutForm->windowTitle() + QStringLiteral(" [") + AppTitle() + QLatin1Char(']'));
        if (step.progressStep)
            splash->StepProgress();
        if (step.number == lastCreationWithSplash)
            splash->hide();
        if (afterCreation)
            afterCreation(step.number);
    }

    splash->repaint();
    // msleep takes an unsigned count, so a negative pause must not reach it.
    if (pauseMs > 0)
        QThread::msleep(pauseMs);
    splash->close(); // refused in progress mode
    delete splash;
    timingLine(QStringLiteral("Application Run "));
}

void DestroyApplicationObjects() { windows().destroyAll(); }
