/*
 * Takes the repair order editor through creation, editing, refusal and cancelling, and compares
 * what it shows with what the database then holds. The tests open it through editor(), fill fields
 * by object name, save through saveAndWait() and read the order back from the store. Line fields
 * carry the line's position in their name, such as or_line_qty_0, so adding and deleting lines
 * changes which widget a name finds. Several tests rest on one rule: the live total counts only
 * the lines that the save will keep.
 */
#include "garage_dialogs_fixture.h"
#include "picture_ink.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "views/management/garage_search_picker.h"
#include "views/management/repair_order_editor_dialog.h"
#include "core/services/kavri_locale_controller.h"

namespace {

// The whole application in Arabic, as the language switch leaves it, for one test.
struct InArabic {
    InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar")); }
    // Sets French again without looking at the earlier locale, so dialogs built in Arabic should
    // be gone by then.
    ~InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    InArabic(const InArabic&) = delete;
    InArabic& operator=(const InArabic&) = delete;
};

class RepairOrderEditorTest : public GarageDialogTest {
protected:
    // Without an existing order the dialog creates one; with one it edits it. The customers and
    // products are what its two pickers offer.
    std::unique_ptr<RepairOrderEditorDialog> editor(const std::optional<RepairOrder>& existing = std::nullopt, QList<Customer> customers = {},
                                                    QList<Product> products = {})
    {
        auto d = std::make_unique<RepairOrderEditorDialog>(window.get(), customers, existing, products);
        // The flag is asked first: a signal given before the spy exists would go unseen, and the
        // wait would last its full ten seconds and fail.
        if (!d->lookupsLoaded()) {
            QSignalSpy ready(d.get(), &RepairOrderEditorDialog::lookupsReady);
            EXPECT_TRUE(ready.wait(10000));
        }
        showOnWindow(d.get());
        return d;
    }

    // Saves and waits for the answer: the stored order, or nothing with the dialog still open.
    std::optional<RepairOrder> saveAndWait(RepairOrderEditorDialog* d)
    {
        // Both spies exist before the click, because the answer may already come while the click
        // is handled. Created later, they would miss it and the wait would time out.
        QSignalSpy finished(d, &QDialog::finished);
        QSignalSpy failed(d, &RepairOrderEditorDialog::saveFailed);
        click(d, QStringLiteral("or_save_btn"));
        // One of the two signals is enough: finished for a stored order, saveFailed for a refused
        // one.
        if (finished.isEmpty() && failed.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 10000));
        }
        return d->savedOrder();
    }

    // For tests that leave exactly one order behind. On an empty list value(0) gives a default
    // order, so the failure is reported without a crash.
    RepairOrder storedOrder()
    {
        const QList<RepairOrder> all = db().production().getRepairOrders();
        EXPECT_EQ(all.size(), 1);
        return all.value(0);
    }
};

TEST_F(RepairOrderEditorTest, RequiredFieldsAreRefusedWithTheirMessageAndNothingIsStored)
{
    auto d = editor();
    EXPECT_EQ(labelText(d.get(), QStringLiteral("posDialogShellTitle")), QStringLiteral("Nouvel Ordre de Réparation (OR)"));
    struct Case {
        QString plate;
        QString makeModel;
        QString error;
    };
    // The second case lacks both fields and expects the plate's message, so the plate is checked
    // first. Text made of blanks counts as missing.
    const QList<Case> cases = {
        { QStringLiteral("   "), QStringLiteral("Dacia Duster"), QStringLiteral("L'immatriculation est obligatoire.") },
        { QString(), QString(), QStringLiteral("L'immatriculation est obligatoire.") },
        { QStringLiteral("12345-A-6"), QStringLiteral("  "), QStringLiteral("La marque / modèle du véhicule est obligatoire.") },
    };
    for (const Case& c : cases) {
        type(d.get(), QStringLiteral("or_plate_field"), c.plate);
        type(d.get(), QStringLiteral("or_make_model_field"), c.makeModel);
        // The same dialog serves all the cases, so a refusal must leave it open and ready for
        // another save.
        EXPECT_FALSE(saveAndWait(d.get()).has_value());
        EXPECT_EQ(d->errorText(), c.error);
        EXPECT_TRUE(d->isVisible());
    }
    EXPECT_TRUE(db().production().getRepairOrders().isEmpty());
    // A refused save does not touch what was typed.
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_plate_field"))->text(), QStringLiteral("12345-A-6"));

    auto* vin = edit(d.get(), QStringLiteral("or_vin_field"));
    vin->setFocus();
    // Typed key by key, 21 characters go in: the field turns them into capitals and stops at 17,
    // which drops the last four digits.
    QTest::keyClicks(vin, QStringLiteral("vf1abcdefgh1234567890"));
    EXPECT_EQ(vin->text(), QStringLiteral("VF1ABCDEFGH123456"));
    picture(d.get(), QStringLiteral("repair_order_editor_refused"));
}

