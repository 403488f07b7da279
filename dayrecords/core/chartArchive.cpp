/*
 * Stores a digitized chart sheet as database rows and supplies the lists and guesses used to fill
 * one in. ArchiveChart checks the header, then the odometers and note, and reads each day's grid
 * before it opens the write scope, so a refused sheet has written nothing. Inside the scope the
 * order is ids, UNOS, SKENLOG, the day rows with their intervals, then the aggregates and the
 * commit. SkipChart shares the SKENLOG insert but writes no entry. The remaining functions load
 * driver and vehicle rows, match a file name to a driver and read a stored scan back.
 */
#include "dayrecords/core/chartArchive.h"

#include "dayrecords/core/manualEntryStore.h"
#include "platform/fb/fbStatement.h"
#include "platform/fb/fbWriteScope.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Column sizes of the scan record and the day row.
constexpr int kFileNameColumn = 100;
constexpr int kFolderColumn = 255;
constexpr int kPlaceTextColumn = 60;
constexpr int kNoteColumn = 4000;

// Maps the -1 that stands for "none" in these structures to NULL. 0 is stored as 0, so callers
// must pass -1 when they want the column empty.
void bindOptionalInteger(fb::Param p, int value)
{
    if (value == -1)
        p.setNull();
    else
        p.setInteger(value);
}

// Takes the id from the second field of a "name||id||..." row: "Split||17||HR" gives 17. An empty
// row or a field that is not a number gives -1, which bindPlace then treats as no place.
int fieldId(const QString &row)
{
    bool ok = false;
    const int id = GetField(row, 2).toInt(&ok);
    return !row.isEmpty() && ok ? id : -1;
}

// Binds the id and text of a place together, so a row without a usable id leaves both columns NULL
// and never a text on its own.
void bindPlace(fb::Statement &sql, const char *id, const char *text, const QString &row)
{
    const int place = fieldId(row);
    bindOptionalInteger(sql.param(QString::fromLatin1(id)), place);
    // The name is cut before the country is added and the whole is cut again, so the text never
    // exceeds 60 characters. A name of 56 characters still leaves room for "||" and a two-letter
    // country.
    if (place == -1)
        sql.param(QString::fromLatin1(text)).setNull();
    else
        sql.param(QString::fromLatin1(text))
            .setString((GetField(row, 1).left(kPlaceTextColumn) + QStringLiteral("||") + GetField(row, 3))
                           .left(kPlaceTextColumn));
}

// A day's grid read for storing: every row checked, the sums over all rows (trailing rest included).
struct ReadDay {
    bool ok = true;
    QString message;
    ActivityGridResult grid;
};

// Turns a grid failure into a message that names the sheet: the grid's text follows "Aktivnosti, "
// with its first letter lowered, so the two read as one sentence. The caller must test ok before
// using the sums or intervals.
ReadDay readDay(const ChartDay &day, const ChartSheet &sheet, const QString &sheetName)
{
    ReadDay r;
    r.grid = ReadActivityGrid(day.rows, sheet.nightFrom, sheet.nightTo);
    if (!r.grid.ok) {
        r.ok = false;
        r.message = sheetName + QStringLiteral(", ") + r.grid.message.left(1).toLower() + r.grid.message.mid(1);
    }
    return r;
}

// Values of one DUNOS row gathered for insertDay. The day and grid pointers are borrowed: they
// point into the ChartSheet and the ReadDay locals of ArchiveChart, which must outlive the insert.
struct DayRow {
    int id = -1;
    QDate date;
    double km1 = 0, km2 = 0, distance = 0;
    const ChartDay *day = nullptr;
    const ActivityGridResult *grid = nullptr;
    int linkTo = -1;   // IDMF of day 1
    int linkFrom = -1; // IDPF of day 2
    bool second = false;
};

