#pragma once

#include "views/shifts/shift_tab_body.h"

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class ShiftNumpad;

// The view of a till with no open shift: the operator, the opening float typed on the numpad or
// picked from the quick amounts, and "OUVRIR LA CAISSE".
class ShiftOpenView : public ShiftTabBody {
    Q_OBJECT

public:
    explicit ShiftOpenView(ShiftDialog& dialog, QWidget* parent = nullptr);

    void refresh() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* _main = nullptr;
    QLabel* _operator = nullptr;
    QLabel* _fieldLabel = nullptr;
    QLineEdit* _field = nullptr;
    QLabel* _suffix = nullptr;
    QList<QPushButton*> _quick;
    QPushButton* _open = nullptr;
};
