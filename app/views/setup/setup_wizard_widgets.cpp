/*
 * Builds the widgets that the setup pages share: two containers that rearrange their children as
 * the width changes, an on/off row, and small factories for fields, labels, buttons and icons. The
 * factories tag what they build with object names and dynamic properties such as role, kind, chip
 * and box. styleSheet() selects on those same tags, so a tag and its selector have to change
 * together. The two containers decide their arrangement in resizeEvent() and report a minimum
 * width based on their widest child, which lets a parent shrink them far enough to rearrange.
 */
#include "views/setup/setup_wizard_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/auth/left_to_right_text.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/toggle_switch.h"

// The layout starts as LeftToRight, so isSideBySide() is true until the first resize below 640 px.
// Both stretches are kept as members because resizeEvent() zeroes them in the layout while the
// views are stacked and has to restore them later.
SetupResponsivePair::SetupResponsivePair(QWidget* first, QWidget* second, QWidget* parent, int firstStretch, int secondStretch, int spacing)
    : QWidget(parent)
    , _layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , _firstStretch(firstStretch)
    , _secondStretch(secondStretch)
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(spacing);
    // Keeps the layout from imposing a minimum size that would hold the widget at the width of
    // both views together.
    _layout->setSizeConstraint(QLayout::SetNoConstraint);
    _layout->addWidget(first, firstStretch, Qt::AlignTop);
    _layout->addWidget(second, secondStretch, Qt::AlignTop);
}

QSize SetupResponsivePair::minimumSizeHint() const
{
    // Takes the wider of the two minimums, not their sum. With minimums of 300 and 280 and a
    // spacing of 14, a row needs 594, but the hint says 300, so the parent may go below 594 and
    // reach the stacked form. The height comes from the layout as it stands, so it differs between
    // the two directions.
    int width = 0;
    for (int i = 0; i < _layout->count(); ++i)
        width = qMax(width, _layout->itemAt(i)->minimumSize().width());
    return QSize(width, _layout->minimumSize().height());
}

void SetupResponsivePair::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool side = width() >= kSideBySideWidth;
    // Nothing changes until the width crosses the limit, so most resizes stop here and do not
    // trigger another layout pass.
    if (side == isSideBySide())
        return;
    _layout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Stacked views take the full width; side by side they share it.
    for (int i = 0; i < _layout->count(); ++i) {
        // The stretches are meant as shares of width. Left in place while stacked, they would
        // divide the height instead.
        _layout->setStretch(i, side ? (i == 0 ? _firstStretch : _secondStretch) : 0);
        // AlignTop keeps a view at its own height at the top of the row. With no alignment it
        // fills its whole cell.
        _layout->itemAt(i)->setAlignment(side ? Qt::AlignTop : Qt::Alignment());
    }
    // The height in minimumSizeHint() depends on the direction, so the parent layout has to ask
    // for it again.
    updateGeometry();
}

// A column count below 1 is raised to 1, because _place() divides by it. The chips become children
// of this widget and are deleted with it.
SetupChipFlow::SetupChipFlow(const QList<QWidget*>& chips, int columns, QWidget* parent)
    : QWidget(parent)
    , _grid(new QGridLayout(this))
    , _chips(chips)
    , _maxColumns(qMax(1, columns))
{
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(8);
    _grid->setSizeConstraint(QLayout::SetNoConstraint);
    for (QWidget* chip : chips)
        chip->setParent(this);
    // _columns is still 0 here, so this first call gets past the early return in _place() and
    // fills the grid.
    _place(_maxColumns);
}

// Lays the chips out row by row in list order. With 3 columns, chip 4 goes to row 1, column 1 (4 /
// 3 and 4 % 3). An unchanged column count returns at once, so a resize that fits the same number
// of chips costs nothing.
void SetupChipFlow::_place(int columns)
{
    if (columns == _columns)
        return;
    _columns = columns;
    // removeWidget() only takes a chip out of the grid and does not delete it. All of them leave
    // before the first is placed again, so no old cell stays occupied.
    for (QWidget* chip : std::as_const(_chips))
        _grid->removeWidget(chip);
    for (int i = 0; i < _chips.size(); ++i)
        _grid->addWidget(_chips[i], i / columns, i % columns);
    // Runs over _maxColumns, not just the columns in use, because a grid remembers the stretch of
    // a column that has become empty. Going from 4 columns to 2, columns 2 and 3 must drop to 0 or
    // they would keep taking width.
    for (int c = 0; c < _maxColumns; ++c)
        _grid->setColumnStretch(c, c < columns ? 1 : 0);
    updateGeometry();
}

