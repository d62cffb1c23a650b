/*
 * Draws the receipt printing settings from the dialog's draft and writes each change straight back
 * into it. Building a body reads the draft once, and the controls then work through pointers into
 * the draft or through lambdas that fetch it again from the dialog. A change that alters which
 * blocks or states are shown calls refreshState, which builds a whole new body after the current
 * event; other changes leave the widgets as they are. The draft must therefore stay at the same
 * address for as long as a body built on it is alive.
 */
#include "views/settings/settings_printing_tab.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_actions.h"
#include "views/settings/settings_printing_parts.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

// KeptFocus::field means that after a rebuild only a text field gets its focus and cursor back; a
// switch or button that was clicked does not.
SettingsPrintingTab::SettingsPrintingTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : SettingsRebuiltTab(QStringLiteral("settingsPrintingTab"), KeptFocus::field, parent)
    , _dialog(dialog)
{
    // Must come after _dialog is set, since it calls buildBody at once. Called from this
    // constructor rather than the base one, it reaches this class's override.
    start();
}

SettingsPrintingTab::~SettingsPrintingTab() = default;

// Runs at start and again for each redraw, so it must depend on the draft alone and keep no widget
// pointers between runs. The four sections share one column and appear in the order of these
// calls.
QWidget* SettingsPrintingTab::buildBody()
{
    auto [body, column] = newBody(QStringLiteral("settingsPrintingBody"));
    buildPrinter(column, body);
    buildAfterSale(column, body);
    buildLogo(column, body);
    buildMentions(column, body);
    return body;
}

// Adds a switch bound to a bool of the draft. The row keeps the pointer, so value must outlive the
// row: pass a member of the draft, not of a local copy. Set redraw only when the switch makes
// another block appear or vanish; the switch then shows its own new state without a rebuild.
void SettingsPrintingTab::addSwitch(QVBoxLayout* column, QWidget* body, const QString& label, bool* value, const QString& key, bool redraw)
{
    column->addWidget(SettingsRows::switchRow(label, *value,
                                              [this, value, redraw](bool on) {
                                                  *value = on;
                                                  // The rebuild is deferred, so the switch whose
                                                  // callback is running is not deleted under it.
                                                  if (redraw)
                                                      refreshState();
                                              },
                                              body, std::nullopt, key)
                          .row);
}

