/*
 * Works out where each part of a ticket line sits and which part a point falls on. geometry() is
 * the one source of positions: sizeHint() takes the row height from it, while partAt() and
 * rectForKey() take the rectangles, so the three agree as long as they are given the same width
 * and direction. Nothing is cached; line, selection and flags are read from the model at each
 * call, and a change in any of them can change a row's height.
 */
#include "views/widgets/cart_panel_line_delegate.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>

#include "config/app_theme.h"
#include "utils/money.h"
#include "utils/quantity_text.h"
#include "views/widgets/cart_panel_line_delegate_look.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"
#include "views/widgets/second_tap_filter.h"

using namespace CartViews;
using namespace CartLineLook;

// The parent is the QObject owner and, if it is an item view, also the view to serve. Mouse events
// of an item view arrive at its viewport, so the event filter goes there and not on the view. The
// model is used without a null check and must outlive the delegate.
CartPanelLineDelegate::CartPanelLineDelegate(CartPanelLinesModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(parent)) {
        _secondTaps = new SecondTapFilter(view);
        _view = view;
        _viewport = view->viewport();
        _viewport->installEventFilter(this);
    }
}

// A percentage is rounded to a whole number for display, so 7.5 reads "-8%". An amount is followed
// by the currency symbol.
QString CartPanelLineDelegate::discountText(const CartItem& line, const QString& currencySymbol)
{
    if (line.discountType == DiscountType::amount)
        return u'-' + plainAmount(line.discountAmount) + u' ' + currencySymbol;
    return u'-' + QString::number(qint64(std::llround(line.discountPercent))) + u'%';
}

// The expected price is the product's price plus its modifiers: 50 with modifiers of 5 expects 55,
// so a unit price of 55 is not custom. The tolerance keeps floating-point residue from counting as
// a change. Discounts play no part, as the undiscounted unit price is compared.
bool CartPanelLineDelegate::hasCustomPrice(const CartItem& line)
{
    return std::abs(line.unitPriceTtc - (line.product.priceTtc + line.modifiersPriceDelta())) > Money::kTolerance;
}

// Shows the unit price before discount, while the total in geometry() uses the discounted one, so
// on a discounted line quantity times this price is not the total. A blank reference drops its
// separator too.
QString CartPanelLineDelegate::infoText(const CartItem& line)
{
    QString text = QuantityText::of(line.quantity) + QStringLiteral(" × ") + AppTheme::formatCurrency(line.unitPriceTtc);
    if (!line.product.ref.trimmed().isEmpty())
        text += QStringLiteral(" · ") + line.product.ref;
    return text;
}

