/*
 * Draws the kiosk's category chooser and reports which category was tapped.
 * KioskCategoryBar::show() takes the category list, the selection and the look, remakes the
 * buttons when the list differs from the last one, then passes look and selection to the current
 * buttons. A click emits categoryChosen and leaves the bar's own selection alone, so the highlight
 * moves when the owner calls show() again with the new selection. In a button, one number from 0
 * to 1, _selectedness, drives the colours, and the fade animates that number. The size hints and
 * paintEvent() share the same paddings, so a change in one needs the matching change in the other.
 */
#include "views/kiosk/kiosk_catalog_categories.h"

#include <algorithm>

#include <QBoxLayout>
#include <QPainter>
#include <QScroller>
#include <QVariantAnimation>

#include "views/kiosk/kiosk_product_card_paint.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"

using KioskBrandPaint::mix;

namespace {

// Red, green and blue stay those of the colour, so mixing from this towards the colour starts from
// the same hue. Qt::transparent is black with zero alpha and would bring black into the fade.
QColor transparentOf(const QColor& c)
{
    QColor t = c;
    t.setAlphaF(0);
    return t;
}

// The scrolled content paints the bar's panel and its edge (the viewport is covered by it).
class BarContent : public QWidget {
public:
    // Both pointers refer to the bar that owns this widget: the palette is the bar's own member,
    // so a value assigned in show() is seen at the next paint without another call.
    BarContent(const KioskCategoryBar* bar, const KioskPalette* palette)
        : _bar(bar)
        , _palette(palette)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), _palette->panel);
        p.setPen(QPen(_palette->border, 1));
        const QRect r = rect();
        if (_bar->kind() == KioskCategoryBar::Kind::leftRail) {
            // The line goes on the side facing the dishes, which is the left one in a
            // right-to-left layout. QRect::right() is the last column inside the rectangle, so the
            // line is not clipped.
            const int x = layoutDirection() == Qt::RightToLeft ? r.left() : r.right();
            p.drawLine(x, r.top(), x, r.bottom());
        } else {
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
    }

private:
    const KioskCategoryBar* _bar;
    const KioskPalette* _palette;
};

} // namespace

KioskCategoryButton::KioskCategoryButton(const QString& category, Shape shape, QWidget* parent)
    : QAbstractButton(parent)
    , _category(category)
    , _shape(shape)
    , _fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("kioskCategory_") + category);
    setText(category);
    setAccessibleName(category);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    _fade->setDuration(180);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _selectedness = v.toDouble();
        update();
    });
}

void KioskCategoryButton::setLook(const IconGlyph& icon, const KioskPalette& palette, double namePixelSize)
{
    _icon = icon;
    _palette = palette;
    _namePixelSize = namePixelSize;
    updateGeometry();
    update();
}

// Safe to call on each refresh: an unchanged state returns at once unless a fade is running. In
// that case the fade restarts from where it stands, or jumps to its end when animate is false.
void KioskCategoryButton::setSelected(bool selected, bool animate)
{
    if (selected == _selected && _fade->state() != QAbstractAnimation::Running)
        return;
    _selected = selected;
    _fade->stop();
    if (!animate || KioskBrandPaint::reducedMotion()) {
        _selectedness = selected ? 1 : 0;
        update();
        return;
    }
    // Starting from the current value avoids a jump: a button deselected when its fade has reached
    // 0.4 goes from 0.4 to 0, not from 1.
    _fade->setStartValue(_selectedness);
    _fade->setEndValue(selected ? 1.0 : 0.0);
    _fade->start();
}

QSize KioskCategoryButton::sizeHint() const
{
    // Measured in bold whatever the selection, so selecting a button does not change its size.
    const QFontMetricsF m(KioskProductCardPaint::font(_shape == Shape::pill ? 15 : _namePixelSize, true));
    // Left padding, icon, gap, name and right padding. A name 80 pixels wide gives 146;
    // paintEvent() then has 146 - 60 = 86 for the text, so the name is not elided at this width.
    // minimumSizeHint() returns the same size, so a long row outgrows the viewport and scrolls
    // instead of squeezing its pills.
    if (_shape == Shape::pill)
        return QSize(int(16 + 22 + 8 + m.horizontalAdvance(_category) + 20), 50);
    // A nominal width: with the layout's side margins of 10 and 11 it makes 141, which fits the
    // narrowest rail of 142.
    return QSize(120, heightForWidth(120));
}

