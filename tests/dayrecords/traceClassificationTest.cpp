// Classification on hand-made strips: the dark rows of a column, lone minutes, short runs and the options.
#include "dayrecords/core/traceClassification.h"

#include <gtest/gtest.h>

namespace {

// A white strip of h rows; paint() darkens rows of columns.
struct Strip {
    QImage image;
    explicit Strip(int h = 15) : image(1440, h, QImage::Format_ARGB32) { image.fill(Qt::white); }
    // Rows [fromRow, fromRow + rows) of columns [from, to) get value v.
    Strip &band(int from, int to, int fromRow, int rows, int v = 40)
    {
        for (int x = from; x < to; ++x)
            for (int y = fromRow; y < fromRow + rows && y < image.height(); ++y)
                image.setPixel(x, y, qRgba(v, v, v, 255));
        return *this;
    }
    // Whole-day runs of classes as bands of the widths a 15-row strip reads as that class.
    Strip &runs(const QList<ChartRun> &runs)
    {
        static const int widths[] = {0, 4, 7, 12};
        for (const ChartRun &r : runs)
            band(r.start, r.end, 1, widths[r.activity]);
        return *this;
    }
};

TraceOptions none()
{
    TraceOptions o;
    o.Min1 = o.MinVoznja = o.NeminVoznja = o.NeminOdmor = false;
    return o;
}

QStringList rows(const QList<ChartRun> &runs) { return RunRows(runs); }

} // namespace

TEST(TraceClassification, DarkRowsOfAColumn)
{
    struct Case {
        int fromRow, rows, value, expected;
    };
    // H = 15: (H - 1) div 3 = 4, 2 (H - 1) div 3 = 9; rows 1 to 13 are read.
    const Case cases[] = {
        {1, 3, 40, 0},  {1, 4, 40, 1},  {1, 5, 40, 2},  {1, 9, 40, 2},
        {1, 10, 40, 3}, {1, 14, 40, 3}, {4, 10, 40, 0}, // a band that begins at row 4 is rest however wide
        {2, 10, 40, 2},                                 // the step into a band is not dark itself: rows 3 to 11 count
        {1, 5, 159, 2},                                 // 159 is dark, 160 is not
        {1, 5, 160, 0},
    };
    for (const Case &c : cases) {
        Strip s;
        s.band(0, 1, c.fromRow, c.rows, c.value);
        EXPECT_EQ(ColumnClass(s.image, 0, 128, 160), c.expected) << c.fromRow << "+" << c.rows << " @" << c.value;
    }
    // A later row of 150 after 120 is dark when Int1 exceeds 30.
    Strip s;
    s.band(0, 1, 1, 2, 120).band(0, 1, 3, 3, 150);
    EXPECT_EQ(ColumnClass(s.image, 0, 31, 160), 2);
    EXPECT_EQ(ColumnClass(s.image, 0, 30, 160), 1); // row 3 is not dark: 4 rows
    EXPECT_EQ(SensitivityValue(QStringLiteral("x"), kDefaultSensitivity1), 128);
    EXPECT_EQ(SensitivityValue(QStringLiteral(" 170 "), kDefaultSensitivity1), 170);
}

TEST(TraceClassification, LoneMinutesAndTheirOptions)
{
    struct Case {
        const char *name;
        QList<ChartRun> painted;
        TraceOptions options;
        QStringList expected;
    };
    TraceOptions minDriving = none();
    minDriving.MinVoznja = true;
    TraceOptions min1 = none();
    min1.Min1 = true;
    TraceOptions keepRest = min1;
    keepRest.NeminOdmor = true;
    const Case cases[] = {
        {"3 1 3 with MinVoznja", {{0, 100, 3}, {100, 101, 1}, {101, 1440, 3}}, minDriving, {"0||1440||3"}},
        {"0 2 0 with Min1", {{0, 100, 0}, {100, 101, 2}, {101, 1440, 0}}, min1, {"0||1440||0"}},
        {"lone rest kept",
         {{0, 100, 2}, {100, 101, 0}, {101, 1440, 1}},
         keepRest,
         {"0||100||2", "100||101||0", "101||1440||1"}},
        {"last minute", {{0, 1439, 0}, {1439, 1440, 2}}, none(), {"0||1439||0", "1439||1440||2"}},
        {"blank strip", {}, TraceOptions{}, {"0||1440||0"}},
    };
    for (const Case &c : cases) {
        Strip s;
        s.runs(c.painted);
        EXPECT_EQ(rows(ClassifyTrace(s.image, 128, 160, c.options)), c.expected) << c.name;
    }
}

TEST(TraceClassification, ShortRunsAndShortRest)
{
    TraceOptions special = none();
    special.SpecKorekt = true;
    special.MinKorekt = 2;
    Strip s;
    s.runs({{0, 100, 0}, {100, 102, 1}, {102, 103, 2}, {103, 500, 0}, {500, 502, 3}, {502, 1440, 0}});
    EXPECT_EQ(rows(ClassifyTrace(s.image, 128, 160, special)),
              (QStringList{"0||500||0", "500||502||3", "502||1440||0"}));

    TraceOptions rest15 = none();
    rest15.Odmor15 = true;
    Strip t;
    t.runs({{0, 10, 0}, {10, 50, 1}, {50, 65, 0}, {65, 100, 1}, {100, 116, 0}, {116, 1440, 1}});
    // 0||10 becomes availability but stays apart; 50||65 (15 minutes) joins its neighbours; 16 minutes stay rest.
    EXPECT_EQ(rows(ClassifyTrace(t.image, 128, 160, rest15)),
              (QStringList{"0||10||1", "10||100||1", "100||116||0", "116||1440||1"}));
}
