#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/hardware/scale_service.h"
#include "fuzz_bytes.h"
#include "fuzz_target.h"
#include "utils/ean_barcode_helper.h"

#include <stdexcept>

// What a scanner or a scale sends: barcodes (keyboard-wedge text, AZERTY layouts), ticket
// references, weighed-article labels and the scale's serial frames.
KAVRI_FUZZ_TARGET(scanned_codes)
{
    const QString text = fuzzText(data, size);
    EanBarcodeHelper::isValidEan13(text);
    try {
        EanBarcodeHelper::calculateCheckDigit(text);
    } catch (const std::invalid_argument&) {
        (void)0; // fewer than twelve digits: the documented refusal
    }
    EanBarcodeHelper::formatEan13(text);
    EanBarcodeHelper::encode(text);
    EanBarcodeHelper::decodeAzertyBarcode(text);
    EanBarcodeHelper::decodeAzertyTicketOrBarcode(text);
    EanBarcodeHelper::getBarcodeCandidates(text);
    SalesStore::looksLikeTicketScan(text);
    ScaleService::parseWeightFrame(text, QStringLiteral("/dev/ttyUSB0"));
    ScaleService::parseScaleBarcode(text, QStringLiteral("20,21,22,23,24,25,26,27,28,29"));
    ScaleService::parsePriceEmbeddedBarcode(text, {QStringLiteral("02"), QStringLiteral("2")});
}
