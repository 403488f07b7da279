// Display texts of the tachograph's numeric codes.
#include "ddd/core/dddFunctions.h"

#include "ddd/core/cardBytes.h"

using namespace ddd_detail;

// Builds the text from eight bytes: a four-byte serial number, month and year as two BCD digits a
// byte, the equipment type and the manufacturer code. With month 0x11, year 0x08, type 6 and
// manufacturer 161 the number is followed by "-11/08-VU - Vehicle Unit-Siemens VDO". A
// manufacturer code without a name leaves the text ending in the last hyphen.
QString ExtendedSerialText(QByteArrayView bytes)
{
    // The reads below go up to byte 7, so a shorter field gives an empty text before any of them.
    if (bytes.size() < 8)
        return QString();
    const int month = byteAt(bytes, 4);
    const int year = byteAt(bytes, 5);
    // The two halves of a BCD byte are printed one by one, which keeps a leading zero: 0x08 gives
    // "08", where the plain number would give "8".
    return QString::number(unsignedAt(bytes, 0, 4)) + QLatin1Char('-') + QString::number(month >> 4)
           + QString::number(month & 0x0F) + QLatin1Char('/') + QString::number(year >> 4)
           + QString::number(year & 0x0F) + QLatin1Char('-') + EquipmentTypeText(byteAt(bytes, 6)) + QLatin1Char('-')
           + ManufacturerName(byteAt(bytes, 7));
}

// A code not listed gives an empty text, which a caller can tell from code 0, whose text says that
// there is no information about the manufacturer.
QString ManufacturerName(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Nema informacija o proizvođaču");
    case 16:
        return QStringLiteral("ACTIA");
    case 64:
        return QStringLiteral("Giesecke & Devrient GmbH");
    case 65:
        return QStringLiteral("GEM Plus");
    case 128:
        return QStringLiteral("OSCARD");
    case 160:
        return QStringLiteral("SETEC");
    case 161:
        return QStringLiteral("Siemens VDO");
    case 162:
        return QStringLiteral("STONERIDGE");
    case 170:
        return QStringLiteral("TACHOCONTROL");
    default:
        return QString();
    }
}

// Codes 0 to 4 have a text, 0 being shown as reserved. Any other value gives an empty text, not
// "RFU" as in EquipmentTypeText.
QString CalibrationPurposeText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Rezervirano (0)");
    case 1:
        return QStringLiteral("Aktivacija");
    case 2:
        return QStringLiteral("Prva instalacija - prva kalibracija nakon aktivacije");
    case 3:
        return QStringLiteral("Instalacija - prva kalibracija u aktualnom vozilu");
    case 4:
        return QStringLiteral("Periodička inspekcija");
    default:
        return QString();
    }
}

// Never returns an empty text: whatever lies outside 0 to 7, negative values included, is shown as
// "RFU". ExtendedSerialText relies on this to have its equipment part filled.
QString EquipmentTypeText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Rezervirano (0)");
    case 1:
        return QStringLiteral("Kartica vozača");
    case 2:
        return QStringLiteral("Kartica radionice");
    case 3:
        return QStringLiteral("Kartica kontrole");
    case 4:
        return QStringLiteral("Kartica tvrtke");
    case 5:
        return QStringLiteral("Kartica proizvođača");
    case 6:
        return QStringLiteral("VU - Vehicle Unit");
    case 7:
        return QStringLiteral("Motion Sensor");
    default:
        return QStringLiteral("RFU");
    }
}

