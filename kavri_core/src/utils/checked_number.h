#pragma once

#include <optional>

#include <QString>
#include <QVariant>

// The one conversion of numbers that arrive from outside (JSON, SQLite rows, peers, text
// typed or relayed) into the figures the records hold. A real outside the 64-bit range cast to
// an integer is undefined behaviour, and NaN or an infinity compares false with every limit,
// so both are refused here rather than at each reader.
namespace CheckedNumber {

// A real truncated toward zero, when it is finite and inside the 64-bit range.
std::optional<qint64> truncated(double value);
// The same, only for a real without a fraction.
std::optional<qint64> exactInteger(double value);

// Number text, trimmed, with "." as the decimal mark (and "," too when `commaDecimal`); never
// NaN nor an infinity, whatever their spelling ("nan", "inf", "1e400").
std::optional<double> realFromText(const QString& text, bool commaDecimal = false);

// A value of a numeric type as a finite real; none for other kinds and for NaN/infinity.
std::optional<double> finiteReal(const QVariant& value);
// A value of a numeric type as an integer: integers as they are, reals truncated when in
// range; none otherwise.
std::optional<qint64> truncatedInteger(const QVariant& value);

bool isNumericType(const QVariant& value);

} // namespace CheckedNumber
