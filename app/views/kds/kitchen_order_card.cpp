/*
 * Draws one kitchen ticket as a card and turns taps on it into signals; it changes no status
 * itself. setTicket stores the ticket, context and time, then either rebuilds the whole content or
 * passes on to setNow, which normally rewrites just the elapsed minutes. Both compare the look
 * that is due now with the look last drawn, so a ticket crossing an urgency threshold is rebuilt
 * by the clock alone. A rebuild fixes the look first, because the header, the lines and the frame
 * take their colours from it.
 */
#include "views/kds/kitchen_order_card.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_format.h"
#include "views/kds/kitchen_display_widgets.h"
#include "views/kds/kitchen_order_card_lines.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/layout_aligned_label.h"

using namespace KitchenColors;

namespace {

// A void notice counts as neither held nor ready, whatever status it still carries, so its own
// look and texts win.
bool isHeld(const KitchenOrder& t) { return !t.isVoidNotice && t.status == KitchenStatus::held; }
bool isReady(const KitchenOrder& t) { return !t.isVoidNotice && t.status == KitchenStatus::ready; }

// A missing text and one made only of spaces both come out empty, so callers need a single
// isEmpty() test.
QString blankToEmpty(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

// `style` must end with a semicolon, because further declarations are appended straight after it.
QLabel* textLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style + QStringLiteral("background:transparent;border:none;"));
    return label;
}

QWidget* banner(const QString& iconName, const QString& text, QRgb ink, const QString& fill, QWidget* parent)
{
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("kdsBanner"));
    // Selecting by id keeps the fill off the icon and label inside the band.
    band->setStyleSheet(QStringLiteral("#kdsBanner{background:%1;border:none;border-radius:6px;}").arg(fill));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    row->addWidget(KitchenWidgets::icon(iconName, ink, 16, band));
    auto* label = textLabel(text, QStringLiteral("color:%1;font-weight:800;font-size:13px;").arg(css(ink)), band);
    label->setObjectName(QStringLiteral("kdsBannerText"));
    row->addWidget(label, 1);
    return band;
}

} // namespace

// The card starts without content; the first setTicket builds it. The shadow gets its colour
// later, in _applyLook, since that depends on the ticket.
KitchenOrderCard::KitchenOrderCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("kdsCard"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
}

// The order of the tests is the priority: void notice, held, ready, and only then the waiting
// time. A held or ready ticket therefore keeps its colours however long it waits. Tiers 0 and 1
// differ in the header colour only; tier 2 also turns the border red and widens it from 1.2 to
// 2.0.
KitchenCardLook KitchenOrderCard::lookFor(const KitchenOrder& ticket, int urgencyTier)
{
    if (ticket.isVoidNotice)
        return {0xFF991B1B, exitRed, 2.4};
    if (isHeld(ticket))
        return {0xFF4338CA, 0xFF6366F1, 2.0};
    if (isReady(ticket))
        return {0xFF047857, 0xFF10B981, 2.2};
    if (urgencyTier <= 0)
        return {0xFF059669, dimBorder, 1.2};
    if (urgencyTier == 1)
        return {0xFFD97706, dimBorder, 1.2};
    return {red, red, 2.0};
}

// The void notice is tested before the status, as in lookFor and _buildFooter. A status added to
// the enum falls to "TERMINÉ" here until it gets a case of its own.
QString KitchenOrderCard::mainActionLabel(const KitchenOrder& ticket)
{
    if (ticket.isVoidNotice)
        return QStringLiteral("ACQUITTER ANNULATION");
    switch (ticket.status) {
    case KitchenStatus::held: return QStringLiteral("LANCER SUITE");
    case KitchenStatus::pending:
    case KitchenStatus::preparing: return QStringLiteral("PRÊT AU PASSE");
    case KitchenStatus::ready: return QStringLiteral("SERVI");
    default: return QStringLiteral("TERMINÉ");
    }
}

