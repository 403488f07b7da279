#include "dayrecords/ui/odometerFields.h"

#include "platform/ui/fieldInput.h"
#include "platform/ui/fieldRefusal.h"
#include "shell/core/commonFunctions.h"

#include <QLineEdit>

namespace {
// Below the column's NUMERIC(15,3) and beyond any odometer.
constexpr double kMostKm = 99999999;
} // namespace

void TidyOdometer(QLineEdit *edit)
{
    // An unknown reading stays blank: a "0,00" put there would be typed on into ("0,00122450").
    double value = 0;
    if (edit->text().trimmed().isEmpty())
        edit->clear();
    else if (ui::readTypedNumber(edit->text(), value))
        edit->setText(FormatAmountZero(edit->text()));
}

bool RefuseOdometers(QLineEdit *start, QLineEdit *end)
{
    const QString startField = QStringLiteral("Početno km"), endField = QStringLiteral("Završno km");
    ui::FieldCheck check;
    check.number(startField, start->text(), 0, kMostKm);
    check.number(endField, end->text(), 0, kMostKm);
    return ui::showRefusal(check, {{startField, start}, {endField, end}});
}