TEST_F(RepairOrderEditorTest, LinesFollowEveryKeystrokeAndTheCatalogueFillsAPartLine)
{
    const Product pads = product(7, QStringLiteral("Plaquettes avant Brembo"), 450, 6, 20);
    auto d = editor(std::nullopt, {}, { pads, product(8, QStringLiteral("Filtre à huile"), 65, 0, 10) });
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), QStringLiteral("0,00 DH"));
    EXPECT_TRUE(shown(d.get(), QStringLiteral("or_no_lines")));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_lines_title")), QStringLiteral("3. Pièces & Main d'œuvre (0)"));
    // No customers were handed to this dialog, so there is nobody to pick and the button stays
    // hidden.
    EXPECT_FALSE(shown(d.get(), QStringLiteral("or_pick_customer_btn")));

    click(d.get(), QStringLiteral("or_add_part_btn"));
    // A new part line starts with quantity 1 and a VAT rate of 20.
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_qty_0"))->text(), QStringLiteral("1"));
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_vat_0"))->text(), QStringLiteral("20"));
    type(d.get(), QStringLiteral("or_line_qty_0"), QStringLiteral("2"));
    // The comma is read as a decimal mark: 2 x 12.5 gives 25. The line shows its own total before
    // it has a description, but the order's total waits for one.
    type(d.get(), QStringLiteral("or_line_price_0"), QStringLiteral("12,5"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_line_total_0")), QStringLiteral("25,00 DH"));
    type(d.get(), QStringLiteral("or_line_label_0"), QStringLiteral("Disques"));
    click(d.get(), QStringLiteral("or_add_labor_btn"));
    // A labor line comes already described, so it counts at once.
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_label_1"))->text(), QStringLiteral("Main d'œuvre atelier"));
    // The catalogue holds parts, so a labor line does not offer it.
    EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("or_line_catalog_1"))->isVisible());
    type(d.get(), QStringLiteral("or_line_qty_1"), QStringLiteral("1,5"));
    // The price was not typed: 1.5 hours at the line's starting price of 200 give 300, and with
    // the 25 of the part the order comes to 325.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_line_total_1")), QStringLiteral("300,00 DH"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), QStringLiteral("325,00 DH"));
    EXPECT_DOUBLE_EQ(d->partsTotalTtc(), 25);
    EXPECT_DOUBLE_EQ(d->laborTotalTtc(), 300);
    EXPECT_FALSE(shown(d.get(), QStringLiteral("or_no_lines")));

    bool seen = false;
    // Set up before the click, which opens the picker and comes back only after a choice.
    whenModal<GarageSearchPicker>([](GarageSearchPicker* p) {
        p->findChild<QLineEdit*>(QStringLiteral("garage_picker_search"))->setText(QStringLiteral("BREMBO"));
        ASSERT_EQ(p->shownIndexes(), QList<int>{ 0 });
        p->choose(0);
    }, &seen);
    click(d.get(), QStringLiteral("or_line_catalog_0"));
    EXPECT_TRUE(seen);
    // The catalogue replaces the description and the price but keeps the quantity of 2 typed
    // earlier: 2 x 450 + 300 = 1200.
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_label_0"))->text(), pads.label);
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_price_0"))->text(), QStringLiteral("450"));
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_qty_0"))->text(), QStringLiteral("2"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), QStringLiteral("1 200,00 DH"));

    // Removing the first of three lines moves the others up, with their keys.
    click(d.get(), QStringLiteral("or_add_part_btn"));
    type(d.get(), QStringLiteral("or_line_label_2"), QStringLiteral("Balais"));
    // The labor line takes key 0 and the wipers key 1. The wipers have no price yet, so the total
    // falls to the 300 of the labor.
    click(d.get(), QStringLiteral("or_line_delete_0"));
    EXPECT_EQ(d->lineCount(), 2);
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_label_0"))->text(), QStringLiteral("Main d'œuvre atelier"));
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_label_1"))->text(), QStringLiteral("Balais"));
    // No widget may keep the old third key, or a lookup by name would find a line that is no
    // longer there.
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("or_line_label_2")), nullptr);
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), QStringLiteral("300,00 DH"));
    // A position outside the list is ignored, above as well as below.
    d->removeLine(5);
    d->removeLine(-1);
    EXPECT_EQ(d->lineCount(), 2);
}

