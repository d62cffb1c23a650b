#pragma once

#include <QRect>
#include <QStyledItemDelegate>

class StockAuditModel;

// Paints one row of the physical inventory (the article, the theoretical quantity, the count
// between its − and + buttons, the difference and its value at cost) and reports taps on the
// buttons and on the count. The count of the row being typed in is a line edit placed over the
// count box. Holds no data: rows come from the StockAuditModel.
class StockAuditDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 64;

    struct Columns {
        QRect article, theoretical, minus, count, plus, difference, value;
    };
    // The columns of a row (and of the header above the list) `rect` wide, mirrored right to left.
    static Columns columnsFor(const QRect& rect, Qt::LayoutDirection direction);

    StockAuditDelegate(const StockAuditModel& model, const QWidget* theme, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void stepTapped(qint64 productId, double step);
    void countTapped(qint64 productId);
    void typed(qint64 productId, const QString& text);
    void typingFinished();

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    const StockAuditModel& _model;
    const QWidget* _theme;
};
