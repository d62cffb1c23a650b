/*
 * Draws a loss card from the model's row and tells the view how high that card is. sizeHint and
 * paint share hasNote and the height constants, so the space reserved and the lines drawn must
 * change together. paint works out its rectangles from left to right, passes each through shown
 * for the option's direction, and gives fixed places to the icon and cost before the name, badges
 * and date share what is left.
 */
#include "views/management/waste_log_delegate.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "utils/quantity_text.h"
#include "views/management/management_card_painter.h"
#include "views/management/recipes_waste_figures.h"
#include "views/management/waste_log_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;

namespace {

constexpr int kGap = 4;
constexpr int kBox = 40;
constexpr int kPlainHeight = 80;
constexpr int kNoteHeight = 22;

// A note of blanks counts as none, so it neither raises the card nor draws an empty line.
bool hasNote(const WasteLog& log)
{
    return log.notes && !log.notes->trimmed().isEmpty();
}

} // namespace

WasteLogDelegate::WasteLogDelegate(WasteLogModel* model, QObject* parent)
    : ManagementCardDelegate(parent, 280, kPlainHeight + 2 * kGap)
    , _model(model)
{
}

// A plain card takes 80 + 2 * 4 = 88 pixels and one with a note 80 + 22 + 8 = 110. An index
// outside the model gets the plain height, since logAt must not be called with a missing row.
QSize WasteLogDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool note = index.isValid() && index.row() < _model->rowCount() && hasNote(_model->logAt(index.row()));
    return {std::max(280, option.rect.width()), kPlainHeight + (note ? kNoteHeight : 0) + 2 * kGap};
}

void WasteLogDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const WasteLog& log = _model->logAt(index.row());
    const RecipesWaste::Reason reason = RecipesWaste::reasonOf(log.reason);
    const QColor colour = RecipesWaste::reasonColour(theme, log.reason);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    // The texts are French: they read left to right in their mirrored places.
    const bool rtl = option.direction == Qt::RightToLeft;
    // AlignAbsolute stops Qt from swapping left and right by itself; the side is already chosen
    // here from the option's direction.
    const Qt::Alignment leading = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment trailing = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    p->setLayoutDirection(Qt::LeftToRight);
    const int left = card.left() + kPad;
    const int right = card.right() - kPad;
    const int top = card.top() + 12;

    const QRect box(left, top, kBox, kBox);
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(colour, 0.14));
    p->drawRoundedRect(shown(option, box), 10, 10);
    QFont icons(MaterialIcons::fontFamily());
    icons.setPixelSize(22);
    p->setFont(icons);
    p->setPen(colour);
    p->drawText(shown(option, box), Qt::AlignCenter, MaterialIcons::named(reason.icon).text());

    const int textLeft = left + kBox + 12;
    const QFont costFont = pixelFont(option.font, 15, true);
    const QString cost = QStringLiteral("-") + AppTheme::formatCurrency(log.cost_value_ht);
    // The cost is measured first and keeps its full width, so a long product name is elided and
    // the amount is not. With textLeft at 72, right at 500 and a cost 70 wide, the cost starts at
    // 430 and the name gets 430 - 10 - 72 = 348.
    const int costWidth = QFontMetrics(costFont).horizontalAdvance(cost) + 4;
    const QRect costRect(right - costWidth, top, costWidth, 22);
    const QRect nameRect(textLeft, top, costRect.left() - 10 - textLeft, 22);
    const QFont nameFont = pixelFont(option.font, 15, true);
    p->setFont(nameFont);
    p->setPen(AppTheme::textOf(theme));
    p->drawText(shown(option, nameRect), leading,
        QFontMetrics(nameFont).elidedText(_model->productNameAt(index.row()), Qt::ElideRight, nameRect.width()));
    p->setFont(costFont);
    p->setPen(AppTheme::accentRedOf(theme));
    p->drawText(shown(option, costRect), trailing, cost);

    // The badges, then the date and the operator, as far as the card allows.
    const QFont chips = chipFont(option.font);
    int x = textLeft;
    const int badgeTop = top + 28;
    const QString qty = QStringLiteral("Qté : -") + QuantityText::of(log.qty) + QStringLiteral(" ") + log.unit;
    // Each badge takes its own width or what remains of the line, and x moves on by that width
    // plus 8. Below 24 pixels nothing readable fits and the loop stops: with 20 left after the
    // reason, the quantity is dropped, and the date too, as it needs more than 30.
    for (const auto& [text, ink] : {std::pair{reason.label, colour}, std::pair{qty, AppTheme::textMutedOf(theme)}}) {
        const int w = std::min(chipWidth(text, option.font, 18), std::max(0, right - x));
        if (w < 24)
            break;
        drawChip(*p, shown(option, QRect(x, badgeTop, w, 22)), QFontMetrics(chips).elidedText(text, Qt::ElideRight, w - 10), ink, chips);
        x += w + 8;
    }
    QString when = log.created_at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    if (log.operator_name && !log.operator_name->trimmed().isEmpty())
        when += QStringLiteral("  • ") + log.operator_name->trimmed();
    const QFont smallFont = pixelFont(option.font, 12, false);
    if (right - x > 30) {
        p->setFont(smallFont);
        p->setPen(AppTheme::textMutedOf(theme));
        const QRect whenRect(x, badgeTop, right - x, 22);
        p->drawText(shown(option, whenRect), leading,
            QFontMetrics(smallFont).elidedText(when, Qt::ElideRight, whenRect.width()));
    }
    // The note starts 12 + 28 + 28 = 68 pixels below the card's top and ends at 86, which fits
    // only because sizeHint adds kNoteHeight to the 80 of a plain card.
    if (hasNote(log)) {
        const QRect noteRect(textLeft, badgeTop + 28, right - textLeft, 18);
        p->setFont(smallFont);
        p->setPen(AppTheme::textOf(theme));
        p->drawText(shown(option, noteRect), leading,
            QFontMetrics(smallFont).elidedText(log.notes->trimmed(), Qt::ElideRight, noteRect.width()));
    }
    p->restore();
}
