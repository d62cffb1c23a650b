#pragma once

#include <QString>

#include <optional>

// The settings a printed sale document reads, as the settings store keeps them (keys in
// comments). Derived values of the store (operating modes, footer, printer currency) are
// given as they come out of it.
struct ReceiptSettings {
    QString companyName;                         // pos_company_name
    QString companyAddress;                      // pos_company_address
    QString companyPhone;                        // pos_company_phone
    QString companyEmail;                        // pos_company_email
    QString companyIce;                          // pos_company_ice
    QString companyRc;                           // pos_company_rc
    QString companyIf;                           // pos_company_if
    QString companyPatente;                      // pos_company_patente
    QString receiptHeader;                       // pos_receipt_header
    bool printLogo = true;                       // pos_print_logo
    std::optional<QString> companyLogoPath;      // pos_company_logo_path
    bool printAddressPhone = true;               // pos_print_address_phone
    bool printTaxDetails = true;                 // pos_print_tax_details
    bool printOrderNumber = true;                // pos_print_order_number
    bool printDate = true;                       // pos_print_date
    bool printCustomer = true;                   // pos_print_customer
    bool printCashier = true;                    // pos_print_cashier
    bool mergeItemsOnReceipt = true;             // pos_merge_receipt_items
    bool printItemPrice = true;                  // pos_print_item_price
    bool printItemCode = false;                  // pos_print_item_code
    bool printKitchenNotesOnCustomerReceipt = false; // pos_print_kitchen_notes_receipt
    bool printItemDiscount = true;               // pos_print_item_discount
    bool printTaxBreakdown = true;               // pos_print_tax_breakdown
    bool printPaymentDetails = true;             // pos_print_payment_details
    int defaultDueDateDays = 0;                  // pos_default_due_date
    bool printBarcode = true;                    // pos_print_barcode
    QString barcodeType = QStringLiteral("CODE128"); // pos_barcode_type
    bool autoCut = true;                         // pos_auto_cut
    int receiptCopies = 1;                       // number of receipt copies, 1..5
    bool cashDrawerEnabled = true;               // cash_drawer_enabled
    bool openDrawerOnCash = true;                // pos_open_drawer_on_cash
    bool payFirstFastFoodMode = false;           // pos_pay_first_fastfood_mode
    bool isHospitalityMode = false;
    bool isFastFoodMode = false;
    QString stationCode = QStringLiteral("C01");            // pos_station_code
    QString stationName = QStringLiteral("POS 1 - Comptoir"); // pos_station_name
    QString effectiveReceiptFooter = QStringLiteral("Garantie SAV sur présentation de ce ticket."); // pos_receipt_footer
    QString asciiCurrencySymbol = QStringLiteral("DH");      // from pos_currency
    QString displayCurrencySymbol = QStringLiteral("DH");    // from pos_currency, as screens show it
};
