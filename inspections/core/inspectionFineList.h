#pragma once
// The fines of one inspection as its window lists them (IKAZNA not removed): one row of texts per fine in the
// grid's column order, the hint of the article cell, and the total; and the removal of a fine.
#include <QList>
#include <QString>
#include <QStringList>

class TDataModule1;

namespace inspections {

// Columns of the fine list; the hidden ones feed the details label and the report.
enum FineColumn {
    FineWhen = 0,     // "Dat.prekršaja"
    FineRegistration, // "Reg.oznaka"
    FineDefinition,   // IDD, hidden
    FineArticle,      // "Prekršaj - Čl."
    FineDescription,  // "Opis"
    FineAmount,       // "Kazna"
    FineId,           // hidden from here on
    FineNote,
    FineLiableText,
    FineLiableBits,
    FineCheckDate,
    FineDate,
    FineTime,
    FineArticleShort,
    FineDriver,
    FineWorkshop,
    FineResponsible,
    FineLiable,
    FineInspector,
    FineOffence,
    FinePenalty,
    FineLocation,
    FineLocationText,
    FineColumnCount
};

// The titles of the columns in order (empty for the unnamed hidden ones).
QStringList FineColumnTitles();
bool FineColumnShown(int column);

struct FineListRow {
    QStringList cells; // FineColumnCount texts
    QString articleHint;
    int id() const;
};

struct FineList {
    QList<FineListRow> rows;
    QString total; // FormatAmount of the sum; empty for 0
};

FineList LoadFineList(TDataModule1 &data, int inspectionId);
// Marks the fine removed with its "D-DATA" audit row, in one transaction. Throws fb::Error.
void RemoveFine(TDataModule1 &data, int fineId);

} // namespace inspections
