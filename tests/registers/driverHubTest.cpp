// The per-driver hub's queries and the VIRKO file in a real database: the summary of a small fixture, the file's
// exact bytes read back by an XML parser, its VIRKOGEN row, failures that leave neither a row nor a file, and the
// proposed period.
#include "registers/core/driverHub.h"
#include "registers/core/fleetRecords.h"
#include "registers/core/virkoExport.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <pugixml.hpp>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace registers;

// GoogleTest finds a PrintTo by the argument's own namespace. QString lives in the global one, so
// this overload has to stand outside the unnamed namespace below. It makes a failed comparison
// show readable text instead of a dump of the string's elements.
void PrintTo(const QString &text, std::ostream *out) { *out << text.toStdString(); }
// The same for raw bytes. The exported XML is compared as a QByteArray, and a mismatch there is
// readable only when printed as text.
void PrintTo(const QByteArray &bytes, std::ostream *out) { *out << bytes.toStdString(); }

namespace {

// Rows joined by "||". The export matches a vehicle's DRZAVA with the first field and writes the
// fourth: DRZAVA 1 gives HR. No row has 9, which the second fixture vehicle carries on purpose, so
// that the export has to fall back to question marks.
const QStringList countries{QStringLiteral("1||Hrvatska||Croatia||HR||1||1||0"),
                            QStringLiteral("2||Slovenija||Slovenia||SLO||2||1||0")};

// GoogleTest builds a new object of this class for each test, so the rows, the temporary folder
// and the files of one test are not seen by the next. The ids inserted in SetUp are fixed, and the
// tests refer to them by number; a changed id or date here changes expected texts further down.
class DriverHub : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a database that did not
        // open is reported once with its own error text.
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // The rows are built around exceptions. Driver 1 has NULL in AKTIVNOALL and still counts
        // as active, driver 2 has 0 and does not. Day 100 has a full set of values, 101 has no
        // vehicle, 102 carries O=1, and 103 has a vehicle but no kilometres. One activity of day
        // 100 carries O=1 as well. Parents come before their children: drivers and vehicles, then
        // entries, days and activities.
        for (const char *sql : {
                 "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB,KARTICA,AKTIVNOALL) VALUES "
                 "(1,'Đurđević Šime','Šime','Đurđević','12345678901','HRD0001',NULL)",
                 "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OIB,AKTIVNOALL) VALUES "
                 "(2,'Žakula Ćiro','Ćiro','Žakula','22222222222',0)",
                 "INSERT INTO GRUPE (IDGR,NAZIV,OIB) VALUES (1,'Čačić & Žužić <d.o.o.>','98765432109')",
                 "INSERT INTO GRVOZACI (IDGR,IDVOZAC) VALUES (1,1)",
                 "INSERT INTO VOZILO (IDVOZ,OZNAKA,DRZAVA) VALUES (1,'ZG-123-ČŽ',1)",
                 "INSERT INTO VOZILO (IDVOZ,OZNAKA,DRZAVA) VALUES (2,'LJ-55',9)",
                 // Driver 1: a manual entry of three days and a card entry; driver 2: a card entry only.
                 "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,DV) VALUES (10,1,0,'2024-03-10 08:00:00')",
                 "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,DV) VALUES (11,1,1,'2024-03-20 09:30:00')",
                 "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,DV) VALUES (12,2,1,'2024-02-01 10:00:00')",
                 "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,KM1,KM2,DKM,IDVOZILO,MJINS,MJOUTS) VALUES "
                 "(100,10,'2024-03-04',1000.7,1250.2,249.5,1,'Čakovec||x',NULL)",
                 "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,KM1,KM2,DKM,IDVOZILO) VALUES (101,10,'2024-03-05',1,2,1,NULL)",
                 "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,IDVOZILO,MJINS,MJOUTS,O) VALUES "
                 "(102,10,'2024-03-06',2,'A & B','Split',1)",
                 "INSERT INTO DUNOS (IDD,IDUNOS,DATUM,IDVOZILO) VALUES (103,10,'2024-03-07',2)",
                 "INSERT INTO DUNOS (IDD,IDUNOS,DATUM) VALUES (110,11,'2024-03-18')",
                 "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,SCP,DT1,DT2) VALUES "
                 "(100,1,3,1,'2024-03-04 07:00','2024-03-04 11:00')",
                 "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,SCP,DT1,DT2) VALUES "
                 "(100,1,0,6,'2024-03-04 11:00','2024-03-04 11:45')",
                 "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,SCP,DT1,DT2,O) VALUES "
                 "(100,1,2,0,'2024-03-04 12:00','2024-03-04 13:00',1)",
                 "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,SCP,DT1,DT2) VALUES "
                 "(101,1,4,0,'2024-03-05 06:30','2024-03-05 08:00')",
                 "INSERT INTO SATIUNOS (IDDUNOS,IDVOZAC,TAKT,SCP,DT1,DT2) VALUES "
                 "(110,1,3,0,'2024-03-18 05:00','2024-03-18 09:00')",
             })
            db.module().ExecSql(QString::fromUtf8(sql));
    }

    // The export's input for driver 1. Both fallback texts are empty, so the company name and OIB
    // can come only from the group linked through GRVOZACI. The initialiser is positional and must
    // follow the field order of VirkoHolder.
    VirkoHolder holder()
    {
        const HubIdentity id = LoadHubIdentity(db.module(), 1, QString(), QString());
        return {1, id.name, id.oib, id.givenNames, id.surname, id.companyName, id.companyOib};
    }
    // A path inside the temporary folder that is not created here. The export has to create it,
    // and the failure test relies on it being absent at the start.
    QString folder() const { return QDir(files.path()).filePath(QStringLiteral("VIRKO")); }
    int rows() { return db.module().QueryInt(QStringLiteral("SELECT COUNT(*) FROM VIRKOGEN")); }

    // Members are built in this order and destroyed in reverse, so prompts exists before the
    // database is opened and is still there while the database is being closed.
    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir files;
    // A fixed time makes the file name predictable: 1 April 2024 10:20:30 becomes
    // 2024-04-01-102030. It also lets two exports fall in the same second.
    const QDateTime clock{QDate(2024, 4, 1), QTime(10, 20, 30)};
};

