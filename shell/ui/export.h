#pragma once
// "Izvoz podataka": writes the driver export file (".dvx") of one driver and period into the folder "exp" of
// the program's folder.
#include <functional>
#include <QDateTime>
#include <QDialog>

class OwnerDrawComboBox;
class QDateTimeEdit;
class QPushButton;

class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(QWidget *parent = nullptr);

    OwnerDrawComboBox *Djelatnici; // entries IMEPREZIME||IDDJ
    QDateTimeEdit *Dani1;
    QDateTimeEdit *Dani2;
    QPushButton *ExportButton;

    // The folder the files go to; "exp" in the program's folder unless set (tests).
    QString ExportFolder;
    // The clock of the file names (tests fix it).
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

    // Fills the driver box from the database and selects the first driver.
    void FormShow();
    // Writes the file; the path written, or an empty text when nothing was written.
    QString ExportButtonClick();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TfrmExport *frmExport;
