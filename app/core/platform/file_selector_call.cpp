/*
 * Turns a request for an open or save path into one call on the file selector channel that waits
 * for its reply. Both public functions supply their method and arguments to a shared helper, which
 * sorts the reply into three outcomes: a path, nothing, or an exception.
 */
#include "core/platform/file_selector_call.h"

#include <stdexcept>

#include <QVariantList>
#include <QVariantMap>

#include "core/platform/platform_channels.h"

namespace {

// One request to the host's file selector; its answer is a path, or nothing when cancelled.
std::optional<QString> askHostForPath(const QString& method, QVariantMap arguments, const QStringList& extensions, const QString& label)
{
    const QVariantMap group { { QStringLiteral("label"), label }, { QStringLiteral("extensions"), extensions } };
    arguments.insert(QStringLiteral("acceptedTypeGroups"), QVariantList { group });
    const PlatformReply reply = PlatformChannels::instance().call(QString::fromLatin1(PlatformChannelNames::fileSelector), method, arguments);
    if (!reply.isSuccess()) {
        // A not-implemented reply carries no message, so it gets this fixed text instead.
        const QString why = reply.isError() ? reply.errorMessage : QStringLiteral("sélecteur de fichiers indisponible");
        throw std::runtime_error(why.toStdString());
    }
    // An answer that is not text becomes an empty string and so counts as a cancel below.
    const QString path = reply.value.typeId() == QMetaType::QString ? reply.value.toString() : QString();
    if (path.trimmed().isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> pickFileThroughHost(const QStringList& extensions, const QString& label)
{
    return askHostForPath(QStringLiteral("openFile"), {}, extensions, label);
}

std::optional<QString> pickSavePathThroughHost(const QString& suggestedName, const QStringList& extensions, const QString& label)
{
    return askHostForPath(QStringLiteral("getSavePath"), { { QStringLiteral("suggestedName"), suggestedName } }, extensions, label);
}
