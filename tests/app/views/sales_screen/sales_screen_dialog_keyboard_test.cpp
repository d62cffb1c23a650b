#include "sales_screen_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "providers/keyboard_provider.h"
#include "views/refund/refund_dialog.h"
#include "views/widgets/customer_dialog.h"
#include "views/widgets/item_details_dialog.h"
#include "views/widgets/payment/receipt_email_dialog.h"
#include "views/widgets/quick_cash_desk_dialogs.h"
#include "views/widgets/scan_phone_imei_dialog.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

VirtualKeyboard* panelOf(QWidget* dialog)
{
    return dialog->findChild<VirtualKeyboard*>(QStringLiteral("dialogKeyboardPanel"));
}

QAction* fieldKeyboardButton(QLineEdit* field)
{
    for (QAction* action : field->actions())
        if (action->toolTip() == u"Clavier tactile")
            return action;
    return nullptr;
}

} // namespace

class DialogKeyboardTest : public SalesScreenTest {
protected:
    SalesScreen* screen = nullptr;
    VirtualKeyboardProvider* keyboard = nullptr;

    void begin(QSize size = QSize(1366, 800))
    {
        openShift();
        screen = start(size);
        ASSERT_NE(screen, nullptr);
        keyboard = &view->keyboard();
    }

    Product phone()
    {
        Product p;
        p.ref = QStringLiteral("IP15");
        p.label = QStringLiteral("iPhone 15 128Go");
        p.barcode = QStringLiteral("0194253401234");
        p.priceTtc = 1200;
        p.vatRate = 20;
        p.stockReel = 10;
        p.category = QStringLiteral("Smartphones");
        p.trackImei = true;
        return *people.db->catalog().getProductById(upsert(p));
    }

    void settle()
    {
        for (int turn = 0; turn < 4; ++turn)
            QApplication::processEvents();
    }
};

TEST_F(DialogKeyboardTest, TheImeiDialogTypesIntoTheActiveSlotFromItsOwnKeyboardAndPutsItAwayOnClosing)
{
    begin();
    const Product iphone = phone();
    bool ran = false;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        ran = true;
        ASSERT_EQ(d->slotCount(), 2);
        // One line to capture: no step badge.
        EXPECT_FALSE(named(d, QStringLiteral("imeiStepBadge"))->isVisible());
        ASSERT_TRUE(waitFor([&] { return d->slotField(0)->hasFocus(); }));
        // The dialog carries its own keyboard; the header button brings it on the active slot.
        ASSERT_NE(panelOf(d), nullptr);
        if (keyboard->isVisible())
            keyboard->hide();
        auto* header = named<QToolButton>(d, QStringLiteral("dialogKeyboardButton"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->toolTip(), QStringLiteral("Clavier virtuel"));
        QTest::mouseClick(header, Qt::LeftButton);
        ASSERT_TRUE(keyboard->isVisible());
        EXPECT_EQ(keyboard->activeController(), d->slotField(0));
        EXPECT_EQ(keyboard->hint(), QStringLiteral("Code IMEI #1 (15 chiffres)..."));
        EXPECT_TRUE(header->property("lit").toBool());
        ASSERT_TRUE(waitFor([&] { return panelOf(d)->isPanelShown(); }));
        // The docked keyboard of the window gives way to the dialog's.
        EXPECT_TRUE(keyboard->hasTopLocalKeyboard());
        keyboard->insert(QStringLiteral("35"));
        EXPECT_EQ(d->slotField(0)->text(), QStringLiteral("35"));
        settle();
        pictureOf(d, QStringLiteral("imei_dialog_with_keyboard.png"));
        // Its Enter goes to the next slot, which gets the keyboard without bringing it up.
        keyboard->submit();
        EXPECT_EQ(d->activeSlot(), 1);
        EXPECT_FALSE(keyboard->isVisible());
        EXPECT_EQ(keyboard->activeController(), d->slotField(1));
        EXPECT_EQ(keyboard->hint(), QStringLiteral("Code IMEI #2 (15 chiffres)..."));
        QAction* second = fieldKeyboardButton(d->slotField(1));
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(second->property("lit").toBool());
        // The slot's own button brings it on that slot, lit; again puts it away.
        second->trigger();
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_TRUE(second->property("lit").toBool());
        EXPECT_FALSE(fieldKeyboardButton(d->slotField(0))->property("lit").toBool());
        second->trigger();
        EXPECT_FALSE(keyboard->isVisible());
        // Another slot's button moves the keyboard there.
        fieldKeyboardButton(d->slotField(0))->trigger();
        EXPECT_TRUE(keyboard->isVisible());
        EXPECT_EQ(d->activeSlot(), 0);
        EXPECT_EQ(keyboard->activeController(), d->slotField(0));
        d->reject();
    });
    const std::optional<QStringList> result = ScanPhoneImeiDialog::showMulti(screen, cart(), iphone, 2, {}, {});
    ASSERT_TRUE(ran);
    EXPECT_FALSE(result.has_value());
    // Closing puts the keyboard away and lets go of the slots.
    ASSERT_TRUE(waitFor([&] { return !keyboard->isVisible(); }));
    EXPECT_EQ(keyboard->activeController(), nullptr);
}

