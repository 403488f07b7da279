#pragma once
// The chart windows of the last intake of several scans, which the scan list walks through, and the two
// sensitivities a new chart window starts with (the last ones used).
#include <QList>
#include <QPointer>

class QWidget;

struct ChartWindows {
    int AtrInt1 = 170;
    int AtrInt2 = 220;
    QList<QPointer<QWidget>> AtrForms;
    bool ReleasingAtrForms = false; // FreeAtrForms is running

    // Closes and frees every chart window of the list.
    void FreeAtrForms();
    void ForgetAtrForm(QWidget *form);
};

ChartWindows &chartWindows();
