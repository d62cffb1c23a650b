/*
 * Builds the store form and keeps it in agreement with the wizard's shared drafts. The constructor
 * and the three _build methods create the controls, and their handlers write what the user types
 * or picks into _state. refresh goes the other way, from the drafts to the controls, and decides
 * which parts are visible. Text handlers first compare with the draft, so a refresh that fills a
 * field does not come back as a new edit. Mode, rate and role chips are matched to their values by
 * position, so the order in which they are built matters.
 */
#include "views/setup/setup_store_step.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "config/app_theme.h"
#include "core/utils/moroccan_fiscal_validators.h"
#include "views/setup/setup_operating_mode_labels.h"
#include "views/setup/setup_recovery_code_card.h"
#include "views/setup/setup_wizard_state.h"
#include "views/setup/setup_wizard_widgets.h"

using namespace SetupWidgets;

namespace {

// The label is kept as UTF-8 bytes and must go through QString::fromUtf8, as some labels hold
// accented letters.
struct Rate {
    double value;
    const char* label;
};
// The order here is the order of the chips, and refresh compares _rateChips[i] with kRates[i].
// Values should stay whole numbers, because the chip's object name uses int(value): 20 gives
// setupRate20, while 5 and 5.5 would both give setupRate5.
constexpr Rate kRates[] = {{0, "0% (Exonéré)"}, {10, "10% (Réduit)"}, {20, "20% (Normal)"}, {7, "7% (Ancien taux)"}, {14, "14% (Ancien taux)"}};

// Brings a free-form draft to the codes the currency chips carry: " eur " becomes "EUR" and "€"
// becomes "EUR" too. Any other text comes back trimmed and in upper case, so "gbp" gives "GBP",
// which matches no chip. An empty draft stays empty.
QString currencyCode(const QString& draft)
{
    const QString code = draft.trimmed().toUpper();
    if (code == u"€")
        return QStringLiteral("EUR");
    if (code == u"$")
        return QStringLiteral("USD");
    return code;
}

QWidget* chipRow(QWidget* parent, const QList<QPushButton*>& chips)
{
    // A QList<QPushButton*> does not convert to a QList<QWidget*>, so the list is rebuilt from its
    // iterators, each pointer being converted to the base class.
    return new SetupChipFlow(QList<QWidget*>(chips.begin(), chips.end()), 3, parent);
}

} // namespace

