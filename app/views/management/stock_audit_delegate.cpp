/*
 * Draws the rows of the stock count and turns taps into signals that carry a product id. Painting,
 * tap detection and the placing of the inline editor share columnsFor, so a change of width there
 * moves all three together. Quantities are read from the model on each paint, and edits go out as
 * signals instead of being written to the model here.
 */
#include "views/management/stock_audit_delegate.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "config/app_theme.h"
#include "views/management/stock_audit_model.h"
#include "views/management/stock_audit_rules.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// The side margin and the button size enter the column arithmetic, and the dialog's header repeats
// both as plain numbers; change them together.
constexpr int kPad = 12;
constexpr int kButton = 40;

QString signedQty(double value)
{
    // Only a surplus gets a sign added here; zero and negative values go to formatQty as they are.
    return (value > 0 ? QStringLiteral("+") : QString()) + StockAuditRules::formatQty(value);
}

} // namespace

StockAuditDelegate::Columns StockAuditDelegate::columnsFor(const QRect& rect, Qt::LayoutDirection direction)
{
    // Columns are cut from the right edge inwards, and the article takes the rest. For a row 1000
    // wide starting at 0, the cutting starts at 988: value begins at 868, difference at 776, plus
    // at 728, count at 646, minus at 602 and theoretical at 524, which leaves the article 504
    // pixels from 12.
    const QRect r = rect.adjusted(kPad, 0, -kPad, 0);
    // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge that
    // widths are subtracted from.
    int right = r.right() + 1;
    const auto take = [&](int width) {
        const QRect column(right - width, r.top(), width, r.height());
        right -= width + 8;
        return column;
    };
    Columns c;
    c.value = take(120);
    c.difference = take(84);
    c.plus = take(kButton);
    // take() leaves a gap of 8 behind each column; giving 4 back on both sides of the count brings
    // its buttons closer to it.
    right += 4;
    c.count = take(78);
    right += 4;
    c.minus = take(kButton);
    c.theoretical = take(70);
    // The article gets the row width less 496 pixels, but at least 40, so its width cannot turn
    // negative on a narrow row.
    c.article = QRect(r.left(), r.top(), std::max(40, right - r.left()), r.height());
    // Mirroring uses the full row, not the inset one; the margins are equal, so they survive.
    // Right to left, the value column that began at 868 of 1000 begins at 12; left to right,
    // nothing moves.
    const auto mirror = [&](QRect& column) { column = QStyle::visualRect(direction, rect, column); };
    for (QRect* column : {&c.article, &c.theoretical, &c.minus, &c.count, &c.plus, &c.difference, &c.value})
        mirror(*column);
    return c;
}

StockAuditDelegate::StockAuditDelegate(const StockAuditModel& model, const QWidget* theme, QObject* parent)
    : QStyledItemDelegate(parent)
    , _model(model)
    , _theme(theme)
{
}

QSize StockAuditDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height is the same for each row, which the list relies on when it treats its items as
    // uniform.
    return {option.rect.width(), kRowHeight};
}

void StockAuditDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Product& p = _model.productAt(index.row());
    const double theoretical = _model.theoretical(p);
    const double counted = _model.counted(p);
    // Positive means more was counted than expected. This one figure drives the row tint, the
    // count box, the chip and the value.
    const double difference = counted - theoretical;
    const QColor orange = AppTheme::accentOrangeOf(_theme);
    const QColor green = AppTheme::primaryGreenOf(_theme);
    const QColor red = AppTheme::accentRedOf(_theme);
    const QColor text = AppTheme::textOf(_theme);
    const QColor subtle = AppTheme::textSubtleOf(_theme);

    // The view uses one painter for many rows, so the pen, brush and font set below are put back
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    painter->fillRect(rect, difference != 0 ? withAlpha(orange, 0.07) : AppTheme::cardOf(_theme));
    painter->setPen(AppTheme::borderSubtleOf(_theme));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const Columns c = columnsFor(rect, option.direction);
    const Qt::Alignment start = Qt::AlignLeading | Qt::AlignVCenter;
    QFont bold = option.font;
    bold.setPixelSize(14);
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(text);
    const QRect top(c.article.left(), rect.top() + 10, c.article.width(), 22);
    painter->drawText(top, start, painter->fontMetrics().elidedText(p.label, Qt::ElideRight, top.width()));
    QStringList details{p.ref};
    // The barcode is optional and may be blank; skipping it avoids a separator with nothing after
    // it.
    if (p.barcode && !p.barcode->trimmed().isEmpty())
        details << p.barcode->trimmed();
    if (!p.category.trimmed().isEmpty())
        details << p.category.trimmed();
    QFont small = option.font;
    small.setPixelSize(12);
    painter->setFont(small);
    painter->setPen(AppTheme::textMutedOf(_theme));
    const QRect bottom(c.article.left(), rect.top() + 34, c.article.width(), 18);
    painter->drawText(bottom, start, painter->fontMetrics().elidedText(details.join(QStringLiteral(" · ")), Qt::ElideRight, bottom.width()));

    const QFont figures = figuresFont(option.font, 15, true);
    painter->setFont(figures);
    painter->setPen(text);
    painter->drawText(c.theoretical, Qt::AlignCenter, StockAuditRules::formatQty(theoretical));

    const auto button = [&](const QRect& column, const QString& icon) {
        // The button is centred on the row's height: in a row 64 high starting at 0, the centre is
        // 31 and the box runs from 11 to 50.
        const QRect box(column.left(), column.center().y() - kButton / 2, kButton, kButton);
        painter->setPen(withAlpha(orange, 0.35));
        painter->setBrush(withAlpha(orange, 0.10));
        painter->drawRoundedRect(box, 8, 8);
        painter->setFont(iconFont(22));
        painter->setPen(orange);
        painter->drawText(box, Qt::AlignCenter, iconText(icon));
    };
    button(c.minus, QStringLiteral("remove"));
    button(c.plus, QStringLiteral("add"));
    // The row being typed in has a line edit over this spot, so its box is not drawn beneath. When
    // nothing is edited the id is empty, differs from each product's id, and the box is drawn.
    if (_model.editingId() != p.id) {
        const QRect box(c.count.left(), c.count.center().y() - kButton / 2, c.count.width(), kButton);
        painter->setPen(QPen(difference != 0 ? orange : AppTheme::borderOf(_theme), difference != 0 ? 1.5 : 1));
        painter->setBrush(AppTheme::surfaceOf(_theme));
        // The pen is centred on the outline, so pulling it in by 0.75, half of the thicker 1.5
        // pen, keeps the border inside the box.
        painter->drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        painter->setFont(figures);
        painter->setPen(difference != 0 ? orange : text);
        painter->drawText(box, Qt::AlignCenter, StockAuditRules::formatQty(counted));
    }

    painter->setFont(figures);
    if (difference == 0) {
        painter->setPen(subtle);
        painter->drawText(c.difference, Qt::AlignCenter, QStringLiteral("0"));
    } else {
        const QColor tone = difference > 0 ? green : red;
        const QRect chip(c.difference.left(), c.difference.center().y() - 14, c.difference.width(), 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(tone, 0.12));
        painter->drawRoundedRect(chip, 8, 8);
        painter->setPen(tone);
        painter->drawText(chip, Qt::AlignCenter, signedQty(difference));
    }
    // The value is the gap at cost price before tax: 10 expected, 8 counted and a cost of 2.50
    // give -5.00 in red. With a cost of zero the value stays grey even though the difference chip
    // is coloured.
    const double value = difference * p.costPriceHt;
    painter->setFont(figuresFont(option.font, 14, true));
    painter->setPen(value == 0 ? subtle : (value > 0 ? green : red));
    painter->drawText(c.value, Qt::AlignTrailing | Qt::AlignVCenter,
                      (value > 0 ? QStringLiteral("+") : QString()) + AppTheme::formatCurrency(value));
    painter->restore();
}

bool StockAuditDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only the release acts, so one tap makes one step; other events return false and are left to
    // the view.
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid())
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const Columns c = columnsFor(option.rect, option.direction);
    const qint64 id = _model.productAt(index.row()).id;
    // The test covers the column's full row height, so a tap just above or below the drawn button
    // still counts.
    if (c.minus.contains(at)) {
        emit stepTapped(id, -1);
        return true;
    }
    if (c.plus.contains(at)) {
        emit stepTapped(id, 1);
        return true;
    }
    if (c.count.contains(at)) {
        emit countTapped(id);
        return true;
    }
    return false;
}

QWidget* StockAuditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const Product& p = _model.productAt(index.row());
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("stockAuditInlineCount"));
    field->setAlignment(Qt::AlignCenter);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setFont(figuresFont(field->font(), 15, true));
    field->setText(StockAuditRules::formatQty(_model.counted(p)));
    // With the old count selected, the first key typed replaces it.
    field->selectAll();
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid %1; border-radius: 8px; background: %2; color: %3; }")
                             .arg(colourText(AppTheme::accentOrangeOf(_theme)), colourText(AppTheme::surfaceOf(_theme)),
                                  colourText(AppTheme::textOf(_theme))));
    // The id is copied into the lambda because the product reference and the row number may no
    // longer hold once the rows change.
    const qint64 id = p.id;
    // Signals are not const; the editor reports through the delegate that made it.
    auto* self = const_cast<StockAuditDelegate*>(this);
    // textEdited fires for the user's typing but not for setText, so filling the field in code
    // never reports a count.
    connect(field, &QLineEdit::textEdited, self, [self, id](const QString& text) { emit self->typed(id, text); });
    connect(field, &QLineEdit::returnPressed, self, [self] { emit self->typingFinished(); });
    return field;
}

void StockAuditDelegate::setEditorData(QWidget*, const QModelIndex&) const
{
    // The editor is filled once when created; later repaints of the row must not overwrite
    // what is being typed.
}

void StockAuditDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // Each edit is applied as it is typed.
}

void StockAuditDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const Columns c = columnsFor(option.rect, option.direction);
    // Same box as the one paint() leaves out for this row, so the editor lands exactly where the
    // count was.
    editor->setGeometry(c.count.left(), c.count.center().y() - kButton / 2, c.count.width(), kButton);
}
