/*
 * Builds the frame of the cash session dialog and keeps its content in step with the shift,
 * settings and sign-in providers. The constructor lays out the fixed parts once, and _rebuild()
 * then fills the middle with either the opening view or a stack of tabs. Provider changes go
 * through requestRebuild() to _rebuild(), which replaces the content when the set of views differs
 * and otherwise just redraws it. The bodies share one ShiftDialogState through the dialog, so
 * refreshBodies() is enough to show a change made by one of them. All of it works on widgets and
 * belongs to the UI thread.
 */
#include "views/shifts/shift_dialog.h"

#include <algorithm>
#include <utility>

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_documents.h"
#include "core/hardware/shift_report_figures.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "providers/cart_cashier.h"
#include "views/shifts/shift_close_tab.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/shifts/shift_history_view.h"
#include "views/shifts/shift_movements_tab.h"
#include "views/shifts/shift_open_view.h"
#include "views/shifts/shift_summary_tab.h"
#include "views/shifts/shift_swipe.h"
#include "views/shifts/shift_tab_bar.h"
#include "views/shifts/shift_tab_body.h"
#include "views/widgets/held_enter_guard.h"

namespace {

// The #AARRGGBB form keeps the alpha channel, which banner() needs for its tinted background; the
// default name() would drop it and paint the full accent colour.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The object name doubles as the style sheet selector, so the border and tint apply to the frame
// alone and are not inherited by the labels and buttons placed in it. It must therefore be unique
// within the dialog.
QWidget* banner(QWidget* parent, const QString& name, const QColor& accent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    QColor background = accent;
    background.setAlphaF(0.12);
    frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                             .arg(name, css(background), css(accent)));
    return frame;
}

} // namespace

