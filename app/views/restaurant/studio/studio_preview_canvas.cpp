#include "views/restaurant/studio/studio_preview_canvas.h"

#include <QPainter>

#include "config/app_theme.h"
#include "views/widgets/product_image_widget_source.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/restaurant/studio/studio_preview_scene.h"
#include "views/restaurant/studio/studio_state.h"

StudioPreviewCanvas::StudioPreviewCanvas(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("studioPreviewCanvas"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(120, 120);
    _frames.setInterval(50);
    connect(&_frames, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // Pictures arrive after the drawing that asked for them.
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, qOverload<>(&QWidget::update));
}

StudioPreviewCanvas::~StudioPreviewCanvas() = default;

void StudioPreviewCanvas::setPreviewProducts(const QList<Product>& products)
{
    _products = products;
    // The panel calls this at every change of the studio state: a slideshow no longer drawn
    // stops now, not at a paint that a hidden or covered canvas may never get.
    _syncPlayer();
    update();
}

StudioPreviewCanvas::Device StudioPreviewCanvas::device() const
{
    const int index = int(_state.previewMode());
    if (index > 1)
        return Device::monitor;
    return index == 1 ? Device::catalogKiosk : Device::attractKiosk;
}

QSizeF StudioPreviewCanvas::logicalSize() const
{
    switch (device()) {
    case Device::monitor: return StudioPreviewTv::size();
    case Device::catalogKiosk: return StudioPreviewCatalog::size(_state.landscapePreview());
    case Device::attractKiosk: break;
    }
    return StudioPreviewAttract::size(_state.landscapePreview());
}

double StudioPreviewCanvas::scale() const
{
    // Room for the kiosk frame's shadow below.
    const QSizeF needed = logicalSize() + QSizeF(24, 36);
    return std::min({1.0, width() / needed.width(), height() / needed.height()});
}

void StudioPreviewCanvas::_syncPlayer()
{
    const bool plays = isVisible() && device() == Device::attractKiosk && StudioPreviewAttract::showsSlides(_state);
    if (plays) {
        _frames.start();
    } else {
        _frames.stop();
        _player.reset();
    }
}

void StudioPreviewCanvas::hideEvent(QHideEvent* event)
{
    _frames.stop();
    _player.reset();
    QWidget::hideEvent(event);
}

void StudioPreviewCanvas::paintEvent(QPaintEvent*)
{
    _syncPlayer();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF size = logicalSize();
    const double factor = scale();
    p.translate((width() - size.width() * factor) / 2, (height() - (size.height() + 12) * factor) / 2);
    p.scale(factor, factor);
    // A drawing of the hidden canvas (a grab) makes no player: nothing would stop it.
    const StudioPreviewScene scene{_state, _state.landscapePreview(), _products, AppTheme::textMutedOf(this),
                                   isVisible() ? &_player : nullptr};
    switch (device()) {
    case Device::monitor: StudioPreviewTv::paint(p, scene); break;
    case Device::catalogKiosk: StudioPreviewCatalog::paint(p, scene); break;
    case Device::attractKiosk: StudioPreviewAttract::paint(p, scene); break;
    }
}
