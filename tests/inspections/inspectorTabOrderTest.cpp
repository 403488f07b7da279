// "Moji podaci - inspektori" as a user moves through it with Tab: down the fields as they stand, the user name
// and both passwords included.
#include "inspections/ui/inspektorPodaci.h"
#include "shell/core/settingsFile.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(InspectorForm, TabGoesDownTheFieldsAsTheyStand)
{
    ScriptedPrompts prompts;
    TempDatabase db;
    ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
    SetSettingsFolder(db.folder());
    {
        TInspektorPodaciForm form({-1000, true});
        ASSERT_EQ(form.windowTitle(), QStringLiteral("Moji podaci - inspektori"));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.Ime->setFocus(Qt::MouseFocusReason);
        QStringList reached;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        EXPECT_EQ(reached, (QStringList{"Prezime", "OIB", "Kontakt", "Korisnik", "Lozinka", "Lozinka2", "Aktivan",
                                        "Administrator"}));
    }
    SetSettingsFolder(QString());
}

} // namespace
