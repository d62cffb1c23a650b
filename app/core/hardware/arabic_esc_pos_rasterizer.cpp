#include "core/hardware/arabic_esc_pos_rasterizer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

bool ArabicEscPosRasterizer::containsArabic(const QString& text)
{
    for (const char32_t code : text.toUcs4()) {
        if ((code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) || (code >= 0x08A0 && code <= 0x08FF)
            || (code >= 0xFB50 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF))
            return true;
    }
    return false;
}

QByteArray ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(const QString& text, int widthDots, bool rightAlign,
                                                                  bool bold, bool centerAlign, bool doubleHeight)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const int width = std::clamp(widthDots, 128, 640) / 8 * 8;
    QFont font(QStringLiteral("Noto Naskh Arabic"));
    font.setPixelSize(doubleHeight ? 44 : 24);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 4;

    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setLayoutDirection(Qt::RightToLeft);
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        flags |= centerAlign ? Qt::AlignHCenter : rightAlign ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(QRect(4, 0, width - 8, height), flags, trimmed);
    }
    return rasterBytes(image);
}

QByteArray ArabicEscPosRasterizer::rasterBytes(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int widthBytes = (image.width() + 7) / 8;
    const int height = image.height();
    QByteArray result;
    result.reserve(8 + widthBytes * height);
    for (int value : std::initializer_list<int>{0x1D, 'v', '0', 0, widthBytes & 0xFF, (widthBytes >> 8) & 0xFF, height & 0xFF, (height >> 8) & 0xFF})
        result.append(char(value));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int byte = 0; byte < widthBytes; ++byte) {
            unsigned char packed = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x >= image.width())
                    continue;
                const QRgb pixel = row[x];
                const double alpha = qAlpha(pixel) / 255.0;
                const double luminance = 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
                const double composited = luminance * alpha + 255.0 * (1.0 - alpha);
                if (composited < 140.0)
                    packed |= (0x80 >> bit);
            }
            result.append(char(packed));
        }
    }
    return result;
}
