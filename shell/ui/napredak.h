#pragma once
#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

// "Analiza u tijeku...": the steps of a long operation; closes itself two seconds after the
// operation ends unless the user clicks it to keep reading.
class Tprogress : public QDialog {
    Q_OBJECT
public:
    explicit Tprogress(QWidget *owner = nullptr);

    // Arms the two-second close; the caller calls it when the operation has finished.
    void StartAutoClose();

    QProgressBar *pb;
    QLabel *opis;
    QListWidget *LB;
    QPushButton *BitBtn1;
    QTimer *Timer1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Timer1Timer();
    void BitBtn1Click();
};

extern Tprogress *progress;
