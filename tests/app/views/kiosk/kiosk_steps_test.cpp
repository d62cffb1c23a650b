/*
 * Drives the kiosk page through its welcome, service and tent number steps, then reads back the
 * step and order data kept by kiosk(). Moves come from clicks, key presses or directly emitted
 * card signals, and the page swaps its current step view as the step changes. Settings and visual
 * identity are shared with the page: some tests save them before building it, one changes them
 * while it shows. The last test walks the layouts, styles and shapes to take pictures.
 */
#include "kiosk_screen_fixture.h"

#include <QLabel>

#include "views/kiosk/kiosk_attract_step.h"
#include "views/kiosk/kiosk_attract_widgets.h"
#include "views/kiosk/kiosk_choice_card.h"
#include "views/kiosk/kiosk_order_type_step.h"
#include "views/kiosk/kiosk_table_tent_step.h"

namespace {

class KioskStepsTest : public KioskScreenTest {
protected:
    // Goes to the tent step through kiosk() instead of the cards: dine-in leads there, while
    // takeaway goes straight to the catalogue. The cast gives null when another step is showing,
    // so callers assert the result before using it.
    KioskTableTentStep* keypad(KioskMainScreen* page)
    {
        kiosk().startOrder();
        kiosk().selectOrderType(KioskOrderType::dineIn);
        auto* tent = qobject_cast<KioskTableTentStep*>(page->currentStepView());
        EXPECT_NE(tent, nullptr);
        return tent;
    }
    static QString display(QWidget* tent) { return tent->findChild<QLabel*>(QStringLiteral("kioskTentDisplay"))->text(); }
    // The label exists whether or not there is an error; its visibility tells whether a message is
    // showing.
    static QLabel* error(QWidget* tent) { return tent->findChild<QLabel*>(QStringLiteral("kioskTentError")); }
};

TEST_F(KioskStepsTest, TheKeypadTakesFourDigitsAndARequiredNumberCannotBeSkipped)
{
    KioskMainScreen* page = screen();
    KioskTableTentStep* tent = keypad(page);
    ASSERT_NE(tent, nullptr);
    EXPECT_EQ(display(tent), QStringLiteral("N° —"));
    // The number is required here without any setting being changed, so the skip button is present
    // but hidden.
    EXPECT_FALSE(tent->findChild<QPushButton*>(QStringLiteral("kioskTentSkip"))->isVisible());

    // Validating with nothing typed must leave the order on this step and show the message.
    click(tent, QStringLiteral("kioskTentValidate"));
    EXPECT_EQ(kiosk().step(), KioskStep::tableTent);
    ASSERT_TRUE(error(tent)->isVisible());
    EXPECT_EQ(error(tent)->text(), QStringLiteral("Veuillez saisir votre numéro de chevalet pour continuer."));
    picture(window.get(), QStringLiteral("kiosk_tent_error_warm_dark"));
    // Backspace on an empty display keeps the message.
    click(tent, QStringLiteral("kioskTentBackspace"));
    EXPECT_TRUE(error(tent)->isVisible());

    // Five keys are pressed but the fifth is dropped, leaving 1234. Backspace then gives 123, and
    // the 9 typed below completes 1239, which shows that screen keys and keyboard edit the same
    // input.
    for (const char* key : { "kioskTentKey1", "kioskTentKey2", "kioskTentKey3", "kioskTentKey4", "kioskTentKey5" })
        click(tent, QString::fromLatin1(key));
    EXPECT_EQ(display(tent), QStringLiteral("1234"));
    // Typing clears the message that the empty validation raised.
    EXPECT_FALSE(error(tent)->isVisible());
    click(tent, QStringLiteral("kioskTentBackspace"));
    EXPECT_EQ(page->screenState().tentInput(), QStringLiteral("123"));

    // The keyboard works the same: digits, then Enter.
    QTest::keyClick(tent, Qt::Key_9);
    QTest::keyClick(tent, Qt::Key_Return);
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
    EXPECT_EQ(kiosk().tentNumber(), QStringLiteral("1239"));
}

// Under Arabic the page mirrors but the keypad still reads 1 2 3 from the left.
TEST_F(KioskStepsTest, TheKeypadReadsFromTheLeftUnderArabic)
{
    // Set before screen(), so the page is built under the right-to-left direction.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    KioskMainScreen* page = screen();
    KioskTableTentStep* tent = keypad(page);
    ASSERT_NE(tent, nullptr);
    // Lets pending layout events run, since the positions compared below are only meaningful once
    // the keys have been placed.
    QApplication::processEvents();
    ASSERT_EQ(tent->layoutDirection(), Qt::RightToLeft);
    // Maps each key's left edge into the step's own coordinates, so keys held by different parent
    // widgets can still be compared.
    const auto left = [tent](const char* key) { return find<QPushButton>(tent, QString::fromLatin1(key))->mapTo(tent, QPoint()).x(); };
    EXPECT_LT(left("kioskTentKey1"), left("kioskTentKey2"));
    EXPECT_LT(left("kioskTentKey2"), left("kioskTentKey3"));
    EXPECT_LT(left("kioskTentBackspace"), left("kioskTentValidate"));
    picture(window.get(), QStringLiteral("kiosk_tent_arabic_keypad"));
}

TEST_F(KioskStepsTest, AnOptionalNumberCanBeSkippedAndTheWordingFollowsTheSetting)
{
    KioskMainScreen* page = screen();
    KioskTableTentStep* tent = keypad(page);
    ASSERT_NE(tent, nullptr);
    auto* instruction = tent->findChild<QLabel*>(QStringLiteral("kioskTentInstruction"));
    EXPECT_TRUE(instruction->text().startsWith(QStringLiteral("Numéro de chevalet obligatoire")));

    // Switched off while the keypad shows (a settings update from the master station).
    setRequireTent(false);
    // The label was fetched before the setting changed, so this also proves that the open step
    // rewords itself in place and is not rebuilt.
    EXPECT_EQ(instruction->text(),
              QStringLiteral("Prenez un chevalet à côté de la borne et saisissez son numéro pour le service à table :"));
    EXPECT_TRUE(tent->findChild<QPushButton*>(QStringLiteral("kioskTentSkip"))->isVisible());
    picture(window.get(), QStringLiteral("kiosk_tent_optional_warm_dark"));
    // With the number optional, validating an empty display moves on, and the order then holds no
    // tent number at all, not an empty one.
    click(tent, QStringLiteral("kioskTentValidate"));
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
    EXPECT_FALSE(kiosk().tentNumber().has_value());
}

TEST_F(KioskStepsTest, ServiceCardsStandSideBySideFromFiveHundredSixtyPixels)
{
    KioskMainScreen* page = screen();
    kiosk().startOrder();
    auto* step = qobject_cast<KioskOrderTypeStep*>(page->currentStepView());
    ASSERT_NE(step, nullptr);
    // 48 of margins and 22 of card shadow around the cards' width.
    step->resize(560 + 70, 700);
    EXPECT_TRUE(step->cardsSideBySide());
    // One pixel less: 629 in all leaves 559 for the cards, just under the 560 they need to stand
    // in a row.
    step->resize(559 + 70, 700);
    EXPECT_FALSE(step->cardsSideBySide());

    // Emits the card's signal directly, which tests what the step does with a choice and leaves
    // mouse handling out.
    emit step->findChild<KioskBigChoiceCard*>(QStringLiteral("kioskChoiceTakeaway"))->clicked();
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
    EXPECT_EQ(kiosk().orderType(), KioskOrderType::takeaway);
}

TEST_F(KioskStepsTest, WelcomeTilesSkipTheServiceStepAndTheBackdropStartsAnOrder)
{
    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    identity.showAttractCarousel = false;
    // An unknown layout name must fall back to cinema. The identity is saved before screen(), so
    // the first welcome view is already built from it.
    identity.attractLayout = QStringLiteral("anything");
    settings->saveVisualIdentity(identity, true);
    KioskMainScreen* page = screen();
    auto* attract = qobject_cast<KioskAttractStep*>(page->currentStepView());
    ASSERT_NE(attract, nullptr);
    EXPECT_EQ(attract->currentLayout(), KioskAttractStep::Layout::cinema);
    // With the carousel off, the slideshow widget is not merely hidden: it is not created.
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("kioskAttractSlideshow")), nullptr);
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("kioskAttractHeadline")), nullptr);

    // The tile starts the order and chooses the service at once, so dine-in lands on the tent
    // number and takeaway, below, on the catalogue.
    emit page->findChild<KioskAttractTile*>(QStringLiteral("kioskAttractDineIn"))->clicked();
    EXPECT_EQ(kiosk().step(), KioskStep::tableTent);
    kiosk().resetToAttract();
    // A step change replaces the view, so the earlier pointer must not be used after the reset.
    // Searching from the current view, not from the page, avoids finding the tile of the same name
    // in a retired view.
    attract = qobject_cast<KioskAttractStep*>(page->currentStepView());
    emit attract->findChild<KioskAttractTile*>(QStringLiteral("kioskAttractTakeaway"))->clicked();
    EXPECT_EQ(kiosk().step(), KioskStep::catalog);
    kiosk().resetToAttract();

    auto* backdrop = page->currentStepView()->findChild<KioskAttractBackdrop*>();
    ASSERT_NE(backdrop, nullptr);
    // A click on the backdrop starts an order without choosing a service, so the service step has
    // to follow.
    QTest::mouseClick(backdrop, Qt::LeftButton, {}, QPoint(backdrop->width() / 2, backdrop->height() / 2));
    EXPECT_EQ(kiosk().step(), KioskStep::orderType);
}