// Controls are created empty here; the drafts reach them through the refresh at the end.
SetupStoreStep::SetupStoreStep(SetupWizardState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("setupStepStore"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* head = new QHBoxLayout;
    head->addWidget(title(this, QStringLiteral("Profil de l'Établissement & Administrateur")), 1);
    _importedBadge = new QLabel(QStringLiteral("✓ Importé depuis Kavri ERP"), this);
    _importedBadge->setObjectName(QStringLiteral("setupImportedBadge"));
    _importedBadge->setProperty("role", QStringLiteral("badge"));
    head->addWidget(_importedBadge, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(text(this, QStringLiteral("Vérifiez les informations de votre magasin et définissez le compte Administrateur "
                                                "propriétaire de cette caisse.")));

    // One helper serves the seven fields that map straight to a QString draft. The pointer to
    // member tells the handler which draft to read and write, and it is captured by value because
    // the connection lives on after the constructor returns.
    const auto make = [this](const char* key, const char* label, const char* hint, QString SetupWizardDrafts::*member) {
        Field f = field(this, QString::fromLatin1(key), QString::fromUtf8(label), QString::fromUtf8(hint));
        connect(f.edit, &QLineEdit::textChanged, this, [this, member](const QString& t) {
            // Stops the loop between field and state: when refresh puts a draft into the field,
            // the text already equals the draft and no update follows.
            if (_state.drafts().*member != t)
                _state.update([member, t](SetupWizardDrafts& d) { d.*member = t; });
        });
        return f;
    };
    Field store = make("setupStoreName", "Nom du Magasin / Enseigne commerciale *", "ex: Mon Magasin SARL", &SetupWizardDrafts::storeName);
    Field station = make("setupStoreStation", "Nom du Poste / Terminal de caisse *", "ex: Caisse Principale", &SetupWizardDrafts::stationName);
    Field admin = make("setupAdminName", "Nom de l'Administrateur Principal *", "ex: Gérant / Propriétaire", &SetupWizardDrafts::adminName);
    Field pin = make("setupAdminPin", "Code PIN Administrateur (min. 4 chiffres) *", "Évitez 1234, 0000, 1111, 5678", &SetupWizardDrafts::adminPin);
    Field address = make("setupAddress", "Adresse", "Adresse sur le ticket", &SetupWizardDrafts::address);
    Field phone = make("setupPhone", "Téléphone", "ex: 05... / 06...", &SetupWizardDrafts::phone);
    Field ice = make("setupIce", "ICE (Identifiant Commun de l'Entreprise)", "ex: 001525479000088", &SetupWizardDrafts::ice);
    // Not built with make, because an edit here has to go through editPatente instead of a plain
    // assignment to one draft member.
    Field patente = field(this, QStringLiteral("setupPatente"), QStringLiteral("N° Patente / Taxe Professionnelle"), QStringLiteral("Optionnel"));
    connect(patente.edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != _state.drafts().patenteField)
            _state.editPatente(t);
    });
    _storeName = store.edit;
    _station = station.edit;
    _adminName = admin.edit;
    _adminPin = pin.edit;
    _adminPin->setEchoMode(QLineEdit::Password);
    // Eight is also the upper bound announced by the hint in keyboardFields, so the two should
    // change together.
    _adminPin->setMaxLength(8);
    _adminPin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    _address = address.edit;
    _phone = phone.edit;
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _ice = ice.edit;
    // The starting limit only. refresh raises it when the draft is longer and brings it back to 15
    // afterwards.
    _ice->setMaxLength(15);
    _ice->setInputMethodHints(Qt::ImhDigitsOnly);
    _iceNote = ice.note;
    // The tick lives inside the field as a trailing action; refresh shows it only for an ICE that
    // is filled in and passes validation.
    _iceValid = _ice->addAction(glyphIcon(QStringLiteral("check_circle"), AppTheme::primaryGreenOf(this)), QLineEdit::TrailingPosition);
    _patente = patente.edit;

    column->addWidget(new SetupResponsivePair(store.box, station.box, this));
    column->addWidget(new SetupResponsivePair(admin.box, pin.box, this));
    _recovery = new SetupRecoveryCodeCard(_state, QStringLiteral("setupStoreRecovery"), this);
    column->addWidget(_recovery);
    column->addWidget(new SetupResponsivePair(address.box, phone.box, this));
    column->addWidget(new SetupResponsivePair(ice.box, patente.box, this));
    column->addWidget(_buildChoices());
    column->addWidget(_buildVatBox());
    // Kept in a member because refresh hides or shows the whole box according to the trade.
    _restaurant = _buildRestaurantBox();
    column->addWidget(_restaurant);
    column->addStretch(1);
    // Must stay last: refresh dereferences controls made by all the steps above, including the
    // chips and the recovery card, without testing for null.
    refresh();
}

QWidget* SetupStoreStep::_buildChoices()
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* currencyRow = new QHBoxLayout;
    auto* currencyLabel = new QLabel(QStringLiteral("Devise :"), area);
    currencyLabel->setProperty("role", QStringLiteral("fieldLabel"));
    currencyRow->addWidget(currencyLabel);
    const std::pair<const char*, const char*> currencies[] = {{"DH", "DH"}, {"EUR", "EUR (€)"}, {"USD", "USD ($)"}};
    for (const auto& [code, label] : currencies) {
        QPushButton* c = chip(area, QStringLiteral("setupCurrency") + QString::fromLatin1(code), QString::fromUtf8(label));
        // The code travels with the chip as a property, read by both the click handler and
        // refresh, so currency chips need no fixed order, unlike the mode, rate and role chips.
        c->setProperty("code", QString::fromLatin1(code));
        connect(c, &QPushButton::clicked, this, [this, c] {
            const QString code = c->property("code").toString();
            // Compares normalised codes, so with a draft of "€" a click on EUR changes nothing and
            // the draft keeps its symbol.
            if (currencyCode(_state.drafts().currency) != code)
                _state.update([code](SetupWizardDrafts& d) { d.currency = code; });
            // Runs even when the draft did not change, since the click itself may have flipped the
            // chip's checked state; refresh sets it again from the draft.
            refresh();
        });
        _currencyChips.append(c);
        currencyRow->addWidget(c);
    }
    currencyRow->addStretch(1);
    column->addLayout(currencyRow);

    auto* heading = new QLabel(QStringLiteral("Mode Métier"), area);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    column->addWidget(heading);
    // refresh calls order() again and pairs its entries with _modeChips by index, so the chips
    // must be appended in exactly this sequence.
    for (PosOperatingMode mode : SetupOperatingModeLabels::order()) {
        QPushButton* c = chip(area, QStringLiteral("setupMode_") + enumName(mode), SetupOperatingModeLabels::label(mode));
        connect(c, &QPushButton::clicked, this, [this, mode] {
            // There is no comparison with the current mode here, so a click on the mode already
            // selected calls this again.
            _state.applyOperatingModeDefaults(mode);
            refresh();
        });
        _modeChips.append(c);
    }
    column->addWidget(chipRow(area, _modeChips));
    return area;
}

