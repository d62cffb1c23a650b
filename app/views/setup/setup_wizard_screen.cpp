/*
 * Shows the first-run wizard as a centred card with a header, a step bar, four stacked pages and a
 * row of buttons, and turns clicks and keys into calls on the SetupWizardState it owns. The state
 * holds the drafts and the current step, and its changed signal leads back to _refresh, which
 * redraws the screen from them, so the widgets here do not decide the step themselves. Warnings
 * and failures come back as signals too and appear in a timed message label over the card. The
 * card and that label sit in no layout: _layoutCard places them by hand after a resize, a message
 * or a change of the on-screen keyboard. The pages take a reference to the state, so it has to
 * exist before _build runs.
 */
#include "views/setup/setup_wizard_screen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/hardware_id_service.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/keyboard_provider.h"
#include "utils/material_icons.h"
#include "views/auth/keyboard_attach_hook.h"
#include "views/setup/setup_hardware_step.h"
#include "views/setup/setup_recovery_code_card.h"
#include "views/setup/setup_server_step.h"
#include "views/setup/setup_store_step.h"
#include "views/setup/setup_summary_step.h"
#include "views/setup/setup_wizard_widgets.h"
#include "views/widgets/held_enter_guard.h"

using namespace SetupWidgets;

namespace {

// Indexed by step number, in the same order as the pages added in _build and the cases in
// _refresh; a step moved in one place has to move in all of them. The text is UTF-8 and is decoded
// where the labels are made.
const char* const kStepNames[] = {"Serveur", "Établissement", "Matériel Caisse", "Synchronisation & Prêt"};

// Collects the services from the holders found above the parent. The auth pointer is passed on as
// found, and the final save tests it for null before using it.
SetupWizardServices servicesAbove(QWidget* parent)
{
    SetupWizardServices services;
    RootHolders* holders = &RootHolders::require(parent);
    services.settings = &holders->settings();
    services.database = &holders->database();
    // The catalogue is handed over as a function, so it is only asked for when the final save
    // reaches its last step. The QPointer makes the function return null once the holders are
    // destroyed, and the save then finishes without loading a catalogue.
    services.catalog = [holders = QPointer<RootHolders>(holders)]() -> CatalogProvider* { return holders ? &holders->catalog() : nullptr; };
    services.erp = &holders->erp();
    services.sounds = &holders->sounds();
    services.recovery = &holders->recovery();
    services.mesh = &holders->mesh();
    services.auth = AuthProvider::of(parent);
    return services;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("setupDivider"));
    line->setFixedHeight(1);
    return line;
}

} // namespace

// The services are looked up from the parent because this widget does not exist yet when the
// delegated constructor's arguments are evaluated.
SetupWizardScreen::SetupWizardScreen(QWidget* parent)
    : SetupWizardScreen(servicesAbove(parent), parent)
{
}

SetupWizardScreen::SetupWizardScreen(SetupWizardServices services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("setupWizardScreen"));
    setFocusPolicy(Qt::StrongFocus);
    // Each press of Enter is one step: a key held on the store's step would run through the
    // summary and finish the setup unreviewed.
    HeldEnterGuard::install(this);
    setAutoFillBackground(true);
    // Without settings or a database only a message is shown and _state and _card stay null.
    // Events still reach the widget in that condition, which is why _refresh, _layoutCard,
    // showEvent and keyPressEvent test those pointers first.
    if (!services.settings || !services.database) {
        auto* layout = new QVBoxLayout(this);
        auto* missing = new QLabel(QStringLiteral("L'assistant de configuration ne peut pas démarrer : réglages indisponibles."), this);
        missing->setAlignment(Qt::AlignCenter);
        layout->addWidget(missing);
        return;
    }
    // The state receives a visibility test instead of the widget itself. It is evaluated at the
    // moment of each call, so work that ends long after it began sees whether the screen is on
    // show then.
    _state = std::make_unique<SetupWizardState>(services, [this] { return isVisible(); });
    _build();
    // Connected after _build because the slots touch widgets created there. Each change redraws
    // the current step, so code that alters the drafts only has to notify.
    connect(_state.get(), &SetupWizardState::changed, this, &SetupWizardScreen::_refresh);
    connect(_state.get(), &SetupWizardState::warning, this, [this](const QString& m) { _showSnackBar(m, AppTheme::accentOrangeOf(this)); });
    connect(_state.get(), &SetupWizardState::failure, this, [this](const QString& m) { _showSnackBar(m, AppTheme::accentRedOf(this)); });
    connect(_state.get(), &SetupWizardState::finished, this, &SetupWizardScreen::setupFinished);
    if (VirtualKeyboardProvider* keyboard = _keyboard())
        connect(keyboard, &VirtualKeyboardProvider::changed, this, [this] {
            _keyboardButton->setChecked(_keyboardVisible());
            _layoutCard();
        });

    // The station identity is computed once per run; the wizard only redraws after it.
    HardwareIdService::instance().init();
    _refresh();
}

