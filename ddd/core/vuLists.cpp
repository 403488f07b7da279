// The lines the vehicle-unit viewer shows and exports, and its speed record grouped by day.
#include "ddd/core/cardBytes.h"
#include "ddd/core/dddFunctions.h"
#include "ddd/core/nations.h"
#include "ddd/core/vuDownload.h"
#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Stands for a time that was written but is not valid, such as 0; a time never set shows as empty
// text instead.
const QString kUndefined = QStringLiteral("nedefinirano");

// Joins label and value with the "||" that readers of the lists split on. The label is decoded as
// UTF-8 because many labels hold Croatian letters.
QString line(const char *label, const QString &value)
{
    return QString::fromUtf8(label) + QStringLiteral("||") + value;
}

// The level is the first field of the line, and readers tell a heading from a label line by it
// alone.
QString heading(const char *level, const QString &text)
{
    return QString::fromUtf8(level) + QStringLiteral("||") + text;
}

double days(quint32 time) { return ddd_detail::timeRealToDays(time); }

// A time the unit left unset shows empty; one that is no valid time says so.
QString timeText(quint32 time)
{
    // This test has to come first. All ones and 01.01.1985 also fail VuTimeDefined, so in the
    // other order they would show as "nedefinirano" instead of empty.
    if (VuTimeUnset(time))
        return QString();
    return VuTimeDefined(time) ? text::formatDateTime(days(time)) : kUndefined;
}

// The next calibration date only needs to be set.
QString nextCalibrationText(quint32 time)
{
    if (VuTimeUnset(time))
        return QString();
    // Unlike timeText, this accepts a time with its top bit set: 0x80000000 is formatted as a date
    // here, while timeText calls it undefined. Only 0 gives "nedefinirano".
    return time != 0 ? text::formatDateTime(days(time)) : kUndefined;
}

// All ones in three bytes, 16777215, marks an odometer value that was not set. A reading of 0 is a
// real value and shows as "0".
constexpr quint32 kUnsetOdometer = 0xFFFFFF;

QString odometerText(quint32 km) { return km == kUnsetOdometer ? QString() : QString::number(km); }

