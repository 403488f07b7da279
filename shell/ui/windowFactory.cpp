/*
 * Builds windows from their class names. A table maps each class that exists to a function that
 * makes it, and a name without an entry gets a PlaceholderWindow. CreateLongLived names the
 * window, restores its position and hands it to the registry, with the data module handled apart;
 * CreateOnDemand registers nothing and returns the window to its caller. Global pointers set while
 * building are cleared by the destroyed signal of long-lived windows.
 */
#include "shell/ui/windowFactory.h"

#include "shell/core/DBModule.h"
#include "shell/ui/about.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/mainWindow.h"
#include "shell/ui/napredak.h"
#include "shell/ui/placeholderWindow.h"
#include "shell/ui/windowRegistry.h"

#include <QHash>
#include <functional>

namespace {

using WindowMaker = std::function<QWidget *(QWidget *owner)>;

// The windows that exist; every other class is a placeholder until it is built.
const QHash<QString, WindowMaker> &makers()
{
    static const QHash<QString, WindowMaker> table = {
        {QStringLiteral("TForm1"), [](QWidget *) { return Form1 = new TForm1; }},
        {QStringLiteral("TAboutForm"), [](QWidget *) { return AboutForm = new TAboutForm; }},
        {QStringLiteral("Tprogress"), [](QWidget *owner) {
             auto *w = new Tprogress(owner);
             // Only a progress window without an owner becomes the global one; opening another for
             // an owner leaves progress unchanged.
             if (!owner)
                 progress = w;
             return static_cast<QWidget *>(w);
         }},
    };
    return table;
}

// Global pointers the registry must clear when it destroys the object.
void forgetGlobal(QObject *object)
{
    // Runs from the destroyed signal, when the derived part of the object is already gone, so only
    // addresses are compared and nothing is called on it.
    if (object == Form1)
        Form1 = nullptr;
    else if (object == AboutForm)
        AboutForm = nullptr;
    else if (object == progress)
        progress = nullptr;
}

} // namespace

void CreateLongLived(const CreationStep &step)
{
    if (step.className == QLatin1String("TDataModule1")) {
        DataModule1 = new TDataModule1;
        windows().add(step.instanceName, step.className, [] {
            delete DataModule1;
            DataModule1 = nullptr;
        });
        return;
    }
    QWidget *window = nullptr;
    auto it = makers().find(step.className);
    if (it != makers().end())
        window = (*it)(nullptr);
    else
        window = new PlaceholderWindow(step.instanceName, step.className);
    window->setObjectName(step.instanceName);
    QObject::connect(window, &QObject::destroyed, [](QObject *o) { forgetGlobal(o); });
    LoadFormPosition(window);
    windows().add(step.instanceName, step.className, window);
}

QWidget *CreateOnDemand(const QString &className, QWidget *owner)
{
    auto it = makers().find(className);
    if (it != makers().end())
        return (*it)(owner);
    auto *window = new PlaceholderWindow(QString(), className, owner);
    // With an owner, the placeholder would otherwise appear inside it as a child widget.
    window->setWindowFlag(Qt::Window, true);
    window->setAttribute(Qt::WA_DeleteOnClose, true);
    return window;
}
