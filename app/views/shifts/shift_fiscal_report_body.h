#pragma once

#include <optional>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include "app/models/shift.h"

class QVBoxLayout;

// The detailed fiscal report of a shift as a column of titled cards (tenders, VAT, service
// channels, waiters, delivery drivers' cash, activity and control, leisure tables), drawn from
// the enriched shift report. Keeps no state: it is built again from the map when redrawn.
class ShiftFiscalReportBody : public QWidget {
    Q_OBJECT

public:
    ShiftFiscalReportBody(const Shift& shift, const QVariantMap& report, bool paperStyle, bool showOpenTables,
                          const std::optional<QString>& currencySymbol, QWidget* parent = nullptr);

    // The French label of a sales channel code.
    static QString channelLabel(const QString& code);

private:
    struct Row {
        Row() = default;
        Row(const QString& label, const QString& value = QString(), bool bold = false, const QColor& colour = QColor())
            : label(label)
            , value(value)
            , bold(bold)
            , colour(colour)
        {
        }
        static Row ruleRow()
        {
            Row row;
            row.rule = true;
            return row;
        }
        QString label;
        QString value;
        bool bold = false;
        QColor colour;
        bool rule = false;
        QStringList cells; // a row of the VAT table: rate, base, VAT, total
    };
    void sectionCard(const QString& name, const QString& title, const QList<Row>& rows);
    QString money(double amount) const;

    bool _paper = false;
    std::optional<QString> _symbol;
    QVBoxLayout* _column = nullptr;
};
