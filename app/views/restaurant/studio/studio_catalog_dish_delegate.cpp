/*
 * Paints a dish as a card with its picture, texts, badge chip and a strip of badge pills, and
 * turns clicks on the picture or a pill into signals. None of these are real widgets: geometry()
 * computes their rectangles, and both paint and editorEvent call it with the same card and badge
 * key, so the clickable areas match the drawn ones. The delegate does not change the model; it
 * emits the product id and the chosen key. Row heights come from _rowWidth, which must equal the
 * real row width or the pills wrap differently than the height allows for.
 */
#include "views/restaurant/studio/studio_catalog_dish_delegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "models/product_visual_badge.h"
#include "utils/kavri_color_utils.h"
#include "views/kiosk/widgets/culinary_dish_artwork.h"
#include "views/restaurant/studio/studio_catalog_dish_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kPad = 12;
constexpr int kThumbW = 64;
constexpr int kThumbH = 48;
constexpr int kGap = 8;

// Fill of the "Aucun" pill when it is selected, as that pill has no badge to take a colour from.
QColor noneColour(const QWidget* context)
{
    return AppTheme::isDarkContext(context) ? QColor(0xFF334155) : QColor(0xFF0F172A);
}

QString pillIcon(const QString& key)
{
    const std::optional<ProductVisualBadge> badge = ProductVisualBadge::fromKey(key);
    return badge ? badge->icon.text() : QString();
}

} // namespace

StudioCatalogDishDelegate::StudioCatalogDishDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// The list is built once, on first use. The empty key comes first and stands for no badge;
// positions in this list match those in Geometry::pills, which both painting and clicking depend
// on.
const QStringList& StudioCatalogDishDelegate::pillKeys()
{
    static const QStringList keys = [] {
        QStringList all{QString()};
        for (const ProductVisualBadge& badge : ProductVisualBadge::all())
            all.append(badge.key);
        return all;
    }();
    return keys;
}

// A key without a badge is shown as it is.
QString StudioCatalogDishDelegate::pillLabel(const QString& key)
{
    if (key.isEmpty())
        return QStringLiteral("Aucun");
    const std::optional<ProductVisualBadge> badge = ProductVisualBadge::fromKey(key);
    return badge ? badge->label : key;
}

// geometry() measures the pills in this bold font whatever the selection, so selecting one does
// not move the others.
QFont StudioCatalogDishDelegate::pillFont() const
{
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

StudioCatalogDishDelegate::Geometry StudioCatalogDishDelegate::geometry(const QRect& rect, const QString& badgeKey) const
{
    Geometry g;
    const QRect inner = rect.adjusted(kPad, kPad, -kPad, -kPad);
    g.thumbnail = QRect(inner.left(), inner.top(), kThumbW, kThumbH);
    // QRect::right() is the last pixel inside, hence the + 1. In a row starting at 0 the picture
    // covers 12 to 75 and the text starts at 88.
    const int textLeft = g.thumbnail.right() + 1 + kPad;
    int textRight = inner.right();
    if (const std::optional<ProductVisualBadge> badge = ProductVisualBadge::fromKey(badgeKey)) {
        // The 44 covers the 28 before the text, where the icon goes, the 8 after it and 8 to
        // spare.
        const int width = QFontMetrics(pillFont()).horizontalAdvance(badge->label) + 44;
        g.badgeChip = QRect(inner.right() - width + 1, inner.top() + 2, width, 28);
        textRight = g.badgeChip.left() - kGap;
    }
    // The minimum of 20 keeps the width positive when a long badge or a narrow row leaves no room.
    g.label = QRect(textLeft, inner.top() + 2, std::max(20, textRight - textLeft), 22);
    g.subtitle = QRect(textLeft, inner.top() + 26, std::max(20, inner.right() - textLeft), 20);
    const QFontMetrics fm(pillFont());
    int x = inner.left();
    int y = g.thumbnail.bottom() + 1 + 10;
    for (const QString& key : pillKeys()) {
        // The pill without an icon has 14 on each side of its text; the others have 34 before it,
        // for the icon, and 16 after.
        const int width = fm.horizontalAdvance(pillLabel(key)) + (key.isEmpty() ? 28 : 50);
        // The first test keeps a pill wider than the row on its line instead of leaving an empty
        // line above it. In a row 400 wide the limit is 388: a pill of 88 at x = 300 still fits,
        // one of 89 moves to x = 12 on the next line.
        if (x > inner.left() && x + width > inner.right() + 1) {
            x = inner.left();
            y += kPillHeight + kGap;
        }
        g.pills.append(QRect(x, y, width, kPillHeight));
        x += width + kGap;
    }
    // Depends on the width and the pills but not on the height of rect, so rowHeight() can pass a
    // height of 0. The gap below the card is not included.
    g.height = y + kPillHeight + kPad - rect.top();
    return g;
}

QSize StudioCatalogDishDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    return QSize(_rowWidth, rowHeight());
}

