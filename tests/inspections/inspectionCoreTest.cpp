// Inspections, their drivers and their fines on a real database: the saves with their history and audit rows, the
// proposed marks, the stored moments, the pending marks of the driver list, and saves that fail half-way.
#include "inspections/core/fineArticle.h"
#include "inspections/core/inspectedDriver.h"
#include "inspections/core/inspection.h"
#include "inspections/core/inspectionFineList.h"
#include "inspections/core/inspectorRegister.h"
#include "shell/core/logon.h"
#include "shell/core/session.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

using namespace inspections;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with a database of its
// own and cannot lean on rows another test left behind. The helpers read tables with plain SQL,
// which checks what was stored without going through the loading functions.
class InspectionStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // database that did not open.
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // The session is global state shared by the whole process. User 4 is also the inspector in
        // record() and the user most saves are made under.
        CurrentSession.LogonUserId = 4;
        CurrentSession.LogonUserName = QStringLiteral("ana");
    }
    // Puts the global session back to its default, or later tests in the same process would still
    // be logged on as ana.
    void TearDown() override { CurrentSession = Session(); }

    int count(const QString &sql) { return db.module().QueryInt(sql); }
    // Flattens a result into one string, columns split by | and rows by /, so two rows of two
    // columns read "1|0/2|1". A NULL and an empty text both come out as nothing between the
    // separators. Queries that can return several rows need an ORDER BY to compare reliably.
    QString text(const QString &sql)
    {
        QStringList rows;
        db.module().QueryList(sql, QStringLiteral("|"), rows);
        return rows.join(QLatin1Char('/'));
    }

    // A complete inspection in which just the mark varies. The end moment stays at its default,
    // which the save stores as NULL, and the start carries flag 1 because its time of 08:30 was
    // given.
    static InspectionRecord record(const QString &mark)
    {
        InspectionRecord r;
        r.mark = mark;
        r.date = QDate(2024, 3, 5);
        r.place = QStringLiteral("Čakovec");
        r.inspectorFirstName = QStringLiteral("Ana");
        r.inspectorSurname = QStringLiteral("Horvat");
        r.inspectorId = 4;
        r.companyId = 7;
        r.companyName = QStringLiteral("Prijevoz d.o.o.");
        r.companyAddress = QStringLiteral("Ulica 1");
        r.start.value = QDateTime(QDate(2024, 3, 5), QTime(8, 30));
        r.start.flag = 1;
        r.kind = 3;
        r.where = 2;
        return r;
    }

    // Declared before the database, so it is constructed first and destroyed last.
    ScriptedPrompts prompts;
    TempDatabase db;
};

TEST_F(InspectionStore, SavesInsertThenUpdateWithAHistoryCopyOfEachStoredRow)
{
    // An id of -1 asks for an insert; the outcome then carries the key of the new row, which the
    // later updates pass back in.
    const SaveOutcome first = SaveInspection(db.module(), -1, record(QStringLiteral("12")), 4);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_GT(first.id, 0);
    // ONUM holds the mark as a number beside its text. Kind 3, place code 2, start flag 1 and user
    // 4 all differ, so two swapped columns would show up here.
    EXPECT_EQ(text(QStringLiteral("SELECT OZNAKA,ONUM,DEL,TNAZIV,TIP,GDJE,VPOC,UNOSINSPEKTOR FROM INSPEKCIJA")),
              QStringLiteral("12|12|0|Prijevoz d.o.o.|3|2|1|4"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA WHERE DV IS NOT NULL AND DVKRAJ IS NULL")), 1);

    InspectionRecord changed = record(QStringLiteral("12"));
    changed.place = QStringLiteral("Varaždin");
    // Users 5 and 6 differ from the 4 of the insert, so the history shows who made each change.
    // The first update copies out Čakovec under 5, the second Varaždin under 6, and the live row
    // ends as Zagreb under 6.
    ASSERT_TRUE(SaveInspection(db.module(), first.id, changed, 5).ok);
    changed.place = QStringLiteral("Zagreb");
    ASSERT_TRUE(SaveInspection(db.module(), first.id, changed, 6).ok);

    // Each history row is the row as it stood before that save, with its own key and the user who changed it.
    EXPECT_EQ(text(QStringLiteral("SELECT ID,MJESTO1,MUNOS FROM INSPEKCIJA_MOD ORDER BY MID")),
              QStringLiteral("%1|Čakovec|5/%1|Varaždin|6").arg(first.id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT MID) FROM INSPEKCIJA_MOD")), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT MJESTO1,UNOSINSPEKTOR FROM INSPEKCIJA")), QStringLiteral("Zagreb|6"));
    // Read before LoadInspection below, because loading writes an audit row of its own.
    EXPECT_EQ(text(QStringLiteral("SELECT OP,IDD FROM RADLOG WHERE TABLICA='INSPEKCIJA' ORDER BY ID")),
              QStringLiteral("I-DATA|%1/U-DATA|%1/U-DATA|%1").arg(first.id));

    InspectionRecord loaded;
    ASSERT_TRUE(LoadInspection(db.module(), first.id, loaded));
    EXPECT_EQ(loaded.place, QStringLiteral("Zagreb"));
    // The mark passed here does not matter; just the start is taken, and both its value and its
    // flag must survive the round trip.
    EXPECT_EQ(loaded.start, record(QString()).start);
    // The NULL end comes back as an invalid date and time, not as some default day.
    EXPECT_FALSE(loaded.end.value.isValid());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE OP='S-DATA'")), 1);
    EXPECT_FALSE(LoadInspection(db.module(), first.id + 100, loaded));
}

