/*
 * Supplies the handlers that answer for preferences, directories, package information and window
 * control when the host has registered none. Each run of registerAppDefaults builds them afresh in
 * place of the earlier defaults and leaves the host's handlers alone. Directory paths are resolved
 * on each request, and the window is looked up each time the callback runs.
 */
#include "platform_channels.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include "package_info_handler.h"
#include "preference_channel_handler.h"
#include "window_control_handler.h"

#ifndef KAVRI_VERSION
#define KAVRI_VERSION "0.0.0"
#endif

namespace {

// Application directories, as the operating system gives them. Application support is
// <data>/com.kavri.kavriPos, named after the bundle like the preference file, so that it does not
// depend on the process's application name.
//
// Methods "getApplicationDocumentsDirectory", "getApplicationSupportDirectory",
// "getTemporaryDirectory" -> the folder's path, created when missing.
class PathProviderHandler : public PlatformChannelHandler {
public:
    PlatformReply handle(const QString& method, const QVariantMap&) override
    {
        QString path;
        if (method == QLatin1String("getApplicationDocumentsDirectory"))
            path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        else if (method == QLatin1String("getApplicationSupportDirectory"))
            path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QStringLiteral("/com.kavri.kavriPos");
        else if (method == QLatin1String("getTemporaryDirectory"))
            path = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        else
            return PlatformReply::notImplemented();
        // mkpath also succeeds for a folder that already exists, so repeated requests give the
        // same answer.
        if (path.isEmpty() || !QDir().mkpath(path))
            return PlatformReply::error(QStringLiteral("NO_DIRECTORY"),
                                        QStringLiteral("Dossier de l'application introuvable"));
        return PlatformReply::ok(path);
    }
};

// A dialog is a window even when it has a parent; the parent test passes over those. Hidden
// widgets count too, and with several candidates the first in Qt's list wins.
QWidget* firstTopLevelWidget()
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        if (widget->isWindow() && !widget->parentWidget())
            return widget;
    }
    return nullptr;
}

} // namespace

void PlatformChannels::registerAppDefaults(QWidget* windowTarget)
{
    registerDefault(QString::fromLatin1(PlatformChannelNames::preferences), std::make_unique<PreferenceChannelHandler>());
    registerDefault(QString::fromLatin1(PlatformChannelNames::pathProvider), std::make_unique<PathProviderHandler>());
    registerDefault(QString::fromLatin1(PlatformChannelNames::packageInfo),
                    std::make_unique<PackageInfoHandler>(QStringLiteral(KAVRI_VERSION), QStringLiteral(KAVRI_BUILD_NUMBER)));
    // A QPointer turns null when its widget is destroyed, so the callback cannot return a dangling
    // pointer.
    QPointer<QWidget> target(windowTarget);
    // Needed because a cleared QPointer looks the same as one that was never set. Without this
    // flag, destroying the named window would make the callback pick some other top-level widget.
    const bool hasTarget = windowTarget != nullptr;
    registerDefault(QString::fromLatin1(PlatformChannelNames::windowManager),
                    std::make_unique<WindowControlHandler>([target, hasTarget]() -> QWidget* {
                        if (hasTarget)
                            return target.data();
                        // Searched when the callback runs, since the registry can be created
                        // before any window exists.
                        return firstTopLevelWidget();
                    }));
}
