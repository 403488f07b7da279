/*
 * Edits one fine definition in a modal window that is built once and used again. EditDefinition
 * fills the fields from the stored record, or nearly blank for id -1, and keeps what they then
 * show in m_loaded. Button2Click checks the fields, saves them under m_id and accepts; reject
 * compares the fields with m_loaded and may run Button2Click itself through the closing question.
 * Both ways out end the exec call in EditDefinition, whose result tells the caller whether
 * anything was saved.
 */
#include "inspections/ui/kaznaDef.h"

#include "inspections/core/fineArticle.h"
#include "inspections/core/fineStore.h"
#include "inspections/core/kaznaDefStore.h"
#include "platform/fb/fbError.h"
#include "platform/ui/closingQuestion.h"
#include "platform/ui/fieldInput.h"
#include "platform/ui/fieldRefusal.h"
#include "platform/ui/prompts.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/ui/opcije.h"
#include "shell/ui/windowRegistry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TKaznaDefForm *KaznaDefForm = nullptr;

TKaznaDefForm *EnsureKaznaDefForm()
{
    if (!KaznaDefForm) {
        KaznaDefForm = new TKaznaDefForm(mainWindow());
        // The form can be destroyed along with its parent; resetting the pointer makes the next
        // call build a new form instead of returning a dead one.
        QObject::connect(KaznaDefForm, &QObject::destroyed, [] { KaznaDefForm = nullptr; });
    }
    return KaznaDefForm;
}

