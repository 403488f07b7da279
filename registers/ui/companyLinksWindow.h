#pragma once
// The two link windows "Tvrtke i vozači" and "Tvrtke i vozila": the companies, every driver (vehicle), and the
// drivers (vehicles) linked to the chosen company. A double-click links or unlinks; the company editor opens from
// the company list.
#include "registers/core/companyRegister.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class CompanyLinksWindow : public QDialog {
    Q_OBJECT
public:
    QListWidget *TPopis, *VPopis, *Popis;
    QPushButton *BitBtn3, *BitBtn4;

    void LoadCompanies();
    void LoadAll();
    void LoadLinks();
    void TPopisDblClick();
    void BitBtn3Click();
    void BitBtn4Click();
    void VPopisDblClick();
    void PopisDblClick();

protected:
    CompanyLinksWindow(registers::LinkKind kind, const QString &caption, const QString &groupCaption, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    bool openEditor(int id);
    int selectedCompany() const;
    registers::LinkKind m_kind;
};

class TTvrtkeVozaci : public CompanyLinksWindow {
    Q_OBJECT
public:
    explicit TTvrtkeVozaci(QWidget *parent = nullptr);
};

class TTvrtkeVozila : public CompanyLinksWindow {
    Q_OBJECT
public:
    explicit TTvrtkeVozila(QWidget *parent = nullptr);
};

extern TTvrtkeVozaci *TvrtkeVozaci;
extern TTvrtkeVozila *TvrtkeVozila;
