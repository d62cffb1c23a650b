/*
 * Edits an existing table or draws up a new one, and hands the result back without saving it.
 * Clicks write the choice fields and call refresh(), which sets the widgets from them; the name
 * stays in its text field until save() reads it. save() works out size and position, fills _result
 * and accepts, and ask() returns that record to the caller. The provider is used just to read the
 * target floor's tables. applyEdits() can merge the returned record into the stored one
 * afterwards.
 */
#include "views/restaurant/table_form_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/table_batch_placement.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/widgets/form_look.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/setup/setup_wizard_widgets.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// The limits hold for the stepper buttons through setCapacity(); the quick choices below lie
// within them and are written directly.
constexpr qint64 kMinSeats = 1;
constexpr qint64 kMaxSeats = 24;
constexpr qint64 kQuickSeats[] = {2, 4, 6, 8, 10, 12};
constexpr double kNewTableStart = 80;

// Takes the argument rather than _table because the title is needed for the base class, before the
// members exist.
QString titleOf(const std::optional<RestaurantTable>& table)
{
    return table ? QStringLiteral("Modifier la Table ") + table->name : QStringLiteral("Implanter une Nouvelle Table");
}

QPushButton* stepButton(const QString& icon, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    // The radius of 24 in the style sheet is half this side, which makes the button a circle;
    // change both together.
    button->setFixedSize(48, 48);
    button->setIcon(glyphIcon(icon, AppTheme::textOf(parent), 22));
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 24px; }"
                                         "QPushButton:disabled { background: transparent; border-color: %4; }"
                                         "QPushButton:focus { border: 2px solid %3; }")
                              .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderStrongOf(parent)),
                                   colourText(AppTheme::accentBlueOf(parent)), colourText(AppTheme::borderSubtleOf(parent))));
    return button;
}

} // namespace

QSizeF TableFormDialog::resolvePresetSize(TableShape shape, int sizeTemplate)
{
    const bool elongated = shape == TableShape::rectangle || shape == TableShape::booth;
    // A template other than compact or large falls to the standard sizes below, where a booth is 8
    // deeper than a rectangle: 156 by 108 against 156 by 100.
    switch (sizeTemplate) {
    case compact:
        return elongated ? QSizeF(132, 90) : QSizeF(92, 92);
    case large:
        return elongated ? QSizeF(188, 116) : QSizeF(136, 136);
    default:
        break;
    }
    if (!elongated)
        return {112, 112};
    return shape == TableShape::booth ? QSizeF(156, 108) : QSizeF(156, 100);
}

// The width decides first. A 96 wide batch table for two opens as compact, a 188 by 116 one as
// large by its width, and a 136 by 136 one as large by its height, since it is under 168 wide.
int TableFormDialog::templateOf(const RestaurantTable& table)
{
    if (table.width <= 98)
        return compact;
    if (table.width >= 168 || table.height >= 130)
        return large;
    return standard;
}

QSize TableFormDialog::contentSizeFor(QSize window)
{
    return {std::clamp(window.width() - 32, 300, 580), std::max(window.height() - 32, 320)};
}

// Starts from the stored record and takes over the form's own fields, so whatever else changed
// while the form was open, such as the status, survives.
RestaurantTable TableFormDialog::applyEdits(const RestaurantTable& stored, const RestaurantTable& opened, const RestaurantTable& edited)
{
    RestaurantTable saved = stored;
    saved.name = edited.name;
    saved.seats = edited.seats;
    saved.shape = edited.shape;
    saved.width = edited.width;
    saved.height = edited.height;
    // The position follows only a change of floor. If the table was moved from x 300 to 500 while
    // the form was open on the same floor, edited still says 300 and the stored 500 is kept.
    if (edited.floorId != opened.floorId) {
        saved.floorId = edited.floorId;
        saved.posX = edited.posX;
        saved.posY = edited.posY;
    }
    return saved;
}

