/*
 * Finds or starts a PC/SC service that lists vpcd's virtual reader, and lets test programs on one
 * machine take turns with it. Ready takes a file lock, looks for the reader in a running service
 * and, failing that, starts a pcscd with its own configuration; Stop ends that daemon and then
 * gives up the lock. The functions share one state per process, which has no mutex. Its daemon
 * pointer is set only for a service started here, so a pcscd that was already running is never
 * stopped.
 */
#include "tests/cardreader/pcscdRig.h"

#include "cardreader/core/pcscRaw.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kDriver = QStringLiteral("/usr/lib/pcsc/drivers/serial/libifdvpcd.so");

struct RigState {
    int lock = -1; // held while this program uses the rig
    bool heldElsewhere = false;
    bool tried = false;
    bool ready = false;
    QString reason;
    QString reader;
    QProcess *daemon = nullptr;
    QTemporaryDir *configDir = nullptr;
};

RigState &state()
{
    // Made at the first use and kept until the program ends. The daemon and the folder are plain
    // pointers, so it is Stop that frees them.
    static RigState rig;
    return rig;
}

// vpcd's reader when the service answers, else an empty text.
QString virtualReader()
{
    // Each probe loads the library and opens a context afresh, so a daemon that came up since the
    // last probe is found.
    TPCSCRaw raw;
    if (raw.Load() != 0)
        return {};
    SCARDCONTEXT context = 0;
    if (raw.EstablishContext(SCARD_SCOPE_SYSTEM, &context) != SCARD_S_SUCCESS)
        return {};
    QString found;
    DWORD length = 0;
    // Asked twice: without a buffer the call gives only the length needed, then it fills a buffer
    // of that size.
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
    // Reached also when listing the readers failed, so no probe leaves a context open.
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

// The machine has one pcscd and one port for vpcd's reader: a test program that uses the rig holds this lock from
// its first use until it stops the rig (or ends), and another one waits for it, so two test runs started at once
// take turns instead of taking each other's reader or daemon.
const QString kRigLock = QStringLiteral("dravex-pcscd-rig.lock");
// 600000 ms; the message in takeRigLock divides by 60000 and says 10 minutes.
constexpr int kRigWaitMs = 10 * 60 * 1000;

bool takeRigLock(RigState &rig)
{
    const QByteArray path = QDir(QDir::tempPath()).filePath(kRigLock).toLocal8Bit();
    // Opened without creating first: a world-writable folder may refuse to create over another user's file.
    int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        rig.reason = QStringLiteral("cannot open the rig's lock file ") + QString::fromLocal8Bit(path);
        return false;
    }
    QDeadlineTimer deadline(kRigWaitMs);
    // Tried without blocking, so the deadline can be checked every 200 ms. The system drops the
    // lock when the last descriptor for it closes, so a program that dies frees it too. O_CLOEXEC
    // matters here: a pcscd that inherited the descriptor would go on holding the lock.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (deadline.hasExpired()) {
            ::close(fd);
            rig.reason = QStringLiteral("another test run held the rig for %1 minutes").arg(kRigWaitMs / 60000);
            rig.heldElsewhere = true;
            return false;
        }
        QThread::msleep(200);
    }
    rig.lock = fd;
    return true;
}

void releaseRigLock(RigState &rig)
{
    // Makes a second Stop, or a Stop without a lock, do nothing here.
    if (rig.lock < 0)
        return;
    ::flock(rig.lock, LOCK_UN);
    ::close(rig.lock);
    rig.lock = -1;
}

bool launchDaemon(RigState &rig)
{
    rig.daemon = new QProcess;
    rig.daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    rig.daemon->setStandardOutputFile(QProcess::nullDevice());
    // The daemon goes with the test program, also when that dies.
    rig.daemon->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // With -f pcscd stays in the foreground and remains this program's child, so its pid and the
    // later wait refer to the daemon itself; -c names the folder with the reader configuration.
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
    // Kept after this function returns: StartDaemon launches the daemon again from the same
    // folder.
    rig.configDir = new QTemporaryDir;
    QFile config(rig.configDir->filePath(QStringLiteral("vpcd")));
    if (!config.open(QIODevice::WriteOnly)) {
        rig.reason = QStringLiteral("cannot write the reader configuration");
        return false;
    }
    config.write("FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME /dev/null:0x8C7B\nLIBPATH " + kDriver.toLocal8Bit()
                 + "\nCHANNELID 0x8C7B\n");
    // Closed before the launch, so that the whole text is on the disk when pcscd reads it.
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
    // SIGTERM gets five seconds, then kill() forces the end. Both waits also collect the child
    // before its QProcess is deleted.
    if (!rig.daemon->waitForFinished(5000)) {
        rig.daemon->kill();
        rig.daemon->waitForFinished(2000);
    }
    delete rig.daemon;
    rig.daemon = nullptr;
}

} // namespace

bool PcscdRig::HeldElsewhere() { return state().heldElsewhere; }

bool PcscdRig::Ready(QString *reason)
{
    RigState &rig = state();
    // Tried once only: later calls return the stored result without waiting again. The reason is
    // written on success as well, so callers go by the return value.
    if (!rig.tried) {
        rig.tried = true;
        if (!takeRigLock(rig)) {
            if (reason)
                *reason = QStringLiteral("PC/SC test rig unavailable: ") + rig.reason;
            return false;
        }
        // A running service answers quickly, so 1.5 seconds will do; one just started gets 10
        // seconds to bring up its reader.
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
    // The daemon goes before the lock, or the next test program could find a service that is about
    // to end.
    stopDaemon(rig);
    delete rig.configDir;
    rig.configDir = nullptr;
    releaseRigLock(rig);
}

bool PcscdRig::OwnsDaemon() { return state().daemon != nullptr; }

bool PcscdRig::StopDaemon()
{
    RigState &rig = state();
    if (!rig.daemon)
        return false;
    // The folder and the lock are kept, which is what lets StartDaemon follow.
    stopDaemon(rig);
    return true;
}

bool PcscdRig::StartDaemon(QString *reason)
{
    RigState &rig = state();
    rig.reason.clear();
    // Needs a rig that wrote its own configuration and whose daemon StopDaemon has ended. If
    // launchDaemon fails it has set the reason itself; an empty reason at the end means success,
    // which is why it is cleared first.
    if (!rig.configDir || rig.daemon) {
        rig.reason = QStringLiteral("the rig did not start this pcscd");
    } else if (launchDaemon(rig) && waitForReader(10000).isEmpty()) {
        rig.reason = QStringLiteral("pcscd started again but lists no vpcd reader");
    }
    if (reason)
        *reason = rig.reason;
    return rig.reason.isEmpty();
}
