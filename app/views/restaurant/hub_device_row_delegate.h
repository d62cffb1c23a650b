#pragma once

#include <QStyledItemDelegate>

// Paints one row of the hub's device lists with its one action:
// - a connected satellite: the kind's tile, the name (cut with an ellipsis) and the kind's
//   chip, the address line, and a red outlined "Révoquer" button beside the texts, or under
//   them on a narrow list;
// - a revoked device: a red icon, the id in a monospace font and a "Réautoriser" text button.
// A click on the button emits actionTriggered (the list's owner maps Enter to it too).
class HubDeviceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Mode { satellite, revoked };

    HubDeviceRowDelegate(Mode mode, QObject* parent = nullptr);

    void setNarrow(bool narrow) { _narrow = narrow; }
    bool isNarrow() const { return _narrow; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // Where the button of a row drawn in `rowRect` sits (left-to-right layout).
    QRect buttonRect(const QRect& rowRect) const;
    int rowHeight() const;

signals:
    void actionTriggered(int row);

private:
    Mode _mode;
    bool _narrow = false;
};
