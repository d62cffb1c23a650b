#include "views/restaurant/floor_plan_table_model.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/auth/left_to_right_text.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cell_mirror.h"

FloorPlanCard FloorPlanCard::of(const RestaurantTable& table, const CartProvider& cart, bool selected, const TableAccessDecision& access,
    bool ready)
{
    FloorPlanCard card;
    card.table = table;
    card.selected = selected;
    card.ready = ready;
    const std::optional<OrderTab> tab = table.id.isEmpty() ? std::nullopt : cart.findTabForTable(table.id);
    const bool hasLines = tab && !tab->items.isEmpty();
    card.status = FloorPlanStatusFilter::effectiveStatus(table, tab);
    card.busy = card.status != TableStatus::free;
    card.statusLabel = statusLabelOf(card.status);
    const qint64 covers = tab ? tab->guestCount : table.guestCount >= 1 ? table.guestCount : table.seats;
    card.seatsText = card.busy ? QString::number(covers) + QStringLiteral("/") + QString::number(table.seats)
                               : QString::number(table.seats) + QStringLiteral(" pl.");
    if (card.busy && table.seatedAt.isValid())
        card.elapsedText = formatElapsedShort(table.elapsedMinutes());
    const double amount = hasLines ? tab->totalTtc(cart.settings()) : table.totalAmount;
    card.locked = access.restricted;
    if (card.locked) {
        // Framed left to right: after a name written in Arabic, the line reads right to left and
        // would carry the thousands of "1 234,50 DH" past the hundreds.
        if (card.busy && access.showAmounts && amount > 0)
            card.pillAmount = QStringLiteral(" · ") + leftToRightText(AppTheme::formatCurrency(amount));
        card.pillText = access.ownerName.value_or(QStringLiteral("Autre serveur")) + card.pillAmount;
    } else if (card.busy)
        card.pillText = amount > 0 ? AppTheme::formatCurrency(amount) : QStringLiteral("Table ouverte");
    else if (table.hasAssignedWaiter() && table.assignedWaiterName)
        card.pillText = QStringLiteral("Disponible · ") + *table.assignedWaiterName;
    else
        card.pillText = QStringLiteral("Disponible");
    return card;
}

QString FloorPlanCard::formatElapsedShort(qint64 minutes)
{
    if (minutes < 1)
        return QStringLiteral("1m");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m");
    return QString::number(minutes / 60) + QStringLiteral("h") + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString FloorPlanCard::statusLabelOf(TableStatus status)
{
    switch (status) {
    case TableStatus::free:
        return QStringLiteral("Libre");
    case TableStatus::occupied:
        return QStringLiteral("Occupée");
    case TableStatus::kitchenSent:
        return QStringLiteral("En Cuisine");
    case TableStatus::billRequested:
        return QStringLiteral("Addition Demandée");
    case TableStatus::paidCleaning:
        return QStringLiteral("À Débarrasser");
    }
    return QString();
}

void FloorPlanTableModel::setCards(QList<FloorPlanCard> cards)
{
    beginResetModel();
    _cards = std::move(cards);
    endResetModel();
}

int FloorPlanTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_cards.size());
}

QVariant FloorPlanTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _cards.size())
        return {};
    const FloorPlanCard& card = _cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return card.table.name;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return card.table.name + QStringLiteral(" — ") + card.statusLabel + QStringLiteral(" — ") + card.pillText;
    case cardRole:
        return QVariant::fromValue(card);
    default:
        return {};
    }
}

QColor FloorPlanCardDelegate::accentOf(const QWidget* context, TableStatus status)
{
    switch (status) {
    case TableStatus::free:
        return AppTheme::outcomeColor(AppTheme::Outcome::success);
    case TableStatus::occupied:
        return AppTheme::accentOrangeOf(context);
    case TableStatus::kitchenSent:
        return AppTheme::accentBlueOf(context);
    case TableStatus::billRequested:
        return AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo);
    case TableStatus::paidCleaning:
        return AppTheme::textMutedOf(context);
    }
    return AppTheme::textMutedOf(context);
}

QSize FloorPlanCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The card fills its cell of the grid.
    if (const auto* view = qobject_cast<const QListView*>(option.widget); view && view->gridSize().isValid())
        return view->gridSize();
    return {196, 152};
}

void FloorPlanCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const FloorPlanCard card = index.data(FloorPlanTableModel::cardRole).value<FloorPlanCard>();
    const QWidget* view = option.widget;
    const QColor accent = accentOf(view, card.status);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (card.locked)
        painter->setOpacity(0.58);
    const QRectF frame = QRectF(option.rect).adjusted(6, 6, -6, -6);
    QColor border = AppTheme::borderOf(view);
    qreal borderWidth = 1.2;
    const QColor green = FloorPlanStatusFilter::colourOf(FloorStatusFilter::free);
    if (card.selected) {
        border = AppTheme::accentBlueOf(view);
        borderWidth = 2.2;
    } else if (card.ready) {
        border = green;
        borderWidth = 2.2;
    } else if (card.busy) {
        border = accent;
        border.setAlphaF(0.65);
    }
    // The keyboard's current card shows as selected would, so that Enter's target is visible.
    if (option.state & QStyle::State_HasFocus) {
        border = AppTheme::accentBlueOf(view);
        borderWidth = std::max(borderWidth, 2.2);
    }
    QPainterPath shape;
    shape.addRoundedRect(frame, 13, 13);
    painter->fillPath(shape, AppTheme::cardOf(view));
    painter->setPen(QPen(border, borderWidth));
    painter->drawPath(shape);

    const QRectF inner = frame.adjusted(12, 10, -12, -10);
    QFont font = option.font;
    // Top row: the status dot, the name, the seats.
    painter->setPen(Qt::NoPen);
    painter->setBrush(card.ready ? green : accent);
    painter->drawEllipse(QPointF(inner.left() + 5, inner.top() + 11), 4.5, 4.5);
    font.setBold(true);
    font.setPixelSize(17);
    painter->setFont(font);
    painter->setPen(AppTheme::textOf(view));
    const QRectF nameBox(inner.left() + 16, inner.top(), inner.width() - 70, 22);
    CellMirror::drawTextAsPlaced(*painter, nameBox, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(card.table.name, Qt::ElideRight, int(nameBox.width())));
    font.setBold(false);
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(AppTheme::textMutedOf(view));
    CellMirror::drawTextAsPlaced(*painter, QRectF(inner.right() - 60, inner.top(), 60, 22), Qt::AlignRight | Qt::AlignVCenter, card.seatsText);
    // Middle row: the status and how long the table has been seated.
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(accent);
    const QRectF middle(inner.left(), inner.top() + 32, inner.width(), 22);
    if (card.ready) {
        // The ready-at-the-pass badge: a bell and "Prêt au passe", white on green.
        const QString text = QStringLiteral("Prêt au passe");
        const qreal badgeWidth = std::min<qreal>(painter->fontMetrics().horizontalAdvance(text) + 38, middle.width() - 50);
        const QRectF badge(middle.left(), middle.top(), badgeWidth, middle.height());
        QPainterPath badgeShape;
        badgeShape.addRoundedRect(badge, 11, 11);
        painter->fillPath(badgeShape, green);
        const bool rtl = view && view->isRightToLeft();
        const QRectF bell = rtl ? QRectF(badge.right() - 22, badge.top() + 3, 16, 16) : QRectF(badge.left() + 6, badge.top() + 3, 16, 16);
        glyphIcon(QStringLiteral("notifications_active"), Qt::white, 16).paint(painter, bell.toRect());
        painter->setPen(Qt::white);
        const QRectF label = badge.adjusted(rtl ? 6 : 26, 0, rtl ? -26 : -6, 0);
        CellMirror::drawTextAsPlaced(*painter, label, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(text, Qt::ElideRight, int(label.width())));
    } else {
        CellMirror::drawTextAsPlaced(*painter, middle, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(card.statusLabel, Qt::ElideRight, int(middle.width() - 50)));
    }
    if (!card.elapsedText.isEmpty()) {
        painter->setPen(AppTheme::textMutedOf(view));
        CellMirror::drawTextAsPlaced(*painter, middle, Qt::AlignRight | Qt::AlignVCenter, card.elapsedText);
    }
    // Bottom pill.
    const QRectF pill(inner.left(), inner.bottom() - 34, inner.width(), 34);
    QColor pillColour = card.busy ? accent : AppTheme::tableHeaderOf(view);
    if (card.busy)
        pillColour.setAlphaF(0.13);
    QPainterPath pillShape;
    pillShape.addRoundedRect(pill, 9, 9);
    painter->fillPath(pillShape, pillColour);
    font.setPixelSize(card.busy && !card.locked ? 15 : 13);
    painter->setFont(font);
    const QColor pillText = card.busy && !card.locked ? accent : AppTheme::textMutedOf(view);
    painter->setPen(pillText);
    QRectF textBox = pill.adjusted(8, 0, -8, 0);
    if (card.locked) {
        // The padlock before the owner's name, the two centred together.
        constexpr int kLock = 16;
        const int room = int(textBox.width()) - kLock - 4;
        // A name too long for the pill is cut, not the amount after it.
        const QFontMetrics metrics = painter->fontMetrics();
        QString text = card.pillText;
        if (metrics.horizontalAdvance(text) > room) {
            const int amountWidth = metrics.horizontalAdvance(card.pillAmount);
            const QString owner = text.left(text.size() - card.pillAmount.size());
            // A little room spare: the two parts shaped together can run wider than measured apart.
            text = amountWidth + 8 < room ? metrics.elidedText(owner, Qt::ElideRight, room - amountWidth - 8) + card.pillAmount
                                      : metrics.elidedText(text, Qt::ElideRight, room);
        }
        const qreal width = kLock + 4 + painter->fontMetrics().horizontalAdvance(text);
        const qreal left = textBox.left() + (textBox.width() - width) / 2;
        glyphIcon(QStringLiteral("lock"), pillText, kLock).paint(painter, QRect(int(left), int(pill.center().y()) - kLock / 2, kLock, kLock));
        CellMirror::drawTextAsPlaced(*painter, QRectF(left + kLock + 4, pill.top(), width - kLock - 4 + 1, pill.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        CellMirror::drawTextAsPlaced(*painter, textBox, Qt::AlignCenter, painter->fontMetrics().elidedText(card.pillText, Qt::ElideRight, int(pill.width() - 16)));
    }
    painter->restore();
}
