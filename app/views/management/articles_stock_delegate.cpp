/*
 * Draws an article as a card and turns clicks on its four painted buttons into actionTriggered,
 * without creating a widget per row. geometry() is the one source of positions: paint draws from
 * it, and editorEvent and helpEvent find the button under the mouse with it, so drawing and
 * clicking agree. rowHeightFor shares its width and line rules, and the two have to change
 * together. Positions are worked out left to right and mirrored at the end for right-to-left
 * layouts. The pressed button is remembered between press and release, and paint reads it to
 * darken that button.
 */
#include "views/management/articles_stock_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "config/app_theme.h"
#include "views/management/articles_stock_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_grid_delegate.h"
#include "views/widgets/product_image_widget.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

constexpr qreal kPad = 12;
constexpr qreal kCellGap = 4;     // above and below each card
constexpr qreal kPicture = 44;
constexpr qreal kGap = 12;
constexpr qreal kLineHeight = 22; // the label line and each meta line
constexpr qreal kLineGap = 6;
constexpr qreal kMetaGap = 4;
constexpr qreal kItemGap = 8;
constexpr qreal kActionGap = 6;
// Four buttons with three gaps between them, the count that the loops over g.actions rely on.
constexpr qreal kActionsWidth = 4 * ArticlesStockDelegate::kActionSize + 3 * kActionGap;

using CartViews::figuresFont;
using CartViews::withAlpha;

// How many meta lines a card's information column of this width gets: one when a full line of
// ref, category, barcode, pill, cost and badges fits, more as it narrows.
int metaLinesFor(qreal infoWidth)
{
    // Depends on the width alone and not on the article, so that rows of the same width have the
    // same height and rowHeightFor can do without the article.
    if (infoWidth >= 620)
        return 1;
    if (infoWidth >= 300)
        return 2;
    return 3;
}

// A card of 400 pixels without side buttons leaves 400 - 24 - 44 - 12 = 320, hence two meta lines.
// A wide card also gives up the buttons' width and one more gap.
qreal infoWidthFor(qreal cardWidth, bool wide)
{
    return cardWidth - 2 * kPad - kPicture - kGap - (wide ? kActionsWidth + kGap : 0);
}

// The label line plus the meta lines: 50 pixels for one, 76 for two, 102 for three. The picture's
// height is the floor.
qreal infoHeightFor(int lines)
{
    return std::max(kPicture, kLineHeight + kLineGap + lines * kLineHeight + (lines - 1) * kMetaGap);
}

// Swaps the distances to the two edges: inside 0 to 100, a box from 10 to 30 lands at 70 to 90.
// This is exact because QRectF's right edge is left plus width, unlike QRect's.
QRectF mirrored(const QRectF& rect, const QRectF& within, bool rtl)
{
    if (!rtl)
        return rect;
    return QRectF(within.left() + within.right() - rect.right(), rect.top(), rect.width(), rect.height());
}

// What opens every piece of the meta line after the reference.
const QString kBullet = QStringLiteral("• ");

// One piece of the meta line.
struct MetaItem {
    enum class Kind { text, pill, badge };
    Kind kind = Kind::text;
    QString text;
    QFont font;
    QColor ink;
    QColor ground; // pills and badges
    QColor edge;   // badges
    // Money and figures keep their order in a right-to-left layout ("1 234,50 DH").
    bool leftToRight = false;
};

qreal paddingOf(const MetaItem& item)
{
    return item.kind == MetaItem::Kind::pill ? 10 : item.kind == MetaItem::Kind::badge ? 7 : 0;
}

qreal heightOf(const MetaItem& item)
{
    return item.kind == MetaItem::Kind::pill ? 20 : item.kind == MetaItem::Kind::badge ? 18 : kLineHeight;
}

// Counts the padding on both sides. paintItem takes the same padding off again, so both have to
// use paddingOf or the text would be cut.
qreal widthOf(const MetaItem& item)
{
    return QFontMetricsF(item.font).horizontalAdvance(item.text) + 2 * paddingOf(item);
}

