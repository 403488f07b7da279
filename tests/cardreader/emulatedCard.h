#pragma once
// A driver card that answers SELECT FILE and READ BINARY from the EFs of a download file, and fails on cue.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

class EmulatedCard {
public:
    explicit EmulatedCard(QMap<quint16, QByteArray> efs) : m_efs(std::move(efs)) {}

    // The data records (appendix 0) of a download file, first of each FID.
    static QMap<quint16, QByteArray> EfsOfFile(const QByteArray &file);

    // The reply to one command; nothing when the card is gone (a failure cue reached).
    std::optional<QByteArray> Answer(const QByteArray &apdu);

    // A READ BINARY of an EF from an offset on: another status word without data, or with 9000 fewer bytes.
    struct ReadFault {
        int fromOffset = 0;
        quint16 status = 0x9000;
        int missingBytes = 0;
    };

    // Like most cards, this one keeps its current EF after a SELECT it refuses.
    QSet<quint16> answerNotFound;        // SELECTs of these FIDs get 6A82
    QMap<quint16, quint16> refuseSelect; // SELECTs of these FIDs get this status word
    QMap<quint16, ReadFault> readFaults;
    bool tachographApplication = true;     // false: the application's SELECT gets 6A82
    std::optional<quint16> removeOnReadOf; // the card goes at a READ BINARY of this EF past offset 0
    QList<QByteArray> received;            // every command, in order

private:
    QMap<quint16, QByteArray> m_efs;
    int m_current = -1;
};
