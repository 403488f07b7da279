// Fleet records in a real database: running numbers, what a save stores and cuts, the due rules of the expiry
// check and its set-based scan against the per-vehicle one, the lists' filters, totals, export bytes and delete,
// and the recapitulation's pages.
#include "registers/core/fleetRecords.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "platform/text/codePage.h"
#include "registers/core/fleetExpiry.h"
#include "registers/core/fleetList.h"
#include "registers/core/fleetReports.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/settingsModel.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>
#include <QFile>

#include <algorithm>

using namespace registers;

namespace {

// The scans and marks take the day as a parameter. With a fixed one the expected results do not
// change with the calendar.
const QDate kToday(2026, 3, 10);

// Each test gets its own object and with it a new TempDatabase, so tests can reuse vehicle ids and
// count whole tables.
class Fleet : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString(); }
    TDataModule1 &data() { return db.module(); }
    int count(const QString &sql) { return data().QueryInt(sql); }
    // The first row, its columns joined by "|". A NULL column shows as nothing between two bars,
    // which is how the tests recognise it; a query without rows gives an empty text.
    QString text(const QString &sql)
    {
        QStringList rows;
        data().QueryList(sql, QStringLiteral("|"), rows);
        return rows.value(0);
    }
    // Inserts a vehicle under the given id. Both %1 are replaced by the first arg call, giving
    // ZG-1-AB for id 1, the same registration that record() writes. The make goes into the SQL
    // text as it is, so it must not contain a quote or a %3.
    int vehicle(int id, bool active = true, const QString &make = QStringLiteral("Scania R450"))
    {
        data().ExecSql(
            QStringLiteral("INSERT INTO VOZILO (IDVOZ,MARKAITIP,OZNAKA,AKTIVNOALL) VALUES (%1,'%2','ZG-%1-AB',%3)")
                .arg(id)
                .arg(make)
                .arg(active ? 1 : 0));
        return id;
    }
    // With id -1 a new record is stored, with an existing id that record is changed; the returned
    // id is the one to use afterwards. EXPECT is used because the fatal ASSERT macros cannot stand
    // in a function that returns a value.
    int save(FleetRecord r, int id = -1)
    {
        const SaveResult result = SaveFleetRecord(data(), id, r);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return result.id;
    }
    TempDatabase db;
};

// The smallest record a save accepts. A service has no subkind, marked by -1 and stored as NULL;
// other kinds get 0. A vehicleId of -1 means that no vehicle is chosen.
FleetRecord record(int kind, QDate date, int vehicleId = -1)
{
    FleetRecord r;
    r.kind = kind;
    r.subKind = kind == ServiceKind ? -1 : 0;
    r.date = date;
    r.validFrom = QDateTime(date, QTime(0, 0));
    r.vehicleId = vehicleId;
    r.vehicleRegistration = QStringLiteral("ZG-%1-AB").arg(vehicleId);
    r.vehicleMake = QStringLiteral("Scania R450");
    return r;
}

// A record made a year before kToday that falls due the given number of days after it; a negative
// number is a date already past. A nextKm of 0 means that no next reading is set.
FleetRecord due(int kind, int vehicleId, int days, double nextKm = 0)
{
    FleetRecord r = record(kind, kToday.addYears(-1), vehicleId);
    r.nextDate = kToday.addDays(days);
    r.nextKm = nextKm;
    r.shortNote = QStringLiteral("Mali servis");
    return r;
}

} // namespace

