/*
 * Runs the modal window that shows and steers the shop's LAN server and its satellites. Two column
 * widgets do the display; their signals arrive here, the action methods call the mesh service, and
 * the service's or the settings' change signal leads back to _refresh(), which updates the header
 * and both columns. _fit() sets the size when the window is shown, the resize event then reaches
 * _layoutFor(), and that moves the same two column widgets between a side-by-side and a stacked
 * arrangement. Several actions open nested dialogs, so they check through a guarded pointer that
 * the hub still exists before going on.
 */
#include "views/restaurant/connected_screens_hub_dialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/sound_service.h"
#include "providers/settings_provider.h"
#include "utils/json_text.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/hub_fleet_column.h"
#include "views/restaurant/hub_revoke_confirm_dialog.h"
#include "views/restaurant/hub_telemetry_column.h"
#include "views/restaurant/mesh_screen_colors.h"
#include "views/restaurant/visual_identity_studio_dialog.h"
#include "views/setup/setup_wizard_widgets.h"

namespace {

// Measured on the dialog, not on the host window: with the margins of sizeFor(), a host 852 wide
// gives exactly 820 and two columns, 851 gives one.
constexpr int kTwoColumnWidth = 820;
constexpr int kLeftPanelWidth = 390;
// Below this dialog width the title and the server badge use their short wording.
constexpr int kCompactWidth = 520;

// Wraps the content in a frameless area that scrolls vertically. setWidget() gives the area
// ownership of the content, so the content must be taken out again before the area is deleted if
// it is to live on.
QScrollArea* scroller(QWidget* parent, QWidget* content)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

} // namespace

