#include "views/restaurant/pairing_qr_encoder.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>

#include "core/utils/qr_code_encoder.h"

namespace {

struct Version {
    int capacityBytes;  // byte mode at level L
    int dataCodewords;  // all blocks together
    int eccPerBlock;
    int blocks;         // of equal size
    QList<int> alignment;
};

const Version kVersions[9] = {
    {17, 19, 7, 1, {}},
    {32, 34, 10, 1, {6, 18}},
    {53, 55, 15, 1, {6, 22}},
    {78, 80, 20, 1, {6, 26}},
    {106, 108, 26, 1, {6, 30}},
    {134, 136, 18, 2, {6, 34}},
    {154, 156, 20, 2, {6, 22, 38}},
    {192, 194, 24, 2, {6, 24, 42}},
    {230, 232, 30, 2, {6, 26, 46}},
};

constexpr int kFormatWord = 0x77C4; // level L, mask 0, already masked

int versionBits(int version)
{
    int remainder = version;
    for (int i = 0; i < 12; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
    return (version << 12) | (remainder & 0xFFF);
}

QList<int> dataCodewords(const QByteArray& payload, const Version& version)
{
    QList<bool> bits;
    const auto put = [&bits](int value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bits.append(((value >> i) & 1) != 0);
    };
    put(0x4, 4);
    put(int(payload.size()), 8);
    for (char c : payload)
        put(quint8(c), 8);
    const int capacityBits = version.dataCodewords * 8;
    put(0, std::min(4, capacityBits - int(bits.size())));
    while (bits.size() % 8 != 0)
        bits.append(false);
    QList<int> data;
    for (qsizetype i = 0; i < bits.size(); i += 8) {
        int byte = 0;
        for (int j = 0; j < 8; ++j)
            byte = (byte << 1) | (bits.at(i + j) ? 1 : 0);
        data.append(byte);
    }
    for (int pad = 0xEC; data.size() < version.dataCodewords; pad ^= 0xEC ^ 0x11)
        data.append(pad);
    return data;
}

// Data then error correction, each interleaved across the blocks.
QList<int> finalSequence(const QList<int>& data, const Version& version)
{
    const int blockLength = version.dataCodewords / version.blocks;
    const QList<int> divisor = QrCodeEncoder::rsComputeDivisor(version.eccPerBlock);
    QList<QList<int>> blocks;
    QList<QList<int>> ecc;
    for (int b = 0; b < version.blocks; ++b) {
        blocks.append(data.mid(b * blockLength, blockLength));
        ecc.append(QrCodeEncoder::rsComputeRemainder(blocks.last(), divisor));
    }
    QList<int> out;
    for (int i = 0; i < blockLength; ++i)
        for (const QList<int>& block : blocks)
            out.append(block.at(i));
    for (int i = 0; i < version.eccPerBlock; ++i)
        for (const QList<int>& block : ecc)
            out.append(block.at(i));
    return out;
}

} // namespace

namespace PairingQrEncoder {

int versionFor(int byteCount)
{
    for (int v = 1; v <= 9; ++v)
        if (kVersions[v - 1].capacityBytes >= byteCount)
            return v;
    return 9;
}

Matrix encode(const QString& text)
{
    QByteArray payload = (text.isEmpty() ? QStringLiteral("0") : text).toUtf8();
    if (payload.size() > 230)
        payload.truncate(230);
    const int versionNumber = versionFor(int(payload.size()));
    const Version& version = kVersions[versionNumber - 1];
    const QList<int> codewords = finalSequence(dataCodewords(payload, version), version);

    const int n = 17 + 4 * versionNumber;
    Matrix modules(n, QList<bool>(n, false));
    Matrix reserved(n, QList<bool>(n, false));
    const auto setFunction = [&](int row, int col, bool dark) {
        if (row < 0 || col < 0 || row >= n || col >= n)
            return;
        modules[row][col] = dark;
        reserved[row][col] = true;
    };
    const auto finder = [&](int row, int col) {
        for (int dy = -1; dy <= 7; ++dy) {
            for (int dx = -1; dx <= 7; ++dx) {
                const bool inside = dy >= 0 && dy <= 6 && dx >= 0 && dx <= 6;
                const bool ring = inside && (dy == 0 || dy == 6 || dx == 0 || dx == 6);
                const bool centre = dy >= 2 && dy <= 4 && dx >= 2 && dx <= 4;
                setFunction(row + dy, col + dx, inside && (ring || centre));
            }
        }
    };
    finder(0, 0);
    finder(0, n - 7);
    finder(n - 7, 0);

    const QList<int>& centres = version.alignment;
    const qsizetype last = centres.size() - 1;
    for (qsizetype i = 0; i < centres.size(); ++i) {
        for (qsizetype j = 0; j < centres.size(); ++j) {
            // The three corners that the finder patterns hold.
            if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0))
                continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    setFunction(centres.at(i) + dy, centres.at(j) + dx, std::max(std::abs(dy), std::abs(dx)) != 1);
        }
    }
    for (int k = 8; k <= n - 9; ++k) {
        if (!reserved[6][k])
            setFunction(6, k, k % 2 == 0);
        if (!reserved[k][6])
            setFunction(k, 6, k % 2 == 0);
    }
    setFunction(n - 8, 8, true);

    if (versionNumber >= 7) {
        const int word = versionBits(versionNumber);
        for (int i = 0; i < 18; ++i) {
            const bool dark = ((word >> i) & 1) != 0;
            setFunction(i / 3, n - 11 + i % 3, dark);
            setFunction(n - 11 + i % 3, i / 3, dark);
        }
    }

    const auto bit = [](int i) { return ((kFormatWord >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i)
        setFunction(i, 8, bit(i));
    setFunction(7, 8, bit(6));
    setFunction(8, 8, bit(7));
    setFunction(8, 7, bit(8));
    for (int i = 9; i <= 14; ++i)
        setFunction(8, 14 - i, bit(i));
    for (int i = 0; i <= 7; ++i)
        setFunction(8, n - 1 - i, bit(i));
    for (int i = 8; i <= 14; ++i)
        setFunction(n - 15 + i, 8, bit(i));

    int bitIndex = 0;
    const int totalBits = int(codewords.size()) * 8;
    bool upward = true;
    for (int right = n - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int step = 0; step < n; ++step) {
            const int row = upward ? n - 1 - step : step;
            for (int col : {right, right - 1}) {
                if (reserved[row][col])
                    continue;
                if (bitIndex < totalBits) {
                    modules[row][col] = ((codewords.at(bitIndex / 8) >> (7 - bitIndex % 8)) & 1) != 0;
                    ++bitIndex;
                }
            }
        }
        upward = !upward;
    }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (!reserved[r][c] && (r + c) % 2 == 0)
                modules[r][c] = !modules[r][c];
    return modules;
}

} // namespace PairingQrEncoder