// Writes one day row and then its intervals through the caller's statement, without committing.
// The id must already be drawn from the generator, because the intervals and the other day's link
// refer to it.
void insertDay(fb::Statement &sql, const ChartSheet &sheet, int entryId, const DayRow &d)
{
    // IDPF enters the column list, the value list and the binding under the same d.second
    // condition. Changing one of the three alone would leave the statement and its parameters out
    // of step.
    const QString columns = d.second ? QStringLiteral("IDMF,IDPF") : QStringLiteral("IDMF");
    const QString values = d.second ? QStringLiteral(":IDMF,:IDPF") : QStringLiteral(":IDMF");
    sql.setSql(QStringLiteral("INSERT INTO DUNOS (IDD,IDUNOS,DATUM,KM1,KM2,DKM,IDVOZILO,S1,S2,S3,S4,S5,S6,NAP,N1,N2,"
                              "MF,%1,DNOD,DNDO,O,SPEC,MJIN,MJOUT,MJINS,MJOUTS) VALUES (:IDD,:IDU,:DATUM,:KM1,:KM2,"
                              ":DKM,:IDV,:S1,:S2,:S3,:S4,:S5,:S6,:NAP,:N1,:N2,:MF,%2,:NOD,:NDO,:O,:SPEC,:MJ1,:MJ2,"
                              ":MJ1S,:MJ2S)")
                   .arg(columns, values));
    sql.param(QStringLiteral("IDD")).setInteger(d.id);
    sql.param(QStringLiteral("IDU")).setInteger(entryId);
    sql.param(QStringLiteral("DATUM")).setDateTime(QDateTime(d.date, QTime(0, 0)));
    sql.param(QStringLiteral("KM1")).setDouble(d.km1);
    sql.param(QStringLiteral("KM2")).setDouble(d.km2);
    sql.param(QStringLiteral("DKM")).setDouble(d.distance);
    sql.param(QStringLiteral("IDV")).setInteger(sheet.vehicleId);
    // The names below are matched to SumValues by position, so the order of both must stay the
    // same and the list must hold at least eight values.
    const QList<int> sums = SumValues(d.grid->sums);
    static const char *const names[] = {"S1", "S2", "S3", "S4", "S5", "S6", "N1", "N2"};
    for (int i = 0; i < 8; ++i)
        sql.param(QLatin1String(names[i])).setInteger(sums.at(i));
    sql.param(QStringLiteral("NAP")).setString(sheet.note);
    // MF tells whether a following day is linked. Day 1 of a two-day sheet gets MF 1 and the id of
    // day 2 in IDMF; a single day, and day 2 itself, get MF 0 and NULL.
    sql.param(QStringLiteral("MF")).setInteger(d.linkTo != -1 ? 1 : 0);
    bindOptionalInteger(sql.param(QStringLiteral("IDMF")), d.linkTo);
    if (d.second)
        bindOptionalInteger(sql.param(QStringLiteral("IDPF")), d.linkFrom);
    sql.param(QStringLiteral("NOD")).setInteger(sheet.nightFrom);
    sql.param(QStringLiteral("NDO")).setInteger(sheet.nightTo);
    // The flag is 1 or NULL, never 0; the intervals below store it in the same way.
    bindOptionalInteger(sql.param(QStringLiteral("O")), d.day->out ? 1 : -1);
    sql.param(QStringLiteral("SPEC")).setInteger(sheet.gaps);
    bindPlace(sql, "MJ1", "MJ1S", sheet.placeInRow);
    bindPlace(sql, "MJ2", "MJ2S", sheet.placeOutRow);
    sql.execute();

    // The manual, co-driver and crew bits come from the sheet, so all intervals of both days carry
    // the same value.
    const int flags = FlagManual | (sheet.coDriver ? FlagCoDriver : 0) | (sheet.crew ? FlagCrew : 0);
    sql.setSql(QStringLiteral("INSERT INTO SATIUNOS (IDDUNOS,TOD,TDO,TAKT,KM,LIT,IDVOZILO,SCP,DT1,DT2,IDVOZAC,O) "
                              "VALUES (:IDD,:TOD,:TDO,:TAKT,:KM,:LIT,:IDV,:SCP,:DT1,:DT2,:IDVOZ,:O)"));
    const QDateTime midnight(d.date, QTime(0, 0));
    for (const ActivityInterval &in : d.grid->intervals) {
        // An interval without length covers no time and gets no row.
        if (in.from == in.to)
            continue;
        // Trailing rest is left out of the intervals only; the sums bound above still include it.
        // The mark is looked up by grid row, and a row beyond the end of the list counts as
        // unmarked.
        if (sheet.skipTrailingRest && d.day->trailingRest.value(in.row, false))
            continue;
        sql.param(QStringLiteral("IDD")).setInteger(d.id);
        sql.param(QStringLiteral("TOD")).setInteger(in.from);
        sql.param(QStringLiteral("TDO")).setInteger(in.to);
        sql.param(QStringLiteral("TAKT")).setInteger(in.activity);
        sql.param(QStringLiteral("KM")).setDouble(in.km);
        sql.param(QStringLiteral("LIT")).setDouble(in.litres);
        // With rowVehicles set, the vehicle of the grid row is stored as it is; otherwise the
        // sheet's vehicle applies to all intervals.
        sql.param(QStringLiteral("IDV")).setInteger(sheet.rowVehicles ? in.vehicleId : sheet.vehicleId);
        sql.param(QStringLiteral("SCP")).setInteger(flags);
        // Minutes of the day become a date and time by adding seconds to midnight: minute 450 adds
        // 27000 seconds.
        sql.param(QStringLiteral("DT1")).setDateTime(midnight.addSecs(qint64(in.from) * 60));
        sql.param(QStringLiteral("DT2")).setDateTime(midnight.addSecs(qint64(in.to) * 60));
        sql.param(QStringLiteral("IDVOZ")).setInteger(sheet.driverId);
        bindOptionalInteger(sql.param(QStringLiteral("O")), d.day->out ? 1 : -1);
        sql.execute();
    }
}

