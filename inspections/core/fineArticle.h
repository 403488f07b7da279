#pragma once
// How a fine's article, paragraph and point read wherever they are shown or exported ("34, st.1 t.a)"). A fine
// definition without a paragraph stores STAVAK -1 (or nothing); such a paragraph is left out of every text, as is
// a blank point.
#include <QString>

namespace inspections {

// The paragraph as shown: empty where there is none.
QString FineParagraphText(const QString &storedParagraph);
// article + ", st." paragraph + " t." point, each part only where it is given.
QString FineArticleText(const QString &article, const QString &storedParagraph, const QString &point);

} // namespace inspections
