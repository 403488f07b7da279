// The vehicle-unit and control-card viewers, built offscreen and driven with QTest.
#include "ddd/ui/ccRead.h"
#include "ddd/ui/vuRead.h"
#include "shell/core/settingsFile.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/ddd/vuFileBuilder.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/testPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace dddtest;

// Two tests share this sample: one loads a whole copy, the other a truncated one. The expected
// counts, times and the offset 5041 below belong to this download, so a different sample needs new
// numbers.
const char *const kVuSample = "vu-gen1-es-2023.ddd";

// Returns the row texts in display order. Because QStringList::contains compares whole entries, a
// search for "Broj:||2" is not satisfied by a row reading "Broj:||25".
QStringList lines(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// Returns an empty string when the file can't be opened or is written short. Zero bytes count as
// success, since 0 equals the size of an empty array. WriteOnly truncates, so a name can be reused
// within a test, and the QFile destructor flushes and closes before the caller uses the path.
QString writeFile(const QString &folder, const char *name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// GoogleTest builds a new fixture for each test, so messages, queued paths and the folder don't
// carry over. The settings folder is pointed at the temporary directory before the viewer is
// created, and reset in TearDown while that directory still exists, because members are destroyed
// only afterwards.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsFolder(work.path()); }
    void TearDown() override { SetSettingsFolder(QString()); }

    // Tests queue a file in paths before clicking the open button and read messages afterwards.
    // Clearing messages between steps ties each later count to a single action.
    ScriptedPrompts prompts;
    QTemporaryDir work;
};

TEST_F(ViewerTest, VehicleUnitSampleShowsEveryListAndExportsBesideTheFile)
{
    // The copy goes into the temporary folder because the export is written next to the loaded
    // file, which keeps the workbook out of the sample folder.
    const QString file = copySample(kVuSample, work.path());
    if (file.isEmpty())
        GTEST_SKIP() << "sample download not present";
    TfrmVURead w;
    w.show();
    prompts.messages.clear(); // the reminder of an unset time zone
    prompts.paths << file;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(w.FDat->text(), file);

    EXPECT_EQ(lines(w.KmLB).size(), 32); // heading, gap, 30 days
    EXPECT_EQ(lines(w.Info), lines(w.OpcenitoLB));
    EXPECT_TRUE(lines(w.OpcenitoLB).contains("Registracija:||4449KCW"));
    EXPECT_TRUE(lines(w.DogadajiLB).contains("Broj:||25"));
    EXPECT_TRUE(lines(w.PrebrzoLB).contains("Broj:||8"));
    EXPECT_TRUE(lines(w.TehnickiLB).contains("Broj:||5"));
    EXPECT_EQ(w.SpeedGrid->topLevelItemCount(), 4);
    int blocks = 0;
    // Top-level items are days and their children are blocks. The 1440 blocks agree with the 86400
    // records in the EvInfo text at 60 records per block.
    for (int i = 0; i < w.SpeedGrid->topLevelItemCount(); ++i)
        blocks += w.SpeedGrid->topLevelItem(i)->childCount();
    EXPECT_EQ(blocks, 1440);
    const QTreeWidgetItem *firstBlock = w.SpeedGrid->topLevelItem(0)->child(0);
    EXPECT_EQ(firstBlock->text(1), "06:03");
    EXPECT_EQ(firstBlock->text(3), "84");
    EXPECT_EQ(firstBlock->text(5), "77");
    EXPECT_EQ(w.EvInfo->text(), "Evidentirano 4 dana. Ukupno 86400 zapisa");
    EXPECT_EQ(w.SGraf->count(), 4);
    // The two tabs the download has no view for stay hidden.
    for (int i = 0; i < w.reading->count(); ++i) {
        const QString tab = w.reading->tabText(i);
        EXPECT_EQ(w.reading->isTabVisible(i), tab != "Aktivnosti" && tab != "Korištena vozila") << tab.toStdString();
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();

    QTest::mouseClick(w.XLSGumb, Qt::LeftButton);
    // The name is "izvjestaj-" plus the loaded file's base name, with .xlsx in place of .ddd.
    const QString workbook = QDir(work.path()).filePath("izvjestaj-vu-gen1-es-2023.xlsx");
    EXPECT_TRUE(QFileInfo::exists(workbook));
    // ASSERT rather than EXPECT, since the next line indexes the first message and must not run on
    // an empty list.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].startsWith("Snimljeno kao XLS:"));
}

TEST_F(ViewerTest, ADamagedVehicleUnitFileKeepsWhatWasReadAndSaysWhere)
{
    const QString sample = samplePath(kVuSample);
    if (sample.isEmpty())
        GTEST_SKIP() << "sample download not present";
    QFile source(sample);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Cuts 300 bytes into the block that starts at 5041. The blocks before it stay whole, so the
    // 30 days still show, while the speed data is not reached and the message names the block and
    // its offset.
    const QString cut = writeFile(work.path(), "cut.ddd", source.readAll().left(5041 + 300));
    TfrmVURead w;
    w.show();
    prompts.messages.clear(); // the reminder of an unset time zone
    prompts.paths << cut;
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(lines(w.KmLB).size(), 32);
    EXPECT_EQ(w.SpeedGrid->topLevelItemCount(), 0);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("Blok 76 03 na poziciji 5041")) << prompts.messages[0].toStdString();

    // A file of another kind shows nothing read and says so.
    prompts.messages.clear();
    // Loaded into the same window on purpose: KmLB must drop from 32 rows to its heading and gap,
    // which proves that the previous file's days are cleared.
    prompts.paths << writeFile(work.path(), "other.ddd", applicationIdentification(1));
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_EQ(lines(w.KmLB).size(), 2);
    EXPECT_EQ(w.OpcenitoLB->count(), lines(w.OpcenitoLB).size());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].contains("nije preuzimanje"));
}

