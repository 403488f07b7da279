/*
 * Wraps one Firebird statement from its text to its decoded rows. Setting the text splits it into
 * parameter slots, which Param objects fill by number without contacting the engine. Running
 * prepares the text if needed, packs the slots into a binary input message, then either opens a
 * cursor and fetches the first row or executes once and decodes the output, if there is any. The
 * engine objects, layouts and current row held in Impl belong to one prepared text and are dropped
 * together when it changes. Database and transaction are borrowed, and the transaction must be
 * active before anything is prepared, run or fetched.
 */
#include "platform/fb/fbStatement.h"

#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbDatabaseImpl.h"
#include "platform/fb/fbInternal.h"
#include "platform/fb/fbParams.h"
#include "platform/fb/fbTimeCodec.h"
#include "platform/fb/fbTransaction.h"
#include "platform/text/codePage.h"

#include <ibase.h>

#include <cmath>
#include <cstring>

namespace fb {

using namespace detail;

namespace {

// Records which setter filled a slot. Together with the described type it decides how the value is
// sent, so it must agree with what the Value holds; text and bytes both hold a QByteArray.
enum Kind { KindNull, KindInt, KindDouble, KindText, KindBytes, KindDate, KindDateTime, KindBool };

struct Slot {
    int kind = KindNull;
    Value value;
};

// The type of one input field as this layer sends it; the engine converts to the described type.
struct InType {
    // Held without the low bit, which marks a nullable field; buildInput sets that bit when it
    // makes the metadata.
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    // Memberwise comparison is how buildInput finds out whether the last message layout still
    // fits.
    bool operator==(const InType &) const = default;
};

// Returns the position of the first match in any letter case, or -1 when there is none.
qsizetype indexOfName(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Copies the bytes out instead of casting the pointer, which would break the alignment and
// aliasing rules of C++.
template <class T>
T readAt(const unsigned char *buffer, unsigned offset)
{
    T value;
    std::memcpy(&value, buffer + offset, sizeof value);
    return value;
}

// Callers name T explicitly so that the width fits the field: writeAt<short> with -1 writes two
// bytes, where a deduced int would write four and spoil what lies next to it.
template <class T>
void writeAt(unsigned char *buffer, unsigned offset, T value)
{
    std::memcpy(buffer + offset, &value, sizeof value);
}

} // namespace

struct Statement::Impl {
    Database *database = nullptr;
    Transaction *transaction = nullptr;
    QString sql;
    bool paramCheck = true;
    ParsedSql parsed;
    QStringList slotNames;         // distinct names
    std::vector<int> positionSlot; // "?" index -> slot
    std::vector<Slot> paramSlots;

    Firebird::IStatement *statement = nullptr;
    unsigned type = 0;
    Firebird::IMessageMetadata *inDescribed = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    std::vector<Column> columns;
    std::vector<unsigned> outOffsets, outNullOffsets;
    // One buffer serves every row and is overwritten by the next fetch, which is why decodeRow
    // copies the values out into row.
    std::vector<unsigned char> outBuffer;

    Firebird::IMessageMetadata *inMeta = nullptr;
    std::vector<InType> inTypes;
    std::vector<unsigned> inOffsets, inNullOffsets;
    std::vector<unsigned char> inBuffer;

    std::vector<InType> describedTypes; // of the input, read once at prepare
    std::vector<InType> scratchTypes;
    Status callStatus; // reused by the calls of execute and fetch

    Firebird::IResultSet *cursor = nullptr;
    bool eof = true;
    // False means that the count is still to be asked of the engine, which rowsAffected() does on
    // demand.
    bool rowsAffectedKnown = true;
    std::vector<Value> row;
    int rowsAffected = -1;

    void parse()
    {
        if (paramCheck) {
            parsed = parseNamedParams(sql);
        } else {
            // Without names there are no slots, so buildInput sends NULL for any "?" in the text.
            parsed = ParsedSql{sql, {}};
        }
        slotNames.clear();
        positionSlot.clear();
        // A name used twice shares one slot. The names x, y, X give slotNames x, y and
        // positionSlot 0, 1, 0, so setting x once fills the first and third positions.
        for (const QString &name : parsed.names) {
            qsizetype index = indexOfName(slotNames, name);
            if (index < 0) {
                slotNames << name;
                index = slotNames.size() - 1;
            }
            positionSlot.push_back(int(index));
        }
        // Values set for the earlier text are dropped; each new slot starts as NULL.
        paramSlots.assign(size_t(slotNames.size()), Slot{});
    }

