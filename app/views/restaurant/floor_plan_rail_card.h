#pragma once

#include <QPushButton>

#include "views/restaurant/floor_plan_rail_summary.h"

// One floor as the floors rail (a card: icon, name on two lines, occupancy and one alert) or
// the narrow layout's strip (a one-line tile) draws it. Its text is the name and the
// occupancy, for screen readers; the drawing is its own. UI thread only.
class FloorRailCard : public QPushButton {
    Q_OBJECT

public:
    enum class Form { card, tile };

    explicit FloorRailCard(Form form, QWidget* parent = nullptr);

    void setSummary(const FloorRailSummary& summary);
    const FloorRailSummary& summary() const { return _summary; }
    // The alert the card shows beside the occupancy: "EXPIRÉ", "Prêt", "2 en cours", or
    // none (a tile shows the ready mark as a dot, and no count of sessions).
    QString alertText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Form _form;
    FloorRailSummary _summary;
};