SetupWizardScreen::~SetupWizardScreen()
{
    // The fields are children and are deleted by the base destructor after this body, so the
    // keyboard is detached while they still exist. Unlike _releaseKeyboard, the keyboard is then
    // hidden whichever field it was typing into.
    for (const KeyboardTarget& field : std::as_const(_fields))
        if (field.edit)
            KeyboardAttachHook::detach(field.edit);
    if (VirtualKeyboardProvider* keyboard = _keyboard())
        keyboard->hide();
}

// Detaches the keyboard from the wizard's field and hides it, but only if its active field is one
// of _fields. If another page has already attached a field of its own, no entry matches and the
// keyboard stays up.
void SetupWizardScreen::_releaseKeyboard()
{
    VirtualKeyboardProvider* keyboard = _keyboard();
    if (!keyboard)
        return;
    bool ours = false;
    for (const KeyboardTarget& field : std::as_const(_fields)) {
        if (field.edit && keyboard->activeField() == field.edit) {
            ours = true;
            KeyboardAttachHook::detach(field.edit);
        }
    }
    // Only keys that typed into the wizard: the page shown instead may have brought up its own.
    if (ours)
        keyboard->hide();
}

VirtualKeyboardProvider* SetupWizardScreen::_keyboard() const
{
    // Searched from the parent on each call and not stored, so callers have to accept null when no
    // provider is found.
    return VirtualKeyboardProvider::of(parentWidget());
}

bool SetupWizardScreen::_keyboardVisible() const
{
    VirtualKeyboardProvider* keyboard = _keyboard();
    return keyboard && keyboard->isVisible();
}

// Builds the whole tree once. The four steps are created before any is wrapped, because
// _scrollable compares its argument with _summary to give that page its extra scrolling behaviour.
void SetupWizardScreen::_build()
{
    _card = new QWidget(this);
    _card->setObjectName(QStringLiteral("setupWizardCard"));
    _card->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader());
    column->addWidget(_buildStepIndicators());
    column->addWidget(divider(_card));

    _pages = new QStackedWidget(_card);
    _pages->setObjectName(QStringLiteral("setupPages"));
    _server = new SetupServerStep(*_state, nullptr);
    _store = new SetupStoreStep(*_state, nullptr);
    _hardware = new SetupHardwareStep(*_state, nullptr);
    _summary = new SetupSummaryStep(*_state, nullptr);
    // The order of this list fixes the page indexes: _refresh passes the step number straight to
    // setCurrentIndex, so step 3 has to be the summary.
    for (QWidget* step : std::initializer_list<QWidget*>{_server, _store, _hardware, _summary})
        _pages->addWidget(_scrollable(step));
    column->addWidget(_pages, 1);
    column->addWidget(divider(_card));
    column->addWidget(_buildBottomNavigation());

    _snackBar = new QLabel(this);
    _snackBar->setObjectName(QStringLiteral("setupWizardSnackBar"));
    _snackBar->setWordWrap(true);
    _snackBar->setAlignment(Qt::AlignCenter);
    // Never in the way of the button under it.
    _snackBar->setAttribute(Qt::WA_TransparentForMouseEvents);
    _snackBar->hide();
    _snackTimer.setSingleShot(true);
    connect(&_snackTimer, &QTimer::timeout, _snackBar, &QWidget::hide);
    connect(_summary->recoveryCard(), &SetupRecoveryCodeCard::copied, this,
            [this] { _showSnackBar(QStringLiteral("Code de récupération Admin copié dans le presse-papier."), AppTheme::primaryGreenOf(this)); });
    connect(_store->recoveryCard(), &SetupRecoveryCodeCard::copied, this,
            [this] { _showSnackBar(QStringLiteral("Code de récupération Admin copié dans le presse-papier."), AppTheme::primaryGreenOf(this)); });

    // The watched fields serve twice: a press on one attaches the keyboard to it, and the same
    // list tells _releaseKeyboard which fields belong to the wizard. A field left out would get
    // neither.
    _watchField(_server->stationField(), QStringLiteral("Nom du Poste / Terminal de caisse"));
    _watchField(_server->urlField(), QStringLiteral("URL du Serveur Kavri / Dolibarr"));
    _watchField(_server->apiKeyField(), QStringLiteral("Clé API (DOLAPIKEY)"), false, true);
    for (const SetupStoreStep::KeyboardField& f : _store->keyboardFields())
        _watchField(f.edit, f.hint, f.numeric, f.hidden);

    // The flag is raised only after the sheet is applied, so a palette change caused by applying
    // it does not start a second restyling in changeEvent.
    setStyleSheet(SetupWidgets::styleSheet(this));
    _styled = true;
}

