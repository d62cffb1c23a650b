/*
 * Collects the station name and the optional server link, with every value kept in the wizard
 * state's drafts. The handlers only edit the drafts or call the state, and refresh() then derives
 * all texts, colours and visibility from them. A server taken from the settings gets a status
 * card, standalone mode gets an information card, and the advanced panel allows a manual choice.
 * The LAN switch, test status and warehouse list exist both in the card and in the panel, so
 * refresh() decides which copy is visible.
 */
#include "views/setup/setup_server_step.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/sync/dolibarr_sync_service.h"
#include "utils/material_icons.h"
#include "views/setup/setup_wizard_state.h"
#include "views/setup/setup_wizard_widgets.h"

using namespace SetupWidgets;

namespace {

// Returns the container so that heading and list can be hidden together, and hands the list back
// through combo, which must not be null. The box owns the list. The size policy bases its
// preferred width on 16 characters plus an icon, so a long warehouse name does not stretch the
// page.
QWidget* warehouseBox(QWidget* parent, const QString& key, const QString& label, QComboBox** combo)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(label, box);
    heading->setProperty("role", QStringLiteral("fieldLabel"));
    *combo = new QComboBox(box);
    (*combo)->setObjectName(key);
    (*combo)->setMinimumHeight(44);
    (*combo)->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    (*combo)->setMinimumContentsLength(16);
    column->addWidget(heading);
    column->addWidget(*combo);
    return box;
}

} // namespace

SetupServerStep::SetupServerStep(SetupWizardState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("setupStepServer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    Field station = field(this, QStringLiteral("setupStationName"), QStringLiteral("Nom du Poste / Caisse *"),
                          QStringLiteral("ex: Caisse Principale"), QStringLiteral("point_of_sale"));
    _station = station.edit;
    column->addWidget(station.box);
    // Setting the field from a program also emits textChanged. Text that refresh() copied from the
    // draft equals it, so this test keeps it from causing another update.
    connect(_station, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text != _state.drafts().stationName)
            _state.update([text](SetupWizardDrafts& d) { d.stationName = text; });
    });

    _continue = button(this, QStringLiteral("setupContinueToProfile"), QStringLiteral("Continuer vers le Profil & Code PIN Admin"),
                       QStringLiteral("arrow_forward"), QStringLiteral("success"));
    // Reversing the button's direction puts the icon after the text: in a left-to-right window the
    // arrow sits on the right, where it points onward.
    _continue->setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    connect(_continue, &QPushButton::clicked, this, [this] { _state.continueToProfile(); });
    column->addWidget(_continue);

    // Has to come before _buildAdvancedPanel(), which connects the warehouse list created in this
    // card.
    _autoCard = _buildAutoCard();
    column->addWidget(_autoCard);
    _offlineCard = _buildOfflineCard();
    column->addWidget(_offlineCard);

    // Created without a label, since refresh() picks the text according to where the server came
    // from.
    _advancedToggle = button(this, QStringLiteral("setupAdvancedToggle"), QString(), QStringLiteral("settings"), QStringLiteral("plain"));
    _advancedToggle->setMinimumHeight(44);
    connect(_advancedToggle, &QPushButton::clicked, this, [this] {
        _state.update([](SetupWizardDrafts& d) { d.advancedOpen = !d.advancedOpen; });
    });
    column->addWidget(_advancedToggle);

    _advanced = _buildAdvancedPanel();
    column->addWidget(_advanced);
    column->addStretch(1);
    // Only now do all the widgets exist that refresh() uses without checking.
    refresh();
}

