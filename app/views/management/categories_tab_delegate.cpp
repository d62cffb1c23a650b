/*
 * Draws the rows of the category list by hand and turns clicks on their buttons into signals.
 * Painting, clicks and tooltips each start from rowOf(), which copies the row out of the model.
 * geometryOf() and actionRects() then compute where things lie, left to right whatever the
 * interface's direction, and drawing and hit testing share those rectangles, so a button responds
 * where it was painted. No layout is kept between calls, and no category is changed here: a hit
 * only emits actionTriggered.
 */
#include "views/management/categories_tab_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/categories_tab_thumb.h"
#include "views/management/management_card_painter.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;
using Level = CategoryTreeRow::Level;

namespace {

// This gap is part of the rayon's own row, above its content, so sizeHint(), actionRects() and
// geometryOf() must all allow for it in the same way.
constexpr int kGap = 10;       // between two rayons' cards
constexpr int kBottomPad = 6;  // under the last row of a card
constexpr int kActionSize = 40;
constexpr int kActionGap = 8;

// Height of the content alone. The gap and the bottom pad stay out of it, so that buttons and
// texts centre on the visible part of the row.
int contentHeight(Level level)
{
    switch (level) {
    case Level::top: return 66;
    case Level::sub: return 54;
    default: return 46;
    }
}

// With another kind of model, or a row out of range, this gives a default CategoryTreeRow: a
// top-level row that closes its card, with no counts. Callers therefore need no null check.
const CategoryTreeRow rowOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const CategoriesTabModel*>(index.model());
    return model ? model->rowAt(index.row()) : CategoryTreeRow();
}

bool highlighted(const QModelIndex& index)
{
    const auto* model = qobject_cast<const CategoriesTabModel*>(index.model());
    return model && model->isHighlighted(index.row());
}

// A missing path and one made only of spaces both count as no picture; paint() then falls back to
// an icon, a dot or a dash according to the level.
bool hasPicture(const CategoryTreeRow& row)
{
    return !row.category.image_path.value_or(QString()).trimmed().isEmpty();
}

// Leaves its font and pen set on the painter, so whatever is drawn next has to set its own.
void drawIcon(QPainter* p, const QRect& rect, const QString& name, int size, const QColor& colour)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(size);
    p->setFont(font);
    p->setPen(colour);
    p->drawText(rect, Qt::AlignCenter, MaterialIcons::named(name).text());
}

void drawLine(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& text, const QFont& font, const QColor& colour)
{
    // The texts are French whatever the interface: their own direction orders them, and they
    // sit at the row's leading edge.
    p->save();
    p->setLayoutDirection(Qt::LayoutDirectionAuto);
    p->setFont(font);
    p->setPen(colour);
    // AlignAbsolute keeps the edge chosen here. Without it Qt could swap left and right according
    // to the direction it finds in the text.
    const Qt::Alignment edge = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    p->drawText(shown(option, rect), Qt::AlignAbsolute | edge | Qt::AlignVCenter, QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
    p->restore();
}

} // namespace

CategoriesTabDelegate::CategoriesTabDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize CategoriesTabDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CategoryTreeRow row = rowOf(index);
    // A rayon with nothing below it takes 66 + 10 + 6 = 82 pixels; a level-3 row in the middle of
    // a card takes just 46.
    const int height = contentHeight(row.level) + (row.level == Level::top ? kGap : 0) + (row.lastOfCard ? kBottomPad : 0);
    return {std::max(280, option.rect.width()), height};
}

QList<CategoriesTabDelegate::Action> CategoriesTabDelegate::actionsOf(Level level)
{
    // The order matters: actionRects(), paint() and actionAt() match a button to its action by
    // position in this list.
    if (level == Level::leaf)
        return {Action::edit, Action::remove};
    return {Action::addChild, Action::edit, Action::remove};
}

