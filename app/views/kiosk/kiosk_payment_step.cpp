/*
 * Shows the amount due, the payment choices, the card transaction's progress and its last error,
 * all driven by the kiosk and settings providers. The widgets are built once; after that, each
 * provider change runs a refresh that rewrites texts, colours and visibility from the providers'
 * current state. A tap on a choice goes through submit to the kiosk provider, whose later changes
 * come back through the same refresh. The view keeps no payment state of its own, just a record of
 * what the choice cards were built from.
 */
#include "views/kiosk/kiosk_payment_step.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "models/restaurant_visual_identity.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_choice_card.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_payment_widgets.h"
#include "views/kiosk/kiosk_step_page.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;
using KioskStepPage::paintText;
using KioskStepPage::textLabel;

namespace {

// The red is the same for every background style, so the error box is styled once in buildLook and
// refresh leaves its colours alone.
const QColor kRed(KioskPalette::errorRed);

// A row that gives `widget` the width up to its maximum, centred in what is left.
QHBoxLayout* centred(QWidget* widget)
{
    // The widget's stretch of 1000 against 1 on each side gives it nearly the whole row until it
    // reaches its maximum width. A box capped at 460 in an 860 row leaves 400, split as 200 on
    // each side.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

} // namespace

KioskPaymentStep::KioskPaymentStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskPaymentStep"));
    // The widgets must exist before refresh runs, since it uses them without null checks. The
    // closing refresh gives the page its first texts and colours, as no signal may come before it
    // is shown.
    buildLook();
    connect(&_context.kiosk, &KioskProvider::changed, this, &KioskPaymentStep::refresh);
    connect(&_context.settings, &SettingsProvider::changed, this, &KioskPaymentStep::refresh);
    refresh();
}

KioskPaymentStep::~KioskPaymentStep() = default;

void KioskPaymentStep::buildLook()
{
    const KioskStepPage::Frame frame = KioskStepPage::scrolledColumn(this, 860, QMargins(24, 28, 24, 28),
                                                                     KioskStepPage::Clearing::Viewport);
    frame.scroll->setObjectName(QStringLiteral("kioskPaymentScroll"));
    _column = frame.column;

    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addStretch(1);
    _title = textLabel(QStringLiteral("kioskPaymentTitle"), QString(), 30, true, _column);
    column->addWidget(_title);
    _total = textLabel(QStringLiteral("kioskPaymentTotal"), QString(), 22, true, _column);
    _total->setFont(CartViews::figuresFont(_total->font(), 22, true));
    column->addWidget(_total);

    _errorBox = new QFrame(_column);
    _errorBox->setObjectName(QStringLiteral("kioskPaymentError"));
    auto* errorRow = new QHBoxLayout(_errorBox);
    errorRow->setContentsMargins(16, 12, 10, 12);
    errorRow->setSpacing(12);
    _errorIcon = CartViews::iconLabel(QStringLiteral("error_outline"), 26, kRed, _errorBox);
    errorRow->addWidget(_errorIcon);
    _errorText = textLabel(QStringLiteral("kioskPaymentErrorText"), QString(), 16, true, _errorBox);
    // The message sits beside an icon, so it is aligned to the leading edge, which is the right
    // one in a right-to-left interface.
    _errorText->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    paintText(_errorText, kRed);
    errorRow->addWidget(_errorText, 1);
    _errorClose = new QPushButton(CartViews::iconText(QStringLiteral("close")), _errorBox);
    _errorClose->setObjectName(QStringLiteral("kioskPaymentErrorClose"));
    _errorClose->setToolTip(QStringLiteral("Fermer"));
    _errorClose->setFont(CartViews::iconFont(22));
    _errorClose->setFixedSize(48, 48);
    _errorClose->setCursor(Qt::PointingHandCursor);
    _errorClose->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; border-radius: 24px; }"
                                              "QPushButton:focus { border: 2px solid %1; }")
                                   .arg(colourText(kRed)));
    // The box is not hidden here: its visibility is set in refresh, from whether the provider
    // still holds an error.
    connect(_errorClose, &QPushButton::clicked, this, [this] { _context.kiosk.clearPaymentError(); });
    errorRow->addWidget(_errorClose, 0, Qt::AlignTop);
    _errorBox->setStyleSheet(QStringLiteral("QFrame#kioskPaymentError { background: %1; border: 1.5px solid %2; border-radius: 14px; }")
                                 .arg(colourText(withAlpha(kRed, 0.10)), colourText(kRed)));
    column->addWidget(_errorBox);

    _processing = new QFrame(_column);
    _processing->setObjectName(QStringLiteral("kioskPaymentProcessing"));
    _processing->setMaximumWidth(460);
    auto* processing = new QVBoxLayout(_processing);
    processing->setContentsMargins(28, 28, 28, 28);
    processing->setSpacing(14);
    // This colour is a starting value; refresh replaces it with the brand colour before the
    // constructor returns.
    _ring = new KioskProgressRing(QColor(0xFFE11D48), 56, _processing);
    processing->addWidget(_ring, 0, Qt::AlignHCenter);
    _processingTitle = textLabel(QStringLiteral("kioskPaymentProcessingTitle"), QString(), 20, true, _processing);
    _processingTitle->setText(QStringLiteral("TRANSACTION TPE EN COURS..."));
    processing->addWidget(_processingTitle);
    _processingHint = textLabel(QStringLiteral("kioskPaymentProcessingHint"), QString(), 15, false, _processing);
    _processingHint->setText(
        QStringLiteral("Veuillez insérer, glisser ou présenter votre carte sans contact sur le terminal de paiement."));
    processing->addWidget(_processingHint);
    _processing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addLayout(centred(_processing));

    _choices = new KioskPaymentChoices(_column);
    _choices->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addLayout(centred(_choices));
    column->addStretch(1);
}

