/*
 * Controls which settings tabs can be shown, by asking for supervisor approval, and applies
 * language, theme and keyboard choices live while the dialog is open. The permission flags are
 * shared with the save code: once a prompt is granted the flag stays set, so the same right is not
 * asked for twice. Language and theme choices go into the draft and straight to the running
 * application, so closing without saving has to put the opening values back. A prompt can outlast
 * the dialog, hence the guarded pointer checked after it.
 */
#include "views/settings/settings_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "config/app_theme.h"
#include "core/services/kavri_locale_controller.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

const QString kManageUsers = QStringLiteral("manageUsers");
const QString kChangeSettings = QStringLiteral("changeSettings");
const QString kUsersTitle = QStringLiteral("GESTION DES UTILISATEURS");
const QString kUsersMessage = QStringLiteral("Autorisation requise pour gérer les comptes utilisateurs et leurs permissions.");
const QString kSecurityTitle = QStringLiteral("SÉCURITÉ MAGASIN & CONFIGURATION");
const QString kSecurityMessage = QStringLiteral("Autorisation requise pour modifier les paramètres de sécurité globaux du magasin.");
const QString kConfigTitle = QStringLiteral("CONFIGURATION DU POS");
const QString kConfigMessage = QStringLiteral("Autorisation requise pour modifier la configuration du POS et des périphériques.");

} // namespace

// The granted answer is reduced to yes or no: an empty optional from the prompt counts as a
// refusal.
bool QuillonSettingsDialog::ask(const QString& permission, const QString& title, const QString& message)
{
    return SupervisorAuthDialog::ensurePermission(this, title, message, permission).has_value();
}

bool QuillonSettingsDialog::askChangeSettings(const QString& message)
{
    return ask(kChangeSettings, kConfigTitle, message);
}

// Checks the tab the dialog opened on, which did not go through navigateToTab. A refusal falls
// back to a tab the user already has the right to see, and closes the dialog when there is none.
void QuillonSettingsDialog::verifyInitialTabAuthorization()
{
    QPointer<QuillonSettingsDialog> self(this);
    if (!isVisible())
        return;
    if (_selectedNavIndex == kUsersTab) {
        if (!_canManageUsers) {
            const bool granted = ask(kManageUsers, kUsersTitle, kUsersMessage);
            // The prompt may return after the dialog was destroyed or hidden. This test has to
            // come before any member is read or written.
            if (!self || !isVisible())
                return;
            if (!granted) {
                if (_canChangeSettings) {
                    showTab(kGeneralTab);
                } else {
                    // Same two steps as reject(): previews are undone first, then the base class
                    // closes the window.
                    rollbackTransientPreviews();
                    QDialog::reject();
                }
                return;
            }
            _canManageUsers = true;
        }
        if (_userSubTab == 1 && !_canChangeSettings) {
            const bool granted = ask(kChangeSettings, kSecurityTitle, kSecurityMessage);
            if (!self || !isVisible())
                return;
            if (granted)
                _canChangeSettings = true;
            else
                _userSubTab = 0;
        }
        return;
    }
    if (_canChangeSettings)
        return;
    const bool granted = askChangeSettings(kConfigMessage);
    if (!self || !isVisible())
        return;
    if (granted) {
        // Refused here, a user manager still gets the accounts page. Sub-tab 0 is set first
        // because sub-tab 1 needs the right that was just refused.
        _canChangeSettings = true;
    } else if (_canManageUsers) {
        _userSubTab = 0;
        showTab(kUsersTab);
    } else {
        rollbackTransientPreviews();
        QDialog::reject();
    }
}

// Returns true when the requested page is showing at the end, including when it already was. On a
// refusal the selection stays as it was, but a right granted on the way is kept: approving user
// management and then refusing the security sub-tab returns false, and the next attempt asks just
// the second question.
bool QuillonSettingsDialog::navigateToTab(int tab, std::optional<int> userSubTab)
{
    // Without an explicit sub-tab the remembered one counts, so returning to the users tab with
    // sub-tab 1 remembered still requires the settings right.
    const int targetSubTab = userSubTab.value_or(_userSubTab);
    if (tab == _selectedNavIndex && (!userSubTab || *userSubTab == _userSubTab))
        return true;
    playClick(this);
    QPointer<QuillonSettingsDialog> self(this);
    if (tab == kUsersTab) {
        if (!_canManageUsers) {
            const bool granted = ask(kManageUsers, kUsersTitle, kUsersMessage);
            if (!self || !isVisible() || !granted)
                return false;
            _canManageUsers = true;
        }
        if (targetSubTab == 1 && !_canChangeSettings) {
            const bool granted = ask(kChangeSettings, kSecurityTitle, kSecurityMessage);
            if (!self || !isVisible() || !granted)
                return false;
            _canChangeSettings = true;
        }
    } else if (!_canChangeSettings) {
        const bool granted = askChangeSettings(kConfigMessage);
        if (!self || !isVisible() || !granted)
            return false;
        _canChangeSettings = true;
    }
    if (!self || !isVisible())
        return false;
    // Stored after the prompts and before showTab, so a refusal leaves the remembered sub-tab
    // alone and the page is built with the new one.
    if (userSubTab)
        _userSubTab = *userSubTab;
    showTab(tab);
    return true;
}

