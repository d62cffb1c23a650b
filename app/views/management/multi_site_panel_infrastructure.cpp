/*
 * Builds the panel's two infrastructure cards and runs the standby pull that a user starts by
 * hand. Each builder reads the settings and the standby service while it creates its widgets and
 * updates none of them later, so a change of state shows only once redraw() has run. The pull
 * shares three members with the hot-standby card: _testRunning, _testMessage and _testOutcome.
 * testStandbySync() resets them and redraws, then leaves the blocking call to a zero-delay timer.
 * Its closure, finish, stores the outcome, redraws and emits testFinished.
 */
#include "views/management/multi_site_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/network/standby_failover_service.h"
#include "providers/settings_provider.h"
#include "views/management/analytics_look.h"
#include "views/management/multi_site_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/layout_aligned_label.h"
#include "views/widgets/payment/button_progress_ring.h"

// The enterprise infrastructure cards: the delivery webhooks and the hot standby, read from the
// settings and the standby service at each redraw, and the on-demand standby synchronisation.

namespace {

using AnalyticsLook::css;

// Appended by standbyBaseAddress() only when the master address holds no colon.
constexpr int kStoreNetworkPort = 8089;

// Theme colours are looked up on `parent`, while the labels belong to the inner box. The text
// column takes all the spare width and both labels wrap, so a long title grows downwards beside
// the icon, which stays pinned to the top.
QWidget* cardTitle(const QString& icon, const QColor& colour, const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(CartViews::iconLabel(icon, 24, colour, box), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* t = new QLabel(title, box);
    t->setWordWrap(true);
    t->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 800; border: none;").arg(css(AppTheme::textOf(parent))));
    texts->addWidget(t);
    auto* s = new QLabel(subtitle, box);
    s->setWordWrap(true);
    s->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none;").arg(css(AppTheme::textMutedOf(parent))));
    texts->addWidget(s);
    row->addLayout(texts, 1);
    return box;
}

// The row has no parent yet: the caller must hand it to a column with addLayout(), which takes
// ownership and reparents the pills' layout. Callers add the final stretch themselves, after the
// last pill, to keep the pills at their natural width on the leading side.
QHBoxLayout* pillRow()
{
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    return row;
}

// `configured` says only that a secret is present; whether the webhooks are switched on is shown
// by the card's own pill, so a row can be green while that pill says they are off. The object name
// is the lowercased platform, so "Glovo" gives "endpoint_glovo".
QWidget* endpointRow(const QString& platform, const QString& route, bool configured, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("endpoint_") + platform.toLower());
    // The style below selects on this property instead of on plain QFrame. QLabel derives from
    // QFrame, so an unqualified selector would give the labels inside the row the same background
    // and rounded corners. The property is set before the style sheet, so the selector already
    // matches when the style is first applied.
    box->setProperty("endpointRow", true);
    box->setStyleSheet(QStringLiteral("QFrame[endpointRow=\"true\"] { background: %1; border-radius: 8px; }").arg(css(AppTheme::panelRecessedOf(parent))));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto* top = new QHBoxLayout();
    top->addWidget(MultiSiteLook::line(platform, AppTheme::textOf(parent), 14, 700, box), 1);
    const QColor colour = configured ? AppTheme::primaryGreenOf(parent) : AppTheme::accentOrangeOf(parent);
    QWidget* state = MultiSiteLook::pill(configured ? QStringLiteral("verified") : QStringLiteral("gpp_maybe"),
                                         configured ? QStringLiteral("Secret configuré") : QStringLiteral("Secret manquant"), colour, box);
    state->setObjectName(QStringLiteral("secretState"));
    top->addWidget(state);
    column->addLayout(top);
    auto* path = new QLabel(QStringLiteral("POST ") + route, box);
    path->setObjectName(QStringLiteral("endpointPath"));
    // The style hint makes Qt look for another monospace family where this one is not installed,
    // so the route keeps its fixed pitch.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(12);
    path->setFont(mono);
    path->setStyleSheet(QStringLiteral("color: %1; border: none;").arg(css(AppTheme::textMutedOf(parent))));
    // Under its platform's name on either side, though the route itself reads left to right.
    alignAlongLayout(path, Qt::AlignLeading | Qt::AlignVCenter);
    column->addWidget(path);
    return box;
}

// `name` goes on the box and, with "Value" appended, on the value label: "standbyMisses" gives
// "standbyMissesValue". Label and value have equal stretch, so they share the width evenly.
QWidget* infoLine(const QString& label, const QString& value, const QColor& valueColor, const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(10);
    row->addWidget(MultiSiteLook::line(label, AppTheme::textMutedOf(parent), 13, 500, box), 1);
    ShiftFittedLabel* v = MultiSiteLook::line(value, valueColor, 13, 700, box, true);
    v->setObjectName(name + QStringLiteral("Value"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Keeps the colour readable from the widget as "#rrggbb", without parsing a style sheet.
    v->setProperty("accent", valueColor.name());
    row->addWidget(v, 1);
    return box;
}

struct RoleLook {
    QString label;
    QColor colour;
};

// The switch has no default, so a compiler can point out a role added to the enum but not handled
// here. `disabled` breaks out to the return after the switch, and a value outside the enum would
// end there too, so a look is returned in every case.
RoleLook roleLook(StandbyRole role, const QWidget* context)
{
    switch (role) {
    case StandbyRole::primaryMaster: return {QStringLiteral("Caisse Maître (Primaire)"), AppTheme::accentBlueOf(context)};
    case StandbyRole::hotStandbySecondary: return {QStringLiteral("Standby Chaud (Secondaire)"), AppTheme::primaryGreenOf(context)};
    case StandbyRole::promotedMaster: return {QStringLiteral("Promu Maître (Failover)"), AppTheme::accentOrangeOf(context)};
    case StandbyRole::disabled: break;
    }
    return {QStringLiteral("Désactivé"), AppTheme::textSubtleOf(context)};
}

} // namespace

// Both inputs are trimmed first, so a master made of blanks counts as unset and the standby host
// is used. Any colon in the master, from a scheme or from a port, means it is returned as written.
// A bare host "caisse1" gets the http scheme in front and port 8089 behind. The standby host never
// gets either: it is returned trimmed and otherwise unchanged.
QString MultiSiteBiPanel::standbyBaseAddress(const QString& masterServerIp, const QString& standbySecondaryHostUrl)
{
    const QString master = masterServerIp.trimmed();
    if (!master.isEmpty())
        return master.contains(u':') ? master : QStringLiteral("http://") + master + u':' + QString::number(kStoreNetworkPort);
    return standbySecondaryHostUrl.trimmed();
}

QWidget* MultiSiteBiPanel::buildEnterpriseInfrastructureSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("enterpriseInfrastructure"));
    // The cast gives both branches of the conditional a common type, since QHBoxLayout and
    // QVBoxLayout pointers do not convert to each other. With equal stretch the cards get the same
    // share of the width when wide, and stack with the hot standby first otherwise.
    QBoxLayout* layout = _layout.wide ? static_cast<QBoxLayout*>(new QHBoxLayout(section)) : new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(buildHotStandbyCard(section), 1);
    layout->addWidget(buildDeliveryWebhooksCard(section), 1);
    return section;
}

