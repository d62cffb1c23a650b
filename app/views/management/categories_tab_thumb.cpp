#include "views/management/categories_tab_thumb.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "utils/material_icons.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"

namespace CategoryThumb {

QString iconName()
{
    return QStringLiteral("folder");
}

ProductImageWidget* build(const std::optional<QString>& path, const QColor& colour, int size, QWidget* parent)
{
    ProductImageWidget::Options o;
    o.imagePath = path;
    o.width = size;
    o.height = size;
    o.radius = 6;
    o.fallbackIcon = MaterialIcons::named(QStringLiteral("inventory_2"));
    auto* widget = new ProductImageWidget(o, parent);
    widget->setFixedSize(size, size);
    // The icon is 52 percent of the box, cut to whole pixels, and at least 8: a size of 56 gives
    // 29, a size of 12 gives 6 and so 8.
    auto* placeholder = CartViews::iconLabel(iconName(), std::max(8, int(size * 0.52)), colour, nullptr);
    placeholder->setAlignment(Qt::AlignCenter);
    widget->setPlaceholder(placeholder);
    return widget;
}

void paint(QPainter& painter, const QRectF& rect, const QString& path, const QColor& colour)
{
    ProductImageSource& source = ProductImageSource::instance();
    // Only a picture in the ready state is drawn; in any other state the icon below takes its
    // place, sized from the height of rect.
    if (source.state(path) == ProductImageSource::State::ready) {
        ProductImageWidget::paintCover(painter, rect, source.pixmap(path), 6);
        return;
    }
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(std::max(8, int(rect.height() * 0.52)));
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, MaterialIcons::named(iconName()).text());
    painter.restore();
}

} // namespace CategoryThumb
