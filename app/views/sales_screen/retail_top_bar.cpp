/*
 * Draws the retail top bar and replaces its whole content when something it shows changes. Signals
 * from the cart, update, print queue, scale, terminal and printer services lead to
 * scheduleRebuild, while a resize calls rebuild directly, and only when the width crosses a
 * threshold. rebuild deletes the child widgets and the layout, then arranges new ones in two rows
 * below 820 pixels or in a single row from there on. The helpers it calls each create one button
 * or strip from live state, so a new state becomes visible only with the next rebuild.
 */
#include "views/sales_screen/retail_top_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/scale_service.h"
#include "core/hardware/tpe_service.h"
#include "core/services/sound_service.h"
#include "core/services/update_service.h"
#include "core/services/window_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "providers/sync_status_provider.h"
#include "utils/material_icons.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/sales_screen/sales_screen.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/quillon_drawer.h"
#include "views/widgets/update_dialog.h"

namespace {

// HexArgb writes the alpha first, which is how Qt style sheets read an eight-digit colour: opaque
// red gives "#ffff0000". The default name() drops the alpha, and the pale tints would turn into
// solid fills.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// Sized in pixels so that glyphs fit the buttons' fixed pixel sizes whatever the screen's font
// scaling.
QFont iconFont(int size)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(size);
    return font;
}

// Gives the character for an icon name. It shows as the icon only in a widget whose font comes
// from iconFont, so the two are set together.
QString glyph(const QString& name)
{
    return MaterialIcons::named(name).text();
}

// arg fills the lowest marker still open, so the order of the calls matters: tint, width, then
// border and text colour. Callers that want another text colour append a second QPushButton rule;
// both rules have the same weight, so the later one wins and must come after this string.
QString pillStyle(const QWidget* context, const QColor& border, const QColor& tint, int borderWidth = 1)
{
    return QStringLiteral("QPushButton { background: %1; border: %2px solid %3; border-radius: 10px; padding: 0 12px; color: %4; }")
        .arg(css(tint))
        .arg(borderWidth)
        .arg(css(border), css(AppTheme::textOf(context)));
}

// The colour is taken by value, so the caller's own stays opaque and can still be used for the
// border. An alpha of 0.12 leaves 12 percent opacity.
QColor tinted(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

RetailTopBar::RetailTopBar(SalesScreen* screen, QWidget* parent)
    : QWidget(parent)
    , _screen(screen)
{
    setObjectName(QStringLiteral("retailTopBar"));
    // A QWidget subclass doesn't paint a style sheet background without this attribute, and the
    // background rule set in rebuild would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    if (RootHolders* h = screen->holders()) {
        connect(&h->cart(), &CartProvider::changed, this, &RetailTopBar::scheduleRebuild);
        connect(&h->updates(), &UpdateService::changed, this, &RetailTopBar::scheduleRebuild);
    }
    connect(&PrintQueueService::instance(), &PrintQueueService::failedCountChanged, this, &RetailTopBar::scheduleRebuild);
    // The scale button follows each reading; the tools button's dot follows the devices.
    connect(&ScaleService::instance(), &ScaleService::lastWeightKgChanged, this, &RetailTopBar::scheduleRebuild);
    connect(&ScaleService::instance(), &ScaleService::isConnectedChanged, this, &RetailTopBar::scheduleRebuild);
    connect(&TpeService::instance(), &TpeService::modeChanged, this, &RetailTopBar::scheduleRebuild);
    connect(&TpeService::instance(), &TpeService::reachabilityChanged, this, &RetailTopBar::scheduleRebuild);
    connect(&PrinterService::instance(), &PrinterService::statusChanged, this, &RetailTopBar::scheduleRebuild);
    // Stands in until the rebuild below replaces it. It remains when the screen has no holders,
    // because rebuild then returns before touching the layout.
    new QHBoxLayout(this);
    rebuild();
}

