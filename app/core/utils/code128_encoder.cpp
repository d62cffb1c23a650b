#include "core/utils/code128_encoder.h"

#include <QPainter>

namespace {

// ISO/IEC 15417 width table, values 0 to 105, then Stop with its termination bar.
const char* const kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312", "231212", "112232",
    "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",
    "321221", "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311",
    "211313", "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",
    "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422",
    "121124", "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111",
    "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141", "214121",
    "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",
    "211214", "211232", "2331112",
};

} // namespace

namespace Code128Encoder {

QList<int> encodeSymbols(const QString& text)
{
    QList<int> data;
    for (QChar unit : text) {
        const ushort code = unit.unicode();
        if (code >= 32 && code <= 126)
            data.append(int(code) - 32);
    }
    if (data.isEmpty())
        data.append(16);
    int sum = 104;
    for (int i = 0; i < data.size(); ++i)
        sum += (i + 1) * data.at(i);
    QList<int> symbols { 104 };
    symbols.append(data);
    symbols.append(sum % 103);
    symbols.append(106);
    return symbols;
}

int computeModuleCount(const QString& text)
{
    return 11 * int(encodeSymbols(text).size()) + 22;
}

QString pattern(int value)
{
    if (value < 0 || value > 106)
        return QString();
    return QString::fromLatin1(kPatterns[value]);
}

void paint(QPainter& painter, const QSizeF& size, const QString& text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    if (size.width() > 0 && size.height() > 0) {
        const QList<int> symbols = encodeSymbols(text);
        const double module = size.width() / double(11 * symbols.size() + 22);
        double x = 10 * module;
        for (int value : symbols) {
            const QString widths = pattern(value);
            for (int i = 0; i < widths.size(); ++i) {
                const double w = widths.at(i).digitValue() * module;
                if (i % 2 == 0)
                    painter.fillRect(QRectF(x, 0, w, size.height()), Qt::black);
                x += w;
            }
        }
    }
    painter.restore();
}

} // namespace Code128Encoder
