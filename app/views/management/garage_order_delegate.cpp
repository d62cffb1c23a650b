/*
 * Lays out, measures, paints and hit-tests one repair order card. layoutOf() is the single source
 * of geometry: sizeHint() takes its height from it, paint() draws into its rectangles, and
 * tapped() looks for the touched button among them through actionRects(). A change of size or
 * spacing therefore belongs in layoutOf(), and the three stay in step. Its rectangles run left to
 * right, and shown() converts them for the direction of the view before direct drawing or a hit
 * test. A tap on a button leaves as actionTriggered with the order's id.
 */
#include "views/management/garage_order_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QPainter>

#include "config/app_theme.h"
#include "views/management/bakery_card_painter.h"
#include "views/management/garage_card_painter.h"
#include "views/management/garage_look.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using namespace ManagementCardPainter;
namespace Paint = GarageCardPainter;

namespace {

constexpr int kGap = 5; // half of the 10 between cards
constexpr int kRow = 24;
constexpr int kActions = 44;
constexpr int kNotes = 44;

QColor violet()
{
    return QColor(0x7C, 0x3A, 0xED);
}

// Positions for one card, in the coordinates of the card rectangle passed to layoutOf(). `vehicle`
// and `meta` vary in length, since optional entries are left out rather than kept as empty
// rectangles.
struct CardLayout {
    QList<QRect> header; // reference, status, time
    QRect total;
    QList<QRect> vehicle;
    QList<QRect> meta;
    QRect notes;
    QList<QRect> chips;
    int divider = 0;
    QList<QPair<GarageOrderRow::Action, QRect>> actions;
    int bottom = 0;
};

QFont totalFont(const QStyleOptionViewItem& option)
{
    return CartViews::figuresFont(option.font, 18, true);
}

QFont makeModelFont(const QStyleOptionViewItem& option)
{
    return pixelFont(option.font, 14, true);
}

// 8 before the text and 10 after it. paint() takes 8 off both sides, so an inline text of width 60
// gets a chip of 78 and is drawn in 62.
int chipWidth(const QStyleOptionViewItem& option, const GarageOrderRow::LineChip& chip)
{
    return 8 + Paint::inlineMetaWidth(option, chip.text) + 10;
}

// Walks down the card with `y`, each block adding its height and the space after it. Only the
// card's left, top, right and width are read, never its height, which lets sizeHint() call it
// before the height is known.
CardLayout layoutOf(const QStyleOptionViewItem& option, const GarageOrderRow& row, const QRect& card)
{
    CardLayout out;
    const int left = card.left() + kPad;
    const int width = card.width() - 2 * kPad;
    const bool compact = card.width() < 560;
    int y = card.top() + kPad;

    const int totalWidth = QFontMetrics(totalFont(option)).horizontalAdvance(row.totalText) + 4;
    // QRect::right() is left + width - 1, hence the + 1. For a card at 0 of width 600 and a total
    // 100 wide, x is 500 - kPad and the last pixel falls on 599 - kPad.
    out.total = QRect(card.right() - kPad - totalWidth + 1, y, totalWidth, 28);
    const QList<int> header{BakeryCardPainter::badgeWidth(option, QString(), row.refText),
                            BakeryCardPainter::badgeWidth(option, GarageLook::orderStatusIcon(row.order.status), row.order.statusLabel()),
                            QFontMetrics(Paint::smallFont(option)).horizontalAdvance(row.createdText) + 4};
    // The badges wrap in the space left of the total, but are never given less than 120: a width
    // of 300 with a total of 200 leaves 88, which is raised to 120.
    const Paint::Flow head = Paint::flow(header, left, y + 2, std::max(120, width - totalWidth - 12), kRow, 8, 6);
    out.header = head.rects;
    // One row of 24 plus its offset of 2 is 26, so the total's 28 decides and `y` moves by 36.
    // Once the badges wrap, their height decides instead.
    y += std::max(28, head.height + 2) + 8;

    // The order here is a contract with paint(), which walks the rectangles with a running index:
    // plate, make and model, then VIN and mileage under the same isEmpty() tests. Changing one
    // side alone shifts the later entries or reads past the end.
    QList<int> vehicle{Paint::plateWidth(option, row.order.vehicle_plate),
                       QFontMetrics(makeModelFont(option)).horizontalAdvance(row.order.vehicle_make_model) + 4};
    if (!row.vinText.isEmpty())
        vehicle << Paint::infoBadgeWidth(option, row.vinText);
    if (!row.mileageText.isEmpty())
        vehicle << Paint::infoBadgeWidth(option, row.mileageText);
    const Paint::Flow car = Paint::flow(vehicle, left, y, width, kRow, 10, 6);
    out.vehicle = car.rects;
    y += car.height + 8;

    // Same contract as the vehicle row: customer first, mechanic and bay only when present, lines
    // last.
    QList<int> meta{Paint::inlineMetaWidth(option, row.customerText)};
    if (!row.mechanicText.isEmpty())
        meta << Paint::inlineMetaWidth(option, row.mechanicText);
    if (!row.bayText.isEmpty())
        meta << Paint::inlineMetaWidth(option, row.bayText);
    meta << Paint::inlineMetaWidth(option, row.linesText);
    const Paint::Flow metaFlow = Paint::flow(meta, left, y, width, 20, 14, 4);
    out.meta = metaFlow.rects;
    y += metaFlow.height;

    // Notes and chips take their leading gap of 8 only when they exist, so a card without them
    // closes up.
    if (!row.notes.isEmpty()) {
        y += 8;
        out.notes = QRect(left, y, width, kNotes);
        y += kNotes;
    }
    if (!row.chips.isEmpty()) {
        y += 8;
        QList<int> chips;
        for (const GarageOrderRow::LineChip& chip : row.chips)
            chips << chipWidth(option, chip);
        const Paint::Flow chipFlow = Paint::flow(chips, left, y, width, 24, 6, 6);
        out.chips = chipFlow.rects;
        y += chipFlow.height;
    }
    // The divider has 10 above it, 1 for the line and 10 below.
    y += 10;
    out.divider = y;
    y += 1 + 10;

    QList<int> widths;
    for (GarageOrderRow::Action action : row.actions)
        widths << BakeryCardPainter::buttonWidth(option, GarageOrderDelegate::actionText(action));
    const Paint::Flow buttons = Paint::flow(widths, left, y, width, kActions, 8, 8);
    // Flow returns one rectangle per width in the same order, so index i pairs each action with
    // its button.
    for (int i = 0; i < row.actions.size(); ++i)
        out.actions << qMakePair(row.actions.at(i), buttons.rects.at(i));
    // Wide: the till button stands apart at the far end when the row has room for it.
    if (!compact && !out.actions.isEmpty() && out.actions.last().first == GarageOrderRow::checkout && buttons.height == kActions) {
        // Moving the rectangle here, not in paint(), keeps the drawn button and the tap area
        // together. It is done only when the buttons fit on one row, which is when their height
        // equals kActions.
        QRect& till = out.actions.last().second;
        till.moveRight(card.right() - kPad);
    }
    y += buttons.height;
    out.bottom = y + kPad;
    return out;
}

// Wrapping depends on the width, so the height must be measured for the width the list really
// offers: that of the viewport, or of option.rect when no item view is attached. Below 300 the
// measure stays at 300.
int listWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return std::max(300, view->viewport()->width());
    return std::max(300, option.rect.width());
}

} // namespace

