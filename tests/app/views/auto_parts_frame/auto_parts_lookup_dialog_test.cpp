/*
 * Drives the parts lookup dialog through real clicks and direct calls on its state, then checks
 * the dialog, the cart and the database against each other. A vehicle reaches the state either
 * through open() or through setActiveVehicle, and the tests separate what is true at once from
 * what needs settled() or a polled wait. Tabs, compact layout, vehicle storage and closing each
 * get their own test. The cart and the window belong to the fixture, so steps that change them
 * come in a set order within a test.
 */
#include "auto_parts_frame_fixture.h"

#include <QStackedWidget>

#include "core/database/auto_parts_store.h"
#include "core/services/auto_parts/vin_rules.h"
#include "providers/keyboard_provider.h"
#include "views/pos/widgets/auto_parts_lookup_header.h"
#include "views/pos/widgets/auto_parts_lookup_tab_bar.h"
#include "views/pos/widgets/auto_parts_vehicle_strip.h"

namespace {

// Seventeen characters long, and checked against VinRules before the storage test relies on it: a
// shorter VIN would not be stored.
const QString kVin = QStringLiteral("VF1LSDAAH12345678");

} // namespace

TEST_F(AutoPartsFrameTest, OpeningWithoutAVehicleShowsTheFirstTabNoStripAndPreselectsTheFirstMake)
{
    auto dialog = open();
    AutoPartsLookupState& state = dialog->state();
    EXPECT_EQ(state.currentTab(), 0);
    EXPECT_EQ(dialog->pages()->currentIndex(), 0);
    EXPECT_FALSE(dialog->strip()->isVisible());
    EXPECT_TRUE(state.partGroups().isEmpty());
    ASSERT_TRUE(settled(*dialog));
    // The make is read after the wait because it comes from the vehicle tree, which a background
    // load fills; a lookup closed before that load lands has no make.
    ASSERT_TRUE(state.selectedMake().has_value());
    EXPECT_EQ(*state.selectedMake(), state.vehicleTree().first().first);
    EXPECT_FALSE(cart().selectedVehicle().has_value());
    EXPECT_EQ(AutoPartsLookupTabBar::labels(),
        QStringList({ QStringLiteral("1. Par Carte Grise (VIN) & Clients"), QStringLiteral("2. Choisir Marque & Modèle"),
            QStringLiteral("3. Recherche directe Réf. / Pièce") }));
    // No on-screen keyboard on this station: no keyboard button.
    EXPECT_EQ(dialog->header()->keyboardButton(), nullptr);
    picture(dialog.get(), QStringLiteral("auto_parts_lookup_no_vehicle_light"));
}

TEST_F(AutoPartsFrameTest, TheTabBarAndTheStateFollowEachOther)
{
    auto dialog = open();
    QTest::mouseClick(dialog->tabBar()->tab(2), Qt::LeftButton);
    EXPECT_EQ(dialog->state().currentTab(), 2);
    EXPECT_EQ(dialog->pages()->currentIndex(), 2);
    // The opposite direction: the signal is emitted on the state, with no click, so the bar and
    // the pages must both follow it. The click above covers bar to state.
    emit dialog->state().tabRequested(1);
    EXPECT_EQ(dialog->tabBar()->current(), 1);
    EXPECT_EQ(dialog->pages()->currentIndex(), 1);
    EXPECT_TRUE(dialog->tabBar()->tab(1)->isChecked());
    EXPECT_FALSE(dialog->tabBar()->tab(2)->isChecked());
}

TEST_F(AutoPartsFrameTest, OpeningWithAVehicleFillsTheFieldsShowsTheStripAndDoesNotHandItToTheCartAgain)
{
    const VehicleInfo vehicle = clio(kVin, QStringLiteral("12345-A-6"));
    auto dialog = open(vehicle);
    AutoPartsLookupState& state = dialog->state();
    EXPECT_EQ(state.vinText(), kVin);
    EXPECT_EQ(state.plateText(), QStringLiteral("12345-A-6"));
    EXPECT_FALSE(state.partGroups().isEmpty()); // the offline groups, at once
    EXPECT_FALSE(state.isLoading());
    EXPECT_TRUE(dialog->strip()->isVisible());
    // This test puts no vehicle in the cart, so one found here could have come from nothing but
    // the dialog. Whoever opens the lookup with a vehicle is expected to have set the cart
    // already.
    EXPECT_FALSE(cart().selectedVehicle().has_value());
    ASSERT_TRUE(settled(*dialog));
    EXPECT_FALSE(state.partGroups().isEmpty());
    picture(dialog.get(), QStringLiteral("auto_parts_lookup_vehicle_wide_light"));
}

