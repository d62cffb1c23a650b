/*
 * Passes 9, the highest version used here, to the shared encoder in both calls, keeping them in
 * step.
 */
#include "views/restaurant/pairing_qr_encoder.h"

#include "core/utils/qr_code_encoder.h"

namespace PairingQrEncoder {

int versionFor(int byteCount)
{
    return QrCodeEncoder::versionFor(byteCount, 9);
}

Matrix encode(const QString& text)
{
    return QrCodeEncoder::encode(text, 9);
}

} // namespace PairingQrEncoder
