#pragma once

#include <QList>
#include <QVariantMap>

#include "views/shifts/shift_tab_body.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedLayout;
class ShiftRowsModel;

// The cash movements tab: the form of a cash in or out (direction, amount on the numpad or a
// quick amount, reason), its recording, and the movements of the open shift. The movements are
// read once for each change of the shift (a new shift, or its cash in or out moved), never
// while the operator types.
class ShiftMovementsTab : public ShiftTabBody {
    Q_OBJECT

public:
    explicit ShiftMovementsTab(ShiftDialog& dialog, QWidget* parent = nullptr);

    void refresh() override;
    void recordMovement();
    int movementLoads() const { return _loads; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadMovementsIfChanged();

    QBoxLayout* _main = nullptr;
    QBoxLayout* _toggle = nullptr;
    QPushButton* _in = nullptr;
    QPushButton* _out = nullptr;
    QLabel* _amountLabel = nullptr;
    QLineEdit* _amount = nullptr;
    QLabel* _suffix = nullptr;
    QList<QPushButton*> _quickAmounts;
    QList<QPushButton*> _quickReasons;
    QLineEdit* _reason = nullptr;
    QPushButton* _record = nullptr;
    QStackedLayout* _historyPages = nullptr;
    QLabel* _empty = nullptr;
    QListView* _list = nullptr;
    ShiftRowsModel* _model = nullptr;
    QString _movementsOf;
    int _loads = 0;
    bool _asking = false;
};
