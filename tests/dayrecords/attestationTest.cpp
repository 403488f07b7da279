// Attestations in a real database: what each opening proposes, saves as a table of cases, a failed save and a
// failed delete, the overview's list filters and date bounds, and the printed form's texts and box marks.
#include "dayrecords/core/attestation.h"
#include "dayrecords/core/activityNames.h"
#include "dayrecords/core/attestationForm.h"
#include "dayrecords/core/attestationList.h"
#include "dayrecords/core/attestationListReport.h"
#include "platform/report/units.h"
#include "shell/core/DBModule.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

namespace {

// Google Test builds a new fixture object for each TEST_F, so rows and option changes made in one
// test do not reach the next. Within a test both persist, and later steps often build on them.
class Attestations : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
    // database that did not open.
    void SetUp() override { ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString(); }
    TDataModule1 &data() { return db.module(); }
    int count(const QString &sql) { return data().QueryInt(sql); }
    QString value(const QString &sql)
    {
        QStringList rows;
        data().QueryList(sql, QStringLiteral("|"), rows);
        // QStringList::value gives an empty string when the query returned no row, where indexing
        // would go out of range. A missing row therefore looks the same as an empty column.
        return rows.value(0);
    }
    int employee(int id, const QString &name, const QString &given = QString(), const QString &surname = QString(),
                 int active = 1)
    {
        // The first arg call replaces each %1, so id 7 also yields the document numbers OI7 and
        // VD7 that a proposal is later checked against. The three names go in together, which
        // keeps a percent sign in one of them from being taken as a placeholder. The passport
        // stays empty.
        data().ExecSql(QStringLiteral("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VIME,VPRE,OSOBNA,VOZACKA,PUTOVNICA,"
                                      "DATROD,ZAPOD,VOZAC,AKTIVNOALL) VALUES (%1,'%2','%3','%4','OI%1','VD%1','',"
                                      "'1980-05-17','2020-03-01',1,%5)")
                           .arg(id)
                           .arg(name, given, surname)
                           .arg(active));
        return id;
    }
    // The driver's name is the same whatever driverId is passed, so a test that needs another
    // spelling sets it afterwards. The model keeps its default, and the attestation is dated on
    // the day its period starts.
    Attestation attestation(int driverId, int kind, const QDateTime &from, const QDateTime &to)
    {
        Attestation a;
        a.driverId = driverId;
        a.driverName = QStringLiteral("Ivo Ivić");
        a.driverReversed = QStringLiteral("Ivić Ivo");
        a.fillerName = QStringLiteral("Ana Anić");
        a.fillerReversed = QStringLiteral("Anić Ana");
        a.fillerPosition = QStringLiteral("Voditelj");
        a.kind = kind;
        a.from = from;
        a.to = to;
        a.date = from.date();
        a.company = QStringLiteral("Prijevoz d.o.o.");
        return a;
    }
    // An id of -1 adds a row, and the id of a stored row writes over that row. The result is the
    // id the save reports.
    int save(const Attestation &a, int id = -1)
    {
        const AttestationSaveResult r = SaveAttestation(data(), id, a, options);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns int.
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        return r.id;
    }

    // Members are built in this order and destroyed in reverse, so the prompts are in place before
    // the database is opened and are still there while it closes.
    ScriptedPrompts prompts;
    TempDatabase db;
    AttestationOptions options;
};

// Left without a time, the moment is midnight at the start of the day, so at(2025, 5, 8) is also
// the end of 7 May.
const QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

