/*
 * Exercises the VIN tab: typing a VIN, plate or model name, identifying a vehicle, and working
 * with the list of recent ones. Input goes through the widgets, and results are read from three
 * places: the lookup state, the redrawn tab and the customer vehicles in the database.
 * Identification, loading, searching and deleting are waited for, since they may end after the
 * click that starts them. Vehicles needed in the history are saved straight to the database before
 * the state is built.
 */
#include <QLineEdit>

#include "auto_parts_tabs_fixture.h"
#include "views/pos/widgets/auto_parts_garage_list.h"
#include "views/pos/widgets/auto_parts_vin_form.h"
#include "views/pos/widgets/auto_parts_vin_identify.h"
#include "views/pos/widgets/auto_parts_vin_tab.h"

class AutoPartsVinTabTest : public AutoPartsTabsTest {
protected:
    QLineEdit* vinField(QWidget* tab) { return named<QLineEdit>(tab, QStringLiteral("autoPartsVinField")); }
    QLineEdit* plateField(QWidget* tab) { return named<QLineEdit>(tab, QStringLiteral("autoPartsPlateField")); }
    QPushButton* identify(QWidget* tab) { return named<QPushButton>(tab, QStringLiteral("autoPartsIdentify")); }

    // Reads the database and not the state, so it proves what was really saved. A row without a
    // VIN adds an empty string.
    QStringList storedVins()
    {
        QStringList vins;
        for (const QVariantMap& row : db().autoParts().getCustomerVehicles())
            vins.append(row.value(QStringLiteral("vin")).toString());
        return vins;
    }
};

TEST_F(AutoPartsVinTabTest, RefusedInputShowsItsFrenchMessageAndTheClearButtonTakesItAway)
{
    makeState();
    auto* tab = show<AutoPartsVinTab>();
    // Both fields are empty here, and the same message must reach the state, the label and its
    // box.
    identify(tab)->click();
    redrawn();
    EXPECT_EQ(state->errorMessage(), AutoPartsVinIdentify::emptyVinMessage());
    EXPECT_EQ(labelText(tab, QStringLiteral("autoPartsVinError")), AutoPartsVinIdentify::emptyVinMessage());
    EXPECT_TRUE(tab->findChild<QWidget*>(QStringLiteral("autoPartsVinErrorBox"))->isVisibleTo(tab));

    // A plate alone does not identify a vehicle.
    plateField(tab)->setText(QStringLiteral("12345-A-6"));
    QTest::keyClick(plateField(tab), Qt::Key_Return);
    EXPECT_EQ(state->errorMessage(), AutoPartsVinIdentify::emptyVinMessage());

    // The expected text comes from the service's own validator, so the wording is not fixed here.
    // The ASSERT makes sure that the validator does refuse both inputs.
    for (const char* typed : { "XQ", "ZZZZZZZZZZZZZZZZZZZZ" }) {
        vinField(tab)->setText(QString::fromLatin1(typed));
        QTest::keyClick(vinField(tab), Qt::Key_Return);
        const auto expected = AutoPartsService::validateVinInput(QString::fromLatin1(typed));
        ASSERT_TRUE(expected.has_value()) << typed;
        EXPECT_EQ(state->errorMessage(), expected) << typed;
        // Refused input must not leave the tab in its loading state.
        EXPECT_FALSE(state->isLoading());
    }
    EXPECT_FALSE(state->activeVehicle().has_value());
    picture(tab, QStringLiteral("auto_parts_vin_tab_error_light"));

    vinField(tab)->clear();
    // clear() emits textChanged but not textEdited, so the signal is sent by hand.
    vinField(tab)->textEdited(QString()); // what the field's clear button sends
    redrawn();
    EXPECT_FALSE(state->errorMessage().has_value());
}

TEST_F(AutoPartsVinTabTest, CounterCountsLettersAndDigitsOnly)
{
    makeState();
    auto* tab = show<AutoPartsVinTab>();
    // Without the spaces and the dash the groups hold 3, 4, 4 and 6 characters, which makes 17.
    // The text is 20 characters long as typed and fits the field's limit of 22.
    vinField(tab)->setText(QStringLiteral("VF1 RJA0-0062 345678"));
    redrawn();
    EXPECT_EQ(labelText(tab, QStringLiteral("autoPartsVinCounter")), QStringLiteral("17 / 17"));
    EXPECT_TRUE(tab->findChild<QLabel*>(QStringLiteral("autoPartsVinCounter"))->property("complete").toBool());
    vinField(tab)->setText(QStringLiteral("VF1RJA"));
    redrawn();
    EXPECT_EQ(labelText(tab, QStringLiteral("autoPartsVinCounter")), QStringLiteral("6 / 17"));
    EXPECT_EQ(vinField(tab)->maxLength(), 22);
    // The separators go and the rest is cut at 17: 3 + 4 + 10 characters are kept and the trailing
    // 9999 is dropped.
    EXPECT_EQ(AutoPartsVinIdentify::pastedVin(QStringLiteral("  vf1-rja0 0062345678 9999 ")).size(), 17);
    EXPECT_TRUE(AutoPartsVinIdentify::pastedVin(QStringLiteral("   ")).isEmpty());
}

