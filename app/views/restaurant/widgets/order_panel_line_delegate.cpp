/*
 * Draws the lines of the order panel, measures their height and turns mouse presses into row or
 * IMEI chip taps. Lines are read straight from the lines model by row number, not through the
 * index's data. The geometry function is the centre: sizeHint takes the height from it, paint the
 * rectangles and editorEvent the chip areas, so all three must give it the same font and width.
 * Texts that are both measured and drawn come from shared helpers for the same reason. The only
 * state kept between events is the row that was pressed.
 */
#include "views/restaurant/widgets/order_panel_line_delegate.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include "config/app_theme.h"
#include "models/cart_item.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using namespace CartViews;

namespace {

constexpr double kEpsilon = 0.000001;
constexpr int kPad = 10;
constexpr int kQuantityWidth = 46;
// The least width of the amount column; geometry widens it for long figures.
constexpr int kAmountWidth = 100;
constexpr int kChipHeight = 22;

// The part of the quantity the kitchen hasn't received, never below zero: 3 ordered and 1 sent
// give 2, while 2 ordered and 5 sent give 0. The inner max keeps the upper bound from falling
// under the lower one for a negative quantity, which std::clamp doesn't allow.
double unsentOf(const CartItem& line)
{
    return std::clamp(line.quantity - line.sentToKitchenQty, 0.0, std::max(0.0, line.quantity));
}

// Bold and italic are always set, so a style already on the base font doesn't leak into texts that
// don't ask for it.
QFont sized(QFont font, int px, bool bold = false, bool italic = false)
{
    font.setPixelSize(px);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The label in at most two lines, the second cut with an ellipsis.
QStringList labelLines(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return {text};
    // Only the first line is laid out, to find where the text breaks; everything after the break
    // goes on the second line. The result depends on font and width, so geometry and paint must
    // pass the same ones to agree on the number of lines.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    const int cut = first.textLength();
    layout.endLayout();
    const QString head = text.left(cut).trimmed();
    const QString rest = text.mid(cut).trimmed();
    // When nothing but blanks falls before the break, the label is shown as one cut line rather
    // than with an empty first one.
    if (head.isEmpty())
        return {metrics.elidedText(text, Qt::ElideRight, width)};
    return {head, metrics.elidedText(rest, Qt::ElideRight, width)};
}

QString lineAmountText(const CartItem& line)
{
    return AppTheme::formatCurrency(line.unitPriceDiscountedTtc() * line.quantity);
}

QString fullAmountText(const CartItem& line)
{
    return AppTheme::formatCurrency(line.unitPriceTtc * line.quantity);
}

// On a panel too narrow for the widened column, the figure gets smaller rather than losing digits.
QFont fittedFigures(const QFont& base, int pixelSize, bool bold, const QString& text, int width)
{
    QFont font = figuresFont(base, pixelSize, bold);
    // The size goes down one pixel at a time and stops at 8, even if the text is still too wide
    // there.
    while (pixelSize > 8 && QFontMetrics(font).horizontalAdvance(text) > width)
        font = figuresFont(base, --pixelSize, bold);
    return font;
}

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

// The model is only pointed to, not owned, and must outlive the use of the delegate. The view's
// rows must be numbered as in this model.
OrderPanelLineDelegate::OrderPanelLineDelegate(CartPanelLinesModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
{
}

QString OrderPanelLineDelegate::kitchenStatusText(const CartItem& line)
{
    // The order matters: a held line reads "En attente" whatever part of it has already been sent.
    if (line.isHeld)
        return QStringLiteral("En attente");
    if (line.isFullySentToKitchen())
        return QStringLiteral("Cuisine");
    // Fractions round up, so 1.5 left reads "+2 à envoyer". Taking off 1e-9 first keeps
    // floating-point noise from adding one: 2.0000000001 left still reads +2.
    if (line.sentToKitchenQty > 0)
        return QStringLiteral("+") + QString::number(qint64(std::ceil(unsentOf(line) - 1e-9))) + QStringLiteral(" à envoyer");
    return QStringLiteral("À envoyer");
}

bool OrderPanelLineDelegate::isDiscounted(const CartItem& line)
{
    return line.discountPercent > 0 || line.discountAmount > 0;
}

QString OrderPanelLineDelegate::discountText(const CartItem& line)
{
    // The type decides which field is shown. Percentages are rounded to whole numbers, halves away
    // from zero, so 12.5 reads "-13%".
    if (line.discountType == DiscountType::amount)
        return u'-' + AppTheme::formatCurrency(line.discountAmount);
    return u'-' + QString::number(qint64(std::llround(line.discountPercent))) + u'%';
}

QString OrderPanelLineDelegate::modifiersText(const CartItem& line)
{
    QStringList parts;
    for (const ProductModifier& modifier : line.selectedModifiers) {
        // A price change within 0.001 of zero counts as none and leaves the bare name. A plus is
        // put before increases only.
        if (std::abs(modifier.price_delta) <= 0.001)
            parts << modifier.name;
        else
            parts << modifier.name + QStringLiteral(" (") + (modifier.price_delta > 0 ? QStringLiteral("+") : QString())
                         + AppTheme::formatCurrency(modifier.price_delta) + u')';
    }
    return parts.join(QStringLiteral(" • "));
}

bool OrderPanelLineDelegate::showsCourseTag(const CartItem& line) const
{
    return _tableService || line.course != CourseType::main;
}

// Only the left, right and top of `rect` are used, never its bottom, so a row gets the same layout
// whether or not it is unfolded. Parts the line doesn't have keep a null rectangle, which paint
// tests. Everything is placed left to right first and mirrored at the end.
OrderPanelLineDelegate::Geometry OrderPanelLineDelegate::geometry(const QRect& rect, int row, const QFont& font,
                                                                  Qt::LayoutDirection direction) const
{
    Geometry g;
    // A row the model doesn't know gives a height of 0 and no chips.
    const CartItem* line = _model->line(row);
    if (!line)
        return g;
    // The 3 pixels are the width of the bar paint draws on a selected row.
    const int left = rect.left() + 3 + kPad;
    const int right = rect.right() - kPad;
    int y = rect.top() + 8;
    g.quantity = QRect(left, y, kQuantityWidth, 26);
    const int middleLeft = g.quantity.right() + 8;
    // A line's amount is never cut: its column widens for a large figure or a long currency symbol, the label
    // giving way down to its least width.
    int amountWidth = kAmountWidth;
    // The amount is measured in the font paint starts from, with 2 pixels to spare. A comp shows
    // "Offert" here instead, so its amount isn't measured.
    if (!line->isComp)
        amountWidth = std::max(amountWidth, QFontMetrics(figuresFont(font, 14, true)).horizontalAdvance(lineAmountText(*line)) + 2);
    if (line->isComp || isDiscounted(*line))
        amountWidth = std::max(amountWidth, QFontMetrics(figuresFont(font, 11)).horizontalAdvance(fullAmountText(*line)) + 2);
    // The cap leaves the label 60 pixels. In a row 360 wide, `right` is 349 and middleLeft 66, so
    // the amount may grow to 349 - 66 - 8 - 60 + 1 = 216. With the plain 100 the middle column
    // gets 176.
    amountWidth = std::min(amountWidth, std::max(kAmountWidth, right - middleLeft - 8 - 60 + 1));
    g.amount = QRect(right - amountWidth + 1, y, amountWidth, 20);
    if (line->isComp || isDiscounted(*line))
        g.fullAmount = QRect(g.amount.left(), g.amount.bottom() + 2, amountWidth, 16);
    const int middleWidth = std::max(60, g.amount.left() - 8 - middleLeft);

    const QFont labelFont = sized(font, 14, true);
    const QFont tagFont = sized(font, 11, true);
    int tagWidth = 0;
    if (showsCourseTag(*line))
        tagWidth = QFontMetrics(tagFont).horizontalAdvance(OrderPanelStyle::course(line->course).shortLabel) + 14;
    // The tag takes its room from the label: a middle of 176 and a tag of 50 leave 176 - 56 = 120.
    const int labelWidth = std::max(40, middleWidth - (tagWidth > 0 ? tagWidth + 6 : 0));
    const QStringList lines = labelLines(line->product.label, labelFont, labelWidth);
    const int labelHeight = QFontMetrics(labelFont).lineSpacing() * int(lines.size());
    g.label = QRect(middleLeft, y, labelWidth, labelHeight);
    if (tagWidth > 0)
        g.courseTag = QRect(middleLeft + labelWidth + 6, y + 1, tagWidth, 18);
    y += labelHeight + 4;

    // The marks, wrapping onto a second row when the column is narrow.
    const QFont chipFont = sized(font, 11, true);
    const QFontMetrics chipMetrics(chipFont);
    QList<Chip> chips;
    // The kitchen chip is always there, so the list is never empty and the height below can count
    // on at least one row of chips.
    chips << Chip{Chip::kitchen, kitchenStatusText(*line),
                  line->isHeld ? QStringLiteral("pause_circle") : line->isFullySentToKitchen() ? QStringLiteral("check") : QString(), {}};
    if (line->isComp)
        chips << Chip{Chip::comp, QStringLiteral("Offert"), QStringLiteral("card_giftcard"), {}};
    // A comp already has its own mark, so its discount isn't shown as well.
    if (isDiscounted(*line) && !line->isComp)
        chips << Chip{Chip::discount, discountText(*line), QString(), {}};
    // A phone gets this chip even without a serial number, as it is also the place to tap to give
    // one.
    if (line->product.isPhone()) {
        const std::optional<QString> serial = line->serialNumber();
        chips << Chip{Chip::imei, serial && !serial->isEmpty() ? QStringLiteral("IMEI: ") + *serial : QStringLiteral("IMEI requis"),
                      QStringLiteral("phone_iphone"), {}};
    }
    int x = middleLeft;
    const int chipRight = middleLeft + middleWidth;
    for (Chip& chip : chips) {
        // 16 pixels are for the padding, plus 12 for the dot of a kitchen chip or 16 for an icon;
        // paint insets the text by matching steps. A chip wider than the column is capped and its
        // text cut when drawn.
        const int width = std::min(middleWidth, chipMetrics.horizontalAdvance(chip.text) + 16 + (chip.icon.isEmpty() ? (chip.kind == Chip::kitchen ? 12 : 0) : 16));
        // The first chip of a row never wraps, however wide, or it would leave an empty row. In a
        // column of 176, chips of 100 and 80 need 100 + 6 + 80 = 186, so the second goes below.
        if (x > middleLeft && x + width > chipRight) {
            x = middleLeft;
            y += kChipHeight + 4;
        }
        chip.rect = QRect(x, y, width, kChipHeight);
        x += width + 6;
    }
    g.chips = chips;
    y += kChipHeight + 4;
    const int small = QFontMetrics(sized(font, 12)).lineSpacing();
    if (!line->selectedModifiers.isEmpty()) {
        g.modifiers = QRect(middleLeft, y, middleWidth, small);
        y += small + 2;
    }
    if (!line->note.value_or(QString()).trimmed().isEmpty()) {
        g.note = QRect(middleLeft, y, middleWidth, small);
        y += small + 2;
    }
    // The lowest of the three columns sets the height. With a label spacing of 17 and one row of
    // chips, y ends at 8 + 17 + 4 + 22 + 4 = 55, so the row is 59 high, above the minimum of 56.
    const int bottom = std::max({y + 4, g.fullAmount.isNull() ? g.amount.bottom() + 8 : g.fullAmount.bottom() + 8, g.quantity.bottom() + 8});
    g.height = std::max(56, bottom - rect.top());

    if (direction == Qt::RightToLeft) {
        // Reflects a rectangle inside the row. In a row from 0 to 359, a quantity from 13 to 58
        // moves to 301 to 346. Null rectangles are left alone so that they still read as absent.
        auto mirror = [&rect](QRect& r) {
            if (!r.isNull())
                r.moveLeft(rect.left() + rect.right() - r.right());
        };
        mirror(g.quantity);
        mirror(g.label);
        mirror(g.courseTag);
        mirror(g.modifiers);
        mirror(g.note);
        mirror(g.amount);
        mirror(g.fullAmount);
        for (Chip& chip : g.chips)
            mirror(chip.rect);
    }
    return g;
}

QSize OrderPanelLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int width = option.rect.width() > 0 ? option.rect.width() : 360;
    // The viewport's width is preferred because the wrapping of the label, and so the height,
    // depends on the width the row will really have.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    // The direction is left out, since mirroring doesn't change the height. The 1000 has no effect
    // either.
    const Geometry g = geometry(QRect(0, 0, std::max(220, width), 1000), index.row(), option.font);
    // The selected row unfolds: its action rows (a widget over the list) take the extra height.
    const int extra = index.row() == _model->selectedIndex() ? _selectedExtra : 0;
    // The extra pixel is for the divider under the row.
    return QSize(100, g.height + 1 + extra);
}

void OrderPanelLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CartItem* line = _model->line(index.row());
    if (!line)
        return;
    const QWidget* view = option.widget;
    const Geometry g = geometry(option.rect, index.row(), option.font, option.direction);
    const bool selected = index.row() == _model->selectedIndex();
    const QColor text = AppTheme::textOf(view);
    const QColor muted = AppTheme::textMutedOf(view);
    const QColor accent = AppTheme::accentBlueOf(view);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The body stops one pixel short, so the selection tint doesn't run under the divider.
    QRect body = option.rect.adjusted(0, 0, 0, -1);
    if (selected) {
        painter->fillRect(body, withAlpha(accent, 0.10));
        const QRect bar = option.direction == Qt::RightToLeft ? QRect(body.right() - 2, body.top(), 3, body.height())
                                                              : QRect(body.left(), body.top(), 3, body.height());
        painter->fillRect(bar, accent);
    }
    // The divider under the row.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), AppTheme::borderOf(view));

    const QFont base = option.font;
    painter->setFont(figuresFont(base, 15, true));
    painter->setPen(selected ? accent : text);
    CellMirror::drawTextAsPlaced(*painter, g.quantity, Qt::AlignLeft | Qt::AlignVCenter, OrderPanelStyle::formatQty(line->quantity) + QStringLiteral("×"));

    const QFont labelFont = sized(base, 14, true);
    painter->setFont(labelFont);
    painter->setPen(text);
    // Splitting again at the width geometry chose gives the same lines the height was computed
    // for.
    const QStringList labels = labelLines(line->product.label, labelFont, g.label.width());
    const int spacing = QFontMetrics(labelFont).lineSpacing();
    for (int i = 0; i < labels.size(); ++i)
        CellMirror::drawTextAsPlaced(*painter, QRect(g.label.left(), g.label.top() + i * spacing, g.label.width(), spacing),
                          Qt::AlignLeading | Qt::AlignVCenter, labels.at(i));

    if (!g.courseTag.isNull()) {
        const OrderPanelStyle::Course course = OrderPanelStyle::course(line->course);
        const QColor colour = rgb(course.colour);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(colour, 0.14));
        painter->drawRoundedRect(g.courseTag, 6, 6);
        painter->setPen(colour);
        painter->setFont(sized(base, 11, true));
        CellMirror::drawTextAsPlaced(*painter, g.courseTag, Qt::AlignCenter, course.shortLabel);
    }

