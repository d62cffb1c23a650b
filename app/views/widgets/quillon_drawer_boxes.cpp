// The read-only boxes of the side drawer: the operator's profile and the about box.

#include "views/widgets/quillon_drawer.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/update_service.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "providers/sync_status_provider.h"
#include "views/sales_screen/sales_screen.h"
#include "views/widgets/pos_dialog_shell.h"

namespace {

// Keeps the alpha channel: HexArgb gives "#aarrggbb", so an opaque white becomes "#ffffffff" and a
// black at alpha 128 "#80000000". Qt style sheets read eight digits in that same order.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace

// Builds the box from what the providers hold at the moment it opens; nothing here updates the
// labels afterwards. The box lives on the stack and exec() blocks inside the lambda until it is
// closed, so the captured screen is in use for that whole time.
void QuillonDrawer::openProfile()
{
    runOnScreen([](SalesScreen& screen) {
        RootHolders* h = screen.holders();
        AuthProvider* auth = AuthProvider::of(&screen);
        if (!h)
            return;
        // A null provider and a provider without a signed-in user both end as nullopt, and the
        // name and role labels then show their generic texts instead of failing.
        const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
        PosDialogShell box({QStringLiteral("Profil opérateur"), QString(), QStringLiteral("badge"), AppTheme::accentBlueOf(&screen), 420,
                            std::nullopt, false},
                           screen.window());
        box.setObjectName(QStringLiteral("drawerProfileBox"));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(20, 16, 20, 16);
        // The name is trimmed before the test, so a station made only of blanks counts as unnamed
        // and shows "CAISSE #01", the same fallback as in the about box.
        const QString station = h->settings().stationName().trimmed().isEmpty() ? QStringLiteral("CAISSE #01") : h->settings().stationName().trimmed();
        // First non-empty name wins: the company, then the selected warehouse, then a fixed text.
        // With no company and a warehouse "Dépôt 2", the line ends in "(Dépôt 2)".
        QString site = h->settings().companyName();
        if (site.isEmpty())
            site = h->settings().selectedWarehouseName();
        if (site.isEmpty())
            site = QStringLiteral("Caisse Principale");
        column->addWidget(new QLabel(QStringLiteral("Opérateur : ") + (user ? user->name : QStringLiteral("Opérateur"))));
        column->addWidget(new QLabel(QStringLiteral("Rôle : ") + (user ? user->roleDisplayName() : QStringLiteral("Serveur / Caissier"))));
        column->addWidget(new QLabel(QStringLiteral("Poste : ") + station + QStringLiteral(" (") + site + QStringLiteral(")")));
        // The session counts as open exactly when a shift is held; the one flag picks both the
        // word and its colour, so the two can't disagree.
        const bool open = h->shift().heldShift().has_value();
        auto* session = new QLabel(QStringLiteral("Session caisse : ") + (open ? QStringLiteral("Ouverte") : QStringLiteral("Fermée")));
        session->setStyleSheet(QStringLiteral("color: %1;").arg(css(open ? AppTheme::primaryGreenOf(&screen) : AppTheme::accentOrangeOf(&screen))));
        column->addWidget(session);
        box.setBody(body);
        auto* done = new QPushButton(QStringLiteral("Fermer"));
        done->setObjectName(QStringLiteral("drawerBoxClose"));
        done->setMinimumHeight(44);
        // Closing goes through accept(), which ends exec(). Its result is not read, since the box
        // has nothing to confirm.
        QObject::connect(done, &QPushButton::clicked, &box, &QDialog::accept);
        box.setFooter(done);
        box.exec();
    });
}

// Same build as the profile box, but without holders it gives up at once: station name and sync
// state both come from them.
void QuillonDrawer::openAbout()
{
    runOnScreen([](SalesScreen& screen) {
        RootHolders* h = screen.holders();
        if (!h)
            return;
        PosDialogShell box({QStringLiteral("KAVRI POS"), QString(), QStringLiteral("point_of_sale"), AppTheme::accentBlueOf(&screen), 440,
                            std::nullopt, false},
                           screen.window());
        box.setObjectName(QStringLiteral("drawerAboutBox"));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(20, 16, 20, 16);
        column->addWidget(new QLabel(QStringLiteral("Version v") + UpdateService::currentVersion));
        const QString station = h->settings().stationName().trimmed().isEmpty() ? QStringLiteral("CAISSE #01") : h->settings().stationName().trimmed();
        column->addWidget(new QLabel(QStringLiteral("Poste : ") + station));
        QLabel* state = nullptr;
        QLabel* note = nullptr;
        // Being online is only asked when synchronisation is configured. That gives three cases:
        // configured and online in green, configured and offline in orange, and not configured,
        // which is shown as a normal local mode and not as a lost connection.
        if (h->sync().isConfigured()) {
            const bool online = h->sync().isOnline();
            state = new QLabel(QStringLiteral("Synchronisation : ") + (online ? QStringLiteral("Connectée (en ligne)") : QStringLiteral("Mode hors-ligne actif")));
            state->setStyleSheet(QStringLiteral("color: %1;").arg(css(online ? AppTheme::primaryGreenOf(&screen) : AppTheme::accentOrangeOf(&screen))));
            note = new QLabel(QStringLiteral("Vos ventes continuent de fonctionner sans interruption et se synchronisent automatiquement dès le retour du réseau."));
        } else {
            state = new QLabel(QStringLiteral("Mode local autonome actif"));
            state->setStyleSheet(QStringLiteral("color: %1;").arg(css(AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo))));
            note = new QLabel(QStringLiteral("Vos ventes, tickets et stocks sont enregistrés en toute sécurité sur ce poste, même sans connexion Internet."));
        }
        // Both branches have set state and note by now, so neither pointer is null. The note is a
        // full sentence and would widen the box if it did not wrap.
        note->setWordWrap(true);
        column->addWidget(state);
        column->addWidget(note);
        box.setBody(body);
        auto* done = new QPushButton(QStringLiteral("Fermer"));
        done->setObjectName(QStringLiteral("drawerBoxClose"));
        done->setMinimumHeight(44);
        QObject::connect(done, &QPushButton::clicked, &box, &QDialog::accept);
        box.setFooter(done);
        box.exec();
    });
}
