/*
 * Builds the program's window in a fixed order and hands the application library its table of
 * channel handlers at launch. setUp fills _channels, which shares ownership of the handlers, then
 * _entries, which holds plain pointers to the same objects; launch passes _entries and the
 * container widget to the engine. A library that fails to load and one that fails to run both end
 * in showEngineError, which puts the message in the window and in _engineError.
 */
#include "main_window.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app_engine.h"
#include "host_platform_services.h"
#include "package_info_handler.h"
#include "preference_channel_handler.h"
#include "window_channel_handler.h"
#include "window_control_handler.h"
#include "utils/log.h"
#include "utils/preference_file.h"

#ifndef KAVRI_VERSION
#define KAVRI_VERSION "0.0.0"
#endif
#ifndef KAVRI_BUILD_NUMBER
#define KAVRI_BUILD_NUMBER "1"
#endif

namespace {
const QString kTitle = QStringLiteral("Kavri POS");
}

MainWindow::MainWindow(const Options& options, QWidget* parent)
    : QMainWindow(parent)
{
    setUp(options);
}

MainWindow::~MainWindow()
{
    // The library keeps plain pointers to the services it was given for the life of the process
    // (an ERP worker may still read the preferences while the process ends, after this window),
    // so once it has them they are never freed.
    if (_launched) {
        // Allocated with new and never deleted, because a plain static vector would be destroyed
        // at exit and release the handlers then.
        static auto* kept = new std::vector<std::shared_ptr<PlatformChannelHandler>>();
        for (auto& entry : _channels)
            kept->push_back(std::move(entry.second));
    }
}

void MainWindow::setUp(const Options& options)
{
    // Before the library exists, so it never reads a half-migrated store.
    const QString preferencePath = options.preferencePath.isEmpty() ? PreferenceFile::defaultPath() : options.preferencePath;
    {
        // The inner block ends the life of this store before PreferenceChannelHandler is given the
        // same path.
        PreferenceFile store(preferencePath);
        LegacyPreferenceMigration migration(store, options.homeDir.isEmpty() ? QDir::homePath() : options.homeDir);
        _migration = migration.run();
        if (!_migration.sourcePath.isEmpty())
            kDebug("MainWindow") << "Copied" << _migration.copiedKeys << "legacy preferences from" << _migration.sourcePath;
    }

    _container = new QWidget(this);
    _container->setObjectName(QStringLiteral("appContainer"));
    _containerLayout = new QVBoxLayout(_container);
    _containerLayout->setContentsMargins(0, 0, 0, 0);
    _containerLayout->setSpacing(0);
    setCentralWidget(_container);
    // Loaded only after the container and its layout exist, since showEngineError adds its label
    // to both. A failed load does not stop the set-up; launch checks isLoaded again.
    _engine = std::make_unique<AppEngine>(options.libraryPath.isEmpty() ? AppEngine::defaultLibraryPath() : options.libraryPath);
    if (!_engine->load())
        showEngineError(_engine->errorMessage());

    setMinimumSize(minimumWidth, minimumHeight);
    resize(contentWidth, contentHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a free area of 1920 x 1040 at the origin, a window of 1366 x 850 lands at (277, 95).
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    registerPlatformServices(preferencePath);
    _channels.emplace_back(PlatformChannelNames::hostWindow, std::make_shared<WindowChannelHandler>(this));
    // Runs after the last handler is added; one added to _channels later would be missing from the
    // table. The pointers stay good if _channels moves its elements, as they point to the handlers
    // and not into the vector.
    for (const auto& [name, handler] : _channels)
        _entries.push_back({name, handler.get()});

    setWindowTitle(kTitle);
}

void MainWindow::registerPlatformServices(const QString& preferencePath)
{
    // Captured by value in the last handler's lambda. It turns null when the window is deleted,
    // which matters because handlers can outlive the window.
    QPointer<QWidget> self(this);
    _channels.emplace_back(PlatformChannelNames::audio, std::make_shared<AudioPlaybackService>());
    _channels.emplace_back(PlatformChannelNames::fileSelector, std::make_shared<FileDialogService>(this));
    _channels.emplace_back(PlatformChannelNames::packageInfo, std::make_shared<PackageInfoHandler>(QStringLiteral(KAVRI_VERSION), QStringLiteral(KAVRI_BUILD_NUMBER)));
    _channels.emplace_back(PlatformChannelNames::printing, std::make_shared<SystemPrintingService>());
    _channels.emplace_back(PlatformChannelNames::screenRetriever, std::make_shared<ScreenInformationService>());
    _channels.emplace_back(PlatformChannelNames::preferences, std::make_shared<PreferenceChannelHandler>(preferencePath));
    _channels.emplace_back(PlatformChannelNames::windowManager,
                           std::make_shared<WindowControlHandler>([self]() -> QWidget* { return self.data(); }));
}

bool MainWindow::launch()
{
    show();
    // Set again once the window is on screen, as the platform may have replaced it meanwhile.
    setWindowTitle(kTitle);
    // After a successful start, another call returns true without running the library again. After
    // a failed run _launched is still false, so another call tries again.
    if (_launched || !_engine->isLoaded())
        return _launched;
    const KavriHostContext context{kKavriHostContextVersion, _entries.data(), int(_entries.size()), _container};
    const int status = _engine->run(context);
    if (status != 0) {
        showEngineError(QStringLiteral("Kavri POS n'a pas pu démarrer (code %1).").arg(status));
        return false;
    }
    // Set only after a zero status, as the destructor uses it to decide whether the handlers must
    // be kept.
    _launched = true;
    return true;
}

QStringList MainWindow::channelNames() const
{
    QStringList names;
    for (const auto& entry : _channels)
        names.append(QString::fromLatin1(entry.first));
    return names;
}

std::shared_ptr<PlatformChannelHandler> MainWindow::channel(const QString& name) const
{
    for (const auto& entry : _channels) {
        if (name == QLatin1String(entry.first))
            return entry.second;
    }
    return nullptr;
}

QString MainWindow::engineError() const
{
    return _engineError;
}

void MainWindow::showEngineError(const QString& message)
{
    _engineError = message;
    // Found again by object name, so a second error replaces the first text and does not add
    // another label.
    auto* label = findChild<QLabel*>(QStringLiteral("engineError"));
    if (!label) {
        label = new QLabel(_container);
        label->setObjectName(QStringLiteral("engineError"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setMargin(32);
        _containerLayout->addWidget(label);
    }
    label->setText(message);
}
