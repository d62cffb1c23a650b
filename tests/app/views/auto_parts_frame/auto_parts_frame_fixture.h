/*
 * Puts a parts lookup dialog over the window, holders and database that the cart fixture sets up,
 * with a parts service built for the tenant "test". A test calls open(), waits on settled() before
 * it reads what the loads fill in, and uses modal() to fetch a dialog raised on top of the lookup.
 * Teardown goes the other way round: pool threads first, then the parts service, then the base
 * fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

#include "../widgets/cart_panel_fixture.h"
#include "config/app_theme.h"
#include "core/services/auto_parts/auto_parts_service.h"
#include "providers/catalog_provider.h"
#include "views/pos/widgets/auto_parts_lookup_dialog.h"
#include "views/pos/widgets/auto_parts_lookup_header.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"

// The lookup over a tenant database of its own, with the parts service offline (no address).
class AutoPartsFrameTest : public CartViewTest {
protected:
    std::unique_ptr<AutoPartsService> parts;

    void SetUp() override
    {
        CartViewTest::SetUp();
        AutoPartsServiceConfig config;
        config.tenantSlug = [] { return QStringLiteral("test"); };
        parts = std::make_unique<AutoPartsService>(db(), config);
        window->show();
    }

    void TearDown() override
    {
        // Worker reads of a closed lookup end before the database goes.
        QThreadPool::globalInstance()->waitForDone();
        // The service was built on db(), so it goes before the base fixture is torn down.
        parts.reset();
        CartViewTest::TearDown();
    }

    AutoPartsLookupServices services()
    {
        AutoPartsLookupServices s;
        s.cart = &holders->cart();
        s.catalog = &holders->catalog();
        s.database = &db();
        s.settings = settings.get();
        s.sounds = sounds.get();
        s.parts = parts.get();
        return s;
    }

    std::unique_ptr<AutoPartsLookupDialog> open(const std::optional<VehicleInfo>& vehicle = std::nullopt)
    {
        auto dialog = std::make_unique<AutoPartsLookupDialog>(services(), vehicle, window.get());
        // Shown rather than executed, so the call returns at once and the test drives the dialog.
        // The caller owns it and must drop it before the parent window, which would otherwise
        // delete it a second time.
        dialog->QWidget::show();
        return dialog;
    }

    // Waits until the opening loads (tree, and the vehicle's parts) are in.
    static bool settled(AutoPartsLookupDialog& dialog)
    {
        // Gives false after ten seconds instead of hanging, so callers assert on the result.
        return QTest::qWaitFor([&] { return !dialog.state().vehicleTree().isEmpty() && !dialog.state().isLoading(); }, 10000);
    }

    void dark()
    {
        AppTheme::install(AppTheme::darkTheme());
        window->setPalette(AppTheme::darkTheme().palette);
    }

    static VehicleInfo clio(const QString& vin = QString(), const QString& plate = QString())
    {
        VehicleInfo v;
        v.make = QStringLiteral("Renault");
        v.model = QStringLiteral("Clio IV");
        v.engine = QStringLiteral("1.5 dCi 90 ch");
        v.engineCode = QStringLiteral("K9K");
        v.year = QStringLiteral("2017");
        v.platform = QStringLiteral("RENAULT_K9K");
        v.vin = vin;
        v.licensePlate = plate;
        return v;
    }

    template <typename T>
    static T* modal()
    {
        T* found = nullptr;
        // A dialog that never shows leaves `found` null, which the caller checks.
        (void)QTest::qWaitFor([&] { return (found = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr; }, 5000);
        return found;
    }
};
