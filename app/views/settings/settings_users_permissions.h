#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "app/models/pos_permissions.h"

// The permission switches of the operator editor, by section, and the three role templates.
namespace SettingsUsersPermissions {

struct Flag {
    QString name;
    QString label;
};
struct Section {
    QString title;
    QList<Flag> flags;
};
const QList<Section>& sections();

// The five rules of the store security sub-tab that the cashier template follows.
struct CashierRules {
    bool voidOrder = true;
    bool voidItem = true;
    bool priceChange = true;
    bool refund = true;
    bool openDrawer = true;
};
PosPermissions storeCashierTemplate(const CashierRules& rules);
// All on for "admin", all but manageUsers and changeSettings for "manager", the store's
// cashier preset for anything else.
QVariantMap roleTemplate(const QString& role, const CashierRules& rules);

} // namespace SettingsUsersPermissions
