/*
 * Draws the rows of the category tree and turns taps on them into actions. Level 0, 1 and 2 rows
 * differ in indent, height, mark and font, and level 2 has no add button. Rectangles are worked
 * out for a left-to-right row and mirrored by visual() just before use. Painting, taps and
 * tooltips repeat the same row adjustment, so a change to it must be made in all three or the
 * buttons will react beside where they are drawn.
 */
#include "views/management/category_management_tree_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/category_management_tree_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Side of the square buttons in pixels, shared by both button rectangles.
constexpr int kButton = 40;

int indentOf(int level)
{
    return level == 0 ? 0 : (level == 1 ? 22 : 46);
}

// The start side, told as an absolute side: the painter follows the application's direction
// and would swap a plain left or right back under Arabic, the name going against the buttons.
Qt::Alignment leading(const QStyleOptionViewItem& option)
{
    return Qt::AlignAbsolute | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

// Mirrors within the full row under a right-to-left direction. In a row from 0 to 299, a 40-wide
// button at 251 moves to 9. Mirroring twice would bring it back, so each rectangle passes through
// here once.
QRect visual(const QStyleOptionViewItem& option, const QRect& logical)
{
    return QStyle::visualRect(option.direction, option.rect, logical);
}

void drawGlyph(QPainter* p, const QRect& rect, const QString& name, const QColor& colour)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(22);
    p->setFont(font);
    p->setPen(colour);
    p->drawText(rect, Qt::AlignCenter, MaterialIcons::named(name).text());
}

} // namespace

CategoryManagementTreeDelegate::CategoryManagementTreeDelegate(QWidget* themeContext, QObject* parent)
    : QStyledItemDelegate(parent)
    , _theme(themeContext)
{
}

// The heights include the gap above the card: a level 0 row of 60 loses 6 at the top when painted
// and leaves a card of 54.
QSize CategoryManagementTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int level = index.data(CategoryManagementTreeModel::LevelRole).toInt();
    return {option.rect.width(), level == 0 ? 60 : 50};
}

// Takes the row already indented and trimmed, not yet mirrored. For a level 0 card with top 6,
// height 54 and right edge 299, the button starts at x 251 and y 6 + 7 + 2 = 15.
QRect CategoryManagementTreeDelegate::editButtonRect(const QRect& row, int level)
{
    const int top = row.top() + (row.height() - kButton) / 2 + (level == 0 ? 2 : 0);
    return {row.right() - 8 - kButton, top, kButton, kButton};
}

// Sits 4 pixels before the edit button, so an edit button at 251 puts this one at 207. The deepest
// level takes no children and gets an invalid rectangle.
QRect CategoryManagementTreeDelegate::addButtonRect(const QRect& row, int level)
{
    if (level >= 2)
        return {};
    const QRect edit = editButtonRect(row, level);
    return edit.translated(-(kButton + 4), 0);
}

void CategoryManagementTreeDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Falls back to the view being painted when there is no theme widget.
    const QWidget* theme = _theme ? _theme.data() : option.widget;
    const int level = index.data(CategoryManagementTreeModel::LevelRole).toInt();
    // The highlight comes from the model's role, not from the view's selection state.
    const bool lit = index.data(CategoryManagementTreeModel::HighlightRole).toBool();
    const QColor mark = index.data(CategoryManagementTreeModel::ColourRole).value<QColor>();
    const QColor blue = AppTheme::accentBlueOf(theme);
    // The painter is shared by the rows of the view, so pen, brush and font are put back at the
    // end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);

    QRect area = option.rect.adjusted(indentOf(level), level == 0 ? 6 : 2, 0, 0);
    area = visual(option, area);
    QPainterPath shape;
    // The half-pixel inset centres a 1-pixel outline on whole pixels, which keeps it sharp with
    // antialiasing.
    shape.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QColor ground = level == 0 ? AppTheme::cardOf(theme) : AppTheme::surfaceOf(theme);
    if (lit)
        ground = withAlpha(blue, 0.12);
    p->fillPath(shape, ground);
    if (level == 0 || lit) {
        p->setPen(QPen(lit && level == 0 ? blue : AppTheme::borderOf(theme), lit && level == 0 ? 1.5 : 1));
        p->drawPath(shape);
    }
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(blue, 2, Qt::DotLine));
        p->drawPath(shape);
    }

    const int markSize = level == 0 ? 14 : (level == 1 ? 10 : 8);
    // The same area as above but unmirrored, because the mark, text and button rectangles are each
    // mirrored on their own.
    const QRect logicalRow = option.rect.adjusted(indentOf(level), level == 0 ? 6 : 2, 0, 0);
    QRect markRect(logicalRow.left() + 14, logicalRow.center().y() - markSize / 2, markSize, markSize);
    markRect = visual(option, markRect);
    p->setPen(Qt::NoPen);
    p->setBrush(mark);
    if (level == 1)
        p->drawRoundedRect(markRect, 3, 3);
    else
        p->drawEllipse(markRect);

    const QRect add = addButtonRect(logicalRow, level);
    const QRect edit = editButtonRect(logicalRow, level);
    const int textRight = (level < 2 ? add.left() : edit.left()) - 8;
    // The text starts 10 pixels after the mark: at level 0 the mark covers 14 to 27 and the name
    // begins at 38. It ends 8 pixels before the first button, and a longer name is elided.
    QRect text(markRect.width() + logicalRow.left() + 24, logicalRow.top(), 0, logicalRow.height());
    text.setRight(textRight);
    text = visual(option, text);
    QFont font = option.font;
    font.setPixelSize(level == 0 ? 16 : (level == 1 ? 15 : 14));
    font.setWeight(lit ? QFont::Black : (level == 0 ? QFont::Bold : QFont::DemiBold));
    p->setFont(font);
    p->setPen(lit ? blue : (level == 2 ? AppTheme::textMutedOf(theme) : AppTheme::textOf(theme)));
    const QString name = index.data(Qt::DisplayRole).toString();
    p->drawText(text, Qt::AlignVCenter | leading(option) | Qt::TextSingleLine,
                QFontMetrics(font).elidedText(name, Qt::ElideRight, text.width()));

    // Expects an unmirrored rectangle and mirrors it itself.
    auto button = [&](const QRect& logical, const QString& glyph, const QColor& colour) {
        const QRect r = visual(option, logical);
        p->setPen(Qt::NoPen);
        p->setBrush(withAlpha(colour, 0.12));
        p->drawRoundedRect(r, 8, 8);
        drawGlyph(p, r, glyph, colour);
    };
    if (level < 2)
        button(add, QStringLiteral("add"), AppTheme::primaryGreenOf(theme));
    button(edit, QStringLiteral("edit"), blue);
    p->restore();
}

// Acts on the release of the left button; other events go to the base class, and other buttons are
// left unhandled. A tap on the add button asks for a child, and a tap elsewhere in the row, the
// edit button included, selects the category.
bool CategoryManagementTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int level = index.data(CategoryManagementTreeModel::LevelRole).toInt();
    const QRect logicalRow = option.rect.adjusted(indentOf(level), level == 0 ? 6 : 2, 0, 0);
    const QRect add = level < 2 ? visual(option, addButtonRect(logicalRow, level)) : QRect();
    playClick(option.widget);
    if (add.isValid() && add.contains(mouse->position().toPoint()))
        emit actionTriggered(index.row(), Action::addChild);
    else
        emit actionTriggered(index.row(), Action::select);
    return true;
}

// Uses the rectangles of paint(), so a tip shows only over a drawn button. Elsewhere the base
// class answers.
bool CategoryManagementTreeDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                               const QModelIndex& index)
{
    const int level = index.data(CategoryManagementTreeModel::LevelRole).toInt();
    const QRect logicalRow = option.rect.adjusted(indentOf(level), level == 0 ? 6 : 2, 0, 0);
    QString tip;
    if (visual(option, editButtonRect(logicalRow, level)).contains(event->pos()))
        tip = QStringLiteral("Modifier");
    else if (level < 2 && visual(option, addButtonRect(logicalRow, level)).contains(event->pos()))
        tip = level == 0 ? QStringLiteral("Ajouter une sous-catégorie") : QStringLiteral("Ajouter une sous-sous-catégorie");
    if (tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}
