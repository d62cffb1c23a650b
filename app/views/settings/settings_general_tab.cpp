/*
 * Assembles the general tab and fills in the company identity, by hand or from the ERP. The fields
 * write into the dialog's draft, and the identity fields are also listed by name so that an import
 * can find them. The import runs on a worker thread with copies of the stored connection values;
 * its result returns to the GUI thread, which fills the fields and leaves saving to the user.
 * While it runs, _importing blocks a second one and sets the look of the button.
 */
#include "views/settings/settings_general_tab.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_general_rules.h"
#include "views/settings/settings_multi_till_card.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

SettingsGeneralTab::SettingsGeneralTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsGeneralTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    // Each builder appends to the same column, so the order of these calls is the order of the
    // sections on screen.
    buildIdentity(column);
    buildModes(column);
    buildStation(column);
    buildLanguage(column);
    buildSkins(column);
    column->addStretch(1);
}

SettingsGeneralTab::~SettingsGeneralTab() = default;

// `into` must already have a layout, since it is used here without a check. `value` must remain
// valid for as long as the field can be edited.
QLineEdit* SettingsGeneralTab::addText(QWidget* into, const QString& label, QString* value, const QString& key)
{
    const SettingsRows::TextField field = SettingsRows::boundTextField(label, value, key, into);
    into->layout()->addWidget(field.row);
    return field.field;
}

void SettingsGeneralTab::buildIdentity(QVBoxLayout* column)
{
    SettingsWorkingCopy& d = _dialog.draft();
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Identité Société & Mentions Légales"), this));

    auto* importCard = new QFrame(this);
    importCard->setObjectName(QStringLiteral("settingsImportCard"));
    const QColor accent = AppTheme::accentBlueOf(this);
    importCard->setStyleSheet(QStringLiteral("#settingsImportCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                  .arg(colourText(withAlpha(accent, 0.07)), colourText(withAlpha(accent, 0.35))));
    auto* importColumn = new QVBoxLayout(importCard);
    importColumn->setContentsMargins(12, 10, 12, 10);
    QWidget* importRow = SettingsRows::responsiveRow(560, importCard);
    auto* importText = new QLabel(QStringLiteral("Remplir automatiquement les mentions légales depuis Kavri ERP (Dolibarr) :"), importRow);
    importText->setWordWrap(true);
    importText->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(colourText(AppTheme::textOf(this))));
    importRow->layout()->addWidget(iconLabel(QStringLiteral("cloud_sync"), 22, accent, importRow));
    static_cast<QBoxLayout*>(importRow->layout())->addWidget(importText, 1);
    _importButton = new QPushButton(importRow);
    _importButton->setObjectName(QStringLiteral("settingsImportCompanyButton"));
    // Keeps Enter in one of the text fields from starting an import by way of the dialog's default
    // button.
    _importButton->setAutoDefault(false);
    connect(_importButton, &QPushButton::clicked, this, &SettingsGeneralTab::pullCompanyInfo);
    importRow->layout()->addWidget(_importButton);
    importColumn->addWidget(importRow);
    column->addWidget(importCard);
    // The button was created without text or icon; this call supplies both.
    refreshImport();

    auto* block = new QWidget(this);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(12);
    // The name stored with each field is the key that pullCompanyInfo() looks up in the imported
    // profile. A name the profile does not use yields an empty value, and the field is then never
    // filled.
    _identityFields.append({ QStringLiteral("companyName"), addText(block, QStringLiteral("Raison sociale :"), &d.companyName, QStringLiteral("settings_company_name_field")) });
    // Uses last(), so it has to stay directly after the line that appends the company name.
    _dialog.setCompanyNameField(_identityFields.last().second);
    _identityFields.append({ QStringLiteral("companyAddress"), addText(block, QStringLiteral("Adresse :"), &d.companyAddress, QStringLiteral("settings_company_address_field")) });
    QWidget* contact = SettingsRows::responsiveRow(480, block);
    _identityFields.append({ QStringLiteral("companyPhone"), addText(contact, QStringLiteral("Téléphone :"), &d.companyPhone, QStringLiteral("settings_company_phone_field")) });
    _identityFields.append({ QStringLiteral("companyEmail"), addText(contact, QStringLiteral("Email :"), &d.companyEmail, QStringLiteral("settings_company_email_field")) });
    blockColumn->addWidget(contact);

    QWidget* legalTop = SettingsRows::responsiveRow(480, block);
    // The ICE field and its hint share a box, so the hint stays under its field and the two count
    // as one item of the row.
    auto* iceBox = new QWidget(legalTop);
    auto* iceColumn = new QVBoxLayout(iceBox);
    iceColumn->setContentsMargins(0, 0, 0, 0);
    iceColumn->setSpacing(4);
    _ice = addText(iceBox, QStringLiteral("ICE (Maroc) :"), &d.companyIce, QStringLiteral("settings_company_ice_field"));
    _identityFields.append({ QStringLiteral("companyIce"), _ice });
    _iceHint = new QLabel(iceBox);
    _iceHint->setObjectName(QStringLiteral("settingsIceHint"));
    _iceHint->setWordWrap(true);
    iceColumn->addWidget(_iceHint);
    // textChanged also fires on setText(), so an imported ICE is checked just like a typed one.
    connect(_ice, &QLineEdit::textChanged, this, &SettingsGeneralTab::refreshIce);
    legalTop->layout()->addWidget(iceBox);
    _identityFields.append({ QStringLiteral("companyRc"), addText(legalTop, QStringLiteral("RC :"), &d.companyRc, QStringLiteral("settings_company_rc_field")) });
    // The hint makes the ICE box taller than the RC field; top alignment keeps the two level. The
    // loop has to follow both additions to reach them.
    for (int i = 0; i < legalTop->layout()->count(); ++i)
        legalTop->layout()->itemAt(i)->setAlignment(Qt::AlignTop);
    blockColumn->addWidget(legalTop);
    QWidget* legalBottom = SettingsRows::responsiveRow(480, block);
    _identityFields.append({ QStringLiteral("companyIf"), addText(legalBottom, QStringLiteral("IF :"), &d.companyIf, QStringLiteral("settings_company_if_field")) });
    _identityFields.append({ QStringLiteral("companyPatente"), addText(legalBottom, QStringLiteral("Patente :"), &d.companyPatente, QStringLiteral("settings_company_patente_field")) });
    blockColumn->addWidget(legalBottom);
    column->addWidget(block);
    // The field received its first text before the connection above was made, so the hint needs
    // this first run.
    refreshIce();
}

void SettingsGeneralTab::refreshIce()
{
    using Tone = SettingsGeneralRules::IceHint::Tone;
    const SettingsGeneralRules::IceHint hint = SettingsGeneralRules::iceHint(_ice->text());
    // Green for a valid number, orange for a warning and muted for the neutral hint. The "tone"
    // property set below follows the same three cases and has to change with them.
    const QColor colour = hint.tone == Tone::valid ? AppTheme::primaryGreenOf(this)
                        : hint.tone == Tone::warning ? AppTheme::accentOrangeOf(this)
                                                     : AppTheme::textMutedOf(this);
    _iceHint->setText(hint.text);
    _iceHint->setProperty("tone", hint.tone == Tone::valid ? QStringLiteral("valid") : hint.tone == Tone::warning ? QStringLiteral("warning") : QStringLiteral("info"));
    _iceHint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(colourText(colour)));
}

