#pragma once
// The attached readers, kept in line with what the service lists.
#include "cardreader/core/readerObject.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class ReaderRoster : public QObject {
    Q_OBJECT
public:
    using LogSink = std::function<void(const QString &)>;
    ReaderRoster(PcscBinding &binding, LogSink log, QObject *parent = nullptr);
    ~ReaderRoster() override;

    // The names of the attached readers, in the service's order; a failed listing logs its error name.
    QStringList ListReaders(SCARDCONTEXT context);
    // Frees the readers no longer listed and adds the new ones, logging each.
    void Sync(SCARDCONTEXT context);
    // Stops every card-state thread together, then frees the readers.
    void Clear();

    // The result of the last listing: after a restart of the service the old context fails there.
    LONG LastListResult() const { return m_lastListResult; }

    const QList<TReaderObject *> &Readers() const { return m_readers; }
    TReaderObject *Find(const QString &name) const;

signals:
    void readerChanged(TReaderObject *reader);

private:
    PcscBinding &m_binding;
    LogSink m_log;
    QList<TReaderObject *> m_readers;
    LONG m_lastListResult = SCARD_S_SUCCESS;
};
