#include "views/kiosk/kiosk_choice_card.h"

#include "models/restaurant_visual_identity.h"

KioskBigChoiceCard::KioskBigChoiceCard(const QColor&, const QString&, const QString&, const QString&,
                                       const RestaurantVisualIdentity&, QWidget* parent)
    : QWidget(parent)
{
}

KioskBigChoiceCard::~KioskBigChoiceCard() = default;
