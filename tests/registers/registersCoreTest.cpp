// Drivers, vehicles and companies in a real database: saves with what they store and what a failure leaves, the
// list filters over a small fixture, and the links of companies.
#include "platform/fb/fbQuery.h"
#include "registers/core/companyRegister.h"
#include "registers/core/driverRegister.h"
#include "registers/core/vehicleRegister.h"
#include "shell/core/changeNotifier.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

using namespace registers;

namespace {

// GoogleTest builds a new fixture object for each test, so the rows one test stores are not there
// for the next, and the exact counts and MAX(id) lookups below can rely on that.
class Registers : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test goes on to use a
    // module whose database did not open.
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString(); }

    TDataModule1 &data() { return db.module(); }
    int count(const QString &sql) { return data().QueryInt(sql); }
    // Gives the first row only, its fields joined by "|". value(0) yields an empty string when no
    // row matches, so a lost row shows up as a mismatch instead of a crash. A NULL also reads as
    // an empty piece: two NULL columns come out as "|".
    QString text(const QString &sql)
    {
        QStringList rows;
        data().QueryList(sql, QStringLiteral("|"), rows);
        return rows.value(0);
    }
    // The names a list query gives, in order.
    QStringList names(const QString &sql, const char *column)
    {
        fb::Query q(data().DB, data().Read);
        q.setSql(sql);
        q.open();
        QStringList out;
        for (int row = 0; row < q.recordCount(); ++row)
            out << q.field(row, q.columnIndex(QString::fromLatin1(column))).asString();
        return out;
    }

    // Declared before db, so it is constructed first and destroyed last: the prompts object exists
    // for as long as the database does, including while it opens and closes. Keep this order.
    ScriptedPrompts prompts;
    TempDatabase db;
};

// A valid record that a test bends where it needs to. The name is split at the first space: what
// precedes it becomes the surname and all the rest the given names, so callers must write the
// surname first.
DriverRecord driver(const QString &name)
{
    DriverRecord r;
    r.name = name;
    r.givenNames = name.section(QLatin1Char(' '), 1);
    r.surname = name.section(QLatin1Char(' '), 0, 0);
    r.jobTitle = QStringLiteral("Vozač");
    r.employment = 0;
    r.employedFrom = QDate(2020, 3, 1);
    r.birthDate = QDate(1980, 5, 17);
    return r;
}

TEST_F(Registers, DriverSavesStoreEveryFieldAndAFailureLeavesNothing)
{
    int notices = 0;
    // The lambda writes to a local counter and has no context object, so the connection must be
    // cut before the counter goes out of scope; the last line of the test does that.
    const QMetaObject::Connection listening =
        QObject::connect(&changes(), &ChangeNotifier::driversChanged, [&notices] { ++notices; });
    DriverRecord r = driver(QStringLiteral("Šimić Đuro"));
    // Not a whole number on purpose: the column is expected to hold 0 for it, and loading turns
    // that 0 back into an empty text.
    r.registryNumber = QStringLiteral("12a");
    r.card = QStringLiteral("HR12345678901234");
    r.active = false;
    r.type = 3;
    // An id of -1 asks for a new row; the id given to it comes back in the result, and every later
    // check needs it, hence the ASSERT that follows.
    const SaveResult added = SaveDriver(data(), -1, r);
    ASSERT_TRUE(added.ok) << added.message.toStdString();
    const QString where = QStringLiteral(" FROM DJELATNICI WHERE IDDJ=%1").arg(added.id);
    // In column order: the dates come out of this query as day numbers, and 43891 is 1 March 2020
    // counted in days from 30 December 1899. The last 0 is the signer mark, which the record left
    // unset.
    EXPECT_EQ(text("SELECT IMEPREZIME,VIME,VPRE,MBR,KARTICA,AKTIVNOALL,TIP,ZAP,ZAPOD,POT" + where),
              QStringLiteral("Šimić Đuro|Đuro|Šimić|0|HR12345678901234|0|3|0|43891|0"));

    DriverRecord loaded;
    ASSERT_TRUE(LoadDriver(data(), added.id, loaded));
    r.registryNumber = QString(); // MBR 0 shows empty
    // Comparing whole records also reaches values the SELECT above does not name, such as the job
    // title and the birth date.
    EXPECT_EQ(loaded, r);

    r.contact = QStringLiteral("091 555 123");
    r.jobTitle = QStringLiteral("Voditelj");
    ASSERT_TRUE(SaveDriver(data(), added.id, r).ok);
    EXPECT_EQ(text("SELECT KONTAKT,RADNOMJESTO" + where), QStringLiteral("091 555 123|Voditelj"));

    // One case goes through the insert and the other through the update, because a failure has to
    // leave the table as it was in both.
    struct Failing {
        const char *what;
        int id;
        std::function<void(DriverRecord &)> change;
    };
    const Failing cases[] = {
        {"new, given names over their column", -1,
         [](DriverRecord &d) { d.givenNames = QString(65, QLatin1Char('x')); }},
        {"edit, given names over their column", added.id,
         [](DriverRecord &d) { d.givenNames = QString(65, QLatin1Char('x')); }},
    };
    for (const Failing &c : cases) {
        // The contact is changed together with the value that does not fit. Had an edit been
        // written in part, the row would show the new contact instead of the old one.
        DriverRecord bad = r;
        bad.contact = QStringLiteral("promijenjeno");
        c.change(bad);
        const SaveResult failed = SaveDriver(data(), c.id, bad);
        EXPECT_FALSE(failed.ok) << c.what;
        EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Spremanje nije uspjelo"))) << c.what;
        EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 1) << c.what;
        EXPECT_EQ(text("SELECT KONTAKT" + where), QStringLiteral("091 555 123")) << c.what;
        // A transaction left open after the failure would still be running when the next save
        // begins, so the failed save must have ended its own.
        EXPECT_FALSE(data().IBTransaction1.inTransaction()) << c.what;
    }
    {
        // The record itself is valid, so the save can fail only through the injected failure. The
        // braces end that failure before the rows are counted.
        InjectedFailure refuse(data(), QStringLiteral("DJELATNICI"));
        EXPECT_FALSE(SaveDriver(data(), -1, driver(QStringLiteral("Novi Ivan"))).ok);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 1);
    // One insert and one edit were stored, which makes 2. The two failing cases and the injected
    // failure add nothing.
    EXPECT_EQ(notices, 2) << "each stored save says so once; failures say nothing";
    QObject::disconnect(listening);
}

