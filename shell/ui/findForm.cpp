/*
 * Runs the search over drivers, companies and vehicles. TFindForm is the bar: Search passes the
 * typed text to search::Find and hands the result to FindRezForma, which keeps the hits and drops
 * its list down under the bar. A double click or the popup menu there opens the window that
 * belongs to the current hit. The bar reaches the list through the global FindRezForma and checks
 * it for null before each use. Both windows move by the slide helpers, and hiding the bar closes
 * the list.
 */
#include "shell/ui/findForm.h"

#include "inspections/ui/inspekcija.h"
#include "platform/fb/fbError.h"
#include "platform/ui/prompts.h"
#include "platform/ui/windowShow.h"
#include "registers/ui/evidencijaVozac.h"
#include "shell/core/changeNotifier.h"
#include "shell/core/DBModule.h"
#include "shell/core/session.h"
#include "shell/ui/recordOpeners.h"
#include "shell/ui/windowOpening.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TFindForm *FindForm = nullptr;
TFindRezForma *FindRezForma = nullptr;

namespace {

// Moves a window from one place to another over ms milliseconds, then runs done.
void slide(QWidget *window, const char *property, const QVariant &from, const QVariant &to, int ms,
           std::function<void()> done = {})
{
    // The window is the animation's parent and also the context of the finished connection, so
    // destroying the window mid-slide removes both and done cannot run on a dead window.
    auto *animation = new QPropertyAnimation(window, property, window);
    animation->setDuration(ms);
    animation->setStartValue(from);
    animation->setEndValue(to);
    if (done)
        QObject::connect(animation, &QPropertyAnimation::finished, window, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Slides a window out to the left, hides it and puts it back where it stood.
void slideOutLeft(QWidget *window, int ms)
{
    // Both places are read before the slide moves the window. A window 420 wide at x = 200 travels
    // to x = -220, is closed there, and then gets its old geometry back for the next showing.
    const QPoint from = window->pos();
    const QRect home = window->geometry();
    slide(window, "pos", from, from - QPoint(window->width(), 0), ms, [window, home] {
        window->close();
        window->setGeometry(home);
    });
}

constexpr int HitRole = Qt::UserRole;

// A hit: its kind's mark, the title in bold and the subtitle right-aligned below it. The selected row's
// lines lie above and below the texts, whose boxes are as tall as their fonts: the marks of capitals
// (Č, Š, Ž) show whole.
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Two font heights plus 6 pixels above and below, but at least 36: fonts of 18 and 13 give
        // 43, while 14 and 9 give 35 and so 36.
        const int height =
            kLine + QFontMetrics(titleFont(option)).height() + QFontMetrics(subtitleFont(option)).height() + kLine;
        return {300, qMax(36, height)};
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        // The view uses one painter for all its rows, so the pen, brush and font set here are put
        // back at the end.
        p->save();
        p->fillRect(r, Qt::black);
        const QColor text = selected ? QColor(Qt::yellow) : QColor(Qt::white);
        // ShowResult stores the mark under UserRole + 2 and the subtitle under UserRole + 1; the
        // numbers must match in both places.
        const QString mark = index.data(Qt::UserRole + 2).toString();
        if (!mark.isEmpty()) {
            // The circle is centred in the row's height: in a row of 44 it starts (44 - 26) / 2 =
            // 9 pixels below the top.
            const QRect circle(r.left() + 4, r.top() + (r.height() - 26) / 2, 26, 26);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(0x40, 0x70, 0xb0));
            p->drawEllipse(circle);
            p->setPen(Qt::white);
            p->drawText(circle, Qt::AlignCenter, mark);
        }
        if (selected) {
            // Each line is 3 pixels thick with 1 black pixel outside it, so both fit into the 6
            // pixels of kLine and miss the texts.
            p->fillRect(QRect(r.left(), r.top() + 1, r.width(), 3), Qt::yellow);
            p->fillRect(QRect(r.left(), r.bottom() - 3, r.width(), 3), Qt::yellow);
        }
        const QFont title = titleFont(option), subtitle = subtitleFont(option);
        const int titleHeight = QFontMetrics(title).height(), subtitleHeight = QFontMetrics(subtitle).height();
        // Height beyond the size hint is shared above and below the texts: a row of 49 with a hint
        // of 43 moves them down by 3. In a row shorter than the hint qMax keeps them from moving
        // up into the line.
        const int top = r.top() + kLine + qMax(0, (r.height() - sizeHint(option, index).height()) / 2);
        p->setFont(title);
        p->setPen(text);
        // The texts start at 40, clear of the circle that ends at 30, and stop 5 pixels before the
        // right edge.
        p->drawText(QRect(r.left() + 40, top, r.width() - 45, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
        p->setFont(subtitle);
        p->drawText(QRect(r.left() + 40, top + titleHeight, r.width() - 45, subtitleHeight),
                    Qt::AlignRight | Qt::AlignVCenter, index.data(Qt::UserRole + 1).toString());
        p->restore();
    }

private:
    static constexpr int kLine = 6; // the selection's line and space for marks drawn above the font's ascent
    static QFont titleFont(const QStyleOptionViewItem &option)
    {
        QFont bold = option.font;
        bold.setBold(true);
        bold.setPointSize(11);
        return bold;
    }
    static QFont subtitleFont(const QStyleOptionViewItem &option)
    {
        QFont small = option.font;
        small.setPointSize(8);
        return small;
    }
};

QString kindMark(const search::Hit &hit)
{
    switch (hit.source) {
    case search::Source::Driver:
        return QStringLiteral("V");
    case search::Source::Company:
        return QStringLiteral("T");
    case search::Source::Vehicle:
        // Vehicles of kind 0 and 3 have a mark; for another kind the text is empty and paint()
        // draws no circle.
        return hit.kind == 0 ? QStringLiteral("K") : hit.kind == 3 ? QStringLiteral("B") : QString();
    }
    return {};
}

} // namespace

TFindRezForma::TFindRezForma(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FindRezForma"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // setItemDelegate does not take ownership, so the list is made the delegate's parent to free
    // it.
    ListBox1->setItemDelegate(new HitDelegate(ListBox1));
    ListBox1->setStyleSheet(QStringLiteral("QListWidget { background: black; color: white; }"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListBox1);
    layout->addWidget(Label1);

    PopupMenu1 = new QMenu(this);
    // The caption depends on the hit, so it stays empty until the menu is about to open.
    Vezano = PopupMenu1->addAction(QString());
    Podaci1 = PopupMenu1->addAction(QStringLiteral("Podaci"));
    PopupMenu1->setDefaultAction(Vezano);
    connect(Vezano, &QAction::triggered, this, [this] { VezanoClick(); });
    connect(Podaci1, &QAction::triggered, this, [this] { Podaci1Click(); });
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // With no current row there is nothing to act on, and no menu opens.
        const search::Hit *hit = selectedHit();
        if (!hit)
            return;
        Vezano->setText(search::RelatedCaption(hit->source));
        PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(pos));
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { VezanoClick(); });
}

