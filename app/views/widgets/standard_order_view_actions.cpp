// The side panel's shortcut tiles and pay button, the compact layout's pills and footer, and
// the ticket actions behind them: park, resume, quantity, line details, weighing, the global
// discount, voiding the ticket and checkout.

#include "views/widgets/standard_order_view.h"

#include <QDoubleValidator>
#include <QEventLoop>
#include <QFrame>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <cmath>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/material_icons.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/ticket_void_journal.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/payment_dialog.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/standard_order_view_ticket_model.h"

namespace {

// Returns the icon as text, so that it can be joined in front of a label in one button text, as
// the tiles and both pay buttons do.
QString glyph(const char* name)
{
    return MaterialIcons::named(QString::fromLatin1(name)).text();
}

// One entry of the list _updateShortcuts builds; the same entry becomes a tile or a pill depending
// on the layout. `name` and `icon` are bare pointers, so they must point to string literals, and
// `name` ends up as the button's object name.
struct Shortcut {
    const char* name;
    const char* icon;
    QString label;
    bool enabled;
    // A default QColor is invalid and stands for "no accent": the button then takes the normal
    // text colour, and `highlighted` has no effect.
    QColor accent;
    bool highlighted;
    std::function<void()> action;
};

// Being disabled wins over the accent: "Vider" is red on a ticket with lines but dimmed on an
// empty one. The theme colours are read from `context`, the view, and not from the new button.
void styleTile(QPushButton* button, const Shortcut& s, bool pill, const QWidget* context)
{
    QColor dimmed = AppTheme::textSubtleOf(context);
    dimmed.setAlphaF(0.55f);
    const QColor ink = !s.enabled ? dimmed : s.accent.isValid() ? s.accent : AppTheme::textOf(context);
    QColor fill = s.enabled ? AppTheme::cardOf(context) : AppTheme::panelRecessedOf(context);
    QColor border = AppTheme::borderOf(context);
    // A highlighted tile takes its accent as a thin tint, 16% opaque on a dark theme and 8% on a
    // light one, under a border in the full accent colour.
    if (s.enabled && s.highlighted && s.accent.isValid()) {
        fill = s.accent;
        fill.setAlphaF(AppTheme::isDarkContext(context) ? 0.16f : 0.08f);
        border = s.accent;
    }
    button->setText(glyph(s.icon) + QStringLiteral("  ") + s.label);
    button->setEnabled(s.enabled);
    // A pill is as wide as its label (the theme's minimum would let the strip squeeze it).
    QFont bold = button->font();
    bold.setPixelSize(14);
    bold.setBold(true);
    // Only the label is measured, without the icon and the two spaces set before it, and 30 is
    // added: a label 60 wide gives a minimum width of 90. Tiles use a flat 44, since the grid
    // stretches them.
    const int width = pill ? QFontMetrics(bold).horizontalAdvance(s.label) + 30 : 44;
    // Fill and ink are written with HexArgb because the plain name() drops the alpha, which would
    // lose both the dimming of a disabled label and the tint of a highlighted tile.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                                         " font-weight: 700; padding: 0 %5px; text-align: center; min-width: %6px; }")
                              .arg(fill.name(QColor::HexArgb), ink.name(QColor::HexArgb), border.name())
                              .arg(pill ? 18 : 10)
                              .arg(pill ? 14 : 6)
                              .arg(width));
}

} // namespace

// The label shows the discount in force, a percentage before an amount. With no discount it only
// hints at the default kind: the currency symbol when the default is an amount, the bare word
// otherwise.
QString StandardOrderView::_discountShortcutLabel() const
{
    const double percent = cart().globalDiscountPercent();
    const double amount = cart().activeTab().globalDiscountAmount;
    const QString symbol = settings().currencySymbol();
    // Rounded for the label only, halves away from zero: a discount of 12.5 reads "Remise (-13%)"
    // while the cart keeps 12.5.
    if (percent > 0)
        return QStringLiteral("Remise (-%1%)").arg(qint64(std::round(percent)));
    if (amount > 0)
        return QStringLiteral("Remise (-") + StandardOrderTicketDelegate::formatDiscountValue(amount, DiscountType::amount, symbol) + u')';
    if (settings().defaultDiscountType().toLower() == u"amount")
        return QStringLiteral("Remise ") + symbol;
    return QStringLiteral("Remise");
}