// Placed from the right edge inwards, so edit and delete line up on all levels and a missing add
// button leaves its room to the text. In a row spanning x 0 to 399, delete covers 348 to 387, edit
// 300 to 339 and add 252 to 291.
QList<QRect> CategoriesTabDelegate::actionRects(const QRect& rowRect, const CategoryTreeRow& row) const
{
    const int top = rowRect.top() + (row.level == Level::top ? kGap : 0);
    const int middle = top + contentHeight(row.level) / 2;
    const QList<Action> actions = actionsOf(row.level);
    QList<QRect> rects;
    int right = rowRect.right() - 12;
    // Runs from the last action to the first and prepends, which brings the rectangles back into
    // the order of actionsOf(). The index must be signed, since the loop ends at -1.
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        rects.prepend(QRect(right - kActionSize + 1, middle - kActionSize / 2, kActionSize, kActionSize));
        right -= kActionSize + kActionGap;
    }
    return rects;
}

// Action::none gives an empty text, which helpEvent() takes as "no button here" before it tries
// the ERP icon.
QString CategoriesTabDelegate::tooltipOf(Action action, const CategoryTreeRow& row)
{
    const QString& name = row.category.name;
    switch (action) {
    case Action::addChild:
        return row.level == Level::top ? QStringLiteral("Ajouter une sous-catégorie sous ") + name : QStringLiteral("Ajouter sous-rayon niveau 3");
    case Action::edit:
        return row.level == Level::top   ? QStringLiteral("Modifier ") + name
               : row.level == Level::sub ? QStringLiteral("Modifier sous-catégorie")
                                         : QStringLiteral("Modifier");
    case Action::remove:
        return row.level == Level::top   ? QStringLiteral("Supprimer ") + name
               : row.level == Level::sub ? QStringLiteral("Supprimer sous-catégorie")
                                         : QStringLiteral("Supprimer");
    default:
        return QString();
    }
}

// Also serves as the test for showing the ERP icon: geometryOf() reserves room for it only when
// this text is not empty. A missing id is read as 0 and, like a negative one, gives no text.
QString CategoriesTabDelegate::erpTooltipOf(const CategoryTreeRow& row)
{
    const qint64 id = row.category.dolibarr_id.value_or(0);
    if (id <= 0 || row.level == Level::leaf)
        return QString();
    const QString prefix = row.level == Level::top ? QStringLiteral("Synchronisé avec Kavri ERP (ID #") : QStringLiteral("Synchronisé ERP (ID #");
    return prefix + QString::number(id) + u')';
}

CategoriesTabDelegate::Geometry CategoriesTabDelegate::geometryOf(const QStyleOptionViewItem& option, const CategoryTreeRow& row) const
{
    Geometry g;
    const QRect& r = option.rect;
    const int top = r.top() + (row.level == Level::top ? kGap : 0);
    g.content = QRect(r.left(), top, r.width(), contentHeight(row.level));
    // The + 1 gives the same middle as actionRects(): for 66 pixels from y 0, center() is 32 and
    // the middle 33, which is 66 / 2.
    const int middle = g.content.center().y() + 1;
    const QList<QRect> buttons = actionRects(r, row);
    // Needs at least one button, which actionsOf() provides for every level.
    const int textRight = buttons.first().left() - 12;
    const bool erp = !erpTooltipOf(row).isEmpty();
    int left = 0;
    int nameHeight = 20;
    switch (row.level) {
    case Level::top:
        g.box = QRect(r.left() + 14, middle - 17, 34, 34);
        left = g.box.right() + 13;
        nameHeight = 22;
        break;
    case Level::sub:
        g.box = QRect(r.left() + 44, middle - 13, 26, 26);
        left = g.box.right() + 11;
        break;
    case Level::leaf:
        g.box = QRect(r.left() + 84, middle - 10, 20, 20);
        left = g.box.right() + 11;
        break;
    }
    const bool twoLines = row.level != Level::leaf;
    // Two-line rows put the name just above the middle and the details just below it. On a rayon
    // whose middle is at 33, the name covers y 12 to 33 and the details start at 35.
    const int nameTop = twoLines ? middle - nameHeight + 1 : middle - nameHeight / 2;
    QFont font = option.font;
    // Size and weight must stay equal to those of nameFont in paint(). The name is measured here
    // and drawn there, so a difference would cut the name short or shift the ERP icon.
    font.setPixelSize(row.level == Level::top ? 15 : row.level == Level::sub ? 14 : 13);
    font.setBold(row.level != Level::leaf);
    const int erpRoom = erp ? 24 : 0;
    // The ERP icon's room is taken off before the name is fitted, so a long name is elided and
    // does not push the icon under the buttons. The floor of 24 keeps the width positive in narrow
    // rows: at 280 pixels, a linked level-2 row has 120 - 80 - 24 = 16 left and gets 24.
    const int nameRoom = std::max(24, textRight - left - erpRoom);
    // A short name takes only its own width, so that the ERP icon follows the text directly. The 2
    // spare pixels keep rounding from eliding a name that fits.
    const int nameWidth = std::min(nameRoom, QFontMetrics(font).horizontalAdvance(row.category.name) + 2);
    g.name = QRect(left, nameTop, nameWidth, nameHeight);
    g.details = twoLines ? QRect(left, middle + 2, std::max(24, textRight - left), 18) : QRect();
    g.erp = erp ? QRect(g.name.right() + 6, g.name.center().y() - 9, 18, 18) : QRect();
    return g;
}

void CategoriesTabDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The QPointer turns null once the context widget is destroyed; the colours then come from the
    // view itself.
    const QWidget* theme = _themeContext ? _themeContext.data() : option.widget;
    const CategoryTreeRow row = rowOf(index);
    const Geometry g = geometryOf(option, row);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setLayoutDirection(option.direction);
    // The card outline below relies on this clip: it is drawn past the row on purpose, and the
    // clip hides the excess.
    p->setClipRect(option.rect);

    // One card per rayon across its rows: the corners are drawn only at its two ends.
    const QRect& r = option.rect;
    // An end that continues into a neighbouring row is pushed 24 pixels outside, more than the
    // corner radius of 12, so that only the straight sides show there. The half-pixel inset sets
    // the 1-pixel pen on pixel centres and keeps it sharp.
    const int cardTop = row.level == Level::top ? g.content.top() : r.top() - 24;
    const int cardBottom = row.lastOfCard ? r.bottom() : r.bottom() + 24;
    const QRectF card = QRectF(QRect(r.left(), cardTop, r.width(), cardBottom - cardTop + 1)).adjusted(0.5, 0.5, -0.5, -0.5);
    p->setPen(QPen(AppTheme::borderOf(theme), 1));
    p->setBrush(row.level == Level::top ? AppTheme::cardOf(theme) : AppTheme::panelRecessedOf(theme));
    p->drawRoundedRect(card, 12, 12);
    // Separates the rayon from the recessed rows under it; a rayon alone in its card has nothing
    // to separate.
    if (row.level == Level::top && !row.lastOfCard) {
        p->setPen(QPen(AppTheme::borderSubtleOf(theme), 1));
        p->drawLine(QPointF(r.left() + 1, r.bottom() + 0.5), QPointF(r.right() - 1, r.bottom() + 0.5));
    }
    const QColor blue = AppTheme::accentBlueOf(theme);
    // The focus ring needs the view itself to have the focus, besides the row's state. A row can
    // be both current and highlighted: it then takes the highlight's colours with the thicker pen.
    const bool current = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    if (highlighted(index) || current) {
        p->setPen(QPen(highlighted(index) ? CartViews::withAlpha(blue, 0.7) : blue, current ? 2 : 1.5));
        p->setBrush(highlighted(index) ? CartViews::withAlpha(blue, 0.10) : QColor(Qt::transparent));
        p->drawRoundedRect(QRectF(g.content).adjusted(4.5, 3.5, -4.5, -3.5), 10, 10);
    }

    const QRect box = shown(option, g.box);
    const QColor colour = row.colour;
    const QString path = row.category.image_path.value_or(QString()).trimmed();
    if (row.level == Level::top) {
        p->setPen(QPen(colour, 1));
        p->setBrush(CartViews::withAlpha(colour, 0.18));
        p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        if (hasPicture(row))
            CategoryThumb::paint(*p, QRectF(box).adjusted(1, 1, -1, -1), path, colour);
        else
            drawIcon(p, box, CategoryThumb::iconName(), 20, colour);
    } else if (row.level == Level::sub) {
        // Sits to the left of the level-2 box, in the indent between x 18 and 44. The save and
        // restore around it keep the mirroring off the rest of the row.
        const QRect arrow = shown(option, QRect(r.left() + 18, g.box.top() + 4, 18, 18));
        p->save();
        if (option.direction == Qt::RightToLeft) {
            // The arrow points into the row: to the left under a right-to-left interface.
            p->translate(arrow.center().x() * 2 + 1, 0);
            // Together the two calls send x to 2c + 1 - x, where c is the arrow's centre column.
            // The + 1 is there because a pixel has a width: with c = 100, the column from 100 to
            // 101 lands on itself.
            p->scale(-1, 1);
        }
        drawIcon(p, arrow, QStringLiteral("subdirectory_arrow_right"), 18, AppTheme::textMutedOf(theme));
        p->restore();
        if (hasPicture(row)) {
            CategoryThumb::paint(*p, QRectF(box), path, colour);
        } else {
            p->setPen(Qt::NoPen);
            p->setBrush(colour);
            p->drawEllipse(QRectF(box.center().x() - 4, box.center().y() - 4, 9, 9));
        }
    } else if (hasPicture(row)) {
        p->setPen(QPen(colour, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        CategoryThumb::paint(*p, QRectF(box).adjusted(1, 1, -1, -1), path, colour);
    } else {
        drawIcon(p, box, QStringLiteral("remove"), 16, AppTheme::textMutedOf(theme));
    }

    QFont nameFont = option.font;
    nameFont.setPixelSize(row.level == Level::top ? 15 : row.level == Level::sub ? 14 : 13);
    nameFont.setBold(row.level != Level::leaf);
    drawLine(p, option, g.name, row.category.name, nameFont, AppTheme::textOf(theme));
    if (!g.erp.isEmpty())
        drawIcon(p, shown(option, g.erp), QStringLiteral("cloud_done"), 16, AppTheme::primaryGreenOf(theme));
    // Empty on level 3, whose rows have a single line.
    if (!g.details.isEmpty()) {
        QFont small = option.font;
        small.setPixelSize(row.level == Level::top ? 13 : 12);
        const QString details = row.level == Level::top ? QString::number(row.productCount) + QStringLiteral(" article(s) · ")
                                                              + QString::number(row.childCount) + QStringLiteral(" sous-rayon(s)")
                                                        : QString::number(row.productCount) + QStringLiteral(" art.");
        drawLine(p, option, g.details, details, small, AppTheme::textMutedOf(theme));
    }

    const QList<Action> actions = actionsOf(row.level);
    const QList<QRect> buttons = actionRects(option.rect, row);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Action action = actions.at(i);
        // Adding is blue on a rayon and teal on level 2, which tells apart the two levels a tap
        // would create.
        const QColor tint = action == Action::remove ? AppTheme::accentRedOf(theme)
                            : action == Action::edit ? AppTheme::accentOrangeOf(theme)
                            : row.level == Level::top ? blue
                                                      : ProductFormFields::tealOf(theme);
        const QString icon = action == Action::remove ? QStringLiteral("delete") : action == Action::edit ? QStringLiteral("edit") : QStringLiteral("add");
        paintButton(p, option, buttons.at(i), tint, icon);
    }
    p->restore();
}