// Replaces the choice cards when the identity or the counter-payment setting differs from the last
// build, and otherwise leaves them alone. Since refresh calls this on every kiosk change, the
// check keeps the cards, with their focus and any press in progress, from being thrown away each
// time.
void KioskPaymentStep::rebuildChoices()
{
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    const KioskPalette palette = KioskPalette::of(identity);
    const bool counter = _context.settings.kioskAllowCounterPay();
    // The optional is empty before the first build, so that call goes on even when counter payment
    // is off and already equals the flag's initial false.
    if (_choicesIdentity && counter == _choicesForCounter && identity == *_choicesIdentity)
        return;
    // Both values are recorded together, as the check above compares the pair.
    _choicesForCounter = counter;
    _choicesIdentity = identity;

    // Captures by reference because it is called only within this function. The click handler
    // outlives it and so copies byCounter instead.
    const auto card = [&](const QString& name, const QColor& accent, const QString& icon, const QString& title,
                          const QString& description, bool byCounter) {
        auto* c = new KioskBigChoiceCard(accent, icon, title, description, identity, _choices);
        c->setObjectName(name);
        // The minimum height also counts in KioskPaymentChoices::heightForWidth: two stacked cards
        // ask for at least 200 + 18 + 200 = 418.
        c->setMinimumHeight(200);
        connect(c, &KioskBigChoiceCard::clicked, this, [this, byCounter] { submit(byCounter); });
        return static_cast<QWidget*>(c);
    };
    QList<QWidget*> cards;
    if (counter) {
        cards << card(QStringLiteral("kioskPayCounter"), palette.secondary, QStringLiteral("receipt_long"), QStringLiteral("PAYER AU COMPTOIR"),
                      QStringLiteral("Ticket avec numéro imprimé\nRèglement espèces ou carte en caisse"), true);
        cards << card(QStringLiteral("kioskPayCard"), palette.primary, QStringLiteral("contactless"), QStringLiteral("CARTE BANCAIRE"),
                      QStringLiteral("Paiement sans contact ou puce\nsur le terminal de la borne"), false);
        // Lifts the 440 cap that an earlier build with a single card may have left.
        _choices->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        cards << card(QStringLiteral("kioskPayCard"), palette.primary, QStringLiteral("contactless"), QStringLiteral("CARTE BANCAIRE"),
                      QStringLiteral("Paiement sans contact ou carte à puce\ndirectement sur le terminal TPE"), false);
        // A lone card is capped at 440, and the row made by centred puts it in the middle of the
        // column.
        _choices->setMaximumWidth(440);
    }
    _choices->setChoices(cards);
}

// Brings the whole page in line with the providers' current state. It depends on nothing from the
// previous run, so it can be called at any time after buildLook and as often as needed.
void KioskPaymentStep::refresh()
{
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    const KioskPalette palette = KioskPalette::of(identity);
    const bool counter = _context.settings.kioskAllowCounterPay();
    // A plain QWidget does not fill its background with the palette's window colour unless asked
    // to, so both the flag and the colour are set.
    setAutoFillBackground(true);
    QPalette pal = this->palette();
    pal.setColor(QPalette::Window, palette.page);
    setPalette(pal);

    _title->setText(counter ? QStringLiteral("CHOISISSEZ VOTRE MODE DE RÈGLEMENT") : QStringLiteral("RÈGLEMENT PAR CARTE BANCAIRE"));
    paintText(_title, palette.textPrimary);
    _total->setText(QStringLiteral("Montant total : ") + AppTheme::formatCurrency(_context.kiosk.subtotalTtc()));
    // The total takes the primary brand colour on a light page and the secondary one on dark
    // pages.
    paintText(_total, palette.isLight ? palette.primary : palette.secondary);

    const std::optional<QString> error = _context.kiosk.paymentError();
    // Without an error the text is emptied as well as the box hidden, so no old message stays in
    // the label.
    _errorText->setText(error.value_or(QString()));
    _errorBox->setVisible(error.has_value());

    const double radius = identity.cardBorderRadius;
    // The two-argument arg call fills %1 and %2 in one pass, which leaves %3 as the lowest marker
    // for the radius.
    _processing->setStyleSheet(QStringLiteral("QFrame#kioskPaymentProcessing { background: %1; border: 1.5px solid %2; border-radius: %3px; }")
                                   .arg(colourText(palette.surface), colourText(palette.primary))
                                   .arg(radius));
    _ring->setColour(palette.primary);
    paintText(_processingTitle, palette.textPrimary);
    paintText(_processingHint, palette.textSecondary);
    const bool processing = _context.kiosk.isProcessing();
    // Showing or hiding this frame also starts or stops the ring inside it, through the ring's
    // show and hide events.
    _processing->setVisible(processing);
    // The cards are brought up to date even while a payment hides them, so they are right when
    // they come back.
    rebuildChoices();
    // An empty cart has nothing left to pay (a card taken for an order that was not stored).
    _choices->setVisible(!processing && !_context.kiosk.cartItems().isEmpty());
}

// Both guards come before the click sound, so an ignored tap is silent. The step check drops a tap
// that arrives once the kiosk has moved on from payment, even if this view is still there to
// receive it.
void KioskPaymentStep::submit(bool counter)
{
    // The provider guards card payments only: a second tap while a counter order is still being
    // recorded would take the same order twice.
    if (_context.kiosk.isProcessing() || _context.kiosk.step() != KioskStep::payment)
        return;
    _context.sounds.playClick();
    _context.kiosk.submitOrder(counter ? KioskPaymentMethod::counter : KioskPaymentMethod::card);
}
