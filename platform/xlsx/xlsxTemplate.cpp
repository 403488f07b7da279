/*
 * Reads an .xlsx archive into memory, edits its XML parts as pugixml trees and packs them into a
 * new archive. open() starts from a fresh Impl, keeps the raw bytes of the entries and parses the
 * workbook, its sheets, the styles and the shared strings, so it has to succeed before cells are
 * read or written. Cell edits go through Impl::cellNode, which finds a cell or creates it in its
 * ordered place, while bold and date formats are made by appending styles derived from the cell's
 * current one. An edited part is flagged as changed; saveAs() serialises the flagged parts and
 * writes the other entries back with the bytes they were read with. Sheets, rows and columns are
 * counted from 1.
 */
#include "platform/xlsx/xlsxTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QVector>

#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <map>

namespace xlsx {

namespace {

// The escaped dots are literal characters of the format code, and mm means months after dd but
// minutes after hh. The same text serves as the variant key in derivedStyles and as the formatCode
// looked up in the styles.
const char *const kDateFormat = "dd\\.mm\\.yyyy\\.";
const char *const kDateTimeFormat = "dd\\.mm\\.yyyy\\.\\ hh:mm";

// Days since 30.12.1899, as spreadsheets count them.
double serialOf(const QDateTime &value)
{
    // With this start 1.3.1900 is day 61 and 1.1.2000 is day 36526, the numbers Excel shows for
    // those dates.
    const qint64 days = QDate(1899, 12, 30).daysTo(value.date());
    // The time is the fraction of a day: 18:00 is 64800000 / 86400000 = 0.75.
    return double(days) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

// Characters XML 1.0 cannot carry are left out.
std::string xmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Tab and line feed are the control characters let through. A carriage return is dropped,
        // so a Windows line end arrives in the cell as a single line feed. Escaping of < and & is
        // left to pugixml when the part is saved.
        if (u >= 0x20 || u == 0x09 || u == 0x0A)
            clean.append(c);
    }
    return clean.toStdString();
}

QString qs(const char *text) { return QString::fromUtf8(text); }

struct XmlPart {
    pugi::xml_document doc;
    bool loaded = false;
    bool whole = false; // parsed to its end: a cut part would be filled from the half that parsed
    // Set by whoever edits the tree: saveAs() writes the raw bytes of an unflagged part, so an
    // edit without the flag would be lost.
    bool changed = false;
};

// The folder of a part and a relative target resolved against it.
QString resolvePart(const QString &base, const QString &target)
{
    // A target starting with a slash counts from the root of the archive, whose entry names carry
    // no leading slash: /xl/styles.xml becomes xl/styles.xml.
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    // Other targets are relative to the folder of the base part: worksheets/sheet1.xml seen from
    // xl/workbook.xml gives xl/worksheets/sheet1.xml. cleanPath folds any ../ so that the result
    // can match an entry name.
    return QDir::cleanPath(QFileInfo(base).path() + QLatin1Char('/') + target);
}

} // namespace

