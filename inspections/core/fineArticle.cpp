/*
 * Builds a fine's article text, leaving out a missing paragraph or point: "34", "-1" and "a)" give
 * "34 t.a)".
 */
#include "inspections/core/fineArticle.h"

namespace inspections {

QString FineParagraphText(const QString &storedParagraph)
{
    // Text that is not a number, such as "1a", is kept as it is; just an empty text or a negative
    // number counts as missing.
    const QString paragraph = storedParagraph.trimmed();
    bool isNumber = false;
    const int number = paragraph.toInt(&isNumber);
    // No paragraph is stored as -1; a paragraph is numbered from 1.
    if (paragraph.isEmpty() || (isNumber && number < 0))
        return QString();
    return paragraph;
}

QString FineArticleText(const QString &article, const QString &storedParagraph, const QString &point)
{
    QString text = article;
    const QString paragraph = FineParagraphText(storedParagraph);
    if (!paragraph.isEmpty())
        text += QStringLiteral(", st.") + paragraph;
    if (!point.trimmed().isEmpty())
        text += QStringLiteral(" t.") + point;
    return text;
}

} // namespace inspections
