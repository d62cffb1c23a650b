#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

#include "models/product.h"

// The article rows of the modifier group editor: the products the filter lets through, each
// with whether it is chosen.
class ModifierGroupEditorArticleModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { chosenRole = Qt::UserRole + 1, detailsRole, priceRole, productIdRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<Product>& rows, const QList<qint64>& chosen);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Product> _rows;
    QList<qint64> _chosen;
};

// Paints an article row: a tick box, the label (bolder when chosen), the category and ref under
// it and the price with tax, on a faint violet ground when chosen.
class ModifierGroupEditorArticleDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ModifierGroupEditorArticleDelegate(QWidget* theme, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<QWidget> _theme;
};