// Serves both archived and skipped scans. Without a disc the four rectangle columns are left out
// of the insert altogether instead of being stored as zeros, which would look like a real
// position.
void insertScanRecord(fb::Statement &sql, const ChartScanRecord &scan, int entryId, int dayId, bool withDisc)
{
    sql.setSql(withDisc ? QStringLiteral("INSERT INTO SKENLOG (IDUNOS,FN,SX,SY,N,POM,PTH,PX,PY,DX,DY,INT1,INT2) "
                                         "VALUES (:IDU,:FN,:SX,:SY,:N,:POM,:PTH,:PX,:PY,:DX,:DY,:I1,:I2)")
                        : QStringLiteral("INSERT INTO SKENLOG (IDUNOS,FN,SX,SY,N,POM,PTH,INT1,INT2) "
                                         "VALUES (:IDU,:FN,:SX,:SY,:N,:POM,:PTH,:I1,:I2)"));
    sql.param(QStringLiteral("IDU")).setInteger(entryId);
    sql.param(QStringLiteral("FN")).setString(ScanRecordFileName(scan.scanFileName));
    sql.param(QStringLiteral("SX")).setInteger(scan.pageWidth);
    sql.param(QStringLiteral("SY")).setInteger(scan.pageHeight);
    sql.param(QStringLiteral("N")).setInteger(scan.chartNo);
    sql.param(QStringLiteral("POM")).setInteger(dayId);
    sql.param(QStringLiteral("PTH")).setString(ScanRecordFolder(scan.scanFileName));
    if (withDisc) {
        sql.param(QStringLiteral("PX")).setInteger(scan.discLeft);
        sql.param(QStringLiteral("PY")).setInteger(scan.discTop);
        sql.param(QStringLiteral("DX")).setInteger(scan.discRight);
        sql.param(QStringLiteral("DY")).setInteger(scan.discBottom);
    }
    sql.param(QStringLiteral("I1")).setInteger(scan.threshold1);
    sql.param(QStringLiteral("I2")).setInteger(scan.threshold2);
    sql.execute();
}

} // namespace

// One row other than rest is enough, whatever its length. A day with no rows gives false, so an
// empty second day is not stored either.
bool SecondDayHasActivity(const ChartDay &day)
{
    for (const ActivityRow &r : day.rows)
        if (r.activity != ActivityRest)
            return true;
    return false;
}

bool StoresSecondDay(const ChartSheet &sheet) { return sheet.twoDayPanel && SecondDayHasActivity(sheet.day2); }

QString SecondDayOnlyRestMessage()
{
    return QStringLiteral("Iako je primarno detektirano da se radi o \"dvodnevnom listiću\",\n"
                          "u drugi dan evidentiran je samo odmor, pa se drugi dan neće bilježiti!");
}

// Keeps only the last part of the path, extension included; the folder is stored separately by
// ScanRecordFolder.
QString ScanRecordFileName(const QString &scanFileName)
{
    return QFileInfo(scanFileName).fileName().left(kFileNameColumn);
}

QString ScanRecordFolder(const QString &scanFileName)
{
    // A blank name has no folder to record; going on would append a slash and store a folder that
    // the scan never had.
    if (scanFileName.trimmed().isEmpty())
        return QString();
    QString folder = QFileInfo(scanFileName).absolutePath();
    // The root folder already ends with a slash, so it is not doubled: "/p1.png" gives "/" and
    // "/scans/p1.png" gives "/scans/". The cut comes last, so a path over the column size loses
    // its end, slash included.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder.left(kFolderColumn);
}

