/*
 * Shows one image from ProductImageSource, still or animated, with an optional fallback widget in
 * its place while there is nothing to draw. _reload runs at construction and on each change
 * reported for this path; it updates the picture and the failure flag, from which showsFallback
 * decides what is visible. load is static, so the slideshow can fetch pictures without creating a
 * surface.
 */
#include "views/kiosk/widgets/kiosk_media_surface.h"

#include <QImageReader>
#include <QMovie>
#include <QPainter>

#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/widgets/product_image_widget_source.h"

KioskMediaSurface::KioskMediaSurface(const QString& path, KioskMediaFit fit, Qt::Alignment alignment, QWidget* fallback,
                                     QWidget* parent)
    : QWidget(parent)
    , _path(path.trimmed())
    , _fit(fit)
    , _alignment(alignment)
    , _fallback(fallback)
{
    setObjectName(QStringLiteral("kioskMediaSurface"));
    // The surface takes the fallback as its child, so Qt deletes both together.
    if (_fallback) {
        _fallback->setParent(this);
        _fallback->hide();
    }
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, [this](const QString& changed) {
        if (changed.trimmed() == _path)
            _reload();
    });
    _reload();
}

KioskMediaSurface::~KioskMediaSurface() = default;

// picture may be null when only the status matters, and it is written only when the result is
// Status::picture.
KioskMediaSurface::Status KioskMediaSurface::load(const QString& path, QPixmap* picture)
{
    ProductImageSource& source = ProductImageSource::instance();
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return Status::failed;
    // A local path that resolves to no file fails here, before the source is asked for its state.
    if (ProductImageSource::kindOf(trimmed) == ProductImageSource::Kind::local && !source.resolveLocalFile(trimmed))
        return Status::failed;
    switch (source.state(trimmed)) {
    case ProductImageSource::State::ready:
        if (picture)
            *picture = source.pixmap(trimmed);
        return Status::picture;
    case ProductImageSource::State::loading:
        return Status::loading;
    default:
        return Status::failed;
    }
}

KioskMediaFit KioskMediaSurface::fitOf(const QString& mediaFit)
{
    if (mediaFit == u"contain")
        return KioskMediaFit::contain;
    if (mediaFit == u"fill")
        return KioskMediaFit::fill;
    if (mediaFit == u"fitWidth")
        return KioskMediaFit::fitWidth;
    if (mediaFit == u"fitHeight")
        return KioskMediaFit::fitHeight;
    // An unknown word falls back to cover.
    return KioskMediaFit::cover;
}

Qt::Alignment KioskMediaSurface::alignmentOf(const QString& mediaAlignment)
{
    if (mediaAlignment == u"top")
        return Qt::AlignTop | Qt::AlignHCenter;
    if (mediaAlignment == u"bottom")
        return Qt::AlignBottom | Qt::AlignHCenter;
    return Qt::AlignCenter;
}

void KioskMediaSurface::_reload()
{
    QPixmap next;
    const Status status = load(_path, &next);
    if (status == Status::picture) {
        _picture = next;
        _failed = false;
        // A local animated picture plays through a movie; the first frame stands meanwhile.
        const auto local = ProductImageSource::instance().resolveLocalFile(_path);
        // The movie is created once and kept, so later reloads do not restart the animation. A
        // count of 0 means that the format does not tell its number of frames, so only exactly one
        // frame rules a movie out.
        if (local && !_movie) {
            QImageReader reader(*local);
            if (reader.supportsAnimation() && reader.imageCount() != 1) {
                _movie = new QMovie(*local, QByteArray(), this);
                connect(_movie, &QMovie::frameChanged, this, [this] { update(); });
                _movie->start();
            }
        }
    } else if (status == Status::failed) {
        // The movie is not discarded on failure; _failed alone makes the fallback take over.
        _picture = QPixmap();
        _failed = true;
    }
    // While loading, the previous picture stays.
    if (_fallback) {
        _fallback->setGeometry(rect());
        _fallback->setVisible(showsFallback());
    }
    update();
}

bool KioskMediaSurface::showsFallback() const
{
    // While a reload is pending, a picture shown before still counts, so the fallback appears only
    // if there was none or the load failed.
    return _failed || (_picture.isNull() && !_movie);
}

void KioskMediaSurface::setExtent(std::optional<int> width, std::optional<int> height)
{
    if (width)
        setFixedWidth(*width);
    if (height)
        setFixedHeight(*height);
}

QSize KioskMediaSurface::sizeHint() const
{
    if (_fallback && showsFallback())
        return _fallback->sizeHint();
    // The size in device-independent pixels keeps a high-density picture from asking for too much
    // room: 400 pixels at a ratio of 2 count as 200.
    return _picture.isNull() ? QSize(120, 80) : _picture.deviceIndependentSize().toSize();
}

void KioskMediaSurface::resizeEvent(QResizeEvent*)
{
    if (_fallback)
        _fallback->setGeometry(rect());
}

void KioskMediaSurface::paintEvent(QPaintEvent*)
{
    if (showsFallback())
        return;
    QPainter p(this);
    // The movie may have no frame ready yet, in which case the still picture is drawn instead.
    const QPixmap frame = _movie && _movie->isValid() ? _movie->currentPixmap() : _picture;
    KioskBrandPaint::picture(p, rect(), frame.isNull() ? _picture : frame, _fit, _alignment);
}
