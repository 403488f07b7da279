/*
 * Installs a database exception and a trigger that raises it, then drops both on destruction. Both
 * names are built from the table's name, so a table can carry one guard at a time.
 */
#include "tests/support/injectedFailure.h"

#include "shell/core/DBModule.h"

InjectedFailure::InjectedFailure(TDataModule1 &module, const QString &table, const QString &condition,
                                 const QString &message, Event event)
    : module_(module), trigger_(QStringLiteral("TEST_FAIL_") + table),
      exception_(QStringLiteral("TEST_FAIL_E_") + table)
{
    // An apostrophe must be doubled inside an SQL literal: can't goes in as can''t.
    QString quoted = message;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    module_.ExecSql(QStringLiteral("CREATE EXCEPTION %1 '%2'").arg(exception_, quoted));
    const QString when = condition.isEmpty() ? QStringLiteral("1=1") : condition;
    module_.ExecSql(QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE %5 POSITION 5 AS "
                                   "BEGIN IF (%3) THEN EXCEPTION %4; END")
                        .arg(trigger_, table, when, exception_,
                             event == OnUpdate ? QStringLiteral("UPDATE") : QStringLiteral("INSERT")));
}

InjectedFailure::~InjectedFailure()
{
    try {
        // The trigger goes first, because Firebird refuses to drop an exception that a trigger
        // still uses.
        module_.ExecSql(QStringLiteral("DROP TRIGGER ") + trigger_);
        module_.ExecSql(QStringLiteral("DROP EXCEPTION ") + exception_);
    } catch (...) {
        // The database may be gone with the test's fixture.
    }
}