// Stops at the first failed check, so the user sees one message at a time. Only the odometer check
// names a field to focus.
ChartArchiveResult CheckChartHeader(const ChartSheet &sheet)
{
    ChartArchiveResult result;
    const auto refuse = [&result](const QString &message, ChartFocus focus = ChartFocus::None) {
        result.message = message;
        result.focus = focus;
        return result;
    };
    if (sheet.driverId == -1)
        return refuse(QStringLiteral("Nije definiran vozač! Obavezno povezati s vozačem u bazi!\n\n"
                                     "Ukoliko na listiću nije navedeno dokučiti čiji je listić + navesti pod "
                                     "specifičnosti!"));
    if (sheet.vehicleId == -1)
        return refuse(QStringLiteral("Nije definirano vozilo!"));
    if (sheet.day1.rows.isEmpty())
        return refuse(QStringLiteral("U prvom danu nema aktivnosti?! Pogreška!"));
    if (!sheet.date.isValid())
        return refuse(QStringLiteral("Nije definiran datum!"));
    // Equal readings pass and give a distance of 0; only an end below the start is refused.
    if (ParseDecimal(sheet.endKm) < ParseDecimal(sheet.startKm))
        return refuse(QStringLiteral("Pogrešan unos početnog i završnog stanja kilometara!"), ChartFocus::EndKm);
    result.ok = true;
    return result;
}

// Runs the checks from cheapest to most detailed, then does all writing in one scope. The result
// becomes ok only after the commit, and a refusal or database error returns through the same
// lambda.
ChartArchiveResult ArchiveChart(TDataModule1 &data, const ChartSheet &sheet, int logonUserId)
{
    ChartArchiveResult result = CheckChartHeader(sheet);
    if (!result.ok)
        return result;
    // The header check left ok set to true. It is cleared here so that a later refusal, which sets
    // only message and focus, cannot be returned as a success.
    result.ok = false;
    const auto refuse = [&result](const QString &message, ChartFocus focus = ChartFocus::None) {
        result.message = message;
        result.focus = focus;
        return result;
    };
    const double km1 = ParseDecimal(sheet.startKm), km2 = ParseDecimal(sheet.endKm);
    const bool twoDays = StoresSecondDay(sheet);
    // For a single day the end-of-day reading is the end reading, so day 1 takes the whole
    // distance and the typed endOfDayKm is ignored.
    double endOfDay = km2;
    if (twoDays) {
        endOfDay = ParseDecimal(sheet.endOfDayKm);
        // Both limits are allowed, so either day may have a distance of 0, but neither can have a
        // negative one.
        if (endOfDay < km1 || endOfDay > km2)
            return refuse(QStringLiteral("Pogrešno definirano stanje kilometara na kraju prvog dana! Provjerite!"),
                          ChartFocus::EndOfDayKm);
    }
    // Names and place texts are cut to their columns, but a long note is refused, so the user's
    // text is not shortened unnoticed.
    if (sheet.note.size() > kNoteColumn)
        return refuse(QStringLiteral("Napomena je preduga: najviše %1 znakova.").arg(kNoteColumn));
    const ReadDay first = readDay(sheet.day1, sheet, QStringLiteral("Aktivnosti"));
    if (!first.ok)
        return refuse(first.message);
    ReadDay second;
    if (twoDays) {
        second = readDay(sheet.day2, sheet, QStringLiteral("Aktivnosti (2. dan)"));
        if (!second.ok)
            return refuse(second.message);
    }

    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        const int entryId = fb::NextId(sql, "GEN_UNOS_ID");
        DayRow one;
        one.id = fb::NextId(sql, "GEN_DUNOS_ID");
        DayRow two;
        // The id of day 2 is drawn before day 1 is inserted, because the row of day 1 already
        // stores it as its link.
        if (twoDays)
            two.id = fb::NextId(sql, "GEN_DUNOS_ID");

        sql.setSql(QStringLiteral("INSERT INTO UNOS (IDUNOS,IDVOZAC,TIP,PODTIP,NOD,NDO,IDI) "
                                  "VALUES (:IDU,:IDV,0,1,:NOD,:NDO,:IDI)"));
        sql.param(QStringLiteral("IDU")).setInteger(entryId);
        sql.param(QStringLiteral("IDV")).setInteger(sheet.driverId);
        sql.param(QStringLiteral("NOD")).setInteger(sheet.nightFrom);
        sql.param(QStringLiteral("NDO")).setInteger(sheet.nightTo);
        sql.param(QStringLiteral("IDI")).setInteger(logonUserId);
        sql.execute();
        data.WriteAuditLog(sql, QStringLiteral("UNOS"), QStringLiteral("I-DATA"), entryId);

        // The scan record points at day 1 even when the sheet is stored as two days.
        insertScanRecord(sql, sheet.scan, entryId, one.id, true);
        data.WriteAuditLog(sql, QStringLiteral("SKENLOG"), QStringLiteral("I-DATA"), entryId);

        one.date = sheet.date;
        one.km1 = km1;
        one.km2 = endOfDay;
        // With readings 1000, 1300 and 1500, day 1 stores 1000 to 1300 and distance 300; day 2
        // below stores 1300 to 1500 and distance 200.
        one.distance = endOfDay - km1;
        one.day = &sheet.day1;
        one.grid = &first.grid;
        one.linkTo = twoDays ? two.id : -1;
        insertDay(sql, sheet, entryId, one);
        QList<int> dayIds{one.id};
        if (twoDays) {
            two.date = sheet.date.addDays(1);
            two.km1 = endOfDay;
            two.km2 = km2;
            two.distance = km2 - endOfDay;
            two.day = &sheet.day2;
            two.grid = &second.grid;
            two.linkFrom = one.id;
            two.second = true;
            insertDay(sql, sheet, entryId, two);
            dayIds << two.id;
        }
        // Runs after the intervals of both days are inserted and before the commit, so the
        // aggregates belong to the same transaction as the rows.
        UpdateDayAggregates(sql, dayIds);
        scope.commit();
        // Ids are handed out only after the commit; on an error entryId stays -1 and dayIds stays
        // empty.
        result.entryId = entryId;
        result.dayIds = dayIds;
    } catch (const fb::Error &e) {
        return refuse(QStringLiteral("Spremanje nije uspjelo:\n%1").arg(e.message()));
    }
    // Sent after the commit, so listeners that reload the driver's records can find the new entry.
    emit changes().driverRecordsChanged(sheet.driverId);
    result.ok = true;
    return result;
}

