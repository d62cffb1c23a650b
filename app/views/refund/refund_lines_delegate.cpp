/*
 * Lays out and paints a row of the lines table. columns() cuts the row into bands, areas() places
 * the check box, buttons and chips inside them, and paint() draws into those rectangles.
 * sizeHint() runs the same areas() on a trial rectangle to learn whether a chip wrapped and the
 * row must grow. Nothing is stored between calls: the geometry depends on the option's rectangle,
 * font and direction and on the index's roles, so callers must pass the same option to get the
 * same places.
 */
#include "views/refund/refund_lines_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "views/refund/refund_lines_model.h"
#include "views/widgets/cart_panel_support.h"

namespace {

// Sizes in pixels. areas(), sizeHint() and paint() add up the same constants, so a new text line
// or another spacing must be entered in all three.
constexpr int kCheckWidth = 44;
constexpr int kPad = 8;
constexpr int kTitle = 22;
constexpr int kLine = 18;
constexpr int kChip = 30;
constexpr int kButton = 36;

QRect band(const QRect& row, int x, int width)
{
    return QRect(x, row.top(), width, row.height());
}

int chipWidth(const QFontMetrics& fm, const QString& text)
{
    // The 20 extra pixels leave 10 on either side of the centred text.
    return fm.horizontalAdvance(text) + 20;
}

QFont smaller(const QFont& base, int pixels, bool bold = false)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void roundedBox(QPainter* p, const QRect& r, const QColor& fill, const QColor& border, int radius = 8)
{
    QPainterPath path;
    // The half-pixel inset puts the one-pixel border on pixel centres, which keeps it crisp under
    // antialiasing and inside `r`.
    path.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p->fillPath(path, fill);
    p->setPen(border);
    p->drawPath(path);
}

} // namespace

// Shares the width after the check box in 13 whole units. A row 1000 wide leaves 956, so a unit is
// 73: article 292, unit price 146, sold 146, quantity 219. The total takes the remaining 153,
// which is its two units plus the 7 pixels lost in the division.
RefundLinesDelegate::Columns RefundLinesDelegate::columns(const QRect& row, Qt::LayoutDirection direction)
{
    const int rest = std::max(0, row.width() - kCheckWidth);
    const int unit = rest / 13;
    Columns c;
    int x = row.left();
    c.check = band(row, x, kCheckWidth);
    x += kCheckWidth;
    c.article = band(row, x, unit * 4);
    x += unit * 4;
    c.unit = band(row, x, unit * 2);
    x += unit * 2;
    c.sold = band(row, x, unit * 2);
    x += unit * 2;
    c.qty = band(row, x, unit * 3);
    x += unit * 3;
    // QRect::right() is the last pixel inside, hence the + 1 to reach the row's true end.
    c.total = band(row, x, row.right() + 1 - x);
    if (direction == Qt::RightToLeft) {
        // Reflects a band about the row's middle. In a row covering 0 to 999, the check band 0 to
        // 43 moves to 956 to 999.
        const auto mirror = [&row](QRect& r) { r.moveLeft(row.left() + row.right() - r.right()); };
        for (QRect* r : { &c.check, &c.article, &c.unit, &c.sold, &c.qty, &c.total })
            mirror(*r);
    }
    return c;
}

