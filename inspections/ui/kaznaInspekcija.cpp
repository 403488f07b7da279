/*
 * Edits one fine of an inspection, new or stored, in a window of its own. OpenNew fills it from
 * the caller's data and OpenStored from the database; both reset the fields first and finish by
 * keeping the shown values in m_loaded, against which closeEvent looks for unsaved changes. gather
 * turns the widgets back into a FineRecord, for saving and for the snapshot that LoadFine takes
 * and UpdateFine passes to the store. A successful save closes the window, and Closed then reports
 * the inspection's id.
 */
#include "inspections/ui/kaznaInspekcija.h"

#include "inspections/ui/inspekcijaWidgets.h"
#include "inspections/ui/kaznaDefList.h"
#include "platform/fb/fbError.h"
#include "platform/ui/closingQuestion.h"
#include "platform/ui/fieldRefusal.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowTeardown.h"
#include "shell/core/bgrColor.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace inspections;

namespace {

const QString kUnknownInspector =
    QStringLiteral("Problem kod učitavanja - nepoznati inspektor?! Provjerite prije daljnjeg rada!");

// A label that switches its edit on and off on a double click and looks like a link while the pointer is on it.
class SwitchLabel : public QObject {
public:
    // The label is the parent, so the filter lives as long as the label and the code that creates
    // it need not keep a pointer.
    SwitchLabel(QLabel *label, std::function<void()> onDoubleClick)
        : QObject(label), m_label(label), m_onDoubleClick(std::move(onDoubleClick))
    {
        label->installEventFilter(this);
    }

protected:
    // Enter and Leave only restyle the label and return false, so the label still handles them
    // itself; the double click is consumed. The default branch must leave before setFont and
    // setPalette: these send the label change events that come back through this filter, and
    // restyling on them would start the round again.
    bool eventFilter(QObject *, QEvent *event) override
    {
        QFont font = m_label->font();
        QPalette palette = m_label->palette();
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            m_onDoubleClick();
            return true;
        case QEvent::Enter:
            font.setUnderline(true);
            palette.setColor(QPalette::WindowText, bgrToColor(0xFF0000));
            break;
        case QEvent::Leave:
            font.setUnderline(false);
            palette.setColor(QPalette::WindowText, Qt::black);
            break;
        default:
            return false;
        }
        m_label->setFont(font);
        m_label->setPalette(palette);
        return false;
    }

private:
    QLabel *m_label;
    std::function<void()> m_onDoubleClick;
};

// The position in this list is the number stored as the fine's place: "u firmi" is 1 and "ostalo"
// 7, with 0 for the blank entry. Reordering or inserting in the middle would give stored fines
// another place.
const QStringList &placeItems()
{
    static const QStringList items{QString(),
                                   QStringLiteral("u firmi"),
                                   QStringLiteral("na putu - gradski"),
                                   QStringLiteral("na putu - regionalni "),
                                   QStringLiteral("na putu - magistralni"),
                                   QStringLiteral("na putu - autocesta"),
                                   QStringLiteral("u radionici"),
                                   QStringLiteral("ostalo")};
    return items;
}

// Gives -1, not the nearest end, for a value the box has no item for: with eight places, 7 stays 7
// and 8 becomes -1, which shows an empty box instead of a wrong entry.
int clampedIndex(const QComboBox *box, int value) { return value >= 0 && value < box->count() ? value : -1; }

// Workshops: companies of kind 2 or 3.
QStringList workshopRows()
{
    QStringList rows;
    // as_const keeps the loop from detaching, and so copying, the shared list.
    for (const QString &row : std::as_const(session().CompanyList))
        if (GetField(row, 7) == QLatin1String("2") || GetField(row, 7) == QLatin1String("3"))
            rows << row;
    return rows;
}

} // namespace

