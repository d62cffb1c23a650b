/*
 * Holds the permission switches, grouped under French headings, and computes the starting set of
 * permissions for a role. The table supplies keys and labels, while the templates are maps built
 * from PosPermissions, so the two meet through the key strings alone. The cashier template depends
 * on the store's rules; those for administrator and manager do not.
 */
#include "views/settings/settings_users_permissions.h"

namespace SettingsUsersPermissions {

const QList<Section>& sections()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // groups hold 7, 4, 5 and 3 entries, 19 in all; a key spelled differently from the permission
    // map would not find its value there.
    static const QList<Section> all = {
        { QStringLiteral("Permissions Caisse & Ventes"),
          { { QStringLiteral("voidOrder"), QStringLiteral("Annuler une commande complète (Vider le panier)") },
            { QStringLiteral("voidItem"), QStringLiteral("Supprimer une ligne d'article du ticket") },
            { QStringLiteral("changePrice"), QStringLiteral("Modifier manuellement le prix unitaire d'un article") },
            { QStringLiteral("applyDiscount"), QStringLiteral("Appliquer une remise d'article ou remise globale") },
            { QStringLiteral("exceedDiscountThreshold"), QStringLiteral("Dépasser le seuil maximum de remise fixé") },
            { QStringLiteral("refundOrder"), QStringLiteral("Effectuer des remboursements / retours d'articles") },
            { QStringLiteral("parkOrder"), QStringLiteral("Mettre en attente et reprendre des commandes (F2 / F3)") } } },
        { QStringLiteral("Tiroir Caisse & Rapports de Clôture"),
          { { QStringLiteral("openDrawerNoSale"), QStringLiteral("Ouvrir le tiroir caisse sans vente (Touche No-Sale)") },
            { QStringLiteral("cashInOut"), QStringLiteral("Effectuer des mouvements d'espèces (Cash In / Out)") },
            { QStringLiteral("viewXReport"), QStringLiteral("Consulter le rapport X (lecture en cours de journée)") },
            { QStringLiteral("closeZReport"), QStringLiteral("Clôturer la journée de caisse et imprimer le rapport Z") } } },
        { QStringLiteral("Administration & Supervision"),
          { { QStringLiteral("accessManagement"), QStringLiteral("Accéder au panneau de configuration & Management") },
            { QStringLiteral("manageUsers"), QStringLiteral("Gérer les comptes utilisateurs et permissions") },
            { QStringLiteral("changeSettings"), QStringLiteral("Modifier la configuration du POS et matériels") },
            { QStringLiteral("viewCostAndProfit"), QStringLiteral("Consulter les prix d'achat, marges et profits") },
            { QStringLiteral("stockAudit"), QStringLiteral("Effectuer les transferts inter-boutiques et inventaires") } } },
        { QStringLiteral("Salle, Sections & Tables Serveurs"),
          { { QStringLiteral("accessAllTables"), QStringLiteral("Accéder à toutes les tables de la salle (Chef de Rang / Bypass restriction)") },
            { QStringLiteral("transferTableOwner"), QStringLiteral("Transférer une table ou commande à un autre serveur") },
            { QStringLiteral("collectPaymentOnWaiter"), QStringLiteral("Encaisser les tables directement depuis Kavri Waiter (Espèces / TPE / Mixte)") } } },
    };
    return all;
}

PosPermissions storeCashierTemplate(const CashierRules& rules)
{
    // The rules act as restrictions and are inverted into permissions: voidOrder true passes false
    // as the first argument. The five values are positional and must stay in this order.
    return PosPermissions::cashier(!rules.voidOrder, !rules.voidItem, !rules.priceChange, !rules.refund, !rules.openDrawer);
}

QVariantMap roleTemplate(const QString& role, const CashierRules& rules)
{
    if (role == u"admin" || role == u"manager") {
        // Taking the keys from a default PosPermissions means that a permission added to toMap()
        // is granted to administrator and manager without a change here.
        QVariantMap map = PosPermissions().toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = true;
        if (role == u"manager") {
            // Assigning through the brackets would insert a misspelled key silently and leave the
            // real one granted.
            map[QStringLiteral("manageUsers")] = false;
            map[QStringLiteral("changeSettings")] = false;
        }
        return map;
    }
    // Other strings, including an empty one or "Admin" with a capital, get the cashier template.
    return storeCashierTemplate(rules).toMap();
}

} // namespace SettingsUsersPermissions
