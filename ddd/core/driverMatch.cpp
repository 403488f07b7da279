// Which registered employees and vehicles a card download belongs to.
#include "ddd/core/cardImport.h"

#include "ddd/core/dddFunctions.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/codePage.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"

#include <QHash>
#include <QStringEncoder>

#include <cmath>

namespace {

// Before these the Greek αυ, ευ, ηυ read "f"; before vowels and the other consonants "v".
bool isGreekVoiceless(QChar c)
{
    // Both sigma forms are listed, and lowering the case first lets one set serve capitals as
    // well.
    static const QString voiceless = QStringLiteral("θκξπσςτφχψ");
    return voiceless.contains(c.toLower());
}

// Letter i of from written as to[i].
QHash<QChar, QString> letterTable(const QString &from, const QStringList &to)
{
    // Pairing stops at the shorter of the two lists, so a letter without a counterpart gets no
    // entry and looks up as an empty string.
    QHash<QChar, QString> table;
    for (qsizetype i = 0; i < from.size() && i < to.size(); ++i)
        table.insert(from.at(i), to.at(i));
    return table;
}

QString greekBase(QChar c)
{
    // The two lists pair by position, so a letter added to one needs its text at the same place in
    // the other. A character outside the table gives an empty string, which StoredCardText takes
    // to mean that it is not Greek.
    static const QHash<QChar, QString> letters = [] {
        const QString from = QStringLiteral("αβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώϊϋΐΰ");
        const QStringList to = {"a", "v", "g", "d", "e", "z", "i", "th", "i", "k", "l",  "m",
                                "n", "x", "o", "p", "r", "s", "s", "t",  "y", "f", "ch", "ps",
                                "o", "a", "e", "i", "i", "o", "y", "o",  "i", "y", "i",  "y"};
        return letterTable(from, to);
    }();
    return letters.value(c.toLower());
}

QString cyrillicBase(QChar c)
{
    // Paired by position like the Greek table. The Latin side may use letters such as "č", "đ" or
    // "ă" because windows-1250 has them; the soft sign becomes an apostrophe rather than an empty
    // text, which would read as "not Cyrillic".
    static const QHash<QChar, QString> letters = [] {
        const QString from = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяєіїґўђјљњћџѓќѕ");
        const QStringList to = {"a", "b", "v",  "g", "d",  "e",  "ë", "ž",  "z",  "i",  "j", "k",
                                "l", "m", "n",  "o", "p",  "r",  "s", "t",  "u",  "f",  "h", "c",
                                "č", "š", "šč", "ă", "y",  "'",  "e", "ju", "ja", "je", "i", "ji",
                                "g", "u", "đ",  "j", "lj", "nj", "ć", "dž", "gj", "kj", "dz"};
        return letterTable(from, to);
    }();
    return letters.value(c.toLower());
}

// Letters without a base letter of their own that the code page lacks.
QString latinBase(QChar c)
{
    static const QHash<QChar, QString> letters = {{QChar(0x00F8), QStringLiteral("o")},
                                                  {QChar(0x00E6), QStringLiteral("ae")},
                                                  {QChar(0x0153), QStringLiteral("oe")},
                                                  {QChar(0x0131), QStringLiteral("i")}};
    return letters.value(c.toLower());
}

// A transliterated letter in the case of its source: a capital gives "Šč", or "ŠČ" inside a word in capitals.
QString inCaseOf(const QString &latin, const QString &text, qsizetype at, qsizetype length)
{
    if (!text.at(at).isUpper())
        return latin;
    // The neighbours decide how a capital that becomes several letters is written. In "ЩУКА" the
    // next letter is a capital, giving "ŠČ"; in "Щука" it is not, giving "Šč". The last letter of
    // "БОРЩ" has nothing after it, so the capital in front decides and it gives "ŠČ".
    const qsizetype next = at + length;
    const bool wordInCapitals =
        (next < text.size() && text.at(next).isUpper())
        || (at > 0 && text.at(at - 1).isUpper() && (next >= text.size() || !text.at(next).isLetter()));
    return wordInCapitals ? latin.toUpper() : latin.left(1).toUpper() + latin.mid(1);
}

// The code page has the character itself (not a best fit for it).
bool storable(QChar c)
{
    // Stateless keeps nothing from one character to the next. The error flag is what tells a
    // missing character from a replaced one, and an empty result counts as missing too.
    QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(QString(c));
    return !encoder.hasError() && !bytes.isEmpty();
}

// One Greek letter or digraph at i (ELOT 743 transcription): its Latin letters and how many characters it took.
QString greekAt(const QString &text, qsizetype i, qsizetype &length)
{
    // The result is in lower case; the caller restores the capitals. An upsilon with dialytika
    // does not count as upsilonNext, so "αϋ" is read as two separate letters.
    const qsizetype n = text.size();
    const QChar lower = text.at(i).toLower();
    const QChar next = i + 1 < n ? text.at(i + 1).toLower() : QChar();
    const bool upsilonNext = next == QChar(u'υ') || next == QChar(u'ύ');
    // Set for the digraph branches below, each of which returns having used two characters; it
    // goes back to 1 when none of them applies.
    length = 2;
    if (QStringLiteral("αεη").contains(lower) && upsilonNext) {
        // αυ, ευ, ηυ: "v" before a vowel or a voiced consonant, "f" before a voiceless one or at the end.
        const QChar after = i + 2 < n ? text.at(i + 2) : QChar();
        // At the end of the text after is a null character, which is no letter, so the voiceless
        // reading covers the end, blanks and punctuation: "ευα" begins "ev", "ευκ" begins "ef".
        const bool voiceless = !after.isLetter() || isGreekVoiceless(after);
        return greekBase(lower) + (voiceless ? QStringLiteral("f") : QStringLiteral("v"));
    }
    if (lower == QChar(u'ο') && upsilonNext)
        return QStringLiteral("ou");
    // Gamma is nasal here: "γγ" gives "ng", "γξ" gives "nx" and "γχ" gives "nch". "γκ" is not in
    // the list and goes letter by letter to "gk".
    if (lower == QChar(u'γ') && (next == QChar(u'γ') || next == QChar(u'ξ') || next == QChar(u'χ')))
        return QStringLiteral("n") + greekBase(next);
    length = 1;
    return greekBase(lower);
}

} // namespace