TEST_F(RepairOrderEditorTest, ANewOrderIsStoredCleanedWithItsLinesAndReadBack)
{
    stored(7, QStringLiteral("Plaquettes"), 450, 6);
    auto d = editor(std::nullopt, { customer(4, QStringLiteral("Karim"), QStringLiteral("0611")) });
    // The plate is trimmed and put in capitals, the mileage loses its inner space, and notes made
    // of blanks are stored as no notes at all.
    type(d.get(), QStringLiteral("or_plate_field"), QStringLiteral("  ab-123-cd "));
    type(d.get(), QStringLiteral("or_make_model_field"), QStringLiteral(" Dacia Duster 1.5 dCi "));
    type(d.get(), QStringLiteral("or_vin_field"), QStringLiteral("vf1hjd20562345678"));
    type(d.get(), QStringLiteral("or_mileage_field"), QStringLiteral("84 500"));
    type(d.get(), QStringLiteral("or_mechanic_field"), QStringLiteral(" Youssef "));
    typeNotes(d.get(), QStringLiteral("or_notes_field"), QStringLiteral("  "));
    struct Line {
        bool labor;
        QString label, qty, price, vat;
    };
    // An empty VAT becomes 20, 150 is held at 100 and -5 at 0. The line with quantity 0 and the
    // one without description are dropped, which leaves three of the five.
    const QList<Line> lines = {
        { false, QStringLiteral("Disques"), QStringLiteral("2"), QStringLiteral("12,5"), QString() },
        { true, QStringLiteral("Vidange"), QStringLiteral("1,5"), QStringLiteral("200"), QStringLiteral("150") },
        { false, QStringLiteral("Joint"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("-5") },
        { false, QStringLiteral("Zéro"), QStringLiteral("0"), QStringLiteral("99"), QStringLiteral("20") },
        { false, QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("20") },
    };
    for (int i = 0; i < lines.size(); ++i) {
        // Lines are added at the end, so the loop's index is also the key of the new line's
        // fields.
        click(d.get(), lines[i].labor ? QStringLiteral("or_add_labor_btn") : QStringLiteral("or_add_part_btn"));
        const QString n = QString::number(i);
        type(d.get(), QStringLiteral("or_line_label_") + n, lines[i].label);
        type(d.get(), QStringLiteral("or_line_qty_") + n, lines[i].qty);
        type(d.get(), QStringLiteral("or_line_price_") + n, lines[i].price);
        type(d.get(), QStringLiteral("or_line_vat_") + n, lines[i].vat);
    }
    // 2 x 12.5 + 1.5 x 200 + 1 x 3 = 328. The VAT rates add nothing, because the prices already
    // include the tax.
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), QStringLiteral("328,00 DH"));
    const std::optional<RepairOrder> saved = saveAndWait(d.get());
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(d->isVisible());

    // Read again from the database, so the checks cover what was written and not just what the
    // dialog returned.
    const RepairOrder o = storedOrder();
    EXPECT_EQ(o.id, saved->id);
    EXPECT_TRUE(o.order_ref.startsWith(QStringLiteral("OR-"))) << o.order_ref.toStdString();
    EXPECT_EQ(o.vehicle_plate, QStringLiteral("AB-123-CD"));
    EXPECT_EQ(o.vehicle_make_model, QStringLiteral("Dacia Duster 1.5 dCi"));
    EXPECT_EQ(o.vehicle_vin, QStringLiteral("VF1HJD20562345678"));
    EXPECT_EQ(o.mileage_km, 84500);
    // No name was typed and nobody was picked, so the order gets the walk-in name and no customer
    // id, although a customer was on offer.
    EXPECT_EQ(o.customer_name, QStringLiteral("Client Passager"));
    EXPECT_FALSE(o.customer_id.has_value());
    EXPECT_FALSE(o.diagnostic_notes.has_value());
    EXPECT_EQ(o.status, QStringLiteral("open"));
    // The estimate shown is the one stored: the lines left out count in neither.
    EXPECT_NEAR(o.estimated_total_ttc, 25 + 300 + 3, 1e-9);
    // The dropped lines stood last, so the kept ones still have the positions they were typed at.
    ASSERT_EQ(o.lines.size(), 3);
    EXPECT_EQ(o.lines[0].label, QStringLiteral("Disques"));
    EXPECT_DOUBLE_EQ(o.lines[0].vat_rate, 20);
    EXPECT_DOUBLE_EQ(o.lines[0].unit_price_ttc, 12.5);
    // The mechanic typed for the order goes to the labor line only; a part line has none.
    EXPECT_FALSE(o.lines[0].mechanic_name.has_value());
    EXPECT_EQ(o.lines[1].line_type, QStringLiteral("labor"));
    // For labor the quantity field holds hours, and they are stored as labor_hours.
    EXPECT_DOUBLE_EQ(o.lines[1].labor_hours, 1.5);
    EXPECT_DOUBLE_EQ(o.lines[1].vat_rate, 100);
    EXPECT_EQ(o.lines[1].mechanic_name, QStringLiteral("Youssef"));
    EXPECT_FALSE(o.lines[1].product_id.has_value());
    EXPECT_DOUBLE_EQ(o.lines[2].vat_rate, 0);
    for (const RepairOrderLine& line : o.lines)
        EXPECT_EQ(line.repair_order_id, o.id);
}