QWidget* MultiSiteBiPanel::buildDeliveryWebhooksCard(QWidget* parent)
{
    // settings() may give null; every read below tests it first, and the card then shows the
    // webhooks as disabled and both secrets as missing.
    const SettingsProvider* s = settings();
    const bool enabled = s && s->deliveryWebhooksEnabled();
    // Filled in by MultiSiteLook::card(), so nothing may be added to it before that call.
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, AppTheme::borderOf(parent));
    card->setObjectName(QStringLiteral("deliveryWebhooksCard"));
    column->setSpacing(10);
    column->addWidget(cardTitle(QStringLiteral("delivery_dining"), AppTheme::accentOrangeOf(parent), QStringLiteral("Webhooks Livraison (Glovo / Yassir)"),
                                QStringLiteral("Injection commandes KDS sécurisée par HMAC-SHA256"), card));
    QHBoxLayout* pills = pillRow();
    QWidget* status = enabled ? MultiSiteLook::pill(QStringLiteral("verified_user"), QStringLiteral("Webhooks Actifs"), AppTheme::primaryGreenOf(parent), card)
                              : MultiSiteLook::pill(QStringLiteral("block"), QStringLiteral("Webhooks Désactivés"), AppTheme::textSubtleOf(parent), card);
    status->setObjectName(QStringLiteral("webhooksStatusPill"));
    pills->addWidget(status);
    pills->addStretch(1);
    column->addLayout(pills);
    // Only the presence of the secret reaches the row, never its text; a secret made of blanks
    // counts as missing.
    column->addWidget(endpointRow(QStringLiteral("Glovo"), QStringLiteral("/api/webhooks/delivery/glovo"),
                                  s && !s->glovoWebhookSecret().trimmed().isEmpty(), card));
    column->addWidget(endpointRow(QStringLiteral("Yassir"), QStringLiteral("/api/webhooks/delivery/yassir"),
                                  s && !s->yassirWebhookSecret().trimmed().isEmpty(), card));
    auto* note = new QWidget(card);
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->addWidget(CartViews::iconLabel(QStringLiteral("lock"), 16, AppTheme::textSubtleOf(parent), note), 0, Qt::AlignTop);
    auto* noteText = new QLabel(QStringLiteral("Les secrets HMAC sont chiffrés dans le coffre local (AES-256) et jamais affichés en clair. "
                                               "Déduplication idempotente active."), note);
    noteText->setWordWrap(true);
    noteText->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; border: none;").arg(css(AppTheme::textSubtleOf(parent))));
    noteRow->addWidget(noteText, 1);
    column->addWidget(note);
    // Takes up the spare height when the neighbouring card is taller, so the content stays at the
    // top.
    column->addStretch(1);
    return card;
}