TEST_F(Attestations, NamesTurnAtTheFirstBlankOrComeFromTheRegistersColumns)
{
    QString name, reversed;
    // With both register columns empty the name is cut at its first blank and the first word moves
    // to the end, so a second given name stays with the surname.
    PersonNames(QStringLiteral("Ana Marija Kovač"), QString(), QString(), name, reversed);
    EXPECT_EQ(reversed, QStringLiteral("Marija Kovač Ana"));
    // Filled columns win over the full name, which here is written surname first; turning it at
    // the blank would have given "ANA KOVAČ" as the reversed form.
    PersonNames(QStringLiteral("KOVAČ ANA"), QStringLiteral("Ana"), QStringLiteral("Kovač"), name, reversed);
    EXPECT_EQ(name, QStringLiteral("Ana Kovač"));
    EXPECT_EQ(reversed, QStringLiteral("Kovač Ana"));
    PersonNames(QStringLiteral("Pero"), QString(), QString(), name, reversed);
    EXPECT_EQ(reversed, QStringLiteral("Pero"));
    EXPECT_EQ(NormalizedTimeText(QStringLiteral("8,5")), QStringLiteral("08:30"));
    // Text that cannot be read as a time comes back as typed, so the user's entry is not lost.
    EXPECT_EQ(NormalizedTimeText(QStringLiteral("abc")), QStringLiteral("abc"));
    // The later moment is passed first here, while the week in the next test passes the earlier
    // one first, and both give a positive length. From 1 January 00:00 to 2 January 08:30 is 24 +
    // 8:30 hours, written as 32:30 with no change to days. An invalid moment gives dashes.
    EXPECT_EQ(AttestationDuration(at(2024, 1, 2, 8, 30), at(2024, 1, 1)), QStringLiteral("32:30"));
    EXPECT_EQ(AttestationDuration(at(2024, 1, 2), QDateTime()), QStringLiteral("-- : --"));
}

TEST_F(Attestations, ATypedTwentyFourIsTheEndOfThatDay)
{
    struct Case {
        const char *typed;
        QDateTime moment;
    };
    // QTime has no hour 24, so the typed end of 7 May has to become 00:00 of 8 May, while 00:00
    // stays at the start of 7 May. Treating both alike would shorten a period by a whole day.
    for (const Case &c : {Case{"24:00", at(2025, 5, 8)}, Case{"2400", at(2025, 5, 8)}, Case{"24,00", at(2025, 5, 8)},
                          Case{"24", at(2025, 5, 8)}, Case{"00:00", at(2025, 5, 7)},
                          Case{"23:59", at(2025, 5, 7, 23, 59)}, Case{"2359", at(2025, 5, 7, 23, 59)}}) {
        SCOPED_TRACE(c.typed);
        QDateTime moment;
        ASSERT_TRUE(PeriodMoment(QDate(2025, 5, 7), QString::fromLatin1(c.typed), moment));
        EXPECT_EQ(moment, c.moment);
    }
    // A week from Thursday 00:00 to the next Wednesday 24:00 is seven whole days.
    QDateTime end;
    ASSERT_TRUE(PeriodMoment(QDate(2025, 5, 7), QStringLiteral("24:00"), end));
    EXPECT_EQ(AttestationDuration(at(2025, 5, 1), end), QStringLiteral("168:00"));
    // The normalized text stays 24:00; turning it into 00:00 would move the end back to the start
    // of the same day.
    EXPECT_EQ(NormalizedTimeText(QStringLiteral("2400")), QStringLiteral("24:00"));
}