// Pads to two digits, so 10 gives "0A"; a value above 255 would simply take more digits.
QString hexByte(int value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// Shared by faults and events, which hold the same record. The caller writes the numbered heading
// before it, and for events the count of similar events after it; faults carry -1 there, so that
// line is left to the caller. The order of the cards follows VuFaultEvent::cards: both at the
// begin, then both at the end.
void addFaultLines(QStringList &lines, const VuFaultEvent &f)
{
    lines << line("Tip:", hexByte(f.type) + QLatin1Char(' ') + EventFaultTypeText(f.type))
          << line("Grupa:", EventFaultGroupText(f.type))
          << line("Razlog:", hexByte(f.purpose) + QLatin1Char(' ') + EventRecordPurposeText(f.purpose))
          << line("Početak:", timeText(f.begin)) << line("Kraj:", timeText(f.end))
          << line("Vozač kartica početak:", f.cards[0]) << line("Suvozač kartica početak:", f.cards[1])
          << line("Vozač kartica kraj:", f.cards[2]) << line("Suvozač kartica kraj:", f.cards[3]);
}

// Feeds three lists from one day: its insertions, the cards not met before and one odometer line.
// cardsSeen belongs to the caller and must last over all days, or a card used on two days would be
// listed twice.
void addDay(VuLists &lists, QSet<QString> &cardsSeen, const VuDay &day)
{
    const QString date = timeText(day.day);
    // The blank line comes before the heading, so the insertions list starts with an empty line
    // when there is a day at all. A day without insertions still gets its heading, odometer and a
    // count of 0.
    lists.insertions << QString() << heading("0", QStringLiteral("Datum ") + date)
                     << line("Stanje km (ponoc):", odometerText(day.odometerAtMidnight))
                     << line("Broj zapisa:", QString::number(day.insertions.size()));
    int k = 0;
    for (const VuCardInsertion &in : day.insertions) {
        lists.insertions << QString() << heading("1", QStringLiteral("Zapis %1").arg(++k))
                         << line("Prezime:", in.surname) << line("Ime:", in.firstNames)
                         << line("Kartica:", in.cardNumber) << line("Istek:", timeText(in.expiry))
                         << line("Vrijeme umetanja:", timeText(in.insertion))
                         << line("Stanje km - umetanje:", odometerText(in.odometerAtInsertion))
                         << line("Slot:", QString::number(in.slot)) << line("Vrijeme vađenja:", timeText(in.withdrawal))
                         << line("Stanje km - vađenje:", odometerText(in.odometerAtWithdrawal))
                         << line("Prethodno vozilo:", in.previousRegistration)
                         << line("Prethodno vozilo - vađenje:", timeText(in.previousWithdrawal))
                         << line("Ručni unos:", QString::number(in.manualInput));
        // Names are joined with a single "|" so that they stay inside the second field, while "||"
        // starts a new one.
        QString card = in.cardNumber + QStringLiteral("||") + in.surname + QLatin1Char('|') + in.firstNames;
        // With a defined expiry the line becomes number||surname|first names|expiry||day number,
        // the last part giving the date as a number. Without one the line ends after the names and
        // has no third field.
        if (VuTimeDefined(in.expiry))
            card += QLatin1Char('|') + timeText(in.expiry) + QStringLiteral("||") + FormatFieldNumber(days(in.expiry));
        // The whole text is the key, so the same number with another name or expiry counts as a
        // separate entry. The set only answers whether a line was met; the list keeps the order of
        // first appearance, which a QSet would lose.
        if (!cardsSeen.contains(card)) {
            cardsSeen.insert(card);
            lists.cards << card;
        }
    }
    lists.odometers << date + QStringLiteral("||") + odometerText(day.odometerAtMidnight);
}

// Fills the lines even for an overview that was never read: its times of 0 then show as
// "nedefinirano" and the lock count as 0.
void addGeneral(QStringList &lines, const VuOverview &o)
{
    lines << line("Vozilo ID:", o.vin) << line("Država reg.:", NationNameHr(o.registrationNation))
          << line("Registracija:", o.registration) << line("Datum:", timeText(o.currentTime))
          << line("Razdoblje od:", timeText(o.periodBegin)) << line("Razdoblje do:", timeText(o.periodEnd))
          << QStringLiteral("---") << heading("2", QStringLiteral("Aktivnosti preuzimanja (DownloadActivityData)"))
          << line("Preuzimanje:", timeText(o.lastDownload)) << line("Kartica:", o.downloadCard)
          << line("Tvrtka:", o.downloadCompany) << QString()
          << heading("0", QStringLiteral("Tvrtke korisnici (CompanyLocks)"))
          << line("Broj zapisa:", QString::number(o.locks.size()));
    int k = 0;
    for (const VuCompanyLock &lock : o.locks) {
        lines << QString() << heading("1", QStringLiteral("Tvrtka %1").arg(++k)) << line("Od:", timeText(lock.lockIn))
              << line("Do:", timeText(lock.lockOut)) << line("Tvrtka:", lock.companyName)
              << line("Adresa:", lock.companyAddress) << line("Kartica:", lock.cardNumber);
    }
}

// Device, sensor and calibrations go into one list, each under a top heading. Both serial numbers
// are kept as raw bytes in the record and become text only here, through ExtendedSerialText.
void addTechnical(QStringList &lines, const VuTechnical &t)
{
    lines << heading("0", QStringLiteral("Podaci o uređaju")) << line("Proizvođač:", t.manufacturerName)
          << line("Adresa:", t.manufacturerAddress) << line("PartNumber:", t.partNumber)
          << line("Serijski broj:", ExtendedSerialText(t.serialNumber)) << line("Softver - verzija:", t.softwareVersion)
          << line("Softver - datum:", timeText(t.softwareInstallation))
          << line("Datum proizvodnje:", timeText(t.manufacturingDate)) << line("Broj odobrenja:", t.approvalNumber)
          << QString() << heading("0", QStringLiteral("Senzor"))
          << line("Serijski broj:", ExtendedSerialText(t.sensorSerialNumber))
          << line("Broj odobrenja:", t.sensorApprovalNumber)
          << line("Datum (pairing first):", timeText(t.sensorFirstPairing)) << QString()
          << heading("0", QStringLiteral("Kalibracije")) << line("Broj:", QString::number(t.calibrations.size()));
    int k = 0;
    for (const VuCalibration &c : t.calibrations) {
        // The tyre circumference is stored in eighths of a millimetre and shown both ways. The
        // division is between integers and drops the remainder: 24500 shows as "24500 *1/8mm =
        // 3062 mm", not 3062.5. The next calibration goes through its own function because its
        // rule for valid times is looser than that of the other dates.
        lines << QString() << heading("1", QStringLiteral("Kalibracija %1").arg(++k))
              << line("Razlog:", hexByte(c.purpose) + QLatin1Char(' ') + CalibrationPurposeText(c.purpose))
              << line("Radionica:", c.workshopName) << line("Adresa:", c.workshopAddress)
              << line("Kartica radionice:", c.workshopCard) << line("Istek kartice:", timeText(c.workshopCardExpiry))
              << line("Identifikacija vozila:", c.vin) << line("Država:", NationNameHr(c.registrationNation))
              << line("Registracija:", c.registration)
              << line("W konstanta vozila (puls/km):", QString::number(c.wConstant))
              << line("K konstanta uređaja (puls/km):", QString::number(c.kConstant))
              << line("Opseg gume l:",
                      QStringLiteral("%1 *1/8mm = %2 mm").arg(c.tyreCircumference).arg(c.tyreCircumference / 8))
              << line("Veličina gume:", c.tyreSize)
              << line("Autorizirana brzina (km/h):", QString::number(c.authorisedSpeed))
              << line("Odometar - staro stanje km:", odometerText(c.oldOdometer))
              << line("Odometar - novo stanje km:", odometerText(c.newOdometer))
              << line("Staro vrijeme:", timeText(c.oldTime)) << line("Novo vrijeme:", timeText(c.newTime))
              << line("Sljedeća kalibracija:", nextCalibrationText(c.nextCalibration));
    }
}

} // namespace

