#pragma once

#include <QStyledItemDelegate>

struct FloorServiceCheck;

// Draws an open check of the service inspector: a table's status bar, name, floor chip, covers,
// time and status (or its ready badge), amount and its two buttons; a counter ticket's channel,
// title, item count, total and chevron. The buttons are areas of the row, found by `hitAt`.
class FloorServiceCheckDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Hit { row, actions, clear };

    static constexpr int rowHeight = 68;
    static constexpr int rowSpacing = 8;

    // `themeContext`: the widget whose palette tells light from dark (the list's own is
    // see-through under the panel's style sheet).
    explicit FloorServiceCheckDelegate(const QWidget* themeContext, QObject* parent = nullptr);

    // The card of the row in `rowRect` (the row less its spacing), and its buttons.
    static QRect cardRect(const QRect& rowRect);
    static QRect actionsRect(const QRect& rowRect, Qt::LayoutDirection direction);
    static QRect clearRect(const QRect& rowRect, Qt::LayoutDirection direction);
    static Hit hitAt(const FloorServiceCheck& check, const QRect& rowRect, Qt::LayoutDirection direction, const QPoint& point);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    void paintTable(QPainter& painter, const QStyleOptionViewItem& option, const FloorServiceCheck& check) const;
    void paintCounter(QPainter& painter, const QStyleOptionViewItem& option, const FloorServiceCheck& check) const;

    const QWidget* _theme;
};