// A day missing from the target month becomes that month's last day: 31 January plus one month is
// 28 February in 2025 and 29 February in 2024. Where the day exists it stays, even across years,
// as with 31 August plus 24 months.
TEST(FleetMonths, AddingMonthsKeepsTheDayOrTakesTheMonthsLastDay)
{
    const struct {
        QDate from;
        int months;
        QDate to;
    } cases[] = {
        {QDate(2025, 1, 31), 1, QDate(2025, 2, 28)},  {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
        {QDate(2025, 3, 31), 1, QDate(2025, 4, 30)},  {QDate(2025, 8, 31), 24, QDate(2027, 8, 31)},
        {QDate(2025, 11, 30), 3, QDate(2026, 2, 28)}, {QDate(2025, 5, 15), 12, QDate(2026, 5, 15)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddMonths(c.from, c.months), c.to) << c.from.toString().toStdString() << " + " << c.months;
}

TEST_F(Fleet, RunningNumbersCountEarlierRowsOfTheKindAndAnEditKeepsItsNumber)
{
    int changed = 0;
    // The connection has no receiver object, and the lambda refers to a local variable. It must be
    // cut before the test returns, or a later signal would write to a variable that is gone.
    const QMetaObject::Connection counting =
        QObject::connect(&changes(), &ChangeNotifier::fleetRecordsChanged, [&changed] { ++changed; });
    // The number is one more than the count of earlier rows of the kind at the time of saving. The
    // services of 1, 5 and 10 March get 1, 2 and 3. The one of 7 March, saved last, finds two
    // earlier rows and also gets 3; the tenth is not renumbered.
    const int first = save(record(ServiceKind, QDate(2026, 3, 1), 1));
    save(record(ServiceKind, QDate(2026, 3, 5), 2));
    const int tenth = save(record(ServiceKind, QDate(2026, 3, 10), 1));
    const int seventh = save(record(ServiceKind, QDate(2026, 3, 7), 3));
    save(record(InsuranceKind, QDate(2026, 3, 20), 1));
    QObject::disconnect(counting);
    // One notification for each of the five saves.
    EXPECT_EQ(changed, 5);
    const auto rbr = [&](int id) { return count(QStringLiteral("SELECT RBR FROM VEVID WHERE IDEV=%1").arg(id)); };
    EXPECT_EQ(rbr(first), 1);
    EXPECT_EQ(rbr(seventh), 3);
    EXPECT_EQ(rbr(tenth), 3);
    // The insurance record is dated after the four services, yet it gets 1: each kind counts for
    // itself.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(RBR) FROM VEVID WHERE TIP=1")), 1);

    FleetRecord loaded;
    ASSERT_TRUE(LoadFleetRecord(data(), first, loaded));
    // Moved behind the three other services, the record would get 4 if it were numbered again. An
    // edit leaves the 1 it was given when it was first saved.
    loaded.date = QDate(2026, 3, 31);
    loaded.validFrom = QDateTime(loaded.date, QTime(0, 0));
    save(loaded, first);
    EXPECT_EQ(rbr(first), 1);
}

TEST_F(Fleet, SavesStoreTheirColumnsCutLongTextsAndLeaveEmptyNextValuesNull)
{
    FleetRecord r = record(InsuranceKind, QDate(2026, 2, 1), 7);
    r.validFrom = QDateTime(r.date, QTime(14, 30));
    r.subKind = 2;
    // Sixty letters that take two bytes each in UTF-8. The column keeps 50 characters, so a cut
    // that counted bytes would show up in CHAR_LENGTH and in the text loaded back.
    r.company = QString(60, QChar(0x017D));
    r.vehicleMake = QString(60, QLatin1Char('M'));
    // Twenty-four characters, of which the first 20 are stored.
    r.vehicleRegistration = QStringLiteral("ZG-1234-ABCDEFGHIJKLMNOP");
    r.amount = 1234.5;
    const int id = save(r);
    // The two empty places in the expected text are DDO and STANJEKM2. Neither a next date nor a
    // next reading was set, and the columns must then hold NULL, not a zero or a made-up date.
    EXPECT_EQ(text(QStringLiteral("SELECT PODTIP,CHAR_LENGTH(FIRMA),CHAR_LENGTH(VOZILO),REGOZNAKA,DDO,STANJEKM2,UNIO,"
                                  "VOZILOID FROM VEVID WHERE IDEV=%1")
                       .arg(id)),
              QStringLiteral("2|50|50|ZG-1234-ABCDEFGHIJKL|||DRAVEX|7"));
    FleetRecord loaded;
    ASSERT_TRUE(LoadFleetRecord(data(), id, loaded));
    // The validity keeps its time of day, 14:30, while the record's own date has none.
    EXPECT_EQ(loaded.validFrom, QDateTime(QDate(2026, 2, 1), QTime(14, 30)));
    EXPECT_EQ(loaded.company, QString(50, QChar(0x017D)));
    EXPECT_FALSE(loaded.nextDate.isValid());

    FleetRecord service = record(ServiceKind, QDate(2026, 2, 1));
    service.nextKm = 0;
    const int serviceId = save(service);
    // A service's subkind of -1 and its next reading of 0 are stored as NULL, but a missing
    // vehicle is stored as -1.
    EXPECT_EQ(text(QStringLiteral("SELECT PODTIP,STANJEKM2,DDO,VOZILOID FROM VEVID WHERE IDEV=%1").arg(serviceId)),
              QStringLiteral("|||-1"));
}

TEST_F(Fleet, DueRulesListByDateAndMarkTheKilometresOfAListedItemWithANextReading)
{
    vehicle(1);
    // Vehicle 1 has a reading of 99600 on its card and 99650 and 99640 in its days. The rules
    // below work with the highest, 99650, whichever table or row it comes from.
    data().ExecSql(QStringLiteral("INSERT INTO KVOZILO (IDV,KM2) VALUES (1,99600)"));
    vehicle(2); // no odometer recorded
    // A day's reading above the card's: the higher one counts.
    data().ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDVOZILO,KM2) VALUES (900,1,99650)"));
    data().ExecSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDVOZILO,KM2) VALUES (901,1,99640)"));
    vehicle(3, false);
    // Different values for the three periods, so that a case shows which one was applied: 10 days
    // is beyond 7 but within 14, and 5 days is within 7 but beyond 3.
    ExpirySettings s;
    s.daysDelta = 7;
    s.daysService = 14;
    s.daysOther = 3;
    s.kmDelta = 500;
    // Listing depends on the date; the two marks are set on what is listed. An overdue item is
    // listed without the date mark, and so is the other item, whose 5 days exceed its own 3. For
    // kilometres, 100000 - 99650 = 350 is within 500 and sets the mark, while 101000 leaves 1350
    // and does not. Kilometres alone list nothing: 99700 is just 50 away, but without a due date
    // the record stays out.
    const struct {
        const char *what;
        FleetRecord r;
        bool listed, byDate, byKm;
    } cases[] = {
        {"registration on the warning day", due(RegistrationKind, 1, 7), true, true, false},
        {"registration a day beyond", due(RegistrationKind, 1, 8), false, false, false},
        {"registration due today", due(RegistrationKind, 1, 0), true, true, false},
        {"registration past", due(RegistrationKind, 1, -1), true, false, false},
        {"service within its own longer period", due(ServiceKind, 1, 10, 100000), true, true, true},
        {"service beyond its period", due(ServiceKind, 1, 15, 100000), false, false, false},
        {"other item within the shared period", due(OtherItemKind, 1, 5), true, false, false},
        {"service next km far from the odometer", due(ServiceKind, 1, -3, 101000), true, false, false},
        {"service without next km, no odometer", due(ServiceKind, 2, -3), true, false, false},
        {"no due date",
         [] {
             FleetRecord r = due(ServiceKind, 1, 0, 99700);
             r.nextDate = QDate();
             return r;
         }(),
         false, false, false},
        {"inactive vehicle", due(RegistrationKind, 3, 1), false, false, false},
        {"no vehicle", due(RegistrationKind, -1, 1), false, false, false},
    };
    // The database gives out the record ids, so each is kept together with the index of its case.
    std::vector<std::pair<int, int>> ids; // record id, case
    for (int i = 0; i < int(std::size(cases)); ++i)
        ids.emplace_back(save(cases[i].r), i);

    // The -1 asks for all kinds at once.
    const std::vector<DueItem> items = ScanDueItems(data(), -1, s, kToday);
    for (const auto &[id, i] : ids) {
        const auto it = std::find_if(items.begin(), items.end(), [id](const DueItem &d) { return d.id == id; });
        const bool listed = it != items.end();
        EXPECT_EQ(listed, cases[i].listed) << cases[i].what;
        // The marks are compared just for an item that was found; otherwise the iterator points
        // past the end.
        if (listed) {
            EXPECT_EQ(it->dueByDate, cases[i].byDate) << cases[i].what;
            EXPECT_EQ(it->dueByKm, cases[i].byKm) << cases[i].what;
        }
    }
    EXPECT_EQ(items.front().registration, QStringLiteral("ZG-1-AB"));
    EXPECT_EQ(items.front().vehicleKm, 99650);
    // The set-based scan and the per-vehicle one must agree in content and in order, since whole
    // vectors are compared. A rule changed in one has to be changed in the other.
    EXPECT_EQ(ScanDueItemsPerVehicle(data(), -1, s, kToday), items);
    EXPECT_EQ(ScanDueItemsPerVehicle(data(), ServiceKind, s, kToday), ScanDueItems(data(), ServiceKind, s, kToday));
    // Listed are the service due in 10 days and the two that are 3 days overdue. The one 15 days
    // away and the one without a due date are not.
    EXPECT_EQ(ScanDueItems(data(), ServiceKind, s, kToday).size(), 3u);
}

