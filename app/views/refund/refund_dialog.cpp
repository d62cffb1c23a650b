/*
 * Builds the refund window and connects its parts: a search bar and an error banner above two
 * stacked pages, one offering recent tickets and one showing the loaded ticket. The state object
 * is the hub: searches, scans and pages write to it, its changed signal runs refresh(), and
 * orderChanged runs onOrderChanged(), which rewrites the search field. Requests for another
 * ticket, a supplier or the validation come back from the details page as signals. The constructor
 * connects all this before loading suppliers, recent tickets and an initial ticket, because those
 * loads emit the state's signals.
 */
#include "views/refund/refund_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/hardware/barcode_scanner_service.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "views/refund/refund_details_view.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_empty_state.h"
#include "views/refund/refund_exchange_panel.h"
#include "views/refund/refund_supplier_chooser.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// Raised in the constructor and lowered in the destructor, so it counts existing dialog objects,
// whether shown or not.
int openDialogs = 0;

// A free function because the base class needs its options before any member of the dialog exists;
// the accent colour is therefore read from the parent.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("RETOUR D'ARTICLES & AVOIRS (RETOUR PAR SCAN TICKET)");
    o.iconName = QStringLiteral("assignment_return");
    o.accent = AppTheme::accentRedOf(parent);
    o.preferredWidth = 1040;
    o.maximumHeight = 820;
    o.showCloseButton = true;
    return o;
}

} // namespace

RefundDialog::RefundDialog(const std::optional<SaleOrder>& initialOrder, const std::optional<QString>& initialTicketRef, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _state(new RefundDialogState(this))
{
    ++openDialogs;
    setObjectName(QStringLiteral("refundDialog"));
    setMinimumSize(320, 400);
    // Restarting a single-shot timer begins its 200 ms again, so a burst of keystrokes ends in one
    // autoSearch() after the last of them.
    _searchDebounce.setSingleShot(true);
    _searchDebounce.setInterval(200);
    connect(&_searchDebounce, &QTimer::timeout, this, &RefundDialog::autoSearch);

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 0, 12, 8);
    column->setSpacing(10);
    column->addWidget(buildSearchBar());
    _error = new QLabel(body);
    _error->setObjectName(QStringLiteral("refundErrorBanner"));
    _error->setWordWrap(true);
    useIconFallback(_error);
    _error->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: 700; border-radius: 8px; padding: 8px 12px;")
                              .arg(colourText(withAlpha(AppTheme::accentRedOf(this), 0.10)), colourText(AppTheme::accentRedOf(this))));
    _error->hide();
    column->addWidget(_error);
    _pages = new QStackedWidget(body);
    _empty = new RefundEmptyState(_pages);
    // The page keeps a reference to the state, which is why the state is created in the
    // initialiser list, ahead of the widgets.
    _details = new RefundDetailsView(*_state, database(), _pages);
    _pages->addWidget(_empty);
    _pages->addWidget(_details);
    column->addWidget(_pages, 1);
    setBody(body);

    _keyboard = new DialogKeyboard(this, { 1040, 1040, 0, 0 });
    // Without a provider no keyboard button or tap handler is added. The keyboard object itself is
    // kept, since the finished handler below calls it in both cases.
    if (_keyboard->provider()) {
        // Reads the field when the text is submitted, not when the keyboard is attached.
        const auto submit = [this] { searchTicket(_search->text()); };
        addHeaderAction(_keyboard->headerButton(QStringLiteral("Clavier tactile"), [this, submit] {
            _keyboard->attach(_search, QStringLiteral("Référence ou code-barres ticket..."), std::nullopt, submit, true);
        }));
        _keyboard->onTap(_search, [this, submit] {
            _keyboard->attach(_search, QStringLiteral("Référence ticket ou nom d'article..."), std::nullopt, submit, true);
        });
        RefundExchangePanel* exchange = _details->exchangePanel();
        _keyboard->onTap(exchange->searchField(), [this, exchange] {
            _keyboard->attach(exchange->searchField(), QStringLiteral("Scanner ou rechercher un article de remplacement..."), std::nullopt,
                              [exchange] { exchange->searchReplacementProducts(exchange->searchField()->text()); }, true);
        });
    }

    // Goes through loadWithRefunds() so that earlier refunds of the chosen ticket are deducted
    // before its lines are offered.
    connect(_empty, &RefundEmptyState::orderChosen, this, [this](const SaleOrder& order) { loadWithRefunds(order); });
    connect(_details, &RefundDetailsView::changeTicketRequested, this, [this] {
        _searchDebounce.stop();
        _state->clearSelectedOrder();
        focusSearchLater();
    });
    connect(_details, &RefundDetailsView::associateRequested, this, &RefundDialog::pickSupplier);
    connect(_details, &RefundDetailsView::validateRequested, this, &RefundDialog::confirmRefund);
    connect(_state, &RefundDialogState::changed, this, &RefundDialog::refresh);
    connect(_state, &RefundDialogState::orderChanged, this, &RefundDialog::onOrderChanged);
    // finished is emitted for accept and reject alike, so the pending search is stopped whichever
    // way the dialog closes.
    connect(this, &QDialog::finished, this, [this] {
        _searchDebounce.stop();
        _keyboard->releaseLater({ _search, _details->exchangePanel()->searchField() });
    });

    // Enter belongs to the field it is typed in (a search, a scan): no button of the dialog
    // takes it as a default, least of all the validation.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Only buttons that exist by now are reached, so this loop has to stay after the pages and
        // header actions are built.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    QPointer<RefundDialog> self(this);
    // The dialog is the key under which the callback is registered, and the destructor removes it
    // by the same key. The guarded pointer turns a call that comes after destruction into nothing.
    BarcodeScannerService::instance().addListenerCallback(this, [self](const QString& code) {
        if (self)
            self->handleScan(code);
    });

    loadSuppliers();
    loadRecentOrders();
    // An order object wins over a reference when both are given, and a blank reference counts as
    // none.
    if (initialOrder) {
        loadWithRefunds(*initialOrder);
    } else if (initialTicketRef && !initialTicketRef->trimmed().isEmpty()) {
        const QString trimmed = initialTicketRef->trimmed();
        // Only the display uses the decoded form; the search receives the trimmed input, because
        // findInRecentOrders() decodes it itself.
        const QString decoded = EanBarcodeHelper::decodeAzertyTicketOrBarcode(trimmed);
        {
            const QSignalBlocker block(_search);
            _search->setText(decoded.isEmpty() ? trimmed : decoded);
        }
        // Queued so that the constructor returns first and open() can reach exec(). If the dialog
        // is not visible by the time the event loop runs this, nothing is searched.
        QTimer::singleShot(0, this, [self, trimmed] {
            if (self && self->isVisible())
                self->searchTicket(trimmed);
        });
    }
    focusSearchLater();
    // The search button gets its caption in refresh() alone, so this call is needed even when no
    // load has emitted a change.
    refresh();
}

