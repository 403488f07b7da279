/*
 * Checks the driver export at three levels: the bytes of the content, the name of the file, and
 * the write to disk. The clock is passed in as an argument, so names that carry a timestamp can be
 * compared exactly. Expected values are spelled out in full, which makes a change to the format
 * show up here.
 */
#include "shell/core/driverExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DriverExport, ExactBytes)
{
    const QByteArray bytes = driverExport::FileContent(QStringLiteral("Đuro Šimić"), 17, 42370.25, 42400.75);
    // The text is Windows-1250, not UTF-8: Đ is the single byte D0, Š is 8A and ć is E6. Lines end
    // in CRLF and day numbers use a decimal comma, so 42370.25 becomes 42370,25.
    EXPECT_EQ(bytes, QByteArray("#DJELATNIK\r\n"
                                "\xD0uro \x8Aimi\xE6||17\r\n"
                                "#RAZDOBLJE\r\n"
                                "42370,25||42400,75\r\n"
                                "#UNOS\r\n"
                                "#DUNOS\r\n"
                                "#SATIUNOS\r\n"));
    // Pickers' values keep their time of day, up to 15 significant digits.
    EXPECT_TRUE(driverExport::FileContent("A", 1, 42370.0 + 1.0 / 3.0, 42371).contains("42370,3333333333||42371\r\n"));
}

TEST(DriverExport, FileNames)
{
    const QDateTime clock(QDate(2016, 2, 1), QTime(14, 5, 33));
    struct Case {
        QString name, file;
    };
    // Characters that file names can't hold become one underscore each, while dots stay: the six
    // characters after C give six underscores. Without a slash, "../../etc/x" remains a single
    // name inside the folder.
    const QList<Case> cases = {
        {QStringLiteral("Ivo Ivić"), "Ivo Ivic01-02-2016-14-05-33.dvx"},
        {QStringLiteral("Đuro Šimić"), "duro simic01-02-2016-14-05-33.dvx"},
        {QStringLiteral("../../etc/x"), ".._.._etc_x01-02-2016-14-05-33.dvx"},
        {QStringLiteral("A\\B:C*?\"<>|"), "A_B_C______01-02-2016-14-05-33.dvx"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(driverExport::FileName(c.name, clock), c.file);
}

TEST(DriverExport, WritesIntoTheFolderAndReplacesWithinTheSameSecond)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("prog/exp"));
    const QDateTime clock(QDate(2016, 2, 1), QTime(14, 5, 33));
    QString path, error;
    ASSERT_TRUE(driverExport::WriteFile(folder, QStringLiteral("Ivo Ivić"), 3, 1, 2, clock, &path, &error))
        << error.toStdString();
    EXPECT_EQ(path, QDir(folder).filePath("Ivo Ivic01-02-2016-14-05-33.dvx"));
    // Same driver and same clock give the same name, so only the period, now 5 to 6, tells the
    // second write from the first.
    ASSERT_TRUE(driverExport::WriteFile(folder, QStringLiteral("Ivo Ivić"), 3, 5, 6, clock, &path, &error));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("5||6\r\n"));

    // A folder that cannot be made: the export fails with a message and writes nothing.
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    // A plain file named "blocked" stands where the parent folder would have to be, so the path
    // can't be created.
    EXPECT_FALSE(driverExport::WriteFile(dir.filePath("blocked/exp"), "Ivo", 3, 1, 2, clock, &path, &error));
    EXPECT_FALSE(error.isEmpty());
}
