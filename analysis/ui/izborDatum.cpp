/*
 * Builds a modal calendar dialog and returns the day picked in it. Ask sets the captions and the
 * starting date on each call, so one dialog can serve many questions, and every way of closing it
 * ends in one of two result codes.
 */
#include "analysis/ui/izborDatum.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

// Null until an instance is assigned; PrintInfringementReport then uses a dialog of its own.
TizborDatum *izborDatum = nullptr;

TizborDatum::TizborDatum(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Odredite datum"));
    auto *layout = new QVBoxLayout(this);
    auto *titleArea = new QFrame(this);
    titleArea->setObjectName(QStringLiteral("TitleArea"));
    titleArea->setStyleSheet(QStringLiteral("#TitleArea { background: navy; border-radius: 8px; }"
                                            " QLabel { color: white; }"));
    auto *titleLayout = new QVBoxLayout(titleArea);
    Naslov = new QLabel(titleArea);
    QFont big = Naslov->font();
    big.setPointSize(21);
    big.setBold(true);
    Naslov->setFont(big);
    Podnaslov = new QLabel(titleArea);
    Podnaslov->setAlignment(Qt::AlignCenter);
    Podnaslov->setWordWrap(true);
    titleLayout->addWidget(Naslov);
    titleLayout->addWidget(Podnaslov);
    layout->addWidget(titleArea);
    MC1 = new QCalendarWidget(this);
    MC1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MC1->setFirstDayOfWeek(Qt::Monday);
    MC1->setGridVisible(true);
    layout->addWidget(MC1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(this);
    BitBtn2 = new QPushButton(QStringLiteral("Otkaži"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(kConfirmed); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(kCancelled); });
    BitBtn1->setDefault(true);
}

// Escape and the window's close button arrive here. QDialog would end with 0; this gives them the
// same result as the "Otkaži" button.
void TizborDatum::reject() { done(kCancelled); }

QDate TizborDatum::Ask(const QString &title, const QString &subtitle, const QString &button, const QDate &date)
{
    Naslov->setText(title);
    Podnaslov->setText(subtitle);
    BitBtn1->setText(button);
    MC1->setSelectedDate(date);
    // The calendar keeps its selection after the dialog closes, so it can be read here; cancelling
    // gives an invalid date.
    return exec() == kConfirmed ? MC1->selectedDate() : QDate();
}
