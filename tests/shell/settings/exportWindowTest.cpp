/*
 * Runs the export window from start to finish on a temporary database: drivers are inserted, the
 * window is shown, a driver and period are picked, and the written file is read back. The folder
 * and clock are replaced on the window before the export, so the path is predictable and the
 * output stays in a temporary directory. The expected content comes from the same function that
 * the byte test pins down.
 */
#include "platform/text/dayNumber.h"
#include "shell/core/driverExport.h"
#include "shell/ui/export.h"
#include "shell/ui/ownerDraw.h"
#include "tests/shell/settings/dbHelpers.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(DriverExportWindow, ExportsTheSelectedDriver)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    InsertDriver(17, QStringLiteral("Šimić Đuro"), 0);
    InsertDriver(18, QStringLiteral("Anić Ana"), 1);
    // Inserted after 17 but sorts first by name; 19 has VOZAC 0 and must not be listed.
    InsertDriver(19, QStringLiteral("Uredska Una"), 1, 0);

    TfrmExport window;
    EXPECT_EQ(window.windowTitle(), "Izvoz podataka");
    EXPECT_EQ(window.Dani1->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(window.Dani2->date(), QDate::currentDate());
    QTemporaryDir dir;
    window.ExportFolder = dir.filePath("exp");
    window.Clock = [] { return QDateTime(QDate(2016, 2, 1), QTime(14, 5, 33)); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Every driver, active or not, by name; the first one selected.
    ASSERT_EQ(window.Djelatnici->count(), 2);
    // Each item carries the name and the id, joined by "||".
    EXPECT_EQ(window.Djelatnici->itemText(0), QStringLiteral("Anić Ana||18"));
    EXPECT_EQ(window.Djelatnici->currentIndex(), 0);

    window.Djelatnici->setCurrentIndex(1);
    // Day 42370 is 1 January 2016 and 06:00 is a quarter of a day, hence 42370.25 below; 31
    // January at 18:00 gives 42400.75.
    window.Dani1->setDateTime(QDateTime(QDate(2016, 1, 1), QTime(6, 0)));
    window.Dani2->setDateTime(QDateTime(QDate(2016, 1, 31), QTime(18, 0)));
    const QString path = window.ExportButtonClick();
    EXPECT_EQ(path, QDir(dir.filePath("exp")).filePath("simic duro01-02-2016-14-05-33.dvx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), driverExport::FileContent(QStringLiteral("Šimić Đuro"), 17, 42370.25, 42400.75));
    // A successful export shows no message.
    EXPECT_TRUE(prompts.messages.isEmpty());

    // No driver selected: nothing is written.
    window.Djelatnici->setCurrentIndex(-1);
    EXPECT_TRUE(window.ExportButtonClick().isEmpty());
    window.close();
}
