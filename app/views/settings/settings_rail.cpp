/*
 * Keeps a column of tab buttons in step with a list of entries and a selected tab index. Changing
 * the entries or the compact mode recreates the buttons, while changing the selection only
 * restyles them; both paths end by fitting the labels to the width. A click never changes the
 * selection itself: it emits tabRequested, and the owner answers with setSelected. Buttons and
 * entries are parallel lists, so the same position in both means the same tab.
 */
#include "views/settings/settings_rail.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

using namespace CartViews;

namespace {

// The label starts clear of the bar and may run nearly to the entry's trailing edge.
constexpr int kLeadingPadding = 10;
// These sizes feed both the style sheet in paint and the width sum in fitLabel, so the two agree
// on the room left for text.
constexpr int kTrailingPadding = 4;
// Must match the "4px solid" border written out in paint.
constexpr int kBar = 4;
constexpr int kIcon = 20;
// Qt's gap between a button's icon and its text.
constexpr int kIconGap = 4;

} // namespace

// Sets up an empty scrolling column; the buttons come with setEntries.
SettingsRail::SettingsRail(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsRail"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                                         "QScrollBar:vertical { width: 6px; background: transparent; } QScrollBar::handle:vertical { border-radius: 3px; background: rgba(128,128,128,90); }"
                                         "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"));
    auto* holder = new QWidget(scroll);
    _column = new QVBoxLayout(holder);
    _column->setContentsMargins(8, 10, 8, 10);
    _column->setSpacing(4);
    scroll->setWidget(holder);
    outer->addWidget(scroll);
}

// Keeps its own copy of the entries. The selected index is left alone, so the same tab stays
// marked if it is in the new list.
void SettingsRail::setEntries(const QList<Entry>& entries)
{
    _entries = entries;
    rebuild();
}

// Takes a tab index, not a position. An index that no entry has, such as the initial -1, leaves
// all entries unmarked. No signal is emitted, so answering tabRequested with this cannot loop.
void SettingsRail::setSelected(int index)
{
    _selected = index;
    paint();
}

// Returns early when nothing changes, so it can be called on each resize without recreating the
// buttons.
void SettingsRail::setCompact(bool compact)
{
    if (compact == _compact && !_buttons.isEmpty())
        return;
    _compact = compact;
    rebuild();
}

// Looks up by tab index: with entries of index 0, 2 and 5, entry(5) gives the third button.
// Returns null for an unknown index; the pointer is valid only until the next rebuild.
QPushButton* SettingsRail::entry(int index) const
{
    for (int i = 0; i < _entries.size(); ++i)
        if (_entries[i].index == index)
            return _buttons.value(i);
    return nullptr;
}

void SettingsRail::rebuild()
{
    // Deleting a button also takes it out of its layout, so the loop below has only the old
    // stretch left to remove.
    qDeleteAll(_buttons);
    _buttons.clear();
    while (QLayoutItem* item = _column->takeAt(0))
        delete item;
    _column->setContentsMargins(_compact ? 4 : 8, 10, _compact ? 4 : 8, 10);
    for (const Entry& e : std::as_const(_entries)) {
        // "&" would mark a shortcut letter.
        auto* button = new QPushButton(_compact ? QString() : literalAmpersands(e.label), this);
        button->setObjectName(QStringLiteral("settingsNav_%1").arg(e.index));
        button->setProperty("tabIndex", e.index);
        button->setMinimumHeight(48);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(e.label);
        button->setToolTipDuration(-1);
        // The compact button has no text, so assistive tools need the label from here.
        button->setAccessibleName(e.label);
        const int index = e.index;
        connect(button, &QPushButton::clicked, this, [this, index] { emit tabRequested(index); });
        // The entry takes the rail's width, whatever its label asks; the label is fitted to it.
        button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
        // The width is known only after layout, so each resize of a button fits its label again.
        button->installEventFilter(this);
        _buttons.append(button);
        _column->addWidget(button);
    }
    _column->addStretch(1);
    paint();
}

// Restyles the existing buttons without recreating them, so a button may be repainted in answer to
// its own click.
void SettingsRail::paint()
{
    const QColor accent = AppTheme::accentBlueOf(this);
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    setStyleSheet(QStringLiteral("#settingsRail { background: %1; }").arg(colourText(AppTheme::panelRecessedOf(this))));
    for (int i = 0; i < _buttons.size(); ++i) {
        QPushButton* button = _buttons[i];
        const bool selected = _entries[i].index == _selected;
        button->setIcon(glyphIcon(_entries[i].icon, selected ? accent : muted, kIcon));
        button->setIconSize(QSize(kIcon, kIcon));
        // The bar at the entry's start is its start border, named by its side as seen; the text's
        // alignment and the paddings are given as for left to right, and Qt turns them itself.
        const QString bar = _compact ? QStringLiteral("none") : QStringLiteral("4px solid %1").arg(colourText(selected ? accent : Qt::transparent));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The texts go into one arg call, which fills all places in a single pass. The full rail's
        // padding comes out as "0 4px 0 10px": 4 at the trailing side, 10 at the leading one.
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: %1; padding: %2; border: none; border-%3: %4; border-radius: 8px;"
                                             " background: %5; color: %6; font-size: 13px; font-weight: %7; }"
                                             "QPushButton:hover { background: %8; }"
                                             "QPushButton:focus { border: 2px solid %9; }")
                                  .arg(_compact ? QStringLiteral("center") : QStringLiteral("left"),
                                       _compact ? QStringLiteral("0")
                                                : QStringLiteral("0 %1px 0 %2px").arg(kTrailingPadding).arg(kLeadingPadding),
                                       rtl ? QStringLiteral("right") : QStringLiteral("left"), bar,
                                       colourText(selected ? withAlpha(accent, 0.14) : Qt::transparent), colourText(selected ? accent : text),
                                       selected ? QStringLiteral("700") : QStringLiteral("500"), colourText(withAlpha(accent, 0.08)),
                                       colourText(accent)));
    }
    // Selection changes the font weight and so the label's width; the fit must follow the new
    // style.
    fitLabels();
}

bool SettingsRail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The pointer serves only as a key for the search, which gives -1 for an object that is
        // not an entry.
        const int i = int(_buttons.indexOf(static_cast<QPushButton*>(watched)));
        if (i >= 0)
            fitLabel(i);
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsRail::fitLabels()
{
    for (int i = 0; i < _buttons.size(); ++i)
        fitLabel(i);
}

void SettingsRail::fitLabel(int i)
{
    if (_compact)
        return;
    QPushButton* button = _buttons[i];
    // A label longer than its entry, in the bold of the shown tab, ends in an ellipsis (whole in
    // the tooltip) rather than being cut inside a letter.
    button->ensurePolished();
    // The fixed parts take 44 pixels, 2 of them spare: a button 200 wide leaves 156 for the label.
    const int room = button->width() - kLeadingPadding - kTrailingPadding - kBar - kIcon - kIconGap - 2;
    if (room <= 0)
        return;
    // Starts from the full label, not the text shown, so a wider rail brings letters back.
    // Ampersands are doubled afterwards, or they would count twice in the width.
    const QString shown = button->fontMetrics().elidedText(_entries[i].label, Qt::ElideRight, room);
    button->setText(literalAmpersands(shown));
}
