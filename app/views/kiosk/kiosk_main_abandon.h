#pragma once

#include <QDialog>

// "Votre panier contient N article(s). ..." for a cart of `itemCount` units.
QString kioskAbandonMessage(qint64 itemCount);

// Asks whether the customer's order is to be dropped; accepted on "Oui, abandonner".
class KioskAbandonDialog : public QDialog {
    Q_OBJECT

public:
    KioskAbandonDialog(qint64 itemCount, QWidget* parent = nullptr);
};