bool SkipChart(TDataModule1 &data, const ChartScanRecord &scan, QString *message)
{
    try {
        fb::WriteScope scope(data.IBTransaction1);
        fb::Statement sql(data.DB, data.IBTransaction1);
        // Entry and day are stored as a literal -1, not NULL, which marks the scan as processed
        // without an entry.
        insertScanRecord(sql, scan, -1, -1, false);
        scope.commit();
    } catch (const fb::Error &e) {
        if (message)
            *message = QStringLiteral("Spremanje nije uspjelo:\n%1").arg(e.message());
        return false;
    }
    return true;
}

namespace {

// Runs a query that must select the text first and the id second, and returns "text||id" rows. The
// preset id is bound only when the text contains ":ID", since the plain lists have no such
// parameter.
QStringList rowsOf(TDataModule1 &data, const QString &text, int presetId)
{
    QStringList rows;
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(text);
    if (text.contains(QLatin1String(":ID")))
        sql.param(QStringLiteral("ID")).setInteger(presetId);
    for (sql.execute(); !sql.eof(); sql.next())
        rows << TDataModule1::QueryListText(sql.field(0)) + QStringLiteral("||")
                    + TDataModule1::QueryListText(sql.field(1));
    sql.close();
    scope.commit();
    SortRowsCroatian(rows, {1}); // names and registrations as the user reads them, not in byte order
    return rows;
}

} // namespace

// With multiScan the activity test is dropped, so inactive drivers are listed too, and the preset
// person appears even when VOZAC is not 1.
QStringList ChartDriverRows(TDataModule1 &data, bool multiScan, int presetDriverId)
{
    const QString where = multiScan ? QStringLiteral("(VOZAC=1) OR (IDDJ=:ID)")
                                    : QStringLiteral("(VOZAC=1) AND ((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))");
    return rowsOf(
        data, QStringLiteral("SELECT IMEPREZIME,IDDJ FROM DJELATNICI WHERE ") + where + QStringLiteral(" ORDER BY 1"),
        presetDriverId);
}

