/*
 * Holds the job list for the view, paints each job as a card and turns clicks on a card's three
 * buttons into a signal. The model gives out display texts through roles and keeps the busy marks
 * by job id, apart from the jobs, so they outlive a reload. The buttons are not widgets: paint and
 * editorEvent both derive them from the same card rectangle and actionRect, and must stay in step
 * or clicks miss what is drawn. The heights added up in sizeHint must likewise match the steps in
 * paint.
 */
#include "views/widgets/print_queue_dialog_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>
#include <utility>

#include "config/app_theme.h"
#include "core/hardware/print_queue_service.h"
#include "utils/material_icons.h"
#include "views/widgets/cell_mirror.h"
#include "views/widgets/second_tap_filter.h"

namespace {

constexpr int kMargin = 8;
constexpr int kButtonHeight = 44;
constexpr int kLineHeight = 24;

// Indexed by the slot number that paint and editorEvent cast to Action, so this order, the order
// of the colours in paint and the values of Action must agree.
const QString kActionTexts[] = {QStringLiteral("Réessayer"), QStringLiteral("Rediriger imprimante"),
                                QStringLiteral("Supprimer")};

} // namespace

PrintQueueJobModel::PrintQueueJobModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

// A full reset: views drop their current index, which the dialog's rebuild restores. _busy is left
// alone, so a job being sent stays held when the list reloads.
void PrintQueueJobModel::setJobs(const QList<PrintJob>& jobs)
{
    beginResetModel();
    _jobs = jobs;
    endResetModel();
}

// An id is accepted whether listed or not, so a mark can be removed after its job has left.
// dataChanged names only BusyRole: the card is repainted but keeps its size.
void PrintQueueJobModel::setBusy(const QString& id, bool busy)
{
    if (busy)
        _busy.insert(id);
    else
        _busy.remove(id);
    for (int row = 0; row < _jobs.size(); ++row) {
        if (_jobs[row].id == id) {
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, {BusyRole});
        }
    }
}

// Returns a copy, which stays valid when the list is reloaded; a row of -1 or one past the end
// gives nullopt.
std::optional<PrintJob> PrintQueueJobModel::jobAt(int row) const
{
    if (row < 0 || row >= _jobs.size())
        return std::nullopt;
    return _jobs[row];
}

int PrintQueueJobModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_jobs.size());
}

// Optional fields that are missing or hold only spaces come out as empty strings, so the delegate
// needs just isEmpty to leave out a chip or the error box.
QVariant PrintQueueJobModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _jobs.size())
        return {};
    const PrintJob& job = _jobs[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case TypeLabelRole: return PrintQueueService::labelForJobType(job.job_type);
    case TypeIconRole: return PrintQueueService::iconForJobType(job.job_type);
    case JobIdRole: return job.id;
    case OrderRefRole: return job.order_ref.value_or(QString()).trimmed();
    case StationRole: return job.station.value_or(QString()).trimmed();
    case TimeRole: return job.created_at.toString(QStringLiteral("HH:mm:ss"));
    case TargetRole: return job.target_printer;
    // The "/5" is fixed text and not read from the job: a retry_count of 2 gives "Tentatives :
    // 2/5".
    case AttemptsRole: return QStringLiteral("Tentatives : ") + QString::number(job.retry_count) + QStringLiteral("/5");
    case ErrorRole: return job.last_error.value_or(QString()).trimmed();
    case BusyRole: return _busy.contains(job.id);
    default: return {};
    }
}

// The filter needs an item view to work on. With another parent none is made here, which is why
// editorEvent tests the pointer.
PrintQueueJobDelegate::PrintQueueJobDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(parent))
        _secondTaps = new SecondTapFilter(view);
}

QSize PrintQueueJobDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool hasError = !index.data(PrintQueueJobModel::ErrorRole).toString().isEmpty();
    // Without an error 16 + 12 + 48 + 44 + 12 = 132, with one 180. The card is 8 less, as paint
    // takes 4 off at top and bottom; in those 124 the text lines reach down to 68 and the buttons
    // start at 71.
    const int height = kMargin * 2 + 12 + kLineHeight * 2 + (hasError ? 48 : 0) + kButtonHeight + 12;
    // As wide as the list's viewport, as the view paints the card: a wider hint also widens the
    // rectangle clicks are matched in, whose buttons then lie beside the painted ones (by the
    // scroll bar's width, and on the other side of a mirrored card).
    int width = option.rect.width();
    if (const auto* view = qobject_cast<const QAbstractScrollArea*>(option.widget))
        width = view->viewport()->width();
    else if (option.widget)
        width = option.widget->width() - 4;
    return {std::max(width, 320), height};
}

