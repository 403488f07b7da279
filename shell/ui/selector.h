#pragma once
// "Odaberite": the shared dialog in which the user picks one row out of a list, as a drop-down box (mode 0), a
// list (mode 1) or a list with a text filter (mode 2). Callers fill the public fields, show it modally and read
// the chosen row from ComboSelect or ListSelect.
// The control headers come along, so callers can read the chosen row directly.
#include "shell/ui/ownerDraw.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

class TSelectorForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectorForm(QWidget *parent = nullptr);
    ~TSelectorForm() override;

    QStringList Items;
    QStringList SourceItems;
    int Mode = 0;
    int DrawStyle = 0;
    int DefaultIndex = 0;
    int KeyField = 1;
    int PreselectId = 0;
    int FilterFieldDefault = -1;
    int ActiveFilterField = -1;
    QString AppliedFilter;
    QString ItemsSql;
    // The rows of ItemsSql are names: shown in Croatian order of their first field (for one showing).
    bool SortNames = false;

    OwnerDrawComboBox *ComboSelect;
    QListWidget *ListSelect;
    QFrame *FPanel;
    QLineEdit *FilterEdit;
    QLabel *FilterLabel; // its "Tag" is the active-only switch: 0 off, 1 on
    QLabel *FilterStatus;
    QPushButton *SelectButton;
    QPushButton *CancelButton;

    int FilterState() const;
    // Applies the active-only switch to the rows shown.
    void ApplyActiveFilter();
    // Filters the rows by the filter edit's text (mode 2).
    void ApplyTextFilter();
    // A double click on a switch label: the switch flips.
    void ToggleActiveFilter();

    void done(int result) override;
    // Lays the dialog out for its Mode before it is shown, so it is placed on the size it opens at.
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void fitToMode();
    // The width that shows every row of Items whole (0 for a list read by its query or a drop-down).
    int widthOfRows() const;
    void loadFromSql();
    void showItems(int selected);
    int selectedKey() const;
    void paintEntry(QPainter *painter, const QRect &rect, const QString &entry, bool selected,
                    const QPalette &palette) const;
};

extern TSelectorForm *SelectorForm;