QStringList ChartVehicleRows(TDataModule1 &data, bool multiScan, int presetVehicleId)
{
    QString where = QStringLiteral("((AKTIVNOALL IS NULL) OR (AKTIVNOALL=1))");
    // The preset vehicle is added even when inactive, so a choice made earlier is still in the
    // list. Without one, the condition and its parameter are both left out.
    if (multiScan && presetVehicleId != -1)
        where += QStringLiteral(" OR (IDVOZ=:ID)");
    return rowsOf(data,
                  QStringLiteral("SELECT OZNAKA,IDVOZ FROM VOZILO WHERE ") + where + QStringLiteral(" ORDER BY 1"),
                  presetVehicleId);
}

// "AAA_BBB-012.jpg" becomes "AAA BBB 012 jpg", then loses its digits, and gives "AAA" and "BBB".
// The trim comes after the digits are removed, because a leading number would otherwise leave a
// blank in front of the first word.
QStringList GuessNameWords(const QString &fileName)
{
    QString text = FoldDiacritics(QFileInfo(fileName).fileName());
    static const QRegularExpression blanks(QStringLiteral("[%()\\-./_]"));
    static const QRegularExpression digits(QStringLiteral("[0-9]"));
    text.replace(blanks, QStringLiteral(" "));
    text.remove(digits);
    text = text.trimmed();
    return {GetDelimitedField(text, QStringLiteral(" "), 1), GetDelimitedField(text, QStringLiteral(" "), 2)};
}

// Returns a position in driverRows, not a driver id. Both words are required, since an empty one
// could match a name of a single word. Further words of a name are ignored, and of several
// matching drivers the first in the list wins.
int FindDriverByNameWords(const QStringList &driverRows, const QStringList &words)
{
    if (words.size() < 2 || words.at(0).isEmpty() || words.at(1).isEmpty())
        return -1;
    for (int i = 0; i < driverRows.size(); ++i) {
        const QString name = GetField(driverRows.at(i), 1).trimmed();
        const QString a = GetDelimitedField(name, QStringLiteral(" "), 1);
        const QString b = GetDelimitedField(name, QStringLiteral(" "), 2);
        if ((SameTextFolded(a, words.at(0)) && SameTextFolded(b, words.at(1)))
            || (SameTextFolded(a, words.at(1)) && SameTextFolded(b, words.at(0))))
            return i;
    }
    return -1;
}

// Reads just the first row the query returns. When there is none, scan keeps the values the caller
// gave it.
bool LoadStoredScan(TDataModule1 &data, int entryId, StoredScan &scan)
{
    fb::WriteScope scope(data.IBTransaction1);
    fb::Statement sql(data.DB, data.IBTransaction1);
    sql.setSql(QStringLiteral("SELECT FN,PTH,PX,PY,DX,DY,N FROM SKENLOG WHERE IDUNOS=:IDU"));
    sql.param(QStringLiteral("IDU")).setInteger(entryId);
    sql.execute();
    const bool found = !sql.eof();
    if (found) {
        scan.fileName = sql.field(0).asString();
        scan.folder = sql.field(1).asString();
        scan.left = sql.field(2).asInteger();
        scan.top = sql.field(3).asInteger();
        scan.right = sql.field(4).asInteger();
        scan.bottom = sql.field(5).asInteger();
        scan.chartNo = sql.field(6).asInteger();
    }
    sql.close();
    scope.commit();
    return found;
}

QString StoredScanHint(const StoredScan &scan)
{
    return scan.folder.trimmed() + QLatin1Char('\r') + scan.fileName + QStringLiteral(" [")
           + QString::number(scan.chartNo) + QLatin1Char(']');
}

QStringList ScanDialogDriverRows(TDataModule1 &data, bool onlyActive)
{
    QStringList rows;
    data.QueryList(QStringLiteral("SELECT IMEPREZIME,IDDJ,OIB,AKTIVNOALL FROM DJELATNICI ")
                       + (onlyActive ? QStringLiteral("WHERE (AKTIVNOALL IS NULL) OR (AKTIVNOALL=1) ") : QString())
                       + QStringLiteral("ORDER BY 1"),
                   QStringLiteral("||"), rows);
    SortRowsCroatian(rows, {1});
    return rows;
}

QStringList ScanDialogVehicleRows(TDataModule1 &data)
{
    QStringList rows = VehicleRows(data, true);
    // Added after the list is loaded, so it stays on top. Its -1 is the value CheckChartHeader
    // refuses as no vehicle, so a real one must be chosen before archiving.
    rows.prepend(QStringLiteral("Definiraj kasnije||-1"));
    return rows;
}