int KioskCategoryButton::heightForWidth(int width) const
{
    const QFontMetricsF m(KioskProductCardPaint::font(_namePixelSize, true));
    // The same room as the text box in paintEvent(): the item's width less 68, so 52 for an item
    // 120 wide. The floor of 20 keeps the measure usable for very narrow widths.
    const double textWidth = qMax(20.0, width - 10.0 - 38 - 10 - 10);
    const QRectF bound = m.boundingRect(QRectF(0, 0, textWidth, 1000), Qt::TextWrapAnywhere, _category);
    // Room for at most two lines plus 20 pixels, and never under 54. With a line spacing of 18,
    // two lines give 56, while one line gives 38 and is raised to 54.
    return int(qMax(54.0, qMin(bound.height(), m.lineSpacing() * 2) + 20));
}

void KioskCategoryButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _selectedness;
    const QColor ink = KioskPalette::inkOn(_palette.primary);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const bool focused = hasFocus();
    if (_shape == Shape::pill) {
        const QColor fill = mix(_palette.surface, _palette.primary, t);
        const QColor outline = mix(_palette.border, _palette.primary, t);
        p.setPen(QPen(focused ? _palette.textPrimary : outline, focused ? 2.5 : 1.2));
        p.setBrush(fill);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QFont font = KioskProductCardPaint::font(15, true);
        const double iconSide = 22;
        const QRectF iconBox(rtl ? box.right() - 16 - iconSide : box.left() + 16, box.top(), iconSide, box.height());
        KioskBrandPaint::icon(p, iconBox, _icon, mix(_palette.textSecondary, ink, t), iconSide);
        p.setFont(font);
        p.setPen(mix(_palette.textPrimary, ink, t));
        const QRectF textBox = rtl ? QRectF(box.left() + 12, box.top(), iconBox.left() - 8 - box.left() - 12, box.height())
                                   : QRectF(iconBox.right() + 8, box.top(), box.right() - 12 - iconBox.right() - 8, box.height());
        p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading, QFontMetricsF(font).elidedText(_category, Qt::ElideRight, textBox.width()));
        return;
    }
    // At t = 0 the outline and the fill below are fully transparent, so an unselected item shows
    // just its tile and name on the panel; focus replaces the outline with an opaque one.
    p.setPen(focused ? QPen(_palette.textPrimary, 2.5) : QPen(mix(transparentOf(_palette.primary), _palette.primary, t), 1.5));
    p.setBrush(mix(transparentOf(_palette.surface), _palette.surface, t));
    p.drawRoundedRect(box, 14, 14);
    if (t > 0) {
        QColor accent = _palette.primary;
        accent.setAlphaF(t);
        const QRectF bar(rtl ? box.right() - 6 : box.left() + 2, box.top() + 12, 4, box.height() - 24);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(bar, 2, 2);
    }
    const QRectF tile(rtl ? box.right() - 10 - 38 : box.left() + 10, box.center().y() - 19, 38, 38);
    p.setPen(QPen(mix(_palette.border, _palette.primary, t), 1));
    p.setBrush(mix(_palette.surface, _palette.primary, t));
    p.drawRoundedRect(tile, 11, 11);
    KioskBrandPaint::icon(p, tile, _icon, mix(_palette.textSecondary, ink, t), 20);
    // A weight cannot be blended like a colour, so the name turns bold in one step halfway through
    // the fade.
    QFont font = KioskProductCardPaint::font(_namePixelSize, t > 0.5);
    p.setFont(font);
    p.setPen(mix(_palette.textSecondary, _palette.textPrimary, t));
    const QRectF textBox = rtl ? QRectF(box.left() + 8, box.top() + 4, tile.left() - 10 - box.left() - 8, box.height() - 8)
                               : QRectF(tile.right() + 10, box.top() + 4, box.right() - 8 - tile.right() - 10, box.height() - 8);
    QString name = _category;
    font = KioskCategoryBar::railNameFont(name, _namePixelSize, t > 0.5, textBox.width());
    p.setFont(font);
    const QFontMetricsF m(font);
    // railNameFont() stops shrinking at 10.5 pixels, so a word may still be too wide. Word wrap
    // would let it run out of the box; such a name is wrapped anywhere instead.
    bool longWord = false;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longWord = longWord || m.horizontalAdvance(word) > textBox.width();
    const int flags = Qt::AlignVCenter | Qt::AlignLeading | (longWord ? Qt::TextWrapAnywhere : Qt::TextWordWrap);
    // The extra pixel absorbs rounding, so that a name of exactly two lines is not cut.
    const double twoLines = m.lineSpacing() * 2 + 1;
    if (m.boundingRect(textBox, flags, name).height() > twoLines) {
        // The ellipsis is part of what is measured, so the shortened name still fits once it is
        // appended. The empty check ends the loop when even the ellipsis is too tall.
        while (!name.isEmpty() && m.boundingRect(textBox, flags, name + QStringLiteral("…")).height() > twoLines)
            name.chop(1);
        name += QStringLiteral("…");
    }
    p.drawText(textBox, flags, name);
}

