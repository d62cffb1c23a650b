// The modifier sheet's body: the validation banner, one section of option tiles per group, and
// the kitchen instructions with their quick chips and note.

#include "views/restaurant/widgets/pos_modifier_sheet.h"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// fromRgba() keeps the alpha byte of the value, which the QColor constructor taking a QRgb would
// replace with full opacity.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Tiles or chips in as many columns as the width allows, placed again when it changes.
class ColumnFlow : public QWidget {
public:
    // The two widths are the smallest at which two and three columns are used. `twoFrom` must not
    // exceed `threeFrom`, because columnsFor() tests the larger one first.
    ColumnFlow(int twoFrom, int threeFrom, QWidget* parent)
        : QWidget(parent)
        , _grid(new QGridLayout(this))
        , _twoFrom(twoFrom)
        , _threeFrom(threeFrom)
    {
        _grid->setContentsMargins(0, 0, 0, 0);
        _grid->setSpacing(8);
    }

    // Setting the column count to 0, which columnsFor() never returns, forces place() to run.
    // Without it, an item added while the count stays the same would be kept in the list but get
    // no cell in the grid.
    void add(QWidget* item)
    {
        _items << item;
        _columns = 0;
        place(columnsFor(width()));
    }

protected:
    // Takes the width from the event and lets place() decide whether anything has to move.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place(columnsFor(event->size().width()));
    }

private:
    // With 460 and 680, a width of 459 gives one column, 460 to 679 two, and 680 or more three.
    int columnsFor(int width) const { return width >= _threeFrom ? 3 : width >= _twoFrom ? 2 : 1; }

    // Puts every item in its cell, row by row: with three columns, the item at index 4 goes to row
    // 1, column 1. An unchanged count returns at once, so a resize within the same range moves
    // nothing.
    void place(int columns)
    {
        if (columns == _columns)
            return;
        _columns = columns;
        // Removing an item from the grid neither deletes nor hides it. All are taken out first so
        // that none keeps its old cell beside the new one.
        for (QWidget* item : std::as_const(_items))
            _grid->removeWidget(item);
        for (int i = 0; i < _items.size(); ++i)
            _grid->addWidget(_items.at(i), i / columns, i % columns);
        // Goes through all three columns, not just those in use: after a change from three to two,
        // the third would otherwise keep its stretch and hold an empty strip of width.
        for (int c = 0; c < 3; ++c)
            _grid->setColumnStretch(c, c < columns ? 1 : 0);
        // The number of rows changed, and with it the height needed, so the surrounding layout is
        // told to ask for the size again.
        updateGeometry();
    }

    QGridLayout* _grid;
    QList<QWidget*> _items;
    int _twoFrom;
    int _threeFrom;
    int _columns = 0;
};

// The fixed part of a group's badge; _refreshOptions() puts the check mark in front of it. A
// required group states its least number of choices, an optional one its greatest: the built-in
// supplements of a burger, optional with a maximum of 5, read "Optionnel • max 5" as long as they
// don't count as a single choice.
QString badgeText(const ModifierGroup& group)
{
    const bool single = PosModifierSheetState::isSingleChoice(group);
    if (group.is_required)
        return single ? QStringLiteral("Obligatoire • 1 choix")
                      : QStringLiteral("Obligatoire • min ") + QString::number(PosModifierSheetState::effectiveMinimum(group));
    return single ? QStringLiteral("Optionnel • 1 choix") : QStringLiteral("Optionnel • max ") + QString::number(group.max_selections);
}

// An empty text means no price change, and the tile hides its price label on it. Amounts within
// 0.001 of zero count as none, which absorbs rounding left in a double. Only an increase gets a
// sign here: 5 becomes "+" and the formatted amount.
QString priceChangeText(double delta)
{
    if (std::abs(delta) <= 0.001)
        return QString();
    return delta > 0 ? QStringLiteral("+") + AppTheme::formatCurrency(delta) : AppTheme::formatCurrency(delta);
}

QLabel* passiveLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The tile under it takes the tap.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets the fill of the tile, which changes when the option is chosen, show behind the text.
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

QPushButton* stepButton(const QString& glyph, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(iconText(glyph), parent);
    button->setObjectName(name);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // press one of them.
    button->setAutoDefault(false);
    button->setFont(iconFont(18));
    button->setFixedSize(40, 40);
    return button;
}

} // namespace

