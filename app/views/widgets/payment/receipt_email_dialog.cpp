/*
 * Lets the cashier type or complete an address and sends the receipt of one sale to it in the
 * background. submit() checks the address, sets _isSending and hands the work to EmailService; a
 * future watcher brings the answer back, which either closes the dialog with a result or shows an
 * error and unlocks it for another try. _isSending, _errorText and _sendText hold what the widgets
 * show, and refresh() carries them over, so a change to one of them needs a refresh() to become
 * visible.
 */
#include "views/widgets/payment/receipt_email_dialog.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/receipt_line_helpers.h"
#include "providers/settings_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

// Offered as chips in this order. The at sign belongs to the text, because applyDomain() appends
// it as is to what stands before the first at sign.
const char* const kDomains[] = { "@gmail.com", "@hotmail.com", "@outlook.com", "@yahoo.fr" };

} // namespace

// The sale is copied, but the settings are kept by reference and have to outlive the dialog:
// submit() passes them on to the service.
ReceiptEmailDialog::ReceiptEmailDialog(const SaleOrder& sale, const QString& initialEmail, const SettingsProvider& settings, QWidget* parent)
    : PosDialogShell({ QStringLiteral("Envoyer le ticket par E-mail"), QString(), QStringLiteral("email"), AppTheme::accentBlueOf(parent), 460,
                       std::nullopt, true },
                     parent)
    , _sale(sale)
    , _settings(settings)
{
    setObjectName(QStringLiteral("receiptEmailDialog"));
    // A sale with a non-blank invoice reference is shown under it, any other under its local
    // reference.
    const QString erp = sale.dolibarrInvoiceRef.value_or(QString());
    // The shell was given an empty subtitle, so its label is found by name, filled and shown here.
    // If it isn't found, the dialog simply goes without that line.
    if (auto* subtitle = findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"))) {
        subtitle->setText(QStringLiteral("Ticket N° ") + (erp.trimmed().isEmpty() ? sale.localRef : erp) + QStringLiteral(" • Client : ") + sale.customerName);
        subtitle->setWordWrap(true);
        subtitle->show();
    }
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    // Checked once, at construction. It only warns: submit() doesn't test the host and leaves the
    // outcome to the service.
    if (settings.smtpHost().trimmed().isEmpty()) {
        auto* warning = PaymentUi::label(QStringLiteral("Serveur SMTP non configuré dans Paramètres > E-mail. Configurez l'hôte SMTP pour permettre l'envoi."), body, 13);
        warning->setObjectName(QStringLiteral("emailSmtpWarning"));
        // Kept so that useSalesDocumentsTexts() can reword it; it stays null when a host is
        // configured.
        _smtpWarning = warning;
        warning->setWordWrap(true);
        QColor tint = PaymentPalette::amber();
        tint.setAlphaF(0.12);
        warning->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %2; border-radius: 8px; padding: 8px; }")
                                   .arg(PaymentUi::css(tint), PaymentUi::css(PaymentPalette::amber())));
        column->addWidget(warning);
    }
    column->addWidget(PaymentUi::label(QStringLiteral("Adresse e-mail du destinataire"), body, 13, true));
    _email = new QLineEdit(initialEmail, body);
    _email->setObjectName(QStringLiteral("emailAddressField"));
    _email->setPlaceholderText(QStringLiteral("ex: ") + exampleAddress());
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    _email->addAction(glyphIcon(QStringLiteral("alternate_email"), AppTheme::accentBlueOf(this), 20), QLineEdit::LeadingPosition);
    _email->setMinimumHeight(48);
    QFont field = _email->font();
    field.setPixelSize(16);
    _email->setFont(field);
    connect(_email, &QLineEdit::returnPressed, this, [this] {
        if (!_isSending)
            submit();
    });
    column->addWidget(_email);

    auto* chips = new QHBoxLayout();
    for (const char* domain : kDomains) {
        const QString label = QString::fromLatin1(domain);
        auto* chip = new QPushButton(label, body);
        chip->setObjectName(QStringLiteral("emailChip_") + label.mid(1));
        chip->setMinimumHeight(40);
        // Tapping a chip leaves the focus in the address field, so typing can go on at once.
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 700; border: 1px solid %1; border-radius: 16px; padding: 4px 10px; }"
                                           " QPushButton:disabled { color: %2; border-color: %2; }")
                                .arg(PaymentUi::css(AppTheme::accentBlueOf(this)), PaymentUi::css(AppTheme::textMutedOf(this))));
        connect(chip, &QPushButton::clicked, this, [this, label] { applyDomain(label); });
        chips->addWidget(chip);
        _chips << chip;
    }
    column->addLayout(chips);
    _error = PaymentUi::label(QString(), body, 13);
    _error->setObjectName(QStringLiteral("emailError"));
    _error->setWordWrap(true);
    QColor red = PaymentPalette::failure();
    _error->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 8px; padding: 8px; }").arg(PaymentUi::css(red)));
    _error->hide();
    column->addWidget(_error);
    column->addStretch();
    setBody(body);

    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("emailCancel"));
    PaymentUi::styleButton(_cancel, AppTheme::borderOf(this), false, 52);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _send = new QPushButton(QStringLiteral("Envoyer"), footer);
    _send->setObjectName(QStringLiteral("emailSend"));
    PaymentUi::styleButton(_send, PaymentPalette::success(), true, 52);
    _send->setIcon(glyphIcon(QStringLiteral("send"), Qt::white, 20));
    connect(_send, &QPushButton::clicked, this, &ReceiptEmailDialog::submit);
    _sendRing = new ButtonProgressRing(_send, Qt::white);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_send, 1);
    // Enter in the address field submits, and only that: a default button would take the same
    // key and close the dialog over a refused address.
    for (QPushButton* button : std::initializer_list<QPushButton*> {_cancel, _send})
        button->setAutoDefault(false);
    for (QPushButton* chip : std::as_const(_chips))
        chip->setAutoDefault(false);
    setFooter(footer);
    _email->setFocus();
    // Comes last because refresh() uses the buttons, the ring and the error label, which must
    // exist by then.
    refresh();
}

