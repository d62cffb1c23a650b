/*
 * Drives the data tab of the settings window through real mouse clicks and widgets found by object
 * name, with a loopback server in place of the ERP. SetUp points both ERP clients at that server
 * and logs in; a test then calls link() if it needs a stored ERP address, open() to build the
 * window, and the acting helpers to work in it. Those helpers flush posted events after the click,
 * so the next lookup sees the redrawn tab. An answer to a modal question is set up before the
 * click that raises it.
 */
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "../../core/sync/fake_erp_server.h"
#include "../widgets/cart_panel_fixture.h"
#include "core/platform/platform_channels.h"
#include "core/services/kavri_locale_controller.h"
#include "core/sync/dolibarr_http.h"
#include "core/sync/dolibarr_rest_client.h"
#include "views/settings/settings_data_confirm_dialog.h"
#include "views/settings/settings_dialog.h"

// The host's file selector as a test answers it.
class PickedPath : public PlatformChannelHandler {
public:
    explicit PickedPath(std::function<PlatformReply()> answer)
        : _answer(std::move(answer))
    {
        // The object registers itself, so it must stay alive for as long as the test triggers file
        // selections.
        PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), this);
    }
    // Clears the registration, so the channel is not left with a pointer to a destroyed picker. An
    // earlier handler is not put back, so pickers should not be nested.
    ~PickedPath() override { PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), nullptr); }
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        lastMethod = method;
        lastArguments = arguments;
        // Evaluated anew at each request: a lambda that captures a path by reference lets the test
        // change the picked file between two clicks.
        return _answer();
    }
    QString lastMethod;
    QVariantMap lastArguments;

private:
    std::function<PlatformReply()> _answer;
};

// Tab 7 of the settings window over a real database, an administrator logged in, the ERP
// reached at a LAN address that goes to a loopback server.
class SettingsDataTest : public CartViewTest {
protected:
    // Becomes null by itself when the window is destroyed, so a test may delete the window and
    // TearDown's delete then does nothing.
    QPointer<QuillonSettingsDialog> dialog;
    FakeErpServer server;

    void SetUp() override
    {
        CartViewTest::SetUp();
        // The REST client and the HTTP layer each hold their own proxy and resolver, so both pairs
        // must be set or one of them would not go through the loopback server.
        erp->restClient().setProxy(server.proxy());
        erp->restClient().setResolver(FakeErpServer::resolveTo(QStringLiteral("192.168.77.10")));
        erp->http().setProxy(server.proxy());
        erp->http().setResolver([](const QString&) { return QList<QHostAddress> { QHostAddress(QStringLiteral("192.168.77.10")) }; });
        // As the start-up hands the stored link to the service.
        ErpLinkSettings lan = erp->linkSettings();
        lan.allowLanHttp = true;
        erp->setLinkSettings(lan);
        login(QStringLiteral("admin"), QStringLiteral("4826"));
    }

    void TearDown() override
    {
        // The window is a child of the base fixture's main window, so it goes before the base
        // tears down.
        delete dialog;
        // The locale controller is a singleton: without this, a test that switches to Arabic would
        // break the French texts expected by the next one.
        KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
        CartViewTest::TearDown();
    }

    void link(const QString& url = QStringLiteral("http://erp.lan"), const QString& key = QStringLiteral("k-123"))
    {
        save([&](SettingsUpdate& u) {
            u.dolibarrUrl = url;
            u.dolibarrApiKey = key;
            u.allowLanHttp = true;
        });
    }

    // A failed ASSERT in this or another helper leaves only the helper; the test body carries on.
    void open(QSize size = QSize(1280, 800))
    {
        window->resize(size);
        window->show();
        dialog = new QuillonSettingsDialog(QuillonSettingsDialog::kDataTab, window.get());
        dialog->show();
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        TestSupport::settleLayouts();
    }

    // Records a failure when the name is not found but still returns null, so callers check before
    // dereferencing.
    template <typename W = QWidget>
    W* in(const QString& name)
    {
        W* w = dialog->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    void tap(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        // Hits near the left edge at mid height, for example (8, 20) on a widget 40 high, instead
        // of the centre, which can lie outside the sensitive part of a wide check box.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        ASSERT_TRUE(TestSupport::flushPostedEvents());
    }

    // Clicks a button and lets the tab redraw.
    void click(const QString& name)
    {
        QPushButton* b = in<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(TestSupport::flushPostedEvents());
    }

    // The "+" or "−" of a stepper row, `times` over.
    void step(const QString& row, bool up, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // Row and button are looked up again at each turn, because the previous click may have
            // redrawn the tab. A disabled button ends the loop without a failure, so a large count
            // stops at the limit.
            QWidget* r = in(row);
            ASSERT_NE(r, nullptr);
            auto* b = r->findChild<QAbstractButton*>(up ? QStringLiteral("settingsStepperPlus") : QStringLiteral("settingsStepperMinus"));
            ASSERT_NE(b, nullptr);
            if (!b->isEnabled())
                return;
            QTest::mouseClick(b, Qt::LeftButton);
            ASSERT_TRUE(TestSupport::flushPostedEvents());
        }
    }

    QString stepperValue(const QString& row)
    {
        QWidget* r = in(row);
        auto* l = r ? r->findChild<QLabel*>(QStringLiteral("settingsStepperValue")) : nullptr;
        return l ? l->text() : QString();
    }

    QStringList entries(const QString& box)
    {
        QStringList texts;
        if (auto* b = in<QComboBox>(box))
            for (int i = 0; i < b->count(); ++i)
                texts << b->itemText(i);
        return texts;
    }

    void choose(const QString& box, const QString& value)
    {
        auto* b = in<QComboBox>(box);
        ASSERT_NE(b, nullptr);
        // Matches the item's data, not its visible text; findData gives -1 when nothing matches.
        const int index = b->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        b->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand.
        emit b->activated(index);
        ASSERT_TRUE(TestSupport::flushPostedEvents());
    }

    void saveDialog()
    {
        QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::flushPostedEvents());
    }

    // Answers the next yes/no question of the tab (after the tab has drawn its last state).
    static void answer(bool yes, QString* message = nullptr)
    {
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        whenModal<SettingsDataConfirmDialog>([yes, message](SettingsDataConfirmDialog* d) {
            // The text is read before the dialog closes; the string behind the pointer must still
            // exist at that moment.
            if (message)
                *message = labelText(d, QStringLiteral("settingsDataConfirmMessage"));
            yes ? d->accept() : d->reject();
        });
    }
};