// Creates the empty grid, its scroll area and the pay button; the tiles come from
// _updateShortcuts. That method uses the pieces built here and in _buildCompactPieces without a
// null check, so both builders must run before it.
void StandardOrderView::_buildShortcuts()
{
    _shortcuts = new QWidget(this);
    _shortcuts->setObjectName(QStringLiteral("standardOrderShortcuts"));
    _shortcutGrid = new QGridLayout(_shortcuts);
    _shortcutGrid->setContentsMargins(10, 10, 10, 10);
    _shortcutGrid->setSpacing(8);
    // Between the totals and the pay button, both kept in view: a column too short for the six
    // tiles scrolls them rather than letting them run over each other and under the button.
    _shortcutsScroll = new QScrollArea(this);
    _shortcutsScroll->setObjectName(QStringLiteral("standardOrderShortcutsScroll"));
    _shortcutsScroll->setFrameShape(QFrame::NoFrame);
    // The grid widget follows the width of the viewport, so the tiles fill the column and only the
    // height can overflow into scrolling.
    _shortcutsScroll->setWidgetResizable(true);
    _shortcutsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _shortcutsScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _shortcutsScroll->viewport()->setAutoFillBackground(false);
    _shortcutsScroll->setWidget(_shortcuts);
    _payButton = new QPushButton(this);
    _payButton->setObjectName(QStringLiteral("standardOrderPayButton"));
    _payButton->setMinimumHeight(60);
    connect(_payButton, &QPushButton::clicked, this, &StandardOrderView::handleCheckout);
}

// Builds the pill strip and the footer as children of the view, without placing them in a layout
// here. The pills are added by _updateShortcuts and the footer's texts are set by
// _updateCompactPieces.
void StandardOrderView::_buildCompactPieces()
{
    _compactStrip = new QScrollArea(this);
    _compactStrip->setObjectName(QStringLiteral("standardOrderCompactStrip"));
    // The member is declared as a plain QWidget, so the scroll area's own calls need this cast. It
    // is valid because the object was created as a QScrollArea just above; another type there
    // would break it.
    auto* strip = static_cast<QScrollArea*>(_compactStrip);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Pills past the width are reached with the scroll bar, the wheel or a swipe.
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // TouchGesture reacts to fingers only, so a mouse press on a pill remains an ordinary click.
    QScroller::grabGesture(strip->viewport(), QScroller::TouchGesture);
    strip->setWidgetResizable(true);
    strip->setFixedHeight(68);
    auto* pills = new QWidget(strip);
    _compactStripRow = new QHBoxLayout(pills);
    _compactStripRow->setContentsMargins(8, 6, 8, 6);
    _compactStripRow->setSpacing(8);
    strip->setWidget(pills);

    _compactFooter = new QFrame(this);
    _compactFooter->setObjectName(QStringLiteral("standardOrderCompactFooter"));
    auto* footer = new QVBoxLayout(_compactFooter);
    footer->setContentsMargins(12, 8, 12, 10);
    footer->setSpacing(6);
    _compactSummary = new QLabel(_compactFooter);
    _compactSummary->setObjectName(QStringLiteral("standardOrderCompactSummary"));
    // _updateCompactPieces writes HTML into this label, so any plain text that goes into it has to
    // be escaped first.
    _compactSummary->setTextFormat(Qt::RichText);
    footer->addWidget(_compactSummary);
    auto* last = new QHBoxLayout();
    auto* amounts = new QVBoxLayout();
    amounts->setSpacing(0);
    _compactCount = new QLabel(_compactFooter);
    _compactCount->setObjectName(QStringLiteral("standardOrderCompactCount"));
    _compactTotal = new QLabel(_compactFooter);
    _compactTotal->setObjectName(QStringLiteral("standardOrderCompactTotal"));
    QFont big = _compactTotal->font();
    big.setPixelSize(22);
    big.setWeight(QFont::Black);
    _compactTotal->setFont(big);
    amounts->addWidget(_compactCount);
    amounts->addWidget(_compactTotal);
    // The stretch gives the spare width to the count and the total, which keeps the pay button at
    // the right edge.
    last->addLayout(amounts, 1);
    // This text is fixed, unlike that of the side panel's button, because the total stands in its
    // own label beside it.
    _compactPay = new QPushButton(glyph("payments") + QStringLiteral("  Encaisser"), _compactFooter);
    _compactPay->setObjectName(QStringLiteral("standardOrderCompactPay"));
    _compactPay->setFixedHeight(50);
    _compactPay->setMinimumWidth(150);
    connect(_compactPay, &QPushButton::clicked, this, &StandardOrderView::handleCheckout);
    last->addWidget(_compactPay);
    footer->addLayout(last);
}

