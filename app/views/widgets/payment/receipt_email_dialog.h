#pragma once

#include <optional>

#include "core/services/email_service.h"
#include "models/sale_order.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;
class SettingsProvider;

// Sends the receipt of one sale to an address the cashier types or completes. Completes with
// the service's result when a send succeeded; with none when cancelled or dismissed (also
// while a send runs, whose late answer then changes nothing).
class ReceiptEmailDialog : public PosDialogShell {
    Q_OBJECT

public:
    ReceiptEmailDialog(const SaleOrder& sale, const QString& initialEmail, const SettingsProvider& settings, QWidget* parent = nullptr);

    std::optional<EmailSendResult> result() const { return _result; }
    bool isSending() const { return _isSending; }
    bool isSendRingRunning() const;
    QString errorText() const { return _errorText; }

    // Validates the address and starts the send.
    void submit();
    // Replaces what follows the first at sign with `domain` ("@gmail.com").
    void applyDomain(const QString& domain);

    static QString exampleAddress() { return QStringLiteral("client@gmail.com"); }

    // The back office's wording of the same dialog: its SMTP warning, "Envoyer par E-mail", and
    // the on-screen keyboard on the address field. Call before showing it.
    void useSalesDocumentsTexts();
    DialogKeyboard* keyboard() const { return _keyboard; }

private:
    void refresh();

    SaleOrder _sale;
    const SettingsProvider& _settings;
    bool _isSending = false;
    QString _errorText;
    std::optional<EmailSendResult> _result;
    QLineEdit* _email = nullptr;
    QLabel* _error = nullptr;
    QLabel* _smtpWarning = nullptr;
    QString _sendText = QStringLiteral("Envoyer");
    DialogKeyboard* _keyboard = nullptr;
    QList<QPushButton*> _chips;
    QPushButton* _cancel = nullptr;
    QPushButton* _send = nullptr;
    ButtonProgressRing* _sendRing = nullptr;
};
