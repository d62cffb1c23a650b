/*
 * Sets up a complete till around one main window and gives the cases the means to work it as a
 * cashier would. SetUp builds in order of dependence: the database and settings first, then the
 * wiring, the fake printer, the services and the holders, which are provided on the window.
 * TearDown closes the dialogs and takes the rest apart before the shared services are used again.
 * The helpers find widgets by object name, click them and let events run; drain() serves for what
 * is already queued, waitUntil() for work that ends in the background.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "../../config/root_services_fixture.h"
#include "../../core/hardware/hardware_test_helpers.h"
#include "../../providers/auth_test_fixture.h"
#include "../../providers/settings_fixture.h"
#include "../screen_theme.h"
#include "config/root_holders.h"
#include "config/settings_wiring.h"
#include "core/hardware/print_queue_service.h"
#include "models/product.h"
#include "providers/cart_provider.h"
#include "providers/shift_provider.h"
#include "test_support.h"
#include "views/shifts/shift_dialog.h"

// A till over a real tenant database: the settings store, the state holders and the
// authentication state provided on a main window, and the receipt printer a fake network
// printer on 127.0.0.1.
class ShiftDialogTest : public SettingsFixture {
protected:
    // Declared first and therefore destroyed last, since the settings, the services and the print
    // queue all use the database it owns.
    AuthFixture people;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
    std::unique_ptr<TestRootServices> rootServices;
    std::unique_ptr<RootHolders> holders;
    std::unique_ptr<HardwareTest::FakeTcpPeer> printer;
    QWidget window;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        ScreenTheme::wear();
        SettingsProvider::Services s = services();
        // The settings use the same database as the users, so one tenant holds the logins, the
        // shifts and the configuration.
        s.database = people.db.get();
        settings = std::make_unique<SettingsProvider>(s);
        wiring = std::make_unique<SettingsWiring>(*settings);
        ASSERT_TRUE(settings->loadSettings().success);
        wiring->installIntoServices(people.db.get(), nullptr, nullptr);
        // Created before the settings are saved, because its port is known only once it exists and
        // the printer configuration needs it.
        printer = std::make_unique<HardwareTest::FakeTcpPeer>();
        SettingsUpdate update;
        update.printerType = QStringLiteral("network");
        update.printerIp = QStringLiteral("127.0.0.1");
        update.printerPort = printer->port();
        update.companyName = QStringLiteral("Épicerie Atlas");
        save(*settings, update);
        rootServices = std::make_unique<TestRootServices>(*people.db, *settings);
        holders = std::make_unique<RootHolders>(*settings, rootServices->with());
        window.resize(1280, 800);
        holders->provideOn(&window);
        AuthProvider::provide(&window, people.auth.get());
        // The queue is a process-wide instance. It is given this case's database here and has to
        // let go of it in TearDown, or it would keep a database that no longer exists.
        PrintQueueService::instance().useDatabase(*people.db);
        window.show();
    }

    void TearDown() override
    {
        // A case that stopped on a failed assertion may leave dialogs open; they are closed while
        // the holders they use are still alive.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        drain();
        PrintQueueService::instance().setStore(nullptr);
        // The holders go before the wiring is removed, the reverse of the order in which SetUp
        // made them.
        holders->dispose();
        holders.reset();
        wiring->removeFromServices();
        ScreenTheme::takeOff();
    }

    ShiftProvider& shifts() { return holders->shift(); }
    CartProvider& cart() { return holders->cart(); }

    void login(const QString& name, const QString& role, const QString& pin)
    {
        // The login gives nothing but the PIN, so each user added in a case needs a PIN of their
        // own.
        people.addUser(name, role, pin);
        ASSERT_TRUE(people.auth->loginWithPin(pin));
    }

    void setting(const std::function<void(SettingsUpdate&)>& change)
    {
        // Starts from an empty update, so the save carries just what the callback sets.
        SettingsUpdate update;
        change(update);
        save(*settings, update);
    }

    static void drain()
    {
        // Several passes, because handling one event can post another. This does not wait for
        // timers or background work still to come; waitUntil() is for those.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        // The condition is tested before the deadline, so one that already holds returns at once,
        // even with a timeout of zero. Each pass handles events for about 10 ms at most, which
        // keeps the deadline close to what was asked.
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    ShiftDialog* open(int tab, bool startOfDay = false, QString* result = nullptr)
    {
        // `result` is written when the dialog calls back, after this function has returned, so the
        // string must outlive the dialog.
        ShiftDialog* dialog = ShiftDialog::openFor(&window, tab, startOfDay, [result](const QString& text) {
            if (result)
                *result = text;
        });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        drain();
        return dialog;
    }

    template <typename W = QWidget>
    static W* find(QWidget* parent, const char* name)
    {
        // Searches at any depth and finds hidden widgets too. When nothing matches, the failure is
        // recorded and null returned; the case runs on, so a caller that uses the pointer directly
        // relies on the name being right.
        W* widget = parent->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static QString text(QWidget* parent, const char* name)
    {
        if (auto* label = find<QLabel>(parent, name))
            return label->text();
        return {};
    }

    static void click(QWidget* parent, const char* name)
    {
        auto* button = find<QAbstractButton>(parent, name);
        ASSERT_NE(button, nullptr);
        // A click sent to a disabled button would simply do nothing, and the case would fail later
        // in some unrelated place. The assertions end this helper only, not the case.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        drain();
    }

    static void keys(QWidget* parent, const QStringList& keyList)
    {
        for (const QString& key : keyList) {
            const QString name = QStringLiteral("numpadKey_") + key;
            // More than one keypad may exist under the same parent, one per tab for instance, with
            // the same key names; the visible key is the one pressed. "5" looks for numpadKey_5,
            // "back" for numpadKey_back.
            QList<QPushButton*> all = parent->findChildren<QPushButton*>(name);
            QPushButton* visible = nullptr;
            for (QPushButton* button : all)
                if (button->isVisible())
                    visible = button;
            ASSERT_NE(visible, nullptr) << name.toStdString();
            QTest::mouseClick(visible, Qt::LeftButton);
        }
        drain();
    }

    void selectTab(ShiftDialog* dialog, ShiftTabKind kind)
    {
        auto* bar = find<QTabBar>(dialog, "shiftTabBar");
        ASSERT_NE(bar, nullptr);
        // The position among the visible tabs is used as the index in the bar, so both must keep
        // the same order. A tab the dialog does not offer gives -1 and stops here.
        const int index = int(dialog->visibleTabs().indexOf(kind));
        ASSERT_GE(index, 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        drain();
    }

    static void picture(QWidget* widget, const QString& name)
    {
        // Pending events and layouts are settled first, or the picture could show the widget
        // halfway through a change. An image that cannot be written fails the case.
        drain();
        TestSupport::settleLayouts();
        EXPECT_TRUE(widget->grab().save(TestSupport::outputDir() + QStringLiteral("/") + name + QStringLiteral(".png")));
    }

    // A cash or card sale of one service line through the cart, as the sales screen makes it.
    SaleOrder sell(double price, PaymentMethodType method = PaymentMethodType::cash)
    {
        // The id comes from the whole part of the price: 120 gives 9221 and 80 gives 9181. Two
        // prices that differ only in cents share an id.
        Product product = Product::fromMap({{"id", 9101 + int(price)}, {"ref", QStringLiteral("SRV%1").arg(price)},
                                            {"label", QStringLiteral("Réparation écran")}, {"price_ttc", price}, {"vat_rate", 20.0}});
        // The price before tax at the 20% set above: 120 / 1.2 = 100.
        product.priceHt = price / 1.2;
        product.isService = 1;
        EXPECT_TRUE(cart().addProduct(product));
        CheckoutRequest request;
        // The amount paid equals the price and goes wholly to one method, so there is no change to
        // give back and no split payment.
        request.method = method;
        request.amountPaid = price;
        if (method == PaymentMethodType::cash)
            request.cashAmount = price;
        else
            request.cardAmount = price;
        return cart().completeCheckout(request);
    }

    template <typename T>
    static T* topLevel(const QString& name = QString())
    {
        // Returns the first visible window of the type; an empty name accepts any. Null means none
        // is visible, which cases also use to check that a dialog has closed.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible() && (name.isEmpty() || found->objectName() == name))
                return found;
        return nullptr;
    }

    // Runs `actions` on the modal dialog that the next blocking step brings up.
    template <typename T>
    static void whenModal(const std::function<void(T*)>& actions, bool* seen = nullptr)
    {
        // To be called before the step that blocks: the zero timer fires inside the modal dialog's
        // own event loop. The callback is copied, as this function has returned by then, and
        // `seen` must still be valid.
        QTimer::singleShot(0, [actions, seen] {
            T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (seen)
                *seen = dialog != nullptr;
            if (!dialog)
                return;
            // The actions may close and destroy the dialog themselves, hence the guard. If it is
            // still open afterwards it is rejected, so that the blocked step can return.
            QPointer<T> guard(dialog);
            actions(dialog);
            if (guard && guard->isVisible())
                guard->reject();
        });
    }

    // Runs `actions` on the modal dialog of type T once it comes up (after a background read,
    // say); the case fails when none has come within the deadline.
    template <typename T>
    static void whenModalAppears(const std::function<void(T*)>& actions, int timeoutMs = 10000)
    {
        // The timer outlives this call and deletes itself when it is done; the deadline is shared
        // with the callback for the same reason.
        auto* poll = new QTimer();
        auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
        QObject::connect(poll, &QTimer::timeout, [poll, actions, deadline] {
            T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            // A modal dialog of another type counts as none, and the polling goes on until the
            // deadline.
            if (!dialog && !deadline->hasExpired())
                return;
            // Stopped before the actions run: they may process events, and a timer still active
            // would start them again on the same dialog.
            poll->stop();
            poll->deleteLater();
            if (!dialog) {
                ADD_FAILURE() << "no modal dialog came up";
                return;
            }
            QPointer<T> guard(dialog);
            actions(dialog);
            if (guard && guard->isVisible())
                guard->reject();
        });
        poll->start(10);
    }

    QList<QString> noticeTexts(QWidget* over)
    {
        QList<QString> texts;
        // Collects the labels at any depth below the widget, so several notices can be present at
        // once and a case should look for its text among them.
        for (QLabel* label : over->findChildren<QLabel*>(QStringLiteral("shiftNotice")))
            texts << label->text();
        return texts;
    }
};
