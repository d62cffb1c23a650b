#pragma once

#include <QString>

// Checks of Moroccan company identifiers. The ICE (identifiant commun de l'entreprise) is
// fifteen ASCII digits whose value is a multiple of 97. Pure and stateless.
class MoroccanFiscalValidators {
public:
    MoroccanFiscalValidators() = delete;

    // A null text counts as empty; surrounding white space is ignored.
    static bool isValidIce(const QString& ice);

    // The French message to show under an ICE field, or an empty text when the entry is
    // acceptable (an empty entry is acceptable: the ICE is optional).
    static QString validateIceMessage(const QString& ice);
};
