#pragma once

#include <QStyledItemDelegate>

// Paints one local snapshot: storage icon, file name and kind chip, time and size, and the
// orange "Restaurer" button at the end of the row (mirrored right to left).
class SettingsBackupsSnapshotDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 66;

    explicit SettingsBackupsSnapshotDelegate(QObject* parent = nullptr);

    // While a restore runs the buttons are shown disabled and ignore taps.
    void setRestoring(bool restoring) { _restoring = restoring; }
    // Where the "Restaurer" button of a row painted in `rowRect` stands.
    static QRect restoreButtonRect(const QRect& rowRect, Qt::LayoutDirection direction);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void restoreRequested(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    bool _restoring = false;
};
