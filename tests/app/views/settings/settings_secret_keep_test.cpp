#include <gtest/gtest.h>

#include <QLineEdit>

#include "settings_window_fixture.h"

namespace {

class SettingsSecretKeepTest : public SettingsWindowTest { };

// A secret the vault cannot open (its key folder unreadable for a while) loads as empty. A save
// of other settings must not replace the sealed copy by that empty text: once the vault's key
// is back, the ERP key and the delivery secrets open again.
TEST_F(SettingsSecretKeepTest, ASaveOfOtherSettingsKeepsSecretsTheVaultCouldNotOpen)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    SecureLocalVault otherKey(access, {dir.filePath(QStringLiteral("other_vault")), true});
    const QStringList names = {QStringLiteral("dolibarr_api_key"), QStringLiteral("pos_glovo_webhook_secret"),
                               QStringLiteral("pos_yassir_webhook_secret"), QStringLiteral("pos_smtp_password")};
    for (const QString& name : names)
        ASSERT_TRUE(otherKey.writeSecret(name, QStringLiteral("secret-") + name, {}).success);
    QVariantMap sealed;
    for (const QString& name : names)
        sealed.insert(name, store.getString(SecureLocalVault::storageKeyFor(name)).value_or(QString()));
    ASSERT_TRUE(settings->loadSettings().success);
    ASSERT_TRUE(settings->dolibarrApiKey().isEmpty());

    open(QuillonSettingsDialog::kGeneralTab);
    in<QLineEdit>(QStringLiteral("settings_company_phone_field"))->setText(QStringLiteral("0522 00 11 22"));
    ASSERT_NO_FATAL_FAILURE(pressSave());
    EXPECT_EQ(settings->companyPhone(), QStringLiteral("0522 00 11 22"));
    for (const QString& name : names) {
        EXPECT_EQ(store.getString(SecureLocalVault::storageKeyFor(name)).value_or(QString()).toStdString(),
                  sealed.value(name).toString().toStdString())
            << name.toStdString();
        EXPECT_EQ(otherKey.readSecret(name).value_or(QStringLiteral("<none>")), QStringLiteral("secret-") + name) << name.toStdString();
    }
}

} // namespace
