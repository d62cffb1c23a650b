#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The 95 modules of an EAN-13 symbol, left to right.
struct Ean13Pattern {
    QList<bool> bars;   // dark modules
    QList<bool> guards; // modules of the start, centre and end guards (drawn longer)
};

// EAN-13 codes and the repair of text that a keyboard-wedge scanner typed through a French
// AZERTY layout. Stateless; every function but the unseeded generator depends on its
// arguments only. The application and the model library share this one class.
class EanBarcodeHelper {
public:
    EanBarcodeHelper() = delete;

    // Throws std::invalid_argument when the text holds fewer than twelve digits.
    static int calculateCheckDigit(const QString& code);
    static bool isValidEan13(const QString& code);

    // Prefix "611", body from the seed.
    static QString generateValidEan13(qint64 seed);
    // Body from the seed, or from the clock (milliseconds modulo 10^9) when none is given.
    static QString generateValidEan13(const QString& prefix, std::optional<qint64> seed = std::nullopt);

    static Ean13Pattern encode(const QString& code);
    static QString formatEan13(const QString& code);

    static QString decodeAzertyBarcode(const QString& input);
    static QString decodeAzertyTicketOrBarcode(const QString& input);
    static QStringList getBarcodeCandidates(const QString& input);
    static bool hasAzertyCharacters(const QString& input);

    // Fixed 32-bit FNV-1a of the UTF-8 text: the same value in every process and on every
    // station, so that a generated code never changes between prints.
    static qint64 stableTextHash(const QString& text);

    static QString digitsOf(const QString& text);
};
