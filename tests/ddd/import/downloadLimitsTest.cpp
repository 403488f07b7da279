// What a download can tell, imported through the store: its newest day ends where the card's records end, days it
// cannot hold are stored only when the user says so, every failure of the store comes back as its result in
// Croatian, and the driver questions say what differs.
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/analysisSettings.h"
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "platform/fb/fbDatabase.h"
#include "platform/fb/fbError.h"
#include "platform/text/dayNumber.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"
#include "tests/analysis/qtPrinters.h"
#include "tests/ddd/import/cardDownloads.h"
#include "tests/support/injectedFailure.h"
#include "tests/support/lostDatabase.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace dddtest;

// The answers to the store's questions, and the questions asked.
struct Answers : CardStoreQuestions {
    QStringList asked;
    QList<bool> replies; // in order; yes when none is left
    std::function<void()> onQuestion;
    bool confirm(const QString &question) override
    {
        asked << question;
        if (onQuestion)
            onQuestion();
        return replies.isEmpty() ? true : replies.takeFirst();
    }
    int pickDriver(const QStringList &) override { return -1; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

// The zone of the settings: +1, so +2 in summer time.
constexpr int kZone = 1;
// A Saturday in summer time.
const QDate kDay(2023, 4, 22);

// A day of the card with the card in: the changes as (activity, UTC minute).
QByteArray cardDay(QDate day, const std::vector<Change> &changes) { return dayRecordOf(day, 100, changes, DayStamp{}); }

// A day that keeps every rule: driving 06:00-10:00 and 10:45-13:00, other work to 15:00 (UTC).
QByteArray fairDay(QDate day)
{
    return cardDay(day, {{Rest, 0}, {Driving, 360}, {Rest, 600}, {Driving, 645}, {OtherWork, 780}, {Rest, 900}});
}

// The download with its days; EF Card Download holds lastDownload when it is given.
QByteArray download(const QByteArray &days, const QDateTime &lastDownload = QDateTime(),
                    const IdentificationFields &holder = IdentificationFields{})
{
    QByteArray bytes = driverCardFileOf(holder, {}, days);
    if (lastDownload.isValid())
        bytes += record(0x050E, 0, bigEndian(quint32(lastDownload.toSecsSinceEpoch()), 4));
    return bytes;
}

QDateTime utc(QDate day, int hour, int minute) { return QDateTime(day, QTime(hour, minute), QTimeZone::utc()); }

class DownloadLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        options.zone = kZone;
        options.moveFile = false;
        // kartiva names a file in the local time of the machine it ran on: this machine is in Zagreb (+1, +2 in
        // summer), whatever zone the tests run in.
        machineZone = qgetenv("TZ");
        qputenv("TZ", "Europe/Zagreb");
        tzset();
    }
    void TearDown() override
    {
        if (machineZone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", machineZone);
        tzset();
    }

    bool load(const QByteArray &bytes, const QString &name = QStringLiteral("card.ddd"))
    {
        const QString file = writeDownload(work.path(), name, bytes);
        s = CardImport();
        s.Zone = options.zone;
        s.NightFrom = options.nightFrom;
        s.NightTo = options.nightTo;
        return LoadCardFile(s, file, options);
    }
    CardStoreResult store(Answers &answers) { return StoreCardImport(*DataModule1, s, options, answers); }

    // Every stored interval as "dd.MM. from-to activity", in order.
    QStringList storedLines()
    {
        QStringList rows;
        DataModule1->QueryList("SELECT D.DATUM, S.TOD, S.TDO, S.TAKT FROM SATIUNOS S JOIN DUNOS D ON "
                               "D.IDD=S.IDDUNOS ORDER BY D.DATUM, S.TOD, S.TDO",
                               "||", rows);
        QStringList lines;
        for (const QString &row : rows) {
            const QStringList f = row.split("||");
            lines << f[0].left(5) + ". " + f[1] + '-' + f[2] + ' ' + f[3];
        }
        return lines;
    }
    // Every stored day as "dd.MM. rest availability other driving".
    QStringList storedDays()
    {
        QStringList rows;
        DataModule1->QueryList("SELECT DATUM, S1, S2, S3, S4 FROM DUNOS ORDER BY DATUM", "||", rows);
        QStringList days;
        for (const QString &row : rows) {
            const QStringList f = row.split("||");
            days << f[0].left(5) + ". " + f.mid(1).join(' ');
        }
        return days;
    }
    QString info(const QString &label) const
    {
        for (const QString &line : s.Info)
            if (line.startsWith(label + "||"))
                return line.mid(label.size() + 2);
        return QString();
    }
    int count(const QString &sql) { return DataModule1->QueryInt(sql); }

    ScriptedPrompts prompts;
    TempDatabase db;
    QTemporaryDir work;
    CardImport s;
    CardImportOptions options;
    QByteArray machineZone;
};

// The card's last change on 22.04. and how far the file says its records reach. Local time is UTC + 2: the
// rest from 21.04. 10:00 UTC reaches local 22.04. 00:00-02:00; 22.04. is recorded from 02:00 local.
TEST_F(DownloadLimits, TheNewestDayEndsWhereTheCardsRecordsEnd)
{
    const QStringList dayBefore{"21.04. 120-480 0", "21.04. 480-720 3", "21.04. 720-1440 0", "22.04. 0-120 0"};
    const struct {
        const char *name;
        std::vector<Change> lastDay;
        QDateTime lastDownload; // EF Card Download
        QString file;
        QStringList lastLines; // local 22.04. from 02:00
        QString lastSums;
        QString lastMoment; // "Aktivnosti - zadnja"
    } cases[] = {
        {"other work from 17:21, the card downloaded at 17:23",
         {{Rest, 0}, {Driving, 360}, {Rest, 600}, {OtherWork, 1041}},
         utc(kDay, 17, 23),
         "card.ddd",
         {"22.04. 120-480 0", "22.04. 480-720 3", "22.04. 720-1161 0", "22.04. 1161-1163 2"},
         "22.04. 921 0 2 240",
         "22.04.2023. 19:23"},
        {"EF Card Download holds an earlier download: the records end at the last change",
         {{Rest, 0}, {Driving, 360}, {Rest, 600}, {OtherWork, 1041}},
         utc(kDay.addDays(-1), 5, 0),
         "card.ddd",
         {"22.04. 120-480 0", "22.04. 480-720 3", "22.04. 720-1161 0"},
         "22.04. 921 0 0 240",
         "22.04.2023. 19:21"},
        {"no EF Card Download, kartiva's name: 19:25 local",
         {{Rest, 0}, {Driving, 360}, {Rest, 600}, {OtherWork, 1041}},
         QDateTime(),
         "ORV_C_20230422_1925_I_HORVAT_HR12345678901234.ddd",
         {"22.04. 120-480 0", "22.04. 480-720 3", "22.04. 720-1161 0", "22.04. 1161-1165 2"},
         "22.04. 921 0 4 240",
         "22.04.2023. 19:25"},
        {"downloaded at 06:00 in the middle of a drive that began at 04:03",
         {{Rest, 0}, {Driving, 243}},
         utc(kDay, 6, 0),
         "card.ddd",
         {"22.04. 120-363 0", "22.04. 363-480 3"},
         "22.04. 363 0 0 117",
         "22.04.2023. 08:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        const QDate d1 = kDay.addDays(-1);
        ASSERT_TRUE(load(
            download(cardDay(d1, {{Rest, 0}, {Driving, 360}, {Rest, 600}}) + cardDay(kDay, c.lastDay), c.lastDownload),
            c.file));
        EXPECT_EQ(info("Aktivnosti - zadnja:"), c.lastMoment);
        Answers answers;
        ASSERT_EQ(store(answers).outcome, CardStoreOutcome::Stored);
        EXPECT_EQ(storedLines(), dayBefore + c.lastLines);
        EXPECT_EQ(storedDays(), (QStringList{"21.04. 1080 0 0 240", c.lastSums}));
    }
}

// Both analyses over a card downloaded in the middle of a drive, or just after other work began: days that keep
// every rule and the recorded part of the last one give no line; the time after the records is no work.
TEST_F(DownloadLimits, BothAnalysesFindNothingInTimeTheCardDidNotRecord)
{
    const struct {
        const char *name;
        std::vector<Change> lastDay;
        QDateTime lastDownload;
        QStringList firstGeneration; // the lines of the first generation's daily checks
    } cases[] = {
        {"downloaded at 06:00 in a drive begun at 04:03", {{Rest, 0}, {Driving, 243}}, utc(kDay, 6, 0), {}},
        {"other work from 17:21, downloaded at 17:23",
         {{Rest, 0}, {Driving, 360}, {Rest, 600}, {OtherWork, 1041}},
         utc(kDay, 17, 23),
         // Art. 8(2): the day begun at 06:00 may take its daily rest in the 12:37 after the records, so its rest
         // is not judged.
         {}},
    };
    const settings::Values values = settings::Defaults(QCoreApplication::applicationDirPath());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        ASSERT_TRUE(load(download(fairDay(kDay.addDays(-3)) + fairDay(kDay.addDays(-2)) + fairDay(kDay.addDays(-1))
                                      + cardDay(kDay, c.lastDay),
                                  c.lastDownload)));
        Answers answers;
        ASSERT_EQ(store(answers).outcome, CardStoreOutcome::Stored);
        const analysis::AnalysisSource source{fresh.module().DB, fresh.module().Read};
        const int d1 = text::dayNumber(kDay.addDays(-3)), d2 = text::dayNumber(kDay.addDays(1));
        QStringList output;
        {
            analysis::AnalysisWindowState window(analysis::Generation::First);
            analysis::first::WindowLists lists;
            analysis::first::RunAnalysis(window, lists, source,
                                         analysis::FreshWindowOptions(values, analysis::Generation::First), s.DriverId,
                                         true, d1, d2, output);
            // The variant that judges each calendar day alone finds the rest of every morning short, 00:00-08:00
            // as recorded; the day the records end in is judged on its recorded rest alone, and says so.
            for (const QString &line : lists.DailyDrivingResultsV0 + lists.DailyRestResultsV0)
                EXPECT_TRUE(line.startsWith("200||") && line.endsWith("||480||0")) << line.toStdString();
            EXPECT_EQ(lists.DailyDrivingResultsV1 + lists.DailyRestResultsV1 + lists.DailyDrivingResults
                          + lists.DailyRestResults + lists.BreakResults + lists.DailyWorkResults,
                      c.firstGeneration)
                << "first generation";
        }
        {
            analysis::AnalysisWindowState window(analysis::Generation::Y2015);
            analysis::y2015::WindowLists lists;
            analysis::y2015::RunAnalysis(window, lists, source,
                                         analysis::FreshWindowOptions(values, analysis::Generation::Y2015), s.DriverId,
                                         true, d1, d2, output);
            EXPECT_EQ(lists.DailyDrivingResults + lists.DailyRestResults + lists.BreakResults + lists.DailyWorkResults,
                      QStringList())
                << "2015";
        }
    }
}

// Days after the file's own download or long before any digital tachograph: named in the question, stored only
// on "Da"; on "Ne" the other days are stored and the closing message names the days left out.
TEST_F(DownloadLimits, ImpossibleDatesAreNamedAndStoredOnlyWhenConfirmed)
{
    // The file's days are compared with the program's today (the settings' zone, by the UTC clock), whatever the
    // computer's own zone; a day that ends while the store runs may name either day.
    const QString today = QStringLiteral("%today%");
    const auto todayText = [] { return text::dateOfDay(LocalToday(kZone)).toString("dd.MM.yyyy."); };
    const QString tail =
        "\rSat tahografa ili kartice vjerojatno je bio pogrešno namješten.\rŽelite li ipak pohraniti i "
        "te dane? (Ne: ostali dani se pohranjuju bez njih.)";
    const struct {
        const char *name;
        QList<QDate> days;
        QString file;
        bool confirmed;
        QString question;
        CardStoreOutcome outcome;
        int storedDays;
        QString closing; // a line the closing message holds
    } cases[] = {
        {"2088, refused",
         {QDate(2088, 4, 21), QDate(2088, 4, 22)},
         "card.ddd",
         false,
         "Datoteka sadrži dane koje kartica ne može imati:\r- nakon današnjeg dana (" + today
             + "): 21.04.2088., 22.04.2088." + tail,
         CardStoreOutcome::NoActivities,
         0,
         QString()},
        {"2088, confirmed",
         {QDate(2088, 4, 21), QDate(2088, 4, 22)},
         "card.ddd",
         true,
         "Datoteka sadrži dane koje kartica ne može imati:\r- nakon današnjeg dana (" + today
             + "): 21.04.2088., 22.04.2088." + tail,
         CardStoreOutcome::Stored,
         2,
         "Pohranjeno dana: 2"},
        {"1985 and a good day, refused",
         {QDate(1985, 4, 21), QDate(2023, 4, 21)},
         "card.ddd",
         false,
         "Datoteka sadrži dane koje kartica ne može imati:\r- prije digitalnih tahografa (prije 01.01.2000.): "
         "21.04.1985., 22.04.1985."
             + tail,
         CardStoreOutcome::Stored,
         1,
         "Nije pohranjeno dana s nemogućim datumom: 2 (21.04.1985., 22.04.1985.)"},
        {"after kartiva's download on 20.04.2023.",
         {QDate(2023, 4, 19), QDate(2023, 4, 21), QDate(2023, 4, 22)},
         "ORV_C_20230420_1200_I_HORVAT_HR12345678901234.ddd",
         false,
         "Datoteka sadrži dane koje kartica ne može imati:\r- nakon preuzimanja datoteke (20.04.2023.): 21.04.2023., "
         "22.04.2023."
             + tail,
         CardStoreOutcome::Stored,
         2,
         "Nije pohranjeno dana s nemogućim datumom: 2 (21.04.2023., 22.04.2023.)"},
        // A name dated after today is no download: a machine's clock set wrong cannot vouch for the card's.
        {"kartiva's name dated 2089",
         {QDate(2088, 4, 27), QDate(2088, 4, 28)},
         "ORV_C_20890601_1200_I_HORVAT_HR12345678901234.ddd",
         false,
         "Datoteka sadrži dane koje kartica ne može imati:\r- nakon današnjeg dana (" + today
             + "): 27.04.2088., 28.04.2088." + tail,
         CardStoreOutcome::NoActivities,
         0,
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        QByteArray days;
        for (const QDate &day : c.days)
            days += cardDay(day, {{Rest, 0}, {Driving, 600}, {Rest, 720}});
        ASSERT_TRUE(load(download(days), c.file));
        const size_t loadedDays = s.LocalDays.size();
        Answers answers;
        answers.replies = {c.confirmed, true};
        const QString before = todayText();
        const CardStoreResult result = store(answers);
        ASSERT_FALSE(answers.asked.isEmpty());
        const QString asked = answers.asked.first();
        EXPECT_TRUE(asked == QString(c.question).replace(today, before)
                    || asked == QString(c.question).replace(today, todayText()))
            << asked.toStdString();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), c.storedDays);
        if (c.storedDays == 0) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS"), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), 0) << "no driver added for a file that stores nothing";
            ASSERT_EQ(result.notes.size(), 1);
            EXPECT_EQ(result.notes.first().text, "Ništa nije pohranjeno: datoteka nema drugih dana.");
        }
        if (!c.closing.isEmpty()) {
            EXPECT_TRUE(result.message.split('\r').contains(c.closing)) << result.message.toStdString();
        }
        EXPECT_EQ(s.LocalDays.size(), loadedDays) << "the loaded file keeps its days";
    }
}

