/*
 * Runs one card payment on the terminal behind a modal dialog and hands back the approved result,
 * or nothing when the cashier gives up. The constructor only lays out the widgets; the first show
 * event queues runAttempt(), which starts the payment and listens for its end, and "Réessayer"
 * enters the same method again. An approval stores the result and closes the dialog, while a
 * refusal stores the error text and leaves it open. The `_waiting` flag ties this together:
 * refresh() derives the title, message, colours and buttons from it, and cancelling tests it
 * first.
 */
#include "views/widgets/payment/tpe_wait_dialog.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/widgets/payment/payment_ui.h"

TpeWaitDialog::TpeWaitDialog(TpeMode mode, double amount, QWidget* parent)
    : PosDialogShell({ QStringLiteral("Paiement par carte"), QString(), QStringLiteral("contactless"), PaymentPalette::cardBlue(), 400, std::nullopt, false },
                     parent)
    , _mode(mode)
    , _amount(amount)
{
    setObjectName(QStringLiteral("tpeWaitDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    _title = PaymentUi::label(QString(), body, 16, true);
    _title->setObjectName(QStringLiteral("tpeWaitTitle"));
    column->addWidget(_title);
    _linkLine = new QWidget(body);
    auto* line = new QHBoxLayout(_linkLine);
    line->setContentsMargins(0, 0, 0, 0);
    const TpeLinkSettings link = TpeService::instance().linkSettings();
    // The mode given by the caller picks the wording: network shows address and port, any other
    // mode the serial port. The settings are read once, so the line keeps what was configured when
    // the dialog opened.
    _description = PaymentUi::label(mode == TpeMode::network
                                        ? QStringLiteral("TPE Réseau (") + link.ipAddress + u':' + QString::number(link.networkPort) + u')'
                                        : QStringLiteral("TPE Série (") + link.serialPort + u')',
                                    _linkLine, 13);
    _description->setObjectName(QStringLiteral("tpeWaitDescription"));
    line->addWidget(_description, 1);
    _amountLabel = PaymentUi::label(PaymentUi::money(amount), _linkLine, 18, true);
    _amountLabel->setObjectName(QStringLiteral("tpeWaitAmount"));
    _amountLabel->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(AppTheme::primaryGreenOf(this))));
    line->addWidget(_amountLabel);
    column->addWidget(_linkLine);
    _message = PaymentUi::label(QString(), body, 13);
    _message->setObjectName(QStringLiteral("tpeWaitMessage"));
    column->addWidget(_message);
    setBody(body);

    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("tpeWaitCancel"));
    PaymentUi::styleButton(_cancel, AppTheme::borderOf(this), false, 46);
    // done() is called directly here, which does not pass through reject(), so the handler carries
    // the same `_waiting` test itself.
    connect(_cancel, &QPushButton::clicked, this, [this] {
        if (!_waiting)
            done(QDialog::Rejected);
    });
    _retry = new QPushButton(QStringLiteral("Réessayer"), footer);
    _retry->setObjectName(QStringLiteral("tpeWaitRetry"));
    PaymentUi::styleButton(_retry, PaymentPalette::cardBlue(), true, 46);
    // The button is hidden while an attempt runs, so a retry cannot start a second payment beside
    // the first.
    connect(_retry, &QPushButton::clicked, this, &TpeWaitDialog::runAttempt);
    buttons->addWidget(_cancel);
    buttons->addStretch();
    buttons->addWidget(_retry);
    setFooter(footer);
    // `_waiting` starts out true, so the dialog already has its waiting look, with "Annuler"
    // disabled, before the first attempt begins.
    refresh();
}

// Replaces the line with the link and amount by a centred amount box and switches refresh() to the
// other wording. A second call returns at once, so only one box is ever inserted.
void TpeWaitDialog::usePartialPaymentTexts()
{
    if (_partial)
        return;
    _partial = true;
    // Hidden, not deleted: its parent and that parent's layout are still used below to place the
    // box.
    _linkLine->hide();
    _partialBox = new QFrame(_linkLine->parentWidget());
    _partialBox->setObjectName(QStringLiteral("tpeWaitPartialBox"));
    QColor tint = AppTheme::primaryGreenOf(this);
    tint.setAlphaF(0.10);
    _partialBox->setStyleSheet(QStringLiteral("#tpeWaitPartialBox { background: %1; border-radius: 10px; }").arg(PaymentUi::css(tint)));
    auto* box = new QVBoxLayout(_partialBox);
    box->setContentsMargins(12, 8, 12, 8);
    box->setSpacing(2);
    auto* caption = PaymentUi::label(QStringLiteral("Montant partiel TPE"), _partialBox, 12, true);
    caption->setObjectName(QStringLiteral("tpeWaitPartialCaption"));
    caption->setAlignment(Qt::AlignCenter);
    box->addWidget(caption);
    auto* amount = PaymentUi::label(PaymentUi::money(_amount), _partialBox, 20, true);
    amount->setObjectName(QStringLiteral("tpeWaitPartialAmount"));
    amount->setAlignment(Qt::AlignCenter);
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(AppTheme::primaryGreenOf(this))));
    box->addWidget(amount);
    // The column was a local of the constructor, so it is found again through the body's layout.
    // Title, link line and message hold positions 0, 1 and 2, so the box goes in at 3, right under
    // the message.
    auto* column = qobject_cast<QVBoxLayout*>(_linkLine->parentWidget()->layout());
    column->insertWidget(column->indexOf(_message) + 1, _partialBox);
    refresh();
}