// Lays the row out from top to bottom, with y as the running edge, as if left to right, and
// mirrors the result at the end. Only the left, right and top of rect shape the layout; the height
// needed is an output, in g.height.
CartPanelLineDelegate::Geometry CartPanelLineDelegate::geometry(const QRect& rect, int row, Qt::LayoutDirection direction) const
{
    Geometry g;
    const CartItem* line = _model->line(row);
    // An unknown row gives null rectangles and empty lists, so partAt() finds nothing to hit.
    if (!line)
        return g;
    const CartPanelLinesModel::Flags& flags = _model->flags();
    const bool selected = row == _model->selectedIndex();
    // The application's default font, not one from the view, so callers with no style option at
    // hand measure the same.
    const QFont base;
    const int left = rect.left() + kPad + kLeadBar;
    const int right = rect.right() - kPad;
    const int width = right - left;
    int y = rect.top() + 8;

    const QString total = AppTheme::formatCurrency(line->unitPriceDiscountedTtc() * line->quantity);
    const int totalWidth = QFontMetrics(figuresFont(base, 14, true)).horizontalAdvance(total) + 6;
    const QFont lf = labelFont(base);
    // The total takes its width first and the label gets the rest, at least 40. With a width of
    // 300 and a total of 80, the label has 300 - 80 - 8 = 212. The number of lines it wraps to
    // pushes everything below it down.
    const int labelWidth = std::max(40, width - totalWidth - 8);
    const int labelLinesCount = int(labelLines(line->product.label, lf, labelWidth).size());
    const int labelHeight = QFontMetrics(lf).lineSpacing() * labelLinesCount;
    g.label = QRect(left, y, labelWidth, labelHeight);
    g.total = QRect(right - totalWidth, y, totalWidth, QFontMetrics(lf).lineSpacing());
    y += labelHeight + 2;

    // The stepper is built from the right edge inwards: plus, quantity, minus. The minimum of 34
    // keeps the minus button in place for short quantities, and the info text takes what remains.
    const int quantityWidth = std::max(34, QFontMetrics(figuresFont(base, 14, true)).horizontalAdvance(QuantityText::of(line->quantity)) + 8);
    g.plus = QRect(right - kStep, y, kStep, kStep);
    g.quantity = QRect(g.plus.left() - quantityWidth, y, quantityWidth, kStep);
    g.minus = QRect(g.quantity.left() - kStep, y, kStep, kStep);
    g.info = QRect(left, y, std::max(20, g.minus.left() - 8 - left), kStep);
    y += kStep + 4;

    // Chips, wrapping.
    QList<Chip> chips;
    if (isDiscounted(*line)) {
        Chip c;
        c.kind = Chip::discount;
        c.text = discountText(*line, flags.currencySymbol);
        c.icon = line->discountType == DiscountType::amount ? QStringLiteral("sell") : QStringLiteral("percent");
        chips << c;
    }
    // A line that requires an IMEI gets this chip even with no serial yet, because the chip is
    // what the user taps. It takes precedence over the plain serial chip, and only the first
    // serial is shown.
    if (line->requiresImei()) {
        Chip c;
        c.kind = Chip::imei;
        const QStringList serials = line->effectiveSerialNumbers();
        c.text = serials.isEmpty() ? QStringLiteral("Scanner IMEI requis") : QStringLiteral("IMEI: ") + serials.first();
        c.icon = serials.isEmpty() ? QStringLiteral("qr_code_scanner") : QStringLiteral("check_circle");
        chips << c;
    } else if (line->serialNumber() && !line->serialNumber()->trimmed().isEmpty()) {
        Chip c;
        c.kind = Chip::serial;
        c.text = QStringLiteral("S/N: ") + *line->serialNumber();
        chips << c;
    }
    if (line->note && !line->note->trimmed().isEmpty()) {
        Chip c;
        c.kind = Chip::note;
        c.text = line->note->trimmed();
        c.icon = QStringLiteral("sticky_note_2");
        chips << c;
    }
    if (!chips.isEmpty()) {
        int x = left;
        for (Chip& c : chips) {
            // Measured in bold for a discount and in monospace for a serial; text drawn in any
            // other font may not fit this width.
            QFont measured = smallFont(base);
            if (c.kind == Chip::serial || (c.kind == Chip::imei && !line->effectiveSerialNumbers().isEmpty()))
                measured.setFamily(QStringLiteral("DejaVu Sans Mono"));
            if (c.kind == Chip::discount)
                measured.setBold(true);
            // A 60 px text with an icon needs 60 + 20 + 20 = 100, and a discount adds 44 for its
            // clear button, giving 144. The row width is the upper limit.
            int w = QFontMetrics(measured).horizontalAdvance(c.text) + 20 + (c.icon.isEmpty() ? 0 : 20);
            const int clearWidth = c.kind == Chip::discount ? 44 : 0;
            w = std::min(w + clearWidth, width);
            // The x > left test stops the first chip of a row from wrapping, which would leave an
            // empty row above it.
            if (x > left && x + w > right) {
                x = left;
                y += kChipHeight + 4;
            }
            const int h = c.kind == Chip::discount ? 44 : kChipHeight;
            c.rect = QRect(x, y, w, h);
            // QRect::right() is the last pixel inside, hence the + 1: a chip at x 10 and 144 wide
            // ends at 153, and its clear area covers 110 to 153.
            if (clearWidth)
                c.clear = QRect(c.rect.right() - clearWidth + 1, y, clearWidth, h);
            x += w + 6;
        }
        // Chips differ in height, so the lowest edge among them is used, not that of the last one
        // placed.
        int bottom = y;
        for (const Chip& c : std::as_const(chips))
            bottom = std::max(bottom, c.rect.bottom() + 1);
        y = bottom + 4;
    }
    g.chips = chips;

    // Only the selected row has the action bar, so selecting a line makes it taller and the view
    // needs new size hints.
    if (selected) {
        QList<Part> parts { Part::actionDetails };
        if (flags.singleItemDiscountAllowed)
            parts << Part::actionDiscount;
        if (flags.scaleEnabled)
            parts << Part::actionWeigh;
        parts << Part::actionDuplicate << Part::actionDelete;
        // Weigh and duplicate are squares; the other buttons share what is left. With all five in
        // a width of 300, the gaps take 16 and each of the three gets (300 - 16 - 2 ×
        // kActionHeight) / 3, but at least 44.
        const int squares = int(std::count_if(parts.cbegin(), parts.cend(),
                                              [](Part p) { return p == Part::actionWeigh || p == Part::actionDuplicate; }));
        const int gaps = (int(parts.size()) - 1) * 4;
        const int chipCount = int(parts.size()) - squares;
        const int chipWidth = std::max(44, (width - gaps - squares * kActionHeight) / std::max(1, chipCount));
        int x = left;
        y += 2;
        for (Part p : parts) {
            const int w = (p == Part::actionWeigh || p == Part::actionDuplicate) ? kActionHeight : chipWidth;
            g.actions << qMakePair(p, QRect(x, y, w, kActionHeight));
            x += w + 4;
        }
        y += kActionHeight + 4;
    }
    g.height = y - rect.top() + 6;

    // Mirroring last keeps wrapping and widths the same in both directions. A rectangle added to
    // Geometry must be mirrored here as well, or its hits land on the wrong side.
    if (direction == Qt::RightToLeft) {
        g.label = mirrored(g.label, rect, direction);
        g.total = mirrored(g.total, rect, direction);
        g.info = mirrored(g.info, rect, direction);
        g.minus = mirrored(g.minus, rect, direction);
        g.quantity = mirrored(g.quantity, rect, direction);
        g.plus = mirrored(g.plus, rect, direction);
        for (Chip& c : g.chips) {
            c.rect = mirrored(c.rect, rect, direction);
            c.clear = mirrored(c.clear, rect, direction);
        }
        for (auto& a : g.actions)
            a.second = mirrored(a.second, rect, direction);
    }
    return g;
}

