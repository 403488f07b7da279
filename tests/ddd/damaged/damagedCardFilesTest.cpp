// Damaged driver-card downloads on the whole import path: loading for the import window (decoding, local
// days, match lists) and storing into a real database. Each sample card is damaged in a few hundred ways
// from a fixed seed; a load must end without a crash or a hang, and a store must leave the database
// consistent, or leave nothing of its entry when it refuses or fails.
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "ddd/core/dddFunctions.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "tests/ddd/cardDayLines.h"
#include "tests/ddd/dddFileBuilder.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"
#include "tests/support/testPaths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each card has one random generator per damage kind, so a higher number adds variants at the end
// and leaves the earlier ones, and the numbers used with replay(), unchanged.
constexpr int kVariantsPerKindAndCard = 40;
constexpr int kStoreEvery = 8;        // every 8th variant is stored as well
constexpr int kHangSeconds = 20;      // one load or store taking longer counts as a hang
constexpr int kMaxReportedFaults = 8; // per test, to keep the output readable

// ---- The sample cards and where their EFs lie ----

struct Ef {
    qsizetype start = -1; // first data byte, 0-based
    qsizetype length = 0;
    bool present() const { return start >= 0; }
};

struct SampleCard {
    QString name;
    QByteArray bytes;
    Ef activity;
    Ef vehicles;
};

// Looks up the first index line of this file id. The lines read id||start||length with a start
// counted from 1, so a start of 101 becomes offset 100 here. Without a matching line the result is
// an absent Ef.
Ef efOf(const QStringList &index, const char *fid)
{
    for (const QString &line : index) {
        const QStringList f = line.split(QStringLiteral("||"));
        if (f.size() >= 3 && f.at(0) == QLatin1String(fid))
            return {f.at(1).toLongLong() - 1, f.at(2).toLongLong()};
    }
    return {};
}

