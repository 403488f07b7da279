/*
 * Reads recorded pages back for exports and tests: the items of one kind, the colour under a
 * point, and the texts arranged in rows. The lists hold pointers into the page's items, so they
 * are good only until those items change. textLines() builds on textRows(), which drops blank
 * texts before it forms rows.
 */
#include "platform/report/document.h"

#include "platform/report/units.h"

#include <algorithm>

namespace report {

double TextItem::points() const { return toPoints(sizeUnits); }

namespace {

// Keeps the drawing order, which fillAt() needs to let later fills win over earlier ones.
template <class T>
std::vector<const T *> itemsOf(const Page &page)
{
    std::vector<const T *> out;
    for (const Item &item : page.items)
        if (const T *t = std::get_if<T>(&item))
            out.push_back(t);
    return out;
}

} // namespace

std::vector<const TextItem *> Page::texts() const { return itemsOf<TextItem>(*this); }

std::vector<const LineItem *> Page::lines() const { return itemsOf<LineItem>(*this); }

std::vector<const RectItem *> Page::rects() const { return itemsOf<RectItem>(*this); }

std::vector<const TextItem *> Page::find(const QString &text) const
{
    std::vector<const TextItem *> out;
    for (const TextItem *t : texts())
        if (t->text == text)
            out.push_back(t);
    return out;
}

QColor Page::fillAt(const QPointF &point) const
{
    QColor fill;
    for (const RectItem *r : rects())
        if (r->fill.isValid() && r->rect.contains(point))
            fill = r->fill;
    return fill;
}

std::vector<TextRow> Page::textRows() const
{
    std::vector<const TextItem *> all;
    for (const TextItem *t : texts())
        if (!t->text.trimmed().isEmpty())
            all.push_back(t);
    std::stable_sort(all.begin(), all.end(),
                     [](const TextItem *a, const TextItem *b) { return a->baseline.y() < b->baseline.y(); });
    std::vector<TextRow> rows;
    for (const TextItem *t : all) {
        // Measured from the row's first baseline, not the previous text's, so a row cannot creep
        // downwards. For two fonts of 350 units the limit is 175: a text 150 lower joins the row,
        // one 200 lower starts a new one.
        if (rows.empty()
            || t->baseline.y() - rows.back().y > std::min(rows.back().items.front()->sizeUnits, t->sizeUnits) / 2)
            rows.push_back({t->baseline.y(), {}});
        rows.back().items.push_back(t);
    }
    for (TextRow &row : rows)
        std::stable_sort(row.items.begin(), row.items.end(),
                         [](const TextItem *a, const TextItem *b) { return a->baseline.x() < b->baseline.x(); });
    return rows;
}

QStringList Page::textLines() const
{
    QStringList lines;
    for (const TextRow &row : textRows()) {
        QStringList parts;
        for (const TextItem *t : row.items)
            parts << t->text.trimmed();
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

void Document::setOrientation(QPageLayout::Orientation orientation) { orientation_ = orientation; }

QSizeF Document::pageSize() const
{
    return orientation_ == QPageLayout::Portrait ? QSizeF(kA4Width, kA4Height) : QSizeF(kA4Height, kA4Width);
}

} // namespace report
