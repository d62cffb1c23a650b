/*
 * Builds the confirmation page once, then rewrites its texts, visibility and colours whenever the
 * kiosk or the settings report a change. buildLook() makes the widgets; refresh() reads the call
 * number, tent, payment method and countdown from the kiosk provider and the colours from the
 * venue's identity, and keeps no copy of them. No timer runs here, so the seconds shown move only
 * when a refresh is triggered. The button at the bottom hands control back to the kiosk provider.
 */
#include "views/kiosk/kiosk_success_step.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/services/sound_service.h"
#include "models/restaurant_visual_identity.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_step_page.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;
using KioskStepPage::paintText;
using KioskStepPage::textLabel;

namespace {

// Stays the same whatever palette the venue uses, for the disc and the icon of the card note.
const QColor kGreen(0xFF15803D);

} // namespace

// The widgets must exist before the first refresh(), which writes to them, so buildLook() also
// comes ahead of the connections. The closing refresh() fills the page at once instead of waiting
// for a provider to change.
KioskSuccessStep::KioskSuccessStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskSuccessStep"));
    buildLook();
    connect(&_context.kiosk, &KioskProvider::changed, this, &KioskSuccessStep::refresh);
    connect(&_context.settings, &SettingsProvider::changed, this, &KioskSuccessStep::refresh);
    refresh();
}

KioskSuccessStep::~KioskSuccessStep() = default;

QString KioskSuccessStep::callNumberText(qint64 callNumber)
{
    // Three is a minimum width padded with zeros: 7 gives #007, 42 gives #042, and 1234 keeps all
    // its digits as #1234.
    return QStringLiteral("#%1").arg(callNumber, 3, 10, QLatin1Char('0'));
}

