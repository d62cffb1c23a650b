/*
 * Carries out what the floor editor offers: creating, renaming, deleting, duplicating and
 * arranging floors and tables. A question or form runs its own event loop, during which the editor
 * can be closed or destroyed, so the flows that go on afterwards test a `QPointer` to it, then
 * `stillOpen`, before using a member. Writes to the restaurant state go through
 * `TableFormLook::guardedWrite`, which tells by its result whether they succeeded. The drawn floor
 * and tables are what the screen shows and may lag behind the store, hence `storedTable` before a
 * table is changed and `noGameRunsOn` before a deletion.
 */
#include "views/restaurant/floor_plan_editor_dialog.h"

#include <algorithm>
#include <exception>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "utils/log.h"
#include "views/restaurant/floor_name_form_dialog.h"
#include "views/restaurant/floor_plan_editor_table_model.h"
#include "views/restaurant/table_batch_dialog.h"
#include "views/restaurant/table_batch_placement.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/widgets/form_look.h"
#include "views/restaurant/table_form_dialog.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

// The editor's flows: each asks its question, checks that the editor is still open, then
// writes through the restaurant state (a storage failure is said, never thrown into the event
// loop).

using namespace CartViews;

namespace {

constexpr int kNoticeMs = 3000;
constexpr int kLastFloorNoticeMs = 4000;

// `fromRgba` keeps the alpha byte, which the plain `QColor(QRgb)` constructor drops: a value given
// without one would come out fully transparent.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// The questions and forms open over the editor's own window: they are sized from that window,
// and the editor's on-screen keyboard is not taken for theirs.
QWidget* formParentOf(QWidget* editor)
{
    return editor->parentWidget() ? editor->parentWidget() : editor;
}

} // namespace

void FloorPlanEditorDialog::openFor(QWidget* parent, RestaurantProvider& restaurant)
{
    QPointer<QWidget> context(parent);
    if (!CartViews::ask(parent, QStringLiteral("ARCHITECTE DES SALLES"),
                        QStringLiteral("Autorisation administrateur requise pour modifier les salles et les tables."), QStringLiteral("changeSettings")))
        return;
    // Tells a parent destroyed during the question from one that was never given: a null `parent`
    // goes on and opens the editor without one.
    if (parent && !context)
        return;
    FloorPlanEditorDialog dialog(restaurant, parent);
    dialog.exec();
}

// Blocks until answered and gives true only for the delete button; Cancel, Escape or closing the
// window all count as no. The width keeps within 280 to 460: a 1000-pixel window gives 460, a
// 300-pixel one 280.
bool FloorPlanEditorDialog::confirm(QWidget* parent, const QString& objectName, const QString& title, const QString& body, const QString& icon)
{
    const QColor red = rgb(OrderPanelStyle::red);
    const int width = std::clamp(OrderPanelStyle::windowSizeOf(parent).width() - 32, 280, 460);
    PosDialogShell dialog({title, QString(), icon, red, width, std::nullopt, false}, parent);
    dialog.setObjectName(objectName);
    dialog.setModal(true);
    auto* content = new QWidget(&dialog);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 16, 18, 16);
    auto* text = new QLabel(body, content);
    text->setObjectName(QStringLiteral("editorConfirmText"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(colourText(AppTheme::textOf(&dialog))));
    column->addWidget(text);
    dialog.setBody(content);
    auto* footer = new QWidget(&dialog);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("editorConfirmCancel"));
    // Keeps Cancel from becoming the default button when it takes the focus: the default stays the
    // delete button set below.
    cancel->setAutoDefault(false);
    styleButton(cancel, AppTheme::cardOf(&dialog), AppTheme::textOf(&dialog), 48, AppTheme::borderStrongOf(&dialog));
    auto* yes = new QPushButton(QStringLiteral("Supprimer"), footer);
    yes->setObjectName(QStringLiteral("editorConfirmDelete"));
    yes->setDefault(true);
    yes->setIcon(glyphIcon(QStringLiteral("delete"), Qt::white, 20));
    yes->setIconSize(QSize(20, 20));
    styleButton(yes, red, Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel, 1);
    row->addWidget(yes, 1);
    dialog.setFooter(footer);
    // The lambdas hold the local dialog by reference, which is sound because it is also their
    // context and `exec` ends before it goes out of scope.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] {
        playClick(&dialog);
        dialog.reject();
    });
    QObject::connect(yes, &QPushButton::clicked, &dialog, [&dialog] {
        playClick(&dialog);
        dialog.accept();
    });
    yes->setFocus();
    return dialog.exec() == QDialog::Accepted;
}

