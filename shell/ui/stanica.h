#pragma once
// The editor of one country (TableKind 0) or place (TableKind 1). Opened modally with its Tag the record's id,
// -1 for a new record; after a new place is saved, Tag holds its id.
#include <QDialog>

class OwnerDrawComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TStanicaForm : public QDialog {
    Q_OBJECT
public:
    explicit TStanicaForm(QWidget *parent = nullptr);

    int TableKind = 0;

    QGroupBox *Page;
    QLineEdit *slOpis;
    QLineEdit *inoName, *stateCode, *TahoID;
    OwnerDrawComboBox *sDrzava;
    QLineEdit *sPosta, *sLat, *sLatLong;
    QCheckBox *agAktiv;
    QLabel *IDCaption;
    QPushButton *OKButton, *CancelButton;

    void FormShow();
    // Saves the record; false (the editor stays open) on bad input or a failed save.
    bool OKButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int recordId() const;
    void setPlaceRowsVisible(bool place);
    QList<QWidget *> m_countryRows;
    QList<QWidget *> m_placeRows;
};

extern TStanicaForm *StanicaForm;

// Opens the place editor for a new place; on OK the main window's place list is reloaded and the new place's id
// returned, else -1.
int AddNewPlace();
