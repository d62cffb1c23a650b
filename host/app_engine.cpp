/*
 * Finds the application library on disk, resolves its entry point and passes the host's context to
 * it. load() must succeed before run(): it fills the resolved pointer that run() calls. Each
 * failed load leaves a French message behind and a warning in the log.
 */
#include "app_engine.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "utils/log.h"

QString AppEngine::defaultLibraryPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libApp.so");
}

AppEngine::AppEngine(const QString& libraryPath)
    : _path(libraryPath)
{
}

bool AppEngine::load()
{
    // A second call after a success keeps the resolved entry point; after a failure it goes
    // through all the checks again.
    if (_entry)
        return true;
    if (!QFileInfo(_path).isFile()) {
        _error = QStringLiteral("Impossible de démarrer Kavri POS : la bibliothèque de l'application est introuvable (%1).")
                     .arg(_path);
        kWarning("AppEngine") << "Missing application library" << _path;
        return false;
    }
    _library.setFileName(_path);
    if (!_library.load()) {
        // Both values go in one arg call, so a percent sign in the path is not read as a
        // placeholder.
        _error = QStringLiteral("Impossible de démarrer Kavri POS : la bibliothèque de l'application ne peut pas être chargée (%1).\n%2")
                     .arg(_path, _library.errorString());
        kWarning("AppEngine") << "Cannot load" << _path << _library.errorString();
        return false;
    }
    _entry = reinterpret_cast<KavriAppMainFunction>(_library.resolve(kKavriAppEntryPoint));
    if (!_entry) {
        _error = QStringLiteral("Impossible de démarrer Kavri POS : le point d'entrée %1 manque dans la bibliothèque de l'application (%2).")
                     .arg(QString::fromLatin1(kKavriAppEntryPoint), _path);
        kWarning("AppEngine") << "Missing entry point in" << _path;
        return false;
    }
    _error.clear();
    return true;
}

int AppEngine::run(const KavriHostContext& context)
{
    if (!_entry)
        return -1;
    return _entry(&context);
}
