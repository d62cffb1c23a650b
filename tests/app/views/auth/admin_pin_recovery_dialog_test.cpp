/*
 * Drives the administrator PIN recovery dialog through its widgets, on top of a recovery service
 * and the fixture's database. The first test covers the field checks, the second a refused code
 * followed by a successful reset, whose new PIN is then used to log in.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "core/services/admin_recovery_service.h"
#include "view_test_support.h"
#include "views/auth/admin_pin_recovery_dialog.h"
#include "core/database/audit_store.h"

namespace {

// The member order matters: the service is built on the settings and the dialog on the service,
// and destruction runs the other way round.
struct RecoveryView : AuthFixture {
    RecoveryHash settings;
    AdminRecoveryService recovery{*db, settings};
    AdminPinRecoveryDialog dialog{recovery};
    RecoveryView() { dialog.show(); }
    void fill(const QString& code, const QString& pin, const QString& confirmation)
    {
        // Typed key by key instead of set as text, so the fields' own input limits apply as they
        // do for a user.
        for (auto [name, text] : { std::pair{ "codeField", code }, { "newPinField", pin }, { "confirmPinField", confirmation } }) {
            QLineEdit* field = child<QLineEdit>(&dialog, name);
            field->clear();
            QTest::keyClicks(field, text);
        }
    }
    void submit() { QTest::mouseClick(child<QPushButton>(&dialog, "resetButton"), Qt::LeftButton); }
    QString error() const { return dialog.error().value_or(QString()); }
};

} // namespace

TEST(AdminPinRecoveryDialog, ChecksTheFieldsInOrderBeforeAnythingIsVerified)
{
    RecoveryView t;
    // Each case passes the checks of the cases before it and fails the next one. "KVR-AAAA" is too
    // short for a recovery code, yet the PIN errors come first: the code is not verified until the
    // PIN fields are in order.
    const std::tuple<const char*, const char*, const char*, QString> cases[] = {
        { "", "8264", "8264", QStringLiteral("Veuillez saisir votre code de récupération administrateur (KVR-XXXX-XXXX-XXXX).") },
        { "KVR-AAAA", "826", "826", QStringLiteral("Le nouveau code PIN doit contenir entre 4 et 8 chiffres.") },
        { "KVR-AAAA", "4567", "4567", QStringLiteral("Code PIN trop simple ou interdit (évitez 1234, 0000, 1111, 5678, chiffres répétés ou séquentiels).") },
        { "KVR-AAAA", "8264", "8246", QStringLiteral("La confirmation ne correspond pas au nouveau code PIN.") },
    };
    for (const auto& [code, pin, confirmation, message] : cases) {
        t.fill(QString::fromLatin1(code), QString::fromLatin1(pin), QString::fromLatin1(confirmation));
        t.submit();
        EXPECT_EQ(t.error(), message) << code << " " << pin;
    }
    // No recovery entry in the audit log: none of the four submissions got as far as an attempt.
    EXPECT_TRUE(t.db->audit().getAuditLogs(QStringLiteral("pin_recovery")).isEmpty());
    // The PIN fields take digits only, masked.
    QLineEdit* pin = child<QLineEdit>(&t.dialog, "newPinField");
    pin->clear();
    QTest::keyClicks(pin, QStringLiteral("12ab345678999"));
    // The letters are dropped, leaving eleven digits, and the field stops at the eighth.
    EXPECT_EQ(pin->text(), QStringLiteral("12345678"));
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    QTest::mouseClick(child<QPushButton>(&t.dialog, "maskButton"), Qt::LeftButton);
    EXPECT_EQ(pin->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(child<QPushButton>(&t.dialog, "maskButton")->toolTip(), QStringLiteral("Masquer"));
}

TEST(AdminPinRecoveryDialog, AValidCodeResetsTheAdminPinAndClosesWithTheMessage)
{
    RecoveryView t;
    t.addUser(QStringLiteral("Patron"), QStringLiteral("admin"), QStringLiteral("9137"));
    const QString code = t.recovery.generateAndStoreRecoveryCode();

    // This code has the full format but is not the generated one, so it passes the field checks
    // and is refused by the service.
    t.fill(QStringLiteral("KVR-AAAA-BBBB-CCCC"), QStringLiteral("8264"), QStringLiteral("8264"));
    t.submit();
    EXPECT_EQ(t.error(), QStringLiteral("Code de récupération administrateur invalide ou déjà utilisé pour cette caisse."));
    EXPECT_TRUE(t.dialog.isVisible());

    // Lower case and surrounding blanks are put right by the paste button, which also clears the
    // error of the previous attempt.
    QGuiApplication::clipboard()->setText(QStringLiteral("  ") + code.toLower() + QStringLiteral(" "));
    QTest::mouseClick(child<QPushButton>(&t.dialog, "pasteButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(&t.dialog, "codeField")->text(), code);
    EXPECT_EQ(t.error(), QString());
    // Return in the last field submits. Both PIN fields still hold 8264 from the refused attempt.
    QTest::keyClick(child<QLineEdit>(&t.dialog, "confirmPinField"), Qt::Key_Return);
    EXPECT_EQ(t.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(t.dialog.resultMessage().value_or(QString()),
        QStringLiteral("Code PIN de Patron réinitialisé avec succès. Pensez à générer un nouveau code de récupération."));
    // The PIN was changed through the recovery service, so the user list is refreshed before
    // logging in with it.
    t.auth->refreshUsers();
    EXPECT_TRUE(t.auth->loginWithPin(QStringLiteral("8264")));
}