    void closeCursor()
    {
        if (cursor) {
            try {
                call([&](Firebird::ThrowStatusWrapper *status) { cursor->close(status); });
                cursor = nullptr; // close released it
            } catch (const Error &) {
                // A failed close does not release the cursor object, so the reference is given
                // back here. The error is swallowed because this is cleanup, run from the
                // destructor among other places.
                release(cursor);
            }
        }
        eof = true;
    }

    void freeStatement()
    {
        // The cursor belongs to the statement and has to go before it. Parameter values are not
        // touched, so the same text can be prepared again and run with them.
        closeCursor();
        release(inMeta);
        release(inDescribed);
        release(outMeta);
        if (statement) {
            try {
                call([&](Firebird::ThrowStatusWrapper *status) { statement->free(status); });
                statement = nullptr;
            } catch (const Error &) {
                release(statement);
            }
        }
        inTypes.clear();
        describedTypes.clear();
        columns.clear();
        row.clear();
    }

    // Turns a missing or unstarted transaction into an Error, so callers can use the handle
    // without a test of their own.
    Firebird::ITransaction *activeTransaction() const
    {
        if (!transaction || !transaction->inTransaction())
            throw Error(QStringLiteral("Transakcija nije pokrenuta."));
        return transaction->handle();
    }

    Firebird::IAttachment *attachment() const
    {
        if (!database || !database->connected())
            throw Error(QStringLiteral("Veza s bazom nije otvorena."));
        return database->attachment();
    }

