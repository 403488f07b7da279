#pragma once
// "Analiza aktivnosti 2015": the 2015 analysis of one driver over a period.
#include "analysis/core/analysis2015.h"
#include "analysis/ui/analysisWindow.h"

class TAnaliza2015Form : public AnalysisWindow {
    Q_OBJECT
public:
    explicit TAnaliza2015Form(QWidget *parent = nullptr);

    analysis::y2015::WindowLists Lists;

    // The run on this window's lists into any output (the group report passes its own).
    int RunAnalysis(int driverId, bool flag, double d1, double d2, QStringList &output);

protected:
    int RunGeneration(const analysis::AnalysisOptions &options, double d1, double d2, QStringList &output) override;
    void FillGenerationTables() override;
};

extern TAnaliza2015Form *Analiza2015Form;