// Looks for a text of the exact code first and then for the range the code falls in. Together the
// two steps cover 0 to 255 without a gap, so an empty text means that the value does not fit in
// one byte.
QString EventFaultTypeText(int code)
{
    switch (code) {
    // These are the first codes of the groups that EventFaultGroupText starts at 0, 16, 32, 48 and
    // 64, and they share one text.
    case 0:
    case 16:
    case 32:
    case 48:
    case 64:
        return QStringLiteral("Nema detalja");
    case 1:
        return QStringLiteral("Nevažeća kartica");
    case 2:
        return QStringLiteral("Kartica - konflikt");
    case 3:
        return QStringLiteral("Time Overlap");
    case 4:
        return QStringLiteral("Vožnja bez adekvatne kartice");
    case 5:
        return QStringLiteral("Kartica umetnuta u vožnji");
    case 6:
        return QStringLiteral("Posljednji rad s karticom nepravilno zatvoren");
    case 7:
        return QStringLiteral("Prebrza vožnja");
    case 8:
        return QStringLiteral("Problemi s napajanjem");
    case 9:
        return QStringLiteral("Motion Data Error");
    case 17:
        return QStringLiteral("Greška - Autentifikacija senzora kretanja");
    case 18:
        return QStringLiteral("Greška - Autentifikacija kartice tahografa");
    case 19:
        return QStringLiteral("Neautorizirana promjena senzora kretanja");
    case 20:
        return QStringLiteral("Card data input integrity error");
    case 21:
        return QStringLiteral("Stored user data integrity error");
    // Codes 22 and 35 read the same here although they belong to different groups, as do the two
    // pairs below. The text of EventFaultGroupText is needed to tell them apart.
    case 22:
    case 35:
        return QStringLiteral("Internal data transfer error");
    case 23:
    case 36:
        return QStringLiteral("Neautorizirano otvaranje kućišta");
    case 24:
    case 37:
        return QStringLiteral("Sabotaža hardvera");
    case 33:
        return QStringLiteral("Greška u autentifikaciji");
    case 34:
        return QStringLiteral("Stored data integrity error");
    case 49:
        return QStringLiteral("VU internal fault - interna pogreška jedinice vozila");
    case 50:
        return QStringLiteral("Greška - printer");
    case 51:
        return QStringLiteral("Greška - ekran, display");
    case 52:
        return QStringLiteral("Greška - preuzimanje (downloading)");
    case 53:
        return QStringLiteral("Pogreška senzora");
    default:
        break;
    }
    // The ranges fill the gaps between the codes named in the switch. A new case needs no change
    // here, because the switch returns before this test is reached.
    if ((code >= 10 && code <= 15) || (code >= 25 && code <= 31) || (code >= 38 && code <= 47)
        || (code >= 54 && code <= 63) || (code >= 65 && code <= 127))
        return QStringLiteral("RFU");
    if (code >= 128 && code <= 255)
        return QStringLiteral("Specifičnost proizvođača");
    return QString();
}

// The bounds are tested in rising order, so each test relies on the ones before it having failed.
// Code 35 is past 15 and 31 and stops at 47, the group of the sensors.
QString EventFaultGroupText(int code)
{
    // Has to come first: a negative code would otherwise pass the test for 15 and be shown as a
    // general event.
    if (code < 0)
        return QString();
    if (code <= 15)
        return QStringLiteral("Općenito");
    if (code <= 31)
        return QStringLiteral("Sigurnosni propusti jedinice u vozilu");
    if (code <= 47)
        return QStringLiteral("Sigurnosni propusti vezani uz senzore");
    if (code <= 63)
        return QStringLiteral("Greške opreme za snimanje");
    if (code <= 79)
        return QStringLiteral("Greška kartice");
    if (code <= 128)
        return QStringLiteral("RFU");
    return QStringLiteral("Specifično za proizvođača");
}

// The eight purposes from 0 to 7 have their own texts and the rest of a byte is split at 128. A
// value outside 0 to 255 gives an empty text.
QString EventRecordPurposeText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Jedan od 10 najnovijih (zadnjih) događaja ili grešaka");
    case 1:
        return QStringLiteral("Najduži događaj u 10 zadnjih dana pojavljivanja");
    case 2:
        return QStringLiteral("Jedan od pet najdužih događaja u zadnjih 365 dana");
    case 3:
        return QStringLiteral("Zadnji događaj u 10 zadnjih dana pojavljivanja");
    case 4:
        return QStringLiteral("Najznačajniji događaj u 10 zadnjih dana pojavljivanja");
    case 5:
        return QStringLiteral("Jedan od pet najvažnijih događaja u zadnjih 365 dana");
    case 6:
        return QStringLiteral("Prvi događaj ili greška detektiran nakon zadnje kalibracije");
    case 7:
        return QStringLiteral("Aktivan (ili koji traje) događaj ili greška");
    default:
        break;
    }
    if (code >= 8 && code <= 127)
        return QStringLiteral("RFU");
    if (code >= 128 && code <= 255)
        return QStringLiteral("Specifično za proizvođača");
    return QString();
}