// Column letters are a base 26 count without a zero, hence the minus one before both the remainder
// and the division. For 28 the remainder is 27 % 26 = 1, giving B, then 27 / 26 = 1 gives A in
// front: AB. Zero or less gives an empty name.
QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        name.prepend(QChar('A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellName(int row, int column) { return columnName(column) + QString::number(row); }

// Splits a name such as AB12 into column 1 * 26 + 2 = 28 and row 12. Lower case letters are
// accepted, $ signs are not. The outputs may already be written when it returns false, so a caller
// that needs a valid cell must check the result.
bool parseCellName(const QString &name, int &row, int &column)
{
    // A sheet ends at column XFD (16384) and row 1048576; longer names are no cells.
    constexpr int kLastColumn = 16384;
    constexpr int kLastRow = 1048576;
    int i = 0;
    column = 0;
    while (i < name.size() && name[i].isLetter() && name[i].unicode() < 128) {
        column = column * 26 + (name[i].toUpper().unicode() - 'A' + 1);
        // Tested inside the loop so that a long run of letters stops here before the int can
        // overflow.
        if (column > kLastColumn)
            return false;
        ++i;
    }
    // No letters at all, or letters with no row number after them.
    if (i == 0 || i == name.size())
        return false;
    bool ok = false;
    row = name.mid(i).toInt(&ok);
    return ok && row > 0 && row <= kLastRow && column > 0;
}

struct TemplateWorkbook::Impl {
    // saveAs() walks this list, so the new archive has its entries in the order they were read; a
    // part missing from it would not be written.
    QStringList order;                 // entry names in the order of the archive
    QMap<QString, QByteArray> entries; // raw bytes of every entry
    // A std::map because the references handed out by part() must survive later insertions, and
    // because an xml_document cannot be copied.
    std::map<QString, XmlPart> parts;  // parsed XML parts
    // The order is that of the sheets element in the workbook, which need not follow the numbers
    // in the part names.
    QStringList sheetParts;            // part name of sheet 1, 2, ...
    QString stylesPart;
    QString sharedStringsPart;
    QStringList sharedStrings;
    // The variant is either "bold" or a number format code. The value is a position in cellXfs,
    // which stays right because styles are appended there and not removed.
    std::map<std::pair<int, QString>, int> derivedStyles; // (style, variant) -> new style

    // Parses a part at its first use and returns the same tree from then on. A name without an
    // entry parses as empty bytes and comes back with whole false, which is how open() notices it.
    XmlPart &part(const QString &name)
    {
        XmlPart &p = parts[name];
        if (!p.loaded) {
            const QByteArray &bytes = entries[name];
            p.whole = p.doc.load_buffer(bytes.constData(), size_t(bytes.size())).status == pugi::status_ok;
            p.loaded = true;
        }
        return p;
    }

    // The way in for edits: it flags the sheet as changed before the caller has touched it. A
    // sheet number out of range gives a null node, on which pugixml edits do nothing.
    pugi::xml_node sheetData(int sheet)
    {
        XmlPart &p = part(sheetParts.value(sheet - 1));
        p.changed = true;
        return p.doc.child("worksheet").child("sheetData");
    }

    // The way in for reading: it looks the part up without parsing or flagging it, and relies on
    // open() having parsed the sheets.
    pugi::xml_node constSheetData(int sheet) const
    {
        auto it = parts.find(sheetParts.value(sheet - 1));
        return it == parts.end() ? pugi::xml_node() : it->second.doc.child("worksheet").child("sheetData");
    }

    // A missing row comes back as a null node. Reading an attribute of that gives the default
    // value, so the const getters need no separate check.
    static pugi::xml_node findRow(pugi::xml_node data, int row)
    {
        for (pugi::xml_node r : data.children("row"))
            if (r.attribute("r").as_int() == row)
                return r;
        return {};
    }

    // Finds the row or creates it in ascending order, which the format requires. With rows 2 and 5
    // present, asking for 4 stops at 5 and inserts after 2; when no lower row exists the new one
    // goes first.
    static pugi::xml_node rowNode(pugi::xml_node data, int row)
    {
        pugi::xml_node after;
        for (pugi::xml_node r : data.children("row")) {
            const int n = r.attribute("r").as_int();
            if (n == row)
                return r;
            if (n > row)
                break;
            after = r;
        }
        pugi::xml_node created = after ? data.insert_child_after("row", after) : data.prepend_child("row");
        created.append_attribute("r") = row;
        return created;
    }

    // A cell without a readable reference counts as column 0 and so matches no real column.
    static int columnOf(pugi::xml_node cell)
    {
        int row = 0, column = 0;
        parseCellName(qs(cell.attribute("r").value()), row, column);
        return column;
    }

    static pugi::xml_node findCell(pugi::xml_node rowNode, int column)
    {
        for (pugi::xml_node c : rowNode.children("c"))
            if (columnOf(c) == column)
                return c;
        return {};
    }

    // Does for cells what rowNode does for rows: returns the existing cell, or inserts one in
    // column order. A new cell has its address but no style attribute, which means style 0.
    static pugi::xml_node cellNode(pugi::xml_node data, int row, int column)
    {
        pugi::xml_node r = rowNode(data, row);
        pugi::xml_node after;
        for (pugi::xml_node c : r.children("c")) {
            const int n = columnOf(c);
            if (n == column)
                return c;
            if (n > column)
                break;
            after = c;
        }
        pugi::xml_node created = after ? r.insert_child_after("c", after) : r.prepend_child("c");
        created.append_attribute("r") = cellName(row, column).toStdString().c_str();
        return created;
    }

    // Removes value, formula and inline text together with the type. A type left behind would make
    // the next number be read as, for example, a shared string index. The s attribute stays, so
    // the cell keeps its look.
    static void clearValue(pugi::xml_node cell)
    {
        while (cell.first_child())
            cell.remove_child(cell.first_child());
        cell.remove_attribute("t");
    }

    pugi::xml_node constCell(int sheet, int row, int column) const
    {
        pugi::xml_node r = findRow(constSheetData(sheet), row);
        return r ? findCell(r, column) : pugi::xml_node();
    }

    pugi::xml_node styleSheet() { return part(stylesPart).doc.child("styleSheet"); }

    // Counts from 0, as the style and font indexes in the file do. An index past the end or below
    // zero gives a null node.
    static pugi::xml_node nth(pugi::xml_node parent, const char *name, int index)
    {
        int i = 0;
        for (pugi::xml_node n : parent.children(name))
            if (i++ == index)
                return n;
        return {};
    }

    static int countChildren(pugi::xml_node parent, const char *name)
    {
        int i = 0;
        for (pugi::xml_node n : parent.children(name)) {
            (void)n;
            ++i;
        }
        return i;
    }

    int numberFormatId(const char *code)
    {
        pugi::xml_node sheetNode = styleSheet();
        pugi::xml_node formats = sheetNode.child("numFmts");
        // numFmts has to be the first child of styleSheet, so it is prepended.
        if (!formats)
            formats = sheetNode.prepend_child("numFmts");
        // Ids up to 163 are reserved for built-in formats, so the first custom one gets 164. If
        // 164 and 170 are taken, the new format gets 171.
        int highest = 163;
        for (pugi::xml_node f : formats.children("numFmt")) {
            // A format code already in the template is reused with its own id.
            if (std::string(f.attribute("formatCode").value()) == code)
                return f.attribute("numFmtId").as_int();
            highest = std::max(highest, f.attribute("numFmtId").as_int());
        }
        pugi::xml_node f = formats.append_child("numFmt");
        f.append_attribute("numFmtId") = highest + 1;
        f.append_attribute("formatCode") = code;
        // A numFmts element created just above has no count yet, so the attribute is removed if
        // present and written anew in both cases.
        formats.remove_attribute("count");
        formats.prepend_attribute("count") = countChildren(formats, "numFmt");
        return highest + 1;
    }

    // A copy of style `style` made bold or given a number format; made once per variant.
    int derivedStyle(int style, const QString &variant)
    {
        const auto key = std::make_pair(style, variant);
        auto found = derivedStyles.find(key);
        if (found != derivedStyles.end())
            return found->second;
        // Reached when a variant has to be made. Until then the styles part stays unflagged and is
        // saved with its original bytes.
        part(stylesPart).changed = true;
        pugi::xml_node sheetNode = styleSheet();
        pugi::xml_node xfs = sheetNode.child("cellXfs");
        pugi::xml_node source = nth(xfs, "xf", style);
        // Cells share styles by index, so changing the source in place would restyle every cell
        // that uses it. The copy goes to the end, which leaves existing indexes as they are.
        pugi::xml_node xf = source ? xfs.append_copy(source) : xfs.append_child("xf");
        if (!source) {
            xf.append_attribute("numFmtId") = 0;
            xf.append_attribute("fontId") = 0;
            xf.append_attribute("fillId") = 0;
            xf.append_attribute("borderId") = 0;
            xf.append_attribute("xfId") = 0;
        }
        if (variant == QLatin1String("bold")) {
            pugi::xml_node fonts = sheetNode.child("fonts");
            // Fonts are shared in the same way, so the bold font is a copy too. With 5 fonts in
            // the template the copy is the sixth and fontId becomes 5.
            pugi::xml_node font = fonts.append_copy(nth(fonts, "font", xf.attribute("fontId").as_int()));
            if (!font.child("b"))
                font.prepend_child("b");
            const int fontCount = countChildren(fonts, "font");
            fonts.attribute("count").set_value(fontCount);
            xf.attribute("fontId").set_value(fontCount - 1);
            // The apply flag tells the spreadsheet program to take this property from the cell's
            // own style rather than from the named style behind it.
            if (!xf.attribute("applyFont"))
                xf.append_attribute("applyFont");
            xf.attribute("applyFont").set_value(1);
        } else {
            // The temporary UTF-8 bytes live until the end of this statement, long enough for the
            // call to copy them into the tree.
            xf.attribute("numFmtId").set_value(numberFormatId(variant.toUtf8().constData()));
            if (!xf.attribute("applyNumberFormat"))
                xf.append_attribute("applyNumberFormat");
            xf.attribute("applyNumberFormat").set_value(1);
        }
        const int count = countChildren(xfs, "xf");
        if (!xfs.attribute("count"))
            xfs.append_attribute("count");
        xfs.attribute("count").set_value(count);
        // The new style is the last xf: with 12 of them before, the count is now 13 and the index
        // 12.
        derivedStyles[key] = count - 1;
        return count - 1;
    }

    // The variant is derived from the style the cell has now, so variants add up. A cell of style
    // 3 made bold may get style 12, and a date set on it then derives style 13 from 12, which is
    // still bold.
    void restyle(int sheet, int row, int column, const QString &variant)
    {
        pugi::xml_node cell = cellNode(sheetData(sheet), row, column);
        const int style = cell.attribute("s").as_int(0);
        if (!cell.attribute("s"))
            cell.append_attribute("s");
        cell.attribute("s").set_value(derivedStyle(style, variant));
    }
};

TemplateWorkbook::TemplateWorkbook() : d(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as the destructor of the unique_ptr requires.
TemplateWorkbook::~TemplateWorkbook() = default;

bool TemplateWorkbook::open(const QString &path)
{
    // Nothing of a workbook opened before is kept, even when this open fails.
    d = std::make_unique<Impl>();
    error_.clear();
    const QString damaged = QStringLiteral("Datoteka s predloškom obrasca (%1) nije ispravna radna knjiga .xlsx!")
                                .arg(QFileInfo(path).fileName());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Nije moguće otvoriti datoteku s predloškom obrasca (%1)!\n%2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    // The zip source reads directly from these bytes without copying them, so they must outlive
    // the archive closed below.
    const QByteArray bytes = file.readAll();
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zerror);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerror) : nullptr;
    if (!archive) {
        // The archive takes over the source only when opening succeeds; after a failure it still
        // has to be freed here.
        if (source)
            zip_source_free(source);
        zip_error_fini(&zerror);
        error_ = damaged;
        return false;
    }
    zip_error_fini(&zerror);
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) {
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(st.name);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t *entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!entry) {
            ok = false;
            break;
        }
        // An entry of no length, such as a folder, counts as read without a call. Any other must
        // deliver its full size, since the buffer is uninitialised and a short read would leave
        // rubbish at its end.
        const zip_int64_t read = st.size ? zip_fread(entry, data.data(), st.size) : 0;
        zip_fclose(entry);
        if (read != zip_int64_t(st.size)) {
            ok = false;
            break;
        }
        d->order << name;
        d->entries.insert(name, data);
    }
    zip_close(archive);
    if (!ok || !d->entries.contains(QStringLiteral("xl/workbook.xml"))) {
        error_ = damaged;
        return false;
    }

    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    pugi::xml_document rels;
    const QByteArray relBytes = d->entries.value(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (rels.load_buffer(relBytes.constData(), size_t(relBytes.size())).status != pugi::status_ok) {
        error_ = damaged;
        return false;
    }
    // The workbook names its sheets by relationship id; this map leads from the id to the entry
    // name of the part.
    QMap<QString, QString> targets;
    for (pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
        const QString target = resolvePart(workbookPart, qs(r.attribute("Target").value()));
        targets.insert(qs(r.attribute("Id").value()), target);
        const QString type = qs(r.attribute("Type").value());
        // Just the end of the type is compared, because the URI in front of it differs between the
        // transitional and the strict form of the format.
        if (type.endsWith(QLatin1String("/styles")))
            d->stylesPart = target;
        else if (type.endsWith(QLatin1String("/sharedStrings")))
            d->sharedStringsPart = target;
    }
    XmlPart &workbook = d->part(workbookPart);
    if (!workbook.whole) {
        error_ = damaged;
        return false;
    }
    for (pugi::xml_node s : workbook.doc.child("workbook").child("sheets").children("sheet")) {
        // pugixml does not resolve namespaces, so the attribute is found by its literal prefixed
        // name.
        const QString target = targets.value(qs(s.attribute("r:id").value()));
        if (target.isEmpty() || !d->entries.contains(target)) {
            error_ = damaged;
            return false;
        }
        d->sheetParts << target;
        // Parsing every sheet here is what lets the const getters find it in parts later. A chart
        // sheet has no worksheet element and is refused by the check below.
        const XmlPart &sheet = d->part(target);
        if (!sheet.whole || !sheet.doc.child("worksheet").child("sheetData")) {
            error_ = damaged;
            return false;
        }
    }
    // isBold() and numberFormat() use the styles part without checking that it is there, and
    // depend on this test having passed.
    if (d->stylesPart.isEmpty() || !d->part(d->stylesPart).whole
        || !d->part(d->stylesPart).doc.child("styleSheet").child("cellXfs")) {
        error_ = damaged;
        return false;
    }
    if (!d->sharedStringsPart.isEmpty()) {
        if (!d->part(d->sharedStringsPart).whole) {
            error_ = damaged;
            return false;
        }
        // Cells refer to shared strings by position, so an empty si must add an entry too, or the
        // later ones would shift.
        for (pugi::xml_node si : d->part(d->sharedStringsPart).doc.child("sst").children("si")) {
            QString text;
            // Formatted text is split into runs with a t element each; joined they give the plain
            // text of the cell.
            for (pugi::xpath_node t : si.select_nodes(".//t"))
                text += qs(t.node().child_value());
            d->sharedStrings << text;
        }
    }
    return true;
}

