/*
 * Holds the parked tickets as a flat list of maps and draws a card for each, with resume and
 * delete buttons that are painted shapes, not widgets. setRows() replaces the rows, and the
 * delegate reads them through row() on the model it was built with, so that must be the one its
 * view shows. sizeHint() and paint() use the same tag layout, so a card's height follows its
 * wrapped tags. Geometry is worked out left to right; the painter is mirrored for a right-to-left
 * view, and editorEvent() tests clicks against rectangles mirrored the same way.
 */
#include "views/widgets/parked_orders_list.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/cell_mirror.h"

using namespace CartViews;

namespace {

// Empty band at the bottom of a row, which separates the cards. sizeHint() adds it to the height,
// and paint() and the button rectangles take it off again.
constexpr int kGap = 10;

// Width that sizeHint() lays the card out for. The option's rectangle may still be empty when a
// size is asked for, so the viewport comes first, then the rectangle, then 600.
int viewWidth(const QStyleOptionViewItem& option)
{
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        return view->viewport()->width();
    return option.rect.width() > 0 ? option.rect.width() : 600;
}

// Shared by sizeHint(), which measures the tags, and paint(), which draws them: a different font
// in one would wrap them differently from the height reserved.
QFont tagFont(const QFont& base)
{
    QFont f = base;
    f.setPixelSize(11);
    f.setBold(true);
    return f;
}

// Where each tag goes, wrapping within [left, right]; y offsets are relative to the first row.
QList<QRect> tagPlaces(const QStringList& tags, const QFont& font, int left, int right)
{
    QList<QRect> out;
    const QFontMetrics tm(font);
    int x = left;
    int y = 0;
    for (const QString& tag : tags) {
        // The 14 pixels are padding around the text. A tag too long for a whole row is cut to the
        // row's width, and paint() elides its text.
        const int tw = std::min(tm.horizontalAdvance(tag) + 14, right - left);
        // The first tag of a row never wraps, so an overlong one cannot leave an empty row above
        // it. With left 68, right 391 and widths 150, 120 and 80, the tags start at 68, 224 and
        // 350; the third would end at 430, so it goes to x 68, y 24.
        if (x > left && x + tw > right) {
            x = left;
            y += 24;
        }
        out << QRect(x, y, tw, 20);
        x += tw + 6;
    }
    return out;
}

// The painter's state for one painting, given back on leaving; declared before a CellMirror,
// it is given back after the mirror is lifted.
class SavedPainter {
public:
    explicit SavedPainter(QPainter& painter)
        : _painter(painter)
    {
        _painter.save();
    }
    ~SavedPainter() { _painter.restore(); }
    // A copy would restore the painter a second time for a single save().
    SavedPainter(const SavedPainter&) = delete;
    SavedPainter& operator=(const SavedPainter&) = delete;

private:
    QPainter& _painter;
};

bool isWide(const QRect& card)
{
    return card.width() >= 540;
}

// The card is laid out left to right, as in French; an Arabic view shows it in a mirror.
QRect resumeLaidOut(const QRect& card)
{
    // Callers pass the whole row with its gap. Passing a card already shortened by kGap would take
    // the gap off twice and move the button up.
    const QRect c = card.adjusted(0, 0, 0, -kGap);
    // Wide: vertically centred at the right end. A 600 by 96 row leaves a card of 600 by 86, so
    // the button is at x 457 (599 - 12 - 130), y 20.
    if (isWide(c))
        return QRect(c.right() - 12 - 130, c.top() + (c.height() - 46) / 2, 130, 46);
    // Narrow: along the bottom, leaving room for the 46 pixel bin and an 8 pixel space. A card 400
    // wide gives a button 322 wide, and the bin starts at x 342 - 8 + 8 - 1 = 341.
    return QRect(c.left() + 12, c.bottom() - 12 - 46, c.width() - 24 - 46 - 8, 46);
}

// Placed from the resume button, so moving that one moves the bin with it: to its left on a wide
// card, to its right on a narrow one.
QRect deleteLaidOut(const QRect& card)
{
    const QRect r = resumeLaidOut(card);
    if (isWide(card.adjusted(0, 0, 0, -kGap)))
        return QRect(r.left() - 8 - 46, r.top(), 46, 46);
    return QRect(r.right() + 8, r.top(), 46, 46);
}

// A missing key and a null value both give an empty string, so callers need a single isEmpty()
// test.
QString rowText(const QVariantMap& row, const char* key)
{
    const QVariant v = row.value(QString::fromLatin1(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

ParkedOrdersListModel::ParkedOrdersListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ParkedOrdersListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a row has no children, so a valid parent counts none.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant ParkedOrdersListModel::data(const QModelIndex& index, int role) const
{
    const QVariantMap* r = row(index.row());
    if (!r)
        return QVariant();
    // Views get the name alone through the roles; the delegate takes the other fields from row().
    if (role == Qt::DisplayRole)
        return rowText(*r, "name");
    return QVariant();
}

void ParkedOrdersListModel::setRows(const QList<QVariantMap>& rows)
{
    // The reset makes views drop their indexes and ask again for rows and sizes. Row numbers and
    // pointers from row() taken earlier no longer hold afterwards.
    beginResetModel();
    _rows.assign(rows.cbegin(), rows.cend());
    endResetModel();
}

const QVariantMap* ParkedOrdersListModel::row(int index) const
{
    // An invalid index has row -1 and ends here too, so callers have only the null pointer to
    // check. The pointer is into _rows and is not the caller's to delete.
    if (index < 0 || index >= int(_rows.size()))
        return nullptr;
    return &_rows.at(size_t(index));
}

ParkedOrdersCardDelegate::ParkedOrdersCardDelegate(ParkedOrdersListModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
{
}

// The caller gives the time, so paint() can use one instant for both the age tag and the card's
// colour.
QStringList ParkedOrdersCardDelegate::tags(const QVariantMap& row, const QDateTime& now)
{
    QStringList out;
    const QString customer = rowText(row, "customer_name");
    out << QStringLiteral("Client : ") + (customer.isEmpty() ? QStringLiteral("Client Passager") : customer);
    // A row without items is summarised as an empty JSON array.
    const ParkedOrdersDialog::Summary s = ParkedOrdersDialog::summarizeItems(row.contains(QStringLiteral("items_json"))
                                                                                 ? rowText(row, "items_json")
                                                                                 : QStringLiteral("[]"));
    out << ParkedOrdersDialog::formatQtyLabel(s.lineCount, s.totalQty);
    const QString time = ParkedOrdersDialog::formatTimestamp(rowText(row, "created_at"), now);
    if (!time.isEmpty())
        out << time;
    // Ages are in minutes: 119 adds no tag, 150 adds "> 2h" and 1500 adds only the expired tag, as
    // the larger limit is tested first. paint() recognises this tag by its leading '>', so the
    // texts must keep it. Without a readable age there is none.
    if (const std::optional<qint64> age = ParkedOrdersDialog::ageMinutes(rowText(row, "created_at"), now)) {
        if (*age >= 1440)
            out << QStringLiteral("> 24h (Expiré)");
        else if (*age >= 120)
            out << QStringLiteral("> 2h");
    }
    return out;
}

QRect ParkedOrdersCardDelegate::resumeRect(const QRect& card, Qt::LayoutDirection direction) const
{
    // The same mirror as the painting's, about the card's centre.
    return QStyle::visualRect(direction, card, resumeLaidOut(card));
}

QRect ParkedOrdersCardDelegate::deleteRect(const QRect& card, Qt::LayoutDirection direction) const
{
    // On a card 600 wide the bin's x goes from 403 to 151 under a right-to-left layout, the same
    // distance from the opposite edge.
    return QStyle::visualRect(direction, card, deleteLaidOut(card));
}

QSize ParkedOrdersCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariantMap* r = _model->row(index.row());
    const bool note = r && !rowText(*r, "note").trimmed().isEmpty();
    const int width = viewWidth(option);
    const QRect card(0, 0, width, 200);
    const bool wide = isWide(card);
    const int left = 12 + 44 + 12;
    // The tags must get nearly the same column as in paint(), or they would wrap into another
    // number of rows. Only the bin's left edge is used here, so the provisional height of 200 has
    // no effect.
    const int right = wide ? deleteLaidOut(card.adjusted(0, 0, 0, kGap)).left() - 12 : width - 12;
    int extra = 0;
    if (r) {
        const QList<QRect> places = tagPlaces(tags(*r, QDateTime::currentDateTime()), tagFont(option.font), left, right);
        // The last tag's offset is the height of the rows added after the first: 0 for one row, 24
        // for two.
        if (!places.isEmpty())
            extra = places.last().top();
    }
    // A narrow card is taller because its buttons sit below the tags. On a wide card with a note
    // and two tag rows the row is 86 + 20 + 24 + 10 = 140 high.
    const int base = wide ? 86 : 140;
    return QSize(100, base + (note ? 20 : 0) + extra + kGap);
}

void ParkedOrdersCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariantMap* row = _model->row(index.row());
    if (!row)
        return;
    const QWidget* w = option.widget;
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<qint64> age = ParkedOrdersDialog::ageMinutes(rowText(*row, "created_at"), now);
    // Same limits as in tags(); the two must change together. A ticket with no age is neither
    // expired nor old and keeps the blue tone.
    const bool expired = age && *age >= 1440;
    const bool old = age && !expired && *age >= 120;
    const QColor red = AppTheme::accentRedOf(w);
    const QColor orange = AppTheme::accentOrangeOf(w);
    const QColor blue = AppTheme::accentBlueOf(w);
    const QColor tone = expired ? red : (old ? orange : blue);
    const QColor border = expired ? withAlpha(red, 0.55) : (old ? withAlpha(orange, 0.45) : AppTheme::borderOf(w));

    const SavedPainter saved(*painter);
    // Laid out left to right below; an Arabic view shows the card in a mirror, its texts upright.
    const CellMirror mirror(*painter, option.rect, option.direction == Qt::RightToLeft);
    painter->setRenderHint(QPainter::Antialiasing);
    // The card the keyboard is on shows it.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    painter->setPen(focused ? QPen(blue, 2.5) : QPen(border, 1.2));
    painter->setBrush(AppTheme::cardOf(w));
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const QRect tile(card.left() + 12, card.top() + 12, 44, 44);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(tone, 0.12));
    painter->drawRoundedRect(tile, 10, 10);
    painter->setFont(iconFont(22));
    painter->setPen(tone);
    CellMirror::drawText(*painter, tile, Qt::AlignCenter, iconText(expired ? QStringLiteral("schedule") : QStringLiteral("receipt")));

    const bool wide = isWide(card);
    const int left = tile.right() + 12;
    const int right = wide ? deleteLaidOut(option.rect).left() - 12 : card.right() - 12;
    const ParkedOrdersDialog::Summary summary = ParkedOrdersDialog::summarizeItems(
        row->contains(QStringLiteral("items_json")) ? rowText(*row, "items_json") : QStringLiteral("[]"));
    const QString amount = AppTheme::formatCurrency(summary.totalTtc);
    QFont amountFont = figuresFont(option.font, 15, true);
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount) + 6;
    QFont nameFont = option.font;
    nameFont.setPixelSize(15);
    nameFont.setBold(true);
    const QString name = rowText(*row, "name").isEmpty() ? QStringLiteral("Ticket sans nom") : rowText(*row, "name");
    // The amount keeps its full width and the name is elided in what remains: between 67 and 391,
    // an amount of 96 leaves 324 - 96 - 8 = 220.
    const QRect nameRect(left, card.top() + 12, right - left - amountWidth - 8, 22);
    painter->setFont(nameFont);
    painter->setPen(AppTheme::textOf(w));
    CellMirror::drawText(*painter, nameRect, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, nameRect.width()));
    painter->setFont(amountFont);
    painter->setPen(AppTheme::primaryGreenOf(w));
    CellMirror::drawText(*painter, QRect(right - amountWidth, card.top() + 12, amountWidth, 22), Qt::AlignRight | Qt::AlignVCenter, amount);

