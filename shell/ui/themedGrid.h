#pragma once
#include <QPoint>
#include <QPointer>
#include <QTableView>
#include <QVector>

class TDBGridTitle;
class TDBGridIndicator;

// Every data grid of the program: a table view whose title row and record indicator are drawn
// with the style's header look (hot and pressed titles), whose wheel moves the current record
// (and cancels an edit first), and whose columns keep their stored widths in step with the view.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);

    // Title tracking; raw column indexes count the indicator column when it is shown.
    int HotColumn = -1;
    bool TitlePressed = false;
    int PressedColumn = -1;
    bool Sizing = false;
    bool ColumnDragging = false;
    QPoint MouseCell{-1, -1};
    const bool TrackTitlePress = true;

    int rawColumn(int column) const;
    int TitleOffset() const;
    bool IsValidCell(const QPoint &cell) const { return cell.x() != -1 && cell.y() != -1; }

    // Rows that fit in the view at once.
    int visibleRowCount() const;
    // A record is being edited in the grid.
    bool isEditing() const;
    // Drops the edit under way without writing it.
    void cancelEdit();
    // Moves the current record by delta rows (clamped); the distance actually moved.
    int moveBy(int delta);

    // Column widths kept with the grid (the window's saved layout); -1 when none is kept.
    int storedWidth(int column) const;
    void setStoredWidth(int column, int width);

    void setModel(QAbstractItemModel *model) override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void commitData(QWidget *editor) override;

private:
    friend class TDBGridTitle;
    void applyStoredWidths();
    void columnResized(int column, int oldWidth, int newWidth);
    void invalidateRemembered();

    TDBGridTitle *m_title;
    TDBGridIndicator *m_indicator;
    QVector<int> m_storedWidths;
    int m_wheelRemainder = 0;
    bool m_applyingWidths = false;
    QPointer<QWidget> m_cancelledEditor; // its late commit is dropped
};