// Pins both sides of each limit. A width of 679 is compact and 680 is not; at a width of 1000, a
// height of 1051 is portrait and 1050, exactly 1.05 times the width, is not.
TEST_F(KioskStepsTest, ShapeAndLayoutRules)
{
    EXPECT_TRUE(KioskAttractStep::isCompact(QSize(679, 900)));
    EXPECT_FALSE(KioskAttractStep::isCompact(QSize(680, 900)));
    EXPECT_TRUE(KioskAttractStep::isPortrait(QSize(1000, 1051)));
    EXPECT_FALSE(KioskAttractStep::isPortrait(QSize(1000, 1050)));
    EXPECT_EQ(KioskAttractStep::layoutOf(QStringLiteral("splitShowcase")), KioskAttractStep::Layout::splitShowcase);
    EXPECT_EQ(KioskAttractStep::layoutOf(QStringLiteral("minimalLuxury")), KioskAttractStep::Layout::minimalLuxury);
    EXPECT_EQ(KioskAttractStep::layoutOf(QStringLiteral("cinemaFullscreen")), KioskAttractStep::Layout::cinema);

    RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
    // An image file that cannot be found must still leave a backdrop with its veil, and an opacity
    // of 3 is brought down to 0.85, so the veil does not become fully opaque.
    identity.attractBackgroundImagePath = QStringLiteral("/nonexistent/bg.png");
    identity.attractOverlayOpacity = 3;
    KioskAttractBackdrop backdrop(identity);
    QWidget* veil = backdrop.findChild<QWidget*>(QStringLiteral("kioskAttractVeil"));
    ASSERT_NE(veil, nullptr);
    EXPECT_DOUBLE_EQ(veil->property("veilOpacity").toDouble(), 0.85);
}