// Builds two pages: the waiting indicator at index 0 and the scrolled options at index 1. The
// order of the two addWidget() calls matters, because _buildGroupSections() switches to page 1 by
// number. The group sections are not made here, only their empty holder, while the kitchen
// instructions are complete at once and take their first text from _state.note. The returned
// widget has no parent yet, so the caller has to place it.
QWidget* PosModifierSheet::_buildBody()
{
    _bodyStack = new QStackedWidget;
    _bodyStack->setObjectName(QStringLiteral("modifier_body"));

    auto* loading = new QWidget(_bodyStack);
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* progress = new QProgressBar(loading);
    progress->setObjectName(QStringLiteral("modifier_loading"));
    // An empty range turns the bar into a busy indicator without a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(160);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(progress, 0, Qt::AlignCenter);
    loadingColumn->addStretch(1);
    _bodyStack->addWidget(loading);

    auto* scroll = new QScrollArea(_bodyStack);
    scroll->setObjectName(QStringLiteral("modifier_body_scroll"));
    // The content follows the width of the viewport, which gives each ColumnFlow a real width to
    // count its columns from; with the horizontal bar off, a wider content could not be reached by
    // scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    const int margin = _compact ? 10 : 16;
    column->setContentsMargins(margin, 12, margin, 12);
    column->setSpacing(14);

    auto* banner = new QFrame(content);
    banner->setObjectName(QStringLiteral("modifier_validation_banner"));
    const QColor red = rgb(OrderPanelStyle::red);
    // The selector by object name keeps the border and fill on the frame itself, so the icon and
    // the label inside don't get a box of their own.
    banner->setStyleSheet(QStringLiteral("#modifier_validation_banner { background: %1; border: 1px solid %2; border-radius: 10px; }")
                              .arg(colourText(withAlpha(red, 0.10)), colourText(withAlpha(red, 0.5))));
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(12, 8, 12, 8);
    bannerRow->setSpacing(8);
    bannerRow->addWidget(iconLabel(QStringLiteral("error_outline"), 20, red, banner), 0, Qt::AlignTop);
    // This member is the text, not the box. _refreshOptions() shows and hides the box through the
    // label's parent, so the label has to stay a direct child of the frame.
    _banner = new QLabel(banner);
    _banner->setObjectName(QStringLiteral("modifier_validation_text"));
    _banner->setWordWrap(true);
    _banner->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent;").arg(colourText(red)));
    bannerRow->addWidget(_banner, 1);
    banner->hide();
    column->addWidget(banner);

    // Reserves the place of the groups between the banner and the kitchen instructions, so
    // sections made later still appear there.
    _groupsHolder = new QWidget(content);
    auto* groupsColumn = new QVBoxLayout(_groupsHolder);
    groupsColumn->setContentsMargins(0, 0, 0, 0);
    groupsColumn->setSpacing(16);
    column->addWidget(_groupsHolder);
    column->addWidget(_buildKitchenInstructionsSection(content));
    column->addStretch(1);
    scroll->setWidget(content);
    _bodyStack->addWidget(scroll);
    return _bodyStack;
}

// Needs _buildBody() to have run, since the cast relies on the vertical layout given to the holder
// there, and _state.groups to be filled. It only appends, to the layout as well as to _sections
// and _tiles, so it is meant to run once per sheet. With no groups it still leaves the waiting
// page, and the kitchen instructions stand alone.
void PosModifierSheet::_buildGroupSections()
{
    auto* column = static_cast<QVBoxLayout*>(_groupsHolder->layout());
    for (const ModifierGroup& group : _state.groups)
        column->addWidget(_buildModifierGroupSection(group, _groupsHolder));
    _bodyStack->setCurrentIndex(1);
}

