/*
 * Shows how to reach and pair with this till, and turns clicks into signals. The constructor
 * builds the cards once, with the changing labels still empty, then calls refresh(), which reads
 * the mesh and the settings again and rewrites the address, the start button, the QR code, the
 * chip and the TV link. Copy buttons go round the labels: they fetch their text at the click, from
 * the static helpers or the mesh, so the clipboard gets the plain value without the marks added
 * for display.
 */
#include "views/restaurant/hub_telemetry_column.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/network/lan_mesh_service.h"
#include "providers/settings_provider.h"
#include "views/auth/left_to_right_text.h"
#include "views/restaurant/connected_screens_hub_dialog.h"
#include "views/restaurant/mesh_screen_colors.h"
#include "views/restaurant/pairing_qr_encoder.h"
#include "views/restaurant/pairing_qr_view.h"
#include "views/settings/mesh_pairing_card.h"
#include "views/setup/setup_wizard_widgets.h"

namespace {

// Returns the box for the outer layout and hands its inner layout back through `column`. The
// constructor reuses one variable for its cards, so whatever it adds to `column` lands in the card
// made last; moving a block above its card() call would put its widgets in the previous card.
QWidget* card(QWidget* parent, const QString& key, const QString& heading, QVBoxLayout*& column)
{
    QWidget* box = SetupWidgets::box(parent, key);
    column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* title = new QLabel(heading, box);
    title->setProperty("role", QStringLiteral("rowTitle"));
    title->setWordWrap(true);
    SetupWidgets::keepHeight(title);
    column->addWidget(title);
    return box;
}

// The label starts without text; refresh() writes it later.
QLabel* selectable(QWidget* parent, const QString& key, int pixelSize)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    SetupWidgets::keepHeight(label);
    return label;
}

} // namespace

HubTelemetryColumn::HubTelemetryColumn(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent)
    : QWidget(parent)
    , _mesh(mesh)
    , _settings(settings)
{
    using namespace SetupWidgets;
    setObjectName(QStringLiteral("hubTelemetryColumn"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    // Address.
    QVBoxLayout* column = nullptr;
    outer->addWidget(card(this, QStringLiteral("hubAddressCard"), QStringLiteral("ADRESSE CAISSE PRINCIPALE (LAN)"), column));
    auto* addressRow = new QHBoxLayout;
    _address = selectable(this, QStringLiteral("hubMasterAddress"), 22);
    addressRow->addWidget(_address, 1);
    QPushButton* copy = button(this, QStringLiteral("hubCopyAddress"), QStringLiteral("Copier"), QStringLiteral("content_copy"), QStringLiteral("plain"));
    // The address is worked out at the click rather than captured here, so a port or IP that
    // changed since the last refresh is copied as it is now.
    connect(copy, &QPushButton::clicked, this, [this] { emit copyRequested(masterAddress(_mesh), QStringLiteral("Adresse Master")); });
    addressRow->addWidget(copy);
    column->addLayout(addressRow);
    _start = button(this, QStringLiteral("hubStartServer"), QStringLiteral("Démarrer le serveur LAN"), QStringLiteral("bolt"), QStringLiteral("success"));
    connect(_start, &QPushButton::clicked, this, &HubTelemetryColumn::startServerRequested);
    column->addWidget(_start);

    // Pairing code, renew and the auto-approval switch.
    outer->addWidget(new MeshPairingCard(_mesh, this));

    // QR code.
    outer->addWidget(card(this, QStringLiteral("hubQrCard"), QStringLiteral("QR CODE DE JUMELAGE RAPIDE"), column));
    auto* qrRow = new QHBoxLayout;
    qrRow->setSpacing(14);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("hubQrFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#hubQrFrame { background: %1; border: 1px solid %2; }")
                             .arg(MeshScreenColors::color(MeshScreenColors::kQrLight).name(), MeshScreenColors::color(MeshScreenColors::kQrFrame).name()));
    auto* frameLayout = new QVBoxLayout(frame);
    // One pixel on each side keeps the frame's 1 px border visible: the QR view paints its whole
    // area white and would cover it.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    _qr = new PairingQrView(frame);
    frameLayout->addWidget(_qr);
    qrRow->addWidget(frame, 0, Qt::AlignTop);
    auto* qrTexts = new QVBoxLayout;
    qrTexts->setSpacing(6);
    auto* oneClick = new QLabel(QStringLiteral("Association 1-clic"), this);
    oneClick->setProperty("role", QStringLiteral("rowTitle"));
    qrTexts->addWidget(oneClick);
    qrTexts->addWidget(text(this, QStringLiteral("Scannez ce QR ou copiez le code de jumelage dans KDS, Kiosk, TV ou Waiter.")));
    _qrChip = new QLabel(this);
    _qrChip->setObjectName(QStringLiteral("hubQrChip"));
    _qrChip->setWordWrap(true);
    keepHeight(_qrChip);
    _qrChip->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 4px 10px; font-weight: 700;")
                               .arg(MeshScreenColors::css(MeshScreenColors::tint(MeshScreenColors::kLive, 0.14)),
                                    MeshScreenColors::color(MeshScreenColors::kLive).name()));
    qrTexts->addWidget(_qrChip);
    qrTexts->addStretch(1);
    qrRow->addLayout(qrTexts, 1);
    column->addLayout(qrRow);
    QPushButton* copyPayload = button(this, QStringLiteral("hubCopyPairingPayload"), QStringLiteral("Copier code de jumelage"),
                                      QStringLiteral("qr_code"), QStringLiteral("plain"));
    connect(copyPayload, &QPushButton::clicked, this,
            [this] { emit copyRequested(pairingPayload(_mesh, _settings), QStringLiteral("Code de jumelage")); });
    column->addWidget(copyPayload);

    // Smart TV link.
    outer->addWidget(card(this, QStringLiteral("hubSmartTvCard"), QStringLiteral("SMART TV — ZÉRO INSTALLATION"), column));
    _tvUrl = selectable(this, QStringLiteral("hubSmartTvUrl"), 14);
    _tvUrl->setWordWrap(true);
    column->addWidget(_tvUrl);
    column->addWidget(text(this, QStringLiteral("Ouvrez ce lien depuis le navigateur de votre Smart TV (Samsung, LG, Sony, Android TV) pour afficher le tableau "
                                                "d'appel en direct.")));
    QPushButton* copyTv = button(this, QStringLiteral("hubCopySmartTv"), QStringLiteral("Copier le lien Smart TV"), QStringLiteral("tv"),
                                 QStringLiteral("plain"));
    // Takes the URL from the mesh, not from _tvUrl, whose text holds invisible break marks that
    // would spoil a pasted link.
    connect(copyTv, &QPushButton::clicked, this, [this] { emit copyRequested(_mesh.smartTvBrowserUrl(), QStringLiteral("Lien Smart TV")); });
    column->addWidget(copyTv);
    outer->addStretch(1);

    // Must come last: refresh() writes through _address, _start, _qr, _qrChip and _tvUrl, which
    // are null until the lines above have run.
    refresh();
}