// "Potpisuje potvrde" is read as stored whatever the job title: saving other changes never makes a signer.
TEST_F(Registers, LoadingADriverReadsNullAsActiveAndTheSignerMarkAsStored)
{
    // Written with plain SQL because a save would not leave the activity flag NULL, as the end of
    // this test shows. Columns left out here, such as ZAP, are NULL too, which is why the
    // employment reads as -1.
    data().ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,RADNOMJESTO,VOZAC,AKTIVNOALL,POT) VALUES "
                                  "(7,'Kovač Ana','referentica',0,NULL,0)"));
    DriverRecord r;
    ASSERT_TRUE(LoadDriver(data(), 7, r));
    EXPECT_TRUE(r.active);
    EXPECT_FALSE(r.signsAttestations);
    EXPECT_EQ(r.employment, -1);
    ASSERT_TRUE(SaveDriver(data(), 7, r).ok);
    // Saving settles the activity: the NULL that was read as active is now stored as 1. The signer
    // mark stays 0 although the job title is not a driver's.
    EXPECT_EQ(text("SELECT AKTIVNOALL,POT FROM DJELATNICI WHERE IDDJ=7"), QStringLiteral("1|0"));
    EXPECT_FALSE(LoadDriver(data(), 99, r));
}

TEST(DriverRules, JobTitlesThatMakeADriver)
{
    // The title is compared whole, after trimming, in either case and with or without the accent
    // on the c. A second word is enough to miss, so "vozač kamiona" makes no driver.
    const std::pair<const char *, bool> cases[] = {
        {"vozač", true},          {"  VOZAC ", true},  {"vozačica", true}, {"VoZaČiCa", true},
        {"vozač kamiona", false}, {"voditelj", false}, {"", false},
    };
    for (const auto &[title, driver] : cases)
        EXPECT_EQ(JobTitleMakesDriver(QString::fromUtf8(title)), driver) << title;
    // The signer rule is not an exact match: a title that only ends in "vozač" already loses the
    // mark, while one without that word gets it.
    EXPECT_FALSE(JobTitleSignsAttestations(QStringLiteral("glavni vozač")));
    EXPECT_TRUE(JobTitleSignsAttestations(QStringLiteral("skladištar")));
}

