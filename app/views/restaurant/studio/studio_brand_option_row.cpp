/*
 * Binds a row of pills or of colour swatches to one setting of the studio's draft through a reader
 * and a writer function. A click calls the writer and leaves the highlight alone; when the state
 * emits draftChanged, the row reads the draft again and marks the buttons that match. The draft is
 * thus the single source of the selection, and a change made elsewhere shows here too. The state
 * is held by reference and must outlive the rows.
 */
#include "views/restaurant/studio/studio_brand_option_row.h"

#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

#include "views/restaurant/studio/studio_brand_choices.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"

StudioOptionRow::StudioOptionRow(VisualIdentityStudioState& state, const QString& name, const QList<StudioOption>& options, Reader read,
                                 Writer write, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _options(options)
    , _read(std::move(read))
{
    setObjectName(name);
    _grid = new QGridLayout(this);
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(8);
    for (const StudioOption& option : options) {
        QPushButton* pill = StudioBrandChoices::optionPill(option.icon, option.label, this);
        pill->setObjectName(name + u'_' + option.value);
        // Each lambda holds its own copy of the writer and of its value, so the writer needs no
        // member.
        connect(pill, &QPushButton::clicked, this, [write, value = option.value] { write(value); });
        _pills << pill;
    }
    // With no options this is place(0), which returns at once because _columns starts at 0, so the
    // division by columns is not reached.
    place(int(_pills.size()));
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioOptionRow::refresh);
    refresh();
}

// Looks the value up in _options and returns the pill at the same index, which holds because both
// lists are filled in the same order. An unknown value gives nullptr.
QPushButton* StudioOptionRow::pill(const QString& value) const
{
    for (int i = 0; i < _options.size(); ++i)
        if (_options[i].value == value)
            return _pills[i];
    return nullptr;
}

QString StudioOptionRow::selectedValue() const
{
    return _read(_state.draft());
}

// A draft value that equals no option leaves all pills unselected.
void StudioOptionRow::refresh()
{
    const QString current = _read(_state.draft());
    for (int i = 0; i < _options.size(); ++i)
        StudioBrandChoices::setPillSelected(_pills[i], _options[i].value == current);
}

void StudioOptionRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    int widest = 0;
    for (QPushButton* pill : std::as_const(_pills))
        widest = std::max(widest, pill->sizeHint().width());
    // n pills need n widths and n - 1 gaps of 8, hence the 8 added on both sides. With a widest
    // pill of 120 in a row of 500, 508 / 128 gives 3, which the rule below turns into 2 for four
    // pills.
    const int fit = std::max(1, (event->size().width() + 8) / (widest + 8));
    const int count = int(_pills.size());
    // Rows of equal size: four pills go two by two rather than three and one.
    int columns = std::min(count, fit);
    if (columns < count && count == 4 && columns == 3)
        columns = 2;
    place(columns);
}

void StudioOptionRow::place(int columns)
{
    if (columns == _columns)
        return;
    _columns = columns;
    for (QPushButton* pill : std::as_const(_pills))
        _grid->removeWidget(pill);
    for (int i = 0; i < _pills.size(); ++i)
        _grid->addWidget(_pills[i], i / columns, i % columns);
    // Columns no longer in use go back to stretch 0, or they would keep a share of the width after
    // a wrap.
    for (int c = 0; c < _pills.size(); ++c)
        _grid->setColumnStretch(c, c < columns ? 1 : 0);
}

StudioSwatchRow::StudioSwatchRow(VisualIdentityStudioState& state, const QString& name, Reader read, Writer write, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _read(std::move(read))
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    const QStringList& hexes = StudioLook::swatchHexes();
    for (int i = 0; i < hexes.size(); ++i) {
        auto* swatch = new StudioSwatchButton(hexes[i], this);
        swatch->setObjectName(name + u'_' + hexes[i].mid(1));
        connect(swatch, &QAbstractButton::clicked, this, [write, hex = hexes[i]] { write(hex); });
        // Two rows of seven keep the swatches within the narrowest tab.
        grid->addWidget(swatch, i / 7, i % 7);
        _swatches << swatch;
    }
    // The empty eighth column takes the spare width, so the swatches stay packed to the left.
    grid->setColumnStretch(7, 1);
    connect(&_state, &VisualIdentityStudioState::draftChanged, this, &StudioSwatchRow::refresh);
    refresh();
}

void StudioSwatchRow::refresh()
{
    // Both sides are compared in upper case, so a draft colour in lower case still finds its
    // swatch; a colour outside the list selects none.
    const QString current = _read(_state.draft()).trimmed().toUpper();
    for (StudioSwatchButton* swatch : std::as_const(_swatches))
        swatch->setSelected(swatch->hex().toUpper() == current);
}