// Builds the paper width, the connection, the copies and the two hardware switches. The connection
// block and the mobile card are built from the dialog, so they follow a new printer type only
// through a redraw.
void SettingsPrintingTab::buildPrinter(QVBoxLayout* column, QWidget* body)
{
    // A reference, not a copy: addSwitch takes the addresses of its members further down.
    SettingsPrintingDraft& d = _dialog.draft().printing;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Imprimante Thermique de Caisse (ESC/POS)"), body));

    auto* paperCaption = new QLabel(QStringLiteral("Format de papier :"), body);
    paperCaption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(body))));
    column->addWidget(paperCaption);
    auto* paper = new QHBoxLayout;
    paper->setSpacing(8);
    // One row per paper width: the value stored in the draft, the text shown and the object name.
    // A new width needs only a new row here.
    const struct {
        PaperSizeWidth width;
        const char* label;
        const char* key;
    } papers[] = { { PaperSizeWidth::mm80, "80mm (Standard POS)", "settings_paper_80_btn" }, { PaperSizeWidth::mm58, "58mm (Compact Mobile)", "settings_paper_58_btn" } };
    for (const auto& p : papers) {
        QPushButton* segment = SettingsPrintingParts::choiceChip(QString::fromUtf8(p.label), d.printerWidth == p.width, AppTheme::accentBlueOf(body), body);
        segment->setObjectName(QString::fromLatin1(p.key));
        segment->setMinimumHeight(48);
        // Copied out of the table because the lambda outlives this function, while p refers to a
        // local array.
        const PaperSizeWidth width = p.width;
        connect(segment, &QPushButton::clicked, this, [this, width] {
            // Nothing unchecks the other chip here; the redraw does, by comparing each chip's
            // width with the draft again. Choosing 58 mm thus builds the 80 mm chip as not chosen.
            _dialog.draft().printing.printerWidth = width;
            refreshState();
        });
        paper->addWidget(segment, 1);
    }
    column->addLayout(paper);

    // The stored type is one of the three keys in the first list; the pairs at the end give the
    // text shown for each. A new type needs an entry in both, and a decision on which lists to
    // refresh when it is chosen.
    const SettingsRows::DropdownRow type = SettingsRows::dropdownRow(
        { QStringLiteral("system"), QStringLiteral("network"), QStringLiteral("usb") }, QStringLiteral("Type de connexion imprimante :"), d.printerType,
        [this](const QString& chosen) {
            SettingsPrintingDraft& draft = _dialog.draft().printing;
            // An empty choice counts as "system", so this handler never stores an empty type.
            draft.printerType = chosen.isEmpty() ? QStringLiteral("system") : chosen;
            // The type is stored before the detections start, so they run against the new choice.
            // "system" refreshes the system printers, "usb" refreshes both those and the device
            // paths, and "network" refreshes neither, as it is reached by address.
            if (draft.printerType == QLatin1String("system") || draft.printerType == QLatin1String("usb"))
                SettingsPrintingActions::refreshSystemPrinters(_dialog);
            if (draft.printerType == QLatin1String("usb"))
                SettingsPrintingActions::refreshUsbPrinterPaths(_dialog);
            refreshState();
        },
        body,
        { { QStringLiteral("system"), QStringLiteral("Imprimante USB / Pilote Windows (Recommandé)") },
          { QStringLiteral("network"), QStringLiteral("Imprimante Réseau Ethernet / Wi-Fi (IP:Port)") },
          { QStringLiteral("usb"), QStringLiteral("Port Série / USB Direct") } });
    type.box->setObjectName(QStringLiteral("settings_printer_type_box"));
    column->addWidget(type.row);
    column->addWidget(SettingsPrintingParts::connectionBlock(_dialog, body));
    column->addWidget(SettingsPrintingParts::mobileCard(_dialog, body));

    // The wanted number is not stored directly: requestCopies decides, and its answer is handed
    // back to the stepper. Any limit on the copies belongs there and not in this row.
    QWidget* copies = SettingsRows::stepperRow(QStringLiteral("Nombre d'exemplaires de ticket à chaque vente :"), d.numberOfCopies, QStringLiteral("copie(s)"),
                                               [this](qint64 wanted) { return _dialog.draft().printing.requestCopies(wanted); }, body);
    copies->setObjectName(QStringLiteral("settings_copies_row"));
    column->addWidget(copies);
    addSwitch(column, body, QStringLiteral("Découpe automatique du papier (Auto-Cut)"), &d.autoCut, QStringLiteral("settings_auto_cut_row"));
    addSwitch(column, body, QStringLiteral("Ouvrir le tiroir-caisse lors d'un paiement en espèces (RJ11)"), &d.openDrawerOnCash,
              QStringLiteral("settings_drawer_on_cash_row"));
}