// The audit row belongs to the same unit of work as the data. Refusing writes to RADLOG therefore
// has to undo the inspection row and its history copy too.
TEST_F(InspectionStore, AFailedSaveLeavesNothingAndSaysSo)
{
    {
        // The refusal lasts as long as this object, so the braces end it before the next save,
        // which has to succeed.
        InjectedFailure refuse(db.module(), QStringLiteral("RADLOG"));
        const SaveOutcome outcome = SaveInspection(db.module(), -1, record(QStringLiteral("1")), 4);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Došlo je do pogreške tijekom pohrane")));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA")), 0);

    // The outcome is not checked here; if this insert failed, the comparison with Čakovec further
    // down would fail.
    const int id = SaveInspection(db.module(), -1, record(QStringLiteral("1")), 4).id;
    InspectionRecord changed = record(QStringLiteral("1"));
    changed.place = QStringLiteral("Split");
    {
        InjectedFailure refuse(db.module(), QStringLiteral("RADLOG"));
        EXPECT_FALSE(SaveInspection(db.module(), id, changed, 4).ok);
    }
    // The update was refused at its audit row, so the old place must still stand and the history
    // must not hold a copy of a change that never happened.
    EXPECT_EQ(text(QStringLiteral("SELECT MJESTO1 FROM INSPEKCIJA")), QStringLiteral("Čakovec"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INSPEKCIJA_MOD")), 0);
    // A row that is gone is not reported as saved.
    EXPECT_FALSE(SaveInspection(db.module(), id + 50, changed, 4).ok);
}

TEST_F(InspectionStore, ProposesTheNextNumericMark)
{
    // With no inspections stored the numbering starts at 1.
    EXPECT_EQ(NextMark(db.module()), QStringLiteral("1"));
    ASSERT_TRUE(SaveInspection(db.module(), -1, record(QStringLiteral("7")), 4).ok);
    ASSERT_TRUE(SaveInspection(db.module(), -1, record(QStringLiteral("15/2024")), 4).ok);
    // "15/2024" counts as 0, so the highest number is 7 and the proposal is 8. Reading just its
    // leading digits would have given 16.
    EXPECT_EQ(NextMark(db.module()), QStringLiteral("8"));
    // A mark is a number as a whole or it counts as 0: a decimal comma is accepted and the
    // fraction cut off, surrounding spaces are ignored, and a slash or a letter makes it 0.
    const struct {
        const char *mark;
        int number;
    } cases[] = {{"12", 12}, {"12,7", 12}, {"15/2024", 0}, {"", 0}, {" 3 ", 3}, {"A1", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(MarkNumber(QString::fromLatin1(c.mark)), c.number) << c.mark;
}

TEST_F(InspectionStore, MomentsStoreNullForASwitchedOffDateAndTheTimeOnlyWhenGiven)
{
    const QDate day(2024, 3, 5);
    // Each moment reads: date on, day, time on, time text. Flag 1 records that a time was given,
    // which tells a real midnight from a date stored at 00:00 for want of a time. A switched-off
    // date wins over its time, a blank time counts as none, "830" is read as 08:30, and "xx" makes
    // the conversion fail.
    const struct {
        Moment moment;
        QDateTime value;
        int flag;
        bool ok;
    } cases[] = {
        {{false, day, true, QStringLiteral("08:00")}, QDateTime(), 0, true},
        {{true, day, false, QStringLiteral("08:00")}, QDateTime(day, QTime(0, 0)), 0, true},
        {{true, day, true, QStringLiteral("  ")}, QDateTime(day, QTime(0, 0)), 0, true},
        {{true, day, true, QStringLiteral("830")}, QDateTime(day, QTime(8, 30)), 1, true},
        {{true, day, true, QStringLiteral("23:59")}, QDateTime(day, QTime(23, 59)), 1, true},
        {{true, day, true, QStringLiteral("xx")}, QDateTime(), 0, false},
    };
    for (const auto &c : cases) {
        StoredMoment stored;
        EXPECT_EQ(StoreMoment(c.moment, stored), c.ok) << c.moment.time.toStdString();
        // After a refusal the stored moment is not examined, so callers should not count on its
        // content.
        if (c.ok) {
            EXPECT_EQ(stored.value, c.value) << c.moment.time.toStdString();
            EXPECT_EQ(stored.flag, c.flag) << c.moment.time.toStdString();
        }
    }
    // The way back to the form: flag 1 switches the time on, and the hour is padded to two digits.
    const Moment shown = MomentOf({QDateTime(day, QTime(7, 5)), 1});
    EXPECT_TRUE(shown.dateOn && shown.timeOn);
    EXPECT_EQ(shown.time, QStringLiteral("07:05"));
    EXPECT_FALSE(MomentOf({}).dateOn);
}

// Builds a driver with no pending mark, no row id and no period end. The number derived from the
// id, such as 1221 for 11, just keeps drivers apart.
InspectedDriver driver(int id, const QString &surname)
{
    InspectedDriver d;
    d.driverId = id;
    d.firstName = QStringLiteral("Ivo");
    d.surname = surname;
    d.oib = QString::number(id * 111);
    d.from = QDateTime(QDate(2024, 2, 1), QTime(0, 0));
    d.kind = 1;
    return d;
}

TEST_F(InspectionStore, DriverListKeepsPendingMarksAndRefusesARemovedDriverAgain)
{
    InspectedDriverList list;
    // Assigned directly because add() would mark the row as new. Together with the row id 30 this
    // stands for a driver loaded from the database.
    list.rows = {driver(1, QStringLiteral("Stored"))};
    list.rows[0].id = 30;
    list.add(driver(2, QStringLiteral("New")));
    // A new row keeps N when it is changed, since there is no stored row to update yet; the save
    // must still insert it.
    list.change(1, driver(2, QStringLiteral("ignored")));
    EXPECT_EQ(list.rows.at(1).op, QStringLiteral("N"));
    EXPECT_EQ(list.rows.at(1).surname, QStringLiteral("New")); // the name is shown, not changed
    list.change(0, driver(1, QString()));
    EXPECT_EQ(list.rows.at(0).op, QStringLiteral("U"));
    // A stored row stays in the list marked D, so the save knows what to delete and the indexes of
    // the other rows do not shift.
    list.remove(0);
    EXPECT_EQ(list.rows.at(0).op, QStringLiteral("D"));
    EXPECT_TRUE(list.contains(1)); // hidden but still there
    // These are indexes into rows, not driver ids: index 0 is the hidden driver 1, index 1 is
    // driver 2.
    EXPECT_EQ(list.shown(), QList<int>{1});
    // A row that was never stored is dropped outright, which leaves just the D row.
    list.remove(1);
    EXPECT_EQ(list.rows.size(), 1);
}

TEST_F(InspectionStore, DriversAreWrittenOnlyAsPendingWithAnAuditRowEach)
{
    const int inspection = SaveInspection(db.module(), -1, record(QStringLiteral("1")), 4).id;
    InspectedDriverList list;
    list.add(driver(11, QStringLiteral("Kovač")));
    list.add(driver(12, QStringLiteral("Babić")));
    // Added and removed before the save, so it leaves the list at once and never reaches the
    // table.
    list.add(driver(13, QStringLiteral("Never")));
    list.remove(2);
    list.rows[1].to = QDateTime(); // a period end switched off
    ASSERT_TRUE(SaveInspectedDrivers(db.module(), inspection, list.rows).ok);
    EXPECT_EQ(text(QStringLiteral("SELECT IDVOZAC,PRE,TIP,DEL,DDO FROM IVOZAC ORDER BY IDVOZAC")),
              QStringLiteral("11|Kovač|1|0|/12|Babić|1|0|"));

    InspectedDriverList stored;
    stored.rows = LoadInspectedDrivers(db.module(), inspection);
    ASSERT_EQ(stored.rows.size(), 2);
    // The load order is not assumed. With exactly two rows, asserted above, 1 - kovac is the index
    // of the other driver.
    const int kovac = stored.rows.at(0).driverId == 11 ? 0 : 1;
    InspectedDriver changed = stored.rows.at(kovac);
    changed.note = QStringLiteral("bez kartice");
    changed.kind = 3;
    stored.change(kovac, changed);
    stored.remove(1 - kovac);
    ASSERT_TRUE(SaveInspectedDrivers(db.module(), inspection, stored.rows).ok);
    // Deleting sets DEL to 1 and keeps the row, so driver 12 is still found by plain SQL while
    // LoadInspectedDrivers skips it.
    EXPECT_EQ(text(QStringLiteral("SELECT IDVOZAC,NAP,TIP,DEL FROM IVOZAC ORDER BY IDVOZAC")),
              QStringLiteral("11|bez kartice|3|0/12||1|1"));
    EXPECT_EQ(LoadInspectedDrivers(db.module(), inspection).size(), 1);
    // IDD is the inspection and IDD2 the key of the driver's row. The first save gives the two
    // inserts, the second one update and one delete. Here count() reads a key instead of counting:
    // each query returns a single ID.
    EXPECT_EQ(text(QStringLiteral("SELECT OP,IDD,IDD2 FROM RADLOG WHERE TABLICA='INSPEKCIJA||IVOZAC' ORDER BY ID")),
              QStringLiteral("I-FOR|%1|%2/I-FOR|%1|%3/U-FOR|%1|%2/D-FOR|%1|%3")
                  .arg(inspection)
                  .arg(count(QStringLiteral("SELECT ID FROM IVOZAC WHERE IDVOZAC=11")))
                  .arg(count(QStringLiteral("SELECT ID FROM IVOZAC WHERE IDVOZAC=12"))));
    // Not stored yet: nothing to write to.
    EXPECT_FALSE(SaveInspectedDrivers(db.module(), -1, stored.rows).ok);
}

TEST_F(InspectionStore, ADriverSaveThatFailsHalfWayWritesNone)
{
    const int inspection = SaveInspection(db.module(), -1, record(QStringLiteral("1")), 4).id;
    InspectedDriverList list;
    list.add(driver(11, QStringLiteral("Kovač")));
    list.add(driver(12, QStringLiteral("Babić")));
    // The condition refuses driver 12 alone, so driver 11, first in the list, can be written
    // before the failure. Created after the inspection is saved and kept to the end, as just reads
    // follow the failing save.
    InjectedFailure refuse(db.module(), QStringLiteral("IVOZAC"), QStringLiteral("NEW.IDVOZAC = 12"));
    const SaveOutcome outcome = SaveInspectedDrivers(db.module(), inspection, list.rows);
    EXPECT_FALSE(outcome.ok);
    // The database's own error text has to reach the user's message.
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("injected failure")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IVOZAC")), 0);
    // Narrowed to the driver table because the inspection saved above has an audit row of its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE TABLICA='INSPEKCIJA||IVOZAC'")), 0);
}

TEST_F(InspectionStore, FineListShowsTheFinesNotRemovedWithTheirTotal)
{
    // Fines 1 and 2 belong to inspection 9. Fine 3 is removed and fine 4 belongs to inspection 10;
    // both carry 999, so letting either in would spoil the total. The inspector row supplies the
    // name shown for fine 1.
    for (const char *sql : {
             "INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) VALUES (4,'ana','x',1,0,'Ana','Horvat')",
             "INSERT INTO IKAZNA (ID,IDINSPEKCIJA,IDINSPEKTOR,DATUM,DAT,VRI,IDD,SCLAN,STAVAK,TOCKA,REG,IIZNOS,"
             "OPISFULL,NAPOMENA,OPISTKO,IDVOZAC,SVOZAC,GDJEN,VEZA,ZAKON) VALUES (1,9,4,'2024-03-05',"
             "'2024-03-01 00:00','2024-03-01 14:20',17,'34',2,'a','ZG-123-AB',1250.5,'Vožnja bez odmora','nap',"
             "'V',3,'Kovač Ivo||3',2,'čl. 34','ZTD')",
             "INSERT INTO IKAZNA (ID,IDINSPEKCIJA,DAT,IDD,SCLAN,STAVAK,TOCKA,IIZNOS) VALUES "
             "(2,9,'2024-03-02',18,'35',1,"
             "' ',300)",
             "INSERT INTO IKAZNA (ID,IDINSPEKCIJA,DAT,IIZNOS,DEL) VALUES (3,9,'2024-03-02',999,1)",
             "INSERT INTO IKAZNA (ID,IDINSPEKCIJA,DAT,IIZNOS) VALUES (4,10,'2024-03-02',999)",
         })
        db.module().ExecSql(QString::fromUtf8(sql));
    FineList list = LoadFineList(db.module(), 9);
    ASSERT_EQ(list.rows.size(), 2);
    // Rows are picked by id, so the checks do not depend on the order of the list.
    const FineListRow &first = list.rows.at(0).id() == 1 ? list.rows.at(0) : list.rows.at(1);
    const FineListRow &second = list.rows.at(0).id() == 1 ? list.rows.at(1) : list.rows.at(0);
    // The day comes from DAT and the time from VRI, not from DATUM, which holds 5 March. Fine 2
    // has no VRI and shows the date alone.
    EXPECT_EQ(first.cells.at(FineWhen), QStringLiteral("01.03.2024. 14:20"));
    // The long form puts IDD, here 17, before the article number; the short form leaves it out and
    // writes "čl." instead.
    EXPECT_EQ(first.cells.at(FineArticle), QStringLiteral("17 - 34, st.2 t.a"));
    EXPECT_EQ(first.cells.at(FineArticleShort), QStringLiteral("čl. 34, st.2 t.a"));
    EXPECT_EQ(first.cells.at(FineAmount), QStringLiteral("1.250,50"));
    // SVOZAC holds the name and an id split by ||; just the part before it is shown.
    EXPECT_EQ(first.cells.at(FineDriver), QStringLiteral("Kovač Ivo"));
    EXPECT_EQ(first.cells.at(FineInspector), QStringLiteral("Horvat Ana"));
    EXPECT_EQ(first.cells.at(FineLocation), QStringLiteral("na putu - gradski"));
    EXPECT_EQ(first.articleHint, QStringLiteral("čl. 34\nZTD"));
    EXPECT_EQ(second.cells.at(FineWhen), QStringLiteral("02.03.2024."));
    // The point of this fine is a single space, which counts as none, so no "t." follows the
    // paragraph.
    EXPECT_EQ(second.cells.at(FineArticleShort), QStringLiteral("čl. 35, st.1"));
    // 1250.50 + 300.00, written with a point for thousands and a comma for decimals.
    EXPECT_EQ(list.total, QStringLiteral("1.550,50"));

    RemoveFine(db.module(), 1);
    list = LoadFineList(db.module(), 9);
    ASSERT_EQ(list.rows.size(), 1);
    EXPECT_EQ(list.total, QStringLiteral("300,00"));
    // The fines were inserted with plain SQL, which leaves no audit rows, so the removal is the
    // only entry.
    EXPECT_EQ(text(QStringLiteral("SELECT OP,IDD FROM RADLOG WHERE TABLICA='IKAZNA'")), QStringLiteral("D-DATA|1"));
}

TEST_F(InspectionStore, InspectorsAreAddedByAnAdministratorAndEditOnlyTheirOwnData)
{
    TDataModule1 &data = db.module();
    // An editor is a user id and whether he is an administrator. The built-in user can add the
    // first inspector while the table is still empty.
    const InspectorEditor builtIn{kBuiltInUserId, true};
    InspectorRecord ana;
    ana.user = QStringLiteral("ana");
    ana.password = QStringLiteral("tajna");
    ana.firstName = QStringLiteral("Ana");
    ana.surname = QStringLiteral("Horvat");
    ana.oib = QStringLiteral("12345678903");
    const InspectorSaveResult added = SaveInspector(data, ana, QStringLiteral("tajna"), builtIn);
    ASSERT_TRUE(added.ok) << added.message.toStdString();
    EXPECT_EQ(added.id, 1);
    // Ivo keeps Ana's password and OIB, and the save accepts that; the user name is what has to be
    // unique.
    InspectorRecord ivo = ana;
    ivo.user = QStringLiteral("ivo");
    ivo.firstName = QStringLiteral("Ivo");
    const int ivoId = SaveInspector(data, ivo, ivo.password, builtIn).id;
    ASSERT_EQ(ivoId, 2);

    const InspectorEditor anaHerself{added.id, false};
    InspectorRecord own = ana;
    own.id = added.id;
    own.password.clear(); // kept
    own.contact = QStringLiteral("091 555 1234");
    // The save succeeds but passes over the new user name, the administrator right and the
    // deactivation. Just the contact is written, so a caller cannot tell from ok that every field
    // was taken.
    own.user = QStringLiteral("ana2");
    own.admin = true;
    own.active = false;
    const InspectorSaveResult ownSave = SaveInspector(data, own, QString(), anaHerself);
    ASSERT_TRUE(ownSave.ok) << ownSave.message.toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT USR,PSWD,AKT,ISADMIN,KONTAKT FROM INSPEKTOR WHERE ID=1")),
              QStringLiteral("ana|tajna|1|0|091 555 1234"))
        << "an inspector changes neither his user name nor his rights";

    struct Case {
        const char *name;
        InspectorRecord record;
        QString repeat;
        InspectorEditor editor;
        QString message;
    };
    InspectorRecord other = ivo;
    other.id = ivoId;
    // Has no id, so it is an insert, and "ANA" collides with the stored "ana": user names are
    // compared without regard to case.
    InspectorRecord sameUser = ivo;
    sameUser.user = QStringLiteral("ANA");
    InspectorRecord noPassword = ivo;
    noPassword.user = QStringLiteral("novi");
    noPassword.password.clear();
    InspectorRecord badOib = other;
    badOib.oib = QStringLiteral("1234");
    InspectorRecord unnamed = other;
    unnamed.surname = QStringLiteral("  ");
    // The second case has no password either, yet expects the message about rights, so rights are
    // checked before the password. Passwords are compared with regard to case ("tajnA" is not
    // "tajna"), and a surname of spaces counts as missing.
    const QList<Case> cases = {
        {"another's row", other, other.password, anaHerself, QStringLiteral("Možete mijenjati samo vlastite podatke!")},
        {"an inspector adds one", noPassword, QString(), anaHerself,
         QStringLiteral("Možete mijenjati samo vlastite podatke!")},
        {"a user name taken", sameUser, sameUser.password, builtIn,
         QStringLiteral("Korisničko ime \"ANA\" već koristi drugi inspektor!")},
        {"a new one without a password", noPassword, QString(), builtIn, QStringLiteral("Upišite lozinku!")},
        {"the repeat differs", other, QStringLiteral("tajnA"), builtIn,
         QStringLiteral("Lozinka i ponovljena lozinka se razlikuju!")},
        {"an OIB short of digits", badOib, badOib.password, builtIn, QStringLiteral("OIB mora imati 11 znamenki!")},
        {"no surname", unnamed, unnamed.password, builtIn, QStringLiteral("Upišite ime i prezime!")},
    };
    for (const Case &c : cases) {
        const InspectorSaveResult refused = SaveInspector(data, c.record, c.repeat, c.editor);
        EXPECT_FALSE(refused.ok) << c.name;
        EXPECT_EQ(refused.message, c.message) << c.name;
    }
    // None of the refused saves may have added a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INSPEKTOR")), 2);

    // An administrator deactivates another inspector, never himself.
    ASSERT_TRUE(SaveInspector(
                    data,
                    [&] {
                        // Makes Ivo's stored row an administrator, in step with the editor
                        // ivoAdmin used below.
                        InspectorRecord r = other;
                        r.admin = true;
                        return r;
                    }(),
                    other.password, builtIn)
                    .ok);
    const InspectorEditor ivoAdmin{ivoId, true};
    InspectorRecord off = own;
    // The copy still carries "ana2", which was ignored when she saved it herself, so the name is
    // set back before an administrator saves the row.
    off.user = QStringLiteral("ana");
    off.active = false;
    EXPECT_TRUE(SaveInspector(data, off, QString(), ivoAdmin).ok);
    InspectorRecord himself = other;
    himself.active = false;
    // He remains an administrator in the record, which leaves his own deactivation as the change
    // to refuse.
    himself.admin = true;
    EXPECT_FALSE(SaveInspector(data, himself, other.password, ivoAdmin).ok);
    EXPECT_EQ(text(QStringLiteral("SELECT ID,AKT FROM INSPEKTOR ORDER BY ID")), QStringLiteral("1|0/2|1"));
    // The register still lists Ana although she is no longer active.
    EXPECT_EQ(LoadInspectors(data).size(), 2);
}

// The inspectors by surname, then name, in Croatian order (Č, Š after C and S; the database compares bytes).
TEST_F(InspectionStore, InspectorsAreListedInCroatianOrder)
{
    // Inserted out of order on purpose. By UTF-8 bytes Č and Š would follow Z, giving Cvitan,
    // Zorić, Čavić, Šimić; the two Cvitans can be told apart only by first name.
    for (const char *sql : {"INSERT INTO INSPEKTOR (ID,USR,IME,PREZIME,AKT) VALUES (11,'a','Ivo','Šimić',1)",
                            "INSERT INTO INSPEKTOR (ID,USR,IME,PREZIME,AKT) VALUES (12,'b','Ana','Čavić',1)",
                            "INSERT INTO INSPEKTOR (ID,USR,IME,PREZIME,AKT) VALUES (13,'c','Ema','Zorić',1)",
                            "INSERT INTO INSPEKTOR (ID,USR,IME,PREZIME,AKT) VALUES (14,'d','Željka','Cvitan',1)",
                            "INSERT INTO INSPEKTOR (ID,USR,IME,PREZIME,AKT) VALUES (15,'e','Ante','Cvitan',1)"})
        db.module().ExecSql(QString::fromUtf8(sql));
    QStringList names;
    // Comparing just ids above 10 keeps the result to the five rows inserted here.
    for (const InspectorRecord &r : LoadInspectors(db.module()))
        if (r.id > 10)
            names << r.surname + ' ' + r.firstName;
    EXPECT_EQ(names, QStringList({"Cvitan Ante", "Cvitan Željka", "Čavić Ana", "Šimić Ivo", "Zorić Ema"}));
}

} // namespace

namespace {

// A paragraph is stored as a number, -1 (or nothing) where the definition has none; a point is any text.
TEST(FineArticle, LeavesOutAParagraphOrAPointThatIsNotThere)
{
    struct Case {
        const char *paragraph, *point, *text;
    };
    // The paragraph and the point are dropped independently: "-1" with "b" still gives "34 t.b".
    // The point is kept as written, bracket included, and one of spaces counts as none.
    const Case cases[] = {
        {"2", "a)", "34, st.2 t.a)"}, {"-1", "", "34"}, {"-1", "b", "34 t.b"}, {"", " ", "34"}, {"3", "", "34, st.3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FineArticleText(QStringLiteral("34"), QString::fromUtf8(c.paragraph), QString::fromUtf8(c.point)),
                  QString::fromUtf8(c.text))
            << c.paragraph << "/" << c.point;
    // QString compares a null and an empty string as equal, so this accepts either as the text for
    // no paragraph.
    EXPECT_EQ(FineParagraphText(QStringLiteral("-1")), QString());
}

} // namespace
