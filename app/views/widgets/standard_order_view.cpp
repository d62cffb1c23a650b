// The view's frame and its search: holders, the choice between the regular frame and the
// compact column, the search bar with its filter menu and suggestions, the submit routing,
// the refund shortcut and the adding of a product.

#include "views/widgets/standard_order_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "utils/material_icons.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/standard_order_view_suggestion_model.h"
#include "views/widgets/standard_order_view_ticket_model.h"
#include "views/widgets/typed_entry_guard.h"

namespace {

QString glyph(const char* name)
{
    return MaterialIcons::named(QString::fromLatin1(name)).text();
}

QFont iconFont(int pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixels);
    return font;
}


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

StandardOrderView::StandardOrderView(std::function<void()> onShowParkedOrders, QWidget* parent)
    : QWidget(parent)
    , _onShowParkedOrders(std::move(onShowParkedOrders))
{
    setObjectName(QStringLiteral("standardOrderView"));
    // The view takes the size its parent offers and picks its layout from it, so its own
    // content never sets a minimum.
    setMinimumSize(1, 1);
    _ticketScanDebounce = new QTimer(this);
    _ticketScanDebounce->setObjectName(QStringLiteral("ticketScanDebounce"));
    _ticketScanDebounce->setSingleShot(true);
    _ticketScanDebounce->setInterval(160);
    connect(_ticketScanDebounce, &QTimer::timeout, this, [this] {
        QPointer<StandardOrderView> self(this);
        if (isShown())
            _tryOpenTicketRefund(_ticketScanText);
        if (self)
            emit ticketScanChecked();
    });
    _scaleReader = [] { return ScaleService::instance().readWeight(); };

    _root = new QVBoxLayout(this);
    _root->setContentsMargins(0, 0, 0, 0);
    _root->setSpacing(0);
    _buildSearchBar();
    _buildTicketPane();
    _buildCustomerBox();
    _buildTotalsBox();
    _buildShortcuts();
    _buildCompactPieces();

    // Regular frame: the ticket on the left, the side panel on the right.
    _regular = new QWidget(this);
    auto* row = new QHBoxLayout(_regular);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _leftPane = new QWidget(_regular);
    auto* left = new QVBoxLayout(_leftPane);
    left->setContentsMargins(8, 8, 8, 8);
    left->setSpacing(0);
    row->addWidget(_leftPane, 1);
    _sidePanel = new QWidget(_regular);
    _sidePanel->setObjectName(QStringLiteral("standardOrderSidePanel"));
    _sidePanel->setAttribute(Qt::WA_StyledBackground);
    _sidePanel->setStyleSheet(QStringLiteral("QWidget#standardOrderSidePanel { border-left: 1px solid %1; }").arg(AppTheme::borderOf(this).name()));
    auto* side = new QVBoxLayout(_sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    row->addWidget(_sidePanel);
    _root->addWidget(_regular);

    // Compact column, inside a scroll area that scrolls only when the height is short.
    _compactScroll = new QScrollArea(this);
    _compactScroll->setObjectName(QStringLiteral("standardOrderCompactScroll"));
    _compactScroll->setWidgetResizable(true);
    _compactScroll->setFrameShape(QFrame::NoFrame);
    _compactScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _compactColumn = new QWidget();
    _compactColumn->setObjectName(QStringLiteral("standardOrderCompactColumn"));
    auto* column = new QVBoxLayout(_compactColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _compactScroll->setWidget(_compactColumn);
    _root->addWidget(_compactScroll);
    _compactScroll->hide();

    _applyLayout();
}

StandardOrderView::~StandardOrderView()
{
    for (const QMetaObject::Connection& c : std::as_const(_subscriptions))
        disconnect(c);
    if (_keyboard) {
        _keyboard->unregisterPrimarySearch(_search);
        _keyboard->detach(_search);
    }
}

void StandardOrderView::setKeyboard(VirtualKeyboardProvider* keyboard)
{
    if (_keyboard)
        disconnect(_keyboard, nullptr, this, nullptr);
    _keyboard = keyboard;
    // The keyboard button is drawn in the accent colour while the keyboard is shown.
    if (keyboard)
        connect(keyboard, &VirtualKeyboardProvider::changed, this, &StandardOrderView::_updateSearchBar);
    if (_firstShowDone)
        _registerPrimarySearch();
}

CartProvider& StandardOrderView::cart() const
{
    return _holders->cart();
}

CatalogProvider& StandardOrderView::catalog() const
{
    return _holders->catalog();
}

SettingsProvider& StandardOrderView::settings() const
{
    return _holders->settings();
}

PosDatabase& StandardOrderView::database() const
{
    return _holders->database();
}

bool StandardOrderView::attachHolders()
{
    if (_holders)
        return true;
    _holders = RootHolders::of(this);
    if (!_holders)
        return false;
    _subscriptions << connect(&cart(), &CartProvider::changed, this, &StandardOrderView::_keepPendingWeightWithItsTicket);
    _subscriptions << connect(&cart(), &CartProvider::changed, this, &StandardOrderView::_refresh);
    _subscriptions << connect(&catalog(), &CatalogProvider::changed, this, &StandardOrderView::_updateSearchBar);
    // The suggestions name positions in the catalogue: after a load, an insertion or a removal
    // they are taken again for the same text.
    _subscriptions << connect(&catalog(), &CatalogProvider::changed, this, [this] {
        if (!_suggestionModel || _suggestionModel->rowCount() == 0 || _suggestionModel->isCurrent())
            return;
        CatalogProvider& c = catalog();
        _suggestionModel->setMatches(c, c.productPositionsMatching(_search->text()));
        _showSuggestions = _suggestionModel->rowCount() > 0;
        _suggestions->setVisible(_showSuggestions);
        if (_showSuggestions)
            _suggestions->setFixedHeight(std::min(240, _suggestionModel->rowCount() * 56 + 4));
    });
    _subscriptions << connect(&settings(), &SettingsProvider::changed, this, &StandardOrderView::_refresh);
    return true;
}

void StandardOrderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!attachHolders())
        return;
    if (!_firstShowDone) {
        _firstShowDone = true;
        QPointer<StandardOrderView> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->isShown())
                return;
            self->_registerPrimarySearch();
            if (!self->_compact || self->width() >= 480)
                self->_search->setFocus(Qt::OtherFocusReason);
        });
    }
    _applyLayout();
    _refresh();
}

