#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

#include "models/product.h"

class CatalogProvider;

// The suggestions under the standard order view's search field: every loaded product that
// matches the text, without a limit, held as positions in the catalogue's own list (read in
// place, never copied: a copy kept while the text stays would make a sale's re-read copy the
// whole catalogue). After the catalogue's layout moves the positions name nothing until the
// next matches are given.
class StandardOrderSuggestionModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit StandardOrderSuggestionModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setMatches(const CatalogProvider& catalog, QList<qsizetype> positions);
    void clear();
    const Product* productAt(int row) const;
    // Whether the positions still name the products matched (the catalogue's layout is the same).
    bool isCurrent() const;

private:
    QPointer<const CatalogProvider> _catalog;
    quint64 _layout = 0;
    QList<qsizetype> _positions;
    QList<qint64> _ids;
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
