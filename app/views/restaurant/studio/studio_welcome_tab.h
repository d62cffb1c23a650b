#pragma once

#include <optional>

#include <QWidget>

#include "models/kiosk_promo_banner.h"
#include "views/widgets/deferred_redraw.h"

class QVBoxLayout;
class VisualIdentityStudioState;

// The studio's "Écran d'Accueil Borne" tab: the kiosk's welcome screen and its promotional
// slides. It edits the studio's state only.
class StudioWelcomeTab : public QWidget {
    Q_OBJECT

public:
    explicit StudioWelcomeTab(VisualIdentityStudioState& state, QWidget* parent = nullptr);

    // Opens the banner editor on `banner` (none: a new slide) and, when it returns a slide
    // while the studio is open, puts it at `index` (appended when absent or outside the list).
    void openBannerEditor(const std::optional<KioskPromoBanner>& banner, std::optional<int> index = std::nullopt);

    bool isRedrawPending() const { return _redraw.isPending(); }

private:
    void _rebuild();
    QWidget* _switchesCard(QWidget* parent);
    QWidget* _infoStrip(QWidget* parent);
    QWidget* _slidesHeader(int count, QWidget* parent);
    void _setSlides(std::vector<KioskPromoBanner> slides);
    void _moveSlide(int from, int to);

    VisualIdentityStudioState& _state;
    QVBoxLayout* _column = nullptr;
    QWidget* _content = nullptr;
    DeferredRedraw _redraw;
};