TEST_F(RepairOrderEditorTest, TheEstimateShownIsTheOneStored)
{
    struct Line {
        bool labor;
        QString label, qty, price;
    };
    // blank is the position of the line without description, which the test names for a moment and
    // then empties again.
    struct Case {
        QList<Line> lines;
        int blank;
        QString shown;
        double stored;
    };
    // A priced line without description, or with a quantity below 0, is left out by the save:
    // counting it would show a total the order never holds, and an order left without lines
    // would keep it as an estimate that the till bills as a workshop service.
    const QList<Case> cases = {
        { { { false, QStringLiteral("Disques"), QStringLiteral("2"), QStringLiteral("12,5") },
            { false, QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("10") },
            { true, QStringLiteral("Reprise"), QStringLiteral("-1"), QStringLiteral("200") } },
          1, QStringLiteral("25,00 DH"), 25 },
        { { { false, QString(), QStringLiteral("1"), QStringLiteral("10") } }, 0, QStringLiteral("0,00 DH"), 0 },
    };
    // Each case opens a new dialog, but the stored orders pile up in one database.
    for (const Case& c : cases) {
        auto d = editor();
        type(d.get(), QStringLiteral("or_plate_field"), QStringLiteral("P1"));
        type(d.get(), QStringLiteral("or_make_model_field"), QStringLiteral("Clio"));
        for (int i = 0; i < c.lines.size(); ++i) {
            click(d.get(), c.lines[i].labor ? QStringLiteral("or_add_labor_btn") : QStringLiteral("or_add_part_btn"));
            const QString n = QString::number(i);
            type(d.get(), QStringLiteral("or_line_label_") + n, c.lines[i].label);
            type(d.get(), QStringLiteral("or_line_qty_") + n, c.lines[i].qty);
            type(d.get(), QStringLiteral("or_line_price_") + n, c.lines[i].price);
        }
        // In the first case only 2 x 12.5 counts: the 10 has no description and the 200 has a
        // quantity of -1.
        EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), c.shown);
        // The total follows the description too: named, the line counts.
        const QString blank = QStringLiteral("or_line_label_") + QString::number(c.blank);
        type(d.get(), blank, QStringLiteral("Nommée"));
        // Once named, the line adds its 10: the first case shows 35 instead of 25, the second 10
        // instead of 0. Emptying it again must bring the old total back.
        EXPECT_NE(labelText(d.get(), QStringLiteral("or_live_total_ttc")), c.shown);
        type(d.get(), blank, c.lines[c.blank].label);
        EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), c.shown);

        // In the second case no line is left. The order is still accepted, with an estimate of 0.
        const std::optional<RepairOrder> saved = saveAndWait(d.get());
        ASSERT_TRUE(saved.has_value());
        EXPECT_NEAR(saved->estimated_total_ttc, c.stored, 1e-9);
        // Searched by id, because storedOrder() expects a single order and the second case finds
        // two.
        for (const RepairOrder& o : db().production().getRepairOrders())
            if (o.id == saved->id) {
                EXPECT_NEAR(o.estimated_total_ttc, c.stored, 1e-9);
                // The total worked out from the stored lines must agree with the estimate stored
                // beside them.
                EXPECT_NEAR(o.computedTotalTtc(), c.stored, 1e-9);
            }
    }
}

