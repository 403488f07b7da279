#pragma once
// Result columns and typed access to one value of a row.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <vector>

namespace fb {

// Firebird's SQL type codes (without the "nullable" bit 1).
enum SqlType : int {
    SqlText = 452,    // CHAR
    SqlVarying = 448, // VARCHAR
    SqlShort = 500,   // SMALLINT, NUMERIC(4,x)
    SqlLong = 496,    // INTEGER, NUMERIC(9,x)
    SqlInt64 = 580,   // BIGINT, NUMERIC(18,x)
    SqlFloat = 482,
    SqlDouble = 480,
    SqlDFloat = 530,
    SqlTimestamp = 510,
    SqlDate = 570,
    SqlTime = 560,
    SqlBlob = 520,
    SqlBoolean = 32764,
    SqlNull = 32766,
};

struct Column {
    QString name;      // the alias, or the field name (what grids show and FieldByName looks up)
    QString fieldName; // the underlying field ("" for expressions)
    QString relation;  // the table ("" for expressions)
    int sqlType = 0;   // an SqlType
    bool nullable = true;
    int scale = 0;   // 0 or negative: NUMERIC(15,2) has -2
    int subType = 0; // BLOB: 1 text; integers: 1 NUMERIC, 2 DECIMAL
    int length = 0;  // bytes in the message (CHAR/VARCHAR: the declared length)
    int charSet = 0; // 0 NONE, 1 OCTETS, ...

    // The code as the client library reports it: type plus 1 when NULL is allowed (a nullable DATE is 571).
    int sqlTypeCode() const { return sqlType | (nullable ? 1 : 0); }
    bool isText() const { return sqlType == SqlText || sqlType == SqlVarying; }
    bool isInteger() const { return (sqlType == SqlShort || sqlType == SqlLong || sqlType == SqlInt64) && scale == 0; }
    bool isScaled() const { return (sqlType == SqlShort || sqlType == SqlLong || sqlType == SqlInt64) && scale < 0; }
    bool isTextBlob() const { return sqlType == SqlBlob && subType == 1; }
};

// One value as fetched. Integers (also scaled ones) are qint64 holding the raw unscaled number; floats double;
// DATE QDate; TIMESTAMP QDateTime (the wall clock to the millisecond, held in the UTC spec; asDateTime() gives it
// in local-time spec, never converted); TIME QTime; CHAR, VARCHAR and blobs the raw bytes
// (QByteArray) as the database keeps them (Windows-1250 text); BOOLEAN bool; NULL an invalid QVariant.
using Value = QVariant;

// A typed view of one value of the current row (valid while that row is). NULL reads as 0, "" or an invalid date.
class Field {
public:
    Field(const Column *column, const Value *value) : column_(column), value_(value) {}

    const Column &column() const { return *column_; }
    QString name() const { return column_->name; }
    bool isNull() const;

    int asInteger() const; // numbers rounded to the nearest; text parsed ("." decimal point); dates their day
    qint64 asInt64() const;
    double asDouble() const;      // NUMERIC scaled; DATE/TIMESTAMP their day number
    bool asBoolean() const;       // not 0
    QDate asDate() const;         // DATE, TIMESTAMP's date; invalid for NULL
    QDateTime asDateTime() const; // TIMESTAMP, DATE at 00:00; invalid for NULL
    QTime asTime() const;
    double asDayNumber() const; // days since 30.12.1899 with the time as the fraction; 0 for NULL

    // Neutral text: integers in decimal; NUMERIC exact with "." and its scale's digits ("12.50"); doubles in the
    // shortest form that reads back ("0.1"); DATE "yyyy-MM-dd"; TIMESTAMP "yyyy-MM-dd hh:mm:ss" (with ".zzz"
    // when there are milliseconds); TIME "hh:mm:ss"; text decoded from Windows-1250, CHAR with the trailing
    // blanks Firebird pads it with; BOOLEAN "1"/"0"; NULL "".
    QString asString() const;
    // Exact decimal text of NUMERIC/DECIMAL and integers with the given separator ("12,50"); other types as
    // asString() with "." replaced.
    QString asDecimalText(QChar separator) const;
    // The raw bytes of CHAR, VARCHAR and blobs (no code-page conversion); other types their asString() in UTF-8.
    QByteArray asBytes() const;
    // The value as stored (see Value).
    const Value &value() const { return *value_; }

private:
    const Column *column_;
    const Value *value_;
};

// Looks a column up by name like FieldByName: case-insensitive, the first match; -1 when absent.
int findColumn(const std::vector<Column> &columns, const QString &name);

} // namespace fb
