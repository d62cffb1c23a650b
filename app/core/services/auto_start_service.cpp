#include "core/services/auto_start_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "utils/log.h"

AutoStartService::AutoStartService(Options options)
    : _options(std::move(options))
{
}

AutoStartService& AutoStartService::instance()
{
    static AutoStartService service(defaultOptions());
    return service;
}

AutoStartService::Options AutoStartService::defaultOptions()
{
    return Options{qEnvironmentVariableIsSet("KAVRI_TEST_RUN"), qEnvironmentVariable("HOME"),
                   qEnvironmentVariable("XDG_CONFIG_HOME"), QCoreApplication::applicationFilePath()};
}

QString AutoStartService::entryPath() const
{
    const QString home = _options.home.trimmed();
    if (home.isEmpty())
        return {};
    QString config = _options.configHome;
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = home + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + QString::fromLatin1(kLabel) + QStringLiteral(".desktop");
}

QStringList AutoStartService::programArguments() const
{
    // The program starts from its own path; there is no bundle to hand to a launcher on Linux.
    return {_options.executablePath};
}

QString AutoStartService::quoteExecArgument(const QString& argument)
{
    // Desktop Entry Exec rules: the argument is double-quoted, and inside the quotes '"', '`',
    // '$' and '\' take a backslash; '%' is doubled, since a lone one starts a field code. The
    // value is a string key as well, whose own escapes apply first when read: every backslash
    // is written doubled, and line breaks and tabs as \n, \r and \t.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    QString escaped;
    for (const QChar c : std::as_const(quoted)) {
        switch (c.unicode()) {
        case u'\\': escaped += QStringLiteral("\\\\"); break;
        case u'\n': escaped += QStringLiteral("\\n"); break;
        case u'\r': escaped += QStringLiteral("\\r"); break;
        case u'\t': escaped += QStringLiteral("\\t"); break;
        default: escaped += c;
        }
    }
    return u'"' + escaped + u'"';
}

QString AutoStartService::entryContent(const QStringList& arguments)
{
    QStringList exec;
    for (const QString& argument : arguments)
        exec << quoteExecArgument(argument);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kavri POS\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec.join(u' '));
}

bool AutoStartService::setEnabled(bool enabled) const
{
    if (_options.testRun)
        return false;
    const QString path = entryPath();
    // Without a home folder no entry can exist: switching it off holds, switching it on cannot.
    if (path.isEmpty())
        return !enabled;
    const auto fail = [enabled](const QString& error) {
        kWarning("AutoStartService") << QStringLiteral("Error setting autostart (%1): %2")
                                          .arg(enabled ? QStringLiteral("true") : QStringLiteral("false"), error);
        return false;
    };
    if (!enabled) {
        QFile file(path);
        if (file.exists() && !file.remove())
            return fail(file.errorString());
        return true;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create ") + folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(entryContent(programArguments()).toUtf8());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool AutoStartService::isEnabled() const
{
    const QString path = entryPath();
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}
