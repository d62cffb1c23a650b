/*
 * Checks how the line details dialog works with the on-screen keyboard: the hint and key layout of
 * each field, the panel's place in the dialog, the header button, and the release on closing. The
 * first test follows one continuous session in which each step relies on the field and visibility
 * left by the one before. The second opens the same dialog with no keyboard provided and expects
 * neither button nor panel.
 */
#include "test_support.h"

#include <QLineEdit>
#include <QToolButton>

#include "../widgets/cart_panel_fixture.h"
#include "keyboard_tap.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/item_details_dialog.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

class LineDetailsKeyboardTest : public CartViewTest {
protected:
    // Opens the dialog on a line of one phone. When savedSerial is given, the save callback writes
    // the serial through that pointer, so the target must outlive the dialog; when it is null, the
    // saved value is dropped.
    std::unique_ptr<ItemDetailsDialog> open(std::optional<QString>* savedSerial = nullptr)
    {
        window->show();
        CartItem line(product(4, QStringLiteral("Samsung Galaxy A15"), 1899, 6), 1);
        auto d = std::make_unique<ItemDetailsDialog>(
            line,
            [savedSerial](const std::optional<QString>& serial, const std::optional<QString>&) {
                if (savedSerial)
                    *savedSerial = serial;
            },
            [](double) {}, window.get());
        d->show();
        TestSupport::settleLayouts();
        return d;
    }
};

TEST_F(LineDetailsKeyboardTest, EachFieldTakesTheKeyboardWithItsHintAndThePanelSitsUnderTheButtons)
{
    ProvidedKeyboard kb(window.get());
    // Both the keyboard and this result are declared before the dialog, so they are still there
    // when it is destroyed.
    std::optional<QString> saved;
    auto d = open(&saved);
    auto* price = named<QLineEdit>(d.get(), QStringLiteral("itemDetailsPrice"));
    auto* serial = named<QLineEdit>(d.get(), QStringLiteral("itemDetailsSerial"));
    auto* note = named<QLineEdit>(d.get(), QStringLiteral("itemDetailsNote"));
    ASSERT_TRUE(price && serial && note);

    struct Case {
        QLineEdit* field;
        QString hint;
        bool numeric;
    };
    // The serial field comes last on purpose: it stays attached after the loop, and the keys
    // inserted next must land in it.
    for (const Case& c : {Case{price, QStringLiteral("Prix unitaire TTC (DH)"), true}, Case{note, QStringLiteral("Conditions de garantie / Note"), false},
                          Case{serial, QStringLiteral("Code IMEI / Série"), false}}) {
        ASSERT_TRUE(kb.tap(c.field, c.hint)) << kb.hint().toStdString();
        // Only the price asks for the numeric layout; going on to the note must bring the letters
        // back.
        EXPECT_EQ(kb.keyboard.isNumeric(), c.numeric) << c.hint.toStdString();
        EXPECT_TRUE(kb.keyboard.isVisible());
    }
    // Keys typed reach the serial field, its clear button following them; Enter applies.
    kb.keyboard.insert(QStringLiteral("35733"));
    EXPECT_EQ(serial->text(), QStringLiteral("35733"));
    EXPECT_TRUE(named<QWidget>(d.get(), QStringLiteral("itemDetailsSerialClear"))->isVisible());

    // The panel is the dialog's own, under its button bar.
    VirtualKeyboard* panel = d->keyboard()->panel();
    ASSERT_TRUE(panel);
    TestSupport::settleLayouts();
    EXPECT_TRUE(panel->isVisible());
    QWidget* apply = named<QWidget>(d.get(), QStringLiteral("itemDetailsApply"));
    // Compares the panel's top edge with the bottom edge of the apply button, both in dialog
    // coordinates, so equal values (touching) pass.
    EXPECT_GE(panel->mapTo(d.get(), QPoint(0, 0)).y(), apply->mapTo(d.get(), QPoint(0, apply->height())).y());
    picture(d.get(), QStringLiteral("line_details_keyboard"));

    // The header button: shown, it hides the keyboard; hidden and nothing attached, it brings
    // it onto the serial field.
    auto* header = d->findChild<QToolButton*>(QStringLiteral("dialogKeyboardButton"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->toolTip(), QStringLiteral("Clavier tactile"));
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(kb.keyboard.isVisible());
    // Detaching explicitly sets up the case where no field is attached, so the button has to
    // choose a field by itself instead of showing the keyboard for the previous one.
    kb.keyboard.detach(serial);
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(kb.keyboard.isVisible());
    EXPECT_EQ(kb.keyboard.activeController(), serial);
    EXPECT_EQ(kb.hint(), QStringLiteral("Code IMEI / Série"));

    // Closing puts the keyboard away once the closing is over.
    QTest::mouseClick(named<QWidget>(d.get(), QStringLiteral("itemDetailsApply")), Qt::LeftButton);
    // The serial typed on the keys reaches the save callback when the line is applied.
    EXPECT_EQ(saved, QStringLiteral("35733"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !kb.keyboard.isVisible() && kb.keyboard.activeController() == nullptr; }, 5000));
}

TEST_F(LineDetailsKeyboardTest, WithoutAKeyboardServiceThereIsNoButtonAndNoPanel)
{
    // No ProvidedKeyboard is created here, which is the whole condition under test.
    auto d = open();
    EXPECT_EQ(d->findChild<QToolButton*>(QStringLiteral("dialogKeyboardButton")), nullptr);
    EXPECT_EQ(d->keyboard()->panel(), nullptr);
}

} // namespace
