/*
 * Draws a group card and turns a position on it into an action. paint(), tapped() and tipAt() all
 * take the button places from actionRects(), so what is drawn and what reacts stay aligned. The
 * delegate keeps no state of its own: texts and the selected flag come from the model's roles at
 * each paint, and a tap leaves as actionTriggered with the row number.
 */
#include "views/management/options_manager_group_delegate.h"

#include <QPainter>
#include <QTextLayout>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/options_manager_group_model.h"
#include "views/management/options_manager_text_painter.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_grid_delegate.h"

using namespace ManagementCardPainter;

namespace {

// Space left above and below the card inside its row: a row is 118 + 2 * 5 = 128 high.
constexpr int kGap = 5;
constexpr int kCardHeight = 118;
constexpr int kChipHeight = 22;

// At most two lines of `text` within `width`, the second elided when more is left.
QStringList twoLines(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Setting the width is what breaks the line, so textLength() is meaningful only after it.
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The second line takes all the remaining text, not just what the layout would fit, so
            // that elidedText() can see there is more and add the ellipsis.
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

OptionsManagerGroupDelegate::OptionsManagerGroupDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 220, kCardHeight + 2 * kGap)
{
}

// The order is a contract: index 0 is edit and index 1 is delete, as tapped() and tipAt() expect.
QList<QRect> OptionsManagerGroupDelegate::actionRects(const QRect& rowRect) const
{
    const int top = rowRect.top() + kGap + 10;
    // QRect::right() is the last pixel inside, hence the + 1. For a row 300 wide starting at 0,
    // right() is 299 and this gives 290, so the delete button ends at pixel 289, with 10 free
    // pixels after it. The edit button ends 6 pixels before the delete one.
    const int right = rowRect.right() - 10 + 1;
    return {QRect(right - 2 * kButton - 6, top, kButton, kButton), QRect(right - kButton, top, kButton, kButton)};
}

QString OptionsManagerGroupDelegate::tooltipOf(Action action)
{
    switch (action) {
    case Action::edit:
        return QStringLiteral("Modifier le groupe");
    case Action::remove:
        return QStringLiteral("Supprimer le groupe");
    default:
        return QString();
    }
}

void OptionsManagerGroupDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    // The tint goes over the card but before the texts, which would otherwise be veiled by it.
    if (index.data(OptionsManagerGroupModel::SelectedRole).toBool()) {
        const QColor violet = QColor::fromRgba(ProductGridColors::optionsViolet);
        p->setPen(QPen(violet, 2));
        p->setBrush(CartViews::withAlpha(violet, 0.10));
        // A pen 2 wide spills 1 pixel on each side of its path; the inset of 1 keeps the outline
        // within the card.
        p->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 12, 12);
    }
    const QList<QRect> buttons = actionRects(option.rect);
    const int left = card.left() + kPad;
    // Name and scope share this width and stop 10 pixels short of the edit button.
    const int textWidth = buttons.first().left() - 10 - left;

    const QFont nameFont = pixelFont(option.font, 15, true);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    const QRect nameRect(left, card.top() + 12, textWidth, 22);
    OptionsManagerTextPainter::line(p, option, nameRect, true,
                                    QFontMetrics(nameFont).elidedText(index.data(OptionsManagerGroupModel::NameRole).toString(), Qt::ElideRight, textWidth));

    const QFont scopeFont = pixelFont(option.font, 12, false);
    p->setFont(scopeFont);
    p->setPen(AppTheme::textMutedOf(theme));
    const QStringList scope = twoLines(index.data(OptionsManagerGroupModel::ScopeRole).toString(), scopeFont, textWidth);
    // Lines are 17 apart and start 36 below the card's top, so two of them end at 70. The badges
    // start at 118 - 1 - 12 - 22 = 83, which leaves no room for a third line.
    for (int i = 0; i < scope.size(); ++i)
        OptionsManagerTextPainter::line(p, option, QRect(left, nameRect.bottom() + 3 + i * 17, textWidth, 17), true, scope.at(i));

    const bool required = index.data(OptionsManagerGroupModel::RequiredRole).toBool();
    OptionsManagerTextPainter::chips(
        p, option, {left, card.bottom() - 12 - kChipHeight}, card.right() - kPad, kChipHeight, 18,
        {{required ? QStringLiteral("Obligatoire") : QStringLiteral("Facultatif"),
          required ? AppTheme::accentOrangeOf(theme) : AppTheme::accentBlueOf(theme)},
         {index.data(OptionsManagerGroupModel::BoundsRole).toString(), AppTheme::textMutedOf(theme)},
         {index.data(OptionsManagerGroupModel::CountRole).toString(), AppTheme::primaryGreenOf(theme)}});

    paintEditAndDelete(p, option, theme, buttons);
    p->restore();
}

bool OptionsManagerGroupDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    // A tap outside the row is declined; inside it, whatever is not a button selects the group,
    // the gap around the card included.
    if (!option.rect.contains(pos))
        return false;
    switch (buttonAt(option, actionRects(option.rect), pos)) {
    case 0:
        emit actionTriggered(index.row(), Action::edit);
        break;
    case 1:
        emit actionTriggered(index.row(), Action::remove);
        break;
    default:
        emit actionTriggered(index.row(), Action::select);
        break;
    }
    return true;
}

QString OptionsManagerGroupDelegate::tipAt(const QStyleOptionViewItem& option, const QModelIndex&, QPoint pos) const
{
    const int hit = buttonAt(option, actionRects(option.rect), pos);
    return hit == 0 ? tooltipOf(Action::edit) : hit == 1 ? tooltipOf(Action::remove) : QString();
}
