// The global search and the download-control overview on a real database: every source table, NULL columns,
// Croatian letters, the order and the summary line; due dates around a fixed today with the filters and totals.
#include "shell/core/downloadControl.h"
#include "shell/core/globalSearch.h"
#include "shell/core/sessionLists.h"
#include "shell/core/settingsModel.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Both suites run on this fixture, each under its own alias. googletest builds a new one for each
// test, so each test has its own TempDatabase object and the same ids can be inserted again.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString(); }
    void exec(std::initializer_list<const char *> statements)
    {
        for (const char *sql : statements)
            db.module().ExecSql(QString::fromUtf8(sql));
    }
    ScriptedPrompts prompts;
    TempDatabase db;
};

using Search = Fixture;

// Keeps the order of the hits, so comparing the list checks the sorting as well as the selection.
QStringList titles(const search::Result &r)
{
    QStringList out;
    for (const search::Hit &h : r.hits)
        out << h.title;
    return out;
}

TEST_F(Search, EverySourceAndItsSummary)
{
    // Driver 2 has no address or OIB and vehicle 7 no chassis or garage number. In SQL, joining a
    // NULL to a text gives NULL, so a search that joined columns without handling it would lose
    // these rows. The OIBs of driver 1 and company 5 share the digits 111222.
    exec({"INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,ADRESA,OIB,AKTIVNOALL) VALUES (1,'Horvat Ivan','Ilica 1',"
          "'11122233344',1)",
          "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,KARTICA) VALUES (2,'Čović Ana','HRC77')",
          "INSERT INTO GRUPE (IDGR,NAZIV,ADRESA,OIB) VALUES (5,'Horvat prijevoz','Vukovarska 2','11122299999')",
          "INSERT INTO VOZILO (IDVOZ,VRSTA,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (7,0,'MAN TGX','ZG-123-CZ',1)",
          "INSERT INTO VOZILO (IDVOZ,VRSTA,MARKAITIP,OZNAKA,BRSASIJE,GARBR) VALUES (8,1000,'Horvat kombi','ST-1',"
          "'WDB1','G8')"});
    // The summary names just the sources that had hits, in the order drivers, vehicles, companies,
    // whatever the order of the hits. With no hit the part in brackets is left out.
    struct Case {
        const char *text;
        QStringList titles;
        const char *summary;
    } cases[] = {
        // Part of an OIB finds the driver and the company alike.
        {"111222", {"Horvat Ivan", "Horvat prijevoz"}, "Pronađeno: 2 stavki (1 vozača, 1 tvrtki)"},
        // A vehicle without chassis and garage numbers is found; typed with Croatian letters or in lower case too.
        {"MAN", {"ZG-123-CZ"}, "Pronađeno: 1 stavki (1 vozila)"},
        {"ZG-123-ČŽ", {"ZG-123-CZ"}, "Pronađeno: 1 stavki (1 vozila)"},
        {"zg-123-cz", {"ZG-123-CZ"}, "Pronađeno: 1 stavki (1 vozila)"},
        {"hrc7", {"Čović Ana"}, "Pronađeno: 1 stavki (1 vozača)"},
        // Rows sort by their whole text: the driver, the company and the vehicle interleave by title.
        {" horvat ", {"Horvat Ivan", "Horvat prijevoz", "ST-1"}, "Pronađeno: 3 stavki (1 vozača, 1 vozila, 1 tvrtki)"},
        {"nema toga", {}, "Pronađeno: 0 stavki"},
    };
    for (const Case &c : cases) {
        // The blanks around " horvat " must not count. The word is in two titles and, for vehicle
        // 8, in MARKAITIP, so that hit shows under its plate, ST-1.
        const search::Result r = search::Find(db.module(), QString::fromUtf8(c.text));
        EXPECT_EQ(titles(r), c.titles) << c.text;
        EXPECT_EQ(r.summary(), QString::fromUtf8(c.summary)) << c.text;
    }
    const search::Result company = search::Find(db.module(), QStringLiteral("Vukovarska"));
    ASSERT_EQ(company.hits.size(), 1);
    EXPECT_EQ(company.hits.first().source, search::Source::Company);
    EXPECT_EQ(company.hits.first().subtitle, QStringLiteral("Vukovarska 2|11122299999"));
    EXPECT_EQ(company.hits.first().id, 5);
    // A vehicle of kind 1000 is still a vehicle.
    const search::Result other = search::Find(db.module(), QStringLiteral("WDB1"));
    ASSERT_EQ(other.hits.size(), 1);
    EXPECT_EQ(other.hits.first().source, search::Source::Vehicle);
    EXPECT_EQ(other.hits.first().kind, 1000);
    EXPECT_EQ(other.hits.first().active, 0);
}

