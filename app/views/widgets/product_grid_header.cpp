// The top band of the grid: the search field and its buttons, and the banner of the vehicle
// attached to the active ticket.

#include "views/widgets/product_grid.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/material_icons.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_grid_notice.h"

namespace {

// The result is text, not a picture. The search, clear, keyboard, filter and sync widgets pair it
// with iconFont, whose family turns that text into a glyph.
QString iconText(const char* name)
{
    return MaterialIcons::named(QString::fromLatin1(name)).text();
}

// Sized in pixels rather than points, because the buttons that hold these glyphs have sizes fixed
// in pixels too: a 20 pixel glyph in a 34 pixel button, a 22 pixel one in a 48 pixel button.
QFont iconFont(int pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixels);
    return font;
}

// The wording of the filter button's tooltip. The keys compared are the ones stored in the menu
// actions by _buildSearchHeader; "All" and a key that matches none of the three both give "Tous".
QString filterShortLabel(const QString& filter)
{
    if (filter == u"Name")
        return QStringLiteral("Nom");
    if (filter == u"Code")
        return QStringLiteral("Réf/Code");
    if (filter == u"Barcode")
        return QStringLiteral("Code-barres");
    return QStringLiteral("Tous");
}

} // namespace

// The placeholder for a retail search field. As in filterShortLabel, "All" and an unknown key fall
// through to the last pair. The compact wording is picked by _updateSearchHeader under 680 of
// width, where the long sentence would not fit beside the buttons.
QString ProductGrid::searchHintForFilter(const QString& filter, bool compact)
{
    if (filter == u"Name")
        return compact ? QStringLiteral("Rechercher par nom...") : QStringLiteral("Rechercher un produit par désignation / nom...");
    if (filter == u"Code")
        return compact ? QStringLiteral("Rechercher par réf./code...") : QStringLiteral("Rechercher par référence SKU ou code article...");
    if (filter == u"Barcode")
        return compact ? QStringLiteral("Scanner ou saisir code-barres...") : QStringLiteral("Scanner ou saisir un code-barres EAN...");
    return compact ? QStringLiteral("Rechercher réf., libellé ou code-barres...")
                   : QStringLiteral("Rechercher par libellé, référence ou scanner un code-barres...");
}

