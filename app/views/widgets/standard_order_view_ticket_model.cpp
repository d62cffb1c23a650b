/*
 * Feeds the lines of an order to an item view and draws them, either as table cells or as one
 * self-contained block per row. The model keeps a copy of the cart lines plus the selected index,
 * and setLines replaces both and signals what has to be repainted. The delegate takes whole
 * CartItem objects from the model instead of going through data(). Button rectangles come from
 * cellParts or compactParts, which serve drawing and hit testing alike, so a click lands on what
 * was painted. Those rectangles are laid out left to right, and right-to-left views are handled by
 * mirroring around them. The vertical steps in sizeHint repeat those of the paint methods, so the
 * two have to change together.
 */
#include "views/widgets/standard_order_view_ticket_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QPainterPath>

#include <cmath>

#include "config/app_theme.h"
#include "views/widgets/cell_mirror.h"
#include "utils/material_icons.h"
#include "utils/money.h"

namespace {

// Side padding of table cells, and padding on all four sides of compact rows. Measuring, hit
// testing and painting subtract the same value; a label measured at another width could wrap
// differently and shift what is below it.
constexpr double kPad = 10;

// Starts from the context widget's font so that family and other attributes carry over, or from
// the application default when context is null. The pixel size is truncated to a whole number.
QFont sized(const QWidget* context, double pixels, int weight = QFont::Normal, bool italic = false)
{
    QFont font = context ? context->font() : QFont();
    font.setPixelSize(int(pixels));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

QFont mono(double pixels, int weight = QFont::Normal)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(int(pixels));
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The family has to be the icon font, because the strings from glyph() are drawn as icons only
// through it.
QFont icons(double pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(int(pixels));
    return font;
}

QString glyph(const char* name)
{
    return MaterialIcons::named(QString::fromLatin1(name)).text();
}

// Takes the colour by value, so the caller's colour keeps its own opacity; alpha runs from 0
// (transparent) to 1 (opaque).
QColor tint(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// A square button drawn as an icon on a recessed square.
void paintIconButton(QPainter& p, const QRectF& rect, const QString& icon, const QColor& ink, const QWidget* context)
{
    // The save and restore pair keeps the button's pen, brush and icon font from leaking into
    // whatever the caller draws next.
    p.save();
    p.setPen(QPen(AppTheme::borderOf(context), 1));
    p.setBrush(AppTheme::panelRecessedOf(context));
    p.drawRoundedRect(rect, 8, 8);
    p.setFont(icons(20));
    p.setPen(ink);
    CellMirror::drawText(p, rect, Qt::AlignCenter, icon);
    p.restore();
}

QString elided(const QString& text, const QFont& font, double width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

// Up to two lines of `text`, the second cut with an ellipsis; returns the height used.
double twoLines(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& ink, bool draw = true)
{
    // Measuring uses the font's own metrics and never touches the painter, so with draw set to
    // false the painter is only there to satisfy the signature. Only the left, top and width of
    // rect count: its height is ignored, and the returned height is what callers use to place the
    // next item.
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= rect.width()) {
        if (draw) {
            p.setFont(font);
            p.setPen(ink);
            CellMirror::drawText(p, QRectF(rect.left(), rect.top(), rect.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        return metrics.height();
    }
    // Break at the last space that fits on the first line.
    int cut = int(text.size());
    // Shortens the candidate one character at a time until it fits. If not even one character
    // fits, cut ends at 0, the first line is empty and the whole text goes to the elided second
    // line.
    while (cut > 0 && metrics.horizontalAdvance(text.left(cut)) > rect.width())
        --cut;
    // With room for 14 characters, "Coque iPhone noire" is first cut to "Coque iPhone n"; the last
    // space there is at position 12, so the lines become "Coque iPhone" and "noire".
    const int space = int(text.left(cut).lastIndexOf(u' '));
    // Without a space, or with one only at position 0, the cut stays in mid-word; breaking at 0
    // would leave the first line empty.
    if (space > 0)
        cut = space;
    if (draw) {
        p.setFont(font);
        p.setPen(ink);
        CellMirror::drawText(p, QRectF(rect.left(), rect.top(), rect.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text.left(cut));
        // The remainder still begins with the space it was broken at, so it is trimmed to align
        // with the first line.
        CellMirror::drawText(p, QRectF(rect.left(), rect.top() + metrics.height(), rect.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, rect.width()));
    }
    // Two full line heights are returned even when nothing was drawn, so a measuring call and a
    // painting call with the same text, font and width agree.
    return 2 * metrics.height();
}

} // namespace

StandardOrderTicketModel::StandardOrderTicketModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int StandardOrderTicketModel::rowCount(const QModelIndex& parent) const
{
    // Views also ask for the children of a cell. A flat table has none, so a valid parent must
    // give 0 rows, and likewise 0 columns below.
    return parent.isValid() ? 0 : int(_lines.size());
}

int StandardOrderTicketModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

// Supplies plain text for display and accessibility. The discount and actions columns fall to the
// default and return nothing, as their content exists only in the delegate's painting.
QVariant StandardOrderTicketModel::data(const QModelIndex& index, int role) const
{
    const CartItem* line = lineAt(index.row());
    if (!line || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QVariant();
    switch (index.column()) {
    case number:
        return index.row() + 1;
    case designation:
        return line->product.label;
    case quantity:
        return StandardOrderTicketDelegate::formatTableQuantity(line->quantity);
    case unitPrice:
        return AppTheme::formatCurrency(line->unitPriceTtc);
    case lineTotal:
        return AppTheme::formatCurrency(totalOf(*line));
    default:
        return QVariant();
    }
}

// A positive value in either field is enough; discountType is not consulted here. Callers use that
// type afterwards to choose which of the two values to show.
bool StandardOrderTicketModel::isDiscounted(const CartItem& line)
{
    return line.discountPercent > 0 || line.discountAmount > 0;
}

// The reference is the catalogue price plus what the modifiers add: a product at 12.00 with
// modifiers worth 1.50 counts as unchanged at 13.50. The tolerance keeps floating-point residue
// from marking a line as repriced.
bool StandardOrderTicketModel::priceChanged(const CartItem& line)
{
    return std::abs(line.unitPriceTtc - (line.product.priceTtc + line.modifiersPriceDelta())) > Money::kTolerance;
}

// Multiplies the unit price after discount, unlike the unit price column, which shows the price
// before it. Both the data() text and the painted totals come from here.
double StandardOrderTicketModel::totalOf(const CartItem& line)
{
    return line.unitPriceDiscountedTtc() * line.quantity;
}

// Takes a new snapshot of the cart and selection. A different number of lines resets the model; an
// equal number leads to a row-by-row comparison, so that the view keeps its state and only the
// affected rows are signalled.
void StandardOrderTicketModel::setLines(const QList<CartItem>& lines, int selectedIndex)
{
    if (lines.size() != _lines.size()) {
        beginResetModel();
        _lines = lines;
        // The selection changes inside the reset as well, so views that reread the model
        // afterwards see lines and selected index that belong together.
        _selected = selectedIndex;
        endResetModel();
        return;
    }
    // The old index is kept because the row losing the selection must be repainted too. If the
    // selection moves from row 1 to row 3 and no line differs, exactly rows 1 and 3 are signalled.
    const int previous = _selected;
    _selected = selectedIndex;
    QList<int> changed;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CartItem& a = lines.at(i);
        const CartItem& b = _lines.at(i);
        // The comparison has to run before _lines is overwritten. The last two tests add the old
        // and new selected rows whatever their content; an index of -1 matches no row.
        if (a.product.id != b.product.id || a.product.label != b.product.label || a.quantity != b.quantity
            || a.unitPriceTtc != b.unitPriceTtc || a.discountPercent != b.discountPercent || a.discountAmount != b.discountAmount
            || a.discountType != b.discountType || a.serialNumbers != b.serialNumbers || a.serialNumber() != b.serialNumber()
            || a.note != b.note || i == previous || i == selectedIndex)
            changed.append(int(i));
    }
    // The new lines are stored before a signal goes out, since a connected view may read the model
    // from within dataChanged and would otherwise get the old values.
    _lines = lines;
    for (int row : std::as_const(changed))
        emit dataChanged(index(row, 0), index(row, columnCount_ - 1));
}

// The compact flag is set once here and chooses the layout for measuring, painting and hit
// testing. In compact mode those methods disregard the column and treat the cell as a whole line.
StandardOrderTicketDelegate::StandardOrderTicketDelegate(bool compact, QObject* parent)
    : QStyledItemDelegate(parent)
    , _compact(compact)
{
}

// Whole quantities lose their decimals and others get exactly three: 2.0 gives "2" and 1.25 gives
// "1.250". Shared by the model's text and the table cell so that both read the same.
QString StandardOrderTicketDelegate::formatTableQuantity(double quantity)
{
    if (quantity == std::round(quantity))
        return QString::number(qint64(std::round(quantity)));
    return QString::number(quantity, 'f', 3);
}

// Same rule as the table version but with two decimals, so 1.25 gives "1.25"; the compact row has
// a fixed 40 px gap between its quantity buttons.
QString StandardOrderTicketDelegate::formatCompactQuantity(double quantity)
{
    if (quantity == std::round(quantity))
        return QString::number(qint64(std::round(quantity)));
    return QString::number(quantity, 'f', 2);
}

// Returns the value without a sign; callers put the minus in front. Percentages are rounded to a
// whole number, halves away from zero, so 12.5 reads "13%". Amounts keep two decimals only when
// they have a fraction: 5 gives "5" and 2.5 gives "2.50", each followed by a space and the
// currency symbol.
QString StandardOrderTicketDelegate::formatDiscountValue(double value, DiscountType type, const QString& currencySymbol)
{
    if (type == DiscountType::percentage)
        return QString::number(qint64(std::round(value))) + u'%';
    const QString amount = value == std::round(value) ? QString::number(qint64(std::round(value))) : QString::number(value, 'f', 2);
    return amount + u' ' + currencySymbol;
}

// Adds up the heights the paint methods will use, measuring the label without drawing it. In table
// mode only the designation column can ask for more than 58 px, so that column decides how tall a
// row has to be.
QSize StandardOrderTicketDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast fails for another model class, such as a proxy placed in between. The row then gets
    // the default height here, and paint draws nothing.
    const auto* model = qobject_cast<const StandardOrderTicketModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index.row()) : nullptr;
    if (!line)
        return QSize(0, 58);
    const QWidget* context = _settings.themeContext ? _settings.themeContext : option.widget;
    const bool phone = line->product.isPhone();
    // A phone shows its serial inside the IMEI chip, so it must not reserve a separate serial line
    // as well.
    const bool serial = !phone && !line->serialNumber().value_or(QString()).trimmed().isEmpty();
    const bool note = !line->note.value_or(QString()).trimmed().isEmpty();
    const bool ref = !line->product.ref.trimmed().isEmpty();
    if (_compact) {
        // The 30 px cover the smallest badge (22) and its 8 px gap, and 110 px are held back for
        // the total on the right. A 300 px row leaves 300 - 20 - 30 - 110 = 140 px for the label.
        // The floor of 200 keeps the label width positive when the view has not given the row a
        // usable width yet.
        const double width = std::max(200, option.rect.width()) - 2 * kPad - 30 - 110;
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter p(&scratch);
        const double label = twoLines(p, QRectF(0, 0, width, 100), line->product.label, sized(context, 14, QFont::Bold), Qt::black, false);
        double height = kPad + label + (ref ? 16 : 0) + 6;
        // IMEI, serial and note share one line in compact mode, so 28 px are added once however
        // many of them are present.
        if (phone || serial || note)
            height += 28;
        // Room for the 38 px button row and the bottom padding. With a 17 px label, a reference
        // and a note the sum is 10 + 17 + 16 + 6 + 28 + 38 + 10 = 125.
        height += 38 + kPad;
        return QSize(option.rect.width(), int(std::ceil(height)));
    }
    if (index.column() != StandardOrderTicketModel::designation)
        return QSize(0, 58);
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter p(&scratch);
    const double width = std::max(120, option.rect.width()) - 2 * kPad;
    // The leading 8 px match the top offset in paintCell. In the table the extras are stacked: a
    // 17 px label with reference, IMEI chip and note needs 8 + 17 + 16 + 28 + 18 + 8 = 95 px,
    // while a bare label needs 33 and is raised to 58.
    double height = 8 + twoLines(p, QRectF(0, 0, width, 100), line->product.label, sized(context, 14, QFont::Bold), Qt::black, false);
    if (ref)
        height += 16;
    if (phone)
        height += 28;
    if (serial)
        height += 18;
    if (note)
        height += 18;
    return QSize(option.rect.width(), std::max(58, int(std::ceil(height + 8))));
}

// Finds the line, then hands over to one of the two layouts between save and restore, so that the
// painter goes back to the view unchanged.
void StandardOrderTicketDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const StandardOrderTicketModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index.row()) : nullptr;
    if (!line)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The highlight follows the model's own index, not the selected state in the style option, so
    // changing the view's selection alone does not move it.
    const bool selected = model->selectedIndex() == index.row();
    // Under Arabic each cell (and each compact row) mirrors inside: buttons, amounts and the
    // selection bar swap sides; the table itself already lays its columns right to left.
    const CellMirror mirror(*painter, option.rect, option.direction == Qt::RightToLeft);
    if (_compact)
        paintCompact(*painter, option.rect, *line, index.row(), selected);
    else
        paintCell(*painter, option.rect, *line, index.row(), index.column(), selected);
    painter->restore();
}

// Returns the clickable areas of one table cell, in left-to-right coordinates. paintCell reads the
// entries by position, so their order is part of the contract: minus before plus, discountRemove
// before discount, remove before details. An empty list means the cell has no button of its own.
QList<QPair<StandardOrderTicketDelegate::Part, QRectF>> StandardOrderTicketDelegate::cellParts(const CartItem& line, const QRect& rect,
                                                                                                int column) const
{
    QList<QPair<Part, QRectF>> parts;
    const QRectF r(rect);
    const double cy = r.center().y();
    switch (column) {
    case StandardOrderTicketModel::quantity:
        // Each button sits 2 px from its edge. In a 100 px cell minus spans 2 to 40 and plus 60 to
        // 98, which leaves 20 px for the number between them.
        parts.append({Part::minus, QRectF(r.left() + 2, cy - 19, 38, 38)});
        parts.append({Part::plus, QRectF(r.right() - 40, cy - 19, 38, 38)});
        break;
    case StandardOrderTicketModel::unitPrice:
        // With custom prices off no part is reported, so a hit here resolves to the row and
        // toolTipAt can explain why the price cannot be edited.
        if (_settings.allowCustomPrice)
            parts.append({Part::unitPrice, r.adjusted(2, 8, -2, -8)});
        break;
    case StandardOrderTicketModel::discount:
        // A line that already has a discount gets both parts even if per-line discounts are
        // disallowed, so that it can still be edited or removed. The setting only governs adding a
        // new one.
        if (StandardOrderTicketModel::isDiscounted(line)) {
            parts.append({Part::discountRemove, QRectF(r.right() - 28, cy - 13, 24, 26)});
            // Ends 30 px before the right edge, 2 px short of the remove area that starts at 28,
            // so the two never claim the same point.
            parts.append({Part::discount, QRectF(r.left() + 2, cy - 13, r.width() - 32, 26)});
        } else if (_settings.singleItemDiscountAllowed) {
            parts.append({Part::discount, r.adjusted(2, 8, -2, -8)});
        }
        break;
    case StandardOrderTicketModel::actions:
        parts.append({Part::remove, QRectF(r.right() - 46, cy - 22, 44, 44)});
        // Placed 8 px to the left of the delete button: delete covers right - 46 to right - 2, and
        // details right - 98 to right - 54.
        parts.append({Part::details, QRectF(r.right() - 46 - 8 - 44, cy - 22, 44, 44)});
        break;
    case StandardOrderTicketModel::designation:
        if (line.product.isPhone()) {
            const QFont font = sized(_settings.themeContext, 14, QFont::Bold);
            QImage scratch(1, 1, QImage::Format_ARGB32);
            QPainter p(&scratch);
            // Replays the vertical steps of paintCell, namely 8 px, the wrapped label and an
            // optional 16 px reference, to find where the chip begins. Font and label width must
            // equal those used for painting, or the hit area drifts away from the chip when the
            // label wraps.
            double y = r.top() + 8 + twoLines(p, QRectF(0, 0, r.width() - 2 * kPad, 100), line.product.label, font, Qt::black, false);
            if (!line.product.ref.trimmed().isEmpty())
                y += 16;
            parts.append({Part::imei, QRectF(r.left() + kPad, y + 3, 220, 22)});
        }
        break;
    default:
        break;
    }
    return parts;
}

// Draws one table cell. The selection tint goes down first so that content stays on top, and the
// row divider is drawn last for each column, including those with nothing to show.
void StandardOrderTicketDelegate::paintCell(QPainter& p, const QRect& rect, const CartItem& line, int row, int column,
                                            bool selected) const
{
    const QWidget* context = _settings.themeContext;
    const QColor blue = AppTheme::accentBlueOf(context);
    if (selected) {
        p.fillRect(rect, tint(blue, AppTheme::isDarkContext(context) ? 0.16 : 0.08));
        // The tint is laid in every cell of the row but the solid bar only in the number column,
        // so it appears once at the leading edge.
        if (column == StandardOrderTicketModel::number)
            p.fillRect(QRect(rect.left(), rect.top(), 4, rect.height()), blue);
    }
    const QRectF r = QRectF(rect).adjusted(kPad, 0, -kPad, 0);
    const bool discounted = StandardOrderTicketModel::isDiscounted(line);
    const QColor accent = line.discountType == DiscountType::amount ? AppTheme::accentOrangeOf(context) : AppTheme::accentRedOf(context);
    switch (column) {
    case StandardOrderTicketModel::number:
        p.setFont(sized(context, 13, QFont::Bold));
        p.setPen(selected ? blue : AppTheme::textMutedOf(context));
        CellMirror::drawText(p, r, Qt::AlignLeft | Qt::AlignVCenter, QString::number(row + 1));
        break;
    case StandardOrderTicketModel::designation: {
        // y runs down the cell, and each optional block advances it by the amount sizeHint
        // reserved: 16 for the reference, 28 for the IMEI chip, 18 for the serial.
        double y = rect.top() + 8;
        y += twoLines(p, QRectF(r.left(), y, r.width(), 40), line.product.label, sized(context, 14, QFont::Bold), AppTheme::textOf(context));
        if (!line.product.ref.trimmed().isEmpty()) {
            p.setFont(mono(11));
            p.setPen(blue);
            CellMirror::drawText(p, QRectF(r.left(), y, r.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, elided(line.product.ref, mono(11), r.width()));
            y += 16;
        }
        if (line.product.isPhone()) {
            const bool captured = !line.effectiveSerialNumbers().isEmpty();
            const QColor ink = captured ? AppTheme::primaryGreenOf(context) : AppTheme::accentOrangeOf(context);
            const QString text = captured ? QStringLiteral("IMEI: ") + line.serialNumber().value_or(QString())
                                          : QStringLiteral("Scanner IMEI requis");
            const QFont font = captured ? mono(11, QFont::Bold) : sized(context, 11, QFont::Bold);
            // The extra 58 px hold both icons and the gaps. For a 120 px text the chip is 178
            // wide; the text box starts at 24 and is 134 wide, so it ends at 158, exactly where
            // the edit icon's box begins.
            const double width = QFontMetricsF(font).horizontalAdvance(text) + 58;
            const QRectF chip(r.left(), y + 3, width, 22);
            p.setPen(QPen(ink, 1));
            p.setBrush(tint(ink, 0.12));
            p.drawRoundedRect(chip, 11, 11);
            p.setFont(icons(14));
            p.setPen(ink);
            CellMirror::drawText(p, QRectF(chip.left() + 6, chip.top(), 16, chip.height()), Qt::AlignCenter, glyph(captured ? "check_circle" : "qr_code_scanner"));
            p.setFont(font);
            CellMirror::drawText(p, QRectF(chip.left() + 24, chip.top(), chip.width() - 44, chip.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            p.setFont(icons(13));
            CellMirror::drawText(p, QRectF(chip.right() - 20, chip.top(), 16, chip.height()), Qt::AlignCenter, glyph("edit"));
            y += 28;
        } else if (!line.serialNumber().value_or(QString()).trimmed().isEmpty()) {
            p.setFont(mono(11));
            p.setPen(AppTheme::accentOrangeOf(context));
            // Dereferencing the optional relies on the branch condition, which has already found a
            // non-blank serial; the note below depends on its own test in the same way.
            CellMirror::drawText(p, QRectF(r.left(), y, r.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                       elided(QStringLiteral("S/N: ") + *line.serialNumber(), mono(11), r.width()));
            y += 18;
        }
        if (!line.note.value_or(QString()).trimmed().isEmpty()) {
            const QFont font = sized(context, 12, QFont::Normal, true);
            p.setFont(font);
            p.setPen(AppTheme::textMutedOf(context));
            CellMirror::drawText(p, QRectF(r.left(), y, r.width(), 18), Qt::AlignLeft | Qt::AlignVCenter, elided(*line.note, font, r.width()));
        }
        break;
    }
    case StandardOrderTicketModel::quantity: {
        const auto parts = cellParts(line, rect, column);
        paintIconButton(p, parts.at(0).second, glyph("remove"), AppTheme::textOf(context), context);
        paintIconButton(p, parts.at(1).second, glyph("add"), AppTheme::textOf(context), context);
        QFont font = sized(context, 14, QFont::Bold);
        const QRectF between(parts.at(0).second.right(), rect.top(), parts.at(1).second.left() - parts.at(0).second.right(), rect.height());
        const QString text = formatTableQuantity(line.quantity);
        const double needed = QFontMetricsF(font).horizontalAdvance(text);
        // Shrinks the font in proportion when the number is wider than the gap between the
        // buttons, but not below 8 px. With a 20 px gap and 28 px of text the size becomes 14 * 18
        // / 28 = 9. The test for needed > 0 guards the division.
        if (needed > between.width() - 2 && needed > 0)
            font.setPixelSize(std::max(8, int(14 * (between.width() - 2) / needed)));
        p.setFont(font);
        p.setPen(AppTheme::textOf(context));
        CellMirror::drawText(p, between, Qt::AlignCenter, text);
        break;
    }
    case StandardOrderTicketModel::unitPrice: {
        const bool changed = StandardOrderTicketModel::priceChanged(line);
        p.setFont(sized(context, 13, changed ? QFont::Bold : QFont::Normal));
        p.setPen(changed ? AppTheme::accentOrangeOf(context) : AppTheme::textMutedOf(context));
        // The text is shortened with p.font(), so the font must be set beforehand; bold and normal
        // weights have different widths. The 6 px taken off equal the two margins of the text box.
        CellMirror::drawText(p, QRectF(rect).adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   elided(AppTheme::formatCurrency(line.unitPriceTtc), p.font(), rect.width() - 6));
        break;
    }
    case StandardOrderTicketModel::discount: {
        // This case has to leave before parts is indexed: without a discount cellParts returns at
        // most one entry, and the code below reads two.
        if (!discounted) {
            p.setFont(sized(context, 14));
            p.setPen(AppTheme::textMutedOf(context));
            CellMirror::drawText(p, QRectF(rect).adjusted(2, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("—"));
            break;
        }
        const double value = line.discountType == DiscountType::amount ? line.discountAmount : line.discountPercent;
        const QString text = u'-' + formatDiscountValue(value, line.discountType, _settings.currencySymbol);
        const auto parts = cellParts(line, rect, column);
        // Merges the edit and remove areas into one visible chip. The line drawn at the left edge
        // of the remove area shows where a click changes its meaning.
        const QRectF chip = parts.at(1).second.united(parts.at(0).second);
        p.setPen(QPen(accent, 1));
        p.setBrush(tint(accent, AppTheme::isDarkContext(context) ? 0.18 : 0.11));
        p.drawRoundedRect(chip, 8, 8);
        p.drawLine(QPointF(parts.at(0).second.left(), chip.top() + 4), QPointF(parts.at(0).second.left(), chip.bottom() - 4));
        QFont font = sized(context, 11, QFont::Bold);
        // The 6 px are the 4 and 2 px margins of the text box below. A 100 px cell gives a 68 px
        // edit area and so 62 px for the text; anything wider drops to 9 px type.
        const double room = parts.at(1).second.width() - 6;
        if (QFontMetricsF(font).horizontalAdvance(text) > room)
            font.setPixelSize(9);
        p.setFont(font);
        p.setPen(accent);
        CellMirror::drawText(p, parts.at(1).second.adjusted(4, 0, -2, 0), Qt::AlignCenter, text);
        p.setFont(icons(14));
        CellMirror::drawText(p, parts.at(0).second, Qt::AlignCenter, glyph("close"));
        break;
    }
    case StandardOrderTicketModel::lineTotal:
        p.setFont(sized(context, 14, QFont::Bold));
        p.setPen(discounted ? AppTheme::primaryGreenOf(context) : AppTheme::textOf(context));
        CellMirror::drawText(p, QRectF(rect).adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                   elided(AppTheme::formatCurrency(StandardOrderTicketModel::totalOf(line)), p.font(), rect.width() - 6));
        break;
    case StandardOrderTicketModel::actions: {
        const auto parts = cellParts(line, rect, column);
        paintIconButton(p, parts.at(1).second, glyph("sticky_note_2"), AppTheme::textOf(context), context);
        paintIconButton(p, parts.at(0).second, glyph("delete"), AppTheme::accentRedOf(context), context);
        break;
    }
    default:
        break;
    }
    // Row divider.
    p.setPen(QPen(AppTheme::borderOf(context), 1));
    // QRect's bottom is the last pixel row inside the rectangle, so the divider lies within this
    // cell and not over the next one.
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// Lays out the clickable areas of a compact row from the bottom right corner leftwards. The
// buttons come first in the list, and since partAt returns the first match, they win over the
// price and discount areas if a narrow row makes them overlap.
QList<QPair<StandardOrderTicketDelegate::Part, QRectF>> StandardOrderTicketDelegate::compactParts(const CartItem& line,
                                                                                                   const QRect& rect) const
{
    QList<QPair<Part, QRectF>> parts;
    const QRectF r = QRectF(rect).adjusted(kPad, kPad, -kPad, -kPad);
    const double bottom = r.bottom();
    double x = r.right() - 38;
    parts.append({Part::remove, QRectF(x, bottom - 38, 38, 38)});
    x -= 4 + 38;
    parts.append({Part::details, QRectF(x, bottom - 38, 38, 38)});
    x -= 6 + 38;
    parts.append({Part::plus, QRectF(x, bottom - 38, 38, 38)});
    // Leaves a 40 px gap for the quantity. Measured from the padded right edge, the left sides
    // fall at 38 for remove, 80 for details, 124 for plus and 202 for minus.
    x -= 40 + 38;
    parts.append({Part::minus, QRectF(x, bottom - 38, 38, 38)});
    const QFont small = sized(_settings.themeContext, 12, QFont::Bold);
    const QString price = QStringLiteral("P.U ") + AppTheme::formatCurrency(line.unitPriceTtc);
    // Measured in bold even when the price is painted in normal weight, so the discount chip does
    // not shift sideways when a price is changed.
    const double priceWidth = QFontMetricsF(small).horizontalAdvance(price);
    if (_settings.allowCustomPrice)
        parts.append({Part::unitPrice, QRectF(r.left(), bottom - 30, priceWidth, 22)});
    const bool discounted = StandardOrderTicketModel::isDiscounted(line);
    if (discounted || _settings.singleItemDiscountAllowed)
        parts.append({Part::discount, QRectF(r.left() + priceWidth + 10, bottom - 30, 86, 22)});
    // Starts 30 px in, matching the smallest badge and its gap, and lies above the 38 px button
    // row with a 6 px gap, the same height at which paintCompact places the chip.
    if (line.product.isPhone())
        parts.append({Part::imei, QRectF(r.left() + 30, bottom - 38 - 6 - 24, 220, 22)});
    return parts;
}

// Draws a whole line in one block. The label and reference are placed from the top and everything
// else from the bottom, so the parts stay apart only as long as sizeHint reserves enough height
// for the label.
void StandardOrderTicketDelegate::paintCompact(QPainter& p, const QRect& rect, const CartItem& line, int row, bool selected) const
{
    const QWidget* context = _settings.themeContext;
    const QColor blue = AppTheme::accentBlueOf(context);
    if (selected) {
        p.fillRect(rect, tint(blue, AppTheme::isDarkContext(context) ? 0.16 : 0.08));
        p.fillRect(QRect(rect.left(), rect.top(), 4, rect.height()), blue);
    }
    const QRectF r = QRectF(rect).adjusted(kPad, kPad, -kPad, -kPad);
    const bool discounted = StandardOrderTicketModel::isDiscounted(line);
    // First line: number badge, label and reference, line total.
    const QString number = QString::number(row + 1);
    QFont badgeFont = sized(context, 11, QFont::Bold);
    // At least 22 px wide, which makes it square for short numbers, and growing with longer ones;
    // the label starts 8 px after it.
    const QRectF badge(r.left(), r.top(), std::max(22.0, QFontMetricsF(badgeFont).horizontalAdvance(number) + 10), 22);
    p.setPen(Qt::NoPen);
    p.setBrush(selected ? blue : AppTheme::chipBgOf(context));
    p.drawRoundedRect(badge, 6, 6);
    p.setFont(badgeFont);
    p.setPen(selected ? QColor(Qt::white) : AppTheme::textMutedOf(context));
    CellMirror::drawText(p, badge, Qt::AlignCenter, number);
    const QFont totalFont = sized(context, 14, QFont::Bold);
    const QString total = AppTheme::formatCurrency(StandardOrderTicketModel::totalOf(line));
    const double totalWidth = QFontMetricsF(totalFont).horizontalAdvance(total);
    p.setFont(totalFont);
    p.setPen(discounted ? AppTheme::primaryGreenOf(context) : AppTheme::textOf(context));
    CellMirror::drawText(p, QRectF(r.right() - totalWidth, r.top(), totalWidth, 22), Qt::AlignRight | Qt::AlignVCenter, total);
    // The label takes what the badge and total leave over. In a 300 px row starting at 0, with a
    // 22 px badge and a 60 px total, it runs from 40 to 220, which is 10 px before the total.
    const QRectF labelRect(badge.right() + 8, r.top(), r.right() - totalWidth - 10 - badge.right() - 8, 40);
    double y = r.top() + twoLines(p, labelRect, line.product.label, sized(context, 14, QFont::Bold), AppTheme::textOf(context));
    if (!line.product.ref.trimmed().isEmpty()) {
        p.setFont(mono(11));
        p.setPen(blue);
        CellMirror::drawText(p, QRectF(labelRect.left(), y, labelRect.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, elided(line.product.ref, mono(11), labelRect.width()));
    }
    const auto parts = compactParts(line, rect);
    // Looks areas up by part because the list varies in length with the settings and the line. A
    // missing part gives a null rectangle, which the discount chip below uses as its test for
    // being shown.
    const auto find = [&parts](Part part) {
        for (const auto& [p, rr] : parts)
            if (p == part)
                return rr;
        return QRectF();
    };
    // Second line: IMEI, serial, note.
    const bool phone = line.product.isPhone();
    const QString serial = line.serialNumber().value_or(QString()).trimmed();
    const QString note = line.note.value_or(QString()).trimmed();
    if (phone || !serial.isEmpty() || !note.isEmpty()) {
        double x = labelRect.left();
        // Counted up from the bottom: 38 for the buttons, 6 for the gap and 24 for this line.
        // compactParts uses the same sum for the IMEI area.
        const double lineY = r.bottom() - 38 - 6 - 24;
        if (phone) {
            const bool captured = !line.effectiveSerialNumbers().isEmpty();
            const QColor ink = captured ? AppTheme::primaryGreenOf(context) : AppTheme::accentOrangeOf(context);
            const QString text = captured ? QStringLiteral("IMEI: ") + line.serialNumber().value_or(QString()) : QStringLiteral("Scanner IMEI requis");
            const QFont font = captured ? mono(11, QFont::Bold) : sized(context, 11, QFont::Bold);
            const QRectF chip(x, lineY + 1, QFontMetricsF(font).horizontalAdvance(text) + 16, 22);
            p.setPen(QPen(ink, 1));
            p.setBrush(tint(ink, 0.12));
            p.drawRoundedRect(chip, 11, 11);
            p.setFont(font);
            p.setPen(ink);
            CellMirror::drawText(p, chip, Qt::AlignCenter, text);
            // x moves past whatever was drawn, so the note begins after the chip or serial, or
            // directly under the label when neither is present.
            x = chip.right() + 8;
        } else if (!serial.isEmpty()) {
            const QString text = QStringLiteral("S/N: ") + serial;
            p.setFont(mono(11));
            p.setPen(AppTheme::accentOrangeOf(context));
            CellMirror::drawText(p, QRectF(x, lineY, r.right() - x, 24), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += QFontMetricsF(mono(11)).horizontalAdvance(text) + 10;
        }
        if (!note.isEmpty()) {
            const QFont font = sized(context, 12, QFont::Normal, true);
            p.setFont(font);
            p.setPen(AppTheme::textMutedOf(context));
            CellMirror::drawText(p, QRectF(x, lineY, r.right() - x, 24), Qt::AlignLeft | Qt::AlignVCenter, elided(note, font, r.right() - x));
        }
    }
    // Last line: unit price, discount chip, quantity buttons, details and delete.
    const QFont small = sized(context, 12, QFont::Bold);
    const bool changed = StandardOrderTicketModel::priceChanged(line);
    p.setFont(changed ? small : sized(context, 12));
    p.setPen(changed ? AppTheme::accentOrangeOf(context) : AppTheme::textMutedOf(context));
    const QString price = QStringLiteral("P.U ") + AppTheme::formatCurrency(line.unitPriceTtc);
    CellMirror::drawText(p, QRectF(r.left(), r.bottom() - 30, QFontMetricsF(small).horizontalAdvance(price) + 2, 22), Qt::AlignLeft | Qt::AlignVCenter, price);
    const QRectF chip = find(Part::discount);
    // The part exists if the line is discounted or may be. In the second case the chip reads
    // "Remise" in muted colours and offers a way to add a discount.
    if (!chip.isNull()) {
        const QColor accent = discounted ? (line.discountType == DiscountType::amount ? AppTheme::accentOrangeOf(context)
                                                                                      : AppTheme::accentRedOf(context))
                                         : AppTheme::textMutedOf(context);
        const double value = line.discountType == DiscountType::amount ? line.discountAmount : line.discountPercent;
        const QString text = discounted ? u'-' + formatDiscountValue(value, line.discountType, _settings.currencySymbol) : QStringLiteral("Remise");
        p.setPen(QPen(discounted ? accent : AppTheme::borderOf(context), 1));
        p.setBrush(discounted ? tint(accent, 0.12) : AppTheme::panelRecessedOf(context));
        p.drawRoundedRect(chip, 11, 11);
        p.setFont(sized(context, 11, QFont::Bold));
        p.setPen(accent);
        CellMirror::drawText(p, chip, Qt::AlignCenter, text);
    }
    const QRectF minus = find(Part::minus);
    const QRectF plus = find(Part::plus);
    paintIconButton(p, minus, glyph("remove"), AppTheme::textOf(context), context);
    paintIconButton(p, plus, glyph("add"), AppTheme::textOf(context), context);
    p.setFont(sized(context, 14, QFont::Bold));
    p.setPen(AppTheme::textOf(context));
    // Centres the quantity in the gap between the two buttons, taking its position from their
    // rectangles, so moving a button in compactParts moves the number too.
    CellMirror::drawText(p, QRectF(minus.right(), minus.top(), plus.left() - minus.right(), 38), Qt::AlignCenter, formatCompactQuantity(line.quantity));
    paintIconButton(p, find(Part::details), glyph("sticky_note_2"), AppTheme::textOf(context), context);
    paintIconButton(p, find(Part::remove), glyph("delete"), AppTheme::accentRedOf(context), context);
    p.setPen(QPen(AppTheme::borderOf(context), 1));
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
}

// Maps a point to the button beneath it. A point outside all of them gives Part::row, while
// Part::none is kept for an index without a line.
StandardOrderTicketDelegate::Part StandardOrderTicketDelegate::partAt(const QModelIndex& index, const QRect& rect,
                                                                      const QPoint& point, Qt::LayoutDirection direction) const
{
    if (direction == Qt::RightToLeft)
        return partAt(index, rect, QPoint(rect.left() + rect.right() - point.x(), point.y()));
    const auto* model = qobject_cast<const StandardOrderTicketModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index.row()) : nullptr;
    if (!line)
        return Part::none;
    const auto parts = _compact ? compactParts(*line, rect) : cellParts(*line, rect, index.column());
    for (const auto& [part, area] : parts)
        if (area.contains(point))
            return part;
    return Part::row;
}

// The reverse of partAt: gives the on-screen rectangle of a part, or a null one when the line does
// not currently offer it.
QRect StandardOrderTicketDelegate::partRect(const QModelIndex& index, const QRect& rect, Part part, Qt::LayoutDirection direction) const
{
    if (direction == Qt::RightToLeft) {
        const QRect area = partRect(index, rect, part);
        // Mirroring swaps the edges, so the new left comes from the old right: in a rectangle from
        // 100 to 299, an area from 102 to 139 moves to 260 to 297. A null result is passed through
        // untouched, as shifting it could make a missing part look like a real position.
        return area.isNull() ? area : QRect(rect.left() + rect.right() - area.right(), area.top(), area.width(), area.height());
    }
    const auto* model = qobject_cast<const StandardOrderTicketModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index.row()) : nullptr;
    if (!line)
        return QRect();
    const auto parts = _compact ? compactParts(*line, rect) : cellParts(*line, rect, index.column());
    for (const auto& [candidate, area] : parts)
        if (candidate == part)
            return area.toRect();
    return QRect();
}

// Expects the point in left-to-right coordinates, as it calls partAt without a direction;
// helpEvent does the flipping first. An empty string means that no tooltip is to be shown.
QString StandardOrderTicketDelegate::toolTipAt(const QModelIndex& index, const QRect& rect, const QPoint& point) const
{
    const auto* model = qobject_cast<const StandardOrderTicketModel*>(index.model());
    const CartItem* line = model ? model->lineAt(index.row()) : nullptr;
    if (!line)
        return QString();
    const bool discounted = StandardOrderTicketModel::isDiscounted(*line);
    const double value = line->discountType == DiscountType::amount ? line->discountAmount : line->discountPercent;
    switch (partAt(index, rect, point)) {
    case Part::unitPrice:
        return QStringLiteral("Modifier le prix unitaire TTC");
    case Part::discount:
        return discounted ? QStringLiteral("Modifier remise (-") + formatDiscountValue(value, line->discountType, _settings.currencySymbol) + u')'
                          : QString();
    case Part::discountRemove:
        return QStringLiteral("Supprimer la remise sur cet article");
    case Part::details:
        return QStringLiteral("Prix, S/N & note");
    case Part::remove:
        return QStringLiteral("Supprimer ") + line->product.label;
    case Part::row:
        // Reaching the row in these two columns can mean that the setting switched the part off,
        // and then the text says so. The setting is tested again because the cell's margins also
        // resolve to the row while editing is allowed.
        if (!_compact && index.column() == StandardOrderTicketModel::unitPrice && !_settings.allowCustomPrice)
            return QStringLiteral("Modification libre des prix désactivée");
        if (!_compact && index.column() == StandardOrderTicketModel::discount && !discounted && !_settings.singleItemDiscountAllowed)
            return QStringLiteral("Remise par ligne désactivée dans les paramètres");
        return QString();
    default:
        return QString();
    }
}

// Answers tooltip requests according to the button under the pointer and leaves other help events
// to the base class.
bool StandardOrderTicketDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                            const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QPoint at = option.direction == Qt::RightToLeft ? QPoint(option.rect.left() + option.rect.right() - event->pos().x(), event->pos().y())
                                                          : event->pos();
    const QString text = toolTipAt(index, option.rect, at);
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), text, view);
    // Reports the event as handled even when no text was found, so the tooltip is settled here and
    // not by the base class.
    return true;
}
