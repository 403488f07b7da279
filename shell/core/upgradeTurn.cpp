#include "shell/core/upgradeTurn.h"

#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"

#include <ibase.h>
#include <QDeadlineTimer>
#include <QThread>

namespace {

const QString kTable = QStringLiteral("UPGRADE_TURN");
constexpr int kPollMs = 200;
// A turn held this long is another program's work, said on the splash; a shorter one is its check that nothing
// is left to do.
constexpr int kToldAfterMs = 1000;

} // namespace

UpgradeTurn::UpgradeTurn(fb::Database &database) : database_(database), turn_(database) {}

UpgradeTurn::~UpgradeTurn()
{
    if (turn_.inTransaction())
        RollbackQuietly(turn_);
}

// Two programs may make it at once: the one whose creation fails finds the other's table.
void UpgradeTurn::makeTable()
{
    for (int attempt = 0;; ++attempt) {
        if (database_.tableNames().contains(kTable))
            return;
        try {
            fb::Transaction making(database_);
            fb::WriteScope scope(making);
            fb::Statement statement(database_, making);
            statement.setSql(QStringLiteral("CREATE TABLE ") + kTable + QStringLiteral(" (ID INTEGER)"));
            statement.execute();
            statement.close();
            scope.commit();
            return;
        } catch (const fb::Error &error) {
            if (error.trouble() != fb::Trouble::None || attempt >= 50)
                throw;
        }
        QThread::msleep(kPollMs);
    }
}

bool UpgradeTurn::take(int waitMs, const std::function<void()> &waiting)
{
    makeTable();
    turn_.setWriteReservations({kTable});
    const QDeadlineTimer deadline(waitMs);
    const QDeadlineTimer tellAt(kToldAfterMs);
    bool told = false;
    for (;;) {
        try {
            turn_.start();
            return true;
        } catch (const fb::Error &error) {
            // Only another program's turn is waited for.
            if (error.gdsCode() != isc_lock_conflict && error.gdsCode() != isc_deadlock)
                throw;
        }
        if (deadline.hasExpired())
            return false;
        if (!told && tellAt.hasExpired()) {
            told = true;
            if (waiting)
                waiting();
        }
        QThread::msleep(kPollMs);
    }
}
