#pragma once

#include <QList>
#include <QString>

#include "core/database/sale_write_options.h"
#include "models/billiard_session.h"
#include "models/cart_item.h"

// The billiard games whose time lines a check holds: the sale that pays them (a whole payment, or
// the part of a split that takes the time) ends them in its own write.
inline QList<SaleWriteOptions::PaidGame> paidGamesOf(const QList<CartItem>& lines)
{
    QList<SaleWriteOptions::PaidGame> games;
    const QString prefix = QStringLiteral("billiard-");
    for (const CartItem& line : lines) {
        if (BilliardSession::isTimeLine(line.product.id, line.product.ref) && line.lineId && line.lineId->startsWith(prefix))
            games.append({ line.lineId->mid(prefix.size()), line.product.priceTtc });
    }
    return games;
}
