// Fines in a real database: what a new fine copies and stores, the refusals, the history and audit rows of a
// change, a change of definition, and what a failure leaves.
#include "inspections/core/fineStore.h"
#include "shell/core/session.h"
#include "tests/inspections/fineFixture.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <gtest/gtest.h>

using namespace inspections;

namespace {

// GoogleTest builds a new fixture object for each test, so inspector 7, inspection 40 and the two
// definitions are stored again each time. That is why tests can count whole tables instead of
// filtering out rows left by another test.
class Fines : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        // The user id comes back as UINSPEKTOR in a stored fine and as MUNOS in a history row, so
        // the expected 7 in those columns means this user.
        CurrentSession.LogonUserId = 7;
        fineFixture::inspector(data(), 7, QStringLiteral("Ana"), QStringLiteral("Horvat"));
        fineFixture::inspection(data(), 40, QStringLiteral("12/2024"));
        // The helper returns the row's own id, which fines store as IDKAZNA; the number 12 is a
        // separate value, stored as IDD. The liable flags add up to 6 (2 for the legal person, 4
        // for the driver), read back as TKODEF.
        speeding = fineFixture::definition(data(), 12, QStringLiteral("34"), 1, QStringLiteral("a)"), 150,
                                           QStringLiteral("KM"), LegalPerson | Driver, QStringLiteral("Prekoračenje"));
        rest = fineFixture::definition(data(), 13, QStringLiteral("35"), 2, QString(), 400, QStringLiteral("EUR"),
                                       ResponsiblePerson, QStringLiteral("Odmor"));
    }
    // The session is a global that outlives the fixture, so the user id is set back to -1 or it
    // would carry over into the next test.
    void TearDown() override { CurrentSession.LogonUserId = -1; }

    TDataModule1 &data() { return db.module(); }
    int count(const QString &sql) { return data().QueryInt(sql); }
    // Gives only the first row, its columns joined by a bar. No row gives an empty string, and an
    // empty column shows as two bars side by side. Driver and workshop texts contain a double bar
    // themselves, so count the bars with care when changing an expected value.
    QString row(const QString &sql)
    {
        QStringList rows;
        data().QueryList(sql, QStringLiteral("|"), rows);
        return rows.value(0);
    }

    // Every party, the time and the place are filled in, and the amount differs from both
    // definitions. A test can therefore tell what was typed from what was copied, and a column
    // that ends up empty was dropped by the save.
    FineRecord fine(int definition) const
    {
        FineRecord f;
        f.definitionId = definition;
        f.inspectorId = 7;
        f.checkDate = QDate(2024, 5, 3);
        f.infringementDate = QDate(2024, 4, 28);
        f.timeOn = true;
        f.timeText = QStringLiteral("14:05");
        f.amount = QStringLiteral("120,50");
        f.currency = QStringLiteral("KM");
        f.place = 5;
        f.placeText = QStringLiteral("A1, izlaz Lučko");
        f.registration = QStringLiteral("ZG-123-AB");
        f.liable = LegalPerson | Driver;
        // The id follows the double bar: this text is stored whole in SVOZAC, and its 11 goes to
        // IDVOZAC.
        f.driverRow = QStringLiteral("Kovač Marko||11");
        f.workshopRow = QStringLiteral("Servis d.o.o.||5");
        f.responsible = QStringLiteral("Ivo Ivić");
        f.runningNumber = QStringLiteral("1");
        f.paid = 0;
        return f;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    int speeding = -1, rest = -1;
};

