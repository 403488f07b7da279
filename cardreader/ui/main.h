#pragma once
#include <QMainWindow>

// The card-reader window.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
};

extern TMainForm *MainForm;
