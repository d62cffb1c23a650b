#include "config/root_holders.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "providers/billiard_relay_link.h"
#include "providers/cart_billiard_link.h"
#include "config/erp_sync_status_link.h"
#include "config/kiosk_devices.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/tpe_service.h"
#include "core/database/pos_database.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/lane_master_calls.h"
#include "core/network/lane_sale_routes.h"
#include "core/services/backup_service.h"
#include "core/services/sound_service.h"
#include "core/services/z_report_email.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/kiosk_provider.h"
#include "providers/kiosk_sales_database.h"
#include "providers/kitchen_display_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "providers/sync_status_provider.h"
#include "utils/log.h"
#include "providers/cart_cashier.h"
#include "views/auth/admin_pin_recovery_dialog.h"
#include "views/widgets/lane_master_links.h"

namespace {

constexpr char kHoldersProperty[] = "_kavriRootHolders";

// The kitchen display's alert sounds and its sound switch, kept in the settings store.
class KdsStationOutputs final : public KdsOutputs {
public:
    KdsStationOutputs(SettingsProvider& settings, SoundService& sounds)
        : _settings(settings)
        , _sounds(sounds)
    {
    }
    void playSuccess() override { _sounds.playSuccess(); }
    void playError() override { _sounds.playError(); }
    void saveAlertSound(bool enabled) override
    {
        SettingsUpdate update;
        update.kdsAlertSound = enabled;
        const SettingsResult result = _settings.saveSettings(update);
        if (!result.success)
            kDebug("KdsProvider") << "Alert sound switch not saved:" << result.message;
    }

private:
    SettingsProvider& _settings;
    SoundService& _sounds;
};

class BilliardStationSounds final : public BilliardSounds {
public:
    explicit BilliardStationSounds(SoundService& sounds)
        : _sounds(sounds)
    {
    }
    void playBeep() override { _sounds.playBeep(); }
    void playError() override { _sounds.playError(); }

private:
    SoundService& _sounds;
};

} // namespace

const RootHolderServices& RootHolderServices::checked() const
{
    const std::pair<const void*, const char*> members[] = {
        {database, "database"}, {restaurant, "restaurant"}, {billiard, "billiard"}, {sounds, "sounds"},
        {erp, "erp"}, {backups, "backups"}, {relays, "relays"}, {mesh, "mesh"}, {updates, "updates"},
        {recovery, "recovery"}};
    for (const auto& [given, name] : members)
        if (!given)
            throw std::invalid_argument(std::string("RootHolders: no ") + name + " service was given");
    return *this;
}

RootHolders::RootHolders(SettingsProvider& settings, RootHolderServices services, QObject* parent)
    : QObject(parent)
    , _settings(settings)
    , _services(services.checked())
{
    // The leisure tables are the process's: they get the settings and the sounds at once, so
    // that a session started from any screen bills with the station's rates.
    BilliardProvider& leisure = billiard();
    leisure.setSettings(billiardSettingsFrom(_settings));
    _billiardSounds = std::make_unique<BilliardStationSounds>(_sounds());
    leisure.setSounds(_billiardSounds.get());
    // Lamps follow the sessions: the relays are switched by the hardware service, never waited for.
    _billiardRelays = std::make_unique<BilliardRelayLink>(*_services.relays);
    leisure.setRelays(_billiardRelays.get());
    connect(&_settings, &SettingsProvider::changed, this, &RootHolders::_onSettingsChanged);
}

RootHolders::~RootHolders()
{
    dispose();
}

void RootHolders::provideOn(QWidget* scope)
{
    _scopes.clear();
    if (!scope)
        return;
    // Dialogs are parented to the top-level window, which the root is only a part of when the
    // host gives it a container: the window offers the holders too.
    _scopes << scope;
    if (QWidget* top = scope->window(); top != scope)
        _scopes << top;
    for (QWidget* w : std::as_const(_scopes)) {
        w->setProperty(kHoldersProperty, QVariant::fromValue(QPointer<QObject>(this)));
        AdminPinRecoveryDialog::provideRecovery(w, _services.recovery);
        if (_cart)
            CartCashier::provide(w, _cart.get());
    }
}

RootHolders* RootHolders::of(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        const QVariant value = w->property(kHoldersProperty);
        if (value.isValid())
            return qobject_cast<RootHolders*>(value.value<QPointer<QObject>>().data());
    }
    return nullptr;
}