QWidget* PosModifierSheet::_buildModifierGroupSection(const ModifierGroup& group, QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("modifier_group_") + group.id);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* name = new QLabel(group.name, section);
    name->setObjectName(QStringLiteral("modifier_group_name"));
    name->setWordWrap(true);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(15);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(parentWidget()))));
    head->addWidget(name, 1);
    auto* badge = new QLabel(section);
    badge->setObjectName(QStringLiteral("modifier_group_badge_") + group.id);
    // The plain text is kept apart from the displayed one. _refreshOptions() starts from it each
    // time, so check marks don't pile up and a badge can lose its mark again.
    badge->setProperty("badgeText", badgeText(group));
    head->addWidget(badge, 0, Qt::AlignVCenter);
    column->addLayout(head);
    // The section remembers the id of its group rather than a pointer, and each refresh looks the
    // group up again in the state.
    _sections.append({group.id, badge});

    // Tiles stand side by side from 460 wide and three in a row from 680. The flow is also their
    // parent, so they are deleted with it.
    auto* flow = new ColumnFlow(460, 680, section);
    for (const ProductModifier& option : group.modifiers)
        flow->add(_buildModifierTile(group, option, flow));
    column->addWidget(flow);
    return section;
}

// The tile is a push button with its own layout: mark, name, price and a stepper that starts
// hidden. It is built without any look for chosen or not chosen; that comes from the next
// _refreshOptions(), which also decides whether the stepper shows.
QPushButton* PosModifierSheet::_buildModifierTile(const ModifierGroup& group, const ProductModifier& option, QWidget* parent)
{
    Tile tile;
    tile.groupId = group.id;
    tile.optionId = option.id;
    tile.button = new QPushButton(parent);
    tile.button->setObjectName(QStringLiteral("modifier_option_") + option.id);
    tile.button->setAutoDefault(false);
    // Its own look only: the stepper's buttons inside it keep theirs.
    tile.button->setProperty("modifierTile", true);
    tile.button->setMinimumHeight(58);
    tile.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(tile.button);
    row->setContentsMargins(12, 6, 8, 6);
    row->setSpacing(8);
    tile.mark = passiveLabel(QString(), tile.button);
    tile.mark->setFont(iconFont(22));
    row->addWidget(tile.mark, 0, Qt::AlignVCenter);
    tile.name = passiveLabel(option.name, tile.button);
    tile.name->setObjectName(QStringLiteral("modifier_option_name"));
    tile.name->setWordWrap(true);
    // Caps a wrapped name at two lines of text plus 4 pixels, so a long one can't stretch its
    // whole row: a line spacing of 18 gives a limit of 40.
    tile.name->setMaximumHeight(tile.name->fontMetrics().lineSpacing() * 2 + 4);
    row->addWidget(tile.name, 1);
    tile.price = passiveLabel(priceChangeText(option.price_delta), tile.button);
    tile.price->setObjectName(QStringLiteral("modifier_option_price"));
    tile.price->setFont(figuresFont(tile.price->font(), 13, true));
    // A hidden label takes no room in the row, which leaves the name the full width on options
    // without a price change.
    tile.price->setVisible(!tile.price->text().isEmpty());
    row->addWidget(tile.price, 0, Qt::AlignVCenter);

    tile.stepper = new QWidget(tile.button);
    tile.stepper->setObjectName(QStringLiteral("modifier_option_stepper_") + option.id);
    auto* steps = new QHBoxLayout(tile.stepper);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(4);
    // Minus stays a local variable because no refresh changes it, whereas plus is kept in the Tile
    // to be disabled at the option's limit.
    QPushButton* minus = stepButton(QStringLiteral("remove"), QStringLiteral("modifier_option_minus_") + option.id, tile.stepper);
    tile.count = new QLabel(tile.stepper);
    tile.count->setObjectName(QStringLiteral("modifier_option_count_") + option.id);
    tile.count->setMinimumWidth(30);
    tile.count->setAlignment(Qt::AlignCenter);
    tile.count->setFont(figuresFont(tile.count->font(), 14, true));
    tile.plus = stepButton(QStringLiteral("add"), QStringLiteral("modifier_option_plus_") + option.id, tile.stepper);
    steps->addWidget(minus);
    steps->addWidget(tile.count);
    steps->addWidget(tile.plus);
    tile.stepper->hide();
    row->addWidget(tile.stepper, 0, Qt::AlignVCenter);

    // The handlers outlive this call, while `group` and `option` are references into the state's
    // lists. Copies of the two ids stay valid, and the handlers find the option again through them
    // at each tap.
    const QString groupId = group.id;
    const QString optionId = option.id;
    connect(tile.button, &QPushButton::clicked, this, [this, groupId, optionId] { _toggleModifier(groupId, optionId); });
    connect(minus, &QPushButton::clicked, this, [this, groupId, optionId] { _decrementModifier(groupId, optionId); });
    connect(tile.plus, &QPushButton::clicked, this, [this, groupId, optionId] { _incrementModifier(groupId, optionId); });
    // The list stores a copy of the struct, so this has to come after the last pointer has been
    // set.
    _tiles.append(tile);
    return tile.button;
}

