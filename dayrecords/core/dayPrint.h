#pragma once
// The printed day report: the day chart with its header, the table of intervals, and below it the day totals
// and the entries of the day, laid out by the print-script printer.
#include "dayrecords/core/dayChart.h"
#include "dayrecords/core/daySummary.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class TMojPrinter;

struct DayPrintEntry {
    QString id, enteredAt, kind, night; // as the entries grid shows them
};

struct DayPrintData {
    QString driverName; // VIme
    QString dateText;   // VDatumi
    QString kilometres; // Predeno
    QStringList chartRows;
    DayAxis axis; // the day's length, its chart rows told on it
    std::vector<DayTableRow> rows;
    // The table's widths as the day view shows it: Aktivnost, Od, Do, Trajanje, Km, Vozač and Vozilo ("Posada" is
    // always 70); missing or 0: the form's.
    std::vector<int> columnWidths;
    DayTotals totals;
    std::vector<DayPrintEntry> entries;
    DayChartColors colors;
    bool sums2x2 = true;
    QString printerName; // the settings' printer for the graphic print
};

// Sets the printer up for the day report (everything a print relies on) with data's table, totals and entries.
void BuildDayPrint(TMojPrinter &printer, const DayPrintData &data);

// The print job's title: name, day and the time of the print.
QString DayPrintJobTitle(const QString &driverName, int day, const QDateTime &now);
