#pragma once

#include <memory>

#include <QList>
#include <QTimer>
#include <QWidget>

#include "models/product.h"

class KioskDiaporamaPlayer;
class VisualIdentityStudioState;

// The device mock-up of the live preview, drawn in its own logical size and scaled down (never
// up) to fit, so that its texts cut the same at every size. Taps do nothing.
class StudioPreviewCanvas : public QWidget {
    Q_OBJECT

public:
    enum class Device { attractKiosk, catalogKiosk, monitor };

    StudioPreviewCanvas(VisualIdentityStudioState& state, QWidget* parent = nullptr);
    ~StudioPreviewCanvas() override;

    void setPreviewProducts(const QList<Product>& products);
    const QList<Product>& previewProducts() const { return _products; }
    Device device() const;
    // The mock-up's own size, before scaling.
    QSizeF logicalSize() const;
    double scale() const;
    // The welcome screen's slideshow (none until the welcome screen has drawn slides).
    KioskDiaporamaPlayer* player() const { return _player.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _syncPlayer();

    VisualIdentityStudioState& _state;
    QList<Product> _products;
    std::unique_ptr<KioskDiaporamaPlayer> _player;
    QTimer _frames; // redraws while the slideshow plays
};
