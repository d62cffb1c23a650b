/*
 * Runs the modal settings window from opening to closing. The constructor reads the permissions,
 * loads the stored settings into a draft, builds the frame and shows the first tab; the tabs then
 * work on that draft through a reference to the window. One tab widget exists at a time apart from
 * the moment of a switch, and it is rebuilt from the draft when shown again, so unsaved edits must
 * live in the draft and not in widgets. Sizes come from layoutFor(), are applied by applyLayout()
 * and are read again by restyle(), which also follows the on-screen keyboard.
 */
#include "views/settings/settings_dialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/kavri_locale_controller.h"
#include "providers/auth_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_about_tab.h"
#include "views/settings/settings_sales_tab.h"
#include "views/settings/settings_catalogue_tab.h"
#include "views/settings/settings_scale_tab.h"
#include "views/settings/settings_restaurant_tab.h"
#include "views/settings/settings_display_tab.h"
#include "views/settings/settings_email_tab.h"
#include "views/settings/settings_printing_actions.h"
#include "views/settings/settings_printing_tab.h"
#include "views/settings/settings_data_tab.h"
#include "views/settings/settings_backups_tab.h"
#include "views/settings/settings_general_tab.h"
#include "views/settings/settings_rail.h"
#include "views/settings/settings_users_editor.h"
#include "views/settings/settings_users_tab.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/virtual_keyboard.h"

using namespace CartViews;

QList<QuillonSettingsDialog::TabEntry> QuillonSettingsDialog::tabEntries()
{
    return {
        { 0, QStringLiteral("Général"), QStringLiteral("storefront") },
        { 1, QStringLiteral("Ventes & Paiements"), QStringLiteral("point_of_sale") },
        { 11, QStringLiteral("Restaurant & Bornes"), QStringLiteral("restaurant") },
        { 2, QStringLiteral("Catalogue & Articles"), QStringLiteral("inventory_2") },
        { 3, QStringLiteral("Balance électronique"), QStringLiteral("monitor_weight") },
        { 4, QStringLiteral("Afficheur client"), QStringLiteral("tv") },
        { 5, QStringLiteral("Messagerie (E-mail)"), QStringLiteral("email") },
        { 6, QStringLiteral("Impression & Tickets"), QStringLiteral("print") },
        { 7, QStringLiteral("Base de données & Sync"), QStringLiteral("storage") },
        { 8, QStringLiteral("Utilisateurs & Sécurité"), QStringLiteral("lock") },
        { 10, QStringLiteral("À propos"), QStringLiteral("info") },
        { 12, QStringLiteral("Sauvegardes & Sécurité"), QStringLiteral("save") },
    };
}

// Accepts any index, so open() keeps the tab it was asked for. An index that buildRightContent()
// has no case for, such as 9, ends on the placeholder page there.
bool QuillonSettingsDialog::isTabAvailable(int index)
{
    Q_UNUSED(index);
    return true;
}

// Pure arithmetic without widgets. A 1366x768 host gives a 980x736 window, neither narrow nor low,
// with a docked keyboard; a 480x800 one gives 464x768, narrow, with the 56 px rail and no docked
// keyboard.
QuillonSettingsDialog::Layout QuillonSettingsDialog::layoutFor(QSize screen, int keyboardInset)
{
    Layout l;
    const int marginX = screen.width() < 520 ? 8 : 16;
    const int marginY = screen.height() < 460 ? 8 : 16;
    // The margins are taken off both sides before clamping, and the keyboard inset off the height
    // only. The flags below are judged on this window size, not on the screen: the window turns
    // narrow once the screen is under 712 px wide (712 - 32 = 680).
    l.window = QSize(std::clamp(screen.width() - 2 * marginX, 260, 980), std::clamp(screen.height() - keyboardInset - 2 * marginY, 220, 780));
    l.narrow = l.window.width() < 680;
    l.low = l.window.height() < 440;
    // Needs both conditions: a 700x700 screen passes the 600 px test, but its 668 px window is
    // narrow, so the keyboard is not docked.
    l.dockedKeyboard = std::min(screen.width(), screen.height()) >= 600 && !l.narrow;
    l.headerHeight = l.low ? 46 : 56;
    l.buttonHeight = l.low ? 44 : 48;
    l.railWidth = l.narrow ? 56 : 220;
    return l;
}

