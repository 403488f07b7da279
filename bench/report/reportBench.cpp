// The day print of a full day rendered into pages, and a 100-page band report prepared and written as PDF.
#include "dayrecords/core/dayPrint.h"
#include "dayrecords/core/mojPrinter.h"
#include "platform/report/bandReport.h"
#include "platform/report/replay.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Fonts need an application; the benchmarks run without a display.
void ensureApplication()
{
    // QGuiApplication keeps a reference to argc and uses argv, so these have to live as long as
    // the application.
    static int argc = 1;
    static char name[] = "bench_report";
    static char *argv[] = {name, nullptr};
    // A process can hold one application object, so the second benchmark to run finds it and skips
    // this. The platform plugin is chosen while the object is constructed, so the variable has to
    // be set before that.
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// A busy day: 24 intervals of all four activities, crew marks and an attestation.
DayPrintData fullDay()
{
    DayPrintData data;
    data.driverName = QStringLiteral("Ivo Ivić");
    data.dateText = QStringLiteral("01.02.2024.");
    data.kilometres = QStringLiteral("640,00");
    std::vector<DayInterval> intervals;
    // The hours join without a gap from minute 0 to 1440, and each activity comes six times. For i
    // = 3 the interval is 180 to 240, activity 3 with 80 km and flags 2, and its chart row reads
    // 180||240||3||2.
    for (int i = 0; i < 24; ++i) {
        DayInterval a;
        a.from = i * 60;
        a.to = i * 60 + 60;
        a.activity = i % 4;
        a.flags = i % 3 == 0 ? 2 : 0;
        a.km = a.activity == 3 ? QStringLiteral("80") : QString();
        a.vehicle = QStringLiteral("ZG-123-AB");
        intervals.push_back(a);
        data.chartRows << QStringLiteral("%1||%2||%3||%4").arg(a.from).arg(a.to).arg(a.activity).arg(a.flags);
    }
    data.chartRows << QStringLiteral("0||480||101||5||bio na godišnjem odmoru");
    // The totals are computed from the finished table and from kilometres, so both have to be set
    // by now.
    data.rows = BuildDayTable(intervals);
    data.totals = RecalcDaySums(data.rows, data.kilometres);
    data.entries = {{"11", "03.02.2024. 09:15:00", "Digitalni tahograf", "00:00 - 05:00"}};
    data.colors.rest = QColor(128, 128, 128);
    data.colors.availability = Qt::yellow;
    data.colors.work = Qt::cyan;
    data.colors.driving = Qt::red;
    return data;
}

void BM_DayPrintOnePage(benchmark::State &state)
{
    ensureApplication();
    const DayPrintData data = fullDay();
    TMojPrinter printer;
    report::Document doc;
    for (auto _ : state) {
        BuildDayPrint(printer, data);
        printer.PreviewTarget = &doc;
        printer.Render();
        benchmark::DoNotOptimize(doc.pages.data());
    }
    // Every pass renders into the same doc, so a count of one also shows that pages do not pile up
    // from pass to pass.
    if (doc.pageCount() != 1)
        state.SkipWithError("the day print should take one page");
}
BENCHMARK(BM_DayPrintOnePage)->Unit(benchmark::kMillisecond);

void BM_BandReport100PagesAsPdf(benchmark::State &state)
{
    ensureApplication();
    report::BandReport r;
    report::Label title;
    title.text = QStringLiteral("Pregled evidentiranog radnog vremena");
    title.font.size = 12;
    title.font.bold = true;
    r.band(report::BandType::PageHeader).addLabel(title);
    report::Band &detail = r.band(report::BandType::Detail);
    detail.height = 20;
    // Six columns, as many as the fields in each line below, 110 apart: x runs from 10 to 560.
    for (int field = 1; field <= 6; ++field) {
        report::Label column;
        column.tag = field;
        column.x = 10 + (field - 1) * 110;
        column.font.size = 8;
        detail.addLabel(column);
    }
    report::Band &footer = r.band(report::BandType::PageFooter);
    footer.height = 25;
    report::Label number;
    // beforePrint looks the label up by this name, so the two literals have to agree.
    number.name = QStringLiteral("n");
    number.x = 600;
    footer.addLabel(number);
    footer.beforePrint = [](report::Band &band, const report::PrintState &s) {
        band.label(QStringLiteral("n"))->text = QStringLiteral("Str. %1/%2").arg(s.pageNumber).arg(s.pageCount);
        return true;
    };
    // 5,000 lines make 100 pages at 50 to a page; nothing checks this, but the pages counter shows
    // what prepare returned. The day stays within 1 to 28, which February has.
    for (int i = 0; i < 50 * 100; ++i)
        r.lines << QStringLiteral("%1.02.2024.||08:00||16:30||08:30||Vožnja||ZG-%2").arg(i % 28 + 1).arg(i);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("izvjestaj.pdf"));
    int pages = 0;
    for (auto _ : state) {
        report::Document doc;
        pages = r.prepare(doc);
        QString error;
        if (!report::WritePdf(doc, path, error))
            state.SkipWithError(error.toUtf8().constData());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_BandReport100PagesAsPdf)->Unit(benchmark::kMillisecond);

} // namespace
