/*
 * Stores deposits in known states, opens the garage panel on its deposits sub-tab and compares
 * figures, filter buttons and cards with them. The rows come from the model, which holds what the
 * current filter lets through, while the refund button is a rectangle worked out by the delegate.
 * Deposits are therefore stored before the panel opens, and a test that looks up a card by id
 * first picks a filter that shows it. Two further tests cover the refund method labels and the
 * operator's name.
 */
#include "test_support.h"

#include <QListView>
#include <QPushButton>

#include "garage_panel_fixture.h"
#include "views/management/garage_consigne_delegate.h"
#include "views/management/garage_consigne_model.h"
#include "views/management/garage_consignes_tab.h"
#include "views/management/garage_rules.h"
#include "views/management/consigne_refund_dialog.h"
#include "core/services/kavri_locale_controller.h"

namespace {

// The whole application in Arabic, as the language switch leaves it, for one test.
struct InArabic {
    // The locale belongs to the whole process, so the destructor puts French back for the tests
    // that follow. Copying is deleted because a copy's end would reset the language too early.
    InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar")); }
    ~InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    InArabic(const InArabic&) = delete;
    InArabic& operator=(const InArabic&) = delete;
};

class GarageConsignesTest : public GaragePanelTest {
protected:
    // Two held deposits (one of amount 0), two refunded (one without a method), one forfeited.
    void putDeposits()
    {
        // D1 points to this stored order and can show its number. D3 names an order that does not
        // exist, D2 a sale, and D4 and D5 nothing.
        putOrder(QStringLiteral("OR1"), QStringLiteral("OR-2026-000201"), QStringLiteral("open"), QStringLiteral("AB-1"), 2);
        putDeposit(QStringLiteral("D1"), QStringLiteral("Alternateur échange standard"), 120, QStringLiteral("held"), 20, QStringLiteral("OR1"));
        putDeposit(QStringLiteral("D2"), QStringLiteral("Batterie 70Ah"), 0, QStringLiteral("held"), 19, std::nullopt, QStringLiteral("S-77"));
        putDeposit(QStringLiteral("D3"), QStringLiteral("Démarreur"), 80, QStringLiteral("returned_refunded"), 18, QStringLiteral("OR-GONE"));
        // The three last arguments are the order, the sale and the refund method. D3 leaves out
        // the method and D4 gives the card, so both refund labels are covered.
        putDeposit(QStringLiteral("D4"), QStringLiteral("Étrier de frein avant gauche"), 45, QStringLiteral("returned_refunded"), 17, std::nullopt,
                   std::nullopt, QStringLiteral("card"));
        putDeposit(QStringLiteral("D5"), QStringLiteral("Compresseur"), 200, QStringLiteral("forfeited"), 16);
    }

    GarageConsignesTab* consignes() { return tab->consignesTab(); }

    QStringList shownIds()
    {
        QStringList ids;
        for (int i = 0; i < consignes()->model()->rowCount(); ++i)
            ids << consignes()->model()->rowAt(i).deposit.id;
        return ids;
    }