// 1600 active vehicles are more than the 1500 values Firebird traditionally accepts in one IN
// list, so a filter that wrote out their ids would fail on the server.
TEST_F(Fleet, AllActiveVehiclesListsAFleetAboveTheServersLimitOfListedValues)
{
    {
        // One transaction and one statement serve all 1600 rows; just the two parameters change
        // between executions. The block ends both before the helpers below write through the same
        // module.
        fb::WriteScope scope(data().IBTransaction1);
        fb::Statement insert(data().DB, data().IBTransaction1);
        insert.setSql(QStringLiteral("INSERT INTO VOZILO (IDVOZ,OZNAKA,AKTIVNOALL) VALUES (:ID,:REG,1)"));
        for (int id = 1; id <= 1600; ++id) {
            insert.param(QStringLiteral("ID")).setInteger(id);
            insert.param(QStringLiteral("REG")).setString(QStringLiteral("ZG-%1").arg(id));
            insert.execute();
        }
        // The commit has to come before the end of the block, so that the rows are there for the
        // list.
        scope.commit();
    }
    vehicle(1601, false);
    // One record for the last active vehicle and one for the inactive vehicle after it. Only the
    // first may be listed, so the test fails both when ids are cut off at a limit and when the
    // filter is dropped.
    save(record(ServiceKind, QDate(2026, 3, 2), 1600));
    save(record(ServiceKind, QDate(2026, 3, 3), 1601));
    FleetListFilter f;
    f.kind = ServiceKind;
    f.useDates = false;
    f.vehicles = FleetListFilter::ActiveVehicles;
    const FleetList list = LoadFleetList(data(), f);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].vehicleId, 1600);
}