// Finds the providers from the parent, builds the header, banners and progress bar, then makes the
// first content. The tab number is forced into the range of ShiftTabKind: 7 becomes 3 and -1
// becomes 0. Without holders above the parent the provider pointers stay null, no shift is found
// and the opening view is built.
ShiftDialog::ShiftDialog(int initialTab, bool startOfDay, QWidget* parent)
    : QDialog(parent)
    , _initialTab(std::clamp(initialTab, 0, 3))
    , _startOfDay(startOfDay)
{
    setObjectName(QStringLiteral("shiftDialog"));
    setWindowTitle(QStringLiteral("Session de Caisse"));
    HeldEnterGuard::install(this);
    // These are set before cart() is called for the cashier name below, because cart() looks at
    // _holders first.
    if (RootHolders* holders = RootHolders::of(parent)) {
        _holders = holders;
        _shifts = &holders->shift();
        _settings = &holders->settings();
        _database = &holders->database();
    }
    _auth = AuthProvider::of(parent);
    _documents = std::make_unique<ShiftReportDocuments>(PrinterService::instance());

    // The name the shift is opened under.
    if (_auth && _auth->currentUser() && !_auth->currentUser()->name.isEmpty())
        _state.cashierName = _auth->currentUser()->name;
    else if (CartCashier* cashier = cart(); cashier && !cashier->cashierName().isEmpty())
        _state.cashierName = cashier->cashierName();
    else
        _state.cashierName = QStringLiteral("Caissier");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("shiftDialogHeader"));
    header->setStyleSheet(QStringLiteral("#shiftDialogHeader { background: %1; border-bottom: 1px solid %2; }")
                              .arg(css(AppTheme::panelRecessedOf(this)), css(AppTheme::borderOf(this))));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 12, 10);
    headerRow->setSpacing(10);
    auto* icon = new QLabel(header);
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(24);
    icon->setFont(iconFont);
    icon->setText(MaterialIcons::named(QStringLiteral("payments")).text());
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(css(AppTheme::accentBlueOf(this))));
    headerRow->addWidget(icon);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto* title = new ShiftFittedLabel(header);
    title->setElides(true);
    _title = title;
    _title->setObjectName(QStringLiteral("shiftDialogTitle"));
    QFont titleFont = _title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    _title->setFont(titleFont);
    // An ignored width hint lets a long title be elided in the space left by the buttons instead
    // of pushing them out of the fixed-size window.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(_title);
    auto* subtitle = new ShiftFittedLabel(header);
    subtitle->setElides(true);
    _subtitle = subtitle;
    _subtitle->setObjectName(QStringLiteral("shiftDialogSubtitle"));
    _subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(css(AppTheme::textSubtleOf(this))));
    _subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(_subtitle);
    headerRow->addLayout(titles, 1);
    _historyButton = new QPushButton(QStringLiteral("Historique Z"), header);
    _historyButton->setObjectName(QStringLiteral("shiftHistoryButton"));
    _historyButton->setToolTip(QStringLiteral("Historique Z"));
    _historyButton->setMinimumHeight(40);
    // The theme gives a button no padding: at its own width the words would touch the border.
    const QString roomy = QStringLiteral("QPushButton { padding: 0 12px; }");
    _historyButton->setStyleSheet(roomy);
    connect(_historyButton, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        showHistoricalShiftsModal();
    });
    headerRow->addWidget(_historyButton);
    _switchUserButton = new QPushButton(QStringLiteral("Changer d'opérateur"), header);
    _switchUserButton->setObjectName(QStringLiteral("shiftSwitchUserButton"));
    _switchUserButton->setToolTip(QStringLiteral("Changer d'opérateur / Verrouiller"));
    _switchUserButton->setMinimumHeight(40);
    _switchUserButton->setStyleSheet(roomy);
    connect(_switchUserButton, &QPushButton::clicked, this, &ShiftDialog::_switchUser);
    headerRow->addWidget(_switchUserButton);
    _closeButton = new QToolButton(header);
    _closeButton->setObjectName(QStringLiteral("shiftCloseButton"));
    _closeButton->setToolTip(QStringLiteral("Fermer"));
    _closeButton->setText(QStringLiteral("✕"));
    _closeButton->setMinimumSize(40, 40);
    connect(_closeButton, &QToolButton::clicked, this, [this] { reject(); });
    headerRow->addWidget(_closeButton);
    outer->addWidget(header);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(12, 10, 12, 10);
    body->setSpacing(8);
    outer->addLayout(body, 1);

    _pendingBanner = banner(this, QStringLiteral("shiftPendingBanner"), AppTheme::accentOrangeOf(this));
    auto* pendingRow = new QHBoxLayout(_pendingBanner);
    _pendingText = new QLabel(_pendingBanner);
    _pendingText->setObjectName(QStringLiteral("shiftPendingText"));
    _pendingText->setWordWrap(true);
    pendingRow->addWidget(_pendingText, 1);
    // The doubled ampersand shows as one; a single one would be taken as a keyboard mnemonic.
    auto* countButton = new QPushButton(QStringLiteral("Compter && Clôturer"), _pendingBanner);
    countButton->setObjectName(QStringLiteral("shiftPendingCountButton"));
    countButton->setMinimumHeight(40);
    connect(countButton, &QPushButton::clicked, this, [this] {
        if (!_shifts)
            return;
        // The list is read again at the click, since the shift shown when the banner was drawn may
        // have been dealt with meanwhile. One press handles the first pending shift.
        const QList<Shift> pending = _shifts->pendingReconciliationShifts();
        if (!pending.isEmpty())
            showReconcilePendingShiftDialog(pending.first());
    });
    pendingRow->addWidget(countButton);
    body->addWidget(_pendingBanner);

    // Shown while a report or the history is read in the background.
    _readProgress = new QProgressBar(this);
    _readProgress->setObjectName(QStringLiteral("shiftReportProgress"));
    // An empty range turns the bar into a busy indicator, as a read reports no percentage.
    _readProgress->setRange(0, 0);
    _readProgress->setTextVisible(false);
    _readProgress->setFixedHeight(6);
    _readProgress->setAccessibleName(QStringLiteral("Chargement du rapport"));
    _readProgress->hide();
    body->addWidget(_readProgress);

    // Holds the one replaceable part of the window: _rebuild() puts either the opening view or the
    // tabs here, between the fixed banner and progress bar above and the bottom margin.
    _contentHolder = new QVBoxLayout();
    _contentHolder->setContentsMargins(0, 0, 0, 0);
    _contentHolder->setSpacing(8);
    body->addLayout(_contentHolder, 1);

    // Not added to a layout here: _rebuild() places it between the tab bar and the stack whenever
    // a shift is open.
    _cashDropBanner = banner(this, QStringLiteral("shiftCashDropBanner"), AppTheme::accentOrangeOf(this));
    auto* dropRow = new QHBoxLayout(_cashDropBanner);
    auto* dropTexts = new QVBoxLayout();
    auto* dropLine1 = new QLabel(QStringLiteral("Alerte Plafond Espèces — Pensez à effectuer un prélèvement coffre !"),
                                 _cashDropBanner);
    dropLine1->setObjectName(QStringLiteral("shiftCashDropLine1"));
    dropLine1->setWordWrap(true);
    QFont bold = dropLine1->font();
    bold.setBold(true);
    dropLine1->setFont(bold);
    dropTexts->addWidget(dropLine1);
    _cashDropLine2 = new QLabel(_cashDropBanner);
    _cashDropLine2->setObjectName(QStringLiteral("shiftCashDropLine2"));
    _cashDropLine2->setWordWrap(true);
    dropTexts->addWidget(_cashDropLine2);
    dropRow->addLayout(dropTexts, 1);
    _cashDropButton = new QPushButton(QStringLiteral("Prélèvement"), _cashDropBanner);
    _cashDropButton->setObjectName(QStringLiteral("shiftCashDropButton"));
    _cashDropButton->setMinimumHeight(40);
    connect(_cashDropButton, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        // Prepares the movements form for a withdrawal. A reason already typed is kept; only a
        // blank one gets the default text.
        _state.isCashIn = false;
        if (_state.movementReason.trimmed().isEmpty())
            _state.movementReason = QStringLiteral("Prélèvement coffre");
        showTab(ShiftTabKind::movements);
        // showTab() returns before its own redraw when the movements tab is not built, so the
        // state just changed is redrawn here in either case.
        refreshBodies();
    });
    dropRow->addWidget(_cashDropButton);

    if (_shifts)
        connect(_shifts, &ShiftProvider::changed, this, &ShiftDialog::requestRebuild);
    if (_settings)
        connect(_settings, &SettingsProvider::changed, this, &ShiftDialog::requestRebuild);
    if (_auth)
        connect(_auth, &AuthProvider::changed, this, &ShiftDialog::requestRebuild);
    // Run directly, not queued, so that the content exists before the dialog is first shown. The
    // bodies are thus created inside this constructor and can rely only on members set above.
    _rebuild();
}