void StandardOrderView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _ticketScanDebounce->stop();
}

void StandardOrderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void StandardOrderView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The language can change while the page stands: the margins follow the new direction.
    if (event->type() == QEvent::LayoutDirectionChange && _search)
        _applySearchMargins();
}

void StandardOrderView::_applySearchMargins()
{
    // The search icon leads and the two buttons trail, on either side under Arabic (the field's
    // margins are its left and right as drawn).
    _search->setTextMargins(isRightToLeft() ? 76 : 30, 0, isRightToLeft() ? 30 : 76, 0);
}

void StandardOrderView::_registerPrimarySearch()
{
    if (!_keyboard)
        return;
    QPointer<StandardOrderView> self(this);
    _keyboard->registerPrimarySearch(_search, QStringLiteral("Recherche standard..."), {}, [self] {
        if (self)
            self->submitSearch();
    });
}

void StandardOrderView::_applyLayout()
{
    const bool compact = width() < 900;
    const bool narrow = width() < 480;
    const bool shortColumn = height() < 460;
    const bool changed = compact != _compact;
    _compact = compact;
    _searchBar->layout()->setContentsMargins(compact ? 8 : 0, compact ? 8 : 0, compact ? 8 : 0, compact ? 8 : 0);
    auto* left = static_cast<QVBoxLayout*>(_leftPane->layout());
    auto* side = static_cast<QVBoxLayout*>(_sidePanel->layout());
    auto* column = static_cast<QVBoxLayout*>(_compactColumn->layout());
    if (!compact) {
        if (_searchBar->parentWidget() != _leftPane) {
            left->addWidget(_searchBar);
            left->addSpacing(10);
            left->addWidget(_tableHeader);
            left->addWidget(_ticketStack, 1);
            side->addWidget(_customerBox);
            side->addWidget(_totalsBox);
            side->addWidget(_shortcutsScroll, 1);
            side->addWidget(_payButton);
        }
        _sidePanel->setFixedWidth(width() >= 1140 ? 330 : 272);
        _tableHeader->show();
        _compactScroll->hide();
        _regular->show();
    } else {
        if (_searchBar->parentWidget() != _compactColumn) {
            while (QLayoutItem* item = left->takeAt(0))
                delete item;
            while (QLayoutItem* item = side->takeAt(0))
                delete item;
            column->addWidget(_searchBar);
            column->addWidget(_customerBox);
            column->addWidget(_ticketStack, 1);
            column->addWidget(_compactStrip);
            column->addWidget(_compactFooter);
        }
        _tableHeader->hide();
        _shortcutsScroll->setParent(_regular);
        _shortcutsScroll->hide();
        _payButton->setParent(_regular);
        _payButton->hide();
        _regular->hide();
        _compactScroll->show();
        _compactScroll->setVerticalScrollBarPolicy(shortColumn ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
    if (!compact) {
        _shortcutsScroll->show();
        _payButton->show();
    }
    // A narrow compact column uses the compact search bar.
    const bool compactSearch = compact && narrow;
    _search->setMinimumHeight(compactSearch ? 44 : 48);
    _search->setMaximumHeight(compactSearch ? 44 : 48);
    _addButton->setText(compactSearch ? glyph("add") : glyph("add") + QStringLiteral("  Ajouter"));
    _addButton->setFont(compactSearch ? iconFont(22) : font());
    _addButton->setToolTip(compactSearch ? QStringLiteral("Ajouter l'article recherché") : QString());
    if (compactSearch)
        _addButton->setFixedSize(46, 46);
    else {
        _addButton->setMinimumSize(110, 48);
        _addButton->setMaximumSize(QWIDGETSIZE_MAX, 48);
    }
    _searchBar->setProperty("compactForm", compactSearch);
    if (_holders) {
        if (changed)
            _refresh();
        else {
            _updateSearchBar();
            _updateTicket();
        }
    }
    // Short column: the lines take their full height and the whole column scrolls.
    if (compact && shortColumn) {
        int total = 0;
        for (int row = 0; row < _ticketModel->rowCount(); ++row)
            total += _compactList->sizeHintForRow(row);
        _compactList->setFixedHeight(std::max(total + 2, 0));
        _ticketStack->setMinimumHeight(_ticketModel->rowCount() ? total + 2 : 0);
    } else {
        _compactList->setMinimumHeight(0);
        _compactList->setMaximumHeight(QWIDGETSIZE_MAX);
        _ticketStack->setMinimumHeight(0);
    }
}

void StandardOrderView::_refresh()
{
    if (!_holders)
        return;
    _updateSearchBar();
    _updateTicket();
    _updateCustomerBox();
    _updateTotals();
    _updateShortcuts();
    _updateCompactPieces();
}

QString StandardOrderView::searchPlaceholderForFilter(const QString& filter, bool compact)
{
    if (compact)
        return QStringLiteral("Nom, réf. ou code-barres...");
    if (filter == u"Name")
        return QStringLiteral("Rechercher par désignation d'article...");
    if (filter == u"Code")
        return QStringLiteral("Rechercher par référence ou code SKU...");
    if (filter == u"Barcode")
        return QStringLiteral("Scanner ou saisir un code-barres...");
    return QStringLiteral("Rechercher par nom, référence ou code-barres...");
}

void StandardOrderView::_buildSearchBar()
{
    _searchBar = new QWidget(this);
    _searchBar->setObjectName(QStringLiteral("standardOrderSearchBar"));
    _searchBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(_searchBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    _search = new QLineEdit(_searchBar);
    _search->setObjectName(QStringLiteral("standardOrderSearchField"));
    _search->setMinimumHeight(48);
    _applySearchMargins();
    auto* inside = new QHBoxLayout(_search);
    inside->setContentsMargins(10, 0, 6, 0);
    inside->setSpacing(2);
    auto* lead = new QLabel(glyph("search"), _search);
    lead->setFont(iconFont(20));
    lead->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::textMutedOf(this).name()));
    inside->addWidget(lead);
    inside->addStretch(1);
    _clearButton = new QToolButton(_search);
    _clearButton->setObjectName(QStringLiteral("standardOrderSearchClear"));
    _clearButton->setToolTip(QStringLiteral("Effacer"));
    _clearButton->setFont(iconFont(18));
    _clearButton->setText(glyph("close"));
    _clearButton->setAutoRaise(true);
    _clearButton->setFixedSize(34, 34);
    _clearButton->hide();
    inside->addWidget(_clearButton);
    _keyboardButton = new QToolButton(_search);
    _keyboardButton->setObjectName(QStringLiteral("standardOrderKeyboardButton"));
    _keyboardButton->setToolTip(QStringLiteral("Clavier tactile"));
    _keyboardButton->setFont(iconFont(20));
    _keyboardButton->setText(glyph("keyboard"));
    _keyboardButton->setAutoRaise(true);
    _keyboardButton->setFixedSize(34, 34);
    inside->addWidget(_keyboardButton);
    row->addWidget(_search, 1);

    _filterButton = new QToolButton(_searchBar);
    _filterButton->setObjectName(QStringLiteral("standardOrderFilterButton"));
    _filterButton->setFont(iconFont(22));
    _filterButton->setText(glyph("filter_alt"));
    _filterButton->setFixedSize(48, 48);
    _filterButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(_filterButton);
    const QList<QPair<QString, QString>> entries = {{QStringLiteral("All"), QStringLiteral("Tous les champs")},
                                                    {QStringLiteral("Name"), QStringLiteral("Nom / Désignation")},
                                                    {QStringLiteral("Code"), QStringLiteral("Référence / Code")},
                                                    {QStringLiteral("Barcode"), QStringLiteral("Code-barres EAN")}};
    for (const auto& [key, label] : entries) {
        QAction* action = menu->addAction(label);
        action->setData(key);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, key = key] {
            SoundService::instance().playClick();
            if (!_holders)
                return;
            catalog().setSearchFilter(key);
            _onSearchChanged(_search->text());
        });
    }
    _filterButton->setMenu(menu);
    row->addWidget(_filterButton);

    _addButton = new QPushButton(_searchBar);
    _addButton->setObjectName(QStringLiteral("standardOrderAddButton"));
    _addButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px; font-weight: 700;"
                                             " padding: 0 14px; }")
                                  .arg(AppTheme::accentBlueOf(this).name()));
    connect(_addButton, &QPushButton::clicked, this, &StandardOrderView::submitSearch);
    row->addWidget(_addButton);
    column->addLayout(row);

    _suggestionModel = new StandardOrderSuggestionModel(this);
    _suggestionDelegate = new StandardOrderSuggestionDelegate(this, this);
    _suggestions = new QListView(_searchBar);
    _suggestions->setObjectName(QStringLiteral("standardOrderSuggestions"));
    _suggestions->setModel(_suggestionModel);
    _suggestions->setItemDelegate(_suggestionDelegate);
    _suggestions->setUniformItemSizes(true);
    _suggestions->setMaximumHeight(240);
    _suggestions->setMouseTracking(true);
    _suggestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _suggestions->setStyleSheet(QStringLiteral("QListView { border: 1px solid %1; border-radius: 10px; background: %2; }")
                                    .arg(AppTheme::accentBlueOf(this).name(), AppTheme::cardOf(this).name()));
    _suggestions->hide();
    connect(_suggestions, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (const Product* product = _suggestionModel->productAt(index.row()))
            _selectProduct(*product);
    });
    column->addWidget(_suggestions);

    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        _clearButton->setVisible(!text.isEmpty());
        _onSearchChanged(text);
    });
    // The routing may wait for the ERP: it runs after the key's own handler, which the wait would
    // otherwise hold open over a field that the screen may rebuild meanwhile.
    connect(_search, &QLineEdit::returnPressed, this, [this] { QTimer::singleShot(0, this, &StandardOrderView::submitSearch); });
    _search->installEventFilter(this);
    connect(_clearButton, &QToolButton::clicked, this, [this] {
        _search->clear();
        _onSearchChanged(QString());
        if (_keyboard)
            _keyboard->clear();
    });
    connect(_keyboardButton, &QToolButton::clicked, this, [this] {
        if (!_keyboard)
            return;
        VirtualKeyboardProvider::AttachOptions options;
        options.hint = QStringLiteral("Recherche standard...");
        QPointer<StandardOrderView> self(this);
        options.onSubmitted = [self] {
            if (self)
                self->submitSearch();
        };
        _keyboard->attach(_search, options);
        _keyboard->toggleVisibility();
    });
}

