#pragma once

#include <QString>
#include <QWidget>

#include "models/vehicle_info.h"
#include "views/widgets/deferred_redraw.h"

class AutoPartsLookupState;
class QVBoxLayout;

// The active vehicle's summary strip under the header.
class AutoPartsVehicleStrip : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsVehicleStrip(AutoPartsLookupState& state, QWidget* parent = nullptr);

    bool isCompact() const { return _compact; }
    void setCompact(bool compact);

    // The vehicle a tap on `variant`'s chip makes active.
    static VehicleInfo chosenVariant(const VehicleInfo& active, const VehicleInfo& variant);
    // Whether "Confirmer & Mémoriser VIN" is offered for `vehicle`.
    static bool canConfirm(const VehicleInfo& vehicle);

private:
    void redraw();
    QWidget* build(const VehicleInfo& vehicle);
    QWidget* mainRow(const VehicleInfo& vehicle, const QColor& tone);
    QWidget* chipsRow(const VehicleInfo& vehicle);
    void chooseVariant(const VehicleInfo& variant);
    QString signature() const;

    AutoPartsLookupState& _state;
    DeferredRedraw _redraw;
    bool _compact = false;
    QString _shown;
    QVBoxLayout* _column = nullptr;
    QWidget* _content = nullptr;
};
