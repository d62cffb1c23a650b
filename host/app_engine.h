#pragma once

#include "platform_channel.h"

#include <QLibrary>
#include <QString>

// Loads the application library and runs its one entry point. The library stays loaded for the
// life of the process (its widgets and singletons live on after the call), so it is never unloaded.
class AppEngine {
public:
    // libApp.so in the executable's folder.
    static QString defaultLibraryPath();

    explicit AppEngine(const QString& libraryPath = defaultLibraryPath());

    // Loads the library and resolves the entry point; false with a French errorMessage() otherwise.
    bool load();
    bool isLoaded() const { return _entry != nullptr; }
    QString errorMessage() const { return _error; }
    QString libraryPath() const { return _path; }

    // The entry point's status; -1 when the library is not loaded.
    int run(const KavriHostContext& context);

private:
    QString _path;
    QLibrary _library;
    KavriAppMainFunction _entry = nullptr;
    QString _error;
};