// Three layouts, two styles and two shapes give twelve welcome pictures; the service and tent
// steps add four each, twenty in all.
TEST_F(KioskStepsTest, PicturesOfEveryStepInEachLayoutStyleAndShape)
{
    const QList<QPair<QString, QSize>> shapes = { { QStringLiteral("wide"), QSize(1280, 800) },
                                                  { QStringLiteral("portrait"), QSize(800, 1280) } };
    for (const QString& layout : { QStringLiteral("cinemaFullscreen"), QStringLiteral("minimalLuxury"), QStringLiteral("splitShowcase") }) {
        for (const QString& style : { QStringLiteral("light"), QStringLiteral("warm_dark") }) {
            RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
            identity.brandName = QStringLiteral("Le Comptoir");
            identity.attractLayout = layout;
            identity.backgroundStyle = style;
            settings->saveVisualIdentity(identity, true);
            for (const auto& [shape, size] : shapes) {
                KioskMainScreen* page = screen(size);
                const QString suffix = layout + QLatin1Char('_') + style + QLatin1Char('_') + shape;
                picture(window.get(), QStringLiteral("kiosk_attract_") + suffix);
                // The later steps are taken under one layout only: their picture names hold just
                // the style and shape, so another layout would reuse the same names.
                if (layout == u"cinemaFullscreen") {
                    kiosk().startOrder();
                    picture(window.get(), QStringLiteral("kiosk_order_type_") + style + QLatin1Char('_') + shape);
                    kiosk().selectOrderType(KioskOrderType::dineIn);
                    for (const char* key : { "kioskTentKey4", "kioskTentKey2" })
                        click(page->currentStepView(), QString::fromLatin1(key));
                    picture(window.get(), QStringLiteral("kiosk_tent_") + style + QLatin1Char('_') + shape);
                    // The order state lives outside the page and survives its deletion, so without
                    // this the next page would open on the tent step and not on the welcome.
                    kiosk().resetToAttract();
                }
                // Each round builds its own page, so the old one goes at once and does not pile up
                // in the shared host.
                delete page;
            }
        }
    }
}

} // namespace
