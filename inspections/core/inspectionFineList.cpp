/*
 * Reads the fines of an inspection from IKAZNA and turns each into a row of finished texts, one
 * cell per FineColumn value. Titles, visibility and cells go by the same column numbers, so a
 * change to that enum has to be followed in all three. The amounts are added up while the rows are
 * read, and the total is formatted at the end. Removing a fine only sets its DEL mark, which the
 * loading query then filters out. Loading and removing both work on data.IBTransaction1 and commit
 * as their last database step.
 */
#include "inspections/core/inspectionFineList.h"

#include "inspections/core/fineArticle.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

namespace inspections {

QStringList FineColumnTitles()
{
    // The position in this list is the column number, so the order must match FineColumn. The last
    // title given, the 14th, belongs to FineArticleShort (13).
    QStringList titles{QStringLiteral("Dat.prekršaja"),
                       QStringLiteral("Reg.oznaka"),
                       QStringLiteral("Prekršaj"),
                       QStringLiteral("Prekršaj - Čl."),
                       QStringLiteral("Opis"),
                       QStringLiteral("Kazna"),
                       QStringLiteral("ID"),
                       QStringLiteral("Napomena"),
                       QStringLiteral("OPISTKO"),
                       QStringLiteral("ITKO"),
                       QStringLiteral("DKontrola"),
                       QStringLiteral("DPrekrsaj"),
                       QStringLiteral("TPrekrsaj"),
                       QStringLiteral("Prekršaj - Čl.")};
    // Pads the 14 titles with empty ones up to FineColumnCount, so there is an entry for each of
    // the 23 columns.
    while (titles.size() < FineColumnCount)
        titles << QString();
    return titles;
}

bool FineColumnShown(int column)
{
    // The range runs from 3 to 5. FineDefinition (2) lies between the shown columns and is left
    // out by starting at FineArticle.
    return column == FineWhen || column == FineRegistration || (column >= FineArticle && column <= FineAmount);
}

// A row whose cells were never filled yields an empty text here rather than an out-of-range
// access, and -1 stands for "no id".
int FineListRow::id() const { return text::parseIntegerDef(cells.value(FineId), -1); }

FineList LoadFineList(TDataModule1 &data, int inspectionId)
{
    FineList list;
    double sum = 0;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT IKAZNA.ID,DATUM,DV,DAT,VRI,IDD,IIZNOS,SCLAN,STAVAK,TOCKA,VEZA,OPISFULL,\n"
                              "IKAZNA.NAPOMENA,REG,ITKO,OPISTKO,ZAKON,IDRADIONICA,SRADIONICA,IDVOZAC,SVOZAC,\n"
                              "SODGOVORAN,IPREKRSAJ,KAZNA,IKAZNA.GDJEN,IKAZNA.GDJEOPIS,\n"
                              "INSPEKTOR.PREZIME || ' '||INSPEKTOR.IME AS IIMP \n"
                              "FROM IKAZNA \n"
                              "LEFT JOIN INSPEKTOR ON INSPEKTOR.ID=IKAZNA.IDINSPEKTOR\n"
                              "WHERE COALESCE(DEL,0)=0 AND IDINSPEKCIJA=:IDI"));
    sql.param(QStringLiteral("IDI")).setInteger(inspectionId);
    for (sql.execute(); !sql.eof(); sql.next()) {
        // Both helpers read from the row the statement stands on at the moment of the call, so
        // they are of use only inside this loop.
        const auto text = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asString(); };
        const auto number = [&sql](const char *name) { return sql.fieldByName(QString::fromLatin1(name)).asInteger(); };
        const QDate day = sql.fieldByName(QStringLiteral("DAT")).asDate();
        const fb::Field time = sql.fieldByName(QStringLiteral("VRI"));
        // A null time becomes an empty text, which keeps "no time given" apart from a real 00:00.
        const QString timeText = time.isNull() ? QString() : time.asDateTime().time().toString(QStringLiteral("HH:mm"));
        const QString dayText = day.isValid() ? day.toString(QStringLiteral("dd.MM.yyyy.")) : QString();
        const QString amount = FormatAmount(sql.fieldByName(QStringLiteral("IIZNOS")).asDecimalText(QLatin1Char(',')));
        // Adds the amount as parsed back from its shown text, so the total agrees with the figures
        // in the rows.
        sum += ParseDecimal(amount);
        const QString point = text("TOCKA");

        FineListRow row;
        // Has to come before the assignments by column number below. Cells that get no value, such
        // as the driver's when there is none, stay empty.
        row.cells.resize(FineColumnCount);
        QStringList &c = row.cells;
        c[FineWhen] = timeText.isEmpty() ? dayText : dayText + QLatin1Char(' ') + timeText;
        c[FineRegistration] = text("REG");
        c[FineDefinition] = text("IDD");
        c[FineArticle] = text("IDD") + QStringLiteral(" - ") + FineArticleText(text("SCLAN"), text("STAVAK"), point);
        c[FineDescription] = text("OPISFULL");
        c[FineAmount] = amount;
        c[FineId] = text("ID");
        c[FineNote] = text("NAPOMENA");
        c[FineLiableText] = text("OPISTKO");
        c[FineLiableBits] = text("ITKO");
        const QDate checked = sql.fieldByName(QStringLiteral("DATUM")).asDate();
        c[FineCheckDate] = checked.isValid() ? checked.toString(QStringLiteral("dd.MM.yyyy.")) : QString();
        c[FineDate] = dayText;
        c[FineTime] = timeText;
        c[FineArticleShort] = QStringLiteral("čl. ") + FineArticleText(text("SCLAN"), text("STAVAK"), point);
        // The name is taken from the packed SVOZAC text only when a driver id is set. The workshop
        // below follows the same rule.
        if (number("IDVOZAC") > 0)
            c[FineDriver] = GetField(text("SVOZAC"), 1);
        if (number("IDRADIONICA") > 0)
            c[FineWorkshop] = GetField(text("SRADIONICA"), 1);
        if (!text("SODGOVORAN").trimmed().isEmpty())
            c[FineResponsible] = text("SODGOVORAN");
        if (!text("OPISTKO").trimmed().isEmpty())
            c[FineLiable] = text("OPISTKO");
        c[FineInspector] = text("IIMP");
        c[FineOffence] = text("IPREKRSAJ");
        c[FinePenalty] = text("KAZNA");
        c[FineLocation] = TDataModule1::LocationText(number("GDJEN"));
        c[FineLocationText] = text("GDJEOPIS");
        row.articleHint = text("VEZA") + QLatin1Char('\n') + text("ZAKON");
        list.rows << row;
    }
    sql.close();
    scope.commit();
    // Rounding to two decimals first drops the binary remainder of the sum: 0.1 + 0.2 is formatted
    // from 0.30.
    list.total = FormatAmount(text::formatFixed(sum, 2));
    return list;
}

void RemoveFine(TDataModule1 &data, int fineId)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    // The row itself stays in the table. LoadFineList leaves it out through COALESCE(DEL,0)=0,
    // where a null DEL counts as not removed.
    sql.setSql(QStringLiteral("UPDATE IKAZNA SET DEL=1 WHERE ID=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(fineId);
    sql.execute();
    // Written before the commit, so that the mark and its log entry belong to the same
    // transaction.
    data.WriteAuditLog(sql, QStringLiteral("IKAZNA"), QStringLiteral("D-DATA"), fineId);
    scope.commit();
}

} // namespace inspections
