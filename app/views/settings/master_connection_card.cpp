/*
 * Shows the station's role and link on the local network and runs the attempt to connect. The
 * constructor builds the widgets once; refresh() then rereads the settings and the mesh service
 * and updates texts, colours and visibility. connectAndSync() saves the address and starts the
 * server, whose result is known at once, or the client, whose result arrives later through
 * onServiceChanged() or the wait timer. An attempt is marked by _syncing, which locks the button,
 * and ends in finish(), which unlocks it and shows the message.
 */
#include "views/settings/master_connection_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/network/lan_mesh_service.h"
#include "providers/settings_provider.h"
#include "views/restaurant/mesh_screen_colors.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/setup/setup_wizard_widgets.h"

namespace {

// There is no default case, so a compiler can warn when a role is added without a label. The
// master gets an empty text; refresh() asks only for the other roles.
QString roleLabel(DeviceRole role)
{
    switch (role) {
    case DeviceRole::secondaryPos:
        return QStringLiteral("Caisse Secondaire (Multi-Caisse Magasin)");
    case DeviceRole::waiterTablet:
        return QStringLiteral("Tablette Serveur (Salle Restaurant)");
    case DeviceRole::kdsCuisine:
        return QStringLiteral("Écran Cuisine (KDS Chef)");
    case DeviceRole::kioskClient:
        return QStringLiteral("Borne de Commande (Kiosk Client)");
    case DeviceRole::orderCallingScreen:
        return QStringLiteral("Écran d'Appel TV (Pick-up Display)");
    case DeviceRole::masterPos:
        break;
    }
    return QString();
}

} // namespace