// The request decides the opening: an untouched one starts a new attestation, tag -2 asks for a
// day, -3 for a period, the id of a stored row for an edit, and templateId for a copy. The steps
// depend on their order, since the row saved midway supplies the remembered fields and is the one
// later edited and copied.
TEST_F(Attestations, EachOpeningProposesItsFields)
{
    employee(7, QStringLiteral("Marko Horvat"), QStringLiteral("Marko"), QStringLiteral("Horvat"));
    employee(8, QStringLiteral("Ivo Ivić"));
    options.companyName = QStringLiteral("Prijevoz d.o.o.");
    // The blanks around the address are there to be trimmed: the proposed street joins address,
    // post code and town as "Ulica 1,10000 Zagreb".
    options.companyAddress = QStringLiteral(" Ulica 1 ");
    options.companyPost = QStringLiteral("10000");
    options.companyTown = QStringLiteral("Zagreb");
    const QDate today(2024, 6, 10);

    // Nothing stored: the settings' company block, no kind, today's period without an end.
    AttestationProposal p = ProposeAttestation(data(), {}, options, today);
    EXPECT_TRUE(p.ok);
    EXPECT_TRUE(p.adding);
    EXPECT_EQ(p.attestation.street, QStringLiteral("Ulica 1,10000 Zagreb"));
    EXPECT_EQ(p.attestation.place, QStringLiteral("Zagreb"));
    EXPECT_EQ(p.attestation.kind, -1);
    // No driver yet: no dates of birth or employment; the open end proposes tomorrow.
    EXPECT_FALSE(p.attestation.birthDate.isValid());
    EXPECT_FALSE(p.attestation.employedFrom.isValid());
    EXPECT_EQ(p.openEndDay, QDate(2024, 6, 11));

    Attestation last = attestation(8, 4, at(2024, 5, 1, 6), at(2024, 5, 2, 14));
    last.model = 1;
    // This must be set before the save. Without it the model would be stored as 0, as the table of
    // saves shows, and the edit further down would not find model 1.
    options.unofficialAllowed = true;
    const int id = save(last);

    // Remembered fields, each by its own setting.
    options.fillLastSignatory = true;
    options.rememberDriver = true;
    options.rememberKind = true;
    options.rememberPeriod = true;
    p = ProposeAttestation(data(), {}, options, today);
    EXPECT_EQ(p.attestation.fillerName, QStringLiteral("Ana Anić"));
    EXPECT_EQ(p.attestation.driverId, 8);
    EXPECT_EQ(p.attestation.kind, 4);
    EXPECT_EQ(p.attestation.to, at(2024, 5, 2, 14));
    // The saved row is still in the table, so the empty signatory, driver and kind and the period
    // starting today show that the settings alone decide what is taken from it.
    options.fillLastSignatory = options.rememberDriver = options.rememberKind = options.rememberPeriod = false;
    p = ProposeAttestation(data(), {}, options, today);
    EXPECT_TRUE(p.attestation.fillerName.isEmpty());
    EXPECT_EQ(p.attestation.driverId, -1);
    EXPECT_EQ(p.attestation.kind, -1);
    EXPECT_EQ(p.attestation.from, at(2024, 6, 10));

    // A day for another driver replaces the remembered driver and period.
    options.rememberDriver = options.rememberPeriod = true;
    AttestationRequest day;
    day.tag = -2;
    day.driverId = 7;
    day.day = QDate(2024, 6, 3);
    p = ProposeAttestation(data(), day, options, today);
    EXPECT_EQ(p.attestation.driverId, 7);
    // Driver 7 has both name columns filled, so both name forms come from them. The documents join
    // the identity card and the driving licence with a slash, and the empty passport adds nothing.
    EXPECT_EQ(p.attestation.driverName, QStringLiteral("Marko Horvat"));
    EXPECT_EQ(p.attestation.driverReversed, QStringLiteral("Horvat Marko"));
    EXPECT_EQ(p.attestation.documents, QStringLiteral("OI7/VD7"));
    EXPECT_EQ(p.attestation.birthDate, QDate(1980, 5, 17));
    EXPECT_EQ(p.attestation.from, at(2024, 6, 3));
    // A requested day ends at 23:59 of the same date, not at midnight of the next one.
    EXPECT_EQ(p.attestation.to, at(2024, 6, 3, 23, 59));

    AttestationRequest period;
    period.tag = -3;
    period.driverId = 7;
    period.periodFrom = at(2024, 6, 4, 7, 15);
    period.periodTo = at(2024, 6, 6, 18);
    p = ProposeAttestation(data(), period, options, today);
    // A requested period is taken over with its times, again in place of the remembered one, which
    // is still switched on.
    EXPECT_EQ(p.attestation.from, period.periodFrom);
    EXPECT_EQ(p.attestation.to, period.periodTo);

    // An edit keeps the working model; a copy of it is official and adds.
    AttestationRequest edit;
    edit.tag = id;
    p = ProposeAttestation(data(), edit, options, today);
    EXPECT_FALSE(p.adding);
    EXPECT_EQ(p.attestation.model, 1);
    AttestationRequest copy;
    // The unofficial setting is still on here, so the model falls back to 0 because this is a copy
    // and not because the setting forbids it.
    copy.templateId = id;
    p = ProposeAttestation(data(), copy, options, today);
    EXPECT_TRUE(p.adding);
    EXPECT_EQ(p.attestation.model, 0);
    // The proposal is saved without an id and so becomes a new row. Expecting id + 1 relies on no
    // other attestation being saved since the first.
    EXPECT_EQ(save(p.attestation), id + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MODEL FROM AKTPOTVRDA WHERE IDP=%1").arg(id + 1)), 0);

    // Only two rows exist by now, so an edit of 999 finds nothing and must be refused with a
    // message instead of proposing blank fields.
    edit.tag = 999;
    p = ProposeAttestation(data(), edit, options, today);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.message, QStringLiteral("Pogreška prilikom pristupa podacima!"));
}