// Builds the two choices made after a payment, then the test buttons. Unlike the plain switches,
// these choices go through setters of the sales draft.
void SettingsPrintingTab::buildAfterSale(QVBoxLayout* column, QWidget* body)
{
    // Const because this function only reads through it; the callbacks fetch the draft again to
    // change it.
    const SettingsSalesDraft& d = _dialog.draft().sales;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Comportement après encaissement (Vente)"), body));
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Afficher l'aperçu du ticket après chaque vente (Fenêtre modale)"), d.displayReceiptPrintDialog,
                                              [this](bool on) {
                                                  // A setter followed by a redraw, rather than a bound
                                                  // pointer, lets both switches show whatever the
                                                  // setter left in the draft, even if it touched more
                                                  // than the one value.
                                                  _dialog.draft().sales.setReceiptPreview(on);
                                                  refreshState();
                                              },
                                              body, QStringLiteral("Ouvre la fenêtre modale d'aperçu du ticket avant d'imprimer"),
                                              QStringLiteral("settings_receipt_preview_row"))
                          .row);
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Imprimer automatiquement le ticket après encaissement (Auto-Print direct)"),
                                              d.autoPrintReceiptAfterSale,
                                              [this](bool on) {
                                                  // Same path as the preview switch: the setter first,
                                                  // then the redraw, so the rebuilt switches read the
                                                  // settled values.
                                                  _dialog.draft().sales.setAutoPrint(on);
                                                  refreshState();
                                              },
                                              body, QStringLiteral("Imprime directement sur l'imprimante sans afficher la fenêtre modale"),
                                              QStringLiteral("settings_auto_print_row"))
                          .row);
    column->addWidget(SettingsPrintingParts::testsBlock(_dialog, body));
}

// Builds the logo switch with its card, then the two free texts of the receipt.
void SettingsPrintingTab::buildLogo(QVBoxLayout* column, QWidget* body)
{
    SettingsPrintingDraft& d = _dialog.draft().printing;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Logo & Personnalisation En-tête / Pied de Ticket"), body));
    // Redraws because the logo card below exists only while this is on. Switching it off removes
    // the card from the tab.
    addSwitch(column, body, QStringLiteral("Imprimer le logo / emblème de l'enseigne en haut du ticket"), &d.printLogo, QStringLiteral("settings_print_logo_row"), true);
    if (d.printLogo)
        column->addWidget(SettingsPrintingParts::logoCard(_dialog, body, [this] { refreshState(); }));
    // Each field is bound to a string of the draft by pointer, under the same lifetime rule as the
    // switches. The object names matter beyond styling: a rebuild finds the focused field again by
    // its name, so they must stay unique in the body.
    const struct {
        const char* label;
        QString* value;
        const char* key;
    } fields[] = {
        { "Texte En-tête personnalisé (sous la raison sociale) :", &d.receiptHeader, "settings_receipt_header_field" },
        { "Texte Pied de ticket (SAV / Politique d'échange) :", &d.receiptFooter, "settings_receipt_footer_field" },
    };
    for (const auto& f : fields)
        column->addWidget(SettingsRows::boundTextField(QString::fromUtf8(f.label), f.value, QString::fromLatin1(f.key), body).row);
}

