#pragma once
#include <QDialog>

// Stands in for a window that is not built yet: it carries the window's name and class,
// so the start-up order, the menus and the actions stay whole.
class PlaceholderWindow : public QDialog {
    Q_OBJECT
public:
    PlaceholderWindow(const QString &instanceName, const QString &className, QWidget *owner = nullptr);
    QString className() const { return m_className; }

private:
    QString m_className;
};
