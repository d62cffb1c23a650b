/*
 * Opens the multi-store stock dialog for one article and reads its rows back through their object
 * names, with the ERP either offline or played by a fake server. Tests call goOnline() and cache()
 * as needed before opening, since the dialog starts loading when shown. TearDown then destroys the
 * dialog and quiets the ERP service, in that order.
 */
#pragma once

#include <QHostAddress>
#include <QLabel>
#include <QPushButton>

#include "../management/stock_dialog_fixture.h"
#include "../../core/sync/fake_erp_server.h"

#include "views/management/multi_store_stock_dialog.h"

// The multi-store dialog over the test's database and settings, its ERP a fake on loopback.
class MultiStoreTest : public StockScreenTest {
protected:
    FakeErpServer server;
    std::unique_ptr<MultiStoreStockDialog> dialog;
    bool online = false;

    static QString api(const QString& path) { return QStringLiteral("/acme/api/index.php") + path; }

    void TearDown() override
    {
        dialog.reset();
        // The service may still have requests under way. They have to end while the fake server, a
        // member destroyed only after TearDown, is there to answer them.
        if (online) {
            erp->setForceOffline(true);
            EXPECT_TRUE(QTest::qWaitFor([this] { return erp->isIdle(); }, 30000));
        }
        StockScreenTest::TearDown();
    }

    void goOnline()
    {
        online = true;
        erp->http().setProxy(server.proxy());
        // Gives the made-up host a private network address without DNS; allowLanHttp goes with it,
        // as the link uses plain HTTP.
        erp->http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
        ErpLinkSettings link;
        link.dolibarrUrl = QStringLiteral("http://erp.lan/acme");
        link.apiKey = QStringLiteral("k-secret");
        link.allowLanHttp = true;
        erp->setLinkSettings(link);
        erp->setForceOffline(false);
        server.routes[api(QStringLiteral("/status"))] = {200, "{}", {}};
    }

    static DolibarrWarehouse warehouse(qint64 id, const QString& label, const QString& town = QString())
    {
        DolibarrWarehouse w;
        w.id = id;
        w.label = label;
        // An empty town stays unset, so tests can tell a warehouse without a town from one with a
        // blank town.
        if (!town.isEmpty())
            w.town = town;
        return w;
    }

    void cache(const std::vector<DolibarrWarehouse>& list, qint64 own)
    {
        settings->setAvailableWarehouses(list, false);
        // The station's own warehouse is named "Boutique" whatever label the list gives that id.
        ASSERT_TRUE(settings->setWarehouse(own, QStringLiteral("Boutique")).success);
    }

    void open(const Product& p, QSize size = QSize(1100, 800))
    {
        window->resize(size);
        window->show();
        dialog = std::make_unique<MultiStoreStockDialog>(p, window.get());
        // Created before show(), so that a load ending at once is not missed.
        QSignalSpy loaded(dialog.get(), &MultiStoreStockDialog::loadFinished);
        dialog->show();
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(20000));
        TestSupport::settleLayouts();
    }

    // The dialog over article 7, opened while the ERP holds back its stock answer.
    void openWhileTheErpHoldsItsAnswer()
    {
        // open() cannot serve here, as it waits for a load that cannot end yet. This returns with
        // the dialog still loading; the test decides whether to release the answer or close the
        // dialog first.
        goOnline();
        cache({warehouse(1, QStringLiteral("Dépôt Central"))}, 1);
        server.routes[api(QStringLiteral("/products/7/stock"))] = {200, R"({"stock_reel":5})", {}};
        server.held << api(QStringLiteral("/products/7/stock"));
        window->resize(1100, 800);
        window->show();
        dialog = std::make_unique<MultiStoreStockDialog>(article(7, QStringLiteral("Perceuse"), QStringLiteral("PER-18"), 4), window.get());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return server.heldCount() == 1; }, 20000));
    }

    QFrame* row(qint64 id) const { return dialog->findChild<QFrame*>(QStringLiteral("multiStoreRow_") + QString::number(id)); }
    QString pill(qint64 id) const
    {
        // A missing row or pill gives a text such as "<no row 7>", so a failed comparison names
        // the warehouse instead of crashing.
        QFrame* r = row(id);
        QLabel* l = r ? r->findChild<QLabel*>(QStringLiteral("multiStoreRowPill")) : nullptr;
        return l ? l->text() : QStringLiteral("<no row %1>").arg(id);
    }
    // Null both when the row is missing and when it has no transfer button.
    QPushButton* transferOf(qint64 id) const
    {
        QFrame* r = row(id);
        return r ? r->findChild<QPushButton*>(QStringLiteral("multiStoreRowTransfer")) : nullptr;
    }
    bool isOwn(qint64 id) const
    {
        QFrame* r = row(id);
        // Asks for both the property and the badge, so a row marked in only one of the two ways
        // does not pass.
        return r && r->property("ownWarehouse").toBool() && r->findChild<QLabel*>(QStringLiteral("multiStoreOwnBadge"));
    }
    int requests(const QString& path) const
    {
        // The whole path must match, query string included.
        return int(std::count_if(server.seen.cbegin(), server.seen.cend(), [&path](const FakeErpServer::Seen& s) { return s.path == path; }));
    }
    // The label is not checked for null, so the dialog must be open.
    QString total() const { return dialog->findChild<QLabel*>(QStringLiteral("multiStoreTotal"))->text(); }
};