std::optional<TpeTransactionResult> TpeWaitDialog::awaitPartialPayment(QWidget* parent, TpeMode mode, double amount)
{
    TpeWaitDialog dialog(mode, amount, parent);
    dialog.usePartialPaymentTexts();
    dialog.exec();
    return dialog.result();
}

// exec() blocks in its own event loop until the dialog ends, then the result is copied out before
// the local dialog dies. result() is this class's accessor, which hides QDialog::result(); it
// stays empty unless an attempt was approved.
std::optional<TpeTransactionResult> TpeWaitDialog::await(QWidget* parent, TpeMode mode, double amount)
{
    TpeWaitDialog dialog(mode, amount, parent);
    dialog.exec();
    return dialog.result();
}

void TpeWaitDialog::reject()
{
    // Escape and the window's close follow "Annuler": refused while the terminal works.
    if (!_waiting)
        QDialog::reject();
}

// A dialog can be shown more than once, for example after being hidden; `_started` keeps a later
// show from charging the card again. The zero timer lets the show event finish before the payment
// starts.
void TpeWaitDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    if (_started)
        return;
    _started = true;
    QTimer::singleShot(0, this, &TpeWaitDialog::runAttempt);
}

void TpeWaitDialog::runAttempt()
{
    // The state is reset and redrawn before the payment starts, so a retry clears the previous
    // refusal and disables "Annuler" first.
    _waiting = true;
    _error.reset();
    ++_attempts;
    refresh();
    auto* watcher = new QFutureWatcher<TpeTransactionResult>(this);
    QPointer<TpeWaitDialog> self(this);
    connect(watcher, &QFutureWatcher<TpeTransactionResult>::finished, this, [this, watcher, self] {
        // The watcher is still emitting the signal this handler runs from, so its deletion waits
        // for the event loop. Each attempt makes its own watcher.
        watcher->deleteLater();
        if (!self || !isVisible())
            return;
        const TpeTransactionResult result = watcher->result();
        _waiting = false;
        if (result.approved) {
            SoundService::instance().playSuccess();
            // Stored before done(), because the waiting exec() returns after it and the result is
            // read then.
            _result = result;
            done(QDialog::Accepted);
            return;
        }
        SoundService::instance().playError();
        // The terminal's own message wins; a missing or empty one gives way to the fixed sentence,
        // so a refusal never shows a blank box.
        _error = result.errorMessage && !result.errorMessage->isEmpty() ? *result.errorMessage
                                                                        : QStringLiteral("Transaction refusée ou annulée sur le terminal TPE.");
        refresh();
    });
    // Set after the connection is made, so a payment that ends at once still reaches the handler.
    watcher->setFuture(TpeService::instance().processPayment(_amount));
}

// Draws one of two looks, waiting or refused. An approval needs none, since it closes the dialog
// without coming back here.
void TpeWaitDialog::refresh()
{
    const QColor colour = _waiting ? PaymentPalette::cardBlue() : PaymentPalette::failure();
    _title->setText(_waiting ? QStringLiteral("En attente du terminal TPE...") : QStringLiteral("Échec de transaction TPE"));
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(colour)));
    if (_partial)
        _message->setText(_waiting ? QStringLiteral("Veuillez présenter la carte sur le terminal bancaire...")
                                   : (_error && !_error->isEmpty() ? *_error : QStringLiteral("Transaction refusée par le terminal TPE.")));
    else
        _message->setText(_waiting ? QStringLiteral("Veuillez présenter la carte et saisir le code PIN sur le terminal bancaire...") : _error.value_or(QString()));
    QColor tint = PaymentPalette::failure();
    tint.setAlphaF(0.10);
    // The empty sheet removes the refusal box again when a retry goes back to waiting.
    _message->setStyleSheet(_waiting ? QString()
                                     : QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 8px; }")
                                           .arg(PaymentUi::css(tint), PaymentUi::css(PaymentPalette::failure())));
    _retry->setVisible(!_waiting);
    _cancel->setEnabled(!_waiting);
    // The rule names the dialog's class so that the border does not spread to the widgets inside
    // it.
    setStyleSheet(QStringLiteral("TpeWaitDialog { border: 2px solid %1; }").arg(PaymentUi::css(colour)));
}
