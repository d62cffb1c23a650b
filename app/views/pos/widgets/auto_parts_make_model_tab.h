#pragma once

#include <QVariantMap>
#include <QWidget>

#include "core/services/auto_parts/auto_parts_service.h"
#include "views/widgets/deferred_redraw.h"

class AutoPartsLookupState;
class AutoPartsPartsPanel;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The second tab: the make, model and engine pickers over the catalogue tree, beside the
// parts panel.
class AutoPartsMakeModelTab : public QWidget {
    Q_OBJECT

public:
    explicit AutoPartsMakeModelTab(AutoPartsLookupState& state, QWidget* parent = nullptr);

    AutoPartsPartsPanel* partsPanel() const { return _panel; }
    static int columnWidthFor(int width);
    // Below this height the column scrolls as a whole and the lists keep a fixed height.
    static constexpr int fullHeight = 420;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* stepTitle(const QString& text, QWidget* parent);
    void redraw();
    void fillMakes();
    void fillModels();
    void fillEngines();
    void fitHeights();

    AutoPartsLookupState& _state;
    DeferredRedraw _redraw;
    QScrollArea* _column = nullptr;
    QWidget* _makes = nullptr;
    QScrollArea* _makeBox = nullptr;
    QScrollArea* _modelList = nullptr;
    QScrollArea* _engineList = nullptr;
    AutoPartsPartsPanel* _panel = nullptr;
    VehicleTree _drawnTree;
    QString _drawnKey;
    bool _drawnOnce = false;
};
