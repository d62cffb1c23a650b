#pragma once

#include <QString>

// The restock tag that a refund ticket carries at the start of its tpe_auth_number, followed by
// the reason text. Tested as a prefix only: the free reason text after it may hold any word.
namespace RefundTags {

inline const QString kAllRestocked = QStringLiteral("REFUND-");
inline const QString kPartialRestock = QStringLiteral("REFUND-PARTIALRESTOCK-");
inline const QString kNoRestock = QStringLiteral("REFUND-NORESTOCK-");

inline bool isNoRestock(const QString& tag)
{
    return tag.startsWith(kNoRestock);
}

inline bool isPartialRestock(const QString& tag)
{
    return tag.startsWith(kPartialRestock);
}

} // namespace RefundTags
