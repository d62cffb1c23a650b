/*
 * Lays out the ERP part of the settings tab as rows of widgets filled from the dialog's draft, and
 * writes the user's edits straight back into that draft. The constructor stacks the connection
 * fields first, then the shop block, which asks helper methods for the warehouse, account, payment
 * and interval controls. Those helpers look at the loaded lists and the ids held in the draft to
 * choose between a number stepper and a drop-down. Running flags and the status text also live in
 * the draft, so a rebuilt section shows the same progress. Network work is left to
 * SettingsDataErp, which the buttons call.
 */
#include "views/settings/settings_data_erp_section.h"

#include <algorithm>

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_data_erp_actions.h"
#include "views/settings/settings_data_local_actions.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"

using namespace SettingsDataLook;

namespace {

// Feeds a drop-down: `values` gives the order of the entries, `texts` maps each value to its
// label. Both use the id as decimal text, so the chosen value converts back with toLongLong(). Go
// through add() to keep the two in step. An id added twice would appear twice in `values` but keep
// only the last label, because QMap::insert replaces.
struct ChoiceList {
    QStringList values;
    QMap<QString, QString> texts;
    void add(qint64 id, const QString& text)
    {
        values << QString::number(id);
        texts.insert(QString::number(id), text);
    }
};

// Puts the id in front so that two records with the same name can still be told apart: id 12 named
// "Centre" gives "#12 - Centre".
QString entryText(qint64 id, const QString& name)
{
    return QStringLiteral("#") + QString::number(id) + QStringLiteral(" - ") + name;
}

// Works on any record type with an `id` member, here warehouses and bank accounts. An empty list
// gives false.
template <typename Record>
bool holds(const std::vector<Record>& list, qint64 id)
{
    return std::any_of(list.begin(), list.end(), [id](const Record& r) { return r.id == id; });
}

// Entry 0, the saved selection when the list lacks it, then the list; starts on the draft
// unless the list lacks it and no name was saved.
template <typename Record>
std::pair<ChoiceList, qint64> selectionChoices(const std::vector<Record>& list, qint64 draft, const QString& none,
                                               const QString& savedName, const QString& fallback)
{
    ChoiceList c;
    c.add(0, none);
    // Decided once, because it settles both whether an extra entry is added and which entry starts
    // selected.
    const bool held = holds(list, draft);
    // Example: draft 7 with a list of 1 and 2 gives the entries 0, 7, 1, 2. The extra entry reads
    // "#7 - " and the saved name, or the fallback when that name is blank. A draft of 0 or below
    // adds nothing, as entry 0 stands for it.
    if (draft > 0 && !held)
        c.add(draft, entryText(draft, savedName.trimmed().isEmpty() ? fallback : savedName));
    for (const Record& r : list)
        c.add(r.id, entryText(r.id, r.displayName()));
    // Continuing with draft 7 missing from the list: a saved name "Centre" starts on 7, a blank
    // one starts on 0 although entry 7 can still be picked. When the list holds 7, it starts on 7
    // whatever the saved name is. The result is one of the values added above, so the drop-down
    // can find it.
    const qint64 shown = draft < 1 || (!held && savedName.trimmed().isEmpty()) ? 0 : draft;
    return { c, shown };
}

} // namespace

// The reference to the dialog is kept for the whole life of the section, since the callbacks reach
// the draft through it. The dialog must therefore outlive this widget.
SettingsDataErpSection::SettingsDataErpSection(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsDataErpSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    buildConnection(column);
    buildStores(column);
}