// Counts the thresholds reached, from 0 to 8, so two widths with the same count get the same
// arrangement. A width of 1000 passes 820 and 960 and gives 2; 1100 also passes 1080 and gives 3.
// Any width that rebuild or its helpers compare against must be in this list, otherwise a resize
// across it would leave the old arrangement in place.
int RetailTopBar::widthClass() const
{
    // rebuild measures the width with the same fallback, so the class and the arrangement are
    // based on one number.
    const int w = width() > 0 ? width() : _screen->width();
    int cls = 0;
    for (int threshold : {820, 960, 1080, 1120, 1180, 1220, 1240, 1320})
        if (w >= threshold)
            ++cls;
    return cls;
}

void RetailTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Dragging a window edge sends a long run of resize events. The buttons are made again only
    // when the class differs from the one the last rebuild recorded; within a class the layout
    // just stretches.
    if (widthClass() != _builtClass)
        rebuild();
}

// Replaces the first "Ticket " wherever it stands, so "Ticket 12" becomes "#12"; a title without
// it comes back unchanged. The 7 is the length of that word with its space and must follow any
// change to it. The mobile cart bar uses this too.
QString RetailTopBar::chipTitle(const QString& title, bool shortened)
{
    if (!shortened)
        return title;
    QString shown = title;
    const int at = shown.indexOf(QStringLiteral("Ticket "));
    if (at >= 0)
        shown.replace(at, 7, QStringLiteral("#"));
    return shown;
}

// Makes a 48-pixel square glyph button that belongs to the bar. The click sound is played here, so
// the action passed in shouldn't play it again. Callers change the glyph colour by appending a
// rule to the button's style sheet.
QToolButton* RetailTopBar::iconButton(const QString& icon, const QString& tooltip, const char* name, std::function<void()> action,
                                      const QString& badge)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(48, 48);
    b->setFont(iconFont(21));
    b->setText(glyph(icon));
    b->setToolTip(tooltip);
    b->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; color: %2; }")
                         .arg(css(AppTheme::borderOf(this)), css(AppTheme::textMutedOf(this))));
    if (!badge.isEmpty()) {
        auto* mark = new QLabel(badge, b);
        mark->setObjectName(QString::fromLatin1(name) + QStringLiteral("Badge"));
        mark->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 0 4px; font-size: 10px; font-weight: bold;")
                                .arg(css(AppTheme::outcomeColor(AppTheme::Outcome::warning))));
        // The label isn't in a layout, so its width is known only after adjustSize. A label 16
        // pixels wide then lands at x 32, flush with the button's right edge.
        mark->adjustSize();
        mark->move(48 - mark->width(), 0);
    }
    // The function is moved into the connection, which keeps it for as long as the button exists;
    // a rebuild deletes the button and the function with it.
    connect(b, &QToolButton::clicked, this, [action = std::move(action)] {
        SoundService::instance().playClick();
        action();
    });
    return b;
}

