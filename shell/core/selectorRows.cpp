/*
 * Decides from plain row text which rows a pick list keeps, which one is selected and what a row
 * shows. Both filters build a new FilterResult from the rows given and leave the source as it is;
 * the key carries the selection across, since positions shift when rows drop out. Fields are
 * numbered from 1.
 */
#include "shell/core/selectorRows.h"

#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

namespace selector {

// ApplyTextFilter with a keptKey of -1 therefore finds a row without an integer key, such as
// "Zanemari".
int RowKey(const QString &row, int keyField) { return text::parseIntegerDef(GetField(row, keyField), -1); }

bool RowIsActive(const QString &row, int flagField)
{
    const QString flag = GetField(row, flagField).trimmed();
    if (flag.isEmpty())
        return true;
    int value;
    return text::parseInteger(flag, value) && value != 0;
}

int LoadedSelection(const QStringList &entries, int defaultIndex, int keyField, int preselectId)
{
    int selected = (defaultIndex >= 0 && defaultIndex < entries.size()) ? defaultIndex : 0;
    if (preselectId > 0) {
        const QString id = QString::number(preselectId);
        for (int i = 1; i < entries.size(); ++i)
            if (GetField(entries[i], keyField) == id)
                selected = i;
    }
    // selected is 0 here even for an empty list, so emptiness is tested last.
    return entries.isEmpty() ? -1 : selected;
}

FilterResult ApplyActiveSwitch(const QStringList &source, int state, int flagField, int keyField, int keptKey)
{
    FilterResult result;
    for (const QString &row : source)
        if (state != 1 || row == kIgnoreRow || RowIsActive(row, flagField))
            result.items << row;
    // The key is compared as text, so a field "07" does not match key 7.
    const QString key = QString::number(keptKey);
    for (int i = 0; i < result.items.size(); ++i)
        if (GetField(result.items[i], keyField) == key)
            result.selected = i;
    if (result.selected < 0 && !result.items.isEmpty())
        result.selected = 0;
    return result;
}

FilterResult ApplyTextFilter(const QStringList &source, const QString &folded, int keyField, int keptKey)
{
    FilterResult result;
    // The whole row is searched, undrawn fields included: "12" keeps "Ana||512". "Zanemari" has no
    // exemption and drops out unless it contains the text.
    for (const QString &row : source)
        if (folded.isEmpty() || UpperCaseHr(row).contains(folded))
            result.items << row;
    for (int i = 0; i < result.items.size(); ++i) {
        if (RowKey(result.items[i], keyField) == keptKey) {
            result.selected = i;
            break;
        }
    }
    if (result.selected < 0 && !result.items.isEmpty())
        result.selected = 0;
    return result;
}

RowLook LookOfRow(const QString &row, int style, int activeField)
{
    RowLook look;
    switch (style) {
    case 0:
        look.left = GetField(row, 3);
        break;
    // Field 3 is a day number; a fractional one takes the second reading, and text that is no
    // number counts as 0.
    case 1: {
        look.left = GetField(row, 2);
        int day;
        if (text::parseInteger(GetField(row, 3).trimmed(), day))
            look.right = text::formatShortDate(double(day));
        else
            look.right = text::formatShortDate(text::parseFloatDef(GetField(row, 3).trimmed(), 0));
        break;
    }
    case 2:
        look.left = GetField(row, 1);
        look.right = GetField(row, 3);
        look.grey = activeField != -1 && row != kIgnoreRow && !RowIsActive(row, activeField);
        break;
    // Only a readable 0 greys the row here; an unreadable flag leaves it normal, whereas style 2
    // greys it through RowIsActive.
    case 3: {
        look.left = GetField(row, 1) + QLatin1Char(' ') + GetField(row, 2);
        look.right = GetField(row, 4);
        int flag;
        look.grey = text::parseInteger(GetField(row, 6).trimmed(), flag) && flag == 0;
        break;
    }
    default:
        look.drawn = false;
    }
    return look;
}

} // namespace selector