QSize SetupChipFlow::minimumSizeHint() const
{
    // One column is the narrowest arrangement, so the widest chip alone sets the minimum width.
    int width = 0;
    for (QWidget* chip : _chips)
        width = qMax(width, chip->sizeHint().width());
    return QSize(width, _grid->minimumSize().height());
}

QSize SetupChipFlow::sizeHint() const
{
    // The width asks for room for the full number of columns, while the height follows the
    // arrangement in place now.
    return QSize(minimumSizeHint().width() * _maxColumns, _grid->sizeHint().height());
}

void SetupChipFlow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    int widest = 0;
    for (QWidget* chip : std::as_const(_chips))
        widest = qMax(widest, chip->sizeHint().width());
    // n chips need n * widest + (n - 1) * 8 px, which gives n <= (width + 8) / (widest + 8). With
    // a widest chip of 100, a width of 316 gives 324 / 108 = 3, and 315 gives 2. The 8 is the
    // grid's spacing and must change with it. The result is at least 1, even when the width is
    // less than one chip, and an empty list still divides by 8.
    const int fit = qMax(1, (width() + 8) / (widest + 8));
    _place(qMin(_maxColumns, fit));
}

SetupSwitchRow::SetupSwitchRow(const QString& key, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , _toggle(new ToggleSwitch(this))
{
    // The switch itself carries the plain key, and the row adds "Row" to it, so both can be found
    // by name without a clash.
    setObjectName(key + QStringLiteral("Row"));
    setProperty("switchRow", true);
    // A QWidget subclass does not paint a style sheet background by default. Without this the
    // switchRow rule would show no fill or border.
    setAttribute(Qt::WA_StyledBackground);
    setMinimumHeight(56);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title, this);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    heading->setWordWrap(true);
    auto* detail = new QLabel(subtitle, this);
    detail->setProperty("role", QStringLiteral("muted"));
    detail->setWordWrap(true);
    SetupWidgets::keepHeight(heading);
    SetupWidgets::keepHeight(detail);
    texts->addWidget(heading);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    _toggle->setObjectName(key);
    _toggle->setProperty("switch", true);
    _toggle->setAccessibleName(title);
    row->addWidget(_toggle, 0, Qt::AlignVCenter);
    // Passes the switch's signal on as the row's own, so listeners need not know which part of the
    // row was used.
    connect(_toggle, &QCheckBox::toggled, this, &SetupSwitchRow::toggled);
}

// Sets the state from code without telling listeners: the blocker silences the switch, so the
// row's toggled signal is not sent either. This keeps a refresh from looking like a choice by the
// user.
void SetupSwitchRow::setOn(bool on)
{
    if (_toggle->isChecked() == on)
        return;
    const QSignalBlocker blocker(_toggle);
    _toggle->setChecked(on);
}

void SetupSwitchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the row cancels the press, as with a button, and a disabled switch
    // ignores the row too. Unlike setOn(), toggle() does emit the signal.
    if (event->button() == Qt::LeftButton && _toggle->isEnabled() && rect().contains(event->position().toPoint()))
        _toggle->toggle();
    QWidget::mouseReleaseEvent(event);
}

