#pragma once

#include "legacy_preference_migration.h"
#include "platform_channel.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class AppEngine;
class QVBoxLayout;

// The program's one window. Its set-up, run from the constructor, migrates legacy preferences
// before anything reads them, loads the application library, sizes and centres the window,
// creates the platform services and the window channel, and sets the title. launch() then shows
// the window and starts the library inside it.
//
// The services are shared with whoever holds them (App keeps plain pointers for the life of the
// process), so a caller that must outlive the window keeps its own reference through channel().
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 1024;
    static constexpr int minimumHeight = 680;
    static constexpr int contentWidth = 1366;
    static constexpr int contentHeight = 850;

    struct Options {
        QString libraryPath;     // empty: libApp.so beside the executable
        QString homeDir;         // empty: the user's home folder
        QString preferencePath;  // empty: the standard preference file
    };

    explicit MainWindow(const Options& options = Options(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the window, sets its title again once it is on screen, and runs the library's entry
    // point. False when the library could not be started; the window then says why.
    bool launch();

    QWidget* container() const { return _container; }
    QStringList channelNames() const;
    std::shared_ptr<PlatformChannelHandler> channel(const QString& name) const;
    const LegacyPreferenceMigration::Result& migrationResult() const { return _migration; }
    QString engineError() const;

private:
    void setUp(const Options& options);
    void registerPlatformServices(const QString& preferencePath);
    void showEngineError(const QString& message);

    LegacyPreferenceMigration::Result _migration;
    std::unique_ptr<AppEngine> _engine;
    QWidget* _container = nullptr;
    QVBoxLayout* _containerLayout = nullptr;
    std::vector<std::pair<const char*, std::shared_ptr<PlatformChannelHandler>>> _channels;
    std::vector<KavriPlatformChannelEntry> _entries;
    QString _engineError;
    bool _launched = false;
};