// Blocks 01, 02, 05, 03, 04 as units write them, with an odometer, a withdrawal and an old calibration time
// left unset.
QByteArray outOfOrderDownload()
{
    using namespace vutest;
    const QDate day6(2024, 5, 6);
    // The order of the concatenation is the order in the file. 0xFFFFFF marks an unset odometer
    // and 0xFFFFFFFF an unset time. The counts return in the test below: 2 faults, 3 events, 1
    // overspeeding entry, 1 calibration and 5 speed blocks.
    return overview("VIN0000000000001", "ZG1234AB", QDate(2024, 5, 1), QDate(2024, 5, 9))
           + day(day6, 0xFFFFFF, {insertion("HORVAT", timeReal(day6, 6), 120000, 0xFFFFFFFF, 0xFFFFFF)})
           + technical({calibration(0xFFFFFF, 120000, 0xFFFFFFFF, timeReal(QDate(2024, 1, 1), 9))})
           + eventsAndFaults(2, 3, 1, 1) + speed(timeReal(QDate(2024, 5, 8), 8), 5, 80);
}

TEST_F(ViewerTest, VehicleUnitBlocksInTheUnitsOrderAreAllShownAndUnsetValuesEmpty)
{
    TfrmVURead w;
    w.show();
    prompts.messages.clear(); // the reminder of an unset time zone
    prompts.paths << writeFile(work.path(), "unit.ddd", outOfOrderDownload());
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join('\n').toStdString();
    EXPECT_TRUE(lines(w.GreskeLB).contains("Broj:||2"));
    EXPECT_TRUE(lines(w.DogadajiLB).contains("Broj:||3"));
    EXPECT_TRUE(lines(w.PrebrzoLB).contains("Broj:||1"));
    EXPECT_TRUE(lines(w.TehnickiLB).contains("Broj:||1"));
    ASSERT_EQ(w.SpeedGrid->topLevelItemCount(), 1);
    EXPECT_EQ(w.SpeedGrid->topLevelItem(0)->childCount(), 5);
    // The day keeps its date even though its odometer is unset; the value after the separator is
    // empty.
    EXPECT_EQ(lines(w.KmLB).last(), "06.05.2024.||");
    // Whole-row matching makes this strict: an unset odometer printed as the number 16777215 would
    // fail, as would any other text after the separator.
    for (const char *line : {"Stanje km (ponoc):||", "Vrijeme vađenja:||", "Stanje km - vađenje:||"})
        EXPECT_TRUE(lines(w.KarticeLB).contains(QString::fromUtf8(line))) << line;
    for (const char *line : {"Odometar - staro stanje km:||", "Staro vrijeme:||"})
        EXPECT_TRUE(lines(w.TehnickiLB).contains(QString::fromUtf8(line))) << line;
}

TEST_F(ViewerTest, XlsAfterAFileThatWasNotReadWritesNothing)
{
    TfrmVURead w;
    w.show();
    for (const char *name : {"other.ddd", "empty.ddd"}) {
        SCOPED_TRACE(name);
        // Wrapped in QByteArray so that the contents are compared; == between two const char
        // pointers would compare addresses.
        const QByteArray bytes = QByteArray(name) == "other.ddd" ? applicationIdentification(1) : QByteArray();
        prompts.paths << writeFile(work.path(), name, bytes);
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        // Drops whatever the load reported, so the single message counted below comes from the
        // export click.
        prompts.messages.clear();
        QTest::mouseClick(w.XLSGumb, Qt::LeftButton);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].startsWith("Nema podataka za izvoz")) << prompts.messages[0].toStdString();
    }
    EXPECT_TRUE(QDir(work.path()).entryList({"izvjestaj-*"}).isEmpty());
}