// Turns _importing into the button's state, text and icon, so it must be called after each change
// of that flag.
void SettingsGeneralTab::refreshImport()
{
    _importButton->setEnabled(!_importing);
    _importButton->setText(_importing ? QStringLiteral("Importation...") : QStringLiteral("Importer depuis Dolibarr"));
    const QColor accent = AppTheme::accentBlueOf(this);
    _importButton->setIcon(glyphIcon(_importing ? QStringLiteral("sync") : QStringLiteral("cloud_sync"), Qt::white, 18));
    styleButton(_importButton, accent, Qt::white, 44, std::nullopt, true);
}

// Checks the stored URL, fetches the profile in the background, then copies it into the identity
// fields. A refusal returns before _importing is set, which leaves the button ready for another
// try.
void SettingsGeneralTab::pullCompanyInfo()
{
    RootHolders* holders = RootHolders::of(this);
    if (!holders || _importing)
        return;
    SettingsProvider& settings = _dialog.settings();
    // The ERP connection is edited on its own tab; until that tab is on this station, the stored one is used.
    const QString url = settings.dolibarrUrl().trimmed();
    // URL, key and LAN flag are copied here on the GUI thread, so the worker does not read the
    // settings provider.
    const QString key = settings.dolibarrApiKey().trimmed();
    const bool lanHttp = settings.allowLanHttp();
    // A blank URL is not refused here: it skips the check and goes to the service as nullopt.
    if (!url.isEmpty()) {
        if (const std::optional<QString> refused = DolibarrSyncService::validateDolibarrUrl(url, lanHttp)) {
            playError(this);
            _dialog.showMessage(*refused, true);
            return;
        }
    }
    _importing = true;
    refreshImport();
    // The worker uses this pointer from another thread, so the service must outlive the fetch.
    DolibarrSyncService* erp = &holders->erp();
    // Owned by the tab: if the tab is destroyed during the fetch, the watcher goes with it and the
    // handler below never runs on a dead tab. The fetch itself is not cancelled.
    auto* watcher = new QFutureWatcher<std::optional<QMap<QString, QString>>>(this);
    // Connected before setFuture(), so that a fetch which ends at once is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Deleted later rather than now, because this code runs inside the watcher's own signal
        // and still reads its result.
        watcher->deleteLater();
        std::optional<QMap<QString, QString>> profile;
        try {
            // result() rethrows what the worker threw. An exception is turned into an empty
            // profile and so ends in the same message as a failed fetch.
            profile = watcher->result();
        } catch (...) {
            profile.reset();
        }
        // Reset before the outcome is examined, so the button becomes usable again after a failure
        // too.
        _importing = false;
        refreshImport();
        if (!profile) {
            playError(this);
            _dialog.showMessage(QStringLiteral("Impossible de récupérer les mentions légales depuis Dolibarr. Vérifiez votre URL API et Clé API dans « Base de données & Sync »."), true);
            return;
        }
        // Only values that were received replace what is shown: a profile with an ICE but no RC
        // updates the first and keeps the RC already typed.
        for (const auto& [name, field] : std::as_const(_identityFields)) {
            const QString value = profile->value(name);
            if (!value.isEmpty())
                field->setText(value);
        }
        playSuccess(this);
        _dialog.showMessage(QStringLiteral("Mentions légales importées depuis Kavri ERP (cliquez sur « Enregistrer » pour valider)."), false);
    });
    watcher->setFuture(QtConcurrent::run([erp, lanHttp, key, url] {
        return erp->fetchCompanyLegalProfile(lanHttp, key.isEmpty() ? std::nullopt : std::optional<QString>(key),
                                             url.isEmpty() ? std::nullopt : std::optional<QString>(url));
    }));
}

