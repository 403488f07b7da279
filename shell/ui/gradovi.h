#pragma once
// "Popis gradova i mjesta": the place list with its filter.
#include "shell/ui/referenceListWindow.h"

class QLineEdit;

class TgradoviForm : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TgradoviForm(QWidget *parent = nullptr);

    QLineEdit *Filter;
    QString AppliedFilter;

    // Shows the rows whose name, postal code and country hold the filter text, regardless of case and of the hooks
    // of č, ć, š, ž (all rows when it is empty).
    void ApplyFilter();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString shownText(const QString &row, int column) const override;
};

extern TgradoviForm *gradoviForm;
