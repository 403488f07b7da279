/*
 * Shows a driver's working-time register in a dialog, holds the settings by which the hours are
 * counted and hands the rows to a print preview. Reload is the centre: it reads the driver box,
 * the two dates and, through Options, the settings page, then keeps LoadRegister's result in Rows.
 * The list model and the painter of column 0 refer to that same vector, so a change of Rows must
 * be followed by model_->reset(). Showing the window fills the boxes before it calls Reload;
 * double click and print then work from Rows as last loaded. Settings are stored on hiding and on
 * destruction.
 */
#include "reports/ui/evradnihsati2.h"

#include "analysis/ui/izborDatum.h"
#include "dayrecords/ui/dayView.h"
#include "dayrecords/ui/pAktivnosti.h"
#include "platform/fb/fbError.h"
#include "platform/report/document.h"
#include "platform/text/dayNumber.h"
#include "platform/ui/prompts.h"
#include "platform/ui/reportPreviewDialog.h"
#include "platform/ui/windowShow.h"
#include "reports/core/registerReport.h"
#include "shell/core/commonFunctions.h"
#include "shell/core/DBModule.h"
#include "shell/core/sessionLists.h"
#include "shell/ui/formPosition.h"
#include "shell/ui/opcije.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

// Null until other code assigns it; the form's constructor and destructor leave it alone.
TERSatiForma2 *ERSatiForma2 = nullptr;

// The register's rows as the tree's list: texts made from the rows when asked.
class RegisterRowsModel : public QAbstractTableModel {
public:
    // Keeps a reference to the form's vector, not a copy, so the form must change that vector in
    // place and call reset() afterwards.
    explicit RegisterRowsModel(const std::vector<reports::RegisterRow> &rows, QObject *parent)
        : QAbstractTableModel(parent), rows_(rows)
    {
    }
    // Called after Rows has already changed, so it announces a complete reset and no single rows.
    // The view then drops its selection and asks for the row count and the cells anew.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // A valid parent is itself a row, and rows have no children; giving the full count there would
    // make the tree nest the whole list under its own rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 5; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const captions[5] = {"Nadnevak", "Radno vrijeme", "Noćni rad", "Ukupno", "Bilješke"};
        if (orientation != Qt::Horizontal || section < 0 || section > 4)
            return {};
        // The captions are UTF-8 bytes: a letter such as the ć in "Noćni rad" lies outside Latin-1
        // and would come out wrong with a Latin-1 conversion.
        if (role == Qt::DisplayRole)
            return QString::fromUtf8(captions[section]);
        if (role == Qt::ToolTipRole && section == 3)
            return QStringLiteral("Ukupno radno vrijeme (dnevno radno vrijeme + noćni rad)");
        if (role == Qt::TextAlignmentRole && section >= 1 && section <= 3)
            return int(Qt::AlignCenter);
        return {};
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows changes before the view hears of it, so an index from the old list may lie past the
        // end; it gets an empty value.
        if (!index.isValid() || index.row() >= int(rows_.size()))
            return {};
        const reports::RegisterRow &row = rows_[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return reports::RegisterCellText(row, index.column());
        case Qt::ToolTipRole:
            return reports::RegisterRowHint(row);
        case Qt::TextAlignmentRole:
            return index.column() >= 1 && index.column() <= 3 ? int(Qt::AlignCenter)
                                                              : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // The empty variant for day rows leaves their text colour to the view's palette.
            return row.IsWeek ? QVariant(QColor(128, 128, 128)) : QVariant();
        case Qt::BackgroundRole:
            // The first and last columns have a tint of their own; the three time columns between
            // them return nothing and keep the view's background.
            if (index.column() == 0)
                return QApplication::palette().toolTipBase();
            if (index.column() == 4)
                return QColor(245, 244, 235);
            return {};
        default:
            return {};
        }
    }

private:
    const std::vector<reports::RegisterRow> &rows_;
};

