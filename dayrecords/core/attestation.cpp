/*
 * Prepares, checks, stores and deletes the attestations kept in AKTPOTVRDA. Settings are first
 * copied into AttestationOptions, which then steer both the proposal for the form and the checks
 * on saving. ProposeAttestation fills an Attestation from the company data, the last stored row, a
 * template or the row being edited, and SaveAttestation writes it back as a new or changed row.
 * The database functions share the transaction IBTransaction1, and each closes its statement and
 * commits its scope before it returns normally. Saving and deleting announce the affected driver
 * after the commit.
 */
#include "dayrecords/core/attestation.h"

#include "platform/fb/fbError.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsModel.h"

#include <cmath>
#include <QStringList>

// Takes a snapshot: a setting changed later has no effect on a proposal or a save until the
// options are built again. The company fields feed the empty form, the fill and remember flags
// decide what is taken from the last row, and driverRequired and unofficialAllowed act on saving.
AttestationOptions AttestationOptionsFrom(const settings::Values &v)
{
    using settings::Setting;
    AttestationOptions o;
    o.fillLastSignatory = v.flag(Setting::Potvrda_PopuniZadnji);
    o.rememberDriver = v.flag(Setting::Potvrda_PamtiDjelatnik);
    o.rememberKind = v.flag(Setting::Potvrda_PamtiAktivnost);
    o.rememberPeriod = v.flag(Setting::Potvrda_PamtiRazdoblje);
    o.printMidnight = v.flag(Setting::Potvrda_Print0000);
    o.driverRequired = v.flag(Setting::Potvrda_Driver);
    o.formType = v.integer(Setting::Potvrda_IspisTip);
    o.region = v.integer(Setting::Potvrda_Lokal);
    o.formCountry = v.text(Setting::Potvrda_Drzava);
    o.unofficialAllowed = v.flag(Setting::Potvrda_Nesluzbene);
    o.printer = v.text(Setting::Ispis_Printer);
    o.previewFirst = v.flag(Setting::Ispis_Preview);
    o.autoPrint = v.flag(Setting::Ispis_Auto);
    o.companyName = v.text(Setting::Tvrtka_Naziv);
    o.companyAddress = v.text(Setting::Tvrtka_Adresa);
    o.companyTown = v.text(Setting::Tvrtka_Sjediste);
    o.companyPost = v.text(Setting::Tvrtka_Posta);
    o.companyCountry = v.text(Setting::Tvrtka_Drzava);
    o.phone = v.text(Setting::Tvrtka_Telefon);
    o.fax = v.text(Setting::Tvrtka_Faks);
    o.mail = v.text(Setting::Tvrtka_EMail);
    o.signPlace = v.text(Setting::Tvrtka_MjPotpisa);
    return o;
}

// Splits at the first blank: "A B C" gives "A" and "B C". A single word leaves the rest empty.
void SplitFirstWord(const QString &text, QString &first, QString &rest)
{
    const QString t = text.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    first = blank < 0 ? t : t.left(blank).trimmed();
    rest = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
}

void PersonNames(const QString &fullName, const QString &givenName, const QString &surname, QString &name,
                 QString &reversed)
{
    // The separate parts are used only when both are filled in; with one of them missing, the full
    // name decides.
    if (!givenName.trimmed().isEmpty() && !surname.trimmed().isEmpty()) {
        name = givenName.trimmed() + QLatin1Char(' ') + surname.trimmed();
        reversed = surname.trimmed() + QLatin1Char(' ') + givenName.trimmed();
        return;
    }
    QString first, rest;
    SplitFirstWord(fullName, first, rest);
    name = fullName.trimmed();
    // The first word moves to the end, so "A B C" becomes "B C A". Trimming removes the blank that
    // a one-word name would otherwise start with.
    reversed = (rest + QLatin1Char(' ') + first).trimmed();
}

QString DocumentNumbers(const QString &first, const QString &second, const QString &third)
{
    // Blank numbers are dropped together with their separator: "12", "" and "34" give "12/34". The
    // position in the result therefore does not tell which document a number belongs to.
    QStringList parts;
    for (const QString &p : {first, second, third})
        if (!p.trimmed().isEmpty())
            parts << p.trimmed();
    return parts.join(QLatin1Char('/'));
}