// Reads the cart and the settings afresh and replaces every button of the current layout. Labels,
// colours and enabled states are fixed when a button is made, so a change of the lines, the
// selection, the discount or the pending weight shows only after another call. The other layout's
// buttons are not touched, so a change of `_compact` needs a call too.
void StandardOrderView::_updateShortcuts()
{
    CartProvider& c = cart();
    SettingsProvider& s = settings();
    const bool hasLines = !c.items().isEmpty();
    const bool selected = c.selectedItem().has_value() && c.selectedItemIndex() >= 0;
    const bool globalDiscount = c.globalDiscountPercent() > 0 || c.activeTab().globalDiscountAmount > 0;
    const QColor red = AppTheme::accentRedOf(this);
    const QColor green = AppTheme::primaryGreenOf(this);
    QList<Shortcut> list;
    list.append({"standardOrderShortcutPark", "schedule", QStringLiteral("Attente"), hasLines, QColor(), false, [this] { _handlePark(); }});
    list.append({"standardOrderShortcutResume", "undo", QStringLiteral("Reprendre"), bool(_onShowParkedOrders), QColor(), false,
                 [this] {
                     if (_onShowParkedOrders)
                         _onShowParkedOrders();
                 }});
    list.append({"standardOrderShortcutQuantity", "edit", QStringLiteral("Quantité"), selected, QColor(), false, [this] { _showQuantityDialog(); }});
    const bool regularLabels = !_compact;
    // The right to set a custom price changes only the words on this button; the action is the
    // same. Without that right, a pill uses the shorter "Note".
    list.append({"standardOrderShortcutDetails", "sticky_note_2",
                 s.allowCustomPrice() ? QStringLiteral("Prix / Note") : (regularLabels ? QStringLiteral("Note article") : QStringLiteral("Note")),
                 selected, QColor(), false, [this] { _showItemDetailsDialog(cart().selectedItemIndex()); }});
    // Without a scale the entry is left out altogether, so the ones after it move up: the list has
    // seven entries with a scale and six without.
    if (s.scaleEnabled()) {
        // Two decimals are for display only: a pending 0.256 reads "Peser · 0.26kg", and the
        // article still gets the unrounded weight.
        const QString weigh = _pendingWeight ? QStringLiteral("Peser · ") + QString::number(*_pendingWeight, 'f', 2) + QStringLiteral("kg")
                                             : QStringLiteral("Peser");
        // Disabled while a reading runs: handleScaleWeigh sets `_isWeighing` and then calls this
        // method to grey the button out.
        list.append({"standardOrderShortcutWeigh", "speed", weigh, !_isWeighing, green, _pendingWeight.has_value(),
                     [this] { handleScaleWeigh(); }});
    }
    list.append({"standardOrderShortcutDiscount", "percent", _discountShortcutLabel(), hasLines, globalDiscount ? red : QColor(),
                 globalDiscount, [this] { _showDiscountDialog(); }});
    list.append({"standardOrderShortcutVoid", "delete", QStringLiteral("Vider"), hasLines, red, false, [this] { _handleVoidOrder(); }});

    // The tiles of the side panel, or the pills of the compact strip, rebuilt from the list.
    QLayout* target = _compact ? static_cast<QLayout*>(_compactStripRow) : _shortcutGrid;
    // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
    // stretch at the end of the strip is an item with no widget, hence the null check.
    while (QLayoutItem* item = target->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Out of reach of findChild at once, gone at the next turn of the loop.
            old->hide();
            old->setObjectName(QString());
            // Deletion has to wait, because the rebuild can start inside a button's own click: the
            // weighing button calls handleScaleWeigh, which calls this method. Deleting it at once
            // would destroy the sender while its signal is still being delivered.
            old->deleteLater();
        }
        delete item;
    }
    QWidget* host = _compact ? _compactStripRow->parentWidget() : _shortcuts;
    for (int i = 0; i < list.size(); ++i) {
        const Shortcut& shortcut = list.at(i);
        auto* button = new QPushButton(host);
        button->setObjectName(QString::fromLatin1(shortcut.name));
        button->setFixedHeight(_compact ? 40 : 50);
        button->setCursor(Qt::PointingHandCursor);
        styleTile(button, shortcut, _compact, this);
        // Copied into the connection, since `list` is gone by the time the button is clicked.
        const std::function<void()> action = shortcut.action;
        connect(button, &QPushButton::clicked, this, [action] {
            // The click sounds first, because an action may return only once its dialog has been
            // closed.
            SoundService::instance().playClick();
            action();
        });
        if (_compact) {
            // A pill keeps its text; the strip scrolls instead.
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            _compactStripRow->addWidget(button);
        }
        else
            _shortcutGrid->addWidget(button, i / 2, i % 2);
    }
    if (_compact)
        _compactStripRow->addStretch(1);
    else
        _shortcutGrid->setRowStretch(int(list.size() + 1) / 2, 1);

    // Only the side panel's button is enabled and labelled here. The compact one is merely styled
    // in this method and gets its enabled state from _updateCompactPieces, so a change of the
    // lines needs both methods.
    _payButton->setEnabled(hasLines);
    _payButton->setText(glyph("payments") + QStringLiteral("  ")
                        + (hasLines ? QStringLiteral("Encaisser · ") + AppTheme::formatCurrency(c.totalTtc()) : QStringLiteral("Encaisser")));
    const QString payStyle = QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px; font-size: 18px; font-weight: 800; }"
                                            " QPushButton:disabled { background: %2; color: %3; }")
                                 .arg(green.name(), AppTheme::panelRecessedOf(this).name(), AppTheme::textSubtleOf(this).name());
    _payButton->setStyleSheet(payStyle);
    _compactPay->setStyleSheet(payStyle + QStringLiteral(" QPushButton { min-width: 150px; padding: 0 16px; }"));
}