namespace SetupWidgets {

void keepHeight(QWidget* widget)
{
    // In a short window the page scrolls; its texts never get squeezed instead.
    widget->setSizePolicy(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
}

// Every widget of the field is a child of f.box, so the returned struct owns nothing: deleting the
// box deletes them all, and the other pointers must not be used after that.
Field field(QWidget* parent, const QString& key, const QString& label, const QString& hint, const QString& iconName)
{
    Field f;
    f.box = new QWidget(parent);
    auto* column = new QVBoxLayout(f.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    f.label = new QLabel(label, f.box);
    f.label->setProperty("role", QStringLiteral("fieldLabel"));
    f.label->setWordWrap(true);
    keepHeight(f.label);
    f.edit = new QLineEdit(f.box);
    f.edit->setObjectName(key);
    f.edit->setPlaceholderText(hint);
    f.edit->setMinimumHeight(44);
    f.edit->setClearButtonEnabled(false);
    f.label->setBuddy(f.edit);
    if (!iconName.isEmpty())
        f.edit->addAction(glyphIcon(iconName, AppTheme::textMutedOf(parent)), QLineEdit::LeadingPosition);
    f.note = new QLabel(f.box);
    f.note->setObjectName(key + QStringLiteral("Note"));
    f.note->setProperty("role", QStringLiteral("muted"));
    f.note->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the field has no empty line under it until
    // the note is shown.
    f.note->hide();
    column->addWidget(f.label);
    column->addWidget(f.edit);
    column->addWidget(f.note);
    return f;
}

QString buttonText(const QString& text)
{
    return literalAmpersands(text);
}

QPushButton* chip(QWidget* parent, const QString& key, const QString& text)
{
    // A button paints in its layout's direction: under Arabic "80 mm (Standard POS)" would read
    // "mm (Standard POS) 80" and "EUR (€)" "(€) EUR".
    auto* b = new QPushButton(leftToRightText(buttonText(text)), parent);
    b->setObjectName(key);
    b->setCheckable(true);
    b->setProperty("chip", true);
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QPushButton* button(QWidget* parent, const QString& key, const QString& text, const QString& iconName, const QString& kind)
{
    auto* b = new QPushButton(buttonText(text), parent);
    b->setObjectName(key);
    b->setProperty("kind", kind);
    b->setMinimumHeight(kind == u"text" ? 40 : 48);
    b->setCursor(Qt::PointingHandCursor);
    // In a QDialog, push buttons are auto-default, and Enter in a text field could press one of
    // them. Turning it off leaves the button to a deliberate click or key press.
    b->setAutoDefault(false);
    if (!iconName.isEmpty()) {
        // Text and plain buttons have light or transparent backgrounds and take the blue accent,
        // and the other kinds get a white icon for their coloured fill. The colour is painted into
        // the pixmap, so an existing icon does not follow a later theme change.
        const QColor color = kind == u"text" || kind == u"plain" ? AppTheme::accentBlueOf(parent) : QColor(Qt::white);
        b->setIcon(glyphIcon(iconName, color));
        b->setIconSize(QSize(20, 20));
    }
    return b;
}

QLabel* title(QWidget* parent, const QString& value)
{
    auto* l = new QLabel(value, parent);
    l->setProperty("role", QStringLiteral("title"));
    l->setWordWrap(true);
    keepHeight(l);
    return l;
}

QLabel* text(QWidget* parent, const QString& value)
{
    auto* l = new QLabel(value, parent);
    l->setProperty("role", QStringLiteral("muted"));
    l->setWordWrap(true);
    keepHeight(l);
    return l;
}

QLabel* glyph(QWidget* parent, const QString& iconName, int size, const QColor& color)
{
    auto* l = new QLabel(MaterialIcons::named(iconName).text(), parent);
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(size);
    l->setFont(font);
    // The label's own style sheet wins over the card's general QLabel colour. color.name() writes
    // #rrggbb, so any transparency in the colour is dropped.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    // Leaves 2 px on each side of the glyph, so a size of 20 gives a label of 24 by 24.
    l->setFixedSize(size + 4, size + 4);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Draws the glyph at twice the asked size and then marks the pixmap as 2x, so it stays sharp on
// dense screens. For a size of 20 it paints 40 by 40 pixels that count as 20 by 20.
QIcon glyphIcon(const QString& iconName, const QColor& color, int size)
{
    QPixmap pixmap(size * 2, size * 2);
    // A new pixmap holds undefined content, so it has to be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(size * 2);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, MaterialIcons::named(iconName).text());
    painter.end();
    // Set only after painting. Set earlier, the painter would work in logical units and the
    // doubled font size would come out twice too large.
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

QWidget* box(QWidget* parent, const QString& key)
{
    auto* w = new QWidget(parent);
    w->setObjectName(key);
    w->setProperty("box", true);
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

void sync(QLineEdit* edit, const QString& value)
{
    // An equal text also sends no textChanged, so a handler of that signal can end up here without
    // going round in a loop.
    if (edit->text() != value)
        edit->setText(value);
}

// Property selectors are evaluated when a widget is polished, so a new value shows only after the
// unpolish and polish below, and the property has to be set before them. A property that was never
// set reads as an empty string, so passing an empty role to such a widget does nothing.
void setRole(QWidget* widget, const QString& role, const char* property)
{
    if (widget->property(property).toString() == role)
        return;
    widget->setProperty(property, role);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

// The colours are written into the text as they are now, so a theme change needs a new call and
// the result set again.
QString styleSheet(const QWidget* c)
{
    const QString card = AppTheme::cardOf(c).name();
    const QString surface = AppTheme::surfaceOf(c).name();
    const QString recessed = AppTheme::panelRecessedOf(c).name();
    const QString border = AppTheme::borderOf(c).name();
    const QString text = AppTheme::textOf(c).name();
    const QString muted = AppTheme::textMutedOf(c).name();
    const QString blue = AppTheme::accentBlueOf(c).name();
    const QString green = AppTheme::primaryGreenOf(c).name();
    const QString orange = AppTheme::accentOrangeOf(c).name();
    const QString red = AppTheme::accentRedOf(c).name();
    const QString chipBg = AppTheme::chipBgOf(c).name();
    // The first arg() call fills %1 to %9 in order, and the second fills the two left over, %10
    // and %11. Rule order matters where selectors weigh the same: the general disabled rule has to
    // follow the kind rules to override their fill, and the focus border is repeated for primary
    // and success because their "border: none" comes after the first focus rule.
    return QStringLiteral(
               "#setupWizardCard { background: %1; border: 1px solid %4; border-radius: 18px; }"
               "#setupWizardCard QLabel { color: %5; background: transparent; }"
               "#setupWizardCard QLabel[role=\"title\"] { font-size: 19px; font-weight: 800; }"
               "#setupWizardCard QLabel[role=\"muted\"] { color: %6; }"
               "#setupWizardCard QLabel[role=\"fieldLabel\"] { font-weight: 600; }"
               "#setupWizardCard QLabel[role=\"rowTitle\"] { font-weight: 700; }"
               "#setupWizardCard QLabel[role=\"error\"] { color: %10; }"
               "#setupWizardCard QLabel[role=\"success\"] { color: %8; font-weight: 600; }"
               "#setupWizardCard QLabel[role=\"warning\"] { color: %9; font-weight: 600; }"
               "#setupWizardCard QLabel[role=\"badge\"] { color: white; background: %8; border-radius: 10px; padding: 3px 10px; font-weight: 700; }"
               "#setupWizardCard QLineEdit { background: %3; color: %5; border: 1px solid %4; border-radius: 10px; padding: 0 10px;"
               " font-size: 15px; }"
               "#setupWizardCard QLineEdit:focus { border: 2px solid %7; }"
               "#setupWizardCard QComboBox { min-height: 44px; border: 1px solid %4; border-radius: 10px; padding: 0 10px; background: %3;"
               " color: %5; }"
               "QWidget[box=\"true\"] { background: %2; border: 1px solid %4; border-radius: 14px; }"
               "QWidget[box=\"true\"][tone=\"success\"] { border: 1px solid %8; }"
               "QWidget[box=\"true\"][tone=\"selected\"] { border: 2px solid %7; }"
               "QWidget[switchRow=\"true\"] { background: %2; border: 1px solid %4; border-radius: 12px; }"
               "QPushButton { border-radius: 12px; padding: 0 18px; font-weight: 700; font-size: 14px; }"
               "QPushButton:focus { border: 2px solid %5; }"
               "QPushButton[chip=\"true\"] { background: %11; color: %5; border: 1px solid %4; border-radius: 20px; padding: 0 14px;"
               " font-weight: 600; }"
               "QPushButton[chip=\"true\"]:checked { background: %7; color: white; border: 1px solid %7; }"
               "QPushButton[chip=\"true\"][tone=\"amber\"]:checked { background: %9; border: 1px solid %9; }"
               "QPushButton[chip=\"true\"][tone=\"green\"]:checked { background: %8; border: 1px solid %8; }"
               "QPushButton[kind=\"primary\"] { background: %7; color: white; border: none; }"
               "QPushButton[kind=\"success\"] { background: %8; color: white; border: none; }"
               "QPushButton[kind=\"plain\"] { background: %11; color: %5; border: 1px solid %4; }"
               "QPushButton[kind=\"text\"] { background: transparent; color: %7; border: none; }"
               "QPushButton:disabled { background: %4; color: %6; }"
               "QPushButton[kind=\"text\"]:disabled { background: transparent; }"
               "QPushButton:focus[kind=\"primary\"], QPushButton:focus[kind=\"success\"] { border: 2px solid %5; }"
               "#setupStepEntry[current=\"true\"] QLabel#setupStepLabel { color: %7; font-weight: 800; }"
               "#setupStepEntry[done=\"true\"] QLabel#setupStepLabel { color: %8; font-weight: 600; }"
               "QFrame#setupDivider { background: %4; max-height: 1px; min-height: 1px; border: none; }"
               "QScrollArea { background: transparent; border: none; }"
               "#setupStepBarRow, #setupWizardHeader, #setupBottomNavigation { background: transparent; }")
        .arg(card, surface, recessed, border, text, muted, blue, green, orange)
        .arg(red, chipBg);
}

} // namespace SetupWidgets
