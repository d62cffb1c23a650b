#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;

// What the cashier confirmed for a delivery order. The texts are trimmed; the fee is within
// 0..9999 and the source is one of the dialog's five channels.
struct DeliveryOrderDetails {
    QString phone;
    QString address;
    double fee = 0;
    QString driver;
    QString source;
};

// The delivery details of a counter order: where it came from, the customer's phone and
// address, the driver and the fee. It writes nothing: the caller stores what comes back.
// "Annuler", the close button and Escape give no result.
class DeliveryOrderDialog : public PosDialogShell {
    Q_OBJECT

public:
    DeliveryOrderDialog(const std::optional<QString>& address, const std::optional<QString>& driver, const std::optional<QString>& phone,
                        const std::optional<QString>& source, double fee, QWidget* parent = nullptr);

    // Modal over `context`'s window; the details when the cashier confirms, else none.
    static std::optional<DeliveryOrderDetails> show(QWidget* context, const std::optional<QString>& address,
                                                    const std::optional<QString>& driver, const std::optional<QString>& phone,
                                                    const std::optional<QString>& source, double fee);
    using QDialog::show;

    std::optional<DeliveryOrderDetails> result() const { return _result; }
    QString selectedSource() const { return _selectedSource; }
    QString selectedDriver() const { return _selectedDriver; }
    double selectedFee() const { return _selectedFee; }
    // Below 520 wide the margins, the header and the spacing shrink.
    bool isCompact() const { return _compact; }

    // The five channels, in the order they are shown.
    static QStringList sourceLabels();
    // A fee as its field shows it: 15 as "15", 12.5 as "12.50".
    static QString feeText(double fee);
    // A typed fee, a comma read as a point, clamped to 0..9999; none when it is not a number.
    static std::optional<double> readFee(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _selectSource(const QString& source);
    void _selectDriver(const QString& driver);
    void _selectQuickFee(double fee);
    void _confirm();
    void _attachKeyboard(QLineEdit* field, const QString& hint, bool numeric);
    void _refresh();

    QString _currency;
    QString _selectedSource;
    QString _selectedDriver;
    double _selectedFee = 0;
    bool _compact = false;
    std::optional<DeliveryOrderDetails> _result;

    QLineEdit* _phoneController = nullptr;
    QLineEdit* _addressController = nullptr;
    QLineEdit* _feeController = nullptr;
    QLineEdit* _driverController = nullptr;
    QList<QPushButton*> _sourceChips;
    QList<std::pair<QString, QPushButton*>> _driverChips;
    QList<std::pair<double, QPushButton*>> _feeChips;
    QPushButton* _confirmButton = nullptr;
    DialogKeyboard* _keyboard = nullptr;
};
