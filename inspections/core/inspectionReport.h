#pragma once
// The inspection's official form: the template "INSPdef.xlsx" of the program's folder filled with the inspection
// and its drivers as the window shows them (removed ones left out) and its fines, saved as a new file in
// "Obrasci/Inspekcija".
#include "inspections/core/inspectedDriver.h"
#include "inspections/core/inspection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TDataModule1;

namespace inspections {

// A moment of the form: a date, with its time when one was given.
struct ReportMoment {
    bool present = false;
    QDateTime value;
    bool withTime = false;
};

struct ReportDriver {
    QString surname, firstName, oib, contact, note;
    ReportMoment from, to; // withTime false when the time reads 00:00
    int kind = -1;
};

struct ReportFine {
    QDate checkDate;
    ReportMoment infringement;
    QString registration;
    int placeCode = 0;
    QString placeText;
    QString article, paragraph, point; // SCLAN, STAVAK, TOCKA
    double amount = 0;
    int liable = 0;
    QString driverName, workshopName, responsible, liableDescription;
    QString inspector; // surname, blank, first name
    QString note, infringementSummary, penaltySummary, description;
};

struct InspectionReportData {
    QString mark;
    QDate date;
    QString place, inspector, description;
    QString company, street, town, oib, responsible;
    ReportMoment start, end, periodFrom, periodTo;
    QString details, note, report;
    QList<ReportDriver> drivers;
    QList<ReportFine> fines;
};

// The stored inspection; false when there is no such row. Throws fb::Error.
bool LoadInspectionReportData(TDataModule1 &data, int inspectionId, InspectionReportData &report);

// What the window shows, saved or not: its fields and its driver list (rows marked "D" are left out).
struct ShownInspection {
    InspectionRecord record;
    QList<InspectedDriver> drivers;
};
void ApplyShownInspection(InspectionReportData &report, const ShownInspection &shown);

// "[P,V]| VOZAČ: ...| RADIONICA: ...| ODG.: ..." and the description on a line of its own.
QString LiableText(const ReportFine &fine);
// Sheet 1's start and end texts: "dd.mm.yyyy." and, with a time, two blanks and "HH:MM".
QString MomentText(const ReportMoment &moment);
// The kind of tachograph records checked.
QString RecordKindText(int kind);
// The height in points of a row holding a wrapped text in a cell so many characters wide: a 15-point line per
// line feed and per width of characters. Excel neither fits rows of merged cells nor rows whose height a
// template stores, so the form gives them one that shows the text whole.
double EstimatedRowHeight(const QString &text, double widthInCharacters);
// "2024-05-03 Inspekcija <mark> 2024-05-01 142501.xlsx", with characters that cannot stand in a file name replaced.
QString InspectionReportFileName(const QString &mark, QDate date, const QDateTime &now);

struct ReportResult {
    bool ok = false;
    QString path;    // the file written
    QString message; // why not
};

// Fills the template into outputPath (written whole or not at all).
ReportResult FillInspectionReport(const InspectionReportData &report, const QString &templatePath,
                                  const QString &outputPath);

// The whole step: the template of programFolder, the stored inspection with what the window shows laid over it
// (when given), the file in programFolder "/Obrasci/Inspekcija" (made when missing).
ReportResult WriteInspectionReport(TDataModule1 &data, int inspectionId, const QString &programFolder,
                                   const QDateTime &now, const ShownInspection *shown = nullptr);

} // namespace inspections
