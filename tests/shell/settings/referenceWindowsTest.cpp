#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/referenceData.h"
#include "shell/core/session.h"
#include "shell/ui/drzave.h"
#include "shell/ui/gradovi.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/referenceLists.h"
#include "shell/ui/stanica.h"
#include "shell/ui/windowOpening.h"
#include "tests/shell/settings/dbHelpers.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

class ReferenceData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isOpen()) << db.errorText().toStdString();
        InsertRow("INSERT INTO DEFSTATE (NAZIV,NAME,CCODE,TAHOCCID,AKT,DEL) VALUES (:N,'Testland','',0,1,0)",
                  {{"N", QStringLiteral("Bezoznačja")}});
        codeless = DataModule1->QueryInt("SELECT MAX(ID) FROM DEFSTATE");
        croatia = DataModule1->QueryInt("SELECT FIRST 1 ID FROM DEFSTATE WHERE CCODE='HR'");
        ASSERT_GT(croatia, 0);
        editor = std::make_unique<TStanicaForm>();
        StanicaForm = editor.get();
        ReloadCountries();
        ReloadPlaces();
    }
    void TearDown() override
    {
        StanicaForm = nullptr;
        CurrentSession = Session();
    }

    int countryEntryIndex(int id) const
    {
        for (int i = 0; i < editor->sDrzava->count(); ++i)
            if (reference::ParseCountryEntry(editor->sDrzava->itemText(i)).id == id)
                return i;
        return -1;
    }

    QStringList placeRow(int id)
    {
        QStringList rows;
        DataModule1->QueryList(QStringLiteral("SELECT NAZIV,GCOUNTRY,CCODE,CCID,GLATLONG,GLAT,GLONG,GPOST,AKT "
                                              "FROM DEFPLACE WHERE ID=%1")
                                   .arg(id),
                               "||", rows);
        return rows;
    }

    ScriptedPrompts prompts;
    TempDatabase db;
    std::unique_ptr<TStanicaForm> editor;
    int codeless = 0, croatia = 0;
};

TEST_F(ReferenceData, PlaceSaves)
{
    struct Case {
        QString lat, lon;
        bool codelessCountry;
        QString expected; // NAZIV||GCOUNTRY||CCODE||CCID||GLATLONG||GLAT||GLONG||GPOST||AKT, CCID as "id"
    };
    const QList<Case> cases = {
        {"45.815", "15,982", false, "Zagreb||Hrvatska|HR||HR||id||45,815,15,982||45,815||15,982||10000||1"},
        {"-45,5", "-73.25", false, "Zagreb||Hrvatska|HR||HR||id||-45,5,-73,25||-45,5||-73,25||10000||1"},
        {"", "", true, QStringLiteral("Zagreb||Bezoznačja|||||id||0,0||0||0||10000||1")},
    };
    for (const Case &c : cases) {
        editor->TableKind = 1;
        setTag(editor.get(), -1);
        editor->FormShow();
        EXPECT_EQ(editor->windowTitle(), "Mjesto");
        EXPECT_EQ(editor->OKButton->text(), "Dodaj");
        const int country = c.codelessCountry ? codeless : croatia;
        editor->sDrzava->setCurrentIndex(countryEntryIndex(country));
        editor->slOpis->setText("Zagreb");
        editor->sPosta->setText("10000");
        editor->sLat->setText(c.lat);
        editor->sLatLong->setText(c.lon);
        ASSERT_TRUE(editor->OKButtonClick()) << prompts.messages.join("\n").toStdString();
        const int id = tag(editor.get());
        ASSERT_GT(id, 0);
        QString expected = c.expected;
        expected.replace("id", QString::number(country));
        EXPECT_EQ(placeRow(id), QStringList{expected}) << c.lat.toStdString();

        // Edited again, the place shows its own country.
        editor->FormShow();
        EXPECT_EQ(editor->OKButton->text(), "Promijeni");
        EXPECT_EQ(editor->IDCaption->text(), QString::number(id));
        EXPECT_EQ(editor->sDrzava->currentIndex(), countryEntryIndex(country));
        EXPECT_EQ(reference::ParseCountryEntry(editor->sDrzava->currentText()).id, country);
    }
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ReferenceData, BadPlaceInputKeepsTheEditorOpen)
{
    editor->TableKind = 1;
    setTag(editor.get(), -1);
    editor->FormShow();
    const int before = DataModule1->QueryInt("SELECT COUNT(*) FROM DEFPLACE");
    editor->slOpis->setText("Negdje");
    editor->sLat->setText("abc");
    EXPECT_FALSE(editor->OKButtonClick());
    editor->sLat->setText("91");
    EXPECT_FALSE(editor->OKButtonClick());
    editor->sLat->setText("-");
    EXPECT_FALSE(editor->OKButtonClick());
    for (const char *malformed : {"45.815.5", "1,2,3", "1..2"}) {
        editor->sLat->setText(malformed);
        EXPECT_FALSE(editor->OKButtonClick()) << malformed;
        EXPECT_TRUE(prompts.messages.last().startsWith("Neispravna geografska širina")) << malformed;
    }
    editor->sLat->setText("1");
    editor->sLatLong->setText("-180,5");
    EXPECT_FALSE(editor->OKButtonClick());
    editor->sDrzava->setCurrentIndex(-1);
    EXPECT_FALSE(editor->OKButtonClick());
    EXPECT_EQ(prompts.messages.last(), "Nedefinirana drzava!");
    EXPECT_EQ(prompts.messages.size(), 8);
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM DEFPLACE"), before);
    EXPECT_EQ(tag(editor.get()), -1);
    EXPECT_FALSE(DataModule1->IBTransaction1.inTransaction());
}