QString StoredCardText(const QString &cardText)
{
    // The order of the tests matters: a character the code page holds is kept as it is, and only
    // the others are tried as Cyrillic, Greek, special Latin and finally by best fit.
    QString out;
    for (qsizetype i = 0; i < cardText.size(); ++i) {
        const QChar c = cardText.at(i);
        qsizetype length = 1;
        QString latin;
        if (storable(c))
            latin = c;
        else if (!cyrillicBase(c).isEmpty())
            latin = inCaseOf(cyrillicBase(c), cardText, i, 1);
        else if (!greekBase(c).isEmpty())
            latin = inCaseOf(greekAt(cardText, i, length), cardText, i, length);
        else if (!latinBase(c).isEmpty())
            latin = inCaseOf(latinBase(c), cardText, i, 1);
        else if (const QString fitted = text::fromCp1250(text::toCp1250(QString(c))); fitted != QStringLiteral("?"))
            latin = fitted; // the code page's base letter ("Ñ" -> "N")
        // Anything else has no Latin letter and is left out rather than stored as "?".
        out += latin;
        // Steps over the second letter of a Greek digraph, which would otherwise be transliterated
        // again.
        i += length - 1;
    }
    return out;
}

// The keys are folded once here, so scoring many employees folds only the stored side. The last
// two of a driver card's 16 characters are its replacement and renewal indexes; cutting at 14 lets
// a renewed card still match.
DriverMatcher::DriverMatcher(const QString &surname, const QString &firstNames, double birthDate,
                             const QString &cardNumber)
    : nameKey_(FoldedMatchKey(surname + QLatin1Char(' ') + firstNames)),
      reversedNameKey_(FoldedMatchKey(firstNames + QLatin1Char(' ') + surname)),
      cardKey_(FoldedMatchKey(cardNumber.left(14))), birthDate_(birthDate)
{
}