// The driver cards among the samples, with both EFs the damage goes into.
std::vector<SampleCard> sampleDriverCards()
{
    std::vector<SampleCard> cards;
    if (samplesDir().isEmpty())
        return cards;
    const QDir folder(samplesDir() + QStringLiteral("/ddd"));
    // The order by name matters: the position in the result goes into the seed, so a new sample
    // that sorts ahead of others gives those behind it different variants, also the ones replay()
    // is asked for by number.
    for (const QString &name : folder.entryList({QStringLiteral("*.ddd")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        SampleCard card{name, file.readAll(), {}, {}};
        QStringList index;
        if (IndexCardDownload(index, card.bytes) != kDriverCardType)
            continue;
        card.activity = efOf(index, kFidDriverActivityData);
        card.vehicles = efOf(index, kFidVehiclesUsed);
        // More than 4 bytes are needed because ActivityBuffer takes the first 4 as pointers and
        // divides by what is left.
        if (card.activity.present() && card.activity.length > 4 && card.vehicles.present())
            cards.push_back(card);
    }
    return cards;
}

// ---- Damage ----

enum class Damage {
    // The number behind each name goes into the seed and into the choice of variants to store, so
    // a new kind inserted in the middle changes the variants of those after it; one added at the
    // end leaves them alone.
    None, // the sample as it is, for telling damage faults from faults of sound files
    FlipActivityBytes,
    FlipVehicleBytes,
    Truncate,
    CyclicPointers,
    DayRecordLength,
    MinuteAbove1440,
    MinutesBackwards,
    DuplicateRecord,
    Mixed,
};

const char *damageName(Damage d)
{
    switch (d) {
    case Damage::None:
        return "None";
    case Damage::FlipActivityBytes:
        return "FlipActivityBytes";
    case Damage::FlipVehicleBytes:
        return "FlipVehicleBytes";
    case Damage::Truncate:
        return "Truncate";
    case Damage::CyclicPointers:
        return "CyclicPointers";
    case Damage::DayRecordLength:
        return "DayRecordLength";
    case Damage::MinuteAbove1440:
        return "MinuteAbove1440";
    case Damage::MinutesBackwards:
        return "MinutesBackwards";
    case Damage::DuplicateRecord:
        return "DuplicateRecord";
    case Damage::Mixed:
        return "Mixed";
    }
    return "?";
}

// The day records of EF Driver Activity Data as the card's cyclic buffer holds them (positions inside the
// buffer; a record may wrap round its end).
class ActivityBuffer {
public:
    // The EF begins with two pointers of 2 bytes each, so the ring of records is 4 bytes shorter
    // than the EF. Writes go straight into the caller's array, which must keep its length while
    // this object is in use.
    ActivityBuffer(QByteArray &file, const Ef &ef) : m_file(file), m_ef(ef), m_size(ef.length - 4) {}

    struct Record {
        qsizetype pos;
        int length;
        int words() const { return (length - 12) / 2; }
    };

    // Reads width bytes, highest first. Each byte is placed by at() on its own, so a number that
    // straddles the end of the ring is read whole. The cast to unsigned char keeps bytes of 0x80
    // and above from filling the value with sign bits.
    int get(qsizetype pos, int width) const
    {
        int value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | static_cast<unsigned char>(m_file.at(at(pos + i)));
        return value;
    }
    void put(qsizetype pos, int width, int value)
    {
        for (int i = width - 1; i >= 0; --i, value >>= 8)
            m_file[at(pos + i)] = static_cast<char>(value & 0xFF);
    }
    int pointer(int which) const { return get(-4 + 2 * which, 2); } // 0 oldest, 1 newest
    void setPointer(int which, int value) { put(-4 + 2 * which, 2, value); }

    // From the oldest to the newest record, stopping at the first one that does not read.
    std::vector<Record> records() const
    {
        std::vector<Record> result;
        if (m_size <= 12)
            return result;
        qsizetype r = pointer(0) % m_size;
        const qsizetype newest = pointer(1) % m_size;
        // A record takes at least 12 bytes, so one trip round the ring meets at most size / 12 of
        // them. The limit ends a chain that loops without reaching the newest record; a ring of 13
        // 776 bytes allows 1149 steps.
        for (qsizetype guard = 0; guard < m_size / 12 + 1; ++guard) {
            const int length = get(r + 2, 2);
            if (length < 12 || length > m_size)
                break;
            result.push_back({r, length});
            if (r == newest)
                break;
            r = (r + length) % m_size;
        }
        return result;
    }

    qsizetype size() const { return m_size; }

private:
    // A buffer position as a file offset; the pointers lie in front of the buffer (negative positions).
    qsizetype at(qsizetype pos) const
    {
        // Positions -4 to -1 fall on the EF's bytes 0 to 3. From 0 on the position wraps, so with
        // a ring of 200 bytes position 205 is ring byte 5.
        if (pos < 0)
            return m_ef.start + 4 + pos;
        return m_ef.start + 4 + pos % m_size;
    }

    QByteArray &m_file;
    Ef m_ef;
    qsizetype m_size;
};

// Makes one damaged copy after another from a single random sequence. What the next call does
// depends on how many numbers the calls before it drew, so a variant is reached again by repeating
// the calls before it with the same seed.
class Damager {
public:
    Damager(const SampleCard &card, quint32 seed) : m_card(card), m_random(seed) {}

    // Applies the damage to a copy of the card; what was done goes into what.
    QByteArray apply(Damage damage, QString &what)
    {
        QByteArray bytes = m_card.bytes;
        what.clear();
        damageInto(bytes, damage, what);
        return bytes;
    }

private:
    // A number from 0 to n - 1; n = 0 gives 0 without a draw. The C++ standard fixes the output of
    // mt19937 but not that of its distributions, so the plain remainder gives the same variants
    // with every library.
    quint32 below(quint32 n) { return n == 0 ? 0 : m_random() % n; }

    void damageInto(QByteArray &bytes, Damage damage, QString &what)
    {
        // Read from the bytes as they are now: within Mixed, an earlier part may already have
        // shortened or emptied the list of records.
        ActivityBuffer buffer(bytes, m_card.activity);
        const std::vector<ActivityBuffer::Record> records = buffer.records();
        switch (damage) {
        case Damage::None:
            return;
        case Damage::FlipActivityBytes:
        case Damage::FlipVehicleBytes: {
            const Ef &ef = damage == Damage::FlipActivityBytes ? m_card.activity : m_card.vehicles;
            const int count = 1 + static_cast<int>(below(8));
            what += QStringLiteral("flipped");
            for (int i = 0; i < count && ef.length > 0; ++i) {
                const qsizetype at = ef.start + below(static_cast<quint32>(ef.length));
                // The mask runs from 1 to 255 and is never 0, so this step changes the byte
                // whatever it was. The same offset may be drawn again, in which case the masks
                // combine.
                bytes[at] = static_cast<char>(bytes.at(at) ^ (1 + below(255)));
                what += QStringLiteral(" @%1").arg(at);
            }
            return;
        }
        case Damage::Truncate: {
            // Half of the cuts land inside the two EFs, where a cut hurts most.
            qsizetype at = below(static_cast<quint32>(bytes.size()));
            if (below(2) == 0) {
                const Ef &ef = below(2) == 0 ? m_card.activity : m_card.vehicles;
                at = ef.start + below(static_cast<quint32>(ef.length));
            }
            bytes.truncate(at);
            what += QStringLiteral("cut at %1").arg(at);
            return;
        }
        case Damage::CyclicPointers: {
            static const char *const ways[] = {
                "both pointers 0",        "oldest 0",        "newest 0", "oldest past the buffer",
                "newest past the buffer", "pointers swapped"};
            const int way = static_cast<int>(below(6));
            const int oldest = buffer.pointer(0), newest = buffer.pointer(1);
            // From the ring's size up to 65535, the largest number a 2-byte pointer holds: 13 776
            // to 65535 for a ring of 13 776 bytes. It is drawn even for the ways that do not use
            // it.
            const int past = static_cast<int>(buffer.size() + below(0x10000 - static_cast<quint32>(buffer.size())));
            switch (way) {
            case 0:
                buffer.setPointer(0, 0);
                buffer.setPointer(1, 0);
                break;
            case 1:
                buffer.setPointer(0, 0);
                break;
            case 2:
                buffer.setPointer(1, 0);
                break;
            case 3:
                buffer.setPointer(0, past);
                break;
            case 4:
                buffer.setPointer(1, past);
                break;
            default:
                buffer.setPointer(0, newest);
                buffer.setPointer(1, oldest);
                break;
            }
            what += QLatin1String(ways[way]);
            return;
        }
        case Damage::DayRecordLength: {
            if (records.empty())
                return;
            const ActivityBuffer::Record &r = records[below(static_cast<quint32>(records.size()))];
            static const int lengths[] = {0, 1, 11, 0xFFFF};
            int length = lengths[below(5) % 4];
            // One time in five the choice is replaced by a length larger than the whole ring, from
            // size + 1 to 65535; with 13 776 bytes, 18897 is such a length.
            if (below(5) == 0)
                length = static_cast<int>(buffer.size() + 1 + below(0xFFFF - static_cast<quint32>(buffer.size())));
            buffer.put(r.pos + 2, 2, length);
            what += QStringLiteral("record at %1 length %2").arg(r.pos).arg(length);
            return;
        }
        case Damage::MinuteAbove1440: {
            const ActivityBuffer::Record *r = recordWithWords(records, 1);
            if (!r)
                return;
            const int k = static_cast<int>(below(static_cast<quint32>(r->words())));
            const qsizetype at = r->pos + 12 + 2 * k;
            // 1441 to 2047: past the end of the day, yet still within the 11 bits the word has for
            // the minute.
            const int minute = 1441 + static_cast<int>(below(2048 - 1441));
            // The mask keeps the upper 5 bits and replaces the lower 11. Minute 1500 is 0x5DC, so
            // a word 0x1834 becomes 0x1DDC.
            buffer.put(at, 2, (buffer.get(at, 2) & 0xF800) | minute);
            what += QStringLiteral("record at %1 word %2 minute %3").arg(r->pos).arg(k).arg(minute);
            return;
        }
        case Damage::MinutesBackwards: {
            const ActivityBuffer::Record *r = recordWithWords(records, 2);
            if (!r)
                return;
            const int k = 1 + static_cast<int>(below(static_cast<quint32>(r->words() - 1)));
            const qsizetype at = r->pos + 12 + 2 * k;
            // earlier lies in 2 to 1439 and later in 1 to earlier - 1, so both are valid minutes
            // and only their order is wrong. An earlier of 402 allows a later of 1 to 401, for
            // instance 35.
            const int earlier = 2 + static_cast<int>(below(1438));
            const int later = 1 + static_cast<int>(below(static_cast<quint32>(earlier - 1)));
            buffer.put(at - 2, 2, (buffer.get(at - 2, 2) & 0xF800) | earlier);
            buffer.put(at, 2, (buffer.get(at, 2) & 0xF800) | later);
            what += QStringLiteral("record at %1 words %2,%3 minutes %4 then %5")
                        .arg(r->pos)
                        .arg(k - 1)
                        .arg(k)
                        .arg(earlier)
                        .arg(later);
            return;
        }
        case Damage::DuplicateRecord: {
            const int way = static_cast<int>(below(3));
            if (way == 2 || records.size() < 2) {
                // A vehicle use written twice over the next one.
                const qsizetype count = (m_card.vehicles.length - 2) / 31;
                // The EF has 2 bytes in front of its 31-byte records: a length of 95 gives 3
                // records, and the pair can begin at record 0 or 1.
                if (count < 2)
                    return;
                const qsizetype i = below(static_cast<quint32>(count - 1));
                const qsizetype from = m_card.vehicles.start + 2 + 31 * i;
                bytes.replace(from + 31, 31, bytes.mid(from, 31));
                what += QStringLiteral("vehicle record %1 twice").arg(i);
                return;
            }
            const qsizetype i = below(static_cast<quint32>(records.size() - 1));
            const ActivityBuffer::Record &r = records[i];
            const ActivityBuffer::Record &next = records[i + 1];
            // Way 0 copies only the 4 bytes at offset 4, so both lengths stay as they were and the
            // chain can still be followed. The other way copies byte by byte through the ring,
            // which also handles a record that wraps; a record longer than the next one runs on
            // into what follows it.
            if (way == 0) {
                // The same date on two records in a row.
                buffer.put(next.pos + 4, 4, buffer.get(r.pos + 4, 4));
                what += QStringLiteral("date of record at %1 copied to the next").arg(r.pos);
            } else {
                // The whole record written again over the next one; the chain after it may break.
                for (int b = 0; b < r.length; ++b)
                    buffer.put(next.pos + b, 1, buffer.get(r.pos + b, 1));
                what += QStringLiteral("record at %1 copied over the next").arg(r.pos);
            }
            return;
        }
        case Damage::Mixed: {
            // Truncate is left out because the later parts write at offsets of the full file,
            // which a cut could leave beyond the end. Mixed is not in the list either, so the call
            // below nests only one level deep.
            static const Damage parts[] = {
                Damage::FlipActivityBytes, Damage::FlipVehicleBytes, Damage::CyclicPointers, Damage::DayRecordLength,
                Damage::MinuteAbove1440,   Damage::MinutesBackwards, Damage::DuplicateRecord};
            const int count = 2 + static_cast<int>(below(2));
            for (int i = 0; i < count; ++i) {
                const Damage part = parts[below(std::size(parts))];
                what += QLatin1String(damageName(part)) + QStringLiteral(": ");
                damageInto(bytes, part, what);
                what += QStringLiteral("; ");
            }
            return;
        }
        }
    }

    // Picks one of the records with enough words, or returns null when there is none. The pointer
    // leads into the caller's vector and is good only as long as that is unchanged.
    const ActivityBuffer::Record *recordWithWords(const std::vector<ActivityBuffer::Record> &records, int atLeast)
    {
        std::vector<const ActivityBuffer::Record *> fit;
        for (const ActivityBuffer::Record &r : records)
            if (r.words() >= atLeast)
                fit.push_back(&r);
        return fit.empty() ? nullptr : fit[below(static_cast<quint32>(fit.size()))];
    }

    const SampleCard &m_card;
    std::mt19937 m_random;
};

// ---- A watchdog: the code under test has no loop of ours to bound, so a case that runs too long ends
// the program with its name instead of hanging the test run. ----

class Watchdog {
public:
    Watchdog()
        : m_thread([this] {
              std::unique_lock<std::mutex> lock(m_mutex);
              while (!m_stop) {
                  if (m_armed && std::chrono::steady_clock::now() > m_deadline) {
                      std::fprintf(stderr, "HANG: %s took more than %d s\n", m_case.c_str(), kHangSeconds);
                      std::fflush(stderr);
                      // _Exit() runs no destructors and no exit handlers, which could wait for the
                      // very call that hangs. It need not flush streams either, so the message is
                      // flushed before it.
                      std::_Exit(3);
                  }
                  // Waiting releases the mutex, so arm() and disarm() can get in. The wake-up
                  // every 100 ms sets how late a passed deadline is noticed.
                  m_wake.wait_for(lock, std::chrono::milliseconds(100));
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            // The inner block gives up the mutex before join(); with it still held, the thread
            // could not finish its wait and join() would never return.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void arm(const QString &name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_case = name.toStdString();
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
        m_armed = true;
    }
    void disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_armed = false;
    std::string m_case;
    std::chrono::steady_clock::time_point m_deadline;
    // Must stay the last member: members are set up in the order of their declaration, and the
    // thread uses the others as soon as it starts.
    std::thread m_thread;
};

// Every question answered "yes", every differing day ticked, the first of several drivers picked.
struct YesToAll : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &candidates) override { return candidates.isEmpty() ? -1 : 0; }
    bool checkDays(const QString &, QStringList &rows) override
    {
        // Only rows with 0 in the second field are rewritten, with 2 there: a||0||c becomes
        // a||2||c. Other rows are left as they came.
        for (QString &row : rows)
            if (GetField(row, 2) == QLatin1String("0"))
                row = GetField(row, 1) + QStringLiteral("||2||") + GetField(row, 3);
        return true;
    }
};

// One damaged variant: its name for messages, its file and the options it is loaded with.
struct Variant {
    QString name;
    QString file;
    CardImportOptions options;
};

// Runs whole variants through loading and storing. The database, the prompts and the cards are
// shared by all tests of a suite, so rows stored by one test are there for the next unless it
// removed them; the temporary folder and the watchdog are new for each test. The parameter is the
// damage kind.
class DamagedCardFiles : public ::testing::TestWithParam<Damage> {
protected:
    static void SetUpTestSuite()
    {
        s_prompts = new ScriptedPrompts;
        s_db = new TempDatabase;
        s_cards = new std::vector<SampleCard>(sampleDriverCards());
    }
    static void TearDownTestSuite()
    {
        delete s_cards;
        delete s_db;
        delete s_prompts;
        // Cleared because a second suite, DamageFaultsFound, uses the same static pointers and
        // fills them anew.
        s_cards = nullptr;
        s_db = nullptr;
        s_prompts = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_db->isOpen()) << s_db->errorText().toStdString();
        if (s_cards->empty())
            GTEST_SKIP() << "no sample driver cards";
        ASSERT_TRUE(work.isValid());
    }

    // Writes each damaged variant of every card and hands it to check.
    template <typename Check>
    void forEachVariant(Check check)
    {
        // One Damager serves all variants of a card, so variant v is what the generator gives
        // after v earlier ones. Variants are made even when check passes over them, which keeps
        // the numbering the same for both sweeps.
        for (size_t c = 0; c < s_cards->size(); ++c) {
            Damager damager = damagerFor(c, GetParam());
            for (int v = 0; v < kVariantsPerKindAndCard; ++v) {
                Variant variant;
                if (!writeVariant(damager, c, GetParam(), v, variant))
                    return;
                check(variant, v);
                QFile::remove(variant.file);
            }
        }
    }

    // One variant of the sweep again, by its card (name), damage and number.
    bool replay(const char *cardName, Damage damage, int number, Variant &variant)
    {
        for (size_t c = 0; c < s_cards->size(); ++c) {
            if ((*s_cards)[c].name != QLatin1String(cardName))
                continue;
            Damager damager = damagerFor(c, damage);
            // The variants before the wanted one are made and thrown away, only to bring the
            // generator to the same state as in the sweep.
            for (int v = 0; v < number; ++v) {
                QString skipped;
                damager.apply(damage, skipped);
            }
            return writeVariant(damager, c, damage, number, variant);
        }
        return false;
    }

    // A separate seed for each pair of kind and card, as long as there are no more than 1000
    // cards. MinutesBackwards has the number 7, so on the third card the base is raised by 7002.
    static Damager damagerFor(size_t cardIndex, Damage damage)
    {
        return Damager((*s_cards)[cardIndex],
                       20261212u + 1000u * static_cast<quint32>(damage) + static_cast<quint32>(cardIndex));
    }

    bool writeVariant(Damager &damager, size_t cardIndex, Damage damage, int v, Variant &variant)
    {
        const SampleCard &card = (*s_cards)[cardIndex];
        QString what;
        const QByteArray bytes = damager.apply(damage, what);
        variant.name = card.name + QStringLiteral(" ") + QLatin1String(damageName(damage))
                       + QStringLiteral(" #%1 (%2)").arg(v).arg(what);
        variant.file = QDir(work.path()).filePath(QStringLiteral("v%1-%2").arg(v).arg(card.name));
        QFile file(variant.file);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            ADD_FAILURE() << "cannot write " << variant.file.toStdString();
            return false;
        }
        file.close();
        static const int zones[] = {1, 0, 2, -12, 13, 5};
        // Six zones, so variants 0 to 5 go through each once. The tests on v % 2 and v % 3 repeat
        // within the same six, which ties them to the zone: zone 1 comes with both options true,
        // zone 0 with both false. Only linkVehicles, false at every seventh variant, varies
        // against the zone.
        variant.options.zone = zones[v % 6];
        variant.options.moveFile = false;
        variant.options.fromLastStored = false;
        variant.options.replaceLastDay = v % 2 == 0;
        variant.options.keepOriginals = v % 3 == 0;
        variant.options.linkVehicles = v % 7 != 0;
        return true;
    }

    // Loads and stores a variant with every question answered "yes"; the rules it breaks afterwards.
    QStringList storeAndCheck(const Variant &variant)
    {
        // A variant that does not load or is not stored returns a text too, so an empty list means
        // that it was stored and broke no rule.
        CardImport import;
        if (!load(variant, import))
            return {QStringLiteral("not loaded")};
        YesToAll yes;
        const CardStoreResult result = StoreCardImport(*DataModule1, import, variant.options, yes);
        if (result.outcome != CardStoreOutcome::Stored)
            return {QStringLiteral("not stored")};
        const QStringList broken = inconsistencies();
        removeEntry(result.entryId);
        return broken;
    }

    // Starts from an empty import and gives it the zone and the night hours before the file is
    // read. The watchdog runs for LoadCardFile() alone.
    bool load(const Variant &variant, CardImport &import)
    {
        import = CardImport();
        import.Zone = variant.options.zone;
        import.NightFrom = variant.options.nightFrom;
        import.NightTo = variant.options.nightTo;
        watchdog.arm(QStringLiteral("loading ") + variant.name);
        const bool loaded = LoadCardFile(import, variant.file, variant.options);
        watchdog.disarm();
        return loaded;
    }

    static int count(const QString &sql) { return DataModule1->QueryInt(sql); }
    static QString rows(const QString &sql)
    {
        QStringList result;
        DataModule1->QueryList(sql, QStringLiteral("||"), result);
        return result.mid(0, 3).join(QStringLiteral(" / "));
    }

    // What the store writes, to tell that a refused or failed store wrote nothing of its entry.
    static QString entryTables()
    {
        // Six row counts in one text such as 1/20/150/3/0/0: a single comparison covers all
        // tables, and the message shows which of them grew.
        return QString::number(count(QStringLiteral("SELECT COUNT(*) FROM UNOS"))) + QLatin1Char('/')
               + QString::number(count(QStringLiteral("SELECT COUNT(*) FROM DUNOS"))) + QLatin1Char('/')
               + QString::number(count(QStringLiteral("SELECT COUNT(*) FROM SATIUNOS"))) + QLatin1Char('/')
               + QString::number(count(QStringLiteral("SELECT COUNT(*) FROM KVOZILO"))) + QLatin1Char('/')
               + QString::number(count(QStringLiteral("SELECT COUNT(*) FROM ORGDUNOS"))) + QLatin1Char('/')
               + QString::number(count(QStringLiteral("SELECT COUNT(*) FROM ORGSATIUNOS")));
    }

    // The rules the stored days and intervals must keep; empty when they do, else what breaks them.
    static QStringList inconsistencies()
    {
        // count and sample carry the same condition, and a change to one has to be made in the
        // other, or the example rows will not match the number.
        struct Rule {
            const char *name;
            const char *count;
            const char *sample;
        };
        // The rules look at the whole database, not at one entry. The tests for NULL are written
        // out because in SQL a comparison with NULL is unknown, and NOT of unknown is unknown as
        // well, so such a row could slip through the range condition.
        static const Rule rules[] = {
            {"interval outside 0 <= TOD < TDO <= 1440",
             "SELECT COUNT(*) FROM SATIUNOS WHERE TOD IS NULL OR TDO IS NULL OR NOT (TOD >= 0 AND TOD < TDO AND "
             "TDO <= 1440)",
             "SELECT IDDUNOS, TOD, TDO, TAKT FROM SATIUNOS WHERE TOD IS NULL OR TDO IS NULL OR NOT (TOD >= 0 AND "
             "TOD < TDO AND TDO <= 1440)"},
            {"interval without a day of its driver",
             "SELECT COUNT(*) FROM SATIUNOS S WHERE NOT EXISTS (SELECT 1 FROM DUNOS D JOIN UNOS U ON "
             "U.IDUNOS=D.IDUNOS WHERE D.IDD=S.IDDUNOS AND U.IDVOZAC=S.IDVOZAC)",
             "SELECT IDDUNOS, IDVOZAC, TOD, TDO FROM SATIUNOS S WHERE NOT EXISTS (SELECT 1 FROM DUNOS D JOIN UNOS U "
             "ON U.IDUNOS=D.IDUNOS WHERE D.IDD=S.IDDUNOS AND U.IDVOZAC=S.IDVOZAC)"},
            {"day without an entry",
             "SELECT COUNT(*) FROM DUNOS D WHERE NOT EXISTS (SELECT 1 FROM UNOS U WHERE U.IDUNOS=D.IDUNOS)",
             "SELECT IDD, IDUNOS, DATUM FROM DUNOS D WHERE NOT EXISTS (SELECT 1 FROM UNOS U WHERE "
             "U.IDUNOS=D.IDUNOS)"},
            {"day dated 30.12.1899", "SELECT COUNT(*) FROM DUNOS WHERE CAST(DATUM AS DATE) <= '1899-12-30'",
             "SELECT IDD, IDUNOS, DATUM FROM DUNOS WHERE CAST(DATUM AS DATE) <= '1899-12-30'"},
            // The day summer time ends holds the repeated hour once on each offset.
            {"day holding more than 1440 minutes of intervals of one offset",
             "SELECT COUNT(*) FROM DUNOS D WHERE EXISTS (SELECT 1 FROM SATIUNOS WHERE IDDUNOS=D.IDD GROUP BY GMT "
             "HAVING SUM(TDO-TOD) > 1440)",
             "SELECT D.IDD, D.DATUM FROM DUNOS D WHERE EXISTS (SELECT 1 FROM SATIUNOS WHERE IDDUNOS=D.IDD GROUP BY "
             "GMT HAVING SUM(TDO-TOD) > 1440)"},
        };
        QStringList broken;
        for (const Rule &rule : rules)
            if (const int n = count(QLatin1String(rule.count)); n > 0)
                broken << QStringLiteral("%1: %2 rows, e.g. %3")
                              .arg(QLatin1String(rule.name))
                              .arg(n)
                              .arg(rows(QLatin1String(rule.sample)));
        return broken;
    }

    // The local interval lines the store would write outside 0 <= from < to <= 1440 (the first few).
    static QStringList badLocalLines(const CardImport &import)
    {
        QStringList bad;
        for (const QString &line : dddtest::localDayLinesOf(import)) {
            const QStringList f = line.split(QStringLiteral("||"));
            if (f.value(0) != QLatin1String("1"))
                continue;
            const int from = f.value(2).toInt(), to = f.value(3).toInt();
            // An interval from 01:30 to 01:00 has from = 90 and to = 60 and is caught by from >=
            // to, which also catches an empty one.
            if ((from < 0 || from >= to || to > 1440) && bad.size() < 3)
                bad << line;
        }
        return bad;
    }

    // Takes a broken entry out again, so that the next store is judged on its own.
    static void removeEntry(int entryId)
    {
        const QString id = QString::number(entryId);
        // The intervals are tied to their entry through the day, so they go before the days; once
        // the entry's DUNOS rows are gone, the inner SELECT would find nothing and leave them
        // behind. The same holds for ORGSATIUNOS and ORGDUNOS.
        DataModule1->ExecSql("DELETE FROM SATIUNOS WHERE IDDUNOS IN (SELECT IDD FROM DUNOS WHERE IDUNOS=" + id + ")");
        DataModule1->ExecSql("DELETE FROM ORGSATIUNOS WHERE IDDUNOS IN (SELECT IDD FROM ORGDUNOS WHERE IDUNOS=" + id
                             + ")");
        DataModule1->ExecSql("DELETE FROM ORGDUNOS WHERE IDUNOS=" + id);
        DataModule1->ExecSql("DELETE FROM DUNOS WHERE IDUNOS=" + id);
        DataModule1->ExecSql("DELETE FROM KVOZILO WHERE IDUNOS=" + id);
        DataModule1->ExecSql("DELETE FROM UNOS WHERE IDUNOS=" + id);
    }

    static void report(QStringList &faults, const QString &fault)
    {
        // Takes eight faults, then one closing line; after that the list has nine entries and
        // neither branch applies.
        if (faults.size() < kMaxReportedFaults)
            faults << fault;
        else if (faults.size() == kMaxReportedFaults)
            faults << QStringLiteral("... and more");
    }

    static ScriptedPrompts *s_prompts;
    static TempDatabase *s_db;
    static std::vector<SampleCard> *s_cards;

    QTemporaryDir work;
    Watchdog watchdog;
};

