// The session dialog's frame, its header and the start form of a leisure table; the view of a
// running session is in billiard_session_actions.cpp.

#include "views/restaurant/billiard_session_dialog.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/auth_provider.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// The text form of a mode, shared by the object names of the mode cards and the keys of shapeOf().
QString modeKey(BilliardBillingMode mode)
{
    return enumName(mode);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(13);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(AppTheme::textMutedOf(parent))));
    label->setWordWrap(true);
    return label;
}

// A small grey badge with the text.
QLabel* infoBadge(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 4px 10px; font-size: 12px; font-weight: 600; }")
                             .arg(colourText(AppTheme::panelRecessedOf(parent)), colourText(AppTheme::textMutedOf(parent))));
    return label;
}

// A choice button of the start form, drawn in the accent colour when chosen.
void styleChoice(QPushButton* choice, bool chosen, const QColor& accent, const QWidget* context, int height)
{
    // The accent marks the choice by its ground and border; the text keeps the theme's ink, as
    // the deep accents (snooker green, console indigo) are unreadable on a dark card.
    const QColor ground = chosen ? withAlpha(accent, 0.28) : AppTheme::cardOf(context);
    const QColor ink = AppTheme::textOf(context);
    // A chosen button has a 3px border and the others 1px. Focus changes only the border colour,
    // so the width and the ground still tell which one is chosen.
    choice->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 12px; min-height: %5px;"
                                         " font-weight: 700; padding: 6px 8px; }"
                                         " QPushButton:focus { border-color: %6; }")
                              .arg(colourText(ground), colourText(ink), QString::number(chosen ? 3 : 1),
                                   colourText(chosen ? accent : AppTheme::borderOf(context)), QString::number(height),
                                   colourText(QColor::fromRgba(OrderPanelStyle::blue))));
}

} // namespace

