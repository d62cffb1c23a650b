// Entry point of the application library. The host loads libApp.so, resolves this one symbol and
// calls it once, on the UI thread, after its window exists.

#include <QVBoxLayout>
#include <QWidget>

#include "core/platform/platform_channel.h"
#include "core/platform/platform_channels.h"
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

    QWidget* container = context->container;
    QLayout* layout = container->layout();
    if (!layout) {
        layout = new QVBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    auto* rootView = new QWidget(container);
    rootView->setObjectName(QStringLiteral("rootView"));
    layout->addWidget(rootView);
    rootView->show();
    return 0;
}
