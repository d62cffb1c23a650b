#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

// The VAT declaration view of the report period: the net taxable base, the VAT collected net of
// refunds, the discounts and refunds, the net turnover, and the figures per VAT rate with the
// period's consolidated total line. It only displays.
class AnalyticsVatView : public QWidget {
    Q_OBJECT

public:
    // One line of the rate table, as shown.
    struct RateRow {
        double rate = 0;
        QString label;
        qint64 articles = 0;
        double netHt = 0;
        double netVat = 0;
        double refundsTtc = 0;
        double netTtc = 0;
        double share = 0;
    };

    AnalyticsVatView(const QVariantMap& stats, double netHt, double netTtc, const QString& periodLabel, QWidget* parent = nullptr);

    // The rate rows of `vat_breakdown` (a list, or a map keyed by rate), highest rate first.
    static QList<RateRow> rateRows(const QVariantMap& stats, double netSalesTtc);
    static QString rateLabel(const QVariantMap& row);

private:
    void addRateTable(const QList<RateRow>& rows, const QString& periodLabel, double netHt, double netVat, double refunds, double netTtc);
};