bool KitchenOrderCard::showsPaidBadge(const KitchenOrder& ticket, bool setting)
{
    return setting && ticket.isPaid && !ticket.isVoidNotice;
}

// On a screen limited to one station the tag would be the same on each card, so none is given. A
// ticket that resolves to `all` has no single station to name and gets none either.
QString KitchenOrderCard::stationTag(const KitchenOrder& ticket, bool allStations)
{
    if (!allStations)
        return {};
    const KitchenStation station = ticket.resolvedStation();
    return station == KitchenStation::all ? QString() : kitchenStationDisplayName(station);
}

// Turns the waiting time into 0, 1 or 2, each threshold belonging to the higher tier. With 8 and
// 15 minutes: 7 gives 0, 8 and 14 give 1, 15 gives 2. The urgent limit is tested first, so it wins
// if both thresholds are equal. It reads _ticket, _context and _now, which must be up to date
// before the call.
int KitchenOrderCard::_tier() const
{
    // The screen's clamped thresholds, not the process-wide defaults of the record.
    const qint64 minutes = _ticket.elapsedMinutes(_now);
    if (minutes >= _context.urgentMinutes)
        return 2;
    return minutes < _context.warningMinutes ? 0 : 1;
}

void KitchenOrderCard::setTicket(const KitchenOrder& ticket, const KitchenCardContext& context, const QDateTime& now)
{
    // The ticket's network form as compact JSON serves as its fingerprint. QJsonObject keeps its
    // keys sorted, so equal contents give equal bytes. A field that toNetworkMap leaves out does
    // not cause a rebuild by itself; a new field shown on the card has to be in that map.
    QByteArray signature = QJsonDocument(QJsonObject::fromVariantMap(ticket.toNetworkMap())).toJson(QJsonDocument::Compact);
    const bool changed = signature != _signature || !(context == _context);
    // Stored even when nothing visible changed, because the buttons send _ticket as it is at the
    // moment of the tap. It must also come before the _tier() call below, which reads these
    // members.
    _ticket = ticket;
    _context = context;
    _signature = std::move(signature);
    _now = now;
    // Rebuilds on new data, on the first call, or when the time alone has moved the ticket to
    // another look. Leaving the content alone otherwise keeps the scroll position of the lines and
    // the button under the cook's finger.
    if (changed || !_content || !(lookFor(_ticket, _tier()) == _look))
        _rebuild();
    else
        setNow(now);
}

// Meant for a regular clock tick. With thresholds of 8 and 15, a pending ticket going from 8 to 9
// minutes only gets a new label text, while going from 7 to 8 changes the header colour and
// rebuilds the card. A held ticket has a constant look, so time never rebuilds it.
void KitchenOrderCard::setNow(const QDateTime& now)
{
    _now = now;
    // Before the first setTicket there is no elapsed label to write to.
    if (!_content)
        return;
    if (!(lookFor(_ticket, _tier()) == _look)) {
        // The rebuild creates the elapsed label from the new _now, so there is no text left to
        // set.
        _rebuild();
        return;
    }
    _elapsed->setText(QString::number(_ticket.elapsedMinutes(_now)) + u'm');
}

void KitchenOrderCard::_applyLook()
{
    const bool voidNotice = _ticket.isVoidNotice;
    setStyleSheet(QStringLiteral("#kdsCard{background:%1;border:%2px solid %3;border-radius:14px;}")
                      .arg(css(voidNotice ? voidCard : card))
                      .arg(_look.borderWidth, 0, 'f', 1)
                      .arg(css(_look.border)));
    // A graphics effect is out of reach of style sheets, so its colour is set directly: a red glow
    // for a void notice, a black shadow otherwise.
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        shadow->setColor(voidNotice ? QColor(0xDC, 0x26, 0x26, 61) : QColor(0, 0, 0, 71));
}

