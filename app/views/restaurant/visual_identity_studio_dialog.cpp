/*
 * Builds the studio around one state object, which the header, the four tabs and the preview all
 * receive by reference, and stores the draft that this state holds. show() opens the dialog and
 * waits for it to close. saveAll() has the state sync its texts to the draft, hands the draft to
 * the settings, and then reports a failure, opens the kiosk page or closes the studio. The dialog
 * and the kiosk page are followed through QPointers, since either may be destroyed while code that
 * uses it is still running.
 */
#include "views/restaurant/visual_identity_studio_dialog.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "views/restaurant/studio/studio_brand_tab.h"
#include "views/restaurant/studio/studio_catalog_tab.h"
#include "views/restaurant/studio/studio_frame_header.h"
#include "views/restaurant/studio/studio_frame_kiosk_page.h"
#include "views/restaurant/studio/studio_preview_panel.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/restaurant/studio/studio_state.h"
#include "views/restaurant/studio/studio_tv_tab.h"
#include "views/restaurant/studio/studio_welcome_tab.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

namespace {

// Leaves 32 of the screen's width and 28 of its height free, within the limits: 1366 x 768 gives
// 1334 x 740, and 1920 x 1080 gives 1360 x 860. Without a screen the margins are added first, so
// that taking them off gives the largest size.
QSize studioSize(const QWidget* over)
{
    const QScreen* screen = over ? over->screen() : nullptr;
    const QSize room = screen ? screen->availableSize() : QSize(1360 + 32, 860 + 28);
    return QSize(std::clamp(room.width() - 32, 320, 1360), std::clamp(room.height() - 28, 320, 860));
}

QFrame* line(Qt::Orientation orientation, QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::borderOf(parent).name()));
    // Just the thickness is fixed; the layout stretches the line the other way.
    if (orientation == Qt::Horizontal)
        divider->setFixedHeight(1);
    else
        divider->setFixedWidth(1);
    return divider;
}

} // namespace

VisualIdentityStudioDialog::VisualIdentityStudioDialog(int initialTabIndex, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VisualIdentityStudioDialog"));
    setWindowTitle(QStringLiteral("Studio Identité Visuelle & Borne Self-Service"));
    setModal(true);
    RootHolders& holders = RootHolders::require(parent);
    // Has to exist before the header, the tabs and the preview, which are built with a reference
    // to it.
    _state = new VisualIdentityStudioState(holders.settings(), holders.database(), initialTabIndex, this);
    setStyleSheet(QStringLiteral("QDialog#VisualIdentityStudioDialog { background: %1; }").arg(AppTheme::backgroundOf(parent).name()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = new StudioFrameHeader(*_state, this);
    column->addWidget(_header);
    column->addWidget(line(Qt::Horizontal, this));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("studioBody"));
    // Creates _tabBar and _tabs, so it runs before either is put in a layout. The bar goes above
    // the body and spans the preview too, while the pages share the body with it.
    buildTabs(body);
    column->addWidget(_tabBar);
    column->addWidget(line(Qt::Horizontal, this));
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_tabs, 1);
    _divider = line(Qt::Vertical, body);
    row->addWidget(_divider);
    _preview = new StudioPreviewPanel(*_state, body);
    _preview->setFixedWidth(kPreviewWidth);
    row->addWidget(_preview);
    column->addWidget(body, 1);

    connect(_header, &StudioFrameHeader::testKioskRequested, this, [this] { saveAll(true); });
    connect(_header, &StudioFrameHeader::saveRequested, this, [this] { saveAll(false); });
    connect(_header, &StudioFrameHeader::closeRequested, this, &QDialog::reject);

    resize(studioSize(parent));
    // A hidden dialog gets its resize event when it is first shown, so the preview is placed by
    // hand for the size just set.
    placePreview();
    _state->loadCatalogAndModifiers();
}

// The body runs before QObject deletes the children, so the state is still there when the page
// goes. With no page open the pointer is null and the delete does nothing.
VisualIdentityStudioDialog::~VisualIdentityStudioDialog()
{
    // The kiosk page is a window of its own: it must not outlive the studio's state.
    delete _kioskPage.data();
}