// The mesh service and the settings are kept by reference and must outlive the card.
MasterConnectionCard::MasterConnectionCard(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent)
    : QWidget(parent)
    , _mesh(mesh)
    , _settings(settings)
{
    using namespace SetupWidgets;
    // Must be set before the style sheet is built, which puts this name in place of the wizard
    // card's. The tone rules below spell the name out, so a new name has to be changed there as
    // well.
    setObjectName(QStringLiteral("masterConnectionCard"));
    setProperty("box", true);
    // A plain QWidget subclass does not paint the background and border of its style sheet without
    // this.
    setAttribute(Qt::WA_StyledBackground);
    // The setup pages' look, scoped to this card.
    // Framed in green while live, in blue otherwise.
    setStyleSheet(SetupWidgets::styleSheet(parent ? parent : this).replace(QStringLiteral("#setupWizardCard"), QStringLiteral("#") + objectName())
                  + QStringLiteral("#masterConnectionCard[tone=\"success\"] { border: 2px solid %1; } #masterConnectionCard[tone=\"selected\"] { border: 2px solid %2; }")
                        .arg(MeshScreenColors::color(MeshScreenColors::kLive).name(), MeshScreenColors::color(MeshScreenColors::kInfo).name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    _headline = new QLabel(this);
    _headline->setObjectName(QStringLiteral("masterConnectionHeadline"));
    _headline->setProperty("role", QStringLiteral("rowTitle"));
    _headline->setWordWrap(true);
    keepHeight(_headline);
    auto* headlineRow = new QHBoxLayout;
    headlineRow->setSpacing(10);
    _liveIcon = new QLabel(this);
    _liveIcon->setObjectName(QStringLiteral("masterConnectionLiveIcon"));
    headlineRow->addWidget(_liveIcon, 0, Qt::AlignTop);
    headlineRow->addWidget(_headline, 1);
    _detail = new QLabel(this);
    _detail->setProperty("role", QStringLiteral("muted"));
    _detail->setWordWrap(true);
    keepHeight(_detail);
    column->addLayout(headlineRow);
    column->addWidget(_detail);
    _copyIp = button(this, QStringLiteral("masterCopyIpButton"), QString(), QStringLiteral("content_copy"), QStringLiteral("plain"));
    connect(_copyIp, &QPushButton::clicked, this, [this] {
        // Read again at the click, so the address copied is the current one even if it changed
        // since the button was labelled.
        const QString ip = _mesh.localIp().value_or(QString());
        if (ip.isEmpty())
            return;
        QGuiApplication::clipboard()->setText(ip);
        finish(QStringLiteral("Adresse IP ") + ip + QStringLiteral(" copiée !"), false);
    });
    column->addWidget(_copyIp, 0, Qt::AlignLeft);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(12);
    _fieldRow = fields;
    Field address = field(this, QStringLiteral("masterIpField"), QStringLiteral("IP Caisse Principale (optionnel)"),
                          QStringLiteral("Ex: 192.168.1.50 (vide = détection auto)"), QStringLiteral("router"));
    _address = address.edit;
    // Filled in once, here. refresh() leaves the field alone, so a settings or network change does
    // not overwrite what is being typed.
    _address->setText(_settings.masterServerIp());
    fields->addWidget(address.box, 3);
    Field code = field(this, QStringLiteral("masterPairingCodeField"), QStringLiteral("Code PIN LAN (6 chiffres)"),
                       QStringLiteral("Affiché sur la Caisse Principale"), QStringLiteral("lock"));
    _codeBox = code.box;
    _code = code.edit;
    // Zero to six digits are all accepted on purpose of reaching the check: a line edit sends
    // returnPressed only for acceptable input, so demanding six here would make Enter do nothing
    // on "123", where connectAndSync() answers with a message.
    _code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), _code));
    _code->setInputMethodHints(Qt::ImhDigitsOnly);
    fields->addWidget(code.box, 2);
    column->addLayout(fields);

    _connect = button(this, QStringLiteral("masterConnectButton"), QStringLiteral("Connecter & Synchroniser"), QStringLiteral("sync"),
                      QStringLiteral("primary"));
    _connect->setDefault(true);
    _connect->setMinimumWidth(280); // the bold label of the sheet is wider than the plain one
    connect(_connect, &QPushButton::clicked, this, &MasterConnectionCard::connectAndSync);
    connect(_address, &QLineEdit::returnPressed, this, &MasterConnectionCard::connectAndSync);
    connect(_code, &QLineEdit::returnPressed, this, &MasterConnectionCard::connectAndSync);
    _column = column;
    column->addWidget(_connect, 0, Qt::AlignLeft);

    _status = new QLabel(this);
    _status->setObjectName(QStringLiteral("masterConnectionStatus"));
    _status->setWordWrap(true);
    _status->hide();
    column->addWidget(_status);

    _wait = new QTimer(this);
    _wait->setSingleShot(true);
    _wait->setInterval(12'000);
    // Running out of time only ends the attempt on the card and frees the button; the client is
    // not stopped. A link that opens later still shows in the headline, through refresh().
    connect(_wait, &QTimer::timeout, this, [this] {
        if (_syncing)
            finish(QStringLiteral("Recherche automatique de la Caisse Principale sur le réseau local (UDP :8090)..."), false);
    });

    // A service change may settle a running attempt, so it goes through onServiceChanged(); a
    // settings change only needs the card redrawn.
    connect(&_mesh, &LanMeshService::changed, this, &MasterConnectionCard::onServiceChanged);
    connect(&_settings, &SettingsProvider::changed, this, &MasterConnectionCard::refresh);
    refresh();
}

void MasterConnectionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButton();
}

