#pragma once
// "Pronađi": the search bar and the list of hits that drops down under it. Both live for the whole run.
#include "shell/core/globalSearch.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

class TFindRezForma : public QDialog {
    Q_OBJECT
public:
    explicit TFindRezForma(QWidget *parent = nullptr);

    QLabel *Label1;
    QListWidget *ListBox1;
    QMenu *PopupMenu1;
    QAction *Podaci1, *Vezano;

    // Fills the list and the summary; places the window under the bar.
    void ShowResult(const search::Result &result, const QRect &barGeometry);
    const QList<search::Hit> &hits() const { return m_hits; }
    // The row's related window (hub, new inspection, vehicle statistics) and its editor.
    void VezanoClick();
    void Podaci1Click();

private:
    const search::Hit *selectedHit() const;
    QList<search::Hit> m_hits;
};

class TFindForm : public QDialog {
    Q_OBJECT
public:
    explicit TFindForm(QWidget *parent = nullptr);

    QLineEdit *Trazi;
    QPushButton *AdvMetroButton1, *AdvMetroButton2;
    QLabel *NotFound; // "Nije pronađeno" after a search without hits

    void Search();
    void AdvMetroButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Where the bar stood before it slid out: the platform may report the slid-out place after the hide.
    QPoint m_home;
    bool m_slidOut = false;
};

extern TFindForm *FindForm;
extern TFindRezForma *FindRezForma;
