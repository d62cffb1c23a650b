#include "views/management/multi_register_panel.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/reports_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/lane_status_board.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/management/analytics_look.h"
#include "views/management/management_context.h"
#include "views/management/multi_register_cards.h"
#include "views/management/multi_site_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

namespace {

using AnalyticsLook::css;

struct ZAnswer {
    bool ok = false;
    QVariantMap report;
};

QString deviceRoleLabel(DeviceRole role)
{
    switch (role) {
    case DeviceRole::masterPos: return QStringLiteral("Caisse Principale (Master POS)");
    case DeviceRole::secondaryPos: return QStringLiteral("Caisse Secondaire (Multi-Caisse Magasin)");
    case DeviceRole::waiterTablet: return QStringLiteral("Tablette Serveur (Salle Restaurant)");
    case DeviceRole::kdsCuisine: return QStringLiteral("Écran Cuisine (KDS Chef)");
    case DeviceRole::kioskClient: return QStringLiteral("Borne de Commande (Kiosk Client)");
    case DeviceRole::orderCallingScreen: break;
    }
    return QStringLiteral("Écran d'Appel TV (Pick-up Display)");
}

} // namespace

MultiRegisterSupervisionPanel::MultiRegisterSupervisionPanel(ManagementContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
    , _alive(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("multiRegisterSupervisionPanel"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _columns = laneColumnsFor(width());
    _compact = width() < 600;
    if (LanMeshService* m = mesh())
        connect(m, &LanMeshService::changed, this, &MultiRegisterSupervisionPanel::onMeshChanged);
    redraw();
    refreshAll();
}

MultiRegisterSupervisionPanel::~MultiRegisterSupervisionPanel()
{
    *_alive = false;
}

int MultiRegisterSupervisionPanel::laneColumnsFor(int width)
{
    return width >= 960 ? 3 : width >= 600 ? 2 : 1;
}

LanMeshService* MultiRegisterSupervisionPanel::mesh() const
{
    RootHolders* h = RootHolders::of(this);
    if (!h && _context.window())
        h = RootHolders::of(_context.window());
    return h ? &h->mesh() : nullptr;
}

SettingsProvider* MultiRegisterSupervisionPanel::settings() const
{
    if (SettingsProvider* s = CartViews::settings(this))
        return s;
    RootHolders* h = _context.window() ? RootHolders::of(_context.window()) : nullptr;
    return h ? &h->settings() : nullptr;
}

PosDatabase& MultiRegisterSupervisionPanel::database() const
{
    if (RootHolders* h = RootHolders::of(this))
        return h->database();
    if (RootHolders* h = _context.window() ? RootHolders::of(_context.window()) : nullptr)
        return h->database();
    return PosDatabase::instance();
}

// The board reads the heartbeats it keeps on the service's thread, which is this one.
QVariantList MultiRegisterSupervisionPanel::readLanes() const
{
    LanMeshService* m = mesh();
    if (!m)
        throw std::runtime_error("réseau magasin indisponible");
    return LaneStatusBoard::of(*m).buildLiveLanesStatus();
}

void MultiRegisterSupervisionPanel::refreshAll()
{
    _loading = true;
    redraw();
    const auto [from, to] = resolveDateRange(_preset, QDateTime::currentDateTime());
    const std::optional<QString> filter = _stationFilter;
    PosDatabase* db = &database();
    // Unparented, so that an answer arriving after the panel closed touches nothing but the flag.
    auto* watcher = new QFutureWatcher<ZAnswer>();
    QPointer<MultiRegisterSupervisionPanel> self(this);
    std::shared_ptr<bool> alive = _alive;
    const quint64 serial = ++_refreshSerial;
    connect(watcher, &QFutureWatcher<ZAnswer>::finished, watcher, [watcher, self, alive, serial] {
        watcher->deleteLater();
        if (!*alive || !self || serial != self->_refreshSerial)
            return;
        const ZAnswer answer = watcher->result();
        std::optional<QVariantList> lanes;
        try {
            lanes = self->readLanes();
        } catch (const std::exception& error) {
            kWarning("MultiRegisterSupervisionPanel").nospace() << "Lane read failed: " << error.what();
        }
        if (answer.ok && lanes) {
            self->_lanes = *lanes;
            self->_report = answer.report;
        }
        self->_loading = false;
        self->redraw();
        emit self->refreshFinished();
    });
    watcher->setFuture(QtConcurrent::run([db, from = from, to = to, filter] {
        ZAnswer answer;
        try {
            answer.report = db->reports().getConsolidatedZReport(from, to, filter);
            answer.ok = true;
        } catch (const std::exception& error) {
            kWarning("MultiRegisterSupervisionPanel").nospace() << "Consolidated Z read failed: " << error.what();
        }
        return answer;
    }));
}

void MultiRegisterSupervisionPanel::loadLanesOnly()
{
    try {
        _lanes = readLanes();
    } catch (const std::exception& error) {
        kWarning("MultiRegisterSupervisionPanel").nospace() << "Lane read failed: " << error.what();
        return;
    }
    redraw();
    emit lanesReloaded();
}

void MultiRegisterSupervisionPanel::onMeshChanged()
{
    // Queued: the service announces from inside its own handlers.
    QPointer<MultiRegisterSupervisionPanel> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->loadLanesOnly();
    }, Qt::QueuedConnection);
}