    // Must be called with no statement held, since the pointer is overwritten; both callers test
    // for that first.
    void prepare()
    {
        Firebird::IAttachment *att = attachment();
        Firebird::ITransaction *tra = activeTransaction(); // the engine prepares inside a transaction
        // The length passed on is that of the converted bytes, not of the QString. Names coming
        // back from the engine are converted from the same code page.
        const QByteArray text = text::toCp1250(parsed.sql);
        statement = call([&](Firebird::ThrowStatusWrapper *status) {
            return att->prepare(status, tra, unsigned(text.size()), text.constData(), 3,
                                Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        });
        try {
            call([&](Firebird::ThrowStatusWrapper *status) {
                type = statement->getType(status);
                inDescribed = statement->getInputMetadata(status);
                outMeta = statement->getOutputMetadata(status);
                const unsigned count = outMeta->getCount(status);
                columns.assign(count, Column{});
                outOffsets.assign(count, 0);
                outNullOffsets.assign(count, 0);
                for (unsigned i = 0; i < count; ++i) {
                    Column &c = columns[i];
                    c.fieldName = text::fromCp1250(outMeta->getField(status, i));
                    c.relation = text::fromCp1250(outMeta->getRelation(status, i));
                    c.name = text::fromCp1250(outMeta->getAlias(status, i));
                    // A column without an alias is known by its field name, so that lookup by name
                    // still finds it.
                    if (c.name.isEmpty())
                        c.name = c.fieldName;
                    // The low bit of a Firebird type only says that the field may be NULL.
                    // Clearing it turns 449 into 448, SQL_VARYING, so that the type can be
                    // compared with the constants; nullability is kept separately.
                    c.sqlType = int(outMeta->getType(status, i) & ~1u);
                    c.nullable = outMeta->isNullable(status, i);
                    c.scale = outMeta->getScale(status, i);
                    c.subType = outMeta->getSubType(status, i);
                    c.length = int(outMeta->getLength(status, i));
                    c.charSet = int(outMeta->getCharSet(status, i));
                    outOffsets[i] = outMeta->getOffset(status, i);
                    outNullOffsets[i] = outMeta->getNullOffset(status, i);
                }
                // The engine gives the full message size, which covers the null flags and any
                // padding as well as the data.
                outBuffer.assign(outMeta->getMessageLength(status), 0);
                const unsigned inCount = inDescribed->getCount(status);
                describedTypes.assign(inCount, InType{});
                for (unsigned i = 0; i < inCount; ++i) {
                    InType &t = describedTypes[i];
                    t.type = inDescribed->getType(status, i) & ~1u;
                    t.subType = inDescribed->getSubType(status, i);
                    t.length = inDescribed->getLength(status, i);
                    t.scale = inDescribed->getScale(status, i);
                    t.charSet = inDescribed->getCharSet(status, i);
                }
            });
        } catch (...) {
            // An error halfway would leave some of the objects behind. Freeing them all brings
            // back the unprepared state, so a later call starts from the beginning.
            freeStatement();
            throw;
        }
        // One NULL value per column from the start, so that field() has an element to point at
        // before any row is read.
        row.assign(columns.size(), Value());
    }

    // Chooses the type in which a slot is sent. The Value's own form is preferred and the engine
    // does the conversion; the described type matters for NULL, booleans, blobs and text lengths.
    InType inputType(unsigned i, const Slot &slot) const
    {
        const InType &described = describedTypes[i];
        InType t;
        switch (slot.kind) {
        case KindNull:
            // No value will be read, but the field still needs a valid type in the metadata.
            return described;
        case KindInt:
            if (described.type == SQL_BOOLEAN)
                return InType{SQL_BOOLEAN, 0, 1, 0, 0};
            return InType{SQL_INT64, 0, 8, 0, 0};
        case KindDouble:
            return InType{SQL_DOUBLE, 0, 8, 0, 0};
        case KindText:
        case KindBytes: {
            // A blob travels as an 8-byte id, whatever the size of its contents; buildInput stores
            // the bytes first and sends the id.
            if (described.type == SQL_BLOB)
                return InType{SQL_BLOB, described.subType, 8, 0, 0};
            const unsigned size = unsigned(slot.value.toByteArray().size());
            // Starts at the described length, or 32 when the parameter is not text, and doubles
            // until the value fits: a length of 10 and a value of 25 bytes give 10, 20, 40. Values
            // up to the described length therefore share one layout.
            unsigned length = (described.type == SQL_TEXT || described.type == SQL_VARYING) ? described.length : 32;
            while (length < size)
                length *= 2;
            // A zero length, possible when an empty value meets a described length of 0, is raised
            // to 1.
            return InType{SQL_VARYING, 0, qMax(length, 1u), 0, 0};
        }
        case KindDate:
            return InType{SQL_TYPE_DATE, 0, 4, 0, 0};
        case KindDateTime:
            return InType{SQL_TIMESTAMP, 0, 8, 0, 0};
        case KindBool:
            if (described.type == SQL_BOOLEAN)
                return InType{SQL_BOOLEAN, 0, 1, 0, 0};
            // For a parameter that is not boolean the flag goes as a small integer, 1 or 0.
            return InType{SQL_SHORT, 0, 2, 0, 0};
        }
        return t;
    }

    // Builds the input message (metadata reused while the value types stay the same).
    void buildInput(Firebird::ITransaction *tra)
    {
        callWith(this->callStatus, [&](Firebird::ThrowStatusWrapper *status) {
            const unsigned count = unsigned(describedTypes.size());
            // Kept between calls so that repeated execution reuses the memory.
            std::vector<InType> &types = scratchTypes;
            types.resize(count);
            static const Slot nullSlot;
            auto slotOf = [&](unsigned i) -> const Slot & {
                // A position that has no named slot is sent as NULL.
                return i < positionSlot.size() ? paramSlots[size_t(positionSlot[i])] : nullSlot;
            };
            for (unsigned i = 0; i < count; ++i)
                types[i] = inputType(i, slotOf(i));
            // Running in a loop with values of the same types skips the rebuild. Going from 5 to
            // NULL on an INTEGER parameter changes the type from SQL_INT64 to the described one,
            // so the layout is built again.
            if (!inMeta || types != inTypes) {
                release(inMeta);
                Firebird::IMetadataBuilder *builder = inDescribed->getBuilder(status);
                try {
                    for (unsigned i = 0; i < count; ++i) {
                        // The low bit makes the field nullable, so that the null flag written
                        // below takes effect.
                        builder->setType(status, i, types[i].type | 1);
                        builder->setSubType(status, i, types[i].subType);
                        builder->setLength(status, i, types[i].length);
                        builder->setScale(status, i, types[i].scale);
                        builder->setCharSet(status, i, types[i].charSet);
                    }
                    inMeta = builder->getMetadata(status);
                    builder->release();
                } catch (...) {
                    builder->release();
                    throw;
                }
                // Stored only once the new metadata exists, so inTypes describes a layout that was
                // really built.
                inTypes = types;
                inOffsets.assign(count, 0);
                inNullOffsets.assign(count, 0);
                for (unsigned i = 0; i < count; ++i) {
                    // The layout is the engine's choice, padding included, so the offsets are read
                    // back and not worked out here.
                    inOffsets[i] = inMeta->getOffset(status, i);
                    inNullOffsets[i] = inMeta->getNullOffset(status, i);
                }
                inBuffer.assign(inMeta->getMessageLength(status), 0);
            }
            unsigned char *buffer = inBuffer.data();
            for (unsigned i = 0; i < count; ++i) {
                const Slot &slot = slotOf(i);
                const bool isNull = slot.kind == KindNull;
                // The flag is written on every run, for values too, because the buffer still holds
                // the flags of the previous one.
                writeAt<short>(buffer, inNullOffsets[i], isNull ? -1 : 0);
                if (isNull)
                    continue;
                const unsigned offset = inOffsets[i];
                switch (inTypes[i].type) {
                case SQL_INT64:
                    writeAt<qint64>(buffer, offset, slot.value.toLongLong());
                    break;
                case SQL_SHORT:
                    // Only booleans arrive here with a value: integers are sent as SQL_INT64, and
                    // a NULL described as SQL_SHORT was skipped above.
                    writeAt<short>(buffer, offset, short(slot.value.toBool() ? 1 : 0));
                    break;
                case SQL_BOOLEAN:
                    // The slot may hold an integer set on a boolean parameter; any number other
                    // than 0 then counts as true.
                    writeAt<unsigned char>(
                        buffer, offset,
                        (slot.kind == KindBool ? slot.value.toBool() : slot.value.toLongLong() != 0) ? 1 : 0);
                    break;
                case SQL_DOUBLE:
                    writeAt<double>(buffer, offset, slot.value.toDouble());
                    break;
                case SQL_TYPE_DATE:
                    writeAt<ISC_DATE>(buffer, offset, encodeDate(slot.value.toDate()));
                    break;
                case SQL_TIMESTAMP:
                    writeAt<ISC_TIMESTAMP>(buffer, offset, encodeTimestamp(slot.value.toDateTime()));
                    break;
                case SQL_VARYING: {
                    const QByteArray bytes = slot.value.toByteArray();
                    // A varying field is a two-byte length followed by the bytes. Room for them is
                    // certain because inputType grew the field to fit this value.
                    writeAt<unsigned short>(buffer, offset, static_cast<unsigned short>(bytes.size()));
                    std::memcpy(buffer + offset + 2, bytes.constData(), size_t(bytes.size()));
                    break;
                }
                case SQL_BLOB:
                    // The blob is created in the same transaction before the statement runs; the
                    // message carries only its id.
                    writeAt<ISC_QUAD>(buffer, offset, writeBlob(status, tra, slot.value.toByteArray()));
                    break;
                default:
                    break;
                }
            }
        });
    }

    ISC_QUAD writeBlob(Firebird::ThrowStatusWrapper *status, Firebird::ITransaction *tra, const QByteArray &bytes)
    {
        ISC_QUAD id{};
        Firebird::IBlob *blob = attachment()->createBlob(status, tra, &id, 0, nullptr);
        try {
            // A blob segment's length has to fit in 16 bits, so larger values go in pieces: 70000
            // bytes are sent as 32768, 32768 and 4464. An empty value writes no segment and gives
            // an empty blob, not NULL.
            constexpr qsizetype chunk = 32768;
            for (qsizetype at = 0; at < bytes.size(); at += chunk) {
                const qsizetype n = qMin(chunk, bytes.size() - at);
                blob->putSegment(status, unsigned(n), bytes.constData() + at);
            }
            blob->close(status);
        } catch (...) {
            // A successful close releases the blob itself, so only the failure path does it here.
            blob->release();
            throw;
        }
        return id;
    }

    QByteArray readBlob(Firebird::ThrowStatusWrapper *status, Firebird::ITransaction *tra, ISC_QUAD id)
    {
        QByteArray bytes;
        Firebird::IBlob *blob = attachment()->openBlob(status, tra, &id, 0, nullptr);
        try {
            char chunk[32768];
            for (;;) {
                unsigned got = 0;
                const int result = blob->getSegment(status, sizeof chunk, chunk, &got);
                // RESULT_SEGMENT means the segment was longer than the chunk and its rest comes
                // with the next call, so these bytes count as well. Any other result ends the
                // reading.
                if (result == Firebird::IStatus::RESULT_OK || result == Firebird::IStatus::RESULT_SEGMENT)
                    bytes.append(chunk, qsizetype(got));
                else
                    break;
            }
            blob->close(status);
        } catch (...) {
            blob->release();
            throw;
        }
        return bytes;
    }

    // Text of the next row goes into the previous row's buffer when nobody shares it: no allocation per value.
    static void setBytes(Value &value, const unsigned char *bytes, int size)
    {
        if (value.typeId() == QMetaType::QByteArray) {
            QByteArray *held = static_cast<QByteArray *>(value.data());
            held->resize(size);
            // When a caller still holds a copy of the earlier bytes, QByteArray detaches before it
            // is written to, so that copy keeps its contents.
            std::memcpy(held->data(), bytes, size_t(size));
            return;
        }
        // Taken when the element holds no byte array yet, as for the first row or after a NULL.
        value = QByteArray(reinterpret_cast<const char *>(bytes), size);
    }

    void decodeRow(Firebird::ITransaction *tra)
    {
        const unsigned char *buffer = outBuffer.data();
        callWith(this->callStatus, [&](Firebird::ThrowStatusWrapper *status) {
            for (size_t i = 0; i < columns.size(); ++i) {
                const Column &c = columns[i];
                // Any value but 0 in the flag means NULL, and the data bytes are then not looked
                // at.
                if (readAt<short>(buffer, outNullOffsets[i]) != 0) {
                    row[i] = Value();
                    continue;
                }
                const unsigned offset = outOffsets[i];
                switch (c.sqlType) {
                case SqlText:
                    // A fixed-length column is taken at its full length, so padding blanks stay in
                    // the value.
                    setBytes(row[i], buffer + offset, c.length);
                    break;
                case SqlVarying:
                    setBytes(row[i], buffer + offset + 2, readAt<unsigned short>(buffer, offset));
                    break;
                case SqlShort:
                    // Integers of each width become qint64 with the scale not applied: 12.34 in a
                    // NUMERIC(9,2) column arrives as 1234, and the scale of -2 stays in the
                    // Column.
                    row[i] = qint64(readAt<qint16>(buffer, offset));
                    break;
                case SqlLong:
                    row[i] = qint64(readAt<qint32>(buffer, offset));
                    break;
                case SqlInt64:
                    row[i] = readAt<qint64>(buffer, offset);
                    break;
                case SqlFloat:
                    row[i] = double(readAt<float>(buffer, offset));
                    break;
                case SqlDouble:
                case SqlDFloat:
                    row[i] = readAt<double>(buffer, offset);
                    break;
                case SqlDate:
                    row[i] = decodeDate(readAt<ISC_DATE>(buffer, offset));
                    break;
                case SqlTime:
                    row[i] = decodeTime(readAt<ISC_TIME>(buffer, offset));
                    break;
                case SqlTimestamp:
                    row[i] = decodeTimestamp(readAt<ISC_TIMESTAMP>(buffer, offset));
                    break;
                case SqlBlob:
                    // The row carries only the blob's id; the contents are read whole at once,
                    // which needs the transaction still active.
                    row[i] = readBlob(status, tra, readAt<ISC_QUAD>(buffer, offset));
                    break;
                case SqlBoolean:
                    row[i] = readAt<unsigned char>(buffer, offset) != 0;
                    break;
                default:
                    // A column type not handled above reads as NULL.
                    row[i] = Value();
                    break;
                }
            }
        });
    }
};

// The database lists the statement by its address, and the destructor takes it out again.
Statement::Statement(Database &database, Transaction &transaction) : d(std::make_unique<Impl>())
{
    d->database = &database;
    d->transaction = &transaction;
    database.d->statements.push_back(this);
}

Statement::~Statement()
{
    // Engine objects are freed only through a live connection. The database pointer is null once
    // connectionClosing() was told that the database is being destroyed, and there is then no list
    // to leave.
    if (d->database && d->database->connected())
        d->freeStatement();
    if (d->database)
        Database::Impl::remove(d->database->d->statements, this);
}

Database &Statement::database() const
{
    if (!d->database)
        throw Error(QStringLiteral("Veza s bazom više ne postoji."));
    return *d->database;
}

Transaction &Statement::transaction() const
{
    // The pointer is cleared by transactionGone(), so a statement that outlived its transaction
    // raises an Error here.
    if (!d->transaction)
        throw Error(QStringLiteral("Transakcija više ne postoji."));
    return *d->transaction;
}

bool Statement::usesTransaction(const Transaction *transaction) const { return d->transaction == transaction; }

void Statement::transactionGone() { d->transaction = nullptr; }

void Statement::setTransaction(Transaction &transaction)
{
    // An open cursor is tied to the old transaction. The prepared statement is kept and can run in
    // the new one.
    d->closeCursor();
    d->transaction = &transaction;
}

void Statement::setSql(const QString &sql)
{
    // Setting the same text again keeps the prepared statement and the parameter values, so a loop
    // may call this on each round at no cost.
    if (sql == d->sql)
        return;
    if (d->database && d->database->connected())
        d->freeStatement();
    d->sql = sql;
    d->parse();
}

QString Statement::sql() const { return d->sql; }

void Statement::setParamCheck(bool on)
{
    if (on == d->paramCheck)
        return;
    // Switching the check changes the text sent to the engine, so the statement is dropped and the
    // slots are built anew, which also clears their values.
    if (d->database && d->database->connected())
        d->freeStatement();
    d->paramCheck = on;
    d->parse();
}

// Both callers run this first and ignore the answer; what matters to them is the exception that
// stops work when a write transaction has been lost.
bool Statement::restoreConnection()
{
    if (!d->database || !d->database->restoreIfLost())
        return false;
    // The old connection took this statement's transaction with it: a read starts again on the new one, a write
    // is lost with what it had done.
    if (d->transaction && d->transaction->readOnly() && !d->transaction->inTransaction())
        d->transaction->start();
    if (d->transaction && !d->transaction->inTransaction())
        throw Error(Trouble::ConnectionLost, connectionLostSentence() + QStringLiteral("\nPromjene nisu spremljene."),
                    QStringLiteral("the transaction ended with the lost connection"), 0, 0, true);
    return true;
}

void Statement::prepare()
{
    restoreConnection();
    // Does nothing more when already prepared, so it can be called freely.
    if (!d->statement)
        d->prepare();
}

bool Statement::prepared() const { return d->statement != nullptr; }

QString Statement::plan()
{
    prepare();
    // The plan is known after prepare, so neither parameter values nor a run are needed. The last
    // argument asks for the short form; when there is no plan the result is empty.
    const char *text = call([&](Firebird::ThrowStatusWrapper *status) { return d->statement->getPlan(status, false); });
    return text ? QString::fromLatin1(text).trimmed() : QString();
}

void Statement::unprepare()
{
    if (d->database && d->database->connected())
        d->freeStatement();
}

Param Statement::param(const QString &name)
{
    const qsizetype slot = indexOfName(d->slotNames, name);
    if (slot < 0)
        throw Error(QStringLiteral("Nepoznat parametar: %1").arg(name));
    // The Param refers to its slot by number, and the number is meant for the current text; take
    // it again after setting another one.
    return Param(this, int(slot));
}

QStringList Statement::paramNames() const { return d->slotNames; }

void Statement::clearParams()
{
    // The slots themselves stay, so Param objects already taken go on working; their values become
    // NULL.
    for (Slot &slot : d->paramSlots)
        slot = Slot{};
}

void Statement::setParamValue(int slot, const Value &value, int kind)
{
    if (slot < 0 || slot >= int(d->paramSlots.size())) // the text changed since the parameter was taken
        throw Error(QStringLiteral("Parametar više ne postoji."));
    Slot &target = d->paramSlots[size_t(slot)];
    // Kind and value change together, because buildInput picks the conversion by the kind. The
    // engine sees them at the next execute.
    target.kind = kind;
    target.value = value;
}

void Statement::execute()
{
    restoreConnection();
    // Only a read-only transaction may be repeated: running a write again could apply it twice or
    // without the changes made before it.
    const bool retry = d->transaction && d->transaction->readOnly();
    try {
        run();
    } catch (const Error &raised) {
        const Error e = d->database ? d->database->explained(raised) : raised;
        // A read has fetched nothing yet: it runs again once on a new connection.
        if (!retry || !e.connectionLost() || !d->database)
            throw e;
        d->database->reconnect();
        if (!d->transaction->inTransaction())
            d->transaction->start();
        // An error from this second run is not caught here, so there is one retry at most.
        run();
    }
}

void Statement::run()
{
    // Called for its check alone: it throws when the connection is not open.
    Firebird::IAttachment *att = d->attachment();
    (void)att;
    Firebird::ITransaction *tra = d->activeTransaction();
    // A statement can have one open cursor, so the last result is closed before running again.
    d->closeCursor();
    if (!d->statement)
        d->prepare();
    // Such commands would end or start a transaction behind the Transaction object's back. The
    // type is known only after prepare, so the test comes here and before anything is sent.
    if (d->type == isc_info_sql_stmt_start_trans || d->type == isc_info_sql_stmt_commit
        || d->type == isc_info_sql_stmt_rollback)
        throw Error(QStringLiteral("Transakcijama se upravlja kroz objekt transakcije, ne naredbom SQL."));
    d->buildInput(tra);
    d->rowsAffected = -1;
    d->rowsAffectedKnown = true;
    const bool hasOutput = !d->columns.empty();
    if (d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd) {
        d->cursor = call([&](Firebird::ThrowStatusWrapper *status) {
            return d->statement->openCursor(status, tra, d->inMeta, d->inBuffer.data(), d->outMeta, 0);
        });
        d->eof = false;
        // The first row is fetched at once, so after execute() the caller tests eof(), reads the
        // row and only then calls next().
        next();
        return;
    }
    callWith(d->callStatus, [&](Firebird::ThrowStatusWrapper *status) {
        d->statement->execute(status, tra, d->inMeta, d->inBuffer.data(), hasOutput ? d->outMeta : nullptr,
                              hasOutput ? d->outBuffer.data() : nullptr);
    });
    // Asked of the engine only when wanted: it costs a round of its own.
    d->rowsAffectedKnown = !(d->type == isc_info_sql_stmt_insert || d->type == isc_info_sql_stmt_update
                             || d->type == isc_info_sql_stmt_delete);
    // Output without a cursor, as from EXECUTE PROCEDURE, is a single row already in the buffer.
    // The next call of next() finds no cursor and sets eof.
    if (hasOutput) {
        d->decodeRow(tra);
        d->eof = false;
    } else {
        d->eof = true;
        d->row.assign(d->columns.size(), Value());
    }
}

bool Statement::next()
{
    if (!d->cursor) {
        d->eof = true;
        return false;
    }
    Firebird::ITransaction *tra = d->activeTransaction();
    int result = 0;
    try {
        result = callWith(d->callStatus, [&](Firebird::ThrowStatusWrapper *status) {
            return d->cursor->fetchNext(status, d->outBuffer.data());
        });
    } catch (const Error &e) {
        if (!d->database)
            throw;
        throw d->database->explained(e);
    }
    // Errors have been thrown by now, so another result means there are no more rows. The cursor
    // stays open until close(), and isOpen() stays true.
    if (result != Firebird::IStatus::RESULT_OK) {
        d->eof = true;
        d->row.assign(d->columns.size(), Value()); // past the end every field reads as NULL
        return false;
    }
    d->decodeRow(tra);
    d->eof = false;
    return true;
}

bool Statement::eof() const { return d->eof; }
bool Statement::isOpen() const { return d->cursor != nullptr; }

// Ends the result but keeps the prepared statement for another execute(). Without a connection the
// cursor is not touched and only the end is marked.
void Statement::close()
{
    if (d->database && d->database->connected())
        d->closeCursor();
    else
        d->eof = true;
}

int Statement::rowsAffected() const
{
    // Asks once and keeps the answer until the next run. The result stays -1 for statements other
    // than INSERT, UPDATE and DELETE, and when the statement was freed before the count was asked
    // for.
    if (!d->rowsAffectedKnown && d->statement) {
        d->rowsAffected = callWith(d->callStatus, [&](Firebird::ThrowStatusWrapper *status) {
            return int(d->statement->getAffectedRecords(status));
        });
        d->rowsAffectedKnown = true;
    }
    return d->rowsAffected;
}

const std::vector<Column> &Statement::columns() const { return d->columns; }
int Statement::columnCount() const { return int(d->columns.size()); }
int Statement::columnIndex(const QString &name) const { return findColumn(d->columns, name); }
const std::vector<Value> &Statement::row() const { return d->row; }

Field Statement::field(int index) const
{
    // The check covers both vectors below, since row is sized to columns by prepare and by each
    // reset.
    if (index < 0 || index >= int(d->columns.size()))
        throw Error(QStringLiteral("Nepoznato polje: %1").arg(index));
    return Field(&d->columns[size_t(index)], &d->row[size_t(index)]);
}

Field Statement::fieldByName(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Nepoznato polje: %1").arg(name));
    return field(index);
}

// Only the cursor depends on the transaction; the statement stays prepared for the next one.
void Statement::transactionEnding() { d->closeCursor(); }

void Statement::connectionClosing(bool databaseDestroyed)
{
    // Freed whether or not the database object goes on living. When it does not, the pointer is
    // cleared as well, so later calls raise an Error and do not reach into a dead object.
    d->freeStatement();
    if (databaseDestroyed)
        d->database = nullptr;
}

// Param

void Param::setInteger(int value) { statement_->setParamValue(slot_, qint64(value), KindInt); }
void Param::setInt64(qint64 value) { statement_->setParamValue(slot_, value, KindInt); }
void Param::setDouble(double value) { statement_->setParamValue(slot_, value, KindDouble); }
// Stored already converted, so the size that inputType measures is the number of bytes sent.
void Param::setString(const QString &value) { statement_->setParamValue(slot_, text::toCp1250(value), KindText); }
void Param::setBytes(const QByteArray &value) { statement_->setParamValue(slot_, value, KindBytes); }
void Param::setBoolean(bool value) { statement_->setParamValue(slot_, value, KindBool); }
void Param::setNull() { statement_->setParamValue(slot_, Value(), KindNull); }

void Param::setDate(QDate value)
{
    // An invalid date is stored as NULL and not passed to the encoder.
    if (value.isValid())
        statement_->setParamValue(slot_, value, KindDate);
    else
        setNull();
}

void Param::setDateTime(const QDateTime &value)
{
    if (value.date().isValid()) // not isValid(): a local time in a daylight-saving gap is still a wall-clock time
        statement_->setParamValue(slot_, storedWallClock(value.date(), value.time()), KindDateTime);
    else
        setNull();
}

void Param::setDayNumber(double days)
{
    // NaN compares false with any limit, so it needs the isfinite test of its own. The limits 3e6
    // and -3e6 themselves still pass.
    if (!std::isfinite(days) || std::fabs(days) > 3e6) { // no date-time: beyond 9999 either way
        setNull();
        return;
    }
    statement_->setParamValue(slot_, dayNumberToWallClock(days), KindDateTime);
}

void Param::setValue(const QVariant &value)
{
    // Tested first because an empty variant has no type to choose by.
    if (!value.isValid() || value.isNull()) {
        setNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        // All the integer types listed fit in 64 signed bits, so one setter takes them without
        // loss.
        setInt64(value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        setDouble(value.toDouble());
        break;
    case QMetaType::Bool:
        setBoolean(value.toBool());
        break;
    case QMetaType::QDate:
        setDate(value.toDate());
        break;
    case QMetaType::QDateTime:
        setDateTime(value.toDateTime());
        break;
    case QMetaType::QByteArray:
        setBytes(value.toByteArray());
        break;
    default:
        // Types not listed, an unsigned 64-bit number among them, go as text and are left to the
        // engine to convert.
        setString(value.toString());
        break;
    }
}

// Advances a generator by one and returns the new value. It takes over the statement passed in:
// its text, parameters and open result are replaced. Generators stand outside transactions, so a
// rollback does not give the number back.
int NextId(Statement &sql, const char *generator)
{
    sql.close();
    // RDB$DATABASE has exactly one row, so GEN_ID is evaluated once. With the same generator the
    // text is unchanged and the prepared statement is used again.
    sql.setSql(QStringLiteral("SELECT GEN_ID(%1,1) FROM RDB$DATABASE").arg(QLatin1String(generator)));
    sql.execute();
    // execute() has already fetched the row, so no call of next() is needed.
    const int id = sql.field(0).asInteger();
    sql.close();
    return id;
}

} // namespace fb