// Returns a row of ticket chips that scrolls sideways, ending in the button for a new ticket.
// Without holders that button is all it contains. narrow selects the smaller sizes of the two-row
// bar, and width decides whether titles are shortened.
QWidget* RetailTopBar::ticketStrip(bool narrow, int width)
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ticketStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the inner widget grow to the visible width, so the stretch at the end of the row can
    // keep the chips on the left. When the chips need more room, the scroll bar appears.
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(narrow ? 40 : 52);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it and
    // deletes it.
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    RootHolders* h = _screen->holders();
    if (h) {
        CartProvider& cart = h->cart();
        const QList<OrderTab> tabs = cart.tabs();
        // The two-row bar shortens every title; the single row does so below 1180 pixels, where
        // "Ticket 3" is shown as "#3".
        const bool shortened = narrow || width < 1180;
        const QColor blue = AppTheme::accentBlueOf(this);
        for (int i = 0; i < tabs.size(); ++i) {
            const bool active = i == cart.activeTabIndex();
            auto* chip = new QPushButton(inner);
            chip->setObjectName(QStringLiteral("ticketChip") + QString::number(i));
            chip->setMinimumHeight(narrow ? 34 : 44);
            chip->setIcon(glyphIcon(QStringLiteral("receipt"), active ? blue : AppTheme::textMutedOf(this), 18));
            chip->setIconSize(QSize(20, 20));
            chip->setText(chipTitle(tabs[i].title, shortened));
            chip->setProperty("ticketTitle", chipTitle(tabs[i].title, shortened));
            chip->setStyleSheet(QStringLiteral("QPushButton { border: %1px solid %2; background: %3; border-radius: 10px; padding: 0 10px;"
                                               " font-weight: %4; color: %5; }")
                                    .arg(active ? 2 : 1)
                                    .arg(css(active ? blue : AppTheme::borderOf(this)), css(active ? tinted(blue, 0.14) : AppTheme::chipBgOf(this)),
                                         active ? QStringLiteral("bold") : QStringLiteral("normal"), css(AppTheme::textOf(this))));
            // The handler keeps the position, not the ticket. Positions shift when a ticket is
            // closed, so the chips have to be built again after each change to the list; the
            // cart's changed signal brings that about.
            connect(chip, &QPushButton::clicked, this, [this, i] {
                SoundService::instance().playClick();
                if (RootHolders* holders = _screen->holders())
                    holders->cart().selectTab(i);
            });
            auto* chipBox = new QHBoxLayout;
            chipBox->setSpacing(2);
            chipBox->addWidget(chip);
            // Counts the entries in the ticket's list. An empty ticket gets no label at all
            // instead of a 0.
            if (!tabs[i].items.isEmpty()) {
                auto* count = new QLabel(QString::number(tabs[i].items.size()), inner);
                count->setObjectName(QStringLiteral("ticketChipCount") + QString::number(i));
                count->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 1px 6px; font-weight: bold;")
                                         .arg(css(active ? blue : AppTheme::chipBgOf(this)), active ? QStringLiteral("white") : css(AppTheme::textOf(this))));
                chipBox->addWidget(count, 0, Qt::AlignVCenter);
            }
            // Only the active ticket can be closed from here, and only while another one exists,
            // so the last ticket has no close button.
            if (active && tabs.size() >= 2) {
                auto* close = new QToolButton(inner);
                close->setObjectName(QStringLiteral("ticketChipClose"));
                if (!narrow)
                    close->setToolTip(QStringLiteral("Fermer ce ticket"));
                close->setFont(iconFont(16));
                close->setText(glyph(QStringLiteral("close")));
                close->setFixedSize(32, 32);
                connect(close, &QToolButton::clicked, this, [this, i] {
                    SoundService::instance().playClick();
                    _screen->_closeTicket(i);
                });
                chipBox->addWidget(close);
            }
            row->addLayout(chipBox);
        }
    }
    auto* add = new QToolButton(inner);
    add->setObjectName(QStringLiteral("ticketAdd"));
    add->setToolTip(QStringLiteral("Ouvrir un nouveau ticket"));
    add->setFont(iconFont(22));
    add->setText(glyph(QStringLiteral("add")));
    add->setFixedSize(narrow ? 34 : 44, narrow ? 34 : 44);
    connect(add, &QToolButton::clicked, this, [this] {
        SoundService::instance().playClick();
        if (RootHolders* holders = _screen->holders())
            holders->cart().addNewTab();
    });
    row->addWidget(add);
    row->addStretch();
    scroll->setWidget(inner);
    return scroll;
}

