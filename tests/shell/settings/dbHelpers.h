#pragma once
// Rows for the window tests, written with bound values like the program writes them.
#include "shell/core/DBModule.h"

#include <initializer_list>
#include <QVariant>

inline void InsertRow(const QString &sql, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    TDataModule1 &m = *DataModule1;
    m.IBTransaction1.ensureStarted();
    m.IBSQL1.close();
    m.IBSQL1.setSql(sql);
    for (const auto &[name, value] : values)
        m.IBSQL1.param(QString::fromLatin1(name)).setValue(value);
    m.IBSQL1.execute();
    m.IBSQL1.close();
    m.IBTransaction1.commit();
}

// A driver: AKTIVNOALL given, or NULL when active is an invalid QVariant.
inline void InsertDriver(int id, const QString &name, const QVariant &active, int driver = 1)
{
    InsertRow(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL,RADNOMJESTO) "
                             "VALUES (:ID,:N,:V,:A,'vozač')"),
              {{"ID", id}, {"N", name}, {"V", driver}, {"A", active}});
}