// Three equal buttons with gaps of 8. For a card 640 wide at x 0, inner is 616 wide, each button
// (616 - 16) / 3 = 200, and the slots start at 12, 220 and 428. Right to left mirrors them within
// the card, so slot 0 moves to 428.
QRect PrintQueueJobDelegate::actionRect(const QRect& cardRect, Action action, Qt::LayoutDirection direction)
{
    const QRect inner = cardRect.adjusted(12, 0, -12, 0);
    const int gap = 8;
    const int width = (inner.width() - 2 * gap) / 3;
    const int slot = int(action);
    const QRect leftToRight(inner.left() + slot * (width + gap), cardRect.bottom() - 8 - kButtonHeight, width, kButtonHeight);
    return QStyle::visualRect(direction, cardRect, leftToRight);
}

void PrintQueueJobDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The dialog's window decides the theme; the list itself has a transparent background.
    const QWidget* context = option.widget ? option.widget->window() : nullptr;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // editorEvent repeats this rectangle to find the buttons; a change here has to be made there
    // too.
    const QRect card = option.rect.adjusted(kMargin, kMargin / 2, -kMargin, -kMargin / 2);
    // The card is laid out left to right below; in a right-to-left view the mirror puts every
    // place on the other side and keeps the French words upright.
    const CellMirror mirror(*painter, QRectF(card), option.direction == Qt::RightToLeft);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->fillPath(frame, AppTheme::cardOf(context));
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(focused ? AppTheme::accentBlueOf(context) : AppTheme::borderOf(context), focused ? 2 : 1));
    painter->drawPath(frame);

    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(20);
    QFont bold = option.font;
    bold.setBold(true);
    bold.setPixelSize(15);
    QFont normal = option.font;
    normal.setPixelSize(14);
    QFont small = option.font;
    small.setPixelSize(12);

    // First line: type, reference and station chips, time.
    int x = card.left() + 12;
    int y = card.top() + 10;
    painter->setFont(iconFont);
    painter->setPen(AppTheme::accentOrangeOf(context));
    CellMirror::drawText(*painter, QRect(x, y, 24, kLineHeight), Qt::AlignCenter,
                         MaterialIcons::named(index.data(PrintQueueJobModel::TypeIconRole).toString()).text());
    x += 30;
    painter->setFont(bold);
    painter->setPen(AppTheme::textOf(context));
    const QString label = index.data(PrintQueueJobModel::TypeLabelRole).toString();
    CellMirror::drawText(*painter, QRect(x, y, card.width(), kLineHeight), Qt::AlignVCenter | Qt::AlignLeft, label);
    x += QFontMetrics(bold).horizontalAdvance(label) + 10;
    const QString time = index.data(PrintQueueJobModel::TimeRole).toString();
    const int timeWidth = QFontMetrics(normal).horizontalAdvance(time);
    painter->setFont(small);
    for (const int role : {int(PrintQueueJobModel::OrderRefRole), int(PrintQueueJobModel::StationRole)}) {
        const QString chip = index.data(role).toString();
        if (chip.isEmpty())
            continue;
        // The space between x and the time, less two margins of 12: with the right edge at 639, a
        // time 56 wide and x at 200, room is 359. Below 40 the loop ends, so no later chip is
        // tried either.
        const int room = card.right() - 12 - timeWidth - 12 - x;
        if (room < 40)
            break;
        const QString shown = QFontMetrics(small).elidedText(chip, Qt::ElideRight, room - 16);
        const QRect chipRect(x, y + 2, QFontMetrics(small).horizontalAdvance(shown) + 16, kLineHeight - 4);
        QPainterPath chipPath;
        chipPath.addRoundedRect(chipRect, 9, 9);
        painter->fillPath(chipPath, AppTheme::chipBgOf(context));
        painter->setPen(AppTheme::textMutedOf(context));
        CellMirror::drawText(*painter, chipRect, Qt::AlignCenter, shown);
        x = chipRect.right() + 8;
    }
    painter->setFont(normal);
    painter->setPen(AppTheme::textMutedOf(context));
    CellMirror::drawText(*painter, QRect(card.left(), y, card.width() - 12, kLineHeight), Qt::AlignVCenter | Qt::AlignRight, time);

    // Second line: target and attempts.
    y += kLineHeight + 4;
    painter->setFont(iconFont);
    CellMirror::drawText(*painter, QRect(card.left() + 12, y, 24, kLineHeight), Qt::AlignCenter, MaterialIcons::named(QStringLiteral("print")).text());
    painter->setFont(normal);
    const QString attempts = index.data(PrintQueueJobModel::AttemptsRole).toString();
    const int attemptsWidth = QFontMetrics(normal).horizontalAdvance(attempts);
    // 42 is the margin of 12, the icon of 24 and a gap of 6. Taking off the attempts' width keeps
    // a long printer name from running under them: a card of 640 with attempts of 110 leaves 464.
    const QRect targetRect(card.left() + 42, y, card.width() - 42 - 12 - attemptsWidth - 12, kLineHeight);
    painter->setPen(AppTheme::textOf(context));
    CellMirror::drawText(*painter, targetRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(normal).elidedText(QStringLiteral("Cible : ") + index.data(PrintQueueJobModel::TargetRole).toString(),
                                                         Qt::ElideRight, targetRect.width()));
    painter->setPen(AppTheme::textMutedOf(context));
    CellMirror::drawText(*painter, QRect(card.left(), y, card.width() - 12, kLineHeight), Qt::AlignVCenter | Qt::AlignRight, attempts);
    y += kLineHeight + 6;

    // The last error, two lines at most, in a red box.
    const QString error = index.data(PrintQueueJobModel::ErrorRole).toString();
    if (!error.isEmpty()) {
        const QRect box(card.left() + 12, y, card.width() - 24, 42);
        QColor red = AppTheme::accentRedOf(context);
        QColor tint = red;
        tint.setAlphaF(0.10);
        QPainterPath boxPath;
        boxPath.addRoundedRect(box, 6, 6);
        painter->fillPath(boxPath, tint);
        painter->setPen(red);
        painter->setFont(small);
        const QRect textRect = box.adjusted(8, 3, -8, -3);
        QString shown = error;
        const QFontMetrics metrics(small);
        // Drops one character at a time and measures with the ellipsis already added, so the final
        // text fits the 36 pixels of height. The size test ends the loop even if nothing fits.
        if (metrics.boundingRect(textRect, Qt::TextWordWrap, shown).height() > textRect.height()) {
            while (shown.size() > 1 && metrics.boundingRect(textRect, Qt::TextWordWrap, shown + QStringLiteral("…")).height() > textRect.height())
                shown.chop(1);
            shown += QStringLiteral("…");
        }
        CellMirror::drawText(*painter, textRect, Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

    // The three actions.
    const bool busy = index.data(PrintQueueJobModel::BusyRole).toBool();
    const QColor colours[] = {AppTheme::primaryGreenOf(context), AppTheme::accentBlueOf(context), AppTheme::accentRedOf(context)};
    painter->setFont(bold);
    for (int slot = 0; slot < 3; ++slot) {
        // No direction is passed, as the painter is already mirrored; passing one would mirror the
        // buttons twice.
        const QRect button = actionRect(card, Action(slot));
        QColor colour = colours[slot];
        if (busy)
            colour = AppTheme::textSubtleOf(context);
        QColor fill = colour;
        fill.setAlphaF(0.12);
        QPainterPath buttonPath;
        buttonPath.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->fillPath(buttonPath, fill);
        painter->setPen(QPen(colour, 1));
        painter->drawPath(buttonPath);
        CellMirror::drawText(*painter, button, Qt::AlignCenter,
                             QFontMetrics(bold).elidedText(kActionTexts[slot], Qt::ElideRight, button.width() - 8));
    }
    painter->restore();
}

bool PrintQueueJobDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    Q_UNUSED(model);
    // Actions fire on release, so the press only notes whether its release is to be dropped. Qt
    // reports the second press of a double click as MouseButtonDblClick, whose branch leaves
    // _dropRelease unchanged.
    if (event->type() == QEvent::MouseButtonPress)
        _dropRelease = _secondTaps && _secondTaps->takeSecondTap();
    else if (event->type() == QEvent::MouseButtonDblClick && _secondTaps)
        _secondTaps->takeSecondTap();
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The second tap of a double tap whose first took its job away: not for the next job.
    if (std::exchange(_dropRelease, false))
        return true;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || index.data(PrintQueueJobModel::BusyRole).toBool())
        return false;
    const QRect card = option.rect.adjusted(kMargin, kMargin / 2, -kMargin, -kMargin / 2);
    for (int slot = 0; slot < 3; ++slot) {
        // Where the painting put the button, mirrored in a right-to-left view.
        if (actionRect(card, Action(slot), option.direction).contains(mouse->position().toPoint())) {
            // The receiver may reload the model, so nothing after the emit uses index.
            emit actionTriggered(index.row(), Action(slot));
            return true;
        }
    }
    return false;
}