int TemplateWorkbook::sheetCount() const { return int(d->sheetParts.size()); }

void TemplateWorkbook::setText(int sheet, int row, int column, const QString &value)
{
    pugi::xml_node cell = Impl::cellNode(d->sheetData(sheet), row, column);
    Impl::clearValue(cell);
    // The text is stored in the cell itself, so the shared string table needs no change. Being
    // typed as a string, text that looks like a number or starts with = stays text.
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child("is").append_child("t");
    // Without this attribute blanks at the start and end of the text may be dropped when the file
    // is read.
    t.append_attribute("xml:space") = "preserve";
    t.text().set(xmlText(value).c_str());
}

void TemplateWorkbook::setNumber(int sheet, int row, int column, double value)
{
    pugi::xml_node cell = Impl::cellNode(d->sheetData(sheet), row, column);
    Impl::clearValue(cell);
    // QString::number writes a decimal point whatever the locale, as the file format needs.
    // Fifteen digits is the precision spreadsheets keep, and it turns 0.1 + 0.2 into 0.3.
    cell.append_child("v").text().set(QString::number(value, 'g', 15).toStdString().c_str());
}

void TemplateWorkbook::setDateTime(int sheet, int row, int column, const QDateTime &value, bool withTime)
{
    const double serial = serialOf(value);
    // For a date alone the fraction is cut off, 36526.75 to 36526, so the cell equals the plain
    // date in comparisons and no hidden time remains.
    setNumber(sheet, row, column, withTime ? serial : std::floor(serial));
    d->restyle(sheet, row, column, qs(withTime ? kDateTimeFormat : kDateFormat));
}