void paintItem(QPainter& p, const MetaItem& item, const QRectF& slot, bool rtl)
{
    const qreal h = heightOf(item);
    // Centres the piece in its line: a pill 20 high in a line of 22 leaves one pixel above and
    // below.
    const QRectF box(slot.left(), slot.center().y() - h / 2, slot.width(), h);
    if (item.kind != MetaItem::Kind::text) {
        p.setPen(item.edge.isValid() ? QPen(item.edge, 1) : Qt::NoPen);
        p.setBrush(item.ground);
        const qreal radius = item.kind == MetaItem::Kind::pill ? h / 2 : 5;
        // The half-pixel inset puts the one-pixel border on whole pixels and keeps it inside the
        // box.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    p.setFont(item.font);
    p.setPen(item.ink);
    const QRectF textBox = box.adjusted(paddingOf(item), 0, -paddingOf(item), 0);
    // The half pixel of tolerance keeps a text that fits exactly from being cut by rounding.
    QString shown = QFontMetricsF(item.font).elidedText(item.text, Qt::ElideRight, textBox.width() + 0.5);
    // The bullet parts this piece from the one before it, on its leading side. A piece kept
    // left to right ("• Coût HT : 3,20 DH") would carry it to the far left under Arabic, away
    // from its neighbour: there it goes after the words, on the right.
    if (rtl && item.leftToRight && shown.startsWith(kBullet))
        shown = shown.mid(kBullet.size()) + QChar(u' ') + kBullet.at(0);
    const Qt::Alignment side = item.kind == MetaItem::Kind::text ? (rtl ? Qt::AlignRight : Qt::AlignLeft) : Qt::AlignHCenter;
    const int direction = item.leftToRight ? int(Qt::TextForceLeftToRight) : 0;
    p.drawText(textBox, int(side | Qt::AlignVCenter | Qt::TextSingleLine) | direction, shown);
}

// The same colour in every theme, used for the pill's background; themeToneColour gives the ink,
// which follows the theme.
QColor fixedToneColour(ArticlesStockModel::StockTone tone)
{
    switch (tone) {
    case ArticlesStockModel::StockTone::red:
        return QColor::fromRgba(ProductGridColors::statusRed);
    case ArticlesStockModel::StockTone::amber:
        return QColor::fromRgba(ProductGridColors::statusOrange);
    case ArticlesStockModel::StockTone::green:
        // Leaves the switch for the final return. With no default label, a compiler can warn when
        // a tone is added but not handled here.
        break;
    }
    return QColor::fromRgba(ProductGridColors::statusGreen);
}

QColor themeToneColour(ArticlesStockModel::StockTone tone, const QWidget* context)
{
    switch (tone) {
    case ArticlesStockModel::StockTone::red:
        return AppTheme::accentRedOf(context);
    case ArticlesStockModel::StockTone::amber:
        return AppTheme::accentOrangeOf(context);
    case ArticlesStockModel::StockTone::green:
        break;
    }
    return AppTheme::primaryGreenOf(context);
}

// On a dark theme the background is a little stronger, and the ink is made half as bright again if
// the caller asks for it.
MetaItem flagBadge(const QString& text, QColor colour, bool lighterInDark, const QWidget* context)
{
    const bool dark = AppTheme::isDarkContext(context);
    MetaItem item;
    item.kind = MetaItem::Kind::badge;
    item.text = text;
    item.font = figuresFont(context ? context->font() : QFont(), 10, true);
    item.font.setWeight(QFont::ExtraBold);
    item.ink = dark && lighterInDark ? colour.lighter(150) : colour;
    item.ground = withAlpha(colour, dark ? 0.20 : 0.12);
    item.edge = withAlpha(colour, 0.45);
    item.leftToRight = true;
    return item;
}

// The order is also the priority: paint fills the lines from the front and drops what no longer
// fits, so the reference is the last to go and the badges the first.
QList<MetaItem> metaItemsOf(const Product& product, qint64 threshold, bool costsVisible, const QWidget* context)
{
    const QFont base = context ? context->font() : QFont();
    const QFont plain = figuresFont(base, 13);
    QList<MetaItem> items;
    MetaItem ref;
    // The reference opens the line and is the one text piece without a bullet.
    ref.text = product.ref;
    ref.font = figuresFont(base, 13, true);
    ref.ink = AppTheme::accentBlueOf(context);
    items << ref;
    const auto muted = [&](const QString& text) {
        MetaItem item;
        item.text = text;
        item.font = plain;
        item.ink = AppTheme::textMutedOf(context);
        return item;
    };
    if (!product.category.trimmed().isEmpty())
        items << muted(kBullet + product.category);
    if (product.barcode && !product.barcode->trimmed().isEmpty())
        items << muted(kBullet + *product.barcode);

    MetaItem pill;
    pill.kind = MetaItem::Kind::pill;
    pill.text = ArticlesStockModel::stockPillText(product);
    pill.font = figuresFont(base, 12, true);
    pill.leftToRight = true;
    // A service has no stock level to judge, so its pill is blue and the threshold is not
    // consulted.
    if (product.isService == 1) {
        pill.ink = AppTheme::accentBlueOf(context);
        pill.ground = withAlpha(AppTheme::accentBlueOf(context), 0.14);
    } else {
        const ArticlesStockModel::StockTone tone = ArticlesStockModel::stockTone(product, threshold);
        pill.ink = themeToneColour(tone, context);
        pill.ground = withAlpha(fixedToneColour(tone), 0.14);
    }
    items << pill;
    MetaItem cost = muted(ArticlesStockDelegate::costText(product, costsVisible));
    cost.leftToRight = true;
    items << cost;
    if (product.hasVariants)
        items << flagBadge(QStringLiteral("VAR"), QColor::fromRgba(ProductGridColors::optionsViolet), true, context);
    if (product.trackImei)
        items << flagBadge(QStringLiteral("IMEI"), QColor::fromRgba(ProductGridColors::tagTeal), true, context);
    if (product.trackLots)
        items << flagBadge(QStringLiteral("DLC"), AppTheme::accentOrangeOf(context), false, context);
    return items;
}

struct ActionLook {
    QString icon;
    QColor colour;
};

// The four looks follow the button numbers that paint casts to Action; none shares the look of
// remove and is not drawn by that loop.
ActionLook actionLook(ArticlesStockDelegate::Action action, const QWidget* context)
{
    switch (action) {
    case ArticlesStockDelegate::Action::edit:
        return {QStringLiteral("edit"), AppTheme::accentBlueOf(context)};
    case ArticlesStockDelegate::Action::label:
        return {QStringLiteral("qr_code"), AppTheme::textMutedOf(context)};
    case ArticlesStockDelegate::Action::stock:
        return {QStringLiteral("swap_vert"), AppTheme::accentOrangeOf(context)};
    case ArticlesStockDelegate::Action::remove:
    case ArticlesStockDelegate::Action::none:
        break;
    }
    return {QStringLiteral("delete"), AppTheme::accentRedOf(context)};
}

} // namespace

