#pragma once

#include <QDialog>

#include <optional>

class AdminRecoveryService;
class QLabel;
class QLineEdit;
class QPushButton;

// The owner types the one-time admin recovery code and a new administrator PIN. Closes
// accepted with the success message once the PIN was reset; closes rejected otherwise (close
// button, "Annuler", Escape). Refusals stay in the dialog as French messages.
class AdminPinRecoveryDialog : public QDialog {
    Q_OBJECT

public:
    // `recovery` verifies the code and resets the PIN; it must outlive the dialog.
    explicit AdminPinRecoveryDialog(AdminRecoveryService& recovery, QWidget* parent = nullptr);
    ~AdminPinRecoveryDialog() override;

    // The recovery service offered to every widget below `scope` (the root view offers the one
    // the start-up made), and the one offered on `context` or an ancestor, or null.
    static void provideRecovery(QWidget* scope, AdminRecoveryService* recovery);
    static AdminRecoveryService* recoveryOf(const QWidget* context);

    std::optional<QString> resultMessage() const { return _resultMessage; }
    std::optional<QString> error() const { return _error; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _submitRecovery();
    void _attachKeyboard(QLineEdit* field, const QString& hint, bool isNumeric = false, bool isObscure = false);
    void _paste();
    void _toggleMasking();
    void showError(const std::optional<QString>& message);
    void setBusy(bool busy);

    AdminRecoveryService& _recovery;
    QLineEdit* _code = nullptr;
    QLineEdit* _newPin = nullptr;
    QLineEdit* _confirm = nullptr;
    QPushButton* _eye = nullptr;
    QPushButton* _close = nullptr;
    QPushButton* _cancel = nullptr;
    QPushButton* _submit = nullptr;
    QLabel* _errorBanner = nullptr;
    bool _obscured = true;
    bool _busy = false;
    std::optional<QString> _error;
    std::optional<QString> _resultMessage;
};