ScriptedPrompts *DamagedCardFiles::s_prompts = nullptr;
TempDatabase *DamagedCardFiles::s_db = nullptr;
std::vector<SampleCard> *DamagedCardFiles::s_cards = nullptr;

// Every variant loads to an end: refused with a message, or read with whatever its damage left.
TEST_P(DamagedCardFiles, LoadingEndsWithoutCrashOrHang)
{
    int loaded = 0, refused = 0;
    forEachVariant([&](const Variant &variant, int) {
        CardImport import;
        // A refusal is a proper end here and is only counted. What is loaded must have as many
        // entries in LocalDayList as there are day lines, recognised by 0|| at the start, since
        // interval lines start with 1||.
        if (load(variant, import)) {
            ++loaded;
            EXPECT_EQ(import.LocalDayList.size(), [&] {
                int headers = 0;
                for (const QString &line : dddtest::localDayLinesOf(import))
                    headers += line.startsWith(QLatin1String("0||"));
                return headers;
            }()) << variant.name.toStdString();
        } else {
            ++refused;
        }
    });
    RecordProperty("loaded", loaded);
    RecordProperty("refused", refused);
}

// Every 8th variant stored into the one database with every question answered "yes".
TEST_P(DamagedCardFiles, StoringKeepsTheDatabaseConsistent)
{
    QStringList faults;
    int stored = 0;
    // The kind's number shifts which variants are stored, so the kinds do not all store the same
    // ones: MinutesBackwards, number 7, stores 7, 15, 23, 31 and 39 of each card, while Mixed,
    // number 9, stores 1, 9, 17, 25 and 33.
    forEachVariant([&](const Variant &variant, int v) {
        // The sound sample is stored once for each time zone.
        if (GetParam() == Damage::None ? v >= 6 : v % kStoreEvery != static_cast<int>(GetParam()) % kStoreEvery)
            return;
        CardImport import;
        if (!load(variant, import))
            return;
        const QString before = entryTables();
        YesToAll yes;
        watchdog.arm(QStringLiteral("storing ") + variant.name);
        const CardStoreResult result = StoreCardImport(*DataModule1, import, variant.options, yes);
        watchdog.disarm();
        // A store may refuse or fail without a fault, provided that the six row counts are the
        // same as before.
        if (result.outcome != CardStoreOutcome::Stored) {
            if (entryTables() != before)
                report(faults, variant.name
                                   + QStringLiteral(": refused or failed (outcome %1) but left rows: %2 -> %3")
                                         .arg(static_cast<int>(result.outcome))
                                         .arg(before, entryTables()));
            return;
        }
        ++stored;
        const QStringList broken = inconsistencies();
        // Entries that keep the rules stay, so later variants are stored into a database that
        // already holds days. A broken one is removed, or the rules, which cover all rows, would
        // blame it on the variants after it.
        if (!broken.isEmpty()) {
            report(faults, variant.name + QStringLiteral(" zone %1:\n    ").arg(variant.options.zone)
                               + broken.join(QStringLiteral("\n    ")) + QStringLiteral("\n    local lines: ")
                               + badLocalLines(import).join(QStringLiteral(" / ")));
            removeEntry(result.entryId);
        }
    });
    RecordProperty("stored", stored);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// Faults the sweep found on single variants, kept as they were found.
using DamageFaultsFound = DamagedCardFiles;

// TEST_F gives no parameter, so GetParam() and with it forEachVariant() cannot be used in this
// suite; replay() takes the damage kind instead. Minutes 402 and 35 taken as from and to would
// break TOD < TDO.
TEST_F(DamageFaultsFound, ChangeMinutesGoingBackwardsAreNotStoredAsNegativeIntervals)
{
    Variant variant; // minutes 402 then 35 in one day record
    ASSERT_TRUE(replay("card-gen1-es-2007.ddd", Damage::MinutesBackwards, 22, variant));
    // Overrides the zone writeVariant() chose by number: 22 % 6 = 4 gives zone 13. The other
    // options stay as in the sweep.
    variant.options.zone = 1;
    const QStringList broken = storeAndCheck(variant);
    EXPECT_TRUE(broken.isEmpty()) << variant.name.toStdString() << "\n" << broken.join("\n").toStdString();
}

// A length of 18897 goes once round the ring and on, and would count as (18897 - 12) / 2 = 9442
// change words, with bytes of other days among them. Taken as one day, they could add up to more
// than 1440 minutes.
TEST_F(DamageFaultsFound, DayRecordRunningOverTheNextDaysIsNotStoredAsOneDay)
{
    Variant variant; // length 18897 on a record of a 13 776-byte buffer
    ASSERT_TRUE(replay("card-gen1-es-2007.ddd", Damage::DayRecordLength, 13, variant));
    variant.options.zone = 5;
    const QStringList broken = storeAndCheck(variant);
    EXPECT_TRUE(broken.isEmpty()) << variant.name.toStdString() << "\n" << broken.join("\n").toStdString();
}

// Twelve hours off 11:36 and 12:05 gives 23:36 and 00:05, leaving any summer hour aside, so the
// interval crosses local midnight into the day summer time ends. What is stored of it must still
// keep TOD < TDO.
TEST_F(DamageFaultsFound, IntervalAtTheEndOfSummerTimeIsNotFoldedBackwards)
{
    Variant variant; // the sound sample; 25.10.2015 11:36-12:05 UTC in zone -12
    ASSERT_TRUE(replay("card-gen1-ru-2016.ddd", Damage::None, 0, variant));
    variant.options.zone = -12;
    const QStringList broken = storeAndCheck(variant);
    EXPECT_TRUE(broken.isEmpty()) << variant.name.toStdString() << "\n" << broken.join("\n").toStdString();
}

// The same fault on a sound file in the program's usual zone: a change in the last UTC hour before summer
// time ends (Saturday 24.10.2015 23:30 UTC, zone +1) gives a local line from 01:30 to 01:00 of the Sunday.
TEST_F(DamageFaultsFound, LastUtcHourBeforeSummerTimeEndsKeepsItsOrder)
{
    using namespace dddtest;
    const QDate saturday(2015, 10, 24), sunday(2015, 10, 25);
    // The changes are in UTC minutes: 1410 is 23:30. With zone 1 and the summer hour it becomes
    // 01:30 on Sunday, minute 90. The interval ends at UTC midnight, which is 02:00 with the
    // summer hour but 01:00, minute 60, without it; mixing the two turns the interval round.
    // Sunday's change at 60 is 01:00 UTC, when summer time ends.
    const QByteArray days = dayRecord(saturday, 100, {{Rest, 0}, {Driving, 1380}, {OtherWork, 1410}})
                            + dayRecord(sunday, 0, {{Rest, 0}, {Driving, 60}});
    // The newest pointer must be the start of the last record. Sunday's has 12 + 2 * 2 = 16 bytes
    // and Saturday's 12 + 2 * 3 = 18, so it is 34 - 16 = 18. With one more change on Sunday the 16
    // has to become 18.
    const QByteArray bytes =
        applicationIdentification(kDriverCardType) + record(0x0520, 0, driverIdentification({}))
        + record(0x0505, 0,
                 vehiclesUsed({vehicleRecord(1000, 1200, timeReal(saturday, 20), timeReal(sunday, 2), 25, "ZG1234AB")}))
        + record(0x0504, 0, driverActivity(0, static_cast<int>(days.size()) - 16, cyclicBuffer(200, 0, days)));
    // Filled in by hand without writeVariant(), so options not set here keep their defaults.
    Variant variant;
    variant.name = QStringLiteral("summer-time end");
    variant.file = QDir(work.path()).filePath(QStringLiteral("summer.ddd"));
    QFile file(variant.file);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    variant.options.zone = 1;
    variant.options.moveFile = false;
    variant.options.fromLastStored = false;
    const QStringList broken = storeAndCheck(variant);
    EXPECT_TRUE(broken.isEmpty()) << broken.join("\n").toStdString();
}

// Each kind becomes a test of its own, with a name that ends for example in
// LoadingEndsWithoutCrashOrHang/Truncate. A new kind has to be added to this list to be run, and
// to damageName() for its name.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedCardFiles,
                         ::testing::Values(Damage::None, Damage::FlipActivityBytes, Damage::FlipVehicleBytes,
                                           Damage::Truncate, Damage::CyclicPointers, Damage::DayRecordLength,
                                           Damage::MinuteAbove1440, Damage::MinutesBackwards, Damage::DuplicateRecord,
                                           Damage::Mixed),
                         [](const ::testing::TestParamInfo<Damage> &param) { return damageName(param.param); });

} // namespace
