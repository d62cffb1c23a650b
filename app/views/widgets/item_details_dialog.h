#pragma once

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;
class QToolButton;

// The after-sales details of one ticket line: its unit price including VAT (when custom prices
// are allowed, behind the changePrice permission), its serial or IMEI number and its note.
// It never changes the cart itself: it hands its results to the opener's two callbacks.
class ItemDetailsDialog : public PosDialogShell {
    Q_OBJECT

public:
    using SaveCallback = std::function<void(const std::optional<QString>& serialNumber, const std::optional<QString>& note)>;
    using PriceCallback = std::function<void(double price)>;
    // The refusal of a typed serial number, or none when it is accepted.
    using SerialCheck = std::function<std::optional<QString>(const QString& serial)>;

    ItemDetailsDialog(const CartItem& item, SaveCallback onSave, PriceCallback onPriceChanged, QWidget* parent = nullptr);
    ~ItemDetailsDialog() override;

    // A phone line's serial must pass the IMEI capture's checks before anything is saved.
    void setSerialCheck(SerialCheck check) { _serialCheck = std::move(check); }

    // Opens the dialog for line `index` of the active ticket, wired to that line: the save
    // calls setItemSerialAndNote, the price setItemPrice, and a phone line's serial is checked
    // like an IMEI scan. Modal; nothing when the index is out of range.
    static void openForLine(QWidget* context, int index);

    // The IMEI checks of a serial typed for line `index`: 15 digits with a valid Luhn key, not
    // already sold, not already on the ticket. None when accepted.
    static std::optional<QString> imeiRefusal(QWidget* context, int index, const QString& serial);

    static QString quickNoteAppended(const QString& note, const QString& quickNote);

    void addQuickNote(const QString& text);
    void save();
    void clearInfos();

    DialogKeyboard* keyboard() const { return _keyboard; }

private:
    void wireKeyboard(const QString& currencySymbol);
    void toggleKeyboard();

    CartItem _item;
    SaveCallback _onSave;
    PriceCallback _onPriceChanged;
    SerialCheck _serialCheck;
    bool _allowCustomPrice = true;
    QLineEdit* _priceField = nullptr;
    QLineEdit* _serialField = nullptr;
    QLineEdit* _noteField = nullptr;
    QLabel* _serialError = nullptr;
    DialogKeyboard* _keyboard = nullptr;
};