TableFormDialog::TableFormDialog(const std::optional<RestaurantTable>& table, const std::optional<Floor>& currentFloor,
    const QList<RestaurantTable>& currentFloorTables, const QList<Floor>& floors, RestaurantProvider& restaurant, QWidget* parent)
    : PosDialogShell({titleOf(table), QString(), table ? QStringLiteral("edit") : QStringLiteral("add"), AppTheme::accentBlueOf(parent),
                      contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).width(),
                      contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).height(), false},
                     parent)
    , _table(table)
    , _currentFloor(currentFloor)
    , _currentFloorTables(currentFloorTables)
    , _floors(floors)
    , _restaurant(restaurant)
{
    setObjectName(QStringLiteral("tableFormDialog"));
    setModal(true);
    // A new table starts as a standard square for 4 on the current floor; an existing one starts
    // from its own values.
    _capacity = table ? table->seats : 4;
    _selectedShape = table ? table->shape : TableShape::square;
    _targetFloorId = table ? table->floorId : currentFloor ? currentFloor->id : QString();
    _sizeTemplate = table ? templateOf(*table) : standard;

    auto* scroll = new FormScroll(this);
    scroll->setObjectName(QStringLiteral("tableFormScroll"));
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);

    auto* nameCaption = new QLabel(body);
    nameCaption->setTextFormat(Qt::RichText);
    nameCaption->setWordWrap(true);
    // The caption is rich text, so its wording is escaped; the icon is a character of the icon
    // font set in its own span.
    nameCaption->setText(QStringLiteral("<span style=\"font-family:'%1'\">%2</span> %3")
                             .arg(iconFont(16).family(), iconText(QStringLiteral("sell")),
                                  QStringLiteral("Numéro ou Nom de la Table (ex: T1, T12, VIP 1)").toHtmlEscaped()));
    nameCaption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(nameCaption);
    _nameCtrl = FormLook::textField(QStringLiteral("tableFormName"), QString(), 48, body);
    // The proposal counts the tables and doesn't look at their names: six tables give T7.
    _nameCtrl->setText(table ? table->name : QStringLiteral("T") + QString::number(currentFloorTables.size() + 1));
    nameCaption->setBuddy(_nameCtrl);
    column->addWidget(_nameCtrl);

    column->addSpacing(4);
    column->addWidget(buildCapacity(body));
    column->addSpacing(4);
    column->addWidget(FormLook::heading(QStringLiteral("Forme de la Table :"), body));
    _shapes = new TableShapePicker(_selectedShape, body);
    connect(_shapes, &TableShapePicker::shapeChosen, this, [this](TableShape shape) {
        _selectedShape = shape;
        refresh();
    });
    column->addWidget(_shapes);
    column->addSpacing(4);
    column->addWidget(buildTemplates(body));
    // With a single floor or none there is nothing to choose: _floorChips stays empty and the
    // target floor remains the one set above.
    if (_floors.size() > 1) {
        column->addSpacing(4);
        column->addWidget(buildFloors(body));
    }
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);

    const FormLook::Footer footer = FormLook::footer(this, {QStringLiteral("tableFormCancel"), QStringLiteral("Enregistrer"), QStringLiteral("tableFormSave"),
                                                            QStringLiteral("check"), QColor::fromRgba(OrderPanelStyle::green), true});
    QPushButton* cancel = footer.cancel;
    QPushButton* saveButton = footer.action;
    connect(cancel, &QPushButton::clicked, this, [this] {
        playClick(this);
        reject();
    });
    connect(saveButton, &QPushButton::clicked, this, &TableFormDialog::save);
    connect(_nameCtrl, &QLineEdit::returnPressed, this, &TableFormDialog::save);

    const int width = contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).width();
    // The keyboard gets save() as its callback too, so it goes through the same checks as the
    // button and Enter.
    _keyboard = FormLook::attachFieldKeyboard(this, _nameCtrl, QStringLiteral("Numéro ou Nom de la Table"),
                                                   {width, std::max(width, 640), 560, 560}, [this] { save(); });
    // A new table's proposed name is selected so that typing replaces it; for an existing one,
    // focus on the save button leaves the name alone.
    if (!table) {
        _nameCtrl->setFocus();
        _nameCtrl->selectAll();
    } else {
        saveButton->setFocus();
    }
    refresh();
}