// Uses the holders without a null test, which holds because rebuild returns earlier when there are
// none; a new caller has to make the same check. The pill has three states: closed in orange, open
// with a cash drop alert in red, and open in green.
QWidget* RetailTopBar::shiftPill(bool compact)
{
    RootHolders* h = _screen->holders();
    const ShiftProvider& shift = h->shift();
    const bool open = shift.hasActiveShift();
    // The alert counts only while a session is open. The tooltip code below relies on this when it
    // reads the active shift's expected cash.
    const bool alert = open && shift.isCashDropAlertActive();
    const QColor orange = AppTheme::outcomeColor(AppTheme::Outcome::warning);
    const QColor red = AppTheme::outcomeColor(AppTheme::Outcome::refusal);
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    QString tooltip;
    if (!open) {
        tooltip = QStringLiteral("Session de caisse fermée (Cliquer pour ouvrir la caisse)");
    } else if (alert) {
        // The expected cash is told only to who may read it in the cash session: under blind
        // close the cashier counts without it.
        const AuthProvider* auth = AuthProvider::of(_screen);
        // Blind close hides the expected amount even from a user with the permission, and a
        // missing auth provider hides it too. Both wordings still give the configured threshold.
        const bool figures = !h->settings().blindCloseEnabled() && auth && auth->hasPermission(QStringLiteral("viewXReport"));
        const double expected = shift.activeShift()->expectedCash();
        tooltip = figures ? QStringLiteral("Alerte délestage : espèces attendues (") + AppTheme::formatCurrency(expected) + QStringLiteral(") ≥ seuil (")
                                + AppTheme::formatCurrency(h->settings().cashDropAlertThreshold()) + QStringLiteral("). Cliquer pour effectuer un retrait.")
                          : QStringLiteral("Alerte délestage : seuil d'alerte configuré atteint (")
                                + AppTheme::formatCurrency(h->settings().cashDropAlertThreshold()) + QStringLiteral("). Cliquer pour effectuer un retrait.");
    } else {
        tooltip = QStringLiteral("Session de caisse ouverte (Cliquer pour gérer la clôture ou les mouvements)");
    }
    auto* pill = new QPushButton(this);
    pill->setObjectName(QStringLiteral("shiftPill"));
    pill->setToolTip(tooltip);
    pill->setMinimumHeight(compact ? 44 : 48);
    const QColor mark = !open ? orange : alert ? red : green;
    QFont font = pill->font();
    font.setBold(alert);
    pill->setFont(font);
    if (compact) {
        pill->setIcon(glyphIcon(QStringLiteral("point_of_sale"), alert ? red : AppTheme::textMutedOf(this), 20));
        pill->setIconSize(QSize(20, 20));
        pill->setText(QStringLiteral("●"));
    } else {
        // In the wide pill the warning icon takes the place of the dot during an alert; otherwise
        // an empty icon leaves the dot in the text as the only mark.
        pill->setIcon(alert ? glyphIcon(QStringLiteral("warning"), red, 18) : QIcon());
        pill->setIconSize(QSize(20, 20));
        pill->setText(alert ? QStringLiteral("Caisse") : QStringLiteral("● Caisse"));
    }
    // The rule appended at the end replaces the text colour from pillStyle, because the dot is
    // part of the text and has to carry the state colour.
    pill->setStyleSheet(pillStyle(this, !open ? orange : alert ? red : AppTheme::borderOf(this),
                                  !open ? tinted(orange, 0.12) : alert ? tinted(red, 0.12) : AppTheme::chipBgOf(this), alert ? 2 : 1)
                        + QStringLiteral("QPushButton { color: %1; }").arg(css(alert ? red : mark)));
    // At least a finger wide, and as wide as its icon and status dot need.
    if (compact)
        pill->setMinimumWidth(44);
    connect(pill, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _screen->_openShiftDialog();
    });
    return pill;
}

