/*
 * Matches a list of reader objects to the names the service reports. Sync lists the names, deletes
 * the readers that are gone and creates the new ones, whose changed signals are passed on as
 * readerChanged. The roster owns the reader objects, so pointers from Find or Readers end with the
 * next Sync that drops them or with Clear.
 */
#include "cardreader/core/readerRoster.h"

ReaderRoster::ReaderRoster(PcscBinding &binding, LogSink log, QObject *parent)
    : QObject(parent), m_binding(binding), m_log(std::move(log))
{
}

ReaderRoster::~ReaderRoster() { Clear(); }

QStringList ReaderRoster::ListReaders(SCARDCONTEXT context)
{
    QStringList names;
    DWORD length = 0;
    // The first call, without a buffer, only asks for the length; the second fills a buffer of
    // that size.
    LONG result = m_binding.ListReaders(context, nullptr, nullptr, &length);
    if (result == SCARD_S_SUCCESS && length > 0) {
        QByteArray buffer(static_cast<qsizetype>(length), '\0');
        result = m_binding.ListReaders(context, nullptr, buffer.data(), &length);
        if (result == SCARD_S_SUCCESS)
            SplitMultiString(buffer.constData(), std::min<qsizetype>(length, buffer.size()), &names);
    }
    m_lastListResult = result;
    if (result != SCARD_S_SUCCESS)
        m_log(QStringLiteral("(") + PcscErrorName(result) + QStringLiteral(")."));
    return names;
}

TReaderObject *ReaderRoster::Find(const QString &name) const
{
    for (TReaderObject *reader : m_readers)
        if (reader->ReaderName() == name)
            return reader;
    return nullptr;
}

void ReaderRoster::Sync(SCARDCONTEXT context)
{
    const QStringList attached = ListReaders(context);
    // Backwards, so that removeAt does not shift entries still to be visited. A failed listing
    // gives no names, and then each reader is removed.
    for (qsizetype i = m_readers.size() - 1; i >= 0; --i) {
        TReaderObject *reader = m_readers.at(i);
        if (attached.contains(reader->ReaderName()))
            continue;
        m_log(QStringLiteral("Reader removed: ") + reader->ReaderName());
        m_readers.removeAt(i);
        delete reader;
    }
    for (const QString &name : attached) {
        // This also keeps a name listed twice from getting two objects.
        if (Find(name))
            continue;
        auto *reader = new TReaderObject(name, m_binding);
        connect(reader, &TReaderObject::changed, this, &ReaderRoster::readerChanged);
        m_readers.append(reader);
        m_log(QStringLiteral("New reader found: ") + name);
    }
}

void ReaderRoster::Clear()
{
    // Asking all threads first lets them end side by side; each delete below then waits only for
    // what is left.
    for (TReaderObject *reader : m_readers)
        reader->RequestStop();
    const QList<TReaderObject *> readers = std::exchange(m_readers, {});
    for (TReaderObject *reader : readers)
        delete reader;
}