TEST_F(Attestations, SavesStoreOrRefuseAsTheirCasesAsk)
{
    employee(8, QStringLiteral("Ivo Ivić"));
    struct Case {
        const char *what;
        int kind, driverId;
        QDateTime to;
        bool required, unofficial;
        int model;
        const char *message; // empty: stored
    };
    const QDateTime from = at(2024, 3, 10, 8, 30);
    // An open end is accepted, and a driver of -1 is accepted only when the driver is not
    // required. A missing kind is refused, and so is an end on 9 March for a start on 10 March at
    // 08:30.
    const Case cases[] = {
        {"sick leave", 0, 8, at(2024, 3, 12), true, false, 0, ""},
        {"annual leave", 1, 8, at(2024, 3, 12), true, false, 0, ""},
        {"other absence", 2, 8, at(2024, 3, 12), true, false, 0, ""},
        {"exempt vehicle", 3, 8, at(2024, 3, 12), true, false, 0, ""},
        {"other work", 4, 8, at(2024, 3, 12), true, false, 0, ""},
        {"available, working", 5, 8, at(2024, 3, 12), true, true, 1, ""},
        {"working without the setting", 5, 8, at(2024, 3, 12), true, false, 1, ""},
        {"no end", 1, 8, QDateTime(), true, false, 0, ""},
        {"no driver, not required", 1, -1, at(2024, 3, 12), false, false, 0, ""},
        {"no kind", -1, 8, at(2024, 3, 12), true, false, 0, "Niste definirali aktivnost!"},
        {"no driver", 1, -1, at(2024, 3, 12), true, false, 0, "Nedefiniran vozač! Unos je obavezan!"},
        {"ends before it starts", 1, 8, at(2024, 3, 9), true, false, 0,
         "Razdoblje potvrde završava prije nego što počinje!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        options.driverRequired = c.required;
        options.unofficialAllowed = c.unofficial;
        Attestation a = attestation(c.driverId, c.kind, from, c.to);
        a.model = c.model;
        // Stored cases pile up in the table, so the count is taken anew for each case; a refused
        // save must leave it as it was.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM AKTPOTVRDA"));
        const AttestationSaveResult r = SaveAttestation(data(), -1, a, options);
        // Stored cases are compared too: their message has to be empty.
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        if (*c.message) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AKTPOTVRDA")), before);
            continue;
        }
        ASSERT_TRUE(r.ok);
        // The fragment starts with a blank so that it can be put straight after a SELECT list in
        // the queries below.
        const QString row = QStringLiteral(" FROM AKTPOTVRDA WHERE IDP=%1").arg(r.id);
        EXPECT_EQ(count(QStringLiteral("SELECT TIP") + row), c.kind);
        // Asking for model 1 without the setting is no error: the row is stored as official, with
        // model 0.
        EXPECT_EQ(count(QStringLiteral("SELECT MODEL") + row), c.unofficial ? c.model : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT IDVOZ") + row), c.driverId);
        // Sixteen characters cover the date, a blank and hh:mm; cutting there leaves seconds and
        // their fractions out of the comparison.
        EXPECT_EQ(value(QStringLiteral("SELECT CAST(RAZOD AS VARCHAR(30))") + row).left(16),
                  QStringLiteral("2024-03-10 08:30"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*)") + row + QStringLiteral(" AND RAZDO IS NULL")),
                  c.to.isValid() ? 0 : 1);
        // PRE1 holds the signatory's name with the surname first, taken from fillerReversed.
        EXPECT_EQ(value(QStringLiteral("SELECT PRE1") + row), QStringLiteral("Anić Ana"));
    }

    // An edit writes over its row.
    Attestation a = attestation(8, 2, from, at(2024, 3, 11));
    const int id = save(a);
    a.kind = 3;
    // The returned id must be the one passed in; a different one would mean that the edit had
    // added a row.
    EXPECT_EQ(save(a, id), id);
    EXPECT_EQ(count(QStringLiteral("SELECT TIP FROM AKTPOTVRDA WHERE IDP=%1").arg(id)), 3);
}

TEST_F(Attestations, AFailedSaveOrDeleteWritesNothingAndSaysSo)
{
    // The attestations of this test have no driver. With the requirement on, the save would be
    // refused by that check and never reach the failure in the database.
    options.driverRequired = false;
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM AKTPOTVRDA"));
    {
        // The block limits the injected failure to this one save; the save after it has to
        // succeed.
        InjectedFailure refuse(data(), QStringLiteral("AKTPOTVRDA"));
        const AttestationSaveResult r =
            SaveAttestation(data(), -1, attestation(-1, 1, at(2024, 1, 1), at(2024, 1, 2)), options);
        EXPECT_FALSE(r.ok);
        // Only the start of the message is compared; the text after the colon is left open.
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("Spremanje potvrde nije uspjelo:")));
        // A transaction left open after the failure could carry its half-done work into whatever
        // runs next on the same connection.
        EXPECT_FALSE(data().IBTransaction1.inTransaction());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AKTPOTVRDA")), before);

    const int id = save(attestation(-1, 1, at(2024, 1, 1), at(2024, 1, 2)));
    // The exception has to exist before the trigger that names it. The trigger makes only deletes
    // fail, so the row can still be read to prove that it stayed.
    data().ExecSql(QStringLiteral("CREATE EXCEPTION NO_DELETE 'no delete'"));
    data().ExecSql(QStringLiteral("CREATE TRIGGER AKT_NO_DELETE FOR AKTPOTVRDA ACTIVE BEFORE DELETE AS "
                                  "BEGIN EXCEPTION NO_DELETE; END"));
    AttestationDeleteResult d = DeleteAttestation(data(), id);
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.message.startsWith(QStringLiteral("Brisanje potvrde nije uspjelo:")));
    EXPECT_FALSE(data().IBTransaction1.inTransaction());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AKTPOTVRDA WHERE IDP=%1").arg(id)), 1);
    // With the trigger gone the same call succeeds, which shows that the failed attempt left
    // nothing behind to block a second one.
    data().ExecSql(QStringLiteral("DROP TRIGGER AKT_NO_DELETE"));
    d = DeleteAttestation(data(), id);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AKTPOTVRDA WHERE IDP=%1").arg(id)), 0);
}

