#pragma once
// "Moji podaci": the logged-on inspector's own row (name, OIB, contact, password). An administrator and the
// built-in account also see every inspector in a list and add, change and deactivate them here.
#include "inspections/core/inspectorRegister.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TInspektorPodaciForm : public QDialog {
    Q_OBJECT
public:
    explicit TInspektorPodaciForm(const inspections::InspectorEditor &editor, QWidget *parent = nullptr);

    QListWidget *Popis;
    QPushButton *Novi;
    QLineEdit *Korisnik, *Lozinka, *Lozinka2, *Ime, *Prezime, *OIB, *Kontakt;
    QCheckBox *Aktivan, *Administrator;
    QLabel *Info;
    QPushButton *Snimi, *Zatvori;

    // Reads the inspectors again, keeping the one shown; false when the logged-on inspector has no row.
    bool LoadList();
    void NoviClick();
    bool SnimiClick();

    // Opens the window modally for the logged-on user; says so when nobody is logged on.
    static void Open(QWidget *owner, int logonUserId, bool logonIsAdmin);

private:
    void showRecord(const inspections::InspectorRecord &record);
    inspections::InspectorRecord record() const;

    inspections::InspectorEditor m_editor;
    QList<inspections::InspectorRecord> m_rows;
    int m_shownId = -1;
};
