#pragma once
// What the download windows share: the page where the file is chosen, the list drawing of their field
// lines, the file choice in a configured folder, and the start-up check of the time zone.
#include <QStyledItemDelegate>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The first page, "Datoteka s podacima": the file's name, the button that chooses it, a second button
// (hidden), and below them info, the list of what the file holds.
struct DownloadFilePage {
    QWidget *page;
    QLineEdit *fileName;
    QPushButton *choose;
    QPushButton *second;
};
DownloadFilePage MakeDownloadFilePage(QListWidget *info, const QString &secondText);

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
// Asks for a ".ddd" file starting in folder (the program's folder when it is not set or does not exist);
// the chosen path, or an empty text.
QString ChooseDddFile(const QString &title, const QString &folder);
// The same in the vehicle-unit downloads' folder.
QString ChooseDownloadFile(const QString &title);
// The card import's warning when no time zone is set.
void WarnWhenNoTimeZone();