// Fills the compact footer from the cart: an optional line with the tax breakdown and the
// discount, then the article count, the total and the state of the pay button.
void StandardOrderView::_updateCompactPieces()
{
    CartProvider& c = cart();
    SettingsProvider& s = settings();
    const Customer customer = c.selectedCustomer();
    // The breakdown needs both the print setting and a customer for whom VAT is not disabled;
    // otherwise the footer shows the total without HT and VAT.
    const bool breakdown = s.printTaxBreakdown() && !s.isVatDisabledForCustomer(customer.id, customer.name);
    const double discount = c.totalDiscount();
    QStringList parts;
    // This part has no markup of its own, so it is escaped as a whole. The discount part below
    // escapes only its amount, because its tags must survive.
    if (breakdown)
        parts << (QStringLiteral("HT ") + AppTheme::formatCurrency(c.totalHt()) + QStringLiteral(" · ") + formatVatLabel(c.items(), s.defaultVatRate())
                  + u' ' + AppTheme::formatCurrency(c.shownVat()))
                     .toHtmlEscaped();
    if (discount > 0)
        parts << QStringLiteral("<b style=\"color:%1\">Remise -%2</b>")
                     .arg(AppTheme::accentRedOf(this).name(), AppTheme::formatCurrency(discount).toHtmlEscaped());
    // With no breakdown and no discount the label is hidden, so the footer closes up instead of
    // keeping an empty line.
    _compactSummary->setVisible(!parts.isEmpty());
    _compactSummary->setText(parts.join(QStringLiteral("&nbsp;&nbsp;")));
    const qint64 count = c.itemCount();
    // The plural starts above one, as in French: "0 article", "1 article", "2 articles".
    _compactCount->setText(QString::number(count) + (count > 1 ? QStringLiteral(" articles") : QStringLiteral(" article")));
    _compactTotal->setText(AppTheme::formatCurrency(c.totalTtc()));
    _compactPay->setEnabled(!c.items().isEmpty());
    _compactFooter->setStyleSheet(QStringLiteral("QFrame#standardOrderCompactFooter { background: %1; border-top: 1px solid %2; }")
                                      .arg(AppTheme::panelRecessedOf(this).name(), AppTheme::borderOf(this).name()));
}

