#pragma once

#include <QList>
#include <QString>

#include "views/management/management_list_tab.h"

// One card of the combos or the rules list, as it is drawn.
struct CombosHappyHourCard {
    enum class Kind { combo, rule };
    Kind kind = Kind::combo;
    QString id;
    QString name;
    QString badge;       // the combo's price, the rule's discount
    QString secondBadge; // the combo's VAT, the rule's "ACTIF MAINTENANT" while live
    QString details;     // the steps, or the scope, days and window
    bool active = false;
    bool live = false;

    bool operator==(const CombosHappyHourCard&) const = default;
};

// The cards of one list of the combos and happy-hour panel, in the order they were read.
class CombosHappyHourCardModel : public ManagementCardListModel {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, KindRole, NameRole, BadgeRole, SecondBadgeRole, DetailsRole, ActiveRole, LiveRole };

    using ManagementCardListModel::ManagementCardListModel;

    void setCards(const QList<CombosHappyHourCard>& cards);
    const CombosHappyHourCard& cardAt(int row) const { return _cards.at(row); }
    int rowOf(const QString& id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<CombosHappyHourCard> _cards;
};