// Only these two parts have a key; others give an empty string. The row is part of it, as in
// "cart_row_duplicate_btn_2".
QString CartPanelLineDelegate::partKey(Part part, int row)
{
    switch (part) {
    case Part::discountClear:
        return QStringLiteral("cart_item_discount_clear_btn_%1").arg(row);
    case Part::actionDuplicate:
        return QStringLiteral("cart_row_duplicate_btn_%1").arg(row);
    default:
        return QString();
    }
}

// Finds a rectangle only if the key belongs to this very row and the part is present: no discount,
// or a row that is not selected, gives nullopt.
std::optional<QRect> CartPanelLineDelegate::rectForKey(const QRect& rect, int row, const QString& key, Qt::LayoutDirection direction) const
{
    const Geometry g = geometry(rect, row, direction);
    if (key == partKey(Part::discountClear, row)) {
        for (const Chip& c : g.chips)
            if (c.kind == Chip::discount)
                return c.clear;
    }
    if (key == partKey(Part::actionDuplicate, row)) {
        for (const auto& a : g.actions)
            if (a.first == Part::actionDuplicate)
                return a.second;
    }
    return std::nullopt;
}

CartPanelLineDelegate::Part CartPanelLineDelegate::partAt(const QRect& rect, int row, const QPoint& point, Qt::LayoutDirection direction) const
{
    const Geometry g = geometry(rect, row, direction);
    if (g.minus.contains(point))
        return Part::minus;
    if (g.plus.contains(point))
        return Part::plus;
    for (const Chip& c : g.chips) {
        // The clear area lies inside the chip, so it has to be tested first. Serial and note chips
        // match no test and fall through to none.
        if (c.kind == Chip::discount && c.clear.contains(point))
            return Part::discountClear;
        if (c.kind == Chip::discount && c.rect.contains(point))
            return Part::discountChip;
        if (c.kind == Chip::imei && c.rect.contains(point))
            return Part::imeiChip;
    }
    for (const auto& a : g.actions) {
        if (a.second.contains(point))
            return a.first;
    }
    return Part::none;
}

QSize CartPanelLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The label and chips wrap, so height depends on width. The viewport's width wins when the
    // view is known; otherwise the option's is used, or 360 if that is empty.
    int width = option.rect.width() > 0 ? option.rect.width() : 360;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    // The height of 1000 is a filler that geometry() does not read. The default direction will do,
    // since mirroring leaves the height unchanged.
    const Geometry g = geometry(QRect(0, 0, std::max(200, width), 1000), index.row());
    return QSize(100, g.height);
}