// The permission step may wait in a dialog, during which the view can be destroyed or hidden.
// `self` is therefore tested before any member is used, and nothing is parked once the view is out
// of sight.
void StandardOrderView::_handlePark()
{
    QPointer<StandardOrderView> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("MISE EN ATTENTE"),
                             QStringLiteral("Autorisation requise pour mettre une commande en attente."), QStringLiteral("parkOrder"))
                             .has_value();
    if (!granted || !self || !isShown())
        return;
    // A failed parking arrives as an exception. It is caught here and shown as a notice, since Qt
    // does not support exceptions that escape from a slot.
    try {
        cart().parkCurrentOrder(QStringLiteral("Ticket rapide"));
    } catch (const std::exception& error) {
        FloatingNotice::show(this, QStringLiteral("Mise en attente impossible : ") + QString::fromUtf8(error.what()), FloatingNotice::Tone::error);
    }
}

// The index may be -1 when nothing is selected, or past the end once lines have gone, so it is
// checked against the current items. Without the hook nothing opens.
void StandardOrderView::_showItemDetailsDialog(int index)
{
    if (index < 0 || index >= cart().items().size() || !_hooks.openItemDetails)
        return;
    _hooks.openItemDetails(this, index);
}

// Builds the dialog around a copy of the selected line and returns at once; the new quantity is
// checked and applied later, when the confirm button is clicked.
void StandardOrderView::_showQuantityDialog()
{
    const int index = cart().selectedItemIndex();
    const std::optional<CartItem> selected = cart().selectedItem();
    if (index < 0 || !selected)
        return;
    const CartItem line = *selected;
    PosDialogShell::Options options;
    options.title = QStringLiteral("Modifier la quantité : ") + line.product.label;
    options.iconName = QStringLiteral("edit");
    options.accent = AppTheme::accentBlueOf(this);
    options.preferredWidth = 420;
    auto* dialog = new PosDialogShell(options, this);
    dialog->setObjectName(QStringLiteral("standardOrderQuantityDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->addWidget(new QLabel(QStringLiteral("Nouvelle quantité"), body));
    auto* field = new QLineEdit(StandardOrderTicketDelegate::formatTableQuantity(line.quantity), body);
    field->setObjectName(QStringLiteral("standardOrderQuantityField"));
    field->setMinimumHeight(48);
    // A hint for on-screen keyboards only: it does not stop other characters from being typed, so
    // the text still has to be parsed with care.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(field);
    auto* error = new QLabel(body);
    error->setObjectName(QStringLiteral("standardOrderQuantityError"));
    error->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(AppTheme::accentRedOf(this).name()));
    error->setWordWrap(true);
    error->hide();
    column->addWidget(error);
    dialog->setBody(body);
    auto* footer = new QWidget();
    auto* buttons = new QHBoxLayout(footer);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("standardOrderQuantityCancel"));
    auto* confirm = new QPushButton(QStringLiteral("Valider"), footer);
    confirm->setObjectName(QStringLiteral("standardOrderQuantityConfirm"));
    confirm->setDefault(true);
    cancel->setMinimumHeight(48);
    confirm->setMinimumHeight(48);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    dialog->setFooter(footer);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The dialog deletes itself on closing, and the checks made on confirming may wait in dialogs
    // of their own, so it is reached through a guarded pointer.
    QPointer<PosDialogShell> guard(dialog);
    // An increase passes the stock check, a removal passes the permission, and only then does the
    // cart get the value. Any refusal returns early and leaves the dialog open for another try.
    connect(confirm, &QPushButton::clicked, dialog, [this, guard, field, error, line, index] {
        bool ok = false;
        double value = field->text().trimmed().replace(u',', u'.').toDouble(&ok);
        if (!ok)
            value = line.quantity;
        // Only an increase is checked against the stock: going from 2 to 3 asks the hook, going
        // from 3 to 2 does not.
        if (value > 0 && value > line.quantity) {
            if (_hooks.checkStock && !_hooks.checkStock(guard, line.product, value, index))
                return;
            if (!guard)
                return;
        }
        // Zero or less counts as removing the article, so it needs the "voidItem" permission
        // before the cart is called.
        if (value <= 0) {
            const bool granted = SupervisorAuthDialog::ensurePermission(guard, QStringLiteral("SUPPRESSION D'ARTICLE"),
                                     QStringLiteral("Supprimer ") + line.product.label + QStringLiteral(" du ticket."),
                                     QStringLiteral("voidItem"))
                                     .has_value();
            if (!granted || !guard)
                return;
        }
        // When the cart refuses, its own message is shown inside the dialog, or a general stock
        // message if it gives none.
        if (!cart().setItemQuantity(index, value)) {
            const QString detail = cart().lastErrorMessage().value_or(QString());
            error->setText(detail.trimmed().isEmpty() ? QStringLiteral("Stock insuffisant.") : detail);
            error->show();
            return;
        }
        guard->accept();
    });
    // The old quantity is selected, so the first key typed replaces it.
    field->setFocus();
    field->selectAll();
    dialog->open();
}