// Fills the address, key and local HTTP rows from the draft. Their callbacks capture only `this`
// and fetch the draft again at the time of the edit, so none of them relies on the local reference
// `d`.
void SettingsDataErpSection::buildConnection(QVBoxLayout* column)
{
    SettingsDataDraft& d = _dialog.draft().data;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Connexion Kavri ERP Sync"), this));
    SettingsRows::TextFieldOptions address;
    address.fieldKey = QStringLiteral("settings_dolibarr_url");
    auto url = SettingsRows::textField(QStringLiteral("API REST URL :"), d.dolibarrUrl, address, this);
    // Stored on every keystroke and without trimming, so the test and sync buttons work on the
    // text as it stands, before any save.
    connect(url.field, &QLineEdit::textChanged, this, [this](const QString& t) { _dialog.draft().data.dolibarrUrl = t; });
    column->addWidget(url.row);
    SettingsRows::TextFieldOptions secret;
    secret.fieldKey = QStringLiteral("settings_dolibarr_api_key");
    secret.obscureText = true;
    auto key = SettingsRows::textField(QStringLiteral("Clé API Kavri (User Token) :"), d.dolibarrApiKey, secret, this);
    connect(key.field, &QLineEdit::textChanged, this, [this](const QString& t) { _dialog.draft().data.dolibarrApiKey = t; });
    column->addWidget(key.row);
    // Only records the choice in the draft. The address typed above is not checked against it
    // here.
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Autoriser HTTP local (Serveur Kavri / Dolibarr sur réseau LAN privé sans HTTPS)"),
                                              d.allowLanHttp, [this](bool on) { _dialog.draft().data.allowLanHttp = on; }, this,
                                              QStringLiteral("À activer uniquement pour un serveur sur votre réseau local privé (ex: http://192.168.1.20/dolibarr). "
                                                             "Le trafic Internet exige HTTPS."),
                                              QStringLiteral("settingsAllowLanHttp"))
                          .row);
}

