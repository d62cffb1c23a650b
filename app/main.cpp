// Entry point of the application library. The host loads libApp.so, resolves this one symbol and
// calls it once, on the UI thread, after its window exists.

#include <QVBoxLayout>
#include <QWidget>

#include "config/app_startup.h"
#include "config/root_app_view.h"
#include "core/platform/platform_channel.h"
#include "core/platform/platform_channels.h"
#include "providers/settings_provider.h"
#include "utils/log.h"

extern "C" __attribute__((visibility("default"))) int kavri_app_main(const KavriHostContext* context)
{
    if (!context || context->version != kKavriHostContextVersion || !context->container) {
        kWarning("BOOT") << "The host gave no usable context";
        return 1;
    }

    PlatformChannels& channels = PlatformChannels::instance();
    channels.registerAppDefaults(context->container);
    channels.registerHost(*context);

    // Lives as long as the root view: the services hold its settings adapters.
    auto* startup = new AppStartup(AppStartupServices::processServices());
    startup->run();

    QWidget* container = context->container;
    QLayout* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    auto* rootView = new KavriPosApp(startup->authProvider(), SettingsProvider::instance(), startup->wiring(), startup->holderServices(),
                                     container);
    if (const std::optional<QString> error = startup->settingsError())
        rootView->setSettingsError(*error);
    if (const std::optional<QString> error = startup->databaseError())
        rootView->setDatabaseError(*error);
    QObject::connect(rootView, &QObject::destroyed, [startup] { delete startup; });
    layout->addWidget(rootView);
    container->window()->setWindowTitle(QStringLiteral("Kavri POS"));
    rootView->show();
    return 0;
}
