// The order panel's context pieces: the channel selector, the table or counter strip with the
// covers and the customer, the delivery line, the switcher of open checks and the placeholder
// of an empty check.

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "models/service_channel.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/billiard_session_dialog.h"
#include "views/restaurant/delivery_order_dialog.h"
#include "views/restaurant/table_access_gate.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/customer_dialog.h"
#include "views/widgets/literal_ampersands.h"

using namespace CartViews;

namespace {

// Builds and redraws the panel's context pieces, from the channel buttons down to the empty
// check's placeholder and the running game's banner. The build methods create widgets once and the
// refresh methods fill them from the active check; the row of open checks is the exception, being
// emptied and rebuilt each time. Taps go to the cart and the restaurant provider. As a check can
// move or vanish between drawing, tapping and the end of a dialog, the handlers find it again by
// its id before they change anything.
struct Channel {
    const char* stored;
    const char* label;
    const char* icon;
};

// The order matters: refreshHeader matches the buttons to these entries by index. The first text
// is the value written on the check, the second the words on the button, which hold accented
// letters and so have to be read as UTF-8.
constexpr Channel kChannels[] = {
    {"dineIn", "Sur Place", "restaurant"},
    {"takeaway", "À Emporter", "shopping_bag"},
    {"delivery", "Livraison", "delivery_dining"},
};

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A missing, an empty and a blank text are treated alike: "  12 " gives "12", while three spaces
// give the fallback. The fallback itself is returned as it is, without trimming.
QString trimmedOr(const std::optional<QString>& text, const QString& fallback)
{
    const QString value = text.value_or(QString()).trimmed();
    return value.isEmpty() ? fallback : value;
}

// Makes a plain frame answer a tap (and Enter or Space once focused) with `onTap`.
class TapFilter : public QObject {
public:
    // The target becomes the filter's parent, so the filter is destroyed along with it and the
    // caller need not keep the pointer.
    TapFilter(QWidget* target, std::function<void()> onTap)
        : QObject(target)
        , _onTap(std::move(onTap))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A tap counts on the release of the left button, and only inside the frame: a finger that
        // slides off before lifting cancels it.
        const bool tapped = event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
                            && static_cast<QWidget*>(watched)->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Zero stands for any event that is not a key press and equals none of the keys tested
        // below.
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        // The timer is tied to this filter, so a tap still waiting is dropped if the frame is
        // destroyed first. A handled event goes no further; the rest take the normal path.
        if (tapped || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // Run once the event is over: the tap opens a modal dialog.
            QTimer::singleShot(0, this, _onTap);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _onTap;
};

QColor tableStatusColour(const std::optional<RestaurantTable>& table)
{
    // A table that cannot be found gets the same amber as an occupied one, so the strip still has
    // a colour when the floor plan no longer knows the table.
    if (!table)
        return rgb(OrderPanelStyle::amber);
    // There is no default branch, which lets a compiler with the usual warnings point out a status
    // added later. The return after the switch covers a value outside the enumeration.
    switch (table->status) {
    case TableStatus::free: return rgb(OrderPanelStyle::green);
    case TableStatus::occupied: return rgb(OrderPanelStyle::amber);
    case TableStatus::kitchenSent: return rgb(OrderPanelStyle::blue);
    case TableStatus::billRequested: return rgb(OrderPanelStyle::violet);
    case TableStatus::paidCleaning: return rgb(OrderPanelStyle::slate);
    }
    return rgb(OrderPanelStyle::amber);
}

void tintButton(QPushButton* button, const QColor& colour, bool strong, int height, const QWidget* panel)
{
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    // The strong form doubles the ground's opacity, from 0.08 to 0.16, and the border, from 1 to 2
    // pixels. The border width is passed as text because this form of arg() takes strings only; it
    // fills all the places in one pass, so an inserted value is not searched for further markers.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px;"
                                         " padding: 2px 10px; font-weight: 700; text-align: left; }"
                                         "QPushButton:focus { border: 2px solid %5; }")
                              .arg(colourText(withAlpha(colour, strong ? 0.16 : 0.08)), colourText(colour), strong ? QStringLiteral("2") : QStringLiteral("1"),
                                   colourText(withAlpha(colour, 0.45)), colourText(AppTheme::accentBlueOf(panel))));
}

// The colours come from the panel: a button's own palette follows the style sheet it was
// given last, so it cannot tell the theme.
void neutralButton(QPushButton* button, int height, const QWidget* panel)
{
    styleButton(button, AppTheme::cardOf(panel), AppTheme::textOf(panel), height, AppTheme::borderOf(panel));
}

} // namespace

