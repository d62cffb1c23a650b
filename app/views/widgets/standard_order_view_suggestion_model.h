#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

#include "models/product.h"

// The suggestions under the standard order view's search field: every loaded product that
// matches the text, without a limit, held as positions in the catalogue's shared list so that
// a keystroke over a large catalogue copies no product.
class StandardOrderSuggestionModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit StandardOrderSuggestionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setMatches(QList<Product> all, QList<qsizetype> positions);
    void clear() { setMatches({}, {}); }
    const Product* productAt(int row) const
    {
        return row >= 0 && row < _positions.size() ? &_all.at(_positions.at(row)) : nullptr;
    }

private:
    QList<Product> _all;
    QList<qsizetype> _positions;
};

class StandardOrderSuggestionDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    StandardOrderSuggestionDelegate(const QWidget* themeContext, QObject* parent = nullptr);
    void setLowStockThreshold(qint64 threshold) { _lowStockThreshold = threshold; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // "Service", else "Stock: " and the stock (2 decimals when it has a fraction).
    static QString stockText(const Product& product);

private:
    const QWidget* _themeContext;
    qint64 _lowStockThreshold = 5;
};