// Returns null when no print has failed, so callers test the pointer before adding it to a layout.
// One failure reads "1 impression", three read "3 impressions"; the compact form shows the number
// alone and leaves the wording to the tooltip.
QWidget* RetailTopBar::failedPrintsBadge(bool compact)
{
    const int n = PrintQueueService::instance().failedCountNotifier();
    if (n < 1)
        return nullptr;
    auto* badge = new QPushButton(this);
    badge->setObjectName(QStringLiteral("failed_prints_badge"));
    badge->setToolTip(QString::number(n) + QStringLiteral(" impression") + (n >= 2 ? QStringLiteral("s") : QString())
                      + QStringLiteral(" en échec — Cliquer pour réessayer ou consulter la file"));
    const QColor red = AppTheme::outcomeColor(AppTheme::Outcome::refusal);
    badge->setIcon(glyphIcon(QStringLiteral("print_disabled"), red, 20));
    badge->setIconSize(QSize(20, 20));
    badge->setText(compact ? QString::number(n) : QStringLiteral("Impressions (") + QString::number(n) + QStringLiteral(")"));
    badge->setMinimumHeight(compact ? 44 : 48);
    badge->setStyleSheet(pillStyle(this, red, tinted(red, 0.10)) + QStringLiteral("QPushButton { color: %1; }").arg(css(red)));
    connect(badge, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        // The opener is looked up at click time, so one that is set after the bar was built still
        // works. When none is set, the screen reports the function as unavailable.
        const SalesScreenOpeners& openers = SalesScreenOpeners::current();
        if (openers.printQueue)
            openers.printQueue(_screen);
        else
            _screen->reportUnavailable("print queue");
    });
    return badge;
}

// compact gives a square icon button for the two-row bar. Otherwise w decides how much text fits:
// with no vehicle chosen, the word appears from 960 pixels and the icon stands alone below that.
// Like shiftPill, it needs holders to exist.
QWidget* RetailTopBar::vehicleButton(bool compact, int w)
{
    const std::optional<VehicleInfo> vehicle = _screen->holders()->cart().selectedVehicle();
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("vehicleButton"));
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    if (compact) {
        b->setFixedSize(44, 44);
        b->setIcon(glyphIcon(QStringLiteral("directions_car"), vehicle ? green : AppTheme::textMutedOf(this), 22));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(vehicle ? QStringLiteral("Véhicule actif : ") + vehicle->shortLabel() : QStringLiteral("Recherche Pièces Auto (VIN / Modèle)"));
    } else if (!vehicle) {
        b->setIcon(glyphIcon(QStringLiteral("directions_car"), AppTheme::textMutedOf(this), 20));
        b->setIconSize(QSize(20, 20));
        if (w >= 960)
            b->setText(QStringLiteral("Véhicule"));
        b->setToolTip(QStringLiteral("Recherche Pièces Auto par Châssis (VIN), Modèle ou Réf. OEM"));
    } else {
        // Keeps the part of the model before the first slash, so "A3 / S3" gives "A3". From 1180
        // pixels the make goes in front and the label may take 165 pixels; below that the model
        // stands alone within 105. The dot is added after eliding, so it is never cut off.
        const QString model = vehicle->model.section(u'/', 0, 0).trimmed();
        const QString label = (w >= 1180 ? vehicle->make + QLatin1Char(' ') + model : model).trimmed();
        b->setText(QStringLiteral("● ") + b->fontMetrics().elidedText(label, Qt::ElideRight, w < 1180 ? 105 : 165));
        b->setToolTip(QStringLiteral("Véhicule actif : ") + vehicle->shortLabel() + QStringLiteral("\nCliquez pour changer ou voir les pièces compatibles"));
    }
    b->setMinimumHeight(compact ? 44 : 48);
    // The compact button keeps the neutral frame even with a vehicle chosen; there the green icon
    // alone marks it.
    b->setStyleSheet(vehicle && !compact ? pillStyle(this, blue, tinted(blue, 0.12), 2) : pillStyle(this, AppTheme::borderOf(this), AppTheme::chipBgOf(this)));
    connect(b, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        const SalesScreenOpeners& openers = SalesScreenOpeners::current();
        if (openers.autoPartsLookup)
            openers.autoPartsLookup(_screen);
        else
            _screen->reportUnavailable("auto parts lookup");
    });
    return b;
}

