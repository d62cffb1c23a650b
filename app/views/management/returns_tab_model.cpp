/*
 * Turns product returns into what a table and its filters show: status texts, quantity texts, a
 * filtered list, totals and rows. The static functions depend only on their arguments, and
 * setReturns is the one place here that changes the stored rows, which rowCount and data then
 * serve to a view. One table of status codes feeds trackingCodes, filterLabel and editorLabel,
 * while badgeLabel and figuresOf compare the codes themselves, so a new status has to be added in
 * each of them.
 */
#include "views/management/returns_tab_model.h"

#include <cmath>

#include "config/app_theme.h"

namespace {

// One follow-up status with a short wording for filters and a fuller one for the editor. The code
// is compared exactly with a return's supplier_tracking_status, case included.
struct TrackingLabels {
    const char* code;
    QString filter;
    QString editor;
};

const QList<TrackingLabels>& trackingLabels()
{
    // Built on the first call and kept for the rest of the run, which is what lets labelsOf hand
    // out pointers into it.
    static const QList<TrackingLabels> labels{
        {"pending", QStringLiteral("En attente"), QStringLiteral("En attente de décision / renvoi")},
        {"refunded", QStringLiteral("Argent récupéré"), QStringLiteral("Remboursé (Fonds / Argent récupéré)")},
        {"credit_note", QStringLiteral("Avoir fournisseur"), QStringLiteral("Avoir émis par le fournisseur")},
        {"replaced", QStringLiteral("Remplacé"), QStringLiteral("Remplacé par une pièce neuve")},
        {"loss", QStringLiteral("Perte sèche"), QStringLiteral("Perte sèche (Refus fournisseur / Hors garantie)")},
    };
    return labels;
}

// An unknown code gives null, which both label functions turn into an empty string.
const TrackingLabels* labelsOf(const QString& code)
{
    for (const TrackingLabels& labels : trackingLabels())
        if (code == QLatin1String(labels.code))
            return &labels;
    return nullptr;
}

// Only the value is lower-cased, so the needle must arrive in lower case: "ab" is found in "XAB1",
// "AB" is not.
bool holds(const QString& value, const QString& needle)
{
    return value.toLower().contains(needle);
}

} // namespace

ReturnsTabModel::ReturnsTabModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

QStringList ReturnsTabModel::trackingCodes()
{
    QStringList codes;
    for (const TrackingLabels& labels : trackingLabels())
        codes << QString::fromLatin1(labels.code);
    return codes;
}

QString ReturnsTabModel::filterLabel(const QString& code)
{
    const TrackingLabels* labels = labelsOf(code);
    return labels ? labels->filter : QString();
}

QString ReturnsTabModel::editorLabel(const QString& code)
{
    const TrackingLabels* labels = labelsOf(code);
    return labels ? labels->editor : QString();
}

QString ReturnsTabModel::badgeLabel(const ProductReturn& r)
{
    const QString& code = r.supplier_tracking_status;
    if (code == QLatin1String("refunded"))
        return r.supplier_refund_amount > 0 ? QStringLiteral("Remboursé (") + AppTheme::formatCurrency(r.supplier_refund_amount) + u')'
                                            : QStringLiteral("Remboursé");
    if (code == QLatin1String("credit_note"))
        return QStringLiteral("Avoir Fournisseur");
    if (code == QLatin1String("replaced"))
        return QStringLiteral("Remplacé (SAV)");
    if (code == QLatin1String("loss"))
        return QStringLiteral("Perte Sèche");
    // A code matched by none of the tests, an empty one included, reads as waiting.
    return QStringLiteral("En attente");
}

QString ReturnsTabModel::quantityText(double quantity)
{
    // The bound keeps the cast to qint64 exact; larger values, infinity and NaN take the general
    // format below. 3.0 gives "3" and 1.5 gives "1.5".
    if (quantity == std::trunc(quantity) && std::abs(quantity) < 1e15)
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'g', 15);
}

QString ReturnsTabModel::wholeQuantityText(double quantity)
{
    // Cuts toward zero instead of rounding, so 2.7 gives "2".
    return QString::number(qint64(std::trunc(quantity)));
}

bool ReturnsTabModel::matches(const ProductReturn& r, const Filter& filter)
{
    if (filter.supplierId && r.supplier_id != filter.supplierId)
        return false;
    if (filter.tracking != QLatin1String("ALL") && r.supplier_tracking_status != filter.tracking)
        return false;
    if (filter.stock == QLatin1String("HORS_STOCK") && r.is_restocked)
        return false;
    if (filter.stock == QLatin1String("EN_STOCK") && !r.is_restocked)
        return false;
    if (filter.search.isEmpty())
        return true;
    const QString needle = filter.search.toLower();
    return holds(r.product_label, needle) || holds(r.product_ref, needle) || holds(r.original_ticket_ref, needle) || holds(r.id, needle)
           || containsLower(r.supplier_name, needle) || holds(r.customer_name, needle) || holds(r.cashier_name, needle);
}

QList<ProductReturn> ReturnsTabModel::filtered(const QList<ProductReturn>& returns, const Filter& filter)
{
    QList<ProductReturn> shown;
    for (const ProductReturn& r : returns)
        if (matches(r, filter))
            shown.append(r);
    return shown;
}

// Sums in one pass. A pending return of 100 and a refunded one of 50 for which the supplier paid
// 30 give refunded 150, pendingAmount 100, recovered 30 and settled 1.
ReturnsTabModel::Figures ReturnsTabModel::figuresOf(const QList<ProductReturn>& returns)
{
    Figures f;
    for (const ProductReturn& r : returns) {
        ++f.count;
        f.refunded += r.total_refund_amount;
        if (!r.is_restocked)
            ++f.outOfStock;
        if (r.supplier_tracking_status == QLatin1String("pending")) {
            ++f.pending;
            f.pendingAmount += r.total_refund_amount;
        }
        // What the supplier paid back stays counted whatever the status became later.
        f.recovered += r.supplier_refund_amount;
        if (r.supplier_tracking_status == QLatin1String("refunded") || r.supplier_tracking_status == QLatin1String("credit_note"))
            ++f.settled;
    }
    return f;
}

void ReturnsTabModel::setReturns(const QList<ProductReturn>& returns)
{
    // Rows are identified by id; two versions of a return count as equal only when their whole
    // maps are equal.
    replaceRows(
        _rows, returns, [](const ProductReturn& a, const ProductReturn& b) { return a.id == b.id; },
        [](const ProductReturn& a, const ProductReturn& b) { return a.toMap() == b.toMap(); });
}

int ReturnsTabModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ReturnsTabModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const ProductReturn& r = _rows.at(index.row());
    if (role == Qt::DisplayRole)
        return r.product_label;
    return {};
}
