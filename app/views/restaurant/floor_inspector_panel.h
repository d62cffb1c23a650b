#pragma once

#include <QWidget>

#include "models/restaurant_table.h"

class FloorEditInspector;
class FloorInspectorSheetHandle;
class FloorPlanWorkspace;
class FloorServiceChecksModel;
class FloorTableInspectorCard;
class QFrame;
class QLabel;
class QListView;
class QScrollArea;
class QStackedWidget;
class QToolButton;
struct FloorServiceCheck;

// The panel the floor plan lays over the plan while its inspector is open: a column at the
// right on wide layouts, a bottom sheet on narrow ones. In edit mode it holds the edit
// inspector; otherwise the open checks of the service (tables in service and counter tickets)
// under the selected table's card. Redrawn from the workspace's frame by `refresh`. UI thread only.
class FloorInspectorPanel : public QWidget {
    Q_OBJECT

public:
    explicit FloorInspectorPanel(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void setBottomSheet(bool bottomSheet);
    bool isBottomSheet() const { return _bottomSheet; }
    void refresh();

    QLabel* title() const { return _title; }
    QLabel* countBadge() const { return _badge; }
    QListView* checksList() const { return _list; }
    FloorServiceChecksModel* checksModel() const { return _model; }
    QFrame* emptyBox() const { return _empty; }
    FloorInspectorSheetHandle* sheetHandle() const { return _handle; }
    FloorTableInspectorCard* tableCard() const { return _card; }

    // What a tap on the row does: opens the table or the counter ticket.
    void openCheck(int row);
    // "Actions & aperçu de la table": the table's card above the list.
    void previewTable(int row);
    // "Libérer la table".
    void clearTable(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildService();
    void applyLook();
    void closePanel();
    // Shows the table's floor first when the plan is on another one; false when the panel went
    // away meanwhile.
    bool reachFloorOf(const RestaurantTable& table);
    void openCounterTicket(const FloorServiceCheck& check);
    void keepCurrentVisible();

    FloorPlanWorkspace& _workspace;
    bool _bottomSheet = false;
    bool _lookDark = false;
    bool _applyingLook = false;
    // The check under the press: a release over another row (a drag, a scroll) opens nothing.
    QString _pressedKey;
    FloorInspectorSheetHandle* _handle = nullptr;
    QStackedWidget* _pages = nullptr;
    QWidget* _service = nullptr;
    FloorEditInspector* _edit = nullptr;
    QLabel* _headerIcon = nullptr;
    QLabel* _title = nullptr;
    QToolButton* _close = nullptr;
    QScrollArea* _scroll = nullptr;
    FloorTableInspectorCard* _card = nullptr;
    QFrame* _cardDivider = nullptr;
    QLabel* _section = nullptr;
    QLabel* _badge = nullptr;
    QListView* _list = nullptr;
    FloorServiceChecksModel* _model = nullptr;
    QFrame* _empty = nullptr;
    QLabel* _emptyTitle = nullptr;
    QLabel* _emptyHint = nullptr;
};
