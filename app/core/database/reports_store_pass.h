#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// The one pass of the margin statistics over the tickets of a period, newest first. The
// reader streams ticket and line figures into it row by row, so memory grows with the number
// of distinct products, days, customers, cashiers and waiters, never with the number of sales.
// Not thread-safe; one object per report.
class ProfitMarginPass {
public:
    // The stored columns of a ticket that the statistics read.
    struct Ticket {
        QString localRef;
        QString createdAt; // stored local ISO-8601 text
        qint64 customerId = 0;
        QString customerName;
        double totalHt = 0;
        double totalVat = 0;
        double totalTtc = 0;
        double discountTotal = 0;
        QString paymentMethod;
        double cashAmount = 0;
        double cardAmount = 0;
        double mealVoucherAmount = 0;
        double checkAmount = 0;
        double transferAmount = 0;
        double mobilePayAmount = 0;
        double voucherAmount = 0;
        double creditAmount = 0;
        QString cashierName;
        std::optional<QString> orderType;
        std::optional<QString> tableId;
        std::optional<QString> waiterName;
        qint64 guestCount = 0;
        double tipAmount = 0;
        double serviceChargeAmount = 0;
        bool isComp = false;
    };

    // A stored line with the catalogue product it resolves to (or the placeholder).
    struct Line {
        double quantity = 0;
        double unitPriceTtc = 0;
        double discountedUnitTtc = 0; // 0 on a comp line
        double vatRate = 0;           // the line's own effective rate
        bool isComp = false;
        qint64 productId = 0;
        // The article's texts, owned by the caller for the duration of addLine.
        const QString* ref = nullptr;
        const QString* label = nullptr;
        const QString* category = nullptr; // already "Autres" / "Général" where those apply
        double priceTtc = 0;
        double costPriceHt = 0;
        // Where the caller keeps, for lines of one article, the pass's rows of that article and
        // of its category (-1 until the pass sets them); null: the pass looks them up.
        int* productRowHint = nullptr;
        int* categoryRowHint = nullptr;
    };

    ProfitMarginPass();

    // Tickets come newest first; each ticket's lines follow it in their stored order.
    void addTicket(const Ticket& ticket);
    void addLine(const Line& line);
    QVariantMap result() const;

private:
    struct DayRow {
        QString date;
        qint64 salesCount = 0, refundsCount = 0;
        double grossTtc = 0, refundsTtc = 0, netHt = 0, netVat = 0, netTtc = 0, cogsHt = 0, profitHt = 0;
    };
    struct CustomerRow {
        qint64 customerId = 0;
        QString customerName;
        qint64 ordersCount = 0, refundsCount = 0;
        double grossTtc = 0, refundsTtc = 0, totalTtc = 0, totalHt = 0, totalVat = 0, paidTtc = 0, creditAmount = 0;
    };
    struct CashierRow {
        QString cashierName;
        qint64 salesCount = 0, refundsCount = 0;
        double totalTtc = 0, totalHt = 0, totalCogs = 0, profitHt = 0, tips = 0;
    };
    struct WaiterRow {
        QString waiterName;
        qint64 salesCount = 0, covers = 0, waiterAppCount = 0;
        double totalTtc = 0, tips = 0, cashCollected = 0, cardCollected = 0, waiterAppCash = 0, waiterAppCard = 0;
    };
    struct ChannelRow {
        QString channel;
        qint64 salesCount = 0, covers = 0;
        double totalTtc = 0;
    };
    struct VatRow {
        double rate = 0;
        QString rateKey;
        double itemsCount = 0, baseHt = 0, vatAmount = 0, totalTtc = 0, refundTtc = 0, netHt = 0, netVat = 0, netTtc = 0;
    };
    struct CategoryRow {
        QString key;
        double count = 0, salesTtc = 0, salesHt = 0, profit = 0;
    };
    struct ProductRow {
        qint64 productId = 0;
        QString ref, label, category;
        double quantity = 0, priceTtc = 0, costHt = 0, totalTtc = 0, totalHt = 0, totalCogs = 0, profitHt = 0;
    };
    struct MethodRow {
        QString method;
        qint64 count = 0;
        double totalTtc = 0;
    };
    // The tender resolution of one sale.
    struct Tenders {
        double shares[7] = {0, 0, 0, 0, 0, 0, 0}; // cash, card, meal voucher, cheque, transfer, mobile, store voucher
        double paid = 0;
        double credit = 0;
        double waiterCash = 0;
        double waiterCard = 0;
    };

    template <typename Row, typename Key = QString>
    struct Rows {
        std::vector<Row> rows;
        QHash<Key, int> index;
        // The row of `key`, created by `make` the first time the key is met.
        template <typename Make>
        Row& at(const Key& key, Make make)
        {
            auto found = index.constFind(key);
            if (found != index.constEnd())
                return rows[*found];
            index.insert(key, int(rows.size()));
            rows.push_back(make());
            return rows.back();
        }
    };

    static Tenders resolveTenders(const Ticket& ticket, double ttc);
    void applySaleTenders(const Ticket& ticket, const Tenders& tenders, double ttc);
    void applyRefundTender(const Ticket& ticket, double ttc);
    void bookTicketRows(const Ticket& ticket);
    void bookSale(const Ticket& ticket, const Tenders& tenders);
    void bookRefund();
    void bookLineBreakdowns(const Line& line, double quantity, double ttc, double ht, double vat, double cost, double profit,
        double rate, bool refund);
    void addTenderResults(QVariantMap& map) const;
    void addBreakdownResults(QVariantMap& map) const;

    // Current ticket.
    bool _refund = false;
    bool _vatFree = false;
    double _ttc = 0, _ht = 0, _vat = 0;
    int _day = -1, _customer = -1, _cashier = -1, _waiter = -1, _hour = 0;

    // Headline totals.
    qint64 _salesCount = 0, _refundsCount = 0, _covers = 0, _compsCount = 0;
    double _salesTtc = 0, _salesHt = 0, _salesVat = 0, _refundsTtc = 0, _refundsHt = 0, _refundsVat = 0;
    double _salesCost = 0, _refundsCost = 0, _discounts = 0, _tips = 0, _serviceCharges = 0, _compsTtc = 0;
    double _itemsSold = 0, _itemsReturned = 0;

    // Tenders.
    Rows<MethodRow> _methods;
    double _tenderTotals[7] = {0, 0, 0, 0, 0, 0, 0};
    double _settled = 0, _creditTotal = 0;

    // Breakdowns.
    Rows<DayRow> _days;
    Rows<CustomerRow> _customers;
    Rows<CashierRow> _cashiers;
    Rows<WaiterRow> _waiters;
    Rows<ChannelRow> _channels;
    Rows<VatRow> _vatRows;
    Rows<CategoryRow> _categories;
    Rows<ProductRow, qint64> _products;
    std::vector<std::pair<double, int>> _vatRowOfRate; // rates already met, to skip the label
    qint64 _hourCount[24] = {};
    double _hourRevenue[24] = {};
};
