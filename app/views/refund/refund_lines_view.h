#pragma once

#include <QListView>
#include <QWidget>

class RefundDialogState;
class RefundLinesDelegate;
class RefundLinesModel;

// The lines table of the refund dialog: its header row and the rows, where a tap on the check
// box, the minus or plus button, the destination chip or "Associer" acts on that line, and a
// tap anywhere else toggles it. Writes go to the dialog's state; "Associer" is asked of the
// owner through associateRequested.
class RefundLinesView : public QListView {
    Q_OBJECT

public:
    enum class Area { checkBox, minus, plus, restockChip, associate, row };

    RefundLinesView(RefundDialogState& state, QWidget* parent = nullptr);

    // Where `area` of line `row` is, in viewport coordinates (empty when the row shows none).
    QRect areaRect(int row, Area area) const;

signals:
    void associateRequested(int line);
    // The width the rows take changed (a scroll bar came or went).
    void rowsWidthChanged(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    RefundDialogState& _state;
    RefundLinesModel* _model;
    RefundLinesDelegate* _delegate;
};

// The header over the rows: the column titles in the same bands as the rows.
class RefundLinesHeader : public QWidget {
    Q_OBJECT

public:
    explicit RefundLinesHeader(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 600, 34 }; }
    // The width the rows take (the list's viewport), so that the columns line up.
    void setRowsWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _rowsWidth = -1;
};
