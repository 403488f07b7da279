#pragma once
// Storing a loaded driver-card download: the driver and unknown vehicles, the comparison with the days
// stored before, then one entry with its days, intervals, day aggregates and vehicles used in one
// transaction.
#include "ddd/core/cardImport.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The questions the store asks on its way; the window answers them with its dialogs, tests from a script.
class CardStoreQuestions {
public:
    virtual ~CardStoreQuestions() = default;
    // Yes/No questions: adding an unknown driver, linking to the one driver who matches in part.
    virtual bool confirm(const QString &question) = 0;
    // A Yes/No question whose default answer is "Ne": "Da" would store what may be wrong or doubled.
    virtual bool confirmDefaultNo(const QString &question) { return confirm(question); }
    // Several drivers match: the index of the chosen row of candidates (IDDJ||IMEPREZIME||DATROD||KARTICA||
    // score||stored card days), or -1. DriverChoiceText tells the rows apart.
    virtual int pickDriver(const QStringList &candidates) = 0;
    // Some stored days differ: rows are day||state||stored IDD; the user may turn "0" into "2" and back.
    // False when the user cancels.
    virtual bool checkDays(const QString &description, QStringList &rows) = 0;
};

enum class CardStoreOutcome {
    Stored,       // the entry is committed
    NoActivities, // nothing to store in the file
    NoDriver,     // no driver chosen, or adding one failed
    NothingNew,   // every day is stored already with the same sums
    Cancelled,    // the checklist was cancelled
    Failed,       // the entry's transaction failed and was rolled back
};

// A day that holds a change of the clock between the stored days' zone and the file's.
struct ClockMeeting {
    int day = 0;
    int hours = 24;
    int zoneBefore = 0, zoneAfter = 0;       // the offsets before and after the change
    int settingBefore = 0, settingAfter = 0; // the zone settings they are told in (summer time apart)
};

struct CardStoreResult {
    CardStoreOutcome outcome = CardStoreOutcome::Failed;
    int entryId = -1;  // UNOS.IDUNOS
    QList<int> dayIds; // DUNOS.IDD of the days written
    // Local days (day numbers) by what became of them; days the file holds as they are stored are in none.
    QList<int> newDays;         // stored nowhere before
    QList<int> completedDays;   // a stored day the file holds further: stored as the union of both
    QList<int> replacedDays;    // a differing stored day replaced on the checklist or as the last stored day
    QList<int> skippedDays;     // a differing stored day whose records were kept (minutes only the file knew added)
    QList<int> vehicleOnlyDays; // of the skipped days, those whose activities are the same: only the vehicle differs
    QList<int> movedDays;       // a stored day whose lines beyond its hours went to the day holding them
    QMap<int, int> dayHours;    // the hours of each day written that does not have 24
    QList<ClockMeeting> clockMeetings; // new days of the file's clock beside stored days of another zone
    QList<int> completedSkippedDays;   // of the skipped days, those the minutes only the file knew were added to
    QList<int> leftOutDays;            // days the download cannot hold (after it, or before any tachograph), refused
    qint64 elapsedMs = 0;
    QString movedTo; // the file's new name when it was moved
    // For the window to show first, in order: errors on the way (a driver or vehicles not added, the entry not
    // written, the file not moved) and why nothing was stored.
    QList<CardMessage> notes;
    QStringList log; // the engine's own text of a failure, for the log; the user reads the notes
    // The closing message: what was stored, completed and skipped, or that the data are stored already.
    // Empty when the store stopped with a note (or said nothing).
    QString message;
};

// A row of the driver choice as the list shows it: the name, birth date, card and the card days stored under him.
QString DriverChoiceText(const QString &candidate);

// The closing message of a store that ended Stored or NothingNew.
QString StoreSummary(const CardStoreResult &result);

// The whole store ("Preuzimanje") through the given data module. Questions go to questions; the errors and
// the closing message come back in the result. Days are compared and merged on the UTC time line: minutes only the
// file knows are added without asking, minutes both know and read otherwise go to the checklist, and every stored day
// keeps its hours and clock (the rule is PlanCardDays, ddd/core/cardDayPlan.h). Every failure (a read before the write
// too) comes back as the result, outcome Failed, with a Croatian note that nothing was stored; the entry's transaction
// is rolled back whole.
CardStoreResult StoreCardImport(TDataModule1 &database, CardImport &import, const CardImportOptions &options,
                                CardStoreQuestions &questions);

// The checklist's explanation.
QString DayCheckDescription();
