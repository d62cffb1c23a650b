#pragma once

#include <QMetaType>
#include <QtGlobal>

// A product (or other ERP-mirrored record) whose id changed: the id now in force and the one
// it replaced.
struct ProductIdRemap {
    qint64 newId = 0;
    qint64 oldId = 0;

    bool operator==(const ProductIdRemap& other) const = default;
};

Q_DECLARE_METATYPE(ProductIdRemap)
