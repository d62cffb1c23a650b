#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "product_grid_test_support.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/product_grid_delegate.h"
#include "views/widgets/product_grid_model.h"
#include "views/widgets/product_grid_recent_chip.h"
#include "views/widgets/standard_order_view.h"
#include "views/widgets/standard_order_view_ticket_model.h"

#include <QScopeGuard>

namespace {

// The grid's arrangement at different widths: the category levels, the vehicle banner and the
// recent/top chip.
class ProductGridLayoutTest : public OrderViewFixture {
protected:
    ProductGrid* grid = nullptr;

    void show(int width = 1100, int height = 760)
    {
        window->resize(width, height);
        grid = new ProductGrid(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }

    void settleLayout()
    {
        // The sizing follows resizes on the next turn of the event loop.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The articles whose options sheet the grid opens, in `optionSheets`.
    QList<qint64> optionSheets;
    void recordOptionSheets()
    {
        OrderViewHooks hooks;
        hooks.showModifierSheet = [this](QWidget*, const Product& product) {
            optionSheets << product.id;
            return true;
        };
        grid->setHooks(hooks);
    }
};

TEST(ProductGridLevelSizing, ColumnsAndRatiosOfTheProductsUnderTheTiles)
{
    struct Case {
        double width;
        bool pictures;
        int columns;
        double ratio;
    };
    // w = (width - 28 - 10 (columns - 1)) / columns.
    for (const Case& c : {Case{300, false, 1, 1.28}, Case{344, false, 2, 1.18}, Case{344, true, 2, 0.85},
                          Case{400, false, 2, 1.24}, Case{400, true, 2, 0.92}, Case{1000, false, 5, 1.24},
                          Case{1200, false, 6, 1.24}, Case{1300, false, 7, 1.24}, Case{1700, false, 7, 1.28}, Case{3000, true, 7, 0.92}}) {
        const ProductGrid::Sizing s = ProductGrid::levelSizingFor(c.width, c.pictures);
        EXPECT_EQ(s.columns, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(s.ratio, c.ratio) << c.width << (c.pictures ? " pictures" : "");
        EXPECT_DOUBLE_EQ(s.tileWidth, (c.width - 28 - 10.0 * (c.columns - 1)) / c.columns);
    }
}

TEST_F(ProductGridLayoutTest, ADeeperLevelScrollsItsTilesAndItsProductsAsOneArea)
{
    QList<Product> products;
    for (int i = 1; i <= 3; ++i) {
        Product p = article(100 + i, QStringLiteral("Jus %1").arg(i), 10, 9, QStringLiteral("Boissons"));
        p.subcategory = QStringLiteral("Jus frais %1").arg(i);
        products << p;
    }
    for (int i = 1; i <= 40; ++i)
        products << article(200 + i, QStringLiteral("Eau plate %1").arg(i), 12, 5, QStringLiteral("Boissons"));
    stock(products);
    change([](SettingsUpdate& u) { u.catalogDisplayMode = QStringLiteral("categoriesFirst"); });
    show(1000, 700);
    catalog().openCategory(QStringLiteral("Boissons"));
    settleLayout();
    ASSERT_EQ(grid->bodyPage(), QStringLiteral("subcategories"));

    auto* area = grid->findChild<QScrollArea*>(QStringLiteral("productGridLevelScroll"));
    auto* tiles = grid->findChild<QTableView*>(QStringLiteral("productGridCategoryTiles"));
    auto* cards = grid->findChild<QTableView*>(QStringLiteral("productGridDirectCards"));
    ASSERT_TRUE(area && tiles && cards);
    EXPECT_TRUE(area->isVisible());
    // Neither grid scrolls on its own: each is as tall as its rows, and the area scrolls.
    EXPECT_EQ(tiles->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(cards->verticalScrollBar()->maximum(), 0);
    const auto* model = qobject_cast<ProductGridModel*>(cards->model());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->productCount(), 40);
    EXPECT_GE(cards->height(), model->rowCount() * cards->verticalHeader()->defaultSectionSize());
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // The columns follow the level's own rule (172 per column), not the main grid's.
    const int scrollbar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(model->columnCount(), ProductGrid::levelSizingFor(area->width() - scrollbar, false).columns);
    EXPECT_EQ(model->columnCount(), 5);
    savePicture(window.get(), QStringLiteral("product_grid_level_top.png"));

    // Scrolled to the end, the last card is in sight and a tap adds it.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
    const QList<QModelIndex> last = model->indexesOfProduct(240);
    ASSERT_EQ(last.size(), 1);
    const QRect cell = cards->visualRect(last.first());
    const QPoint inArea = cards->viewport()->mapTo(area->viewport(), cell.center());
    EXPECT_TRUE(area->viewport()->rect().contains(inArea));
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).product.id, 240);
    savePicture(window.get(), QStringLiteral("product_grid_level_scrolled_to_end.png"));

    // A narrow level keeps the same single area, with fewer columns.
    window->resize(420, 700);
    settleLayout();
    EXPECT_EQ(model->columnCount(), ProductGrid::levelSizingFor(area->width() - scrollbar, false).columns);
    EXPECT_EQ(cards->verticalScrollBar()->maximum(), 0);
    savePicture(window.get(), QStringLiteral("product_grid_level_narrow.png"));
}

TEST_F(ProductGridLayoutTest, TheVehicleBannerTakesTwoRowsBelow540)
{
    change([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::autoParts; });
    show(900, 600);
    VehicleInfo vehicle;
    vehicle.vin = QStringLiteral("VF1RFB00123456789");
    vehicle.oilSpec.viscosity = QStringLiteral("5W-30");
    vehicle.oilSpec.capacityLiters = QStringLiteral("4,8 L");
    cart().setSelectedVehicle(vehicle);
    QApplication::processEvents();
    auto* parts = grid->findChild<QPushButton*>(QStringLiteral("productGridVehicleParts"));
    auto* deposit = grid->findChild<QPushButton*>(QStringLiteral("productGridVehicleDeposit"));
    auto* detach = grid->findChild<QToolButton*>(QStringLiteral("productGridVehicleDetach"));
    auto* info = grid->findChild<QLabel*>(QStringLiteral("productGridVehicleInfo"));
    ASSERT_TRUE(parts && deposit && detach && info);
    const auto sameRow = [](QWidget* a, QWidget* b) { return std::abs(a->geometry().center().y() - b->geometry().center().y()) < 8; };
    for (const auto& [width, twoRows] : {std::pair{900, false}, {540, false}, {539, true}, {380, true}}) {
        window->resize(width, 600);
        settleLayout();
        EXPECT_EQ(sameRow(parts, detach), !twoRows) << width;
        EXPECT_TRUE(sameRow(parts, deposit)) << width;
        if (twoRows) {
            // Information and the close button above, the two buttons under them.
            EXPECT_GT(parts->geometry().top(), info->geometry().top()) << width;
            EXPECT_GE(parts->geometry().top(), detach->geometry().bottom()) << width;
        } else {
            EXPECT_LT(deposit->geometry().right(), detach->geometry().left()) << width;
        }
        // Nothing spills over the banner's edge.
        EXPECT_LE(detach->geometry().right(), detach->parentWidget()->width()) << width;
        EXPECT_LE(deposit->geometry().right(), deposit->parentWidget()->width()) << width;
    }
    savePicture(window.get(), QStringLiteral("product_grid_vehicle_banner_narrow.png"));
    window->resize(900, 600);
    settleLayout();
    savePicture(window.get(), QStringLiteral("product_grid_vehicle_banner_wide.png"));
}

TEST_F(ProductGridLayoutTest, TheButtonsWrapOnlyWhenTheFieldWouldBeLeftUnder180)
{
    change([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::autoParts; });
    show(900, 600);
    QWidget* header = grid->findChild<QWidget*>(QStringLiteral("productGridSearchHeader"));
    ASSERT_TRUE(header);
    // Four buttons of 44 with gaps of 6 and margins of 8 leave the field 500 - 16 - 200 = 284
    // at a band of 500: the field keeps its buttons (the narrow band wraps from 395 down).
    for (const auto& [width, wrapped] : {std::pair{500, false}, {400, false}, {395, true}, {360, true}}) {
        window->resize(width, 600);
        settleLayout();
        EXPECT_EQ(header->property("buttonsWrapped").toBool(), wrapped) << width;
    }
    window->resize(360, 600);
    settleLayout();
    savePicture(window.get(), QStringLiteral("product_grid_search_header_wrapped.png"));
}

// The display-mode switch and the ERP sync button are an administrator's: a cashier taking the
// till over does not get them, even by a click on the hidden button, and the administrator coming
// back has them again, without waiting for a catalogue change.
TEST_F(ProductGridLayoutTest, TheAdminButtonsFollowWhoeverIsLoggedIn)
{
    people.addUser(QStringLiteral("Samira"), QStringLiteral("cashier"), QStringLiteral("2580"));
    show(1100, 700);
    auto* mode = grid->findChild<QPushButton*>(QStringLiteral("productGridDisplayModeButton"));
    auto* sync = grid->findChild<QToolButton*>(QStringLiteral("productGridSyncButton"));
    ASSERT_TRUE(mode && sync);
    const bool categoriesFirst = settings->isCategoriesFirstMode();
    for (const auto& [pin, admin] : {std::pair{"2580", false}, {"4815", true}}) {
        people.auth->lock();
        ASSERT_TRUE(people.auth->loginWithPin(QString::fromLatin1(pin)));
        settleLayout();
        EXPECT_EQ(mode->isVisible(), admin) << pin;
        EXPECT_EQ(sync->isVisible(), admin) << pin;
        if (!admin) {
            mode->click();
            EXPECT_EQ(settings->isCategoriesFirstMode(), categoriesFirst);
        }
    }
}

TEST_F(ProductGridLayoutTest, TheRecentTopChipEasesBetweenItsTwoLooks)
{
    change([](SettingsUpdate& u) { u.catalogDisplayMode = QStringLiteral("direct"); });
    stock({article(1, QStringLiteral("Coca-Cola 33cl"), 24, 8, QStringLiteral("Boissons"))});
    show();
    RecentTopChip* chip = grid->recentTopChip();
    ASSERT_TRUE(chip);
    ASSERT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->objectName(), QStringLiteral("product_grid_recent_top_chip"));
    EXPECT_EQ(chip->height(), 44);
    EXPECT_DOUBLE_EQ(chip->onAmount(), 0);
    EXPECT_EQ(chip->animation()->duration(), 160);
    // An ease-out curve: past half the change at half the time.
    EXPECT_GT(chip->animation()->easingCurve().valueForProgress(0.5), 0.6);