TEST_F(Fines, NewFineCopiesItsDefinitionAndStoresTheCaseData)
{
    const FineSaveResult saved = InsertFine(data(), 40, fine(speeding));
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    const QString where = QStringLiteral(" FROM IKAZNA WHERE ID=%1").arg(saved.id);
    EXPECT_EQ(row(QStringLiteral("SELECT IDINSPEKCIJA,IDKAZNA,IDD,SCLAN,STAVAK,TOCKA,VEZA,ZAKON,IZNOS,VALUTA,TKODEF,"
                                 "OPISFULL")
                  + where),
              QStringLiteral("40|%1|12|34|1|a)|ZOR|Zakon o radu|150|KM|6|Prekoračenje").arg(speeding));
    // DATUM holds the check date as a day number: 45415 days after 30 December 1899 is 3 May 2024.
    // DAT and VRI take the infringement date instead, and the typed 120,50 reads back as 120,5.
    EXPECT_EQ(row(QStringLiteral("SELECT IDINSPEKTOR,UINSPEKTOR,DATUM,DAT,VRI,IIZNOS,IVALUTA,GDJEN,GDJEOPIS,REG,RBR,"
                                 "PLACENO")
                  + where),
              QStringLiteral("7|7|45415|28.04.2024.|28.04.2024. 14:05:00|120,5|KM|5|A1, izlaz Lučko|ZG-123-AB|1|0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE TABLICA='IKAZNA' AND OP='I-DATA' AND IDD=%1")
                        .arg(saved.id)),
              1);
}

// Who is liable decides which of driver, workshop and responsible person are stored; a time switched off or
// left empty stores none.
TEST_F(Fines, LiablePartiesAndTimeAsStored)
{
    // The flags add up in ITKO: 2 + 4 = 6 for the first case, 8 + 1 = 9 for the third. In the last
    // case midnight still counts as a time, so VRI holds the bare date instead of staying empty.
    struct Case {
        int liable;
        bool timeOn;
        const char *timeText;
        const char *expected; // ITKO|IDVOZAC|SVOZAC|IDRADIONICA|SRADIONICA|SODGOVORAN|VRI
    } cases[] = {
        {LegalPerson | Driver, true, "14:05", "6|11|Kovač Marko||11||||28.04.2024. 14:05:00"},
        {WorkshopManager, false, "14:05", "16|||5|Servis d.o.o.||5||"},
        {ResponsiblePerson | NaturalPerson, true, " ", "9|||||Ivo Ivić|"},
        {0, true, "0000", "0||||||28.04.2024."},
    };
    for (const Case &c : cases) {
        FineRecord f = fine(speeding);
        f.liable = c.liable;
        f.timeOn = c.timeOn;
        f.timeText = QString::fromLatin1(c.timeText);
        const FineSaveResult saved = InsertFine(data(), 40, f);
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
        EXPECT_EQ(row(QStringLiteral("SELECT ITKO,IDVOZAC,SVOZAC,IDRADIONICA,SRADIONICA,SODGOVORAN,VRI FROM IKAZNA "
                                     "WHERE ID=%1")
                          .arg(saved.id)),
                  QString::fromUtf8(c.expected))
            << c.liable;
    }
}