// An IMEI pasted as the box prints it, in groups: the spaces are dropped and the digits kept.
// Refused whole, the paste left the slot empty with nothing said.
TEST_F(DialogKeyboardTest, AnImeiPastedWithSpacesKeepsItsDigits)
{
    begin();
    const Product iphone = phone();
    bool ran = false;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        ran = true;
        // Closed whatever fails below, or the capture would wait for ever.
        const auto close = qScopeGuard([d] {
            if (d->isVisible())
                d->reject();
        });
        ASSERT_EQ(d->slotCount(), 1);
        ASSERT_TRUE(waitFor([&] { return d->slotField(0)->hasFocus(); }));
        QGuiApplication::clipboard()->setText(QStringLiteral(" 49 015420 323751 8\n"));
        QTest::keyClick(d->slotField(0), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d->slotField(0)->text(), QStringLiteral("490154203237518"));
        QTest::keyClick(d->slotField(0), Qt::Key_Return);
    });
    const std::optional<QStringList> result = ScanPhoneImeiDialog::showMulti(screen, cart(), iphone, 1, {}, {});
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(ran);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, QStringList { QStringLiteral("490154203237518") });
}

// Typed by hand, the IMEI's Enter reaches the slot itself: the slot whose Enter moves the capture
// to the next line is still inside its own key handling when the next line's slots are built.
TEST_F(DialogKeyboardTest, EnterTypedInTheLastSlotOfALineMovesTheCaptureToTheNextLine)
{
    begin();
    const Product first = phone();
    Product otherPhone = first;
    otherPhone.id = 0;
    otherPhone.ref = QStringLiteral("GS24");
    otherPhone.label = QStringLiteral("Galaxy S24");
    otherPhone.barcode = QStringLiteral("8806095300000");
    const Product second = *people.db->catalog().getProductById(upsert(otherPhone));
    cart().addProduct(first);
    cart().addProduct(second);
    ASSERT_EQ(cart().items().size(), 2);
    bool ran = false;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        ran = true;
        ASSERT_EQ(d->currentStep(), 0);
        ASSERT_TRUE(waitFor([&] { return d->slotField(0)->hasFocus(); }));
        QPointer<QLineEdit> typed = d->slotField(0);
        QTest::keyClicks(typed, QStringLiteral("490154203237518"));
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_EQ(d->currentStep(), 1);
        ASSERT_NE(d->slotField(0), nullptr);
        EXPECT_NE(d->slotField(0), typed.data());
        EXPECT_TRUE(d->slotField(0)->text().isEmpty());
        // The slot left behind is gone once its key handling is over, and named no more.
        ASSERT_TRUE(waitFor([&] { return typed.isNull(); }));
        EXPECT_EQ(d->findChildren<QLineEdit*>(QStringLiteral("imeiSlot0")).size(), 1);
        d->reject();
    });
    ScanPhoneImeiDialog::showList(screen, cart(), cart().items());
    ASSERT_TRUE(ran);
    EXPECT_EQ(cart().items().first().effectiveSerialNumbers(), QStringList { QStringLiteral("490154203237518") });
}

