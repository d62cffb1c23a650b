/*
 * Lays the SMTP form over the dialog's e-mail draft and runs a send test from the values typed
 * there. Text fields receive pointers to strings inside that draft, and the test's state
 * (recipient, running flag, outcome) lives there too, so the tab can be rebuilt without losing it.
 * sendTest() changes that state, refresh() paints the recipient, button, ring and result box from
 * it, and the answer arrives later in a callback that works on the draft and the dialog, not on
 * this tab. The test widgets have to exist before refresh() runs, as it uses them unchecked.
 */
#include "views/settings/settings_email_tab.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/email_service.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_device_answer.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_scale_session.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

SettingsEmailTab::SettingsEmailTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsEmailTab"));
    // The fields below keep addresses of strings inside this draft, so it must stay in place for
    // as long as they can be edited.
    SettingsEmailDraft& d = dialog.draft().email;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);

    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Envoi de Tickets par E-mail (SMTP)"), this));
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Proposer l'envoi du ticket électronique par e-mail"), d.emailReceiptEnabled,
                                              [this](bool on) { _dialog.draft().email.emailReceiptEnabled = on; }, this, std::nullopt,
                                              QStringLiteral("settings_email_receipt_enabled"))
                          .row);
    addText(this, QStringLiteral("Serveur SMTP Host (ex: smtp.gmail.com, smtp.office365.com) :"), QStringLiteral("settings_smtp_host_field"), &d.smtpHost);

    QWidget* portRow = SettingsRows::responsiveRow(420, this);
    // Kept as a member because the SSL switch below has to rewrite the port shown in this field.
    _port = addText(portRow, QStringLiteral("Port SMTP (465 SSL / 587 STARTTLS) :"), QStringLiteral("settings_smtp_port_field"), &d.smtpPortText, SettingsRows::Entry::numeric);
    const SettingsRows::SwitchRow ssl = SettingsRows::switchRow(QStringLiteral("Sécurité SSL / TLS directe (Port 465)"), d.smtpSsl,
                                                                [this](bool on) {
                                                                    SettingsEmailDraft& email = _dialog.draft().email;
                                                                    email.setSsl(on);
                                                                    // setSsl() can change the port text in the draft,
                                                                    // which the field would not show by itself. The
                                                                    // comparison leaves the field and its cursor alone
                                                                    // when the port is already right.
                                                                    if (_port->text() != email.smtpPortText)
                                                                        _port->setText(email.smtpPortText);
                                                                },
                                                                portRow, std::nullopt, QStringLiteral("settings_smtp_ssl"));
    portRow->layout()->addWidget(ssl.row);
    portRow->layout()->setAlignment(ssl.row, Qt::AlignBottom);
    column->addWidget(portRow);

    addText(this, QStringLiteral("Adresse e-mail expéditeur (Identifiant SMTP) :"), QStringLiteral("settings_smtp_user_field"), &d.smtpUser);
    QLineEdit* password = addText(this, QStringLiteral("Mot de passe SMTP (ou Mot de passe d'application) :"), QStringLiteral("settings_smtp_password_field"),
                                  &d.smtpPassword, SettingsRows::Entry::secret);
    // setInputMethodHints() replaces the whole set of hints, so a further one has to join this
    // list. These ask an on-screen keyboard not to store, predict or capitalise the password.
    password->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);

    column->addWidget(buildTestBlock());
    column->addStretch(1);
    // Comes last because it needs the widgets made by buildTestBlock(). If the draft says that a
    // test is still running, a newly built tab shows it as running from the start.
    refresh();
}

SettingsEmailTab::~SettingsEmailTab() = default;

// Binds the field to `value` and adds its row to the layout `into` already has: the tab's own
// column, or a responsive row. Without a layout the row is only parented and the caller must place
// it. The line edit is returned for callers that adjust or read it later.
QLineEdit* SettingsEmailTab::addText(QWidget* into, const QString& label, const QString& key, QString* value, SettingsRows::Entry entry)
{
    const SettingsRows::TextField field = SettingsRows::boundTextField(label, value, key, into, entry);
    if (into->layout())
        into->layout()->addWidget(field.row);
    return field.field;
}