// Builds the quick chips and the note field as two ways into one text. A chip holds no state of
// its own: a tap rewrites the field, the field's signal updates _state.note, and the chips are
// then redrawn from that note.
QWidget* PosModifierSheet::_buildKitchenInstructionsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("modifier_kitchen_section"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(iconLabel(QStringLiteral("edit_note"), 20, AppTheme::textMutedOf(parentWidget()), section));
    auto* title = new QLabel(QStringLiteral("Instructions Cuisine"), section);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(15);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(parentWidget()))));
    head->addWidget(title, 1);
    column->addLayout(head);

    // The chips are narrower than the option tiles, so they go to two columns from 300 and three
    // from 520.
    auto* chips = new ColumnFlow(300, 520, section);
    for (const QString& text : PosModifierSheetState::quickChips()) {
        auto* chip = new QPushButton(text, chips);
        chip->setObjectName(QStringLiteral("modifier_quick_chip"));
        chip->setAutoDefault(false);
        connect(chip, &QPushButton::clicked, this, [this, text] { _toggleQuickChip(text); });
        _quickChips.append({text, chip});
        chips->add(chip);
    }
    column->addWidget(chips);

    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(6);
    _noteField = new QLineEdit(section);
    _noteField->setObjectName(QStringLiteral("modifier_note_field"));
    _noteField->setPlaceholderText(QStringLiteral("Note pour la cuisine (cuisson, allergie, dressage...)"));
    _noteField->setMinimumHeight(48);
    // Set before the signal is connected, so showing the note of an edited line does not run the
    // handler. The chips get their first look from a later _refreshKitchenInstructions().
    _noteField->setText(_state.note);
    noteRow->addWidget(_noteField, 1);
    _noteClear = new QToolButton(section);
    _noteClear->setObjectName(QStringLiteral("modifier_note_clear"));
    _noteClear->setToolTip(QStringLiteral("Effacer la note"));
    _noteClear->setFont(iconFont(20));
    _noteClear->setText(iconText(QStringLiteral("backspace")));
    _noteClear->setFixedSize(48, 48);
    noteRow->addWidget(_noteClear);
    column->addLayout(noteRow);
    // Typed text, on the keyboard or the on-screen one, is the note: the chips follow it.
    connect(_noteField, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Stored exactly as typed, spaces included; _handleConfirm() trims its own copy when the
        // line is written.
        _state.note = text;
        _refreshKitchenInstructions();
    });
    // Clearing goes through the field, whose signal then empties the note, turns the chips off and
    // hides this button.
    connect(_noteClear, &QToolButton::clicked, this, [this] { _noteField->clear(); });
    return section;
}

