#pragma once
// "Pregled evidencije AETR potvrda": the stored attestations of a date range by employee, kind and model, in one
// of six orders; opens, makes, deletes, copies and prints them.
#include "dayrecords/core/attestationList.h"

#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

class TfrmAETROverview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAETROverview(QWidget *parent = nullptr);
    ~TfrmAETROverview() override;

    void ReloadList();
    void LoadEmployeeList();
    void LoadDateBounds();
    // The filters as the controls hold them.
    AttestationFilter Filter() const;
    const std::vector<AttestationRow> &Rows() const { return rows_; }

    void DeleteMarked();
    void CopyToClipboard();
    void PrintList();
    void NewAttestation();
    void NewForMarkedDriver();
    void NewAsCopyOfMarked();
    void OpenMarked();
    void ToggleEmployeeFilter();

    QDateEdit *Dat1, *Dat2;
    QToolButton *Image1;
    QLabel *Label1, *ModelCaption, *n0, *n1;
    QComboBox *DjPopis, *vrstaTip, *ComboBox1, *ModelCombo;
    QTableWidget *ThemeDBGrid1;
    QMenu *PopupMenu1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn7;
    int FilterOn = -1; // Label1's Tag: 1 only active employees

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const AttestationRow *marked() const;
    void filterChosen();
    std::vector<AttestationRow> rows_;
    bool firstShow_ = true;
};

extern TfrmAETROverview *frmAETROverview;
