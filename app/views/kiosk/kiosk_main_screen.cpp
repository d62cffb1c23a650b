/*
 * Runs the kiosk page, which follows the step held by KioskProvider: each change of step builds a
 * new view and retires the old one. The views share one screen state through the context. The
 * catalogue is read on a worker thread and applied on the UI thread, a timer moves the promo
 * banners, and an application-wide event filter reports customer activity to the provider. The
 * staff menu and the abandon question run nested event loops during which the page can be
 * destroyed, hence the guarded pointers around them.
 */
#include "views/kiosk/kiosk_main_screen.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <algorithm>
#include <utility>

#include "config/root_holders.h"
#include "models/restaurant_visual_identity.h"
#include "providers/auth_provider.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/kiosk/kiosk_attract_step.h"
#include "views/kiosk/kiosk_cart_review_step.h"
#include "views/kiosk/kiosk_catalog_step.h"
#include "views/kiosk/kiosk_header.h"
#include "views/kiosk/kiosk_main_abandon.h"
#include "views/kiosk/kiosk_main_catalog.h"
#include "views/kiosk/kiosk_order_type_step.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_payment_step.h"
#include "views/kiosk/kiosk_success_step.h"
#include "views/kiosk/kiosk_table_tent_step.h"
#include "views/restaurant/restaurant_app_switcher_dialog.h"
#include "views/restaurant/visual_identity_studio_dialog.h"

KioskMainScreen::KioskMainScreen(std::function<void()> onExit, QWidget* parent)
    : QWidget(parent)
    , _onExit(std::move(onExit))
    , _clock([] { return QDateTime::currentDateTime(); })
    , _state(std::make_unique<KioskScreenState>())
{
    setObjectName(QStringLiteral("kioskMainScreen"));
    RootHolders& holders = RootHolders::require(parent ? parent : this);
    _context.reset(new KioskScreenContext { holders.kiosk(), holders.settings(), holders.database(), holders.sounds(), *_state });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = new KioskHeader(*_context, this);
    column->addWidget(_header);
    _steps = new QStackedLayout();
    column->addLayout(_steps, 1);

    connect(_header, &KioskHeader::backRequested, this, [this] { _context->kiosk.backStep(); });
    connect(_header, &KioskHeader::abandonRequested, this, &KioskMainScreen::confirmAbandonOrder);
    connect(_header, &KioskHeader::logoTapped, this, &KioskMainScreen::handleStaffLogoTap);
    connect(_header, &KioskHeader::logoLongPressed, this, &KioskMainScreen::openStaffMenu);
    connect(&_context->kiosk, &KioskProvider::changed, this, &KioskMainScreen::onKioskChanged);
    connect(&_context->settings, &SettingsProvider::changed, this, qOverload<>(&QWidget::update));
    connect(&_carouselTimer, &QTimer::timeout, this, &KioskMainScreen::advanceCarousel);
    // Child widgets consume their own presses, so activity is watched on the application object.
    // The destructor has to remove the filter again.
    qApp->installEventFilter(this);

    // The provider may already be on any step, so the current one is shown without waiting for a
    // signal.
    onKioskChanged();
    loadCatalog();
    startCarouselTimer();
}

KioskMainScreen::~KioskMainScreen()
{
    // Deletion is explicit because the members, the screen state among them, are destroyed before
    // QWidget's destructor would delete the children. Retired views have no parent, so nothing
    // else would free them.
    _carouselTimer.stop();
    qApp->removeEventFilter(this);
    // The views read the screen state: they go before it.
    for (const QPointer<QWidget>& view : std::as_const(_retiredViews))
        delete view.data();
    delete _stepView;
    delete _header;
}

void KioskMainScreen::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), KioskPalette::of(_context->settings.visualIdentity()).page);
}

// The provider's signal also comes for changes that are not a step, and the early return keeps
// those from replacing the view in use. The tent input is prepared before showStep(), so the new
// view is built on it: coming back to the tent step restores the stored number, while the welcome
// and order-type steps clear it.
void KioskMainScreen::onKioskChanged()
{
    const KioskStep step = _context->kiosk.step();
    if (_lastStep == step)
        return;
    if (step == KioskStep::tableTent) {
        _state->setTentInput(_context->kiosk.tentNumber().value_or(QString()));
        _state->setTentError(std::nullopt);
    } else if (step == KioskStep::attract || step == KioskStep::orderType) {
        _state->setTentInput(QString());
        _state->setTentError(std::nullopt);
    }
    // Recorded before the view is built, so a change signalled during the building does not build
    // the same step twice.
    _lastStep = step;
    showStep(step);
}