// Scrolls the summary so that its finish button is in view. It is called both from a timer and
// from range changes, so it first checks that revealing is still wanted and that the summary is
// the page on show; a late call after the step has changed does nothing.
void SetupWizardScreen::_showFinishButton()
{
    auto* scroll = qobject_cast<QScrollArea*>(_pages->currentWidget());
    if (!_revealFinish || !scroll || scroll->widget() != _summary->parentWidget())
        return;
    // Measured on the settled page: scrolled by the button's place in a layout still pending,
    // the page hid its heading for a button already in view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Keeps a 12 pixel margin below or above the button, and does not move the page when the
    // button is already in view with that margin.
    scroll->ensureWidgetVisible(_summary->finishButton(), 0, 12);
}

// Wraps a step in a vertically scrolling page with margins. The step ends up as a child of the
// inner widget, which is the relation _showFinishButton relies on to recognise the summary's page.
QScrollArea* SetupWizardScreen::_scrollable(QWidget* step)
{
    auto* scroll = new QScrollArea(_pages);
    if (step == _summary) {
        // The page only gets its full height over a few layout passes (its rows, the recovery
        // card, the window's own size): each one that grows it brings the button back into
        // view, until the cashier scrolls the page themselves.
        QScrollBar* bar = scroll->verticalScrollBar();
        connect(bar, &QScrollBar::rangeChanged, this, &SetupWizardScreen::_showFinishButton);
        // actionTriggered comes from the user's handling of the bar, not from setValue, so the
        // automatic scrolling does not switch itself off. Once the cashier scrolls, the page stays
        // where they put it until the step is entered again.
        connect(bar, &QScrollBar::actionTriggered, this, [this] { _revealFinish = false; });
    }
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setObjectName(step->objectName() + QStringLiteral("Page"));
    auto* margins = new QVBoxLayout(inner);
    margins->setContentsMargins(20, 16, 20, 16);
    step->setParent(inner);
    margins->addWidget(step);
    // setWidget turns on the inner widget's background fill, so the call that turns it off has to
    // come after this one for the card's own background to show through.
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    return scroll;
}

