#include "views/restaurant/floor_plan_status_filter_pills.h"

#include <climits>
#include <functional>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScroller>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace {

// Over one edge of the row: the pills fade into the strip's ground under a chevron, so that a
// pill cut there reads as more to come rather than as a broken one.
class EdgeCue : public QWidget {
public:
    EdgeCue(bool left, QWidget* parent)
        : QWidget(parent)
        , _left(left)
    {
        setObjectName(left ? QStringLiteral("floorPlanFilterPillsLeftCue") : QStringLiteral("floorPlanFilterPillsRightCue"));
        setCursor(Qt::PointingHandCursor);
        hide();
    }

    std::function<void()> tapped;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The ground the strip stands on, not this transparent area's own palette.
        const QColor ground = AppTheme::backgroundOf(window());
        QColor clear = ground;
        clear.setAlpha(0);
        QLinearGradient fade(_left ? QPointF(width(), 0) : QPointF(0, 0), _left ? QPointF(0, 0) : QPointF(width(), 0));
        fade.setColorAt(0, clear);
        fade.setColorAt(0.6, ground);
        fade.setColorAt(1, ground);
        painter.fillRect(rect(), fade);
        const int size = 20;
        const QRect mark(_left ? 0 : width() - size, (height() - size) / 2, size, size);
        glyphIcon(_left ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"), AppTheme::textMutedOf(window()), size).paint(&painter, mark);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && tapped) {
            CartViews::playClick(this);
            tapped();
        }
    }

private:
    bool _left;
};

} // namespace

FloorStatusFilterPills::FloorStatusFilterPills(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("floorPlanFilterPills"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row scrolls by touch or wheel; a bar would eat the strip's height.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A finger slides the row sideways.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("floorPlanFilterPillsRow"));
    row->setStyleSheet(QStringLiteral("#floorPlanFilterPillsRow { background: transparent; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const FloorStatusFilter member : FloorPlanStatusFilter::members()) {
        auto* pill = new QPushButton(row);
        pill->setObjectName(QStringLiteral("floorPlanFilterPill_") + enumName(member));
        pill->setMinimumHeight(44);
        pill->setCursor(Qt::PointingHandCursor);
        connect(pill, &QPushButton::clicked, this, [this, member] {
            CartViews::playClick(this);
            emit chosen(FloorPlanStatusFilter::afterPillTap(_current, member));
        });
        layout->addWidget(pill);
        _pills << pill;
    }
    layout->addStretch();
    setWidget(row);
    setFixedHeight(48);

    auto* leftCue = new EdgeCue(true, this);
    leftCue->tapped = [this] { stepToward(true); };
    _leftCue = leftCue;
    auto* rightCue = new EdgeCue(false, this);
    rightCue->tapped = [this] { stepToward(false); };
    _rightCue = rightCue;
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &FloorStatusFilterPills::placeCues);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &FloorStatusFilterPills::placeCues);
}

void FloorStatusFilterPills::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    placeCues();
    revealLater();
}

void FloorStatusFilterPills::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    revealLater();
}

// After the row has taken its new widths: a pill placed from stale ones would land beside the view.
void FloorStatusFilterPills::revealLater()
{
    if (_revealPending)
        return;
    _revealPending = true;
    QTimer::singleShot(0, this, [this] {
        _revealPending = false;
        reveal(pill(_current));
    });
}

void FloorStatusFilterPills::reveal(QPushButton* pill)
{
    if (!pill || !widget())
        return;
    if (QLayout* layout = widget()->layout())
        layout->activate();
    // Clear of the cue too, which would veil its edge.
    ensureWidgetVisible(pill, cueWidth, 0);
    placeCues();
}