// The order matters: permissions decide the first tab, the draft must be loaded before a tab reads
// its initial values, and the users editor must exist before a tab calls usersEditor(), which
// dereferences it. showTab() comes last because it needs the scroll area and the rail from
// buildFrame().
QuillonSettingsDialog::QuillonSettingsDialog(int initialTab, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr)
    , _settings(&RootHolders::require(parent).settings())
{
    setObjectName(QStringLiteral("settingsDialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Paramètres - Kavri POS"));
    if (AuthProvider* auth = AuthProvider::of(parent)) {
        _canManageUsers = auth->hasPermission(QStringLiteral("manageUsers"));
        _canChangeSettings = auth->hasPermission(QStringLiteral("changeSettings"));
    }
    _selectedNavIndex = initialTab;
    // Someone who may manage users but not change settings lands on the users tab, whichever tab
    // was requested. With neither permission the requested tab stays selected and the check queued
    // by showEvent() deals with it.
    if (!_canChangeSettings && _canManageUsers && initialTab != kUsersTab) {
        _selectedNavIndex = kUsersTab;
        _userSubTab = 0;
    }
    // Keyboard options are applied while the window is open, so their values at opening are noted
    // before a tab can change them. Without a keyboard provider the defaults from the header
    // remain.
    if ((_keyboardProvider = VirtualKeyboardProvider::of(parent))) {
        _initialKeyboardLayout = _keyboardProvider->layout();
        _initialKeyboardKeySound = _keyboardProvider->keySoundEnabled();
    }
    _draft = SettingsWorkingCopy::load(*_settings, KavriLocaleController::instance());
    SettingsPrintingActions::refreshSystemPrinters(*this);
    _usersEditor = new SettingsUsersEditor(*this);
    buildFrame();
    showTab(_selectedNavIndex);
}

QuillonSettingsDialog::~QuillonSettingsDialog()
{
    // The keyboard panel below goes with this window and tells the keyboard, which must not
    // call back into a window half destroyed.
    if (_keyboardProvider)
        disconnect(_keyboardProvider, nullptr, this, nullptr);
    // Last chance to undo previews, for a window destroyed without passing through reject(). It
    // has to run in the destructor's body, while the draft and the other members still exist.
    rollbackTransientPreviews();
    hideKeyboardLater();
}

void QuillonSettingsDialog::open(QWidget* context, int initialTab)
{
    // Tested first because the constructor calls RootHolders::require() on the same context; here
    // a missing holder gives a notice instead of a window.
    if (!RootHolders::of(context)) {
        showNotice(context, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::warning, 3000);
        return;
    }
    // The tabs without a screen on this station yet open the general tab instead.
    const int tab = isTabAvailable(initialTab) || initialTab == kUsersTab ? initialTab : kGeneralTab;
    // The dialog lives on the stack: exec() blocks in its own event loop, and the destructor runs
    // before open() returns to the caller.
    QuillonSettingsDialog dialog(tab, context);
    dialog.exec();
}

