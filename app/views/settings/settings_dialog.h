#pragma once

#include <optional>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include "views/settings/settings_working_copy.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class SettingsProvider;
class SettingsRail;
class SettingsUsersEditor;
class VirtualKeyboardProvider;

// The settings window: a rail of tabs, the shown tab's content, "Annuler" and "Enregistrer".
// Every tab edits one working copy that only "Enregistrer" writes. The skin and the language
// (and the on-screen keyboard's options) are previews, stored at once and put back when the
// window is left any other way. It opens behind "changeSettings" ("manageUsers" for the users
// tab), each asked at most once per window.
//
// UI thread only. Lives in a root view (RootHolders provided on its parent).
class QuillonSettingsDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kGeneralTab = 0;
    static constexpr int kSalesTab = 1;
    static constexpr int kCatalogueTab = 2;
    static constexpr int kScaleTab = 3;
    static constexpr int kDisplayTab = 4;
    static constexpr int kEmailTab = 5;
    static constexpr int kPrintingTab = 6;
    static constexpr int kDataTab = 7;
    static constexpr int kUsersTab = 8;
    static constexpr int kAboutTab = 10;
    static constexpr int kRestaurantTab = 11;
    static constexpr int kBackupsTab = 12;

    struct TabEntry {
        int index = 0;
        QString label;
        QString icon;
    };
    // The twelve tabs in rail order.
    static QList<TabEntry> tabEntries();
    // Whether this station has a screen for the tab; the others say so in place.
    static bool isTabAvailable(int index);

    // How the window sits on a screen of `screen` with `keyboardInset` taken at its bottom.
    struct Layout {
        QSize window;
        bool narrow = false;
        bool low = false;
        bool dockedKeyboard = false;
        int headerHeight = 56;
        int buttonHeight = 48;
        int railWidth = 220;
    };
    static Layout layoutFor(QSize screen, int keyboardInset = 0);

    QuillonSettingsDialog(int initialTab, QWidget* parent);
    ~QuillonSettingsDialog() override;

    // The opener of the sales screen and its side drawer: shows the window over `context`'s
    // window and returns when it is closed.
    static void open(QWidget* context, int initialTab);

    // Shows the tab after its permission; false when refused or the window closed meanwhile.
    bool navigateToTab(int tab, std::optional<int> userSubTab = std::nullopt);
    void rollbackTransientPreviews();
    // The language cards: "ar" or "fr", applied and stored at once.
    void selectAppLocale(const QString& code);
    // The skin cards: applied and stored at once.
    void selectDarkMode(bool dark);
    // "Enregistrer".
    void saveSettings();
    // The keyboard buttons of the header and the footer.
    void toggleKeyboard();
    // A short message at the bottom of the window (green success, red error, ...).
    void showMessage(const QString& text, bool failure, int ms = 4000);
    // Builds the shown tab again from the working copy (after a preset, a skin change).
    void redrawTab();

    int selectedTab() const { return _selectedNavIndex; }
    int userSubTab() const { return _userSubTab; }
    bool canChangeSettings() const { return _canChangeSettings; }
    bool canManageUsers() const { return _canManageUsers; }
    bool isSaved() const { return _settingsSaved; }
    // After an action that replaced the stored settings (a reset): leaving keeps them as they are.
    void markSaved() { _settingsSaved = true; }
    bool isSaving() const { return _saving; }
    const Layout& currentLayout() const { return _layout; }
    SettingsWorkingCopy& draft() { return _draft; }
    // The operator editor of tab 8, kept while the window lives.
    SettingsUsersEditor& usersEditor() const { return *_usersEditor; }
    SettingsProvider& settings() const;
    QWidget* tabContent() const { return _content; }
    SettingsRail* rail() const { return _rail; }
    // The company-name field of the general tab while it is shown (the keyboard's first target).
    void setCompanyNameField(QLineEdit* field);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The window the dialog is shown over (its parent's), else the screen.
    QSize hostSize() const;
    void buildFrame();
    void applyLayout();
    void restyle();
    QWidget* buildRightContent(int index);
    void showTab(int index);
    void verifyInitialTabAuthorization();
    bool ask(const QString& permission, const QString& title, const QString& message);
    bool askChangeSettings(const QString& message);
    void hideKeyboardLater();
    // The save's steps once the permission is settled; see settings_dialog_save.cpp.
    void runSave();
    // The operators' pending edits and the supervisor PIN, before anything is stored; false
    // stops the save.
    bool saveUsersStep();
    bool supervisorPinAcceptable();
    // The tabs' own checks; the first refusal shows its tab and stops the save.
    bool tabsAcceptSave();

    QPointer<SettingsProvider> _settings;
    SettingsWorkingCopy _draft;
    SettingsUsersEditor* _usersEditor = nullptr;
    int _selectedNavIndex = kSalesTab;
    int _userSubTab = 0;
    bool _canManageUsers = false;
    bool _canChangeSettings = false;
    bool _settingsSaved = false;
    // Articles the save's VAT step changed.
    int _vatChangedCount = 0;
    bool _previewsRolledBack = false;
    bool _saving = false;
    bool _firstShow = true;
    QPointer<VirtualKeyboardProvider> _keyboardProvider;
    QString _initialKeyboardLayout = QStringLiteral("AZERTY");
    bool _initialKeyboardKeySound = true;
    Layout _layout;

    QWidget* _header = nullptr;
    QLabel* _headerIcon = nullptr;
    QLabel* _title = nullptr;
    QToolButton* _headerKeyboard = nullptr;
    QToolButton* _close = nullptr;
    SettingsRail* _rail = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
    QWidget* _footer = nullptr;
    QPushButton* _footerKeyboard = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
    QPointer<QLineEdit> _companyNameField;
};
