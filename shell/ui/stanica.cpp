/*
 * Runs the modal dialog that edits either one country or one place, the kind being chosen by
 * TableKind and the record by the dialog's Tag. Both must be set before the dialog is shown,
 * because showing it runs FormShow, which clears the fields and then loads the record. The OK
 * button runs OKButtonClick, and the dialog is accepted only if that reports a completed save. For
 * a new place the saved id is written back into the Tag, which is how AddNewPlace hands it to its
 * caller.
 */
#include "shell/ui/stanica.h"

#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/referenceData.h"
#include "shell/core/session.h"
#include "shell/ui/ownerDraw.h"
#include "shell/ui/referenceLists.h"
#include "shell/ui/windowOpening.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TStanicaForm *StanicaForm = nullptr;

namespace {

// The length limit also holds for text set by code: QLineEdit cuts a loaded value that is longer
// than maxLength.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// Paints one country entry as its name and its code. The name is what stands before the first bar
// in nameAndCode, so "Hrvatska|HR" gives "Hrvatska"; with no bar indexOf gives -1, and left(-1)
// returns the whole text.
void paintCountry(QPainter *painter, const QRect &rect, const QString &entry, bool selected, const QPalette &pal)
{
    const reference::CountryChoice choice = reference::ParseCountryEntry(entry);
    const QString name = choice.nameAndCode.left(choice.nameAndCode.indexOf(QLatin1Char('|')));
    // The code is blue only on an unselected row; on a selected one both texts take the
    // highlight's own text colour, so they stay readable on it.
    DrawEntryTexts(painter, rect, name, pal.color(selected ? QPalette::HighlightedText : QPalette::Text), choice.code,
                   selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::blue));
}

} // namespace

