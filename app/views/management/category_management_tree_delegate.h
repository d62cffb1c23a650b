#pragma once

#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints the rows of the category tree (a card for a main category, indented rows below it)
// with their add and edit buttons, and tells which one a tap hit. Mirrors in right-to-left.
class CategoryManagementTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { select, addChild };

    explicit CategoryManagementTreeDelegate(QWidget* themeContext, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The buttons of a row, in the row's own coordinates (logical, left-to-right).
    static QRect addButtonRect(const QRect& row, int level);
    static QRect editButtonRect(const QRect& row, int level);

signals:
    void actionTriggered(int row, CategoryManagementTreeDelegate::Action action);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    QPointer<QWidget> _theme;
};