QString HubTelemetryColumn::masterAddress(const LanMeshService& mesh)
{
    // The fallback is the loopback address, so what is shown before an IP is known leads back to
    // the machine that uses it, not to this till from another device.
    return mesh.localIp().value_or(QStringLiteral("127.0.0.1")) + u':' + QString::number(mesh.activePort());
}

QString HubTelemetryColumn::pairingPayload(const LanMeshService& mesh, const SettingsProvider& settings)
{
    // Same fallback as masterAddress(), so the address on screen and the one in the QR code agree.
    // The QR code and its copy button both get their text here.
    return ConnectedScreensHubDialog::buildPairingPayload(mesh.localIp().value_or(QStringLiteral("127.0.0.1")), mesh.pairingCode(),
                                                          mesh.activePort(), settings.effectiveRestaurantBrandName());
}

void HubTelemetryColumn::setStartingServer(bool starting)
{
    // Kept in a field because a refresh may come while the start is under way; the button stays
    // disabled until this is called again with false.
    _starting = starting;
    refresh();
}

void HubTelemetryColumn::refresh()
{
    const QString address = masterAddress(_mesh);
    _address->setText(leftToRightText(address));
    // Only the master runs the server; a secondary till is the master's client.
    _start->setVisible(!_mesh.isServerRunning() && _settings.deviceRole() == DeviceRole::masterPos);
    _start->setEnabled(!_starting);
    // The symbol is rebuilt from the current values, so a new pairing code, port or brand name
    // reaches the QR code once refresh() runs.
    _qr->setMatrix(PairingQrEncoder::encode(pairingPayload(_mesh, _settings)));
    _qrChip->setText(leftToRightText(address + QStringLiteral(" · PIN ") + MeshPairingCard::shownCode(_mesh.pairingCode())));
    // The link holds no space: break marks let it wrap in the column instead of widening it.
    QString breakable;
    // The marks are zero-width spaces, put after '/', '?' and '=' and after indexes 12, 24, 36 and
    // so on; i > 0 leaves out index 0, which is also a multiple of 12. A '/' at index 24 meets
    // both tests but gets one mark.
    const QString url = _mesh.smartTvBrowserUrl();
    for (qsizetype i = 0; i < url.size(); ++i) {
        breakable += url.at(i);
        if (url.at(i) == u'/' || url.at(i) == u'?' || url.at(i) == u'=' || (i > 0 && i % 12 == 0))
            breakable += QChar(0x200B);
    }
    _tvUrl->setText(leftToRightText(breakable));
}
