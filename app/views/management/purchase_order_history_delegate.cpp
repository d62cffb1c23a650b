/*
 * Draws one order as a card and reports which of its action buttons was released. The buttons
 * depend on the order and on the PDF setting, so both paint and editorEvent run the same chain:
 * orderOf, actionsOf, then actionRects with the option's font. Positions in the action list and in
 * the rectangle list correspond, which is how a hit index becomes an action. The receiving flag
 * changes how a receive button looks and blocks its signal, but the button stays in the list.
 */
#include "views/management/purchase_order_history_delegate.h"

#include <algorithm>

#include <QPainter>
#include <QTextLayout>

#include "config/app_theme.h"
#include "views/management/management_card_painter.h"
#include "views/management/purchase_order_history_model.h"
#include "views/management/purchase_order_rules.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;
using CartViews::withAlpha;

namespace {

constexpr int kGap = 5;
constexpr int kCardHeight = 164;
constexpr int kBadge = 44;
constexpr int kActionHeight = 40;
constexpr int kTotalsWidth = 190;

QFont sized(const QFont& base, int pixels, bool bold)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Shared by actionRects, which measures the captions, and paint, which draws them; a different
// font in either place would make the captions misfit their buttons.
QFont buttonFont(const QFont& base)
{
    return sized(base, 13, true);
}

// At most `lines` lines of `text` wrapped to `width`, the last one elided.
void drawWrapped(QPainter* p, const QStyleOptionViewItem& option, const QRect& box, const QString& text, int lines)
{
    // The painter's current font drives both the metrics and the wrapping, so callers set it
    // before calling.
    const QFontMetrics metrics(p->font());
    QTextLayout layout(text, p->font());
    layout.beginLayout();
    QList<int> starts;
    QList<int> lengths;
    while (starts.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the start and length are read, since it decides how much
        // text the line takes and where the next line begins.
        line.setLineWidth(box.width());
        starts << line.textStart();
        lengths << line.textLength();
    }
    layout.endLayout();
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // The last kept line receives all the text from its start, not just its own wrapped part,
        // so that eliding shows when something was cut. With two lines allowed and breaks at 0, 30
        // and 58, the first draws characters 0 to 29 and the second draws everything from 30,
        // elided.
        const bool last = i == starts.size() - 1;
        const QString part = last ? metrics.elidedText(text.mid(starts.at(i)).trimmed(), Qt::ElideRight, box.width())
                                  : text.mid(starts.at(i), lengths.at(i)).trimmed();
        const QRect lineRect(box.left(), box.top() + int(i) * metrics.lineSpacing(), box.width(), metrics.lineSpacing());
        p->drawText(shown(option, lineRect), Qt::AlignLeading | Qt::AlignVCenter, part);
    }
}

} // namespace

PurchaseOrderHistoryDelegate::PurchaseOrderHistoryDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize PurchaseOrderHistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height is fixed at 164 + 2 * 5 = 174 pixels for each row, whatever the order contains;
    // the width follows the view but does not go below 300.
    return {std::max(300, option.rect.width()), kCardHeight + 2 * kGap};
}

// Gives a default-constructed order when the index belongs to another kind of model, or when the
// row is out of range.
PurchaseOrder PurchaseOrderHistoryDelegate::orderOf(const QModelIndex& index) const
{
    const auto* model = qobject_cast<const PurchaseOrderHistoryModel*>(index.model());
    return model ? model->orderAt(index.row()) : PurchaseOrder();
}

// The CSV export is offered for each order. A draft with PDF export enabled gets all four buttons
// (CSV, PDF, remove, receive), while a received or cancelled order keeps only the exports.
QList<PurchaseOrderHistoryDelegate::Action> PurchaseOrderHistoryDelegate::actionsOf(const PurchaseOrder& order) const
{
    QList<Action> actions {Action::exportCsv};
    if (_pdf)
        actions << Action::exportPdf;
    if (order.status == QLatin1String("draft"))
        actions << Action::remove;
    if (PurchaseOrderRules::canReceive(order))
        actions << Action::receive;
    return actions;
}

