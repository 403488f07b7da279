/*
 * A small dialog showing the class name and a fixed notice, with one button to close it.
 */
#include "shell/ui/placeholderWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString &instanceName, const QString &className, QWidget *owner)
    : QDialog(owner), m_className(className)
{
    setObjectName(instanceName);
    setWindowTitle(className);
    setProperty("Tag", 0);
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(className, this);
    QFont bold = name->font();
    bold.setBold(true);
    // Four points larger than the label's own font, so 9 becomes 13.
    bold.setPointSize(bold.pointSize() + 4);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    auto *note = new QLabel(QStringLiteral("Ovaj prozor još nije dostupan."), this);
    note->setAlignment(Qt::AlignCenter);
    auto *close = new QPushButton(QStringLiteral("Zatvori"), this);
    // Ends in reject(), so a caller using exec() gets Rejected, as after a cancel, and does not
    // act as if something was saved.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(name);
    layout->addWidget(note);
    layout->addWidget(close, 0, Qt::AlignCenter);
    resize(360, 160);
}