TEST_F(DialogKeyboardTest, ATapOnTheMiscellaneousPriceBringsTheNumericKeyboardWhoseEnterAddsTheArticle)
{
    begin();
    bool ran = false;
    onModal<ArticleDiversDialog>([&](ArticleDiversDialog* d) {
        ran = true;
        ASSERT_NE(panelOf(d), nullptr);
        auto* price = named<QLineEdit>(d, QStringLiteral("articleDiversPrice"));
        auto* label = named<QLineEdit>(d, QStringLiteral("articleDiversLabel"));
        keyboard->hide();
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return keyboard->isVisible() && keyboard->hint() == u"Libellé Article Divers"; }));
        EXPECT_FALSE(keyboard->isNumeric());
        keyboard->clear();
        keyboard->insert(QStringLiteral("sac"));
        EXPECT_EQ(label->text(), QStringLiteral("sac"));
        QTest::mouseClick(price, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return keyboard->activeController() == price && keyboard->hint() == u"Prix TTC (DH)"; }));
        EXPECT_TRUE(keyboard->isNumeric());
        keyboard->insert(QStringLiteral("12.5"));
        EXPECT_DOUBLE_EQ(d->parsedPrice(), 12.5);
        ASSERT_TRUE(waitFor([&] { return panelOf(d)->isPanelShown(); }));
        // Wider while its keyboard is up.
        ASSERT_TRUE(waitFor([&] { return d->width() == 680; }));
        settle();
        pictureOf(d, QStringLiteral("article_divers_with_keyboard.png"));
        keyboard->submit();
    });
    const std::optional<ArticleDiversResult> result = ArticleDiversDialog::show(screen);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->product.label, QStringLiteral("sac"));
    EXPECT_DOUBLE_EQ(result->product.priceTtc, 12.5);
    ASSERT_TRUE(waitFor([&] { return !keyboard->isVisible(); }));
}

TEST_F(DialogKeyboardTest, OnASmallWindowTheMiscellaneousDialogHasNoKeyboardAndATapCallsNoneUp)
{
    begin(QSize(900, 560));
    bool ran = false;
    onModal<ArticleDiversDialog>([&](ArticleDiversDialog* d) {
        ran = true;
        EXPECT_EQ(panelOf(d), nullptr);
        auto* label = named<QLineEdit>(d, QStringLiteral("articleDiversLabel"));
        keyboard->hide();
        QTest::mouseClick(label, Qt::LeftButton);
        settle();
        EXPECT_NE(keyboard->hint(), QStringLiteral("Libellé Article Divers"));
        d->reject();
    });
    EXPECT_FALSE(ArticleDiversDialog::show(screen).has_value());
    EXPECT_TRUE(ran);
}

TEST_F(DialogKeyboardTest, ThePriceCheckSearchesWhatItsKeyboardTypesAndLooksUpOnItsEnter)
{
    begin();
    addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5);
    bool ran = false;
    onModal<PriceStockCheckDialog>([&](PriceStockCheckDialog* d) {
        ran = true;
        ASSERT_NE(panelOf(d), nullptr);
        auto* field = named<QLineEdit>(d, QStringLiteral("priceCheckField"));
        keyboard->hide();
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return keyboard->isVisible() && keyboard->hint() == u"Code-barres, Pack, Réf ou Nom..."; }));
        keyboard->insert(QStringLiteral("6111245590012"));
        EXPECT_EQ(field->text(), QStringLiteral("6111245590012"));
        ASSERT_TRUE(waitFor([&] { return panelOf(d)->isPanelShown() && d->width() == 680; }));
        // Typing searches as it goes; the picture shows the article under the keyboard's field.
        ASSERT_TRUE(waitFor([&] { return d->selected().has_value(); }));
        settle();
        pictureOf(d, QStringLiteral("price_check_with_keyboard.png"));
        d->_resetSearch();
        EXPECT_FALSE(d->selected().has_value());
        keyboard->insert(QStringLiteral("6111245590012"));
        keyboard->submit();
        ASSERT_TRUE(waitFor([&] { return d->selected().has_value(); }));
        EXPECT_EQ(d->selected()->label, QStringLiteral("Lait Centrale 1L"));
        d->reject();
    });
    EXPECT_FALSE(PriceStockCheckDialog::show(screen).has_value());
    EXPECT_TRUE(ran);
    ASSERT_TRUE(waitFor([&] { return !keyboard->isVisible(); }));
    EXPECT_TRUE(cart().items().isEmpty());
}