// A lost connection before the write (the match lists, the comparison) or a refused write: the store returns
// Failed, says in Croatian that nothing was stored and why, and stores nothing; the engine's text is for the log.
// A connection that cannot be made again says why: its file is not there (empty reason below).
TEST_F(DownloadLimits, EveryFailureOfTheStoreComesBackInCroatian)
{
    const QString failed = "Pogreška prilikom pohrane podataka! Ništa nije pohranjeno.\r";
    enum When { BeforeTheStore, AtTheDriverQuestion, AtTheWrite, UnderTheWrite };
    const struct {
        const char *name;
        When when;
        QString reason;
    } cases[] = {
        {"connection lost before the store", BeforeTheStore, QString()},
        {"connection lost at the driver question", AtTheDriverQuestion, QString()},
        {"an interval refused", AtTheWrite, "Baza podataka je javila pogrešku (kod 335544517)."},
        {"connection ended under the write", UnderTheWrite, fb::connectionLostSentence()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        // A registered driver who matches in part: the store asks before it reads the stored days.
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,IMEPREZIME,VOZAC,DATROD,KARTICA) VALUES "
                             "(7,'HORVAT IVAN',1,'1975-03-14','HR99999999999999')");
        ASSERT_TRUE(load(download(fairDay(kDay))));
        Answers answers;
        std::unique_ptr<LostDatabase> lost;
        std::unique_ptr<InjectedFailure> refused;
        if (c.when == BeforeTheStore)
            lost = std::make_unique<LostDatabase>(fresh.path());
        if (c.when == AtTheDriverQuestion)
            answers.onQuestion = [&] { lost = std::make_unique<LostDatabase>(fresh.path()); };
        if (c.when == AtTheWrite)
            refused = std::make_unique<InjectedFailure>(*DataModule1, "SATIUNOS");
        if (c.when == UnderTheWrite) // as a server that goes down ends it: the engine's error names no lost connection
            DataModule1->ExecSql("CREATE TRIGGER TEST_END FOR SATIUNOS ACTIVE BEFORE INSERT POSITION 5 AS BEGIN "
                                 "EXECUTE STATEMENT 'DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ' || "
                                 "CURRENT_CONNECTION ON EXTERNAL '"
                                 + fresh.path() + "' AS USER 'SYSDBA' PASSWORD 'x'; END");
        CardStoreResult result;
        EXPECT_NO_THROW(result = store(answers));
        lost.reset();
        refused.reset();
        EXPECT_EQ(result.outcome, CardStoreOutcome::Failed);
        ASSERT_EQ(result.notes.size(), 1);
        const QString reason =
            c.reason.isEmpty() ? fb::troubleSentence(fb::Trouble::FileMissing, fresh.path()) : c.reason;
        EXPECT_EQ(result.notes.first().text, failed + reason);
        EXPECT_TRUE(result.notes.first().error);
        EXPECT_TRUE(result.message.isEmpty());
        EXPECT_FALSE(result.log.isEmpty()) << "the engine's text goes to the log";
        EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM DUNOS"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM SATIUNOS"), 0);
    }
}

