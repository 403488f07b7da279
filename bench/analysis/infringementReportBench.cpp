// A driver-year analysed by the 2015 analysis and its infringement report rendered to PDF: what the office
// waits for between "Obnovi" and the preview of a year's list.
#include "analysis/core/analysis2015.h"
#include "analysis/core/infringementReport.h"
#include "bench/analysis/driverYearFixture.h"
#include "platform/report/replay.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace analysis;
using namespace analysis::bench;

namespace {

// Long days without proper breaks: a year with findings on most days.
const DayPart kHardDay[] = {{0, 240, 0, 0},   {240, 300, 2, 0}, {300, 600, 3, 0},  {600, 610, 0, 0},
                            {610, 900, 3, 0}, {900, 920, 1, 0}, {920, 1100, 3, 0}, {1100, 1440, 0, 0}};

// Fonts need an application; the benchmarks run without a display.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_infringement_report";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

DriverYear &hardYear()
{
    static DriverYear year(kHardDay, Sundays::Free);
    return year;
}

void BM_AnalysisAndReportToPdf(benchmark::State &state)
{
    ensureApplication();
    DriverYear &year = hardYear();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prekrsaji.pdf"));
    AnalysisOptions options;
    QStringList output;
    int pages = 0;
    for (auto _ : state) {
        AnalysisWindowState window(Generation::Y2015);
        y2015::WindowLists lists;
        y2015::RunAnalysis(window, lists, year.source(), options, kDriver, true, kD1, kD2, output);
        InfringementReportInputs in;
        in.lines = output;
        in.days = window.days;
        in.companyName = QStringLiteral("Prijevoz d.o.o.");
        in.driverName = QStringLiteral("Ivan Horvat");
        in.from = QDate(2024, 1, 15);
        in.to = QDate(2024, 12, 29);
        in.title = QStringLiteral("Analiza prekršaja djelatnika");
        in.printedAt = QDateTime(QDate(2025, 1, 10), QTime(8, 30));
        report::Document document;
        pages = BuildInfringementReport(document, in);
        QString error;
        if (!report::WritePdf(document, path, error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["lines"] = double(output.size());
    state.counters["pages"] = pages;
}
BENCHMARK(BM_AnalysisAndReportToPdf)->Unit(benchmark::kMillisecond);

InfringementReportInputs hardYearInputs()
{
    AnalysisWindowState window(Generation::Y2015);
    y2015::WindowLists lists;
    QStringList output;
    y2015::RunAnalysis(window, lists, hardYear().source(), AnalysisOptions{}, kDriver, true, kD1, kD2, output);
    InfringementReportInputs in;
    in.lines = output;
    in.days = window.days;
    in.from = QDate(2024, 1, 15);
    in.to = QDate(2024, 12, 29);
    in.printedAt = QDateTime(QDate(2025, 1, 10), QTime(8, 30));
    return in;
}

// The report alone, prepared into pages without the PDF.
void BM_ReportPagesOnly(benchmark::State &state)
{
    ensureApplication();
    const InfringementReportInputs in = hardYearInputs();
    for (auto _ : state) {
        report::Document document;
        benchmark::DoNotOptimize(BuildInfringementReport(document, in));
    }
}
BENCHMARK(BM_ReportPagesOnly)->Unit(benchmark::kMillisecond);

// The prepared pages written as PDF.
void BM_PdfOnly(benchmark::State &state)
{
    ensureApplication();
    report::Document document;
    BuildInfringementReport(document, hardYearInputs());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prekrsaji.pdf"));
    for (auto _ : state) {
        QString error;
        if (!report::WritePdf(document, path, error))
            state.SkipWithError(error.toStdString().c_str());
    }
}
BENCHMARK(BM_PdfOnly)->Unit(benchmark::kMillisecond);

// Floor of the PDF: Qt's PDF writer given the same glyphs at the same places into memory, page by page,
// without the pages' lines and fills and without a file.
void BM_PdfWriterFloor(benchmark::State &state)
{
    ensureApplication();
    report::Document document;
    BuildInfringementReport(document, hardYearInputs());
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        for (size_t page = 0; page < document.pages.size(); ++page) {
            if (page > 0)
                writer.newPage();
            painter.save();
            painter.scale(1200 / 2540.0, 1200 / 2540.0);
            for (const report::TextItem *text : document.pages[page].texts()) {
                painter.setPen(text->color);
                for (const QGlyphRun &run : text->glyphs)
                    painter.drawGlyphRun(text->baseline, run);
            }
            painter.restore();
        }
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_PdfWriterFloor)->Unit(benchmark::kMillisecond);

} // namespace
