#pragma once

#include <QFrame>

#include "models/compatible_part_group.h"
#include "models/product.h"

class AutoPartsLookupState;
class QHBoxLayout;
class QWidget;

// One article of the shop's catalogue under a part group card: its reference, label, stock and
// price, and what can be done with it (sell or order, workshop order, link to the vehicle).
class AutoPartsGroupCardRow : public QFrame {
    Q_OBJECT

public:
    AutoPartsGroupCardRow(AutoPartsLookupState& state, const Product& product, const CompatiblePartGroup& group, bool available,
                          bool isCandidateSuggestion, QWidget* parent = nullptr);

    static int oneLineMinWidth() { return 960; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void linkToVehicle();
    void placeControls();
    int oneRowWidth() const;

    AutoPartsLookupState& _state;
    Product _product;
    CompatiblePartGroup _group;
    QHBoxLayout* _firstLine = nullptr;
    QHBoxLayout* _secondLine = nullptr;
    QWidget* _controls = nullptr;
    bool _oneLine = false;
};