TEST_F(Fleet, SignalSettingsAreReadWithinTheirRanges)
{
    settings::Values values;
    // The extremes of a 32-bit integer stand for a damaged setting. Days are held between 0 and
    // 3660 and kilometres at no more than 10,000,000; the 30, already in range, passes unchanged.
    // Without an upper limit, today plus 2147483647 days would lie far beyond the last date the
    // database can store.
    values.set(settings::Setting::Signal_BrojDanaDelta, QStringLiteral("2147483647"));
    values.set(settings::Setting::Signal_BrojDanaServis, QStringLiteral("-2147483648"));
    values.set(settings::Setting::Signal_BrojDanaOstalo, QStringLiteral("30"));
    values.set(settings::Setting::Signal_BrojKmDelta, QStringLiteral("2147483647"));
    const ExpirySettings s = ExpirySettingsFrom(values);
    EXPECT_EQ(QList<int>({s.daysDelta, s.daysService, s.daysOther, s.kmDelta}), QList<int>({3660, 0, 30, 10'000'000}));

    // The longest warning still lists what falls due within it.
    vehicle(1);
    // 3000 days is within the limit of 3660, so the item is listed and carries the date mark.
    const int soon = save(due(RegistrationKind, 1, 3000));
    const std::vector<DueItem> items = ScanDueItems(data(), -1, s, kToday);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().id, soon);
    EXPECT_TRUE(items.front().dueByDate);
}

TEST_F(Fleet, MarksSetTheAlertAndOnlyTheDatedOnesTheFinishingDay)
{
    const int id = save(due(RegistrationKind, 1, 1));
    // The return value is the new ALERT: 1 for done, 0 for not done. DoneYesterday also stores the
    // day before the given one, here 9 March.
    EXPECT_EQ(MarkDueItem(data(), id, DueMark::DoneYesterday, kToday), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT ALERT,FINDATUM FROM VEVID WHERE IDEV=%1").arg(id)),
              QStringLiteral("1|09.03.2026."));
    // Taking the mark back resets ALERT but leaves the finishing day, so FINDATUM alone does not
    // tell whether an item is done.
    EXPECT_EQ(MarkDueItem(data(), id, DueMark::NotDone, kToday), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT ALERT,FINDATUM FROM VEVID WHERE IDEV=%1").arg(id)),
              QStringLiteral("0|09.03.2026."));
}