QWidget* TableFormDialog::buildCapacity(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* stepper = new QHBoxLayout();
    stepper->setSpacing(10);
    stepper->addWidget(FormLook::heading(QStringLiteral("Capacité (Couverts) :"), section), 1);
    _minus = stepButton(QStringLiteral("remove"), "tableFormSeatMinus", section);
    _capacityLabel = new QLabel(section);
    _capacityLabel->setObjectName(QStringLiteral("tableFormCapacity"));
    _capacityLabel->setAlignment(Qt::AlignCenter);
    _capacityLabel->setMinimumWidth(96);
    _capacityLabel->setFont(figuresFont(_capacityLabel->font(), 17, true));
    _capacityLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(section))));
    _plus = stepButton(QStringLiteral("add"), "tableFormSeatPlus", section);
    stepper->addWidget(_minus);
    stepper->addWidget(_capacityLabel);
    stepper->addWidget(_plus);
    column->addLayout(stepper);
    connect(_minus, &QPushButton::clicked, this, [this] {
        playClick(this);
        if (_capacity > kMinSeats)
            setCapacity(_capacity - 1);
    });
    // No upper check is needed here: at 24 setCapacity() clamps 25 back to 24.
    connect(_plus, &QPushButton::clicked, this, [this] {
        playClick(this);
        setCapacity(_capacity + 1);
    });

    QList<QWidget*> chips;
    const QColor green = QColor::fromRgba(OrderPanelStyle::green);
    for (const qint64 seats : kQuickSeats) {
        // Held left to right by invisible marks: drawn as a right-to-left paragraph under
        // Arabic, the closing point would come first (".pl 12").
        const QChar ltr(0x200E);
        QPushButton* chip = FormLook::choiceChip(ltr + QString::number(seats) + QStringLiteral(" pl.") + ltr, green, section);
        chip->setObjectName(QStringLiteral("tableFormSeatChip"));
        chip->setProperty("seats", seats);
        connect(chip, &QPushButton::clicked, this, [this, seats] {
            playClick(this);
            _capacity = seats;
            refresh();
        });
        _seatChips << chip;
        chips << chip;
    }
    column->addWidget(new SetupChipFlow(chips, 6, section));
    return section;
}

QWidget* TableFormDialog::buildTemplates(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(FormLook::heading(QStringLiteral("Gabarit sur le plan 2D :"), section));
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    const QString labels[] = {QStringLiteral("Compacte"), QStringLiteral("Standard"), QStringLiteral("Grande")};
    // The index is stored as the template and compared with it in refresh(), so the order of the
    // labels has to match the values of compact, standard and large.
    for (int i = 0; i < 3; ++i) {
        auto* tile = new QPushButton(labels[i], section);
        tile->setObjectName(QStringLiteral("tableFormTemplate_") + QString::number(i));
        tile->setCheckable(true);
        tile->setAutoDefault(false);
        tile->setMinimumHeight(46);
        tile->setCursor(Qt::PointingHandCursor);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        FormLook::styleTile(tile, AppTheme::accentBlueOf(section));
        connect(tile, &QPushButton::clicked, this, [this, i] {
            playClick(this);
            _sizeTemplate = i;
            refresh();
        });
        row->addWidget(tile, 1);
        _templateTiles << tile;
    }
    column->addLayout(row);
    return section;
}

