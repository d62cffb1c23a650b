/*
 * Shows the cart's lines, a strip of suggested products and a bar with two buttons, and turns taps
 * into calls on the kiosk provider. The tap handlers leave the widgets alone: a change signal from
 * the provider, the screen state or the settings leads to refresh(), which reads the data again
 * and restyles the children. refresh() also stores the palette that paintEvent() fills the page
 * and the bar with. Suggestion cards are rebuilt only when the suggested ids or the identity
 * differ, and otherwise just receive fresh product data.
 */
#include "views/kiosk/kiosk_cart_review_step.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_cart_review_lines.h"
#include "views/kiosk/kiosk_cart_review_suggestions.h"
#include "views/kiosk/kiosk_product_actions.h"
#include "views/kiosk/kiosk_product_card_paint.h"

KioskCartReviewStep::KioskCartReviewStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskCartReviewStep"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    _lines = new KioskCartLinesView(this);
    root->addWidget(_lines, 1);
    _suggestions = new KioskCartSuggestionStrip(this);
    root->addWidget(_suggestions);

    _bottom = new QFrame(this);
    _bottom->setObjectName(QStringLiteral("kioskCartReviewBar"));
    auto* row = new QHBoxLayout(_bottom);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    _continue = new QPushButton(QStringLiteral("Continuer ma sélection"), _bottom);
    _continue->setObjectName(QStringLiteral("kioskContinueButton"));
    _pay = new QPushButton(_bottom);
    _pay->setObjectName(QStringLiteral("kioskPayButton"));
    for (QPushButton* b : { _continue, _pay }) {
        b->setMinimumHeight(54);
        b->setCursor(Qt::PointingHandCursor);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Equal stretch factors divide the bar evenly between the two buttons, as far as their
        // minimum widths allow.
        row->addWidget(b, 1);
    }
    root->addWidget(_bottom);

    connect(_lines, &KioskCartLinesView::quantityChangeRequested, this, [this](int index, int delta) {
        _context.sounds.playClick();
        _context.kiosk.updateQuantity(index, delta);
    });
    connect(_lines, &KioskCartLinesView::removeRequested, this, [this](int index) {
        _context.sounds.playClick();
        _context.kiosk.removeFromCart(index);
    });
    connect(_suggestions, &KioskCartSuggestionStrip::addRequested, this,
            [this](const Product& product) { kioskAddOrCustomizeProduct(_context, product, this); });
    connect(_continue, &QPushButton::clicked, this, [this] {
        _context.sounds.playClick();
        _context.kiosk.goToCatalog();
    });
    connect(_pay, &QPushButton::clicked, this, [this] {
        // With an empty cart the handler ends before the click sound, so the tap is silent and the
        // step stays where it is.
        if (_context.kiosk.cartItems().isEmpty())
            return;
        _context.sounds.playClick();
        _context.kiosk.goToPayment();
    });

    connect(&_context.kiosk, &KioskProvider::changed, this, &KioskCartReviewStep::refresh);
    connect(&_context.state, &KioskScreenState::changed, this, &KioskCartReviewStep::refresh);
    connect(&_context.settings, &SettingsProvider::changed, this, &KioskCartReviewStep::refresh);
    // This must stay last: refresh() uses the children created above without null checks, and it
    // sets the first palette, texts and styles.
    refresh();
}

KioskCartReviewStep::~KioskCartReviewStep() = default;

void KioskCartReviewStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides between compact and normal, so margins and font sizes have to be worked
    // out again after a resize.
    refresh();
}

void KioskCartReviewStep::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _palette.page);
    if (_bottom) {
        // The bar is a direct child, so its geometry is already in this widget's coordinates. Its
        // background and top line are painted here, underneath the child.
        const QRect bar = _bottom->geometry();
        p.fillRect(bar, _palette.surface);
        p.setPen(QPen(_palette.border, 1));
        p.drawLine(bar.topLeft(), bar.topRight());
    }
}

void KioskCartReviewStep::refresh()
{
    // A call that arrives while a refresh is running is dropped, not queued, so the work below
    // cannot recurse.
    if (_refreshing)
        return;
    _refreshing = true;
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    _palette = KioskPalette::of(identity);
    const bool compact = isCompactWidth(width());
    // One copy of the cart feeds both the line list and the suggestions, so the two agree within a
    // pass.
    const QList<CartItem> cart = _context.kiosk.cartItems();

    const int margin = compact ? 14 : 22;
    _lines->setMargins(margin, margin, margin, 0);
    KioskCartLineDelegate::Look look;
    look.identity = identity;
    look.palette = _palette;
    look.compact = compact;
    _lines->setLines(cart, look);

    const QList<Product> suggested = KioskCartSuggestionStrip::suggestionsFor(_context.state.products(), cart, identity);
    QList<qint64> ids;
    for (const Product& p : suggested)
        ids.append(p.id);
    // Order counts as well as content: after 4, 9 a new list 4, 9 keeps the cards, while 9, 4 or
    // 4, 9, 12 rebuilds them. The identity is compared too, because it supplies the strip's title
    // and colours.
    const bool sameIds = ids.size() == _suggestedIds.size() && (ids.isEmpty() || ids == _suggestedIds);
    if (!sameIds || identity != _suggestedFor) {
        _suggestedIds = ids;
        _suggestedFor = identity;
        _suggestions->showSuggestions(suggested, identity, _palette);
    } else {
        _suggestions->updateProducts(suggested);
    }
    // A hidden widget takes no room in the layout, so without suggestions the line list gets the
    // strip's height.
    _suggestions->setVisible(!suggested.isEmpty());

    const QColor ink = KioskPalette::inkOn(_palette.primary);
    _continue->setFont(KioskProductCardPaint::font(compact ? 14 : 16, true));
    _continue->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1.5px solid %2; border-radius: 14px; padding: 0 12px; }"
                                            "QPushButton:focus { border: 3px solid %3; }")
                                 .arg(_palette.textPrimary.name(), _palette.border.name(), _palette.primary.name()));
    _continue->setIcon(KioskProductCardPaint::glyphIcon(QStringLiteral("add"), _palette.textPrimary, 22));
    _continue->setIconSize(QSize(22, 22));
    _pay->setIcon(KioskProductCardPaint::glyphIcon(QStringLiteral("credit_card"), ink, 22));
    _pay->setIconSize(QSize(22, 22));
    _pay->setText(QStringLiteral("VALIDER ET PAYER • ") + AppTheme::formatCurrency(_context.kiosk.subtotalTtc()));
    _pay->setFont(KioskProductCardPaint::font(compact ? 14 : 17, true, true));
    // darker(115) divides the colour's brightness by 1.15 for the pressed state, so a value of 230
    // drops to about 200.
    _pay->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 14px; padding: 0 12px; }"
                                       "QPushButton:focus { border: 3px solid %3; }"
                                       "QPushButton:pressed { background: %4; }")
                            .arg(_palette.primary.name(), ink.name(), _palette.textPrimary.name(), _palette.primary.darker(115).name()));
    update();
    _refreshing = false;
}
