#pragma once

#include <QList>
#include <QString>

#include "models/restaurant/modifier_group.h"

// The limits of a group made for one article, coupled to each other as the form changes them,
// and the group they give once validated.
struct QuickArticleGroupLimits {
    bool required = false;
    int minimum = 0;
    int maximum = 3;

    void setRequired(bool on);
    void setMinimum(int n);
    void setMaximum(int n);
    // What is stored: a maximum of at least 1; no minimum unless required, then 1 to the maximum.
    int savedMinimum() const;
    int savedMaximum() const;
};

namespace QuickArticleModifierGroupRules {

// A typed price: comma or point, unreadable or negative gives 0.
double parsePrice(const QString& text);
QString newGroupId();
QString newOptionId(int optionsBefore);
// "Taille XL (+10,00 DH), Sans oignon": the options with their surcharge, when above zero.
QString optionsSummary(const ModifierGroup& group);

} // namespace QuickArticleModifierGroupRules