// Adds, from top to bottom, the list counter with its refresh button, the warehouse, the two main
// accounts, the extended payment means, the default client with the sync interval, the action
// buttons and, last, the status box. Loaded lists change which controls appear, so a change to
// them needs a rebuild of the tab to become visible.
void SettingsDataErpSection::buildStores(QVBoxLayout* column)
{
    SettingsDataDraft& d = _dialog.draft().data;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Boutique & Caisse Rattachées (Multi-Boutiques)"), this));

    auto* top = SettingsRows::responsiveRow(520, this);
    // The cast is unchecked: responsiveRow() has to return a widget whose layout is a QBoxLayout.
    // The same holds for the other rows cast this way in this section.
    auto* topLine = static_cast<QBoxLayout*>(top->layout());
    // With no warehouse loaded the label is an instruction; with three it reads "Boutiques
    // disponibles : 3 entrepôt(s) chargés".
    const QString count = d.availableWarehouses.empty()
        ? QStringLiteral("Sélectionnez l'entrepôt et le compte financier de cette caisse :")
        : QStringLiteral("Boutiques disponibles : ") + QString::number(d.availableWarehouses.size()) + QStringLiteral(" entrepôt(s) chargés");
    auto* countLabel = note(count, top, AppTheme::textOf(this));
    countLabel->setObjectName(QStringLiteral("settingsErpListsCount"));
    topLine->addWidget(countLabel, 1);
    const QString refreshText = QStringLiteral("Rafraîchir depuis Kavri");
    auto* refresh = button(refreshText, QStringLiteral("settingsErpRefresh"), AppTheme::accentBlueOf(this), false, top);
    // The flag comes from the draft and not from the button, so a rebuild in the middle of a load
    // still gives a button in its loading state.
    setRunning(refresh, d._listsLoading, refreshText, QStringLiteral("Chargement..."));
    // A click passes false for silentValidation.
    connect(refresh, &QPushButton::clicked, this, [this] { SettingsDataErp::fetchStores(_dialog, false); });
    topLine->addWidget(refresh);
    column->addWidget(top);

    column->addWidget(warehouseControl());
    auto* accounts = SettingsRows::responsiveRow(520, this);
    static_cast<QBoxLayout*>(accounts->layout())->addWidget(accountControl(true), 1);
    static_cast<QBoxLayout*>(accounts->layout())->addWidget(accountControl(false), 1);
    column->addWidget(accounts);

    QFrame* extended = block(QStringLiteral("settingsErpExtendedBlock"), this);
    QVBoxLayout* ext = blockColumn(extended);
    ext->addWidget(title(QStringLiteral("Moyens de Paiement Étendus Dolibarr (Chèque, Virement, Mobile Pay, Avoir)"), extended));
    ext->addWidget(note(QStringLiteral("Configurez le compte bancaire cible (0 = compte Carte/Banque par défaut) et l'ID du mode de règlement "
                                       "Dolibarr (c_paiement) pour chaque moyen étendu."),
                        extended));
    // The rows receive the addresses of draft members, so one method serves the four payment
    // means. These pointers go into callbacks, which means the draft must stay at the same address
    // for as long as the rows exist.
    ext->addWidget(extendedRow(QStringLiteral("Chèque (CHQ)"), QStringLiteral("check"), &d.dolibarrCheckAccountId, &d.dolibarrCheckPaymentId));
    ext->addWidget(extendedRow(QStringLiteral("Virement Bancaire (VIR)"), QStringLiteral("transfer"), &d.dolibarrTransferAccountId,
                               &d.dolibarrTransferPaymentId));
    ext->addWidget(extendedRow(QStringLiteral("Mobile Pay"), QStringLiteral("mobile"), &d.dolibarrMobileAccountId, &d.dolibarrMobilePaymentId));
    ext->addWidget(extendedRow(QStringLiteral("Bon d'Avoir (AVO)"), QStringLiteral("voucher"), &d.dolibarrVoucherAccountId, &d.dolibarrVoucherPaymentId));
    column->addWidget(extended);

    auto* pair = SettingsRows::responsiveRow(640, this);
    // A negative entry is held as 0, and the callback returns the value really stored: -3 stores
    // and returns 0.
    QWidget* client = SettingsRows::stepperRow(QStringLiteral("ID Client Passager Kavri :"), d.dolibarrDefaultClientId, QString(),
                                               [this](qint64 v) { return _dialog.draft().data.dolibarrDefaultClientId = std::max<qint64>(0, v); }, pair);
    client->setObjectName(QStringLiteral("settingsErpDefaultClient"));
    static_cast<QBoxLayout*>(pair->layout())->addWidget(client, 1);
    static_cast<QBoxLayout*>(pair->layout())->addWidget(intervalRow(), 1);
    column->addWidget(pair);

    auto* actions = SettingsRows::responsiveRow(640, this);
    auto* line = static_cast<QBoxLayout*>(actions->layout());
    const QString testText = QStringLiteral("Tester la connexion");
    auto* test = button(testText, QStringLiteral("settingsErpTest"), AppTheme::accentBlueOf(this), true, actions);
    // Test and synchronisation have separate flags, so each button shows its own progress.
    setRunning(test, d._testRunning, testText, QStringLiteral("Test en cours..."));
    connect(test, &QPushButton::clicked, this, [this] { SettingsDataErp::testConnection(_dialog); });
    const QString syncText = QStringLiteral("Synchroniser maintenant");
    auto* sync = button(syncText, QStringLiteral("settingsErpSyncNow"), AppTheme::primaryGreenOf(this), true, actions);
    setRunning(sync, d._syncRunning, syncText, QStringLiteral("Synchronisation..."));
    connect(sync, &QPushButton::clicked, this, [this] { SettingsDataErp::syncNow(_dialog); });
    auto* wizard = button(QStringLiteral("Assistant de Configuration Initiale"), QStringLiteral("settingsRelaunchSetup"),
                          AppTheme::accentOrangeOf(this), false, actions);
    connect(wizard, &QPushButton::clicked, this, [this] { SettingsDataLocal::relaunchSetup(_dialog); });
    line->addWidget(test, 1);
    line->addWidget(sync, 1);
    line->addWidget(wizard, 1);
    column->addWidget(actions);
    // Without a status text there is no box at all, so the first message appears only once the tab
    // is rebuilt.
    if (!d._statusText.isEmpty())
        column->addWidget(statusBox());
}

// Offers a stepper to type the id by hand while there is neither a loaded list nor a chosen
// warehouse, and a drop-down otherwise. Typing 5 with no list therefore leads to a drop-down
// holding entry 0 and entry 5, and a draft back at 0 leads to the stepper at the next rebuild.
QWidget* SettingsDataErpSection::warehouseControl()
{
    SettingsDataDraft& d = _dialog.draft().data;
    if (d.availableWarehouses.empty() && d.dolibarrWarehouseId <= 0) {
        QWidget* stepper = SettingsRows::stepperRow(QStringLiteral("ID Entrepôt de vente :"), d.dolibarrWarehouseId, QString(), [this](qint64 v) {
            const qint64 held = _dialog.draft().data.dolibarrWarehouseId = std::max<qint64>(0, v);
            // The rebuild is put off because it replaces the stepper whose callback is still
            // running. At 0 the stepper remains the right control, so nothing is rebuilt.
            if (held > 0)
                SettingsDataErp::redrawLater(_dialog);
            return held;
        }, this);
        stepper->setObjectName(QStringLiteral("settingsErpWarehouseStepper"));
        return stepper;
    }
    // The id comes from the draft, while the name used when the list lacks that id comes from the
    // saved settings.
    const auto [choices, shown] = selectionChoices(d.availableWarehouses, d.dolibarrWarehouseId, QStringLiteral("Aucun entrepôt sélectionné"),
                                                   _dialog.settings().selectedWarehouseName(), QStringLiteral("Entrepôt sélectionné"));
    auto row = SettingsRows::dropdownRow(choices.values, QStringLiteral("Boutique / Entrepôt de vente :"), QString::number(shown),
                                         [this](const QString& v) { _dialog.draft().data.dolibarrWarehouseId = v.toLongLong(); }, this, choices.texts);
    row.box->setObjectName(QStringLiteral("settingsErpWarehouse"));
    return row.row;
}

