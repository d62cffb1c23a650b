#pragma once

#include <QWidget>

class AutoPartsLookupState;

// The third tab: a direct search by part reference or name.
class AutoPartsReferenceTab : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsReferenceTab(AutoPartsLookupState& state, QWidget* parent = nullptr);

private:
    AutoPartsLookupState& _state;
};