namespace {

QString reversedOf(const QString &name, const QString &stored)
{
    // A stored reversed name wins, since splitting at the first word can't tell where a given name
    // of several words ends.
    if (!stored.trimmed().isEmpty())
        return stored;
    QString n, reversed;
    PersonNames(name, QString(), QString(), n, reversed);
    return reversed;
}

QString text(const fb::Statement &sql, const char *name)
{
    return sql.fieldByName(QString::fromLatin1(name)).asString();
}

void readPeriod(const fb::Statement &sql, Attestation &a)
{
    a.from = sql.fieldByName(QStringLiteral("RAZOD")).asDateTime();
    a.to = sql.fieldByName(QStringLiteral("RAZDO")).asDateTime();
}

// The whole row, as an edit shows it.
void readRow(const fb::Statement &sql, Attestation &a)
{
    // NULL becomes -1, the value that stands for no person here and in the driver check of
    // SaveAttestation. The same is done for the driver and the kind below.
    a.fillerId =
        sql.fieldByName(QStringLiteral("IDDJ")).isNull() ? -1 : sql.fieldByName(QStringLiteral("IDDJ")).asInteger();
    a.driverId =
        sql.fieldByName(QStringLiteral("IDVOZ")).isNull() ? -1 : sql.fieldByName(QStringLiteral("IDVOZ")).asInteger();
    a.model = sql.fieldByName(QStringLiteral("MODEL")).asInteger();
    a.kind = sql.fieldByName(QStringLiteral("TIP")).isNull() ? -1 : sql.fieldByName(QStringLiteral("TIP")).asInteger();
    a.company = text(sql, "NAZIV");
    a.street = text(sql, "ULICA");
    a.country = text(sql, "DRZAVA");
    a.phone = text(sql, "TEL");
    a.fax = text(sql, "FAKS");
    a.mail = text(sql, "MAIL");
    a.fillerName = text(sql, "IME1");
    // The name must be read before this line, because it is the source of the reversed form when
    // PRE1 is blank.
    a.fillerReversed = reversedOf(a.fillerName, text(sql, "PRE1"));
    a.fillerPosition = text(sql, "FUNKCIJA");
    a.driverName = text(sql, "IME2");
    a.driverReversed = reversedOf(a.driverName, text(sql, "PRE2"));
    a.documents = text(sql, "BROJEVI");
    a.birthDate = sql.fieldByName(QStringLiteral("DROD")).asDate();
    a.employedFrom = sql.fieldByName(QStringLiteral("DZAP")).asDate();
    readPeriod(sql, a);
    a.place = text(sql, "MJESTO");
    a.date = sql.fieldByName(QStringLiteral("DATUM")).asDate();
    a.signPlace = text(sql, "MPOTPIS");
    a.signDate = sql.fieldByName(QStringLiteral("DPOTPIS")).asDate();
    // 1 means that the line is wanted; SaveAttestation writes 1 or NULL.
    a.signatureLine = sql.fieldByName(QStringLiteral("PISP")).asInteger() == 1;
}

// Starts the period at today's midnight and leaves its end unset, which SaveAttestation accepts as
// long as the end is not a valid date.
Attestation emptyAttestation(const AttestationOptions &o, const QDate &today)
{
    Attestation a;
    a.place = o.companyTown;
    a.date = today;
    a.company = o.companyName;
    // The trimmed town serves only this emptiness test. Without the test, a company with no
    // address, post code or town would get a street of just a comma and a blank. Filled in, the
    // parts read "Street 1,100 Town".
    const QString town = (o.companyPost + QLatin1Char(' ') + o.companyTown).trimmed();
    a.street = o.companyAddress.trimmed().isEmpty() && town.isEmpty()
                   ? QString()
                   : o.companyAddress.trimmed() + QLatin1Char(',') + o.companyPost + QLatin1Char(' ') + o.companyTown;
    a.country = o.companyCountry;
    a.phone = o.phone;
    a.fax = o.fax;
    a.mail = o.mail;
    a.from = QDateTime(today, QTime(0, 0));
    a.signDate = today;
    a.signPlace = o.signPlace;
    return a;
}

} // namespace

