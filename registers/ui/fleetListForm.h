#pragma once
// The lists of fleet records, one family: "Pregled evidencije servisa", "... osiguranja vozila", "... registracije
// vozila" and "Pregled periodičnih evidencija za vozila": filters by date range, company or kind and vehicle, the
// totals, the editor, deleting, the text export, the clipboard copy and (services, insurance) the recapitulation.
// An open list reloads itself when fleet records change.
#include "registers/core/fleetList.h"
#include "registers/core/fleetRecords.h"

#include <functional>
#include <QDateTime>
#include <QDialog>

class OwnerDrawComboBox;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QStandardItemModel;
class TDBGrid;

class TFleetListForm : public QDialog {
    Q_OBJECT
public:
    TFleetListForm(int kind, QWidget *parent = nullptr);

    const int Kind;
    // The clock of the export's date line and the report's footer.
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    QCheckBox *Servischeck;
    QDateEdit *Servis1, *Servis2;
    OwnerDrawComboBox *Lista1, *Lista2, *Lista3 = nullptr;
    QLabel *Label2;
    TDBGrid *DBGrid5;
    QLabel *ServisiUk, *ServisiSati = nullptr, *NumStavki = nullptr;
    QPushButton *BitBtn2, *BitBtn3, *BitBtn4 = nullptr, *BitBtn1;
    QMenu *PopupMenu1;

    void RefreshList();
    void LoadFilters();
    void DBGrid5DblClick();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void DeleteClick();
    QString Kopirajtablicu1Click();
    void Label2DblClick();

    const registers::FleetList &list() const { return m_list; }
    QStandardItemModel *rows() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    registers::FleetListFilter filter() const;
    const registers::FleetListRow *currentRow() const;
    void fillVehicleFilter();
    void openEditor(int id, int presetVehicle);

    QStandardItemModel *m_model;
    registers::FleetList m_list;
    QStringList m_vehicles;
    bool m_activeOnly = true;
};

class TServisiForm : public TFleetListForm {
    Q_OBJECT
public:
    explicit TServisiForm(QWidget *parent = nullptr) : TFleetListForm(registers::ServiceKind, parent) {}
};
class TOsiguranjaForm : public TFleetListForm {
    Q_OBJECT
public:
    explicit TOsiguranjaForm(QWidget *parent = nullptr) : TFleetListForm(registers::InsuranceKind, parent) {}
};
class TRegistracijeForm : public TFleetListForm {
    Q_OBJECT
public:
    explicit TRegistracijeForm(QWidget *parent = nullptr) : TFleetListForm(registers::RegistrationKind, parent) {}
};
class TPeriodicneForm : public TFleetListForm {
    Q_OBJECT
public:
    explicit TPeriodicneForm(QWidget *parent = nullptr) : TFleetListForm(registers::OtherItemKind, parent) {}
};

extern TServisiForm *ServisiForm;
extern TOsiguranjaForm *OsiguranjaForm;
extern TRegistracijeForm *RegistracijeForm;
extern TPeriodicneForm *PeriodicneForm;
