#pragma once
// "Vozači/djelatnici - unos i pregled": the employee list with its filters, the editor for adding and changing,
// deleting, the clipboard copy, the printed list and the per-driver hub.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class RegisterGrid;

class TDjelatniciForm : public QDialog {
    Q_OBJECT
public:
    explicit TDjelatniciForm(QWidget *parent = nullptr);

    QComboBox *Uvjet;
    QCheckBox *Aktiv;
    QTabWidget *PageControl1;
    RegisterGrid *DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5;
    QMenu *PopupMenu1;

    // Reloads the list with the current filters, keeping the row position.
    void LoadList();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    // The list as copied to the clipboard.
    QString Kopirajtablicu2Click();
    void Vozaevizbornik1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool openEditor(int id);
};

extern TDjelatniciForm *DjelatniciForm;