RootHolders& RootHolders::require(const QWidget* context)
{
    if (RootHolders* holders = of(context))
        return *holders;
    throw std::logic_error("RootHolders: this screen was opened outside the root view");
}

CartProvider& RootHolders::cart()
{
    if (!_cart) {
        SettingsProvider* store = &_settings;
        _cart = std::make_unique<CartProvider>(_database(), [store] { return CartSettings::from(*store); });
        _applyCheckoutServices();
        // A leisure session's time goes on its table's check before the check is paid.
        _billiardCart = std::make_unique<CartBilliardLink>(*_cart);
        billiard().setCart(_billiardCart.get());
        // Table tabs are mirrored onto the floor plan the screens show.
        CartServices cartServices;
        cartServices.restaurant = &restaurant();
        _cart->setServices(cartServices);
        // A stored tab's articles come from the loaded catalogue (handed over when it is made,
        // if it comes after the cart).
        if (_catalog)
            _cart->setCatalog(_catalog.get());
        // Parked tickets carry this station's name and stay here unless shared with the master.
        CartParkingServices parking;
        parking.stationCode = [store] { return store->stationCode(); };
        parking.stationName = [store] { return store->stationName(); };
        parking.sharesParkedOrdersWithMaster = [store] {
            return store->shareParkedOrdersAcrossLanes() && store->deviceRole() == DeviceRole::secondaryPos;
        };
        // A ticket parked on a secondary till is offered to the other tills through the master,
        // once the park has returned (the hand-over waits on the network, the cashier does not).
        if (LanMeshService* mesh = _services.mesh) {
            parking.pushSharedParkedOrder = [mesh](const QVariantMap& parked) {
                QTimer::singleShot(0, mesh, [mesh, parked] { (void)LaneMasterCalls::pushSharedParkedOrder(*mesh, parked); });
            };
        }
        _cart->setParkingServices(parking);
        // The lock screen and the inactivity lock read the cashier name from the cart.
        for (QWidget* w : std::as_const(_scopes))
            if (w)
                CartCashier::provide(w, _cart.get());
    }
    return *_cart;
}

void RootHolders::_applyCheckoutServices()
{
    SettingsProvider* store = &_settings;
    CheckoutServices checkout;
    // The fiscal references are left to the cart: it draws them from the file its sales go to.
    checkout.settings = [store] { return CheckoutSettings::from(*store); };
    checkout.deviceRole = [store] { return store->deviceRole(); };
    checkout.nextDailyCallNumber = [store] { return store->nextDailyCallNumber(); };
    // A lane's sale goes to the master with the ones still waiting, oldest first, once the
    // checkout has returned: the hand-over waits on the network, the cashier does not.
    LanMeshService* mesh = _services.mesh;
    checkout.submitSaleToMaster = [mesh](const SaleOrder&, const std::optional<Shift>&) {
        QTimer::singleShot(0, mesh, [mesh] { mesh->flushPendingMasterRelaySales(); });
    };
    // Store-network calls of the checkout (vouchers and points settled on the master, the
    // master's own sales' stock told to the tills).
    checkout.isMasterServerRunning = [mesh] { return mesh->isServerRunning(); };
    // A till whose sales do not go through the master's relay announces each one to the store,
    // and the master records it from that announcement.
    checkout.broadcastSale = [mesh](const SaleOrder& sale) { mesh->broadcastEvent(QStringLiteral("SALE_SUBMITTED"), sale.toMap()); };
    checkout.broadcastStockDelta = [mesh](std::optional<double> stock, qint64 productId, const QString& ref, double delta) {
        LaneSaleRoutes::broadcastStockDeltaToLanes(*mesh, stock, productId, ref, delta);
    };
    checkout.redeemVoucherOnMaster = [mesh](const QString& code, const QString& saleId, double amount) {
        const LaneMasterCalls::VoucherRedemption answer = LaneMasterCalls::redeemVoucherOnMaster(*mesh, code, saleId, amount);
        return MasterCallResult {answer.success, answer.offline, answer.error};
    };
    // The payment dialog checks a store voucher with the master, which holds the vouchers.
    PaymentDialog::setMasterVoucherValidator([mesh](const QString& code) { return LaneMasterLinks::validateVoucher(*mesh, code); });
    checkout.transactLoyaltyOnMaster = [mesh](const MasterLoyaltyRequest& request) {
        const LaneMasterCalls::LoyaltyTransaction answer = LaneMasterCalls::transactLoyaltyOnMaster(*mesh, request.cashierName, request.customerId,
            request.note, request.saleId, request.saleRef, request.amountEquivalent, request.pointsDelta, request.type);
        return MasterCallResult {answer.success, answer.offline, answer.error};
    };
    // A station that sends its own sales to the ERP starts the push after each sale; the ERP
    // link runs it on its worker, one run at a time, so the cashier never waits for it.
    DolibarrSyncService* erpLink = &erp();
    checkout.pushPendingSales = [store, erpLink] {
        if (store->isDolibarrEnabled())
            (void)erpLink->pushPendingSalesAsync();
    };
    _cart->setCheckoutServices(checkout);
}

