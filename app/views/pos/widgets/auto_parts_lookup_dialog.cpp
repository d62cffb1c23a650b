#include "views/pos/widgets/auto_parts_lookup_dialog.h"

#include <QPointer>
#include <QVBoxLayout>

#include "config/root_holders.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_make_model_tab.h"
#include "views/pos/widgets/auto_parts_reference_tab.h"
#include "views/pos/widgets/auto_parts_vehicle_strip.h"
#include "views/pos/widgets/auto_parts_vin_tab.h"

AutoPartsLookupDialog::AutoPartsLookupDialog(const AutoPartsLookupServices& services, std::optional<VehicleInfo> initialVehicle, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AutoPartsLookupDialog"));
    _state = new AutoPartsLookupState(services, std::move(initialVehicle), this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new AutoPartsVehicleStrip(*_state, this));
    column->addWidget(new AutoPartsVinTab(*_state, this));
    column->addWidget(new AutoPartsMakeModelTab(*_state, this));
    column->addWidget(new AutoPartsReferenceTab(*_state, this));
    _state->bootstrap();
}

AutoPartsLookupDialog::~AutoPartsLookupDialog()
{
    _state->close();
}

void AutoPartsLookupDialog::show(QWidget* context, const std::optional<VehicleInfo>& initialVehicle)
{
    RootHolders& holders = RootHolders::require(context);
    AutoPartsLookupServices services;
    services.cart = &holders.cart();
    services.catalog = &holders.catalog();
    services.database = &holders.database();
    services.settings = &holders.settings();
    services.sounds = &holders.sounds();
    services.parts = &AutoPartsService::instance();
    QPointer<AutoPartsLookupDialog> dialog = new AutoPartsLookupDialog(services, initialVehicle, context ? context->window() : nullptr);
    dialog->exec();
    delete dialog.data();
}