// The age of the last synchronisation in three steps: under 10 seconds "À l'instant", from 10 to
// 59 the count of seconds, from 60 on the local clock time. So 45 seconds give "Il y a 45s", and
// 60 seconds already give a time such as 14:03:20. The time alone is shown, without its day.
QString ProductGrid::formatLastSyncTime(const std::optional<QDateTime>& time, const QDateTime& now)
{
    // No synchronisation time at all reads the same as one that has just finished.
    if (!time)
        return QStringLiteral("À l'instant");
    const qint64 seconds = time->secsTo(now);
    // A time later than `now` gives a negative count, which also lands here, so no negative age is
    // ever shown.
    if (seconds < 10)
        return QStringLiteral("À l'instant");
    if (seconds < 60)
        return QStringLiteral("Il y a %1s").arg(seconds);
    return time->toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

// Creates the widgets once and wires their signals; what depends on the width, the mode, the
// user's rights or the current filter is left to _updateSearchHeader. It has to run before
// _buildVehicleBanner, which adds its frame to the _column created here. The object names given
// here matter as well: _updateSearchHeader finds the two rows by them.
void ProductGrid::_buildSearchHeader()
{
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);

    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("productGridSearchHeader"));
    auto* band = new QVBoxLayout(_header);
    band->setContentsMargins(14, 10, 14, 10);
    band->setSpacing(6);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("productGridSearchRow"));
    row->setSpacing(8);
    band->addLayout(row);
    // The second row starts with nothing but a stretch. It receives the buttons when
    // _updateSearchHeader wraps them, and the stretch then pushes them to the trailing end.
    auto* second = new QHBoxLayout();
    second->setObjectName(QStringLiteral("productGridSearchSecondRow"));
    second->setSpacing(6);
    second->addStretch(1);
    band->addLayout(second);

    _search = new QLineEdit(_header);
    _search->setObjectName(QStringLiteral("productGridSearchField"));
    _search->setMinimumHeight(48);
    _search->setClearButtonEnabled(false);
    // Made as a child of the field, so it is drawn over it and moves with it. It starts hidden
    // because the field starts empty, and the textChanged handler shows it from the first
    // character.
    auto* clearButton = new QToolButton(_search);
    clearButton->setObjectName(QStringLiteral("productGridSearchClearButton"));
    clearButton->setToolTip(QStringLiteral("Effacer"));
    clearButton->setFont(iconFont(18));
    clearButton->setText(iconText("close"));
    clearButton->setCursor(Qt::PointingHandCursor);
    clearButton->setAutoRaise(true);
    clearButton->hide();
    _keyboardButton = new QToolButton(_search);
    _keyboardButton->setObjectName(QStringLiteral("productGridKeyboardButton"));
    _keyboardButton->setToolTip(QStringLiteral("Clavier tactile"));
    _keyboardButton->setFont(iconFont(20));
    _keyboardButton->setText(iconText("keyboard"));
    _keyboardButton->setAutoRaise(true);
    _keyboardButton->setCursor(Qt::PointingHandCursor);
    // Keeps the typed text clear of what lies over the field. On the right, two buttons of 34, the
    // 2 between them and the layout's margin of 6 make 76; on the left, the margin of 10 and the
    // 20 pixel search icon make 30. Changing one of those sizes means changing these margins, here
    // and in _updateSearchHeader.
    _search->setTextMargins(30, 0, 76, 0);
    clearButton->setFixedSize(34, 34);
    _keyboardButton->setFixedSize(34, 34);
    row->addWidget(_search, 1);

    // textChanged is also emitted when the code sets or clears the text, not just on typing, so
    // the clear button follows the field whichever way it changes.
    connect(_search, &QLineEdit::textChanged, this, [this, clearButton](const QString& text) {
        clearButton->setVisible(!text.isEmpty());
        _onSearchDebounced(text);
    });
    // The routing may wait for the ERP: it runs after the key's own handler, which the wait would
    // otherwise hold open over a field that the screen may rebuild meanwhile.
    connect(_search, &QLineEdit::returnPressed, this, [this] { QTimer::singleShot(0, this, &ProductGrid::handleSearchSubmit); });
    _search->installEventFilter(this);
    connect(clearButton, &QToolButton::clicked, this, [this] {
        if (!_holders)
            return;
        _clearSearch();
        // The on-screen keyboard is cleared along with the field, so that text entered through it
        // does not outlive the search it belonged to.
        if (_keyboard)
            _keyboard->clear();
    });
    connect(_keyboardButton, &QToolButton::clicked, this, [this] {
        if (!_keyboard)
            return;
        VirtualKeyboardProvider::AttachOptions options;
        options.hint = _holders && settings().isHospitalityMode() ? QStringLiteral("Recherche plat ou boisson...")
                                                                   : QStringLiteral("Recherche produit...");
        // The callback is handed to the keyboard, which may keep it longer than this grid lives.
        // The QPointer becomes null when the grid is destroyed, and a late submit then does
        // nothing.
        QPointer<ProductGrid> self(this);
        options.onSubmitted = [self] {
            if (self)
                self->handleSearchSubmit();
        };
        // The field is attached before the toggle, so that the keyboard already has its target and
        // its hint when it comes up.
        _keyboard->attach(_search, options);
        _keyboard->toggleVisibility();
    });
    // The two buttons sit inside the field's right end.
    auto* inside = new QHBoxLayout(_search);
    inside->setContentsMargins(10, 0, 6, 0);
    inside->setSpacing(2);
    auto* lead = new QLabel(iconText("search"), _search);
    lead->setFont(iconFont(20));
    lead->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::textMutedOf(this).name()));
    inside->addWidget(lead);
    // The stretch holds the search icon at the leading edge and the two buttons at the trailing
    // one. The clear button can come and go without moving the keyboard button, which is last.
    inside->addStretch(1);
    inside->addWidget(clearButton);
    inside->addWidget(_keyboardButton);

    _filterButton = new QToolButton(_header);
    _filterButton->setObjectName(QStringLiteral("productGridSearchFilterButton"));
    _filterButton->setFont(iconFont(22));
    _filterButton->setText(iconText("filter_alt"));
    _filterButton->setFixedSize(48, 48);
    _filterButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(_filterButton);
    menu->setObjectName(QStringLiteral("productGridSearchFilterMenu"));
    // The first text of each pair is the key given to the catalogue and compared in
    // _updateSearchHeader, the second is the wording shown. A reworded label is harmless, but a
    // changed key must also be changed in searchHintForFilter and filterShortLabel.
    const QList<QPair<QString, QString>> entries = {{QStringLiteral("All"), QStringLiteral("Tous les champs")},
                                                    {QStringLiteral("Name"), QStringLiteral("Nom / Désignation")},
                                                    {QStringLiteral("Code"), QStringLiteral("Référence / Code")},
                                                    {QStringLiteral("Barcode"), QStringLiteral("Code-barres EAN")}};
    for (const auto& [key, label] : entries) {
        QAction* action = menu->addAction(label);
        // The key travels with the action, so that _updateSearchHeader can tell which entry is the
        // current one without relying on the order or the labels. No action group ties the entries
        // together: that method sets each check mark itself.
        action->setData(key);
        action->setCheckable(true);
        // The key is copied into the handler, since the list it comes from ends with this function
        // while the handler lives as long as the menu entry.
        connect(action, &QAction::triggered, this, [this, key = key] {
            SoundService::instance().playClick();
            if (_holders)
                catalog().setSearchFilter(key);
        });
    }
    _filterButton->setMenu(menu);
    row->addWidget(_filterButton);

    _vehicleButton = new QPushButton(_header);
    _vehicleButton->setObjectName(QStringLiteral("productGridVehicleLookupButton"));
    _vehicleButton->setToolTip(QStringLiteral("Catalogue Pièces Auto par Châssis (VIN), Modèle ou Référence"));
    _vehicleButton->setMinimumHeight(48);
    connect(_vehicleButton, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        // Calling an empty std::function throws, so an absent hook is tested first and the click
        // does nothing more than play its sound. The `false` opens the lookup without the ticket's
        // vehicle; the banner's own button passes true.
        if (_hooks.openAutoPartsLookup)
            _hooks.openAutoPartsLookup(this, false);
    });
    row->addWidget(_vehicleButton);

    _displayModeButton = new QPushButton(_header);
    _displayModeButton->setObjectName(QStringLiteral("productGridDisplayModeButton"));
    _displayModeButton->setMinimumHeight(48);
    connect(_displayModeButton, &QPushButton::clicked, this, [this] {
        // The rights are read again at the click. The button's visibility was decided at the last
        // _updateSearchHeader, and the session may have changed since.
        const AuthProvider* auth = AuthProvider::of(this);
        if (!_holders || !auth || !auth->canAccessAdminTools())
            return;
        SoundService::instance().playClick();
        if (settings().isHospitalityMode()) {
            // In hospitality mode the choice is a plain field of this grid, so the handler
            // rebuilds the grid itself. In the other modes it is a setting, written through the
            // provider.
            _hospitalityCategoriesView = !_hospitalityCategoriesView;
            // Leaving the categories view also resets the catalogue's category position, and does
            // so before _rebuild, which then works from the state after the reset.
            if (!_hospitalityCategoriesView)
                catalog().backToCategories();
            _rebuild();
        } else {
            settings().setCatalogDisplayMode(settings().isCategoriesFirstMode() ? QStringLiteral("direct")
                                                                                : QStringLiteral("categoriesFirst"));
        }
    });
    row->addWidget(_displayModeButton);

    _syncButton = new QToolButton(_header);
    _syncButton->setObjectName(QStringLiteral("productGridSyncButton"));
    _syncButton->setFont(iconFont(22));
    _syncButton->setText(iconText("sync"));
    _syncButton->setFixedSize(48, 48);
    connect(_syncButton, &QToolButton::clicked, this, [this] {
        const AuthProvider* auth = AuthProvider::of(this);
        if (_holders && auth && auth->canAccessManagement())
            catalog().refreshFromDolibarr();
    });
    row->addWidget(_syncButton);
    _column->addWidget(_header);
}