// Asks for the permission, describes the ticket's current discount to the hook and applies its
// answer: remove, or set a type and value. With no hook or no choice the discount stays as it is.
void StandardOrderView::_showDiscountDialog()
{
    QPointer<StandardOrderView> self(this);
    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("REMISE GLOBALE SUR LE TICKET"),
                             QStringLiteral("Autorisation requise pour appliquer ou modifier une remise globale."),
                             QStringLiteral("applyDiscount"))
                             .has_value();
    if (!granted || !self || !isShown())
        return;
    const OrderTab& tab = cart().activeTab();
    const bool active = tab.globalDiscountPercent > 0 || tab.globalDiscountAmount > 0;
    OrderViewHooks::DiscountRequest request;
    request.isGlobal = true;
    request.title = QStringLiteral("Remise globale sur le ticket");
    request.subtitle = QStringLiteral("Appliquée à l'ensemble des articles du panier");
    // The type decides which of the two stored values is shown, and 0 stands for no discount. In
    // that case `currentType` is also left at the request's default.
    request.currentValue = !active ? 0 : tab.globalDiscountType == DiscountType::amount ? tab.globalDiscountAmount : tab.globalDiscountPercent;
    if (active)
        request.currentType = tab.globalDiscountType;
    // The base every opener of the ticket's discount gives: what is owed before its discounts,
    // offered lines left out, so that the supervisor's threshold reads the discount's true share.
    request.baseAmount = DiscountDialog::globalRequest(cart(), request.title, request.subtitle).baseAmount;
    const std::optional<OrderViewHooks::DiscountChoice> choice = _hooks.askDiscount ? _hooks.askDiscount(this, request) : std::nullopt;
    if (!choice || !self)
        return;
    if (choice->remove) {
        cart().removeGlobalDiscount();
        if (isShown())
            FloatingNotice::show(this, QStringLiteral("Remise globale supprimée du ticket."), FloatingNotice::Tone::neutral);
        return;
    }
    // A choice without a type is taken as a percentage.
    const DiscountType type = choice->type.value_or(DiscountType::percentage);
    cart().setGlobalDiscount(type, choice->value);
    if (isShown())
        FloatingNotice::show(this,
                             QStringLiteral("Remise globale de ")
                                 + StandardOrderTicketDelegate::formatDiscountValue(choice->value, type, settings().currencySymbol())
                                 + QStringLiteral(" appliquée sur le ticket"),
                             FloatingNotice::Tone::success);
}

// Empties the active ticket once "voidOrder" is granted. The message is composed beforehand so
// that the person granting it sees the count, the total and who asks; with no known user it says
// "le caissier".
void StandardOrderView::_handleVoidOrder()
{
    if (cart().items().isEmpty())
        return;
    AuthProvider* auth = AuthProvider::of(this);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    const QString message = QStringLiteral("Annulation de la commande (%1 articles, %2) demandée par %3.")
                                .arg(cart().itemCount())
                                .arg(AppTheme::formatCurrency(cart().totalTtc()), user ? user->name : QStringLiteral("le caissier"));
    QPointer<StandardOrderView> self(this);
    const std::optional<PosUser> allowedBy =
        SupervisorAuthDialog::ensurePermission(this, QStringLiteral("ANNULATION DE COMMANDE"), message, QStringLiteral("voidOrder"));
    if (!allowedBy || !self || !isShown())
        return;
    // The journal reads the active ticket, so it must be written before clearCart empties it.
    journalVoidedTicket(this, cart().activeTab(), QStringLiteral(" · Ticket vidé avec "), *allowedBy);
    cart().clearCart();
    FloatingNotice::show(this, QStringLiteral("Commande annulée avec succès."), FloatingNotice::Tone::neutral);
}

