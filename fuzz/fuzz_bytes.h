#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

// The fuzzer's bytes as the kinds of text the readers take.
inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString fuzzText(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(fuzzBytes(data, size));
}