void StandardOrderView::_updateSearchBar()
{
    if (!_holders)
        return;
    const QString filter = catalog().searchFilter();
    const bool compactForm = _searchBar->property("compactForm").toBool();
    _search->setPlaceholderText(searchPlaceholderForFilter(filter, compactForm));
    _filterButton->setVisible(settings().showSearchOptions());
    _filterButton->setToolTip(QStringLiteral("Champ de recherche : ") + filterShortLabel(filter));
    _filterButton->setStyleSheet(filter != u"All" ? QStringLiteral("QToolButton { color: %1; border: 2px solid %1; border-radius: 10px; }")
                                                        .arg(AppTheme::accentBlueOf(this).name())
                                                  : QString());
    for (QAction* action : _filterButton->menu()->actions()) {
        const bool current = action->data().toString() == filter;
        action->setChecked(current);
        QFont font = action->font();
        font.setBold(current);
        action->setFont(font);
    }
    _keyboardButton->setStyleSheet(QStringLiteral("color: %1;").arg(
        (_keyboard && _keyboard->isVisible() ? AppTheme::accentBlueOf(this) : AppTheme::textMutedOf(this)).name()));
    _suggestionDelegate->setLowStockThreshold(settings().lowStockThreshold());
}

void StandardOrderView::_onSearchChanged(const QString& text)
{
    _ticketScanDebounce->stop();
    const QString t = text.trimmed();
    if (t.isEmpty() || !_holders) {
        _suggestionModel->clear();
        _showSuggestions = false;
        _suggestions->hide();
        return;
    }
    if (SalesStore::mayNameATicket(t)) {
        _ticketScanText = t;
        _ticketScanDebounce->start();
    }
    CatalogProvider& c = catalog();
    QList<qsizetype> positions = c.productPositionsMatching(text);
    _showSuggestions = !positions.isEmpty();
    _suggestionModel->setMatches(c, std::move(positions));
    _suggestions->setVisible(_showSuggestions);
    if (_showSuggestions)
        _suggestions->setFixedHeight(std::min(240, _suggestionModel->rowCount() * 56 + 4));
}

