#pragma once
// "Analiza aktivnosti i prekršaja djelatnika": the first analysis of one driver over a period.
#include "analysis/core/analysisFirst.h"
#include "analysis/ui/analysisWindow.h"

class TAnalizaForm : public AnalysisWindow {
    Q_OBJECT
public:
    explicit TAnalizaForm(QWidget *parent = nullptr);

    analysis::first::WindowLists Lists;

    // The run on this window's lists into any output (the group report passes its own).
    int RunAnalysis(int driverId, bool flag, double d1, double d2, QStringList &output);

protected:
    int RunGeneration(const analysis::AnalysisOptions &options, double d1, double d2, QStringList &output) override;
    void FillGenerationTables() override;
};

extern TAnalizaForm *AnalizaForm;