TEST_F(DriverHub, SummaryOfTheFixture)
{
    // With true the list leaves out drivers marked inactive. Of the two in the fixture only driver
    // 1 remains, because NULL is read as active.
    const QList<HubDriver> active = LoadHubDrivers(db.module(), true);
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(active.first().name, QStringLiteral("Đurđević Šime"));
    EXPECT_TRUE(active.first().active);
    const QList<HubDriver> all = LoadHubDrivers(db.module(), false);
    ASSERT_EQ(all.size(), 2);
    // In Croatian order: Đ before Ž (the stored bytes have Ž, 0x8E, before Đ, 0xD0).
    EXPECT_EQ(all.at(1).id, 2);
    EXPECT_FALSE(all.at(1).active);

    // Driver 1 owns entry 10 with TIP 0 (manual) and entry 11 with TIP 1 (card).
    const HubSummary s = LoadHubSummary(db.module(), 1);
    // The total comes first, then card and manual entries in brackets. The order cannot be told
    // from 1 / 1; the check of driver 2, with 1 / 0, settles it.
    EXPECT_EQ(HubEntryCountText(s), QStringLiteral("2 (1 / 1)"));
    EXPECT_EQ(HubEntryTimeText(s.lastCardEntry), QStringLiteral("20.03.2024 09:30:00"));
    EXPECT_EQ(HubEntryTimeText(s.lastManualEntry), QStringLiteral("10.03.2024 08:00:00"));
    // The period spans the days of both entries: 4 March comes from the manual entry 10 and 18
    // March from the card entry 11.
    EXPECT_EQ(HubPeriodText(s.firstDay, s.lastDay), QStringLiteral("04.03.2024 - 18.03.2024"));
    // The analog period takes the days of the manual entry alone, so it ends on 7 March, although
    // the card entry reaches 18 March.
    EXPECT_EQ(HubAnalogPeriodText(s), QStringLiteral("04.03.2024 - 07.03.2024"));
    // The last activity is shown by its start. The latest row runs from 05:00 to 09:00 on 18
    // March, and 05:00 is printed.
    EXPECT_EQ(HubLastActivityText(s.lastActivity), QStringLiteral("18.03.2024   05:00"));

    // One kind of entry only: "-" for the other and 0 in the bracket; no analog days.
    const HubSummary card = LoadHubSummary(db.module(), 2);
    EXPECT_EQ(HubEntryTimeText(card.lastManualEntry), QStringLiteral("-"));
    EXPECT_EQ(HubEntryCountText(card), QStringLiteral("1 (1 / 0)"));
    // Driver 2 has no manual entry and no day rows, so a fixed text takes the place of the two
    // dates.
    EXPECT_EQ(HubAnalogPeriodText(card), QStringLiteral("NIJE EVIDENTIRANO"));

    // The last two arguments are the company name and OIB to use when the driver has no group.
    // Driver 1 is linked to group 1, so the group's values win over both.
    const HubIdentity linked = LoadHubIdentity(db.module(), 1, QStringLiteral("Postavke d.o.o."), QStringLiteral("1"));
    EXPECT_EQ(linked.companyName, QStringLiteral("Čačić & Žužić <d.o.o.>"));
    EXPECT_EQ(linked.companyOib, QStringLiteral("98765432109"));
    // Driver 2 has no row in GRVOZACI, so the passed name is taken and the company does not count
    // as missing. With both arguments empty, as in the last check, it does.
    const HubIdentity unlinked =
        LoadHubIdentity(db.module(), 2, QStringLiteral("Postavke d.o.o."), QStringLiteral("7"));
    EXPECT_EQ(unlinked.companyName, QStringLiteral("Postavke d.o.o."));
    EXPECT_FALSE(unlinked.companyMissing());
    EXPECT_TRUE(LoadHubIdentity(db.module(), 2, QString(), QString()).companyMissing());
}

