/*
 * Splits a tachograph download from a vehicle unit into its blocks and decodes the
 * first-generation ones into a VuDownload. ParseVuDownload walks the bytes from block to block: it
 * measures each one first, then hands it to its reader, then steps over it. The readers do no
 * bounds checks of their own, so they depend on that order. Second-generation blocks are only
 * flagged and stepped over. The walk stops at the first block it cannot measure or recognise, and
 * what was decoded before it stays in the result.
 */
#include "ddd/core/vuDownload.h"

#include "ddd/core/cardBytes.h"
#include "ddd/core/dddFunctions.h"
#include "platform/text/codePage.h"

#include <optional>

using ddd_detail::byteAt;
using ddd_detail::unsignedAt;

namespace {

// First byte of each block; the second byte tells which kind of block follows.
constexpr char kServiceByte = 0x76;
// Counted into the length of a first-generation block so that the walk lands on the next one; its
// bytes are neither decoded nor verified here.
constexpr qsizetype kSignature = 128;
constexpr int kSignatureRecordType = 0x08; // second generation: the record array that closes a block

// Record sizes in bytes, used both to measure a block and to step through it. Each must equal the
// sum of the fields its reader takes: a lock is 4 + 4 + 36 + 36 + 18 = 98. Changing one shifts
// everything behind it in the block.
constexpr qsizetype kLockSize = 98;
constexpr qsizetype kControlSize = 31;
constexpr qsizetype kInsertionSize = 129;
constexpr qsizetype kPlaceSize = 28;
constexpr qsizetype kConditionSize = 5;
constexpr qsizetype kFaultSize = 82;
constexpr qsizetype kEventSize = 83;
constexpr qsizetype kOverspeedControlSize = 9;
constexpr qsizetype kOverspeedSize = 31;
constexpr qsizetype kTimeAdjustmentSize = 98;
constexpr qsizetype kSpeedBlockSize = 64;
// Fixed part of the technical data; its last byte, at 136, is the number of calibrations that
// follow.
constexpr qsizetype kTechnicalHeader = 137;
constexpr qsizetype kCalibrationSize = 167;

// The unit fills a field it has nothing for with 0xFF; those bytes are no text.
QByteArrayView withoutFiller(QByteArrayView field)
{
    // The cast matters: where char is signed, a 0xFF byte reads as -1 and would never equal 0xFF.
    // Only bytes at the end are dropped, so one inside the text stays.
    while (!field.isEmpty() && quint8(field.back()) == 0xFF)
        field.chop(1);
    return field;
}

QString plainText(QByteArrayView data, qsizetype pos, qsizetype length)
{
    // The field must lie wholly inside data, since sliced does not shorten a range that runs over
    // the end.
    return ddd_detail::trimmedCardText(text::fromCp1250(withoutFiller(data.sliced(pos, length))));
}

// A code-page byte followed by the characters; code page 0xFF marks a field left unset.
QString pagedText(QByteArrayView data, qsizetype pos, qsizetype length)
{
    // Filler goes first, so a field made up of 0xFF alone becomes empty, and the emptiness test
    // must then come before front().
    const QByteArrayView field = withoutFiller(data.sliced(pos, length));
    if (field.isEmpty() || quint8(field.front()) == 0xFF)
        return QString();
    return CodePagedText(field);
}

// FullCardNumber: card type, issuing nation, then the 16 characters of the number.
QString cardNumberAt(QByteArrayView data, qsizetype pos) { return plainText(data, pos + 2, 16); }

// Seconds since 1970 in UTC, passed on raw; VuTimeDefined tells whether the value stands for a
// real moment.
quint32 timeAt(QByteArrayView data, qsizetype pos) { return unsignedAt(data, pos, 4); }

// Padded to two digits, so 5 becomes "05".
QString hexByte(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// The length of a block's data as its counts give it, or nothing when the counts point past the end.
// Every count is read only after the bytes up to it have been found present.
std::optional<qsizetype> blockLength(int trep, QByteArrayView data)
{
    // Lengths here leave out the two header bytes but include the signature. A count is a single
    // byte or a two-byte number, and each list's start depends on the counts before it, hence the
    // chain of checks.
    const qsizetype size = data.size();
    auto has = [size](qsizetype needed) { return needed <= size; };
    switch (trep) {
    case 0x01: {
        if (!has(492))
            return std::nullopt;
        const qsizetype locks = byteAt(data, 491);
        // With 2 locks the control count sits at 492 + 196 = 688; with 1 control the block is then
        // 688 + 1 + 31 + 128 = 848 bytes long.
        const qsizetype controlsAt = 492 + kLockSize * locks;
        if (!has(controlsAt + 1))
            return std::nullopt;
        const qsizetype length = controlsAt + 1 + kControlSize * byteAt(data, controlsAt) + kSignature;
        return has(length) ? std::optional(length) : std::nullopt;
    }
    case 0x02: {
        if (!has(9))
            return std::nullopt;
        // The 9 bytes in front are the time, the odometer and the insertion count. One insertion
        // puts the change count at 138; 10 changes of two bytes each put the place count at 138 +
        // 2 + 20 = 160.
        const qsizetype changesAt = 9 + kInsertionSize * qsizetype(unsignedAt(data, 7, 2));
        if (!has(changesAt + 2))
            return std::nullopt;
        const qsizetype placesAt = changesAt + 2 + 2 * qsizetype(unsignedAt(data, changesAt, 2));
        if (!has(placesAt + 1))
            return std::nullopt;
        const qsizetype conditionsAt = placesAt + 1 + kPlaceSize * byteAt(data, placesAt);
        if (!has(conditionsAt + 2))
            return std::nullopt;
        const qsizetype length =
            conditionsAt + 2 + kConditionSize * qsizetype(unsignedAt(data, conditionsAt, 2)) + kSignature;
        return has(length) ? std::optional(length) : std::nullopt;
    }
    case 0x03: {
        if (!has(1))
            return std::nullopt;
        const qsizetype eventsAt = 1 + kFaultSize * byteAt(data, 0);
        if (!has(eventsAt + 1))
            return std::nullopt;
        // A fixed overspeed control record stands between the events and the overspeed count and
        // has no count of its own. With no faults and no events the overspeed count is therefore
        // at 1 + 1 + 9 = 11.
        const qsizetype overspeedsAt = eventsAt + 1 + kEventSize * byteAt(data, eventsAt) + kOverspeedControlSize;
        if (!has(overspeedsAt + 1))
            return std::nullopt;
        const qsizetype adjustmentsAt = overspeedsAt + 1 + kOverspeedSize * byteAt(data, overspeedsAt);
        if (!has(adjustmentsAt + 1))
            return std::nullopt;
        const qsizetype length = adjustmentsAt + 1 + kTimeAdjustmentSize * byteAt(data, adjustmentsAt) + kSignature;
        return has(length) ? std::optional(length) : std::nullopt;
    }
    case 0x04: {
        if (!has(2))
            return std::nullopt;
        const qsizetype length = 2 + kSpeedBlockSize * qsizetype(unsignedAt(data, 0, 2)) + kSignature;
        return has(length) ? std::optional(length) : std::nullopt;
    }
    case 0x05: {
        // The header must be present before byte 136, its calibration count, can be read.
        if (!has(kTechnicalHeader))
            return std::nullopt;
        const qsizetype length = kTechnicalHeader + kCalibrationSize * byteAt(data, 136) + kSignature;
        return has(length) ? std::optional(length) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Technical data whose calibrations are whole and whose signature the end of the file cuts.
bool technicalWithoutSignature(QByteArrayView data)
{
    // The first test guards the reading of byte 136 in the other two, so it must stay in front.
    // With one calibration the accepted sizes run from 137 + 167 = 304 to 431; at 432 the
    // signature is whole and blockLength succeeds.
    return data.size() >= kTechnicalHeader
           && data.size() < kTechnicalHeader + kCalibrationSize * byteAt(data, 136) + kSignature
           && data.size() >= kTechnicalHeader + kCalibrationSize * byteAt(data, 136);
}

// A second-generation block is a run of record arrays (type, record size, record count, records)
// closed by the signature array.
std::optional<qsizetype> secondGenerationLength(QByteArrayView data)
{
    qsizetype pos = 0;
    // Each round moves at least the 5 header bytes on, so the loop ends even when record size and
    // count are zero. Running out of bytes before a signature array gives no length.
    while (pos + 5 <= data.size()) {
        const int type = byteAt(data, pos);
        const qsizetype records = qsizetype(unsignedAt(data, pos + 1, 2)) * qsizetype(unsignedAt(data, pos + 3, 2));
        pos += 5 + records;
        // Tested before the type, so a signature array cut by the end of the file does not count
        // as the end of the block.
        if (pos > data.size())
            return std::nullopt;
        if (type == kSignatureRecordType)
            return pos;
    }
    return std::nullopt;
}

// Expects data that blockLength has accepted. Starting from a fresh VuOverview makes a repeated
// block replace the earlier one instead of adding its locks to the old list.
void readOverview(QByteArrayView data, VuOverview &overview)
{
    overview = VuOverview();
    overview.present = true;
    overview.vin = plainText(data, 388, 17);
    overview.registrationNation = byteAt(data, 405);
    overview.registration = pagedText(data, 406, 14);
    overview.currentTime = timeAt(data, 420);
    overview.periodBegin = timeAt(data, 424);
    overview.periodEnd = timeAt(data, 428);
    overview.cardSlotsStatus = byteAt(data, 432);
    overview.lastDownload = timeAt(data, 433);
    // A full card number takes 18 bytes, of which cardNumberAt skips the first two; the company
    // field therefore starts at 437 + 18 = 455.
    overview.downloadCard = cardNumberAt(data, 437);
    overview.downloadCompany = pagedText(data, 455, 36);
    const int locks = byteAt(data, 491);
    for (int k = 0; k < locks; ++k) {
        const QByteArrayView lock = data.sliced(492 + kLockSize * k, kLockSize);
        overview.locks.append({timeAt(lock, 0), timeAt(lock, 4), pagedText(lock, 8, 36), pagedText(lock, 44, 36),
                               cardNumberAt(lock, 80)});
    }
    // Only the number of controls is kept, not their records.
    overview.controls = byteAt(data, 492 + kLockSize * locks);
}

// Decodes the head of the day and its card insertions. The activity changes, places and conditions
// behind them are measured by blockLength but not decoded here.
VuDay readDay(QByteArrayView data)
{
    VuDay day;
    day.day = timeAt(data, 0);
    day.odometerAtMidnight = unsignedAt(data, 4, 3);
    const int count = int(unsignedAt(data, 7, 2));
    for (int k = 0; k < count; ++k) {
        // Offsets inside a record are relative to this slice, so the fields below read the same
        // for each insertion.
        const QByteArrayView r = data.sliced(9 + kInsertionSize * k, kInsertionSize);
        VuCardInsertion in;
        in.surname = pagedText(r, 0, 36);
        in.firstNames = pagedText(r, 36, 36);
        in.cardNumber = cardNumberAt(r, 72);
        in.expiry = timeAt(r, 90);
        in.insertion = timeAt(r, 94);
        in.odometerAtInsertion = unsignedAt(r, 98, 3);
        in.slot = byteAt(r, 101);
        in.withdrawal = timeAt(r, 102);
        in.odometerAtWithdrawal = unsignedAt(r, 106, 3);
        in.previousNation = byteAt(r, 109);
        in.previousRegistration = pagedText(r, 110, 14);
        in.previousWithdrawal = timeAt(r, 124);
        in.manualInput = byteAt(r, 128);
        day.insertions.append(in);
    }
    return day;
}

// Faults and events share their first 82 bytes, so one reader serves both.
VuFaultEvent readFaultEvent(QByteArrayView r, bool isEvent)
{
    VuFaultEvent f;
    f.type = byteAt(r, 0);
    f.purpose = byteAt(r, 1);
    f.begin = timeAt(r, 2);
    f.end = timeAt(r, 6);
    // Four card numbers of 18 bytes at 10, 28, 46 and 64, ending exactly at 82.
    for (int i = 0; i < 4; ++i)
        f.cards[std::size_t(i)] = cardNumberAt(r, 10 + 18 * i);
    // A fault's slice is only 82 bytes long, so byte 82 exists for events alone; for a fault
    // similarEvents keeps its default.
    if (isEvent)
        f.similarEvents = byteAt(r, 82);
    return f;
}

// Follows the same chain of counts as case 0x03 of blockLength; a change of layout has to be made
// in both. The lists are cleared first, so a later block replaces an earlier one.
void readEvents(QByteArrayView data, VuDownload &download)
{
    download.eventsPresent = true;
    download.faults.clear();
    download.events.clear();
    download.overspeeds.clear();
    // pos always points at the next unread byte: it starts behind the fault count, and each later
    // count is read with pos++ so that it lands on the first record of its list.
    qsizetype pos = 1;
    for (int k = 0, m = byteAt(data, 0); k < m; ++k, pos += kFaultSize)
        download.faults.append(readFaultEvent(data.sliced(pos, kFaultSize), false));
    const int events = byteAt(data, pos++);
    for (int k = 0; k < events; ++k, pos += kEventSize)
        download.events.append(readFaultEvent(data.sliced(pos, kEventSize), true));
    // Steps over the overspeed control record, which is not decoded.
    pos += kOverspeedControlSize;
    const int overspeeds = byteAt(data, pos++);
    for (int k = 0; k < overspeeds; ++k, pos += kOverspeedSize) {
        const QByteArrayView r = data.sliced(pos, kOverspeedSize);
        download.overspeeds.append({byteAt(r, 0), byteAt(r, 1), timeAt(r, 2), timeAt(r, 6), byteAt(r, 10),
                                    byteAt(r, 11), cardNumberAt(r, 12), byteAt(r, 30)});
    }
    // Only the number of time adjustments is kept.
    download.timeAdjustments = byteAt(data, pos);
}

// Replaces blocks read earlier. The count is a two-byte number, so it fits an int and reserves at
// most 65535 entries.
void readSpeed(QByteArrayView data, VuDownload &download)
{
    download.speedBlocks.clear();
    const int count = int(unsignedAt(data, 0, 2));
    download.speedBlocks.reserve(count);
    for (int k = 0; k < count; ++k) {
        const QByteArrayView r = data.sliced(2 + kSpeedBlockSize * k, kSpeedBlockSize);
        VuSpeedBlock block;
        block.begin = timeAt(r, 0);
        // The 60 speeds are single bytes behind the 4-byte time, which fills the 64 bytes of the
        // record.
        for (int s = 0; s < 60; ++s)
            block.speeds[std::size_t(s)] = quint8(byteAt(r, 4 + s));
        download.speedBlocks.append(block);
    }
}

// Must not read beyond the last calibration, because it is also called for a file whose signature
// is cut short.
void readTechnical(QByteArrayView data, VuTechnical &t)
{
    t = VuTechnical();
    t.present = true;
    t.manufacturerName = pagedText(data, 0, 36);
    t.manufacturerAddress = pagedText(data, 36, 36);
    t.partNumber = plainText(data, 72, 16);
    // Both serial numbers are kept as raw bytes, as they are not run through the text decoding
    // used for the other fields.
    t.serialNumber = data.sliced(88, 8).toByteArray();
    t.softwareVersion = plainText(data, 96, 4);
    t.softwareInstallation = timeAt(data, 100);
    t.manufacturingDate = timeAt(data, 104);
    t.approvalNumber = plainText(data, 108, 8);
    t.sensorSerialNumber = data.sliced(116, 8).toByteArray();
    t.sensorApprovalNumber = plainText(data, 124, 8);
    t.sensorFirstPairing = timeAt(data, 132);
    for (int k = 0, n = byteAt(data, 136); k < n; ++k) {
        // The second calibration, for example, starts at 137 + 167 = 304.
        const QByteArrayView r = data.sliced(kTechnicalHeader + kCalibrationSize * k, kCalibrationSize);
        VuCalibration c;
        c.purpose = byteAt(r, 0);
        c.workshopName = pagedText(r, 1, 36);
        c.workshopAddress = pagedText(r, 37, 36);
        c.workshopCard = cardNumberAt(r, 73);
        c.workshopCardExpiry = timeAt(r, 91);
        c.vin = plainText(r, 95, 17);
        c.registrationNation = byteAt(r, 112);
        c.registration = pagedText(r, 113, 14);
        c.wConstant = int(unsignedAt(r, 127, 2));
        c.kConstant = int(unsignedAt(r, 129, 2));
        c.tyreCircumference = int(unsignedAt(r, 131, 2));
        c.tyreSize = plainText(r, 133, 15);
        c.authorisedSpeed = byteAt(r, 148);
        c.oldOdometer = unsignedAt(r, 149, 3);
        c.newOdometer = unsignedAt(r, 152, 3);
        c.oldTime = timeAt(r, 155);
        c.newTime = timeAt(r, 159);
        c.nextCalibration = timeAt(r, 163);
        t.calibrations.append(c);
    }
}

// Names a block in the damage messages by its two header bytes, as in "76 05".
QString blockName(int trep) { return QStringLiteral("76 ") + hexByte(trep); }

} // namespace

QString VuSecondGenerationWarning()
{
    return QStringLiteral("Čini se da se radi o novoj generaciji tahografa (smart-tacho, gen2)\nProgram zasad ne "
                          "podržava ispravno očitanje podataka tog tipa!");
}

// True as soon as one first-generation block has left data, even if damage was reported after it.
// An events block with all counts at zero still counts through its flag, while a speed block
// without records does not. A file of second-generation blocks alone gives false.
bool VuDownloadRead(const VuDownload &download)
{
    return download.overview.present || !download.days.isEmpty() || download.eventsPresent
           || !download.speedBlocks.isEmpty() || download.technical.present;
}

// Not the opposite of VuTimeUnset: zero and values with the top bit set, which begin in January
// 2038, fail both tests.
bool VuTimeDefined(quint32 time) { return time != 0 && (time & 0x80000000U) == 0 && !VuTimeUnset(time); }

bool VuTimeUnset(quint32 time)
{
    constexpr quint32 kAllOnes = 0xFFFFFFFFU;
    constexpr quint32 kClockNeverSet = 473385600U; // 01.01.1985 00:00:00 UTC
    return time == kAllOnes || time == kClockNeverSet;
}

// Reports trouble through damage rather than by failing. Empty input gives an empty result without
// damage.
VuDownload ParseVuDownload(QByteArrayView bytes)
{
    VuDownload download;
    qsizetype p = 0;
    while (p < bytes.size()) {
        // At position 0 the file is taken to be something else altogether; further on, only the
        // rest is given up.
        if (bytes[p] != kServiceByte) {
            if (p == 0)
                download.damage = QStringLiteral("Datoteka nije preuzimanje podataka s tahografa vozila.");
            else
                download.damage = QStringLiteral("Na poziciji %1 ne počinje blok podataka; ostatak datoteke nije "
                                                 "pročitan.")
                                      .arg(p);
            break;
        }
        // The service byte is the last byte of the file, so there is no block number to read.
        if (p + 2 > bytes.size()) {
            download.damage = QStringLiteral("Datoteka završava usred zaglavlja bloka na poziciji %1.").arg(p);
            break;
        }
        const int trep = byteAt(bytes, p + 1);
        const QByteArrayView data = bytes.sliced(p + 2);
        if ((trep >= 0x21 && trep <= 0x25) || (trep >= 0x31 && trep <= 0x35)) {
            // Second generation: another layout, which the first-generation offsets would misread.
            download.secondGeneration = true;
            const auto length = secondGenerationLength(data);
            if (!length) {
                download.damage = QStringLiteral("Blok %1 na poziciji %2 prelazi kraj datoteke; ostatak datoteke "
                                                 "nije pročitan.")
                                      .arg(blockName(trep))
                                      .arg(p);
                break;
            }
            // The length leaves out the two header bytes, so they are added here. First-generation
            // blocks that follow are still decoded.
            p += 2 + *length;
            continue;
        }
        if (trep < 0x01 || trep > 0x05) {
            download.damage = QStringLiteral("Nepoznat blok %1 na poziciji %2; ostatak datoteke nije pročitan.")
                                  .arg(blockName(trep))
                                  .arg(p);
            break;
        }
        // Has to come before any reader is called: a length here means that every count in the
        // block stays within the file.
        const auto length = blockLength(trep, data);
        // Reached only when the full length does not fit. The block runs to the end of the file,
        // so the walk ends without reporting damage.
        if (!length && trep == 0x05 && technicalWithoutSignature(data)) {
            // Files that end in the technical data's signature were always read: nothing shown is lost.
            readTechnical(data, download.technical);
            break;
        }
        if (!length) {
            download.damage = QStringLiteral("Blok %1 na poziciji %2: broj zapisa prelazi kraj datoteke; podaci od "
                                             "tog bloka nadalje nisu prikazani.")
                                  .arg(blockName(trep))
                                  .arg(p);
            break;
        }
        // The days pile up in file order, while the other kinds keep only the last block of their
        // kind.
        switch (trep) {
        case 0x01:
            readOverview(data, download.overview);
            break;
        case 0x02:
            download.days.append(readDay(data));
            break;
        case 0x03:
            readEvents(data, download);
            break;
        case 0x04:
            readSpeed(data, download);
            break;
        case 0x05:
            // Units write the blocks in their own order (01, 02, 05, 03, 04): the walk goes on.
            readTechnical(data, download.technical);
            break;
        }
        p += 2 + *length;
    }
    return download;
}
