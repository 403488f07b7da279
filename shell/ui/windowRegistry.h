#pragma once
#include <functional>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// The program's long-lived objects in their creation order. The registry owns them and destroys
// them in reverse order; each window writes its position before it goes.
class WindowRegistry {
public:
    void add(const QString &instanceName, const QString &className, QObject *object);
    // An object that is no QObject (the data module): the registry calls destroy in its turn.
    void add(const QString &instanceName, const QString &className, std::function<void()> destroy);
    QObject *object(const QString &instanceName) const;
    QWidget *window(const QString &instanceName) const;
    QString className(const QString &instanceName) const;
    QStringList instanceNames() const;
    int count() const { return int(m_entries.size()); }

    // Destroys everything, the last created first.
    void destroyAll();
    // Told of each object just before it is destroyed (tests follow the order with it).
    std::function<void(const QString &instanceName)> beforeDestroy;

private:
    struct Entry {
        QString instanceName;
        QString className;
        QPointer<QObject> object;
        std::function<void()> destroy;
    };
    std::vector<Entry> m_entries;
};

WindowRegistry &windows();

// The main window as a plain widget, for windows that place themselves by it (null while there is none).
QWidget *mainWindow();