// Draws from three sources: the role and the sync counters come from the service, the replication
// switch, miss limit and host from the settings, and the last test from the panel's members. The
// role pill and the replication pill therefore have different origins and need not agree.
QWidget* MultiSiteBiPanel::buildHotStandbyCard(QWidget* parent)
{
    const SettingsProvider* s = settings();
    const StandbyFailoverService& service = standby();
    QVBoxLayout* column = nullptr;
    QFrame* card = MultiSiteLook::card(parent, &column, AppTheme::borderOf(parent));
    card->setObjectName(QStringLiteral("hotStandbyCard"));
    column->setSpacing(10);
    column->addWidget(cardTitle(QStringLiteral("sync"), AppTheme::accentBlueOf(parent), QStringLiteral("Failover Hot-Standby LAN"),
                                QStringLiteral("Réplication SHA-256 & bascule automatique Master"), card));
    QHBoxLayout* pills = pillRow();
    const RoleLook role = roleLook(service.role(), parent);
    QWidget* rolePill = MultiSiteLook::pill(QStringLiteral("dns"), role.label, role.colour, card);
    rolePill->setObjectName(QStringLiteral("standbyRolePill"));
    pills->addWidget(rolePill);
    const bool replication = s && s->hotStandbyEnabled();
    QWidget* replicationPill = replication
        ? MultiSiteLook::pill(QStringLiteral("check_circle"), QStringLiteral("Activé (%1s)").arg(s->hotStandbySyncIntervalSec()), AppTheme::primaryGreenOf(parent), card)
        : MultiSiteLook::pill(QStringLiteral("pause_circle"), QStringLiteral("Désactivé"), AppTheme::textSubtleOf(parent), card);
    replicationPill->setObjectName(QStringLiteral("standbyReplicationPill"));
    pills->addWidget(replicationPill);
    pills->addStretch(1);
    column->addLayout(pills);

    const QColor text = AppTheme::textOf(parent);
    // Empty until the service has a synchronisation to report, which is shown as "Jamais
    // synchronisé" rather than as a blank date.
    const std::optional<QDateTime> last = service.lastSyncTime();
    column->addWidget(infoLine(QStringLiteral("Dernière synchro"), last ? last->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QStringLiteral("Jamais synchronisé"),
                               text, QStringLiteral("standbyLastSync"), card));
    // Shown against the configured limit: two misses with a limit of 3 read "2 / 3". Without
    // settings the limit shown is 3. The line turns red from the first miss, well before the limit
    // is reached.
    const int misses = service.consecutiveMisses();
    column->addWidget(infoLine(QStringLiteral("Échecs consécutifs"),
                               QStringLiteral("%1 / %2").arg(misses).arg(s ? s->hotStandbyFailoverMisses() : 3),
                               misses >= 1 ? AppTheme::accentRedOf(parent) : text, QStringLiteral("standbyMisses"), card));
    column->addWidget(infoLine(QStringLiteral("Synchros réussies"), QString::number(service.successfulSyncs()), text, QStringLiteral("standbySuccesses"), card));
    const QString host = s ? s->standbySecondaryHostUrl().trimmed() : QString();
    column->addWidget(infoLine(QStringLiteral("Hôte Standby LAN"), host.isEmpty() ? QStringLiteral("Non configuré") : host, text, QStringLiteral("standbyHost"), card));

    // testStandbySync() clears the message when it starts, so no box is drawn during a run and the
    // last result stays across redraws until the next test. An outcome without a value is drawn as
    // a failure.
    if (!_testMessage.isEmpty()) {
        const bool success = _testOutcome.value_or(false);
        column->addWidget(MultiSiteLook::messageBox(success ? QStringLiteral("check_circle") : QStringLiteral("info"), _testMessage,
                                                    success ? AppTheme::primaryGreenOf(parent) : AppTheme::accentRedOf(parent),
                                                    QStringLiteral("standbyTestMessage"), card));
    }
    auto* button = new QPushButton(_testRunning ? QStringLiteral("Synchronisation en cours...") : QStringLiteral("Tester Sync Standby"), card);
    button->setObjectName(QStringLiteral("standbyTestButton"));
    button->setIcon(glyphIcon(QStringLiteral("sync"), Qt::white, 18));
    CartViews::styleButton(button, QColor(0x25, 0x63, 0xEB), Qt::white, 48, std::nullopt, true);
    // The label, the enabled state and the ring all follow _testRunning as it is now; they change
    // at the next redraw, not by themselves.
    button->setEnabled(!_testRunning);
    auto* ring = new ButtonProgressRing(button, Qt::white);
    ring->setRunning(_testRunning);
    connect(button, &QPushButton::clicked, this, &MultiSiteBiPanel::testStandbySync);
    column->addWidget(button);
    column->addStretch(1);
    return card;
}