TEST_F(RepairOrderEditorTest, MileageReadsOnlyAWholeNumber)
{
    // Spaces between digits are dropped, so "12 000" is 12000. A unit, a decimal point or a minus
    // sign gives no mileage at all, not the part that could be read, such as 84 out of "84.5".
    const QList<std::pair<QString, std::optional<qint64>>> cases = {
        { QStringLiteral("12 000"), 12000 }, { QStringLiteral("84500 km"), std::nullopt }, { QStringLiteral("84.5"), std::nullopt },
        { QString(), std::nullopt }, { QStringLiteral("-30"), std::nullopt } };
    for (const auto& [typed, expected] : cases) {
        auto d = editor();
        type(d.get(), QStringLiteral("or_plate_field"), QStringLiteral("P1"));
        type(d.get(), QStringLiteral("or_make_model_field"), QStringLiteral("Clio"));
        type(d.get(), QStringLiteral("or_mileage_field"), typed);
        // An unreadable mileage does not stop the save; the order is stored without one.
        const std::optional<RepairOrder> saved = saveAndWait(d.get());
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->mileage_km, expected) << typed.toStdString();
    }
}

TEST_F(RepairOrderEditorTest, EditingKeepsReferenceStatusAndClearsWhatWasEmptied)
{
    RepairOrder first;
    first.customer_id = 4;
    first.customer_name = QStringLiteral("Karim");
    first.vehicle_plate = QStringLiteral("AA-1");
    first.vehicle_vin = QStringLiteral("VF1HJD20562345678");
    first.vehicle_make_model = QStringLiteral("Clio IV");
    first.mileage_km = 1000;
    first.status = QStringLiteral("in_progress");
    // Three days back, so that a save which wrongly stamped the order with the current time would
    // show in the check on created_at.
    first.created_at = QDateTime::currentDateTime().addDays(-3);
    first.updated_at = first.created_at;
    RepairOrderLine labor;
    labor.line_type = QStringLiteral("labor");
    labor.label = QStringLiteral("Distribution");
    // The quantity differs from the hours on purpose: the editor must show and bill the 2.5 hours,
    // not the 1.
    labor.quantity = 1;
    labor.labor_hours = 2.5;
    labor.unit_price_ttc = 180;
    first.lines = { labor };
    // The returned order is the one to edit: the checks below compare with its id, its reference
    // and the id of its line.
    const RepairOrder existing = db().production().createRepairOrder(first);

    auto d = editor(existing);
    EXPECT_EQ(labelText(d.get(), QStringLiteral("posDialogShellTitle")), QStringLiteral("Modifier l'Ordre ") + existing.order_ref);
    EXPECT_EQ(d->findChild<QPushButton*>(QStringLiteral("or_save_btn"))->text(), QStringLiteral("Mettre à jour"));
    // The hours are written with a point, while the totals use a comma. At 180 an hour they make
    // 450.
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_line_qty_0"))->text(), QStringLiteral("2.5"));
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_mileage_field"))->text(), QStringLiteral("1000"));
    EXPECT_EQ(labelText(d.get(), QStringLiteral("or_live_total_ttc")), QStringLiteral("450,00 DH"));
    // Emptied fields must be stored as no value; keeping the former VIN or mileage would make them
    // impossible to remove.
    type(d.get(), QStringLiteral("or_vin_field"), QString());
    type(d.get(), QStringLiteral("or_mileage_field"), QString());
    type(d.get(), QStringLiteral("or_customer_name_field"), QStringLiteral("Karim B."));
    // The new part keeps its starting quantity of 1, so its 320 is added to the 450 of labor for a
    // total of 770.
    click(d.get(), QStringLiteral("or_add_part_btn"));
    type(d.get(), QStringLiteral("or_line_label_1"), QStringLiteral("Courroie"));
    type(d.get(), QStringLiteral("or_line_price_1"), QStringLiteral("320"));
    ASSERT_TRUE(saveAndWait(d.get()).has_value());

    // Finding exactly one order also proves that the save changed the existing one and did not add
    // a second.
    const RepairOrder o = storedOrder();
    EXPECT_EQ(o.id, existing.id);
    EXPECT_EQ(o.order_ref, existing.order_ref);
    EXPECT_EQ(o.status, QStringLiteral("in_progress"));
    // Compared in whole seconds, so the check does not depend on milliseconds being kept.
    EXPECT_EQ(o.created_at.toSecsSinceEpoch(), existing.created_at.toSecsSinceEpoch());
    EXPECT_FALSE(o.vehicle_vin.has_value());
    EXPECT_FALSE(o.mileage_km.has_value());
    EXPECT_EQ(o.customer_id, 4); // typed over by hand, the picked customer stays
    EXPECT_EQ(o.customer_name, QStringLiteral("Karim B."));
    ASSERT_EQ(o.lines.size(), 2);
    // The line keeps its id: it is the same line after the save, not a new one in its place.
    EXPECT_EQ(o.lines[0].id, existing.lines[0].id);
    EXPECT_DOUBLE_EQ(o.lines[0].labor_hours, 2.5);
    EXPECT_EQ(o.lines[1].label, QStringLiteral("Courroie"));
    EXPECT_NEAR(o.estimated_total_ttc, 770, 1e-9);
}

