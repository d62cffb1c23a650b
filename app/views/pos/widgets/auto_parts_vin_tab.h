#pragma once

#include <QWidget>

class AutoPartsLookupState;

// The first tab: VIN and licence plate identification and the recent customer vehicles, beside
// the parts panel.
class AutoPartsVinTab : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsVinTab(AutoPartsLookupState& state, QWidget* parent = nullptr);

private:
    AutoPartsLookupState& _state;
};