// Names the user reads come in Croatian order, not in the database's byte order (Š, Ž, Č, Đ after Z).
TEST_F(DriverHub, DriverListAndFleetCompaniesAreInCroatianOrder)
{
    // The new names are not inserted in their sorted order, and the companies are inserted in
    // exactly the reverse of it, so a list in order of insertion fails. Each new driver also gets
    // an entry, as the two fixture drivers have; the test therefore says nothing about drivers
    // without one.
    for (const char *sql : {
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (3,'Zec Ivo')",
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (4,'Čukić Ana')",
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (5,'Cvitan Marko')",
             "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (6,'Šarić Iva')",
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (13,3,0)",
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (14,4,0)",
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (15,5,0)",
             "INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP) VALUES (16,6,0)",
             "INSERT INTO VEVID (IDEV,TIP,FIRMA) VALUES (901,1,'Zagreb servis')",
             "INSERT INTO VEVID (IDEV,TIP,FIRMA) VALUES (902,1,'Šestan d.o.o.')",
             "INSERT INTO VEVID (IDEV,TIP,FIRMA) VALUES (903,1,'Čistoća')",
             "INSERT INTO VEVID (IDEV,TIP,FIRMA) VALUES (904,1,'Cesta')",
         })
        db.module().ExecSql(QString::fromUtf8(sql));
    // The names are collected in the order returned, without sorting them here, because the order
    // is what is being tested.
    QStringList names;
    for (const HubDriver &d : LoadHubDrivers(db.module(), false))
        names << d.name;
    // Č is a letter of its own after C, not a C with an accent. Cvitan therefore precedes Čukić,
    // although u comes before v; a comparison that ignored the accents would swap them. In the
    // same way Zec precedes Žakula, although a comes before e.
    EXPECT_EQ(names,
              QStringList({"Cvitan Marko", "Čukić Ana", "Đurđević Šime", "Šarić Iva", "Zec Ivo", "Žakula Ćiro"}));
    // The second argument selects the kind of record, here the rows with TIP 1. The same alphabet
    // applies: Cesta, then Čistoća, and Šestan before Zagreb.
    EXPECT_EQ(FleetCompanies(db.module(), 1), QStringList({"Cesta", "Čistoća", "Šestan d.o.o.", "Zagreb servis"}));
}