QWidget* SettingsEmailTab::buildTestBlock()
{
    auto* block = new QFrame(this);
    block->setObjectName(QStringLiteral("settingsSmtpTestBlock"));
    const QColor accent = AppTheme::accentBlueOf(this);
    // The selector names this frame alone, so the border and background do not spread to the
    // labels and fields inside it.
    block->setStyleSheet(QStringLiteral("#settingsSmtpTestBlock { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(colourText(withAlpha(accent, 0.06)), colourText(withAlpha(accent, 0.35))));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Vérification réelle d'envoi SMTP"), block);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 800; background: transparent; border: none;").arg(colourText(AppTheme::textOf(this))));
    column->addWidget(title);

    QWidget* line = SettingsRows::responsiveRow(520, block);
    _recipient = addText(line, QStringLiteral("Adresse e-mail destinataire du test :"), QStringLiteral("settings_smtp_test_recipient_field"),
                         &_dialog.draft().email.testRecipient);
    // Index 0 is the recipient field, the one item in the row so far. It takes the spare width,
    // while the button added next keeps its own.
    static_cast<QBoxLayout*>(line->layout())->setStretch(0, 1);
    _test = SettingsDeviceViews::actionButton(QStringLiteral("Tester l'envoi SMTP"), QStringLiteral("send"), QStringLiteral("settings_smtp_test"), true, line);
    _test->setMinimumWidth(220);
    _testRing = new ButtonProgressRing(_test, Qt::white);
    connect(_test, &QPushButton::clicked, this, &SettingsEmailTab::sendTest);
    // Enter reaches sendTest() even while the button is disabled, so the guard against a second
    // test has to be in that method.
    connect(_recipient, &QLineEdit::returnPressed, this, &SettingsEmailTab::sendTest);
    line->layout()->addWidget(_test);
    line->layout()->setAlignment(_test, Qt::AlignBottom);
    column->addWidget(line);
    _result = SettingsDeviceViews::resultBox(QStringLiteral("settings_smtp_result"), false, block);
    column->addWidget(_result);
    return block;
}

void SettingsEmailTab::refresh()
{
    const SettingsEmailDraft& d = _dialog.draft().email;
    // Setting the text only when it differs keeps the cursor where the user is typing. The blocker
    // stops this update from being handled as an edit.
    if (_recipient->text() != d.testRecipient) {
        const QSignalBlocker quiet(_recipient);
        _recipient->setText(d.testRecipient);
    }
    _test->setEnabled(!d.testing);
    _test->setText(d.testing ? QStringLiteral("Connexion SMTP...") : QStringLiteral("Tester l'envoi SMTP"));
    _testRing->setRunning(d.testing);
    // Stays empty until there is a message, so testSuccess has no effect on its own.
    std::optional<SettingsDeviceResult> shown;
    if (d.testMessage)
        shown = SettingsDeviceResult { d.testSuccess, *d.testMessage };
    SettingsDeviceViews::showResult(_result, shown, false);
}

void SettingsEmailTab::sendTest()
{
    SettingsWorkingCopy& draft = _dialog.draft();
    SettingsEmailDraft& d = draft.email;
    if (d.testing)
        return;
    QString recipient = d.testRecipient.trimmed();
    if (recipient.isEmpty()) {
        // A blank recipient falls back to the drafted company address, then to the SMTP user. The
        // address picked goes into the draft, so the next refresh() shows where the mail is sent.
        recipient = draft.companyEmail.trimmed().isEmpty() ? d.smtpUser.trimmed() : draft.companyEmail.trimmed();
        if (!recipient.isEmpty())
            d.testRecipient = recipient;
    }
    if (!EmailService::isValidEmail(recipient)) {
        playError(this);
        d.testSuccess = false;
        d.testMessage = QStringLiteral("Veuillez saisir une adresse e-mail destinataire valide pour le test SMTP.");
        refresh();
        _dialog.showMessage(QStringLiteral("Veuillez saisir une adresse e-mail destinataire valide."), true);
        return;
    }
    // Set before the request starts: from here a second click or Enter returns at the top, and the
    // previous outcome is gone from the box while waiting.
    d.testing = true;
    d.testMessage.reset();
    refresh();

    // The callback captures this pointer rather than the tab, so it does not depend on the tab's
    // widgets still existing when the answer comes.
    SettingsEmailDraft* email = &d;
    // The password is passed untrimmed, since a space may belong to it, while the other texts are
    // trimmed. The last argument is the stored company address, not the drafted one.
    SettingsDeviceViews::whenDeviceAnswers(
        _dialog, QuillonSettingsDialog::kEmailTab,
        EmailService::testSmtpConnection(draft.companyName.trimmed(), d.smtpHost.trimmed(), d.smtpPassword, d.testPort(), recipient, d.smtpSsl,
                                         d.smtpUser.trimmed(), _dialog.settings().companyEmail()),
        [email](QuillonSettingsDialog& dialog, const EmailSendResult* result) {
            // A null result leaves the message cleared by sendTest(), so no outcome is recorded.
            if (result) {
                if (result->success)
                    playSuccess(&dialog);
                else
                    playError(&dialog);
                email->testSuccess = result->success;
                email->testMessage = result->message;
                dialog.showMessage(result->message, !result->success);
            }
            // Cleared with or without a result; otherwise sendTest() would keep returning early
            // and the button would stay disabled.
            email->testing = false;
        },
        QStringLiteral("[SettingsEmailTab] Test SMTP interrompu"));
}
