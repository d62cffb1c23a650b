/*
 * Shows one button per tab entry in a scroll area, either as a column or as a horizontal strip of
 * chips. New entries or a change of form go through `rebuild`, which makes all the buttons again;
 * counts and selection only update those in place. `_rows` follows the order of `_entries`, and
 * some loops pair them by position, whereas selection and lookups use the entry's own tab index. A
 * click only emits `tabRequested`: the highlight moves when `setSelected` is called.
 */
#include "views/management/management_nav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/eliding_label.h"

namespace {

QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// `opacity` replaces the colour's own alpha and is written with two decimals.
QString tint(const QColor& colour, double opacity)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(opacity, 0, 'f', 2);
}

} // namespace

ManagementNav::ManagementNav(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("managementNav"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("managementNavScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area and the widget it holds are both made transparent, so that what lies behind
    // the navigation shows through.
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(_scroll);
    // Comes last because it needs `_scroll`. With no holder yet it counts as a change, so an empty
    // column is built at once.
    setCompact(false);
}

void ManagementNav::setEntries(const QList<ManagementTabEntry>& entries)
{
    _entries = entries;
    rebuild();
}

// Counts are matched by position, not by tab index. Missing values at the end leave those entries
// as they were, and extra ones are ignored. A count of 0 shows a "0" badge, while an absent count
// hides the badge. Buttons are kept, so focus and scroll position survive, and the counts are
// stored in `_entries` so that a later rebuild shows them too.
void ManagementNav::setCounts(const QList<std::optional<int>>& countsInEntryOrder)
{
    for (int i = 0; i < _entries.size() && i < countsInEntryOrder.size(); ++i)
        _entries[i].count = countsInEntryOrder.at(i);
    for (int i = 0; i < _rows.size() && i < _entries.size(); ++i) {
        const std::optional<int> count = _entries.at(i).count;
        _rows[i].badge->setVisible(count.has_value());
        _rows[i].badge->setText(count ? QString::number(*count) : QString());
        // A chip grows with its count; a column entry keeps the column's width.
        if (_compact)
            _rows[i].button->setMinimumWidth(_rows[i].button->layout()->sizeHint().width());
    }
    paint();
}

// An index that matches no entry leaves nothing highlighted and does not scroll. Otherwise the
// entry is brought into view with 8 pixels to spare at its sides.
void ManagementNav::setSelected(int tabIndex)
{
    _selected = tabIndex;
    paint();
    for (const Row& row : std::as_const(_rows))
        if (row.index == tabIndex)
            _scroll->ensureWidgetVisible(row.button, 8, 0);
}

void ManagementNav::setCompact(bool compact, int columnWidth)
{
    // Must be worked out before the members are overwritten. Calls that change nothing, as on
    // repeated resizes, then keep the existing buttons.
    const bool changed = compact != _compact || columnWidth != _columnWidth || !_holder;
    _compact = compact;
    _columnWidth = columnWidth;
    if (_compact) {
        // The column form fixed the width, which sets both minimum and maximum; both have to be
        // released or the strip would stay as narrow as the column. The other branch frees the
        // height in the same way before fixing the width.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setFixedHeight(kStripHeight);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A thin, quiet indicator: the chips themselves show that the strip scrolls.
        _scroll->horizontalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:horizontal { height: 3px; background: transparent; margin: 0; }"
                           "QScrollBar::handle:horizontal { background: %1; border-radius: 1px; min-width: 24px; }"
                           "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                           "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }")
                .arg(AppTheme::borderOf(this).name()));
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setFixedWidth(columnWidth);
        _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    if (changed)
        rebuild();
}

// Null when no entry has this index. The button lives only until the next rebuild, so the pointer
// should not be kept across `setEntries` or a change of form.
QPushButton* ManagementNav::entry(int tabIndex) const
{
    for (const Row& row : _rows)
        if (row.index == tabIndex)
            return row.button;
    return nullptr;
}

QString ManagementNav::badgeText(int tabIndex) const
{
    // `isHidden` tells whether the badge itself was hidden, so the answer is right even before the
    // window is shown, when `isVisible` would be false for every badge.
    for (const Row& row : _rows)
        if (row.index == tabIndex)
            return row.badge->isHidden() ? QString() : row.badge->text();
    return QString();
}

void ManagementNav::rebuild()
{
    // The rows point into the old holder, which is deleted further down, so they are dropped
    // first.
    _rows.clear();
    // Created without a parent; the scroll area becomes its owner in `setWidget`.
    _holder = new QWidget;
    _holder->setObjectName(QStringLiteral("managementNavEntries"));
    // The two layouts are sibling types, so one is cast to their common base for the conditional
    // to compile.
    QBoxLayout* list = _compact ? static_cast<QBoxLayout*>(new QHBoxLayout(_holder)) : new QVBoxLayout(_holder);
    list->setContentsMargins(_compact ? 8 : 12, _compact ? 5 : 12, _compact ? 8 : 12, _compact ? 5 : 12);
    list->setSpacing(_compact ? 6 : 4);
    for (const ManagementTabEntry& e : std::as_const(_entries)) {
        Row row;
        row.index = e.index;
        row.button = new QPushButton(_holder);
        row.button->setObjectName(QStringLiteral("navEntry_%1").arg(e.index));
        row.button->setCursor(Qt::PointingHandCursor);
        row.button->setAccessibleName(e.label);
        row.button->setToolTip(e.label);
        // The strip's layout has margins of 5 above and below, so a chip 10 lower than the strip
        // fills it exactly.
        row.button->setFixedHeight(_compact ? kStripHeight - 10 : 48);
        auto* line = new QHBoxLayout(row.button);
        line->setContentsMargins(_compact ? 10 : 12, 0, _compact ? 10 : 10, 0);
        line->setSpacing(_compact ? 6 : 10);
        row.icon = new QLabel(row.button);
        row.icon->setFixedSize(20, 20);
        row.text = new ElidingLabel(_compact ? e.shortLabel : e.label, row.button);
        row.text->setObjectName(QStringLiteral("navLabel_%1").arg(e.index));
        row.badge = new QLabel(row.button);
        row.badge->setObjectName(QStringLiteral("navBadge_%1").arg(e.index));
        row.badge->setAlignment(Qt::AlignCenter);
        row.badge->setMinimumWidth(24);
        row.badge->setFixedHeight(20);
        row.badge->setVisible(e.count.has_value());
        row.badge->setText(e.count ? QString::number(*e.count) : QString());
        // The labels cover the button and would otherwise take the clicks meant for it.
        for (QLabel* part : {row.icon, row.text, row.badge})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(row.icon);
        line->addWidget(row.text, 1);
        line->addWidget(row.badge);
        if (_compact) {
            // A chip is as wide as its label; the strip scrolls.
            row.text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            row.button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // A button's own size hint leaves out the layout inside it, so the width is taken from
            // the layout: margins, icon, label, gaps and the badge if shown. `setCounts` repeats
            // this when a badge changes.
            row.button->setMinimumWidth(line->sizeHint().width());
        } else {
            // One line: a label longer than the column ends in an ellipsis (its tooltip is whole).
            row.text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        // The index is copied for the lambda, which outlives the loop's reference `e`.
        const int index = e.index;
        connect(row.button, &QPushButton::clicked, this, [this, index] { emit tabRequested(index); });
        list->addWidget(row.button);
        _rows << row;
    }
    // Takes up the spare room at the end, so that a few entries stay packed at the top or left.
    list->addStretch(1);
    // Set once the holder has its layout and buttons, as the scroll area expects. The previous
    // holder and all its buttons are deleted here.
    _scroll->setWidget(_holder);
    paint();
}

// Restyles every row from `_selected`, `_compact` and the current theme colours, so it has to run
// after any of them changes. Unselected chips get a card background and a border, whereas
// unselected column entries stay transparent until hovered or focused.
void ManagementNav::paint()
{
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor ink = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    for (const Row& row : std::as_const(_rows)) {
        const bool on = row.index == _selected;
        const QString name = row.button->objectName();
        // The rule is tied to the button's object name, unique per tab index, so that its border
        // and background do not reach the labels inside.
        row.button->setStyleSheet(
            QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: %4px; text-align: left; }"
                           "#%1:hover { border-color: %5; }"
                           "#%1:focus { border: 2px solid %5; }")
                .arg(name, on ? tint(blue, 0.10) : (_compact ? css(AppTheme::cardOf(this)) : QStringLiteral("transparent")),
                     on ? tint(blue, 0.55) : (_compact ? css(AppTheme::borderOf(this)) : QStringLiteral("transparent")),
                     QString::number(_compact ? 20 : 12), tint(blue, 0.70)));
        row.text->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: %2; background: transparent;")
                                    .arg(css(on ? blue : ink), on ? QStringLiteral("800") : QStringLiteral("600")));
        row.badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 0 6px;"
                                                "font-size: 11px; font-weight: 800;")
                                     .arg(on ? css(blue) : css(AppTheme::chipBgOf(this)), on ? QStringLiteral("#FFFFFF") : css(muted)));
    }
    // The icon's name is kept in the entry and not in the row, hence this pairing by position; it
    // holds because `rebuild` appends one row per entry in the same order.
    for (int i = 0; i < _rows.size() && i < _entries.size(); ++i) {
        const bool on = _rows.at(i).index == _selected;
        _rows.at(i).icon->setPixmap(glyphIcon(_entries.at(i).icon, on ? blue : muted, 20).pixmap(20, 20));
    }
}