// On the commonest till screen, 1366 x 768, a dialog whose own keyboard is up still stands
// inside the window, its last row of keys in sight: its content gives way and scrolls.
TEST_F(DialogKeyboardTest, WithItsKeyboardUpADialogStaysInsideA768HighWindow)
{
    begin(QSize(1366, 768));
    const auto keysUp = [&](QDialog* d, const QString& name, QLineEdit* field) {
        ASSERT_NE(field, nullptr) << name.toStdString();
        keyboard->hide();
        QTest::mouseClick(field, Qt::LeftButton);
        const auto keys = [d] {
            VirtualKeyboard* own = panelOf(d);
            return own ? own : d->findChild<VirtualKeyboard*>(QStringLiteral("customerLocalKeyboard"));
        };
        ASSERT_TRUE(waitFor([&] { return keyboard->isVisible() && keys() && keys()->isVisible(); })) << name.toStdString();
        settle();
        TestSupport::settleLayouts();
        // Inside the window, less its inset above and below, and the keys inside the dialog.
        const QRect window = view->geometry();
        EXPECT_LE(d->height(), window.height() - 32) << name.toStdString();
        EXPECT_TRUE(window.contains(d->geometry())) << name.toStdString();
        EXPECT_TRUE(d->rect().contains(QRect(keys()->mapTo(d, QPoint(0, 0)), keys()->size()))) << name.toStdString();
        // The field the keys type into stays in sight above them.
        EXPECT_TRUE(TestSupport::wholeInSight(field)) << name.toStdString();
        pictureOf(d, QStringLiteral("keyboard_768_") + name + QStringLiteral(".png"));
        d->reject();
    };
    onModal<PriceStockCheckDialog>([&](PriceStockCheckDialog* d) { keysUp(d, QStringLiteral("price_check"), named<QLineEdit>(d, QStringLiteral("priceCheckField"))); });
    PriceStockCheckDialog::show(screen);
    onModal<ArticleDiversDialog>([&](ArticleDiversDialog* d) { keysUp(d, QStringLiteral("article_divers"), named<QLineEdit>(d, QStringLiteral("articleDiversPrice"))); });
    ArticleDiversDialog::show(screen);
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) { keysUp(d, QStringLiteral("imei"), d->slotField(0)); });
    const Product iphone = phone();
    ScanPhoneImeiDialog::showMulti(screen, cart(), iphone, 2, {}, {});
    onModal<CustomerDialog>([&](CustomerDialog* d) {
        d->openCreateForm();
        keysUp(d, QStringLiteral("customer_form"), named<QLineEdit>(d, QStringLiteral("customerName")));
    });
    CustomerDialog::openFor(screen);
    onModal<RefundDialog>([&](RefundDialog* d) { keysUp(d, QStringLiteral("refund"), named<QLineEdit>(d, QStringLiteral("refundSearchField"))); });
    screen->_openRefundDialog();

    // A phone's line: its price, serial and note fields, the tallest form of the details.
    ASSERT_TRUE(cart().addProduct(iphone, 1));
    onModal<ItemDetailsDialog>([&](ItemDetailsDialog* d) { keysUp(d, QStringLiteral("line_details"), named<QLineEdit>(d, QStringLiteral("itemDetailsNote"))); });
    ItemDetailsDialog::openForLine(screen, 0);

    SaleOrder sale;
    sale.id = QStringLiteral("id-TK-88");
    sale.localRef = QStringLiteral("TK-2026-000088");
    sale.totalTtc = 240;
    ReceiptEmailDialog email(sale, QString(), *settings, screen);
    email.useSalesDocumentsTexts();
    email.show();
    keysUp(&email, QStringLiteral("receipt_email"), named<QLineEdit>(&email, QStringLiteral("emailAddressField")));
}

// Under its keyboard the IMEI capture of six phones scrolls; the slot that takes the focus (a
// scan's Enter moves it on) is brought into view.
TEST_F(DialogKeyboardTest, UnderItsKeyboardTheImeiSlotTakingTheFocusComesIntoView)
{
    begin(QSize(1366, 768));
    bool ran = false;
    onModal<ScanPhoneImeiDialog>([&](ScanPhoneImeiDialog* d) {
        ran = true;
        const auto closing = qScopeGuard([d] { d->reject(); });
        ASSERT_EQ(d->slotCount(), 6);
        keyboard->hide();
        QTest::mouseClick(d->slotField(0), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return panelOf(d) && panelOf(d)->isPanelShown(); }));
        settle();
        TestSupport::settleLayouts();
        auto* body = d->findChild<QScrollArea*>();
        ASSERT_NE(body, nullptr);
        const auto inView = [body](QWidget* w) {
            return body->viewport()->rect().contains(QRect(w->mapTo(body->viewport(), QPoint(0, 0)), w->size()));
        };
        QLineEdit* last = d->slotField(5);
        ASSERT_FALSE(inView(last)); // the body does scroll under the keys
        last->setFocus();
        EXPECT_TRUE(waitFor([&] { return inView(last); }));
        pictureOf(d, QStringLiteral("keyboard_768_imei_last_slot.png"));
    });
    ScanPhoneImeiDialog::showMulti(screen, cart(), phone(), 6, {}, {});
    EXPECT_TRUE(ran);
}
