#pragma once
// "Pregled vozila - unos i pregled": the vehicle list with its kind and activity filters, optional usage counts,
// the counters, the editor for adding and changing, deleting, the clipboard copy and the vehicle statistics.
#include <QDialog>

class OwnerDrawComboBox;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class RegisterGrid;

class TVozilaForm : public QDialog {
    Q_OBJECT
public:
    explicit TVozilaForm(QWidget *parent = nullptr);

    OwnerDrawComboBox *Uvjet;
    QCheckBox *Aktiv;
    QPushButton *BrojaciShow;
    QTabWidget *PageControl1;
    RegisterGrid *DBGrid1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
    QLabel *UkVozila, *AkVozila, *VisVozila, *VAkVozila;
    QMenu *PopupMenu1;

    void LoadList();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BrojaciShowClick();
    QString Kopirajtablicu1Click();
    void Aktivnostiuzvozilo1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool openEditor(int id);
};

extern TVozilaForm *VozilaForm;
