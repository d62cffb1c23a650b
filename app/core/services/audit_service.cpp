#include "core/services/audit_service.h"

#include <QHash>

QString AuditService::labelForAction(const QString& action)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("drawer_open"), QStringLiteral("Ouverture Tiroir (Sans Vente)")},
        {QStringLiteral("price_override"), QStringLiteral("Modification Prix")},
        {QStringLiteral("discount"), QStringLiteral("Remise Appliquée")},
        {QStringLiteral("void_item"), QStringLiteral("Annulation Article")},
        {QStringLiteral("comp"), QStringLiteral("Offert / Gratuité")},
        {QStringLiteral("refund"), QStringLiteral("Remboursement / Retour")},
        {QStringLiteral("delete_sale"), QStringLiteral("Suppression Ticket")},
        {QStringLiteral("pin_lockout"), QStringLiteral("Blocage PIN Échoué")},
        {QStringLiteral("user_edit"), QStringLiteral("Modification Utilisateur")},
        {QStringLiteral("db_restore"), QStringLiteral("Restauration Base SQLite")},
        {QStringLiteral("pin_recovery"), QStringLiteral("Récupération PIN Admin")},
        {QStringLiteral("item_86"), QStringLiteral("Rupture Cuisine (86)")},
        {QStringLiteral("voucher_issue"), QStringLiteral("Émission Bon d'Avoir")},
        {QStringLiteral("voucher_redeem"), QStringLiteral("Utilisation Bon d'Avoir")},
        {QStringLiteral("po_receive"), QStringLiteral("Réception Bon de Commande")},
    };
    return labels.value(action, action);
}
