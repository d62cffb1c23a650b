#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "models/cart_item.h"

class CartProvider;
class QGridLayout;
class QLabel;
class QPushButton;
class SettingsProvider;

enum class NumpadTargetMode { quantity, price, discount };

// The touch pad with which the cashier changes the selected line of the active ticket: its
// quantity, its unit price including VAT or its line discount. It owns nothing but what is
// being typed; every change goes to the cart after the settings and the permission gate.
class Numpad : public QWidget {
    Q_OBJECT
    // The entry as the scanner service saves and puts it back around a burst (see
    // BarcodeScannerService): a scanned code never lands in a quantity or a price.
    Q_PROPERTY(QVariant typedEntry READ typedEntry WRITE setTypedEntry)

public:
    explicit Numpad(std::function<void()> onClose, QWidget* parent = nullptr);

    QString entry() const { return _entry; }
    QVariant typedEntry() const { return _entry; }
    void setTypedEntry(const QVariant& entry);
    NumpadTargetMode targetMode() const { return _targetMode; }
    DiscountType discountType() const { return _discountType; }

    // The keys and actions, for the buttons, the keyboard and the tests.
    void onDigit(const QString& text);
    void onBackspace();
    void onClear();
    void selectMode(NumpadTargetMode mode);
    void toggleDiscountType();
    void applyToCart(const std::optional<QString>& explicitValue = std::nullopt);
    void applyPresetImmediately(const QString& text);
    void handleIncrementSelected();
    void handleDecrementSelected();
    void handleResetItemDiscount();
    void handleDeleteSelected();
    void openLineDetails();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind();
    void refresh();
    bool stillShown() const;
    bool lineInRange(int index) const;
    void applyDiscount(int index, double value);
    void applyPrice(int index, double value);
    bool refusedFigure(const std::optional<QString>& refusal);
    void applyQuantity(int index, double value);
    void buildPresets();
    void elideLineLabel();

    std::function<void()> _onClose;
    QString _entry;
    NumpadTargetMode _targetMode = NumpadTargetMode::quantity;
    DiscountType _discountType = DiscountType::percentage;
    bool _discountTypeSet = false;

    CartProvider* _cart = nullptr;
    SettingsProvider* _settings = nullptr;

    QPushButton* _modeChip = nullptr;
    QLabel* _lineLabel = nullptr;
    QLabel* _display = nullptr;
    QPushButton* _modeQuantity = nullptr;
    QPushButton* _modePrice = nullptr;
    QPushButton* _modeDiscount = nullptr;
    QGridLayout* _presetRow = nullptr;
    QList<QPushButton*> _presets;
    QWidget* _lineActions = nullptr;
    QPushButton* _resetDiscount = nullptr;
    QPushButton* _details = nullptr;
};
