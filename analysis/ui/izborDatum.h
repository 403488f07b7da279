#pragma once
// "Odredite datum": picks one date on a month calendar with ISO week numbers. The caller sets the captions and
// the date, runs it modally and reads MC1's date when it returns 1.
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

class TizborDatum : public QDialog {
    Q_OBJECT
public:
    explicit TizborDatum(QWidget *parent = nullptr);

    QLabel *Naslov;
    QLabel *Podnaslov;
    QCalendarWidget *MC1;
    QPushButton *BitBtn1; // caption set by the caller
    QPushButton *BitBtn2; // "Otkaži"

    // Modal results: 1 confirmed, 2 cancelled.
    static constexpr int kConfirmed = 1;
    static constexpr int kCancelled = 2;

    // Sets the captions and the date, shows the dialog modally; the chosen date or an invalid one when cancelled.
    QDate Ask(const QString &title, const QString &subtitle, const QString &button, const QDate &date);

protected:
    void reject() override;
};

extern TizborDatum *izborDatum;