// Builds the cash or the card account control with the same logic as the warehouse one. The
// stepper needs both ids at 0 or below as well as an empty list, so the two controls change form
// together.
QWidget* SettingsDataErpSection::accountControl(bool cash)
{
    SettingsDataDraft& d = _dialog.draft().data;
    // A pointer to member lets the same callbacks serve both accounts. It names the field and not
    // an address, so the draft is looked up again at each edit.
    qint64 SettingsDataDraft::* member = cash ? &SettingsDataDraft::dolibarrCashAccountId : &SettingsDataDraft::dolibarrCardAccountId;
    const QString name = cash ? QStringLiteral("settingsErpCashAccount") : QStringLiteral("settingsErpCardAccount");
    if (d.availableBankAccounts.empty() && d.dolibarrCashAccountId <= 0 && d.dolibarrCardAccountId <= 0) {
        const QString label = cash ? QStringLiteral("ID Compte Caisse Espèces :") : QStringLiteral("ID Compte Bancaire (Carte/TPE) :");
        QWidget* stepper = SettingsRows::stepperRow(label, d.*member, QString(), [this, member](qint64 v) {
            const qint64 held = _dialog.draft().data.*member = std::max<qint64>(0, v);
            // Above 0 both controls turn into drop-downs.
            if (held > 0)
                SettingsDataErp::redrawLater(_dialog);
            return held;
        }, this);
        stepper->setObjectName(name + QStringLiteral("Stepper"));
        return stepper;
    }
    const SettingsProvider& s = _dialog.settings();
    const auto [choices, shown] = cash
        ? selectionChoices(d.availableBankAccounts, d.dolibarrCashAccountId, QStringLiteral("Aucun compte caisse"), s.selectedCashAccountName(),
                           QStringLiteral("Compte Caisse sélectionné"))
        : selectionChoices(d.availableBankAccounts, d.dolibarrCardAccountId, QStringLiteral("Aucun compte carte / TPE"), s.selectedCardAccountName(),
                           QStringLiteral("Compte Carte sélectionné"));
    auto row = SettingsRows::dropdownRow(choices.values, cash ? QStringLiteral("Caisse Espèces (Tiroir) :") : QStringLiteral("Compte Carte / TPE :"),
                                         QString::number(shown), [this, member](const QString& v) { _dialog.draft().data.*member = v.toLongLong(); },
                                         this, choices.texts);
    row.box->setObjectName(name);
    return row.row;
}