void MultiRegisterSupervisionPanel::showSubView(int index)
{
    CartViews::playClick(this);
    _subView = index == 1 ? 1 : 0;
    redraw();
}

void MultiRegisterSupervisionPanel::broadcastCatalog()
{
    CartViews::playClick(this);
    if (LanMeshService* m = mesh())
        m->broadcastCatalogRefreshToLanes();
    CartViews::showNotice(this, QStringLiteral("Synchronisation catalogue & prix diffusée à toutes les caisses."), CartViews::NoticeTone::success, 4000);
}

void MultiRegisterSupervisionPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = laneColumnsFor(event->size().width());
    const bool compact = event->size().width() < 600;
    if (columns != _columns || compact != _compact) {
        _columns = columns;
        _compact = compact;
        redraw();
    }
}

void MultiRegisterSupervisionPanel::redraw()
{
    // The lanes redraw on every heartbeat: the reader keeps their place in the list.
    const int scrolled = _scroll ? _scroll->verticalScrollBar()->value() : 0;
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("supervisionContent"));
    auto* column = new QVBoxLayout(content);
    const int margin = _compact ? 12 : 18;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(14);
    column->addWidget(buildHeader(content));
    column->addWidget(buildSubTabs(content));
    auto* scroll = new QScrollArea(content);
    scroll->setObjectName(QStringLiteral("supervisionBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (_loading) {
        auto* page = new QWidget(scroll);
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->addStretch(1);
        auto* progress = new QProgressBar(page);
        progress->setObjectName(QStringLiteral("supervisionProgress"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumWidth(240);
        progress->setMaximumHeight(8);
        pageColumn->addWidget(progress, 0, Qt::AlignCenter);
        pageColumn->addStretch(1);
        scroll->setWidget(page);
    } else {
        scroll->setWidget(_subView == 1 ? buildZGlobalView(scroll) : buildLiveSupervisionView(scroll));
    }
    column->addWidget(scroll, 1);
    // The old content may hold the button whose click led here: it goes once the click is over.
    if (_content) {
        _column->removeWidget(_content);
        _content->hide();
        _content->setParent(nullptr);
        _content->deleteLater();
    }
    _content = content;
    _scroll = scroll;
    _column->addWidget(content);
    if (scrolled > 0) {
        content->layout()->activate();
        scroll->widget()->adjustSize();
        scroll->verticalScrollBar()->setValue(scrolled);
    }
}

QWidget* MultiRegisterSupervisionPanel::buildHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("supervisionHeader"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Supervision Multi-Caisses & Z Global Magasin"), header);
    title->setObjectName(QStringLiteral("supervisionTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 800;").arg(css(AppTheme::textOf(parent))).arg(_compact ? 16 : 19));
    texts->addWidget(title);
    const SettingsProvider* s = settings();
    const QString code = s ? s->stationCode() : QStringLiteral("C01");
    const QString name = s ? s->stationName() : QString();
    auto* station = new QLabel(QStringLiteral("Poste actif : ") + code + QStringLiteral(" · ") + name + QStringLiteral(" (")
                                   + deviceRoleLabel(s ? s->deviceRole() : DeviceRole::masterPos) + u')',
                               header);
    station->setObjectName(QStringLiteral("supervisionStation"));
    station->setWordWrap(true);
    station->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(css(AppTheme::textMutedOf(parent))));
    texts->addWidget(station);
    grid->addLayout(texts, 0, 0);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    const LanMeshService* m = mesh();
    if (m && m->isServerRunning()) {
        auto* broadcast = new QPushButton(QStringLiteral("Diffuser Prix / Stock"), header);
        broadcast->setObjectName(QStringLiteral("multi_lane_broadcast_catalog_btn"));
        broadcast->setIcon(glyphIcon(QStringLiteral("sync"), Qt::white, 18));
        CartViews::styleButton(broadcast, AppTheme::accentOrangeOf(parent), Qt::white, 44, std::nullopt, true);
        connect(broadcast, &QPushButton::clicked, this, &MultiRegisterSupervisionPanel::broadcastCatalog);
        buttons->addWidget(broadcast);
    }
    auto* refresh = new QPushButton(QStringLiteral("Actualiser"), header);
    refresh->setObjectName(QStringLiteral("supervisionRefreshButton"));
    refresh->setIcon(glyphIcon(QStringLiteral("refresh"), Qt::white, 18));
    CartViews::styleButton(refresh, AppTheme::accentBlueOf(parent), Qt::white, 44, std::nullopt, true);
    connect(refresh, &QPushButton::clicked, this, &MultiRegisterSupervisionPanel::refreshAll);
    buttons->addWidget(refresh);
    if (_compact) {
        buttons->addStretch(1);
        grid->addLayout(buttons, 1, 0);
    } else {
        grid->addLayout(buttons, 0, 1, Qt::AlignRight | Qt::AlignTop);
        grid->setColumnStretch(0, 1);
    }
    return header;
}

QWidget* MultiRegisterSupervisionPanel::buildSubTabs(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto tab = [&](const QColor& accent, const QString& icon, int index, const QString& key, const QString& label) {
        auto* button = new QPushButton(label, bar);
        button->setObjectName(key);
        button->setCheckable(true);
        button->setChecked(_subView == index);
        const bool current = _subView == index;
        button->setIcon(glyphIcon(icon, current ? QColor(Qt::white) : accent, 20));
        if (current)
            CartViews::styleButton(button, accent, Qt::white, 50, std::nullopt, true);
        else
            CartViews::styleButton(button, AppTheme::cardOf(parent), AppTheme::textOf(parent), 50, AppTheme::borderOf(parent), true);
        connect(button, &QPushButton::clicked, this, [this, index] { showSubView(index); });
        row->addWidget(button, 1);
    };
    tab(AppTheme::accentBlueOf(parent), QStringLiteral("point_of_sale"), 0, QStringLiteral("supervision_live_tab_btn"),
        QStringLiteral("Chef de Caisse · Direct (%1)").arg(_lanes.size()));
    tab(AppTheme::primaryGreenOf(parent), QStringLiteral("summarize"), 1, QStringLiteral("supervision_zglobal_tab_btn"),
        QStringLiteral("Rapport Z Global Magasin"));
    return bar;
}

QWidget* MultiRegisterSupervisionPanel::buildLiveSupervisionView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("liveSupervisionView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(14);
    QList<MultiRegisterCards::Lane> lanes;
    for (const QVariant& entry : std::as_const(_lanes)) {
        if (entry.typeId() == QMetaType::QVariantMap)
            lanes << MultiRegisterCards::Lane::from(entry.toMap());
    }
    int online = 0;
    int alerts = 0;
    double turnover = 0;
    qint64 tickets = 0;
    for (const MultiRegisterCards::Lane& lane : std::as_const(lanes)) {
        online += lane.isOnline ? 1 : 0;
        alerts += lane.cashDropAlert ? 1 : 0;
        turnover += lane.todayNetTtc;
        tickets += lane.todayTickets;
    }
    auto* kpis = new QGridLayout();
    kpis->setSpacing(12);
    const QList<QWidget*> cards {
        MultiRegisterCards::kpiCard(AppTheme::primaryGreenOf(view), QStringLiteral("wifi"), QStringLiteral("Caisses en ligne"),
                                    QStringLiteral("%1 / %2").arg(online).arg(lanes.size()), QStringLiteral("liveKpiOnline"), view),
        MultiRegisterCards::kpiCard(AppTheme::accentBlueOf(view), QStringLiteral("payments"), QStringLiteral("CA Magasin (Aujourd'hui)"),
                                    AppTheme::formatCurrency(turnover), QStringLiteral("liveKpiTurnover"), view),
        MultiRegisterCards::kpiCard(AppTheme::accentOrangeOf(view), QStringLiteral("receipt_long"), QStringLiteral("Tickets encaissés"),
                                    QString::number(tickets), QStringLiteral("liveKpiTickets"), view),
        MultiRegisterCards::kpiCard(alerts >= 1 ? AppTheme::accentRedOf(view) : AppTheme::textMutedOf(view), QStringLiteral("warning"),
                                    QStringLiteral("Alertes Prélèvement Coffre"), QString::number(alerts), QStringLiteral("liveKpiAlerts"), view),
    };
    // Wrapping: as many 180-wide cards per line as the width holds, at most four.
    const int perLine = std::clamp((std::max(width(), 200) - 40) / 192, 1, 4);
    for (int i = 0; i < cards.size(); ++i)
        kpis->addWidget(cards[i], i / perLine, i % perLine);
    column->addLayout(kpis);

    if (lanes.isEmpty()) {
        QVBoxLayout* frameColumn = nullptr;
        QFrame* frame = MultiSiteLook::card(view, &frameColumn, AppTheme::borderOf(view));
        QLabel* empty = AnalyticsLook::emptySentence(
            QStringLiteral("Aucune caisse détectée pour le moment. Configurez vos postes secondaires dans Paramètres > Général > Multi-Caisses."), frame);
        empty->setObjectName(QStringLiteral("supervisionEmpty"));
        frameColumn->addWidget(empty);
        column->addWidget(frame);
    } else {
        auto* grid = new QGridLayout();
        grid->setSpacing(14);
        for (int i = 0; i < lanes.size(); ++i)
            grid->addWidget(MultiRegisterCards::laneCard(lanes[i], view), i / _columns, i % _columns);
        for (int c = 0; c < _columns; ++c)
            grid->setColumnStretch(c, 1);
        column->addLayout(grid);
    }
    column->addStretch(1);
    return view;
}
