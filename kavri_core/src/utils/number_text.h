#pragma once

#include <QString>
#include <QVariant>

// Numbers as the stored and hashed texts write them: a real always carries a point
// (20.0 -> "20.0", 0.1 -> "0.1", shortest round-trip digits, exponent form below 1e-6
// and from 1e21 on, as "1e-7" and "1e+21"); an integer never does.
namespace NumberText {

QString real(double value);
QString integer(qint64 value);

// Integers of any width as integers, reals as reals, booleans as "true"/"false",
// anything else through QVariant::toString().
QString of(const QVariant& value);

} // namespace NumberText