void StandardOrderView::_clearSearchAndSuggestions()
{
    _ticketScanDebounce->stop();
    {
        const QSignalBlocker quiet(_search);
        _search->clear();
    }
    _clearButton->hide();
    _suggestionModel->clear();
    _showSuggestions = false;
    _suggestions->hide();
}

void StandardOrderView::submitSearch()
{
    _onSubmitted(_search->text());
}

void StandardOrderView::_onSubmitted(const QString& text)
{
    QPointer<StandardOrderView> self(this);
    const auto routed = qScopeGuard([self] {
        if (self)
            emit self->submitRouted();
    });
    _ticketScanDebounce->stop();
    const QString t = text.trimmed();
    if (t.isEmpty() || _isSubmitting || !attachHolders())
        return;
    // One entry at a time: a second Enter while the ERP answers the first adds nothing.
    _isSubmitting = true;
    const auto submitted = qScopeGuard([self] {
        if (self)
            self->_isSubmitting = false;
    });
    TypedEntryGuard entry(this, cart(), t);
    const auto gone = [&] { return !self || !self->isShown() || entry.moved(); };
    if (SalesStore::looksLikeTicketScan(t) && _tryOpenTicketRefund(t, &entry))
        return;
    if (gone())
        return;
    // A weight label, read as typed. A whole code that is an article's own (an in-store code of
    // 20 to 29) is left to the ordinary lookup below: that article, one unit at its price.
    std::optional<ScaleBarcodeParseResult> label = ScaleService::parseScaleBarcode(t, settings().scaleBarcodePrefix());
    if (label && (catalog().isArticlesOwnCode(t) || catalog().isArticlesOwnCode(EanBarcodeHelper::decodeAzertyBarcode(t))))
        label.reset();
    if (label) {
        std::optional<Product> found = ScaleService::matchScaleProduct(catalog().products(), *label);
        for (const QString& code : {label->prefixAndCode, label->itemCode, label->normalizedItemCode}) {
            if (found || gone())
                break;
            if (!code.isEmpty())
                found = lookUpTypedCode(catalog(), code, "StandardOrderView", &entry);
        }
        if (gone())
            return;
        if (found) {
            _selectProduct(*found, label->weightKg > 0 ? label->weightKg : 1);
            return;
        }
    }
    const QString d = EanBarcodeHelper::decodeAzertyBarcode(t);
    if (const std::optional<Product> found = lookUpTypedCode(catalog(), d, "StandardOrderView", &entry)) {
        if (!gone())
            _selectProduct(*found);
        return;
    }
    if (gone())
        return;
    // The first suggestion, only while they are still those of the text submitted.
    if (const Product* first = _search->text().trimmed() == t ? _suggestionModel->productAt(0) : nullptr) {
        const Product product = *first;
        _selectProduct(product);
        return;
    }
    if (_tryOpenTicketRefund(t, &entry) || gone())
        return;
    if (settings().soundItemNotFound())
        SoundService::instance().playError();
    const QString shown = d != t && !d.isEmpty() ? d + QStringLiteral(" (") + t + u')' : t;
    FloatingNotice::show(this, QStringLiteral("Aucun article trouvé pour \"%1\"").arg(shown), FloatingNotice::Tone::warning);
}

