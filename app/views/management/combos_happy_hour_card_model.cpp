/*
 * Holds the cards of one list and answers the view and the delegate by role, as a flat list whose
 * rows have no children.
 */
#include "views/management/combos_happy_hour_card_model.h"

void CombosHappyHourCardModel::setCards(const QList<CombosHappyHourCard>& cards)
{
    // The first test tells whether two cards stand for the same record, the second whether
    // anything in them changed. The latter uses the defaulted comparison, so a field added to the
    // card is covered without a change here.
    replaceRows(
        _cards, cards, [](const CombosHappyHourCard& a, const CombosHappyHourCard& b) { return a.id == b.id; },
        [](const CombosHappyHourCard& a, const CombosHappyHourCard& b) { return a == b; });
}

int CombosHappyHourCardModel::rowOf(const QString& id) const
{
    for (int i = 0; i < _cards.size(); ++i)
        if (_cards.at(i).id == id)
            return i;
    return -1;
}

int CombosHappyHourCardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_cards.size());
}

QVariant CombosHappyHourCardModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _cards.size())
        return {};
    const CombosHappyHourCard& card = _cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return card.name;
    case Qt::AccessibleTextRole:
        return card.name + QStringLiteral(" — ") + card.badge;
    case IdRole:
        return card.id;
    case KindRole:
        // Passed as an int because the delegate reads it back with toInt.
        return int(card.kind);
    case BadgeRole:
        return card.badge;
    case SecondBadgeRole:
        return card.secondBadge;
    case DetailsRole:
        return card.details;
    case ActiveRole:
        return card.active;
    case LiveRole:
        return card.live;
    default:
        return {};
    }
}