// Blocks the UI thread until the slowest of these reads ends; one that has already finished costs
// nothing.
ShiftDialog::~ShiftDialog()
{
    // A read still running holds a lease on the database: the dialog's end waits for it, so
    // that nothing it reads is torn down under it. Its result goes with the watchers.
    for (QFuture<void>& read : _reads)
        read.waitForFinished();
}

// The callback runs on finished(), while the dialog still exists, so its result can be read;
// deletion follows later. A caller that keeps the returned pointer should hold it in a QPointer,
// because it dangles once the dialog has closed.
ShiftDialog* ShiftDialog::openFor(QWidget* context, int initialTab, bool startOfDay,
                                  std::function<void(const QString&)> onClosed)
{
    auto* dialog = new ShiftDialog(initialTab, startOfDay, context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    if (onClosed) {
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog, onClosed = std::move(onClosed)](int) { onClosed(dialog->resultText()); });
    }
    dialog->open();
    return dialog;
}

// ----- rules of the frame ----------------------------------------------------------------------

QList<ShiftTabKind> ShiftDialog::computeVisibleTabs(const AuthProvider* auth, bool blindCloseEnabled)
{
    // With nobody signed in no permission is held. A null auth with blind close enabled, for
    // example, yields summary and close.
    auto holds = [auth](const char* key) { return auth && auth->hasPermission(QString::fromLatin1(key)); };
    // The summary needs no permission, so the list is never empty and index 0 is a valid fallback
    // for the callers.
    QList<ShiftTabKind> tabs{ShiftTabKind::summary};
    if (holds("cashInOut"))
        tabs << ShiftTabKind::movements;
    // Under blind close the tab is offered even to an operator without the Z report permission.
    if (holds("closeZReport") || blindCloseEnabled)
        tabs << ShiftTabKind::close;
    if (auth && auth->canViewShiftHistory())
        tabs << ShiftTabKind::history;
    return tabs;
}