// The driver questions name what differs: the employee who already holds the card's number, and the holder the
// file names beside the employee who matches in part.
TEST_F(DownloadLimits, TheDriverQuestionsSayWhatDiffers)
{
    const QString holder = "Kartica glasi na: HORVAT IVAN, datum rođenja 14.03.1975., kartica HR12345678901234.\r";
    const struct {
        const char *name;
        QString employee; // IMEPREZIME, DATROD, KARTICA as SQL values
        QString question;
    } cases[] = {
        {"the card's number on another employee", "'KOVAČ MARKO', '1980-01-02', 'HR12345678901234'",
         "Vozač HORVAT IVAN ne postoji u sustavu!\rKartica HR12345678901234 u sustavu je već upisana djelatniku: "
         "KOVAČ MARKO.\rPohraniti podatke pod djelatnika KOVAČ MARKO?\r(Ne: vozač se može dodati kao novi "
         "djelatnik.)"},
        {"another birth date", "'Horvat Ivan', '1975-03-15', 'HR12345678901234'",
         holder
             + "Djelatnik u sustavu razlikuje se: datum rođenja (15.03.1975.).\rPovezati unos sa vozačem: HORVAT "
               "IVAN?"},
        {"no birth date", "'Horvat Ivan', NULL, 'HR12345678901234'",
         holder
             + "Djelatnik u sustavu razlikuje se: datum rođenja (nije upisan).\rPovezati unos sa vozačem: HORVAT "
               "IVAN?"},
        {"another card", "'Ivan Horvat', '1975-03-14', 'HR00000000000001'",
         holder
             + "Djelatnik u sustavu razlikuje se: broj kartice (HR00000000000001).\rPovezati unos sa vozačem: IVAN "
               "HORVAT?"},
        {"another name", "'Horvat Ivica', '1975-03-14', 'HR12345678901234'",
         holder
             + "Djelatnik u sustavu razlikuje se: ime i prezime (HORVAT IVICA).\rPovezati unos sa vozačem: HORVAT "
               "IVICA?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,VOZAC,IMEPREZIME,DATROD,KARTICA) VALUES (7,1," + c.employee
                             + ")");
        ASSERT_TRUE(load(download(fairDay(kDay))));
        Answers answers;
        answers.replies = {false, false};
        const CardStoreResult result = store(answers);
        ASSERT_FALSE(answers.asked.isEmpty());
        EXPECT_EQ(answers.asked.first(), c.question);
        EXPECT_EQ(result.outcome, CardStoreOutcome::NoDriver);
        EXPECT_EQ(count("SELECT COUNT(*) FROM UNOS"), 0);
    }
}

