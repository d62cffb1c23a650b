#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include "views/management/management_card_delegate.h"

class RecipesWasteRecipeModel;
namespace RecipesWaste {
struct RecipeRow;
}

// Paints one card of the recipes list: its title and yield, the price, cost and margin tags,
// the first six ingredients and the edit (or create) and delete actions. In the compact
// arrangement the actions sit under a divider at the bottom of the card.
class RecipesWasteRecipeDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { none, edit, remove };

    RecipesWasteRecipeDelegate(RecipesWasteRecipeModel* model, QObject* parent);

    void setCompact(bool compact) { _compact = compact; }
    bool isCompact() const { return _compact; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the parts of a card go in a row of `rect` (logical, left to right).
    struct Layout {
        QRect card;
        QRect icon;
        QRect title;
        QRect details;
        QList<QRect> metrics;
        QList<QRect> ingredients;
        QRect divider;
        QRect edit;
        QRect remove; // empty for a row without sheet
        int height = 0;
    };
    Layout layoutOf(const RecipesWaste::RecipeRow& row, const QRect& rect, const QFont& font) const;
    Action actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const;

signals:
    void actionTriggered(int row, RecipesWasteRecipeDelegate::Action action);

protected:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;

private:
    QList<QString> metricTexts(const RecipesWaste::RecipeRow& row) const;
    QList<QString> ingredientTexts(const RecipesWaste::RecipeRow& row) const;

    RecipesWasteRecipeModel* _model;
    bool _compact = false;
};
