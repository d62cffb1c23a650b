#include "core/platform/file_selector_call.h"

#include <stdexcept>

#include <QVariantList>
#include <QVariantMap>

#include "core/platform/platform_channels.h"

std::optional<QString> pickFileThroughHost(const QStringList& extensions, const QString& label)
{
    const QVariantMap group { { QStringLiteral("label"), label }, { QStringLiteral("extensions"), extensions } };
    const PlatformReply reply = PlatformChannels::instance().call(QString::fromLatin1(PlatformChannelNames::fileSelector),
        QStringLiteral("openFile"), { { QStringLiteral("acceptedTypeGroups"), QVariantList { group } } });
    if (!reply.isSuccess()) {
        const QString why = reply.isError() ? reply.errorMessage : QStringLiteral("sélecteur de fichiers indisponible");
        throw std::runtime_error(why.toStdString());
    }
    const QString path = reply.value.typeId() == QMetaType::QString ? reply.value.toString() : QString();
    if (path.trimmed().isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> pickSavePathThroughHost(const QString& suggestedName, const QStringList& extensions, const QString& label)
{
    const QVariantMap group { { QStringLiteral("label"), label }, { QStringLiteral("extensions"), extensions } };
    const PlatformReply reply = PlatformChannels::instance().call(QString::fromLatin1(PlatformChannelNames::fileSelector),
        QStringLiteral("getSavePath"),
        { { QStringLiteral("suggestedName"), suggestedName }, { QStringLiteral("acceptedTypeGroups"), QVariantList { group } } });
    if (!reply.isSuccess()) {
        const QString why = reply.isError() ? reply.errorMessage : QStringLiteral("sélecteur de fichiers indisponible");
        throw std::runtime_error(why.toStdString());
    }
    const QString path = reply.value.typeId() == QMetaType::QString ? reply.value.toString() : QString();
    if (path.trimmed().isEmpty())
        return std::nullopt;
    return path;
}