// A result of false means that driverId was set but no such employee was found, so the other
// driver fields keep what they held. Database errors are not caught here and reach the caller.
bool LoadAttestationDriver(TDataModule1 &data, int employeeId, Attestation &a)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT IMEPREZIME,IDDJ,RADNOMJESTO,OSOBNA,VOZACKA,PUTOVNICA,DATROD,ZAPOD,VIME,VPRE"
                              " FROM DJELATNICI WHERE IDDJ=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(employeeId);
    sql.execute();
    a.driverId = employeeId;
    const bool found = !sql.eof();
    if (found) {
        PersonNames(text(sql, "IMEPREZIME"), text(sql, "VIME"), text(sql, "VPRE"), a.driverName, a.driverReversed);
        a.documents = DocumentNumbers(text(sql, "OSOBNA"), text(sql, "VOZACKA"), text(sql, "PUTOVNICA"));
        a.birthDate = sql.fieldByName(QStringLiteral("DATROD")).asDate();
        a.employedFrom = sql.fieldByName(QStringLiteral("ZAPOD")).asDate();
    }
    sql.close();
    scope.commit();
    return found;
}

// The tag selects the source. Zero or more is the id of the row to edit, and -1 with a template id
// copies that row. The other negative tags start a new attestation: -2 for one day and -3 for a
// given period, both with the requested driver. Database errors pass through to the caller, while
// a row that isn't found is reported in the proposal.
AttestationProposal ProposeAttestation(TDataModule1 &data, const AttestationRequest &request,
                                       const AttestationOptions &o, const QDate &today)
{
    AttestationProposal p;
    p.attestation = emptyAttestation(o, today);
    Attestation &a = p.attestation;
    const bool copy = request.tag == -1 && request.templateId > 0;
    if (request.tag < 0 && !copy) {
        p.openEndDay = today.addDays(1);
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        // The highest IDP stands for the last attestation. With an empty table the form keeps the
        // company defaults.
        sql.setSql(QStringLiteral("SELECT FIRST 1 * FROM AKTPOTVRDA ORDER BY IDP DESC"));
        sql.execute();
        if (!sql.eof()) {
            Attestation last;
            readRow(sql, last);
            if (o.fillLastSignatory) {
                a.fillerName = last.fillerName;
                a.fillerReversed = last.fillerReversed;
                a.fillerPosition = last.fillerPosition;
            }
            // The driver's id, names, documents and dates are taken over together, so that they
            // describe one person.
            if (o.rememberDriver) {
                a.driverName = last.driverName;
                a.driverReversed = last.driverReversed;
                a.documents = last.documents;
                a.driverId = last.driverId;
                a.birthDate = last.birthDate;
                a.employedFrom = last.employedFrom;
            }
            if (o.rememberKind)
                a.kind = last.kind;
            if (o.rememberPeriod) {
                a.from = last.from;
                a.to = last.to;
                // With a remembered period the open end day follows its start instead of staying
                // at tomorrow.
                p.openEndDay = last.from.date();
            }
        }
        sql.close();
        // Committed before LoadAttestationDriver opens its own scope on the same transaction.
        scope.commit();
        // Comes after the remembered values so that the requested period and driver replace them.
        if (request.tag == -2 || request.tag == -3) {
            if (request.tag == -2) {
                a.from = QDateTime(request.day, QTime(0, 0));
                // The day is proposed as 00:00 to 23:59, so both ends keep the same date.
                a.to = QDateTime(request.day, QTime(23, 59));
            } else {
                a.from = request.periodFrom;
                a.to = request.periodTo;
            }
            LoadAttestationDriver(data, request.driverId, a);
        }
        return p;
    }
    // A copy is loaded like an edit but marked as an addition, so the template's own row is not
    // the one being edited.
    p.adding = copy;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT * FROM AKTPOTVRDA WHERE IDP=:ID"));
    sql.param(QStringLiteral("ID")).setInteger(copy ? request.templateId : request.tag);
    sql.execute();
    // When the row is missing, the attestation still holds the company defaults, so ok has to be
    // tested before the form is treated as a stored one.
    if (sql.eof()) {
        p.ok = false;
        p.message = QStringLiteral("Pogreška prilikom pristupa podacima!");
    } else {
        readRow(sql, a);
        // Must follow readRow, which has just brought in the template's model. The other fields
        // read from the template stay, its dates included.
        if (copy)
            a.model = 0;
    }
    sql.close();
    scope.commit();
    p.openEndDay = a.from.date();
    return p;
}