QWidget* SetupWizardScreen::_buildHeader()
{
    auto* header = new QWidget(_card);
    header->setObjectName(QStringLiteral("setupWizardHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 14, 20, 8);
    row->setSpacing(10);
    _headerIcon = new QLabel(header);
    _headerIcon->setObjectName(QStringLiteral("setupWizardIcon"));
    _headerIcon->setAlignment(Qt::AlignCenter);
    row->addWidget(_headerIcon);
    _title = new QLabel(header);
    _title->setObjectName(QStringLiteral("setupWizardTitle"));
    _title->setProperty("role", QStringLiteral("title"));
    _title->setMinimumWidth(0);
    // The Ignored policy together with the zero minimum keeps the long title from forcing the card
    // wider; _layoutCard shortens the text to the room available.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(_title, 1);
    return header;
}

// Builds one badge and label per step, joined by short lines. Only the entries are stored:
// _refreshStepBar finds the badge and the label inside each by object name, so those names must
// stay the same in both methods.
QWidget* SetupWizardScreen::_buildStepIndicators()
{
    auto* scroll = new QScrollArea(_card);
    scroll->setObjectName(QStringLiteral("setupStepBar"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    auto* bar = new QWidget(scroll);
    bar->setObjectName(QStringLiteral("setupStepBarRow"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 6, 20, 10);
    row->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* join = new QFrame(bar);
            join->setObjectName(QStringLiteral("setupDivider"));
            join->setFixedSize(24, 2);
            row->addWidget(join, 0, Qt::AlignVCenter);
        }
        auto* entry = new QWidget(bar);
        entry->setObjectName(QStringLiteral("setupStepEntry"));
        auto* entryRow = new QHBoxLayout(entry);
        entryRow->setContentsMargins(0, 0, 0, 0);
        entryRow->setSpacing(6);
        auto* badge = new QLabel(entry);
        badge->setObjectName(QStringLiteral("setupStepBadge"));
        badge->setFixedSize(26, 26);
        badge->setAlignment(Qt::AlignCenter);
        auto* label = new QLabel(QStringLiteral("%1. %2").arg(i + 1).arg(QString::fromUtf8(kStepNames[i])), entry);
        label->setObjectName(QStringLiteral("setupStepLabel"));
        // Wide enough for the bold face of the current step.
        QFont bold = label->font();
        bold.setWeight(QFont::ExtraBold);
        label->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(label->text()) + 4);
        entryRow->addWidget(badge);
        entryRow->addWidget(label);
        row->addWidget(entry);
        _stepEntries.append(entry);
    }
    row->addStretch(1);
    scroll->setWidget(bar);
    // Measured once the entries are in the row, since the size hint depends on them. The height is
    // then fixed, and a window too narrow for the row scrolls it sideways.
    scroll->setFixedHeight(bar->sizeHint().height() + 6);
    return scroll;
}

QWidget* SetupWizardScreen::_buildBottomNavigation()
{
    auto* bar = new QWidget(_card);
    bar->setObjectName(QStringLiteral("setupBottomNavigation"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 10, 20, 12);
    row->setSpacing(12);
    _back = button(bar, QStringLiteral("setupBackButton"), QStringLiteral("Précédent"), QStringLiteral("arrow_back"), QStringLiteral("plain"));
    _back->setMinimumWidth(150);
    connect(_back, &QPushButton::clicked, this, [this] { _state->back(); });
    _keyboardButton = button(bar, QStringLiteral("setupKeyboardButton"), QString(), QStringLiteral("keyboard"), QStringLiteral("plain"));
    _keyboardButton->setCheckable(true);
    _keyboardButton->setToolTip(QStringLiteral("Clavier visuel tactile"));
    _keyboardButton->setMinimumWidth(64);
    connect(_keyboardButton, &QPushButton::clicked, this, [this] { _toggleKeyboard(); });
    _next = button(bar, QStringLiteral("setupNextButton"), QStringLiteral("Suivant"), QStringLiteral("arrow_forward"), QStringLiteral("primary"));
    _next->setMinimumWidth(150);
    // The arrow after the text.
    _next->setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    connect(_next, &QPushButton::clicked, this, [this] { _state->next(); });
    // Back and next each sit in a slot of equal stretch. The slots remain in the row when _refresh
    // hides a button, so the keyboard button between them keeps its place on the first and last
    // steps.
    auto* backSlot = new QWidget(bar);
    auto* backRow = new QHBoxLayout(backSlot);
    backRow->setContentsMargins(0, 0, 0, 0);
    backRow->addWidget(_back);
    backRow->addStretch(1);
    auto* nextSlot = new QWidget(bar);
    auto* nextRow = new QHBoxLayout(nextSlot);
    nextRow->setContentsMargins(0, 0, 0, 0);
    nextRow->addStretch(1);
    nextRow->addWidget(_next);
    row->addWidget(backSlot, 1);
    row->addWidget(_keyboardButton);
    row->addWidget(nextSlot, 1);
    return bar;
}

void SetupWizardScreen::_watchField(QLineEdit* edit, const QString& hint, bool numeric, bool hidden)
{
    edit->installEventFilter(this);
    _fields.append({edit, hint, numeric, hidden});
}

// Attaches the on-screen keyboard to the field pressed. The event is passed on and not consumed,
// so the field still takes focus and places its cursor. Focus gained with the Tab key does not
// come through this branch.
bool SetupWizardScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const KeyboardTarget& field : std::as_const(_fields)) {
            if (field.edit != watched)
                continue;
            // The API key is hidden on the keyboard's preview too while the field hides it.
            const bool hidden = field.hidden && field.edit->echoMode() != QLineEdit::Normal;
            KeyboardAttachHook::attach({field.edit, field.hint, field.numeric, hidden, true});
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Hides a visible keyboard and shows a hidden one. On step 1 with no active field, the store's
// name is attached first so that the keys have somewhere to type; on other steps the keyboard
// comes up with whatever field it already has.
void SetupWizardScreen::_toggleKeyboard()
{
    VirtualKeyboardProvider* keyboard = _keyboard();
    SoundService::instance().playClick();
    if (!keyboard)
        return;
    if (keyboard->isVisible()) {
        keyboard->hide();
    } else if (!keyboard->activeField() && _state->drafts().step == 1) {
        KeyboardAttachHook::attach({_store->storeNameField(), QStringLiteral("Nom du Magasin"), false, false, true});
        keyboard->show();
    } else {
        keyboard->show();
    }
    // A click has already flipped the checkable button by itself, so its state is set again from
    // what the keyboard really does.
    _keyboardButton->setChecked(keyboard->isVisible());
}

// Steps before the current one are done, and those after it are muted. With current at 2, entries
// 0 and 1 show a check mark, entry 2 shows the number 3 with a border, and entry 3 shows a muted
// 4.
void SetupWizardScreen::_refreshStepBar()
{
    const int current = _state->drafts().step;
    for (int i = 0; i < _stepEntries.size(); ++i) {
        QWidget* entry = _stepEntries[i];
        auto* badge = entry->findChild<QLabel*>(QStringLiteral("setupStepBadge"));
        const bool done = i < current;
        const bool now = i == current;
        // The done and current values are set as properties of the entry for the style sheet to
        // use, while the label and badge colours are written directly below.
        setRole(entry, done ? QStringLiteral("true") : QStringLiteral("false"), "done");
        setRole(entry, now ? QStringLiteral("true") : QStringLiteral("false"), "current");
        entry->findChild<QLabel*>(QStringLiteral("setupStepLabel"))->setStyleSheet(
            QStringLiteral("color: %1; font-weight: %2;")
                .arg((done ? AppTheme::primaryGreenOf(this) : now ? AppTheme::accentBlueOf(this) : AppTheme::textMutedOf(this)).name())
                .arg(now ? 800 : done ? 600 : 400));
        // The badge switches between the icon font and the normal font. Both branches set font and
        // text together, because going back a step turns a check mark into a number again.
        if (done) {
            QFont icons(MaterialIcons::fontFamily());
            icons.setPixelSize(16);
            badge->setFont(icons);
            badge->setText(MaterialIcons::named(QStringLiteral("check")).text());
        } else {
            badge->setFont(font());
            badge->setText(QString::number(i + 1));
        }
        const QColor background = done ? AppTheme::primaryGreenOf(this) : now ? AppTheme::accentBlueOf(this) : AppTheme::chipBgOf(this);
        const QColor foreground = done || now ? QColor(Qt::white) : AppTheme::textMutedOf(this);
        // A radius of 13 on a badge of 26 by 26 pixels draws a full circle; the two sizes have to
        // change together.
        badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 13px; font-weight: 700; %3")
                                 .arg(background.name(), foreground.name(),
                                      now ? QStringLiteral("border: 2px solid %1;").arg(AppTheme::accentBlueOf(this).lighter(130).name())
                                          : QString()));
    }
}

// Redraws the screen from the drafts and runs on each change of the state. Work that belongs to
// entering a step is kept behind stepChanged, so an ordinary change, such as a new progress text,
// neither takes the focus nor scrolls the page.
void SetupWizardScreen::_refresh()
{
    if (!_state)
        return;
    const SetupWizardDrafts& d = _state->drafts();
    const bool stepChanged = d.step != _shownStep;
    if (stepChanged) {
        // The page is switched before the keyboard is examined, because the test below asks
        // whether the active field is still visible, and that is only true of fields on the page
        // now shown.
        _pages->setCurrentIndex(d.step);
        _shownStep = d.step;
        // Keys left up on the step left would type into its fields, out of sight (a stray press
        // on the next step adding a digit to the administrator's PIN).
        if (VirtualKeyboardProvider* keyboard = _keyboard(); keyboard && keyboard->activeField() && !keyboard->activeField()->isVisible())
            _releaseKeyboard();
        // A refusal speaks of the step it was shown on, except the finish's (it moves the step).
        if (!d.finishing && _snackBar->isVisible() && _snackBar->property("fromStep").toInt() != d.step)
            _snackBar->hide();
        // Keys go to the wizard unless a field has them.
        if (!qobject_cast<QLineEdit*>(focusWidget()) || !focusWidget()->isVisible())
            setFocus(Qt::OtherFocusReason);
        // The summary's button is what the cashier came for: in view even in a short window.
        _revealFinish = d.step == 3;
        // Delayed to the next turn of the event loop, so that the summary's refresh further down
        // has filled its rows before the button's place is measured.
        if (_revealFinish)
            QTimer::singleShot(0, this, &SetupWizardScreen::_showFinishButton);
    }
    // Only the step on show is refreshed here. The other pages may hold older values until they
    // are entered, which is why showEvent refreshes all four itself after starting over.
    switch (d.step) {
    case 0:
        _server->refresh();
        break;
    case 1:
        _store->refresh();
        break;
    case 2:
        _hardware->refresh();
        break;
    default:
        _summary->refresh();
        break;
    }
    _refreshStepBar();
    // The API key's eye may have switched its masking while the keyboard types into it.
    if (VirtualKeyboardProvider* keyboard = _keyboard())
        keyboard->followMasking(_server->apiKeyField());
    // While the state is busy both navigation buttons are disabled but stay visible. Next
    // disappears on step 3, where the summary's own button or the Enter key runs the final save.
    const bool busy = d.busy();
    _back->setVisible(d.step >= 1);
    _back->setEnabled(!busy);
    _next->setVisible(d.step <= 2);
    _next->setEnabled(!busy);
    _next->setIcon(glyphIcon(d.testRunning ? QStringLiteral("sync") : QStringLiteral("arrow_forward"), QColor(Qt::white)));
    _keyboardButton->setChecked(_keyboardVisible());
}

// Sizes and centres the card, then fits the header and the message label to it. The keyboard being
// up allows a different maximum height and makes the header compact, so this also runs when the
// keyboard changes.
void SetupWizardScreen::_layoutCard()
{
    if (!_card)
        return;
    const bool narrow = width() < kNarrowWidth;
    const bool isShort = height() < kShortHeight;
    const bool compact = isShort || _keyboardVisible();
    const int marginX = narrow ? 8 : 12;
    const int marginY = isShort ? 6 : 12;
    // The lower bound of 0 covers a window smaller than its margins. A narrow window 360 pixels
    // wide leaves 360 - 16 = 344, placed at x = 8, unless the maximum width is smaller.
    const int cardWidth = qBound(0, width() - 2 * marginX, kMaxCardWidth);
    const int cardHeight = qBound(0, height() - 2 * marginY, _keyboardVisible() ? kMaxCardHeightWithKeyboard : kMaxCardHeight);
    _card->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);

    const int iconSize = compact ? 26 : 32;
    const QPixmap icon(QCoreApplication::applicationDirPath() + QStringLiteral("/assets/images/kavri_icon.png"));
    // When the image cannot be loaded from beside the program, a glyph of the icon font takes its
    // place, so the header has an icon either way.
    if (!icon.isNull()) {
        _headerIcon->setPixmap(icon.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        QFont icons(MaterialIcons::fontFamily());
        icons.setPixelSize(compact ? 24 : 28);
        _headerIcon->setFont(icons);
        _headerIcon->setText(MaterialIcons::named(QStringLiteral("point_of_sale")).text());
        _headerIcon->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::accentBlueOf(this).name()));
    }
    _headerIcon->setFixedSize(iconSize + 4, iconSize + 4);
    const QString title = QStringLiteral("KAVRI POS — Assistant de Première Configuration");
    // The room for the title is the card less the icon and 60 pixels: a card of 600 with a 32
    // pixel icon leaves 508. A very small card would give a negative number, which is raised to 0.
    // The full title stays in the tooltip.
    _title->setText(_title->fontMetrics().elidedText(title, Qt::ElideRight, qMax(0, cardWidth - iconSize - 60)));
    _title->setToolTip(title);

    if (_snackBar->isVisible()) {
        // A card of 500 gives a label of 476, and one of 700 stops at 640. The width is fixed
        // before adjustSize so that the height is worked out for the wrapped text, and the
        // position is computed last because it needs both.
        const int snackWidth = qMin(cardWidth - 24, 640);
        _snackBar->setFixedWidth(qMax(0, snackWidth));
        _snackBar->adjustSize();
        _snackBar->move((width() - _snackBar->width()) / 2, _card->geometry().bottom() - _snackBar->height() - 84);
        _snackBar->raise();
    }
}

