/*
 * Shows one picture, or a spinner, a placeholder or a fallback tile while there is none. The look
 * is not stored: look() works it out from ProductImageSource at each call, and refresh() brings
 * the spinner timer and the placeholder's visibility into line with it. refresh() therefore has to
 * follow whatever may change the look: new options, a new placeholder, or a web picture that
 * arrived or failed. The static painters depend only on their arguments, the theme and the
 * painter, so the grid delegates can use them without a widget.
 */
#include "views/widgets/product_image_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "config/app_theme.h"
#include "models/product.h"
#include "views/widgets/product_image_widget_source.h"

ProductImageWidget::ProductImageWidget(Options options, QWidget* parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("productImageWidget"));
    _spinner = new QTimer(this);
    _spinner->setInterval(40);
    connect(_spinner, &QTimer::timeout, this, [this] {
        // 24 degrees every 40 ms make a full turn in 15 steps, or 600 ms.
        _angle = (_angle + 24) % 360;
        update();
    });
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, [this](const QString& path) {
        // The signal reaches every picture widget and carries a trimmed path, so the widget's own
        // path is trimmed before comparing.
        if (_options.imagePath && _options.imagePath->trimmed() == path)
            refresh();
    });
    if (_options.width)
        setMinimumWidth(int(*_options.width));
    if (_options.height)
        setMinimumHeight(int(*_options.height));
    refresh();
}

void ProductImageWidget::setOptions(const Options& options)
{
    _options = options;
    refresh();
}

void ProductImageWidget::setPlaceholder(QWidget* placeholder)
{
    if (_placeholder)
        _placeholder->deleteLater();
    _placeholder = placeholder;
    // setParent() hides the widget it moves, so the placeholder stays hidden until refresh() below
    // shows it, and only if no picture is ready or loading.
    if (placeholder) {
        placeholder->setParent(this);
        placeholder->setGeometry(rect());
    }
    refresh();
}

ProductImageWidget::Look ProductImageWidget::look() const
{
    const QString path = _options.imagePath.value_or(QString()).trimmed();
    // More than a query: for a path not seen yet this decodes the file or starts the download. An
    // empty path gives the state none and so ends in the placeholder or the fallback.
    const ProductImageSource::State state = ProductImageSource::instance().state(path);
    if (state == ProductImageSource::State::ready)
        return Look::picture;
    if (state == ProductImageSource::State::loading)
        return Look::loading;
    return _placeholder ? Look::placeholder : Look::fallback;
}

void ProductImageWidget::refresh()
{
    const Look now = look();
    // The timer runs only while loading, so a settled widget is not repainted 25 times a second.
    if (now == Look::loading)
        _spinner->start();
    else
        _spinner->stop();
    if (_placeholder)
        _placeholder->setVisible(now == Look::placeholder);
    update();
}

QSize ProductImageWidget::sizeHint() const
{
    return QSize(int(_options.width.value_or(64)), int(_options.height.value_or(64)));
}

void ProductImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_placeholder)
        _placeholder->setGeometry(rect());
}

void ProductImageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A given width or height wins over the widget's real size. The picture then sits at the top
    // left and does not grow with the widget.
    const QRectF box(0, 0, _options.width.value_or(width()), _options.height.value_or(height()));
    switch (look()) {
    case Look::picture:
        paintCover(painter, box, ProductImageSource::instance().pixmap(_options.imagePath.value_or(QString())), _options.radius);
        break;
    case Look::loading:
        paintLoading(painter, box, _options.radius, _angle, this);
        break;
    case Look::fallback:
        paintFallback(painter, box, _options.radius, _options.fallbackLabel, _options.fallbackIcon, _options.height, this);
        break;
    // The placeholder is a child widget and paints itself.
    case Look::placeholder:
        break;
    }
}

QString ProductImageWidget::initialsOf(const QString& label)
{
    if (label.isEmpty())
        return QString();
    return (label.size() == 1 ? label.left(1) : label.left(2)).toUpper();
}

int ProductImageWidget::fallbackIconSize(std::optional<double> givenHeight)
{
    return givenHeight && *givenHeight < 40 ? 18 : 26;
}

void ProductImageWidget::paintCover(QPainter& painter, const QRectF& rect, const QPixmap& picture, double radius)
{
    // Also keeps the divisions below away from a zero width or height.
    if (picture.isNull())
        return;
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter.setClipPath(clip);
    // Cover: scale to fill the box keeping the proportions, crop what overflows.
    const QSizeF source = picture.deviceIndependentSize();
    // The larger ratio fills both sides: a 200 x 100 picture in a 50 x 50 box has ratios 0.25 and
    // 0.5, is drawn at 100 x 50, and loses 25 at each side.
    const double scale = std::max(rect.width() / source.width(), rect.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(rect.center().x() - drawn.width() / 2, rect.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle counts the pixmap's own pixels, hence size() here and not the
    // device-independent size used for the proportions.
    painter.drawPixmap(target, picture, QRectF(QPointF(0, 0), picture.size()));
    painter.restore();
}

void ProductImageWidget::paintFallback(QPainter& painter, const QRectF& rect, double radius, const QString& label,
                                       const IconGlyph& icon, std::optional<double> givenHeight, const QWidget* context)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::panelRecessedOf(context));
    painter.drawRoundedRect(rect, radius, radius);
    const QString initials = initialsOf(label);
    QColor muted = AppTheme::textMutedOf(context);
    if (!initials.isEmpty()) {
        QFont font = context ? context->font() : painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(muted);
        painter.drawText(rect, Qt::AlignCenter, initials);
    } else {
        QFont font(MaterialIcons::fontFamily());
        // The icon size follows the height that was asked for, not the height of the rectangle.
        font.setPixelSize(fallbackIconSize(givenHeight));
        painter.setFont(font);
        muted.setAlphaF(0.65f);
        painter.setPen(muted);
        painter.drawText(rect, Qt::AlignCenter, icon.text());
    }
    painter.restore();
}

void ProductImageWidget::paintLoading(QPainter& painter, const QRectF& rect, double radius, int angle, const QWidget* context)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::panelRecessedOf(context));
    painter.drawRoundedRect(rect, radius, radius);
    QPen ring(AppTheme::accentBlueOf(context), 2);
    ring.setCapStyle(Qt::RoundCap);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    const QRectF circle(rect.center().x() - 10, rect.center().y() - 10, 20, 20);
    // drawArc() counts in sixteenths of a degree, anticlockwise, so the negative start turns the
    // ring clockwise as the angle grows. The 270 degree span leaves a quarter open, which makes
    // the turning visible.
    painter.drawArc(circle, -angle * 16, 270 * 16);
    painter.restore();
}