TEST_F(Fleet, ListsFilterAndTotalTheirRowsAndExportThemAsWindowsText)
{
    vehicle(1);
    vehicle(2, false);
    // Three services: a full one for the active vehicle, a sparse one for the inactive vehicle and
    // one from 2025, which the date filter has to keep out of the rows and of the totals.
    FleetRecord a = record(ServiceKind, QDate(2026, 3, 2), 1);
    a.amount = 1500.25;
    a.hours = 3.5;
    a.company = QStringLiteral("Auto Čakovec");
    a.shortNote = QStringLiteral("Mali servis");
    a.km = 120000;
    a.nextKm = 150000;
    a.nextDate = QDate(2026, 9, 2);
    save(a);
    FleetRecord b = record(ServiceKind, QDate(2026, 3, 5), 2);
    b.amount = 200;
    b.company = QStringLiteral("Servis Đakovo");
    save(b);
    save(record(ServiceKind, QDate(2025, 1, 5), 1));

    FleetListFilter f;
    f.kind = ServiceKind;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 31);
    // This list is kept for the export and the delete further down. The filter is changed in
    // between, but those changes load lists of their own.
    FleetList list = LoadFleetList(data(), f);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].date, QDate(2026, 3, 5)) << "newest first";
    // 1500.25 + 200; the record of 2025 adds nothing.
    EXPECT_DOUBLE_EQ(list.amountTotal, 1700.25);
    EXPECT_DOUBLE_EQ(list.hoursTotal, 3.5);
    // Rows come newest first, so index 1 is the service of 2 March. It has both a next reading and
    // a next date, and they are joined by a plus; the other has neither and gives N/A.
    EXPECT_EQ(NextServiceText(list.rows[1]), QStringLiteral("km: 150000,00 + 02.09.2026"));
    EXPECT_EQ(NextServiceText(list.rows[0]), QStringLiteral("N/A"));

    f.vehicles = FleetListFilter::ActiveVehicles;
    EXPECT_EQ(LoadFleetList(data(), f).rows.size(), 1u);
    // With no active vehicle left, the filter must give an empty list and not fall away as if
    // nothing had been chosen.
    data().ExecSql(QStringLiteral("UPDATE VOZILO SET AKTIVNOALL=0"));
    EXPECT_TRUE(LoadFleetList(data(), f).rows.empty()) << "no active vehicle lists nothing";
    data().ExecSql(QStringLiteral("UPDATE VOZILO SET AKTIVNOALL=1 WHERE IDVOZ=1"));
    f.vehicles = FleetListFilter::AllVehicles;
    f.company = QStringLiteral("Servis Đakovo");
    EXPECT_EQ(LoadFleetList(data(), f).rows.size(), 1u);
    f.company = QString();

    // No company or vehicle is set in these texts, so the heading says that all of them are
    // included.
    FleetExportFilterTexts t;
    t.from = f.from;
    t.to = f.to;
    const QStringList lines = FleetExportLines(ServiceKind, list, QDateTime(QDate(2026, 3, 5), QTime(14, 7)),
                                               FleetExportFilterLines(ServiceKind, t));
    const QString path = db.folder() + QStringLiteral("/servisi.txt");
    QString error;
    ASSERT_TRUE(WriteFleetExport(path, lines, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is in code page 1250, one byte per letter: E6 is ć, D0 is Đ, C8 is Č and 9A is š. A
    // hex escape in C++ takes in every hex digit that follows, so the literals are split where an
    // "a" comes next. Amounts in the rows have no thousands separator, the totals do: 1500,25
    // against 1.700,25.
    const QByteArray expected =
        "Pregled evidencije servisiranja vozila\r\n\r\n05.03.2026 14:07\r\n"
        " - datumi od: 01.03.2026  do: 31.03.2026\r\n - sve servisne tvrtke\r\n - sva vozila\r\n\r\n"
        "Datum\tVozilo\tStanje km\tKratki opis\tTvrtka\tSljede\xe6i servis\tIznos\r\n"
        "05.03.2026.\tZG-2-AB\t0\t\tServis \xd0"
        "akovo\tN/A\t200\r\n"
        "02.03.2026.\tZG-1-AB\t120000\tMali servis\tAuto \xc8"
        "akovec\tkm: 150000,00 + 02.09.2026\t1500,25\r\n"
        "\r\nUkupni tro\x9a"
        "kovi:\t1.700,25\r\nUkupno sati:\t3,50\r\n";
    // On a mismatch the expected bytes are turned back into readable text.
    EXPECT_EQ(file.readAll(), expected) << text::fromCp1250(expected).toStdString();

    // Index 0 is the service of 5 March. The one of 2 March and the one from 2025 must survive the
    // delete.
    const int id = list.rows[0].id;
    DeleteFleetRecord(data(), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VEVID WHERE IDEV=%1").arg(id)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VEVID")), 2);
}

