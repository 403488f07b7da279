#pragma once
// Reading scanned pages for the chart windows: the page loaded and checked, its charts found, each chart cut out
// and normalised. What happens is told to a progress sink (status, log lines, steps) as it happens; a failure of a
// one-scan intake comes back as its message, one of a several-scans intake as a log line.
#include "dayrecords/core/chartCutOut.h"
#include "dayrecords/core/chartImage.h"

#include <QImage>
#include <QList>
#include <QString>

class IntakeProgress {
public:
    virtual ~IntakeProgress() = default;
    virtual void status(const QString &text) = 0;
    virtual void log(const QString &line) = 0;
    virtual void step() = 0;
};

enum class IntakeKind { OneScan, SeveralScans };

struct IntakePage {
    QString path;
    QImage page;
    QList<ChartRect> discs; // in page pixels, top to bottom
    QString message;        // one-scan intake: why nothing can be read from the page
};

// Loads and checks the page and finds its charts. A page whose sides are not both above 400 pixels is refused.
IntakePage ReadIntakePage(const QString &path, IntakeKind kind, IntakeProgress &progress);

// Cuts chart chartNo (from 1) out of the page at the working size (made odd here). A chart whose edges were not
// all found is left out with a log line (false).
bool CutOutIntakeChart(const IntakePage &page, int chartNo, int workWidth, int workHeight, const CutOutOptions &options,
                       IntakeProgress &progress, ChartCutOut &cut);

// "Nije detektiran ni jedan listić!" (one scan) and "Nije detektiran nijedan listić!" (several scans).
QString NoChartMessage(IntakeKind kind);