// Creates the header, the columns and the notice before the first _layoutFor(), which moves the
// columns and calls _refresh(), and so needs all of them.
ConnectedScreensHubDialog::ConnectedScreensHubDialog(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent)
    : QDialog(parent)
    , _mesh(mesh)
    , _settings(settings)
{
    setObjectName(QStringLiteral("connectedScreensHub"));
    setModal(true);
    setWindowTitle(QStringLiteral("Écrans Connectés & Réseau Master LAN"));
    setAttribute(Qt::WA_StyledBackground);
    // The shared style sheet addresses the card by its object name. Swapping that selector for
    // this dialog's own name applies the same rules here, so the replacement must match the name
    // set above. The appended rule comes later and removes the rounded corners.
    setStyleSheet(SetupWidgets::styleSheet(parent ? parent : this).replace(QStringLiteral("#setupWizardCard"), QStringLiteral("#connectedScreensHub"))
                  + QStringLiteral("#connectedScreensHub { border-radius: 0; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 14, 18, 14);
    outer->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(SetupWidgets::glyph(this, QStringLiteral("devices"), 26, AppTheme::accentBlueOf(this)));
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("hubTitle"));
    _title->setProperty("role", QStringLiteral("title"));
    header->addWidget(_title, 1);
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("hubServerBadge"));
    header->addWidget(_badge);
    auto* close = SetupWidgets::button(this, QStringLiteral("hubClose"), QString(), QStringLiteral("close"), QStringLiteral("plain"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setFixedSize(48, 48);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    outer->addLayout(header);

    // Both columns are made once and kept for the dialog's life; changes of layout only give them
    // another parent.
    _left = new HubTelemetryColumn(_mesh, _settings, this);
    _right = new HubFleetColumn(_mesh, _settings, this);
    connect(_left, &HubTelemetryColumn::copyRequested, this, &ConnectedScreensHubDialog::copyToClipboard);
    connect(_left, &HubTelemetryColumn::startServerRequested, this, &ConnectedScreensHubDialog::ensureServerRunning);
    connect(_right, &HubFleetColumn::revokeRequested, this, &ConnectedScreensHubDialog::confirmRevoke);
    connect(_right, &HubFleetColumn::unrevokeRequested, this, [this](const QString& id) {
        SoundService::instance().playClick();
        _mesh.unrevokeSatellite(id);
    });
    connect(_right, &HubFleetColumn::studioRequested, this, &ConnectedScreensHubDialog::openStudio);

    _columns = new QBoxLayout(QBoxLayout::LeftToRight);
    _columns->setSpacing(16);
    outer->addLayout(_columns, 1);

    _notice = new QLabel(this);
    _notice->setObjectName(QStringLiteral("hubNotice"));
    _notice->setWordWrap(true);
    _notice->setMinimumHeight(44);
    _notice->hide();
    outer->addWidget(_notice);
    _noticeTimer = new QTimer(this);
    _noticeTimer->setSingleShot(true);
    // The notice disappears two seconds after the last message.
    _noticeTimer->setInterval(2000);
    connect(_noticeTimer, &QTimer::timeout, _notice, &QWidget::hide);

    connect(&_mesh, &LanMeshService::changed, this, &ConnectedScreensHubDialog::_refresh);
    connect(&_settings, &SettingsProvider::changed, this, &ConnectedScreensHubDialog::_refresh);
    // Lays out for the width that _fit() will set from the same host window, so that the columns
    // need not be rebuilt at the first show. Without a parent a window of 1280 x 800 is assumed.
    _layoutFor(sizeFor(parent ? parent->window()->size() : QSize(1280, 800)).width());
    _refresh();
}

void ConnectedScreensHubDialog::show(QWidget* context)
{
    // Without the application's holders there is neither a mesh nor settings to bind to, so the
    // hub is not opened and a warning is logged.
    RootHolders* holders = RootHolders::of(context);
    if (!holders) {
        qWarning() << "[ConnectedScreensHub] No settings provided to this screen";
        return;
    }
    show(context, holders->mesh(), holders->settings());
}

void ConnectedScreensHubDialog::show(QWidget* context, LanMeshService& mesh, SettingsProvider& settings)
{
    // The dialog lives on the stack: exec() blocks until it closes, and everything it owns goes
    // when this returns.
    ConnectedScreensHubDialog hub(mesh, settings, context);
    hub.exec();
}

// Writes the whole JSON again after each cut, because the limit applies to the encoded text and
// not to the name: an accented letter takes two bytes in UTF-8, and an escaped character takes
// more than one as well. A text of 229 bytes whose name ends in a plain letter loses that letter
// and is accepted at 228.
QString ConnectedScreensHubDialog::buildPairingPayload(const QString& ip, const QString& pairingCode, int port, const QString& storeName)
{
    QString store = storeName.trimmed();
    while (true) {
        const JsonText::OrderedObject object {
            {QStringLiteral("kavri_pair"), 1},
            {QStringLiteral("ip"), ip.trimmed()},
            {QStringLiteral("port"), port},
            {QStringLiteral("pin"), pairingCode.trimmed()},
            {QStringLiteral("store"), store},
        };
        const QByteArray json = JsonText::write(QVariant::fromValue(object));
        // An empty name also ends the loop, since nothing is left to shorten; without that test it
        // might not end.
        if (json.size() < 229 || store.isEmpty())
            return QString::fromUtf8(json);
        store.chop(1);
    }
}

// A 1280 x 800 window gives 1080 x 740, both capped (1248 and 768 before). A 400 x 700 window uses
// the small margin and gives 384 x 684.
QSize ConnectedScreensHubDialog::sizeFor(QSize window)
{
    const int margin = window.width() < 520 ? 8 : 16;
    return {std::clamp(window.width() - 2 * margin, 260, 1080), std::clamp(window.height() - 2 * margin, 240, 740)};
}

// Sizes the dialog from the host window less the on-screen keyboard, else from the primary screen,
// else from a fixed size. setFixedSize() also prevents resizing by hand.
void ConnectedScreensHubDialog::_fit()
{
    QSize window;
    int keyboard = 0;
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr) {
        window = host->size();
        // The keyboard panel is looked up by object name among the host's descendants and counts
        // only while visible.
        if (QWidget* panel = host->findChild<QWidget*>(QStringLiteral("virtualKeyboardPanel")); panel && panel->isVisible())
            keyboard = panel->height();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window = screen->availableSize();
    } else {
        window = QSize(1280, 800);
    }
    const QSize size = sizeFor(QSize(window.width(), window.height() - keyboard));
    setFixedSize(size);
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = host->geometry();
        // Centres in the part above the keyboard: with a host 800 high, a keyboard of 300 and a
        // dialog of 468, the top lies 16 below the host's top.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - keyboard - height()) / 2);
    }
}

// The size is set before the base class handles the event, so the dialog appears at its final size
// and place.
void ConnectedScreensHubDialog::showEvent(QShowEvent* event)
{
    _fit();
    QDialog::showEvent(event);
}

void ConnectedScreensHubDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    _layoutFor(event->size().width());
}

// Rebuilds the scroll areas only when the number of columns changes or on the first call; crossing
// the compact limit alone only rewrites the texts. The early return makes frequent resize events
// cheap.
void ConnectedScreensHubDialog::_layoutFor(int width)
{
    const bool two = width >= kTwoColumnWidth;
    const bool compact = width < kCompactWidth;
    if (_laidOut && two == _twoColumns && compact == _compact)
        return;
    // Compared before _compact is overwritten, because the result is needed at the end to decide
    // on the refresh.
    const bool compactChanged = compact != _compact;
    _compact = compact;
    if (!_laidOut || two != _twoColumns) {
        _twoColumns = two;
        // Take the columns out of the scroll areas that held them before they are dropped.
        for (QScrollArea* area : {_leftScroll, _rightScroll, _singleScroll}) {
            if (area) {
                // takeWidget() frees the content from the area, which would otherwise delete it.
                // In the stacked arrangement that content is the holder, and the columns must
                // leave it first, as deleting the holder deletes its children.
                if (area->takeWidget() == _singleHolder && _singleHolder) {
                    _left->setParent(this);
                    _right->setParent(this);
                    delete _singleHolder;
                    _singleHolder = nullptr;
                }
                _columns->removeWidget(area);
                // Deletion waits for the event loop, as this can run inside a resize event.
                area->deleteLater();
            }
        }
        _leftScroll = _rightScroll = _singleScroll = nullptr;
        if (two) {
            _leftScroll = scroller(this, _left);
            _leftScroll->setObjectName(QStringLiteral("hubLeftScroll"));
            _leftScroll->setFixedWidth(kLeftPanelWidth);
            _rightScroll = scroller(this, _right);
            _rightScroll->setObjectName(QStringLiteral("hubRightScroll"));
            _columns->addWidget(_leftScroll);
            _columns->addWidget(_rightScroll, 1);
        } else {
            // Created without a parent; the scroll area below takes ownership of it, and
            // addWidget() makes both columns its children.
            _singleHolder = new QWidget;
            auto* stack = new QVBoxLayout(_singleHolder);
            stack->setContentsMargins(0, 0, 0, 0);
            stack->setSpacing(16);
            stack->addWidget(_left);
            stack->addWidget(_right);
            _singleScroll = scroller(this, _singleHolder);
            _singleScroll->setObjectName(QStringLiteral("hubSingleScroll"));
            _columns->addWidget(_singleScroll, 1);
        }
        // Qt hides a widget when its parent changes, so the columns have to be shown again after
        // each move.
        _left->show();
        _right->show();
    }
    _laidOut = true;
    // The title is empty only before the first refresh, so the first layout fills in the texts
    // even when the compact state did not change.
    if (compactChanged || _title->text().isEmpty())
        _refresh();
}

// Reads everything afresh from the mesh on each call and keeps no copy of the server's state. The
// badge uses one tone throughout: full for the text, 14% for the ground and 40% for the border.
void ConnectedScreensHubDialog::_refresh()
{
    _title->setText(_compact ? QStringLiteral("Écrans Connectés LAN") : QStringLiteral("Écrans Connectés & Réseau Master LAN"));
    const bool running = _mesh.isServerRunning();
    const QRgb tone = running ? MeshScreenColors::kLive : MeshScreenColors::kAmber;
    QString label = running ? QStringLiteral("SERVEUR ACTIF") : QStringLiteral("SERVEUR ARRÊTÉ");
    if (_compact)
        label = running ? QStringLiteral("ACTIF") : QStringLiteral("ARRÊTÉ");
    _badge->setText(QStringLiteral("● ") + label);
    _badge->setProperty("active", running);
    _badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 14px; padding: 5px 12px; font-weight: 800;")
                              .arg(MeshScreenColors::color(tone).name(), MeshScreenColors::css(MeshScreenColors::tint(tone, 0.14)),
                                   MeshScreenColors::css(MeshScreenColors::tint(tone, 0.40))));
    _left->refresh();
    _right->refresh();
}

