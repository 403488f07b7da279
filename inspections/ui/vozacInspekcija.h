#pragma once
// "Inspekcija - vozač": the details of one driver checked in an inspection (contact, the period of records
// checked, their kind, a note). Shown modally by the inspection window; "Snimi" ends it with 1, "Otkaži" with 2.
#include "inspections/core/inspectedDriver.h"
#include "inspections/ui/inspekcijaWidgets.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TVozacInspekcijaForm : public QDialog {
    Q_OBJECT
public:
    explicit TVozacInspekcijaForm(QWidget *parent = nullptr);

    // Fills the controls from the row; the name, surname and OIB are shown only.
    void ShowDriver(const inspections::InspectedDriver &driver, const inspectionui::DateTimePair &periodFrom,
                    const inspectionui::DateTimePair &periodTo);
    void ShowDriver(const inspections::InspectedDriver &driver);
    // The row with the dialog's values; false (with a message shown) when a time reads as none.
    bool Read(inspections::InspectedDriver &driver) const;

    QLabel *VIme, *VPrezime, *VOIB, *VozacID, *DVInfo;
    QLabel *Label17, *VriOdLabel, *Label44, *VriDoLabel;
    QLineEdit *VKontakt;
    QDateEdit *DatOd, *DatDo;
    QLineEdit *VriOd, *VriDo;
    QComboBox *TipInspekcije;
    QPlainTextEdit *Napomena;
    QPushButton *Button1, *Button2;

private:
    void setKind(int kind);
    inspectionui::DateTimePair from() const { return {DatOd, VriOd}; }
    inspectionui::DateTimePair to() const { return {DatDo, VriDo}; }
};