// Rectangles of parts the row doesn't show stay null. paint() tests them with isValid(), and a
// null rectangle contains no point, so a hit test passes over them.
RefundLinesDelegate::Areas RefundLinesDelegate::areas(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Areas a;
    a.columns = columns(option.rect, option.direction);
    const QRect& row = option.rect;
    a.checkBox = QRect(0, 0, 24, 24);
    a.checkBox.moveCenter(a.columns.check.center());

    const QRect q = a.columns.qty;
    // The buttons sit at the two ends of the quantity band, 4 pixels in, and leave the middle for
    // the quantity text.
    a.minus = QRect(q.left() + 4, row.center().y() - kButton / 2, kButton, kButton);
    a.plus = QRect(q.right() - 4 - kButton, row.center().y() - kButton / 2, kButton, kButton);

    // Finds the chips' top by counting the text lines paint() will draw. With title and detail
    // only it is 8 + 22 + 18 + 4 = 52 below the row's top; a serial number makes it 70.
    int y = row.top() + kPad + kTitle + kLine;
    if (!index.data(RefundLinesModel::SerialRole).toString().isEmpty())
        y += kLine;
    if (!index.data(RefundLinesModel::VariantRole).toString().isEmpty())
        y += kLine;
    y += 4;
    // Must be the font paint() uses for the chips, or their text would no longer fit the measured
    // width.
    const QFontMetrics fm(smaller(option.font, 12, true));
    int x = a.columns.article.left() + 4;
    a.supplierChip = QRect(x, y, chipWidth(fm, index.data(RefundLinesModel::SupplierRole).toString()), kChip);
    x = a.supplierChip.right() + 6;
    if (index.data(RefundLinesModel::CanAssociateRole).toBool()) {
        a.associate = QRect(x, y, chipWidth(fm, QStringLiteral("Associer")), kChip);
        x = a.associate.right() + 6;
    }
    if (index.data(RefundLinesModel::SelectedRole).toBool()) {
        // These two texts are repeated in paint(); they must stay equal, since the chip is
        // measured here and drawn there.
        const QString text = index.data(RefundLinesModel::RestockRole).toBool() ? QStringLiteral("Remettre en stock (Intact)")
                                                                                : QStringLiteral("SAV / Défectueux (Hors stock)");
        a.restockChip = QRect(x, y, chipWidth(fm, text), kChip);
        // A narrow article column puts the destination under the supplier.
        if (a.restockChip.right() > a.columns.article.right())
            a.restockChip.moveTopLeft(QPoint(a.columns.article.left() + 4, y + kChip + 4));
    }
    return a;
}

QSize RefundLinesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The plain row is 90 high: 8 + 22 + 18 + 4 + 30 + 8. Serial and variant lines add 18 each.
    int h = kPad + kTitle + kLine + 4 + kChip + kPad;
    if (!index.data(RefundLinesModel::SerialRole).toString().isEmpty())
        h += kLine;
    if (!index.data(RefundLinesModel::VariantRole).toString().isEmpty())
        h += kLine;
    QStyleOptionViewItem o = option;
    // The trial row starts at 0, so a bottom edge in it reads as a height. Widths under 600 are
    // measured as 600.
    o.rect = QRect(0, 0, std::max(option.rect.width(), 600), h);
    const Areas a = areas(o, index);
    // A wrapped destination chip starts at 52 + 34 = 86 in a plain row and ends at 115, so the row
    // grows from 90 to 123. A chip that stayed on the first chip line changes nothing.
    if (a.restockChip.isValid())
        h = std::max(h, a.restockChip.bottom() + kPad);
    return { option.rect.width(), h };
}

void RefundLinesDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* w = option.widget;
    const Areas a = areas(option, index);
    const bool selected = index.data(RefundLinesModel::SelectedRole).toBool();
    const QColor red = AppTheme::accentRedOf(w);
    const QColor text = AppTheme::textOf(w);
    const QColor muted = AppTheme::textMutedOf(w);
    const QColor border = AppTheme::borderOf(w);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(option.rect, selected ? CartViews::withAlpha(red, 0.07) : AppTheme::cardOf(w));
    p->setPen(AppTheme::borderSubtleOf(w));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    roundedBox(p, a.checkBox, selected ? red : AppTheme::cardOf(w), selected ? red : AppTheme::borderStrongOf(w), 5);
    if (selected) {
        p->setPen(QPen(Qt::white, 2.4));
        const QRect c = a.checkBox.adjusted(5, 6, -5, -6);
        // Draws the tick in three points: middle left, the bottom a third of the way across, then
        // top right.
        p->drawPolyline(QPolygon({ QPoint(c.left(), c.center().y()), QPoint(c.left() + c.width() / 3, c.bottom()), c.topRight() }));
    }

    const Qt::Alignment start = Qt::AlignLeading | Qt::AlignVCenter;
    const QRect art = a.columns.article.adjusted(4, kPad, -4, 0);
    int y = art.top();
    p->setFont(smaller(option.font, 15, true));
    p->setPen(text);
    p->drawText(QRect(art.left(), y, art.width(), kTitle), start, p->fontMetrics().elidedText(index.data(RefundLinesModel::LabelRole).toString(), Qt::ElideRight, art.width()));
    y += kTitle;
    p->setFont(smaller(option.font, 12));
    p->setPen(muted);
    // The order and the skipping of empty lines match the count in areas(); otherwise text would
    // run into the chips.
    for (int role : { int(RefundLinesModel::DetailRole), int(RefundLinesModel::SerialRole), int(RefundLinesModel::VariantRole) }) {
        const QString line = index.data(role).toString();
        if (line.isEmpty())
            continue;
        p->drawText(QRect(art.left(), y, art.width(), kLine), start, p->fontMetrics().elidedText(line, Qt::ElideRight, art.width()));
        y += kLine;
    }

    p->setFont(smaller(option.font, 12, true));
    roundedBox(p, a.supplierChip, AppTheme::chipBgOf(w), border);
    p->setPen(text);
    p->drawText(a.supplierChip, Qt::AlignCenter, index.data(RefundLinesModel::SupplierRole).toString());
    if (a.associate.isValid()) {
        const QColor blue = AppTheme::accentBlueOf(w);
        roundedBox(p, a.associate, CartViews::withAlpha(blue, 0.12), blue);
        p->setPen(blue);
        p->drawText(a.associate, Qt::AlignCenter, QStringLiteral("Associer"));
    }
    if (a.restockChip.isValid()) {
        const bool restock = index.data(RefundLinesModel::RestockRole).toBool();
        const QColor tone = restock ? AppTheme::primaryGreenOf(w) : AppTheme::accentOrangeOf(w);
        roundedBox(p, a.restockChip, CartViews::withAlpha(tone, 0.14), tone);
        p->setPen(tone);
        p->drawText(a.restockChip, Qt::AlignCenter, restock ? QStringLiteral("Remettre en stock (Intact)") : QStringLiteral("SAV / Défectueux (Hors stock)"));
    }

    const QFont figures = CartViews::figuresFont(option.font, 14, true);
    p->setFont(figures);
    p->setPen(text);
    p->drawText(a.columns.unit.adjusted(4, 0, -4, 0), Qt::AlignCenter, index.data(RefundLinesModel::UnitPriceRole).toString());
    p->drawText(a.columns.sold, Qt::AlignCenter, index.data(RefundLinesModel::SoldQtyRole).toString());

    // Disabled buttons are still drawn, in paler colours, so the row keeps its shape. The lambda
    // leaves its own pen and font on the painter, which is why both are set again before the
    // quantity.
    const auto stepButton = [&](const QRect& r, const QString& glyph, bool enabled) {
        roundedBox(p, r, enabled ? AppTheme::chipBgOf(w) : AppTheme::panelRecessedOf(w), enabled ? AppTheme::borderStrongOf(w) : border);
        p->setPen(enabled ? text : AppTheme::textSubtleOf(w));
        p->setFont(smaller(option.font, 20, true));
        p->drawText(r, Qt::AlignCenter, glyph);
    };
    stepButton(a.minus, QStringLiteral("−"), index.data(RefundLinesModel::CanMinusRole).toBool());
    stepButton(a.plus, QStringLiteral("+"), index.data(RefundLinesModel::CanPlusRole).toBool());
    p->setFont(figures);
    p->setPen(selected ? red : text);
    p->drawText(QRect(a.minus.right(), option.rect.top(), a.plus.left() - a.minus.right(), option.rect.height()), Qt::AlignCenter,
        index.data(RefundLinesModel::QtyTextRole).toString());
    p->setPen(selected ? red : muted);
    p->drawText(a.columns.total.adjusted(4, 0, -8, 0), Qt::AlignTrailing | Qt::AlignVCenter, index.data(RefundLinesModel::TotalRole).toString());
    p->restore();
}
