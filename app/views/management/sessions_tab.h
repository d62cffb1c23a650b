#pragma once

#include <QWidget>

#include "app/models/shift.h"

class ManagementContext;
class QLabel;
class QListView;
class QStackedWidget;
class SessionsTabDelegate;
class SessionsTabModel;

// The cash sessions of this station in the management window: the latest shifts with their
// float, times and takings, and the forced close of one left open, behind the supervisor gate
// of the Z close. It reads the window's loaded list and asks the window for a reload after a
// close; it holds no data of its own.
class SessionsTab : public QWidget {
    Q_OBJECT

public:
    explicit SessionsTab(ManagementContext& context, QWidget* parent = nullptr);
    ~SessionsTab() override;

    // Asks the permission, then the confirmation, then ends the shift pending its blind count.
    void confirmForceCloseShift(const Shift& shift);

    // Reading, for tests.
    SessionsTabModel* model() const { return _model; }
    QListView* list() const { return _list; }
    QString countText() const;
    bool isEmptyShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    QWidget* dialogParent();

    ManagementContext& _context;
    QLabel* _count = nullptr;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
    SessionsTabModel* _model = nullptr;
    SessionsTabDelegate* _delegate = nullptr;
    int _laidOutWidth = -1;
};