// Builds all the parts of the card at once, for the running, finished and failed states alike;
// refresh() shows those that fit the drafts. The card itself appears only in server mode with a
// server from the settings.
QWidget* SetupServerStep::_buildAutoCard()
{
    QWidget* card = box(this, QStringLiteral("setupServerAutoCard"));
    card->setProperty("tone", QStringLiteral("success"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(glyph(card, QStringLiteral("check_circle"), 26, AppTheme::primaryGreenOf(this)));
    auto* heading = new QLabel(QStringLiteral("Serveur Kavri ERP configuré automatiquement"), card);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    heading->setWordWrap(true);
    head->addWidget(heading, 1);
    auto* badge = new QLabel(QStringLiteral("AUTO-CONFIGURÉ"), card);
    badge->setProperty("role", QStringLiteral("badge"));
    head->addWidget(badge);
    column->addLayout(head);
    _autoServer = new QLabel(card);
    _autoServer->setObjectName(QStringLiteral("setupAutoServer"));
    _autoServer->setProperty("role", QStringLiteral("muted"));
    _autoServer->setWordWrap(true);
    column->addWidget(_autoServer);

    _autoRunning = new QWidget(card);
    auto* running = new QHBoxLayout(_autoRunning);
    running->setContentsMargins(0, 0, 0, 0);
    running->addWidget(glyph(_autoRunning, QStringLiteral("sync"), 20, AppTheme::accentBlueOf(this)));
    auto* runningText = new QLabel(QStringLiteral("Connexion sécurisée au serveur Kavri & import des informations société..."), _autoRunning);
    runningText->setWordWrap(true);
    running->addWidget(runningText, 1);
    column->addWidget(_autoRunning);

    auto* status = new QHBoxLayout;
    // A plain label set in the icon font, so refresh() can change the symbol through its text and
    // the colour through its style sheet.
    _autoStatusIcon = new QLabel(card);
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(20);
    _autoStatusIcon->setFont(iconFont);
    _autoStatusIcon->setFixedSize(24, 24);
    status->addWidget(_autoStatusIcon, 0, Qt::AlignTop);
    _autoStatus = new QLabel(card);
    _autoStatus->setObjectName(QStringLiteral("setupAutoStatus"));
    _autoStatus->setWordWrap(true);
    status->addWidget(_autoStatus, 1);
    _retry = button(card, QStringLiteral("setupRetryButton"), QStringLiteral("Réessayer"), QStringLiteral("refresh"), QStringLiteral("text"));
    // The same call as the panel's test button, so a retry uses whatever address and key the
    // drafts hold at that moment.
    connect(_retry, &QPushButton::clicked, this, [this] { _state.testAndFetchServerData(); });
    status->addWidget(_retry);
    column->addLayout(status);

    _cardLan = new SetupSwitchRow(QStringLiteral("setupCardLanHttp"), QStringLiteral("Autoriser HTTP local (LAN sans SSL)"),
                                  QStringLiteral("Serveur réseau local détecté (192.168.x.x / 10.x.x.x / .local)"), card);
    // Passes true as the second argument where the panel's switch passes false. Both switches are
    // set from the same allowLanHttp draft in refresh().
    connect(_cardLan, &SetupSwitchRow::toggled, this, [this](bool on) { _state.setAllowLanHttp(on, true); });
    column->addWidget(_cardLan);

    // The list is created here but gets its handler in _buildAdvancedPanel(), together with the
    // panel's list.
    _cardWarehouseBox = warehouseBox(card, QStringLiteral("setupCardWarehouse"), QStringLiteral("Entrepôt de stock assigné à cette caisse"),
                                     &_cardWarehouse);
    column->addWidget(_cardWarehouseBox);
    return card;
}

// Fixed content with no members of its own to keep; refresh() only shows or hides the card as a
// whole.
QWidget* SetupServerStep::_buildOfflineCard()
{
    QWidget* card = box(this, QStringLiteral("setupServerOfflineCard"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(glyph(card, QStringLiteral("shield"), 30, AppTheme::accentBlueOf(this)), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Caisse autonome, fonctionnement hors-ligne"), card);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    texts->addWidget(text(card, QStringLiteral("Votre caisse fonctionnera en autonomie locale complète (SQLite). Vous pouvez continuer "
                                               "directement ou lier un serveur Kavri / Dolibarr personnalisé via les options avancées.")));
    row->addLayout(texts, 1);
    return card;
}

// Builds the manual settings: two mode tiles, then the server fields inside _erpFields, so that
// one call can hide them all in standalone mode. Also connects both warehouse lists, which makes
// it depend on _buildAutoCard() having run.
QWidget* SetupServerStep::_buildAdvancedPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("setupAdvancedPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    _erpTile = chip(panel, QStringLiteral("setupErpTile"), QStringLiteral("Synchroniser avec Serveur Kavri (Dolibarr)"));
    _offlineTile = chip(panel, QStringLiteral("setupOfflineTile"), QStringLiteral("Mode Hors-Ligne (Caisse Autonome)"));
    for (QPushButton* tile : {_erpTile, _offlineTile})
        tile->setMinimumHeight(56);
    // The explicit refresh puts both check marks back in line with the draft, since a click can
    // flip a checkable tile even when its mode was already active.
    connect(_erpTile, &QPushButton::clicked, this, [this] { _state.chooseErpMode(true); refresh(); });
    connect(_offlineTile, &QPushButton::clicked, this, [this] { _state.chooseErpMode(false); refresh(); });
    column->addWidget(new SetupResponsivePair(_erpTile, _offlineTile, panel, 1, 1, 10));

    _erpFields = new QWidget(panel);
    auto* fields = new QVBoxLayout(_erpFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    Field url = field(_erpFields, QStringLiteral("setupServerUrl"), QStringLiteral("URL du Serveur Kavri / Dolibarr *"),
                      QStringLiteral("ex: https://erp.mon-magasin.ma ou .../api/index.php"), QStringLiteral("router"));
    _url = url.edit;
    // Input hints steer on-screen keyboards and input methods; they do not validate what is typed
    // or pasted.
    _url->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    // Goes through a dedicated call of the state instead of a plain draft update, as the key field
    // below does.
    connect(_url, &QLineEdit::textChanged, this, [this](const QString& t) { _state.editServerUrl(t); });
    Field key = field(_erpFields, QStringLiteral("setupApiKey"), QStringLiteral("Clé API Utilisateur (DOLAPIKEY) *"),
                      QStringLiteral("Votre clé API Dolibarr personnelle"), QStringLiteral("key"));
    _apiKey = key.edit;
    // Asks input methods not to store or predict the key. Masking on screen is separate and
    // follows apiKeyHidden in refresh().
    _apiKey->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // The icon is empty until refresh() sets it to match whether the key is hidden.
    _eye = _apiKey->addAction(QIcon(), QLineEdit::TrailingPosition);
    _eye->setObjectName(QStringLiteral("setupApiKeyEye"));
    connect(_eye, &QAction::triggered, this, [this] { _state.update([](SetupWizardDrafts& d) { d.apiKeyHidden = !d.apiKeyHidden; }); });
    connect(_apiKey, &QLineEdit::textChanged, this, [this](const QString& t) { _state.editApiKey(t); });
    fields->addWidget(new SetupResponsivePair(url.box, key.box, _erpFields));

    _panelLan = new SetupSwitchRow(QStringLiteral("setupPanelLanHttp"), QStringLiteral("Autoriser HTTP local (LAN sans SSL)"),
                                   QStringLiteral("Réseau local privé 192.168.x.x / 10.x.x.x / .local"), _erpFields);
    connect(_panelLan, &SetupSwitchRow::toggled, this, [this](bool on) { _state.setAllowLanHttp(on, false); });
    fields->addWidget(_panelLan);

    _test = button(_erpFields, QStringLiteral("setupTestButton"), QStringLiteral("Vérifier & Récupérer les données du serveur"),
                   QStringLiteral("download"), QStringLiteral("primary"));
    connect(_test, &QPushButton::clicked, this, [this] { _state.testAndFetchServerData(); });
    fields->addWidget(_test);

    _panelStatus = new QLabel(_erpFields);
    _panelStatus->setObjectName(QStringLiteral("setupPanelStatus"));
    _panelStatus->setWordWrap(true);
    fields->addWidget(_panelStatus);

    _panelWarehouseBox = warehouseBox(_erpFields, QStringLiteral("setupPanelWarehouse"), QStringLiteral("Entrepôt de stock par défaut"),
                                      &_panelWarehouse);
    fields->addWidget(_panelWarehouseBox);
    column->addWidget(_erpFields);

    // One handler serves both lists and writes the same draft, so a choice in either one shows up
    // in the other at the next refresh. activated fires only on a user's choice, so refilling a
    // list does not write to the draft.
    for (QComboBox* combo : {_panelWarehouse, _cardWarehouse}) {
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo](int index) {
            // The row's data holds the warehouse id, put there by _fillWarehouses(); the index
            // alone means nothing to the drafts.
            const qint64 id = combo->itemData(index).toLongLong();
            _state.update([id](SetupWizardDrafts& d) { d.warehouseId = id; });
        });
    }
    return panel;
}

// Rebuilds the whole list from the drafts on each call, then restores the selection by id, because
// positions may shift when the warehouses are fetched again.
void SetupServerStep::_fillWarehouses(QComboBox* combo)
{
    const SetupWizardDrafts& d = _state.drafts();
    // Clearing and filling change the current index several times; the blocker keeps those
    // intermediate steps from reaching listeners.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const DolibarrWarehouse& warehouse : d.warehouses)
        combo->addItem(warehouse.displayName(), warehouse.id);
    // An index of -1 shows no selection. It results from no chosen id, and also from an id missing
    // in the list: with ids 3 and 7, a draft of 7 selects index 1, while 9 gives -1.
    combo->setCurrentIndex(d.warehouseId ? combo->findData(*d.warehouseId) : -1);
}

// Recomputes the whole step from the drafts, so it can be called after any change and in any
// state. Visibility is set before the contents that depend on it.
void SetupServerStep::refresh()
{
    const SetupWizardDrafts& d = _state.drafts();
    sync(_station, d.stationName);
    sync(_url, d.serverUrl);
    sync(_apiKey, d.apiKey);
    // Covers more of the page than testRunning, which only drives the progress display: busy locks
    // the buttons and the LAN switches.
    const bool busy = d.busy();
    const bool tested = d.lastTest == SetupTestResult::success;

    _continue->setVisible(d.canContinueToProfile());
    _continue->setEnabled(!busy);

    const bool lanUrl = [&d] {
        const QString text = d.serverUrl.trimmed();
        if (!text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
            return false;
        const QUrl parsed(text);
        return parsed.isValid() && !parsed.host().isEmpty() && DolibarrSyncService::isPrivateLanHost(parsed.host());
    }();

    // In server mode without a server from the settings neither card shows, leaving the advanced
    // options as the way to enter one.
    _autoCard->setVisible(d.erpMode && d.serverFromSettings);
    _offlineCard->setVisible(!d.erpMode);
    // isVisibleTo(this) asks whether the card would show if this step did. isVisible() would be
    // false while the step is still hidden, as during construction, and the card would be left
    // unfilled.
    if (_autoCard->isVisibleTo(this)) {
        _autoServer->setText(QStringLiteral("Serveur : ") + SetupWizardState::urlWithoutApiPath(d.serverUrl));
        _autoRunning->setVisible(d.testRunning);
        // A message left in the drafts is held back while a test runs, so the card shows either
        // the progress row or a result.
        const bool showStatus = !d.testRunning && d.statusMessage.has_value();
        _autoStatusIcon->setVisible(showStatus);
        _autoStatus->setVisible(showStatus);
        _autoStatus->setText(d.statusMessage.value_or(QString()));
        // Orange stands for anything but a success, so a message without a completed test also
        // gets the warning look.
        const QColor tone = tested ? AppTheme::primaryGreenOf(this) : AppTheme::accentOrangeOf(this);
        _autoStatusIcon->setText(MaterialIcons::named(tested ? QStringLiteral("cloud_done") : QStringLiteral("warning")).text());
        _autoStatusIcon->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
        _autoStatus->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(tone.name()));
        // Needs a recorded failure, not just the lack of a success.
        _retry->setVisible(showStatus && d.lastTest == SetupTestResult::failure);
        _retry->setEnabled(!busy);
        // With the advanced panel open its own switch takes over, so the same option is not shown
        // twice; the warehouse list below follows the same rule.
        _cardLan->setVisible(!d.advancedOpen && lanUrl);
        _cardLan->setOn(d.allowLanHttp);
        _cardLan->toggle()->setEnabled(!busy);
        _cardWarehouseBox->setVisible(!d.advancedOpen && !d.warehouses.empty());
        _fillWarehouses(_cardWarehouse);
    }

    _advancedToggle->setText(d.serverFromSettings
                                 ? QStringLiteral("Options serveur avancées (Serveur local / LAN personnalisé ou Mode Hors-Ligne)")
                                 : QStringLiteral("Options serveur avancées (Connecter un serveur Kavri / Dolibarr manuellement)"));
    _advancedToggle->setIcon(glyphIcon(d.advancedOpen ? QStringLiteral("expand_less") : QStringLiteral("settings"), AppTheme::accentBlueOf(this)));
    _advanced->setVisible(d.advancedOpen);

    // The two tiles take opposite values of one flag, so exactly one is checked.
    _erpTile->setChecked(d.erpMode);
    _offlineTile->setChecked(!d.erpMode);
    _erpTile->setIcon(glyphIcon(d.erpMode ? QStringLiteral("check_circle") : QStringLiteral("sync"), d.erpMode ? QColor(Qt::white) : AppTheme::textMutedOf(this)));
    _offlineTile->setIcon(glyphIcon(!d.erpMode ? QStringLiteral("check_circle") : QStringLiteral("shield"), !d.erpMode ? QColor(Qt::white) : AppTheme::textMutedOf(this)));
    _erpFields->setVisible(d.erpMode);
    _apiKey->setEchoMode(d.apiKeyHidden ? QLineEdit::Password : QLineEdit::Normal);
    _eye->setIcon(glyphIcon(d.apiKeyHidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off"), AppTheme::textMutedOf(this)));
    _eye->setToolTip(d.apiKeyHidden ? QStringLiteral("Afficher la clé API") : QStringLiteral("Masquer la clé API"));
    _panelLan->setOn(d.allowLanHttp);
    _panelLan->toggle()->setEnabled(!busy);
    _test->setEnabled(!busy);
    _test->setIcon(glyphIcon(d.testRunning ? QStringLiteral("sync") : QStringLiteral("download"), QColor(Qt::white)));
    // With a server from the settings the card above already carries the message, so the panel
    // stays silent. Unlike the card, the panel also shows a message while a test is running.
    const bool panelStatus = !d.serverFromSettings && d.statusMessage.has_value();
    _panelStatus->setVisible(panelStatus);
    _panelStatus->setText(d.statusMessage.value_or(QString()));
    // Success is tested first, then a running test, and everything else counts as an error,
    // including a message that came with no test result.
    setRole(_panelStatus, tested ? QStringLiteral("success") : d.testRunning ? QStringLiteral("muted") : QStringLiteral("error"));
    // The list stays hidden until the drafts hold at least one warehouse, so an empty choice is
    // not offered.
    _panelWarehouseBox->setVisible(!d.warehouses.empty());
    _fillWarehouses(_panelWarehouse);
}
