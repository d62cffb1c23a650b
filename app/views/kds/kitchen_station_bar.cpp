/*
 * Shows one pill button per kitchen station in a row that can scroll sideways. The list from
 * `stations()` fixes the order: the constructor creates the pills from it, and `setState` and
 * `pill` use the same positions to match counts and buttons. A click only emits `stationChosen`;
 * the highlight moves when the owner answers with `setState`. Resizing goes through
 * `_applySpread`, which decides whether the pills stretch over the full width.
 */
#include "views/kds/kitchen_station_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "views/kds/kitchen_display_colors.h"
#include "utils/material_icons.h"

using namespace KitchenColors;

namespace {

const char* stationIcon(KitchenStation station)
{
    switch (station) {
    case KitchenStation::all: return "grid_view";
    case KitchenStation::hotKitchen: return "soup_kitchen";
    case KitchenStation::coldKitchen: return "ramen_dining";
    case KitchenStation::bar: return "local_bar";
    case KitchenStation::pizza: return "local_pizza";
    case KitchenStation::grill: return "outdoor_grill";
    case KitchenStation::dessert: return "icecream";
    }
    // A value outside the list gets the same icon as `all`.
    return "grid_view";
}

// The label lets mouse events through, so a press on the icon, the name or the count lands on the
// pill button beneath it.
QLabel* pillPart(const QString& objectName, QWidget* pill)
{
    auto* label = new QLabel(pill);
    label->setObjectName(objectName);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

KitchenStationBar::KitchenStationBar(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("kdsStationBar"));
    setFixedHeight(60);
    setFrameShape(QFrame::NoFrame);
    // Lets the row grow to the width of the viewport; without it the pills would have no spare
    // width to share in `_applySpread`.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}QScrollBar:horizontal{height:6px;background:transparent;margin:0;}QScrollBar::handle:horizontal{background:rgba(148,163,184,90);border-radius:3px;min-width:40px;}QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;}"));
    _row = new QWidget;
    _row->setObjectName(QStringLiteral("kdsStationRow"));
    _row->setStyleSheet(QStringLiteral("#kdsStationRow{background:%1;}").arg(css(page)));
    _layout = new QHBoxLayout(_row);
    _layout->setContentsMargins(12, 6, 12, 4);
    _layout->setSpacing(8);
    for (KitchenStation station : stations()) {
        auto* pill = new QPushButton(_row);
        pill->setObjectName(QStringLiteral("kdsStation_") + enumName(station));
        pill->setAccessibleName(kitchenStationDisplayName(station));
        pill->setFixedHeight(40);
        pill->setCursor(Qt::PointingHandCursor);
        auto* inside = new QHBoxLayout(pill);
        inside->setContentsMargins(12, 0, 12, 0);
        inside->setSpacing(6);
        // This stretch and its twin after the count keep the contents centred when the pill is
        // wider than they are.
        inside->addStretch(1);
        QLabel* icon = pillPart(QStringLiteral("kdsStationIcon"), pill);
        // The icon is a character drawn in the icon font, so `setState` can recolour it through
        // the style sheet like any text.
        icon->setText(MaterialIcons::named(QString::fromLatin1(stationIcon(station))).text());
        QFont iconFont(MaterialIcons::fontFamily());
        iconFont.setPixelSize(20);
        icon->setFont(iconFont);
        inside->addWidget(icon);
        QLabel* label = pillPart(QStringLiteral("kdsStationLabel"), pill);
        label->setText(kitchenStationDisplayName(station));
        inside->addWidget(label);
        inside->addWidget(pillPart(QStringLiteral("kdsStationCount"), pill));
        inside->addStretch(1);
        connect(pill, &QPushButton::clicked, this, [this, station] { emit stationChosen(station); });
        _layout->addWidget(pill);
        _pills.append(pill);
    }
    setWidget(_row);
    // Gives the pills their first style and hides the count badges, with `all` selected until the
    // owner sends real numbers.
    setState(KitchenStation::all, QList<int>(_pills.size(), 0));
}

// The order is a contract: `counts` in `setState` is read by these positions, so moving a station
// here means moving its count too.
QList<KitchenStation> KitchenStationBar::stations()
{
    return {KitchenStation::all, KitchenStation::hotKitchen, KitchenStation::coldKitchen, KitchenStation::bar,
            KitchenStation::pizza, KitchenStation::grill, KitchenStation::dessert};
}

QPushButton* KitchenStationBar::pill(KitchenStation station) const
{
    const int index = int(stations().indexOf(station));
    // An unlisted station has index -1 and gives null; callers have to allow for that.
    return index >= 0 ? _pills.value(index) : nullptr;
}

void KitchenStationBar::setPhone(bool phone)
{
    setFixedHeight(phone ? 54 : 60);
}

void KitchenStationBar::setState(KitchenStation current, const QList<int>& counts)
{
    // Skips restyling the pills when nothing changed. `_stateSet` lets the first call through even
    // if it matches the initial values of the members.
    if (_stateSet && current == _current && counts == _counts)
        return;
    _stateSet = true;
    _current = current;
    _counts = counts;
    const QList<KitchenStation> all = stations();
    for (int i = 0; i < _pills.size(); ++i) {
        // `value` gives 0 past the end, so a short list leaves the last pills without a count
        // instead of failing.
        const int count = counts.value(i);
        const bool selected = all[i] == current;
        QPushButton* pill = _pills[i];
        pill->setProperty("count", count);
        const QString fill = selected ? css(blue) : css(KitchenColors::pill);
        const QString border = selected ? css(lightBlue) : count > 0 ? css(blue, 0.6) : css(pillBorder);
        const QString ink = selected ? QStringLiteral("white") : css(count > 0 ? text : muted);
        // Each `arg` call fills the lowest number still open, so the calls must follow the
        // placeholders: fill, border width, then the last four together. An unselected pill with 3
        // tickets gets a 1px blue border and a visible badge; a selected one with 0 is solid blue
        // with a 2px border and no badge.
        pill->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:%2px solid %3;border-radius:20px;}QPushButton:focus{border:2px solid white;}"
                                           "QLabel{background:transparent;border:none;color:%4;font-size:13px;font-weight:800;}"
                                           "#kdsStationIcon{color:%5;}"
                                           "#kdsStationCount{background:%6;color:white;border-radius:10px;padding:1px 8px;font-size:13px;}")
                                .arg(fill)
                                .arg(selected ? 2 : 1)
                                .arg(border, ink, selected ? QStringLiteral("white") : css(count > 0 ? lightBlue : muted),
                                     selected ? QStringLiteral("rgba(255,255,255,60)") : css(blue)));
        auto* badge = pill->findChild<QLabel*>(QStringLiteral("kdsStationCount"));
        badge->setText(QString::number(count));
        badge->setVisible(count > 0);
        // A push button's own size hint ignores the layout inside it, so the width is set by hand.
        // This comes after the badge's text and visibility, because both change what the layout
        // asks for.
        pill->setMinimumWidth(pill->layout()->sizeHint().width());
    }
}

void KitchenStationBar::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    _applySpread();
}

void KitchenStationBar::_applySpread()
{
    const bool spread = width() >= 960;
    // `_spread` starts false, so a first narrow resize would look like no change. The `spreadSet`
    // property forces that first pass, and later resizes act only when 960 is crossed.
    if (spread == _spread && _row->property("spreadSet").toBool())
        return;
    _row->setProperty("spreadSet", true);
    _spread = spread;
    for (QPushButton* pill : std::as_const(_pills)) {
        pill->setSizePolicy(spread ? QSizePolicy::Expanding : QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // Equal stretch factors share the width between the pills, down to the minimum width set in
    // `setState`.
    for (int i = 0; i < _layout->count(); ++i)
        _layout->setStretch(i, spread ? 1 : 0);
}
