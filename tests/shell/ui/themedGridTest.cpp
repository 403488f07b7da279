/*
 * Drives the grid with synthetic wheel, mouse and header events and checks the current record, the
 * title tracking state and the stored column widths. Each test starts from 100 rows with row 50,
 * column 1 current, and the expected row numbers count from there. Events are delivered
 * synchronously, so the results are read straight after sending.
 */
#include "shell/ui/themedGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class ThemedGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({"R.br.", "Ime", "Prezime"});
        for (int r = 0; r < 100; ++r)
            model.appendRow(
                {new QStandardItem(QString::number(r + 1)), new QStandardItem("ime"), new QStandardItem("prezime")});
        grid.setModel(&model);
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentIndex(model.index(50, 1));
    }

    void wheel(bool down, Qt::KeyboardModifiers modifiers)
    {
        const QPoint pos(20, 20);
        // An angle delta of 120 is one wheel notch; a negative one turns the wheel down, towards
        // higher rows.
        QWheelEvent event(pos, grid.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
    }

    // Members are destroyed in reverse order, so the grid goes before the model it shows.
    QStandardItemModel model;
    TDBGrid grid;
};

TEST_F(ThemedGrid, WheelMovesTheCurrentRecordByTheRule)
{
    const int page = grid.visibleRowCount() - 1;
    // The page step has to differ from the steps of one and two rows, or the checks below could
    // not tell them apart.
    ASSERT_GT(page, 2);
    wheel(true, Qt::NoModifier);
    EXPECT_EQ(grid.currentIndex().row(), 52);
    wheel(false, Qt::ShiftModifier);
    EXPECT_EQ(grid.currentIndex().row(), 51);
    // With both modifiers held, the way down moves a page but the way up only one row. For a page
    // of 8 the current row runs 50, 52, 51, 59, 58, 50.
    wheel(true, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid.currentIndex().row(), 51 + page);
    wheel(false, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(grid.currentIndex().row(), 50 + page);
    wheel(false, Qt::ControlModifier);
    EXPECT_EQ(grid.currentIndex().row(), 50);
    EXPECT_EQ(grid.currentIndex().column(), 1);
    // Clamped at the ends.
    for (int i = 0; i < 60; ++i)
        wheel(true, Qt::NoModifier);
    // 60 notches of two rows would lead from 50 to 170; the move stops at the last row, 99.
    EXPECT_EQ(grid.currentIndex().row(), 99);
}

TEST_F(ThemedGrid, WheelDuringAnEditCancelsTheEdit)
{
    grid.edit(grid.currentIndex());
    ASSERT_TRUE(grid.isEditing());
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("promijenjeno");
    wheel(true, Qt::NoModifier);
    EXPECT_FALSE(grid.isEditing());
    // The typed text never reached the model, yet the same notch still moved the record by two
    // rows.
    EXPECT_EQ(model.index(50, 1).data().toString(), "ime");
    EXPECT_EQ(grid.currentIndex().row(), 52);
}

TEST_F(ThemedGrid, TitleUnderTheMouseIsHotAndThePressedOneTracked)
{
    QHeaderView *title = grid.horizontalHeader();
    const int x = title->sectionViewportPosition(1) + title->sectionSize(1) / 2;
    QTest::mouseMove(title->viewport(), QPoint(x, 5));
    EXPECT_EQ(grid.HotColumn, grid.rawColumn(1));
    EXPECT_EQ(grid.rawColumn(1), 2); // the indicator column counts
    QTest::mousePress(title->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_TRUE(grid.TitlePressed);
    EXPECT_EQ(grid.PressedColumn, 2);
    QTest::mouseRelease(title->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_FALSE(grid.TitlePressed);
    // -1 stands for no pressed column, as raw column numbers start with the indicator at 0.
    EXPECT_EQ(grid.PressedColumn, -1);
    EXPECT_FALSE(grid.IsValidCell(grid.MouseCell));
}

TEST_F(ThemedGrid, ColumnWidthsKeptInStepWithTheView)
{
    grid.horizontalHeader()->resizeSection(2, 155);
    EXPECT_EQ(grid.storedWidth(2), 155);
    grid.setStoredWidth(1, 90);
    EXPECT_EQ(grid.columnWidth(1), 90);
    // A reload keeps the stored widths.
    QStandardItemModel other;
    other.setColumnCount(3);
    grid.setModel(&other);
    EXPECT_EQ(grid.columnWidth(1), 90);
    EXPECT_EQ(grid.columnWidth(2), 155);
    // The local model dies with this test while the grid lives on in the fixture, so the grid gets
    // its own model back first.
    grid.setModel(&model);
}

} // namespace
