#pragma once

#include <QString>

#include <optional>

class SettingsProvider;

// The station settings that the ticket arithmetic and the cart's tab rules read, taken as one
// value so that a tab's totals are a pure function of the tab and this snapshot.
struct CartSettings {
    bool isHospitalityMode = false;
    bool isFastFoodMode = false;
    double serviceChargePercent = 0;
    bool isVatDisabled = false;
    bool useServiceChannelVat = false;
    double defaultVatRate = 20;
    double dineInVatRate = 10;
    double takeawayVatRate = 10;
    double deliveryVatRate = 10;
    bool separateRowForEachItem = false;
    bool preventNegativeInventory = false;
    bool removeVatForPassager = false;
    // Written after amounts in the ticket texts the cart composes.
    QString currencySymbol = QStringLiteral("DH");
    qint64 dolibarrDefaultClientId = 0;
    // The scan beep when an article goes on the ticket.
    bool soundItemAdded = true;

    // VAT switched off altogether, or removed for a walk-in customer.
    bool isVatDisabledForCustomer(qint64 customerId, const QString& customerName) const;

    static CartSettings from(const SettingsProvider& settings);
};