TEST_F(AutoPartsVinTabTest, FullVinDecodedOfflineBecomesActiveAndIsStoredWithThePlate)
{
    makeState();
    auto* tab = show<AutoPartsVinTab>();
    // Typed in lower case, and the plate below with spaces around it, to show that the plate is
    // trimmed and put in capitals and that the field ends up with the decoded VIN.
    vinField(tab)->setText(QStringLiteral("vf1rja00062345678"));
    plateField(tab)->setText(QStringLiteral(" 12345-a-6 "));
    identify(tab)->click();
    EXPECT_FALSE(state->errorMessage().has_value());
    // Waits for both conditions, because a vehicle may be active while loading still goes on.
    KAVRI_WAIT_TRUE(state->activeVehicle().has_value() && !state->isLoading(), 10000);
    const VehicleInfo vehicle = *state->activeVehicle();
    EXPECT_EQ(vehicle.licensePlate, QStringLiteral("12345-A-6"));
    EXPECT_EQ(state->vinText(), vehicle.vin);
    redrawn();
    EXPECT_EQ(vinField(tab)->text(), vehicle.vin);
    // Saving is waited for apart from activation, as the row may reach the database later.
    KAVRI_WAIT_TRUE(storedVins().contains(vehicle.vin), 10000);
    EXPECT_FALSE(state->errorMessage().has_value());
}

TEST_F(AutoPartsVinTabTest, AModelNameTypedForAVinActivatesItWithThePlateAndStoresNothing)
{
    makeState();
    auto* tab = show<AutoPartsVinTab>();
    vinField(tab)->setText(QStringLiteral("clio"));
    plateField(tab)->setText(QStringLiteral("777-b-2"));
    QTest::keyClick(vinField(tab), Qt::Key_Return);
    KAVRI_WAIT_TRUE(state->activeVehicle().has_value(), 10000);
    EXPECT_EQ(state->activeVehicle()->licensePlate, QStringLiteral("777-B-2"));
    // The text stays as typed, since a model name brings no VIN to put in its place.
    EXPECT_EQ(state->vinText(), QStringLiteral("clio"));
    EXPECT_FALSE(state->errorMessage().has_value());
    // Events already posted run first, so that a save among them would show up in the check below.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_TRUE(storedVins().isEmpty());
}

