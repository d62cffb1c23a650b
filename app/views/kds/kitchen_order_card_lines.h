#pragma once

#include <QFrame>
#include <QRgb>

#include <functional>
#include <vector>

#include "models/kitchen_order.h"

// One line of a kitchen card: status icon, quantity, dish, options and note. Tapping it (or
// Enter/Space once focused) ticks it off or back, except on a void notice.
class KitchenLineRow : public QFrame {
    Q_OBJECT

public:
    KitchenLineRow(const KitchenOrderItem& line, QRgb headerColour, bool voidNotice, QWidget* parent = nullptr);
    const KitchenOrderItem& line() const { return _line; }

signals:
    void tapped(const KitchenOrderItem& line);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KitchenOrderItem _line;
    bool _tappable = false;
};

namespace KitchenCardLines {

// Drinks, starters, mains, sides, desserts; the ticket's order within a course.
std::vector<KitchenOrderItem> sortedByCourse(const std::vector<KitchenOrderItem>& lines);
// The lines of a card grouped under their course headings, each row calling `onTap`.
QWidget* build(const KitchenOrder& ticket, QRgb headerColour, const std::function<void(const KitchenOrderItem&)>& onTap, QWidget* parent);

} // namespace KitchenCardLines