    for (const Chip& chip : g.chips) {
        // `colour` tints the ground and fills the dot, `ink` writes the text and icon. They differ
        // only for a kitchen chip with nothing sent: amber ground, muted text. A partly sent line
        // keeps amber for both.
        QColor colour = rgb(OrderPanelStyle::amber);
        QColor ink = colour;
        switch (chip.kind) {
        case Chip::kitchen:
            if (line->isHeld)
                colour = ink = rgb(OrderPanelStyle::violet);
            else if (line->isFullySentToKitchen())
                colour = ink = rgb(OrderPanelStyle::blue);
            else if (line->sentToKitchenQty <= 0)
                ink = muted;
            break;
        case Chip::comp: colour = ink = rgb(OrderPanelStyle::violet); break;
        case Chip::discount: colour = ink = rgb(OrderPanelStyle::red); break;
        case Chip::imei:
            colour = ink = rgb(line->serialNumber() && !line->serialNumber()->isEmpty() ? OrderPanelStyle::green : OrderPanelStyle::amber);
            break;
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(colour, 0.12));
        painter->drawRoundedRect(chip.rect, 6, 6);
        QRect inner = chip.rect.adjusted(8, 0, -6, 0);
        // The dot marks lines of which nothing was sent. It must be drawn while the pen is still
        // off, or it would get an outline.
        if (chip.kind == Chip::kitchen && chip.icon.isEmpty() && line->sentToKitchenQty <= 0) {
            painter->setBrush(colour);
            painter->drawEllipse(QPoint(inner.left() + 3, inner.center().y() + 1), 3, 3);
            inner.setLeft(inner.left() + 12);
        } else if (!chip.icon.isEmpty()) {
            painter->setFont(iconFont(13));
            painter->setPen(ink);
            CellMirror::drawTextAsPlaced(*painter, QRect(inner.left(), inner.top(), 14, inner.height()), Qt::AlignCenter, iconText(chip.icon));
            inner.setLeft(inner.left() + 16);
        }
        // The font is set again because the icon step may have changed it, and it must be in place
        // before the text is measured for cutting.
        painter->setFont(sized(base, 11, true));
        painter->setPen(ink);
        CellMirror::drawTextAsPlaced(*painter, inner, Qt::AlignLeading | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(chip.text, Qt::ElideRight, inner.width()));
    }

