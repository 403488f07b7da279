// Fuzz target: the whole decoding of a download file as the card import and the viewers run it, as a
// card download and as a vehicle-unit download; small inputs also go through every card decoder
// directly, so that each layout meets hostile bytes.
#include "ddd/core/dddFunctions.h"
#include "ddd/core/vuDownload.h"

#include <cstddef>
#include <cstdint>

namespace {

// LLVMFuzzerTestOneInput wraps the fuzzer's bytes in one read-only view, the only thing the three
// helpers share. decodeFile indexes the bytes first, and a parser runs there only when its lookup
// in that index yields a range; decodeAsEveryLayout skips the index and hands the parsers the raw
// bytes. Parsed results are dropped, so a run reports a fault only by crashing or through a
// sanitizer.
void decodeAsEveryLayout(QByteArrayView data)
{
    DriverIdentification driver;
    ParseDriverIdentification(data, driver);
    ControlCardIdentification control;
    ParseControlCardIdentification(data, control);
    DrivingLicenceInfo licence;
    ParseDrivingLicenceInfo(data, licence);
    double time = 0;
    ReadTimeReal(data, time);
    QStringList rows;
    ParseVehiclesUsed(data, rows);
    QString summary;
    QStringList controls;
    ParseControllerActivity(data, controls, summary);
    double firstDay = 0;
    double lastDay = 0;
    CardTotals totals;
    std::vector<CardUtcDay> days;
    ParseDriverActivity(data, firstDay, lastDay, rows, totals, days);
    ExtendedSerialText(data);
    // QByteArrayView::first needs a length no greater than the view's, hence the minimum: 10 bytes
    // pass whole, 5000 are cut to 36.
    CodePagedText(data.first(std::min<qsizetype>(data.size(), 36)));
}

void decodeFile(QByteArrayView bytes)
{
    QStringList index;
    const int cardType = IndexCardDownload(index, bytes);
    if (const auto ef = EfDataOf(index, bytes, kFidIdentification)) {
        // One file id serves both layouts, so the card type from the index pass picks the parser.
        if (cardType == kControlCardType) {
            ControlCardIdentification id;
            ParseControlCardIdentification(*ef, id);
        } else {
            DriverIdentification id;
            ParseDriverIdentification(*ef, id);
        }
    }
    if (const auto ef = EfDataOf(index, bytes, kFidCardDownload)) {
        double lastDownload = 0;
        ReadTimeReal(*ef, lastDownload);
    }
    if (const auto ef = EfDataOf(index, bytes, kFidDrivingLicenceInfo)) {
        DrivingLicenceInfo licence;
        ParseDrivingLicenceInfo(*ef, licence);
    }
    if (const auto ef = EfDataOf(index, bytes, kFidControllerActivityData)) {
        QStringList rows;
        QString summary;
        ParseControllerActivity(*ef, rows, summary);
    }
    // Declared outside the block because ParseDriverActivity takes it too; without a vehicles-used
    // file it goes in empty.
    QStringList vehicles;
    if (const auto ef = EfDataOf(index, bytes, kFidVehiclesUsed))
        ParseVehiclesUsed(*ef, vehicles);
    if (const auto ef = EfDataOf(index, bytes, kFidDriverActivityData)) {
        double firstDay = 0;
        double lastDay = 0;
        CardTotals totals;
        std::vector<CardUtcDay> days;
        ParseDriverActivity(*ef, firstDay, lastDay, vehicles, totals, days);
    }
    // The first four characters of an index line serve as the file id for the lookup.
    for (const QString &line : index) {
        if (const auto ef = EfDataOf(index, bytes, line.left(4)))
            ExtendedSerialText(*ef);
    }
}

void decodeVehicleUnit(QByteArrayView bytes)
{
    const VuDownload vu = ParseVuDownload(bytes);
    BuildVuLists(vu);
    GroupVuSpeed(vu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    decodeFile(bytes);
    decodeVehicleUnit(bytes);
    // The limit is inclusive: 4096 bytes still go through, 4097 do not.
    if (size <= 4096)
        decodeAsEveryLayout(bytes);
    return 0;
}
