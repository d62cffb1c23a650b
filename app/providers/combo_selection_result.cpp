#include "combo_selection_result.h"

#include <algorithm>

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

#include "utils/rounding.h"

qint64 SyntheticProductIds::idFor(Kind kind, const QString& key)
{
    static QMutex mutex;
    static QHash<QString, qint64> assigned[2];
    static qint64 next[2] = { kComboFirst, kMiscellaneousFirst };
    const qint64 last[2] = { kComboLast, kMiscellaneousLast };
    const qint64 first[2] = { kComboFirst, kMiscellaneousFirst };
    const int k = kind == Kind::combo ? 0 : 1;
    QMutexLocker lock(&mutex);
    const auto found = assigned[k].constFind(key);
    if (found != assigned[k].cend())
        return *found;
    const qint64 id = next[k];
    // 90,000 distinct keys in one run before the range starts over.
    next[k] = id == last[k] ? first[k] : id - 1;
    assigned[k].insert(key, id);
    return id;
}

qint64 ComboSelectionResult::syntheticProductIdForCombo(const ComboMenu& menu)
{
    return SyntheticProductIds::idFor(SyntheticProductIds::Kind::combo, menu.id);
}

Product ComboSelectionResult::buildCompositeProduct(const ComboMenu& menu)
{
    QString code;
    for (const QChar c : menu.id) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            code.append(c);
    }
    code = code.left(8).toUpper();
    Product product;
    product.id = syntheticProductIdForCombo(menu);
    product.ref = QStringLiteral("COMBO-") + (code.isEmpty() ? QStringLiteral("FORMULE") : code);
    product.label = menu.name;
    product.priceTtc = menu.priceTtc;
    product.vatRate = std::clamp(menu.vatRate, 0.0, 100.0);
    product.priceHt = product.vatRate == 0 ? menu.priceTtc : Rounding::cents(menu.priceTtc / (1 + product.vatRate / 100));
    const QString category = menu.category.trimmed();
    product.category = category.isEmpty() ? QStringLiteral("Menus & Formules") : category;
    product.colorHex = menu.colorHex;
    product.imagePath = menu.imagePath;
    product.stockReel = 999;
    product.isService = 1;
    return product;
}

QString ComboSelectionResult::encodeKitchenNote(const QList<Product>& products)
{
    QStringList names;
    QStringList ids;
    for (const Product& product : products) {
        const QString name = product.label.trimmed();
        if (!name.isEmpty())
            names.append(name);
        if (product.id > 0)
            ids.append(QString::number(product.id));
    }
    const QString joined = names.join(QStringLiteral(" + "));
    if (ids.isEmpty())
        return joined;
    const QString marker = QStringLiteral("[COMBO_IDS:") + ids.join(u',') + u']';
    return joined.isEmpty() ? marker : joined + u' ' + marker;
}

namespace {

const QRegularExpression& componentMarker()
{
    static const QRegularExpression marker(QStringLiteral("\\[COMBO_IDS:([0-9,]+)\\]"));
    return marker;
}

} // namespace

QString ComboSelectionResult::noteWithoutMarker(const std::optional<QString>& note)
{
    if (!note || !note->contains(QLatin1String("[COMBO_IDS:")))
        return note.value_or(QString());
    QString text = *note;
    return text.remove(componentMarker()).trimmed();
}

std::optional<QString> ComboSelectionResult::noteKeepingMarker(const std::optional<QString>& previous, const QString& typed)
{
    QString note = typed.trimmed();
    if (previous && previous->contains(QLatin1String("[COMBO_IDS:")) && !componentMarker().match(note).hasMatch()) {
        const auto match = componentMarker().match(*previous);
        if (match.hasMatch())
            note = note.isEmpty() ? match.captured(0) : note + u' ' + match.captured(0);
    }
    return note.isEmpty() ? std::nullopt : std::optional<QString>(note);
}

QList<qint64> ComboSelectionResult::extractComponentIds(const std::optional<QString>& note)
{
    QList<qint64> ids;
    // Most notes carry no marker; stock guards call this for every line of the ticket.
    if (!note || !note->contains(QLatin1String("[COMBO_IDS:")))
        return ids;
    const auto match = componentMarker().match(*note);
    if (!match.hasMatch())
        return ids;
    for (const QString& piece : match.captured(1).split(u',')) {
        const qint64 id = piece.trimmed().toLongLong();
        if (id > 0)
            ids.append(id);
    }
    return ids;
}
