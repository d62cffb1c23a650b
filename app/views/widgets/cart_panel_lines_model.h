#pragma once

#include <vector>

#include <QAbstractListModel>

#include "models/cart_item.h"

// The active ticket's lines as the ticket column lists them. A copy of the cart's lines, brought
// in step after each change of the cart: only the rows that changed are announced, so that a
// long ticket keeps its scroll position and repaints little.
class CartPanelLinesModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SelectedRole = Qt::UserRole + 1,
        RowKeyRole, // "cart_row_" + product id + "_" + serial + "_" + index
    };

    // Display flags that the rows depend on beside their line.
    struct Flags {
        bool allowCustomPrice = true;
        bool singleItemDiscountAllowed = true;
        bool scaleEnabled = false;
        QString currencySymbol = QStringLiteral("DH");
        bool operator==(const Flags&) const = default;
    };

    explicit CartPanelLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Brings the copy in step with `lines`; returns whether anything changed.
    bool sync(const QList<CartItem>& lines, int selectedIndex, const Flags& flags);

    const CartItem* line(int row) const;
    int selectedIndex() const { return _selected; }
    const Flags& flags() const { return _flags; }

    static QString rowKey(const CartItem& line, int index);

private:
    std::vector<CartItem> _lines;
    int _selected = -1;
    Flags _flags;
};
