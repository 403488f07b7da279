#pragma once
// The activity grid both day editors show: one row per interval with its activity, start, end, duration, km and
// litres (and, for an imported day, the crew flags, vehicle and time-zone offset). Times are rewritten as
// "hh:mm" after an edit, an end of midnight as "24:00"; a text that makes no time stays as typed and the save
// refuses it. Enter ends the typing into a cell and keeps it (it never reaches the window's buttons). Every edit
// ends with edited().
#include "dayrecords/core/activityGrid.h"

#include <QTableWidget>

class ActivityGridTable : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        ColActivity,
        ColFrom,
        ColTo,
        ColDuration,
        ColKm,
        ColLitres,
        ColDriver,
        ColCrew,
        ColVehicle,
        ColCard,
        ColZone
    };
    // withCardColumns: the columns of an imported day; activityKeys: V, B, N, M set activities.
    ActivityGridTable(bool withCardColumns, bool activityKeys, QWidget *parent = nullptr);

    void setRows(const QList<ActivityRow> &rows);
    QList<ActivityRow> rows() const;
    void setActivity(int row, int activity);
    void appendRow(int activity = ActivityRest);
    // Joins the next row to this row's end; with fillDay an open next row runs to midnight.
    void PropagateRowEnd(int row);
    // Ends the typing into a cell, keeping what was typed.
    void endEditing();

    bool fillDay = true;        // "Popuni 24h"
    bool carryEndOnDown = true; // Down on the last row starts the new row where the last one ended

signals:
    void edited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterEdit(QTableWidgetItem *item);
    void setCell(int row, int column, const QString &text);
    QString cell(int row, int column) const;
    void updateDuration(int row);
    // A row the driver entered by hand on the tachograph (card out): "Ručni unos" in the crew column, with the hint.
    void markHandEntered(int row);
    void deleteSelectedRow();
    // Ends editing and moves to the neighbouring cell an arrow key points at; false without a current cell.
    bool moveFrom(int key);
    bool m_cardColumns;
    bool m_activityKeys;
    bool m_updating = false;
};