// The scanner service is shared by the application, so the callback must go before the dialog
// does.
RefundDialog::~RefundDialog()
{
    BarcodeScannerService::instance().removeListenerCallback(this);
    --openDialogs;
}

bool RefundDialog::isOpen()
{
    return openDialogs > 0;
}

// The dialog lives on the stack for the length of exec(), so its refundTicket() is gone when this
// returns. A caller that needs the result has to construct the dialog itself.
void RefundDialog::open(QWidget* context, const std::optional<SaleOrder>& order, const std::optional<QString>& ticketRef)
{
    RefundDialog dialog(order, ticketRef, context);
    dialog.exec();
}

void RefundDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The whole height the window gives: the ticket's lines take what the rest leaves.
    FormLook::fitFormHeight(this, true);
}

QWidget* RefundDialog::buildSearchBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel* scanner = iconLabel(QStringLiteral("qr_code_scanner"), 24, AppTheme::accentBlueOf(this), bar);
    scanner->setFixedWidth(32);
    row->addWidget(scanner);
    _search = new QLineEdit(bar);
    _search->setObjectName(QStringLiteral("refundSearchField"));
    _search->setPlaceholderText(QStringLiteral("Scanner le code-barres du ticket ou saisir la référence / nom d'article (ex: TK-2610...)..."));
    _search->setMinimumHeight(48);
    QAction* clear = _search->addAction(QIcon(), QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("refundSearchClear"));
    clear->setToolTip(QStringLiteral("Effacer / Changer de ticket"));
    clear->setText(QStringLiteral("✕"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, [this] {
        _searchDebounce.stop();
        _state->clearSelectedOrder();
        focusSearchLater();
    });
    connect(_search, &QLineEdit::textChanged, this, [this, clear](const QString& text) {
        clear->setVisible(!text.isEmpty());
    });
    // textEdited is emitted for user edits but not for setText(), so a reference that
    // searchTicket() writes back does not start another delayed search.
    connect(_search, &QLineEdit::textEdited, this, &RefundDialog::onSearchInputChanged);
    connect(_search, &QLineEdit::returnPressed, this, [this] { searchTicket(_search->text()); });
    row->addWidget(_search, 1);
    _searchButton = new QPushButton(bar);
    _searchButton->setObjectName(QStringLiteral("refundSearchButton"));
    useIconFallback(_searchButton);
    styleButton(_searchButton, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    _searchButton->setAutoDefault(false);
    connect(_searchButton, &QPushButton::clicked, this, [this] { searchTicket(_search->text()); });
    row->addWidget(_searchButton);
    return bar;
}

// Runs on each changed signal of the state, so it must not call a state setter itself, or it would
// recurse.
void RefundDialog::refresh()
{
    const std::optional<QString> error = _state->errorMessage();
    _error->setVisible(error.has_value());
    if (error)
        _error->setText(iconBeforeWords(QStringLiteral("error_outline"), *error, QStringLiteral("  ")));
    _searchButton->setText(iconBeforeWords(_state->isSearching() ? QStringLiteral("schedule") : QStringLiteral("search"), QStringLiteral("Rechercher"), QStringLiteral("  ")));
    _searchButton->setEnabled(!_state->isSearching());
    // The cast gives both branches of the conditional one common pointer type.
    _pages->setCurrentWidget(_state->selectedOrder() ? static_cast<QWidget*>(_details) : _empty);
    // The recent list is filtered again with the current text, and only while its page is the one
    // shown.
    if (!_state->selectedOrder())
        _empty->setOrders(_state->filteredRecentOrders(_search->text()));
}

// Brings the search field in line with the state: the loaded ticket's reference, or empty once the
// ticket is cleared. Replacement search results belong to the previous ticket, so the exchange
// panel is reset first.
void RefundDialog::onOrderChanged()
{
    _details->exchangePanel()->reset();
    const QSignalBlocker block(_search);
    if (const std::optional<SaleOrder>& order = _state->selectedOrder()) {
        _search->setText(order->localRef);
        _search->selectAll();
        // Focused once shown, so that the next scan or keystroke replaces the reference.
        QPointer<RefundDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            // The ticket may have been cleared or the dialog closed between queueing and running,
            // so both are tested again.
            if (self && self->isVisible() && self->_state->selectedOrder()) {
                self->_search->setFocus();
                self->_search->selectAll();
            }
        });
    } else {
        _search->clear();
    }
}