TEST_F(RepairOrderEditorTest, ARefusedWriteShowsTheErrorAndKeepsEverything)
{
    RepairOrder ghost;
    // An id made of blanks passes the dialog's own checks, as plate and model are filled in, and
    // is refused only when the order is written.
    ghost.id = QStringLiteral("   ");
    ghost.order_ref = QStringLiteral("OR-2026-000009");
    ghost.vehicle_plate = QStringLiteral("X-1");
    ghost.vehicle_make_model = QStringLiteral("Kangoo");
    auto d = editor(ghost);
    type(d.get(), QStringLiteral("or_bay_field"), QStringLiteral("Pont 2"));
    EXPECT_FALSE(saveAndWait(d.get()).has_value());
    EXPECT_TRUE(d->isVisible());
    // The store's message follows the dialog's own opening words.
    EXPECT_EQ(d->errorText(), QStringLiteral("Erreur lors de l'enregistrement : L'identifiant de l'ordre de réparation est requis."));
    // After a failure the dialog is no longer saving and its button works again, so the user can
    // retry with the fields as they were.
    EXPECT_FALSE(d->isSaving());
    EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("or_save_btn"))->isEnabled());
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_bay_field"))->text(), QStringLiteral("Pont 2"));
    EXPECT_TRUE(db().production().getRepairOrders().isEmpty());
    picture(d.get(), QStringLiteral("repair_order_editor_write_refused"));
}

