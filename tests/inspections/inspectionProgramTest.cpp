// The inspection entries of the main window in the started program: "Nova" opens a new inspection with the
// session's companies and inspectors, "Pregled i obrada" lists the stored inspections and opens the chosen one.
#include "inspections/ui/inspekcija.h"
#include "inspections/ui/inspekcijaPopis.h"
#include "shell/core/DBModule.h"
#include "shell/ui/mainWindow.h"
#include "shell/ui/ownerDraw.h"
#include "tests/support/startedProgram.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

class InspectionEntries : public StartedProgramTest {
protected:
    static QList<TInspekcijaForm *> openInspections()
    {
        QList<TInspekcijaForm *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TInspekcijaForm *>(w); form && form->isVisible())
                found << form;
        return found;
    }
};

TEST_F(InspectionEntries, NewAndStoredInspectionsOpenFromTheMainWindow)
{
    ASSERT_TRUE(Form1);
    DataModule1->ExecSql(
        QStringLiteral("INSERT INTO GRUPE (IDGR,NAZIV,ADRESA,GRAD) VALUES (7,'Alfa prijevoz','Ilica 1',"
                       "'Zagreb')"));
    DataModule1->ExecSql(QStringLiteral("INSERT INTO INSPEKTOR (ID,USR,PSWD,AKT,ISADMIN,IME,PREZIME) "
                                        "VALUES (4,'ana','x',1,0,'Ana','Horvat')"));
    DataModule1->ExecSql(
        QStringLiteral("INSERT INTO INSPEKCIJA (ID,OZNAKA,ONUM,DEFTVRTKA,DEFINSPEKTOR,TNAZIV,DVPOC,VPOC,"
                       "DATUM) VALUES (3,'3',3,7,4,'Alfa prijevoz','2024-03-05 00:00',0,'2024-03-05')"));
    Form1->LoadSessionLists();

    Form1->action(QStringLiteral("Action24"))->trigger();
    QList<TInspekcijaForm *> open = openInspections();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.at(0)->InspectionId(), -1);
    EXPECT_EQ(open.at(0)->TvrtkeList->count(), 1);
    EXPECT_EQ(open.at(0)->TvrtkeList->currentIndex(), -1);
    EXPECT_EQ(open.at(0)->Oznaka->text(), QStringLiteral("4"));
    open.at(0)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    int listed = 0;
    QTimer::singleShot(0, [&listed] {
        auto *list = qobject_cast<TInspekcijaPopisForm *>(QApplication::activeModalWidget());
        if (!list)
            return;
        listed = list->Popis->rowCount();
        list->Otvori->click();
    });
    Form1->action(QStringLiteral("Action25"))->trigger();
    EXPECT_EQ(listed, 1);
    open = openInspections();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.at(0)->InspectionId(), 3);
    EXPECT_EQ(open.at(0)->TvrtkeList->currentIndex(), 0);
    open.at(0)->close();
}

} // namespace