CatalogProvider& RootHolders::catalog()
{
    if (!_catalog) {
        // The ERP link works on this holder's database and settings once the sync link exists.
        sync();
        _catalog = std::make_unique<CatalogProvider>(_database(), _settings, _services.catalogErp ? _services.catalogErp : &erp());
        if (_cart)
            _cart->setCatalog(_catalog.get());
    }
    return *_catalog;
}

ShiftProvider& RootHolders::shift()
{
    if (!_shift) {
        ShiftProvider::Services services;
        BackupService* backups = _services.backups;
        services.createBackup = [backups](const QString& kind) { backups->createBackupAsync(kind); };
        // The close does not wait for the mail, and its outcome is not shown.
        SettingsProvider* settings = &_settings;
        services.sendZReportEmail = [settings](const Shift& closed, const QList<QVariantMap>& movements, const QString& address) {
            (void)ZReportEmail::sendZReportEmail(closed, movements, address, *settings);
        };
        // A secondary till reports its cash session to the master's live view of the tills.
        if (LanMeshService* mesh = _services.mesh) {
            PosDatabase* database = &_database();
            services.syncLocalShiftToMaster = [mesh, database](const Shift& shift) { (void)LaneMasterCalls::syncLocalShiftToMaster(*mesh, *database, shift); };
        }
        _shift = std::make_unique<ShiftProvider>(_database(), _settings, std::move(services));
    }
    return *_shift;
}

SyncProvider& RootHolders::sync()
{
    if (!_sync) {
        _erpLink = std::make_unique<ErpSyncStatusLink>(_settings, erp(), nullptr, &_database());
        _sync = std::make_unique<SyncProvider>(_database(), _settings, *_erpLink);
    }
    return *_sync;
}

RestaurantProvider& RootHolders::restaurant()
{
    _restaurantUsed = true;
    return *_services.restaurant;
}

KdsProvider& RootHolders::kds()
{
    if (!_kds) {
        _kdsOutputs = std::make_unique<KdsStationOutputs>(_settings, _sounds());
        _kds = std::make_unique<KdsProvider>(_database(), kdsSettingsFrom(_settings), _kdsOutputs.get());
    }
    return *_kds;
}

KioskProvider& RootHolders::kiosk()
{
    if (!_kiosk) {
        _kioskSales = std::make_unique<KioskSalesDatabase>(_database());
        _kiosk = std::make_unique<KioskProvider>(_database(), kioskSettingsFrom(_settings));
        _kiosk->setSales(_kioskSales.get());
        // The card road asks the station's terminal for the payment (in manual mode the
        // customer pays at the terminal on its own), and the tickets go to its printers.
        _kioskTerminal = std::make_unique<KioskCardTerminal>(TpeService::instance());
        _kioskPrinters = std::make_unique<KioskPrinters>(PrinterService::instance());
        _kiosk->setTerminal(_kioskTerminal.get());
        _kiosk->setPrinting(_kioskPrinters.get());
        _kiosk->setStationInference(
            [](const Product& product, CourseType course) { return HospitalityTokens::inferStationForProduct(product, course); });
        _kiosk->setCourseInference([](const Product& product) { return HospitalityTokens::inferCourseForProduct(product); });
        _kiosk->setSubmitSettings(kioskSubmitSettingsFrom(_settings));
        SettingsProvider* store = &_settings;
        _kiosk->setVatRateForServiceChannel([store](const QString& serviceType, double rate, qint64 customerId) {
            return store->vatRateForServiceChannel(serviceType, rate, customerId);
        });
        SoundService* sounds = &_sounds();
        _kiosk->setBeep([sounds] { sounds->playBeep(); });
        _kiosk->setErrorSound([sounds] { sounds->playError(); });
    }
    return *_kiosk;
}

