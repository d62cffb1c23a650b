/*
 * Checks the words shown with the on-screen keyboard in the stock searches and in the receipt
 * e-mail dialog. A keyboard is provided to the test window, each field is tapped, and the tap
 * succeeds only when the keyboard is attached to that field with the expected hint. The e-mail
 * test also compares the dialog's two sets of texts, with no SMTP host configured.
 */
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../management/stock_dialog_fixture.h"
#include "keyboard_tap.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_movements_tab.h"
#include "views/management/stock_transfer_dialog.h"
#include "views/widgets/payment/receipt_email_dialog.h"

namespace {

// Built in memory and never stored: the dialogs receive the sale directly.
SaleOrder emailedSale()
{
    SaleOrder s;
    s.id = QStringLiteral("id-TK-88");
    s.localRef = QStringLiteral("TK-2026-000088");
    s.customerName = QStringLiteral("Atlas Pièces");
    s.totalTtc = 240;
    return s;
}

class KeyboardHintsTest : public StockScreenTest {};

TEST_F(KeyboardHintsTest, TheStockSearchesNameWhatTheKeyboardTypesFor)
{
    // Declared before the dialog opened below, so it is destroyed after it and the keyboard
    // outlives the fields it types into.
    ProvidedKeyboard kb(window.get());
    open();
    auto* movements = named<QLineEdit>(tab, QStringLiteral("stockMovementsSearch"));
    ASSERT_TRUE(movements);
    // The field keeps its long placeholder; only the keyboard's hint is shorter.
    EXPECT_EQ(movements->placeholderText(), QStringLiteral("Rechercher par article, référence, motif ou caissier..."));
    ASSERT_TRUE(kb.tap(movements, QStringLiteral("Rechercher un mouvement de stock"))) << kb.hint().toStdString();
    // Hidden between the two taps, so the second field has to bring the keyboard up again by
    // itself.
    kb.keyboard.hide();

    putWarehouse(1, QStringLiteral("Magasin"), QStringLiteral("Rabat"));
    putWarehouse(4, QStringLiteral("Dépôt Nord"));
    putArticles({article(1, QStringLiteral("Coca 33cl"), QStringLiteral("BOI-1"), 12)});
    auto transfer = openDialog<StockTransferDialog>();
    ASSERT_TRUE(kb.tap(transfer->searchField()->lineEdit(), QStringLiteral("Rechercher article..."))) << kb.hint().toStdString();
    kb.keyboard.hide();
}

TEST_F(KeyboardHintsTest, TheSalesDocumentsWordTheEmailDialogTheirOwnWayAndThePaymentKeepsItsWords)
{
    ProvidedKeyboard kb(window.get());
    window->show();
    // The host is emptied before either dialog is built, since both are handed the settings at
    // construction and the warning is expected in both.
    save([](SettingsUpdate& u) { u.smtpHost = QString(); });
    ASSERT_TRUE(holders->settings().smtpHost().trimmed().isEmpty());

    ReceiptEmailDialog payment(emailedSale(), QString(), holders->settings(), window.get());
    payment.show();
    EXPECT_EQ(labelText(&payment, QStringLiteral("emailSmtpWarning")),
              QStringLiteral("Serveur SMTP non configuré dans Paramètres > E-mail. Configurez l'hôte SMTP pour permettre l'envoi."));
    EXPECT_EQ(named<QPushButton>(&payment, QStringLiteral("emailSend"))->text(), QStringLiteral("Envoyer"));
    payment.reject();

    ReceiptEmailDialog documents(emailedSale(), QString(), holders->settings(), window.get());
    // The alternative texts are chosen before the dialog is shown; the first dialog never makes
    // this call and so shows the default words.
    documents.useSalesDocumentsTexts();
    documents.show();
    TestSupport::settleLayouts();
    EXPECT_EQ(labelText(&documents, QStringLiteral("emailSmtpWarning")), QStringLiteral("Serveur SMTP non configuré dans Paramètres > E-mails & reçus."));
    EXPECT_EQ(named<QPushButton>(&documents, QStringLiteral("emailSend"))->text(), QStringLiteral("Envoyer par E-mail"));
    auto* address = named<QLineEdit>(&documents, QStringLiteral("emailAddressField"));
    ASSERT_TRUE(kb.tap(address, QStringLiteral("Adresse e-mail du destinataire..."))) << kb.hint().toStdString();
    EXPECT_TRUE(kb.keyboard.isVisible());

    // A refused address shows its error; the next key typed on the keyboard clears it.
    documents.submit();
    EXPECT_FALSE(documents.errorText().isEmpty());
    // The key goes through the keyboard service and not straight into the field, which proves that
    // typing on the keys also clears the error.
    kb.keyboard.insert(QStringLiteral("a"));
    EXPECT_TRUE(documents.errorText().isEmpty());
    picture(&documents, QStringLiteral("sales_documents_email_dialog"));
    documents.reject();
    // The dialog object is still alive here, so it is the closing, not the destruction, that must
    // release the keyboard. The release may come later, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kb.keyboard.activeController() == nullptr; }, 5000));
}

} // namespace