// The editor's own choice is set and its redraw scheduled before the write, so the chip's floor is
// shown here even if the shared selection fails.
void FloorPlanEditorDialog::selectFloorChip(const QString& floorId)
{
    _currentFloorId = floorId;
    _redraw.schedule();
    TableFormLook::guardedWrite(this, [&] { _restaurant.selectFloor(floorId); });
}

// `_isDuplicating` turns away a second request while the first is still running. A failed write
// leaves `copies` empty, so the flag is released and no success is announced.
void FloorPlanEditorDialog::handleDuplicateTable(const RestaurantTable& table)
{
    if (_isDuplicating)
        return;
    _isDuplicating = true;
    QPointer<FloorPlanEditorDialog> self(this);
    QList<RestaurantTable> copies;
    TableFormLook::guardedWrite(this, [&] { copies = _restaurant.duplicateTable(table); });
    // The guard comes before the flag is released, since the flag is a member of an editor that
    // may have gone during the write.
    if (!self)
        return;
    _isDuplicating = false;
    if (stillOpen() && !copies.isEmpty())
        OrderPanelStyle::showTintedNotice(this,
                                          QStringLiteral("Table ") + copies.first().name + QStringLiteral(" créée (copie de ") + table.name
                                              + QStringLiteral(")"),
                                          rgb(OrderPanelStyle::green), kNoticeMs);
}

// Reloads the restaurant data and finds the table by id, so that callers change its current state
// and not the drawn copy. None means the table no longer exists; the user has then been told, and
// the caller has only to stop.
std::optional<RestaurantTable> FloorPlanEditorDialog::storedTable(const QString& tableId)
{
    _restaurant.loadRestaurantData(true, true);
    std::optional<RestaurantTable> stored = _restaurant.findTableById(tableId);
    if (!stored) {
        playError(this);
        OrderPanelStyle::showTintedNotice(this, QStringLiteral("Table supprimée entre-temps."), rgb(OrderPanelStyle::red), kNoticeMs);
    }
    return stored;
}

// True lets a deletion go on. Without a root holder there is no store to ask, and the answer is
// true; a store that cannot be read answers false. Refusals are announced here, so callers just
// return.
bool FloorPlanEditorDialog::noGameRunsOn(const QList<RestaurantTable>& tables)
{
    // The store, not the leisure holder's memory: a game a tablet started a moment ago counts.
    RootHolders* root = RootHolders::of(this);
    if (!root)
        return true;
    QList<BilliardSession> games;
    try {
        games = root->database().hospitality().getOpenBilliardSessions();
    } catch (const std::exception& error) {
        // Unread, a running game would go with its table: nothing is deleted.
        kWarning("FloorPlanEditor") << "open games unread, deletion refused:" << error.what();
        playError(this);
        OrderPanelStyle::showTintedNotice(this, QStringLiteral("Parties en cours illisibles : suppression annulée, réessayez."),
                                          rgb(OrderPanelStyle::red), kLastFloorNoticeMs);
        return false;
    }
    // The first table with an open game ends the search and is the one named: with tables 3, 5 and
    // 7 and games on 5 and 7, the notice speaks of 5.
    for (const RestaurantTable& table : tables) {
        const bool running = std::any_of(games.begin(), games.end(), [&](const BilliardSession& game) { return game.tableId == table.id; });
        if (!running)
            continue;
        playError(this);
        OrderPanelStyle::showTintedNotice(this,
                                          QStringLiteral("Partie en cours sur la table ") + table.name
                                              + QStringLiteral(" : arrêtez-la avant de supprimer."),
                                          rgb(OrderPanelStyle::red), kLastFloorNoticeMs);
        return false;
    }
    return true;
}

// Puts the new count on the stored table, since saving the drawn copy would also write back its
// older status or total. `seats` is stored as given, so any limit on it is for the caller to keep.
void FloorPlanEditorDialog::changeSeats(const RestaurantTable& table, qint64 seats)
{
    std::optional<RestaurantTable> stored = storedTable(table.id);
    if (!stored)
        return;
    stored->seats = seats;
    TableFormLook::guardedWrite(this, [&] { _restaurant.saveTable(*stored); });
}