bool StandardOrderView::_tryOpenTicketRefund(const QString& input, TypedEntryGuard* entry)
{
    if (_refundDialogOpen || RefundDialogFlag::isOpen())
        return true;
    const QString t = input.trimmed();
    if (t.isEmpty() || !_holders)
        return false;
    std::optional<SaleOrder> sale;
    try {
        sale = database().sales().getSaleByRefOrBarcode(t);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[StandardOrderView] Sale lookup failed:" << error.what();
    }
    QPointer<StandardOrderView> self(this);
    if (!sale) {
        if (!SalesStore::mayNameATicket(t))
            return false;
        if (!isShown())
            return false;
        const bool isProduct = lookUpTypedCode(catalog(), EanBarcodeHelper::decodeAzertyBarcode(t), "StandardOrderView", entry).has_value();
        // An entry whose ticket moved during the wait is given up by its caller.
        if (!self || isProduct || (entry && entry->moved()))
            return false;
    }
    if (isShown() && !_refundDialogOpen && !RefundDialogFlag::isOpen()) {
        _clearSearchAndSuggestions();
        const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("REMBOURSEMENT / RETOUR CLIENT"),
                                 QStringLiteral("Autorisation requise pour effectuer un retour ou remboursement client."),
                                 QStringLiteral("refundOrder"))
                                 .has_value();
        if (granted && self && isShown() && !_refundDialogOpen && !RefundDialogFlag::isOpen()) {
            _refundDialogOpen = true;
            RefundDialogFlag::setOpen(true);
            const auto clearFlags = qScopeGuard([self] {
                RefundDialogFlag::setOpen(false);
                if (self)
                    self->_refundDialogOpen = false;
            });
            const QString reference = EanBarcodeHelper::decodeAzertyTicketOrBarcode(t);
            SoundService::instance().playBeep();
            if (_hooks.openRefund)
                _hooks.openRefund(this, sale, sale ? sale->localRef : reference);
        }
    }
    return true;
}

