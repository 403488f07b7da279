#pragma once
// "Kontrola unosa": the user decides, day by day, which days of a card download that differ from the
// stored ones are stored. Rows are day||state||stored IDD: "1" new (always stored), "0" stored day kept,
// "2" stored day replaced.
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TcheckerForma : public QDialog {
    Q_OBJECT
public:
    explicit TcheckerForma(QWidget *parent = nullptr);
    ~TcheckerForma() override;

    QStringList Rows;
    QLabel *Opis;
    QListWidget *Lista;
    QPushButton *BitBtn1; // "Nastavi"
    QPushButton *BitBtn2; // "Otkaži"

    // The list becomes a copy of Rows; a day is ticked unless its state is "0".
    void FillList();
    // A new day ("1") cannot be unticked.
    void ListaClickCheck(QListWidgetItem *item);
    // A double click toggles the tick of a stored day.
    void ListaDblClick(QListWidgetItem *item);
    // Rows from the ticks: ticked "0" becomes "2", unticked "2" becomes "0"; then modal result 1.
    void BitBtn1Click();

    // Fills the window with the description and rows, shows it modally; false on cancel, else rows is the choice.
    bool Choose(const QString &description, QStringList &rows);
};

extern TcheckerForma *checkerForma;