GarageOrderDelegate::GarageOrderDelegate(QObject* parent)
    : ManagementCardDelegate(parent, 300, 240)
{
}

QString GarageOrderDelegate::actionText(GarageOrderRow::Action action)
{
    switch (action) {
    case GarageOrderRow::start:
        return QStringLiteral("Démarrer");
    case GarageOrderRow::ready:
        return QStringLiteral("Marquer Prêt");
    case GarageOrderRow::edit:
        return QStringLiteral("Modifier");
    default:
        return QStringLiteral("Facturer en Caisse");
    }
}

// Removes the same kGap above and below that paint() hands to paintCard(). If the two differed,
// taps would miss the painted buttons.
QList<QPair<GarageOrderRow::Action, QRect>> GarageOrderDelegate::actionRects(const QStyleOptionViewItem& option, const GarageOrderRow& row) const
{
    return layoutOf(option, row, option.rect.adjusted(0, kGap, 0, -kGap)).actions;
}

QSize GarageOrderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = listWidth(option);
    const GarageOrderRow row = index.data(GarageOrderModel::RowRole).value<GarageOrderRow>();
    // The card starts at 0, so layout.bottom is its height; the 1000 is not read. kGap on both
    // sides adds 10, so a card of 230 asks for 240.
    const CardLayout layout = layoutOf(option, row, QRect(0, 0, width, 1000));
    return {width, layout.bottom + 2 * kGap};
}

void GarageOrderDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* theme = themeOf(option);
    const GarageOrderRow row = index.data(GarageOrderModel::RowRole).value<GarageOrderRow>();
    const QColor blue = AppTheme::accentBlueOf(theme);
    const QColor green = AppTheme::primaryGreenOf(theme);
    const QColor muted = AppTheme::textMutedOf(theme);
    // Pen and brush are changed many times below; save() and the restore() at the end keep that
    // from reaching the next item.
    p->save();
    const QRect card = paintCard(p, option, theme, kGap);
    if (row.readyBorder) {
        p->setPen(QPen(CartViews::withAlpha(green, 0.45), 1.3));
        p->setBrush(Qt::NoBrush);
        // Half of the 1.3 pen is 0.65, so an inset of 0.7 keeps the whole stroke inside the card.
        p->drawRoundedRect(QRectF(card).adjusted(0.7, 0.7, -0.7, -0.7), 12, 12);
    }
    const CardLayout layout = layoutOf(option, row, card);
    const QColor statusColour = GarageLook::orderStatusColour(theme, row.order.status);

    BakeryCardPainter::badge(p, option, layout.header.at(0).topLeft(), QString(), row.refText, blue, kRow);
    BakeryCardPainter::badge(p, option, layout.header.at(1).topLeft(), GarageLook::orderStatusIcon(row.order.status), row.order.statusLabel(),
                             statusColour, kRow);
    Paint::text(p, option, layout.header.at(2), row.createdText, Paint::smallFont(option), AppTheme::textSubtleOf(theme));
    Paint::text(p, option, layout.total, row.totalText, totalFont(option), AppTheme::textOf(theme),
                Qt::AlignVCenter | Qt::AlignTrailing);

    // `v` moves only when an entry is drawn, matching the entries layoutOf() added.
    int v = 0;
    Paint::plate(p, option, theme, layout.vehicle.at(v++), row.order.vehicle_plate);
    Paint::text(p, option, layout.vehicle.at(v++), row.order.vehicle_make_model, makeModelFont(option), AppTheme::textOf(theme));
    if (!row.vinText.isEmpty())
        Paint::infoBadge(p, option, theme, layout.vehicle.at(v++), QStringLiteral("qr_code"), row.vinText, muted);
    if (!row.mileageText.isEmpty())
        Paint::infoBadge(p, option, theme, layout.vehicle.at(v++), QStringLiteral("speed"), row.mileageText, muted);

    int m = 0;
    Paint::inlineMeta(p, option, theme, layout.meta.at(m++), QStringLiteral("person"), row.customerText);
    if (!row.mechanicText.isEmpty())
        Paint::inlineMeta(p, option, theme, layout.meta.at(m++), QStringLiteral("engineering"), row.mechanicText);
    if (!row.bayText.isEmpty())
        Paint::inlineMeta(p, option, theme, layout.meta.at(m++), QStringLiteral("car_repair"), row.bayText);
    Paint::inlineMeta(p, option, theme, layout.meta.at(m++), QStringLiteral("view_list"), row.linesText);

    if (!row.notes.isEmpty()) {
        p->setPen(Qt::NoPen);
        p->setBrush(AppTheme::panelRecessedOf(theme));
        p->drawRoundedRect(shown(option, layout.notes), 8, 8);
        const QFont font = pixelFont(option.font, 13, false);
        // 44 less 4 above and below leaves 36, exactly two lines of 18.
        const QRect inner = layout.notes.adjusted(10, 4, -10, -4);
        Paint::twoLines(p, option, inner, row.notes, font, muted, 18);
    }

    for (int i = 0; i < row.chips.size(); ++i) {
        const QRect rect = layout.chips.at(i);
        const QColor colour = row.chips.at(i).labor ? violet() : blue;
        p->setPen(QPen(CartViews::withAlpha(colour, 0.3), 1));
        p->setBrush(CartViews::withAlpha(colour, 0.06));
        // The half-pixel inset centres the 1px outline on pixels, which keeps it sharp.
        p->drawRoundedRect(QRectF(shown(option, rect)).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        Paint::inlineMeta(p, option, theme, rect.adjusted(8, 0, -8, 0), row.chips.at(i).labor ? QStringLiteral("engineering") : QStringLiteral("settings"),
                          row.chips.at(i).text, colour);
    }

    const QRect line = shown(option, QRect(card.left() + kPad, layout.divider, card.width() - 2 * kPad, 1));
    p->setPen(QPen(AppTheme::borderOf(theme), 1));
    p->drawLine(line.topLeft(), line.topRight());
    for (const auto& [action, rect] : layout.actions) {
        switch (action) {
        case GarageOrderRow::start:
            // Forward points the way the card reads: to the left in Arabic.
            BakeryCardPainter::button(p, option, rect,
                                      option.direction == Qt::RightToLeft ? QStringLiteral("arrow_back") : QStringLiteral("arrow_forward"),
                                      actionText(action), AppTheme::accentOrangeOf(theme), false, true, theme);
            break;
        case GarageOrderRow::ready:
            BakeryCardPainter::button(p, option, rect, QStringLiteral("check"), actionText(action), green, false, true, theme);
            break;
        case GarageOrderRow::edit:
            BakeryCardPainter::button(p, option, rect, QStringLiteral("edit"), actionText(action), blue, false, true, theme);
            break;
        default:
            BakeryCardPainter::button(p, option, rect, QStringLiteral("point_of_sale"), actionText(action), GarageLook::darkGreen(), true, true, theme);
        }
    }
    p->restore();
}

// Returns true once a button has taken the tap, and false for the rest of the card.
bool GarageOrderDelegate::tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos)
{
    const GarageOrderRow row = index.data(GarageOrderModel::RowRole).value<GarageOrderRow>();
    for (const auto& [action, rect] : actionRects(option, row)) {
        // Rectangles go through shown() here as well, so in a right-to-left view the tap is
        // compared with the button where it appears.
        if (!shown(option, rect).contains(pos))
            continue;
        // `row` is a local copy, so the id stays valid even if a receiver reloads the model during
        // the signal.
        emit actionTriggered(row.order.id, action);
        return true;
    }
    return false;
}
