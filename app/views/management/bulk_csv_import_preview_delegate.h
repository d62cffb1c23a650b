#pragma once

#include <QStyledItemDelegate>

// Paints the preview's rows: the status as a coloured badge, figures in tabular digits and the
// remark of a skipped row in bold red.
class BulkCsvImportPreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 38;

    explicit BulkCsvImportPreviewDelegate(QWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QWidget* _view;
};