    QSignalSpy finished(chip->animation(), &QVariantAnimation::finished);
    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_TRUE(grid->recentTopActive());
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_DOUBLE_EQ(chip->onAmount(), 1);
    const RecentTopChip::Look on = RecentTopChip::lookAt(1, chip);
    EXPECT_EQ(on.background, AppTheme::accentOrangeOf(chip));
    EXPECT_EQ(on.ink, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(on.borderWidth, 1.4);
    EXPECT_GT(on.shadow, 0); // light theme
    // The painted chip is filled with the orange at its middle-left.
    const QImage image = chip->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(8, image.height() / 2)).rgb(), AppTheme::accentOrangeOf(chip).rgb());
    savePicture(grid, QStringLiteral("product_grid_recent_top_chip_on.png"));

    QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_FALSE(grid->recentTopActive());
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_DOUBLE_EQ(chip->onAmount(), 0);
    const RecentTopChip::Look off = RecentTopChip::lookAt(0, chip);
    EXPECT_NEAR(off.background.alphaF(), 0.08, 0.01);
    EXPECT_NEAR(off.border.alphaF(), 0.45, 0.01);
    EXPECT_EQ(off.ink.rgb(), AppTheme::accentOrangeOf(chip).rgb());
    EXPECT_DOUBLE_EQ(off.shadow, 0);
    // Halfway, every colour lies between the two looks.
    const RecentTopChip::Look half = RecentTopChip::lookAt(0.5, chip);
    EXPECT_GT(half.background.alphaF(), off.background.alphaF());
    EXPECT_LT(half.background.alphaF(), 1.0);
    EXPECT_GT(half.borderWidth, 1);
    EXPECT_LT(half.borderWidth, 1.4);

