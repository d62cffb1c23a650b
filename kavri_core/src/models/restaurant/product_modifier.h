#pragma once

#include <QString>
#include <QVariantMap>

// One option of a modifier group; a ticket line keeps the options chosen for it in this form.
struct ProductModifier {
    QString id;
    QString group_id;
    QString name;
    double price_delta = 0; // tax included, added to the line's unit price
    bool is_default = false;
    qint64 max_qty = 1;

    // Throws RecordFormatError when a numeric key holds another kind of value.
    static ProductModifier fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
};