TEST_F(Attestations, TheOverviewListsByRangeEmployeeKindAndModel)
{
    options.driverRequired = false;
    options.unofficialAllowed = true;
    QDate from, to;
    // An empty table must still give two valid dates, because the overview needs a range before
    // anything has been saved.
    AttestationDateBounds(data(), from, to);
    EXPECT_EQ(from, QDate(1899, 12, 29));
    EXPECT_EQ(to, QDate(1900, 1, 8));

    const int inside = save(attestation(8, 1, at(2020, 3, 10), at(2020, 3, 12)));
    // One row from 10 to 12 March gives 9 to 19 March: a day before its start and seven days after
    // its end.
    AttestationDateBounds(data(), from, to);
    EXPECT_EQ(from, QDate(2020, 3, 9));
    EXPECT_EQ(to, QDate(2020, 3, 19));

    // This period runs from February to the end of April, so it covers the whole range used below
    // while both of its ends lie outside it.
    Attestation around = attestation(9, 1, at(2020, 2, 1), at(2020, 4, 30));
    around.driverName = QStringLiteral("IVO IVIĆ");
    save(around);
    // With no end to compare, this row can be listed only through its start on 11 March.
    Attestation open = attestation(9, 4, at(2020, 3, 11, 6), QDateTime());
    open.driverName = QStringLiteral("ivo ivić");
    open.model = 1;
    const int noEnd = save(open);
    save(attestation(9, 1, at(2020, 3, 15), at(2020, 3, 16)));

    AttestationFilter f;
    f.from = QDate(2020, 3, 9);
    f.to = QDate(2020, 3, 19);
    std::vector<AttestationRow> rows = LoadAttestationList(data(), f);
    ASSERT_EQ(rows.size(), 3u); // the one around the range is left out
    // The default order puts the latest start first.
    EXPECT_EQ(rows[0].from, at(2020, 3, 15));
    // The three listed rows spell the driver "Ivo Ivić" twice and "ivo ivić" once and still count
    // as one name, so letter case makes no difference. The upper-case spelling belongs to the row
    // that was left out.
    EXPECT_EQ(DistinctDriverNames(rows), 1);

    f.kind = 4;
    rows = LoadAttestationList(data(), f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, noEnd);
    // The kind is still 4 here, while the row of employee 8 has kind 1. Applying both filters
    // would give an empty list.
    f.employeeId = 8; // an employee's list ignores the kind
    rows = LoadAttestationList(data(), f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, inside);
    // For the employee and the kind, -1 switches the filter off, which leaves the model as the
    // only filter besides the dates.
    f.employeeId = -1;
    f.kind = -1;
    f.model = 1;
    EXPECT_EQ(LoadAttestationList(data(), f).size(), 1u);
    f.model = 0;
    // Order 1 brings the row of 10 March to the front, where the default order began with 15
    // March.
    f.order = 1;
    rows = LoadAttestationList(data(), f);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, inside);

    // A kind outside the list shows as no kind; the clipboard text keeps every row.
    EXPECT_EQ(AttestationKindText(9), QString());
    EXPECT_EQ(AttestationListText(rows).count(QLatin1Char('\n')), 3);
    EXPECT_EQ(AttestationPeriodText(at(2020, 3, 10), at(2020, 3, 12, 8)),
              QStringLiteral("10.03.2020 00:00 - 12.03.2020 08:00"));

    report::Document list;
    AttestationListTitles titles;
    titles.showModel = true;
    // The filter is built anew from the two dates, so the model and order set above do not apply
    // and all three rows are printed: one working and two official.
    ASSERT_EQ(PrepareAttestationListReport(list, LoadAttestationList(data(), AttestationFilter{f.from, f.to}), titles,
                                           at(2024, 1, 1, 9)),
              1);
    const QStringList lines = list.pages[0].textLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Datum Razdoblje od - do Vozač Vrsta aktivnosti")))
        << lines.join('\n').toStdString();
    // The column titles on pale green; the model flag on its colour: a working one yellow on red, an official
    // one black on teal.
    const report::Page &page = list.pages[0];
    // The fill is read at the middle of the title's own rectangle, so this checks the colour
    // behind the text and not the colour of the text.
    EXPECT_EQ(page.fillAt(page.find(QStringLiteral("Vozač")).at(0)->rect.center()), QColor(241, 255, 242));
    const auto working = page.find(QStringLiteral("R"));
    // The match is on a whole text item: the title "Razdoblje od - do" also has an R and is not
    // counted. The size is asserted first because the lines after it index into the result.
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(page.fillAt(working[0]->rect.center()), QColor(255, 0, 0));
    EXPECT_EQ(working[0]->color, QColor(255, 255, 0));
    const auto official = page.find(QStringLiteral("S"));
    ASSERT_EQ(official.size(), 2u);
    EXPECT_EQ(page.fillAt(official[1]->rect.center()), QColor(0, 128, 128));
    EXPECT_EQ(official[1]->color, QColor(Qt::black));
    EXPECT_EQ(list.pages[0].find(QStringLiteral("Str. 1 od 1")).size(), 1u);
}