BilliardProvider& RootHolders::billiard()
{
    return *_services.billiard;
}

void RootHolders::_onSettingsChanged()
{
    if (_isDisposed)
        return;
    billiard().setSettings(billiardSettingsFrom(_settings));
    if (_cart)
        _applyCheckoutServices();
    if (_kds)
        _kds->_onSettingsChanged(kdsSettingsFrom(_settings));
    if (_kiosk) {
        _kiosk->_onSettingsChanged(kioskSettingsFrom(_settings));
        _kiosk->setSubmitSettings(kioskSubmitSettingsFrom(_settings));
    }
}

void RootHolders::dispose()
{
    if (_isDisposed)
        return;
    _isDisposed = true;
    disconnect(&_settings, nullptr, this, nullptr);
    if (_billiardSounds)
        billiard().setSounds(nullptr);
    if (_billiardRelays)
        billiard().setRelays(nullptr);
    if (_billiardCart)
        billiard().setCart(nullptr);
    // Screens may still hold the cart through the cashier interface: take it back first.
    for (QWidget* w : std::as_const(_scopes)) {
        if (!w)
            continue;
        if (_cart)
            CartCashier::provide(w, nullptr);
        // The recovery service may go before the window does.
        AdminPinRecoveryDialog::provideRecovery(w, nullptr);
    }
    if (_kiosk)
        _kiosk->dispose();
    if (_kds)
        _kds->dispose();
    if (_sync)
        _sync->dispose();
    if (_shift)
        _shift->dispose();
    if (_catalog)
        _catalog->dispose();
    if (_cart)
        _cart->dispose();
    if (_restaurantUsed)
        restaurant().dispose();
    _kiosk.reset();
    _kioskSales.reset();
    _kds.reset();
    _kdsOutputs.reset();
    _sync.reset();
    _erpLink.reset();
    _shift.reset();
    _catalog.reset();
    _billiardCart.reset();
    _cart.reset();
    _billiardSounds.reset();
    _billiardRelays.reset();
}

BilliardSettings RootHolders::billiardSettingsFrom(const SettingsProvider& settings)
{
    BilliardSettings s;
    s.defaultHourlyRate = settings.billiardDefaultHourlyRate();
    s.defaultNightHourlyRate = settings.billiardDefaultNightRate();
    s.defaultPerGameRate = settings.billiardDefaultPerGameRate();
    s.nightStartHour = settings.billiardNightStartHour();
    s.minChargeMinutes = settings.billiardMinChargeMinutes();
    s.roundingMinutes = settings.billiardRoundingMinutes();
    s.prepaidWarningMinutes = int(std::clamp<qint64>(settings.billiardPrepaidWarningMinutes(), 1, 30));
    s.vatEnabled = !settings.isVatDisabled();
    s.defaultVatRate = settings.defaultVatRate();
    return s;
}

KdsSettings RootHolders::kdsSettingsFrom(const SettingsProvider& settings)
{
    KdsSettings s;
    s.defaultStation = settings.kdsDefaultStation();
    s.alertSound = settings.kdsAlertSound();
    s.warningMinutes = int(settings.kdsWarningMinutes());
    s.urgentMinutes = int(settings.kdsUrgentMinutes());
    return s;
}

KioskSettings RootHolders::kioskSettingsFrom(const SettingsProvider& settings)
{
    KioskSettings s;
    s.autoResetSeconds = int(settings.kioskAutoResetSeconds());
    s.requireTentNumber = settings.kioskRequireTentNumber();
    return s;
}

KioskSubmitSettings RootHolders::kioskSubmitSettingsFrom(const SettingsProvider& settings)
{
    KioskSubmitSettings s;
    s.allowCounterPay = settings.kioskAllowCounterPay();
    s.kitchenAutoPrint = settings.kitchenAutoPrint();
    s.isMasterPos = settings.deviceRole() == DeviceRole::masterPos;
    s.walkInCustomerId = settings.dolibarrDefaultClientId();
    const qint64 customerId = s.walkInCustomerId >= 1 ? s.walkInCustomerId : 0;
    s.vatDisabledForCustomer = settings.isVatDisabledForCustomer(customerId);
    return s;
}
