#pragma once
// The printed working-time register: title with the company and the driver, one line per register row (six
// fields: date, weekday, working time, night work, total, notes), week lines taller with the total in bold,
// "Str. n od N" and the print date in the footer.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace report {
class Document;
}

namespace reports {

struct RegisterReportInput {
    QStringList lines; // RegisterPrintLines
    QString companyName, companyOib;
    QString driverName, driverOib;
    QString period;      // "za razdoblje od dd.mm.yyyy do dd.mm.yyyy"
    QDateTime printedAt; // the moment the footer shows
    QString footerLeft, footerRight;
};

class TrptRS {
public:
    int PageTotal = 0;
    // Prepares the pages into the document; returns their count.
    int Prepare(report::Document &document, const RegisterReportInput &input);
};

// The footer's moment: the chosen day with the time of now when a print date was chosen, else now.
QDateTime RegisterPrintMoment(const QDate &chosen, const QDateTime &now);

} // namespace reports
