// The PC/SC binding without the service: result-code names, reader-name blocks, command texts, a missing library.
#include "cardreader/core/cardDownload.h"
#include "cardreader/core/pcscRaw.h"

#include <gtest/gtest.h>

namespace {

// Codes just past the named ones, 0x8010002F and 0x8010006F, and a plain system error such as 87
// get the placeholder name. The blank at the end of "SCARD_E_NOT_READY " is part of the expected
// text.
TEST(PcscBinding, ErrorNames)
{
    const struct {
        quint32 code;
        const char *name;
    } cases[] = {
        {0, "SCARD_S_SUCCESS"},
        {0x80100001, "SCARD_F_INTERNAL_ERROR"},
        {0x8010000C, "SCARD_E_NO_SMARTCARD"},
        {0x80100010, "SCARD_E_NOT_READY "},
        {0x8010001D, "SCARD_E_NO_SERVICE"},
        {0x8010002E, "SCARD_E_NO_READERS_AVAILABLE"},
        {0x8010002F, "SCARD_??"},
        {0x80100065, "SCARD_W_UNSUPPORTED_CARD"},
        {0x80100069, "SCARD_W_REMOVED_CARD"},
        {0x8010006E, "SCARD_W_CANCELLED_BY_USER"},
        {0x8010006F, "SCARD_??"},
        {87, "SCARD_??"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PcscErrorName(static_cast<LONG>(c.code)), QString::fromLatin1(c.name)) << std::hex << c.code;
    EXPECT_EQ(PcscCodeHex(static_cast<LONG>(0x8010000C)), QStringLiteral("8010000C"));
    // 87 is hex 57, padded to eight digits.
    EXPECT_EQ(PcscCodeHex(87), QStringLiteral("00000057"));
}

TEST(PcscBinding, SplitMultiString)
{
    // The sizes are given because the blocks contain NULs. A block must end with an empty name:
    // "A\0B\0" ends its last name but not the list, so it gives -1. An empty name in the middle is
    // skipped, and a name of 300 characters is cut to 255.
    const struct {
        QByteArray block;
        int result;
        QStringList names;
    } cases[] = {
        {QByteArray("A\0B\0\0", 5), 0, {"A", "B"}},
        {QByteArray("\0", 1), 0, {}},
        {QByteArray("A", 1), -1, {}},
        {QByteArray("A\0B", 3), -1, {}},
        {QByteArray("A\0B\0", 4), -1, {}},
        {QByteArray("A\0\0B\0\0", 6), 0, {"A", "B"}},
        {QByteArray("Virtual PCD 00 00\0Virtual PCD 00 01\0\0", 38), 0, {"Virtual PCD 00 00", "Virtual PCD 00 01"}},
        {QByteArray(), 0, {}},
        {QByteArray(300, 'x') + QByteArray("\0\0", 2), 0, {QString(255, u'x')}},
    };
    for (const auto &c : cases) {
        // The old entry must be gone after a failure as well, since those cases expect an empty
        // list.
        QStringList names{QStringLiteral("stale")};
        EXPECT_EQ(SplitMultiString(c.block.isNull() ? nullptr : c.block.constData(), c.block.size(), &names), c.result)
            << c.block.toHex().constData();
        EXPECT_EQ(names, c.names) << c.block.toHex().constData();
    }
    // The block is well formed; the missing output list alone gives -1.
    EXPECT_EQ(SplitMultiString("A\0\0", 3, nullptr), -1);
}

TEST(PcscBinding, HexTextToBytes)
{
    const struct {
        const char *text;
        const char *hex;
    } cases[] = {
        {"00 A4 02 0C 02 05 01", "00a4020c020501"},
        {"00 B0 00FA1E", "00b000fa1e"},
        {"ff 54 41", "ff5441"},
        {"0g1-2", "0120"}, // other characters dropped, an odd digit completed with 0
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HexTextToBytes(QString::fromLatin1(c.text)).toHex(), QByteArray(c.hex)) << c.text;
}

TEST(PcscBinding, WithoutTheLibraryEveryCallFailsWithTheInternalError)
{
    TPCSCRaw missing;
    EXPECT_EQ(missing.Load("libpcsclite-not-here.so.1"), 1);
    EXPECT_FALSE(missing.IsLoaded());
    // An arbitrary value that shows the failed call leaves the caller's context alone.
    SCARDCONTEXT context = 12345;
    EXPECT_EQ(missing.EstablishContext(SCARD_SCOPE_SYSTEM, &context), kPcscNotLoaded);
    EXPECT_EQ(context, 12345u);
    DWORD length = 0;
    EXPECT_EQ(missing.ListReaders(0, nullptr, nullptr, &length), kPcscNotLoaded);
    EXPECT_EQ(missing.Cancel(0), kPcscNotLoaded);
    EXPECT_FALSE(missing.Unload());

    // A library without the PC/SC entry points counts as not loaded.
    TPCSCRaw incomplete;
    // libc can be opened but lacks the functions, hence 2, where a library that cannot be found
    // gives 1.
    EXPECT_EQ(incomplete.Load("libc.so.6"), 2);
    EXPECT_FALSE(incomplete.IsLoaded());
    EXPECT_EQ(incomplete.EstablishContext(SCARD_SCOPE_SYSTEM, &context), kPcscNotLoaded);

    TPCSCRaw system;
    ASSERT_EQ(system.Load(), 0) << "libpcsclite1 is installed with the build";
    EXPECT_TRUE(system.Unload());
    // After Unload a call fails with the same code as before any Load, instead of going through a
    // stale function pointer.
    EXPECT_EQ(system.Cancel(0), kPcscNotLoaded);
}

} // namespace