// The games are checked before the question, to spare a pointless one, and again after it. Only
// then is the open check dropped and the table deleted.
void FloorPlanEditorDialog::handleDeleteTable(const RestaurantTable& table)
{
    if (!noGameRunsOn({table}))
        return;
    // The status changes only the wording: a free table is described by its seats, any other
    // brings a warning with its status, but both can be deleted.
    const TableStatus status = shownStatus(table);
    const QString body = status == TableStatus::free
        ? QStringLiteral("Cette table (") + QString::number(table.seats) + QStringLiteral(" couverts) sera définitivement retirée du plan de salle.")
        : QStringLiteral("Attention : cette table est actuellement marquée \"") + FloorPlanEditorTableModel::statusLabel(status)
            + QStringLiteral("\". Confirmez-vous sa suppression définitive ?");
    // The question can outlive the editor. In the test after it the order matters: `self` is read
    // before `stillOpen` and the second game check, which both need a living editor.
    QPointer<FloorPlanEditorDialog> self(this);
    const bool yes = confirm(formParentOf(this), QStringLiteral("editorDeleteTableConfirm"), QStringLiteral("Supprimer la Table ") + table.name + QStringLiteral(" ?"),
                             body, QStringLiteral("delete"));
    // A game may have started while the question was open.
    if (!yes || !self || !stillOpen() || !noGameRunsOn({table}))
        return;
    // The check goes with its table; a cart that cannot drop it does not hold the deletion up.
    if (_cart) {
        // Caught apart from the deletion below, so that an error from the cart is logged and the
        // table is still deleted.
        try {
            _cart->clearTableTab(table.id);
        } catch (const std::exception& error) {
            kWarning("FloorPlanEditorDialog") << "check of a deleted table not dropped:" << error.what();
        }
    }
    TableFormLook::guardedWrite(this, [&] { _restaurant.deleteTable(table.id); });
}

// Without a table the form creates one, and its result is saved as it is. With one, three versions
// meet: the drawn table the form opened on, the form's result and the table as stored now. If the
// form raised the seats from 4 to 6 while a station seated the table, the save carries 6 seats and
// the seated status.
void FloorPlanEditorDialog::showTableEditDialog(const std::optional<RestaurantTable>& table)
{
    QPointer<FloorPlanEditorDialog> self(this);
    const std::optional<RestaurantTable> result = TableFormDialog::ask(formParentOf(this), table, _drawnFloor, _drawnTables, _restaurant.floors(), _restaurant);
    if (!result || !self || !stillOpen())
        return;
    if (!table) {
        TableFormLook::guardedWrite(this, [&] { _restaurant.saveTable(*result); });
        return;
    }
    // The form opened on a copy: what a station wrote since (a table seated, its check and
    // total) stays, only the form's own fields change.
    const std::optional<RestaurantTable> stored = storedTable(table->id);
    if (!stored)
        return;
    const RestaurantTable saved = TableFormDialog::applyEdits(*stored, *table, *result);
    // The cart is touched only after the table is saved, so a check does not take a name the store
    // refused. `self` is tested again because the write, or the notice of its failure, can outlast
    // the editor.
    if (!TableFormLook::guardedWrite(this, [&] { _restaurant.saveTable(saved); }) || !self)
        return;
    // A check open on the table names it and its floor on its kitchen tickets and receipt: it
    // takes the new ones, or the kitchen would read a name the plan no longer has.
    if (!_cart || (saved.name == stored->name && saved.floorId == stored->floorId))
        return;
    // An unknown floor gives an empty name, handed to the cart as no name at all.
    const QString floorName = _restaurant.floorNameForId(saved.floorId);
    // The table is already saved by now: an error from the cart is logged and does not undo the
    // edit.
    try {
        _cart->reassignTableTab(saved.id, saved, floorName.isEmpty() ? std::nullopt : std::optional<QString>(floorName));
    } catch (const std::exception& error) {
        kWarning("FloorPlanEditorDialog") << "check of a renamed table not renamed:" << error.what();
    }
}

void FloorPlanEditorDialog::showAddFloorDialog()
{
    QPointer<FloorPlanEditorDialog> self(this);
    const std::optional<Floor> floor = FloorNameFormDialog::createFloor(formParentOf(this), _restaurant,
                                                                        {.title = QStringLiteral("Nouvelle Salle / Zone de Restauration"),
                                                                         .fieldLabel = QStringLiteral("Nom de la salle (ex: Salle Principale, Terrasse, Salon VIP)"),
                                                                         .hint = QString(),
                                                                         .initialValue = QString(),
                                                                         .actionLabel = QStringLiteral("Créer la Salle"),
                                                                         .actionIcon = QStringLiteral("check"),
                                                                         .actionColour = rgb(OrderPanelStyle::green),
                                                                         .widthFor = {}});
    // `createFloor` has already saved and selected the floor; what is left is to make it the
    // editor's current one and redraw.
    if (!floor || !self || !stillOpen())
        return;
    _currentFloorId = floor->id;
    _redraw.schedule();
}

