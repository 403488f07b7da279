#pragma once
// What the vehicle-unit and control-card viewers share: the list drawing of their field lines, the file
// choice in the vehicle-unit folder, and the start-up check of the time zone.
#include <QStyledItemDelegate>

class QLineEdit;
class QListWidget;
class QWidget;

// Field lines: "0"||heading, "1"||sub-heading, "2"||bold text, "---" a separator, label||value, "" a gap.
class FieldLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A list drawn with FieldLineDelegate.
QListWidget *MakeFieldList(const char *name, QWidget *parent);

// The folder of the vehicle-unit downloads (the setting), followed by the separator.
QString DownloadViewerFolder();
// Asks for a ".ddd" file starting in that folder (the program's folder when it does not exist); the chosen
// path, or an empty text.
QString ChooseDownloadFile(const QString &title);
// The card import's warning when no time zone is set.
void WarnWhenNoTimeZone();
