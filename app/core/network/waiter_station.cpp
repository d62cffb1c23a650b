/*
 * Keeps what the waiter routes share on one station object per mesh service: a settings snapshot,
 * signed waiter sessions, table locks and a bounded wait for the printer. A route first gets the
 * object through of(), then takes a table lock and holds it while it reads and writes the check.
 * Sessions are not stored: the token carries its own data, and the random key made with the
 * station proves it, so a new station refuses every earlier token. The busy tables live in memory
 * too and are freed as each lock is destroyed.
 */
#include "core/network/waiter_station.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

#include "core/network/lan_mesh_service.h"
#include "core/services/station_settings.h"
#include "utils/json_text.h"

// The general switch wins over everything. Otherwise the customer counts only when the option is
// on and a passager test was set, as calling an empty std::function would throw.
bool WaiterStationSettings::isVatDisabledForCustomer(std::optional<qint64> customerId, const QString& customerName) const
{
    if (vatDisabled)
        return true;
    return removeVatForPassager && passager && passager(customerId, customerName);
}

// The order matters: a customer without VAT gets 0 even where the dine-in rate applies. With a
// product at 20 and a dine-in rate of 10, the result is 10 in hospitality mode with channel VAT
// on, and 20 if either is off.
double WaiterStationSettings::dineInRate(double productRate, std::optional<qint64> customerId, const QString& customerName) const
{
    if (isVatDisabledForCustomer(customerId, customerName))
        return 0.0;
    if (!hospitalityMode || !useServiceChannelVat)
        return productRate;
    return dineInVatRate;
}

WaiterStation& WaiterStation::of(LanMeshService& mesh)
{
    // Found by the object name the constructor sets; without that name each call would build
    // another station, with its own key and its own busy tables. The mesh service is the parent
    // and deletes it.
    auto* station = mesh.findChild<WaiterStation*>(QStringLiteral("waiterStation"), Qt::FindDirectChildrenOnly);
    if (!station)
        station = new WaiterStation(mesh);
    return *station;
}

WaiterStation::WaiterStation(LanMeshService& mesh)
    : QObject(&mesh)
    , _mesh(mesh)
    , _sessionKey(32, Qt::Uninitialized)
{
    setObjectName(QStringLiteral("waiterStation"));
    // fillRange counts 32-bit words, 32 / 4 = 8 here. The key size must stay a multiple of 4, or
    // its last bytes would stay uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(_sessionKey.data()), _sessionKey.size() / 4);
}

PosDatabase& WaiterStation::database() const
{
    return _mesh.database();
}

// The values are copied at the time of the call, so a later change in the settings shows only in a
// new snapshot. With no settings source, the fields keep their defaults and passager goes by the
// name alone.
WaiterStationSettings WaiterStation::settings() const
{
    WaiterStationSettings values;
    StationSettings* source = _services.settings;
    if (!source) {
        values.passager = [](std::optional<qint64>, const QString& name) { return StationSettings::isPassagerCustomerName(name); };
        return values;
    }
    values.tableAccess = source->tableAccessConfig();
    values.waiterPay = source->waiterPayConfig();
    values.hospitalityMode = source->isHospitalityMode();
    values.vatDisabled = source->isVatDisabled();
    values.removeVatForPassager = source->removeVatForPassager();
    values.useServiceChannelVat = source->useServiceChannelVat();
    values.dineInVatRate = source->dineInVatRate();
    values.defaultVatRate = source->defaultVatRate();
    values.defaultClientId = source->dolibarrDefaultClientId();
    values.preventNegativeInventory = source->preventNegativeInventory();
    values.keepKitchenOrderAfterPayment = source->keepKitchenOrderAfterPayment();
    values.moveTableToCleaningAfterPay = source->moveTableToCleaningAfterPay();
    values.kitchenAutoPrint = source->kitchenAutoPrint();
    values.autoPrintReceiptAfterSale = source->autoPrintReceiptAfterSale();
    values.secondaryTillViaMaster = source->deviceRole() == DeviceRole::secondaryPos && source->multiLaneSyncViaMaster();
    values.currencySymbol = source->currencySymbol();
    // The snapshot can outlive the settings object: the guarded pointer turns null then, and the
    // test falls back to the customer's name.
    QPointer<StationSettings> guarded(source);
    values.passager = [guarded](std::optional<qint64> id, const QString& name) {
        return guarded ? guarded->isCustomerPassager(id, name) : StationSettings::isPassagerCustomerName(name);
    };
    return values;
}

bool WaiterStation::verifySupervisorPin(const QString& pin) const
{
    // A blank PIN or a missing callback is a refusal, never a pass.
    return !pin.trimmed().isEmpty() && _services.verifySupervisorPin && _services.verifySupervisorPin(pin.trimmed());
}

QString WaiterStation::stationCode() const
{
    return StationSettings::normalizeStationCode(_services.stationCode ? _services.stationCode() : QString());
}

// ----- sessions ----------------------------------------------------------------------------

