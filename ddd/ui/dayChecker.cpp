/*
 * Lets the user tick which days are to be taken, and hands the answer back in the rows it was
 * given. Choose loads the rows into the list, runs the dialog and copies the result out only when
 * it ends with 1. Each list item carries its whole row in Qt::UserRole, so the item handlers and
 * BitBtn1Click work from that row's state and the tick.
 */
#include "ddd/ui/dayChecker.h"

#include "platform/text/dayNumber.h"
#include "platform/text/formats.h"
#include "shell/core/commonFunctions.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TcheckerForma *checkerForma = nullptr;

namespace {

const QColor kNewDayColor(255, 251, 240);

} // namespace

TcheckerForma::TcheckerForma(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("checkerForma"));
    setWindowTitle(QStringLiteral("Kontrola unosa"));
    Opis = new QLabel(this);
    Opis->setObjectName(QStringLiteral("Opis"));
    Opis->setWordWrap(true);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setViewMode(QListView::ListMode);
    Lista->setFlow(QListView::TopToBottom);
    Lista->setWrapping(true); // columns, filled top to bottom
    BitBtn1 = new QPushButton(QStringLiteral("Nastavi"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Otkaži"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Opis);
    layout->addWidget(Lista, 1);
    layout->addLayout(buttons);
    setFixedSize(520, 380);

    connect(Lista, &QListWidget::itemChanged, this, &TcheckerForma::ListaClickCheck);
    connect(Lista, &QListWidget::itemDoubleClicked, this, &TcheckerForma::ListaDblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TcheckerForma::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The shared pointer is cleared only by the instance it names; a temporary checker leaves it
// alone.
TcheckerForma::~TcheckerForma()
{
    if (checkerForma == this)
        checkerForma = nullptr;
}

void TcheckerForma::FillList()
{
    // Building items changes their data and ticks, which would otherwise run ListaClickCheck for
    // half-built items.
    const QSignalBlocker quiet(Lista);
    Lista->clear();
    // Four columns of days across the list, filled top to bottom.
    // The viewport is sized only once shown, the list itself as soon as the layout is.
    layout()->activate();
    // A content width of 480 gives cells 120 wide; below 360 the floor of 90 applies, so dates
    // stay readable.
    Lista->setGridSize(QSize(std::max(90, Lista->contentsRect().width() / 4), Lista->fontMetrics().height() + 6));
    for (const QString &row : Rows) {
        auto *item = new QListWidgetItem(text::formatShortDate(text::dateOfDay(GetField(row, 1).toInt())), Lista);
        item->setData(Qt::UserRole, row);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const QString state = GetField(row, 2);
        item->setCheckState(state == QLatin1String("0") ? Qt::Unchecked : Qt::Checked);
        if (state == QLatin1String("1"))
            item->setBackground(kNewDayColor);
    }
}

void TcheckerForma::ListaClickCheck(QListWidgetItem *item)
{
    if (item && GetField(item->data(Qt::UserRole).toString(), 2) == QLatin1String("1")
        && item->checkState() != Qt::Checked) {
        // The tick is put back with signals held, otherwise this handler would be entered again by
        // its own change.
        const QSignalBlocker quiet(Lista);
        item->setCheckState(Qt::Checked);
    }
}

void TcheckerForma::ListaDblClick(QListWidgetItem *item)
{
    if (!item || GetField(item->data(Qt::UserRole).toString(), 2) == QLatin1String("1"))
        return;
    const QSignalBlocker quiet(Lista);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TcheckerForma::BitBtn1Click()
{
    QStringList rows;
    for (int i = 0; i < Lista->count(); ++i) {
        // The tick alone decides between "0" and "2"; a "1" matches neither branch and passes
        // through. For example, a ticked "45000||0||17" becomes "45000||2||17", and unticked it
        // stays as it was.
        const QListWidgetItem *item = Lista->item(i);
        const QString row = item->data(Qt::UserRole).toString();
        QString state = GetField(row, 2);
        const bool ticked = item->checkState() == Qt::Checked;
        if (ticked && state == QLatin1String("0"))
            state = QStringLiteral("2");
        else if (!ticked && state == QLatin1String("2"))
            state = QStringLiteral("0");
        rows << GetField(row, 1) + QStringLiteral("||") + state + QStringLiteral("||") + GetField(row, 3);
    }
    Rows = rows;
    done(1);
}

bool TcheckerForma::Choose(const QString &description, QStringList &rows)
{
    Opis->setText(description);
    Rows = rows;
    FillList();
    // Cancelling leaves the caller's rows untouched, although the Rows member already holds the
    // copy.
    if (exec() != 1)
        return false;
    rows = Rows;
    return true;
}
