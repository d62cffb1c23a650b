#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include "app/models/pos_user.h"
#include "models/restaurant_table.h"
#include "views/widgets/deferred_redraw.h"
#include "views/widgets/pos_dialog_shell.h"

class AuthProvider;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class RestaurantProvider;
class WaiterSectionBrushChip;
class WaiterSectionTableModel;

// Divides the dining room into waiter sections, like painting with a brush: the manager picks
// a waiter (or the unassigned brush "Non assigné / Partagé") and taps tables, or paints a
// whole floor at once. Each paint is written at once through the restaurant state, which
// stores the tables' assigned waiter and tells the store network, so the tablets follow live;
// the table-access rule then locks or hides the tables of other waiters' sections. The
// assignment stays on a table through payment and freeing.
//
// The dialog keeps only the floor shown, the brush and whether a write runs; the tables and
// the operators are read again from the holders on each of their changes. UI thread only.
class WaiterSectionAssignmentDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Opens the dialog over `parent` and returns once it is closed. Only an administrator with
    // the admin tools or a manager opens it at once; anyone else needs a supervisor's PIN.
    // `initialFloorId` is the floor shown first (none: the selected floor, else the first).
    static void openFor(QWidget* parent, RestaurantProvider& restaurant, const std::optional<QString>& initialFloorId);

    // The one colour of a waiter on every screen (palette of eight; by id, else by name).
    static QColor colorForWaiter(std::optional<qint64> waiterId, const std::optional<QString>& waiterName);

    WaiterSectionAssignmentDialog(RestaurantProvider& restaurant, const std::optional<QString>& initialFloorId, QWidget* parent = nullptr);
    ~WaiterSectionAssignmentDialog() override;

    std::optional<QString> selectedFloorId() const { return _selectedFloorId; }
    // The selected floor, or the first floor when none is selected; none without floors.
    std::optional<QString> effectiveFloorId() const;
    // The operator being painted; none for the unassigned brush.
    std::optional<PosUser> brush() const { return _brush; }
    bool isBusy() const { return _isBusy; }
    // The operators offered as brushes, in the order of their chips.
    QList<PosUser> operators() const { return _operators; }

    void setBrush(const std::optional<PosUser>& brush);
    void selectFloor(const QString& floorId);
    // A tap on a table's tile: into the brush's section, or out of it when it already is.
    void _assignSingleTable(const RestaurantTable& table);
    // Every table of the floor into the brush's section; `clear`, or the unassigned brush,
    // takes them all out of any section.
    void _assignWholeFloor(const QString& floorId, bool clear = false);

    QListView* grid() const { return _grid; }
    WaiterSectionTableModel* model() const { return _model; }
    void tapTile(int row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBody();
    void buildFooter();
    void refresh();
    void refreshBrushes(const QList<RestaurantTable>& allTables);
    void refreshFloors();
    // Scrolls the brush row to the chosen brush.
    void revealChosenBrush();
    void refreshActions();
    void refreshTiles();
    void relayoutGrid();
    // The whole-floor buttons side by side when they fit, else one under the other; the
    // whole-floor text is cut to its room (its full text stays its tooltip).
    void relayoutActions();
    void pickInitialFloor(const std::optional<QString>& initialFloorId);
    QPushButton* buildFloorChip(const QString& floorId, const QString& label);

    RestaurantProvider& _restaurant;
    QPointer<AuthProvider> _auth;
    std::optional<QString> _selectedFloorId;
    std::optional<PosUser> _brush;
    bool _isBusy = false;
    bool _started = false;
    QList<PosUser> _operators;
    QString _brushesKey;
    qint64 _shownBrushId = -1;
    QString _floorsKey;
    DeferredRedraw _redraw{this, [this] { refresh(); }};

    QScrollArea* _brushScroll = nullptr;
    QWidget* _brushHost = nullptr;
    QHBoxLayout* _brushRow = nullptr;
    WaiterSectionBrushChip* _unassignedChip = nullptr;
    QList<WaiterSectionBrushChip*> _operatorChips;
    QWidget* _floorBar = nullptr;
    QScrollArea* _floorScroll = nullptr;
    QWidget* _floorHost = nullptr;
    QHBoxLayout* _floorRow = nullptr;
    QList<QPushButton*> _floorChips;
    QBoxLayout* _actionsRow = nullptr;
    QPushButton* _wholeFloor = nullptr;
    QString _wholeFloorText;
    QPushButton* _resetFloor = nullptr;
    QStackedWidget* _pages = nullptr;
    QListView* _grid = nullptr;
    WaiterSectionTableModel* _model = nullptr;
    QPushButton* _done = nullptr;
};