void FloorPlanEditorDialog::showRenameFloorDialog()
{
    if (!_drawnFloor)
        return;
    // Copied because a redraw while the form is open can replace `_drawnFloor`; the rename must
    // still go to the floor named in the title.
    const Floor floor = *_drawnFloor;
    QPointer<FloorPlanEditorDialog> self(this);
    const std::optional<QString> name = FloorNameFormDialog::ask(formParentOf(this), {.title = QStringLiteral("Renommer \"") + floor.name + QStringLiteral("\""),
                                                                                      .fieldLabel = QStringLiteral("Nouveau nom de la salle"),
                                                                                      .hint = QString(),
                                                                                      .initialValue = floor.name,
                                                                                      .actionLabel = QStringLiteral("Enregistrer"),
                                                                                      .actionIcon = QStringLiteral("save"),
                                                                                      .actionColour = rgb(OrderPanelStyle::blue),
                                                                                      .widthFor = {}});
    if (!name || !self || !stillOpen())
        return;
    // Only the name differs from the floor as it was drawn when the form opened. `ask` gives no
    // blank name, so none is tested for here.
    TableFormLook::guardedWrite(this, [&] { _restaurant.saveFloor(floor.copyWith(*name)); });
}

// Refuses the last floor, checks the games on the floor's tables, asks, checks again, then deletes
// and moves the editor to another floor. The question's text uses the floor and table count as
// drawn when the flow began.
void FloorPlanEditorDialog::confirmDeleteFloor()
{
    if (!_drawnFloor)
        return;
    const Floor floor = *_drawnFloor;
    const qsizetype tableCount = _drawnTables.size();
    // Judged on the floors drawn, before any reload or question, since the editor needs one floor
    // to remain.
    if (_drawnFloors.size() <= 1) {
        playError(this);
        OrderPanelStyle::showTintedNotice(this, QStringLiteral("Impossible de supprimer la dernière salle. Au moins une zone doit rester active."),
                                          rgb(OrderPanelStyle::red), kLastFloorNoticeMs);
        return;
    }
    // The floor's tables as stored now: a table another station added to it counts too.
    const auto floorTables = [&] {
        _restaurant.loadRestaurantData(true, true);
        QList<RestaurantTable> tables;
        for (const RestaurantTable& table : _restaurant.allTables())
            if (table.floorId == floor.id)
                tables << table;
        return tables;
    };
    // Each call of `floorTables` reloads, so the check after the question covers tables added and
    // games started while it was open, not only those known now.
    if (!noGameRunsOn(floorTables()))
        return;
    const QString lead = QStringLiteral("Cette action supprimera définitivement la salle \"") + floor.name;
    const QString body = tableCount == 0 ? lead + QStringLiteral("\".")
                                         : lead + QStringLiteral("\" ainsi que ses ") + QString::number(tableCount) + QStringLiteral(" table(s).");
    QPointer<FloorPlanEditorDialog> self(this);
    const bool yes = confirm(formParentOf(this), QStringLiteral("editorDeleteFloorConfirm"),
                             QStringLiteral("Supprimer la salle \"") + floor.name + QStringLiteral("\" ?"), body, QStringLiteral("warning"));
    if (!yes || !self || !stillOpen() || !noGameRunsOn(floorTables()))
        return;
    // A failed deletion leaves the current floor as it was. After a successful one the editor is
    // tested once more, as the write can redraw or close it.
    if (!TableFormLook::guardedWrite(this, [&] { _restaurant.deleteFloor(floor.id); }) || !self || !stillOpen())
        return;
    // The deleted floor can no longer be current, so the first one left takes its place: of A, B
    // and C, deleting B shows A. An empty list leaves no current floor.
    const QList<Floor> remaining = _restaurant.floors();
    _currentFloorId = remaining.isEmpty() ? std::nullopt : std::optional<QString>(remaining.first().id);
    _redraw.schedule();
}

void FloorPlanEditorDialog::showBatchGenerateDialog()
{
    if (!_drawnFloor)
        return;
    // The dialog receives the restaurant state itself and nothing is read back from it here, so no
    // check of the editor follows `exec`.
    TableBatchDialog dialog(_restaurant, *_drawnFloor, _drawnTables, formParentOf(this));
    dialog.exec();
}

void FloorPlanEditorDialog::autoArrangeFloorTables()
{
    if (!_drawnFloor)
        return;
    // Copies, because saving the moved tables can redraw the editor and replace the drawn floor
    // and list while the arranging still goes through them.
    const Floor floor = *_drawnFloor;
    const QList<RestaurantTable> tables = _drawnTables;
    TableFormLook::guardedWrite(this, [&] { TableBatchPlacement::autoArrangeFloorTables(_restaurant, floor, tables); });
}
