/*
 * Draws each variant row as one card and turns taps on it into edits or signals. Painting, hit
 * testing, tooltips and editor placement all take left-to-right rectangles from layoutOf and
 * mirror them through visual, so they agree on where things are. A tap on a field goes from
 * editorEvent to editField, which records the field in _active and asks the view to edit;
 * createEditor then reads _active and stamps the field on the line edit. Typed text travels
 * through commitData and setModelData into the model.
 */
#include "views/management/variant_matrix_editor_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

constexpr int kPad = 12;
constexpr int kHeader = 40;
constexpr int kCaption = 18;
constexpr int kField = 42;
// The field number is kept on each line edit under this property, because _active changes when
// another field is opened.
const char* const kFieldProperty = "variantField";

// The index is the field number, 0 to 2, and is not checked. The row number is appended to the
// key, so the price editor of row 4 is named variant_price_4.
const QString& fieldKey(int field)
{
    static const QString keys[3] = {QStringLiteral("variant_barcode_"), QStringLiteral("variant_price_"), QStringLiteral("variant_stock_")};
    return keys[field];
}

const QString& fieldCaption(int field)
{
    static const QString captions[3] = {QStringLiteral("Code-barres"), QStringLiteral("Prix TTC forcé"), QStringLiteral("Stock")};
    return captions[field];
}

// The rectangles are mirrored by hand, so the start side is told as an absolute one: a painter
// that follows the view's direction would mirror a plain left or right a second time.
Qt::Alignment leading(const QStyleOptionViewItem& option)
{
    return Qt::AlignAbsolute | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

// Left-to-right rectangles come back unchanged. In right-to-left, a delete button at x 744 to 787
// of an 800-wide row at x 0 moves to 12 to 55.
QRect visual(const QStyleOptionViewItem& option, const QRect& logical)
{
    return QStyle::visualRect(option.direction, option.rect, logical);
}

} // namespace

VariantMatrixEditorDelegate::VariantMatrixEditorDelegate(QWidget* themeContext, QObject* parent)
    : QStyledItemDelegate(parent)
    , _theme(themeContext)
{
}

// The result depends on the rectangle alone. QRect::right() is left + width - 1, which is why some
// offsets are one more than the gap they leave.
VariantMatrixEditorDelegate::Layout VariantMatrixEditorDelegate::layoutOf(const QRect& rect)
{
    Layout l;
    const QRect card = rect.adjusted(0, 4, 0, -4);
    const QRect inner = card.adjusted(kPad, kPad, -kPad, -kPad);
    const int headerMid = inner.top() + kHeader / 2;
    l.dot = QRect(inner.left(), headerMid - 7, 14, 14);
    // Starting 2 above the 40-pixel header centres the 44-pixel square on it, and right() - 43
    // makes it end flush with the inner edge.
    l.remove = QRect(inner.right() - 43, inner.top() - 2, 44, 44);
    // On a phone-wide card a full-size SKU chip would leave the label a few letters.
    const int skuWidth = std::clamp(inner.width() / 3, 110, 190);
    // A 360-wide card has 336 inside and gives the chip 112; an 800-wide one has 776 and is held
    // at 190.
    l.sku = QRect(l.remove.left() - 8 - skuWidth, headerMid - 14, skuWidth, 28);
    // At 800 wide the dot ends at 25 and the SKU starts at 546, so the label runs from 35 to 537,
    // 8 pixels short of the SKU.
    l.label = QRect(l.dot.right() + 10, inner.top(), l.sku.left() - l.dot.right() - 18, kHeader);
    // The outer width is tested here as in sizeHint. The two tests must agree, or the card's
    // height would not fit its lines. A width of exactly 560 is still the wide arrangement.
    const bool compact = rect.width() < compactWidth;
    const int firstTop = inner.top() + kHeader + 8;
    auto place = [&](int field, int left, int top, int width) {
        l.captions[field] = QRect(left, top, width, kCaption);
        l.fields[field] = QRect(left, top + kCaption + 2, width, kField);
    };
    const int gap = 10;
    if (compact) {
        place(VariantMatrixEditorModel::barcode, inner.left(), firstTop, inner.width() - kField - 6);
        const int secondTop = firstTop + kCaption + 2 + kField + 8;
        const int half = (inner.width() - gap) / 2;
        place(VariantMatrixEditorModel::price, inner.left(), secondTop, half);
        // Stock takes what the halving leaves, so no pixel is lost: 337 inside gives 163 to the
        // price and 164 to the stock.
        place(VariantMatrixEditorModel::stock, inner.left() + half + gap, secondTop, inner.width() - half - gap);
    } else {
        // The three columns share the room 5:3:2 once both gaps are taken out. With 776 inside,
        // 756 is split into 378, 226 and 152, the stock absorbing the rounding.
        const int room = inner.width() - 2 * gap;
        const int barcodeWidth = room * 5 / 10;
        const int priceWidth = room * 3 / 10;
        place(VariantMatrixEditorModel::barcode, inner.left(), firstTop, barcodeWidth - kField - 6);
        place(VariantMatrixEditorModel::price, inner.left() + barcodeWidth + gap, firstTop, priceWidth);
        place(VariantMatrixEditorModel::stock, inner.left() + barcodeWidth + priceWidth + 2 * gap, firstTop,
              room - barcodeWidth - priceWidth);
    }
    const QRect barcode = l.fields[VariantMatrixEditorModel::barcode];
    // The button fills the 48 pixels taken off the barcode field above: a 6-pixel gap, then 42 for
    // the square.
    l.generate = QRect(barcode.right() + 7, barcode.top(), kField, kField);
    return l;
}