TEST_F(Fines, RefusedFinesStoreNothing)
{
    // The first two cases lack an id, while 9999 looks like a valid one and is refused because no
    // such definition is stored.
    struct Case {
        int definition, inspection;
        const char *message;
    } cases[] = {
        {-1, 40, "Nije definiran prekršaj!"},
        {speeding, -1, "Nije definirana inspekcija!"},
        {9999, 40, "Odabrana definicija prekršaja ne postoji u evidenciji (obrisana je?)!\nKazna nije pohranjena."},
    };
    for (const Case &c : cases) {
        const FineSaveResult saved = InsertFine(data(), c.inspection, fine(c.definition));
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE TABLICA='IKAZNA'")), 0);
}

TEST_F(Fines, ChangesKeepHistoryAndAuditRows)
{
    const int id = InsertFine(data(), 40, fine(speeding)).id;
    StoredFine stored;
    ASSERT_TRUE(LoadFine(data(), id, stored));
    EXPECT_EQ(stored.inspectionId, 40);
    EXPECT_EQ(stored.definition.article, QStringLiteral("34, st.1 t.a)"));
    const QString snapshot = BuildSnapshot(stored.record);
    // The amount was typed as 120,50 and stored as 120,5, and the time went through a date and
    // time column. The snapshots must still be equal, or an untouched fine would count as changed.
    EXPECT_EQ(snapshot, BuildSnapshot(fine(speeding))); // what was typed reads back the same

    // An unchanged save succeeds without writing, so ok and written have to be checked separately.
    const FineSaveResult unchanged = UpdateFine(data(), id, 40, speeding, stored.record, snapshot);
    EXPECT_TRUE(unchanged.ok);
    EXPECT_FALSE(unchanged.written);
    EXPECT_EQ(unchanged.message, QStringLiteral("Nije bilo nikakvih promjena u zapisu!"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA_MOD")), 0);

    FineRecord paid = stored.record;
    paid.paid = 2;
    ASSERT_TRUE(UpdateFine(data(), id, 40, speeding, paid, snapshot).written);
    EXPECT_EQ(row(QStringLiteral("SELECT PLACENO,UINSPEKTOR FROM IKAZNA WHERE ID=%1").arg(id)), QStringLiteral("2|7"));
    // The history row keeps the values from before the change: paid is still 0 here while the fine
    // itself already has 2.
    EXPECT_EQ(row(QStringLiteral("SELECT ID,PLACENO,MUNOS,IIZNOS FROM IKAZNA_MOD")),
              QStringLiteral("%1|0|7|120,5").arg(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE OP IN ('I-LOG','U-DATA')")), 2);

    // Another definition: its columns replace the copy, the amount imposed stays as typed.
    ASSERT_TRUE(LoadFine(data(), id, stored));
    // The fine was loaded again first, so that the snapshot includes the paid state just saved and
    // the definition is the only difference.
    FineRecord moved = stored.record;
    moved.definitionId = rest;
    // The fourth argument is still the definition stored so far; the new one comes in the record.
    ASSERT_TRUE(UpdateFine(data(), id, 40, speeding, moved, BuildSnapshot(stored.record)).written);
    EXPECT_EQ(row(QStringLiteral("SELECT IDKAZNA,IDD,SCLAN,STAVAK,IZNOS,VALUTA,TKODEF,IIZNOS FROM IKAZNA WHERE ID=%1")
                      .arg(id)),
              QStringLiteral("%1|13|35|2|400|EUR|8|120,5").arg(rest));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM RADLOG WHERE OP='U-PART' AND IDD=%1 AND IDD2=%2").arg(id).arg(rest)),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA_MOD")), 2);
}

TEST_F(Fines, AFailedSaveSaysSoAndLeavesNothingHalfWritten)
{
    const int id = InsertFine(data(), 40, fine(speeding)).id;
    StoredFine stored;
    ASSERT_TRUE(LoadFine(data(), id, stored));
    FineRecord changed = stored.record;
    // A real change is needed, since an unchanged record would end before anything is written.
    changed.amount = QStringLiteral("99");
    {
        // The failure hits the audit table, so the fine and its history row must be undone along
        // with it. The braces end the failure before the counts below.
        InjectedFailure failure(data(), QStringLiteral("RADLOG"));
        const FineSaveResult update = UpdateFine(data(), id, 40, speeding, changed, BuildSnapshot(stored.record));
        EXPECT_FALSE(update.ok);
        EXPECT_TRUE(update.message.startsWith(QStringLiteral("Došlo je do greške pri pohrani!")));
        const FineSaveResult insert = InsertFine(data(), 40, fine(rest));
        EXPECT_FALSE(insert.ok);
        EXPECT_TRUE(insert.message.contains(QStringLiteral("injected failure")));
    }
    // The one fine left is the one stored before the failure; the refused insert added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM IKAZNA_MOD")), 0);
    EXPECT_EQ(row(QStringLiteral("SELECT IIZNOS FROM IKAZNA WHERE ID=%1").arg(id)), QStringLiteral("120,5"));
}

} // namespace