void KitchenOrderCard::_rebuild()
{
    ++_buildCount;
    // Must come first: the frame, the header and the ticket lines below are all coloured from
    // _look, and the next comparison in setTicket or setNow is made against it.
    _look = lookFor(_ticket, _tier());
    _applyLook();
    // The old content may be the sender of the tap that led here: it goes on the next turn.
    if (_content) {
        // Taken out of the layout, hidden and detached at once, so that only the new content can
        // be seen or found by object name although the old one lives a little longer.
        _column->removeWidget(_content);
        _content->hide();
        _content->setParent(nullptr);
        _content->deleteLater();
    }
    _content = new QWidget(this);
    _content->setObjectName(QStringLiteral("kdsCardContent"));
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(0);
    // The notice stands above the header, so it is the first thing read on the card.
    if (_ticket.isVoidNotice)
        column->addWidget(banner(QStringLiteral("cancel"), QStringLiteral("ANNULATION CUISINE"), 0xFFFFFFFF, css(red), _content));
    column->addWidget(_buildHeader());
    if (_ticket.isVoidNotice) {
        const QString reason = blankToEmpty(_ticket.voidReason);
        auto* row = new QWidget(_content);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 6, 10, 2);
        line->addWidget(KitchenWidgets::icon(QStringLiteral("warning"), 0xFFFCA5A5, 16, row));
        // A cancellation without a usable reason still gets a row, with a standard sentence in its
        // place.
        auto* text = textLabel(QStringLiteral("Motif : ") + (reason.isEmpty() ? QStringLiteral("Annulation signalée en salle") : reason),
                               QStringLiteral("color:%1;font-weight:700;font-size:13px;").arg(css(0xFFFECACA)), row);
        text->setObjectName(QStringLiteral("kdsVoidReason"));
        text->setWordWrap(true);
        // Beside its warning sign in Arabic too, not across the row from it.
        alignAlongLayout(text, Qt::AlignLeading | Qt::AlignVCenter);
        line->addWidget(text, 1);
        column->addWidget(row);
    }
    auto* scroll = new QScrollArea(_content);
    scroll->setObjectName(QStringLiteral("kdsLinesScroll"));
    // The lines widget follows the width of the card; with the horizontal bar off, only vertical
    // scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}") + KitchenWidgets::verticalScrollBarCss());
    scroll->viewport()->setAutoFillBackground(false);
    // The callback looks up _ticket when a line is tapped, not when the card is built. It captures
    // the card, which owns the scroll area and the lines in it.
    scroll->setWidget(KitchenCardLines::build(_ticket, _look.header, [this](const KitchenOrderItem& line) { emit lineTapped(_ticket, line); }, scroll));
    // The only part with a stretch: a long order scrolls here, while header, notes and buttons
    // keep their height and stay in view.
    column->addWidget(scroll, 1);
    if (const QString notes = blankToEmpty(_ticket.generalNotes); !notes.isEmpty()) {
        auto* row = new QWidget(_content);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 4, 10, 4);
        // Top alignment keeps the sign beside the first line when the note wraps.
        line->addWidget(KitchenWidgets::icon(QStringLiteral("info"), 0xFFD97706, 16, row), 0, Qt::AlignTop);
        // At most three lines, a longer note ending in "…" (the whole of it in its tooltip).
        auto* text = new ElidingLabel(notes, row);
        text->setStyleSheet(QStringLiteral("color:%1;font-size:13px;background:transparent;border:none;").arg(css(0xFFFDE68A)));
        text->setObjectName(QStringLiteral("kdsGeneralNotes"));
        text->setMaximumLines(3);
        text->setToolTip(notes);
        line->addWidget(text, 1);
        column->addWidget(row);
    }
    column->addWidget(_buildFooter());
    _column->addWidget(_content);
}