TEST_F(Registers, DriverListFilters)
{
    // The statement is pinned to the letter, line breaks included, so a change in its layout fails
    // here even if it selects the same rows.
    EXPECT_EQ(DriverListSql(DriverFilter::Everyone, true),
              QStringLiteral(
                  "SELECT * FROM DJELATNICI\nWHERE\n((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))\nORDER BY IMEPREZIME"));
    EXPECT_EQ(DriverListSql(DriverFilter::DriversOnly, true),
              QStringLiteral("SELECT * FROM DJELATNICI\nWHERE\n (VOZAC<>0 AND NOT VOZAC IS NULL)\nAND\n"
                             "((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))\nORDER BY IMEPREZIME"));

    // The two flags are combined with NULL in each of them. The first letter of a name stands for
    // its row, so a result can be written as a short string that shows both which rows came and in
    // what order.
    for (const char *row : {"1,'A vozač aktivan',1,1", "2,'B vozač neaktivan',1,0", "3,'C vozač bez oznake',1,NULL",
                            "4,'D referent',0,1", "5,'E referent neaktivan',NULL,0"})
        data().ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,AKTIVNOALL) VALUES (%1)")
                           .arg(QString::fromUtf8(row)));
    struct Case {
        DriverFilter filter;
        bool onlyActive;
        const char *expected;
    };
    // Drivers only with active only gives "AC": A is marked active, C has no mark and counts as
    // active, B is marked 0 and drops out. E has a NULL driver flag and belongs to the
    // non-drivers. The last two filters bring their own activity condition, so they leave out B
    // and E even with onlyActive false.
    const Case cases[] = {
        {DriverFilter::DriversOnly, false, "ABC"},  {DriverFilter::DriversOnly, true, "AC"},
        {DriverFilter::Everyone, false, "ABCDE"},   {DriverFilter::Everyone, true, "ACD"},
        {DriverFilter::NonDrivers, false, "DE"},    {DriverFilter::ActiveEmployees, false, "ACD"},
        {DriverFilter::ActiveDrivers, false, "AC"},
    };
    for (const Case &c : cases) {
        QString initials;
        for (const QString &name : names(DriverListSql(c.filter, c.onlyActive), "IMEPREZIME"))
            initials += name.left(1);
        EXPECT_EQ(initials, QString::fromLatin1(c.expected)) << int(c.filter) << " " << c.onlyActive;
    }
}

VehicleRecord vehicle(const QString &make, const QString &registration)
{
    VehicleRecord r;
    r.make = make;
    r.registration = registration;
    r.kind = 0;
    return r;
}