TEST_F(RepairOrderEditorTest, ThePickedCustomerFillsNameAndPhone)
{
    auto d = editor(std::nullopt, { customer(4, QStringLiteral("Nadia Berrada"), QStringLiteral(" 0612 "), QStringLiteral("Rabat")),
                                    customer(5, QStringLiteral("Sans tel"), std::nullopt) });
    // A phone typed beforehand shows the difference: a customer without a phone leaves it alone, a
    // customer with one replaces it.
    type(d.get(), QStringLiteral("or_customer_phone_field"), QStringLiteral("0500"));
    whenModal<GarageSearchPicker>([](GarageSearchPicker* p) {
        p->findChild<QLineEdit*>(QStringLiteral("garage_picker_search"))->setText(QStringLiteral("sans"));
        // choose() counts the rows shown. With "sans" typed, row 0 is the second customer of the
        // list.
        p->choose(0);
    });
    click(d.get(), QStringLiteral("or_pick_customer_btn"));
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_customer_name_field"))->text(), QStringLiteral("Sans tel"));
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_customer_phone_field"))->text(), QStringLiteral("0500"));
    // This picker opens without a filter, so row 0 is now the first customer.
    whenModal<GarageSearchPicker>([](GarageSearchPicker* p) { p->choose(0); });
    click(d.get(), QStringLiteral("or_pick_customer_btn"));
    // The customer's phone is stored with blanks around it and is trimmed on its way into the
    // field.
    EXPECT_EQ(edit(d.get(), QStringLiteral("or_customer_phone_field"))->text(), QStringLiteral("0612"));
    type(d.get(), QStringLiteral("or_plate_field"), QStringLiteral("P1"));
    type(d.get(), QStringLiteral("or_make_model_field"), QStringLiteral("Clio"));
    const std::optional<RepairOrder> saved = saveAndWait(d.get());
    ASSERT_TRUE(saved.has_value());
    // The second pick also replaces the customer id of the first.
    EXPECT_EQ(saved->customer_id, 4);
}

TEST_F(RepairOrderEditorTest, AskGivesNothingOnCancel)
{
    // Armed first, since ask() holds the test until the dialog is cancelled.
    whenModal<RepairOrderEditorDialog>([this](RepairOrderEditorDialog* d) { click(d, QStringLiteral("or_cancel_btn")); });
    EXPECT_FALSE(RepairOrderEditorDialog::ask(window.get(), {}, std::nullopt, {}).has_value());
}

