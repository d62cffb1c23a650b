/*
 * A hand-painted button for one modifier option, with an icon, the name, an optional price tag and
 * a selection mark. The chosen state is set from outside through setChosen(), so a click by itself
 * changes nothing in the look. sizeHint() and paintEvent() add up the same paddings and fonts
 * separately, and a change to the spacing in one has to be repeated in the other.
 */
#include "views/kiosk/widgets/kiosk_customizer_option_chip.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/app_theme.h"
#include "models/restaurant_visual_identity.h"
#include "views/widgets/cart_panel_support.h"

namespace {

constexpr int kHeight = 54;
constexpr int kPad = 14;
constexpr int kIcon = 22;
constexpr int kMark = 22;
constexpr int kGap = 10;

// Used for measuring and for painting, so that the hinted width matches the drawn text.
QFont nameFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(16);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont tagFont(const QFont& base)
{
    QFont f = CartViews::figuresFont(base, 13, true);
    return f;
}

} // namespace

// The tag text stays empty for a price difference of zero or below, and the layout then leaves out
// the tag and its gap. The name is also set as button text and accessible name, since the painted
// text is out of reach for assistive tools.
KioskCustomizerOptionChip::KioskCustomizerOptionChip(const ProductModifier& option, const QString& groupName, bool singleChoice,
                                                     const KioskPalette& palette, QWidget* parent)
    : QAbstractButton(parent)
    , _option(option)
    , _icon(RestaurantVisualIdentity::iconForModifier(option.name, groupName))
    , _priceTag(option.price_delta > 0 ? QStringLiteral("+") + AppTheme::formatCurrency(option.price_delta) : QString())
    , _singleChoice(singleChoice)
    , _palette(palette)
{
    setObjectName(QStringLiteral("kioskCustomizerOption_") + option.id);
    setText(option.name);
    setAccessibleName(option.name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void KioskCustomizerOptionChip::setChosen(bool chosen)
{
    // The group card calls this for its whole set of chips on a refresh, and the early return
    // spares the unchanged ones a repaint.
    if (_chosen == chosen)
        return;
    _chosen = chosen;
    update();
}

void KioskCustomizerOptionChip::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A style sheet above may change the font once the chip is polished: its width follows.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}

QSize KioskCustomizerOptionChip::sizeHint() const
{
    // A name 80 wide gives 4 + 14 + 22 + 10 + 80 + 10 + 22 + 14 = 176. A price text 40 wide adds
    // 40 + 16 + 10, making 242. The leading 4 is slack that ends up in the name's space and keeps
    // rounding from eliding it.
    int width = 4 + kPad + kIcon + kGap + QFontMetrics(nameFont(font())).horizontalAdvance(_option.name) + kGap + kMark + kPad;
    if (!_priceTag.isEmpty())
        width += QFontMetrics(tagFont(font())).horizontalAdvance(_priceTag) + 16 + kGap;
    return { width, kHeight };
}

void KioskCustomizerOptionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = _palette.primary;
    // Inset by one pixel because half of the 2px outline falls outside the box and would be cut at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor fill = _chosen ? CartViews::withAlpha(primary, _palette.isLight ? 0.10 : 0.20) : _palette.surface;
    QColor edge = _chosen ? primary : _palette.border;
    // Focus takes precedence over the chosen colour for the outline, while the fill still shows
    // the choice.
    p.setPen(QPen(hasFocus() ? _palette.textPrimary : edge, _chosen || hasFocus() ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 14, 14);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Lays the parts out from the leading edge, mirrored under a right-to-left interface.
    const auto slot = [&](double from, double w) {
        // In a 176 wide chip the icon, at 14 and 22 wide, lands at 176 - 14 - 22 = 140 when
        // mirrored.
        return rtl ? QRectF(width() - from - w, 0, w, height()) : QRectF(from, 0, w, height());
    };
    double x = kPad;
    QFont icons(MaterialIcons::fontFamily());
    icons.setPixelSize(kIcon);
    p.setFont(icons);
    p.setPen(_chosen ? primary : _palette.textSecondary);
    p.drawText(slot(x, kIcon), Qt::AlignCenter, _icon.text());
    x += kIcon + kGap;

    const double markFrom = width() - kPad - kMark;
    double tagWidth = 0;
    if (!_priceTag.isEmpty())
        tagWidth = QFontMetrics(tagFont(font())).horizontalAdvance(_priceTag) + 16;
    // The name gets what is left between icon, tag and mark. At width 176 without a tag that is
    // 140 - 10 - 46 = 84. The floor of zero keeps a squeezed chip from getting a negative width,
    // and a shortened name is elided.
    const double nameWidth = std::max(0.0, markFrom - kGap - (tagWidth > 0 ? tagWidth + kGap : 0) - x);
    p.setFont(nameFont(font()));
    p.setPen(_palette.textPrimary);
    const QString name = QFontMetrics(p.font()).elidedText(_option.name, Qt::ElideRight, int(nameWidth));
    p.drawText(slot(x, nameWidth), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), name);
    x += nameWidth + kGap;

    if (tagWidth > 0) {
        const QColor tagColour = _palette.isLight ? _palette.textPrimary : _palette.secondary;
        QRectF tag = slot(x, tagWidth);
        // A 24 high pill centred in the row: at height 54 it starts at 15.
        tag = QRectF(tag.left(), (height() - 24) / 2.0, tag.width(), 24);
        p.setPen(Qt::NoPen);
        p.setBrush(CartViews::withAlpha(_palette.secondary, 0.16));
        p.drawRoundedRect(tag, 12, 12);
        p.setFont(tagFont(font()));
        p.setPen(tagColour);
        p.drawText(tag, Qt::AlignCenter, _priceTag);
    }

    QRectF mark = slot(markFrom, kMark);
    // The inset leaves a 19px circle in the 22px slot, so its 2px ring fits without touching the
    // edge.
    mark = QRectF(mark.left(), (height() - kMark) / 2.0, kMark, kMark).adjusted(1.5, 1.5, -1.5, -1.5);
    const QColor markColour = _chosen ? primary : _palette.textSecondary;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(markColour, 2));
    p.drawEllipse(mark);
    // A single choice keeps the ring and gains a 10px dot, 19 less 4.5 on both sides.
    if (_chosen && _singleChoice) {
        p.setPen(Qt::NoPen);
        p.setBrush(primary);
        p.drawEllipse(mark.adjusted(4.5, 4.5, -4.5, -4.5));
    } else if (_chosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(primary);
        // Grown by one pixel to cover the ring drawn above, so the check sits on a solid disc.
        p.drawEllipse(mark.adjusted(-1, -1, 1, 1));
        QFont check(MaterialIcons::fontFamily());
        check.setPixelSize(15);
        p.setFont(check);
        p.setPen(KioskPalette::inkOn(primary));
        p.drawText(mark, Qt::AlignCenter, MaterialIcons::named(QStringLiteral("check")).text());
    }
}
