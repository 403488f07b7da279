/*
 * Lists places in the table of the base class and narrows it by a typed filter. The filter text
 * reaches ApplyFilter when editing ends or Escape is pressed, and rows that do not match are
 * hidden, not removed. AppliedFilter keeps the last text, so the same one is not run twice.
 */
#include "shell/ui/gradovi.h"

#include "platform/ui/windowShow.h"
#include "shell/core/referenceData.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

TgradoviForm *gradoviForm = nullptr;

// PlaceList rows: NAZIV||ID||GCOUNTRY||CCODE||CCID||GLATLONG||GLAT||GLONG||GPOST||AKT||DEL.
TgradoviForm::TgradoviForm(QWidget *parent)
    : ReferenceListWindow(1, QStringLiteral("Dodaj novo"),
                          {{QStringLiteral("Naziv"), 1, true},
                           {QStringLiteral("Pošta"), 9, true},
                           {QStringLiteral("Država"), 3, true},
                           {QStringLiteral("Akt."), 10, false},
                           {QStringLiteral("ID"), 2, false},
                           {QStringLiteral("DEL"), 11, false}},
                          2, 10, 11, parent)
{
    setObjectName(QStringLiteral("gradoviForm"));
    setWindowTitle(QStringLiteral("Popis gradova i mjesta"));
    Filter = new QLineEdit(this);
    Filter->setObjectName(QStringLiteral("Filter"));
    Filter->setToolTip(QStringLiteral("Unesite traženi dio naziva, poštu ili državu za filtriranje..."));
    Filter->setPlaceholderText(Filter->toolTip());
    m_layout->insertWidget(0, Filter);
    Filter->installEventFilter(this);
    connect(Filter, &QLineEdit::editingFinished, this, [this] { ApplyFilter(); });
}

namespace {
// Zero-based place of "Država" in the constructor's column list, not its field number 3; it must
// follow any reordering there.
constexpr int kCountryColumn = 2;
}

QString TgradoviForm::shownText(const QString &row, int column) const
{
    return column == kCountryColumn ? reference::PlaceCountryName(row) : ReferenceListWindow::shownText(row, column);
}

void TgradoviForm::showEvent(QShowEvent *event)
{
    if (ui::restoredFromMinimized(event))
        return ReferenceListWindow::showEvent(event);
    // AppliedFilter is emptied with the line, or the same word typed after reopening would be
    // skipped as already applied.
    Filter->clear();
    AppliedFilter.clear();
    ReferenceListWindow::showEvent(event);
}

void TgradoviForm::ApplyFilter()
{
    const QString text = Filter->text().trimmed();
    // Empty text passes even when repeated, so clearing the line unhides every row.
    if (!text.isEmpty() && text == AppliedFilter)
        return;
    for (int r = 0; r < NG->rowCount(); ++r)
        NG->setRowHidden(r, !text.isEmpty() && !reference::PlaceMatchesFilter(rowText(r), text));
    AppliedFilter = text;
}

bool TgradoviForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Filter && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // clear() does not emit editingFinished, so the rows are refreshed by a direct call.
        Filter->clear();
        ApplyFilter();
        return true;
    }
    return ReferenceListWindow::eventFilter(watched, event);
}
