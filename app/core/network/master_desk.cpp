/*
 * Gives the master's request procedures what they share: call numbers, VAT rules, PIN checks and
 * the follow-up of prints. The start-up may hand in functions through setServices; where one is
 * absent, the call number falls back to a stored counter and the store PIN is refused. VAT
 * questions go to the station settings, PIN checks to NetworkPinCheck over the people store.
 */
#include "core/network/master_desk.h"

#include <QFutureWatcher>

#include <algorithm>

#include "app/models/pos_user.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/hardware/print_queue_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/platform/preference_store.h"
#include "core/network/network_pin_check.h"
#include "core/services/station_settings.h"
#include "utils/log.h"
#include "utils/map_values.h"

namespace {

const QString kCallCounterKey = QStringLiteral("pos_daily_call_counter");

// Case and outer spaces are ignored, so " Manager " passes; another role needs one of the
// permissions given to authorizeSupervisor.
bool supervisingRole(const QString& role)
{
    const QString lower = role.trimmed().toLower();
    return lower == QLatin1String("admin") || lower == QLatin1String("administrateur") || lower == QLatin1String("manager")
        || lower == QLatin1String("responsable");
}

} // namespace

MasterDesk::MasterDesk(LanMeshService& mesh) : QObject(&mesh), _mesh(mesh)
{
    // of() looks the desk up by this name; a mismatch would create a new desk without the services
    // handed in.
    setObjectName(QStringLiteral("masterDesk"));
}

MasterDesk& MasterDesk::of(LanMeshService& mesh)
{
    if (auto* existing = mesh.findChild<MasterDesk*>(QStringLiteral("masterDesk"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new MasterDesk(mesh);
}

PosDatabase& MasterDesk::database() const
{
    return _mesh.database();
}

StationSettings* MasterDesk::settings() const
{
    return _mesh.stationSettings();
}

std::optional<qint64> MasterDesk::nextDailyCallNumber()
{
    if (_services.nextDailyCallNumber)
        return _services.nextDailyCallNumber();
    // The settings store keeps the counter in the same preference and reads it afresh each
    // time, so both count on from one value.
    PreferenceStore& preferences = _mesh.preferenceStore();
    // A missing, unreadable or negative counter counts as 0, so the first number given is 1; a
    // stored 41 gives 42.
    const qint64 current = std::max<qint64>(0, MapValues::integerOrText(preferences.get(kCallCounterKey)).value_or(0));
    // The number is given out only once stored, or the next call would hand out the same one
    // again.
    if (!preferences.setInt(kCallCounterKey, current + 1))
        return std::nullopt;
    return current + 1;
}

bool MasterDesk::isVatDisabledForCustomer(std::optional<qint64> customerId, const QString& customerName) const
{
    const StationSettings* station = settings();
    return station && station->isVatDisabledForCustomer(customerId, customerName);
}

double MasterDesk::vatRateForServiceChannel(const QString& serviceType, double productVatRate, std::optional<qint64> customerId,
    const QString& customerName) const
{
    // Without station settings the article's own rate stands.
    const StationSettings* station = settings();
    return station ? station->vatRateForServiceChannel(serviceType, productVatRate, customerId, customerName) : productVatRate;
}

std::optional<MeshHttpResponse> MasterDesk::lockedAnswer(const MeshHttpRequest& request)
{
    return NetworkPinCheck::lockedScope(database().people(), request);
}

MasterDesk::PinCheck MasterDesk::authorizeSupervisor(const MeshHttpRequest& request, const QString& pin, const QStringList& permissions)
{
    // An empty permission list leaves the role as the sole way in for a user.
    const NetworkPinCheck checked = NetworkPinCheck::check(database().people(), request, pin,
        [&permissions](const PosUser& user) {
            return supervisingRole(user.role)
                || std::any_of(permissions.cbegin(), permissions.cend(), [&](const QString& name) { return user.hasPermission(name); });
        },
        [this](const QString& typed) { return _services.verifySupervisorPin && _services.verifySupervisorPin(typed); });
    PinCheck check;
    check.authorized = checked.authorized();
    check.supervisorName = checked.authoriserName();
    if (checked.user)
        check.role = checked.user->role;
    else if (checked.storePin)
        check.role = QStringLiteral("supervisor");
    check.locked = checked.locked;
    // After 2 failures 3 attempts remain; the clamp keeps 7 failures at 0 instead of -2.
    check.remainingAttempts = check.authorized ? 5 : std::clamp(5 - checked.failedAttempts, 0, 5);
    return check;
}

void MasterDesk::followPrint(const QFuture<PrinterResult>& future, const QString& what, const QString& orderRef)
{
    if (!future.isValid())
        return;
    auto* watcher = new QFutureWatcher<PrinterResult>(this);
    connect(watcher, &QFutureWatcher<PrinterResult>::finished, this, [watcher, what, orderRef] {
        // Deletion waits for the event loop, so the result can still be read below, and asking for
        // it first covers the failing paths too.
        watcher->deleteLater();
        // result() rethrows an exception of the print, which must not escape into the event loop.
        try {
            const PrinterResult result = watcher->result();
            if (!result.success) {
                kWarning("LanMeshServer") << what << "print failed:" << result.errorMessage.value_or(QString());
                PrintQueueService::instance().queueUnprinted(result, orderRef);
            }
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << what << "print failed:" << error.what();
        }
    });
    // Set after the connection, so that a print already finished still reports.
    watcher->setFuture(future);
}