// The status dot is meant for administrators. Other users get the icon and the label, with no dot
// and an empty attentionDot property.
QWidget* RetailTopBar::toolsButton(bool compact)
{
    AuthProvider* auth = AuthProvider::of(_screen);
    const bool admin = auth && auth->canAccessAdminTools();
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("toolsMenuButton"));
    b->setToolTip(admin ? QStringLiteral("Outils caisse, périphériques et affichage") : QStringLiteral("Outils caisse et saisie tactile"));
    const QString dot = admin ? QStringLiteral("●") : QString();
    b->setProperty("attentionDot", admin ? (hasOperationalAttention() ? QStringLiteral("amber") : QStringLiteral("green")) : QString());
    // In the wide form the administrator's dot replaces the icon; the compact form has no label
    // and shows icon and dot together.
    if (compact || !admin)
        b->setIcon(glyphIcon(QStringLiteral("tune"), AppTheme::textMutedOf(this), 20));
    b->setIconSize(QSize(20, 20));
    b->setText(compact ? dot : (admin ? dot + QLatin1Char(' ') : QString()) + QStringLiteral("Outils ▾"));
    // The text colour covers the whole label, dot included, but it is applied only for
    // administrators in the style sheet below.
    const QColor dotColour = hasOperationalAttention() ? AppTheme::outcomeColor(AppTheme::Outcome::warning)
                                                       : AppTheme::outcomeColor(AppTheme::Outcome::success);
    b->setStyleSheet(pillStyle(this, AppTheme::borderOf(this), AppTheme::chipBgOf(this))
                     + (admin ? QStringLiteral("QPushButton { color: %1; }").arg(css(dotColour)) : QString()));
    b->setMinimumHeight(compact ? 44 : 48);
    if (compact)
        b->setMinimumWidth(44); // its status dot stays whole
    // b serves as the menu's anchor. The raw pointer is valid in the handler because the
    // connection ends when b is deleted.
    connect(b, &QPushButton::clicked, this, [this, b] {
        SoundService::instance().playClick();
        openToolsMenu(b);
    });
    return b;
}

// The slot for the signals connected in the constructor. It goes through _redraw and doesn't call
// rebuild itself, since rebuild deletes the bar's buttons and a signal can arise from a click on
// one of them.
void RetailTopBar::scheduleRebuild()
{
    _redraw.schedule();
}

