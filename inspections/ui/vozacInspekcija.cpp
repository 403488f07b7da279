/*
 * Builds the modal dialog for one inspected driver and moves a record between it and the controls.
 * ShowDriver() copies the record into the controls, and Read() checks the times and writes the
 * editable values back. "Snimi" runs Read() on a throwaway record just to decide whether the
 * dialog may close, so the opener gets the values by calling Read() itself with its own row. The
 * two ends of the period are handled as pairs of date and time controls, which from() and to() put
 * together from the member pointers on every call.
 */
#include "inspections/ui/vozacInspekcija.h"

#include "platform/ui/fieldRefusal.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Counted in QString units. QPlainTextEdit has no length limit of its own, so the constructor
// enforces this one on every text change.
const int noteLength = 200;

// Starts at today. The width is that of the date pattern in the widget's own font plus 40 pixels,
// so a full date stays readable with the calendar button beside it.
QDateEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000.")) + 40);
    return edit;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TVozacInspekcijaForm::TVozacInspekcijaForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VozacInspekcijaForm"));
    setWindowTitle(QStringLiteral("Inspekcija - vozač"));

    auto *fields = new QFormLayout;
    VIme = label(this, QStringLiteral("VIme"), QString());
    VPrezime = label(this, QStringLiteral("VPrezime"), QString());
    VOIB = label(this, QStringLiteral("VOIB"), QString());
    VozacID = label(this, QStringLiteral("VozacID"), QString());
    VKontakt = new QLineEdit(this);
    VKontakt->setObjectName(QStringLiteral("VKontakt"));
    VKontakt->setMaxLength(100);
    fields->addRow(QStringLiteral("Ime:"), VIme);
    fields->addRow(QStringLiteral("Prezime:"), VPrezime);
    fields->addRow(QStringLiteral("OIB:"), VOIB);
    fields->addRow(QStringLiteral("Vozač ID:"), VozacID);
    fields->addRow(QStringLiteral("Kontakt:"), VKontakt);

    auto *period = new QGroupBox(QStringLiteral("Analiza - inspekcija - razdoblje "), this);
    auto *grid = new QGridLayout(period);
    Label17 = label(period, QStringLiteral("Label17"), QStringLiteral("Od:"));
    Label44 = label(period, QStringLiteral("Label44"), QStringLiteral("Do:"));
    VriOdLabel = label(period, QStringLiteral("VriOdLabel"), QStringLiteral("Vrijeme:"));
    VriDoLabel = label(period, QStringLiteral("VriDoLabel"), QStringLiteral("Vrijeme:"));
    DatOd = dateEdit(period, QStringLiteral("DatOd"));
    DatDo = dateEdit(period, QStringLiteral("DatDo"));
    VriOd = inspectionui::MakeTimeEdit(period, QStringLiteral("VriOd"));
    VriDo = inspectionui::MakeTimeEdit(period, QStringLiteral("VriDo"));
    TipInspekcije = new QComboBox(period);
    TipInspekcije->setObjectName(QStringLiteral("TipInspekcije"));
    // All four kinds, so a driver of an inspection of "Ostalo" keeps its kind.
    TipInspekcije->addItems(inspections::KindTexts());
    grid->addWidget(Label17, 0, 0);
    grid->addWidget(DatOd, 0, 1);
    grid->addWidget(VriOdLabel, 0, 2);
    grid->addWidget(VriOd, 0, 3);
    grid->addWidget(Label44, 1, 0);
    grid->addWidget(DatDo, 1, 1);
    grid->addWidget(VriDoLabel, 1, 2);
    grid->addWidget(VriDo, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Tip:"), period), 2, 0);
    grid->addWidget(TipInspekcije, 2, 1, 1, 3);
    // Only after the date and time edits exist: from() and to() copy the member pointers, which
    // hold nothing usable before that.
    inspectionui::MakeSwitches(Label17, VriOdLabel, from());
    inspectionui::MakeSwitches(Label44, VriDoLabel, to());

    auto *noteBox = new QGroupBox(QStringLiteral("Napomena "), this);
    auto *noteLayout = new QVBoxLayout(noteBox);
    Napomena = new QPlainTextEdit(noteBox);
    Napomena->setObjectName(QStringLiteral("Napomena"));
    Napomena->setMaximumHeight(80);
    // setPlainText() raises textChanged again, so the handler runs a second time and must find
    // nothing to cut. Pasting 230 characters leaves 200, and the second run stops because 200 is
    // not greater than 200. Text set by ShowDriver() passes through here too.
    connect(Napomena, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Napomena->toPlainText();
        if (text.size() > noteLength)
            Napomena->setPlainText(text.left(noteLength));
    });
    noteLayout->addWidget(Napomena);

    DVInfo = label(this, QStringLiteral("DVInfo"), QString());
    Button1 = new QPushButton(QStringLiteral("Otkaži"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Snimi"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    // 2 and not QDialog's own 0, which Esc and the title bar's X give; an opener has to treat both
    // as not saved.
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
    // The probe is dropped after the check. When Read() refuses, it has already shown its message
    // and the dialog stays open for a correction.
    connect(Button2, &QPushButton::clicked, this, [this] {
        inspections::InspectedDriver probe;
        if (Read(probe))
            done(1);
    });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(DVInfo, 1);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(period);
    layout->addWidget(noteBox);
    layout->addLayout(bottom);
    inspectionui::HighlightFocus(this);
}

// A kind is its position in KindTexts(). A number outside the list, such as -1, selects the first
// kind; passed on as it is, it would leave the box without a selection and Read() would return -1.
void TVozacInspekcijaForm::setKind(int kind)
{
    TipInspekcije->setCurrentIndex(kind >= 0 && kind < TipInspekcije->count() ? kind : 0);
}

// The row goes in first because that also sets both ends of the period, which are then replaced by
// those of the given controls. In the other order the row's own dates would win.
void TVozacInspekcijaForm::ShowDriver(const inspections::InspectedDriver &driver,
                                      const inspectionui::DateTimePair &periodFrom,
                                      const inspectionui::DateTimePair &periodTo)
{
    ShowDriver(driver);
    from().setMoment(periodFrom.moment());
    to().setMoment(periodTo.moment());
}

void TVozacInspekcijaForm::ShowDriver(const inspections::InspectedDriver &driver)
{
    VozacID->setText(QString::number(driver.driverId));
    VIme->setText(driver.firstName);
    VPrezime->setText(driver.surname);
    VOIB->setText(driver.oib);
    VKontakt->setText(driver.contact);
    Napomena->setPlainText(driver.note);
    // An invalid date and time becomes a moment with both flags off and an empty time text.
    // Seconds are dropped: 08:05:30 is passed on as 08:05.
    const auto moment = [](const QDateTime &value) {
        return inspections::Moment{value.isValid(), value.date(), value.isValid(),
                                   value.isValid() ? value.time().toString(QStringLiteral("HH:mm")) : QString()};
    };
    from().setMoment(moment(driver.from));
    to().setMoment(moment(driver.to));
    setKind(driver.kind);
}

// Writes to the row only after every check has passed, so a refused one comes back unchanged. The
// driver's id, names and OIB are not touched; the caller passes the row that was shown to keep
// them.
bool TVozacInspekcijaForm::Read(inspections::InspectedDriver &driver) const
{
    // These names tie a refusal to its control: the checks report under them, and showRefusal()
    // gets the list that maps them to widgets.
    const QString fromTime = QStringLiteral("Vrijeme od"), toTime = QStringLiteral("Vrijeme do"),
                  fromName = QStringLiteral("Od"), toName = QStringLiteral("Do");
    ui::FieldCheck check;
    inspectionui::CheckTime(check, fromTime, from());
    inspectionui::CheckTime(check, toTime, to());
    QDateTime start, end;
    // Converted only when both times passed their own checks. A failed conversion is added to the
    // same check, so an unset start or end cannot reach the row below.
    if (check.ok() && (!inspections::PeriodEnd(from().moment(), start) || !inspections::PeriodEnd(to().moment(), end)))
        check.unreadable(fromTime, from().time->text(), QStringLiteral("vrijeme (hh:mm)"));
    inspectionui::CheckPeriod(check, fromName, from(), toName, to());
    if (ui::showRefusal(check, {{fromTime, from().time}, {toTime, to().time}, {toName, to().date}}))
        return false;
    driver.contact = VKontakt->text();
    driver.note = Napomena->toPlainText();
    driver.from = start;
    driver.to = end;
    driver.kind = TipInspekcije->currentIndex();
    return true;
}
