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
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"
#include "views/widgets/second_tap_filter.h"

using namespace CartViews;

namespace {

constexpr int kPad = 10;
constexpr int kLeadBar = 4;
constexpr int kStep = 40;
constexpr int kChipHeight = 30;
constexpr int kActionHeight = 44;

QFont labelFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(14);
    f.setBold(true);
    return f;
}

QFont smallFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(12);
    return f;
}

bool isDiscounted(const CartItem& line)
{
    return line.discountPercent > 0 || line.discountAmount > 0;
}

QRect mirrored(const QRect& r, const QRect& within, Qt::LayoutDirection direction)
{
    if (direction != Qt::RightToLeft || r.isNull())
        return r;
    return QRect(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

// Label text elided to at most two lines of `width`.
QStringList labelLines(const QString& text, const QFont& font, int width)
{
    QStringList out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int start = 0;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        start = line.textStart();
        if (i == 1 || line.textStart() + line.textLength() >= text.size()) {
            const QString rest = text.mid(start);
            out << QFontMetrics(font).elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (out.isEmpty())
        out << QString();
    return out;
}

} // namespace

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

QString CartPanelLineDelegate::discountText(const CartItem& line, const QString& currencySymbol)
{
    if (line.discountType == DiscountType::amount)
        return u'-' + plainAmount(line.discountAmount) + u' ' + currencySymbol;
    return u'-' + QString::number(qint64(std::llround(line.discountPercent))) + u'%';
}

bool CartPanelLineDelegate::hasCustomPrice(const CartItem& line)
{
    return std::abs(line.unitPriceTtc - (line.product.priceTtc + line.modifiersPriceDelta())) > Money::kTolerance;
}

QString CartPanelLineDelegate::infoText(const CartItem& line)
{
    QString text = QuantityText::of(line.quantity) + QStringLiteral(" × ") + AppTheme::formatCurrency(line.unitPriceTtc);
    if (!line.product.ref.trimmed().isEmpty())
        text += QStringLiteral(" · ") + line.product.ref;
    return text;
}

CartPanelLineDelegate::Geometry CartPanelLineDelegate::geometry(const QRect& rect, int row, Qt::LayoutDirection direction) const
{
    Geometry g;
    const CartItem* line = _model->line(row);
    if (!line)
        return g;
    const CartPanelLinesModel::Flags& flags = _model->flags();
    const bool selected = row == _model->selectedIndex();
    const QFont base;
    const int left = rect.left() + kPad + kLeadBar;
    const int right = rect.right() - kPad;
    const int width = right - left;
    int y = rect.top() + 8;

    const QString total = AppTheme::formatCurrency(line->unitPriceDiscountedTtc() * line->quantity);
    const int totalWidth = QFontMetrics(figuresFont(base, 14, true)).horizontalAdvance(total) + 6;
    const QFont lf = labelFont(base);
    const int labelWidth = std::max(40, width - totalWidth - 8);
    const int labelLinesCount = int(labelLines(line->product.label, lf, labelWidth).size());
    const int labelHeight = QFontMetrics(lf).lineSpacing() * labelLinesCount;
    g.label = QRect(left, y, labelWidth, labelHeight);
    g.total = QRect(right - totalWidth, y, totalWidth, QFontMetrics(lf).lineSpacing());
    y += labelHeight + 2;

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
            QFont measured = smallFont(base);
            if (c.kind == Chip::serial || (c.kind == Chip::imei && !line->effectiveSerialNumbers().isEmpty()))
                measured.setFamily(QStringLiteral("DejaVu Sans Mono"));
            if (c.kind == Chip::discount)
                measured.setBold(true);
            int w = QFontMetrics(measured).horizontalAdvance(c.text) + 20 + (c.icon.isEmpty() ? 0 : 20);
            const int clearWidth = c.kind == Chip::discount ? 44 : 0;
            w = std::min(w + clearWidth, width);
            if (x > left && x + w > right) {
                x = left;
                y += kChipHeight + 4;
            }
            const int h = c.kind == Chip::discount ? 44 : kChipHeight;
            c.rect = QRect(x, y, w, h);
            if (clearWidth)
                c.clear = QRect(c.rect.right() - clearWidth + 1, y, clearWidth, h);
            x += w + 6;
        }
        int bottom = y;
        for (const Chip& c : std::as_const(chips))
            bottom = std::max(bottom, c.rect.bottom() + 1);
        y = bottom + 4;
    }
    g.chips = chips;

    if (selected) {
        QList<Part> parts { Part::actionDetails };
        if (flags.singleItemDiscountAllowed)
            parts << Part::actionDiscount;
        if (flags.scaleEnabled)
            parts << Part::actionWeigh;
        parts << Part::actionDuplicate << Part::actionDelete;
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
    int width = option.rect.width() > 0 ? option.rect.width() : 360;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    const Geometry g = geometry(QRect(0, 0, std::max(200, width), 1000), index.row());
    return QSize(100, g.height);
}

void CartPanelLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CartItem* line = _model->line(index.row());
    if (!line)
        return;
    const QWidget* view = option.widget;
    const Geometry g = geometry(option.rect, index.row(), option.direction);
    const bool selected = index.row() == _model->selectedIndex();
    const CartPanelLinesModel::Flags& flags = _model->flags();
    const QColor text = AppTheme::textOf(view);
    const QColor muted = AppTheme::textMutedOf(view);
    const QColor blue = AppTheme::accentBlueOf(view);
    const QColor red = AppTheme::accentRedOf(view);
    const QColor orange = AppTheme::accentOrangeOf(view);
    const QColor green = AppTheme::primaryGreenOf(view);
    const QColor border = AppTheme::borderOf(view);
    const QColor chipBg = AppTheme::chipBgOf(view);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (const int offset = swipeOffset(index.row()); offset > 0) {
        paintSwipeBand(painter, option, offset);
        painter->setClipRect(option.rect);
        painter->translate(option.direction == Qt::RightToLeft ? offset : -offset, 0);
    }
    painter->fillRect(option.rect, AppTheme::surfaceOf(view));
    if (selected) {
        painter->fillRect(option.rect, withAlpha(blue, 0.08));
        const QRect bar = option.direction == Qt::RightToLeft ? QRect(option.rect.right() - kLeadBar + 1, option.rect.top(), kLeadBar, option.rect.height())
                                                              : QRect(option.rect.left(), option.rect.top(), kLeadBar, option.rect.height());
        painter->fillRect(bar, blue);
    }
    painter->setPen(border);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // The same fonts as the geometry, so that what is measured is what is drawn.
    const QFont base;
    const QFont lf = labelFont(base);
    painter->setFont(lf);
    painter->setPen(text);
    const QStringList lines = labelLines(line->product.label, lf, g.label.width());
    const int ls = QFontMetrics(lf).lineSpacing();
    for (int i = 0; i < lines.size(); ++i)
        CellMirror::drawTextAsPlaced(*painter, QRect(g.label.left(), g.label.top() + i * ls, g.label.width(), ls),
                          QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter), lines.at(i));

    const bool discounted = isDiscounted(*line);
    painter->setFont(figuresFont(base, 14, true));
    painter->setPen(discounted ? green : text);
    CellMirror::drawTextAsPlaced(*painter, g.total, QStyle::visualAlignment(option.direction, Qt::AlignRight | Qt::AlignVCenter), AppTheme::formatCurrency(line->unitPriceDiscountedTtc() * line->quantity));

    const bool custom = hasCustomPrice(*line);
    QFont infoFont = smallFont(base);
    infoFont.setPixelSize(13);
    infoFont.setBold(custom);
    painter->setFont(infoFont);
    painter->setPen(custom ? orange : muted);
    CellMirror::drawTextAsPlaced(*painter, g.info, QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter), QFontMetrics(infoFont).elidedText(infoText(*line), Qt::ElideRight, g.info.width()));

    // Stepper.
    const auto drawKey = [&](const QRect& r, const QString& glyph, const QColor& colour) {
        painter->setPen(border);
        painter->setBrush(AppTheme::cardOf(view));
        painter->drawRoundedRect(r.adjusted(2, 2, -2, -2), 8, 8);
        painter->setFont(iconFont(20));
        painter->setPen(colour);
        CellMirror::drawTextAsPlaced(*painter, r, Qt::AlignCenter, iconText(glyph));
    };
    drawKey(g.minus, QStringLiteral("remove"), text);
    drawKey(g.plus, QStringLiteral("add"), text);
    painter->setFont(figuresFont(base, 14, true));
    painter->setPen(text);
    CellMirror::drawTextAsPlaced(*painter, g.quantity, Qt::AlignCenter, QuantityText::of(line->quantity));

    // Chips.
    const QFont sf = smallFont(base);
    for (const Chip& c : g.chips) {
        QColor fg = muted;
        QColor bg = chipBg;
        QFont cf = sf;
        switch (c.kind) {
        case Chip::discount:
            fg = line->discountType == DiscountType::amount ? orange : red;
            bg = withAlpha(fg, 0.12);
            cf.setBold(true);
            break;
        case Chip::imei:
            fg = line->effectiveSerialNumbers().isEmpty() ? orange : green;
            bg = withAlpha(fg, 0.12);
            if (!line->effectiveSerialNumbers().isEmpty())
                cf.setFamily(QStringLiteral("DejaVu Sans Mono"));
            break;
        case Chip::serial:
            fg = orange;
            bg = withAlpha(fg, 0.10);
            cf.setFamily(QStringLiteral("DejaVu Sans Mono"));
            break;
        case Chip::note:
            cf.setItalic(true);
            break;
        }
        const QRect chipBody = c.rect.adjusted(0, c.kind == Chip::discount ? 7 : 0, 0, c.kind == Chip::discount ? -7 : 0);
        painter->setPen(withAlpha(fg, 0.4));
        painter->setBrush(bg);
        painter->drawRoundedRect(chipBody, 8, 8);
        // Icon at the leading end, then the text, then the close button at the trailing end.
        const bool rtl = option.direction == Qt::RightToLeft;
        int lead = rtl ? chipBody.right() - 8 : chipBody.left() + 8;
        if (!c.icon.isEmpty()) {
            painter->setFont(iconFont(14));
            painter->setPen(fg);
            CellMirror::drawTextAsPlaced(*painter, QRect(rtl ? lead - 18 : lead, chipBody.top(), 18, chipBody.height()), Qt::AlignCenter, iconText(c.icon));
            lead += rtl ? -20 : 20;
        }
        const int trail = c.clear.isNull() ? (rtl ? chipBody.left() + 8 : chipBody.right() - 8) : (rtl ? c.clear.right() + 2 : c.clear.left() - 2);
        const QRect textRect = rtl ? QRect(trail, chipBody.top(), lead - trail, chipBody.height())
                                   : QRect(lead, chipBody.top(), trail - lead, chipBody.height());
        painter->setFont(cf);
        painter->setPen(fg);
        CellMirror::drawTextAsPlaced(*painter, textRect, QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter),
                          painter->fontMetrics().elidedText(c.text, Qt::ElideRight, textRect.width()));
        if (!c.clear.isNull()) {
            painter->setFont(iconFont(16));
            CellMirror::drawTextAsPlaced(*painter, c.clear, Qt::AlignCenter, iconText(QStringLiteral("close")));
        }
    }

    // Action bar of the selected row.
    for (const auto& a : g.actions) {
        const bool destructive = a.first == Part::actionDelete;
        const QColor fg = destructive ? red : (a.first == Part::actionWeigh ? QColor::fromRgb(0xFF0D9488) : text);
        painter->setPen(destructive ? withAlpha(red, 0.5) : border);
        painter->setBrush(destructive ? withAlpha(red, 0.10) : AppTheme::cardOf(view));
        painter->drawRoundedRect(a.second.adjusted(0, 0, -1, -1), 10, 10);
        QString icon;
        QString caption;
        switch (a.first) {
        case Part::actionDetails:
            icon = QStringLiteral("edit_note");
            caption = flags.allowCustomPrice ? QStringLiteral("Prix / Note") : QStringLiteral("Note / S/N");
            break;
        case Part::actionDiscount:
            icon = QStringLiteral("percent");
            caption = QStringLiteral("Remise");
            break;
        case Part::actionWeigh:
            icon = QStringLiteral("scale");
            break;
        case Part::actionDuplicate:
            icon = QStringLiteral("content_copy");
            break;
        case Part::actionDelete:
            icon = QStringLiteral("delete");
            caption = QStringLiteral("Suppr.");
            break;
        default:
            break;
        }
        if (caption.isEmpty()) {
            painter->setFont(iconFont(20));
            painter->setPen(fg);
            CellMirror::drawTextAsPlaced(*painter, a.second, Qt::AlignCenter, iconText(icon));
            continue;
        }
        QFont cf = sf;
        cf.setPixelSize(12);
        cf.setBold(true);
        painter->setFont(cf);
        // Measured with the painter's own font: what the device resolves is what is drawn.
        const QFontMetrics cm = painter->fontMetrics();
        const int iconWidth = 18;
        const int contentWidth = std::min(a.second.width() - 6, iconWidth + 2 + cm.horizontalAdvance(caption));
        const int x = a.second.left() + (a.second.width() - contentWidth) / 2;
        const int textWidth = contentWidth - iconWidth - 2;
        painter->setPen(fg);
        const int room = std::max(textWidth, a.second.right() - 3 - (x + iconWidth + 2));
        CellMirror::drawTextAsPlaced(*painter, QRect(x + iconWidth + 2, a.second.top(), room, a.second.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          cm.elidedText(caption, Qt::ElideRight, room));
        painter->setFont(iconFont(16));
        CellMirror::drawTextAsPlaced(*painter, QRect(x, a.second.top(), iconWidth, a.second.height()), Qt::AlignCenter, iconText(icon));
    }
    painter->restore();
}
