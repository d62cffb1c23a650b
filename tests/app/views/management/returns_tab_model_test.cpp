/*
 * Checks the returns tab's filtering, figures and texts on the four sample returns, with no window
 * and no database. The same list goes through `filtered`, `figuresOf` and the label functions, so
 * the numbers expected here follow directly from the sample rows. The two dialogs' text and amount
 * functions are called on their classes, without building a dialog.
 */
#include "test_support.h"

#include <functional>

#include "returns_tab_samples.h"
#include "views/management/returns_tab_follow_up_dialog.h"
#include "views/management/returns_tab_model.h"
#include "views/management/returns_tab_reintegrate_dialog.h"

namespace {

using namespace ReturnsTabSamples;

// Keeps the order of the input, so comparing ids also checks that filtering does not reorder the
// rows.
QStringList idsOf(const QList<ProductReturn>& returns)
{
    QStringList ids;
    for (const ProductReturn& r : returns)
        ids << r.id;
    return ids;
}

TEST(ReturnsTabModelTest, FiltersFiguresAndTexts)
{
    const QList<ProductReturn> all = sampleReturns();
    using Filter = ReturnsTabModel::Filter;
    // Starts from a default Filter and changes just what the case names; the fields left alone let
    // rows through, as the "no filter" case shows.
    const auto with = [](std::function<void(Filter&)> change) {
        Filter f;
        change(f);
        return f;
    };
    struct Case {
        const char* what;
        Filter filter;
        QStringList ids;
    };
    // RET-01 carries no tracking code and still counts as pending, while RET-04 has the code
    // "archived" and is left out by that filter. RET-03 has no supplier, so a supplier filter
    // drops it.
    const QList<Case> cases{
        {"no filter", Filter{}, {"RET-01", "RET-02", "RET-03", "RET-04"}},
        {"a supplier drops the returns without one", with([](Filter& f) { f.supplierId = 3; }), {"RET-01", "RET-04"}},
        {"pending hides an unknown code", with([](Filter& f) { f.tracking = QStringLiteral("pending"); }), {"RET-01"}},
        {"refunded", with([](Filter& f) { f.tracking = QStringLiteral("refunded"); }), {"RET-02"}},
        {"out of stock", with([](Filter& f) { f.stock = QStringLiteral("HORS_STOCK"); }), {"RET-01", "RET-03", "RET-04"}},
        {"in stock", with([](Filter& f) { f.stock = QStringLiteral("EN_STOCK"); }), {"RET-02"}},
        {"search by label, any case", with([](Filter& f) { f.search = QStringLiteral("CASQUE"); }), {"RET-01"}},
        {"search by ref", with([](Filter& f) { f.search = QStringLiteral("ref-3"); }), {"RET-03"}},
        {"search by ticket", with([](Filter& f) { f.search = QStringLiteral("tk-2026-000102"); }), {"RET-02"}},
        {"search by return id", with([](Filter& f) { f.search = QStringLiteral("ret-04"); }), {"RET-04"}},
        {"search by supplier", with([](Filter& f) { f.search = QStringLiteral("sud"); }), {"RET-02"}},
        {"search by customer", with([](Filter& f) { f.search = QStringLiteral("bennani"); }), {"RET-02"}},
        {"search by cashier", with([](Filter& f) { f.search = QStringLiteral("karim"); }), {"RET-03"}},
        {"a blank typed is kept", with([](Filter& f) { f.search = QStringLiteral("souris "); }), {}},
        {"not the reason", with([](Filter& f) { f.search = QStringLiteral("grésillement"); }), {}},
        {"all four together", with([](Filter& f) {
             // The conditions add up: supplier 3 leaves RET-01 and RET-04, and "pending" then
             // drops RET-04.
             f.supplierId = 3;
             f.tracking = QStringLiteral("pending");
             f.stock = QStringLiteral("HORS_STOCK");
             f.search = QStringLiteral("casque");
         }),
         {"RET-01"}},
    };
    for (const Case& c : cases) {
        // The cases share one check, so a failure needs the case's text to tell which one it was.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(idsOf(ReturnsTabModel::filtered(all, c.filter)), c.ids);
    }

    // Over every return; what a supplier paid back counts even once the claim became a loss.
    const ReturnsTabModel::Figures f = ReturnsTabModel::figuresOf(all);
    EXPECT_EQ(f.count, 4);
    // 300 + 90 + 45 + 60, the amounts given back to customers.
    EXPECT_DOUBLE_EQ(f.refunded, 495);
    EXPECT_EQ(f.outOfStock, 3);
    // RET-01 alone, for its 300: the unknown code of RET-04 keeps its 60 out of the pending
    // amount.
    EXPECT_EQ(f.pending, 1);
    EXPECT_DOUBLE_EQ(f.pendingAmount, 300);
    // 80 from RET-02 and 20 from the lost RET-03.
    EXPECT_DOUBLE_EQ(f.recovered, 100);
    EXPECT_EQ(f.settled, 1);

    EXPECT_EQ(ReturnsTabModel::badgeLabel(all.at(1)), QStringLiteral("Remboursé (80,00 DH)"));
    EXPECT_EQ(ReturnsTabModel::badgeLabel(all.at(2)), QStringLiteral("Perte Sèche"));
    // An unknown code falls back to the waiting badge, although the filter and the figures do not
    // count it as pending.
    EXPECT_EQ(ReturnsTabModel::badgeLabel(all.at(3)), QStringLiteral("En attente"));
    // With no amount from the supplier the badge drops the brackets rather than showing 0,00.
    ProductReturn unpaid = all.at(1);
    unpaid.supplier_refund_amount = 0;
    EXPECT_EQ(ReturnsTabModel::badgeLabel(unpaid), QStringLiteral("Remboursé"));
    EXPECT_EQ(ReturnsTabModel::quantityText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(ReturnsTabModel::quantityText(2), QStringLiteral("2"));
    // Cut, not rounded: 1.5 gives 1. The question below therefore says 1× for a return of 1.5.
    EXPECT_EQ(ReturnsTabModel::wholeQuantityText(1.5), QStringLiteral("1"));
    EXPECT_EQ(ReturnsTabReintegrateDialog::messageFor(all.at(0)),
              QStringLiteral("Voulez-vous réintégrer 1× \"Casque Bluetooth\" dans le stock magasin ?"));

    // The follow-up editor's amount: what the supplier paid, else what the customer got.
    EXPECT_EQ(ReturnsTabFollowUpDialog::initialAmountText(all.at(0)), QStringLiteral("300.00"));
    // RET-02 gave the customer 90 and got 80 from the supplier: the supplier's amount wins.
    EXPECT_EQ(ReturnsTabFollowUpDialog::initialAmountText(all.at(1)), QStringLiteral("80.00"));
    // Comma and point both work as the decimal mark. Text that is no finite number gives 0, "inf"
    // included, so such a value cannot reach an amount.
    for (const auto& [text, value] : QList<QPair<QString, double>>{
             {QStringLiteral("12,5"), 12.5}, {QStringLiteral("12.5"), 12.5}, {QStringLiteral("abc"), 0}, {QString(), 0}, {QStringLiteral("inf"), 0},
             // Thousands written apart, as amounts are shown (a plain space, a no-break space).
             {QStringLiteral("1 234,50"), 1234.5}, {QString::fromUtf8("12\u00a0500"), 12500}, {QString::fromUtf8("1\u202f000,00"), 1000}})
        EXPECT_DOUBLE_EQ(ReturnsTabFollowUpDialog::amountOf(text), value) << text.toStdString();
}

} // namespace