namespace {

// "24:00", "24,00", "2400" or "24": the day's end, which the time of day alone reads as 00:00.
bool isEndOfDay(const QString &timeText)
{
    // Separators and blanks are skipped, so "24,00" is compared as "2400". Any other character
    // ends the test, which makes "24h" no end of day.
    QString digits;
    for (QChar c : timeText)
        if (c.isDigit())
            digits += c;
        else if (c != QLatin1Char(':') && c != QLatin1Char(',') && c != QLatin1Char('.') && !c.isSpace())
            return false;
    return digits == QLatin1String("24") || digits == QLatin1String("2400");
}

} // namespace

// An end of 24:00 is returned as 00:00 of the next day, which lets periods be compared and
// subtracted without a special case. On false the moment is left as it was.
bool PeriodMoment(const QDate &day, const QString &timeText, QDateTime &moment)
{
    if (isEndOfDay(timeText)) {
        moment = QDateTime(day.addDays(1), QTime(0, 0));
        return true;
    }
    try {
        const double fraction = ParseTimeText(timeText);
        // 08:30 comes as about 0.354167 of a day, and times 1440 that rounds to 510 minutes.
        // Cutting off instead could give 509.
        const int minutes = int(std::lround(fraction * 1440.0));
        moment = QDateTime(day, QTime(0, 0)).addSecs(qint64(minutes) * 60);
        return true;
    } catch (const ConvertError &) {
        return false;
    }
}

QString NormalizedTimeText(const QString &timeText)
{
    // The date is just a carrier: if the moment lands on the following day, the text meant the
    // day's end and is shown as 24:00. A text that can't be read is returned unchanged, so the
    // user's input is not lost.
    QDateTime moment;
    if (!PeriodMoment(QDate(2000, 1, 1), timeText, moment))
        return timeText;
    return moment.date() > QDate(2000, 1, 1) ? QStringLiteral("24:00")
                                             : moment.time().toString(QStringLiteral("HH:mm"));
}

QString AttestationDuration(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("-- : --");
    // The absolute value makes the order of the two moments irrelevant. From 22:00 to 06:30 the
    // next day is 30600 seconds, or 510 minutes; left-over seconds are dropped.
    return MinutesToHHMM(int(std::llabs(from.secsTo(to)) / 60));
}

