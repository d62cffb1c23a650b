#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QStringList>

#include "models/cart_item.h"
#include "models/product.h"
#include "views/widgets/pos_dialog_shell.h"

class CartProvider;
class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The IMEI capture of phone lines: one slot per unit, each checked (present, 15 digits with a
// valid Luhn key, not twice in the ticket, not already sold). List mode walks through lines
// and writes each step onto its line, answering true, or false on "Annuler". Multi mode
// captures one line and hands the list back (empty after an authorised skip), none on
// "Annuler". A skip needs a reason and a supervisor PIN, and is journaled under the
// supervisor who typed it.
class ScanPhoneImeiDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Params {
        CartProvider* cart = nullptr;
        QList<CartItem> pendingItems;
        std::optional<Product> lineProduct;
        int minSlots = 1;
        QSet<QString> reservedSerials;
        QStringList initialSerials;
        bool multiMode = false;
    };

    ScanPhoneImeiDialog(Params params, QWidget* parent = nullptr);
    ~ScanPhoneImeiDialog() override;

    static std::optional<QStringList> showMulti(QWidget* context, CartProvider& cart, const Product& product, int units,
                                                const QSet<QString>& reservedSerials, const QStringList& initialSerials);
    static bool showList(QWidget* context, CartProvider& cart, const QList<CartItem>& items);

    std::optional<QStringList> multiResult() const { return _multiResult; }
    int slotCount() const { return int(_slots.size()); }
    QLineEdit* slotField(int index) const;
    QString slotError(int index) const;
    QString errorMessage() const { return _error; }
    int currentStep() const { return _step; }
    int activeSlot() const { return _activeSlot; }

    void _submitImei();
    void _handleAuthorizedSkip();

    // Trimmed, without whitespace and dashes (the stored form); normalised also lower-cased.
    static QString storedForm(const QString& text);
    static QString normalised(const QString& text) { return storedForm(text).toLower(); }

    void reject() override;

private:
    struct Slot {
        QLineEdit* field = nullptr;
        QLabel* caption = nullptr;
        QString error;
    };

    std::optional<CartItem> _currentCartItem() const;
    std::optional<Product> _currentProduct() const;
    int _slotCountFor() const;
    int _totalSteps() const { return _params.pendingItems.isEmpty() ? 1 : int(_params.pendingItems.size()); }
    int _indexInCart(const CartItem& line) const;
    QSet<QString> _resolveExistingSerialsLower() const;
    void _loadCurrentItem();
    void _handleSlotSubmitted(int index);
    void _attachKeyboardToSlot(int index, bool show);
    void _showErrors();
    void _advanceOrClose();
    std::optional<QString> _promptSkipReason(const QString& label);

    Params _params;
    int _step = 0;
    int _activeSlot = 0;
    bool _submitting = false;
    QString _error;
    QList<Slot> _slots;
    std::optional<QStringList> _multiResult;
    bool _listResult = false;

    QLabel* _subtitle = nullptr;
    QLabel* _productCard = nullptr;
    QLabel* _instruction = nullptr;
    QVBoxLayout* _slotColumn = nullptr;
    QLabel* _errorBox = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _skip = nullptr;
    QPushButton* _validate = nullptr;
    QLabel* _stepBadge = nullptr;
    DialogKeyboard* _keyboard = nullptr;
};