TEST_F(ReferenceData, CountrySavesAndADatabaseErrorRollsBack)
{
    editor->TableKind = 0;
    setTag(editor.get(), -1);
    editor->FormShow();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Država"));
    EXPECT_TRUE(editor->agAktiv->isChecked());
    editor->slOpis->setText(QStringLiteral("Čudozemska"));
    editor->inoName->setText("Wonderland");
    editor->stateCode->setText("WL");
    editor->TahoID->setText("x");
    editor->agAktiv->setChecked(false);
    ASSERT_TRUE(editor->OKButtonClick());
    EXPECT_EQ(tag(editor.get()), -1); // a new country's id is not handed back
    QStringList rows;
    DataModule1->QueryList("SELECT NAZIV,NAME,CCODE,TAHOCCID,AKT FROM DEFSTATE WHERE CCODE='WL'", "||", rows);
    EXPECT_EQ(rows, QStringList{QStringLiteral("Čudozemska||Wonderland||WL||0||0")});

    // A code longer than its column: the error is shown, nothing stays pending, the editor stays.
    const int id = DataModule1->QueryInt("SELECT ID FROM DEFSTATE WHERE CCODE='WL'");
    setTag(editor.get(), id);
    editor->FormShow();
    EXPECT_EQ(editor->slOpis->text(), QStringLiteral("Čudozemska"));
    EXPECT_FALSE(editor->agAktiv->isChecked());
    editor->stateCode->setText("PREDUGO");
    EXPECT_FALSE(editor->OKButtonClick());
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_FALSE(DataModule1->IBTransaction1.inTransaction());
    EXPECT_EQ(DataModule1->QueryInt("SELECT COUNT(*) FROM DEFSTATE WHERE CCODE='WL'"), 1);
}