QSize VariantMatrixEditorDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int width = option.rect.width() > 0 ? option.rect.width() : (option.widget ? option.widget->width() : 800);
    const int fieldsBlock = kCaption + 2 + kField;
    const int lines = width < compactWidth ? 2 : 1;
    // Adds up the same steps as layoutOf, from the 4-pixel margins inwards: 142 for a wide card,
    // 212 for a compact one. A spacing changed there must change here too.
    return {width, 8 + 2 * kPad + kHeader + 8 + lines * fieldsBlock + (lines - 1) * 8};
}

void VariantMatrixEditorDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // _theme turns null if its widget is destroyed; the view's own widget then supplies the
    // colours.
    const QWidget* theme = _theme ? _theme.data() : option.widget;
    const Layout l = layoutOf(option.rect);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    // Each text takes its own direction: a French caption stays whole beside Arabic.
    p->setLayoutDirection(Qt::LayoutDirectionAuto);
    QPainterPath card;
    // The half-pixel inset puts the 1-pixel border on whole pixels, which keeps it sharp under
    // antialiasing.
    card.addRoundedRect(QRectF(option.rect.adjusted(0, 4, 0, -4)).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p->fillPath(card, AppTheme::cardOf(theme));
    p->setPen(QPen(AppTheme::borderOf(theme), 1));
    p->drawPath(card);

    const QVariant colour = index.data(VariantMatrixEditorModel::ColourRole);
    // Without a colour no dot is drawn, and the label starts in the dot's place.
    int labelLeft = l.dot.left();
    if (colour.isValid()) {
        p->setPen(QPen(AppTheme::borderStrongOf(theme), 1));
        p->setBrush(colour.value<QColor>());
        p->drawEllipse(visual(option, l.dot));
        labelLeft = l.label.left();
    }
    QRect label = l.label;
    label.setLeft(labelLeft);
    QFont bold = option.font;
    bold.setPixelSize(16);
    bold.setWeight(QFont::Bold);
    p->setFont(bold);
    p->setPen(AppTheme::textOf(theme));
    const QString name = index.data(Qt::DisplayRole).toString();
    p->drawText(visual(option, label), Qt::AlignVCenter | leading(option) | Qt::TextSingleLine,
                QFontMetrics(bold).elidedText(name.isEmpty() ? QStringLiteral("—") : name, Qt::ElideRight, label.width()));

    QFont small = option.font;
    small.setPixelSize(12);
    small.setWeight(QFont::DemiBold);
    const QString sku = index.data(VariantMatrixEditorModel::SkuRole).toString();
    const QRect skuRect = visual(option, l.sku);
    const QString skuShown = QFontMetrics(small).elidedText(sku, Qt::ElideMiddle, skuRect.width() - 16);
    const int skuWidth = QFontMetrics(small).horizontalAdvance(skuShown) + 16;
    // The chip shrinks to its text plus 8 pixels a side and stays against the delete button, which
    // is on the left in right-to-left.
    QRect chip = option.direction == Qt::RightToLeft ? QRect(skuRect.left(), skuRect.top(), skuWidth, skuRect.height())
                                                     : QRect(skuRect.right() - skuWidth + 1, skuRect.top(), skuWidth, skuRect.height());
    p->setPen(Qt::NoPen);
    p->setBrush(AppTheme::chipBgOf(theme));
    p->drawRoundedRect(chip, 8, 8);
    p->setFont(small);
    p->setPen(AppTheme::textMutedOf(theme));
    p->drawText(chip, Qt::AlignCenter, skuShown);

    // Expects a rectangle already mirrored. It leaves its own font, pen and brush on the painter,
    // so what is drawn next sets them again.
    auto glyph = [&](const QRect& r, const QString& icon, const QColor& ink) {
        p->setPen(Qt::NoPen);
        p->setBrush(withAlpha(ink, 0.12));
        p->drawRoundedRect(r, 8, 8);
        QFont font(MaterialIcons::fontFamily());
        font.setPixelSize(22);
        p->setFont(font);
        p->setPen(ink);
        p->drawText(r, Qt::AlignCenter, MaterialIcons::named(icon).text());
    };
    glyph(visual(option, l.remove), QStringLiteral("delete"), AppTheme::accentRedOf(theme));
    glyph(visual(option, l.generate), QStringLiteral("qr_code"), AppTheme::accentBlueOf(theme));

    QFont text = option.font;
    text.setPixelSize(15);
    for (int f = 0; f < 3; ++f) {
        p->setFont(small);
        p->setPen(AppTheme::textMutedOf(theme));
        p->drawText(visual(option, l.captions[f]), Qt::AlignVCenter | leading(option), fieldCaption(f));
        const QRect box = visual(option, l.fields[f]);
        p->setPen(QPen(AppTheme::borderStrongOf(theme), 1));
        p->setBrush(AppTheme::surfaceOf(theme));
        p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QString value = index.data(VariantMatrixEditorModel::roleOf(VariantMatrixEditorModel::Field(f))).toString();
        QColor ink = AppTheme::textOf(theme);
        // An empty value shows the same hint that createEditor gives the line edit, in a subtler
        // ink, so opening the field does not change its wording. Stock has no hint.
        if (value.isEmpty()) {
            value = f == VariantMatrixEditorModel::barcode ? QStringLiteral("EAN-13...") : f == VariantMatrixEditorModel::price ? _priceHint : QString();
            ink = AppTheme::textSubtleOf(theme);
        }
        p->setFont(text);
        p->setPen(ink);
        p->drawText(box.adjusted(10, 0, -10, 0), Qt::AlignVCenter | leading(option) | Qt::TextSingleLine,
                    QFontMetrics(text).elidedText(value, Qt::ElideRight, box.width() - 20));
    }
    p->restore();
}