    // A short window draws the compact chip.
    window->resize(1100, 400);
    settleLayout();
    EXPECT_EQ(chip->height(), 38);
}

// How many pixels of `image` inside `area` are near `colour`.
int pixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 40)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < tolerance)
                ++count;
        }
    return count;
}

// The same grid in French and in Arabic: one card cut out of each view's picture.
class ProductGridArabicTest : public ProductGridLayoutTest {
protected:
    QImage cardPicture(Qt::LayoutDirection direction, qint64 id)
    {
        QApplication::setLayoutDirection(direction);
        show(1100, 700);
        QApplication::processEvents();
        QTableView* view = grid->productView();
        const QList<QModelIndex> cells = grid->productModel()->indexesOfProduct(id);
        EXPECT_EQ(cells.size(), 1);
        const QRect cell = cells.isEmpty() ? QRect() : view->visualRect(cells.first());
        const QImage image = view->viewport()->grab().toImage();
        savePicture(window.get(), direction == Qt::RightToLeft ? QStringLiteral("product_grid_arabic_rtl.png")
                                                               : QStringLiteral("product_grid_arabic_ltr.png"));
        delete grid;
        grid = nullptr;
        delete window->layout();
        return image.copy(cell);
    }
};

TEST_F(ProductGridArabicTest, TheCardsMirrorUnderArabic)
{
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    change([](SettingsUpdate& u) { u.catalogDisplayMode = QStringLiteral("direct"); });
    Product milk = article(1, QStringLiteral("حليب كامل 1 لتر"), 3, 8.5, QStringLiteral("ألبان"));
    milk.trackLots = true;
    Product water = article(2, QStringLiteral("ماء معدني سيدي علي"), 40, 6, QStringLiteral("مشروبات"));
    Product tea = article(3, QStringLiteral("Thé vert à la menthe"), 0, 22, QStringLiteral("Épicerie"));
    Product sugar = article(4, QStringLiteral("سكر قالب 2 كلغ"), 12, 17.5, QStringLiteral("ألبان"));
    sugar.priceWholesale = 15;
    stock({milk, water, tea, sugar});
    ASSERT_TRUE(cart().addProduct(milk, 2));

    const QImage ltr = cardPicture(Qt::LeftToRight, 1);
    const QImage rtl = cardPicture(Qt::RightToLeft, 1);
    ASSERT_FALSE(ltr.isNull());
    ASSERT_EQ(ltr.size(), rtl.size());
    const int w = ltr.width();
    const int h = ltr.height();
    const QColor green = AppTheme::primaryGreenOf(window.get());
    const QColor orange = AppTheme::accentOrangeOf(window.get());
    const QColor ink = AppTheme::textOf(window.get());
    // The quantity badge (solid green) sits in the trailing bottom corner, inside the card's
    // green border.
    const QRect bottomLeft(8, h * 3 / 4, w / 3 - 8, h / 4 - 9);
    const QRect bottomRight(w - w / 3, h * 3 / 4, w / 3 - 8, h / 4 - 9);
    EXPECT_GT(pixelsNear(ltr, bottomRight, green), 40);
    EXPECT_LT(pixelsNear(ltr, bottomLeft, green), 10);
    EXPECT_GT(pixelsNear(rtl, bottomLeft, green), 40);
    EXPECT_LT(pixelsNear(rtl, bottomRight, green), 10);
    // The low-stock pill (orange letters) at the trailing top corner.
    const QRect topLeft(0, 0, w / 3, h / 4);
    const QRect topRight(w - w / 3, 0, w / 3, h / 4);
    EXPECT_GT(pixelsNear(ltr, topRight, orange), 5);
    EXPECT_EQ(pixelsNear(ltr, topLeft, orange), 0);
    EXPECT_GT(pixelsNear(rtl, topLeft, orange), 5);
    EXPECT_EQ(pixelsNear(rtl, topRight, orange), 0);
    // The price starts at the leading edge: left in French, right in Arabic.
    const QRect priceLeft(0, h * 3 / 4, w / 4, h / 4);
    const QRect priceRight(w - w / 4 - w / 6, h * 3 / 4, w / 4, h / 4);
    EXPECT_GT(pixelsNear(ltr, priceLeft, ink, 60), pixelsNear(ltr, priceRight, ink, 60));
    EXPECT_GT(pixelsNear(rtl, priceRight, ink, 60), pixelsNear(rtl, priceLeft, ink, 60));
}

