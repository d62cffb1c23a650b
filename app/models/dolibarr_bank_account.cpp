/*
 * Reads an ERP bank account from a map, writes it back as a map, and derives from its texts the
 * name to display and whether it is a cash account.
 */
#include "dolibarr_bank_account.h"

#include "models/record_reading.h"

using namespace RecordReading;

DolibarrBankAccount DolibarrBankAccount::fromMap(const QVariantMap& map)
{
    DolibarrBankAccount a;
    a.id = lenientInteger(map.value("id")).value_or(1);
    a.ref = optionalText(map.value("ref")).value_or(QStringLiteral("ACC"));
    a.label = optionalText(map.value("label")).value_or(QStringLiteral("Compte"));
    a.bank = optionalText(map.value("bank"));
    a.currency_code = optionalText(map.value("currency_code")).value_or(QStringLiteral("MAD"));
    const QVariant clos = map.value("clos");
    // Only the number 0 or the exact text "0" means open: clos 0 gives status 1, clos "1" gives
    // status 0.
    const bool open = (isNumber(clos) && clos.toDouble() == 0)
        || (clos.typeId() == QMetaType::QString && clos.toString() == QLatin1String("0"));
    a.status = open ? 1 : 0;
    return a;
}

QVariantMap DolibarrBankAccount::toMap() const
{
    return {
        {"id", id},
        {"ref", ref},
        {"label", label},
        {"bank", orNull(bank)},
        {"currency_code", currency_code},
        {"status", status},
    };
}

QString DolibarrBankAccount::displayName() const
{
    // Trimming serves the test only. Label "Compte" with bank "Agence" gives "Compte (Agence)"; a
    // bank equal to the label is not repeated.
    if (!bank || bank->trimmed().isEmpty() || *bank == label)
        return label;
    return label + QStringLiteral(" (") + *bank + u')';
}

bool DolibarrBankAccount::isCashAccount() const
{
    // Upper-casing makes the search ignore case, so a label "Caisse 2" is enough, whatever the
    // reference and bank hold.
    const QLatin1String caisse("CAISSE");
    return ref.toUpper().contains(caisse) || label.toUpper().contains(caisse)
        || (bank && bank->toUpper().contains(caisse));
}