// The text item that starts with the text, or nullptr.
const report::TextItem *startingWith(const report::Page &page, const QString &text)
{
    // The first match in the page's own order wins. The result points to an item of the page, so
    // it must not be used after the document is gone.
    for (const report::TextItem *t : page.texts())
        if (t->text.startsWith(text))
            return t;
    return nullptr;
}

TEST_F(Attestations, TheFormPrintsItsFieldsAndMarksTheKindsBox)
{
    Attestation a = attestation(8, 0, at(2024, 3, 10), at(2024, 3, 12, 16, 45));
    a.birthDate = QDate(1980, 5, 17);
    a.documents = QStringLiteral("VD8/OI8");
    a.country = QStringLiteral("Hrvatska");
    a.street = QStringLiteral("Ulica 1");
    AttestationOptions o;
    o.formType = 2; // both forms
    // The period starts at midnight and ends at 16:45, so one form shows both cases: the start as
    // a bare date and the end with its time in front.
    o.printMidnight = false;
    // This differs from the attestation's own country, Hrvatska, so the address lines show which
    // of the two each form takes.
    o.formCountry = QStringLiteral("Croatia");
    struct Case {
        int kind;
        const char *boxLabel;
    };
    // The box number follows the kind: kind 0 belongs to box 14 and kind 4 to box 18.
    for (const Case c : {Case{0, "14."}, Case{4, "18."}}) {
        SCOPED_TRACE(c.kind);
        a.kind = c.kind;
        // A new document for each round keeps pages 0 and 1 those of the kind being checked.
        report::Document doc;
        PrepareAttestationForm(doc, a, AttestationFormsFor(o), o);
        ASSERT_EQ(doc.pageCount(), 2);
        const report::Page &trilingual = doc.pages[0];
        const report::Page &croatian = doc.pages[1];
        EXPECT_FALSE(trilingual.find(QStringLiteral("ATTESTATION OF ACTIVITIES (REGULATION (EC) 561/2006 OR THE AETR)"))
                         .empty());
        EXPECT_FALSE(
            trilingual.find(QStringLiteral("ATTESTATION D'ACTIVITÉS (RÈGLEMENT (CE) N° 561/2006 OU AETR)")).empty());
        EXPECT_TRUE(
            croatian.find(QStringLiteral("ATTESTATION OF ACTIVITIES (REGULATION (EC) 561/2006 OR THE AETR)")).empty());
        // The three languages still fit on one sheet.
        for (const report::TextItem *t : trilingual.texts())
            EXPECT_LT(t->rect.bottom(), doc.pageSize().height()) << t->text.toStdString();
        for (const report::Page *page : {&trilingual, &croatian}) {
            EXPECT_FALSE(page->find(QStringLiteral("POTVRDA O AKTIVNOSTIMA (UREDBA (EZ) 561/2006 ILI AETR)")).empty());
            EXPECT_FALSE(page->find(QStringLiteral("Ana Anić")).empty());
            EXPECT_FALSE(page->find(QStringLiteral("17.05.1980")).empty());
            // No 00:00 at midnight when the settings say so.
            EXPECT_FALSE(page->find(QStringLiteral("10.03.2024")).empty());
            EXPECT_FALSE(page->find(QStringLiteral("16:45 12.03.2024")).empty());
            const std::vector<const report::TextItem *> marks = page->find(kAttestationBoxMark);
            // Exactly one mark per page: a second one would declare two activities on the same
            // form.
            ASSERT_EQ(marks.size(), 1u);
            const report::TextItem *box = startingWith(*page, QString::fromLatin1(c.boxLabel));
            // The label must be found before its rectangle is read; a null pointer ends the test
            // here.
            ASSERT_NE(box, nullptr);
            // Positions grow downwards. The middle of the mark has to lie between 1 mm above and 5
            // mm below the top of the label, which ties it to that line and not merely to the
            // page.
            const double middle = marks[0]->rect.center().y();
            EXPECT_GT(middle, box->rect.top() - report::mm(1));
            EXPECT_LT(middle, box->rect.top() + report::mm(5));
        }
        // The trilingual form names the settings' country, the Croatian one the company's.
        EXPECT_FALSE(trilingual.find(QStringLiteral("Ulica 1, Croatia")).empty());
        EXPECT_FALSE(croatian.find(QStringLiteral("Ulica 1, Hrvatska")).empty());
    }

    // The region's form puts the surname first.
    o.formType = 3;
    o.region = 2;
    report::Document doc;
    PrepareAttestationForm(doc, a, AttestationFormsFor(o), o);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_FALSE(doc.pages[0].find(QStringLiteral("POTRDILO O DEJAVNOSTIH (UREDBA (ES) 561/2006 ALI AETR)")).empty());
    EXPECT_FALSE(doc.pages[0].find(QStringLiteral("Ivić Ivo")).empty());
    // Finding the reversed name is not enough by itself; the given-name-first form must not be
    // printed as well.
    EXPECT_TRUE(doc.pages[0].find(QStringLiteral("Ivo Ivić")).empty());
}

} // namespace
