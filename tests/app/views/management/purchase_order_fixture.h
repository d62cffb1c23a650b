/*
 * Prepares stored suppliers and orders, opens the purchase-order dialog on them and waits until it
 * has loaded. A test puts its rows first, then calls openDialog, and calls reloaded after an
 * action that makes the dialog read again. Both waits end by settling the layouts, so positions
 * can be read straight afterwards.
 */
#pragma once

#include <memory>

#include <QListView>
#include <QSignalSpy>

#include "stock_dialog_fixture.h"
#include "core/database/people_store.h"
#include "core/database/purchasing_store.h"
#include "views/management/purchase_order_dialog.h"

// The purchase-order dialog over the test's database: suppliers, articles and stored orders
// laid out by each test, the dialog opened over the window with its lists read.
class PurchaseOrderTest : public StockScreenTest {
protected:
    std::unique_ptr<PurchaseOrderDialog> dialog;

    void SetUp() override
    {
        StockScreenTest::SetUp();
        (void)db().purchasing().getPurchaseOrders();
        // Clears both tables, so that counts and the initial supplier depend only on what the test
        // itself stores.
        for (const char* table : {"purchase_orders", "suppliers"})
            db().writer()->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        login(QStringLiteral("admin"));
    }

    void TearDown() override
    {
        // The dialog is created on the window, and a Qt parent deletes its children. Releasing it
        // before the base class cleans up keeps it from being deleted twice.
        dialog.reset();
        StockScreenTest::TearDown();
    }

    void putSupplier(qint64 id, const QString& name)
    {
        Supplier s;
        s.id = id;
        s.name = name;
        db().people().upsertSuppliers({s});
    }

    static PurchaseOrderItem line(const Product& p, double qty, double cost = 2.0)
    {
        PurchaseOrderItem i;
        i.product_id = p.id;
        i.product_ref = p.ref;
        i.product_label = p.label;
        i.ordered_qty = qty;
        i.unit_cost_ht = cost;
        i.vat_rate = p.vatRate;
        return i;
    }

    // Totals are summed without rounding: 3 units at 2.0 with 20% VAT add 6 before tax and 7.2
    // with tax. minutesAgo moves the creation time back, which gives orders a known sequence.
    PurchaseOrder putOrder(const QString& id, const QString& status, const QList<PurchaseOrderItem>& items, int minutesAgo = 0)
    {
        PurchaseOrder o;
        o.id = id;
        o.po_ref = QStringLiteral("BC-TEST-") + id;
        o.created_at = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        o.supplier_name = QStringLiteral("Atlas");
        o.status = status;
        o.items_json = items;
        for (const PurchaseOrderItem& i : items) {
            o.total_ht += i.ordered_qty * i.unit_cost_ht;
            o.total_ttc += i.ordered_qty * i.unit_cost_ht * (1 + i.vat_rate / 100);
        }
        db().purchasing().savePurchaseOrder(o);
        return o;
    }

    void openDialog(PurchaseOrderDialog::ExportPdf onExportPdf = {}, QSize windowSize = QSize(1280, 820))
    {
        window->resize(windowSize);
        window->show();
        dialog = std::make_unique<PurchaseOrderDialog>(std::move(onExportPdf), window.get());
        // The spy is connected before show(), so a load that finishes during that call is counted.
        // wait() only sees later signals, hence the check of count() first.
        QSignalSpy loaded(dialog.get(), &PurchaseOrderDialog::loadFinished);
        dialog->show();
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        TestSupport::settleLayouts();
    }

    void reloaded()
    {
        // This spy starts listening only now, so call it right after the action, before the event
        // loop has run.
        QSignalSpy loaded(dialog.get(), &PurchaseOrderDialog::loadFinished);
        ASSERT_TRUE(loaded.wait(10000));
        TestSupport::settleLayouts();
    }

    QString dialogNotice() const { return CartViews::currentNoticeText(dialog.get()); }

    // The rectangle must be in viewport coordinates; it alone decides where the click lands, and
    // the row plays no part.
    static void tap(QListView* list, int row, const QRect& rect)
    {
        Q_UNUSED(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};
