#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one customer card of the customers tab and tells which of its actions a tap hit:
// the statement, its printable view, edit and delete (the last two not on the counter
// customer's card), or the card itself. Narrow lists put the actions on a row of their own.
class CustomersTabDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { statement, preview, edit, remove, card };

    explicit CustomersTabDelegate(QObject* parent = nullptr);

    // The widget whose theme the cards take (the list itself is see-through).
    void setThemeContext(QWidget* context) { _themeContext = context; }

    void setNarrow(bool narrow) { _narrow = narrow; }
    bool isNarrow() const { return _narrow; }
    int rowHeight() const;

    // The action buttons of a card in `rowRect`, in their order, laid out left to right.
    QList<QRect> actionRects(const QRect& rowRect, bool protectedRow) const;
    static QString tooltipOf(Action action, const QString& name);
    // Under the revenue: "Dû : " and the credit when it exceeds 0.01, else "Crédit : " and zero.
    static QString creditLine(double credit);
    static bool owes(double credit) { return credit > 0.01; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, CustomersTabDelegate::Action action);

private:
    QPointer<QWidget> _themeContext;
    // The action under `pos` in a row drawn in `option`, or card when none is.
    Action actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const;

    bool _narrow = false;
};
