#include "views/kiosk/widgets/kiosk_media_surface.h"

KioskMediaSurface::KioskMediaSurface(const QString& path, KioskMediaFit, Qt::Alignment, QWidget* fallback, QWidget* parent)
    : QWidget(parent)
    , _path(path)
{
    if (fallback)
        fallback->setParent(this);
}

KioskMediaSurface::~KioskMediaSurface() = default;
