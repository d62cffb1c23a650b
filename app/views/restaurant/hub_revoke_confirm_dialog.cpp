/*
 * Asks the user to confirm before a satellite is revoked, and hands back yes or no. ask() runs the
 * dialog modally on the stack; the constructor fills the shell's title, body and footer from the
 * one satellite record, with the body's wording coming from message(). Both footer buttons end the
 * loop through reject() or accept(). Nothing here revokes the device: that is left to the caller
 * that gets true.
 */
#include "views/restaurant/hub_revoke_confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/restaurant/mesh_screen_colors.h"
#include "views/setup/setup_wizard_widgets.h"

namespace {

// An unnamed device is called by its id, so the title still tells which screen is meant.
QString nameOf(const ConnectedSatelliteInfo& satellite)
{
    return satellite.deviceName.isEmpty() ? satellite.deviceId : satellite.deviceName;
}

} // namespace

HubRevokeConfirmDialog::HubRevokeConfirmDialog(const ConnectedSatelliteInfo& satellite, QWidget* parent)
    : PosDialogShell({QStringLiteral("Révoquer ") + nameOf(satellite) + QStringLiteral(" ?"), QString(), QStringLiteral("block"),
                      MeshScreenColors::color(MeshScreenColors::kDanger), 460, std::nullopt, true},
                     parent)
{
    setObjectName(QStringLiteral("hubRevokeConfirm"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 12);
    auto* text = new QLabel(message(satellite), body);
    text->setObjectName(QStringLiteral("hubRevokeMessage"));
    text->setWordWrap(true);
    SetupWidgets::keepHeight(text);
    column->addWidget(text);
    setBody(body);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 10, 20, 14);
    row->setSpacing(12);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("hubRevokeCancel"));
    cancel->setMinimumHeight(48);
    cancel->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* revoke = new QPushButton(QStringLiteral("Révoquer"), footer);
    revoke->setObjectName(QStringLiteral("hubRevokeAccept"));
    revoke->setMinimumHeight(48);
    // A focused auto-default button would take Enter for itself. With this off, Enter goes to the
    // dialog's default button, so it cancels even when the focus has moved here; Space still
    // presses this one.
    revoke->setAutoDefault(false);
    revoke->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; padding: 0 22px; font-weight: 700; }"
                                         "QPushButton:focus { border: 2px solid white; }")
                              .arg(MeshScreenColors::color(MeshScreenColors::kDanger).name()));
    connect(revoke, &QPushButton::clicked, this, &QDialog::accept);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(revoke);
    setFooter(footer);
}

QString HubRevokeConfirmDialog::message(const ConnectedSatelliteInfo& satellite)
{
    // Kind and address complete the title, which gives the name or id: together they tell apart
    // two screens that share a name.
    return QStringLiteral("Cet écran (") + SatelliteKindLook::of(satellite.appType).longLabel + QStringLiteral(" · ") + satellite.ipAddress
        + QStringLiteral(") sera immédiatement déconnecté et ne pourra plus se reconnecter tant que vous ne le réautorisez pas.");
}

bool HubRevokeConfirmDialog::ask(QWidget* context, const ConnectedSatelliteInfo& satellite)
{
    HubRevokeConfirmDialog dialog(satellite, context);
    return dialog.exec() == QDialog::Accepted;
}