VuLists BuildVuLists(const VuDownload &download)
{
    VuLists lists;
    // The heading and blank line must be in place before the loop, since addDay appends the
    // odometer lines straight after them.
    lists.odometers << QStringLiteral("0||Stanje km u ponoć na datum") << QString();
    QSet<QString> cardsSeen;
    for (const VuDay &day : download.days)
        addDay(lists, cardsSeen, day);
    addGeneral(lists.general, download.overview);

    lists.faults << heading("0", QStringLiteral("Pogreške (Faults)"))
                 << line("Broj:", QString::number(download.faults.size()));
    int k = 0;
    for (const VuFaultEvent &f : download.faults) {
        lists.faults << QString() << heading("1", QStringLiteral("Pogreška %1").arg(++k));
        addFaultLines(lists.faults, f);
    }
    lists.events << heading("0", QStringLiteral("Događaji (Events)"))
                 << line("Broj:", QString::number(download.events.size()));
    // The counter is shared by the three lists, so it restarts to number each from 1.
    k = 0;
    for (const VuFaultEvent &e : download.events) {
        lists.events << QString() << heading("1", QStringLiteral("Događaj %1").arg(++k));
        addFaultLines(lists.events, e);
        // Written for events only, where the count was read from the record.
        lists.events << line("Sličnih događaja:", QString::number(e.similarEvents));
    }
    lists.overspeeds << heading("0", QStringLiteral("Prebrza vožnja (Overspeeding)"))
                     << line("Broj:", QString::number(download.overspeeds.size()));
    k = 0;
    for (const VuOverspeed &o : download.overspeeds) {
        lists.overspeeds << QString() << heading("1", QStringLiteral("Prebrza vožnja %1").arg(++k))
                         << line("Tip:", hexByte(o.type) + QLatin1Char(' ') + EventFaultTypeText(o.type))
                         << line("Razlog:", hexByte(o.purpose) + QLatin1Char(' ') + EventRecordPurposeText(o.purpose))
                         << line("Početak:", timeText(o.begin)) << line("Kraj:", timeText(o.end))
                         << line("Maksimalna brzina:", QString::number(o.maxSpeed) + QStringLiteral(" km/h"))
                         << line("Prosječna brzina:", QString::number(o.averageSpeed) + QStringLiteral(" km/h"))
                         << line("Vozač kartica:", o.card)
                         << line("Sličnih događaja:", QString::number(o.similarEvents));
    }
    addTechnical(lists.technical, download.technical);
    return lists;
}

// Each row points into download.speedBlocks, so the download must outlive the result and its block
// list must not change meanwhile. Calling this with a temporary would leave the pointers dangling.
QList<VuSpeedDay> GroupVuSpeed(const VuDownload &download)
{
    QList<VuSpeedDay> result;
    // Maps a day number to its position in result. A position stays valid when append moves the
    // list's storage, which a pointer to an entry would not. Blocks of one day also come together
    // when other days lie between them.
    QHash<int, qsizetype> dayIndex;
    for (const VuSpeedBlock &block : download.speedBlocks) {
        const double begin = days(block.begin);
        const int day = int(std::floor(begin));
        auto it = dayIndex.find(day);
        if (it == dayIndex.end()) {
            // Taken before the append, so that size() is the index the new entry is about to get.
            it = dayIndex.insert(day, result.size());
            result.append(VuSpeedDay{double(day), {}});
        }
        VuSpeedRow row;
        row.block = &block;
        // Seconds since midnight UTC, cut to whole minutes: a begin of 90000 leaves 3600 seconds,
        // which is minute 60, or 01:00.
        row.minuteOfDay = int((block.begin % 86400U) / 60U);
        int sum = 0;
        int nonZero = 0;
        row.maxSpeed = 0;
        // Starts at the largest value a quint8 can hold, so the first speed replaces it. Zeros
        // count for the minimum but not for the average: 30 zeros and 30 speeds of 50 give a
        // minimum of 0 and an average of 1500 / 30 = 50.
        row.minSpeed = 255;
        for (quint8 speed : block.speeds) {
            row.maxSpeed = std::max<int>(row.maxSpeed, speed);
            row.minSpeed = std::min<int>(row.minSpeed, speed);
            if (speed != 0) {
                sum += speed;
                ++nonZero;
            }
        }
        // A block of zeros only has nothing to divide by and gets 0.
        row.average = nonZero ? double(sum) / nonZero : 0.0;
        result[*it].rows.append(row);
    }
    return result;
}
