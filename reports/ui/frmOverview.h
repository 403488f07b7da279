#pragma once
// "Pregled unosa u evidenciju": the entries, their days and the days summed per driver and date, with filters,
// sums and the openers of the editors; deletes an entry, moves it to another entry date and prints the overview
// report.
#include "reports/core/overviewData.h"
#include "reports/core/overviewLines.h"

#include <QWidget>

#include <vector>

class OwnerDrawComboBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace report {
class Document;
}

class TfrmOverview : public QWidget {
    Q_OBJECT
public:
    explicit TfrmOverview(QWidget *parent = nullptr);
    ~TfrmOverview() override;

    OwnerDrawComboBox *Vozac;
    QLabel *Label12; // "Vozač:", a click switches active/all drivers
    QComboBox *Tip, *Tvrtka;
    QLabel *TvrtkaCaption;
    QCheckBox *UnosCheck, *DaniCheck, *OdDo0, *Tjedni;
    QDateEdit *Unos1, *Unos2, *Dani1, *Dani2;
    QPushButton *BitBtn2, *IspisButton, *TjedniIspis, *BitBtn1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet3, *TabSheet2;
    QTableWidget *DBGrid1, *DBGrid2, *DBGrid3;
    QGroupBox *GroupBox1;
    QFrame *Limit;
    QLabel *NumStavki, *NumDjel, *ukOdmor, *ukSpremnost, *ukRad, *ukVoznja, *ukNocRad, *ukNocVoznja, *ukKm, *kmhprosjek;
    QMenu *EntriesMenu, *DaysMenu, *TotalsMenu;
    QAction *ChangeDateItem, *OUTIncluded;

    int DriverFilter = -1; // Label12's Tag: 1 active drivers only

    // The driver of the window's Tag chosen in the driver box when he is listed.
    void SelectTaggedDriver();
    // "Obnovi": entries and days again.
    void BitBtn2Click();
    void LoadDrivers();
    void LoadEntries();
    void LoadDays();
    void Label12Click();

    // The report lines of one driver straight from the database (the group reports' routine).
    int BuildReportLines(int driverId, int mode, QDate first, QDate last, QStringList &lines, QString &totals);
    // "Ispiši" / "Ispiši s tjednim sumama". With a document the pages are only built into it.
    bool IspisButtonClick(bool weekly, report::Document *into = nullptr);

    void OpenEntry();
    void OpenDay();
    void DeleteEntry();
    void ChangeEntryDate();
    void OpenAnalysis(QTableWidget *grid);
    void OpenHub(QTableWidget *grid);
    void OpenDayView(QTableWidget *grid);
    void ToggleSort(QTableWidget *grid);

    const std::vector<reports::OverviewEntry> &entries() const { return m_entries; }
    const std::vector<reports::OverviewDayRow> &days() const { return m_days; }
    const std::vector<reports::OverviewTotalRow> &totals() const { return m_totals; }
    const reports::OverviewSums &sums() const { return m_sums; }
    int SelectedDriverId() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *buildFilters();
    QWidget *buildTotalsPage();
    reports::OverviewFilter currentFilter() const;
    void fillEntries();
    void fillDays();
    void fillTotals();
    void fillSums();
    int rowDriver(QTableWidget *grid) const;
    QDate rowDate(QTableWidget *grid) const;
    bool printLines(bool weekly, QStringList &lines, QString &title, bool &totalsPage);

    std::vector<reports::OverviewEntry> m_entries;
    std::vector<reports::OverviewDayRow> m_days;
    std::vector<reports::OverviewTotalRow> m_totals;
    reports::OverviewSums m_sums;
    bool m_totalsLoaded = false;
    // The loads of one action (a showing, "Obnovi") tell a failure once: the rest fail for the same reason.
    struct OneFailureTold {
        explicit OneFailureTold(TfrmOverview *window);
        ~OneFailureTold();
        OneFailureTold(const OneFailureTold &) = delete;
        OneFailureTold &operator=(const OneFailureTold &) = delete;
        TfrmOverview *window;
        bool outermost;
    };
    void failed(const QString &message);
    bool m_inAction = false;
    bool m_failureTold = false;
};

extern TfrmOverview *frmOverview;
