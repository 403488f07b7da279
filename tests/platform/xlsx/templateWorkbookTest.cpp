// The template filler on a small workbook made by the template builder: a copied block brings its formats, merged
// cells and row heights; clearing keeps formats; a bold or dated cell does not change others sharing its format;
// a saved workbook opens again with what was written.
#include "platform/xlsx/xlsxTemplate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TemplateWorkbook : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString description = dir.filePath(QStringLiteral("form.txt"));
        QFile file(description);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("style box border wrap\n"
                   "style money border num= \"#,##0.00\"\n"
                   "sheet \"Prvi\"\n"
                   "text A1 - \"Naslov\"\n"
                   "text A4 box \"Uzorak\"\n"
                   "blank B4 money\n"
                   "blank C4 money\n"
                   "merge B5:C5 box \"spojeno\"\n"
                   "row 5 30\n"
                   "text D6 - \"kraj\"\n"
                   "sheet \"Drugi\"\n");
        file.close();
        path = dir.filePath(QStringLiteral("form.xlsx"));
        QProcess builder;
        builder.start(QStringLiteral(XLSX_TEMPLATE_BUILDER), {description, path});
        ASSERT_TRUE(builder.waitForFinished(30000));
        ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
        ASSERT_TRUE(book.open(path)) << book.errorText().toStdString();
    }

    QTemporaryDir dir;
    QString path;
    xlsx::TemplateWorkbook book;
};

TEST(CellNames, ReadAndWritten)
{
    EXPECT_EQ(xlsx::cellName(33, 3), QStringLiteral("C33"));
    EXPECT_EQ(xlsx::cellName(1, 28), QStringLiteral("AB1"));
    int row = 0, column = 0;
    EXPECT_TRUE(xlsx::parseCellName(QStringLiteral("AB12"), row, column));
    EXPECT_EQ(row * 100 + column, 1228);
    EXPECT_TRUE(xlsx::parseCellName(QStringLiteral("XFD1048576"), row, column));
    EXPECT_EQ(column, 16384);
    // Past the last column or row of a sheet; thirty letters would overflow the column.
    for (const char *bad : {"", "12", "A", "A0", "1A", "XFE1", "A1048577", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD1"})
        EXPECT_FALSE(xlsx::parseCellName(QString::fromLatin1(bad), row, column)) << bad;
}

TEST_F(TemplateWorkbook, CopiedBlocksBringFormatsMergesAndHeights)
{
    EXPECT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.lastUsedCell(1).row * 100 + book.lastUsedCell(1).column, 604);
    book.copyRange(1, 4, 1, 5, 3, 10, 1);
    EXPECT_EQ(book.text(1, 10, 1), QStringLiteral("Uzorak"));
    EXPECT_EQ(book.text(1, 11, 2), QStringLiteral("spojeno"));
    EXPECT_EQ(book.numberFormat(1, 10, 3), QStringLiteral("#,##0.00"));
    EXPECT_TRUE(book.isMerged(1, QStringLiteral("B11:C11")));
    EXPECT_DOUBLE_EQ(book.rowHeight(1, 11), 30);
    EXPECT_TRUE(book.hasCustomHeight(1, 11));

    book.fitRow(1, 11);
    book.clearValues(1, 11, 3, 10, 1); // corners in any order
    EXPECT_EQ(book.text(1, 10, 1), QString());
    EXPECT_EQ(book.numberFormat(1, 10, 3), QStringLiteral("#,##0.00"));

    // Bold and a date go to that cell alone, though B4 and C4 share their format.
    book.setBold(1, 4, 2);
    book.setDateTime(1, 4, 3, QDateTime(QDate(2024, 5, 3), QTime(9, 30)), true);
    EXPECT_TRUE(book.isBold(1, 4, 2));
    EXPECT_FALSE(book.isBold(1, 4, 3));
    EXPECT_EQ(book.numberFormat(1, 4, 2), QStringLiteral("#,##0.00"));
    EXPECT_NEAR(book.text(1, 4, 3).toDouble(), 45415 + 9.5 / 24, 1e-9);
    book.setText(2, 3, 2, QStringLiteral("Čćžšđ\nred\x01"));
    book.setFormula(1, 7, 2, QStringLiteral("=SUM(B4:B6)"));

    const QString saved = dir.filePath(QStringLiteral("saved.xlsx"));
    ASSERT_TRUE(book.saveAs(saved)) << book.errorText().toStdString();
    xlsx::TemplateWorkbook again;
    ASSERT_TRUE(again.open(saved));
    EXPECT_EQ(again.text(2, 3, 2), QStringLiteral("Čćžšđ\nred"));
    EXPECT_FALSE(again.hasCustomHeight(1, 11));
    EXPECT_TRUE(again.isMerged(1, QStringLiteral("B11:C11")));
    EXPECT_TRUE(again.isBold(1, 4, 2));
    EXPECT_EQ(again.formula(1, 7, 2), QStringLiteral("=SUM(B4:B6)"));
    EXPECT_TRUE(again.recalculatesOnLoad());
    EXPECT_EQ(again.text(1, 1, 1), QStringLiteral("Naslov"));
}

} // namespace
