#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <QWidget>

// The turnover of the period by tender: one card per payment method with its total, its number
// of transactions, its share of the gross turnover and a share bar. It only displays.
class AnalyticsPaymentsView : public QWidget {
    Q_OBJECT

public:
    struct MethodLook {
        QString label;
        QColor colour;
        QString icon;
    };

    AnalyticsPaymentsView(const QVariantMap& stats, QWidget* parent = nullptr);

    static MethodLook lookOf(const QString& method, const QWidget* theme);
};

// The share bar under a method's figures: 7 high, rounded, filled to the share (0 to 1).
class AnalyticsShareBar : public QWidget {
    Q_OBJECT

public:
    AnalyticsShareBar(double share, const QColor& colour, QWidget* parent = nullptr);
    double share() const { return _share; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _share;
    QColor _colour;
};
