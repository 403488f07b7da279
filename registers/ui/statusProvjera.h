#pragma once
// "Provjera statusa periodičkih stavki": the fleet records that are due, with each vehicle's odometer; marking
// them done or not, opening them, printing the list. The main window's start-up check runs its scan unseen.
#include "registers/core/fleetExpiry.h"

#include <functional>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <vector>

class OwnerDrawComboBox;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

class TStatusProvjeraForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatusProvjeraForm(QWidget *parent = nullptr);
    ~TStatusProvjeraForm() override;

    // The day the due rules count from.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    // The print time in the report's footer.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    OwnerDrawComboBox *FilterCombo;
    QCheckBox *PrikaziSve;
    QPushButton *BitBtn2;
    QLabel *msView;
    QTreeWidget *VTStavke;
    QMenu *PopupMenu1;

    std::vector<registers::DueItem> AllItems;
    std::vector<int> VisibleItems; // indexes into AllItems

    void ScanItems(int kind);
    void ApplyFilter();
    void FilterComboChange();
    void VTStavkeDblClick();
    void Mark(registers::DueMark mark);
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    registers::DueItem *currentItem(int *visibleIndex = nullptr);
    void showItem(int visibleIndex);
};

extern TStatusProvjeraForm *StatusProvjeraForm;

// The expiry check the main window runs at its first showing: true when items are due. Set while the window
// above exists.
extern std::function<bool()> StartupExpiryCheck;
