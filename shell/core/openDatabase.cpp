#include "shell/core/openDatabase.h"

#include "platform/fb/fbConnectTimeout.h"
#include "platform/fb/fbError.h"
#include "platform/text/codePage.h"
#include "shell/core/DBModule.h"

#include <ibase.h>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

QString DatabaseName(const QString &programFolder, const QString &currentFolder)
{
    QString name = QDir(programFolder).filePath(QStringLiteral("DRAVEX.FDB"));
    QFile redirect(QDir(currentFolder).filePath(QLatin1String(kRedirectFileName)));
    if (redirect.exists()) {
        // Written on Windows: Windows-1250 text, perhaps with CR LF and blanks around it; an editor that saves
        // UTF-8 marks it with a byte-order mark.
        name.clear();
        if (redirect.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = redirect.readAll();
            const QByteArray utf8Mark("\xEF\xBB\xBF");
            name =
                (bytes.startsWith(utf8Mark) ? QString::fromUtf8(bytes.mid(utf8Mark.size())) : text::fromCp1250(bytes))
                    .trimmed();
        }
    }
    return name;
}

namespace {

// Longer than any path or host:path the engine accepts.
constexpr int kLongestDatabaseName = 1024;

// One line of printable text: a file of several lines, control bytes or a megabyte of text names no database.
bool namesADatabase(const QString &name)
{
    if (name.isEmpty() || name.size() > kLongestDatabaseName)
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// At most the first line, shortened, with control characters shown as "?".
QString shownStart(const QString &text)
{
    constexpr int kShown = 60;
    QString line =
        text.section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0, QString::SectionSkipEmpty).trimmed();
    for (QChar &c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return line.size() > kShown ? line.left(kShown).trimmed() + QStringLiteral("…") : line;
}

} // namespace

QString RedirectFailureLine(const QString &redirectPath, const QString &content)
{
    const QString shown = shownStart(content);
    return QStringLiteral("Baza: %1(datoteka %2 ne navodi bazu)")
        .arg(shown.isEmpty() ? QString() : shown + QLatin1Char(' '), QDir::toNativeSeparators(redirectPath));
}

bool OpenDatabase(TDataModule1 &module, const QString &programFolder, const QString &currentFolder,
                  const std::function<void()> &prepare, QString *failure)
{
    if (module.DB.connected())
        module.DB.close();
    // Every connection is prepared alike: this one, and one made later at an action (the file missing now,
    // a server not up yet or restarted).
    module.DB.setPreparation(prepare);
    const QString name = DatabaseName(programFolder, currentFolder);
    if (!namesADatabase(name)) {
        module.DB.setDatabaseName(QString());
        if (failure)
            *failure = RedirectFailureLine(QDir(currentFolder).filePath(QLatin1String(kRedirectFileName)), name);
        return false;
    }
    module.DB.setDatabaseName(name);
    module.DB.setUserName(QStringLiteral("SYSDBA"));
    module.DB.setPassword(QString::fromLatin1(kDatabasePassword));
    module.DB.setCharacterSet(QStringLiteral("NONE"));
    const auto fail = [&](long gdsCode, const QString &message) {
        if (failure)
            *failure = DatabaseFailureLine(name, gdsCode, message);
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    try {
        module.DB.open();
    } catch (const fb::Error &e) {
        // The client reports a server that never answered as a rejected connection, once the timeout has passed.
        const int timeout = fb::connectTimeout();
        if (e.gdsCode() == isc_connect_reject && timeout > 0 && waited.elapsed() >= timeout * 1000 - 250) {
            if (failure)
                *failure = QStringLiteral("Baza: %1 (poslužitelj baze nije odgovorio u %2 s)").arg(name).arg(timeout);
            return false;
        }
        return fail(e.gdsCode(), e.engineMessage());
    } catch (const std::exception &e) {
        return fail(0, QString::fromLocal8Bit(e.what()));
    }
    // Connected, and lost while it was prepared (the server gone during the upgrade): the reason is the server's.
    if (!module.DB.connected())
        return fail(isc_conn_lost, QString());
    return true;
}

namespace {

// "host:path" or "host/port:path" names a server; "/..." and a Windows drive "C:\..." name a file.
bool namesServer(const QString &databaseName)
{
    return !databaseName.startsWith(QLatin1Char('/')) && databaseName.indexOf(QLatin1Char(':')) > 1;
}

QString reasonFor(const QString &databaseName, long gdsCode, const QString &engineMessage)
{
    if (databaseName.isEmpty())
        return QStringLiteral("datoteka %1 ne navodi bazu").arg(QLatin1String(kRedirectFileName));
    if (gdsCode == isc_network_error || gdsCode == isc_conn_lost)
        return QStringLiteral("poslužitelj baze nije dostupan");
    if (gdsCode == isc_no_priv && engineMessage.contains(QLatin1String("read-write")))
        return QStringLiteral("datoteka baze je samo za čitanje: program mora moći pisati u nju");
    if (gdsCode == isc_login)
        return QStringLiteral("poslužitelj baze je odbio korisničko ime ili lozinku");
    if (gdsCode == isc_already_opened || engineMessage.contains(QLatin1String("already opened")))
        return QStringLiteral("bazu koristi drugi program (je li dravex već pokrenut?)");
    if (gdsCode == isc_io_error && !namesServer(databaseName) && !QFileInfo::exists(databaseName))
        return QStringLiteral("datoteka baze ne postoji");
    // A file the program may read and write that the engine cannot open (a few lines of text cut its first read
    // short) is no database of its.
    const QFileInfo file(databaseName);
    if (gdsCode == isc_bad_db_format
        || (gdsCode == isc_io_error && !namesServer(databaseName) && file.isFile() && file.isReadable()
            && file.isWritable()))
        return QStringLiteral("datoteka nije baza ovog programa ili je oštećena");
    if (gdsCode == isc_io_error && namesServer(databaseName))
        return QStringLiteral("poslužitelj ne može otvoriti datoteku baze: provjerite put do nje u datoteci %1")
            .arg(QLatin1String(kRedirectFileName));
    if (gdsCode == isc_io_error)
        return QStringLiteral("datoteka baze postoji, ali je program ne može otvoriti: provjerite smije li je čitati "
                              "i pisati");
    // Any other reason is the engine's, in its English: it goes to the log.
    qWarning().noquote() << "Baza" << databaseName << ":" << engineMessage;
    return QStringLiteral("baza se ne može otvoriti; pojedinosti su zapisane u dnevnik programa");
}

} // namespace

QString DatabaseFailureLine(const QString &databaseName, long gdsCode, const QString &engineMessage)
{
    return QStringLiteral("Baza: %1 (%2)").arg(databaseName, reasonFor(databaseName, gdsCode, engineMessage));
}
