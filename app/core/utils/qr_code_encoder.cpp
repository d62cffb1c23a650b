#include "core/utils/qr_code_encoder.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace QrCodeEncoder {

int gfMul(int x, int y)
{
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        if ((y >> i) & 1)
            z ^= x;
    }
    return z & 0xFF;
}

QList<int> rsComputeDivisor(int degree)
{
    QList<int> result(degree, 0);
    result[degree - 1] = 1;
    int root = 1;
    for (int i = 0; i < degree; ++i) {
        for (int j = 0; j < degree; ++j) {
            result[j] = gfMul(result[j], root);
            if (j + 1 < degree)
                result[j] ^= result[j + 1];
        }
        root = gfMul(root, 0x02);
    }
    return result;
}

QList<int> rsComputeRemainder(const QList<int>& data, const QList<int>& divisor)
{
    QList<int> result(divisor.size(), 0);
    for (int b : data) {
        const int factor = b ^ result.first();
        result.removeFirst();
        result.append(0);
        for (int i = 0; i < result.size(); ++i)
            result[i] ^= gfMul(divisor.at(i), factor);
    }
    return result;
}

} // namespace QrCodeEncoder

namespace {

struct Version {
    int capacityBytes;  // byte mode at level L
    int dataCodewords;  // all blocks together
    int eccPerBlock;
    int blocks;         // of equal size
    QList<int> alignment;
};

constexpr int kMaxVersion = 9;

const Version kVersions[kMaxVersion] = {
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

namespace QrCodeEncoder {

int versionFor(int byteCount, int maxVersion)
{
    maxVersion = std::clamp(maxVersion, 1, kMaxVersion);
    for (int v = 1; v <= maxVersion; ++v)
        if (kVersions[v - 1].capacityBytes >= byteCount)
            return v;
    return maxVersion;
}

Matrix encode(const QString& text, int maxVersion)
{
    maxVersion = std::clamp(maxVersion, 1, kMaxVersion);
    QByteArray payload = (text.isEmpty() ? QStringLiteral("0") : text).toUtf8();
    const int capacity = kVersions[maxVersion - 1].capacityBytes;
    if (payload.size() > capacity)
        payload.truncate(capacity);
    const int versionNumber = versionFor(int(payload.size()), maxVersion);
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

void paint(QPainter& painter, const QSizeF& size, const Matrix& matrix)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    if (!matrix.isEmpty()) {
        const int n = int(matrix.size());
        const double s = size.width() / double(n + 4);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (matrix.at(r).at(c))
                    painter.fillRect(QRectF((c + 2) * s, (r + 2) * s, s, s), Qt::black);
    }
    painter.restore();
}

} // namespace QrCodeEncoder