TEST_F(ProductGridArabicTest, TheTicketRowsMirrorAndTheirButtonsFollow)
{
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    stock({article(1, QStringLiteral("حليب كامل 1 لتر"), 30, 8.5, QStringLiteral("ألبان"))});
    QApplication::setLayoutDirection(Qt::RightToLeft);
    auto* view = new StandardOrderView([] {}, window.get());
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window->resize(1200, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(cart().addProduct(catalog().products().constFirst(), 1));
    QApplication::processEvents();
    QTableView* table = view->ticketTable();
    ASSERT_EQ(table->layoutDirection(), Qt::RightToLeft);
    // The "+" of the quantity cell is at its left under Arabic, and pressing it there adds one.
    const QModelIndex quantity = table->model()->index(0, StandardOrderTicketModel::quantity);
    const QRect cell = table->visualRect(quantity);
    const QRect plus = view->tableDelegate()->partRect(quantity, cell, StandardOrderTicketDelegate::Part::plus, Qt::RightToLeft);
    ASSERT_TRUE(plus.isValid());
    EXPECT_LT(plus.center().x(), cell.center().x());
    EXPECT_EQ(view->tableDelegate()->partAt(quantity, cell, plus.center(), Qt::RightToLeft), StandardOrderTicketDelegate::Part::plus);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, plus.center());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);
    // The total sits at the far side from its caption, the left one under Arabic.
    QLabel* total = view->findChild<QLabel*>(QStringLiteral("standardOrderTotalTtc"));
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->alignment() & Qt::AlignLeft);
    savePicture(window.get(), QStringLiteral("standard_order_view_arabic_rtl.png"));

    // Back to French while the page stands: the search text leaves room for the icon on the
    // left and the buttons on the right again, and the total goes back to the right.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::processEvents();
    EXPECT_EQ(view->searchField()->textMargins().left(), 30);
    EXPECT_EQ(view->searchField()->textMargins().right(), 76);
    EXPECT_TRUE(total->alignment() & Qt::AlignRight);
}