// The opener's number names a kind of tab, not a position in the bar. With summary and close
// visible, 2 gives index 1, while 3 (history) is not found and gives 0.
int ShiftDialog::resolveInitialIndex(const QList<ShiftTabKind>& visible, int initialTab)
{
    const auto kind = ShiftTabKind(std::clamp(initialTab, 0, 3));
    const int index = int(visible.indexOf(kind));
    return index < 0 ? 0 : index;
}

QString ShiftDialog::tabLabel(ShiftTabKind kind)
{
    switch (kind) {
    case ShiftTabKind::summary:
        return QStringLiteral("Synthèse Caisse");
    case ShiftTabKind::movements:
        return QStringLiteral("Mouvements d'Espèces");
    case ShiftTabKind::close:
        return QStringLiteral("Clôture Rapport Z");
    case ShiftTabKind::history:
        return QStringLiteral("Historique Z");
    }
    return {};
}

QString ShiftDialog::tabIconName(ShiftTabKind kind)
{
    switch (kind) {
    case ShiftTabKind::summary:
        return QStringLiteral("point_of_sale");
    case ShiftTabKind::movements:
        return QStringLiteral("swap_horiz");
    case ShiftTabKind::close:
        return QStringLiteral("receipt_long");
    case ShiftTabKind::history:
        return QStringLiteral("history");
    }
    return {};
}

// ----- what the bodies share ---------------------------------------------------------------------

CartCashier* ShiftDialog::cart() const
{
    // The holders may have gone since the constructor, in which case the cart is looked up again
    // from the parent.
    if (_holders)
        return &_holders->cart();
    return CartCashier::of(parentWidget());
}

QString ShiftDialog::currencySymbol() const
{
    return _settings ? _settings->currencySymbol() : QStringLiteral("DH");
}

QString ShiftDialog::money(double amount) const
{
    return AppTheme::formatCurrency(amount, currencySymbol());
}

QString ShiftDialog::maskedAmount() const
{
    // The number of dots is fixed, so the mask does not reveal how large the amount is.
    return QStringLiteral("•••••• ") + currencySymbol();
}

bool ShiftDialog::blindCloseEnabled() const
{
    return _settings && _settings->blindCloseEnabled();
}

bool ShiftDialog::hasPermission(const char* key) const
{
    return _auth && _auth->hasPermission(QString::fromLatin1(key));
}

bool ShiftDialog::figuresVisible() const
{
    // An unlock recorded in the shared state wins over both the blind close setting and the
    // missing X report permission.
    if (_state.blindFiguresUnlocked)
        return true;
    return !blindCloseEnabled() && hasPermission("viewXReport");
}

std::optional<ShiftTabKind> ShiftDialog::currentTab() const
{
    // The opening view has no stack, so there is no current tab while it is shown.
    if (!_stack || _builtTabs.isEmpty())
        return std::nullopt;
    const int index = std::clamp(_stack->currentIndex(), 0, int(_builtTabs.size()) - 1);
    return _builtTabs.at(index);
}

// Positions come from _builtTabs, not _visibleTabs, because the pages were added to the stack in
// that order. Changing the tab bar already switches the page and redraws through its signal; the
// explicit calls cover a dialog with a single tab and no bar. A body may therefore be refreshed
// twice in a row and must tolerate it.
void ShiftDialog::showTab(ShiftTabKind kind)
{
    const int index = int(_builtTabs.indexOf(kind));
    if (index < 0 || !_stack)
        return;
    if (_tabBar)
        _tabBar->setCurrentIndex(index);
    _stack->setCurrentIndex(index);
    refreshBodies();
}

// Redraws the existing widgets without replacing them. The history window is tracked by a
// QPointer, so it is skipped once closed. The banners are redrawn too, since they depend on the
// same state.
void ShiftDialog::refreshBodies()
{
    for (QWidget* body : std::as_const(_bodies))
        if (auto* tab = qobject_cast<ShiftTabBody*>(body))
            tab->refresh();
    if (auto* modal = qobject_cast<ShiftTabBody*>(_modalHistory.data()))
        modal->refresh();
    _rebuildBanners(_shifts ? _shifts->activeShift() : std::nullopt);
}