// Does nothing without suppliers to choose from. The dialog may be gone when the chooser returns,
// so self is tested before the state is touched; setSupplier() drops an index outside the ticket's
// lines.
void RefundDialog::pickSupplier(int line)
{
    if (_state->suppliers().isEmpty())
        return;
    QPointer<RefundDialog> self(this);
    const std::optional<Supplier> chosen = RefundSupplierChooser::choose(this, _state->suppliers());
    if (self && chosen)
        _state->setSupplier(line, *chosen);
}

void RefundDialog::focusSearchLater()
{
    QPointer<RefundDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        // Skipped when a ticket was loaded in the meantime, since onOrderChanged() queues its own
        // focus and selection.
        if (self && self->isVisible() && !self->_state->selectedOrder())
            self->_search->setFocus();
    });
}

// Searched from the opener when there is one, otherwise from the dialog. The result can be null,
// so the callers test it before use.
RootHolders* RefundDialog::holders() const
{
    return CartViews::holders(parentWidget() ? parentWidget() : this);
}

PosDatabase& RefundDialog::database() const
{
    RootHolders* h = holders();
    // Falls back to the global database when there are no holders, so a reference is returned in
    // both cases.
    return h ? h->database() : PosDatabase::instance();
}

QString RefundDialog::operatorName() const
{
    // The cart's cashier comes first; the general lookup answers only when no cart is found.
    if (CartProvider* cart = CartViews::cart(parentWidget() ? parentWidget() : this))
        return cart->cashierName();
    return CartViews::operatorName(parentWidget() ? parentWidget() : this);
}

bool RefundDialog::isSecondaryPos() const
{
    RootHolders* h = holders();
    // Without holders the answer is false, which limits ticket searches to the local database.
    return h && h->settings().deviceRole() == DeviceRole::secondaryPos;
}