// The card is registered to an employee whose name and birth date were changed since: the file is stored under
// him ("Da", the default), or, when the user says so, under a new employee; refusing both stores nothing and says
// so.
TEST_F(DownloadLimits, ACardRegisteredToAnEmployeeIsStoredUnderHim)
{
    const QString added = "Vozač HORVAT IVAN ne postoji u sustavu!\rKartica HR12345678901234 u sustavu je već "
                          "upisana djelatniku: KOVAČ MARKO.\rŽelite li ga ipak dodati u sustav kao novog djelatnika?";
    const struct {
        const char *name;
        QList<bool> replies;
        CardStoreOutcome outcome;
        int employees;
        QString storedUnder; // UNOS.IDVOZAC, empty when nothing is stored
        QString note;
    } cases[] = {
        {"stored under him", {true}, CardStoreOutcome::Stored, 1, "7", QString()},
        {"a new employee", {false, true}, CardStoreOutcome::Stored, 2, "8", QString()},
        {"neither",
         {false, false},
         CardStoreOutcome::NoDriver,
         1,
         "",
         "Podaci nisu vezani ni uz jednog vozača. Ništa "
         "nije pohranjeno."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        DataModule1->ExecSql("INSERT INTO DJELATNICI (IDDJ,VOZAC,IMEPREZIME,DATROD,KARTICA) VALUES (7,1,'KOVAČ MARKO',"
                             "'1980-01-02','HR12345678901234')");
        DataModule1->ExecSql("SET GENERATOR GEN_DJELATNICI_ID TO 7");
        ASSERT_TRUE(load(download(fairDay(kDay))));
        Answers answers;
        answers.replies = c.replies;
        const CardStoreResult result = store(answers);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.replies.size() > 1) {
            ASSERT_EQ(answers.asked.size(), 2);
            EXPECT_EQ(answers.asked.at(1), added);
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM DJELATNICI"), c.employees);
        QStringList drivers;
        DataModule1->QueryList("SELECT DISTINCT IDVOZAC FROM UNOS", "||", drivers);
        EXPECT_EQ(drivers.join(","), c.storedUnder);
        QStringList notes;
        for (const CardMessage &note : result.notes)
            notes << note.text;
        EXPECT_EQ(notes.join("\n"), c.note);
    }
}

// kartiva names the file in the local time of the machine it ran on (19:25 in Zagreb, summer time: 17:25 UTC),
// whatever zone the import is set to: the other work from 17:21 UTC is recorded up to 17:25, four minutes.
TEST_F(DownloadLimits, KartivasFileNameIsReadInTheZoneItWasWrittenIn)
{
    for (const int zone : {1, 0, -1}) {
        SCOPED_TRACE(zone);
        TempDatabase fresh;
        ASSERT_TRUE(fresh.isOpen());
        options.zone = zone;
        ASSERT_TRUE(load(download(cardDay(kDay.addDays(-1), {{Rest, 0}, {Driving, 360}, {Rest, 600}})
                                  + cardDay(kDay, {{Rest, 0}, {Driving, 360}, {Rest, 600}, {OtherWork, 1041}})),
                         "ORV_C_20230422_1925_I_HORVAT_HR12345678901234.ddd"));
        Answers answers;
        ASSERT_EQ(store(answers).outcome, CardStoreOutcome::Stored);
        EXPECT_EQ(count("SELECT SUM(TDO-TOD) FROM SATIUNOS WHERE TAKT=2"), 4);
    }
}

// A file whose name is already in "Obradeno" (a file of that name processed before) is moved in beside it under
// a numbered name, and the user is told why; neither file is lost, and the entry names the file as it is now
// called, so that the review names this download and not the earlier one.
TEST_F(DownloadLimits, AFileWhoseNameIsAlreadyProcessedIsKeptBesideIt)
{
    options.moveFile = true;
    ASSERT_TRUE(QDir(work.path()).mkpath("Obradeno"));
    ASSERT_FALSE(writeDownload(QDir(work.path()).filePath("Obradeno"), "card.ddd", "earlier").isEmpty());
    ASSERT_TRUE(load(download(fairDay(kDay))));
    Answers answers;
    const CardStoreResult result = store(answers);
    ASSERT_EQ(result.outcome, CardStoreOutcome::Stored);
    const QDir processed(QDir(work.path()).filePath("Obradeno"));
    QFile earlier(processed.filePath("card.ddd"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
    EXPECT_EQ(result.movedTo, processed.filePath("card_2.ddd"));
    EXPECT_TRUE(QFileInfo::exists(processed.filePath("card_2.ddd")));
    EXPECT_FALSE(QFileInfo::exists(QDir(work.path()).filePath("card.ddd")));
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_EQ(result.notes.first().text, "U mapi \"Obradeno\" već postoji datoteka imena card.ddd; zadržana je, a "
                                         "ova je premještena pod imenom card_2.ddd.");
    EXPECT_FALSE(result.notes.first().error);
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM UNOS WHERE FNAME='card_2.ddd'"), 1);
}

} // namespace
