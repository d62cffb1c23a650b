#pragma once

#include <QString>

class AutoPartsLookupState;

// Identifies the vehicle of the VIN tab's fields and makes it active: a make and model typed in
// place of a VIN is taken from the built-in table as it is; a chassis code is checked, decoded,
// and stored as a customer vehicle when it is a full VIN or a plate was given.
namespace AutoPartsVinIdentify {

QString emptyVinMessage();
void run(AutoPartsLookupState& state);
// A VIN as pasted from elsewhere: cleaned and cut to 17 characters; empty when blank.
QString pastedVin(const QString& clipboardText);

} // namespace AutoPartsVinIdentify
