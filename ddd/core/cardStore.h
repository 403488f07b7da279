#pragma once
// Storing a loaded driver-card download: the driver and unknown vehicles, the comparison with the days
// stored before, then one entry with its days, intervals, day aggregates and vehicles used in one
// transaction.
#include "ddd/core/cardImport.h"

#include <QList>
#include <QString>
#include <QStringList>

// The questions the store asks on its way; the window answers them with its dialogs, tests from a script.
class CardStoreQuestions
{
public:
    virtual ~CardStoreQuestions() = default;
    // Yes/No questions: adding an unknown driver, linking to the one driver who matches in part.
    virtual bool confirm(const QString &question) = 0;
    // Several drivers match: the index of the chosen row of candidates (IDDJ||IMEPREZIME||DATROD||KARTICA||
    // score), or -1.
    virtual int pickDriver(const QStringList &candidates) = 0;
    // Some stored days differ: rows are day||state||stored IDD; the user may turn "0" into "2" and back.
    // False when the user cancels.
    virtual bool checkDays(const QString &description, QStringList &rows) = 0;
};

enum class CardStoreOutcome {
    Stored,        // the entry is committed
    NoActivities,  // nothing to store in the file
    NoDriver,      // no driver chosen, or adding one failed
    NothingNew,    // every day is stored already with the same sums
    Cancelled,     // the checklist was cancelled
    Failed,        // the entry's transaction failed and was rolled back
};

struct CardStoreResult
{
    CardStoreOutcome outcome = CardStoreOutcome::Failed;
    int entryId = -1;         // UNOS.IDUNOS
    QList<int> dayIds;        // DUNOS.IDD of the days written
    qint64 elapsedMs = 0;
    QString movedTo;          // the file's new name when it was moved
};

// The whole store ("Preuzimanje"). Messages go through the prompts seam. When an error escapes a write,
// the entry's transaction is rolled back whole and the error shown.
CardStoreResult StoreCardImport(CardImport &import, const CardImportOptions &options, CardStoreQuestions &questions);

// The days of the file the store considers, as day||state||stored IDD ("1" new, "2" replaces the stored day,
// "0" stored and left as it is), after the checklist; the rows of state "0" are dropped. cancelled is set
// when the user cancels the checklist (the result is then empty).
QStringList CompareWithStoredDays(const CardImport &import, const CardImportOptions &options,
                                  CardStoreQuestions &questions, bool &cancelled);

// The checklist's explanation.
QString DayCheckDescription();
