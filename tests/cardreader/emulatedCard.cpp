/*
 * Plays the card's side of the exchange: a SELECT makes an EF current, and a READ BINARY returns
 * its bytes from the given offset with the status word appended. The current EF is kept between
 * commands, and a refused SELECT leaves it as it was. The fault settings are looked up at each
 * command, so they must be set before the command they are meant for.
 */
#include "tests/cardreader/emulatedCard.h"

namespace {

QByteArray status(quint16 word)
{
    QByteArray bytes;
    bytes.append(static_cast<char>(word >> 8));
    bytes.append(static_cast<char>(word & 0xFF));
    return bytes;
}

int byteAt(const QByteArray &bytes, int at) { return static_cast<quint8>(bytes.at(at)); }

} // namespace

QMap<quint16, QByteArray> EmulatedCard::EfsOfFile(const QByteArray &file)
{
    QMap<quint16, QByteArray> efs;
    qsizetype at = 0;
    while (at + 5 <= file.size()) {
        const quint16 fid = static_cast<quint16>((byteAt(file, int(at)) << 8) | byteAt(file, int(at + 1)));
        const int appendix = byteAt(file, int(at + 2));
        const int length = (byteAt(file, int(at + 3)) << 8) | byteAt(file, int(at + 4));
        if (appendix == 0 && !efs.contains(fid))
            efs.insert(fid, file.mid(at + 5, length));
        // Records of other types are stepped over too: five header bytes and the length.
        at += 5 + length;
    }
    return efs;
}

std::optional<QByteArray> EmulatedCard::Answer(const QByteArray &apdu)
{
    received.append(apdu);
    if (apdu.size() < 4)
        return status(0x6700);
    const int ins = byteAt(apdu, 1);
    if (ins == 0xA4) {
        if (byteAt(apdu, 2) == 0x04) { // the tachograph application by its identifier
            if (!tachographApplication || apdu.mid(5) != QByteArray::fromHex("FF544143484F"))
                return status(0x6A82);
            // No EF is current in a newly selected application; a read before the next SELECT gets
            // 6986.
            m_current = -1;
            return status(0x9000);
        }
        if (apdu.size() < 7)
            return status(0x6700);
        const quint16 fid = static_cast<quint16>((byteAt(apdu, 5) << 8) | byteAt(apdu, 6));
        if (refuseSelect.contains(fid))
            return status(refuseSelect.value(fid));
        if (!m_efs.contains(fid) || answerNotFound.contains(fid))
            return status(0x6A82);
        m_current = fid;
        return status(0x9000);
    }
    if (ins == 0xB0) {
        if (m_current < 0)
            return status(0x6986);
        const int offset = (byteAt(apdu, 2) << 8) | byteAt(apdu, 3);
        const int length = apdu.size() > 4 ? byteAt(apdu, 4) : 256;
        if (removeOnReadOf && *removeOnReadOf == m_current && offset > 0)
            return std::nullopt;
        const QByteArray &data = m_efs.value(static_cast<quint16>(m_current));
        // An offset equal to the size passes and gets 9000 without data.
        if (offset > data.size())
            return status(0x6B00);
        const auto fault = readFaults.constFind(static_cast<quint16>(m_current));
        if (fault != readFaults.constEnd() && offset >= fault->fromOffset) {
            if (fault->status != 0x9000)
                return status(fault->status);
            // With 250 asked for at offset 500 and one byte missing, 249 bytes go out under 9000.
            return data.mid(offset, length - fault->missingBytes) + status(0x9000);
        }
        return data.mid(offset, length) + status(0x9000);
    }
    return status(0x6D00);
}