// Can be called more than once: the texts are simply set again, while the keyboard and its
// connections are made the first time only.
void ReceiptEmailDialog::useSalesDocumentsTexts()
{
    if (_smtpWarning)
        _smtpWarning->setText(QStringLiteral("Serveur SMTP non configuré dans Paramètres > E-mails & reçus."));
    _sendText = QStringLiteral("Envoyer par E-mail");
    PaymentUi::styleButton(_send, QColor::fromRgb(0xFF0D9488), true, 52);
    if (!_keyboard) {
        _keyboard = new DialogKeyboard(this, {460, 680, 0, 0});
        const auto send = [this] {
            if (!_isSending)
                submit();
        };
        _keyboard->onTap(_email, [this, send] {
            _keyboard->attach(_email, QStringLiteral("Adresse e-mail du destinataire..."), false, send, true);
        });
        // The message goes away with the first edit of the refused address. setText() doesn't emit
        // textEdited, which is why applyDomain() clears the error itself.
        connect(_email, &QLineEdit::textEdited, this, [this] {
            if (_errorText.isEmpty())
                return;
            _errorText.clear();
            refresh();
        });
        // The finished signal comes for an accepted and a rejected dialog alike, so the keyboard
        // lets go of the field either way.
        connect(this, &QDialog::finished, this, [this] { _keyboard->releaseLater({_email}); });
    }
    refresh();
}

void ReceiptEmailDialog::applyDomain(const QString& domain)
{
    if (_isSending)
        return;
    const QString address = _email->text().trimmed();
    const qsizetype at = address.indexOf(u'@');
    _email->setText((at < 0 ? address : address.left(at)) + domain);
    _email->setCursorPosition(int(_email->text().size()));
    _errorText.clear();
    refresh();
}