// Three provider changes in one turn of the event loop lead to one rebuild. The timer is bound to
// the dialog, so a pending rebuild is dropped if the dialog is destroyed first.
void ShiftDialog::requestRebuild()
{
    if (_rebuildQueued)
        return;
    _rebuildQueued = true;
    QTimer::singleShot(0, this, [this] { _rebuild(); });
}

// ----- rebuild -----------------------------------------------------------------------------------

void ShiftDialog::_rebuild()
{
    // Cleared before the work starts, so that a change announced during the rebuild queues another
    // one instead of being lost.
    _rebuildQueued = false;
    const QList<ShiftTabKind> visible = computeVisibleTabs(_auth, blindCloseEnabled());
    const std::optional<Shift> shift = _shifts ? _shifts->activeShift() : std::nullopt;
    const bool withShift = shift.has_value();
    // The content is replaced on the first run, when a shift opens or closes, or when the visible
    // tabs change during a shift. With no shift, a change of tabs does not matter to the opening
    // view, so the widget being typed in stays. In the other cases the redraw at the end is
    // enough.
    if (!_builtWithShift || *_builtWithShift != withShift || (withShift && visible != _builtTabs)) {
        // Must be read before _stack and _builtTabs are cleared below, or the operator's tab would
        // be forgotten.
        const std::optional<ShiftTabKind> shown = currentTab();
        // The banner outlives the content it is placed in.
        _cashDropBanner->hide();
        _cashDropBanner->setParent(this);
        if (_content) {
            // Later: the rebuild may run under a slot of the old content. Renamed so that
            // nothing finds its bodies in the meantime.
            _content->hide();
            for (QObject* child : _content->findChildren<QObject*>())
                child->setObjectName(QString());
            _content->deleteLater();
        }
        _content = nullptr;
        _tabBar = nullptr;
        _stack = nullptr;
        _bodies.clear();
        _builtTabs.clear();
        if (!withShift) {
            auto* view = new ShiftOpenView(*this, this);
            _content = view;
            _bodies << view;
        } else {
            _content = new QWidget(this);
            auto* column = new QVBoxLayout(_content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            _stack = new QStackedWidget(_content);
            for (ShiftTabKind kind : visible) {
                QWidget* tab = _buildBody(kind);
                _stack->addWidget(tab);
                _bodies << tab;
            }
            // Same order as the pages just added: currentTab(), showTab() and the swipe turn a
            // position in one into a position in the other.
            _builtTabs = visible;
            if (visible.size() > 1) {
                _tabBar = new ShiftTabBar(_content);
                _tabBar->setObjectName(QStringLiteral("shiftTabBar"));
                for (ShiftTabKind kind : visible)
                    _tabBar->addShiftTab(tabIconName(kind), tabLabel(kind));
                // Before the first show the dialog has not been fitted yet; _fitToWindow() repeats
                // this with the final size.
                _tabBar->fitTo(size());
                column->addWidget(_tabBar);
                // A sideways drag over the bodies moves to the next or the previous tab.
                new ShiftSwipe(_stack, [this](int step) {
                    if (!_stack || _builtTabs.isEmpty())
                        return;
                    // The ends do not wrap: a step of -1 on the first tab stays at 0 and causes no
                    // redraw.
                    const int index = std::clamp(_stack->currentIndex() + step, 0, int(_builtTabs.size()) - 1);
                    if (index != _stack->currentIndex())
                        showTab(_builtTabs.at(index));
                }, _content);
            }
            // This makes the banner a child of _content, which is why the next rebuild has to take
            // it back before deleting the old content.
            column->addWidget(_cashDropBanner);
            column->addWidget(_stack, 1);
            // The opener's tab counts on the first build and when a shift has just been opened.
            // During a shift the tab being looked at is kept, even if its position moved: close
            // goes from index 2 to 1 when movements disappears. If the tab itself disappeared, the
            // summary is shown.
            int index = resolveInitialIndex(visible, _initialTab);
            if (_builtWithShift && *_builtWithShift && shown)
                index = std::max(0, int(visible.indexOf(*shown)));
            _stack->setCurrentIndex(index);
            if (_tabBar) {
                // Set before the signal is connected, so the handler does not redraw half-built
                // content; the redraw at the end of _rebuild() covers it.
                _tabBar->setCurrentIndex(index);
                connect(_tabBar, &QTabBar::currentChanged, this, [this](int i) {
                    if (_stack && i >= 0) {
                        _stack->setCurrentIndex(i);
                        refreshBodies();
                    }
                });
            }
        }
        _contentHolder->addWidget(_content, 1);
        _builtWithShift = withShift;
    }
    // Updated even when the content was kept. While no shift is open this lists the tabs the
    // operator would get, whereas _builtTabs is empty.
    _visibleTabs = visible;
    _rebuildHeader(shift);
    refreshBodies();
    emit rebuilt();
}

// The bodies are created without a parent; adding them to the stack gives them their owner.
QWidget* ShiftDialog::_buildBody(ShiftTabKind kind)
{
    switch (kind) {
    case ShiftTabKind::summary:
        return new ShiftSummaryTab(*this);
    case ShiftTabKind::movements:
        return new ShiftMovementsTab(*this);
    case ShiftTabKind::close:
        return new ShiftCloseTab(*this);
    case ShiftTabKind::history:
        return new ShiftHistoryView(*this, false);
    }
    return new QWidget();
}

// ----- life of the dialog ------------------------------------------------------------------------

void ShiftDialog::showEvent(QShowEvent* event)
{
    // Done before the base class handles the event, so the dialog appears at its final size and
    // place. It runs at every show, while the first-frame work below runs once.
    _fitToWindow();
    QDialog::showEvent(event);
    if (!_firstFrameDone) {
        _firstFrameDone = true;
        QPointer<ShiftDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->_onFirstFrame();
        });
    }
}

