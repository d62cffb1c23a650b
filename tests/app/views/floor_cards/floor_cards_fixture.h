/*
 * Hosts one inspector card in a small visible widget so that tests can click its keys and read its
 * labels. A test calls startCard first, because the other helpers rely on the card and the
 * restaurant it sets up. It then alters a table or its check and calls show, which hands the card
 * a newly read copy of that table. Clicks go through tap, and requests that reach the workspace's
 * hooks end up in three lists for the test to compare.
 */
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QLabel>
#include <QVBoxLayout>

#include "../restaurant/order_panel_fixture.h"
#include "config/app_theme.h"
#include "views/restaurant/floor_card_free.h"
#include "views/restaurant/floor_card_occupied.h"
#include "views/restaurant/floor_card_preview.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_table_inspector_card.h"
#include "views/restaurant/split_bill_dialog.h"

// The inspector card of a table, in a panel of its own over the restaurant's real floor plan,
// check and database; the workspace's hooks record what the card asked of the view.
class FloorCardsTest : public OrderPanelFloorTest {
protected:
    std::unique_ptr<QWidget> host;
    // The card is built on a reference to this workspace. Default member destruction runs in
    // reverse and would end the workspace before the host, so TearDown resets both explicitly.
    std::unique_ptr<FloorPlanWorkspace> workspace;
    FloorTableInspectorCard* card = nullptr;
    SalesScreen* screen = nullptr;

    // The optional is stored as received, so an entry without covers stays distinct from one with
    // a number.
    QList<std::pair<QString, std::optional<int>>> entered;
    QList<std::pair<QString, int>> coverSteps;
    QStringList settled;

    bool wasDark = true;

    void TearDown() override
    {
        // Deletes the card too, as the host's child, while the workspace and the base fixture's
        // holders still exist.
        host.reset();
        AppTheme::install(wasDark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        workspace.reset();
        OrderPanelFloorTest::TearDown();
    }

    void startCard(bool dark = false)
    {
        QDir().mkpath(TestSupport::outputDir());
        screen = startRestaurant();
        // A failed ASSERT leaves only this function, so the calling test continues with card still
        // null.
        ASSERT_NE(screen, nullptr);
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("floorCardsHost"));
        // Must be read before the install below, or TearDown would restore the test's own theme.
        wasDark = AppTheme::isDarkContext(nullptr);
        AppTheme::install(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        host->setAutoFillBackground(true);
        host->resize(380, 860);
        workspace = std::make_unique<FloorPlanWorkspace>(holders().restaurant(), cart(), holders().settings());
        workspace->hooks.enterTable = [this](const RestaurantTable& table, std::optional<int> covers) { entered.append({table.id, covers}); };
        workspace->hooks.updateGuestCount = [this](const RestaurantTable& table, int covers) { coverSteps.append({table.id, covers}); };
        workspace->hooks.settleTable = [this](const RestaurantTable& table) { settled << table.id; };
        auto* column = new QVBoxLayout(host.get());
        column->setContentsMargins(12, 12, 12, 12);
        card = new FloorTableInspectorCard(*workspace, host.get());
        column->addWidget(card);
        // The stretch takes the spare height, keeping the card at the top; the margins leave it
        // 356 of the 380 pixels in width.
        column->addStretch(1);
        host->show();
    }

    RestaurantTable tableAt(int index) { return holders().restaurant().tablesForSelectedFloor().at(index); }
    // Returns a copy that later saves do not alter. The id must exist, since the lookup result is
    // dereferenced unchecked.
    RestaurantTable fresh(const QString& id) { return *holders().restaurant().findTableById(id); }

    void show(const QString& tableId, bool ready = false)
    {
        card->showTable(fresh(tableId), ready);
        TestSupport::settleLayouts();
    }

    // The table's check, made the cart's current one.
    void openCheck(const RestaurantTable& table, qint64 covers = 2)
    {
        cart().openOrSwitchToTableTab(table, holders().restaurant().floorNameForId(table.floorId), covers);
    }

    void changeTable(const QString& id, const std::function<void(RestaurantTable&)>& change)
    {
        RestaurantTable table = fresh(id);
        // Edits a local copy; the restaurant gets the change only through saveTable.
        change(table);
        holders().restaurant().saveTable(table);
    }

    // The first table, waiting for cleaning with nothing left to pay, shown on the card.
    RestaurantTable showCleaningTable()
    {
        const RestaurantTable table = tableAt(0);
        changeTable(table.id, [](RestaurantTable& t) {
            t.status = TableStatus::paidCleaning;
            t.totalAmount = 0;
        });
        show(table.id);
        // This copy predates the change, so it keeps the old status and total; fresh(table.id)
        // gives the saved ones.
        return table;
    }

    // The table in service with a steak on its check of two covers, shown: what the check owes.
    double showSteakCheck(const RestaurantTable& table)
    {
        // The check becomes current before the dish is added, and the status is set before show
        // reads the table again.
        openCheck(table, 2);
        addDish(steak);
        holders().restaurant().updateTableStatus(table.id, TableStatus::occupied);
        show(table.id);
        return cart().findTabForTable(table.id)->totalTtc(cart().settings());
    }

    template <typename W = QAbstractButton>
    W* in(QWidget* scope, const QString& name)
    {
        W* found = scope->findChild<W*>(name);
        // EXPECT records the failure without stopping, so a missing name still returns null.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QWidget* occupied() { return card->occupiedCard(); }
    QWidget* freeCard() { return card->freeCard(); }
    QString label(QWidget* scope, const QString& name) { return in<QLabel>(scope, name)->text(); }

    void tap(QWidget* scope, const QString& name)
    {
        auto* button = in(scope, name);
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Taps the card's split key: the dialog it opens, once shown.
    SplitBillDialog* openSplit()
    {
        tap(occupied(), QStringLiteral("floorCardSplit"));
        SplitBillDialog* dialog = nullptr;
        waitFor([&] {
            // Searched again on each poll, because the dialog may appear, or become visible, only
            // after the click.
            dialog = host->findChild<SplitBillDialog*>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    QList<FloorCardPreviewLine> previewLines()
    {
        return in<FloorCardPreviewList>(occupied(), QStringLiteral("floorCardPreviewList"))->previewModel()->lines();
    }
};
