#pragma once

#include <optional>

#include <QDialog>

#include "models/vehicle_info.h"

class AutoPartsLookupState;
struct AutoPartsLookupServices;

// The till's vehicle and parts lookup: identify the customer's vehicle (VIN, make and model)
// or look a reference up, then sell, order or book the fitting parts. The vehicle made active
// is attached to the ticket and stays there when the dialog closes.
class AutoPartsLookupDialog : public QDialog {
    Q_OBJECT

public:
    AutoPartsLookupDialog(const AutoPartsLookupServices& services, std::optional<VehicleInfo> initialVehicle, QWidget* parent);
    ~AutoPartsLookupDialog() override;

    // Shows the lookup modally over `context`'s window, with the services of the root's holders;
    // returns when it closes.
    static void show(QWidget* context, const std::optional<VehicleInfo>& initialVehicle = std::nullopt);

    AutoPartsLookupState& state() const { return *_state; }

private:
    AutoPartsLookupState* _state = nullptr;
};