void ConnectedScreensHubDialog::_notify(const QString& message, Tone tone)
{
    const QRgb color = tone == Tone::success ? MeshScreenColors::kLive : tone == Tone::failure ? MeshScreenColors::kDanger : MeshScreenColors::kInfo;
    // Kept after the label is hidden, so lastNotice() still gives the text when the timer has run
    // out.
    _lastNotice = message;
    _notice->setText(message);
    _notice->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 10px; padding: 10px 14px; font-weight: 700;")
                               .arg(MeshScreenColors::color(color).name()));
    _notice->show();
    // Starting a running timer restarts it, so a second message gets its full two seconds.
    _noticeTimer->start();
}

void ConnectedScreensHubDialog::copyToClipboard(const QString& text, const QString& label)
{
    SoundService::instance().playClick();
    QGuiApplication::clipboard()->setText(text);
    _notify(label + QStringLiteral(" copié : ") + text, Tone::info);
}

// Does nothing while a start is in progress and refuses on a till that is not the master. A server
// that already runs is not started again, but its address is still announced as a success.
void ConnectedScreensHubDialog::ensureServerRunning()
{
    if (_startingServer)
        return;
    // A secondary till that opened a server of its own would stop handing its sales to the
    // master and draw the other tills' calls with its beacon.
    if (_settings.deviceRole() != DeviceRole::masterPos) {
        _notify(QStringLiteral("Ce poste n'est pas le poste maître : seul le maître ouvre le serveur LAN."), Tone::failure);
        return;
    }
    _startingServer = true;
    _left->setStartingServer(true);
    if (!_mesh.isServerRunning())
        _mesh.startMasterServer();
    // The outcome is judged by asking the mesh again, not by the start call. Without a known local
    // address the message names "localhost".
    if (_mesh.isServerRunning())
        _notify(QStringLiteral("Serveur Master LAN actif sur ") + _mesh.localIp().value_or(QStringLiteral("localhost")) + u':'
                    + QString::number(_mesh.activePort()),
                Tone::success);
    else
        _notify(QStringLiteral("Impossible de démarrer le serveur LAN."), Tone::failure);
    _startingServer = false;
    _left->setStartingServer(false);
}

// The row indexes the list as it stands at this moment; a row outside it, from a display that has
// since changed, is ignored.
void ConnectedScreensHubDialog::confirmRevoke(int row)
{
    const QList<ConnectedSatelliteInfo> satellites = _mesh.connectedSatellites();
    if (row < 0 || row >= satellites.size())
        return;
    // Copied, because the list can change while the dialogs below run their own event loops. The
    // later steps go by this satellite's id and not by its row.
    const ConnectedSatelliteInfo satellite = satellites.at(row);
    const QString name = satellite.deviceName.isEmpty() ? satellite.deviceId : satellite.deviceName;
    QPointer<ConnectedScreensHubDialog> self(this);
    // The permission comes first, then the confirmation. After each dialog self is tested: the hub
    // may have been destroyed while the dialog was open, and its members must not be touched then.
    if (!SupervisorAuthDialog::ensurePermission(this, QStringLiteral("RÉVOQUER UN ÉCRAN"),
                                                QStringLiteral("Autorisation administrateur requise pour déconnecter ") + name + u'.',
                                                QStringLiteral("changeSettings"))
        || !self)
        return;
    if (!HubRevokeConfirmDialog::ask(this, satellite) || !self)
        return;
    _mesh.revokeSatellite(satellite.deviceId);
    // The call above can set off further handlers, so self is tested once more before the notice.
    if (self)
        _notify(name + QStringLiteral(" a été révoqué immédiatement."), Tone::success);
}

void ConnectedScreensHubDialog::openStudio()
{
    QPointer<ConnectedScreensHubDialog> self(this);
    if (!SupervisorAuthDialog::ensurePermission(this, QStringLiteral("STUDIO VISUEL BORNE & TV"),
                                                QStringLiteral("Autorisation administrateur requise pour personnaliser les bornes et écrans TV."),
                                                QStringLiteral("changeSettings"))
        || !self)
        return;
    // Taken before the hub closes, since the studio opens over the hub's parent. Without a parent
    // the hub just closes.
    QPointer<QWidget> context(parentWidget());
    reject();
    // The zero timer lets the hub leave its own modal loop before the next dialog opens. The
    // lambda captures only the guarded parent and nothing of the hub, which may be gone by then;
    // the parent is tested again when the timer fires.
    if (context)
        QTimer::singleShot(0, context, [context] {
            if (context)
                VisualIdentityStudioDialog::show(context);
        });
}
