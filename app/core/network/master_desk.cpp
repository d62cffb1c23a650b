#include "core/network/master_desk.h"

#include <QFutureWatcher>

#include <algorithm>

#include "app/models/pos_user.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/platform/preference_store.h"
#include "core/services/station_settings.h"
#include "models/service_channel.h"
#include "utils/log.h"
#include "utils/map_values.h"

namespace {

const QString kCallCounterKey = QStringLiteral("pos_daily_call_counter");

bool supervisingRole(const QString& role)
{
    const QString lower = role.trimmed().toLower();
    return lower == QLatin1String("admin") || lower == QLatin1String("administrateur") || lower == QLatin1String("manager")
        || lower == QLatin1String("responsable");
}

} // namespace

MasterDesk::MasterDesk(LanMeshService& mesh) : QObject(&mesh), _mesh(mesh)
{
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
    const qint64 current = std::max<qint64>(0, MapValues::integerOrText(preferences.get(kCallCounterKey)).value_or(0));
    if (!preferences.setInt(kCallCounterKey, current + 1))
        return std::nullopt;
    return current + 1;
}

bool MasterDesk::isVatDisabledForCustomer(std::optional<qint64> customerId, const QString& customerName) const
{
    const StationSettings* station = settings();
    if (!station)
        return false;
    return station->isVatDisabled() || (station->removeVatForPassager() && station->isCustomerPassager(customerId, customerName));
}

double MasterDesk::vatRateForServiceChannel(const QString& serviceType, double productVatRate, std::optional<qint64> customerId,
    const QString& customerName) const
{
    if (isVatDisabledForCustomer(customerId, customerName))
        return 0.0;
    const StationSettings* station = settings();
    if (!station || !station->isHospitalityMode() || !station->useServiceChannelVat())
        return productVatRate;
    switch (ServiceChannels::fromString(serviceType)) {
    case HospitalityServiceChannel::takeaway:
        return station->takeawayVatRate();
    case HospitalityServiceChannel::delivery:
        return station->deliveryVatRate();
    case HospitalityServiceChannel::dineIn:
        break;
    }
    return station->dineInVatRate();
}

std::optional<MeshHttpResponse> MasterDesk::lockedAnswer(const MeshHttpRequest& request)
{
    const PinLockoutStatus status = database().people().getPinLockoutStatus(LanMeshService::_pinLockoutScopeForRequest(request));
    if (!status.isLocked)
        return std::nullopt;
    return LanMeshService::_sendPinLockedResponse(status.lockedUntil.isValid() ? std::optional<QDateTime>(status.lockedUntil) : std::nullopt);
}

MasterDesk::PinCheck MasterDesk::authorizeSupervisor(const MeshHttpRequest& request, const QString& pin, const QStringList& permissions)
{
    PinCheck check;
    PeopleStore& people = database().people();
    const QString scope = LanMeshService::_pinLockoutScopeForRequest(request);
    const QDateTime now = QDateTime::currentDateTime();
    for (const PosUser& user : people.getUsers()) {
        if (!user.isActive || (user.lockedUntil.isValid() && user.lockedUntil > now))
            continue;
        const bool allowed = supervisingRole(user.role)
            || std::any_of(permissions.cbegin(), permissions.cend(), [&](const QString& name) { return user.hasPermission(name); });
        if (allowed && user.verifyPin(pin)) {
            check.authorized = true;
            check.supervisorName = user.name;
            check.role = user.role;
            break;
        }
    }
    if (!check.authorized && _services.verifySupervisorPin && _services.verifySupervisorPin(pin)) {
        check.authorized = true;
        check.supervisorName = QStringLiteral("Superviseur");
        check.role = QStringLiteral("supervisor");
    }
    if (check.authorized) {
        people.clearPinFailures(scope);
        return check;
    }
    const PinLockoutStatus status = people.recordPinFailure(scope);
    check.remainingAttempts = std::clamp(5 - status.failedAttempts, 0, 5);
    if (status.isLocked)
        check.locked = LanMeshService::_sendPinLockedResponse(status.lockedUntil.isValid() ? std::optional<QDateTime>(status.lockedUntil) : std::nullopt);
    return check;
}

void MasterDesk::followPrint(const QFuture<PrinterResult>& future, const QString& what)
{
    auto* watcher = new QFutureWatcher<PrinterResult>(this);
    connect(watcher, &QFutureWatcher<PrinterResult>::finished, this, [watcher, what] {
        watcher->deleteLater();
        try {
            const PrinterResult result = watcher->result();
            if (!result.success)
                kWarning("LanMeshServer") << what << "print failed:" << result.errorMessage.value_or(QString());
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << what << "print failed:" << error.what();
        }
    });
    watcher->setFuture(future);
}
