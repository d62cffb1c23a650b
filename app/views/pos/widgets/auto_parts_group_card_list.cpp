/*
 * Fills a scroll area with group cards step by step. setGroups() compares a text key of all that
 * the cards show, and on a difference replaces the content and builds the first cards; scroll bar
 * signals then call for more as the end comes near. _built is both the number of cards made and
 * the index of the next group.
 */
#include "views/pos/widgets/auto_parts_group_card_list.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "providers/catalog_provider.h"
#include "utils/json_text.h"
#include "views/pos/widgets/auto_parts_group_card.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/pos/widgets/auto_parts_panel_filter.h"

AutoPartsGroupCardList::AutoPartsGroupCardList(AutoPartsLookupState& state, QWidget* parent)
    : QScrollArea(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("autoPartsGroupCardList"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildWhileNearEnd(); });
    // The range changes when cards are added or the area is resized, so building goes on without
    // scrolling until enough lies below.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { buildWhileNearEnd(); });
}

QString AutoPartsGroupCardList::drawnKeyOf(const QList<CompatiblePartGroup>& groups) const
{
    // What a card shows: its group, whether it is unfolded, the stock it is matched against and
    // the vehicle (which decides the link buttons).
    QVariantList parts;
    for (const CompatiblePartGroup& group : groups)
        parts.append(QVariant::fromValue(group.toJson()));
    // Sorted so that the same unfolded ids give the same key in whatever order they come.
    QStringList expanded(_state.expandedGroupIds().begin(), _state.expandedGroupIds().end());
    expanded.sort();
    parts.append(expanded);
    parts.append(_state.activeVehicle() ? QVariant::fromValue(_state.activeVehicle()->toJson()) : QVariant());
    parts.append(QString::number(_state.catalog().productLayout()) + QLatin1Char('.') + QString::number(_state.catalog().productRevision()));
    return JsonText::writeString(parts);
}

void AutoPartsGroupCardList::setGroups(const QList<CompatiblePartGroup>& groups)
{
    QString key = drawnKeyOf(groups);
    if (_content && key == _drawnKey)
        return;
    _drawnKey = std::move(key);
    const int keepScroll = verticalScrollBar()->value();
    const int keepBuilt = _built;
    _groups = groups;
    _built = 0;
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("autoPartsGroupCards"));
    _content->setAttribute(Qt::WA_TranslucentBackground);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(0, 0, 4, 0);
    _column->setSpacing(12);
    _column->addStretch(1);
    // Deletes the previous content along with its cards.
    setWidget(_content);
    _content->setAutoFillBackground(false);
    // Builds at least as many cards as before, so that the kept scroll position exists again.
    buildMore(qMax(batch, keepBuilt));
    // Waits for the layout: set now, the value would be clamped to a range not yet updated.
    QTimer::singleShot(0, this, [this, keepScroll] { verticalScrollBar()->setValue(keepScroll); });
}

void AutoPartsGroupCardList::buildMore(int count)
{
    const int end = qMin(int(_groups.size()), _built + count);
    for (; _built < end; ++_built) {
        const CompatiblePartGroup& group = _groups.at(_built);
        // Inserts before the closing stretch, which keeps a short list at the top.
        _column->insertWidget(_column->count() - 1, new AutoPartsGroupCard(_state, group, AutoPartsPanelFilter::matchOf(_state, group), _content));
    }
}

void AutoPartsGroupCardList::buildWhileNearEnd()
{
    if (_built >= _groups.size())
        return;
    QScrollBar* bar = verticalScrollBar();
    // Less than one viewport left below calls for a batch: 2000 - 1500 = 500 is under a height of
    // 600.
    if (bar->maximum() - bar->value() < viewport()->height())
        QTimer::singleShot(0, this, [this] { buildMore(batch); });
}
