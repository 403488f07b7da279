#pragma once
// "Vizualni pregled slikovnog zapisa listića": the chart disc of a stored scan, cut out of the scanned page, so
// that an entered day can be compared with its sheet.
#include <QWidget>

class QLabel;
class QScrollArea;

class TpicPreview : public QWidget {
    Q_OBJECT
public:
    explicit TpicPreview(QWidget *owner = nullptr);

    QScrollArea *ScrollBox1;
    QLabel *Image321;
    bool ImageLoaded = false;
};

// Finds the scan (the recorded folder, the scan folder and the archive folders of the settings, each with its
// "Obradeno" subfolder) and puts its disc into the preview; the rectangle comes back clamped to the picture.
void LoadScanPreview(TpicPreview *preview, const QString &fileName, const QString &folder, int &left, int &top,
                     int &right, int &bottom);
