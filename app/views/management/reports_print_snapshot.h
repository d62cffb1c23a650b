#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// The printed sales and VAT report, taken once from the figures map when the print button is
// pressed: the preview and the paper both show this snapshot, whatever reloads meanwhile.
struct ReportsPrintSnapshot {
    struct VatLine {
        QString rateLabel;
        double netHt = 0;
        double netVat = 0;
    };

    QString periodLabel;
    double grossTtc = 0;
    double refundsTtc = 0;
    double netTtc = 0;
    double netHt = 0;
    double netVat = 0;
    double netProfitHt = 0;
    double marginRate = 0;
    qint64 salesCount = 0;
    qint64 refundsCount = 0;
    double creditGranted = 0;
    double settledTtc = 0;
    int productLines = 0;
    QList<VatLine> vatLines; // highest rate first, as the map holds them

    static ReportsPrintSnapshot of(const QVariantMap& stats, const QString& periodLabel);

    // The report as the receipt printer gets it: 32-column lines with unaccented labels,
    // amounts with a decimal point and the ASCII currency symbol, three line feeds at the end.
    QString printedText(const QString& asciiSymbol, const QDateTime& now) const;

    // One byte per character, no printer command added; a character beyond Latin-1 (only a
    // configured symbol or a rate label can hold one) becomes "?".
    static QByteArray printedBytes(const QString& text);

    // "1234567.89": two decimals, a decimal point, no grouping; a total of nothing is "0.00".
    static QString paperAmount(double value);
};