namespace {

// Column 0: the date in bold and the weekday beside it.
class DayColumnDelegate : public QStyledItemDelegate {
public:
    DayColumnDelegate(const std::vector<reports::RegisterRow> &rows, QObject *parent)
        : QStyledItemDelegate(parent), rows_(rows)
    {
    }
    // Works in two passes: the style draws the cell without text, which brings the background and
    // selection, then the texts are drawn over it by hand. A style option carries one font and one
    // text colour, while this cell needs two of each.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.row() >= int(rows_.size()))
            return;
        const reports::RegisterRow &row = rows_[size_t(index.row())];
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // initStyleOption has filled in the date from DisplayRole; left there, it would be drawn a
        // second time under the bold one.
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, p, plain.widget);
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect.adjusted(4, 0, -2, 0);
        // The view uses the same painter for the following cells, so the pen and font changed here
        // have to be put back.
        p->save();
        // A week row has one text and no weekday, and it stays grey when selected too.
        if (row.IsWeek) {
            p->setPen(QColor(128, 128, 128));
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, reports::RegisterCellText(row, 0));
        } else {
            QFont bold = option.font;
            bold.setBold(true);
            p->setFont(bold);
            p->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
            const QString date = reports::RegisterCellText(row, 0);
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, date);
            // The weekday starts 6 pixels after the date, measured in the bold font it was drawn
            // with. With a cell at x 0 and a date 70 pixels wide, that is 4 + 70 + 6 = 80.
            const int x = QFontMetrics(bold).horizontalAdvance(date) + 6;
            p->setFont(option.font);
            p->setPen(selected ? QColor(Qt::yellow) : QColor(Qt::blue));
            p->drawText(r.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        reports::RegisterWeekdayName(row.Day));
        }
        p->restore();
    }

private:
    const std::vector<reports::RegisterRow> &rows_;
};

// The driver box: inactive drivers in grey.
class DriverItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the whole query row from UserRole, where LoadDrivers puts it. For "Name||12||OIB||0"
    // field 4 is "0", so the name turns grey; a null activity value does not match "0" and keeps
    // the normal colour, in line with the filter in LoadDrivers. A selected item keeps its
    // highlight colour.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString line = index.data(Qt::UserRole).toString();
        if (!(option.state & QStyle::State_Selected) && GetField(line, 4) == QLatin1String("0"))
            o.palette.setColor(QPalette::Text, QColor(128, 128, 128));
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
    }
};

// Expects a minute of the day, 0 to 1439. Whole hours and the remainder are each padded to two
// digits: 485 gives 8 and 5, so "08:05".
QString minuteText(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The minute of the day of a typed time; -1 when it makes none.
int typedMinute(const QString &text)
{
    try {
        // The parsed time is a fraction of a day: 22:00 is about 0.91667, and times 1440 that
        // makes 1320. Rounding is needed because the product can land just under the whole minute,
        // where a plain cast would lose one. The remainder turns 1440 into 0, so midnight at the
        // day's end becomes 00:00.
        return int(std::lround(ParseTimeText(text) * 1440)) % 1440;
    } catch (const ConvertError &) {
        return -1;
    }
}

} // namespace