// Creates the permanent widgets once, from top to bottom: header, rail beside the scroll area,
// footer, then the docked keyboard if there is one. Tab switches only replace what the scroll area
// holds.
void QuillonSettingsDialog::buildFrame()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("settingsHeader"));
    _header->setAttribute(Qt::WA_StyledBackground);
    auto* headerRow = new QHBoxLayout(_header);
    headerRow->setContentsMargins(16, 0, 8, 0);
    headerRow->setSpacing(10);
    _headerIcon = new QLabel(_header);
    headerRow->addWidget(_headerIcon);
    _title = new QLabel(QStringLiteral("Paramètres - Kavri POS"), _header);
    _title->setObjectName(QStringLiteral("settingsTitle"));
    // Ignoring the title's natural width lets it shrink in a narrow window instead of forcing the
    // header wider than the fixed window size.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerRow->addWidget(_title, 1);
    _headerKeyboard = new QToolButton(_header);
    _headerKeyboard->setObjectName(QStringLiteral("settingsHeaderKeyboard"));
    _headerKeyboard->setToolTip(QStringLiteral("Clavier visuel tactile"));
    _headerKeyboard->setAccessibleName(_headerKeyboard->toolTip());
    connect(_headerKeyboard, &QToolButton::clicked, this, &QuillonSettingsDialog::toggleKeyboard);
    headerRow->addWidget(_headerKeyboard);
    _close = new QToolButton(_header);
    _close->setObjectName(QStringLiteral("settingsClose"));
    _close->setToolTip(QStringLiteral("Fermer"));
    _close->setAccessibleName(_close->toolTip());
    connect(_close, &QToolButton::clicked, this, &QuillonSettingsDialog::reject);
    headerRow->addWidget(_close);
    outer->addWidget(_header);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    _rail = new SettingsRail(this);
    QList<SettingsRail::Entry> entries;
    for (const TabEntry& e : tabEntries())
        entries.append({ e.index, e.label, e.icon });
    _rail->setEntries(entries);
    // Rail clicks go through navigateToTab(), which asks for the permission; showTab() makes no
    // such check and must not be connected here directly.
    connect(_rail, &SettingsRail::tabRequested, this, [this](int index) { navigateToTab(index); });
    body->addWidget(_rail);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("settingsContentScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // Together with the resizable setting, this holds a tab to the viewport's width. Content that
    // cannot shrink that far is cut off, so rows must wrap or squeeze.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body->addWidget(_scroll, 1);
    outer->addLayout(body, 1);

    _footer = new QWidget(this);
    _footer->setObjectName(QStringLiteral("settingsFooter"));
    _footer->setAttribute(Qt::WA_StyledBackground);
    auto* footerRow = new QHBoxLayout(_footer);
    footerRow->setContentsMargins(16, 10, 16, 10);
    footerRow->setSpacing(10);
    _footerKeyboard = new QPushButton(_footer);
    _footerKeyboard->setObjectName(QStringLiteral("settingsFooterKeyboard"));
    // Push buttons in a QDialog are auto-default, and a focused one would take over the Enter key.
    // Switching that off here and on "Annuler" leaves Enter to "Enregistrer", the default button.
    _footerKeyboard->setAutoDefault(false);
    connect(_footerKeyboard, &QPushButton::clicked, this, &QuillonSettingsDialog::toggleKeyboard);
    footerRow->addWidget(_footerKeyboard);
    footerRow->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("Annuler"), _footer);
    _cancel->setObjectName(QStringLiteral("settingsCancel"));
    _cancel->setAutoDefault(false);
    connect(_cancel, &QPushButton::clicked, this, &QuillonSettingsDialog::reject);
    footerRow->addWidget(_cancel);
    _save = new QPushButton(QStringLiteral("Enregistrer"), _footer);
    _save->setObjectName(QStringLiteral("settingsSave"));
    _save->setDefault(true);
    connect(_save, &QPushButton::clicked, this, &QuillonSettingsDialog::saveSettings);
    footerRow->addWidget(_save);
    outer->addWidget(_footer);

    // Docked, the window's own keyboard sits under the footer while the keyboard is up.
    if (_keyboardProvider && layoutFor(hostSize()).dockedKeyboard) {
        auto* panel = new VirtualKeyboard(*_keyboardProvider, false, this);
        panel->setObjectName(QStringLiteral("settingsKeyboardPanel"));
        outer->addWidget(panel);
    }

    if (_keyboardProvider) {
        connect(_keyboardProvider, &VirtualKeyboardProvider::changed, this, &QuillonSettingsDialog::restyle);
        // The docked keys take most of a low window's height from the tab.
        DialogKeyboard::keepFieldInSight(this, _keyboardProvider);
    }
    // Must stay last, since it sizes and styles the widgets created above.
    applyLayout();
}

// The host window comes first, because the dialog is centred over it and it may be smaller than
// the screen. The fixed size at the end only serves when there is neither a parent nor a screen.
QSize QuillonSettingsDialog::hostSize() const
{
    if (parentWidget())
        return parentWidget()->window()->size();
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->availableSize();
    return QSize(1366, 768);
}