// One test at a time. The button is disabled during a run, but this is a public method and the
// pull spins an event loop, so a second call can still arrive and is ignored here. Without any
// address, testFinished is emitted before this returns, so a listener must connect first.
void MultiSiteBiPanel::testStandbySync()
{
    if (_testRunning)
        return;
    _testRunning = true;
    _testMessage.clear();
    _testOutcome.reset();
    redraw();
    const SettingsProvider* s = settings();
    const QString base = standbyBaseAddress(s ? s->masterServerIp() : QString(), s ? s->standbySecondaryHostUrl() : QString());
    QPointer<MultiSiteBiPanel> self(this);
    // The closure owns a share of the flag, so the flag can still be read after the panel has been
    // destroyed. It is tested before anything is reached through `self`.
    std::shared_ptr<bool> alive = _alive;
    const auto finish = [self, alive](std::optional<bool> outcome, const QString& message) {
        if (!*alive || !self)
            return;
        self->_testRunning = false;
        self->_testOutcome = outcome;
        self->_testMessage = message;
        self->redraw();
        // Comes last, once the members are settled and drawn, so a slot that reads testOutcome()
        // or testMessage() gets the final values and may start another test.
        emit self->testFinished();
    };
    if (base.isEmpty()) {
        finish(false, QStringLiteral("Aucune adresse Master ou Standby configurée dans les paramètres."));
        return;
    }
    // The pull waits on a local event loop: it starts after this redraw has been shown, and the
    // panel may be gone when it returns.
    QTimer::singleShot(0, this, [this, base, finish] {
        // Fetched before the pull because standby() needs the panel. After the pull the code uses
        // only this reference and finish, which checks for itself that the panel is still there.
        StandbyFailoverService& service = standby();
        try {
            const bool ok = service.syncOnceFromMaster(base);
            QString message;
            // On success the message carries the counts of this import, read from the service
            // straight after the pull. On failure the service's own error text is preferred, and
            // the generic sentence covers an absent or blank one.
            if (ok)
                message = QStringLiteral("Synchronisation Standby réussie (%1 articles, %2 bons KDS).")
                              .arg(service.lastImportedProducts())
                              .arg(service.lastImportedKitchenOrders());
            else
                message = service.lastError().value_or(QString()).trimmed().isEmpty() ? QStringLiteral("Échec de synchronisation avec le serveur Master.")
                                                                                        : *service.lastError();
            finish(ok, message);
        } catch (const std::exception& error) {
            // Exceptions end in finish as well, so _testRunning is cleared and the button becomes
            // usable again.
            finish(false, QStringLiteral("Erreur test Standby : ") + QString::fromUtf8(error.what()));
        }
    });
}