void TemplateWorkbook::setFormula(int sheet, int row, int column, const QString &formula)
{
    pugi::xml_node cell = Impl::cellNode(d->sheetData(sheet), row, column);
    Impl::clearValue(cell);
    // The file stores formulas without the equals sign: =SUM(A1:A3) is written as SUM(A1:A3), and
    // formula() puts the sign back.
    const QString text = formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
    cell.append_child("f").text().set(xmlText(text).c_str());
    // The cell now has a formula but no stored result, so text() returns nothing for it. The flag
    // set on the workbook below makes the spreadsheet program calculate everything when it opens
    // the file.
    XmlPart &workbook = d->part(QStringLiteral("xl/workbook.xml"));
    workbook.changed = true;
    pugi::xml_node root = workbook.doc.child("workbook");
    pugi::xml_node calc = root.child("calcPr");
    if (!calc) {
        // calcPr follows the sheets and defined names.
        pugi::xml_node after = root.child("definedNames") ? root.child("definedNames") : root.child("sheets");
        calc = root.insert_child_after("calcPr", after);
    }
    if (!calc.attribute("fullCalcOnLoad"))
        calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad").set_value(1);
}

void TemplateWorkbook::setBold(int sheet, int row, int column)
{
    d->restyle(sheet, row, column, QStringLiteral("bold"));
}

