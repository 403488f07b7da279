#pragma once
// "Definicija kazne": one fine definition added or changed.
#include <QDialog>
#include <QStringList>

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
    // Stores the definition and closes; false (the window stays open) when a field is refused or the save failed.
    bool Button2Click();
    // Closed with changes not stored ("Povratak", Esc, the title bar's X): asks first.
    void reject() override;

private:
    int m_id = -1;
    QStringList m_loaded; // what the fields showed when the definition was loaded
};

extern TKaznaDefForm *KaznaDefForm;
TKaznaDefForm *EnsureKaznaDefForm();