ArticlesStockDelegate::ArticlesStockDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// A hidden cost becomes dots, without the amount being formatted at all. The piece stays in the
// line either way.
QString ArticlesStockDelegate::costText(const Product& product, bool visible)
{
    if (!visible)
        return kBullet + QStringLiteral("Coût : ••••");
    return kBullet + QStringLiteral("Coût HT : ") + AppTheme::formatCurrency(product.costPriceHt);
}

QString ArticlesStockDelegate::actionToolTip(Action action)
{
    switch (action) {
    case Action::edit:
        return QStringLiteral("Modifier l'article");
    case Action::label:
        return QStringLiteral("Étiquette rayon (40x25mm)");
    case Action::stock:
        return QStringLiteral("Mouvement de stock (Entrée / Sortie)");
    case Action::remove:
        return QStringLiteral("Supprimer l'article");
    case Action::none:
        break;
    }
    return {};
}

// The 7 pixels are the side insets that geometry() takes off the cell, 6.5 and 0.5. If they
// differed, a width near a limit could reserve the height of one line count and draw another. A
// narrow card adds a gap of 8, the divider, another gap of 8 and the buttons. The last term makes
// room for the gaps above and below the card.
int ArticlesStockDelegate::rowHeightFor(int width)
{
    const bool wide = width >= kWideCardWidth;
    const int lines = metaLinesFor(infoWidthFor(width - 7, wide));
    qreal card = kPad + infoHeightFor(lines) + kPad;
    if (!wide)
        card += 8 + 1 + 8 + kActionSize;
    return int(std::ceil(std::max<qreal>(kCardMinHeight, card) + 2 * kCellGap));
}