// The corners may come in any order. Existing cells lose their contents but keep their style,
// missing cells are not created, and merged ranges stay merged.
void TemplateWorkbook::clearValues(int sheet, int row1, int column1, int row2, int column2)
{
    pugi::xml_node data = d->sheetData(sheet);
    const int top = std::min(row1, row2), bottom = std::max(row1, row2);
    const int left = std::min(column1, column2), right = std::max(column1, column2);
    for (pugi::xml_node r : data.children("row")) {
        const int n = r.attribute("r").as_int();
        if (n < top || n > bottom)
            continue;
        for (pugi::xml_node c : r.children("c")) {
            const int column = Impl::columnOf(c);
            if (column >= left && column <= right)
                Impl::clearValue(c);
        }
    }
}

// Copies contents, styles, row heights and merged ranges to the place whose top left cell is
// (toRow, toColumn). Row1 and column1 must be the smaller corner. Cells are copied one by one from
// top left, so the target must not cover source cells still to be read. Formulas are copied as
// text, with their references unchanged.
void TemplateWorkbook::copyRange(int sheet, int row1, int column1, int row2, int column2, int toRow, int toColumn)
{
    pugi::xml_node data = d->sheetData(sheet);
    for (int r = row1; r <= row2; ++r) {
        const int target = toRow + (r - row1);
        pugi::xml_node sourceRow = Impl::findRow(data, r);
        pugi::xml_node targetRow = Impl::rowNode(data, target);
        // The height belongs to the whole row, so it also affects target cells outside the copied
        // columns. A source row without a height clears the one the target had.
        for (const char *attribute : {"ht", "customHeight"}) {
            targetRow.remove_attribute(attribute);
            if (sourceRow && sourceRow.attribute(attribute))
                targetRow.append_attribute(attribute) = sourceRow.attribute(attribute).value();
        }
        for (int c = column1; c <= column2; ++c) {
            const int targetColumn = toColumn + (c - column1);
            pugi::xml_node existing = Impl::findCell(targetRow, targetColumn);
            pugi::xml_node source = sourceRow ? Impl::findCell(sourceRow, c) : pugi::xml_node();
            // A gap in the source is copied as a gap: the target cell goes away together with its
            // style.
            if (!source) {
                if (existing)
                    targetRow.remove_child(existing);
                continue;
            }
            pugi::xml_node cell = Impl::cellNode(data, target, targetColumn);
            Impl::clearValue(cell);
            // The next attribute is fetched first because removal invalidates the current one. The
            // r attribute stays, as it is the target's own address.
            for (pugi::xml_attribute a = cell.first_attribute(); a;) {
                pugi::xml_attribute next = a.next_attribute();
                if (std::string(a.name()) != "r")
                    cell.remove_attribute(a);
                a = next;
            }
            for (pugi::xml_attribute a : source.attributes())
                if (std::string(a.name()) != "r")
                    cell.append_attribute(a.name()) = a.value();
            for (pugi::xml_node child : source.children())
                cell.append_copy(child);
        }
    }
    pugi::xml_node worksheet = data.parent();
    pugi::xml_node merges = worksheet.child("mergeCells");
    if (!merges)
        return;
    // Collected first and appended after the loop, so the list is not extended while it is being
    // walked.
    QStringList added;
    for (pugi::xml_node m : merges.children("mergeCell")) {
        const QStringList corners = qs(m.attribute("ref").value()).split(QLatin1Char(':'));
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (corners.size() != 2 || !parseCellName(corners[0], r1, c1) || !parseCellName(corners[1], r2, c2))
            continue;
        // A merged range is copied only if it lies wholly inside the source range.
        if (r1 < row1 || r2 > row2 || c1 < column1 || c2 > column2)
            continue;
        // Copying from row 5 to row 10 in the same columns gives dr = 5 and dc = 0, so B5:D5
        // becomes B10:D10.
        const int dr = toRow - row1, dc = toColumn - column1;
        added << cellName(r1 + dr, c1 + dc) + QLatin1Char(':') + cellName(r2 + dr, c2 + dc);
    }
    for (const QString &ref : added) {
        // Copying to the same place again must not list a range twice.
        if (isMerged(sheet, ref))
            continue;
        merges.append_child("mergeCell").append_attribute("ref") = ref.toStdString().c_str();
    }
    merges.remove_attribute("count");
    merges.prepend_attribute("count") = Impl::countChildren(merges, "mergeCell");
}