// The badge key can be left empty because a chip narrows the label without adding height, so all
// rows are equally tall. The added kGap is the space between cards, which paint and editorEvent
// take off again.
int StudioCatalogDishDelegate::rowHeight() const
{
    return geometry(QRect(0, 0, _rowWidth, 0), QString()).height + kGap;
}

QPixmap StudioCatalogDishDelegate::thumbnail(const QModelIndex& index, const QWidget* context) const
{
    const QString path = index.data(StudioCatalogDishModel::imagePathRole).toString();
    // The key holds the image path and the theme besides the product, so a new picture or a switch
    // between dark and light gets its own entry.
    const QString key = index.data(StudioCatalogDishModel::productIdRole).toString() + QLatin1Char('|') + path
        + (AppTheme::isDarkContext(context) ? QStringLiteral("|d") : QStringLiteral("|l"));
    auto found = _thumbnails.constFind(key);
    if (found != _thumbnails.constEnd())
        return *found;
    CulinaryDishArtwork::Options options;
    if (!path.isEmpty())
        options.imagePath = path;
    options.title = index.data(Qt::DisplayRole).toString();
    options.category = index.data(StudioCatalogDishModel::categoryRole).toString();
    options.borderRadius = 10;
    options.compact = true;
    CulinaryDishArtwork artwork(options);
    // The artwork is a temporary widget that never appears on screen; grab() renders it into the
    // pixmap that is cached, so the costly drawing is not repeated at each paint.
    artwork.setAttribute(Qt::WA_DontShowOnScreen);
    artwork.resize(kThumbW, kThumbH);
    const QPixmap picture = artwork.grab();
    _thumbnails.insert(key, picture);
    return picture;
}

void StudioCatalogDishDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view itself is drawn transparent over its section, whose palette tells the theme.
    const QWidget* view = option.widget && option.widget->parentWidget() ? option.widget->parentWidget() : option.widget;
    const QString badgeKey = index.data(StudioCatalogDishModel::badgeKeyRole).toString();
    const std::optional<ProductVisualBadge> badge = ProductVisualBadge::fromKey(badgeKey);
    QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    const Geometry g = geometry(card, badgeKey);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor border = badge ? CartViews::withAlpha(QColor::fromRgba(badge->color), 0.45) : AppTheme::borderOf(view);
    if (option.state & QStyle::State_HasFocus)
        border = AppTheme::accentBlueOf(view);
    painter->setPen(QPen(border, (option.state & QStyle::State_HasFocus) ? 2 : 1));
    painter->setBrush(AppTheme::surfaceOf(view));
    // The inset of half a pixel centres an outline of width 1 on whole pixels, which keeps it
    // sharp.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    painter->drawPixmap(g.thumbnail, thumbnail(index, view));
    // The circle of 18 ends on the picture's last pixel: with the right edge at 75 it starts at 58
    // and covers up to 75.
    const QRect mark(g.thumbnail.right() - 17, g.thumbnail.bottom() - 17, 18, 18);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 150));
    painter->drawEllipse(mark);
    painter->setPen(Qt::white);
    painter->setFont(CartViews::iconFont(12));
    painter->drawText(mark, Qt::AlignCenter, CartViews::iconText(QStringLiteral("photo_camera")));

    QFont labelFont = option.font;
    labelFont.setPixelSize(15);
    labelFont.setBold(true);
    painter->setFont(labelFont);
    painter->setPen(AppTheme::textOf(view));
    painter->drawText(g.label, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(labelFont).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, g.label.width()));
    QFont subFont = option.font;
    subFont.setPixelSize(13);
    painter->setFont(subFont);
    painter->setPen(AppTheme::textMutedOf(view));
    painter->drawText(g.subtitle, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(subFont).elidedText(index.data(StudioCatalogDishModel::subtitleRole).toString(), Qt::ElideRight,
                                                       g.subtitle.width()));

    const QFont pills = pillFont();
    if (badge) {
        const QColor fill = QColor::fromRgba(badge->color);
        const QColor ink = QColor::fromRgba(KavriColorUtils::contrastInkOn(badge->color));
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(g.badgeChip, 8, 8);
        painter->setPen(ink);
        painter->setFont(CartViews::iconFont(16));
        painter->drawText(g.badgeChip.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, badge->icon.text());
        painter->setFont(pills);
        painter->drawText(g.badgeChip.adjusted(28, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, badge->label);
    }

    const QStringList& keys = pillKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const QString& key = keys.at(i);
        const QRect r = g.pills.at(i);
        // A key of spaces alone counts as no badge, while the other pills need an exact match. A
        // key that equals none of them selects no pill.
        const bool selected = key.isEmpty() ? badgeKey.trimmed().isEmpty() : badgeKey == key;
        const std::optional<ProductVisualBadge> pill = ProductVisualBadge::fromKey(key);
        const QColor active = pill ? QColor::fromRgba(pill->color) : noneColour(view);
        const QColor activeInk = pill ? QColor::fromRgba(KavriColorUtils::contrastInkOn(pill->color)) : QColor(Qt::white);
        painter->setPen(QPen(selected ? active : AppTheme::borderOf(view), selected ? 1.5 : 1));
        painter->setBrush(selected ? active : AppTheme::tableHeaderOf(view));
        painter->drawRoundedRect(QRectF(r).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
        int textLeft = r.left() + 14;
        if (pill) {
            // An unselected pill shows its badge colour in the icon alone; once selected, the
            // colour fills the pill and the icon takes the contrasting ink.
            painter->setPen(selected ? activeInk : active);
            painter->setFont(CartViews::iconFont(16));
            painter->drawText(QRect(r.left() + 10, r.top(), 20, r.height()), Qt::AlignCenter, pillIcon(key));
            textLeft = r.left() + 34;
        }
        QFont f = pills;
        f.setWeight(selected ? QFont::Bold : QFont::DemiBold);
        painter->setFont(f);
        painter->setPen(selected ? activeInk : AppTheme::textOf(view));
        painter->drawText(QRect(textLeft, r.top(), r.right() - textLeft, r.height()), Qt::AlignLeft | Qt::AlignVCenter, pillLabel(key));
    }
    painter->restore();
}

// Acts on the release of the left button and leaves other kinds of event to the base class. A
// release of another button, or one outside the picture and the pills, returns false and so stays
// unhandled.
bool StudioCatalogDishDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                            const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->position().toPoint();
    const qint64 id = index.data(StudioCatalogDishModel::productIdRole).toLongLong();
    // The rectangle is cut by kGap exactly as in paint; without that the two would no longer share
    // one geometry.
    const Geometry g = geometry(option.rect.adjusted(0, 0, 0, -kGap), index.data(StudioCatalogDishModel::badgeKeyRole).toString());
    if (g.thumbnail.contains(at)) {
        emit thumbnailTapped(id);
        return true;
    }
    for (int i = 0; i < g.pills.size(); ++i) {
        if (g.pills.at(i).contains(at)) {
            // The index leads back to the key, so a tap on the first pill sends the empty key,
            // which stands for no badge.
            emit pillTapped(id, pillKeys().at(i));
            return true;
        }
    }
    return false;
}