void KioskSuccessStep::buildLook()
{
    // With the viewport cleared, the page colour that refresh() gives this widget shows behind the
    // column.
    QWidget* columnWidget =
        KioskStepPage::scrolledColumn(this, 600, QMargins(24, 24, 24, 24), KioskStepPage::Clearing::Viewport).column;

    auto* column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Together with the stretch at the end, this keeps the content vertically centred when the
    // page is taller than it needs.
    column->addStretch(1);
    _disc = CartViews::iconLabel(QStringLiteral("check"), 54, Qt::white, columnWidget);
    _disc->setObjectName(QStringLiteral("kioskSuccessDisc"));
    _disc->setFixedSize(92, 92);
    // A radius of 46 is half the fixed side of 92, which makes the disc a circle; the two must
    // change together.
    _disc->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 46px;").arg(colourText(kGreen)));
    column->addWidget(_disc, 0, Qt::AlignHCenter);
    _title = textLabel(QStringLiteral("kioskSuccessTitle"), QStringLiteral("COMMANDE ENREGISTRÉE"), 30, true, columnWidget);
    column->addWidget(_title);
    _subtitle = textLabel(QStringLiteral("kioskSuccessSubtitle"), QStringLiteral("Votre commande a été transmise en cuisine"), 17,
                          false, columnWidget);
    column->addWidget(_subtitle);

    _card = new QFrame(columnWidget);
    _card->setObjectName(QStringLiteral("kioskSuccessCard"));
    auto* card = new QVBoxLayout(_card);
    card->setContentsMargins(24, 20, 24, 20);
    card->setSpacing(10);
    _numberCaption = textLabel(QStringLiteral("kioskSuccessNumberCaption"), QStringLiteral("VOTRE NUMÉRO D'APPEL"), 13, true, _card);
    card->addWidget(_numberCaption);
    // Starts empty, like the tent and the countdown: refresh() supplies the text.
    _number = textLabel(QStringLiteral("kioskSuccessCallNumber"), QString(), 62, true, _card);
    _number->setFont(CartViews::figuresFont(_number->font(), 62, true));
    card->addWidget(_number);
    _tent = textLabel(QStringLiteral("kioskSuccessTent"), QString(), 18, true, _card);
    _tent->setFont(CartViews::figuresFont(_tent->font(), 18, true));
    card->addWidget(_tent);

    // Both payment notes are built up front and refresh() shows exactly one of them, so a change
    // of method needs no rebuilding.
    _counterNote = new QFrame(_card);
    _counterNote->setObjectName(QStringLiteral("kioskSuccessCounterNote"));
    auto* counterRow = new QHBoxLayout(_counterNote);
    counterRow->setContentsMargins(14, 12, 14, 12);
    counterRow->setSpacing(10);
    // White is only a starting colour; refresh() repaints the icon in the palette's secondary
    // colour.
    _counterIcon = CartViews::iconLabel(QStringLiteral("print"), 24, Qt::white, _counterNote);
    counterRow->addWidget(_counterIcon);
    _counterText = textLabel(QStringLiteral("kioskSuccessCounterText"), QStringLiteral("Présentez votre ticket en caisse pour finaliser le règlement"),
                             15, true, _counterNote);
    // Replaces the centring from textLabel() so the sentence starts beside the icon, on the right
    // in a right-to-left layout.
    _counterText->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    counterRow->addWidget(_counterText, 1);
    card->addWidget(_counterNote);

    _cardNote = new QWidget(_card);
    _cardNote->setObjectName(QStringLiteral("kioskSuccessCardNote"));
    auto* cardRow = new QHBoxLayout(_cardNote);
    cardRow->setContentsMargins(0, 4, 0, 4);
    cardRow->setSpacing(8);
    cardRow->addStretch(1);
    // No pointer is kept because refresh() never touches this icon: its green is final.
    cardRow->addWidget(CartViews::iconLabel(QStringLiteral("verified"), 24, kGreen, _cardNote));
    _cardText = textLabel(QStringLiteral("kioskSuccessCardText"), QStringLiteral("Règlement validé par carte bancaire"), 16, true, _cardNote);
    // Between two stretches a wrapping label could settle for a narrower width and break; on one
    // line, icon and text stay centred as a pair.
    _cardText->setWordWrap(false);
    cardRow->addWidget(_cardText);
    cardRow->addStretch(1);
    card->addWidget(_cardNote);
    column->addWidget(_card);

    _countdown = textLabel(QStringLiteral("kioskSuccessCountdown"), QString(), 15, false, columnWidget);
    _countdown->setFont(CartViews::figuresFont(_countdown->font(), 15));
    column->addWidget(_countdown);

    _newOrder = new QPushButton(QStringLiteral("Nouvelle commande"), columnWidget);
    _newOrder->setObjectName(QStringLiteral("kioskSuccessNewOrder"));
    _newOrder->setMinimumHeight(54);
    _newOrder->setMinimumWidth(280);
    _newOrder->setIconSize(QSize(24, 24));
    QFont f = _newOrder->font();
    f.setPixelSize(18);
    f.setBold(true);
    _newOrder->setFont(f);
    connect(_newOrder, &QPushButton::clicked, this, [this] {
        _context.sounds.playClick();
        _context.kiosk.resetToAttract();
    });
    column->addWidget(_newOrder, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void KioskSuccessStep::refresh()
{
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    const KioskPalette palette = KioskPalette::of(identity);
    const KioskProvider& kiosk = _context.kiosk;
    // A child widget draws its palette's Window colour only with this flag on; without it the page
    // colour set below would not appear.
    setAutoFillBackground(true);
    QPalette pal = this->palette();
    pal.setColor(QPalette::Window, palette.page);
    setPalette(pal);

    paintText(_title, palette.textPrimary);
    paintText(_subtitle, palette.textSecondary);
    // The object name in the selector matters: QLabel derives from QFrame, so a bare QFrame rule
    // would also put the border and fill on the labels inside the card.
    _card->setStyleSheet(QStringLiteral("QFrame#kioskSuccessCard { background: %1; border: 1.5px solid %2; border-radius: %3px; }")
                             .arg(colourText(palette.surface), colourText(palette.primary))
                             .arg(identity.cardBorderRadius));
    paintText(_numberCaption, palette.textSecondary);
    _number->setText(callNumberText(kiosk.lastCallNumber()));
    paintText(_number, palette.primary);

    // A missing number and a blank one both hide the line; " 12 " is shown as "Chevalet N° 12".
    const std::optional<QString> tent = kiosk.tentNumber();
    const bool hasTent = tent && !tent->trimmed().isEmpty();
    _tent->setVisible(hasTent);
    _tent->setText(hasTent ? QStringLiteral("Chevalet N° ") + tent->trimmed() : QString());
    paintText(_tent, palette.isLight ? palette.textPrimary : palette.secondary);

    // Any method other than counter shows the card note.
    const bool counter = kiosk.paymentMethod() == KioskPaymentMethod::counter;
    _counterNote->setVisible(counter);
    _cardNote->setVisible(!counter);
    _counterNote->setStyleSheet(QStringLiteral("QFrame#kioskSuccessCounterNote { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                    .arg(colourText(withAlpha(palette.secondary, 0.14)), colourText(withAlpha(palette.secondary, 0.45))));
    _counterIcon->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(palette.secondary)));
    paintText(_counterText, palette.textPrimary);
    paintText(_cardText, palette.textPrimary);

    _countdown->setText(QStringLiteral("Retour automatique à l'accueil dans %1s").arg(kiosk.successCountdown()));
    paintText(_countdown, palette.textSecondary);

    // The button's icon is drawn in this ink separately, since the style sheet's colour applies to
    // the text and not to the icon.
    const QColor ink = KioskPalette::inkOn(palette.primary);
    _newOrder->setIcon(glyphIcon(QStringLiteral("add_circle_outline"), ink, 24));
    // The radius follows the venue's cards within 8 to 27: a card radius of 4 gives 8, and 40
    // gives 27, half the button's minimum height of 54, which rounds its ends fully.
    _newOrder->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; padding: 0 28px; }"
                                            "QPushButton:focus { border: 3px solid %4; }")
                                 .arg(colourText(palette.primary), colourText(ink))
                                 .arg(std::clamp(identity.cardBorderRadius, 8.0, 27.0))
                                 .arg(colourText(palette.textPrimary)));
}
