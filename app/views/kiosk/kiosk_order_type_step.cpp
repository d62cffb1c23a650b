/*
 * Builds the service-mode page once, then recreates its two cards whenever the settings signal a
 * change, so that colours and wording follow the current visual identity. A tap on a card hands
 * the chosen order type to the kiosk provider; this view does not switch steps itself. Each
 * rebuild and each resize ends by choosing a row or a stack from the widget's width.
 */
#include "views/kiosk/kiosk_order_type_step.h"

#include <QBoxLayout>
#include <QLabel>

#include "models/restaurant_visual_identity.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_choice_card.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_step_page.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

namespace {

constexpr int kSideBySideWidth = 560;

} // namespace

KioskOrderTypeStep::KioskOrderTypeStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskOrderTypeStep"));
    _column = KioskStepPage::scrolledColumn(this, 860, QMargins(24, 24, 24, 24), KioskStepPage::Clearing::Contents).column;

    auto* column = new QVBoxLayout(_column);
    column->setSpacing(14);
    column->addStretch();
    _title = KioskStepPage::centredLabel(QStringLiteral("kioskOrderTypeTitle"), QStringLiteral("CHOISISSEZ VOTRE MODE DE SERVICE"), _column);
    column->addWidget(_title);
    _hint = KioskStepPage::centredLabel(QStringLiteral("kioskOrderTypeHint"), QStringLiteral("Touchez l'option souhaitée pour accéder au menu"),
                                        _column);
    column->addWidget(_hint);
    column->addSpacing(18);
    _cards = new QBoxLayout(QBoxLayout::LeftToRight);
    _cards->setSpacing(20);
    column->addLayout(_cards);
    column->addStretch();

    // rebuild writes to the title, the hint and the card layout, so neither this connection nor
    // the first call may come before they exist. The connection ends with this widget.
    connect(&_context.settings, &SettingsProvider::changed, this, &KioskOrderTypeStep::rebuild);
    rebuild();
}

KioskOrderTypeStep::~KioskOrderTypeStep() = default;

void KioskOrderTypeStep::rebuild()
{
    // takeAt gives up the layout item but does not delete its widget, so both are deleted here. It
    // returns null once the layout is empty, which ends the loop and makes the first call a no-op.
    while (QLayoutItem* item = _cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    const KioskPalette palette = KioskPalette::of(identity);
    _title->setStyleSheet(QStringLiteral("color: %1; font-size: 30px; font-weight: 900;").arg(colourText(palette.textPrimary)));
    _hint->setStyleSheet(QStringLiteral("color: %1; font-size: 17px;").arg(colourText(palette.textSecondary)));

    auto* dineIn = new KioskBigChoiceCard(palette.primary, QStringLiteral("restaurant"), identity.dineInTitle,
                                          identity.dineInSubtitle, identity, _column);
    dineIn->setObjectName(QStringLiteral("kioskChoiceDineIn"));
    connect(dineIn, &KioskBigChoiceCard::clicked, this, [this] { _context.kiosk.selectOrderType(KioskOrderType::dineIn); });
    auto* takeaway = new KioskBigChoiceCard(palette.secondary, QStringLiteral("shopping_bag"), identity.takeawayTitle,
                                            identity.takeawaySubtitle, identity, _column);
    takeaway->setObjectName(QStringLiteral("kioskChoiceTakeaway"));
    connect(takeaway, &KioskBigChoiceCard::clicked, this, [this] { _context.kiosk.selectOrderType(KioskOrderType::takeaway); });
    // Equal stretch gives both cards the same share, in a row as in a stack.
    _cards->addWidget(dineIn, 1);
    _cards->addWidget(takeaway, 1);
    placeCards();
}

void KioskOrderTypeStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

void KioskOrderTypeStep::placeCards()
{
    // The width the cards share: the column's, within its margins and its 860 cap.
    const int available = std::min(860, width() - 48) - 22;
    // At a width of 630, min(860, 582) - 22 is 560 and the cards sit side by side; at 629 it is
    // 559 and they stack.
    _sideBySide = available >= kSideBySideWidth;
    _cards->setDirection(_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