// One export is followed through its stages: the result, the bytes on disk, the parsed XML, the
// VIRKOGEN row, the sent mark and a repeated export. The stages depend on each other, since the
// row id for the mark comes from the listing and the repeat expects the first file to be there.
// March covers the card entry's day too, yet 18 March must not show up in the file: it holds the
// days of the manual entry.
TEST_F(DriverHub, VirkoFileBytesAndRow)
{
    // Backwards: exported as the same period forwards.
    const VirkoExportResult result =
        ExportVirko(db.module(), holder(), QDate(2024, 3, 31), QDate(2024, 3, 1), countries, folder(), clock);
    // Fatal, because everything below reads the file this call reports.
    ASSERT_TRUE(result.written) << result.message.toStdString();
    EXPECT_TRUE(result.message.isEmpty());
    // Made of the clock, the period in forward order and the driver's name. The name loses its
    // accents, and Đ and Š come out as small d and s.
    const QString name = QStringLiteral("DRAVEX_2024-04-01-102030_2024-03-01--2024-03-31_durdevic sime.xml");
    EXPECT_EQ(QFileInfo(result.filePath).fileName(), name);
    QFile file(result.filePath);
    // Opened without QIODevice::Text, which would turn CRLF into LF while reading and hide a wrong
    // line ending from the byte comparison.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QStringList lines{
        "<?xml version=\"1.4\" encoding=\"UTF-8\"?>",
        "<AnalogueTachographRecord>",
        "\t<filename>" + name + "</filename>",
        "\t<CompanyIdentification>",
        "\t\t<CompanyName>Čačić &amp; Žužić &lt;d.o.o.&gt;</CompanyName>",
        "\t\t<CompanyID>98765432109</CompanyID>",
        "\t</CompanyIdentification>",
        "\t<CompanySheets>",
        "\t\t<SheetRecords>",
        "\t\t\t<DriverSheetHolderIdentification>",
        "\t\t\t\t<sheetHolderID>12345678901</sheetHolderID>",
        "\t\t\t\t<sheetHolderName>",
        "\t\t\t\t\t<holderFirstNames>Šime</holderFirstNames>",
        "\t\t\t\t\t<holderSurname>Đurđević</holderSurname>",
        "\t\t\t\t</sheetHolderName>",
        "\t\t\t</DriverSheetHolderIdentification>",
        "\t\t\t<SheetVehiclesUsed>",
        "\t\t\t\t<SheetVehicleRecords>",
        "\t\t\t\t\t<SheetVehicleRecord>",
        "\t\t\t\t\t\t<vehicleFirstUse>2024-03-04</vehicleFirstUse>",
        "\t\t\t\t\t\t<vehicleLastUse>2024-03-04</vehicleLastUse>",
        "\t\t\t\t\t\t<vehicleUsePlaceStart>Čakovec</vehicleUsePlaceStart>",
        "\t\t\t\t\t\t<vehicleUsePlaceEnd>N/A</vehicleUsePlaceEnd>",
        "\t\t\t\t\t\t<vehicleOdometerBegin>1000</vehicleOdometerBegin>",
        "\t\t\t\t\t\t<vehicleOdometerEnd>1250</vehicleOdometerEnd>",
        "\t\t\t\t\t\t<vehicleTripDistance>249</vehicleTripDistance>",
        "\t\t\t\t\t\t<vehicleRegistration>",
        "\t\t\t\t\t\t\t<vehicleRegistrationNationCharCode>HR</vehicleRegistrationNationCharCode>",
        "\t\t\t\t\t\t\t<vehicleRegistrationNumber>ZG-123-ČŽ</vehicleRegistrationNumber>",
        "\t\t\t\t\t\t</vehicleRegistration>",
        "\t\t\t\t\t</SheetVehicleRecord>",
        "\t\t\t\t\t<SheetVehicleRecord>",
        "\t\t\t\t\t\t<vehicleFirstUse>2024-03-05</vehicleFirstUse>",
        "\t\t\t\t\t\t<vehicleLastUse>2024-03-05</vehicleLastUse>",
        "\t\t\t\t\t\t<vehicleUsePlaceStart>N/A</vehicleUsePlaceStart>",
        "\t\t\t\t\t\t<vehicleUsePlaceEnd>N/A</vehicleUsePlaceEnd>",
        "\t\t\t\t\t\t<vehicleOdometerBegin>1</vehicleOdometerBegin>",
        "\t\t\t\t\t\t<vehicleOdometerEnd>2</vehicleOdometerEnd>",
        "\t\t\t\t\t\t<vehicleTripDistance>1</vehicleTripDistance>",
        "\t\t\t\t\t\t<vehicleRegistration>",
        "\t\t\t\t\t\t\t<vehicleRegistrationNationCharCode>HR</vehicleRegistrationNationCharCode>",
        "\t\t\t\t\t\t\t<vehicleRegistrationNumber>REG?!</vehicleRegistrationNumber>",
        "\t\t\t\t\t\t</vehicleRegistration>",
        "\t\t\t\t\t</SheetVehicleRecord>",
        "\t\t\t\t\t<SheetVehicleRecord>",
        "\t\t\t\t\t\t<vehicleFirstUse>2024-03-07</vehicleFirstUse>",
        "\t\t\t\t\t\t<vehicleLastUse>2024-03-07</vehicleLastUse>",
        "\t\t\t\t\t\t<vehicleUsePlaceStart>N/A</vehicleUsePlaceStart>",
        "\t\t\t\t\t\t<vehicleUsePlaceEnd>N/A</vehicleUsePlaceEnd>",
        "\t\t\t\t\t\t<vehicleOdometerBegin>0</vehicleOdometerBegin>",
        "\t\t\t\t\t\t<vehicleOdometerEnd>0</vehicleOdometerEnd>",
        "\t\t\t\t\t\t<vehicleTripDistance>0</vehicleTripDistance>",
        "\t\t\t\t\t\t<vehicleRegistration>",
        "\t\t\t\t\t\t\t<vehicleRegistrationNationCharCode>\?\?\?</vehicleRegistrationNationCharCode>",
        "\t\t\t\t\t\t\t<vehicleRegistrationNumber>LJ-55</vehicleRegistrationNumber>",
        "\t\t\t\t\t\t</vehicleRegistration>",
        "\t\t\t\t\t</SheetVehicleRecord>",
        "\t\t\t\t</SheetVehicleRecords>",
        "\t\t\t</SheetVehiclesUsed>",
        "\t\t\t<SheetDriverActivity>",
        "\t\t\t\t<activityDailyRecords>",
        "\t\t\t\t\t<activityDailyRecord>",
        "\t\t\t\t\t\t<activityRecordDate>2024-03-04</activityRecordDate>",
        "\t\t\t\t\t\t<ActivityRecords>",
        "\t\t\t\t\t\t\t<ActivityRecord>",
        "\t\t\t\t\t\t\t\t<DrivingStatus>Single</DrivingStatus>",
        "\t\t\t\t\t\t\t\t<Activity>Driving</Activity>",
        "\t\t\t\t\t\t\t\t<TimeOfTheChange>07:00</TimeOfTheChange>",
        "\t\t\t\t\t\t\t</ActivityRecord>",
        "\t\t\t\t\t\t\t<ActivityRecord>",
        "\t\t\t\t\t\t\t\t<DrivingStatus>Crew</DrivingStatus>",
        "\t\t\t\t\t\t\t\t<Activity>Rest</Activity>",
        "\t\t\t\t\t\t\t\t<TimeOfTheChange>11:00</TimeOfTheChange>",
        "\t\t\t\t\t\t\t</ActivityRecord>",
        "\t\t\t\t\t\t</ActivityRecords>",
        "\t\t\t\t\t</activityDailyRecord>",
        "\t\t\t\t\t<activityDailyRecord>",
        "\t\t\t\t\t\t<activityRecordDate>2024-03-05</activityRecordDate>",
        "\t\t\t\t\t\t<ActivityRecords>",
        "\t\t\t\t\t\t\t<ActivityRecord>",
        "\t\t\t\t\t\t\t\t<DrivingStatus>Single</DrivingStatus>",
        "\t\t\t\t\t\t\t\t<Activity>ERR?</Activity>",
        "\t\t\t\t\t\t\t\t<TimeOfTheChange>06:30</TimeOfTheChange>",
        "\t\t\t\t\t\t\t</ActivityRecord>",
        "\t\t\t\t\t\t</ActivityRecords>",
        "\t\t\t\t\t</activityDailyRecord>",
        "\t\t\t\t</activityDailyRecords>",
        "\t\t\t</SheetDriverActivity>",
        "\t\t</SheetRecords>",
        "\t</CompanySheets>",
        "</AnalogueTachographRecord>",
    };
    // Each line ends in CRLF, the last one included. In the activities TAKT 3 is written as
    // Driving, 0 as Rest and 4 as ERR?, while SCP 6 gives Crew and 0 and 1 give Single. The 12:00
    // row of 4 March has O=1 and is left out. Only the start time is written, so 11:45 and 13:00
    // appear nowhere.
    EXPECT_EQ(bytes, (lines.join("\r\n") + "\r\n").toUtf8());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));

    // Read back by an XML parser: escaped values come back as they were.
    pugi::xml_document doc;
    // Fatal, since pugixml answers lookups in an empty document with empty nodes, and the checks
    // below would then fail without naming the cause.
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    const pugi::xml_node root = doc.child("AnalogueTachographRecord");
    EXPECT_EQ(QString::fromUtf8(root.child("CompanyIdentification").child("CompanyName").text().get()),
              QStringLiteral("Čačić & Žužić <d.o.o.>"));
    EXPECT_EQ(QString::fromUtf8(root.select_node("//holderSurname").node().text().get()), QStringLiteral("Đurđević"));
    // Two daily records against three vehicle records: 7 March has a vehicle but no activities, so
    // it gets no record of its own here.
    EXPECT_EQ(root.select_nodes("//activityDailyRecord").size(), 2u);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{name}); // no temporary file left behind

    // The columns are joined by "|" and split again below, so the indexes follow the SELECT: 0 is
    // IDVOZAC, 4 is FN and 5 is POSLANO.
    QStringList row;
    db.module().QueryList(QStringLiteral("SELECT IDVOZAC,CAST(DOD AS DATE),CAST(DDO AS DATE),TIP,FN,POSLANO,"
                                         "coalesce(PDV,'2000-01-01'),MINAKT,MAXAKT FROM VIRKOGEN"),
                          QStringLiteral("|"), row);
    ASSERT_EQ(row.size(), 1);
    const QStringList f = row.first().split('|');
    EXPECT_EQ(f.at(0), "1");
    EXPECT_EQ(f.at(4), name);
    // A new file starts as not sent.
    EXPECT_EQ(f.at(5), "0");
    const QList<VirkoFile> listed = LoadVirkoFiles(db.module(), 1);
    ASSERT_EQ(listed.size(), 1);
    // The export was asked for 31 March to 1 March; the row holds the dates in forward order, like
    // the file name.
    EXPECT_EQ(listed.first().from, QDate(2024, 3, 1));
    EXPECT_EQ(listed.first().to, QDate(2024, 3, 31));
    EXPECT_FALSE(listed.first().sentAt.isValid());
    EXPECT_EQ(VirkoPeriodText(listed.first()), QStringLiteral("01.03.2024. - 31.03.2024."));
    // The two times are starts of activities that went into the file. The last is 06:30 on 5
    // March, not its end at 08:00, and the card activity of 18 March does not count.
    EXPECT_EQ(VirkoPeriodHint(listed.first()), QStringLiteral("Prva evidentirana aktivnost: 04.03.2024. 07:00\r\n"
                                                              "Zadnja evidentirana aktivnost: 05.03.2024. 06:30"));

    MarkVirkoSent(db.module(), listed.first().id, false);
    // Loaded again, because the list read earlier still holds the values from before the mark.
    const VirkoFile sent = LoadVirkoFiles(db.module(), 1).first();
    EXPECT_TRUE(sent.sent);
    EXPECT_TRUE(sent.sentAt.isValid());

    // The same second again: the file is replaced and gets its own row.
    ASSERT_TRUE(
        ExportVirko(db.module(), holder(), QDate(2024, 3, 1), QDate(2024, 3, 31), countries, folder(), clock).written);
    // Both exports have the same clock, period and driver, hence the same file name: two rows
    // refer to one file.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 1);
}