// The checks run before the database is touched, and the first that fails returns its message with
// the field to focus. An id of zero or less inserts a row; a positive one updates that row.
AttestationSaveResult SaveAttestation(TDataModule1 &data, int id, const Attestation &a, const AttestationOptions &o)
{
    AttestationSaveResult result;
    if (a.kind < 0) {
        result.message = QStringLiteral("Niste definirali aktivnost!");
        result.focus = AttestationFocus::Kind;
        return result;
    }
    if (o.driverRequired && (a.driverId == -1 || a.driverName.trimmed().isEmpty())) {
        result.message = QStringLiteral("Nedefiniran vozač! Unos je obavezan!");
        result.focus = AttestationFocus::Driver;
        return result;
    }
    // The validity test lets an attestation with an open end through. An end equal to the start is
    // accepted too.
    if (a.to.isValid() && a.to < a.from) {
        result.message = QStringLiteral("Razdoblje potvrde završava prije nego što počinje!");
        result.focus = AttestationFocus::Period;
        return result;
    }
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        if (id <= 0) {
            // Both statements use the same parameter names, so the binding below serves either
            // one. A parameter added to one has to be added to the other. RETURNING hands back the
            // id of the new row.
            sql.setSql(QStringLiteral(
                "INSERT INTO AKTPOTVRDA (IDDJ,IDVOZ,MODEL,TIP,NAZIV,ULICA,DRZAVA,TEL,FAKS,MAIL,IME1,FUNKCIJA,"
                " IME2, DROD, BROJEVI, DZAP, RAZOD, RAZDO, MJESTO, DATUM,MPOTPIS,DPOTPIS,PISP,PRE1,PRE2)"
                " VALUES (:IDDJ,:IDV,:MODEL,:TIP,:NAZIV,:ULICA,:DRZAVA,:TEL,:FAKS,:MAIL,:IME1,:FUNKCIJA,:IME2,:DROD,"
                " :BROJEVI,:DZAP,:RAZOD,:RAZDO,:MJESTO,:DATUM,:MPOTPIS,:DPOTPIS,:PISP,:PRE1,:PRE2) RETURNING IDP"));
        } else {
            sql.setSql(QStringLiteral(
                "UPDATE AKTPOTVRDA SET IDDJ=:IDDJ,IDVOZ=:IDV,MODEL=:MODEL,TIP=:TIP,NAZIV=:NAZIV,ULICA=:ULICA,"
                "DRZAVA=:DRZAVA,TEL=:TEL,FAKS=:FAKS,MAIL=:MAIL,IME1=:IME1,FUNKCIJA=:FUNKCIJA,IME2=:IME2,PRE1=:PRE1,"
                "PRE2=:PRE2,DROD=:DROD,BROJEVI=:BROJEVI,DZAP=:DZAP,RAZOD=:RAZOD,RAZDO=:RAZDO,MJESTO=:MJESTO,"
                "DATUM=:DATUM,MPOTPIS=:MPOTPIS,DPOTPIS=:DPOTPIS,PISP=:PISP WHERE IDP=:ID"));
            // Set in this branch because the INSERT has no ID parameter.
            sql.param(QStringLiteral("ID")).setInteger(id);
        }
        const auto str = [&sql](const char *name, const QString &value) {
            sql.param(QString::fromLatin1(name)).setString(value);
        };
        sql.param(QStringLiteral("IDDJ")).setInteger(a.fillerId);
        sql.param(QStringLiteral("IDV")).setInteger(a.driverId);
        // Without the permission for unofficial forms the model is stored as 0, even when the
        // edited row carried another one.
        sql.param(QStringLiteral("MODEL")).setInteger(o.unofficialAllowed ? a.model : 0);
        sql.param(QStringLiteral("TIP")).setInteger(a.kind);
        str("NAZIV", a.company);
        str("ULICA", a.street);
        str("DRZAVA", a.country);
        str("TEL", a.phone);
        str("FAKS", a.fax);
        str("MAIL", a.mail);
        str("IME1", a.fillerName);
        str("PRE1", a.fillerReversed);
        str("FUNKCIJA", a.fillerPosition);
        str("IME2", a.driverName);
        str("PRE2", a.driverReversed);
        str("BROJEVI", a.documents);
        sql.param(QStringLiteral("DROD")).setDate(a.birthDate);
        sql.param(QStringLiteral("DZAP")).setDate(a.employedFrom);
        sql.param(QStringLiteral("RAZOD")).setDateTime(a.from);
        sql.param(QStringLiteral("RAZDO")).setDateTime(a.to);
        str("MJESTO", a.place);
        sql.param(QStringLiteral("DATUM")).setDate(a.date);
        str("MPOTPIS", a.signPlace);
        sql.param(QStringLiteral("DPOTPIS")).setDate(a.signDate);
        if (a.signatureLine)
            sql.param(QStringLiteral("PISP")).setInteger(1);
        else
            sql.param(QStringLiteral("PISP")).setNull();
        sql.execute();
        // The returned id has to be fetched before the statement is closed.
        result.id = id <= 0 ? sql.field(0).asInteger() : id;
        sql.close();
        scope.commit();
    } catch (const fb::Error &e) {
        // The id may already be set when the commit fails, so it is put back to -1 and no caller
        // takes it for a stored row.
        result.id = -1;
        result.message = QStringLiteral("Spremanje potvrde nije uspjelo:\n") + e.message();
        return result;
    }
    result.ok = true;
    // Sent after the commit, so that listeners who read the records again find the saved row. It
    // also lies outside the try block, so it can't be reported as a failed save.
    emit changes().driverRecordsChanged(a.driverId);
    return result;
}

AttestationDeleteResult DeleteAttestation(TDataModule1 &data, int id)
{
    AttestationDeleteResult result;
    int driverId = -1;
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        // The driver is looked up first, because after the DELETE nothing would tell whose records
        // changed. If the id has no row, the driver stays -1 and the call still succeeds.
        sql.setSql(QStringLiteral("SELECT IDVOZ FROM AKTPOTVRDA WHERE IDP=:ID"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        if (!sql.eof())
            driverId = sql.field(0).asInteger();
        // The same statement object is used for the DELETE, so its query is closed before new text
        // is set.
        sql.close();
        sql.setSql(QStringLiteral("DELETE FROM AKTPOTVRDA WHERE IDP=:ID"));
        sql.param(QStringLiteral("ID")).setInteger(id);
        sql.execute();
        scope.commit();
    } catch (const fb::Error &e) {
        result.message = QStringLiteral("Brisanje potvrde nije uspjelo:\n") + e.message();
        return result;
    }
    result.ok = true;
    emit changes().driverRecordsChanged(driverId);
    return result;
}
