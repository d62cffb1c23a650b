#pragma once

#include <QWidget>

class AutoPartsLookupState;

// What the parts panel shows while no vehicle is active: how to identify one, with shortcuts to
// the two other tabs.
class AutoPartsEmptyVehiclePrompt : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsEmptyVehiclePrompt(AutoPartsLookupState& state, QWidget* parent = nullptr);

private:
    AutoPartsLookupState& _state;
};
