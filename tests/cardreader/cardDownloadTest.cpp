// The download against an emulated card in the test process: the file's records, the commands sent, the name.
#include "cardreader/core/cardDownload.h"
#include "tests/cardreader/emulatedCard.h"
#include "tests/cardreader/expectedDownload.h"
#include "tests/cardreader/syntheticCard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

using cardtest::cardEfs;

// The clock every download here reads; the 20260314_0905 in each expected name comes from it.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 5));

// One download with its own folder, card and log. A test sets the card's faults through card
// before it calls download(), and then looks at the outcome, the commands in card.received and the
// files left in the folder. The folder is removed with the object, so no case sees another's
// files.
struct DownloadRun {
    QTemporaryDir folder;
    EmulatedCard card;
    QStringList log;
    DownloadOutcome outcome;

    explicit DownloadRun(QMap<quint16, QByteArray> efs) : card(std::move(efs)) {}

    void download(bool save = true)
    {
        // The first callback stands in for the reader. A status word such as 6A82 is still a
        // successful transmission: it travels as the last two bytes of the reply, and the download
        // has to look at it there.
        DriverCardDownload download(
            [this](const QByteArray &command, QByteArray &reply) -> LONG {
                const auto answer = card.Answer(command);
                // No answer at all means the card has gone, which PC/SC reports as a result code
                // and not as a status word: 0x80100069 is SCARD_W_REMOVED_CARD.
                if (!answer)
                    return static_cast<LONG>(0x80100069);
                reply = *answer;
                return SCARD_S_SUCCESS;
            },
            [this](const QString &line) { log << line; }, folder.path());
        outcome = download.Read(kNow);
        if (save)
            download.Save(outcome);
    }
    // Reads the file back from the disk, so the comparisons cover Save as well as Read. A file
    // that cannot be opened gives an empty array, which then fails the comparison with the
    // expected records.
    QByteArray saved() const
    {
        QFile file(outcome.savedPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sorted by name, so that a whole list can be compared.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
};

TEST(CardDownload, WritesTheFileTableInOrderAndSavesUnderTheDownloadName)
{
    DownloadRun run(cardEfs());
    run.download();
    ASSERT_EQ(run.outcome.result, DownloadOutcome::Result::Saved) << run.outcome.problem.toStdString();
    EXPECT_EQ(run.saved(), cardtest::expectedDownload(cardEfs()));
    EXPECT_EQ(run.outcome.name, QStringLiteral("C_20260314_0905_I_HORVAT_HR12345678901234"));
    EXPECT_EQ(run.outcome.holder, QStringLiteral("I_HORVAT"));
    EXPECT_EQ(run.files(), QStringList{"ORV_C_20260314_0905_I_HORVAT_HR12345678901234.ddd"});
    // FID 0002, type 00 for data, length 0019: 25 bytes, the first row of the expected file table.
    EXPECT_TRUE(run.saved().startsWith(QByteArray::fromHex("0002000019")));

    // The chunked reads: 280 bytes as 250 + 30, the activity structure of 996 (+4) as four chunks of 250.
    const QList<QByteArray> &sent = run.card.received;
    // READ BINARY carries the offset in bytes 2 and 3 and the length in byte 4: offset 0, FA = 250
    // bytes. The next one starts at 00FA = 250 and asks for the remaining 1E = 30.
    EXPECT_TRUE(sent.contains(QByteArray::fromHex("00B00000FA")));
    EXPECT_TRUE(sent.contains(QByteArray::fromHex("00B000FA1E")));
    // Offset 02EE = 750. The activity file is the last in the table, so its fourth chunk ends the
    // whole exchange.
    EXPECT_TRUE(sent.endsWith(QByteArray::fromHex("00B002EEFA")));
    // Fifth from the end is the SELECT of 0504, which leaves exactly four reads after it, at 0,
    // 250, 500 and 750.
    EXPECT_EQ(sent.at(sent.size() - 5), QByteArray::fromHex("00A4020C020504"));
    // QStringList::contains compares whole lines, so the double blanks count too.
    EXPECT_TRUE(run.log.contains(QStringLiteral("EF activities  750 - status = 9000  250")));
    EXPECT_TRUE(run.log.contains(QStringLiteral("EF activities data 750 ReadBinary OK")));
}

TEST(CardDownload, CardWithoutEventsGetsAnEmptyRecordAndNoRead)
{
    DownloadRun run(cardEfs({}, 0));
    run.download();
    const QByteArray file = run.saved();
    // The data record of 0502 has length 0000, and its signature record follows at once: type 01,
    // length 0080 = 128 blanks.
    EXPECT_TRUE(
        file.contains(QByteArray::fromHex("0502000000") + QByteArray::fromHex("0502010080") + QByteArray(128, ' ')));
    // The command after the SELECT of 0502 must already be the SELECT of 0503. The assertion on
    // the index comes first because indexOf gives -1 when the command was never sent.
    const qsizetype selectEvents = run.card.received.indexOf(QByteArray::fromHex("00A4020C020502"));
    ASSERT_GE(selectEvents, 0);
    EXPECT_EQ(run.card.received.at(selectEvents + 1), QByteArray::fromHex("00A4020C020503"));
}

const QString kFullName = QStringLiteral("C_20260314_0905_I_HORVAT_HR12345678901234");
// Initial with surname, and card number, all come from EF Identification. When that file was not
// read their places stay empty and only the underscores between them remain.
const QString kNoHolderName = QStringLiteral("C_20260314_0905___");

TEST(CardDownload, FilesTheCardDoesNotFind)
{
    // The card keeps its current EF after each 6A82, as most cards do: nothing of it may reach the file. A
    // fixed-size file goes, EF ICC keeps an empty record, a chunked file an empty record and its signature.
    const QSet<quint16> leftOut[] = {{0x0521}, {0x0002}, {0x0506}, {0x0503}, {0x0503, 0x0505}};
    // The last set leaves out two files that follow each other in the reading order, so the
    // download has to pass over both and still go on to 0506.
    for (const QSet<quint16> &notFound : leftOut) {
        DownloadRun run(cardEfs());
        run.card.answerNotFound = notFound;
        run.download();
        // None of these files is needed for a whole download, so the result is still Saved, under
        // the final name.
        ASSERT_EQ(run.outcome.result, DownloadOutcome::Result::Saved) << *notFound.begin();
        EXPECT_EQ(run.saved(), cardtest::expectedDownload(cardEfs(), notFound)) << *notFound.begin();
        // No READ BINARY follows a refused SELECT.
        const QList<QByteArray> &sent = run.card.received;
        // Stops one short of the end, as each step looks at the command that follows.
        for (qsizetype i = 0; i + 1 < sent.size(); ++i) {
            const QByteArray &command = sent.at(i);
            // A SELECT by FID has the FID in bytes 5 and 6, high byte first: 00A4020C020503
            // selects 0503. The application's SELECT has 04 in byte 2 and does not match the
            // prefix.
            const bool refused = command.startsWith(QByteArray::fromHex("00A4020C02"))
                                 && notFound.contains(quint16((quint8(command.at(5)) << 8) | quint8(command.at(6))));
            if (refused) {
                // Byte 1 is the instruction: A4 is another SELECT, B0 would be a read of the EF
                // that is still current.
                EXPECT_EQ(sent.at(i + 1).at(1), char(0xA4)) << command.toHex().constData();
            }
        }
    }
    // Without EF Identification or EF Application Identification the download is not whole: it is read on, kept
    // under a name that says so, and the problem names the file.
    const struct {
        quint16 fid;
        const char *name;
        const char *file;
    } needed[] = {{0x0501, "C_20260314_0905_I_HORVAT_HR12345678901234", "(EF Application Identification): nema je"},
                  {0x0520, "C_20260314_0905___", "(EF Identification): nema je na kartici"}};
    for (const auto &c : needed) {
        DownloadRun run(cardEfs());
        run.card.answerNotFound = {c.fid};
        run.download();
        EXPECT_EQ(run.outcome.result, DownloadOutcome::Result::Incomplete);
        EXPECT_EQ(run.files(), QStringList{QStringLiteral("nepotpuno_ORV_") + c.name + ".ddd"});
        // Without 0501 the lengths are worked out from zeros, so the chunked files shrink to their
        // constant parts: 0 bytes of 0502 and 0503, 2 of 0505, 1 of 0506 and 4 of 0504. Only 0522
        // keeps its full 280, which does not depend on 0501.
        EXPECT_EQ(run.saved(), cardtest::expectedDownload(cardEfs(), {c.fid}));
        EXPECT_TRUE(run.outcome.problem.contains(QLatin1String(c.file))) << run.outcome.problem.toStdString();
        EXPECT_TRUE(run.outcome.problem.contains(QStringLiteral("NEPOTPUNA")));
    }
}

TEST(CardDownload, ARefusedOrShortReplyStopsTheDownload)
{
    using Fault = EmulatedCard::ReadFault;
    // Each case has one fault, either at the SELECT or at a read. The read fault is given as
    // offset, status word and missing bytes: {500, 0x9000, 1} answers the read at 500 with 249
    // bytes and a good status, so only a check of the length can notice it. The name depends on
    // whether the fault comes after EF Identification in the reading order.
    const struct {
        const char *what;
        quint16 fid;
        std::optional<quint16> refuseSelect;
        Fault read;
        QString name;
        const char *problem;
    } cases[] = {
        {"SELECT refused",
         0x0503,
         0x6982,
         {},
         kFullName,
         "(EF Faults Data): kartica je odbila odabir datoteke (status 6982)"},
        {"9000 one byte short",
         0x0504,
         {},
         {500, 0x9000, 1},
         kFullName,
         "(EF Driver Activity Data): kartica je od bajta 500 vratila 249 bajtova umjesto 250"},
        {"end of file early",
         0x0522,
         {},
         {250, 0x6282, 0},
         kFullName,
         "(EF Specific Conditions): kartica je odbila čitanje od bajta 250 (status 6282)"},
        {"fixed file refused",
         0x0521,
         {},
         {0, 0x6982, 0},
         kFullName,
         "(EF Driving Licence Info): kartica je odbila čitanje od bajta 0 (status 6982)"},
        {"identification short",
         0x0520,
         {},
         {0, 0x9000, 1},
         kNoHolderName,
         "(EF Identification): kartica je od bajta 0 vratila 142"},
        {"chip file refused", 0x0005, {}, {0, 0x6982, 0}, kNoHolderName, "nije pročitano: tahografska aplikacija"},
    };
    for (const auto &c : cases) {
        DownloadRun run(cardEfs());
        if (c.refuseSelect)
            run.card.refuseSelect.insert(c.fid, *c.refuseSelect);
        else
            run.card.readFaults.insert(c.fid, c.read);
        run.download();
        EXPECT_EQ(run.outcome.result, DownloadOutcome::Result::Incomplete) << c.what;
        // Nothing under the final name; what was read before the fault is kept whole, and nothing of the file at
        // fault or after it.
        EXPECT_EQ(run.files(), QStringList{QStringLiteral("nepotpuno_ORV_") + c.name + ".ddd"}) << c.what;
        // The faulty FID is passed as stopAt. For 0522 at offset 250 the first chunk had arrived,
        // yet no record of the file may appear; for 0005 only the record of 0002 is left.
        EXPECT_EQ(run.saved(), cardtest::expectedDownload(cardEfs(), {}, c.fid)) << c.what;
        EXPECT_TRUE(run.outcome.problem.startsWith(QStringLiteral("Preuzimanje nije potpuno"))) << c.what;
        EXPECT_TRUE(run.outcome.problem.contains(QString::fromUtf8(c.problem))) << run.outcome.problem.toStdString();
        // The faulty command is the last one the card received: it is not repeated, and no further
        // file is tried.
        EXPECT_EQ(run.card.received.last().at(1), c.refuseSelect ? char(0xA4) : char(0xB0)) << "no command after";
    }
}

TEST(CardDownload, AnotherApplicationIsNoDriverCard)
{
    DownloadRun run(cardEfs());
    // Only the application's SELECT fails. The files 0002 and 0005 come before it, so they are
    // still saved, and 0501 is the first one left out.
    run.card.tachographApplication = false;
    run.download();
    EXPECT_EQ(run.outcome.result, DownloadOutcome::Result::Incomplete);
    EXPECT_TRUE(run.outcome.problem.contains(QStringLiteral("(DF Tachograph): nema je na kartici")));
    EXPECT_EQ(run.saved(), cardtest::expectedDownload(cardEfs(), {}, 0x0501));
}

TEST(CardDownload, ACardLostMidFileLeavesNoFinalFile)
{
    // The last file of the table and the first one read in chunks. The card goes only at a read
    // past offset 0, so one chunk has already arrived and must be dropped with its file.
    for (quint16 fid : {quint16(0x0504), quint16(0x0522)}) {
        DownloadRun run(cardEfs());
        run.card.removeOnReadOf = fid;
        run.download();
        EXPECT_EQ(run.outcome.result, DownloadOutcome::Result::CardLost);
        EXPECT_TRUE(run.outcome.problem.contains(QStringLiteral("kartica je prestala odgovarati")));
        EXPECT_EQ(run.files(), QStringList{QStringLiteral("nepotpuno_ORV_") + kFullName + ".ddd"});
        EXPECT_EQ(run.saved(), cardtest::expectedDownload(cardEfs(), {}, fid));
        EXPECT_TRUE(run.log.contains(QStringLiteral("(SCARD_W_REMOVED_CARD).")));
    }
}

TEST(CardDownload, AnExistingFileOfTheNameIsKept)
{
    DownloadRun run(cardEfs());
    const QString first = run.folder.filePath(QStringLiteral("ORV_C_20260314_0905_I_HORVAT_HR12345678901234.ddd"));
    QFile earlier(first);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // Both downloads use the same time and card, so both want the name that is already taken. The
    // first must move on to _2 and the second to _3.
    run.download();
    run.download();
    EXPECT_EQ(run.files(), (QStringList{"ORV_C_20260314_0905_I_HORVAT_HR12345678901234.ddd",
                                        "ORV_C_20260314_0905_I_HORVAT_HR12345678901234_2.ddd",
                                        "ORV_C_20260314_0905_I_HORVAT_HR12345678901234_3.ddd"}));
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    EXPECT_EQ(run.outcome.result, DownloadOutcome::Result::Saved);
}

TEST(CardDownload, HolderNamesInTheDownloadName)
{
    const struct {
        QByteArray surname;
        QByteArray firstNames;
        int codePage;
        QByteArray cardNumber;
        const char *name;
    } cases[] = {
        {"\xC8"
         "AVI\xC6  ",
         "\xA9IME", 2, "HR00000000000001", "C_20260314_0905_Š_ČAVIĆ_HR00000000000001"},
        {"  MARKOVI\xC6", "ANA", 2, "HR00000000000001", "C_20260314_0905_A_MARKOVIĆ_HR00000000000001"},
        {"D/ORO:Z", "B", 1, "A/B\\C:D*E?F\"G<H|", "C_20260314_0905_B_D_ORO_Z_A_B_C_D_E_F_G_H_"},
        {"M\xDC"
         "LLER",
         "J", 1, "D123", "C_20260314_0905_J_MÜLLER_D123            "},
    };
    for (const auto &c : cases) {
        dddtest::IdentificationFields id;
        id.surname = c.surname;
        id.firstNames = c.firstNames;
        id.nameCodePage = c.codePage;
        id.cardNumber = c.cardNumber;
        DownloadRun run(cardEfs(id));
        run.download();
        EXPECT_EQ(run.outcome.name, QString::fromUtf8(c.name));
        EXPECT_EQ(run.outcome.result, DownloadOutcome::Result::Saved);
        // The same name must reach the disk, with its letters outside ASCII intact.
        EXPECT_EQ(QFileInfo(run.outcome.savedPath).fileName(),
                  QStringLiteral("ORV_") + QString::fromUtf8(c.name) + ".ddd");
    }
}

} // namespace