CategoriesTabDelegate::Action CategoriesTabDelegate::actionAt(const QStyleOptionViewItem& option, const CategoryTreeRow& row, QPoint pos) const
{
    const int hit = buttonAt(option, actionRects(option.rect, row), pos);
    return hit < 0 ? Action::none : actionsOf(row.level).at(hit);
}

// Acts on the release. Where no button is hit, false leaves the event to the view. The signal
// carries a bare row number, valid only as long as the model's rows stay as they are.
bool CategoriesTabDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const std::optional<QPoint> pos = leftRelease(event);
    const Action action = pos ? actionAt(option, rowOf(index), *pos) : Action::none;
    if (action == Action::none)
        return false;
    emit actionTriggered(index.row(), action);
    return true;
}

bool CategoriesTabDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const CategoryTreeRow row = rowOf(index);
    QString tip = tooltipOf(actionAt(option, row, event->pos()), row);
    const Geometry g = geometryOf(option, row);
    // A button's text comes first. The 18-pixel icon answers over 26 pixels, 4 more on each side,
    // as it is a small target.
    if (tip.isEmpty() && !g.erp.isEmpty() && shown(option, g.erp).adjusted(-4, -4, 4, 4).contains(event->pos()))
        tip = erpTooltipOf(row);
    // Called with an empty text too, and the event counts as handled either way, so the base class
    // never shows a tooltip of its own here.
    showTip(event, view, tip);
    return true;
}