// Title, icon and accent come from the kind of table and are fixed for the life of the dialog; the
// billing mode starts as the one set on the table. The widgets that outlive a redraw, the pill and
// the scroll area, are made here. The rest is built by refresh().
BilliardSessionDialog::BilliardSessionDialog(RootHolders& holders, const RestaurantTable& table, const std::optional<QString>& floorName,
                                             TableAction onCheckout, TableAction onOpenTab, QWidget* parent)
    : PosDialogShell({kindLabel(table.tableKind) + QStringLiteral(" · ") + table.name, QString(), kindIcon(table.tableKind),
                      readableAccent(kindAccent(table.tableKind)), 640, 740, true},
                     parent)
    , _holders(holders)
    , _table(table)
    , _floorName(floorName)
    , _onCheckout(std::move(onCheckout))
    , _onOpenTab(std::move(onOpenTab))
    , _accent(kindAccent(table.tableKind))
    , _selectedMode(table.billiardBillingMode)
{
    setObjectName(QStringLiteral("billiardSessionDialog"));
    _pill = new QLabel(this);
    _pill->setObjectName(QStringLiteral("billiardStatusPill"));
    _pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Hidden until refreshHeader() finds a session to describe.
    _pill->hide();
    addHeaderAction(_pill);
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("billiardSessionScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBody(_scroll);

    // Providers, settings and login all report to the one _redraw, as do the choices made in the
    // start form, so no handler has to know which widgets are affected.
    const auto schedule = [this] { _redraw.schedule(); };
    connect(&_holders.billiard(), &BilliardProvider::changed, this, schedule);
    connect(&_holders.restaurant(), &RestaurantProvider::changed, this, schedule);
    connect(&_holders.cart(), &CartProvider::changed, this, schedule);
    connect(&_holders.settings(), &StationSettings::changed, this, schedule);
    // The login provider is looked up through the parent and may be absent; the dialog then works
    // without following changes of user.
    if (AuthProvider* auth = AuthProvider::of(parent))
        connect(auth, &AuthProvider::changed, this, schedule);
    // Must come after the pill and the scroll area exist, as it writes to both.
    refresh();
}

BilliardSessionDialog::~BilliardSessionDialog() = default;

// Opens the dialog without blocking: open() returns at once and the outcome arrives through the
// two callbacks. Returns null, and opens nothing, when there is no context or no holders can be
// found from it.
BilliardSessionDialog* BilliardSessionDialog::show(QWidget* context, const std::optional<QString>& floorName, TableAction onCheckout,
                                                   TableAction onOpenTab, const RestaurantTable& table)
{
    RootHolders* holders = context ? RootHolders::of(context) : nullptr;
    if (!holders)
        return nullptr;
    auto* dialog = new BilliardSessionDialog(*holders, table, floorName, std::move(onCheckout), std::move(onOpenTab), context->window());
    // The dialog frees itself on closing, so the returned pointer must not be kept past that
    // without a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// Looks the table up again at each call, so that a change made while the dialog is open is seen.
// If the table is no longer found, the copy taken at opening stands in; only its id is used as the
// key.
RestaurantTable BilliardSessionDialog::table() const
{
    return _holders.restaurant().findTableById(_table.id).value_or(_table);
}

// Tells whether the game seen before a wait is still the one on the table. Having some open
// session is not enough: if game A ended and game B began meanwhile, the ids differ and the answer
// is false.
bool BilliardSessionDialog::sameGame(const QString& sessionId) const
{
    const std::optional<BilliardSession> open = session();
    return open && open->id == sessionId;
}

// Asked from the provider each time and never cached here. An empty result is what makes refresh()
// show the start form.
std::optional<BilliardSession> BilliardSessionDialog::session() const
{
    return _holders.billiard().sessionForTable(_table.id);
}

// Empty both when no login provider is reachable from the parent and when nobody is logged in;
// callers need not tell the two apart.
std::optional<QString> BilliardSessionDialog::loggedInUserName() const
{
    const AuthProvider* auth = AuthProvider::of(parentWidget());
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    return user ? std::optional<QString>(user->name) : std::nullopt;
}

// Takes the first name that is not blank: the logged-in user, then the cart's cashier, then a
// fixed word. Names are trimmed before the test, so one made of spaces falls through to the next,
// and the result is never empty.
QString BilliardSessionDialog::_resolveOperatorName() const
{
    if (const QString name = loggedInUserName().value_or(QString()).trimmed(); !name.isEmpty())
        return name;
    if (const QString cashier = _holders.cart().cashierName().trimmed(); !cashier.isEmpty())
        return cashier;
    return QStringLiteral("Caissier");
}

// Makes a styled button without a parent; the layout that receives it supplies one. The icon is
// drawn in the ink colour, so text and icon match.
QPushButton* BilliardSessionDialog::button(const QString& text, const QString& icon, const QColor& ground, const QColor& ink, const char* name,
                                           int height)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    if (!icon.isEmpty())
        b->setIcon(glyphIcon(icon, ink, 20));
    // In a QDialog push buttons are auto-default, and Enter could press whichever has the focus or
    // comes first. Here the start button alone is made the default, explicitly.
    b->setAutoDefault(false);
    // A button with the card's own colour as ground would not stand out on a card, so it gets a
    // border; the coloured ones do without.
    const bool outlined = ground == AppTheme::cardOf(this);
    styleButton(b, ground, ink, height, outlined ? std::optional<QColor>(AppTheme::borderOf(this)) : std::nullopt, true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// Sums up, as text, what the body was built from; refresh() rebuilds when the text changes. A
// value that a build method fixes into a widget has to appear here, or the old one stays on
// screen. Values rewritten in place, such as clocks and amounts, are left out on purpose, as they
// would force a rebuild at each refresh.
QString BilliardSessionDialog::shapeOf(const RestaurantTable& table, const std::optional<BilliardSession>& session) const
{
    if (!session)
        return QStringLiteral("start/") + modeKey(_selectedMode) + QLatin1Char('/') + QString::number(_prepaidMinutes) + QLatin1Char('/')
               + QString::number(_initialGames) + QLatin1Char('/') + QString::number(resolvedHourlyRate(table, _holders.settings())) + QLatin1Char('/')
               + QString::number(resolvedNightRate(table, _holders.settings())) + QLatin1Char('/')
               + QString::number(resolvedPerGameRate(table, _holders.settings())) + QLatin1Char('/')
               + QString::number(_holders.settings().billiardNightStartHour()) + QLatin1Char('/')
               + QString::number(_holders.settings().billiardMinChargeMinutes()) + QLatin1Char('/')
               + QString::number(_holders.settings().billiardRoundingMinutes());
    // Only the fact of having more than one game counts, not the number: going from 1 to 2 changes
    // the ending from 0 to 1 and rebuilds, going from 2 to 3 changes texts only.
    return QStringLiteral("active/") + session->id + QLatin1Char('/') + modeKey(session->billingMode) + QLatin1Char('/')
           + enumName(session->status) + QLatin1Char('/') + QString::number(session->gamesCount > 1);
}

// Brings the whole dialog in line with the providers. The header is always rewritten, the body is
// rebuilt only when its key differs, and its moving texts are then filled in. Table, session and
// time are read once at the top so that all the parts show the same state.
void BilliardSessionDialog::refresh()
{
    const RestaurantTable shown = table();
    const std::optional<BilliardSession> open = session();
    const QDateTime now = QDateTime::currentDateTime();
    refreshHeader(shown, open, now);
    const QString shape = shapeOf(shown, open);
    if (shape != _shape) {
        _shape = shape;
        // These point into the body about to go. They are cleared before the new one is built
        // because building sets them again and appends to the price list.
        _prepaidPrices.clear();
        _startButton = nullptr;
        _liveCard = nullptr;
        _removeGame = _addGame = _stopButton = nullptr;
        QWidget* body = open ? _buildActiveBody(shown, *open) : _buildStartBody(shown);
        // takeWidget() gives the old body back undeleted. Left in place, it would be destroyed at
        // once by setWidget(), even if a click on one of its own buttons were still being handled;
        // deleteLater() waits for the event loop.
        if (QWidget* old = _scroll->takeWidget())
            old->deleteLater();
        _scroll->setWidget(body);
        // The body takes the height it needs, up to what the window leaves; beyond, it scrolls.
        const QSize window = parentWidget() ? parentWidget()->window()->size() : QSize(1366, 768);
        const int cap = PosDialogShell::sizeFor(window, 0, options().preferredWidth, options().maximumHeight).height() - 90;
        // The height is the body's need plus 8, at most cap and at least 120: with a cap of 600, a
        // need of 400 gives 408, 900 gives 600 and 50 gives 120.
        _scroll->setMinimumHeight(std::max(120, std::min(std::max(body->sizeHint().height(), body->minimumSizeHint().height()) + 8, cap)));
        // The first refresh runs in the constructor, before the dialog is on screen, and skips
        // this.
        if (isVisible())
            fitToWindow();
    }
    // Needed even straight after a rebuild, since the build methods leave the live texts and the
    // prepaid prices empty.
    if (open)
        refreshActiveBody(shown, *open, now);
    else
        refreshStartBody(shown, now);
}

void BilliardSessionDialog::refreshHeader(const RestaurantTable& table, const std::optional<BilliardSession>& session, const QDateTime& now)
{
    QStringList parts;
    if (_floorName && !_floorName->trimmed().isEmpty())
        parts << _floorName->trimmed();
    const AuthProvider* auth = AuthProvider::of(parentWidget());
    // The relay's address and channel appear only for a user with access to the admin tools;
    // without a login provider they are left out as well.
    if (auth && auth->canAccessAdminTools())
        parts << (table.hasHardwareRelay() ? QStringLiteral("Relais : ") + table.relayHost.value_or(QString()) + QStringLiteral(" (Ch ")
                                                 + QString::number(table.relayChannel) + QStringLiteral(")")
                                           : QStringLiteral("Mode logiciel (prêt pour relais Phase 2)"));
    // The subtitle label belongs to the shell and is reached by its object name. With no parts it
    // is hidden, so that no blank line remains.
    if (auto* subtitle = findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"))) {
        subtitle->setText(parts.join(QStringLiteral(" • ")));
        subtitle->setVisible(!parts.isEmpty());
    }
    // Set before the early return, so that the pill also disappears when a session ends while the
    // dialog is open.
    _pill->setVisible(session.has_value());
    if (!session)
        return;
    const Pill pill = statusPill(*session, now, _holders.settings().billiardPrepaidWarningMinutes());
    _pill->setText(pill.text);
    _pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; padding: 4px 10px; font-weight: 800; font-size: 12px; }")
                             .arg(colourText(pill.colour)));
}

// Builds the form for a table without a session: mode cards, a panel for the chosen mode and the
// two ways out. It reads the current choices and never changes them; a click stores the new choice
// and the form is built again from it.
QWidget* BilliardSessionDialog::_buildStartBody(const RestaurantTable& table)
{
    const StationSettings& settings = _holders.settings();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("billiardStartBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    column->addWidget(caption(QStringLiteral("Choisir le mode de facturation"), body));
    auto* modes = new QHBoxLayout;
    modes->setSpacing(10);
    struct Mode {
        BilliardBillingMode mode;
        const char* label;
        const char* icon;
    };
    // The labels hold accented letters and are read as UTF-8; the icon names are plain and read as
    // Latin-1.
    static const Mode kModes[] = {{BilliardBillingMode::hourly, "À l'heure", "timer"},
                                  {BilliardBillingMode::perGame, "À la partie", "add_circle_outline"},
                                  {BilliardBillingMode::prepaid, "Forfait temps", "schedule"}};
    for (const Mode& mode : kModes) {
        const bool chosen = mode.mode == _selectedMode;
        auto* card = new QPushButton(QString::fromUtf8(mode.label), body);
        card->setObjectName(QStringLiteral("billiardMode_") + modeKey(mode.mode));
        card->setAutoDefault(false);
        card->setIcon(glyphIcon(QString::fromLatin1(mode.icon), chosen ? AppTheme::textOf(this) : AppTheme::textMutedOf(this), 22));
        card->setIconSize(QSize(22, 22));
        styleChoice(card, chosen, _accent, this, 64);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(card, &QPushButton::clicked, this, [this, m = mode.mode] {
            playClick(this);
            selectMode(m);
        });
        modes->addWidget(card);
    }
    column->addLayout(modes);

    auto* panel = new QFrame(body);
    panel->setObjectName(QStringLiteral("billiardModePanel"));
    panel->setStyleSheet(QStringLiteral("#billiardModePanel { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(colourText(withAlpha(_accent, 0.05)), colourText(withAlpha(_accent, 0.3))));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(14, 12, 14, 12);
    inner->setSpacing(10);
    const auto rateLine = [&](const QString& text) {
        auto* label = new QLabel(text, panel);
        label->setObjectName(QStringLiteral("billiardRateLine"));
        QFont f = label->font();
        f.setBold(true);
        f.setPixelSize(16);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(AppTheme::textOf(this))));
        inner->addWidget(label);
    };
    // Lays out one row of choices, used for both the number of games and the prepaid durations.
    // text gives the caption of a value and choose receives the value clicked. withPrice adds a
    // second line to each button and registers it for later updates.
    const auto choiceRow = [&](const QList<qint64>& values, qint64 chosen, const QString& namePrefix, const std::function<QString(qint64)>& text,
                               const std::function<void(qint64)>& choose, bool withPrice) {
        auto* row = new QGridLayout;
        row->setSpacing(8);
        int col = 0;
        for (qint64 value : values) {
            auto* choice = new QPushButton(text(value), panel);
            choice->setObjectName(namePrefix + QString::number(value));
            choice->setAutoDefault(false);
            styleChoice(choice, value == chosen, _accent, this, withPrice ? 58 : 44);
            choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            if (withPrice) {
                // The price under the duration, updated in place as the time of day turns.
                auto* stack = new QVBoxLayout(choice);
                stack->setContentsMargins(4, 6, 4, 6);
                stack->setSpacing(0);
                // The button's own text is cleared because the two labels laid over it take its
                // place; leaving it would print the duration twice.
                choice->setText(QString());
                auto* top = new QLabel(text(value), choice);
                top->setObjectName(QStringLiteral("billiardPrepaidLabel"));
                top->setAlignment(Qt::AlignCenter);
                // The labels cover the button, so they let the mouse through; otherwise a click on
                // the text would not reach it.
                top->setAttribute(Qt::WA_TransparentForMouseEvents);
                QFont f = top->font();
                f.setBold(true);
                f.setPixelSize(15);
                top->setFont(f);
                const QColor ink = AppTheme::textOf(this);
                top->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(ink)));
                auto* price = new QLabel(choice);
                price->setObjectName(QStringLiteral("billiardPrepaidPrice"));
                price->setAlignment(Qt::AlignCenter);
                price->setAttribute(Qt::WA_TransparentForMouseEvents);
                price->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
                stack->addWidget(top);
                stack->addWidget(price);
                // Remembers which label belongs to which duration; refreshStartBody() writes the
                // price, which is empty until then.
                _prepaidPrices.append({value, price});
            }
            // choose and value are captured by copy, as both are gone when choiceRow returns while
            // the button lives on.
            connect(choice, &QPushButton::clicked, this, [this, choose, value] {
                playClick(this);
                choose(value);
            });
            row->addWidget(choice, 0, col++);
        }
        inner->addLayout(row);
    };

    switch (_selectedMode) {
    case BilliardBillingMode::hourly: {
        const double hourly = resolvedHourlyRate(table, settings);
        const double night = resolvedNightRate(table, settings);
        rateLine(QStringLiteral("Tarif horaire : ") + AppTheme::formatCurrency(hourly) + QStringLiteral(" / h"));
        auto* badges = new QHBoxLayout;
        badges->setSpacing(6);
        // The evening rate is shown only if there is one and it differs by at least a cent: 40 by
        // day and 50 by night shows it, 40 and 40 or a night rate of 0 does not.
        if (night > 0 && std::abs(night - hourly) >= 0.01) {
            QLabel* evening = infoBadge(QStringLiteral("Tarif soir dès ") + QString::number(settings.billiardNightStartHour()) + QStringLiteral("h : ")
                                            + AppTheme::formatCurrency(night) + QStringLiteral("/h"),
                                        panel);
            evening->setObjectName(QStringLiteral("billiardEveningBadge"));
            badges->addWidget(evening);
        }
        badges->addWidget(infoBadge(QStringLiteral("Minimum : ") + QString::number(settings.billiardMinChargeMinutes()) + QStringLiteral(" min"), panel));
        badges->addWidget(infoBadge(QStringLiteral("Arrondi : ") + QString::number(settings.billiardRoundingMinutes()) + QStringLiteral(" min"), panel));
        badges->addStretch();
        inner->addLayout(badges);
        break;
    }
    case BilliardBillingMode::perGame:
        rateLine(QStringLiteral("Tarif unitaire : ") + AppTheme::formatCurrency(resolvedPerGameRate(table, settings)) + QStringLiteral(" / partie"));
        inner->addWidget(caption(QStringLiteral("Nombre de parties initiales"), panel));
        choiceRow({1, 2, 3, 4, 5}, _initialGames, QStringLiteral("billiardGames_"), [](qint64 n) { return QString::number(n); },
                  [this](qint64 n) { selectGames(n); }, false);
        break;
    case BilliardBillingMode::prepaid:
        inner->addWidget(caption(QStringLiteral("Durée du forfait (compte à rebours + alerte fin)"), panel));
        choiceRow(prepaidChoices(), _prepaidMinutes, QStringLiteral("billiardPrepaid_"), [](qint64 m) { return BilliardSession::formatMinutesCompact(m); },
                  [this](qint64 m) { selectPrepaidMinutes(m); }, true);
        break;
    }
    column->addWidget(panel);

    _startButton = button(startLabel(_selectedMode, _initialGames, _prepaidMinutes, resolvedHourlyRate(table, settings),
                                     resolvedPerGameRate(table, settings)),
                          QStringLiteral("timer"), QColor(BilliardLook::kGreen), Qt::white, "billiardStart", 56);
    // button() turned auto-default off, so this makes Enter start the game.
    _startButton->setDefault(true);
    connect(_startButton, &QPushButton::clicked, this, [this] { _handleStart(); });
    column->addWidget(_startButton);
    QPushButton* drinks = button(QStringLiteral("Ouvrir uniquement Boissons / Café"), QStringLiteral("local_cafe"), AppTheme::cardOf(this),
                                 AppTheme::textOf(this), "billiardOpenTabOnly", 48);
    connect(drinks, &QPushButton::clicked, this, [this] { _handleOpenTabOnly(); });
    column->addWidget(drinks);
    column->addStretch();
    _startButton->setFocus();
    return body;
}

