#pragma once

#include <memory>

#include <QColor>
#include <QList>
#include <QSizeF>

#include "models/product.h"

class KioskDiaporamaPlayer;
class QPainter;
class VisualIdentityStudioState;

// What one drawing of a mock-up reads: the studio state, the orientation chosen, the preview
// products and the muted colour of the studio's theme.
struct StudioPreviewScene {
    const VisualIdentityStudioState& state;
    bool landscape = false;
    QList<Product> products;
    QColor muted;
    // The welcome screen's slideshow, kept alive between drawings so that it plays (made on
    // first use); none leaves the slides out.
    std::unique_ptr<KioskDiaporamaPlayer>* player = nullptr;
};

// The three mock-ups, each drawn from (0, 0) in its own logical size.
namespace StudioPreviewAttract {
QSizeF size(bool landscape);
void paint(QPainter& p, const StudioPreviewScene& scene);
// Whether the welcome screen plays slides with this draft.
bool showsSlides(const VisualIdentityStudioState& state);
} // namespace StudioPreviewAttract

namespace StudioPreviewCatalog {
QSizeF size(bool landscape);
void paint(QPainter& p, const StudioPreviewScene& scene);
} // namespace StudioPreviewCatalog

namespace StudioPreviewTv {
QSizeF size();
void paint(QPainter& p, const StudioPreviewScene& scene);
} // namespace StudioPreviewTv