QWidget* TableFormDialog::buildFloors(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("tableFormFloorSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(FormLook::heading(QStringLiteral("Salle / Zone :"), section));
    QList<QWidget*> chips;
    for (const Floor& floor : std::as_const(_floors)) {
        QPushButton* chip = FormLook::choiceChip(floor.name, QColor::fromRgba(OrderPanelStyle::blue), section);
        chip->setObjectName(QStringLiteral("tableFormFloorChip"));
        // The chip is matched by id, so two floors of the same name stay distinct.
        chip->setProperty("floorId", floor.id);
        const QString id = floor.id;
        connect(chip, &QPushButton::clicked, this, [this, id] {
            playClick(this);
            _targetFloorId = id;
            refresh();
        });
        _floorChips << chip;
        chips << chip;
    }
    column->addWidget(new SetupChipFlow(chips, 3, section));
    return section;
}

void TableFormDialog::setCapacity(qint64 seats)
{
    _capacity = std::clamp(seats, kMinSeats, kMaxSeats);
    refresh();
}

void TableFormDialog::refresh()
{
    _minus->setEnabled(_capacity > kMinSeats);
    _capacityLabel->setText(QString::number(_capacity) + QStringLiteral(" places"));
    // A capacity such as 5 matches no quick choice and leaves the chips unchecked.
    for (QPushButton* chip : std::as_const(_seatChips))
        chip->setChecked(chip->property("seats").toLongLong() == _capacity);
    _shapes->setShape(_selectedShape);
    // An unknown template lights the standard tile, the same fallback as in resolvePresetSize().
    for (int i = 0; i < _templateTiles.size(); ++i)
        _templateTiles.at(i)->setChecked(i == (_sizeTemplate == compact || _sizeTemplate == large ? _sizeTemplate : int(standard)));
    for (QPushButton* chip : std::as_const(_floorChips))
        chip->setChecked(chip->property("floorId").toString() == _targetFloorId);
}

void TableFormDialog::save()
{
    // Enter in the name field reaches both the field and the default button.
    const QString name = _nameCtrl->text().trimmed();
    // A name of blanks alone keeps the form open. A filled _result means save() has already run,
    // so a second call from the same Enter neither builds another record nor accepts twice.
    if (name.isEmpty() || _result)
        return;
    playClick(this);
    // The size comes from the template, not from the opened record: a 128 by 128 table opens as
    // standard and comes back as 112 by 112.
    const QSizeF size = resolvePresetSize(_selectedShape, _sizeTemplate);
    // Read at the moment of saving, so the slot search works with the provider's present tables
    // rather than the list given at opening.
    const QList<RestaurantTable> targetTables = _restaurant.tablesForFloor(_targetFloorId);
    // Stays empty when no floor has the target id; the slot search then uses its default 1200 by
    // 800 grid.
    std::optional<Floor> targetFloor;
    for (const Floor& floor : std::as_const(_floors))
        if (!targetFloor && floor.id == _targetFloorId)
            targetFloor = floor;
    QPointF position = _table ? QPointF(_table->posX, _table->posY) : QPointF(kNewTableStart, kNewTableStart);
    // A table that stays on its floor keeps its place. A new or moved one starts the search at the
    // cell after the tables counted there: with three, cell 3, which is (720, 80) if free and the
    // floor is wide enough.
    if (!_table || _table->floorId != _targetFloorId)
        position = TableBatchPlacement::computeBlueprintSlot(int(targetTables.size()), targetTables, targetFloor, size);
    if (!_table) {
        _result = TableBatchPlacement::newDiningTable(_targetFloorId, name, _capacity, _selectedShape, position, size);
    } else {
        // Copying the opened record keeps its id and the fields the form doesn't show.
        RestaurantTable edited = *_table;
        edited.floorId = _targetFloorId;
        edited.name = name;
        edited.seats = _capacity;
        edited.shape = _selectedShape;
        edited.posX = position.x();
        edited.posY = position.y();
        edited.width = size.width();
        edited.height = size.height();
        _result = edited;
    }
    // The record has to be in place before this, as ask() reads it once exec() returns.
    accept();
}

std::optional<RestaurantTable> TableFormDialog::ask(QWidget* parent, const std::optional<RestaurantTable>& table,
    const std::optional<Floor>& currentFloor, const QList<RestaurantTable>& currentFloorTables, const QList<Floor>& floors,
    RestaurantProvider& restaurant)
{
    // exec() runs its own event loop until the form closes, so the caller waits here. Cancelling
    // gives nullopt; the accepted record still has to be saved by the caller.
    TableFormDialog dialog(table, currentFloor, currentFloorTables, floors, restaurant, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

void TableFormDialog::showEvent(QShowEvent* event)
{
    // The constructor gives the shell the full height; the fit follows on show, after the shell's
    // own handling.
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
