/*
 * Lists the fine definitions in a modal dialog that is used either to look after them or to pick
 * one. ShowEditor and PickDefinition set EditMode before exec, and showEvent reads it to arrange
 * the buttons before it loads the grid. Adding and changing go through the separate definition
 * editor and deleting through the store, with the grid reloaded afterwards. A picked id travels as
 * the dialog's result code, shifted by kPicked, and PickDefinition turns it back into an id.
 */
#include "inspections/ui/kaznaDefList.h"

#include "inspections/core/fineArticle.h"
#include "inspections/core/kaznaDefStore.h"
#include "inspections/ui/kaznaDef.h"
#include "platform/fb/fbError.h"
#include "platform/fb/fbField.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/registerGrid.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/windowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TKazneDefForm *KazneDefForm = nullptr;

namespace {
// Positions in the grid's column list, in the order the constructor builds it: Code is 0 and
// Active is 10. A column added or moved there must be matched here, or the wrong ones get hidden.
enum Column { Code, Article, Paragraph, Point, Link, Liable, Description, Amount, LiableBits, Key, Active };
// Lifts picked ids clear of the plain dialog results 0, 1 and 2.
constexpr int kPicked = 1000;
} // namespace

TKazneDefForm *EnsureKazneDefForm()
{
    if (!KazneDefForm) {
        KazneDefForm = new TKazneDefForm(mainWindow()); // goes with the main window at exit
        // Without this reset the next call would hand out a pointer to a destroyed window.
        QObject::connect(KazneDefForm, &QObject::destroyed, [] { KazneDefForm = nullptr; });
    }
    return KazneDefForm;
}

TKazneDefForm::TKazneDefForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KazneDefForm"));
    setWindowTitle(QStringLiteral("Definicija kazni"));

    const auto column = [](const char *field, const QString &title, int width) {
        RegisterGrid::Column c;
        c.field = QString::fromLatin1(field);
        c.title = title;
        c.width = width;
        return c;
    };
    RegisterGrid::Column amount = column("IZNOS", QStringLiteral("Iznos"), 80);
    amount.alignment = Qt::AlignRight;
    amount.text = [](const fb::Field &v) { return FormatAmount(v.asDecimalText(QLatin1Char(','))); };
    RegisterGrid::Column paragraph = column("STAVAK", QStringLiteral("St."), 40);
    paragraph.text = [](const fb::Field &v) { return inspections::FineParagraphText(v.asString()); };
    RegisterGrid::Column description = column("OPISFULL", QStringLiteral("Opis"), 380);
    // Line breaks and runs of blanks fold into single spaces, so a long description stays on one
    // line of its row.
    description.text = [](const fb::Field &v) { return v.asString().simplified(); };
    NG = new RegisterGrid({column("IDD", QStringLiteral("Šifra"), 50), column("SCLAN", QStringLiteral("Čl."), 45),
                           paragraph, column("TOCKA", QStringLiteral("Točka"), 50),
                           column("VEZA", QStringLiteral("Veza"), 90), column("TKO", QStringLiteral("Tko"), 70),
                           description, amount, column("TKODEF", QStringLiteral("TkoN"), 40),
                           column("ID", QStringLiteral("IDD"), 40), column("AKTIVNOALL", QStringLiteral("Akt"), 40)},
                          QStringLiteral("ID"), this);
    NG->setObjectName(QStringLiteral("NG"));
    for (int hidden : {LiableBits, Key, Active})
        NG->setColumnShown(hidden, false);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(NG, QStringLiteral("Popis definiranih kazni"));

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Obnovi popis")), &QAction::triggered, this, [this] { LoadList(); });
    NG->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in viewport coordinates, so the viewport does the mapping
    // to the screen.
    connect(NG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(NG->viewport()->mapToGlobal(pos)); });

    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default, so Enter could press one of them; the default is
        // left to applyMode.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = button("BitBtn1", QStringLiteral("Dodaj"));
    BitBtn2 = button("BitBtn2", QStringLiteral("Obriši"));
    BitBtn3 = button("BitBtn3", QStringLiteral("Promijeni"));
    Odaberi = button("Odaberi", QStringLiteral("Odaberi"));
    Button1 = button("Button1", QStringLiteral("Povratak"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Odaberi);
    buttons->addWidget(Button1);
    EmptyHint = new QLabel(QStringLiteral("Popis definicija kazni je prazan. Definiciju dodajte gumbom \"Dodaj\", ili "
                                          "upišite predefinirani skup: Postavke, stranica \"Digitalni tahograf\", "
                                          "gumb \"Fx\", stranica \"BiH kazne\"."),
                           this);
    EmptyHint->setObjectName(QStringLiteral("EmptyHint"));
    EmptyHint->setWordWrap(true);
    EmptyHint->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    EmptyHint->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(EmptyHint);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Odaberi, &QPushButton::clicked, this, [this] { OdaberiClick(); });
    connect(NG, &QAbstractItemView::doubleClicked, this, [this] { EditMode ? BitBtn3Click() : OdaberiClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
    // A hidden list skips the reload because showEvent loads it when it next appears.
    connect(&changes(), &ChangeNotifier::fineDefinitionsChanged, this, [this] {
        if (isVisible())
            LoadList();
    });
    resize(900, 520);
    LoadFormPosition(this);
}

void TKazneDefForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from the minimized state is a show event too, but the dialog was never ended, so
    // rows and focus are left alone.
    if (ui::restoredFromMinimized(event))
        return;
    applyMode();
    LoadList();
    NG->setFocus();
}