// The restaurant's "Catégories" view draws its articles as dish cards too: their options button
// opens the options, as on the menu's cards, instead of adding the plain dish.
TEST_F(ProductGridLayoutTest, TheOptionsButtonOfADishInTheCategoriesViewOpensItsOptions)
{
    change([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::fastFood; });
    stock({article(20, QStringLiteral("Steak frites"), 30, 85, QStringLiteral("Plats")),
           article(21, QStringLiteral("Soda citron"), 3, 15, QStringLiteral("Boissons"))});
    show(1100, 700);
    recordOptionSheets();
    grid->findChild<QPushButton*>(QStringLiteral("productGridDisplayModeButton"))->click();
    catalog().openCategory(QStringLiteral("Plats"));
    settleLayout();
    auto* cards = grid->findChild<QTableView*>(QStringLiteral("productGridCards"));
    ASSERT_TRUE(cards && cards->isVisible());
    const auto* model = qobject_cast<ProductGridModel*>(cards->model());
    ASSERT_TRUE(model);
    const QList<QModelIndex> cells = model->indexesOfProduct(20);
    ASSERT_EQ(cells.size(), 1);
    const QRectF button = ProductGridDelegate::optionsButtonRect(cards->visualRect(cells.first()), Qt::LeftToRight);
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, button.center().toPoint());
    EXPECT_EQ(optionSheets, QList<qint64>{20});
    EXPECT_TRUE(cart().items().isEmpty());
    savePicture(window.get(), QStringLiteral("product_grid_restaurant_categories_view.png"));
}

TEST_F(ProductGridArabicTest, ADishCardsOptionsButtonIsHitWhereItIsDrawn)
{
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    change([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::fastFood; });
    stock({article(20, QStringLiteral("طاجين لحم بالبرقوق"), 30, 85, QStringLiteral("أطباق")),
           article(21, QStringLiteral("Soda citron"), 3, 15, QStringLiteral("Boissons"))});
    QApplication::setLayoutDirection(Qt::RightToLeft);
    show(1100, 700);
    recordOptionSheets();
    auto* dishes = grid->findChild<QTableView*>(QStringLiteral("productGridDishCards"));
    ASSERT_TRUE(dishes && dishes->isVisible());
    const QList<QModelIndex> cells = grid->productModel()->indexesOfProduct(20);
    ASSERT_EQ(cells.size(), 1);
    const QRect cell = dishes->visualRect(cells.first());
    const QRectF button = ProductGridDelegate::optionsButtonRect(cell, Qt::RightToLeft);
    // Under Arabic the options button sits at the card's left; a press there opens the sheet
    // and adds nothing.
    EXPECT_LT(button.center().x(), cell.center().x());
    QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, button.center().toPoint());
    EXPECT_EQ(optionSheets, QList<qint64>{20});
    EXPECT_TRUE(cart().items().isEmpty());
    savePicture(window.get(), QStringLiteral("product_grid_restaurant_menu_arabic.png"));
}

} // namespace