void KioskMainScreen::showStep(KioskStep step)
{
    QWidget* view = nullptr;
    switch (step) {
    case KioskStep::attract: {
        auto* attract = new KioskAttractStep(*_context, this);
        connect(attract, &KioskAttractStep::staffLogoTapped, this, &KioskMainScreen::handleStaffLogoTap);
        connect(attract, &KioskAttractStep::staffLogoLongPressed, this, &KioskMainScreen::openStaffMenu);
        view = attract;
        break;
    }
    case KioskStep::orderType:
        view = new KioskOrderTypeStep(*_context, this);
        break;
    case KioskStep::tableTent:
        view = new KioskTableTentStep(*_context, this);
        break;
    case KioskStep::catalog:
        view = new KioskCatalogStep(*_context, this);
        break;
    case KioskStep::cartReview:
        view = new KioskCartReviewStep(*_context, this);
        break;
    case KioskStep::payment:
        view = new KioskPaymentStep(*_context, this);
        break;
    case KioskStep::success:
        view = new KioskSuccessStep(*_context, this);
        break;
    }
    _header->setVisible(step != KioskStep::attract);
    QWidget* previous = _stepView;
    _stepView = view;
    // The new view becomes current before the old one is taken out, so removing the old one does
    // not change the page shown.
    _steps->addWidget(view);
    _steps->setCurrentWidget(view);
    if (previous) {
        // Often the old view's own tap brought the change: it goes once that tap is over.
        _steps->removeWidget(previous);
        previous->hide();
        // From here the page no longer owns the view; _retiredViews is what keeps track of it.
        previous->setParent(nullptr);
        // While it waits for deletion, the old view must not react to the provider, the settings
        // or the state. These calls cut the connections whose receiver is the view itself.
        _context->kiosk.disconnect(previous);
        _context->settings.disconnect(previous);
        _state->disconnect(previous);
        // Drops the entries whose view has already been deleted, since a QPointer turns null then.
        _retiredViews.removeAll(nullptr);
        _retiredViews.append(previous);
        QTimer::singleShot(0, this, &KioskMainScreen::purgeRetiredViews);
    }
    if (step == KioskStep::tableTent)
        view->setFocus();
}

void KioskMainScreen::purgeRetiredViews()
{
    _retiredViews.removeAll(nullptr);
    if (_retiredViews.isEmpty())
        return;
    // A dialog the old view opened (the customiser) can still run its exec() with the view's
    // code beneath it when the inactivity reset changes the step: the view waits for it to end.
    if (QApplication::activeModalWidget()) {
        // Tries again every 250 ms for as long as a modal dialog is open. The views stay in the
        // list meanwhile, so the destructor still finds them if the page goes first.
        QTimer::singleShot(250, this, &KioskMainScreen::purgeRetiredViews);
        return;
    }
    // The list is emptied before the first deletion, so code reached from a view's destructor
    // cannot meet it half processed.
    const QList<QPointer<QWidget>> views = std::exchange(_retiredViews, {});
    for (const QPointer<QWidget>& view : views)
        delete view.data();
}

// Loads may overlap, and only the latest counts. If load 1 ends after load 2 has started, its
// generation 1 differs from 2 and its result is dropped, leaving the loading flag set until load 2
// ends. A failed read keeps the catalogue already in the state, and catalogLoadFinished is emitted
// for it as well.
void KioskMainScreen::loadCatalog()
{
    _state->setLoading(true);
    const quint64 generation = ++_catalogGeneration;
    // The worker gets only this pointer and never the page, so the page may go while the read
    // runs; the database must outlive it.
    PosDatabase* db = &_context->database;
    auto* watcher = new QFutureWatcher<KioskCatalogRead>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != _catalogGeneration)
            return;
        const KioskCatalogRead read = watcher->result();
        if (read.ok)
            _state->applyCatalog(read.categories, read.products);
        else
            kDebug("KioskMainScreen") << "Error loading catalog: " + read.error;
        _state->setLoading(false);
        emit catalogLoadFinished();
    });
    // The future is set after the connection is made, so the finished signal of a very quick read
    // is not missed.
    watcher->setFuture(QtConcurrent::run([db] { return kioskReadCatalog(*db); }));
}