// A control card: EF Application Identification (type 3), EF Identification (211 bytes) and the controls.
QByteArray controlCardFile(int controls)
{
    const QDate day(2024, 3, 11);
    IdentificationFields f;
    f.issue = timeReal(QDate(2020, 1, 2));
    f.validFrom = timeReal(QDate(2020, 1, 3));
    f.expiry = timeReal(QDate(2025, 1, 2));
    // The first 65 bytes are shared with a driver card. Four 36-byte fields and the two-letter
    // language follow: 65 + 4 * 36 + 2 = 211. The surname is in Latin-2, where A9 is Š and C6 is
    // Ć, and its literal is split because the A after \xA9 would otherwise be read as another hex
    // digit.
    QByteArray identification = driverIdentification(f).left(65);
    identification += padded("PU ZAGREB", 36, 2) + padded("Ilica 1", 36, 2)
                      + padded("\xA9"
                               "ARI\xC6",
                               36, 2)
                      + padded("MARKO", 36, 2) + "hr";
    QByteArray activity = bigEndian(quint32(controls), 2);
    for (int k = 0; k < controls; ++k) {
        // This local hides the record() function inside the loop; the calls in the return
        // statement are outside its scope. Each entry takes 1 + 4 + 2 + 16 + 1 + 14 + 4 + 4 = 46
        // bytes.
        QByteArray record;
        record.append('\x02');
        putUnsigned(record, timeReal(day.addDays(k), 10, 0), 4);
        record.append('\x01').append('\x19');
        record.append(padded("HR00000000001234", 16));
        record.append('\x19');
        record.append(padded("ZG1234AB", 14, 1));
        // The period runs from 28 days before the control to its day: for k = 0, from 12.02.2024.
        // to 11.03.2024.
        putUnsigned(record, timeReal(day.addDays(k - 28)), 4);
        putUnsigned(record, timeReal(day.addDays(k)), 4);
        activity += record;
    }
    return applicationIdentification(3) + record(0x0520, 0, identification) + record(0x050C, 0, activity);
}

TEST_F(ViewerTest, ControlCardShowsTheInspectorAndTheControlsInStorageOrder)
{
    TfrmCCRead w;
    w.show();
    prompts.messages.clear(); // the reminder of an unset time zone
    // isHidden() reports an explicit hide, so it holds here although the window itself is shown.
    EXPECT_TRUE(w.XLSGumb->isHidden());
    prompts.paths << writeFile(work.path(), "control.ddd", controlCardFile(2));
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    const QStringList info = lines(w.Info);
    ASSERT_EQ(info.size(), 6);
    EXPECT_EQ(info[0], "Prezime i ime inspektora:||MARKO ŠARIĆ");
    EXPECT_EQ(info[1], "Inspekcijsko tijelo:||PU ZAGREB - Ilica 1");
    EXPECT_EQ(info[3], "Izdana:||02.01.2020. MUP");
    EXPECT_EQ(info[4], "Vrijedi od-do:||03.01.2020.-02.01.2025.");
    EXPECT_EQ(info[5], "Provedeno nadzora/aktivnosti:||2");
    ASSERT_EQ(w.NG1->rowCount(), 2);
    // Row 0 is the first record written, the older one, so the rows are not sorted newest first.
    EXPECT_EQ(w.NG1->item(0, 2)->text(), "11.03.2024. 10:00:00");
    EXPECT_EQ(w.NG1->item(1, 2)->text(), "12.03.2024. 10:00:00");
    EXPECT_EQ(w.NG1->item(0, 6)->text(), "HR00000000001234");
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ViewerTest, ControlCardViewerRefusesOtherFiles)
{
    TfrmCCRead w;
    w.show();
    prompts.messages.clear(); // the reminder of an unset time zone
    // An empty message means that no message is expected, as joining an empty list gives an empty
    // string. infoLines is 5 for a card without controls, against 6 when controls exist.
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;
        int infoLines;
    };
    // Order matters, because one window loads all cases: the card without controls leaves five
    // info lines that the next case must clear. In the last case, the six hex bytes and 54 zeros
    // fill the 60 speed values of one block.
    const Case cases[] = {
        {"driver card", applicationIdentification(1) + record(0x0520, 0, driverIdentification({})),
         "Ne radi se o zapisu s nadzorne (kontrolne, inspekcijske) kartice!", 0},
        {"no controls recorded", controlCardFile(0), "", 5},
        {"no identification", applicationIdentification(3), "", 0},
        // The byte scan finds a control card's type byte in the unit's speed data.
        {"vehicle-unit download",
         vutest::overview("VIN0000000000001", "ZG1234AB", QDate(2024, 5, 1), QDate(2024, 5, 9))
             + vutest::block(0x04, bigEndian(1, 2) + bigEndian(timeReal(QDate(2024, 5, 8)), 4)
                                       + QByteArray::fromHex("050100000103") + QByteArray(54, '\0')),
         "Ne radi se o zapisu s nadzorne (kontrolne, inspekcijske) kartice!", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.messages.clear();
        prompts.paths << writeFile(work.path(), "case.ddd", c.bytes);
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        EXPECT_EQ(prompts.messages.join('|'), QString::fromUtf8(c.message));
        EXPECT_EQ(w.Info->count(), c.infoLines);
        EXPECT_EQ(w.NG1->rowCount(), 0);
    }
    prompts.messages.clear();
    // Sets the path directly and calls the loader, bypassing the file prompt, to reach the branch
    // for a file that doesn't exist.
    w.FDat->setText(QDir(work.path()).filePath("missing.ddd"));
    w.LoadControlCardFile();
    EXPECT_EQ(prompts.messages, QStringList{"Datoteka ne postoji!"});
}

} // namespace