void TFindRezForma::ShowResult(const search::Result &result, const QRect &bar)
{
    // The hits and the list's items are filled in the same order and together, because selectedHit
    // uses the row number as the index into m_hits. Sorting or filtering only one of them would
    // open the wrong record.
    m_hits = result.hits;
    ListBox1->clear();
    for (const search::Hit &hit : m_hits) {
        auto *item = new QListWidgetItem(hit.title, ListBox1);
        item->setData(Qt::UserRole + 1, search::ShownSubtitle(hit));
        item->setData(Qt::UserRole + 2, kindMark(hit));
    }
    Label1->setText(result.summary());
    if (m_hits.isEmpty()) {
        close();
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The list may reach from the bar's lower edge to the end of the primary screen's usable area;
    // without a screen the room of ten rows is assumed. At 42 pixels a row, 5 hits and a summary
    // 20 high ask for 230. Longer lists are cut to the room and scroll, and the height does not
    // fall below 60.
    const int room = screen ? screen->availableGeometry().bottom() - bar.bottom() : 42 * 10;
    setGeometry(bar.left(), bar.bottom() + 1, bar.width(),
                qMax(60, qMin(42 * static_cast<int>(m_hits.size()) + Label1->sizeHint().height(), room)));
    ListBox1->setCurrentRow(0);
    const QRect full = geometry();
    // Asked before show(), which would make the answer true. Only a list that was hidden unrolls,
    // from 1 pixel to its full height; a repeated search just resizes it.
    const bool wasVisible = isVisible();
    show();
    if (!wasVisible)
        slide(this, "geometry", QRect(full.topLeft(), QSize(full.width(), 1)), full, 300);
}

const search::Hit *TFindRezForma::selectedHit() const
{
    // The row is -1 when nothing is current, and the result is then null. The pointer points into
    // m_hits, so it holds only until the next ShowResult.
    const int row = ListBox1->currentRow();
    return row >= 0 && row < m_hits.size() ? &m_hits.at(row) : nullptr;
}

void TFindRezForma::VezanoClick()
{
    const search::Hit *hit = selectedHit();
    // A hit with a negative id has no related window to open.
    if (!hit || hit->id < 0)
        return;
    switch (hit->source) {
    case search::Source::Driver:
        if (VozacEvidencija)
            VozacEvidencija->ShowDriver(hit->id);
        break;
    case search::Source::Company: {
        // The session value -1000 is not passed on as an inspector's id; OpenNew gets -1 instead.
        const int inspector = CurrentSession.LogonUserId != -1000 ? CurrentSession.LogonUserId : -1;
        TInspekcijaForm::OpenNew(this, hit->id, inspector);
        break;
    }
    case search::Source::Vehicle:
        ShowVehicleStatistics(hit->id, hit->id);
        break;
    }
}

void TFindRezForma::Podaci1Click()
{
    const search::Hit *hit = selectedHit();
    if (!hit)
        return;
    switch (hit->source) {
    case search::Source::Driver:
        EditDriver(hit->id);
        break;
    case search::Source::Company:
        EditCompany(hit->id);
        break;
    case search::Source::Vehicle:
        EditVehicle(hit->id);
        break;
    }
}

TFindForm::TFindForm(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(QStringLiteral("Pronađi"));
    Trazi = new QLineEdit(this);
    Trazi->setObjectName(QStringLiteral("Trazi"));
    AdvMetroButton1 = new QPushButton(QStringLiteral("Traži"), this);
    AdvMetroButton1->setObjectName(QStringLiteral("AdvMetroButton1"));
    AdvMetroButton1->setToolTip(QStringLiteral("Pretraži evidenciju"));
    // In a dialog Enter also presses an auto-default button. With this left on, Enter in the text
    // box would search through returnPressed and press a button as well.
    AdvMetroButton1->setAutoDefault(false);
    AdvMetroButton2 = new QPushButton(QStringLiteral("Zatvori"), this);
    AdvMetroButton2->setObjectName(QStringLiteral("AdvMetroButton2"));
    AdvMetroButton2->setToolTip(QStringLiteral("Prekini pretragu"));
    AdvMetroButton2->setAutoDefault(false);
    NotFound = new QLabel(QStringLiteral("Nije pronađeno"), this);
    NotFound->setObjectName(QStringLiteral("NotFound"));
    NotFound->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    NotFound->hide();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Trazi, 1);
    layout->addWidget(NotFound);
    layout->addWidget(AdvMetroButton1);
    layout->addWidget(AdvMetroButton2);
    resize(420, sizeHint().height());
    connect(AdvMetroButton1, &QPushButton::clicked, this, [this] { Search(); });
    connect(Trazi, &QLineEdit::returnPressed, this, [this] { Search(); });
    // The notice goes as soon as the user types; textEdited does not fire for text set by code.
    connect(Trazi, &QLineEdit::textEdited, NotFound, &QWidget::hide);
    connect(AdvMetroButton2, &QPushButton::clicked, this, [this] { AdvMetroButton2Click(); });
    // Shown hits follow edits of the drivers and vehicles they show.
    const auto searchAgain = [this] {
        // A closed list is not reopened by a change made elsewhere in the program.
        if (FindRezForma && FindRezForma->isVisible() && !Trazi->text().isEmpty())
            Search();
    };
    connect(&changes(), &ChangeNotifier::driversChanged, this, searchAgain);
    connect(&changes(), &ChangeNotifier::vehiclesChanged, this, searchAgain);
}

void TFindForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui::restoredFromMinimized(event))
        return;
    // After a slide out the place is taken from m_home. This must come before pos() is read below,
    // or the bar would slide in towards the place off to the left.
    if (m_slidOut) {
        move(m_home);
        m_slidOut = false;
    }
    const QPoint home = pos();
    // The bar starts one width to the left of its place, and the text box gets the focus only when
    // the bar has arrived.
    slide(this, "pos", home - QPoint(width(), 0), home, 300, [this] { Trazi->setFocus(); });
}

void TFindForm::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // The hits belong to the bar: closed by its X or by Esc, it takes them along. Minimised, it leaves them.
    if (!event->spontaneous() && FindRezForma && FindRezForma->isVisible())
        FindRezForma->close();
}

void TFindForm::Search()
{
    if (!DataModule1)
        return;
    // The result is filled before anything on screen changes, so a failed search leaves the
    // earlier hits and the notice as they were.
    search::Result result;
    try {
        result = search::Find(*DataModule1, Trazi->text());
    } catch (const fb::Error &e) {
        ui::showError(e.message());
        return;
    }
    // A search without hits says so; the list of the last hits closes.
    NotFound->setVisible(result.hits.isEmpty());
    // The frame's geometry is passed, title bar and borders included, so that the list starts
    // below the whole window and matches its width.
    if (FindRezForma)
        FindRezForma->ShowResult(result, frameGeometry());
    // Showing the list may take the focus; it goes back to the text with the cursor at the end, so
    // the user can go on typing.
    Trazi->setFocus();
    Trazi->setCursorPosition(static_cast<int>(Trazi->text().size()));
}

void TFindForm::AdvMetroButton2Click()
{
    // The list leaves in 100 ms and the bar in 300, so the list is out of the way before the bar
    // hides.
    if (FindRezForma && FindRezForma->isVisible())
        slideOutLeft(FindRezForma, 100);
    // The place is noted before the slide starts moving the bar; showEvent puts the bar back
    // there.
    m_home = pos();
    m_slidOut = true;
    slideOutLeft(this, 300);
}