    // The id must pass the current filter, as the model has no row for a deposit it does not show.
    GarageConsigneRow rowOf(const QString& id) { return consignes()->model()->rowAt(consignes()->model()->rowOf(id)); }
};

TEST_F(GarageConsignesTest, FiguresChipsAndFilterFollowTheStoredStatus)
{
    putDeposits();
    openPanel(1280, 820, 1);
    // The badge on the sub-tab counts the held deposits, not all five.
    EXPECT_EQ(labelText(tab, "garage_tab_consignes_count"), QStringLiteral("2"));
    EXPECT_EQ(labelText(tab, "consigne_kpi_held_value"), QStringLiteral("120,00 DH")); // the 0 adds nothing
    EXPECT_EQ(labelText(tab, "consigne_kpi_waiting"), QStringLiteral("2"));
    EXPECT_EQ(labelText(tab, "consigne_kpi_refunded"), QStringLiteral("2"));
    EXPECT_EQ(button("consigne_filter_held")->text(), QStringLiteral("Détenues (2)"));
    EXPECT_EQ(button("consigne_filter_refunded")->text(), QStringLiteral("Remboursées (2)"));
    // The forfeited deposit has no count of its own among these and appears in the total: 2 held,
    // 2 refunded and 1 forfeited make 5.
    EXPECT_EQ(button("consigne_filter_all")->text(), QStringLiteral("Toutes (5)"));

    EXPECT_EQ(consignes()->filter(), QStringLiteral("held"));
    EXPECT_EQ(shownIds(), (QStringList{"D1", "D2"}));
    QTest::mouseClick(button("consigne_filter_refunded"), Qt::LeftButton);
    EXPECT_EQ(shownIds(), (QStringList{"D3", "D4"}));
    QTest::mouseClick(button("consigne_filter_all"), Qt::LeftButton);
    EXPECT_EQ(shownIds(), (QStringList{"D1", "D2", "D3", "D4", "D5"}));
    picture(tab, QStringLiteral("garage_consignes_wide"));
    window->resize(480, 900);
    tab->resize(480, 900);
    picture(tab, QStringLiteral("garage_consignes_narrow"));

    // The filter stays across sub-tabs and reloads.
    tab->showSubTab(0);
    tab->showSubTab(1);
    tab->reloadAll();
    waitForReload();
    // "all" is not the default, so a filter reset by the sub-tab switch or by the reload would
    // show up as "held".
    EXPECT_EQ(consignes()->filter(), QStringLiteral("all"));
}

// The deposits as a cashier reads them in Arabic: the panel is built after the language is set,
// as the application builds its screens at start-up.
TEST_F(GarageConsignesTest, InArabicTheDepositCardsTurnAroundWhole)
{
    putDeposits();
    // Lives to the end of the test body, so French comes back even if the assertion below ends the
    // test early.
    const InArabic arabic;
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    openPanel(1280, 820, 1);
    QTest::mouseClick(button("consigne_filter_all"), Qt::LeftButton);
    picture(tab, QStringLiteral("garage_consignes_rtl"));
}

TEST_F(GarageConsignesTest, CardsShowTheirBadgeReferenceAndRefundButton)
{
    putDeposits();
    openPanel(1280, 820, 1);
    // The default filter would leave out D3, D4 and D5, and their rows are looked up below.
    QTest::mouseClick(button("consigne_filter_all"), Qt::LeftButton);
    struct Case {
        QString id;
        QString badge;
        QString reference;
        bool refundable;
    };
    // A stored order is shown by its number, a missing one by its bare id, and a deposit with
    // neither order nor sale has no reference. Only held deposits can be refunded, which includes
    // D2 with its amount of 0.
    const QList<Case> cases{{"D1", "Détenue", "Réf. OR-2026-000201", true},
                            {"D2", "Détenue", "Réf. Vente S-77", true},
                            {"D3", "Remboursée (Espèces)", "Réf. OR-GONE", false},
                            {"D4", "Remboursée (Carte)", "", false},
                            {"D5", "Acquise", "", false}};
    QStyleOptionViewItem option;
    // The delegate computes the button from a style option, so the option takes the list's own
    // font, direction and state, and then each card's rectangle in the loop.
    option.initFrom(consignes()->list());
    option.widget = consignes()->list();
    for (const Case& c : cases) {
        const GarageConsigneRow row = rowOf(c.id);
        EXPECT_EQ(row.badgeText, c.badge) << c.id.toStdString();
        EXPECT_EQ(row.referenceText, c.reference) << c.id.toStdString();
        option.rect = consignes()->list()->visualRect(consignes()->model()->index(consignes()->model()->rowOf(c.id)));
        // A null rectangle is how the delegate says that the card has no refund button.
        EXPECT_EQ(!consignes()->delegate()->refundRect(option, row).isNull(), c.refundable) << c.id.toStdString();
    }
    EXPECT_EQ(rowOf("D1").createdText, QStringLiteral("Enregistrée le 20/03/2026 10:30"));
    EXPECT_TRUE(rowOf("D1").returnedText.isEmpty());
    EXPECT_EQ(rowOf("D3").returnedText, QStringLiteral("Restituée le 19/03/2026 11:30"));

    // The refund dialog left without refunding: the deposit stays held and nothing is said.
    const int row = consignes()->model()->rowOf("D2");
    bool seen = false;
    whenModal<ConsigneRefundDialog>([](ConsigneRefundDialog*) {}, &seen);
    tapCard(consignes()->list(), row, [&](const QStyleOptionViewItem& o) { return consignes()->delegate()->refundRect(o, rowOf("D2")); });
    // Without this check, a tap that missed the button would pass the rest of the test, since
    // nothing would have changed either.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(notice().isEmpty());
    // Nothing was refunded, so no reload may have been started.
    EXPECT_FALSE(context->isLoadInFlight());
    EXPECT_TRUE(rowOf("D2").deposit.isHeld());
}

TEST_F(GarageConsignesTest, OnlyRefundedDepositsLeaveTheDefaultFilterEmpty)
{
    // The method is only spaces, and the one deposit is already refunded.
    putDeposit(QStringLiteral("D9"), QStringLiteral("Turbo"), 300, QStringLiteral("returned_refunded"), 5, std::nullopt, std::nullopt,
               QStringLiteral("  "));
    openPanel(1280, 820, 1);
    // The panel opens on the held deposits, so it shows the empty state although a deposit is
    // stored.
    EXPECT_TRUE(consignes()->isEmptyShown());
    EXPECT_EQ(button("consigne_filter_refunded")->text(), QStringLiteral("Remboursées (1)"));
    EXPECT_EQ(labelText(tab, "garage_tab_consignes_count"), QStringLiteral("0"));
    QTest::mouseClick(button("consigne_filter_refunded"), Qt::LeftButton);
    EXPECT_FALSE(consignes()->isEmptyShown());
}

TEST(GarageRulesTest, RefundMethodLabels)
{
    // A missing or blank method reads as cash. Known methods match whatever their case and outer
    // spaces, so " CARD " gives "Carte", while an unknown one comes back untouched, spaces
    // included.
    const QList<QPair<std::optional<QString>, QString>> cases{{std::nullopt, "Espèces"},   {QString(), "Espèces"},    {QString("  "), "Espèces"},
                                                              {QString("cash"), "Espèces"}, {QString(" CARD "), "Carte"}, {QString("Transfer"), "Virement"},
                                                              {QString(" chèque "), " chèque "}};
    for (const auto& [method, label] : cases)
        EXPECT_EQ(GarageRules::refundMethodLabel(method), label) << method.value_or("<none>").toStdString();
}

TEST_F(GarageConsignesTest, OperatorIsTheLoggedInUserElseAtelier)
{
    openPanel(1280, 820, 1);
    EXPECT_EQ(tab->operatorName(), QStringLiteral("Atelier"));
    login(QStringLiteral("cashier"));
    // The name is worked out when asked for: the login takes effect on a panel that is already
    // open.
    EXPECT_EQ(tab->operatorName(), QStringLiteral("Sara"));
}

} // namespace
