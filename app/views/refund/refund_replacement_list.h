#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

class RefundDialogState;

// The replacement lines of a direct exchange, one row each: the article (and its size or
// colour), minus, the quantity, plus, the line's value and a remove button. Taps act on the
// dialog's state directly.
class RefundReplacementList : public QListView {
    Q_OBJECT

public:
    enum class Area { minus, plus, remove };

    RefundReplacementList(RefundDialogState& state, QWidget* parent = nullptr);

    QRect areaRect(int row, Area area) const;
    static QRect areaIn(const QRect& row, Area area, Qt::LayoutDirection direction);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    RefundDialogState& _state;
};