// Adds the till's name, the multi-till card, the currency and the device switches, all starting
// from the draft's values.
void SettingsGeneralTab::buildStation(QVBoxLayout* column)
{
    SettingsWorkingCopy& d = _dialog.draft();
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Poste de Caisse & Matériel"), this));
    auto* block = new QWidget(this);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(12);
    addText(block, QStringLiteral("Nom du poste :"), &d.stationName, QStringLiteral("settings_station_name_field"));
    blockColumn->addWidget(new SettingsMultiTillCard(_dialog, block));
    // An empty choice is stored as "DH", so this handler never leaves the drafted currency blank.
    const SettingsRows::DropdownRow currency = SettingsRows::dropdownRow(
        { QStringLiteral("DH"), QStringLiteral("EUR"), QStringLiteral("USD") }, QStringLiteral("Devise principale"), d.currency,
        [this](const QString& chosen) { _dialog.draft().currency = chosen.isEmpty() ? QStringLiteral("DH") : chosen; }, block);
    currency.box->setObjectName(QStringLiteral("settingsCurrencyBox"));
    blockColumn->addWidget(currency.row);
    // Holds a pointer to a member of the working copy, which lets one loop build the three
    // switches. Another boolean option needs just one more row in the table.
    struct Device {
        const char* label;
        bool SettingsWorkingCopy::*value;
        const char* key;
    };
    const Device devices[] = {
        { "Lecteur Code-barres USB/Bluetooth (Listener Clavier HID)", &SettingsWorkingCopy::barcodeScannerEnabled, "settingsScannerRow" },
        { "Impulsion automatique tiroir-caisse RJ11 (ESC/POS)", &SettingsWorkingCopy::cashDrawerEnabled, "settingsDrawerRow" },
        { "Démarrage automatique au lancement du système (Windows / macOS)", &SettingsWorkingCopy::launchOnStartup, "settingsStartupRow" },
    };
    for (const Device& device : devices) {
        // Copied because the table is local to this method, while the switch handler runs long
        // after it returns. The handler applies the member to the draft it asks the dialog for at
        // that moment.
        auto member = device.value;
        blockColumn->addWidget(SettingsRows::switchRow(QString::fromUtf8(device.label), d.*member,
                                                       [this, member](bool on) { _dialog.draft().*member = on; }, block, std::nullopt,
                                                       QString::fromLatin1(device.key))
                                   .row);
    }
    column->addWidget(block);
}