ArticlesStockDelegate::RowGeometry ArticlesStockDelegate::geometry(const QRect& cell, Qt::LayoutDirection direction)
{
    RowGeometry g;
    const bool rtl = direction == Qt::RightToLeft;
    // A gap on the side of the scroll bar, so the card's border does not run into it.
    g.card = QRectF(cell).adjusted(rtl ? 6.5 : 0.5, kCellGap + 0.5, rtl ? -0.5 : -6.5, -kCellGap - 0.5);
    // Tests the width of the cell, not of the card, as rowHeightFor does.
    g.wide = cell.width() >= kWideCardWidth;
    g.metaLines = metaLinesFor(infoWidthFor(g.card.width(), g.wide));
    const qreal infoHeight = infoHeightFor(g.metaLines);
    const qreal top = g.card.top() + kPad;
    const QRectF picture(g.card.left() + kPad, top, kPicture, kPicture);
    const qreal infoLeft = picture.right() + kGap;
    const qreal infoRight = g.wide ? g.card.right() - kPad - kActionsWidth - kGap : g.card.right() - kPad;
    // A very narrow cell gives an empty information box rather than one of negative width.
    const QRectF info(infoLeft, top, std::max<qreal>(0, infoRight - infoLeft), infoHeight);
    qreal actionsLeft = g.card.right() - kPad - kActionsWidth;
    qreal actionsTop = 0;
    // Wide cards have the buttons at the far end, centred in the height; narrow ones have them
    // under the information, below a divider.
    if (g.wide) {
        actionsTop = g.card.center().y() - kActionSize / 2;
    } else {
        const qreal dividerY = top + infoHeight + 8;
        g.divider = mirrored(QRectF(g.card.left() + kPad, dividerY, g.card.width() - 2 * kPad, 1), g.card, rtl);
        actionsTop = dividerY + 1 + 8;
    }
    // Mirrored one by one, so the order turns round too: the first button is leftmost in a
    // left-to-right layout and rightmost in the other.
    for (int i = 0; i < 4; ++i) {
        const QRectF at(actionsLeft + i * (kActionSize + kActionGap), actionsTop, kActionSize, kActionSize);
        g.actions[i] = mirrored(at, g.card, rtl);
    }
    g.picture = mirrored(picture, g.card, rtl);
    g.info = mirrored(info, g.card, rtl);
    return g;
}

// The slot number becomes the Action by the same cast as in paint, so the button drawn in a slot
// is the one returned. Gaps and the rest of the card give none.
ArticlesStockDelegate::Action ArticlesStockDelegate::actionAt(const QRect& cell, const QPointF& point, Qt::LayoutDirection direction)
{
    const RowGeometry g = geometry(cell, direction);
    for (int i = 0; i < 4; ++i)
        if (g.actions[i].contains(point))
            return Action(i);
    return Action::none;
}

QSize ArticlesStockDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // An item view is measured by its viewport, which leaves out the frame and a visible scroll
    // bar. option.rect serves only when there is no widget.
    const int width = option.widget ? qobject_cast<const QAbstractItemView*>(option.widget)
                                          ? static_cast<const QAbstractItemView*>(option.widget)->viewport()->width()
                                          : option.widget->width()
                                    : option.rect.width();
    return QSize(width, rowHeightFor(width));
}

void ArticlesStockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model has to be an ArticlesStockModel itself: behind a proxy the cast gives null and the
    // row stays blank.
    const auto* model = dynamic_cast<const ArticlesStockModel*>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount())
        return;
    const Product& product = model->productAt(index.row());
    const QWidget* context = _themeContext ? _themeContext : option.widget;
    const bool rtl = option.direction == Qt::RightToLeft;
    const RowGeometry g = geometry(option.rect, option.direction);
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(option.direction);

    // Card, with the focus ring of the keyboard's current row.
    const bool focused = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    p.setPen(focused ? QPen(AppTheme::accentBlueOf(context), 2) : QPen(AppTheme::borderOf(context), 1));
    p.setBrush(AppTheme::cardOf(context));
    p.drawRoundedRect(g.card, 12, 12);

    // Meta pieces flow over the lines this width gives; the last piece that does not fit on the
    // last line is cut with an ellipsis. A card that needs fewer lines than its width gives has
    // its picture and texts centred in the room, not stuck to the top.
    const bool costsVisible = _costsVisible && _costsVisible();
    const QList<MetaItem> items = metaItemsOf(product, model->threshold(), costsVisible, context);
    struct Placed {
        qsizetype item;
        qreal x;
        qreal width;
        int line;
    };
    QList<Placed> placed;
    {
        const qreal room = g.info.width();
        qreal x = 0;
        int lineIndex = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            qreal width = widthOf(items.at(i));
            // With 300 pixels of room, a piece of 80 at 250 moves to the next line if there is
            // one, and is cut to 50 on the last. The test on x keeps a piece wider than a whole
            // line from leaving an empty line before it.
            if (x > 0 && x + width > room && lineIndex + 1 < g.metaLines) {
                ++lineIndex;
                x = 0;
            }
            const qreal left = room - x;
            // Under 24 pixels little more than an ellipsis would fit, so this piece and those
            // after it are dropped.
            if (left < 24)
                break;
            const bool cut = width > left;
            width = std::min(width, left);
            placed << Placed{i, x, width, lineIndex};
            x += width + kItemGap;
            // Nothing follows a cut piece: its ellipsis ends the list.
            if (cut)
                break;
        }
    }
    const int usedLines = placed.isEmpty() ? 1 : placed.last().line + 1;
    // Half the height of the lines left over: with three lines allowed and one used, 2 * 26 / 2
    // moves the block down by 26 pixels.
    const qreal shift = (g.metaLines - usedLines) * (kLineHeight + kMetaGap) / 2;
    // Centres the picture on the texts really shown: two meta lines make a block of 76, so a
    // picture of 44 moves down by 16. A shorter block leaves it in place.
    const qreal blockHeight = kLineHeight + kLineGap + usedLines * kLineHeight + (usedLines - 1) * kMetaGap;
    const QRectF picture = g.picture.translated(0, shift + std::max<qreal>(0, (blockHeight - kPicture) / 2));

    // Picture, or the fallback tile with the label's initials.
    const QString picturePath = Product::resolveImagePath(product.imagePath).value_or(QString()).trimmed();
    ProductImageSource::State state = ProductImageSource::State::none;
    // Without a path the source is not asked, and the state none leads to the fallback tile.
    if (!picturePath.isEmpty())
        state = ProductImageSource::instance().state(picturePath);
    {
        // The inner save and restore limit the rounded clip to the picture; without them the texts
        // and buttons would be clipped to it as well.
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(picture, 8, 8);
        p.setClipPath(clip);
        if (state == ProductImageSource::State::ready)
            ProductImageWidget::paintCover(p, picture, ProductImageSource::instance().pixmap(picturePath), 8);
        else if (state == ProductImageSource::State::loading)
            ProductImageWidget::paintLoading(p, picture, 8, 0, context);
        else
            ProductImageWidget::paintFallback(p, picture, 8, product.label, MaterialIcons::named(QStringLiteral("inventory_2")),
                                              picture.height(), context);
        p.restore();
    }

    // First line: label, "86", price at the far end.
    const QFont base = context ? context->font() : QFont();
    const QFont labelFont = figuresFont(base, 15, true);
    const QFont priceFont = figuresFont(base, 15, true);
    const QString price = AppTheme::formatCurrency(product.priceTtc);
    // Measured before the label, because the price is shown whole and the label gets the rest: on
    // a line of 300 with a price of 80 and the badge, 300 - 80 - 8 - 34 leaves 178.
    const qreal priceWidth = QFontMetricsF(priceFont).horizontalAdvance(price) + 1;
    const QRectF line(g.info.left(), g.info.top() + shift, g.info.width(), kLineHeight);
    // Holds a gap of 6 before the badge, its 26 pixels and 2 after it, matching the place given to
    // it below.
    const qreal badgeWidth = product.is86 ? 34 : 0;
    const qreal labelRoom = std::max<qreal>(0, line.width() - priceWidth - kItemGap - badgeWidth);
    const QString label = QFontMetricsF(labelFont).elidedText(product.label, Qt::ElideRight, labelRoom);
    const qreal labelWidth = std::min(labelRoom, QFontMetricsF(labelFont).horizontalAdvance(label) + 1);
    const QRectF logicalLine(0, line.top(), line.width(), line.height());
    // Takes x from the reading start of the line, so that the callers need not know the direction:
    // under right to left it is counted from the right edge.
    const auto place = [&](qreal x, qreal width, qreal height) {
        const QRectF logical(line.left() + x, line.center().y() - height / 2, width, height);
        return rtl ? QRectF(line.left() + line.right() - logical.right(), logical.top(), width, height) : logical;
    };
    p.setFont(labelFont);
    p.setPen(AppTheme::textOf(context));
    // A French label cut short keeps its ellipsis after its words: laid out right to left, the
    // ellipsis would open the line, as if the label's start were missing.
    const int labelDirection = product.label.isRightToLeft() ? 0 : int(Qt::TextForceLeftToRight);
    p.drawText(place(0, labelWidth, kLineHeight), int((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine) | labelDirection,
               label);
    if (product.is86) {
        MetaItem badge = flagBadge(QStringLiteral("86"), AppTheme::accentRedOf(context), false, context);
        // Turns the tinted badge into a solid red one. The invalid edge colour makes paintItem
        // draw it without a border.
        badge.ink = Qt::white;
        badge.ground = AppTheme::accentRedOf(context);
        badge.edge = QColor();
        paintItem(p, badge, place(labelWidth + 6, badgeWidth - 8, 18), rtl);
    }
    p.setFont(priceFont);
    p.setPen(AppTheme::primaryGreenOf(context));
    p.drawText(place(logicalLine.width() - priceWidth, priceWidth, kLineHeight),
               int(Qt::AlignCenter | Qt::TextSingleLine) | int(Qt::TextForceLeftToRight), price);

    const qreal metaTop = line.bottom() + kLineGap;
    for (const Placed& at : std::as_const(placed)) {
        const qreal y = metaTop + at.line * (kLineHeight + kMetaGap);
        // Mirrored within the line and not the card, since x was counted from the start of the
        // information box.
        paintItem(p, items.at(at.item), mirrored(QRectF(line.left() + at.x, y, at.width, kLineHeight), line, rtl), rtl);
    }

    // Divider and actions.
    if (!g.wide) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::borderOf(context));
        p.drawRect(g.divider);
    }
    for (int i = 0; i < 4; ++i) {
        const ActionLook look = actionLook(Action(i), context);
        const QRectF at = g.actions[i].adjusted(0.5, 0.5, -0.5, -0.5);
        // Compares the index as well as the action, or the same button would darken on the other
        // cards too.
        const bool pressed = _pressedAction == Action(i) && _pressedIndex == index;
        p.setPen(QPen(withAlpha(look.colour, 0.35), 1));
        p.setBrush(withAlpha(look.colour, pressed ? 0.28 : 0.12));
        p.drawRoundedRect(at, 12, 12);
        p.setFont(CartViews::iconFont(20));
        p.setPen(look.colour);
        p.drawText(at, Qt::AlignCenter, CartViews::iconText(look.icon));
    }
    p.restore();
}

