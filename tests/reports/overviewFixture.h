/*
 * Each helper turns its arguments into one INSERT and passes it to a shared private routine that
 * binds the named parameters, executes and commits. Rows are built from the top down: a driver
 * under an id the caller picks, then an entry for that driver, then day rows under the returned
 * entry id, then intervals under the returned day id. Entry and day ids come from counters shared
 * by the whole test process.
 */
#pragma once
// Drivers, entries, day rows and intervals written straight into a test database for the overview's tests.
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbTransaction.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

#include <utility>
#include <vector>

namespace overviewtest {

struct DayValues {
    double km = 0;
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0, n1 = 0, n2 = 0;
    int m1 = 0, m2 = 0;
    bool out = false;
    int m100 = 0, m200 = 0;
};

class Records {
public:
    explicit Records(TDataModule1 &module) : module_(module) {}

    void driver(int id, const QString &name, const QString &oib, bool active = true)
    {
        run("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,OIB,AKTIVNOALL) VALUES (:ID,:NAME,:OIB,:ACTIVE)",
            {{"ID", id}, {"NAME", name}, {"OIB", oib}, {"ACTIVE", active ? 1 : 0}});
    }
    int entry(int driverId, int type = 1, int subtype = 0, QDateTime made = QDateTime(QDate(2024, 3, 5), QTime(10, 0)))
    {
        const int id = nextEntry_++;
        run("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,DV) VALUES (:ID,:DRIVER,:TIP,:PODTIP,:DV)",
            {{"ID", id}, {"DRIVER", driverId}, {"TIP", type}, {"PODTIP", subtype}, {"DV", made}});
        return id;
    }
    int day(int entryId, QDate date, const DayValues &v)
    {
        const int id = nextDay_++;
        // M10 and M20 are bound to the same parameters as M1 and M2, so a test cannot set them
        // apart.
        run("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,DKM,S1,S2,S3,S4,N1,N2,M1,M2,M10,M20,M100,M200,O) VALUES "
            "(:ID,:ENTRY,:DATUM,:DKM,:S1,:S2,:S3,:S4,:N1,:N2,:M1,:M2,:M1,:M2,:M100,:M200,:O)",
            {{"ID", id},
             {"ENTRY", entryId},
             {"DATUM", date},
             {"DKM", v.km},
             {"S1", v.s1},
             {"S2", v.s2},
             {"S3", v.s3},
             {"S4", v.s4},
             {"N1", v.n1},
             {"N2", v.n2},
             {"M1", v.m1},
             {"M2", v.m2},
             {"M100", v.m100},
             {"M200", v.m200},
             {"O", v.out ? 1 : 0}});
        return id;
    }
    // An interval of a day row; vehicle -1 for none.
    void interval(int dayId, int driverId, QDate date, int from, int to, int vehicle = -1)
    {
        // TOD and TDO are minutes from midnight, and DT1 is derived from the start: 420 gives
        // 07:00 on the date. QTime wraps, so a start of 1440 would give 00:00 of the same date,
        // not the next.
        run("INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TOD,TDO,TAKT,IDVOZILO,DT1) VALUES "
            "(:DAY,:DRIVER,:TOD,:TDO,3,:VEH,:DT1)",
            {{"DAY", dayId},
             {"DRIVER", driverId},
             {"TOD", from},
             {"TDO", to},
             {"VEH", vehicle},
             {"DT1", QDateTime(date, QTime(0, 0).addSecs(from * 60))}});
    }
    void vehicle(int id, const QString &registration)
    {
        run("INSERT INTO VOZILO (IDVOZ,OZNAKA) VALUES (:ID,:REG)", {{"ID", id}, {"REG", registration}});
    }
    void vehicleUse(int entryId) { run("INSERT INTO KVOZILO (IDUNOS,REG) VALUES (:ID,'ZG-1')", {{"ID", entryId}}); }
    void scan(int entryId) { run("INSERT INTO SKENLOG (IDUNOS,FN) VALUES (:ID,'a.png')", {{"ID", entryId}}); }
    int count(const QString &sql) { return module_.QueryInt(sql); }

private:
    void run(const char *sql, const std::vector<std::pair<const char *, QVariant>> &params)
    {
        fb::WriteScope scope(module_.IBTransaction1);
        fb::Statement q(module_.DB, module_.IBTransaction1);
        // The statement text is read as Latin-1, so names with letters such as č must come in as
        // bound values.
        q.setSql(QString::fromLatin1(sql));
        for (const auto &[name, value] : params)
            q.param(QString::fromLatin1(name)).setValue(value);
        q.execute();
        scope.commit();
    }

    // Held by reference, so the module must outlive this object.
    TDataModule1 &module_;
    // Static, so numbering continues across objects and tests; use the returned ids instead of
    // expecting 1.
    static inline int nextEntry_ = 1;
    static inline int nextDay_ = 1;
};

} // namespace overviewtest
