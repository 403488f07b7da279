#pragma once
// Closes every modal window as soon as it opens and keeps the names of the windows it closed, so a
// test can drive actions that show windows modally.
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class ModalCloser {
public:
    ModalCloser()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            closed << modal->objectName();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer.start();
    }

    QStringList closed;

private:
    QTimer timer;
};
