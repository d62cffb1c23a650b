/*
 * Sets up one refund scenario from end to end: SetUp prepares the login, two articles and the fake
 * printer, sell() and openShift() write rows straight into the database, and open() shows a dialog
 * that tap(), setMethod() and validate() drive through its widgets. Tests then compare the
 * dialog's state and notice with the tables. What the dialog relies on has to outlive it, which
 * fixes the order of the steps in TearDown.
 */
#pragma once

#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "../widgets/cart_panel_fixture.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/hardware/printer_service.h"
#include "loopback_devices.h"
#include "views/refund/refund_dialog.h"
#include "views/refund/refund_dialog_state.h"
#include "views/refund/refund_lines_view.h"

// The refund dialog over the test's database, opened on the test window (its holders and
// login), with the receipt printer a local fake and the ERP offline.
class RefundDialogTest : public CartViewTest {
protected:
    // Owned here although the window is passed as its parent, so it has to be reset while the
    // window still exists; otherwise both would delete it.
    std::unique_ptr<RefundDialog> dialog;
    std::unique_ptr<FakePrinter> printer;
    Product phone;
    Product cover;

    void SetUp() override
    {
        CartViewTest::SetUp();
        erp->setDatabase(&db());
        erp->setForceOffline(true);
        printer = std::make_unique<FakePrinter>();
        const quint16 port = printer->port();
        // The port is captured by value because the reader is called after SetUp has returned.
        PrinterService::instance().setSettingsReader([port] {
            PrinterSettings p;
            p.printerType = QStringLiteral("network");
            p.printerIp = QStringLiteral("127.0.0.1");
            p.printerPort = port;
            return p;
        });
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        phone = stored(1, QStringLiteral("Smartphone Atlas X"), 120, 5);
        cover = stored(2, QStringLiteral("Coque silicone"), 30, 10);
    }

    void TearDown() override
    {
        // The dialog goes first, then pending ERP work and queued events are drained. The settings
        // reader is cleared before the printer whose port it hands out is destroyed.
        dialog.reset();
        erp->waitForIdle();
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        PrinterService::instance().setSettingsReader(nullptr);
        printer.reset();
        CartViewTest::TearDown();
    }

    SaleOrder sell(const QString& ref, const QList<CartItem>& lines, PaymentMethodType method = PaymentMethodType::cash, qint64 customerId = 0,
                   const QString& customerName = QStringLiteral("Client comptoir"), int minutesAgo = 5)
    {
        SaleOrder s;
        // The id is derived from the ref, so two sales in one test need different refs.
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.customerId = customerId;
        s.customerName = customerName;
        s.items = lines;
        for (const CartItem& l : lines) {
            s.totalTtc += l.totalTtc();
            s.totalHt += l.totalHt();
        }
        s.totalVat = s.totalTtc - s.totalHt;
        s.paymentMethod = method;
        if (method == PaymentMethodType::credit)
            s.creditAmount = s.totalTtc;
        else
            s.cashAmount = s.totalTtc;
        s.amountPaid = s.totalTtc;
        s.cashierName = QStringLiteral("Sara");
        // The default of 5 minutes puts the sale 300 seconds back, inside the shift that
        // openShift() starts 3600 seconds back.
        s.createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        EXPECT_TRUE(db().sales().insertSale(s));
        return s;
    }

    // Writes the shift to the database only; a test that needs it in the shift provider loads it
    // there itself. The fixed id is what the tests' SQL looks for.
    Shift openShift()
    {
        Shift shift;
        shift.id = QStringLiteral("shift-1");
        shift.start_time = QDateTime::currentDateTime().addSecs(-3600);
        shift.starting_cash = 200;
        db().shifts().insertShift(shift);
        return shift;
    }

    RefundDialog* open(const std::optional<SaleOrder>& order = std::nullopt, const std::optional<QString>& ref = std::nullopt,
                       QSize size = QSize(1280, 800))
    {
        window->resize(size);
        window->show();
        // Opening again destroys the previous dialog, so pointers and state references taken from
        // it must not be used afterwards.
        dialog = std::make_unique<RefundDialog>(order, ref, window.get());
        dialog->show();
        TestSupport::settleLayouts();
        return dialog.get();
    }

    RefundDialogState& state() { return dialog->state(); }
    QLineEdit* searchField() { return named<QLineEdit>(dialog.get(), QStringLiteral("refundSearchField")); }
    QPushButton* validateButton() { return named<QPushButton>(dialog.get(), QStringLiteral("refundValidateButton")); }
    RefundLinesView* lines() { return named<RefundLinesView>(dialog.get(), QStringLiteral("refundLinesView")); }

    void tap(RefundLinesView::Area area, int row)
    {
        const QRect r = lines()->areaRect(row, area);
        // An empty rectangle means there is nothing to click in that row, and its centre would be
        // a meaningless point.
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(lines()->viewport(), Qt::LeftButton, {}, r.center());
    }

    void setMethod(const QString& value)
    {
        auto* combo = named<QComboBox>(dialog.get(), QStringLiteral("refundMethodCombo"));
        // Selects by the stored value, not the visible label; an unknown value gives index -1 and
        // leaves nothing selected.
        combo->setCurrentIndex(combo->findData(value));
    }

    // Presses the validation button and waits until the posting is over.
    void validate()
    {
        ASSERT_TRUE(validateButton()->isEnabled());
        QTest::mouseClick(validateButton(), Qt::LeftButton);
        KAVRI_WAIT_TRUE(!state().isProcessing(), 20000);
    }

    double stockOf(qint64 id)
    {
        return db().writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), {id}).toDouble();
    }
    QVariant scalar(const QString& sql, const QVariantList& args = {}) { return db().writer()->scalar(sql, args); }
};