TKaznaDefForm::TKaznaDefForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KaznaDefForm"));
    setWindowTitle(QStringLiteral("Definicija kazne"));
    const auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    // Nine characters are just enough for 999999999, the upper limit checked on saving, as the
    // four of Stavak are for 9999.
    Sifra = edit("Sifra", 9);
    Clanak = edit("Clanak", 8);
    Stavak = edit("Stavak", 4);
    Tocka = edit("Tocka", 8);
    Veza = edit("Veza", 40);
    Zakon = edit("Zakon", 40);
    Iznos = edit("Iznos", 20);
    Valuta = edit("Valuta", 10);
    Opis = new QPlainTextEdit(this);
    Opis->setObjectName(QStringLiteral("Opis"));
    const auto check = [this](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    FO = check("FO", QStringLiteral("Fizička osoba"));
    PO = check("PO", QStringLiteral("Pravna osoba"));
    SR = check("SR", QStringLiteral("Šef radionice"));
    VO = check("VO", QStringLiteral("Vozač"));
    OO = check("OO", QStringLiteral("Odgovorna osoba"));

    auto *article = new QHBoxLayout;
    article->addWidget(Clanak);
    article->addWidget(new QLabel(QStringLiteral("St.:"), this));
    article->addWidget(Stavak);
    article->addWidget(new QLabel(QStringLiteral("Točka:"), this));
    article->addWidget(Tocka);
    auto *amount = new QHBoxLayout;
    amount->addWidget(Iznos);
    amount->addWidget(new QLabel(QStringLiteral("Valuta:"), this));
    amount->addWidget(Valuta);
    auto *parties = new QHBoxLayout;
    for (QCheckBox *c : {FO, PO, SR, VO, OO})
        parties->addWidget(c);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Šifra:"), Sifra);
    form->addRow(QStringLiteral("Članak:"), article);
    form->addRow(QStringLiteral("Veza:"), Veza);
    form->addRow(QStringLiteral("Zakon:"), Zakon);
    form->addRow(QStringLiteral("Primjena:"), parties);
    form->addRow(QStringLiteral("Propisani iznos:"), amount);
    form->addRow(QStringLiteral("Opis:"), Opis);

    Button1 = new QPushButton(QStringLiteral("Povratak"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // With auto-default off on both buttons, Enter in a field neither saves nor closes.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Snimi"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Only an amount that reads is tidied: anything else stays as typed for the save to name.
    connect(Iznos, &QLineEdit::editingFinished, this, [this] {
        // Used only to find out whether the text reads as a number; FormatAmount works from the
        // text itself.
        double value = 0;
        if (ui::readTypedNumber(Iznos->text(), value))
            Iznos->setText(FormatAmount(Iznos->text()));
    });
    resize(640, 420);
}

bool TKaznaDefForm::EditDefinition(int id)
{
    if (!DataModule1)
        return false;
    m_id = id;
    inspections::FineDefinitionRecord r;
    // A new definition starts with nothing but a currency, chosen by the regional setting; the
    // rest are the record's defaults.
    if (id == -1) {
        r.currency = inspections::RegionalCurrency(CurrentSettings().integer(settings::Setting::Potvrda_Lokal));
    } else {
        // Both failures return before a field is touched or the window is shown.
        try {
            if (!inspections::LoadFineDefinitionRecord(*DataModule1, id, r)) {
                ui::showError(QStringLiteral("Definicija kazne nije pronađena u evidenciji!"));
                return false;
            }
        } catch (const fb::Error &e) {
            ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
            return false;
        }
    }
    Sifra->setText(r.code);
    Clanak->setText(r.article);
    Stavak->setText(inspections::FineParagraphText(r.paragraph));
    Tocka->setText(r.point);
    Veza->setText(r.link);
    Zakon->setText(r.law);
    Iznos->setText(r.amount);
    Valuta->setText(r.currency);
    Opis->setPlainText(r.description);
    // The liable parties are bits of one number. Button2Click puts it together again from the same
    // constants, so a further party needs a line in both places.
    FO->setChecked(r.liable & inspections::NaturalPerson);
    PO->setChecked(r.liable & inspections::LegalPerson);
    VO->setChecked(r.liable & inspections::Driver);
    OO->setChecked(r.liable & inspections::ResponsiblePerson);
    SR->setChecked(r.liable & inspections::WorkshopManager);
    Sifra->setFocus();
    // Taken after the last field is filled: anything set later would count as a change by the user
    // and bring up the question on closing.
    m_loaded = ui::shownValues(this);
    // exec returns Accepted only by way of the accept call in Button2Click.
    return exec() == QDialog::Accepted;
}

void TKaznaDefForm::reject()
{
    // Whole lists of shown values are compared, so a field changed and then put back counts as
    // unchanged. A hidden window has nothing to ask about.
    if (!ui::mayCloseAfterAsking(isVisible() && ui::shownValues(this) != m_loaded, [this] { return Button2Click(); }))
        return;
    // When the question led to a save, accept has already hidden the window. Rejecting it now
    // would replace the Accepted result, and EditDefinition would report a stored definition as
    // not saved.
    if (isVisible()) // a save accepted the window already
        QDialog::reject();
}

// Relies on EditDefinition having set m_id and found DataModule1 present, as the pointer is not
// tested again here. The result matters to reject, which passes this method to the closing
// question.
bool TKaznaDefForm::Button2Click()
{
    // Each field that is wrong is named, the cursor put there.
    const QString code = QStringLiteral("Šifra"), article = QStringLiteral("Članak"), paragraph = QStringLiteral("St."),
                  amount = QStringLiteral("Propisani iznos"), description = QStringLiteral("Opis");
    ui::FieldCheck check;
    check.integer(code, Sifra->text(), 0, 999999999, true);
    check.required(article, Clanak->text());
    check.integer(paragraph, Stavak->text(), 0, 9999);
    check.number(amount, Iznos->text(), 0, 1e12);
    check.required(description, Opis->toPlainText());
    // Pairs each name used in the checks with its widget, so that the cursor can be put there; a
    // new check needs its pair here as well.
    if (ui::showRefusal(check,
                        {{code, Sifra}, {article, Clanak}, {paragraph, Stavak}, {amount, Iznos}, {description, Opis}}))
        return false;
    // The numbers are handed over as typed text, and only the currency is trimmed here.
    inspections::FineDefinitionRecord r;
    r.code = Sifra->text();
    r.article = Clanak->text();
    r.paragraph = Stavak->text();
    r.point = Tocka->text();
    r.link = Veza->text();
    r.law = Zakon->text();
    r.amount = Iznos->text();
    r.currency = Valuta->text().trimmed();
    r.description = Opis->toPlainText();
    // With FO and VO ticked this is NaturalPerson | Driver; with no box ticked it is 0.
    r.liable = (FO->isChecked() ? inspections::NaturalPerson : 0) | (PO->isChecked() ? inspections::LegalPerson : 0)
               | (VO->isChecked() ? inspections::Driver : 0) | (OO->isChecked() ? inspections::ResponsiblePerson : 0)
               | (SR->isChecked() ? inspections::WorkshopManager : 0);
    const inspections::DefinitionSaveResult result = inspections::SaveFineDefinition(*DataModule1, m_id, r);
    // A failed save leaves m_id and the fields alone, so the user can try again in the same
    // window.
    if (!result.ok) {
        ui::showError(result.message);
        return false;
    }
    // For a new definition this replaces -1 with the id of the stored row.
    m_id = result.id;
    accept();
    return true;
}
