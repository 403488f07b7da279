#include "shell/core/openDatabase.h"

#include "platform/text/codePage.h"
#include "shell/core/DBModule.h"

#include <QDir>
#include <QFile>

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
            name = (bytes.startsWith(utf8Mark) ? QString::fromUtf8(bytes.mid(utf8Mark.size())) : text::fromCp1250(bytes))
                       .trimmed();
        }
    }
    return name;
}

bool OpenDatabase(TDataModule1 &module, const QString &programFolder, const QString &currentFolder,
                  const std::function<void()> &upgrade)
{
    if (module.DB.connected())
        module.DB.close();
    const QString name = DatabaseName(programFolder, currentFolder);
    module.DB.setDatabaseName(name);
    module.DB.setUserName(QStringLiteral("SYSDBA"));
    module.DB.setPassword(QString::fromLatin1(kDatabasePassword));
    module.DB.setCharacterSet(QStringLiteral("NONE"));
    try {
        if (name.isEmpty())
            return false;
        module.DB.open();
        if (upgrade)
            upgrade();
    } catch (...) {
        // The caller reports a connection that could not be opened; an upgrade that stopped is retried next start.
    }
    return module.DB.connected();
}
