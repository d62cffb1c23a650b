#pragma once

#include <optional>

#include <QStringList>

#include "views/management/stock_dialog_base.h"

// Stock that leaves without a sale (breakage, loss, expiry, internal use, a gift): one product,
// a quantity, one of six reasons with an optional comment, and the warehouse. Every exit is
// recorded as "sortie_casse" with the reason as its text, and may take the stock below zero.
// Closes accepted once recorded; the opener checks the stock permission first.
class StockExitDialog : public StockDialogBase {
    Q_OBJECT

public:
    explicit StockExitDialog(const std::optional<Product>& product, QWidget* parent);
    ~StockExitDialog() override;

    // Opens the dialog over `parent`'s window, for `product` or none; modal. True when the exit
    // was recorded.
    static bool ask(QWidget* parent, const std::optional<Product>& product = std::nullopt);

    static QStringList exitReasons();
    // The reason, then " : " and the trimmed comment when there is one.
    static QString reasonText(const QString& reason, const QString& comment);

    void submit() override;

    QString selectedReason() const { return _reason; }
    QComboBox* reasonList() const { return _reasonList; }
    QLineEdit* commentField() const { return _comment; }
    // Whether the warehouse list is shown (only once warehouses are known).
    bool isWarehouseListShown() const;

protected:
    QList<Product> offeredProducts() const override;
    QString cardDetails(const Product& product) const override;
    QColor cardDetailsColour() const override;
    void refreshPreview() override;
    void applyLists(const Lists& lists) override;
    QList<QLineEdit*> keyboardFields() const override;

private:
    QString _reason;
    QComboBox* _reasonList = nullptr;
    QWidget* _warehouseBox = nullptr;
    QLineEdit* _comment = nullptr;
};
