#pragma once

#include <optional>

#include <QWidget>

#include "models/customer.h"
#include "models/vehicle_info.h"

class QLabel;
class QPushButton;
class QFrame;
class SettingsProvider;

// The top block of the ticket column: who the ticket is for (opens the customer picker), the
// vehicle strip in auto-parts mode or when the ticket carries a vehicle, and two quick buttons.
class CartPanelCustomerBar : public QWidget {
    Q_OBJECT

public:
    explicit CartPanelCustomerBar(QWidget* parent = nullptr);

    void refresh(const Customer& customer, const std::optional<VehicleInfo>& vehicle, const SettingsProvider& settings);
    void setQuickButtonsEnabled(bool divers, bool priceCheck);

    // The subtitle line of a customer: ICE or phone and town, else the kind's fallback.
    static QString subtitleFor(const Customer& customer);

signals:
    void customerClicked();
    void vehicleClicked();
    void vehicleDetachClicked();
    void diversClicked();
    void priceCheckClicked();

private:
    QPushButton* _customerRow = nullptr;
    QLabel* _badge = nullptr;
    QLabel* _name = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _points = nullptr;
    QLabel* _wholesale = nullptr;
    QPushButton* _vehicleStrip = nullptr;
    QLabel* _vehicleIcon = nullptr;
    QLabel* _vehicleText = nullptr;
    QPushButton* _vehicleDetach = nullptr;
    QPushButton* _divers = nullptr;
    QPushButton* _priceCheck = nullptr;
};
