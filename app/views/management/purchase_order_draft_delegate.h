#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one line of the order being prepared (label, ref, stock and threshold, the unit cost
// button, the quantity with its − and + buttons, the line total, the remove button) and tells
// which button a tap hit.
class PurchaseOrderDraftDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { cost, minus, plus, remove, none };

    explicit PurchaseOrderDraftDelegate(QObject* parent = nullptr);

    void setThemeContext(QWidget* context) { _themeContext = context; }

    // Cost, minus, plus and remove, in a row of `rowRect`.
    QList<QRect> actionRects(const QRect& rowRect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, PurchaseOrderDraftDelegate::Action action);

private:
    QPointer<QWidget> _themeContext;
};
