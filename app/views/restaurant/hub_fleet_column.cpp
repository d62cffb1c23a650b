/*
 * Builds the hub's column of devices: the studio card, the connected satellites or an installation
 * guide in their place, and the revoked devices. The constructor creates the widgets once; refresh
 * then reads the mesh service and the settings, fills the labels and models, and sets what is
 * visible. Each list is sized to hold all its rows, so its height must be fitted again whenever
 * the row count or the row height changes. User actions leave as signals, and the column itself
 * neither revokes nor readmits a device.
 */
#include "views/restaurant/hub_fleet_column.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>

#include "config/app_theme.h"
#include "core/network/lan_mesh_service.h"
#include "providers/settings_provider.h"
#include "views/restaurant/hub_device_list_model.h"
#include "views/restaurant/hub_device_row_delegate.h"
#include "views/restaurant/mesh_screen_colors.h"
#include "views/setup/setup_wizard_widgets.h"

namespace {

// A device list that grows with its rows (the column scrolls, not the list), and takes Enter
// on the current row as its button.
class DeviceListView : public QListView {
public:
    DeviceListView(HubDeviceRowDelegate* delegate, QWidget* parent)
        : QListView(parent)
        , _delegate(delegate)
    {
        // The view does not take ownership of the delegate; the column is its parent.
        setItemDelegate(delegate);
        // No scroll bar is needed, because _fitList gives the list the height of all its rows.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setMouseTracking(true);
        // Lets the view measure one row for all of them, so every row must keep the delegate's
        // single height.
        setUniformItemSizes(true);
        // List and viewport stay unfilled so that the column shows through; the delegate takes its
        // colours from the column for the same reason.
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Emits the delegate's own signal, so Enter and a click on the button end in the same
        // handler. Without a current row the key goes on to QListView, as do the arrow keys that
        // move between rows.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            emit _delegate->actionTriggered(currentIndex().row());
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    HubDeviceRowDelegate* _delegate;
};

struct StandaloneApp {
    SatelliteAppType type;
    const char* description;
    const char* platforms;
};

// The guide shows the entries in this order. The texts are UTF-8 and have to go through fromUtf8,
// or their accents would be garbled.
const StandaloneApp kStandaloneApps[] = {
    {SatelliteAppType::kds, "Écran Cuisine multi-stations, urgences & rappel", "Tablette Android · iPad · Windows · macOS"},
    {SatelliteAppType::kiosk, "Borne client 16:9 & 9:16 avec diaporama animé", "Totem Android · iPad · Windows · macOS"},
    {SatelliteAppType::tv, "Tableau d'appel commandes prêt à retirer", "Android TV · Navigateur Smart TV · Windows"},
    {SatelliteAppType::waiter, "Prise de commande à table, envoi cours & addition", "Android · iPhone · iPad"},
};

// The widget twin of the tile that the row delegate paints: the same 40 pixels, radius of 10, icon
// size of 24 and 14 % tint. A change to one should be made to the other.
QWidget* kindTile(QWidget* parent, SatelliteAppType type)
{
    const SatelliteKindLook look = SatelliteKindLook::of(type);
    QLabel* tile = SetupWidgets::glyph(parent, look.iconName, 24, MeshScreenColors::color(look.color));
    tile->setFixedSize(40, 40);
    tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px;")
                            .arg(MeshScreenColors::color(look.color).name(), MeshScreenColors::css(MeshScreenColors::tint(look.color, 0.14))));
    return tile;
}

QWidget* standaloneAppRow(QWidget* parent, const StandaloneApp& app)
{
    auto* row = new QWidget(parent);
    // The type's code ends the object name, which gives each row of the guide its own name to be
    // found by.
    row->setObjectName(QStringLiteral("hubStandaloneApp_") + satelliteAppTypeCode(app.type));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    layout->addWidget(kindTile(row, app.type), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(SatelliteKindLook::of(app.type).longLabel, row);
    name->setProperty("role", QStringLiteral("rowTitle"));
    texts->addWidget(name);
    texts->addWidget(SetupWidgets::text(row, QString::fromUtf8(app.description) + QStringLiteral(" · ") + QString::fromUtf8(app.platforms)));
    layout->addLayout(texts, 1);
    return row;
}

// Created without text: refresh writes the title together with its count.
QLabel* heading(QWidget* parent, const QString& key)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key);
    label->setProperty("role", QStringLiteral("rowTitle"));
    label->setWordWrap(true);
    SetupWidgets::keepHeight(label);
    return label;
}

} // namespace

