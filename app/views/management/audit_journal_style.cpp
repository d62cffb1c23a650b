/*
 * Maps audit action codes to what the screen shows: forAction gives a colour and an icon,
 * actionChoices the entries of the filter menu, and actionsWhoseLabelContains turns typed text
 * into matching codes. The tables are built on first use and then kept. They are separate, so a
 * new code has to be added to each one that should know it.
 */
#include "views/management/audit_journal_style.h"

#include <QHash>

#include "core/services/audit_service.h"

namespace AuditJournalStyle {

namespace {

constexpr QRgb kRed = 0xFFDC2626;
constexpr QRgb kAmber = 0xFFD97706;
constexpr QRgb kGreen = 0xFF15803D;
constexpr QRgb kViolet = 0xFF7C3AED;
constexpr QRgb kTeal = 0xFF0D9488;
constexpr QRgb kBlue = 0xFF2563EB;

} // namespace

ActionStyle forAction(const QString& action)
{
    static const QHash<QString, ActionStyle> styles = [] {
        QHash<QString, ActionStyle> table;
        for (const char* code : { "void_item", "delete_sale", "pin_lockout", "refund" })
            table.insert(QLatin1String(code), { QColor::fromRgb(kRed), QStringLiteral("gpp_maybe") });
        for (const char* code : { "discount", "comp", "price_override", "item_86" })
            table.insert(QLatin1String(code), { QColor::fromRgb(kAmber), QStringLiteral("tune") });
        for (const char* code : { "voucher_issue", "voucher_redeem" })
            table.insert(QLatin1String(code), { QColor::fromRgb(kGreen), QStringLiteral("confirmation_number") });
        for (const char* code : { "db_restore", "pin_recovery" })
            table.insert(QLatin1String(code), { QColor::fromRgb(kViolet), QStringLiteral("shield") });
        table.insert(QStringLiteral("po_receive"), { QColor::fromRgb(kTeal), QStringLiteral("local_shipping") });
        table.insert(QStringLiteral("drawer_open"), { QColor::fromRgb(kBlue), QStringLiteral("point_of_sale") });
        return table;
    }();
    // A code outside the table still gets a look: user_edit, for one, has a menu entry but no
    // style of its own and comes out blue with the history icon.
    return styles.value(action, { QColor::fromRgb(kBlue), QStringLiteral("history") });
}

const QList<Choice>& actionChoices()
{
    static const QList<Choice> choices{
        { QStringLiteral("all"), QStringLiteral("Toutes actions") },
        { QStringLiteral("drawer_open"), QStringLiteral("Ouverture tiroir") },
        { QStringLiteral("discount"), QStringLiteral("Remise") },
        { QStringLiteral("void_item"), QStringLiteral("Annulation") },
        { QStringLiteral("comp"), QStringLiteral("Offert") },
        { QStringLiteral("refund"), QStringLiteral("Remboursement") },
        { QStringLiteral("price_override"), QStringLiteral("Modification prix") },
        { QStringLiteral("pin_lockout"), QStringLiteral("Blocage PIN") },
        { QStringLiteral("db_restore"), QStringLiteral("Restauration DB") },
        { QStringLiteral("pin_recovery"), QStringLiteral("Récupération PIN") },
        { QStringLiteral("item_86"), QStringLiteral("Rupture 86") },
        { QStringLiteral("voucher_issue"), QStringLiteral("Bon d'Avoir (Émission)") },
        { QStringLiteral("voucher_redeem"), QStringLiteral("Bon d'Avoir (Utilisation)") },
        { QStringLiteral("po_receive"), QStringLiteral("Bon de Commande") },
        { QStringLiteral("delete_sale"), QStringLiteral("Suppression ticket") },
        { QStringLiteral("user_edit"), QStringLiteral("Modification utilisateur") },
    };
    return choices;
}

// A value that is not in the menu is returned unchanged, so the caller still has something to
// show.
QString actionChoiceLabel(const QString& value)
{
    for (const Choice& choice : actionChoices()) {
        if (choice.value == value)
            return choice.label;
    }
    return value;
}

QStringList actionsWhoseLabelContains(const QString& lowerText)
{
    QStringList codes;
    // Every string contains the empty one, so without this an empty search would return all the
    // codes.
    if (lowerText.isEmpty())
        return codes;
    for (const Choice& choice : actionChoices()) {
        // Only the label is lowered here, so the caller must pass lower-case text. The match is
        // against AuditService's label, the one painted on the card's badge, and not the menu's;
        // "all" is a filter value, not an action.
        if (choice.value != QLatin1String("all") && AuditService::labelForAction(choice.value).toLower().contains(lowerText))
            codes << choice.value;
    }
    return codes;
}

} // namespace AuditJournalStyle