    int y = nameRect.bottom() + 4;
    const QString note = rowText(*row, "note").trimmed();
    if (!note.isEmpty()) {
        QFont nf = option.font;
        nf.setItalic(true);
        nf.setPixelSize(12);
        painter->setPen(AppTheme::textMutedOf(w));
        painter->setFont(iconFont(14));
        CellMirror::drawText(*painter, QRect(left, y, 16, 18), Qt::AlignCenter, iconText(QStringLiteral("sticky_note_2")));
        painter->setFont(nf);
        CellMirror::drawText(*painter, QRect(left + 20, y, right - left - 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetrics(nf).elidedText(note, Qt::ElideRight, right - left - 20));
        // The same 20 pixels that sizeHint() adds for a note; the tags start below it.
        y += 20;
    }
    const QFont tf = tagFont(option.font);
    painter->setFont(tf);
    const QStringList rowTags = tags(*row, now);
    const QList<QRect> places = tagPlaces(rowTags, tf, left, right);
    for (int i = 0; i < rowTags.size(); ++i) {
        const QString& tag = rowTags.at(i);
        const QRect place = places.at(i).translated(0, y + 2);
        const bool ageTag = tag.startsWith(u'>');
        const QColor tc = ageTag ? (expired ? red : orange) : AppTheme::textMutedOf(w);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ageTag ? withAlpha(tc, 0.14) : AppTheme::chipBgOf(w));
        painter->drawRoundedRect(place, 6, 6);
        painter->setPen(tc);
        // Uses the tag font set before the loop, which nothing in the loop replaces. Only a tag
        // cut to the row's width is shortened, as the others have 14 pixels of padding.
        CellMirror::drawText(*painter, place, Qt::AlignCenter, painter->fontMetrics().elidedText(tag, Qt::ElideRight, place.width() - 4));
    }

    // Takes option.rect rather than card, because the layout functions remove the gap themselves.
    const QRect del = deleteLaidOut(option.rect);
    painter->setPen(QPen(red, 1.2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(del, 10, 10);
    painter->setFont(iconFont(20));
    CellMirror::drawText(*painter, del, Qt::AlignCenter, iconText(QStringLiteral("delete")));
    const QRect res = resumeLaidOut(option.rect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::primaryGreenOf(nullptr));
    painter->drawRoundedRect(res, 10, 10);
    painter->setPen(Qt::white);
    QFont rf = option.font;
    rf.setBold(true);
    rf.setPixelSize(14);
    painter->setFont(rf);
    CellMirror::drawText(*painter, res, Qt::AlignCenter, QStringLiteral("Reprendre"));
}

bool ParkedOrdersCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model);
    // Acts on the release; other events return false and are left to the view.
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
        return false;
    const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (resumeRect(option.rect, option.direction).contains(p)) {
        // Sends a row number, not a ticket id, so the receiver must read the row before the model
        // is next reset.
        emit resumeRequested(index.row());
        return true;
    }
    if (deleteRect(option.rect, option.direction).contains(p)) {
        emit deleteRequested(index.row());
        return true;
    }
    return false;
}