void BilliardSessionDialog::refreshStartBody(const RestaurantTable& table, const QDateTime& now)
{
    // The price depends on the moment the game would start, so it is worked out again from now at
    // each refresh. It is not part of shapeOf(), and only the label text changes.
    for (const auto& [minutes, price] : _prepaidPrices)
        price->setText(AppTheme::formatCurrency(previewPrepaidPrice(table, _holders.settings(), minutes, now)));
    if (_startButton)
        _startButton->setEnabled(!_busy);
}

// Stores the choice and asks for a redraw; the new mode changes the key and so the form. The
// minutes and games picked earlier are kept, and come back when their mode is chosen again.
void BilliardSessionDialog::selectMode(BilliardBillingMode mode)
{
    _selectedMode = mode;
    _redraw.schedule();
}

// The duration is part of the key too, so the highlighted button and the caption of the start
// button follow. Picking the same duration again gives the same key and no rebuild.
void BilliardSessionDialog::selectPrepaidMinutes(qint64 minutes)
{
    _prepaidMinutes = minutes;
    _redraw.schedule();
}

// Works like the duration: the count marks the chosen button and goes into the caption of the
// start button.
void BilliardSessionDialog::selectGames(qint64 games)
{
    _initialGames = games;
    _redraw.schedule();
}

