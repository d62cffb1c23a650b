/*
 * Turns a chosen menu into one sellable product and carries its components inside the kitchen
 * note. encodeKitchenNote writes the names followed by a [COMBO_IDS:...] marker, and
 * extractComponentIds reads the ids back for stock checks. The two other note methods hide the
 * marker from the reader and keep it when the note is edited. Writer and pattern must change
 * together, or components are no longer found.
 */
#include "combo_selection_result.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "utils/rounding.h"

qint64 ComboSelectionResult::syntheticProductIdForCombo(const ComboMenu& menu)
{
    // A fixed hash of the menu's id: every station and every run give a menu the same id, so its
    // lines read alike wherever the ticket or the sale goes.
    quint32 h = 17;
    for (const QChar c : menu.id)
        h = (h * 31u + c.unicode()) & 0x7fffffffu;
    // Results lie between -889999 and -800000, apart from positive product ids. The id "A" gives
    // 17 * 31 + 65 = 592, hence -800592. Two menus can share a value.
    return -800000 - static_cast<qint64>(h % 90000u);
}

Product ComboSelectionResult::buildCompositeProduct(const ComboMenu& menu)
{
    QString code;
    for (const QChar c : menu.id) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            code.append(c);
    }
    // "menu-midi-01" becomes MENUMIDI.
    code = code.left(8).toUpper();
    Product product;
    product.id = syntheticProductIdForCombo(menu);
    product.ref = QStringLiteral("COMBO-") + (code.isEmpty() ? QStringLiteral("FORMULE") : code);
    product.label = menu.name;
    product.priceTtc = menu.priceTtc;
    product.vatRate = std::clamp(menu.vatRate, 0.0, 100.0);
    // Uses the clamped rate: 11.00 at 10 % gives 10.00.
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
    // Gives for example "Burger + Frites [COMBO_IDS:12,34]". A component chosen twice is listed
    // twice.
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
    // A marker in the typed text wins; otherwise the previous one is appended, so editing the note
    // does not lose the components.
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
        // An empty piece parses as 0 and is skipped: "12,,34" gives 12 and 34.
        if (id > 0)
            ids.append(id);
    }
    return ids;
}