// Builds the widgets, puts in the stored options and connects the signals last, so setting the
// options runs no handler; applyEnabling is therefore called by hand. No register is loaded here,
// that waits for showEvent.
TERSatiForma2::TERSatiForma2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ERSatiForma2"));
    setWindowTitle(QStringLiteral("Evidencija radnog vremena"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    Label1 = new QLabel(QStringLiteral("Djelatnik:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter turns the mouse events of this label into a
    // click and an underline.
    Label1->installEventFilter(this);
    DjPopis = new QComboBox(this);
    DjPopis->setObjectName(QStringLiteral("DjPopis"));
    DjPopis->setMaxVisibleItems(16);
    DjPopis->setItemDelegate(new DriverItemDelegate(DjPopis));
    DjPopis->setMinimumWidth(220);
    Dat1 = new QDateEdit(this);
    Dat2 = new QDateEdit(this);
    Dat1->setObjectName(QStringLiteral("Dat1"));
    Dat2->setObjectName(QStringLiteral("Dat2"));
    for (QDateEdit *d : {Dat1, Dat2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy."));
    }
    Tvrtka = new QComboBox(this);
    Tvrtka->setObjectName(QStringLiteral("Tvrtka"));
    Tvrtka->setItemDelegate(new DriverItemDelegate(Tvrtka));
    BitBtn3 = new QPushButton(QStringLiteral("Obnovi"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(DjPopis);
    top->addWidget(new QLabel(QStringLiteral("Pregled za datume od"), this));
    top->addWidget(Dat1);
    top->addWidget(new QLabel(QStringLiteral("do"), this));
    top->addWidget(Dat2);
    top->addWidget(new QLabel(QStringLiteral("Tvrtka:"), this));
    top->addWidget(Tvrtka);
    top->addWidget(BitBtn3);
    top->addStretch();

    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Evidencija radnih sati"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Postavke obračuna"));
    VT = new QTreeView(TabSheet1);
    VT->setObjectName(QStringLiteral("VT"));
    model_ = new RegisterRowsModel(Rows, this);
    VT->setModel(model_);
    VT->setRootIsDecorated(false);
    VT->setUniformRowHeights(true);
    VT->setAllColumnsShowFocus(true);
    VT->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view does not take ownership of a delegate, so VT is also given as its parent and
    // deletes it.
    VT->setItemDelegateForColumn(0, new DayColumnDelegate(Rows, VT));
    VT->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; }"));
    VT->setColumnWidth(0, 120);
    for (int c = 1; c <= 3; ++c)
        VT->setColumnWidth(c, 110);
    VT->setColumnWidth(4, 300);
    NumStavki = new QLabel(QStringLiteral("0"), TabSheet1);
    NumStavki->setObjectName(QStringLiteral("NumStavki"));
    PB = new QProgressBar(TabSheet1);
    PB->hide();
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Broj stavki u popisu:"), TabSheet1));
    countRow->addWidget(NumStavki);
    countRow->addStretch();
    countRow->addWidget(PB);
    auto *page1 = new QVBoxLayout(TabSheet1);
    page1->addWidget(VT, 1);
    page1->addLayout(countRow);

    const auto check = [this](const char *name, const QString &caption, QWidget *owner) {
        auto *box = new QCheckBox(caption, owner);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    auto *explanation = new QLabel(
        QStringLiteral("Podaci u bazi sadrže obračun noćnog rada prema postavkama koje su vrijedile za vrijeme unosa. "
                       "Alternativno, moguće je za ovu vrstu izvještaja koristiti dinamički obračun prema zadanim "
                       "uvjetima (npr. obračun noćnog rada 22-06, neovisno o tome koji su podaci korišteni prema "
                       "Pravilniku o evidenciji radnih aktivnosti) "),
        TabSheet2);
    explanation->setWordWrap(true);
    auto *GroupBox1 = new QGroupBox(QStringLiteral("Obračun - noćno radno vrijeme:"), TabSheet2);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *warning = new QLabel(QStringLiteral("Dinamičko obračunavanje usporava generiranje izvještaja!"), GroupBox1);
    warning->setStyleSheet(QStringLiteral("color: #800000;"));
    NocniOd = new QLineEdit(GroupBox1);
    NocniDo = new QLineEdit(GroupBox1);
    NocniOd->setObjectName(QStringLiteral("NocniOd"));
    NocniDo->setObjectName(QStringLiteral("NocniDo"));
    for (QLineEdit *e : {NocniOd, NocniDo})
        e->setMaximumWidth(70);
    SveUkljuci = check("SveUkljuci", QStringLiteral("U noćni uključi sve aktivnosti osim odmora "), GroupBox1);
    SpremnostNe = check("SpremnostNe", QStringLiteral("Ne uključuj spremnost u noćno radno vrijeme"), GroupBox1);
    OstaliNe = check("OstaliNe", QStringLiteral("Ne uključuj ostali rad u noćno radno vrijeme"), GroupBox1);
    auto *nightRow = new QHBoxLayout;
    nightRow->addWidget(new QLabel(QStringLiteral("Noćni rad od:"), GroupBox1));
    nightRow->addWidget(NocniOd);
    nightRow->addWidget(new QLabel(QStringLiteral("do:"), GroupBox1));
    nightRow->addWidget(NocniDo);
    nightRow->addStretch();
    auto *group1 = new QVBoxLayout(GroupBox1);
    group1->addWidget(warning);
    group1->addLayout(nightRow);
    group1->addWidget(SveUkljuci);
    group1->addWidget(SpremnostNe);
    group1->addWidget(OstaliNe);
    // Sits beside GroupBox1 and not inside it: checking it disables that whole group, and a box
    // within the group could then not be unchecked again.
    CheckBox1 = check("CheckBox1", QStringLiteral("Noćni rad - koristi podatke i obračun iz baze"), TabSheet2);
    auto *GroupBox2 = new QGroupBox(QStringLiteral("Obračun - radno vrijeme:"), TabSheet2);
    auto *standard = new QLabel(QStringLiteral("Standardni princip obračuna i ispunjavanja obrasca - uključuje vožnju, "
                                               "ostali rad i spremnost u radno vrijeme!"),
                                GroupBox2);
    standard->setWordWrap(true);
    AllSpremnostNe = check("AllSpremnostNe", QStringLiteral("Ne uključuj spremnost u radno vrijeme"), GroupBox2);
    AllOstaliNe = check("AllOstaliNe", QStringLiteral("Ne uključuj ostali rad u radno vrijeme"), GroupBox2);
    auto *group2 = new QVBoxLayout(GroupBox2);
    group2->addWidget(standard);
    group2->addWidget(AllSpremnostNe);
    group2->addWidget(AllOstaliNe);
    auto *page2 = new QVBoxLayout(TabSheet2);
    page2->addWidget(explanation);
    page2->addWidget(GroupBox1);
    page2->addWidget(CheckBox1);
    page2->addWidget(GroupBox2);
    page2->addStretch();

    BitBtn7 = new QPushButton(QStringLiteral("Ispiši"), this);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn5 = new QPushButton(QStringLiteral("Nova potvrda o aktivnostima"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn1 = new QPushButton(QStringLiteral("Povratak"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default, so Enter in a date or time field could press one
    // of them, for example start a print.
    for (QPushButton *b : {BitBtn3, BitBtn7, BitBtn5, BitBtn1})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BitBtn7);
    bottom->addWidget(BitBtn5);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
    resize(920, 600);

    // The stored options.
    const reports::RegisterOptions o = reports::ReadRegisterOptions();
    CheckBox1->setChecked(o.nightFromDatabase);
    SveUkljuci->setChecked(o.nightAllActivities);
    SpremnostNe->setChecked(o.nightNoAvailability);
    OstaliNe->setChecked(o.nightNoOtherWork);
    AllSpremnostNe->setChecked(o.workNoAvailability);
    AllOstaliNe->setChecked(o.workNoOtherWork);
    NocniOd->setText(minuteText(o.nightFrom));
    NocniDo->setText(minuteText(o.nightTo));
    // Has to be set before the first LoadDrivers, which chooses its SQL filter by it.
    Label1Tag = ReadFormSetting(reports::RegisterSettingsSection(), QStringLiteral("FilterOn"));
    PageControl1->setCurrentWidget(TabSheet1);
    applyEnabling();

    connect(CheckBox1, &QCheckBox::toggled, this, [this] { applyEnabling(); });
    connect(SveUkljuci, &QCheckBox::toggled, this, [this] { applyEnabling(); });
    for (QLineEdit *edit : {NocniOd, NocniDo}) {
        // Rewrites the field as hh:mm once editing ends; a text that makes no time becomes 00:00,
        // the same value Options would use for it.
        connect(edit, &QLineEdit::editingFinished, this, [edit] {
            const int minute = typedMinute(edit->text());
            edit->setText(minuteText(minute < 0 ? 0 : minute));
        });
    }
    // activated comes only from a choice by the user, not from setCurrentIndex, so refilling the
    // box in code starts no load.
    connect(DjPopis, qOverload<int>(&QComboBox::activated), this, [this] { Reload(); });
    connect(Tvrtka, qOverload<int>(&QComboBox::activated), this, [this] { LoadDrivers(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Reload(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // reject() hides the dialog, and hideEvent then stores the settings.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
    connect(VT, &QTreeView::doubleClicked, this, [this] { VTDblClick(); });
}

// The child widgets are still alive here, as QObject deletes them after this body, so Options can
// read them one last time.
TERSatiForma2::~TERSatiForma2()
{
    SaveFormPosition(this);
    saveSettings();
}

// Writes the same section and "FilterOn" key that the constructor reads; a change of either name
// has to be made in both places.
void TERSatiForma2::saveSettings()
{
    reports::WriteRegisterOptions(Options());
    WriteFormSetting(reports::RegisterSettingsSection(), QStringLiteral("FilterOn"), Label1Tag);
}

// The night group counts only when the night work is not taken from the database. Within it,
// including all activities rules out the two exclusions, so these are disabled; their check marks
// stay as they were.
void TERSatiForma2::applyEnabling()
{
    const bool dynamicNight = !CheckBox1->isChecked();
    // Reaches the group box through the field's parent, so NocniOd must stay a direct child of
    // GroupBox1.
    NocniOd->parentWidget()->setEnabled(dynamicNight); // GroupBox1
    SpremnostNe->setEnabled(!SveUkljuci->isChecked());
    OstaliNe->setEnabled(!SveUkljuci->isChecked());
}

// Reads the check boxes and times even while they are disabled, so a setting that has no effect at
// the moment is still stored and comes back the next time.
reports::RegisterOptions TERSatiForma2::Options() const
{
    reports::RegisterOptions o;
    o.nightFromDatabase = CheckBox1->isChecked();
    o.nightAllActivities = SveUkljuci->isChecked();
    o.nightNoAvailability = SpremnostNe->isChecked();
    o.nightNoOtherWork = OstaliNe->isChecked();
    o.workNoAvailability = AllSpremnostNe->isChecked();
    o.workNoOtherWork = AllOstaliNe->isChecked();
    // typedMinute gives -1 for an unreadable text; it is replaced by 0 below so that no negative
    // minute reaches the counting or the stored settings.
    const int from = typedMinute(NocniOd->text()), to = typedMinute(NocniDo->text());
    o.nightFrom = from < 0 ? 0 : from;
    o.nightTo = to < 0 ? 0 : to;
    return o;
}

void TERSatiForma2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Coming back from minimized is a show event too; without this return it would reset the dates
    // and the driver and load everything again.
    if (ui::restoredFromMinimized(event))
        return;
    PB->hide();
    applyEnabling();
    // Each real opening starts with the last week: on the 15th the pickers get the 8th and the
    // 15th. They must be set before Reload reads them.
    Dat1->setDate(QDate::currentDate().addDays(-7));
    Dat2->setDate(QDate::currentDate());
    LoadCompanies();
    LoadDrivers();
    // LoadDrivers keeps the earlier driver, but a fresh opening goes to the first one in the list.
    if (DjPopis->count() > 0)
        DjPopis->setCurrentIndex(0);
    Reload();
}

// A hidden form can be shown again without being destroyed, so the settings are not left to the
// destructor alone.
void TERSatiForma2::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    saveSettings();
}

void TERSatiForma2::LoadCompanies()
{
    Tvrtka->clear();
    Tvrtka->addItem(QStringLiteral("Zanemari (svi vozači)"));
    Tvrtka->setCurrentIndex(0);
}

// Fills the box from one query. Each item shows the name and keeps the whole row in UserRole,
// where fields 1 to 4 are name, id, OIB and activity; changing the order of the selected columns
// breaks the GetField calls in this form. The register rows are not reloaded here.
void TERSatiForma2::LoadDrivers()
{
    const QString remembered = DjPopis->currentText();
    QStringList rows;
    if (DataModule1) {
        QString sql = QStringLiteral("SELECT DJELATNICI.IMEPREZIME,DJELATNICI.IDDJ, OIB,AKTIVNOALL FROM DJELATNICI ");
        // A driver without an activity value counts as active, so the filter leaves out just those
        // marked otherwise.
        if (Label1Tag == 1)
            sql += QStringLiteral("WHERE ((AKTIVNOALL IS NULL) or (AKTIVNOALL=1)) ");
        sql += QStringLiteral("ORDER BY 1 ASC");
        try {
            DataModule1->QueryList(sql, QStringLiteral("||"), rows);
            // The SQL order depends on the database's collation; this second sort by field 1, the
            // name, decides the order in the box.
            SortRowsCroatian(rows, {1});
        } catch (const fb::Error &e) {
            ui::showError(QStringLiteral("Popis djelatnika nije učitan: ") + e.message());
        }
    }
    // Clearing and filling move the current index several times; listeners are spared these
    // passing states.
    DjPopis->blockSignals(true);
    DjPopis->clear();
    for (const QString &row : rows) {
        DjPopis->addItem(GetField(row, 1).trimmed());
        DjPopis->setItemData(DjPopis->count() - 1, row, Qt::UserRole);
    }
    // The earlier driver is looked up by the name shown, not by id. When the filter has removed
    // it, the first driver is taken, or none when the box is empty.
    const int again = DjPopis->findText(remembered);
    DjPopis->setCurrentIndex(again >= 0 ? again : (DjPopis->count() > 0 ? 0 : -1));
    DjPopis->blockSignals(false);
}

void TERSatiForma2::Label1Click()
{
    // Switches between the two filter states: |1 - 1| = 0 shows all drivers, |0 - 1| = 1 the
    // active ones.
    Label1Tag = std::abs(Label1Tag - 1);
    LoadDrivers();
}

// Takes field 2 of the row kept with the item; an empty box or a field that is no number gives -1,
// which VTDblClick checks for.
int TERSatiForma2::SelectedDriverId() const
{
    if (DjPopis->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int id = GetField(DjPopis->currentData(Qt::UserRole).toString(), 2).toInt(&ok);
    return ok ? id : -1;
}

void TERSatiForma2::Reload()
{
    // Emptied before anything else, so the list does not show the former driver's rows while
    // loading or after a failure.
    Rows.clear();
    model_->reset();
    NumStavki->setText(QStringLiteral("0"));
    if (DjPopis->currentIndex() < 0 || !DataModule1)
        return;
    // Locked during the load because the progress callback runs the event loop; the lock is lifted
    // before the result is checked, so it does not outlast a reported failure.
    BitBtn3->setEnabled(false);
    // A period with its start after its end shows no progress bar, but the load is still called
    // and decides the result.
    const bool anyDay = Dat1->date() <= Dat2->date();
    if (anyDay)
        PB->show();
    const reports::RegisterResult loaded = reports::LoadRegister(
        *DataModule1, SelectedDriverId(), Dat1->date(), Dat2->date(), Options(), [this](int done, int total) {
            PB->setRange(0, total);
            PB->setValue(done);
            // Lets the bar repaint during the long load while clicks and keys are held back, so
            // the user cannot start a second load inside the first.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    PB->hide();
    BitBtn3->setEnabled(true);
    if (!loaded.ok) {
        ui::showError(loaded.message);
        return;
    }
    Rows = loaded.rows;
    model_->reset();
    // The loader's own day count is shown instead of the size of Rows, since Rows also holds the
    // week rows.
    NumStavki->setText(QString::number(loaded.dayCount));
}

// The view has no sorting or proxy model between it and Rows, so its row number is the index in
// Rows. A week row stands for no single day and opens nothing.
void TERSatiForma2::VTDblClick()
{
    const int driver = SelectedDriverId();
    const QModelIndexList selected = VT->selectionModel()->selectedRows();
    if (driver == -1 || selected.isEmpty())
        return;
    const reports::RegisterRow &row = Rows[size_t(selected.first().row())];
    if (row.IsWeek)
        return;
    auto *view = new TDayForm(this);
    // Nobody keeps the pointer: the day window deletes itself on closing, or goes with this form
    // as its child. Several may be open at once.
    view->setAttribute(Qt::WA_DeleteOnClose, true);
    view->SetDay(driver, text::dayNumber(row.Day));
    view->show();
}

// The request gets its tag and template here; neither the selected driver nor the period is passed
// on.
void TERSatiForma2::BitBtn5Click()
{
    AttestationRequest request;
    request.tag = -1;
    request.templateId = -1;
    TPAktivnostiForm::Open(this, request);
}

bool TERSatiForma2::BuildReport(report::Document &document, const QDate &printDate) const
{
    // Leaves the document untouched when the settings page is in front or no rows are loaded.
    if (PageControl1->currentWidget() != TabSheet1 || Rows.empty())
        return false;
    const settings::Values values = CurrentSettings();
    reports::RegisterReportInput in;
    in.lines = reports::RegisterPrintLines(Rows);
    in.companyName = values.text(settings::Setting::Tvrtka_Naziv);
    in.companyOib = values.text(settings::Setting::Tvrtka_OIB);
    const QString driver = DjPopis->currentData(Qt::UserRole).toString();
    in.driverName = GetField(driver, 1).trimmed();
    in.driverOib = GetField(driver, 3).trimmed();
    const QString format = QStringLiteral("dd.MM.yyyy");
    in.period = QStringLiteral("za razdoblje od ") + Dat1->date().toString(format) + QStringLiteral(" do ")
                + Dat2->date().toString(format);
    // An invalid print date is passed on as it is, together with the present moment, so that
    // RegisterPrintMoment settles what is printed.
    in.printedAt = reports::RegisterPrintMoment(printDate, QDateTime::currentDateTime());
    in.footerLeft = values.text(settings::Setting::Ispis_Foot1);
    in.footerRight = values.text(settings::Setting::Ispis_Foot2);
    reports::TrptRS report;
    report.Prepare(document, in);
    return true;
}

void TERSatiForma2::BitBtn7Click()
{
    // The same test as in BuildReport, made earlier so that the user is not asked for a date when
    // there is nothing to print.
    if (PageControl1->currentWidget() != TabSheet1 || Rows.empty())
        return;
    QDate printDate;
    if (CurrentSettings().flag(settings::Setting::Ispis_IspisUpitDatum)) {
        TizborDatum own(this);
        // Uses the shared date dialog when there is one, otherwise the local one, which lives
        // until the end of this block.
        TizborDatum &dialog = izborDatum ? *izborDatum : own;
        printDate = dialog.Ask(QStringLiteral("Datum izrade izvještaja"),
                               QStringLiteral("Odredite datum koji će se ispisivati na izvještaju pod datum ispisa."),
                               QStringLiteral("Odredi"), QDate::currentDate());
        // An invalid date here means that the question was not answered, so the print is dropped.
        // When the settings do not ask, printDate is also invalid but goes on to BuildReport as
        // "none chosen".
        if (!printDate.isValid())
            return;
    }
    report::Document document;
    if (!BuildReport(document, printDate))
        return;
    ui::ShowReportPreview(document, CurrentSettings().text(settings::Setting::Ispis_Printer), this);
}

bool TERSatiForma2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1) {
        QFont f = Label1->font();
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            f.setUnderline(event->type() == QEvent::Enter);
            Label1->setFont(f);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            Label1Click();
        }
    }
    // The label's events are only observed; the base class still decides on them, so the label
    // goes on receiving them.
    return QDialog::eventFilter(watched, event);
}