// Puts an account choice and a payment mode id side by side for one payment means. `tag` only
// serves to make the object names distinct, and `title` goes into the visible labels.
QWidget* SettingsDataErpSection::extendedRow(const QString& title, const QString& tag, qint64* account, qint64* payment)
{
    SettingsDataDraft& d = _dialog.draft().data;
    auto* row = SettingsRows::responsiveRow(540, this);
    row->setObjectName(QStringLiteral("settingsErpExtended_") + tag);
    auto* line = static_cast<QBoxLayout*>(row->layout());
    // Here the loaded list alone decides: with accounts it is a drop-down, without them a stepper,
    // where 0 means the default account.
    if (!d.availableBankAccounts.empty()) {
        ChoiceList c;
        c.add(0, QStringLiteral("Défaut (Compte Carte/Banque)"));
        for (const DolibarrBankAccount& a : d.availableBankAccounts)
            c.add(a.id, entryText(a.id, a.displayName()));
        // A drop-down can only start on a value it holds, so an id that is not in the list starts
        // on entry 0.
        const qint64 shown = holds(d.availableBankAccounts, *account) ? *account : 0;
        auto drop = SettingsRows::dropdownRow(c.values, QStringLiteral("Compte ") + title + QStringLiteral(" :"), QString::number(shown),
                                              [account](const QString& v) { *account = v.toLongLong(); }, row, c.texts);
        drop.box->setObjectName(QStringLiteral("settingsErpAccount_") + tag);
        line->addWidget(drop.row, 1);
    } else {
        line->addWidget(SettingsRows::stepperRow(QStringLiteral("ID Compte ") + title + QStringLiteral(" (0 = défaut) :"), *account, QString(),
                                                 [account](qint64 v) { return *account = std::max<qint64>(0, v); }, row),
                        1);
    }
    // The mode id is held between 1 and 99, unlike the account, which may be 0: typing 0 stores 1,
    // typing 150 stores 99.
    QWidget* mode = SettingsRows::stepperRow(QStringLiteral("ID Mode Dolibarr (") + title + QStringLiteral(") :"), *payment, QString(),
                                             [payment](qint64 v) { return *payment = std::clamp<qint64>(v, 1, 99); }, row);
    mode->setObjectName(QStringLiteral("settingsErpPayment_") + tag);
    line->addWidget(mode, 1);
    return row;
}

// Offers the usual sync intervals in seconds, with 0 for manual only, and keeps a stored interval
// that is not among them selectable.
QWidget* SettingsDataErpSection::intervalRow()
{
    const qint64 current = _dialog.draft().data.syncIntervalSeconds;
    QStringList values { QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("30"),
                         QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("300") };
    QMap<QString, QString> texts {
        { QStringLiteral("0"), QStringLiteral("Désactivé (Manuel)") }, { QStringLiteral("10"), QStringLiteral("Toutes les 10 sec") },
        { QStringLiteral("15"), QStringLiteral("Toutes les 15 sec") }, { QStringLiteral("30"), QStringLiteral("Toutes les 30 sec") },
        { QStringLiteral("60"), QStringLiteral("Toutes les 60 sec (1 min)") }, { QStringLiteral("120"), QStringLiteral("Toutes les 2 min") },
        { QStringLiteral("300"), QStringLiteral("Toutes les 5 min") },
    };
    const QString shown = QString::number(current);
    // Example: a stored 45 is added after 300 as "Personnalisé (45s)" and starts selected. Without
    // this the drop-down would be given a starting value it does not hold.
    if (!values.contains(shown)) {
        values << shown;
        texts.insert(shown, QStringLiteral("Personnalisé (") + shown + QStringLiteral("s)"));
    }
    auto row = SettingsRows::dropdownRow(values, QStringLiteral("Auto-synchronisation :"), shown, [this](const QString& v) {
        bool ok = false;
        const qint64 seconds = v.toLongLong(&ok);
        // A value that does not parse falls back to 60 seconds and not to 0, which would switch
        // the automatic sync off.
        _dialog.draft().data.syncIntervalSeconds = ok ? seconds : 60;
    }, this, texts);
    row.box->setObjectName(QStringLiteral("settingsErpSyncInterval"));
    return row.row;
}

// Picks its colours by searching the status text for French words. The wording set by the actions
// is therefore part of the logic: a new success message must contain "réussie" and a progress
// message "cours", in lower case, or the box turns red.
QWidget* SettingsDataErpSection::statusBox()
{
    const QString text = _dialog.draft().data._statusText;
    QColor colour = AppTheme::accentRedOf(this);
    QColor border = colour;
    // Tested before "cours", so a text holding both words counts as a success.
    if (text.contains(QStringLiteral("réussie"))) {
        colour = border = AppTheme::primaryGreenOf(this);
    } else if (text.contains(QStringLiteral("cours"))) {
        colour = AppTheme::textOf(this);
        border = AppTheme::borderOf(this);
    }
    QFrame* box = block(QStringLiteral("settingsErpStatus"), this, border);
    auto* label = note(text, box, colour);
    label->setObjectName(QStringLiteral("settingsErpStatusText"));
    blockColumn(box)->addWidget(label);
    return box;
}