// Also replaces _elapsed, which would otherwise still point into the content that _rebuild has
// just scheduled for deletion. The colour comes from _look, set earlier in the same rebuild.
QWidget* KitchenOrderCard::_buildHeader()
{
    auto* header = new QFrame(_content);
    header->setObjectName(QStringLiteral("kdsCardHeader"));
    header->setStyleSheet(QStringLiteral("#kdsCardHeader{background:%1;border:none;border-radius:11px;}").arg(css(_look.header)));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    const QString white = QStringLiteral("color:white;");
    // A dine-in or counter ticket is called by where it goes, so that summary is the large title.
    // Other tickets are called by number, and the same summary moves into a chip beside it. Both
    // titles share one object name.
    if (_ticket.isDineInCounter()) {
        first->addWidget(KitchenWidgets::icon(QStringLiteral("restaurant"), 0xFFFFFFFF, 22, header));
        auto* title = textLabel(KitchenDisplayFormat::channelSummary(_ticket), white + QStringLiteral("font-size:22px;font-weight:900;"), header);
        title->setObjectName(QStringLiteral("kdsTicketTitle"));
        first->addWidget(title);
    } else {
        auto* number = textLabel(KitchenDisplayFormat::formatTicketNumber(_ticket.orderNumber), white + QStringLiteral("font-size:26px;font-weight:900;"), header);
        number->setObjectName(QStringLiteral("kdsTicketTitle"));
        first->addWidget(number);
        auto* channel = KitchenWidgets::chip(KitchenDisplayFormat::channelSummary(_ticket), KitchenDisplayFormat::channelIconName(_ticket), 0xFFFFFFFF,
                                             QStringLiteral("rgba(0,0,0,60)"), QStringLiteral("rgba(255,255,255,90)"), header);
        channel->setObjectName(QStringLiteral("kdsChannelChip"));
        first->addWidget(channel, 0, Qt::AlignVCenter);
    }
    // Pushes the timer to the far end, whatever the length of the title.
    first->addStretch(1);
    first->addWidget(KitchenWidgets::icon(QStringLiteral("timer"), 0xFFFFFFFF, 18, header));
    // The one widget setNow updates in place; its text format has to match the one used there.
    _elapsed = textLabel(QString::number(_ticket.elapsedMinutes(_now)) + u'm', white + QStringLiteral("font-size:20px;font-weight:900;"), header);
    _elapsed->setObjectName(QStringLiteral("kdsElapsed"));
    first->addWidget(_elapsed);
    column->addLayout(first);

    auto* chips = new QWidget(header);
    auto* flow = new ComboBuilderFlowLayout(chips, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    if (showsPaidBadge(_ticket, _context.showPaidBadge)) {
        auto* paid = KitchenWidgets::chip(QStringLiteral("PAYÉ"), QStringLiteral("check"), 0xFF6EE7B7, css(0xFF065F46), css(0xFF6EE7B7), chips, 1.0, 12);
        paid->setObjectName(QStringLiteral("kdsPaidBadge"));
        flow->addWidget(paid);
    }
    // A count of zero is treated as not entered, so no "0 couv." appears; 4 guests give "4 couv.".
    if (_ticket.isDineIn() && _ticket.guestCount > 0) {
        auto* guests = KitchenWidgets::chip(QString::number(_ticket.guestCount) + QStringLiteral(" couv."), QStringLiteral("group"), 0xFFFFFFFF,
                                            QStringLiteral("rgba(0,0,0,50)"), QStringLiteral("rgba(255,255,255,70)"), chips, 1.0, 12);
        guests->setObjectName(QStringLiteral("kdsGuests"));
        flow->addWidget(guests);
    }
    QString who = _ticket.serverName;
    if (const QString floor = blankToEmpty(_ticket.floorName); !floor.isEmpty())
        who += QStringLiteral(" • ") + floor;
    auto* server = new ElidingLabel(who, chips);
    server->setObjectName(QStringLiteral("kdsServer"));
    server->setStyleSheet(QStringLiteral("color:rgba(255,255,255,220);font-size:13px;font-weight:600;background:transparent;border:none;"));
    // Keeps a long server and floor name from taking the room of the chips around it.
    server->setMaximumWidth(220);
    flow->addWidget(server);
    if (const QString tag = stationTag(_ticket, _context.allStations); !tag.isEmpty()) {
        auto* station = KitchenWidgets::chip(tag, QString(), 0xFFFFFFFF, QStringLiteral("rgba(255,255,255,40)"), QStringLiteral("rgba(255,255,255,90)"), chips, 1.0, 12);
        station->setObjectName(QStringLiteral("kdsStationTag"));
        flow->addWidget(station);
    }
    column->addWidget(chips);
    // At most one of the two bands appears, as a ticket has one status, and a void notice gets
    // neither since both tests exclude it.
    if (isHeld(_ticket))
        column->addWidget(banner(QStringLiteral("pause_circle"), QStringLiteral("EN ATTENTE (SUITE)"), 0xFF1C1917, css(amber), header));
    else if (isReady(_ticket))
        column->addWidget(banner(QStringLiteral("restaurant_menu"), QStringLiteral("PRÊT AU PASSE • EN ATTENTE SERVICE"), 0xFF064E3B, css(0xFFD1FAE5), header));
    _header = header;
    return header;
}

QWidget* KitchenOrderCard::_buildFooter()
{
    auto* footer = new QWidget(_content);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(8, 6, 8, 8);
    row->setSpacing(8);
    // Offered in every state, void notices included.
    auto* reprint = new QPushButton(footer);
    reprint->setObjectName(QStringLiteral("kdsReprint"));
    reprint->setToolTip(QStringLiteral("Réimprimer le bon cuisine"));
    reprint->setIcon(glyphIcon(QStringLiteral("print"), QColor::fromRgba(text), 24));
    reprint->setIconSize(QSize(24, 24));
    reprint->setFixedSize(56, 60);
    reprint->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:10px;}QPushButton:focus{border:2px solid %3;}")
                               .arg(css(dim), css(dimBorder), css(lightBlue)));
    // The card only asks for the print; whoever is connected does it.
    connect(reprint, &QPushButton::clicked, this, [this] { emit reprintRequested(_ticket); });
    row->addWidget(reprint);

    // Slate and a plain check are the fallback for the statuses that mainActionLabel calls
    // "TERMINÉ".
    QRgb colour = 0xFF475569;
    QString iconName = QStringLiteral("check_circle");
    // These branches follow the same order as mainActionLabel; change them together, or a button's
    // colour and icon will no longer fit its words. Pending and preparing keep the default check
    // icon and change only the colour.
    if (_ticket.isVoidNotice) {
        colour = red;
        iconName = QStringLiteral("verified");
    } else if (_ticket.status == KitchenStatus::held) {
        colour = 0xFFD97706;
        iconName = QStringLiteral("local_fire_department");
    } else if (_ticket.status == KitchenStatus::pending || _ticket.status == KitchenStatus::preparing) {
        colour = 0xFF059669;
    } else if (_ticket.status == KitchenStatus::ready) {
        colour = blue;
        iconName = QStringLiteral("verified");
    }
    auto* main = new QPushButton(mainActionLabel(_ticket), footer);
    main->setObjectName(QStringLiteral("kdsMainAction"));
    main->setIcon(glyphIcon(iconName, Qt::white, 22));
    main->setIconSize(QSize(22, 22));
    main->setMinimumHeight(60);
    main->setCursor(Qt::PointingHandCursor);
    // Laid out as in French: under a right-to-left layout the style sheet's button puts the
    // icon in the middle and pushes the words against its left edge.
    main->setLayoutDirection(Qt::LeftToRight);
    main->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:10px;color:white;font-size:17px;font-weight:900;}"
                                       "QPushButton:focus{border:2px solid white;}")
                            .arg(css(colour)));
    // The signal is the same whatever the button says. The receiver must work out the next step
    // from the ticket's status and its void flag.
    connect(main, &QPushButton::clicked, this, [this] { emit advanceRequested(_ticket); });
    row->addWidget(main, 1);
    return footer;
}
