/*
 * Checks how typed field texts become numbers, dates and times, and what the user is told when
 * they do not. A FieldCheck is passed from field to field, returns a value or nothing for each,
 * and keeps the first refusal for its message and failed field. The last test drives a real line
 * edit and expects a tooltip when its length limit stops the input.
 */
#include "platform/ui/fieldInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

TEST(FieldCheck, NumbersAreReadWholeOrRefusedWithTheFieldNamed)
{
    struct Case {
        const char *typed;
        bool read;
        double value;
    };
    // Either separator may be the decimal one: in "12.5" the dot is, while in "1.234.567" the dots
    // part groups of three. "1.23.4" fits neither reading, and digits of other scripts are
    // refused.
    const Case cases[] = {
        {"12", true, 12},          {"12,5", true, 12.5},
        {"12.5", true, 12.5},      {" 1.234,5 ", true, 1234.5},
        {"1,234.5", true, 1234.5}, {"1.234.567", true, 1234567},
        {"-3", true, -3},          {"abc", false, 0},
        {"12a", false, 0},         {"12x", false, 0},
        {"1,2,3", false, 0},       {"1.23.4", false, 0},
        {"1,5,", false, 0},        {"1e5", false, 0},
        {",", false, 0},           {"1.234,5.6", false, 0},
        {"inf", false, 0},         {"٣", false, 0},
    };
    for (const Case &c : cases) {
        // A new check for each case, since an earlier refusal would stay in it.
        ui::FieldCheck check;
        // The limits are far wider than the values, so a refusal here comes from reading the text,
        // not from the range.
        const std::optional<double> v = check.number("Masa", QString::fromUtf8(c.typed), -1e12, 1e12);
        EXPECT_EQ(v.has_value(), c.read) << c.typed;
        EXPECT_EQ(check.ok(), c.read) << c.typed;
        if (c.read)
            EXPECT_DOUBLE_EQ(*v, c.value) << c.typed;
        else
            EXPECT_TRUE(check.message().contains(QString::fromUtf8("„Masa“"))) << qPrintable(check.message());
    }
}

TEST(FieldCheck, RangesEmptyFieldsAndTheFirstRefusal)
{
    ui::FieldCheck check;
    EXPECT_EQ(check.number("Masa", "", 0, 1000), std::nullopt);
    EXPECT_TRUE(check.ok()) << "an empty optional field is no value, not an error";
    EXPECT_EQ(check.integer("Godina proizvodnje", "2007", 1900, 2100), 2007);
    EXPECT_EQ(check.integer("Godina proizvodnje", "19x5", 1900, 2100), std::nullopt);
    EXPECT_EQ(check.number("Ukupna masa", "99999999999", 0, 1000), std::nullopt);
    // The mass was refused too, but the year failed first and remains the one reported.
    EXPECT_EQ(check.failedField(), "Godina proizvodnje");
    EXPECT_EQ(check.message(), QString::fromUtf8("Polje „Godina proizvodnje“: „19x5“ nije cijeli broj."));

    ui::FieldCheck range;
    range.number("Ukupna masa", "99999999999", 0, 1000);
    EXPECT_EQ(range.message(), QString::fromUtf8("Polje „Ukupna masa“: „99999999999“ nije između 0 i 1.000."));

    ui::FieldCheck required;
    // The last argument makes the field required, and a text of blanks counts as empty.
    required.integer("Traje (mjeseci)", "  ", 1, 600, true);
    EXPECT_EQ(required.message(), QString::fromUtf8("Polje „Traje (mjeseci)“ nije upisano."));
}

TEST(FieldCheck, DatesTimesAndPeriods)
{
    ui::FieldCheck check;
    EXPECT_EQ(check.date("Datum", "4.5.2025"), QDate(2025, 5, 4));
    EXPECT_EQ(check.date("Datum", "14.05.2025."), QDate(2025, 5, 14));
    EXPECT_EQ(check.time("Vrijeme", "7:05"), QTime(7, 5));
    EXPECT_TRUE(check.ok());
    for (const char *bad : {"25:99", "24:00", "12", "ab:cd"}) {
        ui::FieldCheck t;
        EXPECT_EQ(t.time("Vrijeme", bad), std::nullopt) << bad;
        EXPECT_TRUE(t.message().startsWith(QString::fromUtf8("Polje „Vrijeme“"))) << qPrintable(t.message());
    }
    ui::FieldCheck d;
    EXPECT_EQ(d.date("Datum", "31.02.2025"), std::nullopt);
    EXPECT_FALSE(d.ok());

    ui::FieldCheck period;
    period.period("Datum", QDate(2025, 5, 14), "Vrijedi do", QDate(2025, 5, 14));
    // An invalid end date stands for a period without an end.
    period.period("Datum", QDate(2025, 5, 14), "Vrijedi do", QDate());
    EXPECT_TRUE(period.ok()) << "a one-day period and an open one are periods";
    period.period("Datum", QDate(2025, 5, 14), "Vrijedi do", QDate(2025, 5, 13));
    EXPECT_EQ(period.message(), QString::fromUtf8("„Vrijedi do“ (13.05.2025.) je prije „Datum“ (14.05.2025.)."));
    // The end field is the one named as failed, although the message mentions both.
    EXPECT_EQ(period.failedField(), "Vrijedi do");
}

TEST(FullField, SaysSoWhenItTakesNoMore)
{
    QLineEdit edit;
    edit.setMaxLength(5);
    edit.show();
    // The window must be exposed before the simulated keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("1234"));
    EXPECT_FALSE(QToolTip::isVisible());
    // Only the 5 still fits after "1234"; the other four characters are dropped, and the message
    // says so. The test replaces whatever the clipboard held.
    QGuiApplication::clipboard()->setText(QStringLiteral("56789"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "12345");
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Najviše 5 znakova. Višak nije upisan."));
    QToolTip::hideText();
    // The field is already full, so a single key gets the shorter message.
    QTest::keyClick(&edit, Qt::Key_6);
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Najviše 5 znakova."));
}

} // namespace