void ReceiptEmailDialog::submit()
{
    if (_isSending)
        return;
    // The trimmed copy is what gets checked and sent, so blanks around a pasted address do no
    // harm.
    const QString address = _email->text().trimmed();
    if (!ReceiptLineHelpers::isValidEmail(address)) {
        _errorText = QStringLiteral("Veuillez saisir une adresse e-mail valide (ex: ") + exampleAddress() + QStringLiteral(").");
        refresh();
        return;
    }
    // Set before the send starts, so that refresh() locks the controls and a second Enter or click
    // stops at the guard above.
    _isSending = true;
    _errorText.clear();
    refresh();
    QPointer<ReceiptEmailDialog> self(this);
    auto* watcher = new QFutureWatcher<EmailSendResult>(this);
    // Connected before setFuture(), so that a future which is already finished is still reported.
    // The dialog is the context object, which means the lambda no longer runs once the dialog is
    // destroyed.
    connect(watcher, &QFutureWatcher<EmailSendResult>::finished, this, [this, self, watcher] {
        watcher->deleteLater();
        if (!self || !isVisible())
            return;
        QString message;
        try {
            // An exception stored in the future is thrown again by result(), so the handler below
            // also covers failures from inside the send.
            const EmailSendResult result = watcher->result();
            if (result.success) {
                // The result is stored before accept() so that it is there for whoever reacts to
                // the closing. _isSending stays set on this path, which keeps the controls locked
                // while the dialog goes away.
                _result = result;
                accept();
                return;
            }
            message = result.message;
        } catch (const std::exception& error) {
            message = QStringLiteral("Erreur lors de l'envoi de l'e-mail : ") + QString::fromUtf8(error.what());
        }
        // The unlocking has to precede setFocus(): refresh() enables the field again, and a
        // disabled widget can't take the focus.
        _isSending = false;
        _errorText = message;
        refresh();
        // The field gave its focus away while disabled: the cashier's correction and Enter
        // would go to the dialog's close button.
        _email->setFocus();
        PaymentNotice::show(this, message, PaymentPalette::failure(), QStringLiteral("error"));
    });
    try {
        // The call can also throw before it returns a future. The watcher then has nothing to
        // watch and won't emit finished, so the handler below frees it and does the same unlocking
        // itself.
        watcher->setFuture(EmailService::sendReceiptEmail(address, _sale, _settings));
    } catch (const std::exception& error) {
        watcher->deleteLater();
        _isSending = false;
        _errorText = QStringLiteral("Erreur lors de l'envoi de l'e-mail : ") + QString::fromUtf8(error.what());
        refresh();
        _email->setFocus();
        PaymentNotice::show(this, _errorText, PaymentPalette::failure(), QStringLiteral("error"));
    }
}

bool ReceiptEmailDialog::isSendRingRunning() const
{
    return _sendRing->isRunning();
}

void ReceiptEmailDialog::refresh()
{
    _email->setEnabled(!_isSending);
    // The on-screen keyboard writes into its attached field whether or not the field is
    // enabled: its keys go quiet too, so the address being sent stays the one sent.
    for (VirtualKeyboard* keyboard : findChildren<VirtualKeyboard*>())
        keyboard->setEnabled(!_isSending);
    for (QPushButton* chip : _chips)
        chip->setEnabled(!_isSending);
    _cancel->setEnabled(!_isSending);
    _send->setEnabled(!_isSending);
    // _sendText rather than a fixed text, because useSalesDocumentsTexts() changes the wording
    // that has to come back after a failed send.
    _send->setText(_isSending ? QStringLiteral("Envoi en cours...") : _sendText);
    _sendRing->setRunning(_isSending);
    _error->setText(_errorText);
    _error->setVisible(!_errorText.isEmpty());
    // The red box takes the room it needs, within the window's height.
    if (isVisible())
        fitToWindow();
}