// Builds the switches for what the receipt shows. Most only flip a bool; the ones that redraw have
// a warning or a format choice depending on them.
void SettingsPrintingTab::buildMentions(QVBoxLayout* column, QWidget* body)
{
    SettingsPrintingDraft& d = _dialog.draft().printing;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Options d'affichage et Mentions sur le Ticket"), body));
    // The switches placed above the tax breakdown, in the order shown. The labels hold accented
    // letters and are read as UTF-8, while the keys are plain ASCII.
    const struct {
        const char* label;
        bool* value;
        const char* key;
    } before[] = {
        { "Afficher l'adresse et le téléphone de la boutique", &d.printAddressPhone, "settings_print_address_phone_row" },
        { "Afficher les mentions fiscales (ICE, RC, IF, Patente)", &d.printTaxDetails, "settings_print_tax_details_row" },
        { "Afficher le numéro de référence du ticket", &d.printOrderNumber, "settings_print_order_number_row" },
        { "Afficher la date et l'heure de la vente", &d.printDate, "settings_print_date_row" },
        { "Afficher le nom du caissier / vendeur", &d.printCashier, "settings_print_cashier_row" },
        { "Afficher le nom du client", &d.printCustomer, "settings_print_customer_row" },
        { "Afficher la référence produit (SKU / Code)", &d.printItemCode, "settings_print_item_code_row" },
        { "Afficher le prix des articles", &d.printItemPrice, "settings_print_item_price_row" },
        { "Afficher les remises détaillées par ligne d'article", &d.printItemDiscount, "settings_print_item_discount_row" },
    };
    // No redraw: none of these adds or removes a block.
    for (const auto& s : before)
        addSwitch(column, body, QString::fromUtf8(s.label), s.value, QString::fromLatin1(s.key));

    // Shared by both variants below, so the row keeps its text and object name whether VAT is on
    // or off.
    const QString breakdown = QStringLiteral("Afficher la ventilation fiscale (Sous-total HT + Montant TVA)");
    const QString breakdownKey = QStringLiteral("settings_print_tax_breakdown_row");
    // With VAT off there is nothing to break down; the stored choice waits for VAT to come back.
    if (_dialog.draft().catalogue.isVatDisabled)
        column->addWidget(SettingsRows::switchRow(breakdown, false, {}, body, std::nullopt, breakdownKey).row);
    else
        addSwitch(column, body, breakdown, &d.printTaxBreakdown, breakdownKey);

    // This value belongs to the catalogue draft, not the printing one, although it is shown here.
    // It redraws so that the warning comes and goes with it.
    addSwitch(column, body, QStringLiteral("Supprimer la TVA pour le Client Passager (Comptoir)"), &_dialog.draft().catalogue.removeVatForPassager,
              QStringLiteral("settings_remove_vat_passager_row"), true);
    if (_dialog.draft().catalogue.removeVatForPassager) {
        auto* warning = new QLabel(QStringLiteral("Attention CGI Art. 89 : l'exonération TVA sur Client Passager ne s'applique qu'aux entreprises non "
                                                  "assujetties (Forfait / Auto-Entrepreneur)."),
                                   body);
        warning->setObjectName(QStringLiteral("settings_passager_vat_warning"));
        warning->setWordWrap(true);
        const QColor orange = AppTheme::accentOrangeOf(body);
        // The orange only tints the frame: 10% for the background and 50% for the border, with the
        // text in the normal colour so that it stays readable.
        warning->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 10px 12px; font-size: 12px; font-weight: 600; }")
                                   .arg(colourText(AppTheme::textOf(body)), colourText(withAlpha(orange, 0.1)), colourText(withAlpha(orange, 0.5))));
        column->addWidget(warning);
    }
    addSwitch(column, body, QStringLiteral("Afficher les détails de règlement (Mode, Espèces, Monnaie)"), &d.printPaymentDetails,
              QStringLiteral("settings_print_payment_details_row"));
    // Redraws because the format choice below exists only while a code is printed.
    addSwitch(column, body, QStringLiteral("Imprimer un code-barres / QR Code au bas du ticket"), &d.printBarcode, QStringLiteral("settings_print_barcode_row"), true);
    if (d.printBarcode) {
        // The stored type is normalised only for display; the draft keeps its own value until a
        // choice is made. An empty choice becomes "QR". No redraw is needed, as no other block
        // depends on the format.
        const SettingsRows::DropdownRow format = SettingsRows::dropdownRow(
            { QStringLiteral("QR"), QStringLiteral("CODE128") }, QStringLiteral("Format du code :"), SettingsPrintingDraft::normalisedBarcodeType(d.barcodeType),
            [this](const QString& chosen) { _dialog.draft().printing.barcodeType = chosen.isEmpty() ? QStringLiteral("QR") : chosen; }, body,
            { { QStringLiteral("QR"), QStringLiteral("QR Code 2D") }, { QStringLiteral("CODE128"), QStringLiteral("Code-barres 1D (CODE128)") } });
        format.box->setObjectName(QStringLiteral("settings_barcode_type_box"));
        // A wrapper widget carries the 24 pixel left margin that sets the format under its switch.
        auto* indented = new QWidget(body);
        auto* line = new QHBoxLayout(indented);
        line->setContentsMargins(24, 0, 0, 0);
        line->addWidget(format.row);
        column->addWidget(indented);
    }
}
