#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one warehouse card (name, details, "ID #" chip, "ACTIF CAISSE" on the active one)
// with its buttons: edit, and on every other card "Activer" and delete; tells which one a tap
// hit.
class WarehouseManagementDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { edit, activate, remove, none };

    explicit WarehouseManagementDelegate(QObject* parent = nullptr);

    void setThemeContext(QWidget* context) { _themeContext = context; }

    QList<Action> actionsOf(bool active) const;
    QList<QRect> actionRects(const QRect& rowRect, bool active) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, WarehouseManagementDelegate::Action action);

private:
    Action actionAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const;

    QPointer<QWidget> _themeContext;
};
