#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one supplier card of the suppliers tab (name, "#" id, code, one line of details) with
// its two touch buttons, edit and delete, and tells which one a tap hit.
class SuppliersTabDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { edit, remove, none };

    explicit SuppliersTabDelegate(QObject* parent = nullptr);

    // The widget whose theme the cards take (the list itself is see-through).
    void setThemeContext(QWidget* context) { _themeContext = context; }

    QList<QRect> actionRects(const QRect& rowRect) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, SuppliersTabDelegate::Action action);

private:
    QPointer<QWidget> _themeContext;
    Action actionAt(const QStyleOptionViewItem& option, QPoint pos) const;
};
