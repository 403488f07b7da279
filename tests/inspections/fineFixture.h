#pragma once
// A small inspection written straight into the tables: an inspector, an inspection of a company, its drivers and
// fine definitions, for the fine and report tests.
#include "platform/fb/fbWriteScope.h"
#include "shell/core/DBModule.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// Readable texts in failed expectations.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace fineFixture {

// Runs an INSERT with its values bound in order (":P0", ":P1", ...).
inline void insert(TDataModule1 &data, const QString &sql, const QVariantList &values)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement q(data.DB, data.IBTransaction1);
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.param(QStringLiteral("P%1").arg(i)).setValue(values[i]);
    q.execute();
    scope.commit();
}

inline void inspector(TDataModule1 &data, int id, const QString &first, const QString &last)
{
    insert(data, QStringLiteral("INSERT INTO INSPEKTOR (ID,IME,PREZIME,AKT) VALUES (:P0,:P1,:P2,1)"),
           {id, first, last});
}

// A definition; returns its id.
inline int definition(TDataModule1 &data, int code, const QString &article, int paragraph, const QString &point,
                      double amount, const QString &currency, int liable, const QString &description)
{
    const int id = data.QueryInt(QStringLiteral("SELECT GEN_ID(KAZNAD_ID_GEN,1) FROM RDB$DATABASE"));
    insert(data,
           QStringLiteral(
               "INSERT INTO KAZNADEF (ID,IDD,SCLAN,STAVAK,TOCKA,VEZA,TKO,TKODEF,OPISFULL,IZNOS,VALUTA,ZAKON,DEF) "
               "VALUES (:P0,:P1,:P2,:P3,:P4,'ZOR',:P5,:P6,:P7,:P8,:P9,'Zakon o radu',0)"),
           {id, code, article, paragraph, point, TDataModule1::PartyFlagsText(liable), liable, description, amount,
            currency});
    return id;
}

// An inspection of "Prijevoz d.o.o." by inspector 7 started 3.5.2024 at 09:30; the end and the period are open.
inline int inspection(TDataModule1 &data, int id, const QString &mark)
{
    insert(data,
           QStringLiteral("INSERT INTO INSPEKCIJA (ID,OZNAKA,ONUM,DATUM,MJESTO1,OPIS,IIME,IPRE,DEFINSPEKTOR,NAP,IZVJ,"
                          "DETALJI,DVPOC,VPOC,DVKRAJ,VKRAJ,TIP,DOD,VOD,DDO,VDO,DEFTVRTKA,TNAZIV,TADRESA,TOIB,TODG,"
                          "TMJESTO,DEL,GDJE) VALUES (:P0,:P1,1,:P2,'Zagreb','Redovni nadzor','Ana','Horvat',7,"
                          ":P3,:P4,:P5,:P6,1,NULL,0,1,NULL,0,NULL,0,3,'Prijevoz d.o.o.','Ilica 1','12345678901',"
                          "'Ivo Ivić','Zagreb',0,1)"),
           {id, mark, QDate(2024, 5, 1), QStringLiteral("Napomena\r\ndrugi red"), QStringLiteral("Izvješće o nadzoru"),
            QStringLiteral("Detalji nadzora"), QDateTime(QDate(2024, 5, 3), QTime(9, 30))});
    return id;
}

inline void driver(TDataModule1 &data, int id, int inspectionId, int driverId, const QString &first,
                   const QString &last, const QVariant &from, const QVariant &to, int kind, int deleted = 0)
{
    insert(data,
           QStringLiteral("INSERT INTO IVOZAC (ID,IDINSPEKCIJA,IDVOZAC,DOD,DDO,TIP,DEL,NAP,IME,PRE,KONTAKT,OIB) "
                          "VALUES (:P0,:P1,:P2,:P3,:P4,:P5,:P6,:P7,:P8,:P9,:P10,:P11)"),
           {id, inspectionId, driverId, from, to, kind, deleted, QStringLiteral("Bilješka ") + last, first, last,
            QStringLiteral("091 ") + QString::number(id), QStringLiteral("OIB") + QString::number(id)});
}

} // namespace fineFixture
