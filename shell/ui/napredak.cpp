/*
 * Shows the steps of a running operation in a small tool window that stays on top, with a bar, a
 * list and a caption line. The bar, list and caption are only created here, so the code that runs
 * the operation fills them. Once that code calls StartAutoClose(), the window goes by itself
 * unless a mouse press on the form or in the list stops the timer; after that OK closes it.
 */
#include "shell/ui/napredak.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tprogress *progress = nullptr;

Tprogress::Tprogress(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("progress"));
    setWindowTitle(QStringLiteral("Analiza u tijeku..."));
    // CustomizeWindowHint without a close button hint leaves the title bar with no close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 5);
    pb->setValue(0);
    pb->setTextVisible(false);

    LB = new QListWidget(this);
    LB->setObjectName(QStringLiteral("LB"));
    // Presses in the list go to its viewport, not to LB or the form.
    LB->viewport()->installEventFilter(this);

    opis = new QLabel(this);
    opis->setObjectName(QStringLiteral("opis"));
    opis->setAlignment(Qt::AlignCenter);
    QFont bold = opis->font();
    bold.setBold(true);
    opis->setFont(bold);
    QPalette blue = opis->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    opis->setPalette(blue);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &Tprogress::BitBtn1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, &Tprogress::Timer1Timer);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pb);
    layout->addWidget(LB, 1);
    layout->addWidget(opis);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(420, 300);
}

void Tprogress::StartAutoClose() { Timer1->start(); }

void Tprogress::Timer1Timer()
{
    // The timer repeats, so without this it would fire again after the window closed.
    Timer1->stop();
    hide();
    close();
}

void Tprogress::BitBtn1Click()
{
    hide();
    close();
}

void Tprogress::mousePressEvent(QMouseEvent *event)
{
    Timer1->stop();
    QDialog::mousePressEvent(event);
}

bool Tprogress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LB->viewport() && event->type() == QEvent::MouseButtonPress)
        Timer1->stop();
    return QDialog::eventFilter(watched, event);
}
