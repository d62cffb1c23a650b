/*
 * Moves the email settings between the store and an editable draft, keeping the port as text until
 * it is saved or tested. The password is compared with its loaded value, so it joins the update
 * only when changed.
 */
#include "views/settings/settings_email_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

namespace {

// Surrounding spaces are accepted: " 587 " gives 587, while "abc" or an empty text gives no port.
std::optional<int> readPort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(port) : std::nullopt;
}

} // namespace

SettingsEmailDraft SettingsEmailDraft::load(const SettingsProvider& settings)
{
    SettingsEmailDraft draft;
    draft.emailReceiptEnabled = settings.emailReceiptEnabled();
    draft.smtpHost = settings.smtpHost();
    draft.smtpPortText = QString::number(settings.smtpPort());
    draft.smtpSsl = settings.smtpSsl();
    draft.smtpUser = settings.smtpUser();
    draft.smtpPassword = settings.smtpPassword();
    draft._initialSmtpPassword = draft.smtpPassword;
    const QString companyEmail = settings.companyEmail().trimmed();
    // The test is addressed to the company, or to the SMTP user when no company address is set.
    draft.testRecipient = companyEmail.isEmpty() ? settings.smtpUser().trimmed() : companyEmail;
    return draft;
}

int SettingsEmailDraft::savedPort() const
{
    return readPort(smtpPortText).value_or(kDefaultPort);
}

int SettingsEmailDraft::testPort() const
{
    // With "abc" typed and SSL off, the test uses 587.
    return readPort(smtpPortText).value_or(smtpSsl ? 465 : 587);
}

void SettingsEmailDraft::setSsl(bool on)
{
    smtpSsl = on;
    const QString port = smtpPortText.trimmed();
    // Turning SSL on moves 587 to 465, but a custom 2525 is kept.
    if (on && port == u"587")
        smtpPortText = QStringLiteral("465");
    else if (!on && port == u"465")
        smtpPortText = QStringLiteral("587");
}

void SettingsEmailDraft::addTo(SettingsUpdate& update) const
{
    update.emailReceiptEnabled = emailReceiptEnabled;
    update.smtpHost = smtpHost.trimmed();
    update.smtpPort = savedPort();
    update.smtpSsl = smtpSsl;
    update.smtpUser = smtpUser.trimmed();
    // Clearing a loaded password counts as a change.
    if (smtpPassword != _initialSmtpPassword)
        update.smtpPassword = smtpPassword;
}

QString SettingsEmailDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsEmailDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
