#pragma once
// "Popis država": the country list.
#include "shell/ui/referenceListWindow.h"

class TdrzaveForm : public ReferenceListWindow {
    Q_OBJECT
public:
    explicit TdrzaveForm(QWidget *parent = nullptr);
};

extern TdrzaveForm *drzaveForm;