TEST_F(Search, CaseAndCroatianLettersDoNotMatter)
{
    // One surname is stored with Đ and one with Dj, so the cases go both ways: djurdjevic and
    // durdevic find Đurđević, and đukić finds Djukić.
    exec({"INSERT INTO GRUPE (IDGR,NAZIV,ADRESA,OIB) VALUES (1,'Prijevoz Šimić','Zagrebačka 1','55566677788')",
          "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (2,'Đurđević Željko')",
          "INSERT INTO DJELATNICI (IDDJ,IMEPREZIME) VALUES (3,'Djukić Ante')",
          "INSERT INTO VOZILO (IDVOZ,VRSTA,MARKAITIP,OZNAKA) VALUES (4,0,'Iveco','ZG-1234-ČŠ')"});
    // For plates, blanks and hyphens do not count either: "ZG1234" and "zg 1234 čš" both reach
    // ZG-1234-ČŠ. The whole typed text must still be there, so "šimići", one letter longer than
    // the name, finds nothing.
    struct Case {
        const char *text;
        QStringList titles;
    } cases[] = {
        {"Šimić", {"Prijevoz Šimić"}},
        {"šimić", {"Prijevoz Šimić"}},
        {"simic", {"Prijevoz Šimić"}},
        {"SIMIC", {"Prijevoz Šimić"}},
        {"zagrebacka", {"Prijevoz Šimić"}},
        {"đurđević", {"Đurđević Željko"}},
        {"djurdjevic", {"Đurđević Željko"}},
        {"durdevic zeljko", {"Đurđević Željko"}},
        {"đukić", {"Djukić Ante"}},
        {"zg-1234-cs", {"ZG-1234-ČŠ"}},
        {"zg 1234 čš", {"ZG-1234-ČŠ"}},
        {"ZG1234", {"ZG-1234-ČŠ"}},
        {"šimići", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(titles(search::Find(db.module(), QString::fromUtf8(c.text))), c.titles) << c.text;
    // The plate as stored, the company's OIB without a raw "|".
    const search::Result vehicle = search::Find(db.module(), QStringLiteral("iveco"));
    ASSERT_EQ(vehicle.hits.size(), 1);
    EXPECT_EQ(vehicle.hits.first().title, QString::fromUtf8("ZG-1234-ČŠ"));
    const search::Result company = search::Find(db.module(), QStringLiteral("55566"));
    ASSERT_EQ(company.hits.size(), 1);
    EXPECT_EQ(search::ShownSubtitle(company.hits.first()), QString::fromUtf8("Zagrebačka 1, OIB 55566677788"));
    // A copy of the real hit, with one half of the subtitle emptied at a time. An empty address
    // leaves no comma in front, and an empty OIB leaves neither the comma nor the label.
    search::Hit bare = company.hits.first();
    bare.subtitle = QStringLiteral("|123");
    EXPECT_EQ(search::ShownSubtitle(bare), QStringLiteral("OIB 123"));
    bare.subtitle = QStringLiteral("Ilica 3|");
    EXPECT_EQ(search::ShownSubtitle(bare), QStringLiteral("Ilica 3"));
}

TEST(SearchOrder, CroatianOrder)
{
    QList<search::Hit> hits;
    // The hits differ in title alone, so nothing else can decide the order. By code point adam
    // would follow Zorić, and Č, Ć, Đ and Š would come after all the plain letters.
    for (const char *name : {"Čović", "Zorić", "adam", "Šimić", "Cvitan", "Sabo", "Ćosić", "Dukić", "Đurić"})
        hits.append({search::Source::Driver, QString::fromUtf8(name), 100, 1, {}, 1});
    search::SortHits(hits);
    QStringList order;
    for (const search::Hit &h : hits)
        order << h.title;
    EXPECT_EQ(order, QString::fromUtf8("adam Cvitan Čović Ćosić Dukić Đurić Sabo Šimić Zorić").split(u' '));
}

TEST(CroatianOrder, PlacesAndNamesSortAsReadersExpect)
{
    // As the database gives them (bytes of Windows-1250): Š before Č, both after Z.
    QStringList places = QString::fromUtf8("Bjelovar||1 Zagreb||2 Šibenik||3 Čakovec||4 čazma||5 Đakovo||6 "
                                           "Dubrovnik||7 Ljubuški||8 Lika||9 Ćuprija||10")
                             .split(u' ');
    // The key list counts the parts between "||" from 1, so {1} is the place; the number behind it
    // shows which row moved where. Case is ignored: čazma stands between Čakovec and Ćuprija.
    SortRowsCroatian(places, {1});
    EXPECT_EQ(places.join(u' '), QString::fromUtf8("Bjelovar||1 Čakovec||4 čazma||5 Ćuprija||10 Dubrovnik||7 "
                                                   "Đakovo||6 Lika||9 Ljubuški||8 Šibenik||3 Zagreb||2"));
    // Surname first, then the first name; ties keep their order.
    QStringList drivers = QString::fromUtf8("Ivan||Šarić||1 Ana||Sabol||2 Ivan||Sabol||3 Ana||Sabol||4").split(u' ');
    // The surname is part 2 and the first name part 1, and the keys apply in the order listed.
    // Rows 2 and 4 are equal on both.
    SortRowsCroatian(drivers, {2, 1});
    EXPECT_EQ(drivers.join(u' '), QString::fromUtf8("Ana||Sabol||2 Ana||Sabol||4 Ivan||Sabol||3 Ivan||Šarić||1"));
}

using Downloads = Fixture;

TEST_F(Downloads, DueDatesAroundToday)
{
    // An interval can count for a driver, a vehicle or both: the one of 20.06. goes to driver 1
    // and to vehicle 1, while an id of 0 stands for none. Driver 99 and vehicle 7 have no record
    // of their own, so their rows get a substitute name with the id in it.
    exec({"INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,AKTIVNOALL) VALUES (1,'Ivan','Horvat',NULL)",
          "INSERT INTO DJELATNICI (IDDJ,VIME,VPRE,AKTIVNOALL) VALUES (2,'Ana','Čović',0)",
          "INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (1,'ZG-1',1)",
          "INSERT INTO SATIUNOS (IDVOZAC,IDVOZILO,DT1,DT2) VALUES (1,0,'2024-03-01 08:00','2024-03-01 10:00')",
          "INSERT INTO SATIUNOS (IDVOZAC,IDVOZILO,DT1,DT2) VALUES (1,1,'2024-06-20 08:00','2024-06-20 23:00')",
          "INSERT INTO SATIUNOS (IDVOZAC,IDVOZILO,DT1,DT2) VALUES (2,0,'2024-06-05 06:00','2024-06-05 07:00')",
          "INSERT INTO SATIUNOS (IDVOZAC,IDVOZILO,DT1,DT2) VALUES (99,0,'2024-05-01 06:00','2024-05-01 07:00')",
          "INSERT INTO SATIUNOS (IDVOZAC,IDVOZILO,DT1,DT2) VALUES (0,1,'2024-03-30 06:00','2024-04-01 07:00')",
          "INSERT INTO SATIUNOS (IDVOZAC,IDVOZILO,DT1,DT2) VALUES (0,7,'2024-06-29 06:00',NULL)",
          "INSERT INTO SATIUNOS (IDVOZAC,IDVOZILO,DT1,DT2) VALUES (0,7,'2024-01-29 06:00','2024-01-29 07:00')"});
    const downloads::Limits limits = downloads::LimitsFrom(settings::Defaults(QString()));
    ASSERT_EQ(limits.driverDays, 35);
    ASSERT_EQ(limits.vehicleDays, 90);
    ASSERT_EQ(limits.signalDays, 14);
    // Today is passed in, which keeps the result independent of the clock. 30.06. less 35 days is
    // 26.05., and less 90 days 01.04.
    const QList<downloads::Row> rows = downloads::Load(db.module(), limits, QDate(2024, 6, 30));
    struct Expected {
        bool driver;
        const char *name;
        // delta is the days from the limit to the newest interval, negative once the limit is
        // past; daysSince is the days from that interval to today. For Čović, 05.06. less 26.05.
        // is 10, and 30.06. less 05.06. is 25.
        int intervals, delta, daysSince;
        bool signalled, active;
        const char *limit;
    } expected[] = {
        // Newest first. Limits: drivers 26.05.2024., vehicles 01.04.2024.
        {true, "Horvat Ivan", 2, 25, 10, false, true, "2024-05-26"}, // NULL AKTIVNOALL is active
        {false, "ZG-1", 2, 80, 10, false, true, "2024-04-01"},
        {true, "Čović Ana", 1, 10, 25, true, false, "2024-05-26"},
        {true, "Nepoznat? [99]", 1, -25, 60, true, false, "2024-05-26"},
        {false, "Nepoznato? [7]", 1, -63, 153, true, false, "2024-04-01"}, // the open interval is left out
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const downloads::Row &r = rows.at(static_cast<qsizetype>(i));
        const Expected &e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.driver, e.driver);
        EXPECT_EQ(r.name, QString::fromUtf8(e.name));
        EXPECT_EQ(r.intervals, e.intervals);
        EXPECT_EQ(r.delta, e.delta);
        EXPECT_EQ(r.daysSince, e.daysSince);
        EXPECT_EQ(r.signalled, e.signalled);
        EXPECT_EQ(r.active, e.active);
        EXPECT_EQ(r.limit, QDate::fromString(QString::fromLatin1(e.limit), Qt::ISODate));
    }
    EXPECT_TRUE(rows.at(3).hint().contains(QStringLiteral("popisu vozača")));

    // The signal edge: exactly the signal days ahead of the limit is signalled, one more is not.
    downloads::Row edge;
    // A row left at its defaults is measured against the driver limit: 09.06. less 26.05. is 14,
    // which equals signalDays.
    edge.newest = QDateTime(QDate(2024, 6, 9), QTime(12, 0));
    downloads::ApplyLimits(edge, limits, QDate(2024, 6, 30));
    EXPECT_EQ(edge.delta, 14);
    EXPECT_TRUE(edge.signalled);
    edge.newest = edge.newest.addDays(1);
    downloads::ApplyLimits(edge, limits, QDate(2024, 6, 30));
    EXPECT_FALSE(edge.signalled);

    // The signalled rows are Čović, driver 99 and vehicle 7. None of them is active, so
    // activeSignalled is 0.
    const downloads::Totals t = downloads::Count(rows);
    EXPECT_EQ(t.all, 5);
    EXPECT_EQ(t.drivers, 3);
    EXPECT_EQ(t.activeVehicles, 1);
    EXPECT_EQ(t.signalled, 3);
    EXPECT_EQ(t.activeSignalled, 0);
    // Each text is shown/active/signalled for the filter of that index. Entry 0 covers all five
    // rows, 3 the drivers and 6 the vehicles, and the last two add up to the first: 3/1/2 and
    // 2/1/1 make 5/2/3. The third number counts signalled rows, so it includes Čović, who is still
    // 10 days inside the limit.
    const QString counts[] = {"5/2/3", "2/2/0", "3/0/3", "3/1/2", "1/1/0", "0/0/0", "2/1/1", "1/1/0", "0/0/0"};
    for (int filter = 0; filter < 9; ++filter)
        EXPECT_EQ(downloads::VisibleCountText(rows, filter), "Popis/aktivnih/isteklih = " + counts[filter]) << filter;
}

} // namespace