// With no stored height the spreadsheet program is free to size the row to its contents.
void TemplateWorkbook::fitRow(int sheet, int row)
{
    pugi::xml_node r = Impl::rowNode(d->sheetData(sheet), row);
    r.remove_attribute("ht");
    r.remove_attribute("customHeight");
}

// customHeight marks the height as set by hand, so that it holds instead of being fitted. Removing
// both attributes first avoids writing them twice.
void TemplateWorkbook::setRowHeight(int sheet, int row, double points)
{
    pugi::xml_node r = Impl::rowNode(d->sheetData(sheet), row);
    r.remove_attribute("ht");
    r.remove_attribute("customHeight");
    r.append_attribute("ht") = points;
    r.append_attribute("customHeight") = 1;
}

// Gives the width in characters, as the file stores it, or 0 for an unknown sheet. Any cell of a
// merged range gets the width of the whole range: a column of 10, a hidden one and one without an
// entry make 10 + 0 + 8.43 = 18.43.
double TemplateWorkbook::cellWidth(int sheet, int row, int column) const
{
    auto it = d->parts.find(d->sheetParts.value(sheet - 1));
    if (it == d->parts.end())
        return 0;
    const pugi::xml_node worksheet = it->second.doc.child("worksheet");
    int first = column, last = column;
    for (pugi::xml_node m : worksheet.child("mergeCells").children("mergeCell")) {
        const QStringList corners = qs(m.attribute("ref").value()).split(QLatin1Char(':'));
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        if (corners.size() == 2 && parseCellName(corners[0], r1, c1) && parseCellName(corners[1], r2, c2) && r1 <= row
            && row <= r2 && c1 <= column && column <= c2) {
            first = c1;
            last = c2;
            break;
        }
    }
    // Excel's default width of 8 characters and its padding.
    const double fallback = worksheet.child("sheetFormatPr").attribute("defaultColWidth").as_double(8.43);
    double width = 0;
    for (int c = first; c <= last; ++c) {
        double w = fallback;
        // One col element can cover a run of columns from min to max.
        for (pugi::xml_node col : worksheet.child("cols").children("col"))
            if (col.attribute("min").as_int() <= c && c <= col.attribute("max").as_int())
                w = col.attribute("hidden").as_bool() ? 0 : col.attribute("width").as_double(fallback);
        width += w;
    }
    return width;
}

