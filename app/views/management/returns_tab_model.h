#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/product_return.h"
#include "views/management/management_list_tab.h"

// What the returns tab shows of its returns: which pass its filters, the four figures over all
// of them, the texts of the follow-up statuses in each place, and the rows of the table.
class ReturnsTabModel : public ManagementCardListModel {
    Q_OBJECT

public:
    struct Filter {
        QString search;                   // lower-cased as typed, not trimmed
        std::optional<qint64> supplierId; // none for every supplier
        QString tracking = QStringLiteral("ALL");
        QString stock = QStringLiteral("ALL"); // ALL, HORS_STOCK or EN_STOCK
    };

    struct Figures {
        int count = 0;
        double refunded = 0;
        int outOfStock = 0;
        int pending = 0;
        double pendingAmount = 0;
        double recovered = 0;
        int settled = 0;
    };

    // The five follow-up codes, in the order every list shows them.
    static QStringList trackingCodes();
    static QString filterLabel(const QString& code);
    static QString editorLabel(const QString& code);
    // The row badge; "Remboursé (amount)" when the supplier paid something back.
    static QString badgeLabel(const ProductReturn& productReturn);
    // A whole quantity without decimals, any other with its decimal point (1.5).
    static QString quantityText(double quantity);
    // The quantity with its fraction dropped, as the reintegration texts say it.
    static QString wholeQuantityText(double quantity);

    static bool matches(const ProductReturn& productReturn, const Filter& filter);
    static QList<ProductReturn> filtered(const QList<ProductReturn>& returns, const Filter& filter);
    static Figures figuresOf(const QList<ProductReturn>& returns);

    explicit ReturnsTabModel(QObject* parent = nullptr);

    void setReturns(const QList<ProductReturn>& returns);
    ProductReturn returnAt(int row) const { return _rows.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<ProductReturn> _rows;
};