// Three failures in the order in which an export can meet them: nothing to export, no file, no
// row. They share one folder path and one database, so each step has to clear away its obstacle
// before the next begins.
TEST_F(DriverHub, FailuresLeaveNeitherRowNorFile)
{
    // No activity in the period.
    VirkoExportResult result =
        ExportVirko(db.module(), holder(), QDate(2024, 1, 1), QDate(2024, 1, 31), countries, folder(), clock);
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.message.contains(QStringLiteral("nema aktivnosti")));
    // An empty period is refused before the disk is touched; not even the folder is created.
    EXPECT_FALSE(QDir(folder()).exists());

    // The file cannot be written: a plain file stands where the folder should be.
    {
        // Opening for writing creates the plain file. The inner block closes it again, so that it
        // merely stands in the way and can be removed afterwards.
        QFile blocker(folder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    result = ExportVirko(db.module(), holder(), QDate(2024, 3, 1), QDate(2024, 3, 31), countries, folder(), clock);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.message.isEmpty());
    // A failed write must not leave a row that points to a file which does not exist.
    EXPECT_EQ(rows(), 0);
    // Fatal, because with the plain file still in place the next export would fail for this reason
    // and not for the row.
    ASSERT_TRUE(QFile::remove(folder()));

    // The row cannot be inserted: no file either.
    {
        // The failure is tied to this block, so the row count below runs after the guard is gone.
        InjectedFailure guard(db.module(), QStringLiteral("VIRKOGEN"));
        result = ExportVirko(db.module(), holder(), QDate(2024, 3, 1), QDate(2024, 3, 31), countries, folder(), clock);
    }
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(rows(), 0);
    // The list is also empty when the folder does not exist, so the check allows both: a folder
    // created and left empty, or none.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

TEST(VirkoPeriod, Proposals)
{
    // Passed in as a parameter, so the proposals do not depend on the day the test is run.
    const QDate today(2024, 5, 20);
    // An empty QDate stands for "none": no analog days or no earlier export.
    struct Case {
        QDate firstAnalog, lastAnalog, lastExported, from, to;
    } cases[] = {
        // Nothing at all: 9 June 2020 to today.
        {{}, {}, {}, {2020, 6, 9}, today},
        // Analog days only: from the first to the last.
        {{2024, 1, 3}, {2024, 2, 10}, {}, {2024, 1, 3}, {2024, 2, 10}},
        // Exported part of them: the day after the export.
        {{2024, 1, 3}, {2024, 2, 10}, {2024, 1, 31}, {2024, 2, 1}, {2024, 2, 10}},
        // Exported all of them: to today.
        {{2024, 1, 3}, {2024, 2, 10}, {2024, 2, 10}, {2024, 2, 11}, today},
        // Before the first allowed day.
        {{2019, 1, 3}, {2019, 2, 10}, {}, {2020, 6, 9}, {2019, 2, 10}},
    };
    for (const Case &c : cases) {
        // The start is the day after the last export, or the first analog day when there was none.
        // The end is the last analog day unless the start has passed it. Exported to 31 January
        // gives 1 to 10 February; exported to 10 February gives a start of 11 February, beyond the
        // last analog day, so the end becomes today. The limit of 9 June 2020 moves the start
        // alone.
        const VirkoPeriod p = ProposeVirkoPeriod(c.firstAnalog, c.lastAnalog, c.lastExported, today);
        EXPECT_EQ(p.from, c.from) << c.firstAnalog.toString().toStdString();
        EXPECT_EQ(p.to, c.to) << c.firstAnalog.toString().toStdString();
    }
}

TEST(VirkoFile, NameAndValues)
{
    // The time is padded to two digits, 9:05:07 giving 090507. Outer spaces are dropped, and both
    // kinds of slash become underscores, since they would otherwise split the name into folders.
    // Plain capitals stay as they are.
    EXPECT_EQ(VirkoFileName(QDateTime(QDate(2024, 4, 1), QTime(9, 5, 7)), QDate(2024, 3, 1), QDate(2024, 3, 2),
                            QStringLiteral(" Kovač/Horvat\\Ana ")),
              QStringLiteral("DRAVEX_2024-04-01-090507_2024-03-01--2024-03-02_Kovac_Horvat_Ana.xml"));
    // Of the codes tried here, 6 means a crew and the others a single driver.
    EXPECT_EQ(VirkoDrivingStatus(6), QStringLiteral("Crew"));
    EXPECT_EQ(VirkoDrivingStatus(1), QStringLiteral("Single"));
    EXPECT_EQ(VirkoDrivingStatus(9), QStringLiteral("Single")); // entered by hand on the tachograph
    // A code without a name still yields a text, so the export writes the record instead of
    // dropping it.
    EXPECT_EQ(VirkoActivityName(4), QStringLiteral("ERR?"));
}

} // namespace