// Reloads the shift after the dialog has opened, so a slow read does not delay the window. If the
// reload throws, the error is logged and the content stays as it was.
void ShiftDialog::_onFirstFrame()
{
    if (!_shifts || !isVisible())
        return;
    try {
        _shifts->loadActiveShift();
    } catch (const std::exception& error) {
        kWarning("ShiftDialog") << "Shift reload error:" << error.what();
        return;
    }
    // Read after the reload, which may have changed it. The detailed report is fetched only for an
    // operator allowed to see the figures without an unlock.
    const std::optional<Shift> shift = _shifts->activeShift();
    if (shift && !blindCloseEnabled() && hasPermission("viewXReport"))
        refreshDetailedReport(*shift);
}

// Sizes the dialog from the parent's window, or the screen when there is none. In a 1366 x 768
// window the margins are 16, which leaves 1334 x 736; the width is capped at 960 and the height
// stays 736. The lower bounds win over the margins: a window 200 wide still gets a dialog 260
// wide.
void ShiftDialog::_fitToWindow()
{
    QSize window;
    if (parentWidget())
        window = parentWidget()->window()->size();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        window = screen->availableSize();
    else
        window = QSize(1366, 768);
    const int marginX = window.width() < 520 ? 8 : 16;
    const int marginY = window.height() < 460 ? 8 : 16;
    const int w = std::clamp(window.width() - 2 * marginX, 260, 960);
    const int h = std::clamp(window.height() - 2 * marginY, 220, 740);
    setFixedSize(w, h);
    if (_tabBar)
        _tabBar->fitTo(QSize(w, h));
    if (_title)
        _rebuildHeader(_shifts ? _shifts->activeShift() : std::nullopt);
    if (parentWidget()) {
        const QWidget* top = parentWidget()->window();
        // The centre is worked out in the window's own coordinates and then mapped to the screen,
        // as a top-level dialog is moved in global ones. For 960 in 1366 the left offset is 203.
        move(top->mapToGlobal(QPoint((top->width() - w) / 2, (top->height() - h) / 2)));
    }
}

// The header's close button and the window system's close request both arrive here, so this one
// test holds the dialog open for either.
void ShiftDialog::reject()
{
    // The start-of-day prompt is left only by opening a shift or changing operator, and a Z
    // close in progress keeps the dialog until its drawer kick and ticket have returned.
    if (_state.isClosing || (_startOfDay && !(_shifts && _shifts->activeShift())))
        return;
    QDialog::reject();
}

void ShiftDialog::_switchUser()
{
    // Stored before done(), because the handler of finished() reads it. Calling done() directly
    // passes by the test in reject(), which would otherwise refuse to leave the start-of-day
    // prompt.
    setResultText(QStringLiteral("switch_user"));
    QDialog::done(QDialog::Rejected);
}