// The largest row and the largest column are taken separately, so the result need not be an
// existing cell: A9 and D2 give row 9, column 4. Cells that hold only a style count, rows without
// cells do not.
CellPosition TemplateWorkbook::lastUsedCell(int sheet) const
{
    CellPosition last;
    for (pugi::xml_node r : d->constSheetData(sheet).children("row")) {
        for (pugi::xml_node c : r.children("c")) {
            last.row = std::max(last.row, r.attribute("r").as_int());
            last.column = std::max(last.column, Impl::columnOf(c));
        }
    }
    return last;
}

// Returns the stored value, not what the spreadsheet shows: a date comes back as its day number
// and a formula as its saved result, if it has one. A missing cell gives an empty text.
QString TemplateWorkbook::text(int sheet, int row, int column) const
{
    pugi::xml_node cell = d->constCell(sheet, row, column);
    const std::string type = cell.attribute("t").value();
    if (type == "inlineStr") {
        QString text;
        for (pugi::xpath_node t : cell.select_nodes(".//t"))
            text += qs(t.node().child_value());
        return text;
    }
    const QString value = qs(cell.child("v").child_value());
    if (type == "s")
        return d->sharedStrings.value(value.toInt());
    return value;
}

QString TemplateWorkbook::formula(int sheet, int row, int column) const
{
    pugi::xml_node f = d->constCell(sheet, row, column).child("f");
    return f ? QLatin1Char('=') + qs(f.child_value()) : QString();
}

// Follows the cell's s attribute to an xf in cellXfs and its fontId to a font. A cell that is
// missing or has no style is judged by style 0.
bool TemplateWorkbook::isBold(int sheet, int row, int column) const
{
    auto it = d->parts.find(d->stylesPart);
    const pugi::xml_node styles = it->second.doc.child("styleSheet");
    const int style = d->constCell(sheet, row, column).attribute("s").as_int(0);
    const pugi::xml_node xf = Impl::nth(styles.child("cellXfs"), "xf", style);
    const pugi::xml_node font = Impl::nth(styles.child("fonts"), "font", xf.attribute("fontId").as_int());
    return bool(font.child("b"));
}

// Built-in formats normally have no numFmt entry, so for them the id itself is returned as text,
// for example 14.
QString TemplateWorkbook::numberFormat(int sheet, int row, int column) const
{
    auto it = d->parts.find(d->stylesPart);
    const pugi::xml_node styles = it->second.doc.child("styleSheet");
    const int style = d->constCell(sheet, row, column).attribute("s").as_int(0);
    const int id = Impl::nth(styles.child("cellXfs"), "xf", style).attribute("numFmtId").as_int();
    for (pugi::xml_node f : styles.child("numFmts").children("numFmt"))
        if (f.attribute("numFmtId").as_int() == id)
            return qs(f.attribute("formatCode").value());
    return QString::number(id);
}

bool TemplateWorkbook::hasCustomHeight(int sheet, int row) const
{
    return Impl::findRow(d->constSheetData(sheet), row).attribute("customHeight").as_bool();
}

double TemplateWorkbook::rowHeight(int sheet, int row) const
{
    return Impl::findRow(d->constSheetData(sheet), row).attribute("ht").as_double();
}

