/*
 * Chooses between a picture widget and a drawn placeholder once, at construction, from the options
 * given. The placeholder is built either way: it is the sole child without a path, and is
 * otherwise handed to the picture widget.
 */
#include "views/kiosk/widgets/culinary_dish_artwork.h"

#include <QRegularExpression>
#include <QVBoxLayout>

#include "utils/category_artwork.h"
#include "views/kiosk/widgets/culinary_dish_placeholder.h"
#include "views/widgets/product_image_widget.h"

CulinaryDishArtwork::CulinaryDishArtwork(Options options, QWidget* parent)
    : QWidget(parent)
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("culinaryDishArtwork"));
    // Read from _options because the parameter has been moved from. Without a category, the title
    // picks the icon and accent.
    const QString categoryKey = _options.category.value_or(_options.title);
    auto* placeholder = new CulinaryDishPlaceholder(_options.title, categoryKey, _options.accentColor, _options.borderRadius,
                                                    _options.compact);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString path = _options.imagePath.value_or(QString()).trimmed();
    if (path.isEmpty()) {
        layout->addWidget(placeholder);
        // Leaves _image null, which is how usesPicture() tells the two cases apart.
        return;
    }
    ProductImageWidget::Options image;
    image.imagePath = path;
    image.radius = _options.borderRadius;
    image.fallbackLabel = _options.title;
    image.fallbackIcon = HospitalityCulinaryArt::iconForCategory(categoryKey);
    _image = new ProductImageWidget(image);
    _image->setPlaceholder(placeholder);
    layout->addWidget(_image);
}

QSize CulinaryDishArtwork::sizeHint() const
{
    const int side = _options.compact ? 48 : 96;
    return { side, side };
}

QString CulinaryDishArtwork::extractMonogram(const QString& title)
{
    QString kept;
    kept.reserve(title.size());
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xFF);
        const bool digit = u >= '0' && u <= '9';
        // Other characters become spaces and so separate words: "Tarte-citron" is read as two
        // words and gives TC.
        kept.append(letter || digit || c.isSpace() ? c : QChar(u' '));
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = kept.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("MENU");
    if (words.size() == 1) {
        // Capitals come before the cut because they can lengthen a word, as when ß becomes SS.
        // "Pizza" gives PIZ and "Thé" gives THÉ.
        const QString upper = words.first().toUpper();
        return upper.size() <= 3 ? upper : upper.left(3);
    }
    return (QString(words.at(0).at(0)) + QString(words.at(1).at(0))).toUpper();
}
