#pragma once
// "Definicija kazni": the list of fine definitions (KAZNADEF) with adding and changing through the editor and
// deleting after a question. In pick mode (EditMode false) choosing a definition ends the dialog with the
// definition's id + 1000; "Povratak" ends it with 2.
#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class RegisterGrid;

class TKazneDefForm : public QDialog {
    Q_OBJECT
public:
    explicit TKazneDefForm(QWidget *parent = nullptr);

    bool EditMode = true;
    QTabWidget *PageControl1;
    RegisterGrid *NG;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // "Dodaj", "Obriši", "Promijeni"
    QPushButton *Odaberi;                     // pick mode only
    QPushButton *Button1;                     // "Povratak"
    QMenu *PopupMenu1;                        // "Obnovi popis"
    QLabel *EmptyHint;                        // how to fill an empty list

    void LoadList();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void OdaberiClick();

    // Pick mode: the chosen definition's id, -1 when none was chosen.
    int PickDefinition();
    // The list to look after the definitions.
    void ShowEditor();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyMode();
};

// The one instance; EnsureKazneDefForm makes it when it does not exist yet.
extern TKazneDefForm *KazneDefForm;
TKazneDefForm *EnsureKazneDefForm();
