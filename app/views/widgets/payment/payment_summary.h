#pragma once

#include <QWidget>

class FiscalAlerts;
class PaymentModel;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TipSection;

// The summary column of the wide layouts: the customer, the fiscal alerts, the loyalty tile,
// the lines of the ticket, the totals and the tip.
class PaymentSummary : public QWidget {
    Q_OBJECT

public:
    explicit PaymentSummary(PaymentModel& model, QWidget* parent = nullptr);
    void refresh(double total);

private:
    void addRow(const QString& name, const QString& label, const QString& value, const QColor& colour);

    PaymentModel& _model;
    QLabel* _customer = nullptr;
    QLabel* _pieces = nullptr;
    FiscalAlerts* _alerts = nullptr;
    QPushButton* _loyalty = nullptr;
    QFrame* _items = nullptr;
    QPushButton* _itemsHeader = nullptr;
    QLabel* _itemsBody = nullptr;
    QPushButton* _itemsMore = nullptr;
    QFrame* _totals = nullptr;
    QGridLayout* _totalsGrid = nullptr;
    TipSection* _tip = nullptr;
};