void TKazneDefForm::applyMode()
{
    Odaberi->setVisible(!EditMode);
    Odaberi->setDefault(!EditMode);
}

// After a failed load is reported, the title and the hint still follow whatever rows the grid
// holds: three rows put "[3]" in the tab, none brings up the hint.
void TKazneDefForm::LoadList()
{
    if (!DataModule1)
        return;
    try {
        NG->load(inspections::FineDefinitionListSql());
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
    }
    PageControl1->setTabText(0, QStringLiteral("Popis definiranih kazni [%1]").arg(NG->rowCount()));
    EmptyHint->setVisible(NG->rowCount() == 0);
}

void TKazneDefForm::BitBtn1Click()
{
    if (EnsureKaznaDefForm()->EditDefinition(-1))
        LoadList();
}

void TKazneDefForm::BitBtn3Click()
{
    // A key of 0 or less counts as no chosen row, and the editor stays closed.
    const int id = NG->currentKey();
    if (id > 0 && EnsureKaznaDefForm()->EditDefinition(id))
        LoadList();
}

void TKazneDefForm::BitBtn2Click()
{
    const int id = NG->currentKey();
    if (id <= 0 || !DataModule1)
        return;
    if (!ui::askYesNo(QStringLiteral("Jeste li sigurni da želite obrisati označenu definiciju kazne?\n\nKazne koje su "
                                     "već upisane uz inspekcije zadržavaju svoje podatke.")))
        return;
    const inspections::DefinitionSaveResult result = inspections::DeleteFineDefinition(*DataModule1, id);
    if (!result.ok)
        ui::showError(result.message);
    // Reloaded after a refused deletion as well, so the grid shows what the table holds now.
    LoadList();
}

void TKazneDefForm::OdaberiClick()
{
    const int id = NG->currentKey();
    if (!EditMode && id > 0)
        done(id + kPicked);
}

// Escape, the window frame and the buttons that end the dialog all pass through done, so the
// window position is kept here once for every way out.
void TKazneDefForm::done(int result)
{
    SaveFormPosition(this);
    QDialog::done(result);
}

// The mode is set before exec because showEvent reads it, and put back afterwards since the same
// window serves both uses. Id 7 arrives as 1007 and gives 7; "Povratak" gives 2 and Escape 0, both
// under kPicked, so the answer is -1.
int TKazneDefForm::PickDefinition()
{
    EditMode = false;
    const int result = exec();
    EditMode = true;
    return result > kPicked ? result - kPicked : -1;
}

void TKazneDefForm::ShowEditor()
{
    EditMode = true;
    exec();
}
