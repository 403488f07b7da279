#include "cardreader/ui/main.h"

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kartiva (Kartiva) - Velmora"));
    resize(455, 439);
}
