#pragma once

#include <QList>
#include <QScrollArea>

#include "views/restaurant/floor_plan_status_filter.h"

class QPushButton;

// The six status pills of a wide floor strip, in a row that scrolls sideways when the strip
// is short of room: label and count, the current one in its colour and kept in sight. An edge
// beyond which pills hide fades out under a chevron, which a tap scrolls. A tap on the current
// pill (but "Toutes") turns the filter off. UI thread only.
class FloorStatusFilterPills : public QScrollArea {
    Q_OBJECT

public:
    explicit FloorStatusFilterPills(QWidget* parent = nullptr);

    // `metas` holds one entry per member, in their order.
    void setState(FloorStatusFilter current, const QList<FloorStatusFilterMeta>& metas);
    // The pill of a filter; its object name is "floorPlanFilterPill_" + the member's name.
    QPushButton* pill(FloorStatusFilter filter) const;

    // The cues over the left and the right edge; each is shown while pills hide beyond it.
    QWidget* leftCue() const { return _leftCue; }
    QWidget* rightCue() const { return _rightCue; }
    // Width of a cue, and so the room kept clear around the pill brought into sight.
    static constexpr int cueWidth = 40;

    QSize minimumSizeHint() const override;

signals:
    void chosen(FloorStatusFilter filter);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void revealLater();
    void reveal(QPushButton* pill);
    void placeCues();
    void stepToward(bool left);

    QList<QPushButton*> _pills;
    FloorStatusFilter _current = FloorStatusFilter::all;
    int _wholeWidth = 0;
    bool _revealPending = false;
    QWidget* _leftCue = nullptr;
    QWidget* _rightCue = nullptr;
};
