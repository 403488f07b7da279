/*
 * Takes one scanned page from its path to a list of chart rectangles, then cuts single charts out
 * of it. ReadIntakePage loads the page, refuses small ones and runs DetectChartDiscs; its result
 * is handed to CutOutIntakeChart once per chart number. A failed load or check ends the reading
 * early, and the IntakeKind decides whether the reason goes into message or into the progress log.
 */
#include "dayrecords/core/chartIntake.h"

#include "dayrecords/core/chartGeometry.h"
#include "dayrecords/core/chartPage.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

QString ms(qint64 value) { return QString::number(value); }

} // namespace

QString NoChartMessage(IntakeKind kind)
{
    return kind == IntakeKind::OneScan ? QStringLiteral("Nije detektiran ni jedan listić!")
                                       : QStringLiteral("Nije detektiran nijedan listić!");
}

IntakePage ReadIntakePage(const QString &path, IntakeKind kind, IntakeProgress &progress)
{
    const bool one = kind == IntakeKind::OneScan;
    IntakePage result;
    result.path = path;
    QElapsedTimer timer;
    timer.start();
    QString why;
    result.page = LoadChartPage(path, &why);
    if (result.page.isNull()) {
        if (one) {
            result.message =
                QStringLiteral("Pogreška pri učitavanju slike!\n%1: %2").arg(QFileInfo(path).fileName(), why);
        } else {
            progress.log(QStringLiteral("Pogreška - učitavanje ") + path);
            progress.log(QStringLiteral("  ") + why);
        }
        return result;
    }
    // A page with charts makes three steps in all. A failed load makes none, a page that is too
    // small one, and a page without charts two.
    progress.step();
    progress.status(QStringLiteral("Analiza slikovnog zapisa"));
    if (!one)
        progress.log(QStringLiteral("ZAPIS = ") + path);
    progress.log(QStringLiteral("Učitavanje = ") + ms(timer.elapsed()) + QStringLiteral("ms"));
    if (result.page.width() <= 400 || result.page.height() <= 400) {
        if (one) {
            result.message = QStringLiteral("Minimalne dimenzije skeniranog listića moraju biti 400x400 piksela!");
        } else {
            progress.log(QStringLiteral("Pogreška - manja od 400x400! ") + path);
            progress.log(QStringLiteral("Pogreška - nije detektiran listić! ") + path);
        }
        // Emptying the page marks it as refused. A page without charts keeps its picture and is
        // known by its empty discs.
        result.page = QImage();
        return result;
    }
    QStringList rows, log;
    qint64 detection = 0;
    // Detection gathers its lines in a list, so they reach the sink only once it has finished.
    DetectChartDiscs(result.page, rows, detection, &log);
    for (const QString &line : std::as_const(log))
        progress.log(line);
    progress.log(QStringLiteral("Osnovna analiza = ") + ms(detection) + QStringLiteral("ms"));
    progress.step();
    progress.status(QStringLiteral("Priprema obrade pronađenih listića"));
    for (const QString &row : std::as_const(rows))
        result.discs << ChartRect::fromRow(row);
    if (result.discs.isEmpty()) {
        if (one)
            result.message = NoChartMessage(kind);
        else
            progress.log(QStringLiteral("Pogreška - nije detektiran listić! ") + path);
        return result;
    }
    progress.step();
    const QString found = QStringLiteral("Detektirano %1 listića!").arg(result.discs.size());
    progress.status(found);
    progress.log(found);
    return result;
}

bool CutOutIntakeChart(const IntakePage &page, int chartNo, int workWidth, int workHeight, const CutOutOptions &options,
                       IntakeProgress &progress, ChartCutOut &cut)
{
    // value() returns a default rectangle with all sides at -1 when chartNo is out of range, where
    // an index operator would not be allowed.
    const ChartRect disc = page.discs.value(chartNo - 1);
    // An odd size has one middle pixel: 750 becomes 751, with its centre at 375.
    cut = CutOutChart(page.page, chartNo, disc, OddSize(workWidth), OddSize(workHeight), options);
    // The cut-out stands in the cut's own side for an edge it could not confirm: such a chart is not read.
    for (const QString &line : std::as_const(cut.log))
        progress.log(line);
    // cut has been overwritten by now even when this returns false, so callers must go by the
    // return value.
    if (!cut.ok || !cut.sidesFound) {
        progress.log(
            QStringLiteral("Listić %1 (%2) preskočen: rubovi listića nisu pronađeni.").arg(chartNo).arg(disc.row()));
        return false;
    }
    return true;
}