void KioskMainScreen::startCarouselTimer()
{
    _carouselTimer.stop();
    // The interval is held between 3 and 15 seconds: a setting of 1 gives 3000 ms, one of 60 gives
    // 15000 ms. It is read only here, so a new value needs another call.
    const qint64 seconds = std::clamp<qint64>(_context->settings.visualIdentity().carouselIntervalSeconds, 3, 15);
    _carouselTimer.start(int(seconds * 1000));
}

void KioskMainScreen::advanceCarousel()
{
    const qsizetype count = qsizetype(_context->settings.visualIdentity().activePromoBanners().size());
    if (count < 2)
        return;
    // Wraps round, and also brings back an index that no longer fits. With 3 banners, index 2 goes
    // to 0, and index 4, left from a longer list, goes to 2. Adding count before the second modulo
    // keeps a negative index in range.
    const int next = int(((_state->carouselIndex() + 1) % count + count) % count);
    _state->setCarouselIndex(next);
}

void KioskMainScreen::handleStaffLogoTap()
{
    if (_staffTaps.tap(_clock()))
        openStaffMenu();
}

void KioskMainScreen::openStaffMenu()
{
    if (_context->kiosk.isProcessing())
        return;
    // The page can be destroyed while a dialog below is open. The pointer is then null, and no
    // member may be touched after that.
    QPointer<KioskMainScreen> self(this);
    if (kioskStaffNeedsPin(AuthProvider::of(this), _context->settings)) {
        const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(
            this, QStringLiteral("Accès Personnel Borne"),
            QStringLiteral("Saisissez un code PIN superviseur ou administrateur pour accéder aux réglages de la borne."),
            std::nullopt);
        // Without a granted supervisor the menu does not open.
        if (!who || !self)
            return;
    }
    // On the heap: the page may be taken down while the menu is open, and takes it along.
    QPointer<KioskStaffMenuDialog> menu = new KioskStaffMenuDialog(this);
    const int choice = menu->exec();
    if (!self || !menu)
        return;
    delete menu;
    if (choice == KioskStaffMenuDialog::Studio) {
        // Tried from the studio itself: the studio is underneath, holding the draft. A second one
        // over it would store the identity that the first then overwrites with its older draft.
        for (QWidget* up = parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<VisualIdentityStudioDialog*>(up) && _onExit) {
                _onExit();
                return;
            }
        VisualIdentityStudioDialog::show(this);
        if (self)
            loadCatalog();
    } else if (choice == KioskStaffMenuDialog::AppSwitcher)
        RestaurantAppSwitcherDialog::show(this, QStringLiteral("kiosk"));
    else if (choice == KioskStaffMenuDialog::BackToTill && _onExit)
        _onExit();
}

void KioskMainScreen::confirmAbandonOrder()
{
    KioskProvider& kiosk = _context->kiosk;
    if (kiosk.isProcessing())
        return;
    // With nothing to lose, the reset happens without a question.
    if (kiosk.cartItems().isEmpty()) {
        kiosk.resetToAttract();
        return;
    }
    QPointer<KioskMainScreen> self(this);
    QPointer<KioskAbandonDialog> dialog = new KioskAbandonDialog(kiosk.totalItemCount(), this);
    const bool yes = dialog->exec() == QDialog::Accepted;
    if (!self || !dialog)
        return;
    delete dialog;
    if (yes)
        _context->kiosk.resetToAttract();
}

// Returns false on every path, so the filter only observes and the event still reaches its widget.
bool KioskMainScreen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::Wheel && type != QEvent::TouchBegin)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs over the page report activity through the operations they call.
    if (!widget || widget->window() != window() || (widget != this && !isAncestorOf(widget)))
        return false;
    // Moves come in streams, so one is reported at most once a second: 400 ms after the last
    // reported move it is dropped, at 1000 ms it passes. Presses, wheel turns and touches are not
    // limited.
    if (type == QEvent::MouseMove) {
        const QDateTime now = _clock();
        if (_lastActivityPing.msecsTo(now) < 1000)
            return false;
        _lastActivityPing = now;
    }
    _context->kiosk.userActivity();
    return false;
}
