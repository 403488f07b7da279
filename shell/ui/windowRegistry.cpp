/*
 * Keeps long-lived objects in the order they were added, finds them by instance name and destroys
 * them from the back. An entry holds either a QObject, watched through a QPointer, or a destroy
 * function for something that is no QObject.
 */
#include "shell/ui/windowRegistry.h"

#include "shell/ui/formPosition.h"
#include "shell/ui/placeholderWindow.h"

#include <QWidget>

void WindowRegistry::add(const QString &instanceName, const QString &className, QObject *object)
{
    m_entries.push_back({instanceName, className, object, {}});
}

void WindowRegistry::add(const QString &instanceName, const QString &className, std::function<void()> destroy)
{
    m_entries.push_back({instanceName, className, nullptr, std::move(destroy)});
}

QObject *WindowRegistry::object(const QString &instanceName) const
{
    // An entry with a destroy function yields null, just like an unknown name; className can tell
    // the two apart.
    for (const Entry &e : m_entries)
        if (e.instanceName == instanceName)
            return e.object;
    return nullptr;
}

QWidget *WindowRegistry::window(const QString &instanceName) const
{
    return qobject_cast<QWidget *>(object(instanceName));
}

QString WindowRegistry::className(const QString &instanceName) const
{
    for (const Entry &e : m_entries)
        if (e.instanceName == instanceName)
            return e.className;
    return {};
}

QStringList WindowRegistry::instanceNames() const
{
    QStringList names;
    for (const Entry &e : m_entries)
        names << e.instanceName;
    return names;
}

void WindowRegistry::destroyAll()
{
    while (!m_entries.empty()) {
        // The entry leaves the list before its object is destroyed, so a lookup made during the
        // destruction no longer finds it.
        Entry e = m_entries.back();
        m_entries.pop_back();
        if (beforeDestroy)
            beforeDestroy(e.instanceName);
        if (e.destroy) {
            e.destroy();
            continue;
        }
        // The QPointer is null when the object was already deleted elsewhere; beforeDestroy has
        // been told of it all the same.
        if (!e.object)
            continue;
        // A placeholder keeps no position, so the real window that replaces it starts at its own size.
        if (auto *w = qobject_cast<QWidget *>(e.object.data()); w && !qobject_cast<PlaceholderWindow *>(w))
            SaveFormPosition(w);
        delete e.object.data();
    }
}

WindowRegistry &windows()
{
    static WindowRegistry registry;
    return registry;
}

QWidget *mainWindow() { return windows().window(QStringLiteral("Form1")); }
