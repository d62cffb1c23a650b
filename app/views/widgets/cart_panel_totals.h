#pragma once

#include <QFrame>

class CartProvider;
class QLabel;
class QPushButton;
class SettingsProvider;

// The totals box of the ticket column: amount without tax and VAT (when the breakdown is shown
// for this customer), the discount strip, and the total with its article count.
class CartPanelTotals : public QFrame {
    Q_OBJECT

public:
    explicit CartPanelTotals(QWidget* parent = nullptr);

    void refresh(const CartProvider& cart, const SettingsProvider& settings, bool compact);

signals:
    void discountCaptionClicked();
    void clearDiscountsClicked();

private:
    QWidget* _taxRows = nullptr;
    QLabel* _htValue = nullptr;
    QLabel* _vatLabel = nullptr;
    QLabel* _vatValue = nullptr;
    QFrame* _discountStrip = nullptr;
    QPushButton* _discountCaption = nullptr;
    QLabel* _discountValue = nullptr;
    QPushButton* _discountClear = nullptr;
    QFrame* _divider = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _totalValue = nullptr;
};
