#pragma once
// "Unos u evidenciju - pregled podataka i signalizacija potrebnih unosa": for every driver and vehicle with
// activity, its first and last activity and whether a new download or chart entry is due.
#include "shell/core/downloadControl.h"

#include <functional>
#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;

class TUnosControlForm : public QDialog {
    Q_OBJECT
public:
    explicit TUnosControlForm(QWidget *parent = nullptr);
    ~TUnosControlForm() override;

    // The main window's actions: choose the filter entry, refresh, show (or bring to the front).
    void ShowFiltered(int filterEntry);
    void Refresh();
    void ApplyFilter();
    void ApplyView();
    // "Today" of the limits; tests fix it.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    const QList<downloads::Row> &rows() const { return m_rows; }

    QComboBox *NxComboBox1;
    QPushButton *NxPanel1;
    QLabel *PanelVisible, *timecaption;
    QLabel *ukAll, *ukVozaca, *ukVozila, *aktAll, *aktVozaca, *aktVozila;
    QLabel *istekAll, *istekVozaca, *istekVozila, *aktAllIstek, *aktVozacaIstek, *aktVozilaIstek;
    QTableWidget *NG1;
    QMenu *PopupMenu1;

    void OpenRelated(bool driverMenu, bool vehicleMenu);
    void PodaciClick();

private:
    const downloads::Row *selectedRow() const;
    int m_view = 0;
    QList<downloads::Row> m_rows;
    std::function<QDate()> m_today;
};

extern TUnosControlForm *UnosControlForm;