// Takes one reading, then either sets it as the selected line's quantity or, with no line
// selected, keeps it for the next article. `_isWeighing` turns away a second call, which is
// possible because events are still handled during the wait.
void StandardOrderView::handleScaleWeigh()
{
    if (_isWeighing || !_holders)
        return;
    _isWeighing = true;
    _updateShortcuts();
    QPointer<StandardOrderView> self(this);
    // Runs on every way out, whether the weight was applied, refused or unusable: it frees the
    // flag, redraws the button and emits weighingDone. If the view was destroyed meanwhile, it
    // does nothing.
    const auto done = qScopeGuard([self] {
        if (!self)
            return;
        self->_isWeighing = false;
        if (self->isShown())
            self->_refresh();
        emit self->weighingDone();
    });
    QFuture<ScaleReadingResult> reading = _scaleReader();
    // A local event loop keeps the screen alive while the scale answers; a reading that is already
    // finished skips it.
    if (!reading.isFinished()) {
        QFutureWatcher<ScaleReadingResult> watcher;
        QEventLoop loop;
        // Connected before setFuture, so that the finished signal cannot be missed. It is
        // delivered through the event loop, so a reading that ends just before exec() still stops
        // the loop.
        connect(&watcher, &QFutureWatcher<ScaleReadingResult>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(reading);
        if (!reading.isFinished())
            loop.exec();
    }
    const ScaleReadingResult result = reading.result();
    if (!self || !isShown())
        return;
    FloatingNotice::hideCurrent(this);
    if (!result.isUsableWeight()) {
        if (settings().soundItemNotFound())
            SoundService::instance().playError();
        FloatingNotice::show(this, result.message.trimmed().isEmpty() ? QStringLiteral("Aucun poids stable détecté sur la balance.") : result.message,
                             FloatingNotice::Tone::warning);
        return;
    }
    // The dereference relies on isUsableWeight() having returned true above.
    const double weight = *result.weightKg;
    const int index = cart().selectedItemIndex();
    const std::optional<CartItem> selected = cart().selectedItem();
    // No line to apply it to: the weight is stored with a follower of the ticket active now, which
    // ties it to that ticket. The notice shows three decimals, the button two.
    if (index < 0 || !selected) {
        _pendingWeight = weight;
        _pendingWeightTicket = TicketFollower(cart().activeTab());
        SoundService::instance().playSuccess();
        FloatingNotice::show(this,
                             QStringLiteral("Poids lu : ") + QString::number(weight, 'f', 3) + QStringLiteral(" kg — Ajoutez ou sélectionnez un article."),
                             FloatingNotice::Tone::info, 3000);
        return;
    }
    // The weight replaces the line's quantity, so the stock is checked for the whole weight and
    // not for a difference. The hook may wait in a dialog, hence the second test of the view after
    // it.
    if (_hooks.checkStock && !_hooks.checkStock(this, selected->product, weight, index))
        return;
    if (!self || !isShown())
        return;
    if (cart().setItemQuantity(index, weight)) {
        // An older weight still waiting is dropped once this one is applied; otherwise the next
        // article added would take it.
        _pendingWeight.reset();
        SoundService::instance().playSuccess();
        FloatingNotice::show(this,
                             QStringLiteral("Poids appliqué à ") + selected->product.label + QStringLiteral(" : ") + QString::number(weight, 'f', 3)
                                 + QStringLiteral(" kg"),
                             FloatingNotice::Tone::success);
    } else {
        const QString detail = cart().lastErrorMessage().value_or(QString());
        FloatingNotice::show(this, detail.trimmed().isEmpty() ? QStringLiteral("Stock insuffisant pour ce poids.") : detail,
                             FloatingNotice::Tone::error);
    }
}

// Also callable without the pay buttons, so it checks for an empty ticket itself. Missing IMEI
// numbers are collected first, and the payment opens only if the view is still shown.
void StandardOrderView::handleCheckout()
{
    if (!_holders || cart().items().isEmpty())
        return;
    QPointer<StandardOrderView> self(this);
    // The payment takes the active ticket, which must still be the one whose phones were asked.
    const QString ticket = cart().activeTab().id;
    const QList<int> pending = cart().lineIndicesNeedingImei();
    if (!pending.isEmpty()) {
        // Without the hook, or when the capture is given up, the checkout stops: a ticket with
        // lines still needing an IMEI does not reach the payment.
        if (!_hooks.captureImei || !_hooks.captureImei(this, pending) || !self || !_holders)
            return;
        if (cart().activeTab().id != ticket) {
            FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
            return;
        }
    }
    if (!self || !isShown())
        return;
    // A hook set by the owner of the view takes the place of the standard payment dialog.
    if (_hooks.openPayment)
        _hooks.openPayment(this);
    else
        PaymentDialog::openFor(this);
}