void StandardOrderView::dropPendingWeight()
{
    if (!_pendingWeight)
        return;
    _pendingWeight.reset();
    if (isShown())
        _refresh();
}

void StandardOrderView::_keepPendingWeightWithItsTicket()
{
    if (!_pendingWeight || !_holders)
        return;
    if (!_pendingWeightTicket.stillOn(cart().activeTab()))
        _pendingWeight.reset();
}

void StandardOrderView::_selectProduct(Product product, std::optional<double> explicitQuantity)
{
    const double quantity = explicitQuantity ? *explicitQuantity : (_pendingWeight && *_pendingWeight > 0 ? *_pendingWeight : 1);
    QPointer<StandardOrderView> self(this);
    // The question runs the event loop: the ticket may be switched, and the article marked sold
    // out (which the cart then refuses with its own sentence) or repriced, before it is answered.
    TicketFollower ticket(cart().activeTab());
    if (_hooks.checkStock && !_hooks.checkStock(this, product, quantity, std::nullopt))
        return;
    if (!self || !isShown())
        return;
    if (!ticket.stillOn(cart().activeTab())) {
        FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
        return;
    }
    // An article the ERP's lookup just brought may not be in the loaded list yet: the copy asked stands.
    if (const Product* held = catalog().productById(product.id))
        product = *held;
    if (cart().addProduct(product, quantity)) {
        if (_pendingWeight && !explicitQuantity)
            _pendingWeight.reset();
        _clearSearchAndSuggestions();
        _search->setFocus(Qt::OtherFocusReason);
        _refresh();
    } else {
        const QString detail = cart().lastErrorMessage().value_or(QString());
        FloatingNotice::show(this, detail.trimmed().isEmpty() ? QStringLiteral("Stock insuffisant pour cet article.") : detail,
                             FloatingNotice::Tone::error);
    }
}