QString PurchaseOrderHistoryDelegate::textOf(Action action)
{
    switch (action) {
    case Action::exportCsv:
        return QStringLiteral("Exporter CSV");
    case Action::exportPdf:
        return QStringLiteral("Exporter PDF");
    case Action::remove:
        return QStringLiteral("Supprimer");
    case Action::receive:
        return QStringLiteral("Réceptionner en Stock");
    default:
        return QString();
    }
}

// Lays the buttons out from the right edge, last action first, each as wide as its caption plus 30
// pixels. Prepending restores the order of the actions, so rects.at(i) belongs to actions.at(i).
// With right at 500 and a last button 180 wide, that button starts at 320 and the previous one
// ends kButtonGap before it.
QList<QRect> PurchaseOrderHistoryDelegate::actionRects(const QRect& rowRect, const QList<Action>& actions, const QFont& font) const
{
    const QRect card = rowRect.adjusted(0, kGap, 0, -kGap);
    const QFontMetrics metrics(buttonFont(font));
    QList<QRect> rects;
    int right = card.right() - kPad + 1;
    const int top = card.bottom() - kPad - kActionHeight + 1;
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        const int width = metrics.horizontalAdvance(textOf(actions.at(i))) + 30;
        rects.prepend(QRect(right - width, top, width, kActionHeight));
        right -= width + kButtonGap;
    }
    return rects;
}

void PurchaseOrderHistoryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The context is a QPointer, so once that widget is destroyed it reads as null and the view's
    // own widget is used instead.
    const QWidget* theme = _themeContext ? _themeContext.data() : option.widget;
    const PurchaseOrder order = orderOf(index);
    const PurchaseOrderRules::StatusMeta meta = PurchaseOrderRules::statusMeta(order.status, theme);
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);

    const QRect badge(card.left() + kPad, card.top() + kPad, kBadge, kBadge);
    p->setPen(Qt::NoPen);
    p->setBrush(withAlpha(meta.colour, 0.14));
    p->drawRoundedRect(shown(option, badge), 10, 10);
    p->setFont(CartViews::iconFont(24));
    p->setPen(meta.colour);
    p->drawText(shown(option, badge), Qt::AlignCenter, CartViews::iconText(meta.icon));

    const int textLeft = badge.right() + 12;
    const int totalsLeft = card.right() - kPad - kTotalsWidth;
    // The middle column lies between the badge and the 190-pixel totals column, with 12 and 10
    // pixels of air.
    const int textWidth = totalsLeft - 10 - textLeft;

    const QFont refFont = sized(option.font, 15, true);
    const QFontMetrics refMetrics(refFont);
    // The reference may take half of the column, but at least 40 pixels, which leaves room for the
    // status chip and the supplier. In a 400-pixel column it is elided beyond 200.
    const QString ref = refMetrics.elidedText(order.po_ref, Qt::ElideRight, std::max(40, textWidth / 2));
    const QRect refRect(textLeft, card.top() + kPad, refMetrics.horizontalAdvance(ref) + 2, 22);
    p->setFont(refFont);
    p->setPen(AppTheme::textOf(theme));
    p->drawText(shown(option, refRect), Qt::AlignLeading | Qt::AlignVCenter, ref);
    const QFont chips = chipFont(option.font);
    const QRect chip(refRect.right() + 8, refRect.top() + 2, chipWidth(meta.label, option.font, 16), 18);
    drawChip(*p, shown(option, chip), meta.label, meta.colour, chips);
    const QFont supplierFont = sized(option.font, 13, true);
    // The supplier gets what remains after the chip; on a narrow card this could turn negative, so
    // it is clamped to 0.
    const QRect supplier(chip.right() + 10, refRect.top(), std::max(0, textLeft + textWidth - chip.right() - 10), 22);
    p->setFont(supplierFont);
    p->setPen(AppTheme::textMutedOf(theme));
    p->drawText(shown(option, supplier), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(supplierFont).elidedText(order.supplier_name, Qt::ElideRight, supplier.width()));

    const QFont small = sized(option.font, 12, false);
    // Only the font changes here: the info line keeps the muted pen set for the supplier.
    p->setFont(small);
    const QRect info(textLeft, refRect.bottom() + 4, textWidth, 18);
    p->drawText(shown(option, info), Qt::AlignLeading | Qt::AlignVCenter,
                QFontMetrics(small).elidedText(PurchaseOrderRules::infoLine(order), Qt::ElideRight, info.width()));

    const QFont totalsFont = CartViews::figuresFont(option.font, 13, true);
    p->setFont(totalsFont);
    p->setPen(AppTheme::textOf(theme));
    const QRect ht(totalsLeft, card.top() + kPad, kTotalsWidth, 20);
    p->drawText(shown(option, ht), Qt::AlignTrailing | Qt::AlignVCenter, QStringLiteral("HT : ") + AppTheme::formatCurrency(order.total_ht));
    p->setFont(CartViews::figuresFont(option.font, 15, true));
    p->setPen(AppTheme::primaryGreenOf(theme));
    const QRect ttc(totalsLeft, ht.bottom() + 3, kTotalsWidth, 22);
    p->drawText(shown(option, ttc), Qt::AlignTrailing | Qt::AlignVCenter, QStringLiteral("TTC : ") + AppTheme::formatCurrency(order.total_ttc));

    if (!order.items_json.isEmpty()) {
        p->setFont(small);
        p->setPen(AppTheme::textMutedOf(theme));
        // drawWrapped reads only the left, top and width of this box; the number of lines comes
        // from its last argument, not from the height of 34.
        const QRect summary(badge.left(), badge.bottom() + 8, card.width() - 2 * kPad, 34);
        drawWrapped(p, option, summary, PurchaseOrderRules::linesSummary(order), 2);
    }

    const QList<Action> actions = actionsOf(order);
    const QList<QRect> rects = actionRects(option.rect, actions, option.font);
    p->setFont(buttonFont(option.font));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Action action = actions.at(i);
        const QRect r = shown(option, rects.at(i));
        // The flag belongs to the delegate and not to one order, so a running reception greys the
        // receive button on each card that has one.
        const bool disabled = action == Action::receive && _receiving;
        QColor colour = action == Action::remove    ? AppTheme::accentRedOf(theme)
                        : action == Action::receive ? AppTheme::primaryGreenOf(theme)
                                                    : AppTheme::accentBlueOf(theme);
        if (disabled)
            colour = AppTheme::textSubtleOf(theme);
        // Receive stands out as a solid button with white text, while the others get a 10% tint
        // and a 35% outline. The half-pixel inset keeps the one-pixel outline inside the
        // rectangle.
        if (action == Action::receive) {
            p->setPen(Qt::NoPen);
            p->setBrush(colour);
            p->drawRoundedRect(QRectF(r), 10, 10);
            p->setPen(Qt::white);
        } else {
            p->setPen(QPen(withAlpha(colour, 0.35), 1));
            p->setBrush(withAlpha(colour, 0.10));
            p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            p->setPen(colour);
        }
        p->drawText(r, Qt::AlignCenter, textOf(action));
    }
    p->restore();
}

bool PurchaseOrderHistoryDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                               const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Releases that leftRelease does not accept stop here without reaching the base class.
    const std::optional<QPoint> pos = leftRelease(event);
    if (!pos)
        return false;
    const QList<Action> actions = actionsOf(orderOf(index));
    // The option's font must be the one paint used, because the button widths, and so the hit
    // areas, are measured from it.
    const int hit = buttonAt(option, actionRects(option.rect, actions, option.font), *pos);
    if (hit < 0)
        return false;
    // The tap is consumed without a signal, so a second reception cannot be started from here
    // while the flag is set.
    if (actions.at(hit) == Action::receive && _receiving)
        return true;
    emit actionTriggered(index.row(), actions.at(hit));
    return true;
}
