// From the start of the program to the main window on screen: the formats, the splash, the 75
// long-lived objects, the 300 ms pause, and the first showing that opens and upgrades the database.
#include "app/mainWindow.h"
#include "app/startup.h"
#include "platform/ui/prompts.h"
#include "shell/core/DBModule.h"
#include "shell/core/settingsFile.h"
#include "tests/support/tempDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

struct Environment {
    Environment()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_shell_startup";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        SetSettingsFolder(dir.path());
        QDir::setCurrent(dir.path());
        CreateBaseDatabase(dir.filePath(QStringLiteral("BASE.FDB")));
        QFile redirect(dir.filePath(QStringLiteral("ORVDB.DAT")));
        redirect.open(QIODevice::WriteOnly);
        redirect.write(dir.filePath(QStringLiteral("DRAVEX.FDB")).toUtf8());
    }

    void freshDatabase()
    {
        QFile::remove(dir.filePath(QStringLiteral("DRAVEX.FDB")));
        QFile::copy(dir.filePath(QStringLiteral("BASE.FDB")), dir.filePath(QStringLiteral("DRAVEX.FDB")));
    }

    QApplication *app = nullptr;
    QTemporaryDir dir;
};

Environment &environment()
{
    static Environment env;
    return env;
}

// One start of the program; true when the main window came up with the database open.
bool startProgram()
{
    PrepareApplication();
    CreateApplicationObjects(300);
    Form1->show();
    QApplication::processEvents();
    return Form1->isVisible() && DataModule1 && DataModule1->DB.connected();
}

// A database delivered with the base schema: the first start upgrades all of it.
void BM_StartUpFirstStart(benchmark::State &state)
{
    Environment &env = environment();
    for (auto _ : state) {
        state.PauseTiming();
        env.freshDatabase();
        state.ResumeTiming();
        if (!startProgram())
            state.SkipWithError("the main window did not come up with the database");
        state.PauseTiming();
        DestroyApplicationObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpFirstStart)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Every later start: the upgrade finds nothing to add.
void BM_StartUpUpgradedDatabase(benchmark::State &state)
{
    Environment &env = environment();
    env.freshDatabase();
    startProgram();
    DestroyApplicationObjects();
    for (auto _ : state) {
        if (!startProgram())
            state.SkipWithError("the main window did not come up with the database");
        state.PauseTiming();
        DestroyApplicationObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpUpgradedDatabase)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The floor: the same pause and a bare main window shown, so the ratio shows what the program's
// own objects, the database and its windows add.
void BM_StartUpFloor(benchmark::State &state)
{
    environment();
    for (auto _ : state) {
        QThread::msleep(300);
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Floor"));
        window.resize(1024, 700);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_StartUpFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
