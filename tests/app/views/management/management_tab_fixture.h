#pragma once

#include <memory>

#include <QSignalSpy>

#include "../widgets/cart_panel_fixture.h"
#include "views/management/management_context.h"

// A back office tab over the test's database: the window's context, the tab once opened, and
// the loaded lists it reads.
template <typename Tab>
class ManagementTabTest : public CartViewTest {
protected:
    std::unique_ptr<ManagementContext> context;
    Tab* tab = nullptr;

    void SetUp() override
    {
        CartViewTest::SetUp();
        context = std::make_unique<ManagementContext>();
        context->setWindow(window.get());
    }

    void TearDown() override
    {
        delete tab;
        tab = nullptr;
        context.reset();
        // A write sent to the ERP ends before the database goes.
        if (_offlineErp)
            erp->waitForIdle();
        CartViewTest::TearDown();
    }

    // The tab's writes go through the ERP, which stays offline: they are stored and queued.
    void useOfflineErp()
    {
        erp->setDatabase(&db());
        erp->setForceOffline(true);
        _offlineErp = true;
    }

    void load()
    {
        QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
        context->loadData(true);
        ASSERT_TRUE(finished.wait(10000));
    }

    void open(int width = 1440, int height = 820)
    {
        load();
        tab = new Tab(*context, window.get());
        window->resize(width, height);
        tab->resize(width, height);
        window->show();
        tab->show();
        TestSupport::settleLayouts();
    }

private:
    bool _offlineErp = false;
};