bool DriverMatcher::sameCard(const QString &storedCard) const
{
    return FoldedMatchKey(storedCard.left(14)) == cardKey_;
}

int DriverMatcher::score(const QString &storedName, double storedBirthDate, const QString &storedCard) const
{
    int score = 0;
    const QString name = FoldedMatchKey(storedName);
    if (name == nameKey_ || name == reversedNameKey_)
        ++score;
    // A date of 0 means unknown and earns no point, even when both are 0. Flooring compares the
    // calendar day alone, so 29221 and 29221.5 agree.
    if (storedBirthDate != 0 && birthDate_ != 0 && std::floor(storedBirthDate) == std::floor(birthDate_))
        ++score;
    if (sameCard(storedCard))
        ++score;
    return score;
}

int DriverMatchScore(const QString &storedName, double storedBirthDate, const QString &storedCard,
                     const QString &surname, const QString &firstNames, double birthDate, const QString &cardNumber)
{
    return DriverMatcher(surname, firstNames, birthDate, cardNumber).score(storedName, storedBirthDate, storedCard);
}

void CardImport::clear() { *this = CardImport(); }

// Surname, FirstNames, BirthDate and CardNumber of s must be filled before the call, as the
// matcher is built from them.
void LoadMatchLists(TDataModule1 &dm, CardImport &s)
{
    // Both queries run on this one shared statement, hence the close before each new SQL text.
    fb::Statement &sql = dm.IBSQL1;
    const QString sep = QStringLiteral("||");
    s.DriverCandidates.clear();
    s.CardOwners.clear();
    s.KnownVehicles.clear();
    // The card's texts as the database keeps them.
    const QString surname = StoredCardText(s.Surname), firstNames = StoredCardText(s.FirstNames);
    const QString cardNumber = StoredCardText(s.CardNumber);
    const DriverMatcher matcher(surname, firstNames, s.BirthDate, cardNumber);
    {
        fb::WriteScope scope(dm.IBTransaction1);
        sql.close();
        sql.setSql(QStringLiteral("SELECT IMEPREZIME,DATROD,KARTICA,IDDJ FROM DJELATNICI"));
        for (sql.execute(); !sql.eof(); sql.next()) {
            const QString name = sql.field(0).asString();
            // A null date becomes 0, which the matcher treats as unknown.
            const double birth = sql.field(1).isNull() ? 0 : sql.field(1).asDayNumber();
            const QString card = sql.field(2).asString();
            // Two of the three points make a candidate, for instance name and birth date with a
            // new card. A card match alone scores 1 and goes to CardOwners instead, so no employee
            // is in both lists. A blank card number is kept out there, since it would equal the
            // blank one of an employee without a card.
            const int score = matcher.score(name, birth, card);
            if (score >= 2)
                s.DriverCandidates << QString::number(sql.field(3).asInteger()) + sep + name + sep
                                          + FormatFieldNumber(birth) + sep + card + sep + QString::number(score);
            else if (!cardNumber.trimmed().isEmpty() && matcher.sameCard(card))
                s.CardOwners << QString::number(sql.field(3).asInteger()) + sep + name + sep + FormatFieldNumber(birth)
                                    + sep + card;
        }
        sql.close();
        // These rows put the text first and the id last, the reverse of the employee rows.
        sql.setSql(QStringLiteral("SELECT OZNAKA, IDVOZ FROM VOZILO"));
        for (sql.execute(); !sql.eof(); sql.next())
            s.KnownVehicles << sql.field(0).asString() + sep + QString::number(sql.field(1).asInteger());
        sql.close();
        scope.commit();
    }
}
