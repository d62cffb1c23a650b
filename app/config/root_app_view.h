#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class AuthProvider;
class KavriInactivityWatchdog;
class QLabel;
class QStackedWidget;
class SettingsProvider;
class SettingsWiring;
class VirtualKeyboard;
class VirtualKeyboardProvider;

// The application's root view: offers the authentication state to every page, chooses the
// home page (a progress view until the settings and the operators are loaded, then the sales
// screen or the setup wizard), and puts the inactivity watchdog and the docked on-screen
// keyboard around every page. The home page is chosen again whenever the settings or the
// operators change.
//
// When the settings could not be loaded, the view leaves its progress view, works with the
// settings in memory (the defaults) and shows the error above the page.
//
// UI thread only. Not owned: the settings store and its adapters; owned: an authentication
// state of its own when none is given, and the keyboard state.
class KavriPosApp : public QWidget {
    Q_OBJECT

public:
    enum class HomePage { progress, salesScreen, setupWizard };

    KavriPosApp(AuthProvider* auth, SettingsProvider& settings, SettingsWiring& wiring, QWidget* parent = nullptr);
    ~KavriPosApp() override;

    // The error of the failed settings load, shown in place of waiting for the settings.
    void setSettingsError(const QString& message);

    HomePage homePage() const { return _homePage; }
    AuthProvider* authProvider() const { return _auth; }
    QWidget* currentPage() const;
    KavriInactivityWatchdog* watchdog() const { return _watchdog; }

    // The home rule, on its inputs.
    static HomePage homePageFor(bool settingsLoaded, bool usersLoaded, bool setupCompleted, bool needsInitialAdmin);

private:
    void _rebuild();
    QWidget* _page(HomePage page);

    SettingsProvider& _settings;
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
    QString _settingsError;
    HomePage _homePage = HomePage::progress;
    int _installedTheme = -1;
};