void VisualIdentityStudioDialog::buildTabs(QWidget* body)
{
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    const QColor accent = AppTheme::accentBlueOf(this);
    _tabBar = new QTabBar(this);
    _tabBar->setObjectName(QStringLiteral("studioTabBar"));
    _tabBar->setExpanding(true);
    _tabBar->setDrawBase(false);
    _tabBar->setElideMode(Qt::ElideRight);
    _tabBar->setMinimumHeight(52);
    _tabBar->setStyleSheet(QStringLiteral("QTabBar { background: %1; }"
                                          "QTabBar::tab { height: 48px; padding: 0 14px; color: %2; font-size: 13px; font-weight: 700;"
                                          " border: none; border-bottom: 3px solid transparent; background: transparent; }"
                                          "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %4; }"
                                          "QTabBar::tab:focus { background: %5; }")
                               .arg(AppTheme::surfaceOf(this).name(), muted.name(), text.name(), accent.name(),
                                    AppTheme::tableHeaderOf(this).name()));
    _tabs = new QStackedWidget(body);
    _tabs->setObjectName(QStringLiteral("studioTabs"));
    const struct {
        const char* icon;
        QString title;
    } tabs[] = {
        { "palette", QStringLiteral("Identité & Thème") },
        { "touch_app", QStringLiteral("Écran d'Accueil Borne") },
        { "restaurant_menu", QStringLiteral("Catalogue & Badges") },
        { "tv", QStringLiteral("Écran TV Appel") },
    };
    for (const auto& tab : tabs)
        // "&" would be taken for a shortcut mark.
        _tabBar->addTab(glyphIcon(QString::fromLatin1(tab.icon), text, 18), literalAmpersands(tab.title));
    // The index alone ties a page to its tab, so the pages are added in the order of the titles
    // above: index 2 is both "Catalogue & Badges" and StudioCatalogTab.
    _tabs->addWidget(new StudioBrandTab(*_state, _tabs));
    _tabs->addWidget(new StudioWelcomeTab(*_state, _tabs));
    _tabs->addWidget(new StudioCatalogTab(*_state, _tabs));
    _tabs->addWidget(new StudioTvTab(*_state, _tabs));
    // Set before the signal is connected, so that opening on a given tab does not call tabSettled.
    _tabBar->setCurrentIndex(_state->initialTabIndex());
    _tabs->setCurrentIndex(_state->initialTabIndex());
    connect(_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        _tabs->setCurrentIndex(index);
        _state->tabSettled(index);
    });
}

StudioKioskTestPage* VisualIdentityStudioDialog::kioskTestPage() const
{
    return qobject_cast<StudioKioskTestPage*>(_kioskPage.data());
}

bool VisualIdentityStudioDialog::isPreviewShown() const
{
    // isVisible() would also be false while the studio itself is not on screen; isHidden() tells
    // what placePreview() decided.
    return !_preview->isHidden();
}

void VisualIdentityStudioDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placePreview();
}

void VisualIdentityStudioDialog::placePreview()
{
    // At 980 the tabs keep 607 beside the preview's 372 and the divider's 1. At 979 both are
    // hidden and the tabs take the full width.
    const bool wide = width() >= kPreviewMinWidth;
    _divider->setVisible(wide);
    _preview->setVisible(wide);
}

// accept() and reject() both end here, so the keyboard call covers a save as well as a close.
void VisualIdentityStudioDialog::done(int code)
{
    StudioLook::releaseKeyboardLater(this);
    QDialog::done(code);
}

void VisualIdentityStudioDialog::saveAll(bool openKiosk)
{
    // A second request made while a save is running is dropped.
    if (_state->isSaving())
        return;
    // The dialog may be destroyed during the save, so no member is touched after it until this
    // pointer has been checked.
    QPointer<VisualIdentityStudioDialog> self(this);
    _state->setSaving(true);
    _state->syncTextsToDraft();
    const bool stored = _state->settings().saveVisualIdentity(_state->draft());
    if (!self)
        return;
    // Cleared before the result is looked at, so that a failed save leaves the studio open and
    // ready for another try.
    _state->setSaving(false);
    if (!stored) {
        // Confirming would tell the manager the identity is kept when the next start loses it.
        CartViews::showNotice(this, QStringLiteral("Enregistrement impossible : l'identité visuelle n'a pas été enregistrée sur ce poste."),
                              CartViews::NoticeTone::error, 4000);
        return;
    }
    if (openKiosk) {
        openKioskTest();
        return;
    }
    // The notice goes over the parent, since the studio closes right after it.
    QWidget* over = parentWidget() ? parentWidget() : this;
    CartViews::showNotice(over, QStringLiteral("Identité visuelle enregistrée et synchronisée sur vos écrans Borne & TV."),
                          CartViews::NoticeTone::success, 3000, QColor(0xFF15803D));
    accept();
}

void VisualIdentityStudioDialog::openKioskTest()
{
    // One page at a time. The QPointer turns null when the page is destroyed, and a new one can
    // then be opened.
    if (_kioskPage)
        return;
    auto* page = new StudioKioskTestPage(this);
    _kioskPage = page;
    connect(page, &StudioKioskTestPage::left, this, [this] {
        raise();
        activateWindow();
    });
    page->show();
    page->raise();
    page->activateWindow();
}

void VisualIdentityStudioDialog::show(QWidget* context, int initialTabIndex)
{
    QWidget* host = context ? context->window() : nullptr;
    if (!RootHolders::of(host)) {
        qWarning() << "[VisualIdentityStudio] No settings provided to this screen";
        return;
    }
    // On the heap: the window under it may be torn down while it runs.
    QPointer<VisualIdentityStudioDialog> studio = new VisualIdentityStudioDialog(initialTabIndex, host);
    studio->exec();
    // If the parent took the studio down during exec(), the pointer is null and nothing is deleted
    // twice.
    delete studio.data();
}
