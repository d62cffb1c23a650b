/*
 * Lays out a media file's record as a map with snake_case keys, values unchanged.
 */
#include "media_asset_ref.h"

QVariantMap MediaAssetRef::toJson() const
{
    return {
        {QStringLiteral("filename"), filename},
        {QStringLiteral("sha256"), sha256},
        {QStringLiteral("size_bytes"), sizeBytes},
        {QStringLiteral("relative_url"), relativeUrl},
        {QStringLiteral("original_path"), originalPath},
    };
}