// Moves the button between the field row and the column; it stays a child of the card throughout.
// At a width of 800 a master has it beside the address, while a station, which also shows the
// code, has it underneath.
void MasterConnectionCard::placeButton()
{
    // Beside the fields on a wide card, under them on a narrow one; a station's card also
    // holds the code field, which needs its own room.
    const bool beside = width() >= (_codeBox->isVisibleTo(this) ? 1000 : 560);
    // Without this, each resize and each refresh would take the button out of its layout and put
    // it back.
    if (beside == _buttonBeside)
        return;
    _buttonBeside = beside;
    if (beside) {
        _column->removeWidget(_connect);
        _fieldRow->addWidget(_connect, 0, Qt::AlignBottom);
    } else {
        _fieldRow->removeWidget(_connect);
        // Inserted at the status label's place, so the button stays above the message as it was
        // first laid out.
        _column->insertWidget(_column->indexOf(_status), _connect, 0, Qt::AlignLeft);
    }
}

// On a wait already running, QTimer starts the count again with the new interval.
void MasterConnectionCard::setConnectWaitMs(int ms)
{
    _wait->setInterval(ms);
}

// Redraws from current values and may be called at any time. It does not touch the status message
// or the two fields, so a result stays readable through later changes.
void MasterConnectionCard::refresh()
{
    const bool master = _settings.deviceRole() == DeviceRole::masterPos;
    if (master) {
        _headline->setText(QStringLiteral("Ce poste est la Caisse Principale (Serveur Maître LAN Actif)"));
        const std::optional<QString> ip = _mesh.localIp();
        _detail->setText(QStringLiteral("IP locale pour vos autres écrans : ") + ip.value_or(QStringLiteral("Détection auto"))
                         + QStringLiteral(":8089 • ") + QString::number(_mesh.clientCount()) + QStringLiteral(" écran(s) connecté(s)"));
    } else {
        if (_mesh.isClientConnected())
            _headline->setText(QStringLiteral("Connecté en temps réel à la Caisse Principale (") + _mesh.masterIp().value_or(QString())
                               + QStringLiteral(":8089)"));
        else
            _headline->setText(QStringLiteral("Mode Terminal Connecté (") + roleLabel(_settings.deviceRole())
                               + QStringLiteral(") — Découverte Auto UDP :8090"));
        _detail->setText(QStringLiteral("Les commandes, salles, tables et statuts cuisine sont synchronisés instantanément avec la Caisse Principale."));
    }
    const std::optional<QString> localIp = _mesh.localIp();
    // Offered to the master alone, and only with an address to copy.
    _copyIp->setVisible(master && localIp && !localIp->isEmpty());
    if (localIp)
        _copyIp->setText(SetupWidgets::buttonText(QStringLiteral("Copier IP (") + *localIp + u')'));
    // Live: this master's server runs, or this station's link to the master is open.
    const bool live = master ? _mesh.isServerRunning() : _mesh.isClientConnected();
    const QColor tone = MeshScreenColors::color(live ? MeshScreenColors::kLive : MeshScreenColors::kInfo);
    const QString icon = live ? QStringLiteral("wifi") : QStringLiteral("router");
    // The icon and the frame depend on `live` alone, so they are redone only when it flips, or on
    // the first call, when the label is still empty.
    if (_liveIcon->property("live") != QVariant(live) || _liveIcon->text().isEmpty()) {
        _liveIcon->setProperty("live", live);
        // A throwaway label: its text, font, style and size are copied to the icon already in the
        // layout, and it is deleted before it can show on the card.
        QLabel* fresh = SetupWidgets::glyph(this, icon, 24, tone);
        _liveIcon->setText(fresh->text());
        _liveIcon->setFont(fresh->font());
        _liveIcon->setStyleSheet(fresh->styleSheet());
        _liveIcon->setFixedSize(fresh->size());
        delete fresh;
        // Sets the property that the frame rules in the card's style sheet select on.
        SetupWidgets::setRole(this, live ? QStringLiteral("success") : QStringLiteral("selected"), "tone");
    }
    // Must precede placeButton(), whose width limit depends on whether the code field is shown.
    _codeBox->setVisible(!master);
    placeButton();
    _connect->setEnabled(!_syncing);
    _connect->setText(_syncing ? QStringLiteral("Connexion en cours…") : SetupWidgets::buttonText(QStringLiteral("Connecter & Synchroniser")));
}

