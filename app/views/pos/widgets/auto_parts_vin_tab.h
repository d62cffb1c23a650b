#pragma once

#include <QWidget>

class AutoPartsGarageList;
class AutoPartsLookupState;
class AutoPartsPartsPanel;
class AutoPartsVinForm;
class QScrollArea;

// The first tab: VIN and licence plate identification and the recent customer vehicles, beside
// the parts panel.
class AutoPartsVinTab : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsVinTab(AutoPartsLookupState& state, QWidget* parent = nullptr);

    AutoPartsVinForm* form() const { return _form; }
    AutoPartsPartsPanel* partsPanel() const { return _panel; }
    // The left column's width for a tab of `width`.
    static int columnWidthFor(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AutoPartsLookupState& _state;
    QScrollArea* _column = nullptr;
    AutoPartsVinForm* _form = nullptr;
    AutoPartsGarageList* _garage = nullptr;
    AutoPartsPartsPanel* _panel = nullptr;
};
