#pragma once
// What the country and place lists share: the grid NG filled from an in-memory list, the row colours, and the
// buttons that add, change and (softly) delete a row through the editor StanicaForm.
#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;
class QVBoxLayout;

class ReferenceListWindow : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString title;
        int field; // of the in-memory row
        bool visible;
    };

    QTableWidget *NG;
    QPushButton *AddButton, *ChangeButton, *DeleteButton;

    // Refills the grid from the in-memory list, keeping the selected row position.
    void FillGrid();
    void AddButtonClick();
    void ChangeButtonClick();
    void DeleteButtonClick();

    // The in-memory row behind a grid row.
    QString rowText(int gridRow) const;

protected:
    ReferenceListWindow(int tableKind, const QString &addCaption, QList<Column> columns, int idField, int activeField,
                        int deletedField, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    // The text a grid cell shows of the in-memory row: its field, unless the list shows it otherwise.
    virtual QString shownText(const QString &row, int column) const;
    QVBoxLayout *m_layout;

private:
    QStringList currentRows() const;
    void reload();
    bool openEditor(int id);

    int m_tableKind;
    QList<Column> m_columns;
    int m_idField, m_activeField, m_deletedField;
    QStringList m_rows;
};