// Runs at build time and again on the first show, when the host may have another size. A docked
// layout is never narrow, so a narrow window shows neither keyboard button, and an 800x480 host
// shows only the header's.
void QuillonSettingsDialog::applyLayout()
{
    _layout = layoutFor(hostSize());
    setFixedSize(_layout.window);
    _header->setFixedHeight(_layout.headerHeight);
    _headerKeyboard->setVisible(!_layout.narrow);
    for (QToolButton* b : { _headerKeyboard, _close })
        b->setFixedSize(_layout.buttonHeight, _layout.buttonHeight);
    _rail->setCompact(_layout.narrow);
    _rail->setFixedWidth(_layout.railWidth);
    _footerKeyboard->setVisible(_layout.dockedKeyboard);
    // Comes after the sizes because restyle() reads button height, rail width and the low flag
    // from `_layout`.
    restyle();
}

// Icons are drawn in the colours of the moment, so a skin change or a keyboard going up or down
// needs this call again. It sets properties afresh and adds no widgets, so it can be repeated.
void QuillonSettingsDialog::restyle()
{
    const QColor accent = AppTheme::accentBlueOf(this);
    const QColor text = AppTheme::textOf(this);
    const bool keyboardUp = _keyboardProvider && _keyboardProvider->isVisible();
    setStyleSheet(QStringLiteral("#settingsDialog { background: %1; } #settingsHeader, #settingsFooter { background: %2; }"
                                 "#settingsHeader { border-bottom: 1px solid %3; } #settingsFooter { border-top: 1px solid %3; }"
                                 "#settingsContentScroll, #settingsContentScroll > QWidget > QWidget { background: %1; }")
                      .arg(colourText(AppTheme::backgroundOf(this)), colourText(AppTheme::surfaceOf(this)), colourText(AppTheme::borderOf(this))));
    _headerIcon->setPixmap(glyphIcon(QStringLiteral("settings"), accent, 24).pixmap(24, 24));
    _title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 800;").arg(colourText(text), QString::number(_layout.low ? 16 : 18)));
    const QColor keyboardColour = keyboardUp ? accent : AppTheme::textMutedOf(this);
    _headerKeyboard->setIcon(glyphIcon(QStringLiteral("keyboard"), keyboardColour, 24));
    _close->setIcon(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 24));
    for (QToolButton* b : { _headerKeyboard, _close }) {
        b->setAutoRaise(true);
        b->setIconSize(QSize(24, 24));
    }
    const int h = _layout.buttonHeight;
    // The footer buttons need about 520 px to keep the keyboard label: a 980 px window leaves 760
    // beside the rail and keeps it, a 700 px one leaves 480 and shows the icon alone. The footer's
    // own width is not final before the first layout pass, hence the second run from showEvent().
    const bool iconOnly = _layout.window.width() - _layout.railWidth < 520 || _footer->width() < 520;
    _footerKeyboard->setText(iconOnly ? QString() : (keyboardUp ? QStringLiteral("Masquer clavier") : QStringLiteral("Clavier visuel")));
    _footerKeyboard->setIcon(glyphIcon(QStringLiteral("keyboard"), keyboardColour, 20));
    _footerKeyboard->setToolTip(QStringLiteral("Clavier visuel"));
    styleButton(_footerKeyboard, AppTheme::surfaceOf(this), keyboardColour, h, keyboardUp ? accent : AppTheme::borderStrongOf(this));
    // Equal minimum and maximum make a square button. The other branch lifts both limits,
    // otherwise a width fixed by an earlier icon-only pass would remain.
    _footerKeyboard->setMinimumWidth(iconOnly ? h : 0);
    _footerKeyboard->setMaximumWidth(iconOnly ? h : QWIDGETSIZE_MAX);
    styleButton(_cancel, AppTheme::surfaceOf(this), text, h, AppTheme::borderStrongOf(this), true);
    styleButton(_save, accent, Qt::white, h, std::nullopt, true);
    _cancel->setMinimumWidth(120);
    _save->setMinimumWidth(150);
    _save->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 20));
    _rail->setSelected(_selectedNavIndex);
}