// Brings the search band in line with the settings, the user's rights, the catalogue's filter and
// synchronisation state, and the present width. It creates nothing and can run any number of
// times, but needs the widgets of _buildSearchHeader. The button visibility has to be settled
// before the wrapping at the end, which counts the buttons shown.
void ProductGrid::_updateSearchHeader()
{
    if (!_holders)
        return;
    SettingsProvider& s = settings();
    CatalogProvider& c = catalog();
    AuthProvider* auth = AuthProvider::of(this);
    const bool hospitality = s.isHospitalityMode();
    const bool categoriesView = hospitality ? _hospitalityCategoriesView : s.isCategoriesFirstMode();
    // The width of the band itself drives the layout. Under 680 the wording shortens, under 560
    // the vehicle button and under 540 the mode button keep just their icon, and under 520 sizes
    // and gaps shrink and the buttons may wrap.
    const int width = _header->width();
    const bool compact = width < 680;
    const bool narrow = width < 520;
    const bool shortWindow = window() && window()->height() < 420;
    const int buttonSize = narrow ? 44 : 48;
    // The cast holds because _buildSearchHeader gave the header a QVBoxLayout; another kind of
    // layout there would need a change here.
    auto* band = static_cast<QVBoxLayout*>(_header->layout());
    auto* row = _header->findChild<QHBoxLayout*>(QStringLiteral("productGridSearchRow"));
    auto* second = _header->findChild<QHBoxLayout*>(QStringLiteral("productGridSearchSecondRow"));
    // The side margin steps down with the width: 14, or 12 in hospitality mode, then 10 under 680
    // and 8 under 520. It enters the wrapping sum below, so both must use the same value.
    const int side = narrow ? 8 : compact ? 10 : hospitality ? 12 : 14;
    const int gap = narrow ? 6 : 8;
    band->setContentsMargins(side, 10, side, 10);
    row->setSpacing(gap);
    second->setSpacing(gap);
    // The search icon leads and the two buttons trail, on either side under Arabic.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The layout inside the field mirrors itself under a right-to-left direction, but
    // setTextMargins takes physical left and right, so the two values are swapped by hand.
    _search->setTextMargins(rtl ? 76 : 30, 0, rtl ? 30 : 76, 0);
    // Minimum and maximum are set to the same value, which fixes the height at 44 or 48. A window
    // under 420 high gets the lower field even when it is wide.
    _search->setMinimumHeight(narrow || shortWindow ? 44 : 48);
    _search->setMaximumHeight(narrow || shortWindow ? 44 : 48);

    const QString filter = c.searchFilter();
    _search->setPlaceholderText(hospitality ? (compact ? QStringLiteral("Rechercher un plat...")
                                                       : QStringLiteral("Rechercher un plat, une boisson ou une formule..."))
                                            : searchHintForFilter(filter, compact));
    _keyboardButton->setStyleSheet(QStringLiteral("color: %1;").arg(
        (_keyboard && _keyboard->isVisible() ? AppTheme::accentBlueOf(this) : AppTheme::textMutedOf(this)).name()));

    _filterButton->setVisible(!hospitality && s.showSearchOptions());
    _filterButton->setFixedSize(buttonSize, buttonSize);
    _filterButton->setToolTip(QStringLiteral("Champ de recherche : ") + filterShortLabel(filter));
    const bool narrowed = filter != u"All";
    // One arg() call fills both places of %1, so text and border share the colour. With the filter
    // back on "All", the empty sheet removes the accent and the button returns to the common
    // style.
    _filterButton->setStyleSheet(narrowed ? QStringLiteral("QToolButton { color: %1; border: 2px solid %1; border-radius: 10px; }")
                                                .arg(AppTheme::accentBlueOf(this).name())
                                          : QString());
    for (QAction* action : _filterButton->menu()->actions()) {
        const bool current = action->data().toString() == filter;
        action->setChecked(current);
        QFont font = action->font();
        font.setBold(current);
        action->setFont(font);
    }

    _vehicleButton->setVisible(s.isAutoPartsMode());
    _vehicleButton->setText(width < 560 ? iconText("directions_car")
                                        : CartViews::iconBeforeWords(QStringLiteral("directions_car"),
                                              compact ? QStringLiteral("Auto / VIN") : QStringLiteral("Véhicule / VIN"), QStringLiteral("  ")));
    _vehicleButton->setMinimumHeight(buttonSize);

    // Without an AuthProvider above this widget the pointer is null, and the button stays hidden
    // just as it does for a user lacking the right.
    _displayModeButton->setVisible(auth && auth->canAccessAdminTools());
    QString modeLabel = categoriesView ? QStringLiteral("Catégories") : hospitality ? QStringLiteral("Menu") : QStringLiteral("Produits");
    _displayModeButton->setText(width < 540 ? iconText(categoriesView ? "grid_view" : "view_module") : modeLabel);
    // The font has to change together with the text. The icon text needs the icon font, and the
    // words need the grid's own font back once the band widens again past 540.
    if (width < 540)
        _displayModeButton->setFont(iconFont(20));
    else
        _displayModeButton->setFont(font());
    _displayModeButton->setToolTip(categoriesView
                                       ? QStringLiteral("Mode actuel : Vue Catégories\nCliquez pour afficher directement le menu et les produits")
                                       : QStringLiteral("Mode actuel : Menu direct\nCliquez pour afficher la vue d'ensemble des catégories"));
    _displayModeButton->setStyleSheet(categoriesView ? QStringLiteral("QPushButton { color: %1; border: 2px solid %1; border-radius: 10px; padding: 0 12px; }")
                                                           .arg(AppTheme::accentBlueOf(this).name())
                                                     : QStringLiteral("QPushButton { padding: 0 12px; }"));
    _displayModeButton->setMinimumHeight(buttonSize);

    _syncButton->setVisible(auth && auth->canAccessManagement());
    _syncButton->setFixedSize(buttonSize, buttonSize);
    const bool syncing = c.isSyncing();
    // Disabled while a synchronisation runs, so that a second click cannot ask for another one;
    // the blue underline and the tooltip show that state.
    _syncButton->setEnabled(!syncing);
    _syncButton->setToolTip(syncing ? QStringLiteral("Synchronisation du stock en direct avec Kavri...")
                                    : QStringLiteral("Stock synchronisé en temps réel avec Kavri\nDernière mise à jour : ")
                                          + formatLastSyncTime(c.lastSyncTime()) + QStringLiteral("\nCliquez pour actualiser immédiatement"));
    _syncButton->setStyleSheet(QStringLiteral("QToolButton { border-bottom: 3px solid %1; }")
                                   .arg((syncing ? AppTheme::accentBlueOf(this) : AppTheme::primaryGreenOf(this)).name()));

    // On a narrow band the buttons go under the field when they would leave it under 180.
    const QList<QWidget*> buttons = {_filterButton, _vehicleButton, _displayModeButton, _syncButton};
    int shown = 0;
    // isHidden tells whether the button itself was hidden, whereas isVisible would be false for
    // all of them as long as the window is not on screen, and the count would be 0.
    for (QWidget* button : buttons)
        shown += button->isHidden() ? 0 : 1;
    // Width left for the field once both margins and each shown button with its gap are taken off.
    // At 390 with four buttons: 390 - 16 - 4 × 50 = 174, under 180, so they wrap. At 500 it is 284
    // and they stay beside the field. From 520 on they never wrap.
    const bool wrap = narrow && shown > 0 && width - 2 * side - shown * (buttonSize + gap) < 180;
    QHBoxLayout* target = wrap ? second : row;
    // Hidden buttons move too, so one shown later is already in the right row. Adding a widget to
    // a layout takes it out of its former one, and going through the list in its fixed order keeps
    // the buttons in the same sequence in either row.
    for (QWidget* button : buttons)
        if (target->indexOf(button) < 0)
            target->addWidget(button);
    _header->setProperty("buttonsWrapped", wrap);
}

