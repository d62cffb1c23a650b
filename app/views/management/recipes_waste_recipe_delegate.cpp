/*
 * Paints recipe cards and resolves taps and tips on their buttons. layoutOf is the single source
 * of geometry: sizeHint takes its height, paint draws into its rectangles and actionAt tests the
 * pointer against the same ones, so a change there moves drawing and touch areas together.
 * metricTexts and ingredientTexts are called both to measure and to draw, which ties rectangle i
 * to text i. Rows are fetched from the model at each call and nothing is cached. Rectangles are
 * computed left to right and pass through shown just before drawing.
 */
#include "views/management/recipes_waste_recipe_delegate.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "utils/quantity_text.h"
#include "views/management/management_card_painter.h"
#include "views/management/recipes_waste_recipe_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;
using RecipesWaste::RecipeRow;

namespace {

constexpr int kGap = 4; // half of the 8 between cards
// Heights of a figure tag and of an ingredient chip, then the width of the edit button and the
// limit on ingredient chips.
constexpr int kTag = 28;
constexpr int kChip = 26;
constexpr int kEditWidth = 132;
constexpr int kMaxChips = 6;

// Lays `widths` out left to right from `origin`, wrapping at `right`.
QList<QRect> flow(const QList<int>& widths, QPoint origin, int right, int height, int* bottom)
{
    // With widths 100, 100 and 80 from x 0, right 250 and height 28, the first two start at 0 and
    // 106. The third would end at 292, so it wraps to x 0, y 34, and bottom becomes 62. An empty
    // list puts bottom 6 above the origin, cancelling a line gap.
    QList<QRect> rects;
    int x = origin.x();
    int y = origin.y();
    for (int w : widths) {
        // An item wider than a whole line is cut to the line's width; its text is elided when
        // painted.
        w = std::min(w, right - origin.x());
        // The first item of a line does not wrap, otherwise one that fills the line would leave an
        // empty line above it.
        if (x > origin.x() && x + w > right) {
            x = origin.x();
            y += height + 6;
        }
        rects.append(QRect(x, y, w, height));
        x += w + 6;
    }
    *bottom = rects.isEmpty() ? origin.y() - 6 : y + height;
    return rects;
}

} // namespace

// The base class gets the same 280 by 120 that sizeHint returns for an invalid index. The model is
// kept as a plain pointer and read on each paint, so it must outlive the painting.
RecipesWasteRecipeDelegate::RecipesWasteRecipeDelegate(RecipesWasteRecipeModel* model, QObject* parent)
    : ManagementCardDelegate(parent, 280, 120)
    , _model(model)
{
}

// The order matters: paint colours these by position and highlights index 2 as the margin.
QList<QString> RecipesWasteRecipeDelegate::metricTexts(const RecipeRow& row) const
{
    return {QStringLiteral("Prix HT : ") + AppTheme::formatCurrency(row.price()),
        QStringLiteral("Coût Matière HT : ") + AppTheme::formatCurrency(row.cost()),
        QStringLiteral("Marge Brute : ") + RecipesWaste::percentText(row.margin())};
}

QList<QString> RecipesWasteRecipeDelegate::ingredientTexts(const RecipeRow& row) const
{
    QList<QString> texts;
    // A product without a sheet yields no texts, which makes layoutOf leave out the ingredient
    // block and its spacing.
    if (!row.recipe)
        return texts;
    for (const RecipeIngredient& line : row.recipe->ingredients) {
        // Lines past the sixth get no chip, but the details line still gives the full number: nine
        // ingredients show six chips and "9 ingrédient(s)".
        if (texts.size() == kMaxChips)
            break;
        texts.append(QuantityText::of(line.qty_required) + QStringLiteral(" ") + line.unit + QStringLiteral(" ")
            + RecipesWaste::ingredientName(line, _model->products()));
    }
    return texts;
}