// Permission, code check and saving come first, and each can end the call before _syncing is set,
// so a refusal there leaves the button usable and the current link untouched.
void MasterConnectionCard::connectAndSync()
{
    if (_syncing)
        return;
    if (!SupervisorAuthDialog::ensurePermission(this, QStringLiteral("CONFIGURATION RÉSEAU LAN"),
                                                QStringLiteral("Autorisation administrateur requise pour modifier l'adresse du serveur Master LAN."),
                                                QStringLiteral("changeSettings")))
        return;
    const QString ip = _address->text().trimmed();
    const QString code = _code->text().trimmed();
    const bool master = _settings.deviceRole() == DeviceRole::masterPos;
    // An empty code is let through and passed on as it is. "123" is stopped for having 3 digits. A
    // master does not use the code, so nothing is checked for it.
    if (!master && !code.isEmpty() && code.size() != 6) {
        finish(QStringLiteral("Le code PIN LAN compte 6 chiffres : recopiez celui affiché sur la Caisse Principale."), true);
        return;
    }
    SettingsUpdate update;
    // An empty field is saved too, which clears an address stored earlier.
    update.masterServerIp = ip;
    const SettingsResult saved = _settings.saveSettings(update);
    if (!saved.success) {
        finish(QStringLiteral("Adresse non enregistrée : ") + saved.message, true);
        return;
    }
    // Set before refresh(), which locks the button from it, and before the service starts, so that
    // a change signalled during the start counts towards this attempt.
    _syncing = true;
    _status->hide();
    refresh();
    if (master) {
        _mesh.startMasterServer();
        if (_mesh.isServerRunning())
            finish(QStringLiteral("Serveur Caisse Principale actif (") + _mesh.localIp().value_or(QStringLiteral("LAN")) + QStringLiteral(":8089)"), false);
        else
            finish(QStringLiteral("Impossible de démarrer le serveur LAN."), true);
        return;
    }
    _mesh.stopClient();
    // Started before the client: if the service signals a result from within startClient(),
    // finish() stops the wait, and a later start would set it running again.
    _wait->start();
    // An empty field is passed as no address at all, not as an empty one.
    _mesh.startClient(ip.isEmpty() ? std::nullopt : std::optional<QString>(ip), code);
    _code->clear();
    // Covers a result that is already there without a signal to come. If a signal has settled the
    // attempt in the meantime, this is a plain refresh.
    onServiceChanged();
}

// Settles a station's running attempt: an open link is a success, a refusal text a failure, and
// with neither the wait goes on. A master's attempt is settled in connectAndSync(), so here it is
// only redrawn.
void MasterConnectionCard::onServiceChanged()
{
    if (_syncing && _settings.deviceRole() != DeviceRole::masterPos) {
        if (_mesh.isClientConnected()) {
            const QString address = _mesh.masterIp().value_or(_address->text().trimmed());
            // The link is open either way; the answer only decides whether the message speaks of a
            // synchronisation or of a connection.
            if (_mesh.requestSnapshotSync())
                finish(QStringLiteral("Synchronisé avec la Caisse Principale (") + address + QStringLiteral(") !"), false);
            else
                finish(QStringLiteral("Connecté en temps réel à ") + address, false);
            return;
        }
        if (!_mesh.lastLeaseRefusal().isEmpty()) {
            finish(_mesh.lastLeaseRefusal(), true);
            return;
        }
    }
    refresh();
}

// _syncing has to be cleared before refresh(), or the button would stay locked with its waiting
// text. Stopping the timer keeps a late timeout from replacing this message.
void MasterConnectionCard::finish(const QString& message, bool failure)
{
    _syncing = false;
    _wait->stop();
    _status->setText(message);
    SetupWidgets::setRole(_status, failure ? QStringLiteral("error") : QStringLiteral("success"));
    _status->show();
    refresh();
}
