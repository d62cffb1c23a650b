#include "core/services/audit_service.h"

#include <QDateTime>
#include <QHash>

#include "core/database/audit_entry.h"
#include "core/database/pos_database.h"
#include "core/database/audit_store.h"
#include "models/audit_log_entry.h"
#include "utils/log.h"

namespace {

PosDatabase* g_database = nullptr;
AuditSettings* g_settings = nullptr;

} // namespace

void AuditService::setDatabase(PosDatabase* database)
{
    g_database = database;
}

void AuditService::setSettings(AuditSettings* settings)
{
    g_settings = settings;
}

void AuditService::log(const QString& action, const QString& details, const QString& userName, const AuditLogOptions& options)
{
    try {
        const AuditLogEntry entry = makeAuditEntry(action, details, userName, options,
            g_settings ? g_settings->stationName() : QString::fromUtf8(kDefaultStationName));
        (g_database ? *g_database : PosDatabase::instance()).audit().insertAuditLog(entry);
    } catch (const std::exception& e) {
        kWarning("AuditService") << "failed to record audit event (" + action + "):" << e.what();
    } catch (...) {
        kWarning("AuditService") << "failed to record audit event (" + action + "):" << "unknown error";
    }
}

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
