#pragma once

#include <QWidget>

class FloorPlanWorkspace;
class QPushButton;
class QScrollArea;

// The bar of edit mode across the top of the work area: quick creation of tables and floors,
// automatic arrangement, the grid switch, the full editor and the way out. UI thread only.
class FloorArchitectToolbar : public QWidget {
    Q_OBJECT

public:
    explicit FloorArchitectToolbar(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const QString& name, const QString& text, void (FloorArchitectToolbar::*action)());
    void addTable();
    void addBilliard();
    void addConsole();
    void addFloor();
    void arrange();
    void toggleSnap();
    void openFullEditor();
    void finish();

    FloorPlanWorkspace& _workspace;
    QScrollArea* _scroll = nullptr;
    QWidget* _row = nullptr;
    QPushButton* _addTable = nullptr;
    QPushButton* _addBilliard = nullptr;
    QPushButton* _addConsole = nullptr;
    QPushButton* _addFloor = nullptr;
    QPushButton* _arrange = nullptr;
    QPushButton* _snap = nullptr;
    QPushButton* _fullEditor = nullptr;
    QPushButton* _done = nullptr;
};
