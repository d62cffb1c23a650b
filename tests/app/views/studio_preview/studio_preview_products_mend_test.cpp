#include "studio_preview_fixture.h"

#include "providers/catalog_provider.h"

TEST_F(StudioPreviewTest, ALoadedCatalogueHolderGivesTheFirstProductsWithoutSharingItsList)
{
    for (int i = 0; i < 6; ++i)
        stored(601 + i, QStringLiteral("Plat %1").arg(i), 40 + i, 10);
    showPanel();
    loadCatalog();
    CatalogProvider& catalog = holders->catalog();
    QSignalSpy changed(&catalog, &CatalogProvider::changed);
    catalog.loadCatalog();
    KAVRI_WAIT_TRUE(catalog.productList().size() >= 6 && !changed.isEmpty(), 5000);
    TestSupport::settleLayouts();

    // The holder wins over the studio's own list, in its order.
    const QList<Product>& preview = panel->canvas()->previewProducts();
    ASSERT_EQ(preview.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(preview.at(i).id, catalog.productList().at(i).id);
    // Holding a share would make each change the holder makes in place copy the catalogue.
    EXPECT_TRUE(catalog.productList().isDetached());
}