// The regime is a single flag, vatDisabled, shown as two opposite chips. The rate is a separate
// draft, and the regime handler leaves it alone when the flag changes.
QWidget* SetupStoreStep::_buildVatBox()
{
    QWidget* vat = box(this, QStringLiteral("setupVatBox"));
    auto* column = new QVBoxLayout(vat);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Régime TVA (Optionnel)"), vat);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    column->addWidget(heading);
    _vatOff = chip(vat, QStringLiteral("setupVatOff"), QStringLiteral("Sans TVA (Optionnel / Forfaitaire)"));
    _vatOff->setProperty("tone", QStringLiteral("amber"));
    _vatOn = chip(vat, QStringLiteral("setupVatOn"), QStringLiteral("Avec TVA (Maroc 10% / 20%)"));
    _vatOn->setProperty("tone", QStringLiteral("green"));
    for (QPushButton* c : {_vatOff, _vatOn}) {
        // Each chip stands for one fixed value of the flag: true for _vatOff, false for _vatOn.
        // Clicking the same chip twice therefore gives the same result and does not toggle.
        const bool disable = c == _vatOff;
        connect(c, &QPushButton::clicked, this, [this, disable] {
            if (_state.drafts().vatDisabled != disable)
                _state.update([disable](SetupWizardDrafts& d) { d.vatDisabled = disable; });
            refresh();
        });
    }
    column->addWidget(new SetupResponsivePair(_vatOff, _vatOn, vat, 1, 1, 10));

    // The label and the chips share this container so that refresh can hide them together when VAT
    // is off.
    _rates = new QWidget(vat);
    auto* rates = new QVBoxLayout(_rates);
    rates->setContentsMargins(0, 0, 0, 0);
    auto* rateLabel = new QLabel(QStringLiteral("Taux TVA par défaut :"), _rates);
    rateLabel->setProperty("role", QStringLiteral("fieldLabel"));
    rates->addWidget(rateLabel);
    for (const Rate& rate : kRates) {
        QPushButton* c = chip(_rates, QStringLiteral("setupRate%1").arg(int(rate.value)), QString::fromUtf8(rate.label));
        const double value = rate.value;
        connect(c, &QPushButton::clicked, this, [this, value] {
            // Uses the same tolerance as refresh, so a chip that is shown as checked is also
            // treated as unchanged here. With a draft of 20.0004 the difference to 20 is 0.0004,
            // and a click on the 20% chip leaves the draft as it is.
            if (std::abs(_state.drafts().vatRate - value) >= 0.001)
                _state.update([value](SetupWizardDrafts& d) { d.vatRate = value; });
            refresh();
        });
        _rateChips.append(c);
    }
    rates->addWidget(chipRow(_rates, _rateChips));
    column->addWidget(_rates);
    return vat;
}

