#pragma once

#include <QList>
#include <QScrollArea>

#include "models/kitchen_enums.h"

class QHBoxLayout;
class QPushButton;

// The seven station pills of the kitchen display: which station's tickets are shown, with
// each station's ticket count. From 960 wide the pills share the width; narrower they keep
// their natural width and the row scrolls.
class KitchenStationBar : public QScrollArea {
    Q_OBJECT

public:
    explicit KitchenStationBar(QWidget* parent = nullptr);

    // `counts` in the order of the stations, all first.
    void setState(KitchenStation current, const QList<int>& counts);
    void setPhone(bool phone);
    QPushButton* pill(KitchenStation station) const;
    bool isSpread() const { return _spread; }

    static QList<KitchenStation> stations();

signals:
    void stationChosen(KitchenStation station);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applySpread();

    QWidget* _row = nullptr;
    QHBoxLayout* _layout = nullptr;
    QList<QPushButton*> _pills;
    KitchenStation _current = KitchenStation::all;
    QList<int> _counts;
    bool _spread = false;
    bool _stateSet = false;
};