QString WaiterStation::issueSession(qint64 userId, const QString& deviceId) const
{
    QByteArray nonce(12, Qt::Uninitialized);
    // Twelve bytes are three words. They make two tokens differ even for the same user, device and
    // second.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), nonce.size() / 4);
    const qint64 expires = QDateTime::currentSecsSinceEpoch() + std::max(1, _services.sessionSeconds);
    const QByteArray payload = JsonText::write(QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("uid"), userId},
        {QStringLiteral("dev"), deviceId},
        {QStringLiteral("exp"), expires},
        {QStringLiteral("n"), QString::fromLatin1(nonce.toHex())},
    }));
    const QByteArray body = payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The signature covers the encoded text, not the JSON, so checking it needs no decoding. The
    // base64url alphabet has no dot, which leaves the dot free as the separator.
    const QByteArray signature = QMessageAuthenticationCode::hash(body, _sessionKey, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(body + '.' + signature);
}

std::optional<WaiterSession> WaiterStation::verifySession(const QString& token) const
{
    const QByteArray text = token.trimmed().toLatin1();
    const qsizetype dot = text.indexOf('.');
    if (text.isEmpty() || dot <= 0 || dot == text.size() - 1)
        return std::nullopt;
    const QByteArray body = text.left(dot);
    const QByteArray expected = QMessageAuthenticationCode::hash(body, _sessionKey, QCryptographicHash::Sha256)
                                    .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Compared before the body is decoded: the JSON reader only gets text signed with this
    // station's key.
    if (!LanMeshService::_constantTimeEquals(QString::fromLatin1(expected), QString::fromLatin1(text.mid(dot + 1))))
        return std::nullopt;
    bool ok = false;
    const QVariantMap map = JsonText::parse(QByteArray::fromBase64(body, QByteArray::Base64UrlEncoding), &ok).toMap();
    if (!ok)
        return std::nullopt;
    WaiterSession session;
    session.userId = map.value(QStringLiteral("uid")).toLongLong();
    session.deviceId = map.value(QStringLiteral("dev")).toString();
    session.expiresAt = QDateTime::fromSecsSinceEpoch(map.value(QStringLiteral("exp")).toLongLong());
    // A session issued without a lease has an empty device and is refused here, as is one reaching
    // its expiry second.
    if (session.userId <= 0 || session.deviceId.isEmpty() || session.expiresAt <= QDateTime::currentDateTime())
        return std::nullopt;
    return session;
}

// ----- table locks -------------------------------------------------------------------------

WaiterStation::TableLock::TableLock(WaiterStation& station, QStringList ids)
    : _station(station)
    , _ids(std::move(ids))
{
    for (const QString& id : std::as_const(_ids))
        _station._busyTables.insert(id);
}

WaiterStation::TableLock::~TableLock()
{
    for (const QString& id : std::as_const(_ids))
        _station._busyTables.remove(id);
}

// Takes all the tables or none, without waiting: nothing is marked busy until every id has passed.
// Ids are trimmed and repeats dropped, so "4", " 4 " and "" lock table 4 once. The caller must
// keep the returned lock for the whole operation, and asking again for a table it already holds
// gives null.
std::unique_ptr<WaiterStation::TableLock> WaiterStation::tryLockTables(const QStringList& tableIds)
{
    QStringList ids;
    for (const QString& raw : tableIds) {
        const QString id = raw.trimmed();
        if (id.isEmpty() || ids.contains(id))
            continue;
        if (_busyTables.contains(id))
            return nullptr;
        ids << id;
    }
    return std::make_unique<TableLock>(*this, ids);
}

MeshHttpResponse WaiterStation::tableBusyResponse()
{
    return MeshHttpResponse::refusal(409, QStringLiteral("TABLE_BUSY"),
        QStringLiteral("Une autre opération est en cours sur cette table. Réessayez dans un instant."));
}

// ----- printing ----------------------------------------------------------------------------

std::optional<PrinterResult> WaiterStation::waitForPrint(const QFuture<PrinterResult>& future) const
{
    // No print was started: an empty result, unlike the timeout and the missing result below,
    // which throw.
    if (!future.isValid())
        return std::nullopt;
    if (!future.isFinished()) {
        // This thread's events keep running during the wait, so other work can start before it
        // returns.
        QEventLoop loop;
        QFutureWatcher<PrinterResult> watcher;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&watcher, &QFutureWatcher<PrinterResult>::finished, &loop, &QEventLoop::quit);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        deadline.start(std::max(1, _services.printWaitMs));
        if (!future.isFinished())
            loop.exec();
        // Either signal ends the loop, so the future itself tells which one came. Giving up does
        // not cancel the job: the ticket may still print later.
        if (!future.isFinished())
            throw std::runtime_error("l'imprimante ne répond pas");
    }
    // A cancelled future also counts as finished but may hold no result to read.
    if (future.resultCount() < 1)
        throw std::runtime_error("aucun résultat d'impression");
    return future.result();
}