// Built whatever the trade is, and only hidden when it does not apply, so refresh and
// keyboardFields can use its controls without null checks.
QWidget* SetupStoreStep::_buildRestaurantBox()
{
    QWidget* area = box(this, QStringLiteral("setupRestaurantBox"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Configuration Restaurant / Café & Réseau LAN"), area);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    column->addWidget(heading);
    auto* roleLabel = new QLabel(QStringLiteral("Rôle de cette caisse (Réseau LAN) :"), area);
    roleLabel->setProperty("role", QStringLiteral("fieldLabel"));
    column->addWidget(roleLabel);
    column->addWidget(text(area, QStringLiteral("Les écrans Serveur, Cuisine (KDS), Borne et TV s'installent via leurs applications dédiées "
                                                "de la Suite Kavri.")));
    // The main station must come first: refresh takes _roleChips[0] for masterPos and
    // _roleChips[1] for secondaryPos.
    const std::pair<DeviceRole, const char*> roles[] = {{DeviceRole::masterPos, "Caisse Principale (Master)"},
                                                        {DeviceRole::secondaryPos, "Caisse Secondaire (Multi-Caisse)"}};
    for (const auto& [role, label] : roles) {
        QPushButton* c = chip(area, QStringLiteral("setupRole_") + enumName(role), QString::fromUtf8(label));
        // A plain copy for the lambda, because role is a structured binding, which C++17 does not
        // allow a lambda to capture.
        const DeviceRole chosen = role;
        connect(c, &QPushButton::clicked, this, [this, chosen] {
            if (_state.drafts().role != chosen)
                _state.update([chosen](SetupWizardDrafts& d) { d.role = chosen; });
            refresh();
        });
        _roleChips.append(c);
    }
    // Reads both entries by index, so it has to come after the loop that fills the list.
    column->addWidget(new SetupResponsivePair(_roleChips[0], _roleChips[1], area, 1, 1, 10));

    Field master = field(area, QStringLiteral("setupMasterIp"), QStringLiteral("Adresse IP de la Caisse Principale (Master LAN)"),
                         QStringLiteral("ex: 192.168.1.50"));
    _masterIp = master.edit;
    connect(_masterIp, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != _state.drafts().masterIp)
            _state.update([t](SetupWizardDrafts& d) { d.masterIp = t; });
    });
    Field code = field(area, QStringLiteral("setupMasterPairingCode"), QStringLiteral("Code PIN LAN (6 chiffres)"),
                       QStringLiteral("Affiché sur la Caisse Principale"));
    _pairingCode = code.edit;
    // Unlike an input method hint, which only suggests a keyboard layout, the validator refuses
    // typed letters and a seventh digit. Anything from empty to six digits is acceptable to it, so
    // "12" passes: the full length is not enforced at this point.
    _pairingCode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), _pairingCode));
    _pairingCode->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(_pairingCode, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != _state.drafts().pairingCode)
            _state.update([t](SetupWizardDrafts& d) { d.pairingCode = t; });
    });
    // Address and code sit in one widget so that a single setVisible in refresh covers both.
    _masterBox = new SetupResponsivePair(master.box, code.box, area, 3, 2, 10);
    column->addWidget(_masterBox);

    _floorPlan = new SetupSwitchRow(QStringLiteral("setupFloorPlan"), QStringLiteral("Plan de Salle 2D (Service à table)"),
                                    QStringLiteral("Affiche le plan interactif des tables et zones de service."), area);
    _payFirst = new SetupSwitchRow(QStringLiteral("setupPayFirst"), QStringLiteral("Mode Fast-Food / Comptoir (Payer d'abord → Cuisine, KDS & TV)"),
                                   QStringLiteral("Encaisse d'abord au comptoir, imprime le bon cuisine et affiche le N° d'appel sur KDS & TV "
                                                  "jusqu'à remise."),
                                   area);
    _quickCafe = new SetupSwitchRow(QStringLiteral("setupQuickCafe"), QStringLiteral("Mode Café Rapide (Encaissement Espèces 1-clic)"),
                                    QStringLiteral("Accélère le comptoir en encaissant les espèces sans fenêtre d'aperçu bloquante."), area);
    // Each switch writes its own flag and this code does not tie them together, so payFirst and
    // quickCafe may both be on.
    connect(_floorPlan, &SetupSwitchRow::toggled, this, [this](bool on) { _state.update([on](SetupWizardDrafts& d) { d.floorPlan = on; }); });
    connect(_payFirst, &SetupSwitchRow::toggled, this, [this](bool on) { _state.update([on](SetupWizardDrafts& d) { d.payFirst = on; }); });
    connect(_quickCafe, &SetupSwitchRow::toggled, this, [this](bool on) { _state.update([on](SetupWizardDrafts& d) { d.quickCafe = on; }); });
    column->addWidget(_floorPlan);
    column->addWidget(_payFirst);
    column->addWidget(_quickCafe);
    return area;
}

