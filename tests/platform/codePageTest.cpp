/*
 * Checks the conversions between bytes and text in both directions, using iconv as an independent
 * reference. Single bytes go through iconv and through the decoder and must give the same
 * character; for Windows-1250 the character is then encoded back to its byte. Fixed strings cover
 * what iconv is not asked about: replacement letters, an unknown page name, and agreement between
 * the Windows-1250 functions and the general ones.
 */
#include "platform/text/codePage.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

// glibc's own table as the reference for every byte.
QString iconvToString(const QByteArray &bytes, const char *codePage)
{
    // iconv_open takes the target encoding first and the source second.
    iconv_t cd = iconv_open("UTF-8", codePage);
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    EXPECT_NE(cd, iconv_t(-1));
    // Four output bytes per input byte is the longest UTF-8 form of one character.
    QByteArray out(bytes.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *o = out.data();
    size_t outLeft = size_t(out.size());
    size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == size_t(-1))
        return QStringLiteral("<undefined>");
    // iconv lowers outLeft as it writes, so the difference is the length actually produced.
    return QString::fromUtf8(out.constData(), out.size() - int(outLeft));
}

TEST(CodePage, EveryWindows1250ByteMatchesIconvAndRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        QByteArray one(1, char(b));
        QString expected = iconvToString(one, "WINDOWS-1250");
        if (expected == QStringLiteral("<undefined>"))
            continue; // 0x81, 0x83, 0x88, 0x90, 0x98 have no character
        QString decoded = text::fromCp1250(one);
        EXPECT_EQ(decoded, expected) << "byte " << b;
        EXPECT_EQ(text::toCp1250(decoded), one) << "byte " << b;
    }
}

TEST(CodePage, CroatianLettersAreTheirWindows1250Bytes)
{
    QString name = QString::fromUtf8("ČĆŽŠĐ čćžšđ");
    // The space between \xD0 and \xE8 also ends the first hex escape.
    EXPECT_EQ(text::toCp1250(name), QByteArray("\xC8\xC6\x8E\x8A\xD0 \xE8\xE6\x9E\x9A\xF0"));
    EXPECT_EQ(text::fromCp1250(text::toCp1250(name)), name);
}

TEST(CodePage, IsoPagesAgreeWithIconv)
{
    for (const char *page : {"ISO-8859-1", "ISO-8859-2", "ISO-8859-5", "ISO-8859-7", "ISO-8859-9", "ISO-8859-15"}) {
        for (int b = 0x20; b < 256; ++b) {
            QByteArray one(1, char(b));
            QString expected = iconvToString(one, page);
            if (expected == QStringLiteral("<undefined>"))
                continue;
            EXPECT_EQ(text::fromCodePage(one, page), expected) << page << " byte " << b;
        }
    }
}

TEST(CodePage, LettersThePageLacksBecomeTheirBaseLetter)
{
    EXPECT_EQ(text::toCp1250(QString::fromUtf8("MIÑANO")), QByteArray("MINANO"));
    // Only letters with a base letter are reduced: Æ, ø and the arrow become question marks, while
    // ß is in the page as 0xDF.
    EXPECT_EQ(text::toCp1250(QString::fromUtf8("Ærø → ß")), QByteArray("?r? ? \xDF"));
    // One character can become two bytes, so the output may be longer than the input.
    EXPECT_EQ(text::toCp1250(QString::fromUtf8("ﬁ")), QByteArray("fi"));
}

TEST(CodePage, UnknownPageReadsAsLatin1)
{
    EXPECT_FALSE(text::isKnownCodePage("no-such-page"));
    EXPECT_EQ(text::fromCodePage(QByteArray("A\xE9"), "no-such-page"), QString::fromUtf8("Aé"));
}

} // namespace

namespace {

// The fast table and the converter agree on whole texts, the bytes without a character included.
TEST(CodePage, Windows1250TextsAgreeWithTheConverter)
{
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    EXPECT_EQ(text::fromCp1250(every), text::fromCodePage(every, "windows-1250"));
    const QString mixed = QString::fromUtf8("Šimić d.o.o. – ZG-1234-ČŠ, Ærø → ß");
    EXPECT_EQ(text::toCp1250(mixed), text::toCodePage(mixed, "windows-1250"));
}

} // namespace
