// Which registered employees and vehicles a card download belongs to.
#include "ddd/core/cardImport.h"

#include "ddd/core/dddFunctions.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/codePage.h"
#include "shell/core/DBModule.h"
#include "shell/core/commonFunctions.h"

#include <cmath>

int DriverMatchScore(const QString &storedName, double storedBirthDate, const QString &storedCard,
                     const QString &surname, const QString &firstNames, double birthDate, const QString &cardNumber)
{
    int score = 0;
    if (SameTextFolded(storedName, surname + QLatin1Char(' ') + firstNames)
        || SameTextFolded(storedName, firstNames + QLatin1Char(' ') + surname))
        ++score;
    if (storedBirthDate != 0 && birthDate != 0 && std::floor(storedBirthDate) == std::floor(birthDate))
        ++score;
    if (SameTextFolded(storedCard.left(14), cardNumber.left(14)))
        ++score;
    return score;
}

void CardImport::clear()
{
    *this = CardImport();
}

void LoadMatchLists(CardImport &s)
{
    TDataModule1 &dm = *DataModule1;
    fb::Statement &sql = dm.IBSQL1;
    const QString sep = QStringLiteral("||");
    s.DriverCandidates.clear();
    s.KnownVehicles.clear();
    // The card's texts as the database keeps them: a letter the stored code page lacks (Ñ) is lost there too.
    const auto asStored = [](const QString &text) { return text::fromCp1250(text::toCp1250(text)); };
    const QString surname = asStored(s.Surname), firstNames = asStored(s.FirstNames);
    const QString cardNumber = asStored(s.CardNumber);
    {
        fb::WriteScope scope(dm.IBTransaction1);
        sql.close();
        sql.setSql(QStringLiteral("SELECT IMEPREZIME,DATROD,KARTICA,IDDJ FROM DJELATNICI"));
        for (sql.execute(); !sql.eof(); sql.next()) {
            const QString name = sql.field(0).asString();
            const double birth = sql.field(1).isNull() ? 0 : sql.field(1).asDayNumber();
            const QString card = sql.field(2).asString();
            const int score =
                DriverMatchScore(name, birth, card, surname, firstNames, s.BirthDate, cardNumber);
            if (score >= 2)
                s.DriverCandidates << QString::number(sql.field(3).asInteger()) + sep + name + sep
                                          + FormatFieldNumber(birth) + sep + card + sep + QString::number(score);
        }
        sql.close();
        sql.setSql(QStringLiteral("SELECT OZNAKA, IDVOZ FROM VOZILO"));
        for (sql.execute(); !sql.eof(); sql.next())
            s.KnownVehicles << sql.field(0).asString() + sep + QString::number(sql.field(1).asInteger());
        sql.close();
        scope.commit();
    }
}
