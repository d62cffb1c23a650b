#pragma once

#include <functional>

#include <QFrame>
#include <QList>
#include <QPushButton>

#include "models/hospitality_promotions.h"
#include "models/product.h"

class ComboBuilderSelection;
class ElidingLabel;
class QLabel;

// One product a step of the combo builder offers. A sold-out one is shown struck through with
// its badge and takes no tap.
class ComboOptionTile : public QPushButton {
    Q_OBJECT

public:
    ComboOptionTile(int slotIndex, const Product& product, QWidget* parent);

    const Product& product() const { return _product; }
    bool isChosen() const { return _chosen; }
    void setChosen(bool chosen);
    // The label as the tile draws it (cut with an ellipsis when the tile is narrow).
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void _restyle();

    Product _product;
    bool _chosen = false;
    QLabel* _icon = nullptr;
    ElidingLabel* _label = nullptr;
    QLabel* _badge = nullptr;
};

// The card of one step: its number (a check once satisfied), its name, how many are chosen out
// of how many, and the products it offers. It shows a selection and reports taps; the dialog
// owns the choice.
class ComboStepCard : public QFrame {
    Q_OBJECT

public:
    using Tap = std::function<void(int slotIndex, const Product& product)>;

    ComboStepCard(int slotIndex, const ComboSlot& slot, const QList<Product>& candidates, bool compact, Tap onTap, QWidget* parent);

    // Redraws the badge, the count, the border and the tiles from the selection.
    void refresh(const ComboBuilderSelection& selection);
    QString countText() const;
    const QList<ComboOptionTile*>& tiles() const { return _tiles; }

    // "Choix 1/2" for a required step, "Optionnel (0/1)" for an optional one.
    static QString countTextFor(const ComboSlot& slot, int chosen);

private:
    int _slotIndex;
    ComboSlot _slot;
    QLabel* _badge = nullptr;
    ElidingLabel* _title = nullptr;
    QLabel* _count = nullptr;
    QList<ComboOptionTile*> _tiles;
};
