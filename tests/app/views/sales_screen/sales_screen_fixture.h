#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "../../config/root_services_fixture.h"
#include "../../providers/auth_test_fixture.h"
#include "../../providers/settings_fixture.h"
#include "config/root_app_view.h"
#include "config/root_holders.h"
#include "config/settings_wiring.h"
#include "core/hardware/barcode_scanner_service.h"
#include "app/models/shift.h"
#include "providers/cart_provider.h"
#include "providers/shift_provider.h"
#include "test_support.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/sales_screen/sales_message_bar.h"
#include "views/sales_screen/sales_screen.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "core/database/catalog_store.h"
#include "core/database/shifts_store.h"

// Runs `actions` once on the first modal dialog of type T that comes up, from inside the
// dialog's own event loop; `seen` counts the dialogs handled.
template <typename T>
void onModal(std::function<void(T*)> actions, int* seen = nullptr, int timeoutMs = 5000, const QString& name = QString())
{
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, actions, seen, timeoutMs, name] {
        *waited += 10;
        T* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<T*>(w);
                candidate && candidate->isVisible() && candidate->isModal() && (name.isEmpty() || candidate->objectName() == name))
                dialog = candidate;
        if (!dialog && *waited < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (!dialog)
            return;
        if (seen)
            ++*seen;
        actions(dialog);
    });
    timer->start(10);
}

// Waits on the event loop until `condition` holds, at most `timeoutMs`.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Saves what the widget shows into the test output folder.
inline void savePicture(QWidget* widget, const QString& name)
{
    TestSupport::settleLayouts();
    EXPECT_TRUE(widget->grab().save(QDir(TestSupport::outputDir()).filePath(name)));
}

template <typename W = QWidget>
W* named(QWidget* parent, const QString& name)
{
    return parent ? parent->findChild<W*>(name) : nullptr;
}

// A window of type T on screen now (a dialog the screen opened); none when there is none.
template <typename T>
T* visibleWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The lock screen shown over the sales screen (not the one embedded in its page), once it is up.
inline LockScreenDialog* shownLockScreen()
{
    LockScreenDialog* lock = nullptr;
    waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<LockScreenDialog*>(w); shown && shown->isVisible() && !shown->isEmbedded())
                lock = shown;
        return lock != nullptr;
    });
    return lock;
}

// The root view of a set-up station over a tenant database of its own, with an administrator
// (PIN 4826), a manager (4815) and a cashier (2580); the sales screen is its home page.
class SalesScreenTest : public SettingsFixture {
protected:
    AuthFixture people;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
    std::unique_ptr<TestRootServices> rootServices;
    // Services a test builds itself for the root; the process's own stand in for the rest.
    RootHolderServices ownServices;
    std::unique_ptr<KavriPosApp> view;
    qint64 clock = 5000000;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        SalesScreenOpeners::reset();
        ASSERT_TRUE(store.setBool(QStringLiteral("pos_setup_completed"), true));
        people.addUser(QStringLiteral("Samira"), QStringLiteral("admin"), QStringLiteral("4826"));
        people.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
        people.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
        BarcodeScannerService::instance().setClock([this] { return clock; });
        BarcodeScannerService::instance().setEnabledReader([] { return true; });
    }

    void TearDown() override
    {
        view.reset();
        SalesScreenOpeners::reset();
    }

    // Settings in place before the root is built.
    void setting(const QString& key, const QVariant& value)
    {
        if (value.typeId() == QMetaType::Bool)
            ASSERT_TRUE(store.setBool(key, value.toBool()));
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            ASSERT_TRUE(store.setInt(key, value.toLongLong()));
        else
            ASSERT_TRUE(store.setString(key, value.toString()));
    }

    // The receipt printer set to a network printer on this machine's `port`.
    void receiptPrinterOnLoopback(quint16 port)
    {
        setting(QStringLiteral("printer_type"), QStringLiteral("network"));
        setting(QStringLiteral("printer_ip"), QStringLiteral("127.0.0.1"));
        setting(QStringLiteral("printer_port"), qint64(port));
    }

    void openShift()
    {
        Shift shift;
        shift.id = QStringLiteral("shift-today");
        shift.cashier_name = QStringLiteral("Samira");
        shift.start_time = QDateTime::currentDateTime();
        shift.starting_cash = 200;
        shift.status = QStringLiteral("open");
        people.db->shifts().insertShift(shift);
    }

    SalesScreen* start(QSize size = QSize(1366, 768), const QString& pin = QStringLiteral("4826"))
    {
        settings = std::make_unique<SettingsProvider>(services());
        EXPECT_TRUE(settings->loadSettings().success);
        wiring = std::make_unique<SettingsWiring>(*settings);
        // The printer, scale and audit services read this station's settings, as at start-up.
        wiring->installIntoServices(people.db.get(), nullptr, nullptr);
        view.reset();
        rootServices = std::make_unique<TestRootServices>(*people.db, *settings);
        view = std::make_unique<KavriPosApp>(people.auth.get(), *settings, *wiring, rootServices->with(ownServices));
        view->resize(size);
        view->show();
        QApplication::setActiveWindow(view.get());
        if (!pin.isEmpty()) {
            EXPECT_TRUE(people.auth->loginWithPin(pin));
        }
        auto* screen = qobject_cast<SalesScreen*>(view->currentPage());
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitFor([screen] { return screen->isStartupDone(); }));
        }
        return screen;
    }

    CartProvider& cart() { return view->holders().cart(); }
    RootHolders& holders() { return view->holders(); }

    qint64 addProduct(const QString& label, const QString& barcode, double price, double stock = 50, double vat = 20)
    {
        Product p;
        p.ref = QStringLiteral("REF-") + barcode.right(4);
        p.label = label;
        p.barcode = barcode;
        p.priceTtc = price;
        p.priceHt = price / (1 + vat / 100);
        p.vatRate = vat;
        p.stockReel = stock;
        p.category = QStringLiteral("Épicerie");
        return upsert(p);
    }

    // Stores the product under an id of its own (a new one when it has none) and returns it.
    qint64 upsert(Product p)
    {
        if (p.id == 0)
            p.id = ++lastProductId;
        people.db->catalog().upsertProducts({p});
        return p.id;
    }

    qint64 lastProductId = 1000;

    // A keyboard-wedge burst and its Enter, 5 ms apart, to whatever window is in front.
    void scan(const QString& code)
    {
        QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : view.get();
        QWindow* window = target->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        clock += 1000;
        auto key = [&](int qtKey, const QString& text) {
            clock += 5;
            QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
            QCoreApplication::sendEvent(window, &press);
            QCoreApplication::sendEvent(window, &release);
        };
        for (QChar ch : code) {
            const int qtKey = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : ch.isLetter() ? int(ch.toUpper().unicode()) : int(ch.unicode());
            key(qtKey, QString(ch));
        }
        key(Qt::Key_Return, QStringLiteral("\r"));
    }

    // A key pressed by a person on the focused widget of the sales screen's window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        clock += 600;
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        Q_UNUSED(text);
    }

    QString barText(SalesScreen* screen) { return screen->messageBar()->text(); }

    void picture(const QString& name) { savePicture(view.get(), name); }

    static void pictureOf(QWidget* widget, const QString& name) { savePicture(widget, name); }
};