// Redraws the banner, badges and tiles from _state alone. The widgets hold no answers themselves,
// so every change of the state needs a refresh after it to become visible. It creates and removes
// nothing: groups and options are found by id, and a section or tile whose id is no longer in the
// state is skipped and keeps its last look.
void PosModifierSheet::_refreshOptions()
{
    if (_banner) {
        _banner->setText(_state.errorText.value_or(QString()));
        // Hides the whole frame, icon and border included, when there is no error.
        _banner->parentWidget()->setVisible(_state.errorText.has_value());
    }
    const QColor green = rgb(OrderPanelStyle::green);
    const QColor amber = rgb(OrderPanelStyle::amber);
    const QColor muted = AppTheme::textMutedOf(parentWidget());
    for (const Section& section : std::as_const(_sections)) {
        const ModifierGroup* group = _state.group(section.groupId);
        if (!group)
            continue;
        const bool complete = _state.minimumReached(*group);
        const QString text = section.badge->property("badgeText").toString();
        // An optional group stays muted whatever is chosen. A required one is amber until its
        // minimum is reached and green from then on, so the badge for the cooking of a steak goes
        // from amber to green with the first choice and back if that choice is taken away.
        QColor colour = muted;
        if (group->is_required)
            colour = complete ? green : amber;
        section.badge->setText(group->is_required && complete ? QStringLiteral("✓ ") + text : text);
        section.badge->setProperty("complete", group->is_required && complete);
        section.badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 3px 10px;"
                                                    " font-weight: 700; font-size: 12px;")
                                         .arg(colourText(colour), colourText(withAlpha(colour, 0.10)), colourText(withAlpha(colour, 0.4))));
    }

    const QColor accent = AppTheme::accentBlueOf(parentWidget());
    const QColor card = AppTheme::cardOf(parentWidget());
    const QColor border = AppTheme::borderOf(parentWidget());
    const QColor ink = AppTheme::textOf(parentWidget());
    for (const Tile& tile : std::as_const(_tiles)) {
        const ModifierGroup* group = _state.group(tile.groupId);
        if (!group)
            continue;
        const auto option = std::find_if(group->modifiers.cbegin(), group->modifiers.cend(),
                                         [&](const ProductModifier& m) { return m.id == tile.optionId; });
        if (option == group->modifiers.cend())
            continue;
        // The count drives the rest of the tile: above 0 it is chosen, and the stepper prints the
        // same number.
        const int count = _state._modifierCount(*group, *option);
        const bool chosen = count > 0;
        const bool single = PosModifierSheetState::isSingleChoice(*group);
        tile.button->setProperty("chosen", chosen);
        // The rule names the modifierTile property because a style sheet on a button also applies
        // to the buttons inside it. The border width is passed as text, since this form of arg()
        // fills all its places at once and takes only strings.
        tile.button->setStyleSheet(QStringLiteral("QPushButton[modifierTile=\"true\"] { background: %1; border: %2px solid %3; border-radius: 12px; }"
                                                  " QPushButton[modifierTile=\"true\"]:focus { border-color: %4; }")
                                       .arg(colourText(chosen ? withAlpha(accent, 0.10) : card), chosen ? QStringLiteral("2") : QStringLiteral("1"),
                                            colourText(chosen ? accent : border), colourText(accent)));
        // The chosen mark tells the two kinds of group apart: a filled dot where one choice
        // excludes the others, a check where several can stand together.
        tile.mark->setText(iconText(chosen ? (single ? QStringLiteral("fiber_manual_record") : QStringLiteral("check_circle"))
                                           : QStringLiteral("radio_button_unchecked")));
        tile.mark->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(chosen ? accent : muted)));
        QFont nameFont = tile.name->font();
        nameFont.setBold(chosen);
        tile.name->setFont(nameFont);
        tile.name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(ink)));
        tile.price->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(chosen ? ink : green)));
        // The stepper needs both a chosen option and one that can be taken more than once. Until
        // then a tap on the tile itself is the way to choose it.
        const bool stepping = chosen && PosModifierSheetState::isMultiQuantity(*group, *option);
        tile.stepper->setVisible(stepping);
        if (stepping) {
            tile.count->setText(QString::number(count) + QStringLiteral("×"));
            // Stops at the option's limit: with a limit of 3, plus still works at 2 and is
            // disabled at 3. It comes back by itself once the count drops, as each refresh sets it
            // anew.
            tile.plus->setEnabled(count < PosModifierSheetState::optionLimit(*group, *option));
        }
    }
}

// Runs at each change of the note, so it touches only the chips and the clear button and leaves
// the tiles alone. Before the body is built there is no field, and it does nothing.
void PosModifierSheet::_refreshKitchenInstructions()
{
    if (!_noteField)
        return;
    const QColor amber = rgb(OrderPanelStyle::amber);
    const QColor card = AppTheme::cardOf(parentWidget());
    for (const auto& [text, chip] : std::as_const(_quickChips)) {
        // Read from the text of the note, not from a stored flag: typing the words of a chip by
        // hand can light it, and erasing them turns it off.
        const bool active = PosModifierSheetState::_isQuickChipActive(_state.note, text);
        chip->setProperty("active", active);
        chip->setIcon(glyphIcon(active ? QStringLiteral("check") : QStringLiteral("add"), active ? amber : AppTheme::textMutedOf(parentWidget()), 18));
        // Both branches set the complete style, so a chip that is switched off loses its amber
        // fill and border.
        if (active)
            styleButton(chip, withAlpha(amber, 0.12), amber, 44, amber, true);
        else
            styleButton(chip, card, AppTheme::textOf(parentWidget()), 44, AppTheme::borderOf(parentWidget()));
    }
    // Tests the untrimmed note, so a single space still offers the button that removes it.
    _noteClear->setVisible(!_state.note.isEmpty());
}
