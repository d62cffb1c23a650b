// The ticket line as drawn: the row, its chips, its steppers and the action bar of the selected row.
#include "views/widgets/cart_panel_line_delegate.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "config/app_theme.h"
#include "utils/quantity_text.h"
#include "views/widgets/cart_panel_line_delegate_look.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/cell_mirror.h"

using namespace CartViews;
using namespace CartLineLook;

void CartPanelLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row without a line paints nothing, and leaves before save() so that the painter's state
    // stack stays balanced.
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

    // Clip, translation, pens and fonts set below all last until the restore() at the end; any new
    // early return in between has to restore first.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The band goes down first, unshifted, and everything after it is drawn moved toward the
    // leading edge. With an offset of 60 left to right, the content slides 60 px left and uncovers
    // the last 60 px of the row. The clip is set before the translation, so it stays on the row's
    // real place and keeps the shifted content off whatever lies beside it.
    if (const int offset = swipeOffset(index.row()); offset > 0) {
        paintSwipeBand(painter, option, offset);
        painter->setClipRect(option.rect);
        painter->translate(option.direction == Qt::RightToLeft ? offset : -offset, 0);
    }
    // paintSwipeBand fills the whole row red, not just the open part; this shifted fill is what
    // covers the rest again.
    painter->fillRect(option.rect, AppTheme::surfaceOf(view));
    if (selected) {
        // A faint tint, so it has to come after the surface fill and before any text.
        painter->fillRect(option.rect, withAlpha(blue, 0.08));
        // The bar sits on the leading edge. QRect::right() is left + width - 1, hence the + 1: in
        // a row over 0..299 the right-to-left bar covers 296..299.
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
    // Wrapped at the width of the geometry's label rectangle; each line returned then takes one
    // line spacing downward from its top.
    const QStringList lines = labelLines(line->product.label, lf, g.label.width());
    const int ls = QFontMetrics(lf).lineSpacing();
    for (int i = 0; i < lines.size(); ++i)
        CellMirror::drawTextAsPlaced(*painter, QRect(g.label.left(), g.label.top() + i * ls, g.label.width(), ls),
                          QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter), lines.at(i));

    const bool discounted = isDiscounted(*line);
    painter->setFont(figuresFont(base, 14, true));
    painter->setPen(discounted ? green : text);
    // visualAlignment swaps left and right under right-to-left, so the total keeps to the trailing
    // side. The amount is the discounted unit price times the quantity, not a stored figure.
    CellMirror::drawTextAsPlaced(*painter, g.total, QStyle::visualAlignment(option.direction, Qt::AlignRight | Qt::AlignVCenter), AppTheme::formatCurrency(line->unitPriceDiscountedTtc() * line->quantity));

    const bool custom = hasCustomPrice(*line);
    QFont infoFont = smallFont(base);
    // Overrides the 12 px of smallFont. Size and weight are settled before the text is elided,
    // since bold text is wider and would be cut at the wrong place otherwise.
    infoFont.setPixelSize(13);
    infoFont.setBold(custom);
    painter->setFont(infoFont);
    painter->setPen(custom ? orange : muted);
    CellMirror::drawTextAsPlaced(*painter, g.info, QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter), QFontMetrics(infoFont).elidedText(infoText(*line), Qt::ElideRight, g.info.width()));

    // Stepper.
    const auto drawKey = [&](const QRect& r, const QString& glyph, const QColor& colour) {
        painter->setPen(border);
        painter->setBrush(AppTheme::cardOf(view));
        // The key is drawn 2 px inside its rectangle on every side, so a 40 px rectangle shows a
        // 36 px key; the glyph is still centred on the full rectangle.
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
            // The colour tells the kinds of discount apart: orange for an amount, red for any
            // other type. Background and outline are both derived from it.
            fg = line->discountType == DiscountType::amount ? orange : red;
            bg = withAlpha(fg, 0.12);
            cf.setBold(true);
            break;
        case Chip::imei:
            // Orange while the line has no serial number, green once it has one; only then does
            // the text switch to the fixed-width font.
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
        // The discount chip's rectangle is taller than its drawn body: 7 px come off top and
        // bottom, so 44 px of height shows 30. Other chips fill theirs.
        const QRect chipBody = c.rect.adjusted(0, c.kind == Chip::discount ? 7 : 0, 0, c.kind == Chip::discount ? -7 : 0);
        painter->setPen(withAlpha(fg, 0.4));
        painter->setBrush(bg);
        painter->drawRoundedRect(chipBody, 8, 8);
        // Icon at the leading end, then the text, then the close button at the trailing end.
        const bool rtl = option.direction == Qt::RightToLeft;
        // `lead` is the edge where the next piece starts, moving right, or left under
        // right-to-left. For a body over 100..199 it starts at 108; an 18 px icon and a 2 px gap
        // take it to 128.
        int lead = rtl ? chipBody.right() - 8 : chipBody.left() + 8;
        if (!c.icon.isEmpty()) {
            painter->setFont(iconFont(14));
            painter->setPen(fg);
            CellMirror::drawTextAsPlaced(*painter, QRect(rtl ? lead - 18 : lead, chipBody.top(), 18, chipBody.height()), Qt::AlignCenter, iconText(c.icon));
            lead += rtl ? -20 : 20;
        }
        // The text stops 8 px before the body's end, or 2 px before the close button if there is
        // one. In the same body, a button starting at 176 gives a trail of 174, leaving 46 px for
        // text from 128.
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
        // Weigh and duplicate set no caption: their icon is larger, centred in the whole button,
        // and the captioned layout below is skipped.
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
        // The caption's width depends on the bold font just set on the painter, so it is measured
        // after setFont and before the icon font replaces it.
        const ActionContent content = actionContent(a.second, cm.horizontalAdvance(caption), option.direction);
        painter->setPen(fg);
        const int leading = option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        CellMirror::drawText(*painter, content.caption, leading | Qt::AlignVCenter, cm.elidedText(caption, Qt::ElideRight, content.caption.width()));
        painter->setFont(iconFont(16));
        CellMirror::drawText(*painter, content.icon, Qt::AlignCenter, iconText(icon));
    }
    painter->restore();
}

// For a button over 0..99 and a caption of 40, the content is 18 + 2 + 40 = 60 wide and starts at
// 20: icon over 20..37, caption from 40. Its room grows from 40 to 56, ending at 95. Under
// right-to-left the icon lands on 62..79 and the caption on 4..59.
CartPanelLineDelegate::ActionContent CartPanelLineDelegate::actionContent(const QRect& button, int captionAdvance, Qt::LayoutDirection direction)
{
    const int iconWidth = 18;
    // Capped to keep about 3 px free at each side. In a 60 px button a caption of 50 would need
    // 70, gets 54, and so has 34 px left, to which paint() elides it.
    const int contentWidth = std::min(button.width() - 6, iconWidth + 2 + captionAdvance);
    const int x = button.left() + (button.width() - contentWidth) / 2;
    const int room = std::max(contentWidth - iconWidth - 2, button.right() - 3 - (x + iconWidth + 2));
    ActionContent content { QRect(x, button.top(), iconWidth, button.height()), QRect(x + iconWidth + 2, button.top(), room, button.height()) };
    if (direction == Qt::RightToLeft) {
        // Reflects about the button's own middle, after the left-to-right layout is complete, so
        // both directions share one calculation.
        const auto mirror = [&button](const QRect& r) { return QRect(button.left() + button.right() - r.right(), r.top(), r.width(), r.height()); };
        content.icon = mirror(content.icon);
        content.caption = mirror(content.caption);
    }
    return content;
}
