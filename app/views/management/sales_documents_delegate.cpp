/*
 * Draws each sale as a card with its reference, customer, date, state chips, amount and a row of
 * action capsules, and turns clicks and hovers on those capsules into signals and tooltips. The
 * view asks sizeHint for the card's height, then paint fills it. actionRects is the single source
 * of capsule positions for painting, clicking and tooltips, so what is seen is what reacts. Every
 * method reads the sale from _model by row number, so the view's rows must be that model's rows in
 * the same order. The _compact flag picks between one line and a stacked layout, and must not
 * change without a new layout of the view.
 */
#include "views/management/sales_documents_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kCardGap = 8;     // between two cards
constexpr int kPadding = 12;    // inside a card
constexpr int kWideHeight = 76; // card height on one line (at least 68)
// Widths kept for the amount. The wide layout takes this from the text area, and amountFont
// shrinks the digits to fit it.
constexpr int kAmountWide = 114;
constexpr int kAmountCompact = 110;
constexpr int kLine = 22;
constexpr int kAmountLine = 28;

QFont sized(const QFont& base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Digits of equal width, so that references and amounts line up from card to card.
QFont tabular(const QFont& base, int pixels, bool bold)
{
    return CartViews::figuresFont(base, pixels, bold);
}

// The amount's font, shrunk until the text fits the column.
QFont amountFont(const QFont& base, const QString& text, int width)
{
    // Tries 18 down to 10 pixels and takes the first size that fits. At 9 the text is accepted
    // even if still too wide, so an amount is never elided.
    for (int px = 18; px > 9; --px) {
        const QFont f = tabular(base, px, true);
        if (QFontMetrics(f).horizontalAdvance(text) <= width)
            return f;
    }
    return tabular(base, 9, true);
}

// A small rounded chip; returns its width.
int drawChip(QPainter* p, const QRect& lineRect, int x, const QString& text, const QColor& fg, const QColor& bg,
             const QStyleOptionViewItem& option)
{
    const QFont f = sized(option.font, 11, true);
    const int w = QFontMetrics(f).horizontalAdvance(text) + 14;
    // What is left of the line after x. Under 24 pixels nothing is drawn and 0 is returned;
    // otherwise the chip narrows to the space and its text is elided.
    const int available = lineRect.right() - x;
    if (available < 24)
        return 0;
    const QRect chip(x, lineRect.center().y() - 10, std::min(w, available), 20);
    const QRect vis = QStyle::visualRect(option.direction, option.rect, chip);
    p->setPen(Qt::NoPen);
    p->setBrush(bg);
    p->drawRoundedRect(vis, 10, 10);
    p->setPen(fg);
    p->setFont(f);
    p->drawText(vis, Qt::AlignCenter, QFontMetrics(f).elidedText(text, Qt::ElideRight, chip.width() - 10));
    // The width really drawn, which the caller adds to x to place the next chip.
    return chip.width();
}

} // namespace

SalesDocumentsDelegate::SalesDocumentsDelegate(const SalesDocumentsModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
{
}

int SalesDocumentsDelegate::compactHeight(int width, int count) const
{
    const int inner = std::max(capsuleSize, width - 2 * kPadding);
    // n capsules need n sizes and n - 1 gaps, so one gap is added to the width before dividing.
    // With capsules of 40 and gaps of 8, for instance, an inner width of 336 gives 344 / 48 = 7.
    // At least one is kept, so the next division never meets zero.
    const int perLine = std::max(1, (inner + capsuleGap) / (capsuleSize + capsuleGap));
    // Rounds up: 7 actions at 4 per line make (7 + 3) / 4 = 2 lines.
    const int lines = (count + perLine - 1) / perLine;
    // Everything but the capsules adds up to 8 + 24 + 44 + 28 + 17 = 121 pixels. The same terms
    // place the capsules in actionRects and the texts in paint, so they have to change together or
    // the last line of capsules leaves the card.
    return kCardGap + 2 * kPadding + 2 * kLine + kAmountLine + 17 + lines * capsuleSize + (lines - 1) * capsuleGap;
}

QSize SalesDocumentsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The card is as wide as the list's viewport, whatever width the view asks about.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // Without a view the option's own width is used, and 600 when that is not set either.
    const int width = view ? view->viewport()->width() : (option.rect.width() > 0 ? option.rect.width() : 600);
    if (!_compact)
        return {width, kWideHeight + kCardGap};
    // Heights differ from row to row when the number of actions needs a different number of lines,
    // so compact rows cannot be treated as uniform.
    return {width, compactHeight(width, int(_model.actionsOf(index.row()).size()))};
}