// Works like a push button: the press remembers the button and the card, and the release triggers
// only on the same pair, so sliding off before letting go cancels. True is returned only for
// events that concern a button, and the view learns that way which ones were used.
bool ArticlesStockDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Action action = actionAt(option.rect, mouse->position(), option.direction);
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    const auto repaint = [&] {
        if (view)
            view->viewport()->update(option.rect);
    };
    // Qt reports the second press of a quick pair as a double click; without this case the release
    // after it would find no pressed button, and the second click would be lost.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        _pressedAction = action;
        _pressedIndex = index;
        repaint();
        return action != Action::none;
    }
    // Has to be worked out before the pressed state is cleared just below.
    const bool same = action != Action::none && action == _pressedAction && _pressedIndex == index;
    // Cleared and repainted before the signal, so a receiver that opens a dialog or changes the
    // rows does not leave the button drawn as pressed.
    _pressedAction = Action::none;
    _pressedIndex = QPersistentModelIndex();
    repaint();
    if (!same)
        return false;
    // Gives the receiver the button's box in the coordinates of option.rect, widened to whole
    // pixels. The action is not none here, so it is a valid slot number.
    const QRectF at = geometry(option.rect, option.direction).actions[int(action)];
    emit actionTriggered(action, index, at.toAlignedRect());
    return true;
}

// The tooltip belongs to the button under the mouse; elsewhere on the card the base class decides.
bool ArticlesStockDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip) {
        const Action action = actionAt(option.rect, event->pos(), option.direction);
        if (action != Action::none) {
            QToolTip::showText(event->globalPos(), actionToolTip(action), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