RecipesWasteRecipeDelegate::Layout RecipesWasteRecipeDelegate::layoutOf(const RecipeRow& row, const QRect& rect, const QFont& font) const
{
    Layout l;
    const int left = rect.left();
    const int width = std::max(rect.width(), 280);
    // The height stays 0 until the end, because it depends on how many lines the tags and chips
    // wrap into.
    l.card = QRect(left, rect.top() + kGap, width, 0);
    const int inner = l.card.left() + kPad;
    const int right = l.card.left() + width - kPad;
    int y = l.card.top() + kPad;
    // Without a sheet there is nothing to delete, so just the edit button's width is reserved.
    const int actionsWidth = kEditWidth + (row.recipe ? kButtonGap + kButton : 0);
    // In the wide layout the title and details stop 12 short of the buttons beside them. In the
    // compact one the buttons move to the bottom and the text takes the full width.
    const int textRight = _compact ? right : right - actionsWidth - 12;
    l.icon = QRect(inner, y + 2, 28, 28);
    l.title = QRect(inner + 38, y, textRight - inner - 38, 22);
    l.details = QRect(inner + 38, y + 24, textRight - inner - 38, 18);
    if (!_compact) {
        l.edit = QRect(right - actionsWidth, y, kEditWidth, kButton);
        if (row.recipe)
            l.remove = QRect(right - kButton, y, kButton, kButton);
    }
    // The header is at least 46 high for the icon and two text lines (24 + 18 = 42), or as high as
    // the buttons when they stand in it.
    y += std::max(46, _compact ? 0 : kButton) + 8;

    const QFont chips = chipFont(font);
    QList<int> widths;
    // The 22 is side padding. paint elides at the width less 12, so a tag that was not cut keeps
    // its whole text. The ingredient chips do the same with 18.
    for (const QString& t : metricTexts(row))
        widths.append(QFontMetrics(chips).horizontalAdvance(t) + 22);
    int bottom = y;
    l.metrics = flow(widths, {inner, y}, right, kTag, &bottom);
    y = bottom + 8;
    widths.clear();
    for (const QString& t : ingredientTexts(row))
        widths.append(QFontMetrics(chips).horizontalAdvance(t) + 18);
    if (!widths.isEmpty()) {
        l.ingredients = flow(widths, {inner, y}, right, kChip, &bottom);
        y = bottom + 8;
    }
    if (_compact) {
        // The divider is filled in the compact layout alone; paint takes an empty rectangle to
        // mean no divider.
        l.divider = QRect(inner, y, right - inner, 1);
        y += 9;
        l.edit = QRect(right - actionsWidth, y, kEditWidth, kButton);
        if (row.recipe)
            l.remove = QRect(right - kButton, y, kButton, kButton);
        y += kButton + 8;
    }
    // Each block above left a gap of 8 below itself; taking it off here leaves exactly kPad under
    // the last one.
    y += kPad - 8;
    l.card.setHeight(y - l.card.top());
    // The gap is counted above and below the card, so two neighbours stand 2 x 4 = 8 apart.
    l.height = l.card.height() + 2 * kGap;
    return l;
}

QSize RecipesWasteRecipeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= _model->rowCount())
        return {280, 120};
    // The height depends on the width through wrapping, so the view's current width is used, with
    // 280 as the floor that layoutOf also applies.
    const QRect rect(0, 0, std::max(280, option.rect.width()), 0);
    return {rect.width(), layoutOf(_model->rowAt(index.row()), rect, option.font).height};
}

void RecipesWasteRecipeDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const RecipeRow& row = _model->rowAt(index.row());
    const Layout l = layoutOf(row, option.rect, option.font);
    p->save();
    QStyleOptionViewItem cardOption = option;
    // The card takes its computed height and not that of the option, so it does not stretch if the
    // view hands over a taller rectangle.
    cardOption.rect = QRect(option.rect.left(), option.rect.top(), option.rect.width(), l.height);
    paintCard(p, cardOption, theme, kGap);
    // The texts are French: they read left to right in their mirrored places.
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::Alignment leading = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    // Together with AlignAbsolute this stops Qt from swapping left and right by itself. The side
    // is already chosen in leading, and a second swap would undo it.
    p->setLayoutDirection(Qt::LeftToRight);

    const QColor blue = AppTheme::accentBlueOf(theme);
    const QColor muted = AppTheme::textMutedOf(theme);
    QFont icons(MaterialIcons::fontFamily());
    icons.setPixelSize(24);
    p->setFont(icons);
    p->setPen(row.recipe ? blue : muted);
    p->drawText(shown(option, l.icon), Qt::AlignCenter, MaterialIcons::named(row.recipe ? QStringLiteral("receipt_long") : QStringLiteral("inventory_2")).text());

    const QFont titleFont = pixelFont(option.font, 15, true);
    p->setFont(titleFont);
    p->setPen(AppTheme::textOf(theme));
    p->drawText(shown(option, l.title), leading,
        QFontMetrics(titleFont).elidedText(row.title(), Qt::ElideRight, l.title.width()));

    // The ref in blue, then the yield or the missing sheet, on one elided line.
    QFont detailsFont = pixelFont(option.font, 12, false);
    QRect details = l.details;
    if (row.product && !row.product->ref.isEmpty()) {
        const QFont refFont = pixelFont(option.font, 12, true);
        // A long ref may take the whole line but no more, and is elided there.
        const int w = std::min(QFontMetrics(refFont).horizontalAdvance(row.product->ref), details.width());
        p->setFont(refFont);
        p->setPen(blue);
        p->drawText(shown(option, QRect(details.left(), details.top(), w, details.height())), leading,
            QFontMetrics(refFont).elidedText(row.product->ref, Qt::ElideRight, w));
        // Moving the left edge keeps the right one, so the width shrinks: a 200 wide line with a
        // 60 wide ref leaves 130 for the rest.
        details.setLeft(details.left() + w + 10);
    }
    QString line;
    if (!row.recipe) {
        detailsFont.setItalic(true);
        line = QStringLiteral("Aucune fiche technique");
    } else {
        line = QStringLiteral("Rendement : ") + QuantityText::of(row.recipe->yield_qty) + QStringLiteral(" ") + row.recipe->yield_unit
            + QStringLiteral(" · ") + QString::number(row.recipe->ingredients.size()) + QStringLiteral(" ingrédient(s)");
    }
    p->setFont(detailsFont);
    p->setPen(muted);
    // Too little room for readable text draws nothing. The width can even be negative here: a ref
    // filling a 200 wide line leaves -10.
    if (details.width() > 20)
        p->drawText(shown(option, details), leading,
            QFontMetrics(detailsFont).elidedText(line, Qt::ElideRight, details.width()));

    const QFont chips = chipFont(option.font);
    const QList<QString> metrics = metricTexts(row);
    const QColor marginColour = RecipesWaste::marginColour(theme, row.margin());
    // Same order as metricTexts: price, cost, margin.
    const QList<QColor> metricColours{AppTheme::textOf(theme), AppTheme::accentOrangeOf(theme), marginColour};
    for (int i = 0; i < l.metrics.size(); ++i) {
        const QRect r = shown(option, l.metrics.at(i));
        const bool highlighted = i == 2;
        p->setPen(highlighted ? QPen(marginColour, 1.5) : QPen(AppTheme::borderOf(theme), 1));
        p->setBrush(highlighted ? CartViews::withAlpha(marginColour, 0.14) : AppTheme::panelRecessedOf(theme));
        // The half-pixel inset keeps the outline's stroke within the tag's rectangle.
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p->setFont(chips);
        p->setPen(metricColours.at(i));
        p->drawText(r, Qt::AlignCenter, QFontMetrics(chips).elidedText(metrics.at(i), Qt::ElideRight, r.width() - 12));
    }
    const QList<QString> ingredients = ingredientTexts(row);
    for (int i = 0; i < l.ingredients.size(); ++i) {
        const QRect r = shown(option, l.ingredients.at(i));
        drawChip(*p, r, QFontMetrics(chips).elidedText(ingredients.at(i), Qt::ElideRight, r.width() - 12), muted, chips);
    }
    if (!l.divider.isEmpty()) {
        p->setPen(Qt::NoPen);
        p->setBrush(AppTheme::borderOf(theme));
        p->drawRect(shown(option, l.divider));
    }

    const QRect edit = shown(option, l.edit);
    p->setPen(QPen(blue, 1.2));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(QRectF(edit).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QString editText = row.recipe ? QStringLiteral("Modifier") : QStringLiteral("Créer recette");
    QFont editIcon(MaterialIcons::fontFamily());
    editIcon.setPixelSize(18);
    const QFont editFont = pixelFont(option.font, 13, true);
    const int textWidth = QFontMetrics(editFont).horizontalAdvance(editText);
    // 40 is held back for the icon and margins, so in the 132 wide button the text gets at most
    // 92.
    const int shownText = std::min(textWidth, edit.width() - 40);
    // Icon (20), gap (4) and text are centred as one group: a 60 wide text starts the group (132 -
    // 60 - 24) / 2 = 24 from the edge, with the text 24 further on. The floor of 8 keeps it off
    // the border.
    const int start = edit.left() + std::max(8, (edit.width() - shownText - 24) / 2);
    // Right to left, the icon goes after the text instead of before it, within the same centred
    // group.
    const QRect iconRect(rtl ? start + shownText + 4 : start, edit.top(), 20, edit.height());
    const QRect textRect(rtl ? start : start + 24, edit.top(), shownText + 4, edit.height());
    p->setFont(editIcon);
    p->setPen(blue);
    p->drawText(iconRect, Qt::AlignCenter, MaterialIcons::named(row.recipe ? QStringLiteral("edit") : QStringLiteral("add")).text());
    p->setFont(editFont);
    // The 2 extra pixels keep a text that just fits from being elided by rounding.
    p->drawText(textRect, Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(editFont).elidedText(editText, Qt::ElideRight, shownText + 2));
    if (!l.remove.isEmpty())
        paintButton(p, option, l.remove, AppTheme::accentRedOf(theme), QStringLiteral("delete"));
    p->restore();
}

