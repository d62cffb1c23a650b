#pragma once

#include <optional>

#include <QString>

#include "models/product.h"
#include "views/management/product_form_rules.h"

// The rules of the article edit form that need no screen: the values it opens on, the kitchen
// codes read from what a product stores, the record it writes back, and its messages.
namespace ProductEditRules {

// The station and course codes the form offers, from a stored text in any of its spellings;
// none ("Automatique") for a blank or unknown one.
std::optional<QString> normalizeStationCode(const std::optional<QString>& stored);
std::optional<QString> normalizeCourseCode(const std::optional<QString>& stored);

// A whole number (within 0.000001) without decimals, else two decimals: 5, 2.50.
QString quantityText(double value);
// The sale price the form shows and falls back on: with tax when VAT is off or prices are
// entered with tax, else without tax (computed from the price with tax when 0 is stored).
double shownSalePrice(const Product& product, bool vatDisabled, bool pricesIncludeTax);
// Open when any retail value is set, else when the article is marked 86.
bool advancedStartsOpen(const Product& product);
// The article's own category path ("Général" for a blank category).
ProductFormRules::CategoryPathItem ownPath(const Product& product);
// The form's texts and choices as the article fills them (the stock is not a form value).
ProductFormRules::ProductDraft draftOf(const Product& product, bool vatDisabled, bool pricesIncludeTax);

// The record written back: the draft over `stored` (the row as it is now), so that what the
// form does not show (colour, current stock) stays as stored; a price or cost that does not
// read keeps the value the form opened on.
Product buildEdited(const ProductFormRules::ProductDraft& draft, const Product& received, const Product& stored, bool is86,
                    bool vatDisabled, bool pricesIncludeTax);
// True when the row was changed since the form read it, other than by its stock.
bool changedElsewhere(const Product& received, const Product& stored);

QString deletedElsewhereMessage();
QString changedElsewhereMessage();
QString saveErrorMessage(const QString& error);
QString deleteErrorMessage(const QString& error);
QString deletedMessage(const Product& received);
QString soldOutAuditDetails(const QString& name, bool soldOut);

} // namespace ProductEditRules