TEST_F(RepairOrderEditorTest, PicturesWideNarrowAndArabic)
{
    const QList<Customer> customers = { customer(4, QStringLiteral("Nadia Berrada"), QStringLiteral("0612")) };
    const QList<Product> products = { product(7, QStringLiteral("Plaquettes avant"), 450, 6) };
    // The lines are added before their fields are typed into, because those fields have no widget
    // until then.
    const auto fill = [this](RepairOrderEditorDialog* d) {
        type(d, QStringLiteral("or_plate_field"), QStringLiteral("12345-A-6"));
        type(d, QStringLiteral("or_make_model_field"), QStringLiteral("Dacia Duster 1.5 dCi"));
        d->addPartLine();
        type(d, QStringLiteral("or_line_label_0"), QStringLiteral("Plaquettes de frein avant"));
        type(d, QStringLiteral("or_line_price_0"), QStringLiteral("450"));
        d->addLaborLine();
        // The scroll range grows only once the new lines are laid out. Scrolling earlier would
        // stop at the old end; afterwards, 10000 is cut down to the real maximum.
        TestSupport::settleLayouts();
        d->findChild<QScrollArea*>()->verticalScrollBar()->setValue(10000);
    };
    window->resize(1280, 800);
    auto wide = editor(std::nullopt, customers, products);
    picture(wide.get(), QStringLiteral("repair_order_editor_empty"));
    fill(wide.get());
    picture(wide.get(), QStringLiteral("repair_order_editor_wide"));
    auto* scroll = wide->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Laid out once more before going to the end, so that the maximum read here includes both
    // lines.
    TestSupport::settleLayouts();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    picture(wide.get(), QStringLiteral("repair_order_editor_wide_lines"));
    // The wide dialog goes before the window shrinks, and the next one is built for the new size.
    wide.reset();
    window->resize(420, 760);
    auto narrow = editor(std::nullopt, customers, products);
    fill(narrow.get());
    picture(narrow.get(), QStringLiteral("repair_order_editor_narrow"));
    narrow.reset();
    window->resize(1280, 800);
    // Comes before the dialog so that it outlives it: locals are destroyed in reverse order.
    const InArabic arabic;
    auto rtl = editor(std::nullopt, customers, products);
    // Taken before fill(), which scrolls the form down to its lines.
    picture(rtl.get(), QStringLiteral("repair_order_editor_arabic_top"));
    fill(rtl.get());
    picture(rtl.get(), QStringLiteral("repair_order_editor_arabic"));

    // The lines' heading stands beside its icon at the right, not against the add buttons.
    auto* heading = rtl->findChild<QLabel*>(QStringLiteral("or_lines_title"));
    ASSERT_NE(heading, nullptr);
    // The 2 counts the part and the labor line added by fill().
    EXPECT_EQ(heading->text(), QStringLiteral("3. Pièces & Main d'œuvre (2)"));
    ASSERT_TRUE(heading->isVisible());
    const QImage shot = rtl->grab().toImage();
    // The heading's place is translated into the dialog's coordinates, because the picture is of
    // the whole dialog.
    const QRect box(heading->mapTo(rtl.get(), QPoint(0, 0)), heading->size());
    // The background is read 2 pixels above the heading's top left corner, outside the label, so
    // its own text cannot be mistaken for it.
    const auto [first, last] = TestSupport::inkColumns(shot, shot.pixelColor(box.left(), box.top() - 2), box);
    ASSERT_GE(first, 0);
    // The last ink may stop at most 6 pixels short of the label's right edge: in a label from 100
    // to 299 it must reach 293.
    EXPECT_GE(last, box.right() - 6) << "the heading is drawn from " << first << " to " << last << " in " << box.left() << ".." << box.right();
}

} // namespace

namespace {

// Opened and saved for another field, the lines keep the figures they were stored with.
TEST_F(RepairOrderEditorTest, SavingAnotherFieldKeepsTheLinesFiguresToTheLastDecimal)
{
    RepairOrder first;
    first.customer_name = QStringLiteral("Karim");
    first.vehicle_plate = QStringLiteral("AA-1");
    first.vehicle_make_model = QStringLiteral("Clio IV");
    first.created_at = QDateTime::currentDateTime();
    first.updated_at = first.created_at;
    // Both figures have three decimals. 4.125 x 33.335 is 137.506875, while rounded to two
    // decimals they would give 4.13 x 33.34 = 137.6942, so rounding in the fields would show.
    RepairOrderLine oil;
    oil.label = QStringLiteral("Huile 5W30 (l)");
    oil.quantity = 4.125;
    oil.unit_price_ttc = 33.335;
    oil.vat_rate = 20;
    first.lines = { oil };
    const RepairOrder existing = db().production().createRepairOrder(first);
    // Taken from the order as stored, before the editor has opened it.
    const double before = existing.computedTotalTtc();

    auto d = editor(existing);
    // Only the mileage is touched; the line's fields are loaded and saved without an edit.
    type(d.get(), QStringLiteral("or_mileage_field"), QStringLiteral("84500"));
    ASSERT_TRUE(saveAndWait(d.get()).has_value());

    const RepairOrder o = storedOrder();
    ASSERT_EQ(o.lines.size(), 1);
    // The exact figures must come back, even if the fields display them in a shorter form.
    EXPECT_DOUBLE_EQ(o.lines[0].quantity, 4.125);
    EXPECT_DOUBLE_EQ(o.lines[0].unit_price_ttc, 33.335);
    EXPECT_DOUBLE_EQ(o.computedTotalTtc(), before);
}

} // namespace
