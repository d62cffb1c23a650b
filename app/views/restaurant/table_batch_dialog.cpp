/*
 * Gathers a table count, a seat number and a shape from chips and tiles, then turns them into
 * saved tables in one go. A click writes one of the three choice fields and calls refresh(), which
 * sets the summary, the checks and the button text from those fields. The constructor has to build
 * the choices and the footer before its first refresh(), which uses pointers they set. generate()
 * places the batch against a growing copy of the floor's table list, while the list taken at
 * opening stays fixed and gives the numbering.
 */
#include "views/restaurant/table_batch_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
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

using namespace CartViews;

namespace {

constexpr int kCounts[] = {4, 6, 8, 10, 12, 15};
constexpr qint64 kSeats[] = {2, 4, 6, 8, 10};

} // namespace

// A 1024 by 768 window gives 540 by 736. A 320 by 300 window gives 300 by 320, the lower bounds,
// because 288 and 268 fall below them.
QSize TableBatchDialog::contentSizeFor(QSize window)
{
    return {std::clamp(window.width() - 32, 300, 540), std::max(window.height() - 32, 320)};
}

// The floor and its tables are copied, so later changes in the caller's list don't reach the form;
// the provider is held by reference and must outlive it. contentSizeFor() is static and can
// therefore run in the base initialiser, before the members exist.
TableBatchDialog::TableBatchDialog(RestaurantProvider& restaurant, const Floor& floor, const QList<RestaurantTable>& floorTables,
    QWidget* parent)
    : PosDialogShell({QStringLiteral("Génération Rapide d'un Lot de Tables"), QString(), QStringLiteral("grid_view"),
                      AppTheme::accentBlueOf(parent), contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).width(),
                      contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).height(), false},
                     parent)
    , _restaurant(restaurant)
    , _floor(floor)
    , _floorTables(floorTables)
{
    setObjectName(QStringLiteral("tableBatchDialog"));
    setModal(true);

    auto* scroll = new FormScroll(this);
    scroll->setWidget(buildChoices(scroll));
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("tableBatchCancel"));
    // Enter goes on to the default button, the generate one, even while this button has focus.
    cancel->setAutoDefault(false);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    _generate = new QPushButton(footer);
    _generate->setObjectName(QStringLiteral("tableBatchGenerate"));
    _generate->setDefault(true);
    _generate->setIcon(glyphIcon(QStringLiteral("add_circle_outline"), Qt::white, 20));
    _generate->setIconSize(QSize(20, 20));
    styleButton(_generate, QColor::fromRgba(OrderPanelStyle::green), Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel, 2);
    row->addWidget(_generate, 3);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, [this] {
        playClick(this);
        reject();
    });
    connect(_generate, &QPushButton::clicked, this, [this] {
        playClick(this);
        // An exception from saveTable() leaves generate() before accept(), so guardedWrite()
        // reports it and the form stays open.
        TableFormLook::guardedWrite(this, [this] { generate(); });
    });
    _generate->setFocus();
    refresh();
}

QWidget* TableBatchDialog::buildChoices(QWidget* parent)
{
    auto* body = new QWidget(parent);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    _summary = new QLabel(body);
    _summary->setObjectName(QStringLiteral("tableBatchSummary"));
    _summary->setWordWrap(true);
    _summary->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(_summary);

    column->addWidget(FormLook::heading(QStringLiteral("Nombre de tables à ajouter :"), body));
    QList<QWidget*> counts;
    for (const int count : kCounts) {
        QPushButton* chip = FormLook::choiceChip(QString::number(count) + QStringLiteral(" tables"), QColor::fromRgba(OrderPanelStyle::blue), body);
        chip->setObjectName(QStringLiteral("tableBatchCountChip"));
        chip->setProperty("count", count);
        connect(chip, &QPushButton::clicked, this, [this, count] {
            playClick(this);
            _count = count;
            refresh();
        });
        _countChips << chip;
        counts << chip;
    }
    column->addWidget(new SetupChipFlow(counts, 3, body));

    column->addSpacing(4);
    column->addWidget(FormLook::heading(QStringLiteral("Capacité par table (couverts) :"), body));
    QList<QWidget*> seats;
    const QColor green = QColor::fromRgba(OrderPanelStyle::green);
    for (const qint64 each : kSeats) {
        QPushButton* chip = FormLook::choiceChip(QString::number(each) + QStringLiteral(" places"), green, body);
        chip->setObjectName(QStringLiteral("tableBatchSeatChip"));
        chip->setProperty("seats", each);
        connect(chip, &QPushButton::clicked, this, [this, each] {
            playClick(this);
            _seats = each;
            refresh();
        });
        _seatChips << chip;
        seats << chip;
    }
    column->addWidget(new SetupChipFlow(seats, 5, body));

    column->addSpacing(4);
    column->addWidget(FormLook::heading(QStringLiteral("Forme architecturale :"), body));
    _shapes = new TableShapePicker(_shape, body);
    // The picker shows the new shape before it signals. The setShape() that refresh() then calls
    // emits nothing, so the two don't call each other in a loop.
    connect(_shapes, &TableShapePicker::shapeChosen, this, [this](TableShape shape) {
        _shape = shape;
        refresh();
    });
    column->addWidget(_shapes);
    column->addStretch();
    return body;
}

// With six tables on the floor and a count of 4 the summary reads T7 à T10 and the button Générer
// 4 Tables.
void TableBatchDialog::refresh()
{
    const qsizetype n = _floorTables.size();
    _summary->setText(QStringLiteral("Placement automatique sur le plan 2D (T") + QString::number(n + 1) + QStringLiteral(" à T")
                      + QString::number(n + _count) + QStringLiteral(")"));
    // Checks are set from the field, not from the click, so pressing the chosen chip again leaves
    // it checked.
    for (QPushButton* chip : std::as_const(_countChips))
        chip->setChecked(chip->property("count").toInt() == _count);
    for (QPushButton* chip : std::as_const(_seatChips))
        chip->setChecked(chip->property("seats").toLongLong() == _seats);
    _shapes->setShape(_shape);
    _generate->setText(QStringLiteral("Générer ") + QString::number(_count) + QStringLiteral(" Tables"));
}

void TableBatchDialog::generate()
{
    const QSizeF size = TableBatchPlacement::batchTableSize(_shape, _seats);
    // Grows with the batch so that later tables avoid earlier ones; _floorTables itself stays as
    // it was, which keeps n and the names steady.
    QList<RestaurantTable> working = _floorTables;
    const qsizetype n = _floorTables.size();
    QPointer<TableBatchDialog> self(this);
    for (int i = 1; i <= _count; ++i) {
        // The start cell moves on by one per table. On an empty, wide enough floor the first three
        // land at (80, 80), (300, 80) and (500, 80).
        const QPointF position = TableBatchPlacement::computeBlueprintSlot(int(working.size()), working, _floor, size);
        const RestaurantTable table = TableBatchPlacement::newDiningTable(_floor.id, QStringLiteral("T") + QString::number(n + i),
                                                                           _seats, _shape, position, size);
        working.append(table);
        _restaurant.saveTable(table);
    }
    // QPointer turns null if the dialog is destroyed, and a dialog closed meanwhile is no longer
    // visible; accept() is skipped in both cases.
    if (self && self->isVisible())
        accept();
}

void TableBatchDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}
