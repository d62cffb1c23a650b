/*
 * Draws one brush of the section dialog as a rounded button holding a colour dot, a name and a
 * count. The constructor builds the fixed parts once; setLook then supplies the colour, count and
 * chosen state, and restyles the chip when one of them differs. The chip decides nothing about
 * being chosen: its owner passes that in after each change.
 */
#include "views/restaurant/waiter_section_brush_chip.h"

#include <QHBoxLayout>
#include <QLabel>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Side of the dot in pixels; half of it, 5, is used as the corner radius in setLook, which makes
// the square a circle.
constexpr int kDot = 10;

QLabel* passiveLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The chip takes the taps, wherever they land on it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Leaves the chip without colour, count or final size: these come with the first setLook. The
// Fixed policy keeps a layout from stretching it.
WaiterSectionBrushChip::WaiterSectionBrushChip(const QString& key, const QString& label, QWidget* parent)
    : QPushButton(parent)
    , _label(label)
{
    setObjectName(key);
    setAutoDefault(false);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(46);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 10, 6);
    row->setSpacing(8);
    _dot = passiveLabel(this);
    _dot->setFixedSize(kDot, kDot);
    row->addWidget(_dot);
    _name = passiveLabel(this);
    _name->setText(label);
    row->addWidget(_name);
    _badge = passiveLabel(this);
    _badge->setAlignment(Qt::AlignCenter);
    _badge->setMinimumWidth(24);
    _badge->setFont(figuresFont(font(), 13, true));
    row->addWidget(_badge);
}

void WaiterSectionBrushChip::setLook(const QColor& colour, int count, bool selected)
{
    // Skips the style sheets when nothing changed, since the dialog calls this for each chip on
    // every refresh.
    if (colour == _colour && count == _count && selected == _selected)
        return;
    _colour = colour;
    _count = count;
    _selected = selected;
    setChecked(selected);
    // The theme is read from the dialog: the chip's own palette follows its style sheet, and
    // would read a chosen chip's colour as the theme's.
    const QWidget* theme = window();
    const QColor white(Qt::white);
    const QColor ink = selected ? white : AppTheme::textOf(theme);
    // A chosen chip is filled with the waiter's colour, so the dot turns white; in its own colour
    // it would vanish into the background.
    _dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(colourText(selected ? white : colour)).arg(kDot / 2));
    _name->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: %2; background: transparent;")
                             .arg(colourText(ink), selected ? QStringLiteral("700") : QStringLiteral("600")));
    _badge->setText(QString::number(count));
    _badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 1px 7px;")
                              .arg(colourText(selected ? white : colour), colourText(selected ? withAlpha(white, 0.24) : withAlpha(colour, 0.14))));
    // Qt draws whole-pixel borders: 2 for the chosen brush, 1 for the others.
    setStyleSheet(QStringLiteral("WaiterSectionBrushChip { background: %1; border: %2px solid %3; border-radius: 23px; }"
                                 "WaiterSectionBrushChip:focus { border: 2px solid %4; }")
                      .arg(colourText(selected ? colour : AppTheme::surfaceOf(theme)), selected ? QStringLiteral("2") : QStringLiteral("1"),
                           colourText(selected ? colour.darker(125) : AppTheme::borderStrongOf(theme)),
                           colourText(selected ? colour.darker(160) : AppTheme::accentBlueOf(theme))));
    // Count and choice are otherwise shown only by drawing, so they are spelled out for screen
    // readers: "Ana, 4 (choisi)".
    setAccessibleName(_label + QStringLiteral(", ") + QString::number(count) + (selected ? QStringLiteral(" (choisi)") : QString()));
    // The layout's size hint is the chip's: it grows with the count's digits.
    setFixedSize(layout()->sizeHint().expandedTo(QSize(0, 46)));
}
