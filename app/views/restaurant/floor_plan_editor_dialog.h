#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include "models/floor.h"
#include "models/restaurant_table.h"
#include "views/widgets/deferred_redraw.h"
#include "views/widgets/pos_dialog_shell.h"

class CartProvider;
class DialogKeyboard;
class FloorPlanEditorTableList;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class RestaurantProvider;

// The manager's floor and table editor: floors are created, renamed and deleted, and the tables
// of one floor at a time are created, edited, duplicated, deleted, given seats in place,
// generated in batches and lined up on the floor's grid. It owns no data: every change goes
// through the restaurant state, and the dialog is drawn again from it on each of its
// notifications (the floor plan behind it follows the same notifications).
//
// It keeps only the current floor, the filter text and whether a duplication runs. UI thread
// only; every flow checks after each question that the dialog is still open before touching it.
class FloorPlanEditorDialog : public PosDialogShell {
    Q_OBJECT

public:
    FloorPlanEditorDialog(RestaurantProvider& restaurant, QWidget* parent = nullptr);
    ~FloorPlanEditorDialog() override;

    // Opens the editor over `parent` and returns once it is closed. An operator who may not
    // change the settings needs a supervisor's PIN first; refused, nothing opens.
    static void openFor(QWidget* parent, RestaurantProvider& restaurant);

    // Width 320..1040 and height 400..760, from the window less 32 on each axis.
    static QSize contentSizeFor(QSize window);
    // The tables whose name holds the trimmed filter, in any letter case; all of them for a
    // blank filter.
    static QList<RestaurantTable> filterTables(const QList<RestaurantTable>& tables, const QString& filter);

    // The floor drawn as current; none while there is no floor.
    std::optional<QString> currentFloorId() const { return _drawnFloor ? std::optional<QString>(_drawnFloor->id) : std::nullopt; }
    QString filterText() const { return _filterText; }
    bool isDuplicating() const { return _isDuplicating; }
    QLineEdit* filterField() const { return _searchCtrl; }
    // The cards of the tables that pass the filter.
    FloorPlanEditorTableList* tableList() const { return _tableList; }
    // A redraw asked by a change of the restaurant or the cart that has not run yet.
    bool isRedrawPending() const { return _redraw.isPending(); }
    // The status a table is drawn in: a free table whose check in the cart holds lines is
    // occupied, as everywhere on the floor plan.
    TableStatus shownStatus(const RestaurantTable& table) const;

    // The flows of the controls, as the taps run them.
    void selectFloorChip(const QString& floorId);
    void handleDuplicateTable(const RestaurantTable& table);
    void handleDeleteTable(const RestaurantTable& table);
    // The card's stepper: `seats` laid on the table as stored now.
    void changeSeats(const RestaurantTable& table, qint64 seats);
    void showTableEditDialog(const std::optional<RestaurantTable>& table);
    void showAddFloorDialog();
    void showRenameFloorDialog();
    void confirmDeleteFloor();
    void showBatchGenerateDialog();
    void autoArrangeFloorTables();

    // The yes/no question of the editor: "Annuler" (also Escape and closing) answers no.
    static bool confirm(QWidget* parent, const QString& objectName, const QString& title, const QString& body, const QString& icon);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBody();
    void buildFooter();
    QWidget* buildFloorsBar(QWidget* parent);
    QWidget* buildToolbar(QWidget* parent);
    std::optional<Floor> resolveCurrentFloor(const QList<Floor>& floors);
    void refresh();
    void refreshFloorChips(const QList<Floor>& floors);
    void refreshToolbar(const QList<RestaurantTable>& tables);
    void refreshBody(const QList<RestaurantTable>& shown);
    void placeToolbar();
    // Under 600 wide the bars' buttons keep only their icons, so that none is cut.
    void applyNarrowBars();
    bool stillOpen() const;
    // The table as stored now (the restaurant state read again), or none, said in a notice,
    // when it was deleted meanwhile: a card or a form holds a copy that a tablet may have
    // seated since.
    std::optional<RestaurantTable> storedTable(const QString& tableId);
    // False, with a red notice naming the table, while a leisure game runs on one of `tables`:
    // deleted under it, the game would stay open and unbilled on a table that is gone.
    bool noGameRunsOn(const QList<RestaurantTable>& tables);

    RestaurantProvider& _restaurant;
    QPointer<CartProvider> _cart;
    std::optional<QString> _currentFloorId;
    QString _filterText;
    bool _isDuplicating = false;
    // What the last drawing showed: the flows act on it.
    std::optional<Floor> _drawnFloor;
    QList<RestaurantTable> _drawnTables;
    QList<Floor> _drawnFloors;
    bool _wideToolbar = true;
    bool _narrowBars = false;
    DeferredRedraw _redraw{this, [this] { refresh(); }};

    QPushButton* _renameFloor = nullptr;
    QPushButton* _deleteFloor = nullptr;
    QPushButton* _newFloor = nullptr;
    QScrollArea* _chipsScroll = nullptr;
    QWidget* _chipsHost = nullptr;
    QGridLayout* _toolbarGrid = nullptr;
    QLabel* _summary = nullptr;
    QLineEdit* _searchCtrl = nullptr;
    class QAction* _clearFilter = nullptr;
    QPushButton* _arrange = nullptr;
    QPushButton* _batch = nullptr;
    QPushButton* _addTable = nullptr;
    QWidget* _toolbarButtons = nullptr;
    QStackedWidget* _pages = nullptr;
    FloorPlanEditorTableList* _tableList = nullptr;
    QLabel* _emptyTitle = nullptr;
    QLabel* _emptyHint = nullptr;
    DialogKeyboard* _keyboard = nullptr;
};