// Places the capsules left to right first, then mirrors them inside the row for the given
// direction. The result has one rectangle per action, in the order of the model's actionsOf, which
// lets an index into one serve for the other.
QList<QRect> SalesDocumentsDelegate::actionRects(const QRect& rowRect, int count, Qt::LayoutDirection direction) const
{
    QList<QRect> rects;
    // Half the gap goes above the card and half below, 4 pixels each, so neighbouring cards stand
    // 8 apart.
    const QRect card = rowRect.adjusted(0, kCardGap / 2, 0, -kCardGap / 2);
    if (!_compact) {
        // Room for the most capsules any row has, filled from its start: the amounts of all
        // cards stand in one column and each action keeps its place from card to card.
        const int most = std::max(count, int(SalesDocumentsModel::actionsFor({}, _model.emailEnabled()).size()));
        // QRect::right() is the last pixel inside the rectangle, hence the + 1: a full set of
        // capsules ends exactly kPadding before the card's edge. A row with fewer leaves the free
        // places at the end.
        int x = card.right() - kPadding - most * capsuleSize - (most - 1) * capsuleGap + 1;
        for (int i = 0; i < count; ++i, x += capsuleSize + capsuleGap)
            rects << QRect(x, card.center().y() - capsuleSize / 2, capsuleSize, capsuleSize);
    } else {
        const int inner = std::max(capsuleSize, card.width() - 2 * kPadding);
        // Has to give the same number per line as compactHeight, which holds as long as the row is
        // as wide as sizeHint said.
        const int perLine = std::max(1, (inner + capsuleGap) / (capsuleSize + capsuleGap));
        const int top = card.top() + kPadding + 2 * kLine + kAmountLine + 17;
        for (int i = 0; i < count; ++i)
            rects << QRect(card.left() + kPadding + (i % perLine) * (capsuleSize + capsuleGap),
                           top + (i / perLine) * (capsuleSize + capsuleGap), capsuleSize, capsuleSize);
    }
    for (QRect& r : rects)
        r = QStyle::visualRect(direction, rowRect, r);
    return rects;
}

void SalesDocumentsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const SaleOrder& sale = _model.sale(index.row());
    const QList<SalesDocumentsModel::Action> actions = _model.actionsOf(index.row());
    const QWidget* view = option.widget;
    // Pen, brush, font and direction are all changed below; the restore at the end keeps them from
    // reaching the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setLayoutDirection(option.direction);
    auto vis = [&option](const QRect& rect) { return QStyle::visualRect(option.direction, option.rect, rect); };
    const Qt::Alignment leading = Qt::AlignLeading | Qt::AlignVCenter;

    const QRect card = option.rect.adjusted(1, kCardGap / 2, -1, -kCardGap / 2);
    const bool focused = (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected);
    painter->setPen(QPen(focused ? AppTheme::accentBlueOf(view) : AppTheme::borderOf(view), focused ? 2 : 1));
    painter->setBrush(option.state & QStyle::State_MouseOver ? AppTheme::chipBgOf(view) : AppTheme::cardOf(view));
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    // Asked for left to right whatever the real direction, because the text areas below are worked
    // out in those coordinates and mirrored one by one through vis. Mirrored rectangles here would
    // be mirrored twice.
    const QList<QRect> buttons = actionRects(option.rect, int(actions.size()), Qt::LeftToRight);
    const int amountWidth = _compact ? kAmountCompact : kAmountWide;
    QRect info;
    QRect amountRect;
    if (!_compact) {
        // With no action the amount moves to the card's inner edge.
        const int actionsLeft = buttons.isEmpty() ? card.right() - kPadding : buttons.first().left();
        amountRect = QRect(actionsLeft - 12 - amountWidth, card.top(), amountWidth, card.height());
        // The two text lines are centred in the card, 16 pixels down in a height of 76. The floor
        // of 40 keeps the width positive in a very narrow view.
        info = QRect(card.left() + kPadding + 2, card.top() + (card.height() - 2 * kLine) / 2,
                     std::max(40, amountRect.left() - 12 - card.left() - kPadding), 2 * kLine);
    } else {
        info = QRect(card.left() + kPadding, card.top() + kPadding, card.width() - 2 * kPadding, 2 * kLine);
        amountRect = QRect(info.left(), info.bottom() + 1, info.width(), kAmountLine);
    }

    // First line: the reference, then the customer.
    const QRect line1(info.left(), info.top(), info.width(), kLine);
    const QFont refFont = tabular(option.font, 15, true);
    // The reference takes at most two thirds of the line, so the customer keeps a share: on 300
    // pixels a long reference stops at 200 and the name gets the 90 after a gap of 10.
    const int refWidth = std::min(QFontMetrics(refFont).horizontalAdvance(sale.localRef) + 2, line1.width() * 2 / 3);
    painter->setFont(refFont);
    painter->setPen(AppTheme::accentBlueOf(view));
    painter->drawText(vis(QRect(line1.left(), line1.top(), refWidth, kLine)), leading,
                      QFontMetrics(refFont).elidedText(sale.localRef, Qt::ElideRight, refWidth));
    const QFont nameFont = sized(option.font, 14, false);
    const QRect nameRect(line1.left() + refWidth + 10, line1.top(), std::max(0, line1.width() - refWidth - 10), kLine);
    painter->setFont(nameFont);
    painter->setPen(AppTheme::textOf(view));
    painter->drawText(vis(nameRect), leading, QFontMetrics(nameFont).elidedText(sale.customerName, Qt::ElideRight, nameRect.width()));

    // Second line: date, payment chip, ERP state chip.
    const QRect line2(info.left(), line1.bottom() + 1, info.width(), kLine);
    const QFont dateFont = tabular(option.font, 12, false);
    const QString date = SalesDocumentsModel::dateText(sale);
    const int dateWidth = QFontMetrics(dateFont).horizontalAdvance(date) + 4;
    painter->setFont(dateFont);
    painter->setPen(AppTheme::textMutedOf(view));
    painter->drawText(vis(QRect(line2.left(), line2.top(), dateWidth, kLine)), leading | Qt::TextForceLeftToRight, date);
    int x = line2.left() + dateWidth + 8;
    // If there is no room for this chip, x still moves on and the state chip finds even less room,
    // so both are left out.
    x += drawChip(painter, line2, x, SalesDocumentsModel::paymentChipText(sale), AppTheme::textMutedOf(view), AppTheme::chipBgOf(view), option) + 6;
    const SalesDocumentsModel::State state = SalesDocumentsModel::stateOf(sale);
    QColor stateBg = SalesDocumentsModel::stateColour(state, view);
    stateBg.setAlphaF(0.14);
    drawChip(painter, line2, x, SalesDocumentsModel::stateText(state), SalesDocumentsModel::stateColour(state, view), stateBg, option);

    // The amount, right-aligned; a cancelled ticket's is struck through.
    const QString amount = SalesDocumentsModel::amountText(sale);
    QFont af = amountFont(option.font, amount, amountWidth);
    // Set after the size was chosen, as a strike-out does not change the width of the text.
    af.setStrikeOut(state == SalesDocumentsModel::State::cancelled);
    painter->setFont(af);
    painter->setPen(SalesDocumentsModel::amountColour(sale, view));
    // In the wide layout this is amountRect itself; in the compact one, only the last 110 pixels
    // of its line.
    const QRect amountBox(amountRect.right() - amountWidth + 1, amountRect.top(), amountWidth, amountRect.height());
    // Amounts read left to right in every language ("0,00 DH", never "DH 0,00").
    painter->drawText(vis(amountBox), Qt::AlignTrailing | Qt::AlignVCenter | Qt::TextForceLeftToRight, amount);

    if (_compact) {
        painter->setPen(AppTheme::borderSubtleOf(view));
        // The separator falls 35 pixels under the top of the amount line, ten above the first
        // capsules.
        const int y = amountRect.bottom() + 8;
        painter->drawLine(vis(QRect(card.left() + kPadding, y, card.width() - 2 * kPadding, 1)).topLeft(),
                          vis(QRect(card.left() + kPadding, y, card.width() - 2 * kPadding, 1)).topRight());
    }

    // The capsules: tinted square, border, glyph.
    QFont glyph(MaterialIcons::fontFamily());
    glyph.setPixelSize(20);
    // Now in the real direction: these are drawn without vis and match the rectangles hitAction
    // tests.
    const QList<QRect> shown = actionRects(option.rect, int(actions.size()), option.direction);
    for (int i = 0; i < actions.size(); ++i) {
        const QColor c = SalesDocumentsModel::colourOf(actions[i], view);
        QColor fill = c;
        fill.setAlphaF(0.12);
        QColor border = c;
        border.setAlphaF(0.35);
        painter->setPen(QPen(border, 1));
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(shown[i]).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter->setPen(c);
        painter->setFont(glyph);
        painter->drawText(shown[i], Qt::AlignCenter, MaterialIcons::named(SalesDocumentsModel::iconOf(actions[i])).text());
    }
    painter->restore();
}

// Gives the index of the capsule under the point, or -1 in the gaps and on the rest of the card.
// The option must carry the row's current rectangle and direction, or the test would miss what was
// painted.
int SalesDocumentsDelegate::hitAction(const QPoint& pos, const QStyleOptionViewItem& option, int row) const
{
    const QList<QRect> rects = actionRects(option.rect, int(_model.actionsOf(row).size()), option.direction);
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos))
            return i;
    return -1;
}

// Acts when the left button is released on a capsule. Everything else returns false, so the view
// goes on with its own handling, such as selecting the card.
bool SalesDocumentsDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int hit = hitAction(mouse->position().toPoint(), option, index.row());
    if (hit < 0)
        return false;
    // The index is within the list, since hitAction built its rectangles from the same row's
    // actions.
    emit actionTriggered(index.row(), _model.actionsOf(index.row()).at(hit));
    return true;
}

bool SalesDocumentsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event && index.isValid()) {
        const int hit = hitAction(event->pos(), option, index.row());
        if (hit >= 0) {
            QToolTip::showText(event->globalPos(), SalesDocumentsModel::tooltipOf(_model.actionsOf(index.row()).at(hit)), view);
            return true;
        }
    }
    // Away from the capsules the base class decides, showing the model's own tooltip if it has
    // one.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