// Builds the banner hidden and in its one-row form: car, information, two buttons, close.
// _updateVehicleBanner fills it, shows it and moves the buttons, finding them by the object names
// given here. It needs _column, so _buildSearchHeader comes first.
void ProductGrid::_buildVehicleBanner()
{
    _vehicleBanner = new QFrame(this);
    _vehicleBanner->setObjectName(QStringLiteral("productGridVehicleBanner"));
    auto* rows = new QVBoxLayout(_vehicleBanner);
    rows->setContentsMargins(14, 8, 14, 8);
    rows->setSpacing(6);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("productGridVehicleFirstRow"));
    row->setSpacing(8);
    rows->addLayout(row);
    // Below 540 of width the two buttons take a second row of their own.
    auto* second = new QHBoxLayout();
    second->setObjectName(QStringLiteral("productGridVehicleSecondRow"));
    second->setSpacing(8);
    rows->addLayout(second);
    auto* car = new QLabel(iconText("directions_car"), _vehicleBanner);
    car->setFont(iconFont(22));
    row->addWidget(car);
    _vehicleInfo = new QLabel(_vehicleBanner);
    _vehicleInfo->setObjectName(QStringLiteral("productGridVehicleInfo"));
    _vehicleInfo->setWordWrap(true);
    // Rich text is forced rather than detected, which is why _updateVehicleBanner escapes each
    // value it inserts.
    _vehicleInfo->setTextFormat(Qt::RichText);
    _vehicleInfo->setMinimumWidth(60);
    row->addWidget(_vehicleInfo, 1);
    auto* parts = new QPushButton(QStringLiteral("Voir Pièces"), _vehicleBanner);
    parts->setObjectName(QStringLiteral("productGridVehicleParts"));
    parts->setMinimumHeight(44);
    parts->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px; padding: 0 14px; font-weight: 700; }")
                             .arg(AppTheme::accentBlueOf(this).name()));
    connect(parts, &QPushButton::clicked, this, [this] {
        if (_hooks.openAutoPartsLookup)
            _hooks.openAutoPartsLookup(this, true);
    });
    row->addWidget(parts);
    auto* deposit = new QPushButton(QStringLiteral("+ Consigne"), _vehicleBanner);
    deposit->setObjectName(QStringLiteral("productGridVehicleDeposit"));
    deposit->setMinimumHeight(44);
    connect(deposit, &QPushButton::clicked, this, [this] {
        if (!_holders)
            return;
        // A single constant feeds both the ticket line and the notice, so the amount announced is
        // the amount added.
        const double amount = 150;
        cart().addConsigneItem(QStringLiteral("Batterie / Échange Standard"), amount);
        FloatingNotice::show(this, QStringLiteral("Consigne +") + AppTheme::formatCurrency(amount) + QStringLiteral(" ajoutée au ticket."),
                             FloatingNotice::Tone::success);
    });
    row->addWidget(deposit);
    auto* detach = new QToolButton(_vehicleBanner);
    detach->setObjectName(QStringLiteral("productGridVehicleDetach"));
    detach->setToolTip(QStringLiteral("Détacher le véhicule du ticket"));
    detach->setFont(iconFont(20));
    detach->setText(iconText("close"));
    detach->setFixedSize(44, 44);
    connect(detach, &QToolButton::clicked, this, [this] {
        if (_holders)
            cart().clearVehicle();
    });
    row->addWidget(detach);
    _vehicleBanner->hide();
    _column->addWidget(_vehicleBanner);
}

