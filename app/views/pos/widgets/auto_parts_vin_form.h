#pragma once

#include <QFrame>

#include "views/widgets/deferred_redraw.h"

class AutoPartsLookupState;
class QLabel;
class QLineEdit;
class QPushButton;

// The VIN tab's identification form: the chassis number with its letter counter, the paste
// button, the licence plate, the identify button and the error box.
class AutoPartsVinForm : public QFrame {
    Q_OBJECT

public:
    explicit AutoPartsVinForm(AutoPartsLookupState& state, QWidget* parent = nullptr);

    QLineEdit* vinField() const { return _vin; }
    void pasteVin();

private:
    void redraw();

    AutoPartsLookupState& _state;
    DeferredRedraw _redraw;
    QLineEdit* _vin = nullptr;
    QLineEdit* _plate = nullptr;
    QLabel* _counter = nullptr;
    QPushButton* _identify = nullptr;
    QFrame* _errorBox = nullptr;
    QLabel* _errorText = nullptr;
};
