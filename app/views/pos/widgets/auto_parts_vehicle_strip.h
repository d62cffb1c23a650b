#pragma once

#include <QWidget>

class AutoPartsLookupState;

// The active vehicle's summary strip under the header.
class AutoPartsVehicleStrip : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsVehicleStrip(AutoPartsLookupState& state, QWidget* parent = nullptr);

private:
    AutoPartsLookupState& _state;
};