TEST_F(Registers, VehicleSavesNumbersCountryAndUnchangedEdits)
{
    // Each text takes a different path: a mass with a thousands dot and a decimal comma, a payload
    // with a unit, no seat count, a word for a year and a plain year.
    VehicleRecord r = vehicle(QStringLiteral("Scania R450"), QStringLiteral("ZG-1234-AB"));
    r.mass = QStringLiteral("12.500,75");
    r.payload = QStringLiteral("12t");
    r.seats = QString();
    r.productionYear = QStringLiteral("dvije");
    r.registrationYear = QStringLiteral("2019");
    r.countryId = 1;
    const SaveResult added = SaveVehicle(data(), -1, r);
    ASSERT_TRUE(added.ok) << added.message.toStdString();
    const QString where = QStringLiteral(" FROM VOZILO WHERE IDVOZ=%1").arg(added.id);
    // "12.500,75" is stored as 12500.75, the unreadable "12t" as 0, the empty seat count as NULL
    // and the unreadable production year as 2007.
    EXPECT_EQ(text("SELECT MASA,NOSIVOST,BRSJED,GODPRO,GODPREG,DRZAVA,AKTIVNOALL,VRSTA" + where),
              QStringLiteral("12500,75|0||2007|2019|1|1|0"))
        << "an empty seat count is stored as none";

    // An imported vehicle: no kind, no activity flag.
    data().ExecSql(QStringLiteral("UPDATE VOZILO SET VRSTA=NULL,AKTIVNOALL=NULL WHERE IDVOZ=%1").arg(added.id));
    VehicleRecord shown;
    ASSERT_TRUE(LoadVehicle(data(), added.id, shown));
    EXPECT_EQ(shown.kind, -1);
    EXPECT_TRUE(shown.active);
    EXPECT_EQ(shown.mass, QStringLiteral("12.500,75"));

    // The last argument is the record as it was loaded. When nothing differs from it the save
    // succeeds without writing, so the NULL kind and NULL activity of the imported row stay NULL.
    const SaveResult unchanged = SaveVehicle(data(), added.id, shown, &shown);
    EXPECT_TRUE(unchanged.ok);
    EXPECT_FALSE(unchanged.written);
    EXPECT_EQ(text("SELECT AKTIVNOALL,VRSTA" + where), QStringLiteral("|"));

    // One changed field is enough for the whole record to be written: the country -1 becomes NULL,
    // the activity shown for NULL becomes 1, and the kind shown for NULL is stored as -1. The mass
    // survives the trip through its displayed text.
    VehicleRecord changed = shown;
    changed.countryId = -1;
    EXPECT_TRUE(SaveVehicle(data(), added.id, changed, &shown).written);
    EXPECT_EQ(text("SELECT DRZAVA,AKTIVNOALL,VRSTA,MASA" + where), QStringLiteral("|1|-1|12500,75"));

    // The country was already saved, so this record differs from the stored row only in a
    // registration too long for its column. The old registration has to remain.
    VehicleRecord tooLong = changed;
    tooLong.registration = QString(45, QLatin1Char('Z'));
    const SaveResult failed = SaveVehicle(data(), added.id, tooLong, &shown);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_EQ(text("SELECT OZNAKA" + where), QStringLiteral("ZG-1234-AB"));
    {
        InjectedFailure refuse(data(), QStringLiteral("VOZILO"));
        EXPECT_FALSE(SaveVehicle(data(), -1, vehicle(QStringLiteral("MAN"), QStringLiteral("RI-1-A"))).ok);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM VOZILO"), 1);
}

TEST_F(Registers, VehicleListFiltersAndCounts)
{
    // Row 0 is there to be left out: no list below expects its N. The other rows pair a kind or
    // none with an activity of 1, 0 or NULL.
    for (const char *row : {"0,'Nula',NULL,1", "1,'A kamion',0,1", "2,'B kamion star',0,0", "3,'C tegljač',8,NULL",
                            "4,'D uvezeno',NULL,NULL"})
        data().ExecSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,VRSTA,AKTIVNOALL) VALUES (%1)")
                           .arg(QString::fromUtf8(row)));
    data().ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDVOZILO) VALUES (1,3)"));
    // The last filter item means all kinds, so its position is one less than the size. The items
    // before it are used by the kind they select: 0 finds A and B, 8 finds C, and D, which has no
    // kind, appears only under all.
    const int all = int(VehicleFilterItems().size()) - 1;
    struct Case {
        int item;
        bool onlyActive;
        const char *expected;
    };
    const Case cases[] = {{all, false, "ABCD"}, {all, true, "ACD"}, {0, false, "AB"},
                          {0, true, "A"},       {8, false, "C"},    {13, false, ""}};
    for (const Case &c : cases) {
        QString initials;
        for (const QString &name : names(VehicleListSql(c.item, c.onlyActive, false), "MARKAITIP"))
            initials += name.left(1);
        EXPECT_EQ(initials, QString::fromLatin1(c.expected)) << c.item << " " << c.onlyActive;
    }
    // The third argument adds a usage count to each row. Vehicle 3 is the only one of kind 8 and
    // has one DUNOS row, so the list is a single "1".
    EXPECT_EQ(names(VehicleListSql(8, false, true), "CNT1"), QStringList{QStringLiteral("1")});
    const VehicleCounts counts = CountVehicles(data());
    // Unlike the lists, the counts include row 0: five rows in all, and four active because the
    // two NULL marks count as active and only B is marked 0.
    EXPECT_EQ(counts.registered, 5);
    EXPECT_EQ(counts.active, 4);
    EXPECT_EQ(VehicleKindName(8), QStringLiteral("Tegljač"));
    EXPECT_EQ(VehicleKindName(55), QString());
}

CompanyRecord company(const QString &name)
{
    CompanyRecord r;
    r.name = name;
    return r;
}