// Starts the session with the choices of the form and closes the dialog if it is still open
// afterwards. If the start throws, accept() is not reached and the form remains, ready for another
// try.
void BilliardSessionDialog::_handleStart()
{
    // A second tap while the first start is still running is ignored; otherwise it would ask for
    // the same session twice.
    if (_busy)
        return;
    _busy = true;
    if (_startButton)
        _startButton->setEnabled(false);
    playSuccess(this);
    QPointer<BilliardSessionDialog> self(this);
    // The flag is cleared whatever the start does; its failure goes on to the caller.
    struct ClearBusy {
        // Guarded because the start may outlast the dialog; the destructor then has nothing to
        // clear and must not touch it.
        QPointer<BilliardSessionDialog> dialog;
        ~ClearBusy()
        {
            if (dialog) {
                dialog->_busy = false;
                dialog->_redraw.schedule();
            }
        }
    } clear{self};
    // All the choices are passed whatever the mode, together with the table as it is now and a
    // name that is never empty.
    _holders.billiard().startSession(table(), _selectedMode, _floorName, _initialGames, _resolveOperatorName(), _prepaidMinutes);
    if (self && self->stillOpen())
        self->accept();
}

// Goes to the table's order without starting or ending a game, and serves the drinks button of
// both bodies. The callback and the table are copied before accept(), since the dialog may not
// survive its closing. With no callback the dialog simply closes.
void BilliardSessionDialog::_handleOpenTabOnly()
{
    playClick(this);
    const RestaurantTable shown = table();
    const TableAction openTab = _onOpenTab;
    accept();
    if (openTab)
        openTab(shown);
}