void FloorStatusFilterPills::placeCues()
{
    const QRect port = viewport()->geometry();
    int leftmost = INT_MAX;
    int rightmost = INT_MIN;
    for (QPushButton* pill : _pills) {
        const int x = pill->mapTo(viewport(), QPoint(0, 0)).x();
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x + pill->width());
    }
    _leftCue->setGeometry(port.left(), port.top(), cueWidth, port.height());
    _rightCue->setGeometry(port.left() + port.width() - cueWidth, port.top(), cueWidth, port.height());
    _leftCue->setVisible(!_pills.isEmpty() && leftmost < 0);
    _rightCue->setVisible(!_pills.isEmpty() && rightmost > port.width());
    _leftCue->raise();
    _rightCue->raise();
}

// One pill further: the nearest one that the cue's side still hides or veils.
void FloorStatusFilterPills::stepToward(bool left)
{
    const int width = viewport()->width();
    QPushButton* next = nullptr;
    int nextX = 0;
    for (QPushButton* pill : _pills) {
        const int x = pill->mapTo(viewport(), QPoint(0, 0)).x();
        const bool hidden = left ? x < cueWidth : x + pill->width() > width - cueWidth;
        if (hidden && (!next || (left ? x > nextX : x < nextX))) {
            next = pill;
            nextX = x;
        }
    }
    reveal(next);
}

QSize FloorStatusFilterPills::minimumSizeHint() const
{
    // The row gives way to the strip's buttons and scrolls instead.
    return {120, 48};
}

QPushButton* FloorStatusFilterPills::pill(FloorStatusFilter filter) const
{
    const int index = int(FloorPlanStatusFilter::members().indexOf(filter));
    return index >= 0 && index < _pills.size() ? _pills.at(index) : nullptr;
}

void FloorStatusFilterPills::setState(FloorStatusFilter current, const QList<FloorStatusFilterMeta>& metas)
{
    bool reread = current != _current;
    _current = current;
    // The theme of the window: this transparent scroll area's own palette reads as dark.
    const QWidget* theme = window();
    const QList<FloorStatusFilter> members = FloorPlanStatusFilter::members();
    for (int i = 0; i < _pills.size() && i < metas.size(); ++i) {
        QPushButton* pill = _pills.at(i);
        const FloorStatusFilterMeta& meta = metas.at(i);
        const bool on = members.at(i) == current;
        pill->setText(meta.label + QStringLiteral(" (") + QString::number(meta.count) + QStringLiteral(")"));
        if (members.at(i) != FloorStatusFilter::all)
            pill->setIcon(FloorPlanStatusFilter::dotIcon(meta.colour, 8));
        pill->setIconSize(QSize(13, 8));
        pill->setProperty("current", on);
        QFont f = pill->font();
        f.setPixelSize(14);
        f.setBold(on);
        pill->setFont(f);
        const QColor text = on ? meta.colour : meta.count == 0 ? AppTheme::textMutedOf(theme) : AppTheme::textOf(theme);
        const QString style = (QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 22px; padding: 0 14px; }"
                                           "QPushButton:focus { border: 2px solid %5; }")
                                .arg(colourText(on ? withAlpha(meta.colour, 0.14) : AppTheme::cardOf(theme)), colourText(text),
                                    on ? QStringLiteral("2") : QStringLiteral("1"), colourText(on ? meta.colour : AppTheme::borderOf(theme)),
                                    colourText(AppTheme::accentBlueOf(theme))));
        // Each redraw of the plan comes here: a style sheet set again would restyle the pill.
        if (pill->styleSheet() != style)
            pill->setStyleSheet(style);
        // A pill short of room would cut its label: the row scrolls instead.
        pill->setMinimumWidth(0);
        pill->setMinimumWidth(pill->sizeHint().width());
    }
    // Pills that changed width read again from the first one, "Toutes"; a plain redraw keeps
    // where the finger left the row.
    int whole = 0;
    for (QPushButton* pill : _pills)
        whole += pill->minimumWidth();
    if (whole != _wholeWidth) {
        _wholeWidth = whole;
        widget()->adjustSize();
        horizontalScrollBar()->setValue(isRightToLeft() ? horizontalScrollBar()->maximum() : horizontalScrollBar()->minimum());
        reread = true;
    }
    // The pill of the filter in force stays in sight, whichever end of the row it sits at.
    if (reread)
        revealLater();
}