HubFleetColumn::HubFleetColumn(LanMeshService& mesh, SettingsProvider& settings, QWidget* parent)
    : QWidget(parent)
    , _mesh(mesh)
    , _settings(settings)
{
    using namespace SetupWidgets;
    setObjectName(QStringLiteral("hubFleetColumn"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    // Studio.
    QWidget* studioCard = box(this, QStringLiteral("hubStudioCard"));
    // A box layout whose direction can change, since _applyWidth puts the button under the texts
    // when the column is compact.
    _studioRow = new QBoxLayout(QBoxLayout::LeftToRight, studioCard);
    _studioRow->setContentsMargins(16, 14, 16, 14);
    _studioRow->setSpacing(12);
    auto* studioTexts = new QHBoxLayout;
    studioTexts->setSpacing(12);
    studioTexts->addWidget(glyph(studioCard, QStringLiteral("palette"), 28, MeshScreenColors::color(MeshScreenColors::kAmber)), 0, Qt::AlignTop);
    auto* textColumn = new QVBoxLayout;
    textColumn->setSpacing(4);
    auto* studioTitle = new QLabel(QStringLiteral("Studio Visuel Borne & Écran TV"), studioCard);
    studioTitle->setProperty("role", QStringLiteral("rowTitle"));
    studioTitle->setWordWrap(true);
    textColumn->addWidget(studioTitle);
    // Stays empty until refresh puts in the brand and the number of slides.
    _studioText = text(studioCard, QString());
    _studioText->setObjectName(QStringLiteral("hubStudioLine"));
    textColumn->addWidget(_studioText);
    studioTexts->addLayout(textColumn, 1);
    _studioRow->addLayout(studioTexts, 1);
    _studio = button(studioCard, QStringLiteral("hubOpenStudio"), QStringLiteral("Ouvrir le Studio"), QStringLiteral("palette"), QStringLiteral("plain"));
    connect(_studio, &QPushButton::clicked, this, &HubFleetColumn::studioRequested);
    _studioRow->addWidget(_studio, 0, Qt::AlignVCenter);
    outer->addWidget(studioCard);

    // Connected satellites.
    _heading = heading(this, QStringLiteral("hubSatellitesHeading"));
    outer->addWidget(_heading);
    _satelliteModel = new HubDeviceListModel(this);
    _satelliteDelegate = new HubDeviceRowDelegate(HubDeviceRowDelegate::Mode::satellite, this);
    _satellites = new DeviceListView(_satelliteDelegate, this);
    _satellites->setObjectName(QStringLiteral("hubSatelliteList"));
    // The model must be set before the refresh at the end of the constructor, because _fitList
    // asks the view's model for its row count.
    _satellites->setModel(_satelliteModel);
    // Passes the signal straight on, whereas the revoked list below first turns the row into a
    // device id.
    connect(_satelliteDelegate, &HubDeviceRowDelegate::actionTriggered, this, &HubFleetColumn::revokeRequested);
    outer->addWidget(_satellites);

    // Takes the list's place while no satellite is connected; refresh shows one or the other.
    _empty = box(this, QStringLiteral("hubNoSatellites"));
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->setContentsMargins(16, 14, 16, 14);
    emptyColumn->setSpacing(8);
    auto* emptyTitle = new QLabel(QStringLiteral("Aucun écran satellite connecté pour le moment"), _empty);
    emptyTitle->setProperty("role", QStringLiteral("rowTitle"));
    emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addWidget(text(_empty, QStringLiteral("Installez et ouvrez nos applications dédiées sur vos autres appareils connectés au même réseau "
                                                       "Wi-Fi / Ethernet. Elles détectent cette caisse automatiquement :")));
    for (const StandaloneApp& app : kStandaloneApps)
        emptyColumn->addWidget(standaloneAppRow(_empty, app));
    outer->addWidget(_empty);

    // Revoked devices.
    _revokedHeading = heading(this, QStringLiteral("hubRevokedHeading"));
    outer->addWidget(_revokedHeading);
    _revokedModel = new HubDeviceListModel(this);
    _revokedDelegate = new HubDeviceRowDelegate(HubDeviceRowDelegate::Mode::revoked, this);
    _revoked = new DeviceListView(_revokedDelegate, this);
    _revoked->setObjectName(QStringLiteral("hubRevokedList"));
    _revoked->setModel(_revokedModel);
    connect(_revokedDelegate, &HubDeviceRowDelegate::actionTriggered, this, [this](int row) {
        // The id is read at the moment of the click, while the row number still matches the model.
        // A row out of range gives an invalid index and so an empty id, and nothing is emitted.
        const QString id = _revokedModel->index(row).data(HubDeviceListModel::DeviceIdRole).toString();
        if (!id.isEmpty())
            emit unrevokeRequested(id);
    });
    outer->addWidget(_revoked);
    // Takes up the spare height, so the cards and lists stay together at the top.
    outer->addStretch(1);

    // Comes last because it uses the labels, models and lists created above.
    refresh();
}

QString HubFleetColumn::studioLine(const QString& brandName, int bannerCount)
{
    // French keeps the singular for 0 and 1: a count of 1 gives "1 slide diaporama", a count of 3
    // "3 slides diaporama".
    return brandName + QStringLiteral(" · ") + QString::number(bannerCount) + QStringLiteral(" slide") + (bannerCount >= 2 ? QStringLiteral("s") : QString())
        + QStringLiteral(" diaporama · Synchronisé en direct sur toutes vos bornes et TV.");
}

// Can be called at any time on the UI thread and as often as needed, since it rebuilds no widget
// and the models change only the rows that differ. The constructor connects no change signal of
// the mesh or the settings to it, so the owner has to call it when either changes.
void HubFleetColumn::refresh()
{
    _studioText->setText(studioLine(_settings.effectiveRestaurantBrandName(), int(_settings.visualIdentity().promoBanners.size())));
    const QList<ConnectedSatelliteInfo> satellites = _mesh.connectedSatellites();
    // This heading stays with a count of 0, above the guide; the one for revoked devices
    // disappears with its list.
    _heading->setText(QStringLiteral("ÉCRANS CONNECTÉS EN DIRECT (") + QString::number(satellites.size()) + u')');
    _satelliteModel->setSatellites(satellites);
    _satellites->setVisible(!satellites.isEmpty());
    _empty->setVisible(satellites.isEmpty());
    const QStringList revoked = _mesh.revokedDeviceIds();
    _revokedModel->setRevokedIds(revoked);
    _revokedHeading->setText(QStringLiteral("APPAREILS RÉVOQUÉS (") + QString::number(revoked.size()) + u')');
    _revokedHeading->setVisible(!revoked.isEmpty());
    _revoked->setVisible(!revoked.isEmpty());
    // Fitted after the models are filled, because the height is counted from their rows.
    _fitList(_satellites);
    _fitList(_revoked);
}

void HubFleetColumn::_fitList(QListView* list)
{
    // The cast relies on both lists being built with a HubDeviceRowDelegate; another delegate here
    // would be undefined behaviour.
    auto* delegate = static_cast<HubDeviceRowDelegate*>(list->itemDelegate());
    // Three satellites take 252 pixels, or 372 when narrow. An empty list keeps the height of one
    // row, though refresh hides it.
    list->setFixedHeight(std::max(1, list->model()->rowCount()) * delegate->rowHeight());
}

void HubFleetColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyWidth(event->size().width());
}

// Two thresholds: at 500 pixels the studio card is already stacked while the satellite rows keep
// their button at the side; below 460 that button moves under the texts too. Comparing with the
// last state means that a resize within the same range does no layout work.
void HubFleetColumn::_applyWidth(int width)
{
    const bool compact = width < 520;
    const bool narrow = width < 460;
    if (compact != _compact) {
        _compact = compact;
        _studioRow->setDirection(compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    }
    if (narrow != _narrow) {
        _narrow = narrow;
        // Must come before _fitList, which reads the new row height from the delegate. The revoked
        // list needs no refit, as its rows are 60 pixels high at any width.
        _satelliteDelegate->setNarrow(narrow);
        _fitList(_satellites);
        // Rows change height: the view lays them out again.
        _satellites->doItemsLayout();
    }
}
