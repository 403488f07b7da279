/*
 * Draws "||"-separated field lines in list widgets and builds the page on which a download window
 * chooses its file. A list from MakeFieldList owns a delegate that splits each row's text with
 * GetField and picks colours, font and layout from the first field, so the row text alone decides
 * how a row looks. The file choosers pass a start folder on to the shared prompt and return its
 * answer. Nothing is kept here between calls; the settings are read anew at each call.
 */
#include "ddd/ui/downloadViewerFrame.h"

#include "ddd/ui/dddOpen.h"
#include "platform/ui/prompts.h"
#include "shell/core/commonFunctions.h"
#include "shell/ui/opcije.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The label column: 150 pixels, wider when this system's font makes a label longer, so none is cut.
int labelWidth(const QModelIndex &index, const QFontMetrics &metrics)
{
    // Heading rows are left out because they are drawn across the whole row and do not use the
    // column. A label 180 pixels wide gives max(150, 180 + 4) = 184; without a model the width
    // stays 150. All rows are measured so that the values of the whole list start at the same x.
    int width = 150;
    const QAbstractItemModel *model = index.model();
    for (int row = 0; model && row < model->rowCount(index.parent()); ++row) {
        const QString line = model->index(row, 0, index.parent()).data().toString();
        if (line.contains(QLatin1String("||"))) {
            const QString first = GetField(line, 1);
            if (first != QLatin1String("0") && first != QLatin1String("1") && first != QLatin1String("2"))
                width = std::max(width, metrics.horizontalAdvance(first) + 4);
        }
    }
    return width;
}

} // namespace

void FieldLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class paint is not called, so a selected row looks like any other. save and restore
    // keep the pen and font set here from leaking into the next row.
    painter->save();
    const QRect r = option.rect;
    painter->fillRect(r, (index.row() % 2) ? QColor(0xF4, 0xF4, 0xF4) : QColor(Qt::white));
    const QString line = index.data().toString();
    const QString first = GetField(line, 1);
    const QString second = GetField(line, 2);
    QFont bold = option.font;
    bold.setBold(true);
    // The separator is recognised by the whole line, so this test must come before those on the
    // first field.
    if (line == QLatin1String("---")) {
        painter->setPen(Qt::gray);
        painter->drawLine(r.left(), r.top() + 6, r.right(), r.top() + 6);
    } else if (first == QLatin1String("0") || first == QLatin1String("1")) {
        const bool top = first == QLatin1String("0");
        painter->fillRect(r, top ? QColor(Qt::black) : QColor(0, 0, 0x80));
        painter->setFont(bold);
        painter->setPen(top ? QColor(0xFF, 0xFB, 0xF0) : QColor(Qt::white));
        painter->drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, second);
    } else if (first == QLatin1String("2")) {
        painter->setFont(bold);
        painter->setPen(Qt::black);
        painter->drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, second);
    } else if (!line.isEmpty()) {
        // An empty line reaches no branch and shows just its striped background, which makes the
        // gap.
        const int width = labelWidth(index, option.fontMetrics);
        painter->setPen(Qt::black);
        painter->drawText(QRect(r.left(), r.top(), width, r.height()), Qt::AlignRight | Qt::AlignVCenter, first);
        painter->setFont(bold);
        painter->setPen(QColor(0, 0, 0x80));
        // The value starts 5 pixels after the label column: with a width of 150 it begins at
        // r.left() + 155 and gets the remaining r.width() - 155 pixels.
        painter->drawText(QRect(r.left() + width + 5, r.top(), r.width() - width - 5, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, second);
    }
    painter->restore();
}

QSize FieldLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont bold = option.font;
    bold.setBold(true);
    const QString line = index.data().toString();
    const int textWidth = option.fontMetrics.horizontalAdvance(GetField(line, 1))
                          + QFontMetrics(bold).horizontalAdvance(GetField(line, 2));
    // A label of 60 pixels and a bold value of 100 ask for at least 150 + 5 + 160 = 315 pixels.
    size.setWidth(std::max(size.width(), 150 + 5 + textWidth));
    // The minimum height also applies to an empty line, so a gap keeps the height of a row.
    size.setHeight(std::max(size.height(), QFontMetrics(bold).height() + 4));
    return size;
}

QListWidget *MakeFieldList(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    // setItemDelegate does not take ownership; the list as parent is what deletes the delegate.
    list->setItemDelegate(new FieldLineDelegate(list));
    list->setUniformItemSizes(false);
    return list;
}

QString DownloadViewerFolder() { return CurrentSettings().text(settings::Setting::Postavke_VUFolder); }

QString ChooseDddFile(const QString &title, const QString &folder)
{
    const QString start = !folder.isEmpty() && QDir(folder).exists() ? folder : QCoreApplication::applicationDirPath();
    return ui::prompts().openFile(title, start, QStringLiteral(".ddd datoteka (*.ddd)"));
}

QString ChooseDownloadFile(const QString &title) { return ChooseDddFile(title, DownloadViewerFolder()); }

// The page is returned without a parent, so the caller must put it into a tab widget or layout
// that will own it. info moves into the page's layout and becomes the page's child.
DownloadFilePage MakeDownloadFilePage(QListWidget *info, const QString &secondText)
{
    DownloadFilePage p;
    p.page = new QWidget;
    p.page->setObjectName(QStringLiteral("TabSheet1"));
    p.fileName = new QLineEdit(p.page);
    p.fileName->setObjectName(QStringLiteral("FDat"));
    p.fileName->setReadOnly(true);
    p.choose = new QPushButton(QStringLiteral("..."), p.page);
    p.choose->setObjectName(QStringLiteral("BitBtn3"));
    p.choose->setToolTip(QStringLiteral("Odredi .ddd datoteku sa podacima"));
    p.second = new QPushButton(secondText, p.page);
    p.second->setObjectName(QStringLiteral("BitBtn4"));
    // Hidden explicitly, so it stays out of sight when the page is shown, until a caller shows it.
    p.second->hide();
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(p.fileName, 1);
    fileRow->addWidget(p.choose);
    fileRow->addWidget(p.second);
    auto *layout = new QVBoxLayout(p.page);
    layout->addLayout(fileRow);
    layout->addWidget(info, 1);
    return p;
}

void WarnWhenNoTimeZone()
{
    // A zone of -200 stands for "not set". The options are read on each call, so a zone set
    // meanwhile stops the message the next time.
    if (ReadCardImportOptions().zone == -200)
        ui::showMessage(QStringLiteral("Niste definirali GMT vremensku zonu u postavkama programa!"));
}
