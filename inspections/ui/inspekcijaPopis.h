#pragma once
// "Pregled inspekcija": the stored inspections (date, mark, company, inspector), newest first; the chosen one
// opens in its own inspection window.
#include <QDialog>

class QPushButton;
class QTableWidget;

class TInspekcijaPopisForm : public QDialog {
    Q_OBJECT
public:
    explicit TInspekcijaPopisForm(QWidget *parent = nullptr);

    // Reads the list again; false (with the message shown) when the database cannot be read.
    bool Reload();
    // The id of the selected inspection, -1 when none.
    int SelectedId() const;

    // Shows the list modally and opens the chosen inspection, owned by owner.
    static void ChooseAndOpen(QWidget *owner);

    QTableWidget *Popis;
    QPushButton *Otvori, *Povratak;
};
