#pragma once

#include <QWidget>

class AutoPartsLookupState;

// The second tab: make, model and engine picked from the vehicle tree, beside the parts panel.
class AutoPartsMakeModelTab : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsMakeModelTab(AutoPartsLookupState& state, QWidget* parent = nullptr);

private:
    AutoPartsLookupState& _state;
};