// Returns a new widget parented to the scroll area, never null; showTab() hands it over with
// setWidget().
QWidget* QuillonSettingsDialog::buildRightContent(int index)
{
    switch (index) {
    case kGeneralTab:
        return new SettingsGeneralTab(*this, _scroll);
    case kUsersTab:
        return new SettingsUsersTab(*this, _scroll);
    case kSalesTab:
        return new SettingsSalesTab(*this, _scroll);
    case kCatalogueTab:
        return new SettingsCatalogueTab(*this, _scroll);
    case kScaleTab:
        return new SettingsScaleTab(*this, _scroll);
    case kDisplayTab:
        return new SettingsDisplayTab(*this, _scroll);
    case kEmailTab:
        return new SettingsEmailTab(*this, _scroll);
    case kPrintingTab:
        return new SettingsPrintingTab(*this, _scroll);
    case kDataTab:
        return new SettingsDataTab(*this, _scroll);
    case kBackupsTab:
        return new SettingsBackupsTab(*this, _scroll);
    case kRestaurantTab:
        return new SettingsRestaurantTab(*this, _scroll);
    case kAboutTab:
        // Without root holders there is no updates object to pass, so the case breaks out to the
        // placeholder below.
        if (RootHolders* holders = RootHolders::of(this))
            return new SettingsAboutTab(holders->updates(), _scroll);
        break;
    default:
        break;
    }
    auto* missing = new QWidget(_scroll);
    missing->setObjectName(QStringLiteral("settingsTabUnavailable"));
    auto* column = new QVBoxLayout(missing);
    column->addStretch(1);
    column->addWidget(iconLabel(QStringLiteral("info"), 40, AppTheme::textMutedOf(this), missing), 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("Écran non disponible sur ce poste."), missing);
    text->setObjectName(QStringLiteral("settingsTabUnavailableText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(text);
    column->addStretch(2);
    return missing;
}

// Switches without asking for a permission; callers settle that beforehand or, at opening, through
// the check queued in showEvent(). The old tab is deleted before this returns, so a handler
// belonging to it must not touch its widgets afterwards.
void QuillonSettingsDialog::showTab(int index)
{
    _selectedNavIndex = index;
    // Cleared before the new tab is built, so that a field registered during construction is not
    // wiped.
    _companyNameField = nullptr;
    // The keyboard must let go of a field inside the old tab before setWidget() deletes that
    // field. On the first call `_content` is null and there is nothing to detach.
    if (QWidget* field = _keyboardProvider ? _keyboardProvider->activeField() : nullptr; field && _content && _content->isAncestorOf(field))
        _keyboardProvider->detach(field);
    _content = buildRightContent(index);
    _scroll->setWidget(_content); // deletes the previous tab
    _rail->setSelected(index);
}

// Rebuilding resets the scroll area, so the position is read first and restored last. As showTab()
// deletes the current tab, a control on that tab which calls this must do nothing more with
// itself.
void QuillonSettingsDialog::redrawTab()
{
    const int position = _scroll->verticalScrollBar() ? _scroll->verticalScrollBar()->value() : 0;
    restyle();
    showTab(_selectedNavIndex);
    _rail->setEntries([] {
        QList<SettingsRail::Entry> entries;
        for (const TabEntry& e : tabEntries())
            entries.append({ e.index, e.label, e.icon });
        return entries;
    }());
    // Selected again because the entries were replaced after showTab() had marked the tab.
    _rail->setSelected(_selectedNavIndex);
    // Gives the new content its height at once. A scroll bar limits its value to its current
    // range, so restoring the position before this could leave the tab at the top.
    _content->adjustSize();
    _scroll->verticalScrollBar()->setValue(position);
}

void QuillonSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sizing, centring and the permission check belong to the first show only; a later one leaves
    // the window where it is.
    if (!_firstShow)
        return;
    _firstShow = false;
    applyLayout();
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = host->geometry();
        // Both rectangles are in screen coordinates: a 1366x768 host at 0,0 puts a 980x736 window
        // at 193,16. This has to follow applyLayout(), which fixes the width and height used here.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // After the first frame, so that the permission dialog stands over the window.
    QMetaObject::invokeMethod(this, &QuillonSettingsDialog::verifyInitialTabAuthorization, Qt::QueuedConnection);
}

SettingsProvider& QuillonSettingsDialog::settings() const
{
    return *_settings;
}

// Kept in a QPointer, so the reference turns null by itself if the field is deleted with its tab.
void QuillonSettingsDialog::setCompanyNameField(QLineEdit* field)
{
    _companyNameField = field;
}

void QuillonSettingsDialog::showMessage(const QString& text, bool failure, int ms)
{
    showNotice(this, text, failure ? NoticeTone::error : NoticeTone::success, ms);
}