void RetailTopBar::rebuild()
{
    RootHolders* h = _screen->holders();
    if (!h)
        return;
    // Recorded before anything is built, so that the next resize compares against the class this
    // arrangement was made for.
    _builtClass = widthClass();
    const int w = width() > 0 ? width() : _screen->width();
    QLayout* old = layout();
    // The old widgets and layout go first, because a new layout isn't installed on a widget that
    // still has one. Pointers to earlier buttons are invalid from here on.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete old;
    // The selector names the bar itself, so the background doesn't spread to the buttons inside.
    // Setting it at each rebuild also picks up the current theme's surface colour.
    setStyleSheet(QStringLiteral("#retailTopBar { background: %1; }").arg(css(AppTheme::surfaceOf(this))));
    AuthProvider* auth = AuthProvider::of(_screen);
    const bool admin = auth && auth->canAccessAdminTools();
    const SettingsProvider& settings = h->settings();
    auto drawerButton = [this] {
        QToolButton* b = iconButton(QStringLiteral("menu"), QStringLiteral("Menu Principal Kavri POS"), "drawerButton", [this] { _screen->_openSideDrawer(); });
        // Overrides two defaults of iconButton: the glyph size, and the muted colour by way of a
        // later rule.
        b->setFont(iconFont(22));
        b->setStyleSheet(b->styleSheet() + QStringLiteral("QToolButton { color: %1; }").arg(css(AppTheme::textOf(this))));
        return b;
    };
    const QString cashier = h->cart().cashierName();
    // The cashier's name is copied in, so the button shows the name as it was at this rebuild.
    // With iconOnly set, nameWidth isn't used.
    auto operatorButton = [this, cashier](bool iconOnly, int nameWidth) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("operatorButton"));
        b->setToolTip(QStringLiteral("Verrouiller ou changer d'opérateur"));
        b->setIcon(glyphIcon(QStringLiteral("person"), AppTheme::textMutedOf(this), 20));
        b->setIconSize(QSize(20, 20));
        if (iconOnly) {
            b->setFixedSize(44, 44);
        } else {
            // Only the name is elided; the arrow is added afterwards and stays visible however
            // long the name is.
            b->setText(b->fontMetrics().elidedText(cashier, Qt::ElideRight, nameWidth) + QStringLiteral("  ⇄"));
            b->setMinimumHeight(48);
        }
        b->setStyleSheet(pillStyle(this, AppTheme::borderOf(this), AppTheme::chipBgOf(this)));
        connect(b, &QPushButton::clicked, this, [this] {
            SoundService::instance().playClick();
            _screen->_showLockScreen(false);
        });
        return b;
    };

    // The two-row form has the buttons and store title on top and the tickets below. It returns
    // before the scale, sync, update and settings buttons are made, so those exist in the single
    // row only.
    if (w < 820) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 4, 8, 4);
        column->setSpacing(4);
        auto* first = new QHBoxLayout;
        first->addWidget(drawerButton());
        auto* title = new QLabel(settings.companyName().trimmed().isEmpty() ? QStringLiteral("KAVRI POS") : settings.companyName().trimmed(), this);
        title->setObjectName(QStringLiteral("storeTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setMinimumWidth(40);
        // Ignored keeps a long company name from widening the bar: the title may shrink to 40
        // pixels, and the stretch factor gives it whatever width the buttons leave.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        first->addWidget(title, 1);
        if (QWidget* badge = failedPrintsBadge(true))
            first->addWidget(badge);
        if (settings.isAutoPartsMode())
            first->addWidget(vehicleButton(true, w));
        first->addWidget(operatorButton(true, 0));
        first->addWidget(shiftPill(true));
        first->addWidget(toolsButton(true));
        column->addLayout(first);
        column->addWidget(ticketStrip(true, w));
        // Equal minimum and maximum fix the height. Both branches set both values, since a resize
        // can take the bar from 104 to 60 pixels and back.
        setMinimumHeight(104);
        setMaximumHeight(104);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    setMinimumHeight(60);
    setMaximumHeight(60);
    row->addWidget(drawerButton());
    if (w >= 1220) {
        auto* mark = new QLabel(QStringLiteral("KAVRI"), this);
        mark->setObjectName(QStringLiteral("kavriWordmark"));
        QFont bold = mark->font();
        bold.setBold(true);
        bold.setPixelSize(18);
        mark->setFont(bold);
        row->addWidget(mark);
    }
    // Below 960 pixels only the icon is shown. From there the name gets 68 pixels, from 1080 it
    // gets 78, and from 1180 it gets 116.
    row->addWidget(operatorButton(w < 960, w < 1080 ? 68 : w < 1180 ? 78 : 116));
    // The strip alone has a stretch factor, so it takes the spare width and is the part that
    // scrolls when many tickets are open.
    row->addWidget(ticketStrip(false, w), 1);
    if (settings.isAutoPartsMode())
        row->addWidget(vehicleButton(false, w));
    if (settings.scaleEnabled()) {
        const std::optional<double> pending = _screen->pendingScaleWeightKg();
        // A weight pending on the screen comes before the scale's last reading. With neither, 0 is
        // used, which keeps the figure out of the label below.
        const double weight = pending.value_or(ScaleService::instance().lastWeightKg().value_or(0));
        auto* scale = new QPushButton(this);
        scale->setObjectName(QStringLiteral("scaleButton"));
        scale->setToolTip(pending ? QStringLiteral("Poids en attente : ") + QString::number(*pending, 'f', 3) + QStringLiteral(" kg")
                                  : QStringLiteral("Lire le poids sur la balance (") + settings.scaleProtocol() + QStringLiteral(")"));
        // During a reading the ellipsis replaces the icon and the button is disabled further down,
        // so a second reading can't be started from it.
        QString text = _screen->isReadingScale() ? QStringLiteral("…") : QString();
        if (!_screen->isReadingScale())
            scale->setIcon(glyphIcon(QStringLiteral("scale"), pending ? AppTheme::outcomeColor(AppTheme::Outcome::success) : AppTheme::textMutedOf(this), 20));
        scale->setIconSize(QSize(20, 20));
        // The conditional covers the whole right-hand side. At 1240 pixels or more, a weight of
        // 0.25 gives "Peser · 0.250 kg"; from 1180 to 1239, or with a weight of 0, the text is
        // "Peser"; narrower bars show the icon alone.
        if (w >= 1180)
            text += w >= 1240 && weight > 0 ? QStringLiteral("Peser · ") + QString::number(weight, 'f', 3) + QStringLiteral(" kg") : QStringLiteral("Peser");
        scale->setText(text);
        scale->setEnabled(!_screen->isReadingScale());
        scale->setMinimumHeight(48);
        const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
        scale->setStyleSheet(pending ? pillStyle(this, green, tinted(green, 0.12)) : pillStyle(this, AppTheme::borderOf(this), AppTheme::chipBgOf(this)));
        connect(scale, &QPushButton::clicked, this, [this] { _screen->_handleReadScaleWeight(); });
        row->addWidget(scale);
    }
    if (QWidget* badge = failedPrintsBadge(w < 1080))
        row->addWidget(badge);
    row->addWidget(shiftPill(false));
    if (admin) {
        const SyncProvider& sync = h->sync();
        const int pending = sync.pendingCount();
        // Pending items bring the indicator up at any single-row width; with none pending it needs
        // 1120 pixels.
        if (pending > 0 || w >= 1120) {
            const bool configured = sync.isConfigured();
            // The missing configuration is tested first, because the online state says nothing
            // useful without it. A running sync changes only the tooltip; the icon and the colour
            // follow the online state.
            const QString icon = !configured ? QStringLiteral("dns") : sync.isOnline() ? QStringLiteral("cloud_done") : QStringLiteral("cloud_off");
            const QString tooltip = configured ? (sync.isSyncing() ? QStringLiteral("Synchronisation en cours...")
                                                  : sync.isOnline() ? QStringLiteral("Synchronisé avec Kavri ERP")
                                                                    : QStringLiteral("Hors-ligne (Mode Local Actif)"))
                                               : QStringLiteral("Mode Autonome Local & État Matériel");
            QToolButton* erp = iconButton(icon, tooltip, "erpIndicator", [this] { _screen->_showSyncStatusDialog(); },
                                          pending >= 1 ? QString::number(pending) : QString());
            const QColor colour = !configured ? AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo)
                                  : sync.isOnline() ? AppTheme::outcomeColor(AppTheme::Outcome::success)
                                                    : AppTheme::outcomeColor(AppTheme::Outcome::refusal);
            erp->setStyleSheet(erp->styleSheet() + QStringLiteral("QToolButton { color: %1; }").arg(css(colour)));
            row->addWidget(erp);
        }
        if (const std::optional<UpdateInfo> update = h ? h->updates().latestUpdate() : std::nullopt) {
            auto* pill = new QPushButton(QStringLiteral("MàJ v") + update->version, this);
            pill->setObjectName(QStringLiteral("updatePill"));
            pill->setToolTip(QStringLiteral("Nouvelle version v") + update->version + QStringLiteral(" prête — cliquez pour mettre à jour et redémarrer"));
            pill->setMinimumHeight(48);
            const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
            pill->setStyleSheet(pillStyle(this, green, tinted(green, 0.14)));
            // Copied for the click handler, as the optional ends with this block while the button
            // lives on.
            const UpdateInfo info = *update;
            connect(pill, &QPushButton::clicked, this, [this, info] { UpdateDialog::show(_screen, info); });
            row->addWidget(pill);
        }
    }
    row->addWidget(toolsButton(w < 960));
    // Narrower bars leave settings to the tools menu, whose entry depends on the same right.
    if (w >= 1320 && auth && auth->canAccessSettings())
        row->addWidget(iconButton(QStringLiteral("settings"), QStringLiteral("Paramètres système"), "settingsButton", [this] { _screen->_openSettingsDialog(); }));
}
