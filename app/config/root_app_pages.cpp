// The root's front-of-house apps: the kitchen display, the kiosk and the calling board, as the
// home page of a station with that role or as pages opened over the till by the app switcher.

#include "config/root_app_view.h"

#include <QStackedWidget>

#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/kds/kitchen_display_screen.h"
#include "views/kds/order_calling_screen.h"
#include "views/kiosk/kiosk_main_screen.h"

QString KavriPosApp::dedicatedAppFor(DeviceRole role)
{
    switch (role) {
    case DeviceRole::kdsCuisine: return QStringLiteral("kds");
    case DeviceRole::kioskClient: return QStringLiteral("kiosk");
    case DeviceRole::orderCallingScreen: return QStringLiteral("tv");
    default: return {};
    }
}

QWidget* KavriPosApp::_createApp(const QString& appId)
{
    auto page = std::make_shared<QPointer<QWidget>>();
    QPointer<KavriPosApp> self(this);
    auto onExit = [self, page] {
        if (!self || !*page)
            return;
        QWidget* widget = *page;
        if (self->_pushed.contains(widget)) {
            // Back to the page below; pages above it (none in practice) go with it.
            while (!self->_pushed.isEmpty() && self->_pushed.contains(widget))
                self->popPage();
            return;
        }
        // The home app has nothing below it: the station becomes a main till again.
        const SettingsResult saved = self->_settings.setDeviceRole(DeviceRole::masterPos);
        if (!saved.success)
            kDebug("KavriPosApp") << "Could not set the main till role: " + saved.message;
    };
    QWidget* widget = nullptr;
    if (appId == u"kds")
        widget = new KitchenDisplayScreen(onExit, _navigator);
    else if (appId == u"kiosk")
        widget = new KioskMainScreen(onExit, _navigator);
    else if (appId == u"tv")
        widget = new OrderCallingScreen(onExit, _navigator);
    *page = widget;
    return widget;
}

QWidget* KavriPosApp::openApp(const QString& appId, bool replaceTop)
{
    if (appId != u"kds" && appId != u"kiosk" && appId != u"tv")
        return nullptr;
    QWidget* page = _createApp(appId);
    if (replaceTop) {
        while (!_pushed.isEmpty() && !_pushed.constLast())
            _pushed.removeLast();
        if (!_pushed.isEmpty())
            popPage();
    }
    pushPage(page);
    return page;
}
