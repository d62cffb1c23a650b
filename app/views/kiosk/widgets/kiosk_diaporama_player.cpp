#include "views/kiosk/widgets/kiosk_diaporama_player.h"

KioskDiaporamaPlayer::KioskDiaporamaPlayer(std::vector<KioskPromoBanner> banners, const RestaurantVisualIdentity& identity,
                                           const KioskDiaporamaOptions& options, QWidget* parent)
    : QWidget(parent)
    , _banners(std::move(banners))
    , _identity(identity)
    , _options(options)
{
}

KioskDiaporamaPlayer::~KioskDiaporamaPlayer() = default;
