#pragma once

#include <QWidget>

class AutoPartsLookupState;

// The parts panel of the active vehicle: category, text and stock filters over its part groups,
// one card per group with its references, matched articles and actions; the prompt to pick a
// vehicle while none is active.
class AutoPartsPartsPanel : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsPartsPanel(AutoPartsLookupState& state, QWidget* parent = nullptr);

private:
    AutoPartsLookupState& _state;
};