// Shows or hides the banner according to the cart's vehicle, then refreshes its text and colours,
// and moves the buttons only when the width has crossed 540. Without holders there is no cart to
// ask, which counts as no vehicle.
void ProductGrid::_updateVehicleBanner()
{
    const std::optional<VehicleInfo> vehicle = _holders ? cart().selectedVehicle() : std::nullopt;
    _vehicleBanner->setVisible(vehicle.has_value());
    if (!vehicle)
        return;
    QString html = QStringLiteral("Véhicule : <b>%1</b>").arg(vehicle->displayTitle().toHtmlEscaped());
    // The VIN is optional and its label disappears with it.
    if (!vehicle->vin.isEmpty())
        html += QStringLiteral(" &nbsp; <span style=\"font-family: monospace\">VIN: %1</span>").arg(vehicle->vin.toHtmlEscaped());
    // The two-value arg() replaces both places in a single pass, so a percent sign inside the
    // first value cannot be taken for the place of the second.
    html += QStringLiteral(" &nbsp; Huile : %1 • %2").arg(vehicle->oilSpec.viscosity.toHtmlEscaped(),
                                                             vehicle->oilSpec.capacityLiters.toHtmlEscaped());
    _vehicleInfo->setText(html);
    // The object name in the selector keeps the border on the banner alone. QLabel derives from
    // QFrame, so a bare QFrame rule would also underline the car icon and the information text.
    _vehicleBanner->setStyleSheet(QStringLiteral("QFrame#productGridVehicleBanner { background: %1; border-bottom: 1px solid %2; }")
                                      .arg(AppTheme::cardOf(this).name(), AppTheme::borderOf(this).name()));
    // One row from 540 of width: car, information, the two buttons, close; below it the
    // buttons go to a second row and the close button stays beside the information.
    auto* row = _vehicleBanner->findChild<QHBoxLayout*>(QStringLiteral("productGridVehicleFirstRow"));
    auto* second = _vehicleBanner->findChild<QHBoxLayout*>(QStringLiteral("productGridVehicleSecondRow"));
    auto* parts = _vehicleBanner->findChild<QPushButton*>(QStringLiteral("productGridVehicleParts"));
    auto* deposit = _vehicleBanner->findChild<QPushButton*>(QStringLiteral("productGridVehicleDeposit"));
    auto* detach = _vehicleBanner->findChild<QToolButton*>(QStringLiteral("productGridVehicleDetach"));
    const bool twoRows = width() < 540;
    QHBoxLayout* target = twoRows ? second : row;
    // Skips the move when the buttons already sit as wanted. Before the first move the property is
    // unset and reads as false, which matches the one-row form built at the start.
    if (target->indexOf(parts) >= 0 && _vehicleBanner->property("twoRows").toBool() == twoRows)
        return;
    // All three leave their rows before being added again, because the order of adding is the
    // order on screen. Removing a widget from a layout that does not hold it has no effect, so
    // both starting forms are covered by the same calls.
    row->removeWidget(parts);
    row->removeWidget(deposit);
    row->removeWidget(detach);
    second->removeWidget(parts);
    second->removeWidget(deposit);
    if (twoRows) {
        row->addWidget(detach, 0, Qt::AlignTop);
        second->addWidget(parts, 1);
        second->addWidget(deposit, 1);
    } else {
        row->addWidget(parts);
        row->addWidget(deposit);
        row->addWidget(detach);
    }
    // Recorded last, once the widgets are really in place, for the comparison at the next call.
    _vehicleBanner->setProperty("twoRows", twoRows);
}