// Lists all ten text fields, even those in a box that is currently hidden, so a caller must not
// take presence in the list for visibility. The two flags are numeric, then hidden: the
// administrator PIN has both, the ICE and the pairing code are numeric only. The pointers are the
// step's own fields and are valid only while it lives.
QList<SetupStoreStep::KeyboardField> SetupStoreStep::keyboardFields() const
{
    return {
        {_storeName, QStringLiteral("Nom du Magasin / Enseigne commerciale"), false, false},
        {_station, QStringLiteral("Nom du Poste / Terminal de caisse"), false, false},
        {_adminName, QStringLiteral("Nom de l'Administrateur"), false, false},
        {_adminPin, QStringLiteral("Code PIN Administrateur (4 à 8 chiffres)"), true, true},
        {_address, QStringLiteral("Adresse du magasin"), false, false},
        {_phone, QStringLiteral("Téléphone"), false, false},
        {_ice, QStringLiteral("Numéro ICE (15 chiffres)"), true, false},
        {_patente, QStringLiteral("Numéro de Patente (TP)"), false, false},
        {_masterIp, QStringLiteral("IP Caisse Principale (ex: 192.168.1.50)"), false, false},
        {_pairingCode, QStringLiteral("Code PIN LAN (6 chiffres)"), true, false},
    };
}

// Safe to call repeatedly, and called after each chip click as well. It reads the drafts and sets
// the controls, one way only; the handlers do the writing.
void SetupStoreStep::refresh()
{
    const SetupWizardDrafts& d = _state.drafts();
    // Both conditions count: leaving ERP mode hides the badge even if the last connection test
    // succeeded.
    _importedBadge->setVisible(d.erpMode && d.lastTest == SetupTestResult::success);
    sync(_storeName, d.storeName);
    sync(_station, d.stationName);
    sync(_adminName, d.adminName);
    sync(_adminPin, d.adminPin);
    sync(_address, d.address);
    sync(_phone, d.phone);
    // The limit is for typing: an ICE the ERP gave with blanks or a digit too many is shown whole,
    // or setting it would cut it and the cut text would come back as the draft.
    const int iceLimit = std::max(15, int(d.ice.size()));
    // At this point the limit may only grow, because lowering it cuts the text still on show. If
    // the field holds 17 characters and the new draft has 15, the limit stays 17 until sync has
    // replaced the text, and only then drops to 15.
    _ice->setMaxLength(std::max(iceLimit, _ice->maxLength()));
    sync(_ice, d.ice);
    _ice->setMaxLength(iceLimit);
    sync(_patente, d.patenteField);
    sync(_masterIp, d.masterIp);
    sync(_pairingCode, d.pairingCode);

    // An empty message means that the ICE is valid.
    const QString iceError = MoroccanFiscalValidators::validateIceMessage(d.ice);
    const bool iceEmpty = d.ice.trimmed().isEmpty();
    // Three cases: a blank draft shows the muted optional hint, an invalid one shows the error,
    // and a valid one hides the note and shows the tick instead. Blankness is tested on the
    // trimmed text, so a draft of spaces gets the hint and not an error.
    _iceNote->setVisible(iceEmpty || !iceError.isEmpty());
    _iceNote->setText(iceEmpty ? QStringLiteral("Optionnel — 15 chiffres requis pour facturation B2B") : iceError);
    setRole(_iceNote, iceEmpty ? QStringLiteral("muted") : QStringLiteral("error"));
    _iceValid->setVisible(!iceEmpty && iceError.isEmpty());

    const QString currency = currencyCode(d.currency);
    // as_const keeps the range loop from detaching the shared list.
    for (QPushButton* c : std::as_const(_currencyChips))
        c->setChecked(c->property("code").toString() == currency);
    const QList<PosOperatingMode> modes = SetupOperatingModeLabels::order();
    for (int i = 0; i < _modeChips.size(); ++i)
        _modeChips[i]->setChecked(modes[i] == d.mode);
    _vatOff->setChecked(d.vatDisabled);
    _vatOn->setChecked(!d.vatDisabled);
    _rates->setVisible(!d.vatDisabled);
    // Compared with a tolerance because the rate is a double. A draft such as 5.5 is near no
    // entry, so no rate chip is checked.
    for (int i = 0; i < _rateChips.size(); ++i)
        _rateChips[i]->setChecked(std::abs(kRates[i].value - d.vatRate) < 0.001);

    // Hiding the box changes no draft: role, address and switches are still there if the user
    // returns to a hospitality trade.
    _restaurant->setVisible(d.isHospitality());
    _roleChips[0]->setChecked(d.role == DeviceRole::masterPos);
    _roleChips[1]->setChecked(d.role == DeviceRole::secondaryPos);
    // Tests for "not the main station", so a role without a chip here would show the address and
    // code fields as well.
    _masterBox->setVisible(d.role != DeviceRole::masterPos);
    _floorPlan->setOn(d.floorPlan);
    _payFirst->setOn(d.payFirst);
    _quickCafe->setOn(d.quickCafe);
    _recovery->refresh();
}
