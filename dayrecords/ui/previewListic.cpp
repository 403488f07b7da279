/*
 * Shows a piece cut from a scanned image in a small tool window. LoadScanPreview looks for the
 * file in folders taken from its argument and the settings, cuts the piece out and fits the window
 * to it; ImageLoaded tells whether a picture is there.
 */
#include "dayrecords/ui/previewListic.h"

#include "dayrecords/core/scanPreview.h"
#include "shell/core/settingsModel.h"
#include "shell/ui/opcije.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

TpicPreview::TpicPreview(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("picPreview"));
    setWindowTitle(QStringLiteral("Vizualni pregled slikovnog zapisa listića"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setMaximumSize(832, 832);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image321 = new QLabel(ScrollBox1);
    Image321->setObjectName(QStringLiteral("Image321"));
    ScrollBox1->setWidget(Image321);
    layout->addWidget(ScrollBox1);
}

void LoadScanPreview(TpicPreview *preview, const QString &fileName, const QString &folder, int &left, int &top,
                     int &right, int &bottom)
{
    const settings::Values values = CurrentSettings();
    const QStringList candidates = ScanCandidateFolders(folder, values.text(settings::Setting::Postavke_SkenFolder),
                                                        values.list(settings::Setting::Postavke_Arhiva));
    // Cleared before the search, so a scan that is missing or cannot be cut does not leave the
    // previous picture standing.
    preview->Image321->clear();
    preview->ImageLoaded = false;
    const QString path = FindScanFile(fileName, candidates);
    if (!path.isEmpty()) {
        const QImage disc = CutScanDisc(path, left, top, right, bottom);
        if (!disc.isNull()) {
            preview->Image321->setPixmap(QPixmap::fromImage(disc));
            preview->ImageLoaded = true;
        }
    }
    // The scroll area does not resize its widget by default, so the label must take the picture's
    // size itself.
    preview->Image321->adjustSize();
    // A 1000 by 600 picture is bounded to 832 by 600, making the window 836 by 604; the rest is
    // reached by scrolling.
    const QSize size = preview->Image321->size().boundedTo(QSize(832, 832));
    preview->resize(size + QSize(4, 4));
}