TKaznaInspekcijaForm::TKaznaInspekcijaForm(QWidget *owner) : QWidget(owner, kOwnedWindowFlags)
{
    setObjectName(QStringLiteral("KaznaInspekcijaForm"));
    setWindowTitle(QStringLiteral("Prekršaj/kazna"));
    // An accepted close deletes the window, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose, true);

    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    const auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The limit holds for text set from code as well as for typing.
        e->setMaxLength(maxLength);
        return e;
    };
    const auto combo = [this](const char *name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    const auto date = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
        d->setCalendarPopup(true);
        return d;
    };
    const auto check = [this](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };

    // The definition.
    Sifra = label("Sifra");
    Clanak = label("Clanak");
    Stavak = label("Stavak");
    Tocka = label("Tocka");
    // These two have no place in a layout, and unless hidden they would be drawn over the window's
    // top left corner. showDefinition fills them all the same.
    Stavak->hide();
    Tocka->hide();
    Veza = label("Veza");
    Opis = label("Opis");
    Opis->setWordWrap(true);
    Opis->setMinimumHeight(48);
    Opis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Iznos0 = label("Iznos0");
    Valuta0 = label("Valuta0");
    BitBtn6 = new QToolButton(this);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn6->setText(QStringLiteral("..."));
    BitBtn6->setToolTip(QStringLiteral("Promijeni prekršaj"));
    auto *definition = new QGroupBox(QStringLiteral("Prekršaj/kazna - definicija: "), this);
    auto *definitionForm = new QFormLayout(definition);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(Sifra, 1);
    codeRow->addWidget(BitBtn6);
    definitionForm->addRow(QStringLiteral("Šifra:"), codeRow);
    definitionForm->addRow(QStringLiteral("Članak:"), Clanak);
    definitionForm->addRow(QStringLiteral("Veza:"), Veza);
    definitionForm->addRow(QStringLiteral("Opis:"), Opis);
    auto *prescribed = new QHBoxLayout;
    prescribed->addWidget(Iznos0);
    prescribed->addWidget(Valuta0);
    prescribed->addStretch();
    definitionForm->addRow(QStringLiteral("Propisani iznos kazne:"), prescribed);

    InspektoriList = new OwnerDrawComboBox(this);
    InspektoriList->setObjectName(QStringLiteral("InspektoriList"));
    // An entry shows field 2, a blank and field 1 of its row. The item text stays the whole row,
    // because selectInspector and gather read the inspector's id from field 3.
    InspektoriList->setEntryPainter(
        [](QPainter *painter, const QRect &rect, const QString &row, bool selected, const QPalette &palette) {
            QColor color = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
            // Rows with "0" in field 6 stand out by a colour of their own, with a second one for
            // the highlighted entry.
            if (GetField(row, 6) == QLatin1String("0"))
                color = selected ? bgrToColor(0xFFFF00) : bgrToColor(0x808080);
            DrawEntryTexts(painter, rect, GetField(row, 2) + QLatin1Char(' ') + GetField(row, 1), color, QString(),
                           QColor());
        });
    InspektoriList->setMinimumWidth(240);

    // Tab "Osnovno".
    Iznos = edit("Iznos", 40);
    Valuta = edit("Valuta", 8);
    // The currency is not typed: it comes from the regional setting and is then replaced by that
    // of the definition or the stored fine.
    Valuta->setReadOnly(true);
    Valuta->setMaximumWidth(70);
    DatKontrola = date("DatKontrola");
    DatPrekrsaj = date("DatPrekrsaj");
    VriPoc = edit("VriPoc", 5);
    VriPoc->setMaximumWidth(70);
    VriPocLabel = new QLabel(QStringLiteral("Vrijeme:"), this);
    VriPocLabel->setObjectName(QStringLiteral("VriPocLabel"));
    new SwitchLabel(VriPocLabel, [this] { VriPocLabelDblClick(); });
    // This callback can only switch the time on; the double click on the label also switches it
    // off.
    inspectionui::SwitchOnByClick(VriPoc, [this] { VriPoc->setEnabled(true); });
    GdjeCombo = combo("GdjeCombo", placeItems());
    GdjeOpis = edit("GdjeOpis", 200);
    RegOznaka = edit("RegOznaka", 80);
    Napomena = new QPlainTextEdit(this);
    Napomena->setObjectName(QStringLiteral("Napomena"));
    auto *basic = new QWidget(this);
    auto *basicForm = new QFormLayout(basic);
    auto *amount = new QHBoxLayout;
    amount->addWidget(Iznos);
    amount->addWidget(Valuta);
    basicForm->addRow(QStringLiteral("Iznos:"), amount);
    auto *checked = new QHBoxLayout;
    checked->addWidget(DatKontrola);
    checked->addStretch();
    basicForm->addRow(QStringLiteral("Datum kontrole:"), checked);
    auto *when = new QHBoxLayout;
    when->addWidget(DatPrekrsaj);
    when->addWidget(VriPocLabel);
    when->addWidget(VriPoc);
    when->addStretch();
    basicForm->addRow(QStringLiteral("Datum prekršaja:"), when);
    auto *where = new QHBoxLayout;
    where->addWidget(GdjeCombo);
    where->addWidget(new QLabel(QStringLiteral("- opis:"), this));
    where->addWidget(GdjeOpis, 1);
    basicForm->addRow(QStringLiteral("Gdje:"), where);
    basicForm->addRow(QStringLiteral("Reg. oznaka:"), RegOznaka);
    basicForm->addRow(QStringLiteral("Napomena:"), Napomena);

    // Tab "Tko je u prekršaju".
    FO = check("FO", QStringLiteral("Fizička osoba"));
    PO = check("PO", QStringLiteral("Pravna osoba"));
    SR = check("SR", QStringLiteral("Šef radionice"));
    VO = check("VO", QStringLiteral("Vozač"));
    OO = check("OO", QStringLiteral("Odgovorna osoba"));
    VozacCombo = new OwnerDrawComboBox(this);
    VozacCombo->setObjectName(QStringLiteral("VozacCombo"));
    VozacCombo->setEntryPainter(FieldPainter(1));
    RadionicaCombo = new OwnerDrawComboBox(this);
    RadionicaCombo->setObjectName(QStringLiteral("RadionicaCombo"));
    RadionicaCombo->setEntryPainter(FieldPainter(1));
    Odgovoran = edit("Odgovoran", 60);
    PrimjenaOpis = edit("PrimjenaOpis", 200);
    auto *liable = new QWidget(this);
    auto *liableForm = new QFormLayout(liable);
    auto *kinds = new QHBoxLayout;
    for (QCheckBox *c : {FO, PO})
        kinds->addWidget(c);
    kinds->addStretch();
    liableForm->addRow(QStringLiteral("Primjena:"), kinds);
    // The check box takes the place of the row's label, so each of these three stands beside the
    // field that UpdatePartyControls enables with it.
    liableForm->addRow(VO, VozacCombo);
    liableForm->addRow(SR, RadionicaCombo);
    liableForm->addRow(OO, Odgovoran);
    liableForm->addRow(QStringLiteral("Opisno:"), PrimjenaOpis);

    // Tab "Ostalo".
    IPrekrsaj = edit("IPrekrsaj", 80);
    Ikazna = edit("Ikazna", 80);
    // Nine digits at most keep the number within int: 999999999 still converts in rbrExit.
    rbr = edit("rbr", 9);
    rbr->setMaximumWidth(70);
    // The position is what gets stored as paid, 0 to 2, so the order of the entries has to stay;
    // the same goes for the appeal box with 0 and 1.
    PlacenoCombo =
        combo("PlacenoCombo", {QStringLiteral("NE"), QStringLiteral("DA, odmah"), QStringLiteral("DA, naknadno")});
    ZalbaCombo = combo("ZalbaCombo", {QStringLiteral("NE"), QStringLiteral("DA")});
    auto *other = new QWidget(this);
    auto *otherForm = new QFormLayout(other);
    otherForm->addRow(QStringLiteral("Ukratko - prekršaj:"), IPrekrsaj);
    otherForm->addRow(QStringLiteral("Ukratko - kazna:"), Ikazna);
    otherForm->addRow(QStringLiteral("R.br.:"), rbr);
    otherForm->addRow(QStringLiteral("Plaćeno:"), PlacenoCombo);
    otherForm->addRow(QStringLiteral("Žalba?"), ZalbaCombo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(basic, QStringLiteral("Osnovno"));
    PageControl1->addTab(liable, QStringLiteral("Tko je u prekršaju"));
    PageControl1->addTab(other, QStringLiteral("Ostalo"));

    Button1 = new QPushButton(QStringLiteral("Povratak"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Snimi"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *inspector = new QHBoxLayout;
    inspector->addWidget(new QLabel(QStringLiteral("Inspektor:"), this));
    inspector->addWidget(InspektoriList, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(definition);
    layout->addLayout(inspector);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);

    // toggled also fires when code changes a tick, so loading a fine or a definition moves the
    // dependent fields too.
    for (QCheckBox *c : {FO, PO, SR, VO, OO})
        connect(c, &QCheckBox::toggled, this, [this] { UpdatePartyControls(); });
    connect(BitBtn6, &QToolButton::clicked, this, [this] { BitBtn6Click(); });
    // editingFinished comes with Enter or when the focus leaves the edit, not with each key, so a
    // half-typed value is not reformatted under the user's hands.
    connect(Iznos, &QLineEdit::editingFinished, this, [this] { IznosExit(); });
    connect(rbr, &QLineEdit::editingFinished, this, [this] { rbrExit(); });
    connect(VriPoc, &QLineEdit::editingFinished, this, [this] { VriPocExit(); });
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    resize(640, 600);
    LoadFormPosition(this);
}

// The position is taken while the window is still whole. The children go later, in QWidget's own
// destructor, when this class's members no longer exist, so the detaching has to happen in this
// body.
TKaznaInspekcijaForm::~TKaznaInspekcijaForm()
{
    SaveFormPosition(this);
    ui::detachChildren(this);
}

void TKaznaInspekcijaForm::closeEvent(QCloseEvent *event)
{
    // Only a visible window whose values differ from m_loaded counts as changed. Button2Click is
    // handed over as the way to save, and its false, for a refused or failed save, lets the window
    // stay open.
    if (!ui::mayCloseAfterAsking(isVisible() && ui::shownValues(this) != m_loaded, [this] { return Button2Click(); })) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Sent only once the close is certain. The window still exists at this point, because
    // WA_DeleteOnClose takes effect after the event.
    if (event->isAccepted())
        emit Closed(InspectionId);
}

// Prepares a fine that is not in the database yet. The lists and defaults come from the caller,
// with the session's lists standing in for empty ones and today for an invalid inspection date.
void TKaznaInspekcijaForm::OpenNew(const NewFine &fine)
{
    FineId = -1;
    InspectionId = fine.inspectionId;
    DefinitionId = fine.definitionId;
    InspectionDate = fine.inspectionDate.isValid() ? fine.inspectionDate : QDate::currentDate();
    LocationIndex = fine.locationIndex;
    DriverRows = fine.driverRows;
    WorkshopRows = fine.workshopRows.isEmpty() ? workshopRows() : fine.workshopRows;
    ResponsiblePerson = fine.responsiblePerson;
    RunningNumber = fine.runningNumber;
    // Has to follow the assignments above, since it reads InspectionId, InspectionDate and
    // LocationIndex, and to precede the filling below, which it would wipe out.
    ResetFields();
    setInspectorRows(fine.inspectorRows.isEmpty() ? session().InspectorList : fine.inspectorRows, fine.inspectorId);
    // A position within the list wins over the choice just made by inspectorId; one outside it
    // leaves that choice standing.
    if (fine.inspectorIndex >= 0 && fine.inspectorIndex < InspektoriList->count())
        InspektoriList->setCurrentIndex(fine.inspectorIndex);
    LoadDefinition(DefinitionId);
    VozacCombo->addItems(DriverRows);
    // A single driver is chosen at once. With none or several the box stays empty, and
    // Button2Click asks for a choice if the driver is ticked. Workshops are preselected in the
    // same way.
    VozacCombo->setCurrentIndex(DriverRows.size() == 1 ? 0 : -1);
    RadionicaCombo->addItems(WorkshopRows);
    RadionicaCombo->setCurrentIndex(WorkshopRows.size() == 1 ? 0 : -1);
    Odgovoran->setText(ResponsiblePerson);
    rbr->setText(QString::number(RunningNumber));
    // Needed even when no tick has changed, because toggled is not sent then and the three fields
    // would stay enabled.
    UpdatePartyControls();
    // Taken after the defaults are in place, so closing an untouched new fine counts as no change.
    m_loaded = ui::shownValues(this);
    show();
}

// Opens a fine by its id. The inspector and workshop lists must be in their boxes before LoadFine,
// which selects from them; the drivers depend on the inspection and are fetched there.
void TKaznaInspekcijaForm::OpenStored(int fineId)
{
    FineId = fineId;
    DefinitionId = -1;
    // Both ids stay -1 until LoadFine has read the record, which also keeps ResetFields from using
    // an earlier inspection's date and place.
    InspectionId = -1;
    ResetFields();
    WorkshopRows = workshopRows();
    setInspectorRows(session().InspectorList, -1);
    RadionicaCombo->addItems(WorkshopRows);
    RadionicaCombo->setCurrentIndex(-1);
    LoadFine();
    m_loaded = ui::shownValues(this);
    show();
}

void TKaznaInspekcijaForm::setInspectorRows(const QStringList &rows, int inspectorId)
{
    InspektoriList->clear();
    InspektoriList->addItems(rows);
    // Adding items to an empty combo box selects the first one, and without this line an unknown
    // inspector would appear as whoever heads the list.
    InspektoriList->setCurrentIndex(-1);
    if (inspectorId != -1)
        selectInspector(inspectorId);
}

// Compares the id as text with field 3 of each row and takes the first match. Without a match the
// selection is left as it was, which is empty after setInspectorRows.
bool TKaznaInspekcijaForm::selectInspector(int inspectorId)
{
    for (int i = 0; i < InspektoriList->count(); ++i) {
        if (GetField(InspektoriList->itemText(i), 3) == QString::number(inspectorId)) {
            InspektoriList->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Brings the form to its blank state. rbr is not touched, as OpenNew and LoadFine set it
// themselves, and the two lists of people and workshops are emptied so that they can be filled
// anew without duplicates.
void TKaznaInspekcijaForm::ResetFields()
{
    for (QLabel *l : {Sifra, Clanak, Stavak, Tocka, Veza, Iznos0, Opis})
        l->clear();
    for (QCheckBox *c : {FO, PO, SR, VO, OO})
        c->setChecked(false);
    Napomena->clear();
    for (QLineEdit *e : {Iznos, GdjeOpis, RegOznaka, PrimjenaOpis, Odgovoran, IPrekrsaj, Ikazna})
        e->clear();
    VozacCombo->clear();
    RadionicaCombo->clear();
    GdjeCombo->setCurrentIndex(0);
    PlacenoCombo->setCurrentIndex(0);
    ZalbaCombo->setCurrentIndex(0);
    const QString currency = RegionalCurrency(CurrentSettings().integer(settings::Setting::Potvrda_Lokal));
    Valuta->setText(currency);
    Valuta0->setText(currency);
    DatKontrola->setDate(QDate::currentDate());
    DatPrekrsaj->setDate(QDate::currentDate());
    VriPoc->setText(QStringLiteral("00:00"));
    // A disabled time field means that the fine has no time; gather passes this on as timeOn, next
    // to the text.
    VriPoc->setEnabled(false);
    // A new fine of a known inspection starts with that inspection's date and place instead of
    // today and the blank entry.
    if (InspectionId != -1 && isNew()) {
        DatKontrola->setDate(InspectionDate);
        DatPrekrsaj->setDate(InspectionDate);
        GdjeCombo->setCurrentIndex(clampedIndex(GdjeCombo, LocationIndex));
    }
}

// Copies a definition into the form, including the amount, currency and liable parties, which
// replace what was there. With id -1, an unknown id or a database error the fields keep their
// values.
void TKaznaInspekcijaForm::LoadDefinition(int definitionId)
{
    if (definitionId == -1 || !DataModule1)
        return;
    FineDefinitionView v;
    try {
        if (!inspections::LoadFineDefinition(*DataModule1, definitionId, v))
            return;
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
        return;
    }
    showDefinition(v);
    // The prescribed amount is the starting value for this fine's own; the user may change Iznos
    // while Iznos0 goes on showing the prescribed one.
    Iznos->setText(v.amount);
    Valuta->setText(v.currency);
    setLiable(v.liable);
}

// Fills the definition's labels and nothing else, so LoadFine can use it and still show the fine's
// own amount and ticks from the record.
void TKaznaInspekcijaForm::showDefinition(const FineDefinitionView &v)
{
    Sifra->setText(v.code);
    Clanak->setText(v.article);
    Stavak->setText(v.paragraph);
    Tocka->setText(v.point);
    Veza->setText(v.link);
    Iznos0->setText(v.amount);
    Valuta0->setText(v.currency);
    Opis->setText(v.description);
}

void TKaznaInspekcijaForm::setLiable(int bits)
{
    FO->setChecked(bits & NaturalPerson);
    PO->setChecked(bits & LegalPerson);
    VO->setChecked(bits & Driver);
    // The qualifier is needed because the form has a member of the same name, the person's text,
    // which would hide the flag here.
    OO->setChecked(bits & inspections::ResponsiblePerson);
    SR->setChecked(bits & WorkshopManager);
    // Called directly because a box that already had the right tick sends no toggled.
    UpdatePartyControls();
}

// Selects the exact row, or appends it when the list lacks it, so that a stored driver or workshop
// no longer listed can still be shown and saved again. A blank row that is not found leaves the
// selection alone.
void TKaznaInspekcijaForm::selectOrAdd(OwnerDrawComboBox *box, const QString &row)
{
    const int index = box->findText(row);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else if (!row.trimmed().isEmpty()) {
        box->addItem(row);
        box->setCurrentIndex(box->count() - 1);
    }
}

void TKaznaInspekcijaForm::LoadFine()
{
    if (FineId == -1 || !DataModule1)
        return;
    StoredFine stored;
    QStringList drivers;
    // Both reads finish before a widget is filled, so an error in either cannot leave the form
    // half old and half new.
    try {
        if (!inspections::LoadFine(*DataModule1, FineId, stored)) {
            ResetFields();
            Snapshot = BuildSnapshot();
            ui::showError(QStringLiteral("Kazna nije pronađena u evidenciji!"));
            return;
        }
        drivers = InspectionDriverRows(*DataModule1, stored.inspectionId);
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Pogreška prilikom pristupa podacima!\n") + e.message());
        return;
    }
    InspectionId = stored.inspectionId;
    showDefinition(stored.definition);
    const FineRecord &r = stored.record;
    // m_loadedDefinitionId keeps the stored definition, while BitBtn6Click may change
    // DefinitionId; UpdateFine gives the store both.
    DefinitionId = m_loadedDefinitionId = r.definitionId;
    RegOznaka->setText(r.registration);
    setLiable(r.liable);
    DatKontrola->setDate(r.checkDate.isValid() ? r.checkDate : QDate::currentDate());
    Napomena->setPlainText(r.note);
    PrimjenaOpis->setText(r.liableText);
    rbr->setText(r.runningNumber);
    // The raw numbers are kept because a box shows nothing for a value outside its items, and
    // gather then falls back on them. A stored place of 9 shows empty and is saved as 9 unless the
    // user picks an entry.
    m_loadedPlace = r.place;
    m_loadedPaid = r.paid;
    m_loadedAppeal = r.appeal;
    GdjeCombo->setCurrentIndex(clampedIndex(GdjeCombo, r.place));
    GdjeOpis->setText(r.placeText);
    IPrekrsaj->setText(r.infringementSummary);
    Ikazna->setText(r.penaltySummary);
    PlacenoCombo->setCurrentIndex(clampedIndex(PlacenoCombo, r.paid));
    ZalbaCombo->setCurrentIndex(clampedIndex(ZalbaCombo, r.appeal));
    Iznos->setText(r.amount);
    Valuta->setText(r.currency);
    Odgovoran->setText(r.responsible);
    DatPrekrsaj->setDate(r.infringementDate.isValid() ? r.infringementDate : QDate::currentDate());
    VriPoc->setEnabled(r.timeOn);
    VriPoc->setText(r.timeText);
    // The box stays empty in this case, and gather reports inspector -1 until someone is chosen.
    if (!selectInspector(r.inspectorId))
        ui::showMessage(kUnknownInspector);
    if (!stored.workshopText.isEmpty())
        selectOrAdd(RadionicaCombo, stored.workshopText);
    VozacCombo->clear();
    VozacCombo->addItems(drivers);
    VozacCombo->setCurrentIndex(-1);
    // The driver is looked for by id, in field 2 of the inspection's driver rows. If that finds
    // nothing, the text stored with the fine is used, so the driver is still shown.
    const int driver = stored.driverId == -1 ? -1 : IndexOfFieldText(drivers, QString::number(stored.driverId), 2);
    if (driver >= 0)
        VozacCombo->setCurrentIndex(driver);
    else if (!stored.driverText.isEmpty())
        selectOrAdd(VozacCombo, stored.driverText);
    // Built last and from the widgets, so the loaded state goes through gather in the same way as
    // the values of a later save.
    Snapshot = BuildSnapshot();
}

// Reads the widgets as they stand, without checking or changing them; Button2Click does the checks
// before a save. It also serves BuildSnapshot, so a field added to the form belongs here to be
// seen by both.
FineRecord TKaznaInspekcijaForm::gather() const
{
    FineRecord f;
    f.definitionId = DefinitionId;
    bool ok = false;
    const int inspector = GetField(InspektoriList->currentText(), 3).toInt(&ok);
    // No selection, or a row whose field 3 is no number, gives -1.
    f.inspectorId = InspektoriList->currentIndex() >= 0 && ok ? inspector : -1;
    f.checkDate = DatKontrola->date();
    f.infringementDate = DatPrekrsaj->date();
    f.timeOn = inspectionui::SwitchedOn(VriPoc);
    f.timeText = VriPoc->text();
    f.amount = Iznos->text();
    f.currency = Valuta->text();
    // A stored value outside a box's items stays as it was while the box shows nothing.
    f.place = GdjeCombo->currentIndex() >= 0 ? GdjeCombo->currentIndex() : m_loadedPlace;
    f.placeText = GdjeOpis->text();
    f.registration = RegOznaka->text();
    f.note = Napomena->toPlainText();
    // The reverse of setLiable: with FO and VO ticked the result is NaturalPerson | Driver. A flag
    // added to one of the two must be added to the other.
    f.liable = (FO->isChecked() ? NaturalPerson : 0) | (PO->isChecked() ? LegalPerson : 0)
               | (VO->isChecked() ? Driver : 0) | (OO->isChecked() ? inspections::ResponsiblePerson : 0)
               | (SR->isChecked() ? WorkshopManager : 0);
    f.liableText = PrimjenaOpis->text();
    // The whole row goes to the store, and an empty string stands for no choice. The tick beside
    // the box plays no part here.
    f.driverRow = VozacCombo->currentIndex() >= 0 ? VozacCombo->currentText() : QString();
    f.workshopRow = RadionicaCombo->currentIndex() >= 0 ? RadionicaCombo->currentText() : QString();
    f.responsible = Odgovoran->text();
    f.runningNumber = rbr->text();
    f.infringementSummary = IPrekrsaj->text();
    f.penaltySummary = Ikazna->text();
    f.paid = PlacenoCombo->currentIndex() >= 0 ? PlacenoCombo->currentIndex() : m_loadedPaid;
    f.appeal = ZalbaCombo->currentIndex() >= 0 ? ZalbaCombo->currentIndex() : m_loadedAppeal;
    return f;
}

// The namespace has to be written out, since the plain name would find this method and not the
// function that takes a record.
QString TKaznaInspekcijaForm::BuildSnapshot() const { return inspections::BuildSnapshot(gather()); }

// Only enables or disables the fields. Their contents stay, so a tick removed by mistake and set
// again brings the earlier choice back.
void TKaznaInspekcijaForm::UpdatePartyControls()
{
    VozacCombo->setEnabled(VO->isChecked());
    Odgovoran->setEnabled(OO->isChecked());
    RadionicaCombo->setEnabled(SR->isChecked());
}

bool TKaznaInspekcijaForm::InsertFine()
{
    if (!DataModule1)
        return false;
    const FineSaveResult result = inspections::InsertFine(*DataModule1, InspectionId, gather());
    if (!result.ok) {
        ui::showError(result.message);
        return false;
    }
    // Replaces the -1 of a new fine, so the form stands for the stored row from here on.
    FineId = result.id;
    return true;
}

bool TKaznaInspekcijaForm::UpdateFine()
{
    if (!DataModule1)
        return false;
    const FineSaveResult result =
        inspections::UpdateFine(*DataModule1, FineId, InspectionId, m_loadedDefinitionId, gather(), Snapshot);
    // A message may come with a successful save too; it is then shown as a notice, and only
    // result.ok decides what the caller is told.
    if (!result.message.isEmpty()) {
        if (result.ok)
            ui::showMessage(result.message);
        else
            ui::showError(result.message);
    }
    return result.ok;
}

// Checks, saves and closes, and returns true only when the fine was written. closeEvent relies on
// that answer when the save is started from its question.
bool TKaznaInspekcijaForm::Button2Click()
{
    // The save can begin while one of these edits still has the focus and has not sent
    // editingFinished, so the tidying is done here first.
    IznosExit();
    rbrExit();
    // An amount or a time that cannot be read is named, and nothing is written.
    const QString amount = QStringLiteral("Iznos"), time = QStringLiteral("Vrijeme");
    ui::FieldCheck check;
    check.number(amount, Iznos->text(), 0, 1e12);
    // A time that is switched off is not checked, so leftover text in the disabled field does not
    // block the save.
    if (inspectionui::SwitchedOn(VriPoc) && !inspectionui::TimeTextReadable(VriPoc->text()))
        check.unreadable(time, VriPoc->text(), QStringLiteral("vrijeme (hh:mm)"));
    // The strings that name the fields in the check also pair them with their widgets here, so
    // both places must use the same ones.
    if (ui::showRefusal(check, {{amount, Iznos}, {time, VriPoc}}))
        return false;
    // A fine on the driver names him: without one it would be stored on no driver.
    if (VO->isChecked() && VozacCombo->currentIndex() < 0) {
        ui::showMessage(QStringLiteral("Označen je vozač kao osoba u prekršaju, ali vozač nije odabran!\r"
                                       "Odaberite vozača ili uklonite oznaku „Vozač”."));
        // The layout made the tab page the box's parent, which is how the page is found. It has to
        // be in front before the box can take the focus.
        PageControl1->setCurrentIndex(PageControl1->indexOf(VozacCombo->parentWidget()));
        VozacCombo->setFocus();
        return false;
    }
    if (!(isNew() ? InsertFine() : UpdateFine()))
        return false;
    // Must come before close, or closeEvent would take the values just saved for unsaved changes.
    m_loaded = ui::shownValues(this);
    close();
    return true;
}

void TKaznaInspekcijaForm::BitBtn6Click()
{
    const int picked = EnsureKazneDefForm()->PickDefinition();
    // -1 means that nothing was picked. Picking the same definition again is skipped as well, so
    // an amount or ticks already adjusted by hand are not overwritten.
    if (picked > 0 && picked != DefinitionId) {
        DefinitionId = picked;
        LoadDefinition(DefinitionId);
    }
}

void TKaznaInspekcijaForm::IznosExit()
{
    // Text that is no amount, or a negative one, stays as typed for the save to name.
    double value = 0;
    // Empty text is formatted without being read as a number. "-5" can be read but fails the
    // second test and stays as typed.
    if (Iznos->text().trimmed().isEmpty() || (ui::readTypedNumber(Iznos->text(), value) && value >= 0))
        Iznos->setText(FormatAmount(Iznos->text()));
}

// Leaves a plain whole number in the field: "007" becomes 7, while an empty field or "abc" becomes
// 1.
void TKaznaInspekcijaForm::rbrExit()
{
    bool ok = false;
    const int value = rbr->text().trimmed().toInt(&ok);
    rbr->setText(QString::number(ok ? value : 1));
}

void TKaznaInspekcijaForm::VriPocExit()
{
    const QString tidy = inspectionui::TidyTimeText(VriPoc->text().trimmed());
    // Text that is already tidy is not set again, as setText would move the cursor and drop the
    // undo history.
    if (tidy != VriPoc->text())
        VriPoc->setText(tidy);
}

// Only the enabled state flips; the text is kept, so switching the time off and on again brings
// the same time back.
void TKaznaInspekcijaForm::VriPocLabelDblClick() { VriPoc->setEnabled(!inspectionui::SwitchedOn(VriPoc)); }