QString RestaurantOrderPanel::orderLabel(const OrderTab& tab)
{
    // The name kept on the check comes first and its title stands in when that is missing or
    // empty. A counter check does the same with its call number, so "#012" gives "Commande #012".
    if (tab.isTableOrder()) {
        const QString name = tab.tableName.value_or(QString());
        return QStringLiteral("Table ") + (name.isEmpty() ? tab.title : name);
    }
    const QString number = tab.callNumber.value_or(QString());
    return QStringLiteral("Commande ") + (number.isEmpty() ? tab.title : number);
}

QString RestaurantOrderPanel::shortTabLabel(const OrderTab& tab)
{
    if (tab.isTableOrder()) {
        // The two patterns are static so that they are compiled once and not for each chip at each
        // redraw.
        static const QRegularExpression leadingTable(QStringLiteral("^Table\\s*"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        // The leading word is taken off to save room: "Table 12" becomes "T12" and "Table
        // Terrasse" becomes "Terrasse". When nothing remains after it, the label is plain "Table".
        QString label = tab.tableName.value_or(tab.title);
        label.remove(leadingTable);
        label = label.trimmed();
        if (label.isEmpty())
            return QStringLiteral("Table");
        if (digits.match(label).hasMatch())
            return QStringLiteral("T") + label;
        return label;
    }
    return trimmedOr(tab.callNumber, tab.title);
}

QWidget* RestaurantOrderPanel::buildHeader()
{
    // Builds the header's strips for table, counter and delivery together and leaves it to
    // refreshHeader to show the ones that apply. It has to run before refreshHeader and
    // refreshSwitcher, which use these members without testing them.
    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("orderPanelHeader"));
    auto* column = new QVBoxLayout(_header);
    column->setContentsMargins(10, 10, 10, 8);
    column->setSpacing(8);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(6);
    for (const Channel& channel : kChannels) {
        auto* segment = new QPushButton(QString::fromUtf8(channel.label), _header);
        segment->setObjectName(QStringLiteral("orderPanelChannel_") + QString::fromLatin1(channel.stored));
        segment->setMinimumWidth(0);
        // With the width ignored and equal stretch, the three channels share the row evenly
        // although their words differ in length.
        segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        const QString stored = QString::fromLatin1(channel.stored);
        connect(segment, &QPushButton::clicked, this, [this, stored] { chooseChannel(stored); });
        segments->addWidget(segment, 1);
        // Appended in the order of kChannels, on which the matching by index in refreshHeader
        // depends.
        _channelSegments << segment;
    }
    column->addLayout(segments);

    // Table strip: where the check sits, its covers and its customer.
    _tableStrip = new QWidget(_header);
    auto* tableRow = new QHBoxLayout(_tableStrip);
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->setSpacing(6);
    _tableButton = new QPushButton(_tableStrip);
    _tableButton->setObjectName(QStringLiteral("orderPanelTableStrip"));
    // The table's name and floor can be long. The button takes the width that is left, and
    // refreshHeader puts the full text in the tooltip.
    _tableButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    useIconFallback(_tableButton);
    connect(_tableButton, &QPushButton::clicked, this, [this] {
        playClick(this);
        if (_onReturnToFloorPlan)
            _onReturnToFloorPlan();
    });
    tableRow->addWidget(_tableButton, 1);
    _coversChip = new QPushButton(_tableStrip);
    _coversChip->setObjectName(QStringLiteral("orderPanelCovers"));
    _coversChip->setToolTip(QStringLiteral("Modifier le nombre de couverts"));
    neutralButton(_coversChip, 44, this);
    connect(_coversChip, &QPushButton::clicked, this, [this] {
        playClick(this);
        showCoverPicker();
    });
    tableRow->addWidget(_coversChip);
    // A widget can sit in one layout at a time, so each strip has a customer button of its own.
    // refreshHeader fills the one whose strip is shown, and the loop further down gives both the
    // same action.
    _customerButtonTable = new QPushButton(_tableStrip);
    _customerButtonTable->setObjectName(QStringLiteral("orderPanelCustomerTable"));
    tableRow->addWidget(_customerButtonTable);
    column->addWidget(_tableStrip);

    // Counter strip: the call number, the way back to the tables, the customer.
    _counterStrip = new QWidget(_header);
    auto* counterRow = new QHBoxLayout(_counterStrip);
    counterRow->setContentsMargins(0, 0, 0, 0);
    counterRow->setSpacing(6);
    _callNumberButton = new QPushButton(_counterStrip);
    _callNumberButton->setObjectName(QStringLiteral("orderPanelCallNumber"));
    _callNumberButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    useIconFallback(_callNumberButton);
    connect(_callNumberButton, &QPushButton::clicked, this, [this] { showCallNumberDialog(); });
    counterRow->addWidget(_callNumberButton, 1);
    _backToTablesButton = new QPushButton(QStringLiteral("Table"), _counterStrip);
    _backToTablesButton->setObjectName(QStringLiteral("orderPanelBackToTables"));
    _backToTablesButton->setIcon(glyphIcon(QStringLiteral("table_restaurant"), AppTheme::textOf(this), 18));
    neutralButton(_backToTablesButton, 44, this);
    connect(_backToTablesButton, &QPushButton::clicked, this, [this] {
        playClick(this);
        if (_onReturnToFloorPlan)
            _onReturnToFloorPlan();
    });
    counterRow->addWidget(_backToTablesButton);
    _customerButtonCounter = new QPushButton(_counterStrip);
    _customerButtonCounter->setObjectName(QStringLiteral("orderPanelCustomerCounter"));
    counterRow->addWidget(_customerButtonCounter);
    column->addWidget(_counterStrip);
    for (QPushButton* customer : {_customerButtonTable, _customerButtonCounter}) {
        customer->setMinimumWidth(46);
        connect(customer, &QPushButton::clicked, this, [this] {
            playClick(this);
            CustomerDialog::openFor(this);
        });
    }

    _deliveryBar = new QPushButton(_header);
    _deliveryBar->setObjectName(QStringLiteral("delivery_info_bar"));
    _deliveryBar->setToolTip(QStringLiteral("Configurer les informations de livraison"));
    _deliveryBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    useIconFallback(_deliveryBar);
    // The panel watches the bar's size so that eventFilter can cut the details line again when the
    // width changes.
    _deliveryBar->installEventFilter(this);
    connect(_deliveryBar, &QPushButton::clicked, this, [this] {
        if (!_cart)
            return;
        playClick(this);
        // A copy is taken, not a reference, because the cart's list of checks may change while the
        // dialog is open and the id is needed afterwards.
        const OrderTab tab = _cart->activeTab();
        const QPointer<RestaurantOrderPanel> self(this);
        const std::optional<DeliveryOrderDetails> details =
            DeliveryOrderDialog::show(this, tab.deliveryAddress, tab.deliveryDriver, tab.deliveryPhone, tab.deliverySource, tab.deliveryFee);
        // Another station may have paid or moved the check while the dialog was open.
        if (!details || !self || !stillShown() || !sameTicketAfterDialog(this, *_cart, tab.id))
            return;
        // The five values are written in one call. Mind their order: the dialog takes address,
        // driver and phone, while the cart takes phone, address and driver.
        _cart->setDeliveryDetails(details->phone, details->address, details->driver, details->source, details->fee);
    });
    column->addWidget(_deliveryBar);

    // The row of open checks is made here but belongs to the panel and is not added to the
    // header's column; it has to be placed in a layout separately.
    _switcher = new QScrollArea(this);
    _switcher->setObjectName(QStringLiteral("orderPanelSwitcher"));
    _switcher->setFrameShape(QFrame::NoFrame);
    _switcher->setWidgetResizable(true);
    _switcher->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for a thin scroll bar under the chips when the checks do not fit.
    _switcher->setFixedHeight(66);
    _switcher->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rule reaches the area, its viewport and the widget inside, so that the panel's own
    // ground shows behind the chips.
    _switcher->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* strip = new QWidget;
    _switcherRow = new QHBoxLayout(strip);
    _switcherRow->setContentsMargins(10, 4, 10, 6);
    _switcherRow->setSpacing(6);
    _switcher->setWidget(strip);
    // Hidden at first; refreshSwitcher brings it out once a second check is open.
    _switcher->hide();
    return _header;
}

void RestaurantOrderPanel::refreshHeader(const OrderTab& tab)
{
    // The stored type is parsed and compared by its channel's name below, so the highlighted
    // button agrees with what the rest of this method does with the channel.
    const HospitalityServiceChannel current = ServiceChannels::fromString(tab.serviceType);
    const QColor accent = AppTheme::accentBlueOf(this);
    // One index serves both lists, the buttons and kChannels. Each button is styled again at every
    // refresh, as the earlier choice has to lose its colours.
    for (int i = 0; i < _channelSegments.size(); ++i) {
        QPushButton* segment = _channelSegments.at(i);
        const bool selected = ServiceChannels::name(current) == QString::fromLatin1(kChannels[i].stored);
        segment->setProperty("selected", selected);
        segment->setIcon(glyphIcon(QString::fromLatin1(kChannels[i].icon), selected ? Qt::white : AppTheme::textMutedOf(this), 18));
        if (selected)
            styleButton(segment, accent, Qt::white, 40, std::nullopt, true);
        else
            neutralButton(segment, 40, this);
    }

    const bool isTable = tab.isTableOrder();
    _tableStrip->setVisible(isTable);
    _counterStrip->setVisible(!isTable);
    const Customer customer = tab.selectedCustomer;
    const bool walkIn = _settings->isCustomerPassager(customer.id, customer.name);
    if (isTable) {
        // The id is read without a test because a table check has one. The table itself may be
        // unknown to the provider, which the lines below allow for.
        const std::optional<RestaurantTable> table = _restaurant->findTableById(*tab.tableId);
        QString floor = tab.floorName.value_or(QString());
        // The floor name kept on the check wins. The table's record is asked only when that is
        // empty, and if neither has one the strip shows the table alone.
        if (floor.isEmpty() && table)
            floor = _restaurant->floorNameForId(table->floorId);
        QString text = QStringLiteral("Table ") + trimmedOr(tab.tableName, tab.title);
        if (!floor.isEmpty())
            text += QStringLiteral(" • ") + floor;
        _tableButton->setText(iconBeforeWords(QStringLiteral("table_restaurant"), iconAfterWords(text, QStringLiteral("swap_horiz"), QStringLiteral("  ")),
                                              QStringLiteral("  ")));
        // The tooltip carries the words without the icon characters, and in full where the button
        // is too narrow for them.
        _tableButton->setToolTip(text);
        tintButton(_tableButton, tableStatusColour(table), true, 44, this);
        // "4 couv." reads as written in Arabic too (its words held left to right: in a paragraph
        // right to left its full stop would jump before the figure).
        _coversChip->setText(iconBeforeWords(QStringLiteral("group"), QString::number(tab.guestCount) + QStringLiteral(" couv.")));
        useIconFallback(_coversChip);
    } else {
        _callNumberButton->setText(iconBeforeWords(QStringLiteral("confirmation_number"),
                                                   iconAfterWords(callNumberShown(tab), QStringLiteral("edit"), QStringLiteral("  ")), QStringLiteral("  ")));
        tintButton(_callNumberButton, accent, false, 44, this);
        // The way back to the tables is offered on a dine-in check at the counter, and only where
        // there is a floor plan to go back to. This has to be settled before the customer button's
        // width is chosen below.
        _backToTablesButton->setVisible(tab.serviceType == u"dineIn" && _settings->hasFloorPlanWorkspace());
    }
    QPushButton* customerButton = isTable ? _customerButtonTable : _customerButtonCounter;
    // isVisibleTo() asks whether the button would show if its strip did. Plain isVisible() would
    // say no while the panel is off screen, and the customer button would then get the wrong
    // width.
    const bool narrow = isTable || _backToTablesButton->isVisibleTo(_counterStrip);
    customerButton->setMaximumWidth(narrow ? 100 : 126);
    const QString label = walkIn ? QStringLiteral("Client") : customer.name;
    customerButton->setToolTip(walkIn ? QStringLiteral("Sélectionner un client") : QStringLiteral("Client : ") + customer.name);
    customerButton->setIcon(glyphIcon(QStringLiteral("person"), walkIn ? AppTheme::textMutedOf(this) : rgb(OrderPanelStyle::green), 18));
    // The name is cut against the maximum width less 44, not the actual width, which may not be
    // known yet: 56 pixels when narrow, 82 otherwise. The tooltip has the whole name.
    customerButton->setText(customerButton->fontMetrics().elidedText(label, Qt::ElideRight, (narrow ? 100 : 126) - 44));
    if (walkIn)
        neutralButton(customerButton, 44, this);
    else
        styleButton(customerButton, withAlpha(rgb(OrderPanelStyle::green), 0.12), rgb(OrderPanelStyle::green), 44,
                    withAlpha(rgb(OrderPanelStyle::green), 0.4), true);

    // A table check does not show the delivery line, even when its service type says delivery.
    const bool delivery = !isTable && current == HospitalityServiceChannel::delivery;
    _deliveryBar->setVisible(delivery);
    if (delivery) {
        QStringList parts;
        // Each piece is trimmed and dropped when blank, so the joined line has no empty places
        // between its separators.
        auto add = [&parts](const QString& text) {
            if (!text.trimmed().isEmpty())
                parts << text.trimmed();
        };
        add(tab.deliverySource.value_or(QString()));
        // The driver is handled apart from the helper because of the words in front: passed
        // through it, a missing driver would still leave "Livreur : " on the line.
        if (!tab.deliveryDriver.value_or(QString()).trimmed().isEmpty())
            parts << QStringLiteral("Livreur : ") + tab.deliveryDriver->trimmed();
        add(tab.deliveryPhone.value_or(QString()));
        if (tab.deliveryFee > 0.005)
            parts << QStringLiteral("Frais ") + AppTheme::formatCurrency(tab.deliveryFee);
        // The address goes last, so it is the first to be cut when the bar is too narrow, while
        // source, driver and phone stay readable.
        add(tab.deliveryAddress.value_or(QString()));
        const bool has = tab.hasDeliveryDetails();
        _deliveryLine = parts.isEmpty() ? QStringLiteral("Configurer adresse, livreur & source (Glovo/Jumia/Direct)...")
                                        : parts.join(QStringLiteral(" · "));
        // Green with a strong border means the check has delivery details; a faint amber one
        // invites the cashier to enter them.
        tintButton(_deliveryBar, has ? rgb(OrderPanelStyle::green) : rgb(OrderPanelStyle::amber), has, 52, this);
        // Called directly because new details do not resize the bar, and without a resize the
        // event filter would leave the old text in place.
        fitDeliveryBarText();
    }
}

// The details line is cut with an ellipsis at the bar's width, never mid-word at its border.
void RestaurantOrderPanel::fitDeliveryBarText()
{
    // Makes sure the style sheet's bold font is in effect before the text is measured; otherwise
    // the cut could be worked out with a narrower font.
    _deliveryBar->ensurePolished();
    // A bar 300 wide leaves 272 for the text. With 40 or less, as before the first layout, the
    // line is set whole, and the resize that follows cuts it properly.
    const int room = _deliveryBar->width() - 28;
    QString line = room > 40 ? _deliveryBar->fontMetrics().elidedText(_deliveryLine, Qt::ElideRight, room) : _deliveryLine;
    // Ampersands are treated after the cut, so that the width is measured on the text as it is
    // read. Without this step an "&" in an address could be taken for a shortcut mark.
    _deliveryBar->setText(iconText(QStringLiteral("delivery_dining")) + QStringLiteral("  Infos Livraison\n") + literalAmpersands(line));
}

bool RestaurantOrderPanel::eventFilter(QObject* watched, QEvent* event)
{
    // While the bar is hidden its width means little, so resizes are ignored then. The event is
    // passed on in all cases, since the bar still needs it. The new text cannot widen the bar and
    // cause another round, because its width policy is ignored.
    if (watched == _deliveryBar && event->type() == QEvent::Resize && _deliveryBar->isVisible())
        fitDeliveryBarText();
    return QWidget::eventFilter(watched, event);
}

QString RestaurantOrderPanel::callNumberShown(const OrderTab& tab)
{
    // "#001" is a display default here; nothing is stored on the check until a number is saved in
    // the dialog.
    return QStringLiteral("Commande ") + trimmedOr(tab.callNumber, QStringLiteral("#001"));
}

void RestaurantOrderPanel::chooseChannel(const QString& serviceType)
{
    if (!_cart)
        return;
    playClick(this);
    // The check is changed first and read again afterwards: the choice of channel may decide
    // whether it still belongs to a table. If it does not, the table selected on the floor plan is
    // released.
    _cart->setTabServiceType(serviceType);
    if (!_cart->activeTab().isTableOrder())
        _restaurant->selectTable(std::nullopt);
}

void RestaurantOrderPanel::refreshSwitcher()
{
    // The strip is rebuilt from nothing, so a chip holds no state of its own. A copy of the list
    // is used for drawing; the click handlers below ask the cart again.
    const QList<OrderTab> tabs = _cart->tabs();
    _switcher->setVisible(tabs.size() > 1);
    // takeAt() hands over the layout item but not its widget, and the stretch at the end has none.
    // The widgets are deleted later, not at once, because the refresh may have been set off by a
    // tap on one of these very chips. Hiding them keeps the old chips from showing until then.
    while (QLayoutItem* item = _switcherRow->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // With a single check there is nothing to switch to. The return comes after the clearing so
    // that chips of checks since closed do not linger in the hidden strip.
    if (tabs.size() <= 1)
        return;
    QWidget* strip = _switcher->widget();
    const int active = _cart->activeTabIndex();
    const QColor accent = AppTheme::accentBlueOf(this);
    // Another waiter's table check is held to the table-access rule here as on the floor plan:
    // a hidden one gets no chip, a locked one asks for the manager's unlock.
    const auto tableOf = [this](const OrderTab& tab) -> std::optional<RestaurantTable> {
        // No table is returned for a counter check or for a table the provider does not know, and
        // such a check is then not held to the access rule. The lambda holds just the panel's
        // pointer, so the click handlers can keep copies of it after this method has returned.
        if (!tab.isTableOrder() || !_restaurant || !_settings)
            return std::nullopt;
        return _restaurant->findTableById(*tab.tableId);
    };
    for (int i = 0; i < tabs.size(); ++i) {
        const OrderTab& tab = tabs.at(i);
        const std::optional<RestaurantTable> table = tableOf(tab);
        // The active check is drawn whatever the rule says, so the strip does show the check the
        // panel is working on.
        if (table && i != active && !TableAccessGate::evaluate(this, *_settings, *_cart, *table).visible)
            continue;
        const QString icon = tab.isTableOrder() ? QStringLiteral("table_restaurant")
                             : tab.serviceType == u"delivery" ? QStringLiteral("delivery_dining")
                             : tab.serviceType == u"takeaway" ? QStringLiteral("shopping_bag")
                                                              : QStringLiteral("restaurant");
        auto* chip = new QWidget(strip);
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        QString text = shortTabLabel(tab);
        // The count is added only when there are lines: "T12  (3)" for three items, plain "T12"
        // for an empty check.
        if (!tab.items.isEmpty())
            text += QStringLiteral("  (") + QString::number(tab.itemCount()) + u')';
        auto* button = new QPushButton(text, chip);
        // The number is the check's place in the cart, not the chip's place on screen, so it skips
        // those that got no chip.
        button->setObjectName(QStringLiteral("orderPanelTabChip_") + QString::number(i));
        button->setIcon(glyphIcon(icon, i == active ? Qt::white : AppTheme::textMutedOf(this), 16));
        if (i == active)
            styleButton(button, accent, Qt::white, 40, std::nullopt, true);
        else
            neutralButton(button, 40, this);
        button->setFixedHeight(44);
        // Found by id: the strip is redrawn a turn after the tabs change, and a tap in between
        // names the check drawn on the chip, not the one now at its place.
        connect(button, &QPushButton::clicked, this, [this, id = tab.id, tableOf] {
            playClick(this);
            const int at = _cart->indexOfTab(id);
            if (at < 0)
                return;
            // Copied because the unlock dialog may let the list change, and both id and table are
            // compared with it afterwards.
            const OrderTab tapped = _cart->tabs().at(at);
            if (const std::optional<RestaurantTable> table = tableOf(tapped)) {
                const QPointer<RestaurantOrderPanel> self(this);
                if (!TableAccessGate::ensure(this, *_settings, *_cart, *table) || !self)
                    return;
            }
            // Found again by id: while the table's dialogs were open, another station's change
            // may have moved the tabs, and the check unlocked is the one tapped.
            const int index = _cart->indexOfTab(tapped.id);
            // The table is compared as well as the id: a check moved to another table while the
            // dialog was open has not been unlocked for that one.
            if (index < 0 || _cart->tabs().at(index).tableId != tapped.tableId)
                return;
            _cart->selectTab(index);
            // A counter check has no table, so any selection left over from the previous check is
            // cleared.
            if (!_cart->activeTab().isTableOrder())
                _restaurant->selectTable(std::nullopt);
        });
        row->addWidget(button);
        // The cross is given to empty counter checks only. One with lines has to be paid or
        // voided, and a table's check is released through the floor plan or the placeholder's
        // button.
        if (tab.items.isEmpty() && tabs.size() >= 2 && !tab.isTableOrder()) {
            auto* close = new QPushButton(iconText(QStringLiteral("close")), chip);
            close->setObjectName(QStringLiteral("orderPanelTabClose_") + QString::number(i));
            close->setFont(iconFont(16));
            close->setFixedSize(36, 44);
            neutralButton(close, 40, this);
            // Found again by id, and closed only while still an empty counter ticket: another
            // station's change may have moved the tabs since the strip was drawn, and the one
            // now at this place may be a table's check, whose row would go for every station.
            connect(close, &QPushButton::clicked, this, [this, id = tab.id] {
                const int index = _cart->indexOfTab(id);
                if (index < 0 || !_cart->tabs().at(index).items.isEmpty() || _cart->tabs().at(index).isTableOrder())
                    return;
                playClick(this);
                _cart->closeTab(index);
            });
            row->addWidget(close);
        }
        _switcherRow->addWidget(chip);
    }
    auto* plus = new QPushButton(iconText(QStringLiteral("add")), strip);
    plus->setObjectName(QStringLiteral("orderPanelNewTab"));
    plus->setToolTip(QStringLiteral("Nouvelle commande directe"));
    plus->setFont(iconFont(20));
    plus->setFixedSize(44, 44);
    neutralButton(plus, 40, this);
    connect(plus, &QPushButton::clicked, this, [this] {
        playClick(this);
        // The table is let go before the counter check is opened, so the new order does not start
        // with a table still selected.
        _restaurant->selectTable(std::nullopt);
        _cart->openOrSwitchToCounterTab(_settings->isFastFoodMode() ? QStringLiteral("takeaway") : QStringLiteral("dineIn"), true);
    });
    _switcherRow->addWidget(plus);
    // The stretch takes the width left over and keeps the chips together at the start of the row.
    _switcherRow->addStretch();
}

QWidget* RestaurantOrderPanel::buildEmptyState()
{
    // Made without a parent, so whoever places it in a layout or container takes it over.
    _empty = new QWidget;
    _empty->setObjectName(QStringLiteral("orderPanelEmpty"));
    auto* column = new QVBoxLayout(_empty);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addStretch();
    const QColor muted = AppTheme::textMutedOf(this);
    auto* badge = iconLabel(QStringLiteral("receipt_long"), 34, muted, _empty);
    // A square of 72 with the corner radius of 36 set below is drawn as a circle.
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 36px; color: %2;").arg(colourText(AppTheme::chipBgOf(this)), colourText(muted)));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Aucun article sur cette commande"), _empty);
    title->setObjectName(QStringLiteral("orderPanelEmptyTitle"));
    QFont bold = title->font();
    bold.setPixelSize(15);
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* hint = new QLabel(QStringLiteral("Sélectionnez un plat sur la carte ou appuyez sur Options pour personnaliser cuissons & sauces"), _empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
    column->addWidget(hint);
    _freeTableButton = new QPushButton(_empty);
    _freeTableButton->setObjectName(QStringLiteral("orderPanelFreeTable"));
    const QColor red = QColor::fromRgba(OrderPanelStyle::red);
    _freeTableButton->setIcon(glyphIcon(QStringLiteral("auto_awesome"), red, 18));
    styleButton(_freeTableButton, AppTheme::cardOf(this), red, 46, withAlpha(red, 0.6), true);
    // The active check is read at the moment of the tap, not when the button was drawn, so the
    // table freed is the one then in front.
    connect(_freeTableButton, &QPushButton::clicked, this, [this] {
        if (_cart)
            _handleFreeCurrentTable(_cart->activeTab());
    });
    column->addSpacing(6);
    column->addWidget(_freeTableButton, 0, Qt::AlignHCenter);
    column->addStretch();
    return _empty;
}

void RestaurantOrderPanel::refreshEmptyState(const OrderTab& tab)
{
    // Set before the early return, so that the button also disappears when the panel changes from
    // a table to a counter check.
    _freeTableButton->setVisible(tab.isTableOrder());
    // Shown only while the check is empty: its text waits for that.
    if (!tab.isTableOrder() || !tab.items.isEmpty())
        return;
    const std::optional<RestaurantTable> table = _restaurant->findTableById(*tab.tableId);
    // The floor plan's present name comes first, so a renamed table is shown correctly; after it
    // come the name kept on the check and finally the check's title.
    const QString name = table && !table->name.isEmpty() ? table->name : tab.tableName.value_or(tab.title);
    _freeTableButton->setText(freeTableLabel(tableShortName(name)));
}

void RestaurantOrderPanel::refreshBilliardBanner()
{
    if (!_cart || !_billiard)
        return;
    // The property records that the banner has been prepared. Without it each refresh would
    // install a further filter, and one tap would open the dialog several times.
    if (!_billiardBanner->property("opensSessionDialog").toBool()) {
        _billiardBanner->setProperty("opensSessionDialog", true);
        // The banner opens the game's session dialog; its payment is this panel's own.
        _billiardBanner->setCursor(Qt::PointingHandCursor);
        // A plain frame takes no focus by default, and without it the filter would not see Enter
        // or Space.
        _billiardBanner->setFocusPolicy(Qt::StrongFocus);
        _billiardBanner->setToolTip(QStringLiteral("Session de jeu"));
        new TapFilter(_billiardBanner, [this] {
            // All is checked again at the tap, as the check in front may have changed since the
            // banner was drawn.
            if (!_cart || !_restaurant || !_cart->activeTab().isTableOrder())
                return;
            const OrderTab shown = _cart->activeTab();
            const std::optional<RestaurantTable> table = _restaurant->findTableById(*shown.tableId);
            if (!table)
                return;
            playClick(this);
            QPointer<RestaurantOrderPanel> self(this);
            // The first callback starts the payment and goes through the guarded pointer, since
            // the panel may be gone when it is called. It ignores the table it is given:
            // _handleCheckout works on the active check. The second callback has nothing to do
            // here.
            BilliardSessionDialog::show(
                this, shown.floorName,
                [self](const RestaurantTable&) {
                    if (self)
                        self->_handleCheckout();
                },
                [](const RestaurantTable&) {}, *table);
        });
    }
    const OrderTab& tab = _cart->activeTab();
    std::optional<BilliardSession> session;
    if (_settings->billiardAddonEnabled() && tab.isTableOrder())
        session = _billiard->sessionForTable(*tab.tableId);
    // A session that is neither active nor paused leaves the banner hidden, as does a disabled
    // add-on or a counter check, for which no session is looked up.
    const bool shown = session && (session->status == BilliardSessionStatus::active || session->status == BilliardSessionStatus::paused);
    // isHidden() tells whether the banner itself was hidden. isVisible() would also be false while
    // the whole panel is off screen, and each refresh would then look like a game just begun.
    const bool wasShown = !_billiardBanner->isHidden();
    _billiardBanner->setVisible(shown);
    // A game begun or ended meanwhile (the session dialog, a tablet) changes whether an empty
    // table check has something to pay.
    if (shown != wasShown && tab.items.isEmpty())
        refreshBottom(tab);
    if (!shown)
        return;
    // The time is read once so that expiry, clock and amount all refer to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    // These starting values serve the dining kind, whose case in the switch changes nothing.
    QString kind = QStringLiteral("Table");
    QRgb kindColour = OrderPanelStyle::blue;
    switch (session->tableKind) {
    case TableKind::dining: break;
    case TableKind::billiardPool:
        kind = QStringLiteral("Billard");
        kindColour = 0xFF0F766E;
        break;
    case TableKind::snooker:
        kind = QStringLiteral("Snooker");
        kindColour = 0xFF047857;
        break;
    case TableKind::consoleVip:
        kind = QStringLiteral("PS5 / VIP");
        kindColour = 0xFF4F46E5;
        break;
    }
    const bool expired = session->isPrepaidExpired(now);
    // Expiry outranks a pause, and a pause outranks the kind of table: an expired prepaid game is
    // red even when paused.
    const QColor colour = rgb(expired ? OrderPanelStyle::red : session->status == BilliardSessionStatus::paused ? OrderPanelStyle::amber : kindColour);
    QString time;
    switch (session->billingMode) {
    case BilliardBillingMode::perGame:
        // Singular below two, as with the article count: "0 partie", "1 partie", "3 parties".
        time = QString::number(session->gamesCount) + (session->gamesCount < 2 ? QStringLiteral(" partie") : QStringLiteral(" parties"));
        break;
    case BilliardBillingMode::prepaid:
        // Prepaid time counts down to "EXPIRÉ", while the hourly mode below counts up from the
        // start of the game.
        time = expired ? QStringLiteral("EXPIRÉ") : BilliardSession::formatClock(session->remainingPrepaidDuration(now));
        break;
    case BilliardBillingMode::hourly:
        time = BilliardSession::formatClock(session->elapsedDuration(now));
        break;
    }
    _billiardText->setText(kind + QStringLiteral(" · ") + time + QStringLiteral("\nJeu en cours : ")
                           + AppTheme::formatCurrency(session->calculateCurrentAmount(now)));
    // The focus rule is part of this sheet because the banner can be reached with the keyboard.
    // The sheet is written again at each refresh, as the colour follows the state of the game.
    _billiardBanner->setStyleSheet(QStringLiteral("#orderPanelBilliardBanner { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                                  " #orderPanelBilliardBanner:focus { border: 2px solid #2563EB; }"
                                                  " QLabel { color: %3; font-weight: 700; background: transparent; }")
                                       .arg(colourText(withAlpha(colour, 0.12)), colourText(withAlpha(colour, 0.45)), colourText(colour)));
    _billiardBadge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 8px; padding: 2px 8px; font-weight: 700;")
                                      .arg(colourText(colour)));
}
