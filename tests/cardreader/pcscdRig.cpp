#include "tests/cardreader/pcscdRig.h"

#include "cardreader/core/pcscRaw.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kDriver = QStringLiteral("/usr/lib/pcsc/drivers/serial/libifdvpcd.so");

struct RigState {
    bool tried = false;
    bool ready = false;
    QString reason;
    QString reader;
    QProcess *daemon = nullptr;
    QTemporaryDir *configDir = nullptr;
};

RigState &state()
{
    static RigState rig;
    return rig;
}

// vpcd's reader when the service answers, else an empty text.
QString virtualReader()
{
    TPCSCRaw raw;
    if (raw.Load() != 0)
        return {};
    SCARDCONTEXT context = 0;
    if (raw.EstablishContext(SCARD_SCOPE_SYSTEM, &context) != SCARD_S_SUCCESS)
        return {};
    QString found;
    DWORD length = 0;
    if (raw.ListReaders(context, nullptr, nullptr, &length) == SCARD_S_SUCCESS && length > 0) {
        QByteArray buffer(static_cast<qsizetype>(length), '\0');
        QStringList names;
        if (raw.ListReaders(context, nullptr, buffer.data(), &length) == SCARD_S_SUCCESS
            && SplitMultiString(buffer.constData(), buffer.size(), &names) == 0) {
            for (const QString &name : names)
                if (name.startsWith(QStringLiteral("Virtual PCD"))) {
                    found = name;
                    break;
                }
        }
    }
    raw.ReleaseContext(context);
    return found;
}

QString waitForReader(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QString reader = virtualReader();
        if (!reader.isEmpty())
            return reader;
        QThread::msleep(100);
    }
    return {};
}

bool launchDaemon(RigState &rig)
{
    rig.daemon = new QProcess;
    rig.daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    rig.daemon->setStandardOutputFile(QProcess::nullDevice());
    // The daemon goes with the test program, also when that dies.
    rig.daemon->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    rig.daemon->start(QStringLiteral("/usr/sbin/pcscd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"), rig.configDir->path()});
    if (!rig.daemon->waitForStarted(5000)) {
        rig.reason = QStringLiteral("pcscd did not start: ") + rig.daemon->errorString();
        return false;
    }
    return true;
}

bool startDaemon(RigState &rig)
{
    if (geteuid() != 0) {
        rig.reason = QStringLiteral("no pcscd with vpcd answers and the tests do not run as root to start one");
        return false;
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/pcscd")) || !QFileInfo::exists(kDriver)) {
        rig.reason = QStringLiteral("pcscd or vsmartcard-vpcd is not installed (tools/install-deps)");
        return false;
    }
    rig.configDir = new QTemporaryDir;
    QFile config(rig.configDir->filePath(QStringLiteral("vpcd")));
    if (!config.open(QIODevice::WriteOnly)) {
        rig.reason = QStringLiteral("cannot write the reader configuration");
        return false;
    }
    config.write("FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME /dev/null:0x8C7B\nLIBPATH " + kDriver.toLocal8Bit()
                 + "\nCHANNELID 0x8C7B\n");
    config.close();
    return launchDaemon(rig);
}

void stopDaemon(RigState &rig)
{
    if (!rig.daemon)
        return;
    const qint64 pid = rig.daemon->processId();
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    if (!rig.daemon->waitForFinished(5000)) {
        rig.daemon->kill();
        rig.daemon->waitForFinished(2000);
    }
    delete rig.daemon;
    rig.daemon = nullptr;
}

} // namespace

bool PcscdRig::Ready(QString *reason)
{
    RigState &rig = state();
    if (!rig.tried) {
        rig.tried = true;
        rig.reader = waitForReader(1500);
        if (rig.reader.isEmpty() && startDaemon(rig)) {
            rig.reader = waitForReader(10000);
            if (rig.reader.isEmpty())
                rig.reason = QStringLiteral("pcscd started but lists no vpcd reader");
        }
        rig.ready = !rig.reader.isEmpty();
        if (!rig.ready && rig.reason.isEmpty())
            rig.reason = QStringLiteral("the running pcscd lists no vpcd reader (install vsmartcard-vpcd)");
    }
    if (reason)
        *reason = QStringLiteral("PC/SC test rig unavailable: ") + rig.reason;
    return rig.ready;
}

QString PcscdRig::ReaderName() { return state().reader; }

void PcscdRig::Stop()
{
    RigState &rig = state();
    stopDaemon(rig);
    delete rig.configDir;
    rig.configDir = nullptr;
}

bool PcscdRig::OwnsDaemon() { return state().daemon != nullptr; }

bool PcscdRig::StopDaemon()
{
    RigState &rig = state();
    if (!rig.daemon)
        return false;
    stopDaemon(rig);
    return true;
}

bool PcscdRig::StartDaemon(QString *reason)
{
    RigState &rig = state();
    rig.reason.clear();
    if (!rig.configDir || rig.daemon) {
        rig.reason = QStringLiteral("the rig did not start this pcscd");
    } else if (launchDaemon(rig) && waitForReader(10000).isEmpty()) {
        rig.reason = QStringLiteral("pcscd started again but lists no vpcd reader");
    }
    if (reason)
        *reason = rig.reason;
    return rig.reason.isEmpty();
}
