/*
 * Paints the tags, badges, icon lines and buttons of the bakery cards and measures them with
 * matching fonts and margins. The functions compute in left-to-right card coordinates and pass
 * each rectangle through shown() just before drawing, which is where a right-to-left row gets
 * mirrored. The width functions let a caller reserve room without painting, so a change to a
 * margin or font must be made in both the measuring and the drawing code.
 */
#include "views/management/bakery_card_painter.h"

#include <algorithm>

#include <QPainter>
#include <QStyleOptionViewItem>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/management/management_card_painter.h"
#include "views/widgets/cart_panel_support.h"

using ManagementCardPainter::pixelFont;
using ManagementCardPainter::shown;

namespace BakeryCardPainter {

namespace {

constexpr int kTagHeight = 26;

// The cards' texts are French figures and words ("300,00 DH", "8 parts"): each text keeps its
// own reading order inside a mirrored card, or "300,00 DH" would read "DH 300,00".
class LeftToRightText {
public:
    explicit LeftToRightText(QPainter* p)
        : _p(p)
        , _saved(p->layoutDirection())
    {
        p->setLayoutDirection(Qt::LeftToRight);
    }
    // Puts the painter's earlier direction back when the drawing function ends, so the next item
    // is not affected.
    ~LeftToRightText() { _p->setLayoutDirection(_saved); }

private:
    QPainter* _p;
    Qt::LayoutDirection _saved;
};

QFont glyphs(int pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// The value's font is larger when highlighted (14 against 12), so `highlighted` must be the same
// here and in tag(), or the reserved width will not fit.
int tagWidth(const QStyleOptionViewItem& option, const QString& label, const QString& value, bool highlighted)
{
    const QFontMetrics small(pixelFont(option.font, 11, false));
    const QFontMetrics figure(CartViews::figuresFont(option.font, highlighted ? 14 : 12, true));
    // Left margin 10, caption, gap 5, value, right margin 12: a caption of 40 and a value of 50
    // give 117.
    return 10 + small.horizontalAdvance(label + QStringLiteral(" :")) + 5 + figure.horizontalAdvance(value) + 12;
}

int tag(QPainter* p, const QStyleOptionViewItem& option, const QWidget* theme, QPoint at, const QString& label, const QString& value,
        const QColor& colour, bool highlighted)
{
    const int width = tagWidth(option, label, value, highlighted);
    const QRect box(at.x(), at.y(), width, kTagHeight);
    const QRect r = shown(option, box);
    p->setPen(QPen(highlighted ? colour : AppTheme::borderOf(theme), 1));
    p->setBrush(highlighted ? CartViews::withAlpha(colour, 0.12) : AppTheme::panelRecessedOf(theme));
    // The half-pixel inset centres the 1-pixel border on whole pixels, which keeps it sharp and
    // inside the box.
    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QFont smallFont = pixelFont(option.font, 11, false);
    const QString caption = label + QStringLiteral(" :");
    const int captionWidth = QFontMetrics(smallFont).horizontalAdvance(caption);
    const LeftToRightText ltr(p);
    p->setFont(smallFont);
    p->setPen(AppTheme::textMutedOf(theme));
    p->drawText(shown(option, QRect(box.left() + 10, box.top(), captionWidth + 2, kTagHeight)), Qt::AlignVCenter | Qt::AlignLeading, caption);
    p->setFont(CartViews::figuresFont(option.font, highlighted ? 14 : 12, true));
    p->setPen(colour);
    // In a tag of 117 with a caption of 40, the value gets 117 - 40 - 25 = 52 pixels: its own 50
    // and 2 spare against clipping.
    p->drawText(shown(option, QRect(box.left() + 10 + captionWidth + 5, box.top(), width - captionWidth - 25, kTagHeight)),
                Qt::AlignVCenter | Qt::AlignLeading, value);
    return width;
}

int badgeWidth(const QStyleOptionViewItem& option, const QString& icon, const QString& text)
{
    // 18 covers the side margins, and an icon adds its 16-pixel box and a gap of 2. A text of 60
    // gives 78 without an icon and 96 with one.
    return 18 + (icon.isEmpty() ? 0 : 18) + QFontMetrics(ManagementCardPainter::chipFont(option.font)).horizontalAdvance(text);
}

int badge(QPainter* p, const QStyleOptionViewItem& option, QPoint at, const QString& icon, const QString& text, const QColor& colour, int height)
{
    const int width = badgeWidth(option, icon, text);
    const QRect box(at.x(), at.y(), width, height);
    p->setPen(Qt::NoPen);
    p->setBrush(CartViews::withAlpha(colour, 0.14));
    p->drawRoundedRect(shown(option, box), 8, 8);
    int left = box.left() + 8;
    if (!icon.isEmpty()) {
        p->setFont(glyphs(14));
        p->setPen(colour);
        p->drawText(shown(option, QRect(left, box.top(), 16, height)), Qt::AlignCenter, MaterialIcons::named(icon).text());
        left += 18;
    }
    const LeftToRightText ltr(p);
    p->setFont(ManagementCardPainter::chipFont(option.font));
    p->setPen(colour);
    // QRect::right() is left + width - 1. For a badge of 96 at x = 0 with an icon, this is 95 - 26
    // - 7 = 62, the text's 60 and 2 spare.
    p->drawText(shown(option, QRect(left, box.top(), box.right() - left - 7, height)), Qt::AlignVCenter | Qt::AlignLeading, text);
    return width;
}

int iconText(QPainter* p, const QStyleOptionViewItem& option, QPoint at, const QString& icon, const QString& text, const QColor& colour,
             int maxWidth, const QFont& font)
{
    p->setFont(glyphs(15));
    p->setPen(colour);
    p->drawText(shown(option, QRect(at.x(), at.y(), 18, 20)), Qt::AlignCenter, MaterialIcons::named(icon).text());
    const QFontMetrics metrics(font);
    // `maxWidth` includes the 22 pixels of icon and gap. Below 32 the text still gets 10, so the
    // line can then take more than `maxWidth`.
    const QString elided = metrics.elidedText(text, Qt::ElideRight, std::max(10, maxWidth - 22));
    const int width = metrics.horizontalAdvance(elided) + 2;
    const LeftToRightText ltr(p);
    p->setFont(font);
    p->drawText(shown(option, QRect(at.x() + 22, at.y(), width, 20)), Qt::AlignVCenter | Qt::AlignLeading, elided);
    return 22 + width;
}

int buttonWidth(const QStyleOptionViewItem& option, const QString& text)
{
    // A text of 80 gives 134. button() starts the text at 38 and allows it 134 - 48 = 86 pixels,
    // which leaves 10 at the right edge.
    return 14 + 20 + 6 + QFontMetrics(pixelFont(option.font, 13, true)).horizontalAdvance(text) + 14;
}

void button(QPainter* p, const QStyleOptionViewItem& option, const QRect& rect, const QString& icon, const QString& text, const QColor& colour,
            bool filled, bool enabled, const QWidget* theme)
{
    // Disabling changes the tone only; ignoring a tap on a disabled button is up to the caller.
    const QColor tone = enabled ? colour : AppTheme::textSubtleOf(theme);
    const QRect r = shown(option, rect);
    p->setPen(filled ? Qt::NoPen : QPen(tone, 1.2));
    p->setBrush(filled ? tone : CartViews::withAlpha(tone, 0.06));
    p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QColor ink = filled ? QColor(Qt::white) : tone;
    p->setFont(glyphs(18));
    p->setPen(ink);
    p->drawText(shown(option, QRect(rect.left() + 12, rect.top(), 20, rect.height())), Qt::AlignCenter, MaterialIcons::named(icon).text());
    p->setFont(pixelFont(option.font, 13, true));
    p->drawText(shown(option, QRect(rect.left() + 38, rect.top(), rect.width() - 48, rect.height())), Qt::AlignVCenter | Qt::AlignLeading, text);
}

} // namespace BakeryCardPainter
