#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one row of the returns table (date and cashier, return and ticket, article, refund,
// supplier, stock state, supplier follow-up, actions) and tells which action a tap hit. The
// header of the table lays its titles out on the same columns.
class ReturnsTabDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { followUp, reintegrate, printRma, none };
    enum Column { date, ticket, article, refund, supplier, stock, followUp, actions, columnCount };

    // The table is never narrower than this; a narrower tab scrolls it sideways.
    static constexpr int kMinimumWidth = 1440;

    explicit ReturnsTabDelegate(QObject* parent = nullptr);

    void setThemeContext(QWidget* context) { _themeContext = context; }
    // The width the rows are laid out for: the table's, never below the minimum.
    void setRowWidth(int width);
    int rowWidth() const { return _rowWidth; }

    // The columns of a table `width` wide, as left and width (logical, left to right).
    static QList<QPair<int, int>> columns(int width);
    // The buttons of a row, with what each does; reintegration only on a return not restocked.
    static QList<QPair<QRect, Action>> actionRects(const QRect& rowRect, bool restocked);
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, ReturnsTabDelegate::Action action);

private:
    QPointer<QWidget> _themeContext;
    int _rowWidth = kMinimumWidth;
};