TEST_F(Registers, CompaniesLinksAndDeletes)
{
    int notices = 0;
    const QMetaObject::Connection listening =
        QObject::connect(&changes(), &ChangeNotifier::companiesChanged, [&notices] { ++notices; });
    CompanyRecord c;
    c.name = QStringLiteral("Prijevoz Žužić d.o.o.");
    c.code = QStringLiteral("PZ");
    c.card = QStringLiteral("HRC0001");
    // The registry number is kept as a number, so the leading zero is gone after loading; the
    // expected record is corrected below before the comparison.
    c.registryNumber = QStringLiteral("0123");
    c.type = 3;
    const SaveResult saved = SaveCompany(data(), -1, c);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    CompanyRecord loaded;
    ASSERT_TRUE(LoadCompany(data(), saved.id, loaded));
    c.registryNumber = QStringLiteral("123");
    EXPECT_EQ(loaded, c);
    CompanyRecord bad = c;
    // Fifteen digits do not fit the postcode column. The notice count after this save must still
    // be the 1 from the first.
    bad.postcode = QString(15, QLatin1Char('1'));
    const SaveResult failed = SaveCompany(data(), saved.id, bad);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.message.startsWith(QStringLiteral("Greska u izvodenju!")));
    EXPECT_EQ(notices, 1) << "a failed save tells no one";

    const int other = SaveCompany(data(), -1, company(QStringLiteral("Drugi"))).id;
    ASSERT_TRUE(SaveDriver(data(), -1, driver(QStringLiteral("Horvat Ivo"))).ok);
    ASSERT_TRUE(SaveVehicle(data(), -1, vehicle(QStringLiteral("MAN"), QStringLiteral("ZG-1-A"))).ok);
    // There is just one driver and one vehicle at this point, so the highest id is the id of the
    // row just saved.
    const int driverId = count("SELECT MAX(IDDJ) FROM DJELATNICI");
    const int vehicleId = count("SELECT MAX(IDVOZ) FROM VOZILO");
    EXPECT_TRUE(Link(data(), LinkKind::Drivers, saved.id, driverId));
    EXPECT_FALSE(Link(data(), LinkKind::Drivers, saved.id, driverId)) << "a pair is stored once";
    EXPECT_TRUE(Link(data(), LinkKind::Vehicles, saved.id, vehicleId));
    EXPECT_TRUE(Link(data(), LinkKind::Drivers, other, driverId));
    // The first and the second company make 2 and the three new links make 5. The refused
    // duplicate adds nothing, and neither do the driver and vehicle saves.
    EXPECT_EQ(notices, 5) << "the second company and three new links";
    // An item is the shown name, the company id and the linked id, joined by "||". Drivers are
    // shown by name and vehicles by registration.
    EXPECT_EQ(LinkItems(data(), LinkKind::Drivers, saved.id),
              QStringList{QStringLiteral("Horvat Ivo||%1||%2").arg(saved.id).arg(driverId)});
    EXPECT_EQ(LinkItems(data(), LinkKind::Vehicles, saved.id),
              QStringList{QStringLiteral("ZG-1-A||%1||%2").arg(saved.id).arg(vehicleId)});
    // Companies come sorted by name, so the second company stored takes position 0 and the first
    // one is at 1. value() gives an empty text if the list is too short.
    EXPECT_EQ(CompanyItems(data()).value(1), QStringLiteral("Prijevoz Žužić d.o.o.||PZ||%1").arg(saved.id));

    // Both drivers' links point to the same driver and differ only in the company, so the one left
    // afterwards shows that the deletion went by company id.
    DeleteCompany(data(), saved.id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GRUPE WHERE IDGR=%1").arg(saved.id)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GRVOZILO"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GRVOZACI"), 1) << "the other company keeps its link";

    Unlink(data(), LinkKind::Drivers, other, driverId);
    EXPECT_TRUE(LinkItems(data(), LinkKind::Drivers, other).isEmpty());
    // The deletion and the unlinking each report once, which takes the 5 from before to 7.
    EXPECT_EQ(notices, 7);
    QObject::disconnect(listening);
}

TEST_F(Registers, DeletingADriverOrVehicleTakesItsLinksAndLeavesItsRecords)
{
    ASSERT_TRUE(SaveDriver(data(), -1, driver(QStringLiteral("Horvat Ivo"))).ok);
    ASSERT_TRUE(SaveVehicle(data(), -1, vehicle(QStringLiteral("MAN"), QStringLiteral("ZG-1-A"))).ok);
    const int driverId = count("SELECT MAX(IDDJ) FROM DJELATNICI");
    const int vehicleId = count("SELECT MAX(IDVOZ) FROM VOZILO");
    const int companyId = SaveCompany(data(), -1, company(QStringLiteral("Tvrtka"))).id;
    Link(data(), LinkKind::Drivers, companyId, driverId);
    Link(data(), LinkKind::Vehicles, companyId, vehicleId);
    // An activity row that refers to the vehicle. It is a record and not a link, so it must
    // outlive the vehicle it names.
    data().ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDVOZILO) VALUES (1,%1)").arg(vehicleId));

    DeleteDriver(data(), driverId);
    DeleteVehicle(data(), vehicleId);
    // Counts cannot be negative, so a sum of 0 proves that both tables are empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI") + count("SELECT COUNT(*) FROM VOZILO"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GRVOZACI") + count("SELECT COUNT(*) FROM GRVOZILO"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), 1);
}

} // namespace
