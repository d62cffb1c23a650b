/*
 * Paints the theme presets as cards and lays them out in a grid of two or three columns. A click
 * passes the card's preset to the state's applyPreset and does not mark the card itself. The mark
 * follows from draftChanged, when the grid compares each card's preset id with the draft's
 * presetId. A draft whose id matches no card therefore leaves them all unmarked.
 */
#include "views/restaurant/studio/studio_brand_presets.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "config/app_theme.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"
#include "views/restaurant/studio/studio_state.h"

StudioPresetCard::StudioPresetCard(const BrandThemePreset& preset, QWidget* parent)
    : QAbstractButton(parent)
    , _preset(preset)
{
    setObjectName(QStringLiteral("studioPreset_") + preset.id);
    // The height is fixed because paintEvent places the title from the top edge and the dots from
    // the bottom edge; it matches the 108 of sizeHint.
    setMinimumHeight(108);
    setMaximumHeight(108);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(preset.title);
    // paintEvent draws the title from the preset, not from this text.
    setText(preset.title);
}

// The grid calls this on all cards at each draft change, so the early return limits repaints to
// the cards whose state really flips.
void StudioPresetCard::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

// Any style other than the two tested gets the slate colour. styleName branches on the same keys,
// so a new style has to be added to both for the dot and its name to agree.
QColor StudioPresetCard::surfaceOfStyle(const QString& style)
{
    if (style == u"light")
        return QColor(0xFFF8FAFC);
    if (style == u"warm_dark")
        return QColor(0xFF1C1715);
    return QColor(0xFF0F172A);
}

QString StudioPresetCard::styleName(const QString& style)
{
    if (style == u"light")
        return QStringLiteral("Fond Clair");
    if (style == u"warm_dark")
        return QStringLiteral("Sombre Chaud");
    return QStringLiteral("Ardoise Carbone");
}

void StudioPresetCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = QColor::fromRgba(_preset.primaryColor());
    const QColor border = AppTheme::borderOf(this);
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    // The inset of one pixel keeps the outline, up to 1.5 wide and centred on the edge, inside the
    // widget.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = AppTheme::tableHeaderOf(this);
    if (_selected)
        fill = KioskBrandPaint::mixOpaque(fill, primary, 0.10);
    p.setBrush(fill);
    p.setPen(_selected ? QPen(primary, 1.5) : QPen(border, 1));
    p.drawRoundedRect(card, 14, 14);
    // The focus ring lies inside the outline, so focus and selection can be seen at the same time.
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xFF60A5FA), 2));
        p.drawRoundedRect(card.adjusted(2, 2, -2, -2), 12, 12);
    }

    const QRectF tile(card.left() + 12, card.top() + 12, 34, 34);
    QColor tint = primary;
    tint.setAlphaF(0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(tile, 9, 9);
    KioskBrandPaint::icon(p, tile, _preset.iconData(), primary, 19);

    const QRectF mark(card.right() - 32, card.top() + 12, 20, 20);
    if (_selected) {
        p.setBrush(primary);
        p.setPen(Qt::NoPen);
        p.drawEllipse(mark);
        QPainterPath tick;
        const QPointF c = mark.center();
        tick.moveTo(c + QPointF(-5, 0));
        tick.lineTo(c + QPointF(-1.5, 3.5));
        tick.lineTo(c + QPointF(5, -4));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(muted, 1.5));
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
    }

    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::ExtraBold);
    p.setFont(titleFont);
    p.setPen(text);
    // The title runs from 10 after the tile to 6 before the circle. In a card 200 wide the tile
    // ends at 47 and the circle starts at 167, so the box starts at 57 and is 104 wide.
    const QRectF titleBox(tile.right() + 10, card.top() + 10, mark.left() - tile.right() - 16, 40);
    const QFontMetricsF fm(titleFont);
    QString shown = _preset.title;
    // Two lines at most: the rest is cut with an ellipsis.
    if (fm.boundingRect(titleBox, Qt::TextWordWrap, shown).height() > titleBox.height())
        shown = fm.elidedText(shown, Qt::ElideRight, titleBox.width() * 2 - 8);
    p.drawText(titleBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, shown);

    double x = card.left() + 14;
    const double y = card.bottom() - 24;
    // Each dot is 13 wide with a gap of 4. From x = 15 the three steps of 17 end at 66, so the
    // style name starts at 70.
    for (const QColor& c : { primary, QColor::fromRgba(_preset.secondaryColor()), surfaceOfStyle(_preset.backgroundStyle) }) {
        p.setBrush(c);
        p.setPen(QPen(border, 1));
        p.drawEllipse(QRectF(x, y, 13, 13));
        x += 17;
    }
    QFont small = font();
    small.setPixelSize(12);
    small.setWeight(QFont::DemiBold);
    p.setFont(small);
    p.setPen(muted);
    p.drawText(QRectF(x + 4, y - 3, card.right() - x - 16, 19), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(small).elidedText(styleName(_preset.backgroundStyle), Qt::ElideRight, card.right() - x - 16));
}

StudioPresetGrid::StudioPresetGrid(VisualIdentityStudioState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("studioPresetGrid"));
    _grid = new QGridLayout(this);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(12);
    for (const BrandThemePreset& preset : BrandThemePreset::all()) {
        auto* card = new StudioPresetCard(preset, this);
        connect(card, &QAbstractButton::clicked, this, [this, card] { _state.applyPreset(card->preset()); });
        _cards << card;
    }
    // Gives the grid a valid arrangement before the first resize event, which may then switch it
    // to three columns.
    place(2);
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioPresetGrid::refresh);
    refresh();
}

void StudioPresetGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(event->size().width() >= 660 ? 3 : 2);
}

// Does nothing while the column count is unchanged, so a resize within the same range does not
// rebuild the layout. Removing a card from the layout leaves it alive as a child of the grid.
void StudioPresetGrid::place(int columns)
{
    if (columns == _columns)
        return;
    _columns = columns;
    for (StudioPresetCard* card : std::as_const(_cards))
        _grid->removeWidget(card);
    for (int i = 0; i < _cards.size(); ++i)
        _grid->addWidget(_cards[i], i / columns, i % columns);
    // Covers all three possible columns, so the third loses its stretch when the grid goes back to
    // two.
    for (int c = 0; c < 3; ++c)
        _grid->setColumnStretch(c, c < columns ? 1 : 0);
}

void StudioPresetGrid::refresh()
{
    for (StudioPresetCard* card : std::as_const(_cards))
        card->setSelected(card->preset().id == _state.draft().presetId);
}