    if (!g.modifiers.isNull()) {
        painter->setFont(sized(base, 12));
        painter->setPen(muted);
        CellMirror::drawTextAsPlaced(*painter, g.modifiers, Qt::AlignLeading | Qt::AlignVCenter,
                          QFontMetrics(painter->font()).elidedText(modifiersText(*line), Qt::ElideRight, g.modifiers.width()));
    }
    if (!g.note.isNull()) {
        const QColor amber = rgb(OrderPanelStyle::amber);
        painter->setFont(iconFont(13));
        painter->setPen(amber);
        CellMirror::drawTextAsPlaced(*painter, QRect(g.note.left(), g.note.top(), 16, g.note.height()), Qt::AlignCenter, iconText(QStringLiteral("sticky_note_2")));
        painter->setFont(sized(base, 12, false, true));
        // The text starts 18 pixels in, past the 16 of the icon.
        const QRect noteText = g.note.adjusted(18, 0, 0, 0);
        CellMirror::drawTextAsPlaced(*painter, noteText, Qt::AlignLeading | Qt::AlignVCenter,
                          QFontMetrics(painter->font())
                              .elidedText(QStringLiteral("Note: ") + line->note.value_or(QString()).trimmed(), Qt::ElideRight, noteText.width()));
    }

    painter->setFont(figuresFont(base, 14, true));
    if (line->isComp) {
        painter->setPen(rgb(OrderPanelStyle::violet));
        CellMirror::drawTextAsPlaced(*painter, g.amount, Qt::AlignTrailing | Qt::AlignVCenter, QStringLiteral("Offert"));
    } else {
        painter->setPen(text);
        // geometry may have capped the column below the width of the figure, in which case the
        // font shrinks to fit.
        painter->setFont(fittedFigures(base, 14, true, lineAmountText(*line), g.amount.width()));
        CellMirror::drawTextAsPlaced(*painter, g.amount, Qt::AlignTrailing | Qt::AlignVCenter, lineAmountText(*line));
    }
    if (!g.fullAmount.isNull()) {
        // The price before any discount, struck through, under the reduced amount or under
        // "Offert".
        QFont struck = fittedFigures(base, 11, false, fullAmountText(*line), g.fullAmount.width());
        struck.setStrikeOut(true);
        painter->setFont(struck);
        painter->setPen(muted);
        CellMirror::drawTextAsPlaced(*painter, g.fullAmount, Qt::AlignTrailing | Qt::AlignVCenter, fullAmountText(*line));
    }
    painter->restore();
}

bool OrderPanelLineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    Q_UNUSED(model);
    if (!index.isValid())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // The press is only remembered; nothing is signalled until the release.
        _pressRow = index.row();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const int row = index.row();
        const bool same = _pressRow == row;
        // Cleared before any signal goes out, so each press counts once. A press on row 2 released
        // on row 4 is consumed without a signal, as is a release with no press before it.
        _pressRow = -1;
        if (!same)
            return true;
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Taken from the same rectangle, font and direction as in paint, so the tappable area is
        // the chip as drawn, mirrored or not.
        const Geometry g = geometry(option.rect, row, option.font, option.direction);
        // The chip is tested first and ends the search, so one tap never sends both signals.
        for (const Chip& chip : g.chips)
            if (chip.kind == Chip::imei && chip.rect.contains(position)) {
                emit imeiChipTapped(row);
                return true;
            }
        emit rowTapped(row);
        return true;
    }
    return false;
}