TEST_F(AutoPartsVinTabTest, RecentVehiclesSearchNarrowsTheCardsAndATapMakesOneActive)
{
    // Ten vehicles with different VINs, ending in 5600 to 5609. With the Peugeot below that makes
    // eleven, while the tab shows no more than shownVehicles cards.
    for (int i = 0; i < 10; ++i)
        db().autoParts().saveCustomerVehicle({ { "vin", QStringLiteral("VF1RJA0006234%1").arg(5600 + i) }, { "plate_number", QStringLiteral("P-%1").arg(i) },
                                               { "make", QStringLiteral("Renault") }, { "model", QStringLiteral("Clio IV") }, { "engine", QStringLiteral("1.5 dCi 90 ch") } });
    // A vehicle with an empty VIN can still be stored, found by its make and made active by a tap.
    db().autoParts().saveCustomerVehicle({ { "vin", QString() }, { "plate_number", QStringLiteral("PEUGEOT-1") }, { "make", QStringLiteral("Peugeot") },
                                           { "model", QStringLiteral("208") }, { "engine", QStringLiteral("1.2 PureTech") } });
    makeState();
    auto* tab = show<AutoPartsVinTab>();
    state->loadGarageVehicles();
    KAVRI_WAIT_TRUE(!state->garageVehicles().isEmpty(), 10000);
    redrawn();
    EXPECT_EQ(tab->findChildren<QPushButton*>(QStringLiteral("autoPartsGarageCard")).size(), AutoPartsGarageList::shownVehicles);
    picture(tab, QStringLiteral("auto_parts_vin_tab_no_vehicle_light"));

    named<QLineEdit>(tab, QStringLiteral("autoPartsGarageSearch"))->setText(QStringLiteral("peugeot"));
    // The search narrows the list held in the state, not just the cards, so the state is what is
    // waited on.
    KAVRI_WAIT_TRUE(state->garageVehicles().size() == 1, 10000);
    redrawn();
    const QList<QPushButton*> cards = tab->findChildren<QPushButton*>(QStringLiteral("autoPartsGarageCard"));
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(labelText(cards.first(), QStringLiteral("garageCardTitle")), QStringLiteral("Peugeot 208"));
    EXPECT_EQ(labelText(cards.first(), QStringLiteral("garageCardSubtitle")), QStringLiteral("1.2 PureTech • Immat: PEUGEOT-1"));
    cards.first()->click();
    KAVRI_WAIT_TRUE(state->activeVehicle().has_value(), 10000);
    EXPECT_EQ(state->activeVehicle()->make, QStringLiteral("Peugeot"));
    // The tap also carries the vehicle's plate into the plate text.
    EXPECT_EQ(state->plateText(), QStringLiteral("PEUGEOT-1"));
    redrawn();
    // The card is looked up again instead of reusing `cards`, which was filled before the redraw.
    KAVRI_WAIT_TRUE(tab->findChild<QPushButton*>(QStringLiteral("autoPartsGarageCard"))->property("highlighted").toBool(), 5000);

    // A search without a match shows the same message as an empty history.
    named<QLineEdit>(tab, QStringLiteral("autoPartsGarageSearch"))->setText(QStringLiteral("zzzz"));
    KAVRI_WAIT_TRUE(state->garageVehicles().isEmpty(), 10000);
    redrawn();
    EXPECT_EQ(labelText(tab, QStringLiteral("autoPartsGarageEmpty")), QStringLiteral("Aucun véhicule récent enregistré."));
}

TEST_F(AutoPartsVinTabTest, TheDeleteButtonRemovesTheVehicleFromTheHistory)
{
    db().autoParts().saveCustomerVehicle({ { "vin", QStringLiteral("VF1RJA00062345678") }, { "make", QStringLiteral("Renault") }, { "model", QStringLiteral("Clio IV") } });
    makeState();
    auto* tab = show<AutoPartsVinTab>();
    state->loadGarageVehicles();
    KAVRI_WAIT_TRUE(state->garageVehicles().size() == 1, 10000);
    redrawn();
    auto* remove = named<QPushButton>(tab, QStringLiteral("garageCardDelete"));
    // Stops here if the card has no delete button, before the pointer is used.
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Supprimer de l'historique"));
    remove->click();
    KAVRI_WAIT_TRUE(state->garageVehicles().isEmpty(), 10000);
    // The vehicle must be gone from the database too, not only from the list in the state.
    EXPECT_TRUE(db().autoParts().getCustomerVehicles().isEmpty());
}

TEST_F(AutoPartsVinTabTest, AKnownVinIdentifiedOnAWalkInTicketStaysWithItsOwnerAndPlate)
{
    // The old created_at serves as a marker: once it changes, the row has been written again. No
    // customer or plate is given in the tab, so the stored ones must survive that write.
    db().autoParts().saveCustomerVehicle({ { "customer_id", 12 }, { "customer_name", QStringLiteral("Dupont") },
        { "vin", QStringLiteral("VF1RJA00062345678") }, { "plate_number", QStringLiteral("AB-123-CD") }, { "make", QStringLiteral("Renault") },
        { "model", QStringLiteral("Clio IV") }, { "created_at", QStringLiteral("2024-01-01T08:00:00.000") } });
    makeState();
    auto* tab = show<AutoPartsVinTab>();
    vinField(tab)->setText(QStringLiteral("VF1RJA00062345678"));
    identify(tab)->click();
    // Reads the first row afresh on each call and gives an empty map when there is none.
    const auto stored = [this] { return db().autoParts().getCustomerVehicles().value(0); };
    // Without this wait the checks below could pass on the untouched row. A missing row would end
    // the wait too, because an empty date does not start with 2024, and the size check that
    // follows catches that.
    KAVRI_WAIT_TRUE(!stored().value(QStringLiteral("created_at")).toString().startsWith(QStringLiteral("2024")), 10000);
    ASSERT_EQ(db().autoParts().getCustomerVehicles().size(), 1);
    EXPECT_EQ(stored().value(QStringLiteral("customer_id")).toLongLong(), 12);
    EXPECT_EQ(stored().value(QStringLiteral("customer_name")).toString().toStdString(), "Dupont");
    EXPECT_EQ(stored().value(QStringLiteral("plate_number")).toString().toStdString(), "AB-123-CD");
}
