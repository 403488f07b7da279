#pragma once
// Vehicle-unit download files (".ddd" read from a vehicle's tachograph, first generation): the transfer
// blocks 76 01 to 76 05, in whatever order the unit wrote them, decoded into plain records, and the
// lists the viewer shows and exports.
//
// Times stay as the unit wrote them (TimeReal, seconds since 1.1.1970 UTC); a time of 0 or with its top
// bit set is undefined. Every count read from the file is checked against the bytes left before any
// record is read: a block that runs past the end stops the walk with a message naming the block and
// its offset, and the blocks decoded before it are kept.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

struct VuCompanyLock {
    quint32 lockIn = 0;
    quint32 lockOut = 0;
    QString companyName;
    QString companyAddress;
    QString cardNumber;
};

struct VuOverview {
    bool present = false;
    QString vin;
    int registrationNation = 0;
    QString registration;
    quint32 currentTime = 0;
    quint32 periodBegin = 0;
    quint32 periodEnd = 0;
    int cardSlotsStatus = 0;
    quint32 lastDownload = 0;
    QString downloadCard;    // the card of the last download
    QString downloadCompany; // its company or workshop
    QList<VuCompanyLock> locks;
    int controls = 0;
};

struct VuCardInsertion {
    QString surname;
    QString firstNames;
    QString cardNumber;
    quint32 expiry = 0;
    quint32 insertion = 0;
    quint32 odometerAtInsertion = 0;
    int slot = 0;
    quint32 withdrawal = 0;
    quint32 odometerAtWithdrawal = 0;
    int previousNation = 0;
    QString previousRegistration;
    quint32 previousWithdrawal = 0;
    int manualInput = 0;
};

struct VuDay {
    quint32 day = 0;
    quint32 odometerAtMidnight = 0;
    QList<VuCardInsertion> insertions;
};

// A fault (similarEvents -1) or an event.
struct VuFaultEvent {
    int type = 0;
    int purpose = 0;
    quint32 begin = 0;
    quint32 end = 0;
    std::array<QString, 4> cards; // driver and co-driver at the begin, driver and co-driver at the end
    int similarEvents = -1;
};

struct VuOverspeed {
    int type = 0;
    int purpose = 0;
    quint32 begin = 0;
    quint32 end = 0;
    int maxSpeed = 0;
    int averageSpeed = 0;
    QString card;
    int similarEvents = 0;
};

struct VuSpeedBlock {
    quint32 begin = 0;
    std::array<quint8, 60> speeds{};
};

struct VuCalibration {
    int purpose = 0;
    QString workshopName;
    QString workshopAddress;
    QString workshopCard;
    quint32 workshopCardExpiry = 0;
    QString vin;
    int registrationNation = 0;
    QString registration;
    int wConstant = 0;
    int kConstant = 0;
    int tyreCircumference = 0; // in 1/8 mm
    QString tyreSize;
    int authorisedSpeed = 0;
    quint32 oldOdometer = 0;
    quint32 newOdometer = 0;
    quint32 oldTime = 0;
    quint32 newTime = 0;
    quint32 nextCalibration = 0;
};

struct VuTechnical {
    bool present = false;
    QString manufacturerName;
    QString manufacturerAddress;
    QString partNumber;
    QByteArray serialNumber; // 8 bytes, for ExtendedSerialText
    QString softwareVersion;
    quint32 softwareInstallation = 0;
    quint32 manufacturingDate = 0;
    QString approvalNumber;
    QByteArray sensorSerialNumber;
    QString sensorApprovalNumber;
    quint32 sensorFirstPairing = 0;
    QList<VuCalibration> calibrations;
};

struct VuDownload {
    VuOverview overview;
    QList<VuDay> days;
    bool eventsPresent = false;
    QList<VuFaultEvent> faults;
    QList<VuFaultEvent> events;
    QList<VuOverspeed> overspeeds;
    int timeAdjustments = 0;
    QList<VuSpeedBlock> speedBlocks;
    VuTechnical technical;
    bool secondGeneration = false; // blocks 76 21 to 76 25 were met and stepped over
    QString damage;                // why the walk stopped early; empty when it read to its end
};

// The warning shown for a second-generation download.
QString VuSecondGenerationWarning();

// Decodes a download held in memory. Never reads outside bytes.
VuDownload ParseVuDownload(QByteArrayView bytes);

// True when at least one block of the download was read.
bool VuDownloadRead(const VuDownload &download);

// True for a TimeReal the viewer shows as a date (not 0, top bit clear, not unset).
bool VuTimeDefined(quint32 time);

// True for a TimeReal the unit wrote for a time it never set: all ones, or 01.01.1985 00:00 UTC, which
// real downloads hold in dates never set (no digital tachograph record is that old). Shown empty.
bool VuTimeUnset(quint32 time);

// The field lines of the viewer's lists ("0"||heading, "1"||sub-heading, "2"||bold, "---", label||value, "").
struct VuLists {
    QStringList general; // vehicle, period, last download, company locks
    QStringList faults;
    QStringList events;
    QStringList overspeeds;
    QStringList technical;
    QStringList insertions; // card insertions per day
    QStringList odometers;  // odometer at midnight per day
    QStringList cards;      // each card once: number||surname|first names[|expiry||expiry as a day number]
};
VuLists BuildVuLists(const VuDownload &download);

// The speed record grouped by day, in order of first appearance.
struct VuSpeedRow {
    int minuteOfDay = 0;
    double average = 0; // of the non-zero speeds; 0 when all are zero
    int maxSpeed = 0;
    int minSpeed = 0;
    const VuSpeedBlock *block = nullptr;
};
struct VuSpeedDay {
    double day = 0; // day number of the date
    QList<VuSpeedRow> rows;
};
QList<VuSpeedDay> GroupVuSpeed(const VuDownload &download);