TEST_F(AutoPartsFrameTest, TheDialogIsCompactWhenLowOrWhileTheKeyboardIsUp)
{
    struct Case {
        QSize area;
        bool keyboard;
        QSize size;
        bool compact;
    };
    // The expected sizes fit 98% of the width and 97% of the height, cut to whole pixels: 1260 x
    // 780 gives 1234.8 x 756.6, so 1234 x 756. A large area stops at 1460 x 940, a small one is
    // filled completely, and the keyboard case takes the full height of 780.
    const QList<Case> cases {
        { { 1260, 780 }, false, { 1234, 756 }, false },
        { { 2000, 1200 }, false, { 1460, 940 }, false },
        { { 700, 500 }, false, { 700, 500 }, true },
        { { 1260, 640 }, false, { 1234, 620 }, true },
        { { 1260, 780 }, true, { 1234, 780 }, true },
    };
    for (const Case& c : cases) {
        const QSize size = AutoPartsLookupDialog::sizeFor(c.area, c.keyboard);
        EXPECT_EQ(size, c.size) << c.area.width() << "x" << c.area.height();
        // Compactness is judged from the dialog's resulting height, not the area's: 756 is roomy
        // and 620 is compact. With the keyboard up, even 780 is compact.
        EXPECT_EQ(AutoPartsLookupDialog::isCompactFor(size.height(), c.keyboard), c.compact);
    }

    window->resize(1280, 660);
    auto low = open(clio(kVin));
    EXPECT_TRUE(low->isCompact());
    EXPECT_FALSE(low->findChild<QWidget*>(QStringLiteral("autoPartsLookupSubtitle"))->isVisible());
    ASSERT_TRUE(settled(*low));
    picture(low.get(), QStringLiteral("auto_parts_lookup_vehicle_compact_light"));
    low->reject();

    window->resize(1280, 800);
    // Declared before the dialog that uses it, so on leaving the test the dialog is destroyed
    // first.
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    auto dialog = open();
    EXPECT_FALSE(dialog->isCompact());
    ASSERT_NE(dialog->header()->keyboardButton(), nullptr);
    EXPECT_EQ(dialog->header()->keyboardButton()->toolTip(), QStringLiteral("Afficher le clavier"));
    QTest::mouseClick(dialog->header()->keyboardButton(), Qt::LeftButton);
    ASSERT_TRUE(keyboard.isVisible());
    EXPECT_TRUE(dialog->isCompact());
    // Same height as the last row of the table: with the keyboard up the dialog takes all the
    // height it is given.
    EXPECT_EQ(dialog->height(), 780);
    EXPECT_EQ(dialog->header()->keyboardButton()->toolTip(), QStringLiteral("Masquer le clavier"));
    keyboard.hide();
    EXPECT_FALSE(dialog->isCompact());
    dialog->reject();
    // The window belongs to the fixture and outlives this local keyboard, so the pointer is
    // withdrawn before the keyboard is destroyed.
    VirtualKeyboardProvider::provide(window.get(), nullptr);
}

