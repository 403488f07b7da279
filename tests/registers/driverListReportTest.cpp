// The printed employee list: its titles, one band per employee with the address under the name, and the page
// footer numbering the pages out of their count.
#include "registers/core/driverListReport.h"

#include <gtest/gtest.h>

using namespace registers;

TEST(DriverListReport, PrintsEveryEmployeeAndNumbersThePages)
{
    std::vector<DriverListLine> lines;
    // Forty employees are enough to need a second page. The number in each value ties a printed
    // line to its employee: 1 gives the OIB 12345678901 and the address Čakovečka 1.
    for (int i = 1; i <= 40; ++i)
        lines.push_back({QStringLiteral("Đurić Šime %1").arg(i), QStringLiteral("1234567890%1").arg(i),
                         QStringLiteral("HR%1").arg(i), QStringLiteral("OI%1").arg(i), QStringLiteral("091/%1").arg(i),
                         QStringLiteral("Čakovečka %1, Zagreb").arg(i)});
    report::Document doc;
    const int pages = PrepareDriverListReport(
        doc, lines, {QStringLiteral("Popis djelatnika"), QString(), QStringLiteral("Prijevoz Žužić d.o.o.")},
        QDateTime(QDate(2026, 3, 4), QTime(7, 5)));
    // Fatal, because both pages are indexed below.
    ASSERT_EQ(pages, 2);
    ASSERT_EQ(doc.pageCount(), 2);

    const QStringList first = doc.pages[0].textLines();
    EXPECT_EQ(first.value(0), QStringLiteral("Popis djelatnika"));
    // The second title is empty and takes no line, so the company follows directly.
    EXPECT_EQ(first.value(1), QStringLiteral("Prijevoz Žužić d.o.o."));
    EXPECT_EQ(first.value(2), QStringLiteral("OIB Oznaka kartice Osobna isk. Ime i prezime/adresa Kontakt"));
    // The columns are printed in the order of the headings, not of the fields: the name comes
    // fourth, and the address goes on a line of its own.
    EXPECT_EQ(first.value(3), QStringLiteral("12345678901 HR1 OI1 Đurić Šime 1 091/1"));
    EXPECT_EQ(first.value(4), QStringLiteral("Čakovečka 1, Zagreb"));
    EXPECT_TRUE(first.contains(QStringLiteral("Str. 1 od 2 Datum i vrijeme ispisa: 04.03.2026 07:05")))
        << first.join('\n').toStdString();
    const QStringList second = doc.pages[1].textLines();
    EXPECT_FALSE(second.contains(QStringLiteral("Popis djelatnika"))) << "the title heads the first page only";
    EXPECT_TRUE(second.last().startsWith(QStringLiteral("Str. 2 od 2")));
    // The last employee is on the last page, so the page break did not cut the list short.
    EXPECT_TRUE(second.join(QLatin1Char('\n')).contains(QStringLiteral("Đurić Šime 40")));

    report::Document empty;
    // An empty list still prints one page.
    EXPECT_EQ(
        PrepareDriverListReport(empty, {}, {QStringLiteral("Popis djelatnika"), {}, {}}, QDateTime::currentDateTime()),
        1);
}