// Shows a message in the given colour and notes the step it appeared on, so that _refresh can drop
// it when the wizard moves on. A refused finish changes the step and notifies before it emits its
// warning, so its message carries the new step and stays.
void SetupWizardScreen::_showSnackBar(const QString& message, const QColor& background)
{
    _snackBar->setText(message);
    _snackBar->setProperty("fromStep", _state->drafts().step);
    _snackBar->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: 600; border-radius: 10px; padding: 12px 16px;")
                                 .arg(background.name()));
    // Shown before _layoutCard, which skips a hidden label and would otherwise leave it without
    // size or position.
    _snackBar->show();
    _layoutCard();
    // Starting the single-shot timer again replaces the time left from an earlier message, so the
    // newest one gets its full duration.
    _snackTimer.start(kSnackBarMs);
}

void SetupWizardScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _layoutCard();
}

void SetupWizardScreen::showEvent(QShowEvent* event)
{
    // A show that comes from the window system, such as a restored window, is spontaneous and
    // leaves the drafts alone. A finish still loading its catalogue is left alone as well, since
    // it has already run through but is not over.
    QWidget::showEvent(event);
    // Shown again after its setup ran through, the page would offer the last run's recovery
    // code in clear and finish with its PIN, putting back an administrator PIN changed since.
    if (!event->spontaneous() && _state && _state->hasRunThrough() && !_state->drafts().finishing) {
        // All four pages are redrawn from the emptied drafts, not just the current one, and each
        // is scrolled back to its top so that the next run does not open halfway down a page.
        _state->startOver();
        _server->refresh();
        _store->refresh();
        _hardware->refresh();
        _summary->refresh();
        for (int i = 0; i < _pages->count(); ++i)
            if (auto* page = qobject_cast<QScrollArea*>(_pages->widget(i)))
                page->verticalScrollBar()->setValue(0);
    }
    _layoutCard();
    if (_state && !qobject_cast<QLineEdit*>(focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void SetupWizardScreen::hideEvent(QHideEvent* event)
{
    // A spontaneous hide, such as a minimised window, keeps the keyboard attached so that typing
    // can go on when the window returns.
    QWidget::hideEvent(event);
    // The root keeps this page under the sales screen: left up, the keys would cover the ticket
    // and type into a field nobody sees (the administrator's PIN, often).
    if (!event->spontaneous())
        _releaseKeyboard();
}

void SetupWizardScreen::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The theme follows the application's palette.
    if (event->type() == QEvent::PaletteChange && _styled) {
        // Lowered while the sheet is applied, because that can itself raise a palette change and
        // would call this branch again without end.
        _styled = false;
        setStyleSheet(SetupWidgets::styleSheet(this));
        _styled = true;
    }
}

// Receives the keys that the focused child did not handle. Enter moves on from steps 0 to 2 and
// runs the final save on step 3, and Escape goes back. A second Enter during the save does
// nothing, because finishSetup returns at once while a finish or a server test is running.
void SetupWizardScreen::keyPressEvent(QKeyEvent* event)
{
    if (!_state) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (_state->drafts().step <= 2)
            _state->next();
        else
            _state->finishSetup();
        event->accept();
        return;
    case Qt::Key_Escape:
        _state->back();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