// Builds the fields of both kinds in one form layout. Name, active box and id label serve both;
// the rest is collected in m_countryRows or m_placeRows, and setPlaceRowsVisible shows one of the
// two sets.
TStanicaForm::TStanicaForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StanicaForm"));
    auto *layout = new QVBoxLayout(this);
    Page = new QGroupBox(this);
    auto *form = new QFormLayout(Page);
    slOpis = lineEdit(Page, "slOpis", 60);
    inoName = lineEdit(Page, "inoName", 60);
    stateCode = lineEdit(Page, "stateCode", 20);
    TahoID = lineEdit(Page, "TahoID", 20);
    sDrzava = new OwnerDrawComboBox(Page);
    sDrzava->setObjectName(QStringLiteral("sDrzava"));
    sDrzava->setEntryPainter(paintCountry);
    sPosta = lineEdit(Page, "sPosta", 20);
    sLat = lineEdit(Page, "sLat", 20);
    sLatLong = lineEdit(Page, "sLatLong", 20);
    agAktiv = new QCheckBox(QStringLiteral("aktivna"), Page);
    agAktiv->setObjectName(QStringLiteral("agAktiv"));
    IDCaption = new QLabel(Page);
    IDCaption->setObjectName(QStringLiteral("IDCaption"));

    form->addRow(QStringLiteral("Naziv:"), slOpis);
    // Adds a captioned row and records label and field together, so that hiding a set hides its
    // captions too. A new field that belongs to just one kind should go through here, or it will
    // show for both.
    auto addRow = [form](const QString &caption, QWidget *field, QList<QWidget *> &rows) {
        auto *label = new QLabel(caption);
        form->addRow(label, field);
        rows << label << field;
    };
    addRow(QStringLiteral("Međunarodni naziv:"), inoName, m_countryRows);
    addRow(QStringLiteral("Oznaka:"), stateCode, m_countryRows);
    addRow(QStringLiteral("Taho ID:"), TahoID, m_countryRows);
    addRow(QStringLiteral("Država:"), sDrzava, m_placeRows);
    addRow(QStringLiteral("Pošta:"), sPosta, m_placeRows);
    addRow(QStringLiteral("Latitude:"), sLat, m_placeRows);
    addRow(QStringLiteral("Longitude:"), sLatLong, m_placeRows);
    form->addRow(agAktiv);
    form->addRow(IDCaption);
    layout->addWidget(Page);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(QStringLiteral("Dodaj"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Otkaži"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    // The dialog closes only after a successful save; on false it stays open with the typed values
    // intact.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (OKButtonClick())
            accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The id lives in the dialog's Tag, where the caller puts it; -1 stands for a record not saved
// yet.
int TStanicaForm::recordId() const { return tag(this); }

void TStanicaForm::setPlaceRowsVisible(bool place)
{
    for (QWidget *w : m_countryRows)
        w->setVisible(!place);
    for (QWidget *w : m_placeRows)
        w->setVisible(place);
}

// Coming back from the minimized state also raises a show event. Running FormShow then would clear
// the fields and lose what the user has typed, so that case returns early.
void TStanicaForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    FormShow();
}

// Prepares the dialog for one showing in a fixed order: the captions and country list for the
// kind, then empty defaults, then the stored record. Clearing first keeps values of an earlier
// showing from remaining when the record is new or is not found.
void TStanicaForm::FormShow()
{
    const bool place = TableKind == 1;
    setWindowTitle(place ? QStringLiteral("Mjesto") : QStringLiteral("Država"));
    Page->setTitle(place ? QStringLiteral("Podaci o mjestu") : QStringLiteral("Podaci o državi"));
    sDrzava->clear();
    if (place)
        for (const QString &row : CurrentCountries())
            sDrzava->addItem(reference::CountryEntry(row));
    setPlaceRowsVisible(place);

    for (QLineEdit *e : {slOpis, inoName, stateCode, TahoID, sPosta, sLat, sLatLong})
        e->clear();
    agAktiv->setChecked(true);
    // The first country is preselected. An empty list gives -1, which OKButtonClick refuses for a
    // place.
    sDrzava->setCurrentIndex(sDrzava->count() > 0 ? 0 : -1);
    IDCaption->clear();

    const int id = recordId();
    // Without an open database nothing can be loaded, so the dialog looks as it does for a new
    // record.
    if (id == -1 || !DataModule1) {
        OKButton->setText(QStringLiteral("Dodaj"));
    } else {
        OKButton->setText(QStringLiteral("Promijeni"));
        IDCaption->setText(QString::number(id));
        try {
            if (place) {
                reference::PlaceRecord record;
                int countryId = -1;
                // The coordinates are loaded as text for the edits, whereas a save fills the
                // numeric latitude and longitude of the record.
                QString lat, lon;
                if (reference::LoadPlace(*DataModule1, id, record, countryId, lat, lon)) {
                    slOpis->setText(record.name);
                    agAktiv->setChecked(record.active);
                    sLat->setText(lat);
                    sLatLong->setText(lon);
                    sPosta->setText(record.postalCode);
                    // The position in the box is not the country's id, so each entry is parsed and
                    // compared by the id it carries. This needs the list filled earlier in this
                    // method.
                    for (int i = 0; i < sDrzava->count(); ++i)
                        if (reference::ParseCountryEntry(sDrzava->itemText(i)).id == countryId)
                            sDrzava->setCurrentIndex(i);
                }
            } else {
                reference::CountryRecord record;
                if (reference::LoadCountry(*DataModule1, id, record)) {
                    slOpis->setText(record.name);
                    agAktiv->setChecked(record.active);
                    inoName->setText(record.internationalName);
                    stateCode->setText(record.code);
                    TahoID->setText(record.tahoId);
                }
            }
        } catch (const fb::Error &e) {
            ui::showError(e.message());
        }
    }
    slOpis->setFocus();
}

// Checks and saves the fields as the kind of record TableKind names. Each refused input returns
// before the save call, so a record is written whole or not at all from here.
bool TStanicaForm::OKButtonClick()
{
    const int id = recordId();
    if (!DataModule1)
        return false;
    try {
        if (TableKind == 1) {
            if (sDrzava->currentIndex() < 0) {
                ui::showMessage(QStringLiteral("Nedefinirana drzava!"));
                return false;
            }
            reference::PlaceRecord record;
            // The range is tested only on text that parsed, because the || stops at the first
            // failure. The limits themselves are allowed: 90 and -90 pass, 91 is refused, and the
            // focus goes to the field to correct.
            if (!reference::ParseCoordinate(sLat->text(), record.latitude) || qAbs(record.latitude) > 90) {
                ui::showError(QStringLiteral("Neispravna geografska širina (Latitude): upišite broj od -90 do 90."));
                sLat->setFocus();
                return false;
            }
            if (!reference::ParseCoordinate(sLatLong->text(), record.longitude) || qAbs(record.longitude) > 180) {
                ui::showError(QStringLiteral("Neispravna geografska dužina (Longitude): upišite broj od -180 do 180."));
                sLatLong->setFocus();
                return false;
            }
            record.name = slOpis->text();
            record.countryEntry = sDrzava->currentText();
            record.postalCode = sPosta->text();
            record.active = agAktiv->isChecked();
            // The id returned by the save matters only for a new place; an edited one keeps the
            // Tag it was opened with.
            const int savedId = reference::SavePlace(*DataModule1, id, record);
            if (id == -1)
                setTag(this, savedId);
        } else {
            reference::CountryRecord record;
            record.name = slOpis->text();
            record.internationalName = inoName->text();
            record.code = stateCode->text();
            record.tahoId = TahoID->text();
            record.active = agAktiv->isChecked();
            // The Tag is not updated in this branch, so after a new country is saved it still
            // reads -1.
            reference::SaveCountry(*DataModule1, id, record);
        }
    } catch (const fb::Error &e) {
        ui::showError(QStringLiteral("Spremanje nije uspjelo:\n") + e.message());
        return false;
    }
    return true;
}

// Returns -1 both when the dialog does not exist and when the user cancels.
int AddNewPlace()
{
    if (!StanicaForm)
        return -1;
    // Kind and Tag come before showModal, since FormShow reads them during the show event.
    StanicaForm->TableKind = 1;
    setTag(StanicaForm, -1);
    if (showModal(StanicaForm) != QDialog::Accepted)
        return -1;
    // The reload depends on Followed(), but the new id is returned either way.
    if (session().Followed())
        session().LoadPlaces();
    return tag(StanicaForm);
}
