#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

#include "config/root_holders.h"
#include "core/services/station_settings_enums.h"

class AuthProvider;
class KavriInactivityWatchdog;
class PosDatabase;
class PosRouteActivityObserver;
class QLabel;
class QStackedWidget;
class SettingsProvider;
class SettingsWiring;
class ThemeTransition;
class VirtualKeyboard;
class VirtualKeyboardProvider;

// The application's root view: offers the authentication state and the other state holders
// (RootHolders) to every page, chooses the home page (a progress view until the settings and
// the operators are loaded, then the sales screen or the setup wizard), and puts the inactivity
// watchdog and the docked on-screen keyboard around every page. The home page is chosen again
// whenever the settings or the operators change; a theme change is animated.
//
// Its page stack is the navigator: the home page at the bottom, pages pushed over it, and the
// dialogs shown over its window. How many cover the home page goes to the inactivity guard.
// Coming back to the foreground counts as activity; when the application ends, shifts left
// open on a past business day are moved to their blind count.
//
// When the settings could not be loaded, the view leaves its progress view, works with the
// settings in memory (the defaults) and shows the error above the page.
//
// UI thread only. Not owned: the settings store and its adapters, and the services it is given;
// owned: an authentication state of its own when none is given, and the keyboard state.
class KavriPosApp : public QWidget {
    Q_OBJECT

public:
    // dedicatedApp: the kitchen display, the kiosk or the calling board of a station whose
    // role is that app. usersError: the operators could not be read; the page tries again.
    enum class HomePage { progress, salesScreen, setupWizard, databaseError, dedicatedApp, usersError };

    // `services` must all be given (RootHolderServices::checked); without `auth` the view makes
    // an authentication state of its own over the given database and sounds.
    KavriPosApp(AuthProvider* auth, SettingsProvider& settings, SettingsWiring& wiring, RootHolderServices services,
                QWidget* parent = nullptr);
    ~KavriPosApp() override;

    // The error of the failed settings load, shown in place of waiting for the settings.
    void setSettingsError(const QString& message);
    // The station's database could not be opened: a page says why, in place of any other.
    void setDatabaseError(const QString& message);

    HomePage homePage() const { return _homePage; }
    AuthProvider* authProvider() const { return _auth; }
    QWidget* currentPage() const;
    KavriInactivityWatchdog* watchdog() const { return _watchdog; }
    RootHolders& holders() const { return *_holders; }
    PosRouteActivityObserver& routeObserver() const { return *_routes; }
    ThemeTransition& themeTransition() const { return *_theme; }
    // The state of the docked on-screen keyboard (shown and hidden by the pages' keyboard buttons).
    VirtualKeyboardProvider& keyboard() const { return *_keyboard; }

    // Pages over the home page. The root owns a pushed page; popping the top one deletes it
    // later and shows the page below.
    void pushPage(QWidget* page);
    void popPage();
    int pushedPageCount() const { return int(_pushed.size()); }
    // Front-of-house apps ("kds", "kiosk", "tv"): opens one as a full page, pushed over the
    // current one or in place of the pushed page on top. Its exit goes back to the page below;
    // the app that is the home page has none below, and its exit makes the station a main
    // till again. Unknown ids open nothing.
    QWidget* openApp(const QString& appId, bool replaceTop);
    // The app that a station of that role shows as its home, or empty.
    static QString dedicatedAppFor(DeviceRole role);

    // Lifecycle: the window system's application state, and the end of the application.
    void didChangeAppLifecycleState(Qt::ApplicationState state);
    void didDetach();

    // The home rule, on its inputs.
    static HomePage homePageFor(bool settingsLoaded, bool usersLoaded, bool setupCompleted, bool needsInitialAdmin,
                                bool dedicatedRole = false, bool usersUnreadable = false);

private:
    void _showDatabaseError();
    void _showUsersError();
    void _rebuild();
    QWidget* _page(HomePage page);
    void _showTop();
    QWidget* _createApp(const QString& appId);

    SettingsProvider& _settings;
    PosDatabase& _database;
    std::unique_ptr<AuthProvider> _ownedAuth;
    AuthProvider* _auth = nullptr;
    std::unique_ptr<VirtualKeyboardProvider> _keyboard;
    KavriInactivityWatchdog* _watchdog = nullptr;
    QStackedWidget* _navigator = nullptr;
    QLabel* _errorBanner = nullptr;
    VirtualKeyboard* _keyboardView = nullptr;
    QPointer<QWidget> _progressPage;
    QPointer<QWidget> _salesPage;
    QPointer<QWidget> _setupPage;
    QPointer<QWidget> _databaseErrorPage;
    QPointer<QWidget> _usersErrorPage;
    QPointer<QWidget> _appPage;
    QString _appPageId;
    std::unique_ptr<RootHolders> _holders;
    PosRouteActivityObserver* _routes = nullptr;
    ThemeTransition* _theme = nullptr;
    QPointer<QWidget> _homeRoute;
    QList<QPointer<QWidget>> _pushed;
    Qt::ApplicationState _appState = Qt::ApplicationActive;
    QString _settingsError;
    QString _databaseError;
    HomePage _homePage = HomePage::progress;
    int _installedTheme = -1;
};