// Runs at most once, and not at all after a successful save, when the previewed values have become
// the stored ones.
void QuillonSettingsDialog::rollbackTransientPreviews()
{
    if (_settingsSaved || _previewsRolledBack)
        return;
    _previewsRolledBack = true;
    if (_settings) {
        // Both the provider and the theme flag are compared with the opening value, since either
        // may have moved; nothing is set when both still match.
        if (_settings->isDarkMode() != _draft._initialDarkMode || AppTheme::isDarkModeFlag() != _draft._initialDarkMode)
            _settings->setDarkMode(_draft._initialDarkMode);
        KavriLocaleController& locale = KavriLocaleController::instance();
        const bool initialArabic = _draft._initialLocaleCode == u"ar";
        // The locale controller and the stored code are restored together, so the displayed
        // language and the setting do not drift apart.
        if (locale.isArabic() != initialArabic || _settings->appLocaleCode() != _draft._initialLocaleCode) {
            locale.setLocaleCode(_draft._initialLocaleCode);
            _settings->setAppLocale(_draft._initialLocaleCode);
        }
    }
    if (_keyboardProvider) {
        _keyboardProvider->setAutoFocusEnabled();
        _keyboardProvider->setLayout(_initialKeyboardLayout);
        _keyboardProvider->setPlayKeySound(_initialKeyboardKeySound);
    }
}

void QuillonSettingsDialog::reject()
{
    rollbackTransientPreviews();
    QDialog::reject();
}

void QuillonSettingsDialog::selectAppLocale(const QString& code)
{
    // Anything other than Arabic becomes French: " AR " gives "ar", while "en" or an empty code
    // gives "fr".
    const QString chosen = code.trimmed().toLower() == u"ar" ? QStringLiteral("ar") : QStringLiteral("fr");
    playClick(this);
    _draft.appLocaleCode = chosen;
    QPointer<QuillonSettingsDialog> self(this);
    KavriLocaleController::instance().setLocaleCode(chosen);
    if (_settings)
        _settings->setAppLocale(chosen);
    // Changing the language and the setting runs code outside this class, so the dialog is checked
    // again before it is redrawn.
    if (self)
        redrawTab();
}

void QuillonSettingsDialog::selectDarkMode(bool dark)
{
    _draft.isDarkMode = dark;
    if (_settings)
        _settings->setDarkMode(dark);
    redrawTab();
}

void QuillonSettingsDialog::toggleKeyboard()
{
    playClick(this);
    if (!_keyboardProvider)
        return;
    // A visible keyboard or one bound to a field is simply toggled. Otherwise it needs a field to
    // type into, and the company name is used.
    if (_keyboardProvider->isVisible() || _keyboardProvider->activeField()) {
        _keyboardProvider->toggleVisibility();
        return;
    }
    if (!_companyNameField) {
        // The company-name field lives on the general tab.
        if (!navigateToTab(kGeneralTab) || !_companyNameField)
            return;
    }
    VirtualKeyboardProvider::AttachOptions options;
    options.autoShow = true;
    options.hint = QStringLiteral("Raison sociale");
    _keyboardProvider->attach(_companyNameField, options);
}

void QuillonSettingsDialog::hideKeyboardLater()
{
    if (!_keyboardProvider || !_keyboardProvider->isVisible())
        return;
    QPointer<VirtualKeyboardProvider> keyboard = _keyboardProvider;
    // A zero delay hides the keyboard on a later pass of the event loop, after the current event
    // is finished. The keyboard is also the timer's context object, so the call is dropped if it
    // is destroyed first.
    QTimer::singleShot(0, keyboard, [keyboard] {
        if (keyboard)
            keyboard->hide();
    });
}