// One index covers the whole row, so the field cannot come from it; _active must be set before the
// view calls this.
QWidget* VariantMatrixEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    const int field = int(_active);
    editor->setObjectName(fieldKey(field) + QString::number(index.row()));
    editor->setProperty(kFieldProperty, field);
    editor->setPlaceholderText(field == VariantMatrixEditorModel::barcode ? QStringLiteral("EAN-13...")
                               : field == VariantMatrixEditorModel::price ? _priceHint
                                                                          : QString());
    if (field != VariantMatrixEditorModel::barcode)
        editor->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QFont font = editor->font();
    font.setPixelSize(15);
    editor->setFont(font);
    editor->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid %1; border-radius: 8px; padding: 0 8px; background: %2; color: %3; }")
                              .arg(colourText(AppTheme::accentBlueOf(_theme)), colourText(AppTheme::surfaceOf(_theme)),
                                   colourText(AppTheme::textOf(_theme))));
    // Each key reaches the row at once, so that the total follows the typing.
    connect(editor, &QLineEdit::textEdited, this, [this, editor] { emit const_cast<VariantMatrixEditorDelegate*>(this)->commitData(editor); });
    // Guarded by a QPointer, so it turns null once the view has deleted the editor.
    _current = editor;
    if (_onEditor)
        _onEditor(editor, fieldCaption(field), field != VariantMatrixEditorModel::barcode);
    return editor;
}

void VariantMatrixEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    const QString value = index.data(VariantMatrixEditorModel::BarcodeRole + line->property(kFieldProperty).toInt()).toString();
    // Since each key is committed, the view can call this again while the user types. Setting an
    // equal text would still send the cursor to the end.
    if (line->text() != value)
        line->setText(value);
}

void VariantMatrixEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    // The roles must follow BarcodeRole in field order for this sum to find the right one.
    model->setData(index, line->text(), VariantMatrixEditorModel::BarcodeRole + line->property(kFieldProperty).toInt());
}

void VariantMatrixEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const Layout l = layoutOf(option.rect);
    // Uses the painted box of the same field, so the editor covers the value beneath it.
    editor->setGeometry(visual(option, l.fields[editor->property(kFieldProperty).toInt()]));
}

bool VariantMatrixEditorDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                              const QModelIndex& index)
{
    // Acting on the release alone makes one tap count once; other events go to the base class.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const Layout l = layoutOf(option.rect);
    if (visual(option, l.remove).contains(at)) {
        emit removeRequested(index.row());
        return true;
    }
    if (visual(option, l.generate).contains(at)) {
        emit generateBarcodeRequested(index.row());
        return true;
    }
    for (int f = 0; f < 3; ++f)
        if (visual(option, l.fields[f]).contains(at)) {
            // The tap is consumed even when the option carries no view to open an editor in.
            if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget)))
                editField(view, index, VariantMatrixEditorModel::Field(f));
            return true;
        }
    return false;
}

void VariantMatrixEditorDelegate::editField(QAbstractItemView* view, const QModelIndex& index, VariantMatrixEditorModel::Field field)
{
    // The view keeps one editor per index and a row is a single index, so going from price to
    // stock in one row also needs the first closed. The commit comes before the close, after which
    // the view no longer ties the editor to its row.
    if (_current) {
        QLineEdit* open = _current;
        emit commitData(open);
        emit closeEditor(open, QAbstractItemDelegate::NoHint);
    }
    // Set before edit(), which calls createEditor before it returns.
    _active = field;
    view->edit(index);
    if (_current)
        _current->setFocus();
}

bool VariantMatrixEditorDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                            const QModelIndex& index)
{
    const Layout l = layoutOf(option.rect);
    if (visual(option, l.remove).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Supprimer la variante"), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