// Compares the reference as text, so the range must be written as in the file, top left corner
// first, like A1:B2.
bool TemplateWorkbook::isMerged(int sheet, const QString &range) const
{
    auto it = d->parts.find(d->sheetParts.value(sheet - 1));
    if (it == d->parts.end())
        return false;
    for (pugi::xml_node m : it->second.doc.child("worksheet").child("mergeCells").children("mergeCell"))
        if (qs(m.attribute("ref").value()) == range)
            return true;
    return false;
}

bool TemplateWorkbook::recalculatesOnLoad() const
{
    auto it = d->parts.find(QStringLiteral("xl/workbook.xml"));
    return it != d->parts.end()
           && it->second.doc.child("workbook").child("calcPr").attribute("fullCalcOnLoad").as_bool();
}

// The archive is built in memory first and the file is written last, so a failure while packing
// leaves an existing file untouched. The trees and their flags remain, so the workbook can be
// edited and saved again.
bool TemplateWorkbook::saveAs(const QString &path)
{
    error_.clear();
    const QString failed =
        QStringLiteral("Nije moguće spremiti obrazac u datoteku %1!").arg(QDir::toNativeSeparators(path));
    // Row spans and the used area are hints that must match the cells; they are written afresh.
    for (int sheet = 1; sheet <= sheetCount(); ++sheet) {
        XmlPart &p = d->part(d->sheetParts[sheet - 1]);
        if (!p.changed)
            continue;
        pugi::xml_node worksheet = p.doc.child("worksheet");
        for (pugi::xml_node r : worksheet.child("sheetData").children("row"))
            r.remove_attribute("spans");
        const CellPosition last = lastUsedCell(sheet);
        pugi::xml_node dimension = worksheet.child("dimension");
        // With the last used row 9 and column 4 the area becomes A1:D9. A sheet without cells
        // keeps the area it had.
        if (dimension && last.row > 0) {
            dimension.remove_attribute("ref");
            dimension.append_attribute("ref") =
                (QStringLiteral("A1:") + cellName(last.row, last.column)).toStdString().c_str();
        }
    }

    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    zip_t *archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zerror) : nullptr;
    zip_error_fini(&zerror);
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        error_ = failed;
        return false;
    }
    // Closing or discarding the archive gives up its reference to the buffer. This second one
    // keeps the packed bytes readable afterwards and is given back by zip_source_free below.
    zip_source_keep(buffer);
    QVector<QByteArray> keep; // zip sources point into these until the archive is closed
    keep.reserve(d->order.size());
    bool ok = true;
    for (const QString &name : std::as_const(d->order)) {
        auto p = d->parts.find(name);
        if (p != d->parts.end() && p->second.changed) {
            struct Writer : pugi::xml_writer {
                QByteArray out;
                void write(const void *data, size_t size) override
                {
                    // pugixml delivers its output in pieces, so they are appended.
                    out.append(static_cast<const char *>(data), qsizetype(size));
                }
            } writer;
            // Raw format adds no indentation or line breaks to the markup.
            p->second.doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
            keep << writer.out;
        } else {
            keep << d->entries.value(name);
        }
        zip_source_t *entry = zip_source_buffer(archive, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        // Once added, the entry source belongs to the archive; when adding fails it has to be
        // freed here.
        if (!entry || zip_file_add(archive, name.toUtf8().constData(), entry, ZIP_FL_ENC_UTF_8) < 0) {
            if (entry)
                zip_source_free(entry);
            ok = false;
            break;
        }
    }
    // The entries are read and compressed during this close, which is why keep must still be
    // alive. After a failed add the close is skipped and the archive discarded.
    const bool closed = ok && zip_close(archive) == 0;
    if (!closed) {
        zip_discard(archive); // on a failed close the archive is still ours
        zip_source_free(buffer);
        error_ = failed;
        return false;
    }
    QByteArray bytes;
    if (zip_source_open(buffer) == 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(buffer, &st) == 0) {
            // The size reported after the close is that of the finished archive, and a shorter
            // read counts as failure.
            bytes.resize(qsizetype(st.size));
            if (zip_source_read(buffer, bytes.data(), st.size) != zip_int64_t(st.size))
                ok = false;
        } else {
            ok = false;
        }
        zip_source_close(buffer);
    } else {
        ok = false;
    }
    zip_source_free(buffer);
    if (!ok) {
        error_ = failed;
        return false;
    }
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a full disk or a
    // broken write does not damage the file already there.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        error_ = failed + QLatin1Char('\n') + out.errorString();
        return false;
    }
    return true;
}

} // namespace xlsx