TEST_F(ReferenceData, SoftDeleteWritesItsAuditRowInTheSameCommit)
{
    CurrentSession.LogonUserId = 42;
    CurrentSession.LogonUserName = "tester";
    TdrzaveForm list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Popis država"));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    int row = -1;
    for (int r = 0; r < list.NG->rowCount(); ++r)
        if (GetField(list.rowText(r), 1).toInt() == codeless)
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(list.NG->item(row, 0)->text(), QStringLiteral("Bezoznačja"));
    list.NG->selectRow(row);

    prompts.answers << false;
    list.DeleteButtonClick(); // "Ne": nothing happens
    EXPECT_EQ(DataModule1->QueryInt(QStringLiteral("SELECT COALESCE(DEL,0) FROM DEFSTATE WHERE ID=%1").arg(codeless)),
              0);
    prompts.answers << true;
    list.DeleteButtonClick();
    EXPECT_EQ(prompts.questions, QStringList({"Sigurno?", "Sigurno?"}));
    EXPECT_EQ(DataModule1->QueryInt(QStringLiteral("SELECT DEL FROM DEFSTATE WHERE ID=%1").arg(codeless)), 1);
    QStringList audit;
    DataModule1->QueryList(QStringLiteral("SELECT TABLICA,OP,IDD,IDDJ FROM RADLOG WHERE OP='D-DATA'"), "||", audit);
    EXPECT_EQ(audit, QStringList{QStringLiteral("DEFSTATE||D-DATA||%1||42").arg(codeless)});
    EXPECT_FALSE(DataModule1->IBTransaction1.inTransaction());

    // The row stays in the list, drawn as deleted, at the same position.
    EXPECT_EQ(list.NG->currentRow(), row);
    EXPECT_EQ(GetField(list.rowText(row), 1).toInt(), codeless);
    EXPECT_TRUE(list.NG->item(row, 0)->font().italic());
    EXPECT_EQ(list.NG->item(row, 0)->foreground().color(), QColor(0xC0, 0xC0, 0xC0));
    list.close();
}

// The filter compares as the search does, regardless of case and of the hooks of č, ć, š, ž; the list shows each
// place's country by its name.
TEST_F(ReferenceData, PlaceFilterFoldsCaseAndCaronsAndCountriesShowByName)
{
    InsertRow("INSERT INTO DEFPLACE (ID,NAZIV,GCOUNTRY,CCODE,CCID,GPOST,AKT,DEL) "
              "VALUES (GEN_ID(DEFPLACE_ID_GEN,1),'Ohrid','Makedonija|MK','MK',0,'6000',1,0)",
              {});
    TgradoviForm list;
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    ASSERT_GT(list.NG->rowCount(), 1);
    auto shown = [&] {
        QStringList names;
        for (int r = 0; r < list.NG->rowCount(); ++r)
            if (!list.NG->isRowHidden(r))
                names << list.NG->item(r, 0)->text();
        return names;
    };
    QStringList countries;
    for (int r = 0; r < list.NG->rowCount(); ++r)
        countries << list.NG->item(r, 2)->text();
    EXPECT_TRUE(countries.contains("Hrvatska"));
    EXPECT_TRUE(countries.contains("Makedonija"));
    EXPECT_FALSE(countries.join(' ').contains('|')) << countries.join(", ").toStdString();

    const int all = int(shown().size());
    struct Case {
        const char *typed;
        QStringList found;
    };
    const Case cases[] = {
        {"zag", {"Zagreb"}},
        {"ZAG", {"Zagreb"}},
        {"cak", {QString::fromUtf8("Čakovec")}},
        {"čak", {QString::fromUtf8("Čakovec")}},
        {"brc", {QString::fromUtf8("Brčko")}},
        {"makedonija", {"Ohrid"}},
        {"mk", {"Ohrid"}}, // by the country's code too
    };
    for (const Case &c : cases) {
        list.Filter->setFocus(Qt::MouseFocusReason);
        list.Filter->selectAll();
        const QString typed = QString::fromUtf8(c.typed);
        for (QChar ch : typed) // QTest types ASCII keys only
            ch.unicode() < 128 ? QTest::keyClick(list.Filter, ch.toLatin1())
                               : QTest::sendKeyEvent(QTest::Click, list.Filter, Qt::Key_unknown, QString(ch), {});
        QTest::keyClick(list.Filter, Qt::Key_Return);
        EXPECT_EQ(shown(), c.found) << c.typed;
    }
    QTest::keyClick(list.Filter, Qt::Key_Escape);
    EXPECT_EQ(list.Filter->text(), "");
    EXPECT_EQ(int(shown().size()), all);
    list.close();
}

} // namespace
