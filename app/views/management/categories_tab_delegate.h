#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

#include "views/management/categories_tab_model.h"

// Paints the rows of the category tree: a rayon heads its card, its sub-categories and
// theirs follow on the card's recessed part. Each row carries its touch buttons (add under,
// edit, delete; no add on level 3) and tells which one a tap hit.
class CategoriesTabDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { addChild, edit, remove, none };

    explicit CategoriesTabDelegate(QObject* parent = nullptr);

    // The widget whose theme the rows take (the list itself is see-through).
    void setThemeContext(QWidget* context) { _themeContext = context; }

    static QList<Action> actionsOf(CategoryTreeRow::Level level);
    // The buttons of a row, in the order of actionsOf, laid out left to right.
    QList<QRect> actionRects(const QRect& rowRect, const CategoryTreeRow& row) const;
    static QString tooltipOf(Action action, const CategoryTreeRow& row);
    static QString erpTooltipOf(const CategoryTreeRow& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, CategoriesTabDelegate::Action action);

private:
    struct Geometry {
        QRect content; // the row's part of the card
        QRect box;     // picture, dot or dash
        QRect name;
        QRect details;
        QRect erp;     // empty without an ERP id or on level 3
    };
    Geometry geometryOf(const QStyleOptionViewItem& option, const CategoryTreeRow& row) const;
    Action actionAt(const QStyleOptionViewItem& option, const CategoryTreeRow& row, QPoint pos) const;

    QPointer<QWidget> _themeContext;
};
