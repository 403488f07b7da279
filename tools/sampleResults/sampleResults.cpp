// Imports each given card download into a new database the way the program does and prints the result lines
// of both analysis generations over the card's whole period, one per line, with the options a freshly installed
// analysis window runs with, for comparing a change of the rule checkers on real cards:
//
//     build/bin/sample_results ../shared/samples/ddd/card-*.ddd > before.txt
#include "analysis/core/analysis2015.h"
#include "analysis/core/analysisFirst.h"
#include "analysis/core/analysisSettings.h"
#include "ddd/core/cardImport.h"
#include "ddd/core/cardStore.h"
#include "shell/core/settingsModel.h"
#include "tests/support/scriptedPrompts.h"
#include "tests/support/tempDatabase.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Answers the store's questions without a user: it agrees to everything, leaves the list of days
// as it was passed, and returns -1, which is no index into the list of drivers.
struct KeepEveryDay : CardStoreQuestions {
    bool confirm(const QString &) override { return true; }
    int pickDriver(const QStringList &) override { return -1; }
    bool checkDays(const QString &, QStringList &) override { return true; }
};

// The text is an argument and not the format, so a % in it prints as it stands.
void print(const QString &line) { std::printf("%s\n", line.toUtf8().constData()); }

// Takes one card from file to printed lines. Failures are printed to the same output as results,
// and the return value tells them apart.
bool analyseCard(const QString &original, ScriptedPrompts &)
{
    // A new database for each card keeps earlier cards out of the queries below, which read whole
    // tables. It also installs the DataModule1 used from here on.
    TempDatabase db;
    if (!db.isOpen()) {
        print("database: " + db.errorText());
        return false;
    }
    // The import moves the file it stored into "Obradeno": work on a copy.
    const QString path = QDir(db.folder()).filePath(QFileInfo(original).fileName());
    if (!QFile::copy(original, path)) {
        print("not copied: " + original);
        return false;
    }
    // The import and both analyses take their options from this one set, so they agree with each
    // other.
    const settings::Values values = settings::Defaults(QCoreApplication::applicationDirPath());
    const CardImportOptions importOptions = CardImportOptionsFrom(values);
    CardImport import;
    import.Zone = importOptions.zone;
    import.NightFrom = importOptions.nightFrom;
    import.NightTo = importOptions.nightTo;
    KeepEveryDay answers;
    if (!LoadCardFile(import, path, importOptions)) {
        QStringList messages;
        for (const CardMessage &m : import.Messages)
            messages << m.text;
        print("not loaded: " + path + ": " + messages.join(" / "));
        return false;
    }
    StoreCardImport(*DataModule1, import, importOptions, answers);

    const int driver = DataModule1->QueryInt("SELECT MIN(IDVOZAC) FROM UNOS");
    // Days are counted from 1899-12-30, so 2016-01-01 becomes 42370. The inner cast drops the time
    // of day before the subtraction.
    const int first =
        DataModule1->QueryInt("SELECT CAST(MIN(CAST(DATUM AS DATE)) - DATE '1899-12-30' AS INTEGER) FROM DUNOS");
    const int last =
        DataModule1->QueryInt("SELECT CAST(MAX(CAST(DATUM AS DATE)) - DATE '1899-12-30' AS INTEGER) FROM DUNOS");
    const analysis::AnalysisSource source{db.module().DB, db.module().Read};
    const QString card = QFileInfo(path).fileName();

    QStringList output;
    analysis::AnalysisWindowState first1(analysis::Generation::First);
    analysis::first::WindowLists firstLists;
    analysis::first::RunAnalysis(first1, firstLists, source,
                                 analysis::FreshWindowOptions(values, analysis::Generation::First), driver, true, first,
                                 last, output);
    for (const QString &line : output)
        print(card + " first " + line);

    // The list serves both runs; without this, lines of the first could be printed again as 2015.
    output.clear();
    analysis::AnalysisWindowState y2015(analysis::Generation::Y2015);
    analysis::y2015::WindowLists lists;
    analysis::y2015::RunAnalysis(y2015, lists, source,
                                 analysis::FreshWindowOptions(values, analysis::Generation::Y2015), driver, true, first,
                                 last, output);
    for (const QString &line : output)
        print(card + " 2015 " + line);
    // An analysis that found nothing to report still counts as a success.
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Needed before analyseCard, as applicationDirPath works only with an application object.
    QCoreApplication app(argc, argv);
    // Made before the first TempDatabase, whose upgrade reports through the prompts, and kept for
    // all the cards.
    ScriptedPrompts prompts;
    bool ok = true;
    // The call stands to the left of &&, so it runs even after a failure: if the first of three
    // cards fails, the other two are still analysed and the exit code is 1.
    for (int i = 1; i < argc; ++i)
        ok = analyseCard(QString::fromLocal8Bit(argv[i]), prompts) && ok;
    return ok ? 0 : 1;
}