KioskCategoryBar::KioskCategoryBar(Kind kind, QWidget* parent)
    : QScrollArea(parent)
    , _kind(kind)
{
    _content = new BarContent(this, &_palette);
    setObjectName(kind == Kind::leftRail ? QStringLiteral("kiosk_left_category_rail") : QStringLiteral("kiosk_top_category_bar"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    if (kind == Kind::leftRail) {
        _layout = new QVBoxLayout(_content);
        _layout->setContentsMargins(10, 14, 11, 14);
        _layout->setSpacing(8);
    } else {
        _layout = new QHBoxLayout(_content);
        _layout->setContentsMargins(16, 10, 16, 11);
        _layout->setSpacing(10);
        setFixedHeight(70);
    }
    // The stretch stays last and packs the buttons at the start; show() relies on it when it
    // inserts.
    _layout->addStretch(1);
    // Comes after the layout is installed, as QScrollArea requires, and gives the scroll area
    // ownership of the content.
    setWidget(_content);
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

int KioskCategoryBar::railWidthFor(double screenWidth)
{
    // The limits are exclusive: 639 gives 142, 640 gives 172 and 900 gives 224.
    // railNamePixelSize() switches at the same widths, so rail and text change together.
    return screenWidth < 640 ? 142 : screenWidth < 900 ? 172 : 224;
}

double KioskCategoryBar::railNamePixelSize(double screenWidth)
{
    return screenWidth < 640 ? 12 : screenWidth < 900 ? 13 : 14.5;
}

// Hides QWidget::show() for callers holding a KioskCategoryBar; they use setVisible() to make the
// bar appear.
void KioskCategoryBar::show(const QList<QString>& categories, const std::optional<QString>& selected,
                            const RestaurantVisualIdentity& identity, const KioskPalette& palette, double screenWidth)
{
    _palette = palette;
    const bool rebuilt = categories != _categories;
    if (rebuilt) {
        for (KioskCategoryButton* b : std::as_const(_buttons)) {
            // The old button stays in the layout until its deferred deletion runs; hidden, it
            // takes no room beside the new ones.
            b->hide();
            b->deleteLater(); // it may be the button being handled
        }
        _buttons.clear();
        _categories = categories;
        for (const QString& category : categories) {
            auto* button = new KioskCategoryButton(category, _kind == Kind::leftRail ? KioskCategoryButton::Shape::railItem
                                                                                       : KioskCategoryButton::Shape::pill);
            // The last index is the stretch's: with three buttons the count is 4 and the next
            // button goes in at 3, just before it.
            _layout->insertWidget(_layout->count() - 1, button);
            connect(button, &QAbstractButton::clicked, this, [this, category] { emit categoryChosen(category); });
            _buttons.append(button);
        }
    }
    if (_kind == Kind::leftRail)
        setFixedWidth(railWidthFor(screenWidth));
    const double namePx = railNamePixelSize(screenWidth);
    for (KioskCategoryButton* button : std::as_const(_buttons)) {
        button->setLook(identity.iconForCategory(button->category()), palette, namePx);
        // Without a selection no button matches. Buttons just made take their state at once; only
        // those already on screen fade.
        button->setSelected(selected && *selected == button->category(), !rebuilt);
    }
    _content->update();
}

QFont KioskCategoryBar::railNameFont(const QString& name, double pixelSize, bool bold, double width)
{
    const auto widestWord = [&name](const QFont& font) {
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        return widest;
    };
    // A word wider than the rail ("Accompagnements") takes a smaller size before it is broken:
    // a name split inside a word reads badly.
    QFont font = KioskProductCardPaint::font(pixelSize, bold);
    // The condition measures the font chosen by the previous pass, so the loop stops at the first
    // size that fits. From 12 it tries 11.5, 11 and 10.5, and returns 10.5 even if the word is
    // still too wide.
    for (double size = pixelSize - 0.5; size >= 10.5 && widestWord(font) > width; size -= 0.5)
        font = KioskProductCardPaint::font(size, bold);
    return font;
}