TEST_F(AutoPartsFrameTest, AVehicleIsStoredForTheTicketsCustomerOnlyWithAValidVinOrAPlate)
{
    ASSERT_TRUE(VinRules::isValid17CharVin(kVin));
    const Customer walkIn = cart().selectedCustomer();
    ASSERT_EQ(walkIn.id, 0);
    struct Case {
        QString vin;
        QString plate;
        std::optional<QString> storedVin;
    };
    // A valid VIN is stored as it is. With no VIN, the plate makes a substitute: 77-B-9 becomes
    // IMMAT-77-B-9. The eight characters of VF1SHORT without a plate, or nothing at all, leave no
    // row.
    const QList<Case> cases {
        { kVin, QStringLiteral("AB-1"), kVin },
        { QString(), QStringLiteral("77-B-9"), QStringLiteral("IMMAT-77-B-9") },
        { QStringLiteral("VF1SHORT"), QString(), std::nullopt },
        { QString(), QString(), std::nullopt },
    };
    auto dialog = open();
    for (const Case& c : cases) {
        bool done = false;
        std::optional<QString> error;
        const VehicleInfo vehicle = clio(c.vin, c.plate);
        // The callback writes to locals of this loop pass by reference, so the pass must not end
        // before done is set.
        dialog->state().setActiveVehicle(vehicle, false, true, [&](std::optional<QString> e) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(dialog->state().isLoading());
        // The cart has the vehicle before the callback runs, and also in the two cases that store
        // nothing.
        ASSERT_TRUE(cart().selectedVehicle().has_value());
        EXPECT_EQ(cart().selectedVehicle()->licensePlate, c.plate);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        // Skipping the storage is not reported as an error.
        EXPECT_FALSE(error.has_value());
        EXPECT_FALSE(dialog->state().isLoading());
    }
    const QList<QVariantMap> rows = db().autoParts().getCustomerVehicles();
    ASSERT_EQ(rows.size(), 2);
    QStringList vins;
    for (const QVariantMap& row : rows) {
        vins << row.value(QStringLiteral("vin")).toString();
        EXPECT_EQ(row.value(QStringLiteral("customer_id")).toLongLong(), 0);
        EXPECT_EQ(row.value(QStringLiteral("customer_name")).toString(), walkIn.name);
        EXPECT_EQ(row.value(QStringLiteral("engine_code")).toString(), QStringLiteral("K9K"));
    }
    EXPECT_TRUE(vins.contains(kVin));
    EXPECT_TRUE(vins.contains(QStringLiteral("IMMAT-77-B-9")));
    // The recent vehicles were read again after the writes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->state().garageVehicles().size() == 2; }, 5000));
}

TEST_F(AutoPartsFrameTest, ChangerThenClosingLeavesTheTicketWithoutAVehicle)
{
    const VehicleInfo vehicle = clio(kVin);
    // Set by hand because opening the lookup with a vehicle does not pass it to the cart; without
    // this line the last check would hold from the start.
    cart().setSelectedVehicle(vehicle);
    auto dialog = open(vehicle);
    ASSERT_TRUE(settled(*dialog));
    auto* change = dialog->findChild<QPushButton*>(QStringLiteral("stripChange"));
    ASSERT_NE(change, nullptr);
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_FALSE(dialog->state().activeVehicle().has_value());
    EXPECT_TRUE(dialog->state().partGroups().isEmpty());
    // Polled, since the strip may disappear later than the state is cleared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->strip()->isVisible(); }, 2000));
    dialog->reject();
    EXPECT_FALSE(cart().selectedVehicle().has_value());
}

TEST_F(AutoPartsFrameTest, ClosingKeepsTheActiveVehicleOnTheTicketAndDropsLateResults)
{
    auto dialog = open();
    dialog->state().setActiveVehicle(clio(QString(), QStringLiteral("9-X-9")), false, true);
    // Closed without waiting, so the tree and parts loads are still on their way.
    dialog->reject();
    ASSERT_TRUE(dialog->state().isClosed());
    bool lateDone = false;
    dialog->state().loadVehicleTree([&](std::optional<QString>) { lateDone = true; });

    // An open lookup's loads end after the closed one's were queued.
    auto witness = open();
    ASSERT_TRUE(settled(*witness));
    // Lets the pool's workers finish, so that a callback still silent was dropped and is not
    // merely late.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(lateDone);
    EXPECT_TRUE(dialog->state().vehicleTree().isEmpty());
    EXPECT_FALSE(dialog->state().selectedMake().has_value());
    EXPECT_TRUE(dialog->state().isLoading()); // its parts never landed
    ASSERT_TRUE(cart().selectedVehicle().has_value());
    EXPECT_EQ(cart().selectedVehicle()->licensePlate, QStringLiteral("9-X-9"));
}