TEST(FleetReports, RecapitulationNumbersEveryPageAndSumsUpOnce)
{
    FleetList list;
    // Filled by hand, without a database, so the loop also has to add up the totals that loading a
    // list would give. One of the 70 rows has no amount: 69 times 100 makes 6900, and the hours
    // come to 70.
    for (int i = 0; i < 70; ++i) {
        FleetListRow r;
        r.id = i;
        r.date = QDate(2026, 3, 1).addDays(i % 28);
        r.registration = QStringLiteral("ZG-%1-AB").arg(i);
        r.vehicleMake = QStringLiteral("Škoda Octavia");
        r.company = QStringLiteral("Auto Čakovec");
        r.amount = i == 3 ? 0 : 100;
        r.hours = 1;
        list.amountTotal += r.amount;
        list.hoursTotal += r.hours;
        list.rows.push_back(r);
    }
    RecapitulationTitles titles;
    // The report takes its totals as finished text, formatted by the same function as the amounts.
    titles.hoursTotal = FleetAmountText(list.hoursTotal);
    titles.amountTotal = FleetAmountText(list.amountTotal);
    titles.count = 70;
    report::Document doc;
    const int pages = PrepareRecapitulation(doc, ServiceKind, list, titles, QDateTime(QDate(2026, 3, 4), QTime(7, 5)));
    // At least three pages, so there is a first, a last and one in between; the footer is checked
    // on each.
    ASSERT_GE(pages, 3);
    QString all;
    for (int p = 0; p < pages; ++p) {
        const QString page = doc.pages[p].textLines().join(QLatin1Char('\n'));
        EXPECT_TRUE(page.contains(QStringLiteral("Str. %1 od %2").arg(p + 1).arg(pages))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Datum i vrijeme ispisa: 04.03.2026 07:05")));
        all += page + QLatin1Char('\n');
    }
    // Counted over the text of all pages together, so a total repeated at each page break would be
    // noticed.
    EXPECT_EQ(all.count(QStringLiteral("Ukupno sati/cijena:")), 1);
    EXPECT_TRUE(all.contains(QStringLiteral("Ukupno sati/cijena: 70,00 6.900,00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Broj stavki u popisu: 70")));
    EXPECT_TRUE(all.contains(QStringLiteral("0,00"))) << "a row without an amount prints 0,00";
}

TEST(FleetReports, TheExpiryReportsColumnsNeverRunIntoEachOther)
{
    // Long values in every column at once, seven-digit readings included, because narrow ones
    // would not show an overlap.
    DueItem item;
    item.kind = RegistrationKind;
    item.registration = QStringLiteral("ZG-1234-AB");
    item.make = QStringLiteral("Mercedes-Benz Actros 1845");
    item.shortNote = QStringLiteral("Tehnički pregled");
    item.validFrom = QDateTime(QDate(2025, 12, 15), QTime(0, 0));
    item.validTo = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
    item.km = 1120000;
    item.nextKm = 1150000;
    item.vehicleKm = 1149999;
    report::Document doc;
    PrepareDueItemsReport(doc, {item}, QStringLiteral("Sve vrste evidencija"),
                          QDateTime(QDate(2026, 3, 4), QTime(7, 5)));
    ASSERT_EQ(doc.pageCount(), 1);
    // No two texts on a printed row touch, the column headings and both lines of the item included.
    for (const report::TextRow &row : doc.pages[0].textRows())
        for (size_t i = 1; i < row.items.size(); ++i)
            EXPECT_LE(row.items[i - 1]->rect.right(), row.items[i]->rect.left())
                << row.items[i - 1]->text.toStdString() << " | " << row.items[i]->text.toStdString();
    const QString page = doc.pages[0].textLines().join(QLatin1Char('\n'));
    // Readings are printed with two decimals, and the next one stands in square brackets.
    for (const char *text : {"15.12.2025", "15.12.2026", "1120000,00", "[1150000,00]", "1149999,00"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text;
    // The check of neighbours looks at the gaps between texts and would not notice one that runs
    // off the paper, so this text is compared with the page width.
    EXPECT_LE(doc.pages[0].find(QStringLiteral("NE")).at(0)->rect.right(), doc.pageSize().width());
}