RecipesWasteRecipeDelegate::Action RecipesWasteRecipeDelegate::actionAt(const QStyleOptionViewItem& option, const QModelIndex& index,
    QPoint pos) const
{
    // An index past the end of the model, such as a stale one, hits no button.
    if (!index.isValid() || index.row() >= _model->rowCount())
        return Action::none;
    const Layout l = layoutOf(_model->rowAt(index.row()), option.rect, option.font);
    // The position in this list is what the switch reads: 0 is edit, 1 is remove. Without a sheet
    // the second entry is left out, so remove cannot be returned.
    QList<QRect> buttons{l.edit};
    if (!l.remove.isEmpty())
        buttons.append(l.remove);
    switch (buttonAt(option, buttons, pos)) {
    case 0:
        return Action::edit;
    case 1:
        return Action::remove;
    default:
        return Action::none;
    }
}

bool RecipesWasteRecipeDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const Action action = actionAt(option, index, pos);
    // A tap elsewhere on the card returns false, and no signal is sent.
    if (action == Action::none)
        return false;
    // The signal carries a row number, which is valid only until the model's rows change; a
    // receiver should look up its item first.
    emit actionTriggered(index.row(), action);
    return true;
}

QString RecipesWasteRecipeDelegate::tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const
{
    // The tip follows the same hit test as a tap, so it names the action a tap there would start.
    // The edit texts repeat those drawn in paint and must change with them.
    switch (actionAt(option, index, pos)) {
    case Action::edit:
        return _model->rowAt(index.row()).recipe ? QStringLiteral("Modifier") : QStringLiteral("Créer recette");
    case Action::remove:
        return QStringLiteral("Supprimer la fiche technique");
    default:
        return QString();
    }
}
