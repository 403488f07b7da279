#pragma once
// "Definicija kazne": one fine definition added or changed.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TKaznaDefForm : public QDialog {
    Q_OBJECT
public:
    explicit TKaznaDefForm(QWidget *parent = nullptr);

    QLineEdit *Sifra, *Clanak, *Stavak, *Tocka, *Veza, *Zakon, *Iznos, *Valuta;
    QCheckBox *FO, *PO, *VO, *OO, *SR;
    QPlainTextEdit *Opis;
    QPushButton *Button1, *Button2; // "Povratak", "Snimi"

    // Shows the definition (-1 a new one) modally; true when it was saved.
    bool EditDefinition(int id);
    void Button2Click();

private:
    int m_id = -1;
};

extern TKaznaDefForm *KaznaDefForm;
TKaznaDefForm *EnsureKaznaDefForm();
