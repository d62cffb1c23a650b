#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

// Paints a report table's cells: figures in tabular digits that shrink to fit their column
// rather than wrap, a bold label over its subtle detail line, thin dividers between rows and
// the total line on the header colour under a thicker rule.
class AnalyticsTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    AnalyticsTableDelegate(const QWidget* theme, int rowHeight, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<const QWidget> _theme;
    int _rowHeight;
};
