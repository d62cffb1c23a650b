#pragma once

#include <QList>

#include "app/models/shift.h"
#include "views/shifts/shift_tab_body.h"

class QLabel;
class QListView;
class QStackedLayout;
class ShiftRowsModel;

// The past shifts of this station: those waiting for a count first, then the closed ones,
// newest first. A tap on a waiting shift starts its count, on a closed one shows its Z report.
// In the history tab nothing is read until the tab has been shown once; in the modal at once.
class ShiftHistoryView : public ShiftTabBody {
    Q_OBJECT

public:
    ShiftHistoryView(ShiftDialog& dialog, bool inModal, QWidget* parent = nullptr);

    void refresh() override;
    // The shifts listed, in their order.
    QList<Shift> listedShifts() const { return _listed; }
    QListView* listView() const { return _list; }

private:
    void _open(int row);

    bool _inModal = false;
    QStackedLayout* _pages = nullptr;
    QLabel* _message = nullptr;
    QListView* _list = nullptr;
    QWidget* _progress = nullptr;
    bool _openingReport = false;
    ShiftRowsModel* _model = nullptr;
    QList<Shift> _listed;
    QString _signature;
};
