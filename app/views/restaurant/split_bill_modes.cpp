// The split bill's three tab bodies and its method chips.

#include "views/restaurant/split_bill_dialog.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/auth/left_to_right_text.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/setup/setup_wizard_widgets.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Tolerance for quantities held as doubles. A chosen quantity counts as selected only above it,
// and as complete once it is within it of the line's quantity: on a line of 2.5, a choice of
// 2.4999999999 is full, so the plus key is off and the next tap clears the row.
constexpr double kTiny = 0.000001;
// Alpha first, then red, green and blue; the alpha byte is FF, so the colour is opaque. It is the
// accent of the meal voucher chip.
constexpr QRgb kTeal = 0xFF0D9488;

// Goes through fromRgba because the QColor constructor that takes a QRgb ignores the alpha byte,
// while this keeps it.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// A by-item row: the whole row is one touch target, its stepper keys are their own.
class TapFrame : public QFrame {
public:
    explicit TapFrame(std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , _onTap(std::move(onTap))
    {
        // Strong focus lets the row be reached by Tab as well as by a click. Without it the Space
        // handling below would get no key, and the focus border that refreshItemTab gives the row
        // would not show.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The tap counts on release and only inside the frame, so sliding off the row before
        // letting go cancels it. The callback can lead to a rebuild of the rows, but that retires
        // this frame with deleteLater, so the base call that follows still has a live object.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap)
            _onTap();
        QFrame::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Space picks the row; Enter stays with the dialog's primary button.
        if (event->key() == Qt::Key_Space && _onTap) {
            _onTap();
            // Returning without the base class leaves the event accepted, so the same Space does
            // not travel on to the parent widgets.
            return;
        }
        QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> _onTap;
};

// Size and weight go into the font and only the colour into the style sheet. The refresh methods
// can therefore replace the whole sheet to recolour a label, as refreshItemTab does with the
// header, without losing its size.
QLabel* textLabel(const QString& text, QWidget* parent, int pixelSize, bool bold, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(colour)));
    return label;
}

// Same split as textLabel, with the font taken from figuresFont. The label starts without text;
// its amount or count is written later.
QLabel* figureLabel(QWidget* parent, int pixelSize, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setFont(figuresFont(label->font(), pixelSize, true));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(colour)));
    return label;
}

QPushButton* keyButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter belongs to the primary button, whichever key had the focus.
    button->setAutoDefault(false);
    button->setMinimumWidth(0);
    return button;
}

// The content is resized to the viewport's width and the horizontal bar is off, so a row wider
// than the viewport is cut rather than scrolled. The scroll area takes ownership of the content.
QScrollArea* scrollOf(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

// Sets the enabled state and the look of a plus or minus key together, so the two cannot disagree.
// The sheet is written afresh on each call; the icon set when the key was built is left alone.
// `context` is the widget the theme colours are read for.
void styleStepKey(QPushButton* key, bool enabled, const QWidget* context)
{
    const QColor blue = rgb(OrderPanelStyle::blue);
    QColor muted = AppTheme::textMutedOf(context);
    muted.setAlphaF(0.38);
    key->setEnabled(enabled);
    key->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; font-size: 20px;"
                                      " font-weight: 700; }"
                                      "QPushButton:focus { border: 2px solid %4; }")
                           .arg(colourText(AppTheme::cardOf(context)), colourText(enabled ? blue : muted),
                                colourText(enabled ? withAlpha(blue, 0.45) : withAlpha(AppTheme::borderOf(context), 0.5)), colourText(blue)));
}

} // namespace

// Any method other than card and meal voucher gets the cash label. The height is fixed here from
// `_short`, so that flag has to be known before the chips are built.
QPushButton* SplitBillDialog::_buildMethodChip(PaymentMethodType method, const QString& objectName)
{
    const QString label = method == PaymentMethodType::card ? QStringLiteral("Carte / TPE")
                          : method == PaymentMethodType::mealVoucher ? QStringLiteral("Ticket Resto")
                                                                     : QStringLiteral("Espèces");
    auto* chip = keyButton(label, objectName, this);
    // The enum value travels on the button itself; refreshMethodChips reads it back, so the chips
    // need no parallel list of methods.
    chip->setProperty("method", int(method));
    chip->setMinimumHeight(_short ? 44 : 48);
    connect(chip, &QPushButton::clicked, this, [this, method] { selectMethod(method); });
    return chip;
}

// Repaints the chips from `_selectedMethod`. The chosen one is filled with its accent and has a
// white icon; the others keep the card colour with a faint accent border. They are all disabled
// while a part is being written, so the method cannot change under it.
void SplitBillDialog::refreshMethodChips()
{
    for (QPushButton* chip : std::as_const(_methodChips)) {
        const auto method = PaymentMethodType(chip->property("method").toInt());
        const QRgb accent = method == PaymentMethodType::card ? OrderPanelStyle::blue
                            : method == PaymentMethodType::mealVoucher ? kTeal
                                                                        : OrderPanelStyle::green;
        const bool chosen = method == _selectedMethod;
        chip->setIcon(glyphIcon(methodIcon(method), chosen ? QColor(Qt::white) : rgb(accent), 20));
        chip->setProperty("selected", chosen);
        // The chip's own minimum height is passed back in, which keeps the 44 or 48 pixels chosen
        // when it was built.
        styleButton(chip, chosen ? rgb(accent) : AppTheme::cardOf(this), chosen ? QColor(Qt::white) : AppTheme::textOf(this),
                    chip->minimumHeight(), chosen ? rgb(accent) : withAlpha(rgb(accent), 0.45), true);
        // Has to come after styleButton: the rule is appended to the sheet in place, and between
        // rules of equal weight the later one wins. Appending first would lose the thicker border.
        if (chosen)
            chip->setStyleSheet(chip->styleSheet() + QStringLiteral(" QPushButton { border-width: 2px; }"));
        chip->setEnabled(!_isProcessing);
    }
}

// ---- By item ----

QWidget* SplitBillDialog::_buildItemSplitTab()
{
    _itemStack = new QStackedWidget(this);
    _itemStack->setObjectName(QStringLiteral("splitItemTab"));
    auto* empty = textLabel(QStringLiteral("Tous les articles de cette note ont été encaissés."), _itemStack, 15, true, AppTheme::textMutedOf(this));
    empty->setObjectName(QStringLiteral("splitItemsAllPaid"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    // Added first, so it is page 0 of the stack. refreshItemTab picks the page by number: 0
    // without lines, 1 with the list, and swapping the two addWidget calls would show the wrong
    // one.
    _itemStack->addWidget(empty);

    auto* content = new QWidget(_itemStack);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout();
    header->setSpacing(8);
    _itemHeader = textLabel(QString(), content, 14, true, AppTheme::textMutedOf(this));
    _itemHeader->setObjectName(QStringLiteral("splitItemsHeader"));
    _itemPill = figureLabel(content, 14, Qt::white);
    _itemPill->setObjectName(QStringLiteral("splitItemsPill"));
    _selectAll = keyButton(QStringLiteral("Tout sélectionner"), QStringLiteral("splitSelectAll"), content);
    _selectNone = keyButton(QStringLiteral("Aucun"), QStringLiteral("splitSelectNone"), content);
    styleButton(_selectAll, AppTheme::cardOf(this), rgb(OrderPanelStyle::blue), 44, AppTheme::borderOf(this), true);
    styleButton(_selectNone, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this));
    connect(_selectAll, &QPushButton::clicked, this, &SplitBillDialog::selectAllLines);
    connect(_selectNone, &QPushButton::clicked, this, &SplitBillDialog::selectNoLine);
    // Keeps the pill at the size of its text, so that its coloured background does not stretch
    // with the header row.
    _itemPill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    header->addWidget(_itemHeader);
    header->addWidget(_itemPill, 0, Qt::AlignVCenter);
    header->addStretch(1);
    // On a narrow dialog the two buttons get a row of their own at equal widths; otherwise they
    // share the header's row, pushed to its end by the stretch.
    if (_narrow) {
        column->addLayout(header);
        auto* buttons = new QHBoxLayout();
        buttons->addWidget(_selectAll, 1);
        buttons->addWidget(_selectNone, 1);
        column->addLayout(buttons);
    } else {
        header->addWidget(_selectAll);
        header->addWidget(_selectNone);
        column->addLayout(header);
    }
    _itemRowsHost = new QWidget(content);
    _itemRowsLayout = new QVBoxLayout(_itemRowsHost);
    _itemRowsLayout->setContentsMargins(0, 0, 4, 0);
    _itemRowsLayout->setSpacing(6);
    // This stretch stays the last item of the layout and holds the rows against the top.
    // rebuildItemRows inserts in front of it.
    _itemRowsLayout->addStretch(1);
    _itemScroll = scrollOf(_itemRowsHost, content);
    _itemScroll->setObjectName(QStringLiteral("splitItemsScroll"));
    column->addWidget(_itemScroll, 1);
    _itemStack->addWidget(content);
    return _itemStack;
}

// Creates the row widgets again only when the lines have changed. An ordinary selection change
// keeps the widgets, and with them the focus and the scroll position, and leaves the repainting to
// refreshItemTab.
void SplitBillDialog::rebuildItemRows()
{
    const QList<CartItem>& lines = _figures.lines;
    QString key;
    // The key joins label, quantity and discounted unit price of the lines in order. The control
    // characters keep the fields apart: without them label "A1" with quantity 2 and label "A" with
    // quantity 12 would both read "A12".
    for (const CartItem& line : lines)
        key += line.product.label + u'\x1f' + QString::number(line.quantity, 'g', 12) + u'\x1f'
               + QString::number(line.unitPriceDiscountedTtc(), 'g', 12) + u'\x1e';
    if (key == _itemRowsKey && _itemRows.size() == lines.size())
        return;
    _itemRowsKey = key;
    // The old rows leave the layout and are hidden at once but destroyed later, from the event
    // loop. A rebuild can be reached from a row's own tap or stepper key, and deleting directly
    // would destroy the sender while its handler is still running.
    for (const ItemRow& row : std::as_const(_itemRows)) {
        _itemRowsLayout->removeWidget(row.row);
        row.row->hide();
        row.row->deleteLater();
    }
    _itemRows.clear();
    const QColor text = AppTheme::textOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    for (int i = 0; i < lines.size(); ++i) {
        const CartItem& line = lines.at(i);
        // A line of one unit or less, such as 0.35 of a weighed article, gets no stepper: it is
        // taken whole or not at all. onRowTap uses the same limit.
        const bool multi = line.quantity > 1.000001;
        ItemRow r;
        // The handlers capture the line's index, not the line. They stay right because a change in
        // the key, including the order of differing lines, builds new rows with new indexes.
        auto* frame = new TapFrame([this, i] { onRowTap(i); }, _itemRowsHost);
        frame->setObjectName(QStringLiteral("splitItemRow"));
        frame->setProperty("lineIndex", i);
        r.row = frame;
        auto* outer = new QHBoxLayout(frame);
        outer->setContentsMargins(10, 8, 10, 8);
        outer->setSpacing(10);
        r.tick = new QLabel(frame);
        r.tick->setFixedSize(26, 26);
        r.tick->setAlignment(Qt::AlignCenter);
        r.tick->setFont(iconFont(18));
        outer->addWidget(r.tick, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        r.title = textLabel(line.product.label, frame, 15, true, text);
        r.title->setWordWrap(true);
        // Caps a wrapped title at two lines of text, or four on a narrow dialog, so one long label
        // cannot push the other rows away. With a line spacing of 18 that is 38 or 74 pixels.
        r.title->setMaximumHeight(QFontMetrics(r.title->font()).lineSpacing() * (_narrow ? 4 : 2) + 2);
        texts->addWidget(r.title);
        QStringList names;
        for (const ProductModifier& modifier : line.selectedModifiers)
            names << modifier.name;
        if (!names.isEmpty()) {
            r.modifiers = textLabel(names.join(QStringLiteral(" • ")), frame, 12, false, muted);
            texts->addWidget(r.modifiers);
        }
        const QString price = AppTheme::formatCurrency(line.unitPriceDiscountedTtc());
        r.price = textLabel(multi ? price + QStringLiteral(" / u • Qté ") + _formatQty(line.quantity) : price, frame, 12, false, muted);
        texts->addWidget(r.price);
        QHBoxLayout* stepper = nullptr;
        // For single lines `minus`, `quantity` and `plus` stay null in the row. Code that uses
        // them must test first, as refreshItemTab does through `quantity`.
        if (multi) {
            stepper = new QHBoxLayout();
            stepper->setSpacing(6);
            r.minus = keyButton(QString(), QStringLiteral("splitItemMinus"), frame);
            r.minus->setIcon(glyphIcon(QStringLiteral("remove"), rgb(OrderPanelStyle::blue), 20));
            r.plus = keyButton(QString(), QStringLiteral("splitItemPlus"), frame);
            r.plus->setIcon(glyphIcon(QStringLiteral("add"), rgb(OrderPanelStyle::blue), 20));
            for (QPushButton* key : {r.minus, r.plus})
                key->setFixedSize(44, 44);
            r.quantity = figureLabel(frame, 15, text);
            r.quantity->setObjectName(QStringLiteral("splitItemQty"));
            r.quantity->setAlignment(Qt::AlignCenter);
            // Reserves room for a wide text in advance, so the plus and minus keys do not shift
            // under the finger as the figures change.
            r.quantity->setMinimumWidth(QFontMetrics(r.quantity->font()).horizontalAdvance(QStringLiteral("00.5 / 00.5")));
            connect(r.minus, &QPushButton::clicked, this, [this, i] { stepRow(i, -1); });
            connect(r.plus, &QPushButton::clicked, this, [this, i] { stepRow(i, +1); });
            if (_narrow)
                stepper->addWidget(textLabel(QStringLiteral("Qté à encaisser"), frame, 12, false, muted));
            stepper->addStretch(_narrow ? 1 : 0);
            stepper->addWidget(r.minus);
            stepper->addWidget(r.quantity);
            stepper->addWidget(r.plus);
            if (_narrow)
                texts->addLayout(stepper);
        }
        outer->addLayout(texts, 1);
        if (stepper && !_narrow)
            outer->addLayout(stepper);
        r.amount = figureLabel(frame, 16, text);
        r.amount->setObjectName(QStringLiteral("splitItemAmount"));
        r.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Sized for the whole line's total, because the amount shrinks to the chosen part once
        // something is selected. The column keeps its width between the two.
        r.amount->setMinimumWidth(QFontMetrics(r.amount->font()).horizontalAdvance(AppTheme::formatCurrency(line.totalTtc())) + 4);
        outer->addWidget(r.amount, 0, _narrow ? Qt::AlignTop : Qt::AlignVCenter);
        // count() - 1 is the position just before the trailing stretch, so the rows keep the order
        // of the lines.
        _itemRowsLayout->insertWidget(_itemRowsLayout->count() - 1, frame);
        // A child created under a parent that is already visible starts hidden; showing it here
        // makes it appear without waiting for the layout's own deferred show.
        frame->show();
        _itemRows << r;
    }
}

// Redraws the tab from `_figures` and the selection and changes neither. The figures must be up to
// date before it runs, as the rows are built and painted from the same lines.
void SplitBillDialog::refreshItemTab()
{
    const Figures& f = _figures;
    _itemStack->setCurrentIndex(f.lines.isEmpty() ? 0 : 1);
    // Comes before the painting loop below, which pairs row i with line i and needs the two lists
    // to match.
    rebuildItemRows();
    const QColor blue = rgb(OrderPanelStyle::blue);
    if (f.selectedUnits == 0) {
        _itemHeader->setText(QStringLiteral("Touchez une ligne pour sélectionner :"));
        _itemHeader->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    } else {
        const QString s = f.selectedUnits >= 2 ? QStringLiteral("s") : QString();
        _itemHeader->setText(QString::number(f.selectedUnits) + QStringLiteral(" article") + s + QStringLiteral(" sélectionné") + s);
        _itemHeader->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(blue)));
    }
    // Hidden below half a cent, where the amount would be shown as zero.
    _itemPill->setVisible(f.selectedTotal > 0.005);
    _itemPill->setText(AppTheme::formatCurrency(f.selectedTotal));
    _itemPill->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 11px; padding: 2px 10px;").arg(colourText(blue)));
    _selectAll->setEnabled(!_isProcessing);
    // Off when nothing is chosen, matching selectNoLine, which does nothing on an empty selection.
    _selectNone->setEnabled(!_isProcessing && !_selectedQtyByIndex.empty());

    const QColor text = AppTheme::textOf(this);
    for (int i = 0; i < _itemRows.size() && i < f.lines.size(); ++i) {
        const ItemRow& r = _itemRows.at(i);
        const CartItem& line = f.lines.at(i);
        const double q = line.quantity;
        // The lines can change between two redraws while the selection stays, so a stored quantity
        // may exceed what the line now holds. With 3 chosen and 2 left on the line, the row works
        // with 2.
        const double chosen = std::clamp(selectedQty(i), 0.0, q);
        const bool selected = chosen > kTiny;
        r.row->setProperty("selected", selected);
        r.row->setStyleSheet(QStringLiteral("#splitItemRow { background: %1; border: %2px solid %3; border-radius: 12px; }"
                                            "#splitItemRow:focus { border: 2px solid %4; }")
                                 .arg(colourText(selected ? withAlpha(blue, 0.08) : AppTheme::cardOf(this)),
                                      selected ? QStringLiteral("2") : QStringLiteral("1"), colourText(selected ? blue : AppTheme::borderOf(this)),
                                      colourText(AppTheme::accentBlueOf(this))));
        r.tick->setText(selected ? iconText(QStringLiteral("check")) : QString());
        r.tick->setStyleSheet(selected ? QStringLiteral("color: white; background: %1; border-radius: 6px;").arg(colourText(blue))
                                       : QStringLiteral("background: transparent; border: 2px solid %1; border-radius: 6px;")
                                             .arg(colourText(AppTheme::borderStrongOf(this))));
        if (r.quantity) {
            r.quantity->setText(_formatQty(chosen) + QStringLiteral(" / ") + _formatQty(q));
            r.quantity->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(selected ? blue : text)));
            // The minus key stops at nothing chosen and the plus key at the full quantity, the
            // same limits stepRow checks, so an enabled key has an effect.
            styleStepKey(r.minus, chosen > kTiny && !_isProcessing, this);
            styleStepKey(r.plus, chosen < q - kTiny && !_isProcessing, this);
        }
        const double unit = line.unitPriceDiscountedTtc();
        // An unselected row shows the price of the whole line, a selected one only the chosen
        // part. Three units at 12.00 read 36.00, then 24.00 once two are chosen.
        r.amount->setText(AppTheme::formatCurrency(selected ? unit * chosen : unit * q));
        r.amount->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(selected ? blue : text)));
    }
}

// A tap adds one unit and, once the line is complete, the next tap clears it. The choice goes
// through setSelectedQty and refresh, which reworks the figures and repaints. Ignored while a part
// is being written or when the index no longer fits the lines.
void SplitBillDialog::onRowTap(int index)
{
    if (_isProcessing || index < 0 || index >= _figures.lines.size())
        return;
    playClick(this);
    const double q = _figures.lines.at(index).quantity;
    const double chosen = std::clamp(selectedQty(index), 0.0, q);
    // The step is cut to what is left of the line. With a quantity of 2.5, successive taps give 1,
    // 2, 2.5 and then 0. At 0.35 the first tap takes 0.35 and the second clears it.
    if (q > 1.000001)
        setSelectedQty(index, chosen < q - kTiny ? std::clamp(chosen + std::min(1.0, q - chosen), 0.0, q) : 0.0);
    else
        setSelectedQty(index, chosen > kTiny ? 0.0 : q);
    refresh();
}

// Unlike a tap on the row, a step does not wrap round: at either end it returns with no sound and
// no redraw. Only the sign of `direction` matters, and one call moves by one unit at most.
void SplitBillDialog::stepRow(int index, int direction)
{
    if (_isProcessing || index < 0 || index >= _figures.lines.size())
        return;
    const double q = _figures.lines.at(index).quantity;
    const double chosen = std::clamp(selectedQty(index), 0.0, q);
    if (direction < 0 && chosen > kTiny) {
        playClick(this);
        // A step that would end at or below zero becomes exactly 0, so no sliver stays selected.
        // From 2.5 the minus key gives 1.5, 0.5 and 0, not the 2, 1 and 0 one might expect.
        setSelectedQty(index, chosen - 1 > kTiny ? chosen - 1 : 0.0);
    } else if (direction > 0 && chosen < q - kTiny) {
        playClick(this);
        setSelectedQty(index, std::clamp(chosen + std::min(1.0, q - chosen), 0.0, q));
    } else {
        return;
    }
    refresh();
}

// Raises the lines to their full quantity, including those chosen in part. The single refresh
// after the loop avoids a redraw for each line.
void SplitBillDialog::selectAllLines()
{
    if (_isProcessing)
        return;
    playClick(this);
    for (int i = 0; i < _figures.lines.size(); ++i)
        setSelectedQty(i, _figures.lines.at(i).quantity);
    refresh();
}

// With nothing selected there is no sound and no redraw.
void SplitBillDialog::selectNoLine()
{
    if (_isProcessing || _selectedQtyByIndex.empty())
        return;
    playClick(this);
    _selectedQtyByIndex.clear();
    refresh();
}

// ---- Equal shares ----

QWidget* SplitBillDialog::_buildEqualSplitTab()
{
    const QColor blue = rgb(OrderPanelStyle::blue);
    const QColor green = rgb(OrderPanelStyle::green);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(8);
    column->addWidget(textLabel(QStringLiteral("Nombre de convives"), content, 14, true, AppTheme::textOf(this)));

    QList<QWidget*> tiles;
    // Tiles exist for 2 to 6 guests only; larger counts are reached with the stepper.
    // refreshEqualTab finds the chosen tile by reading the number back from its text, so that text
    // must remain a plain number.
    for (int n = 2; n <= 6; ++n) {
        QPushButton* tile = keyButton(QString::number(n), QStringLiteral("splitGuestTile") + QString::number(n), content);
        tile->setMinimumSize(54, 48);
        connect(tile, &QPushButton::clicked, this, [this, n] {
            playClick(this);
            setGuestCount(n);
        });
        _guestTiles << tile;
        tiles << tile;
    }
    _guestStepper = new QFrame(content);
    _guestStepper->setObjectName(QStringLiteral("splitGuestStepper"));
    auto* stepperRow = new QHBoxLayout(_guestStepper);
    stepperRow->setContentsMargins(4, 2, 4, 2);
    stepperRow->setSpacing(4);
    _guestMinus = keyButton(QString(), QStringLiteral("splitGuestMinus"), _guestStepper);
    _guestMinus->setIcon(glyphIcon(QStringLiteral("remove"), blue, 20));
    _guestPlus = keyButton(QString(), QStringLiteral("splitGuestPlus"), _guestStepper);
    _guestPlus->setIcon(glyphIcon(QStringLiteral("add"), blue, 20));
    for (QPushButton* key : {_guestMinus, _guestPlus})
        key->setFixedSize(44, 44);
    _guestCountLabel = figureLabel(_guestStepper, 18, AppTheme::textOf(this));
    _guestCountLabel->setObjectName(QStringLiteral("splitGuestCount"));
    _guestCountLabel->setAlignment(Qt::AlignCenter);
    _guestCountLabel->setMinimumWidth(32);
    connect(_guestMinus, &QPushButton::clicked, this, [this] {
        playClick(this);
        // No check of the bounds is needed here: setGuestCount clamps, so a step below 2 stays at
        // 2.
        setGuestCount(_splitGuestCount - 1);
    });
    connect(_guestPlus, &QPushButton::clicked, this, [this] {
        playClick(this);
        setGuestCount(_splitGuestCount + 1);
    });
    stepperRow->addWidget(_guestMinus);
    stepperRow->addWidget(_guestCountLabel);
    stepperRow->addWidget(_guestPlus);
    if (_narrow) {
        column->addWidget(new SetupChipFlow(tiles, 5, content));
        auto* row = new QHBoxLayout();
        row->addWidget(_guestStepper);
        row->addStretch(1);
        column->addLayout(row);
    } else {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        for (QWidget* tile : tiles)
            row->addWidget(tile, 1);
        row->addSpacing(8);
        row->addWidget(_guestStepper);
        column->addLayout(row);
    }

    auto* progress = new QFrame(content);
    progress->setObjectName(QStringLiteral("splitProgressCard"));
    progress->setStyleSheet(QStringLiteral("#splitProgressCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(colourText(withAlpha(blue, 0.06)), colourText(withAlpha(blue, 0.35))));
    auto* card = new QVBoxLayout(progress);
    card->setContentsMargins(12, 10, 12, 10);
    card->setSpacing(6);
    auto* top = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    left->addWidget(textLabel(QStringLiteral("Prochaine part à encaisser"), progress, 13, false, AppTheme::textMutedOf(this)));
    _shareAmountLabel = figureLabel(progress, _narrow ? 24 : 30, blue);
    _shareAmountLabel->setObjectName(QStringLiteral("splitShareAmount"));
    left->addWidget(_shareAmountLabel);
    top->addLayout(left, 1);
    auto* right = new QVBoxLayout();
    right->setSpacing(2);
    _sharesPaidLabel = textLabel(QString(), progress, 13, true, AppTheme::textOf(this));
    _sharesPaidLabel->setObjectName(QStringLiteral("splitSharesPaid"));
    _sharesPaidLabel->setAlignment(Qt::AlignRight);
    _equalPaidLabel = textLabel(QString(), progress, 13, true, green);
    _equalPaidLabel->setAlignment(Qt::AlignRight);
    right->addWidget(_sharesPaidLabel);
    right->addWidget(_equalPaidLabel);
    top->addLayout(right);
    card->addLayout(top);
    // Left empty here, like the guest rows below. rebuildGuestRows fills both, since their number
    // follows the guest count.
    _shareChipsHost = new QWidget(progress);
    _shareChipsLayout = new QGridLayout(_shareChipsHost);
    _shareChipsLayout->setContentsMargins(0, 0, 0, 0);
    _shareChipsLayout->setSpacing(6);
    card->addWidget(_shareChipsHost);
    column->addWidget(progress);

    auto* rows = new QWidget(content);
    _guestRowsLayout = new QVBoxLayout(rows);
    _guestRowsLayout->setContentsMargins(0, 0, 0, 0);
    _guestRowsLayout->setSpacing(6);
    column->addWidget(rows);
    column->addStretch(1);
    QScrollArea* scroll = scrollOf(content, this);
    scroll->setObjectName(QStringLiteral("splitEqualTab"));
    return scroll;
}

// Single entry for the tiles and the stepper. The count is held between 2 and 20, so a request for
// 25 gives 20. The redraw then works out the shares again and rebuilds the rows if their number
// changed. The click sound is left to the callers.
void SplitBillDialog::setGuestCount(int count)
{
    if (_isProcessing)
        return;
    _splitGuestCount = std::clamp(count, 2, 20);
    refresh();
}

// Makes one chip and one row for each guest, in step, so that index k - 1 in both lists is guest
// k. Amounts, status and colours are left to refreshEqualTab, which must run afterwards.
void SplitBillDialog::rebuildGuestRows()
{
    // The fixed texts depend on nothing but the row number, so an equal count means the rows can
    // be kept. It also keeps the button of a payment in progress alive through the redraws.
    if (_guestRows.size() == _splitGuestCount)
        return;
    for (const GuestRow& row : std::as_const(_guestRows)) {
        // Hidden widgets take no room in a layout, so the old rows vanish at once, although they
        // are destroyed only when control is back in the event loop.
        row.frame->hide();
        row.frame->deleteLater();
    }
    _guestRows.clear();
    for (QLabel* chip : std::as_const(_shareChips)) {
        chip->hide();
        chip->deleteLater();
    }
    _shareChips.clear();
    const int columns = _narrow ? 3 : 5;
    for (int k = 1; k <= _splitGuestCount; ++k) {
        auto* chip = new QLabel(_shareChipsHost);
        chip->setObjectName(QStringLiteral("splitShareChip"));
        chip->setAlignment(Qt::AlignCenter);
        chip->setMinimumHeight(30);
        useIconFallback(chip);
        // Fills the grid row by row from a 1-based k. With five columns part 7 lands in row 1,
        // column 1; with three, in row 2, column 0.
        _shareChipsLayout->addWidget(chip, (k - 1) / columns, (k - 1) % columns);
        chip->show();
        _shareChips << chip;

        GuestRow r;
        r.frame = new QFrame(_guestRowsLayout->parentWidget());
        r.frame->setObjectName(QStringLiteral("splitGuestRow"));
        auto* grid = new QGridLayout(r.frame);
        grid->setContentsMargins(10, 6, 10, 6);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(4);
        r.avatar = new QLabel(r.frame);
        r.avatar->setFixedSize(36, 36);
        r.avatar->setAlignment(Qt::AlignCenter);
        useIconFallback(r.avatar);
        grid->addWidget(r.avatar, 0, 0);
        grid->addWidget(textLabel(QStringLiteral("Convive ") + QString::number(k), r.frame, 15, true, AppTheme::textOf(this)), 0, 1);
        r.amount = figureLabel(r.frame, 16, AppTheme::textOf(this));
        r.amount->setObjectName(QStringLiteral("splitGuestAmount"));
        r.amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(r.amount, 0, 2);
        grid->setColumnStretch(1, 1);
        r.paidMark = textLabel(iconBeforeWords(QStringLiteral("check_circle"), QStringLiteral("Payée")), r.frame, 14, true, rgb(OrderPanelStyle::green));
        useIconFallback(r.paidMark);
        r.paidMark->setObjectName(QStringLiteral("splitGuestPaid"));
        r.paidMark->setAlignment(Qt::AlignCenter);
        r.paidMark->setMinimumWidth(110);
        r.pay = keyButton(QStringLiteral("Encaisser"), QStringLiteral("splitGuestPay"), r.frame);
        // Puts the 1-based share number on the button, the same number its click handler captures.
        r.pay->setProperty("share", k);
        r.pay->setMinimumWidth(130);
        connect(r.pay, &QPushButton::clicked, this, [this, k] {
            const Figures f = _figures;
            // The amount is worked out at the click, not when the row was built, and is limited to
            // what is still owed: a share of 30.00 with 29.99 remaining charges 29.99. The inner
            // max keeps the upper bound at zero or more, because std::clamp is undefined when the
            // upper bound is below the lower.
            _executePartialPayment(_selectedMethod, partLabel(k), std::clamp(guestRowAmount(k, f, _splitGuestCount), 0.0, std::max(0.0, f.remaining)));
        });
        // The paid mark and the pay button share one grid cell in both layouts. That works because
        // refreshEqualTab shows exactly one of them.
        if (_narrow) {
            grid->addWidget(r.paidMark, 1, 1, 1, 2, Qt::AlignRight);
            grid->addWidget(r.pay, 1, 1, 1, 2);
        } else {
            grid->addWidget(r.paidMark, 0, 3);
            grid->addWidget(r.pay, 0, 3);
        }
        _guestRowsLayout->addWidget(r.frame);
        r.frame->show();
        _guestRows << r;
    }
}

// Paints the tiles, stepper, progress card and guest rows from `_figures` and `_splitGuestCount`.
// It also depends on `_selectedMethod`, whose icon the pay buttons carry, so a change of method
// needs this redraw too.
void SplitBillDialog::refreshEqualTab()
{
    const Figures& f = _figures;
    const QColor blue = rgb(OrderPanelStyle::blue);
    const QColor green = rgb(OrderPanelStyle::green);
    const QColor card = AppTheme::cardOf(this);
    const QColor text = AppTheme::textOf(this);
    for (QPushButton* tile : std::as_const(_guestTiles)) {
        const bool chosen = tile->text().toInt() == _splitGuestCount;
        tile->setProperty("selected", chosen);
        styleButton(tile, chosen ? blue : card, chosen ? QColor(Qt::white) : text, 48, chosen ? blue : AppTheme::borderOf(this), true);
        tile->setEnabled(!_isProcessing);
    }
    // From 7 guests up no tile can be shown as chosen, so the stepper takes the highlight and
    // still shows where the count comes from.
    const bool highlighted = _splitGuestCount >= 7;
    _guestStepper->setProperty("highlighted", highlighted);
    _guestStepper->setStyleSheet(QStringLiteral("#splitGuestStepper { background: %1; border: %2px solid %3; border-radius: 12px; }")
                                     .arg(colourText(card), highlighted ? QStringLiteral("2") : QStringLiteral("1"),
                                          colourText(highlighted ? blue : AppTheme::borderOf(this))));
    _guestCountLabel->setText(QString::number(_splitGuestCount));
    _guestCountLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(highlighted ? blue : text)));
    styleStepKey(_guestMinus, _splitGuestCount > 2 && !_isProcessing, this);
    styleStepKey(_guestPlus, _splitGuestCount < 20 && !_isProcessing, this);

    _shareAmountLabel->setText(AppTheme::formatCurrency(f.shareAmount));
    _sharesPaidLabel->setText(QString::number(f.sharesPaid) + QStringLiteral(" / ") + QString::number(_splitGuestCount)
                              + QStringLiteral(" part(s) réglée(s)"));
    _equalPaidLabel->setText(QStringLiteral("Encaissé : ") + AppTheme::formatCurrency(f.paidSoFar));

    // Must come before the loop below, which reads the chip and the row of the same guest by one
    // index.
    rebuildGuestRows();
    // Needs a cart to write to, more than a cent still owed and no part in progress. The first
    // condition is what disables payment when the dialog was opened on plain figures.
    const bool canPay = _resolveCart() && f.remaining > 0.01 && !_isProcessing;
    for (int k = 1; k <= _guestRows.size(); ++k) {
        const bool paid = k <= f.sharesPaid;
        // Shares are counted as paid from the first row down. With 2 paid out of 4, rows 1 and 2
        // are paid, 3 is current and 4 is pending. Once no more than a cent is owed no row is
        // current, even if fewer shares than guests were paid.
        const bool current = !paid && k == f.sharesPaid + 1 && f.remaining > 0.01;
        const QColor tone = paid ? green : current ? blue : AppTheme::textMutedOf(this);
        QLabel* chip = _shareChips.at(k - 1);
        const QString icon = paid ? QStringLiteral("check") : current ? QStringLiteral("chevron_right") : QStringLiteral("radio_button_unchecked");
        chip->setText(iconBeforeWords(icon, QStringLiteral("Part ") + QString::number(k) + u'/' + QString::number(_splitGuestCount)));
        chip->setProperty("status", paid ? QStringLiteral("paid") : current ? QStringLiteral("current") : QStringLiteral("pending"));
        chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 15px; padding: 2px 8px;"
                                           " font-weight: 600; }")
                                .arg(colourText(paid || current ? QColor(Qt::white) : text), colourText(paid || current ? tone : card),
                                     colourText(paid || current ? tone : AppTheme::borderOf(this))));

        const GuestRow& r = _guestRows.at(k - 1);
        r.frame->setProperty("status", chip->property("status"));
        r.frame->setStyleSheet(QStringLiteral("#splitGuestRow { background: %1; border: %2px solid %3; border-radius: 12px; }")
                                   .arg(colourText(card), current ? QStringLiteral("2") : QStringLiteral("1"),
                                        colourText(paid ? green : current ? blue : AppTheme::borderOf(this))));
        r.avatar->setText(paid ? iconText(QStringLiteral("check")) : QString::number(k));
        r.avatar->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 18px; font-weight: 700; font-size: 15px;")
                                    .arg(colourText(paid ? QColor(Qt::white) : blue), colourText(paid ? green : withAlpha(blue, 0.12))));
        r.amount->setText(AppTheme::formatCurrency(guestRowAmount(k, f, _splitGuestCount)));
        r.paidMark->setVisible(paid);
        r.pay->setVisible(!paid);
        // The same for the current and the pending rows: a later guest can pay first. Only the
        // colour, green against blue, points to the next share.
        r.pay->setEnabled(canPay);
        r.pay->setIcon(glyphIcon(methodIcon(_selectedMethod), Qt::white, 18));
        styleButton(r.pay, current ? green : blue, Qt::white, 44, std::nullopt, true);
    }
}

// ---- Free amount ----

QWidget* SplitBillDialog::_buildCustomAmountTab()
{
    // Without the holders there are no settings to ask, so the currency falls back to a fixed
    // symbol. It is read once, while the tab is built.
    RootHolders* h = holders(parentWidget());
    const QString currency = h ? h->settings().currencySymbol() : QStringLiteral("DH");
    const QColor green = rgb(OrderPanelStyle::green);
    const QColor amber = rgb(OrderPanelStyle::amber);
    // True when the dialog's preferred width, less 8 or 14 pixels of margin on each side, leaves
    // 600: from 628 normally and from 616 when narrow. The amount and the pad then stand side by
    // side; otherwise they are stacked and scroll.
    const bool wide = options().preferredWidth - 2 * (_narrow ? 8 : 14) >= 600;

    auto* leftBox = new QWidget(this);
    auto* left = new QVBoxLayout(leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(8);
    auto* summary = new QFrame(leftBox);
    summary->setObjectName(QStringLiteral("splitSummary"));
    summary->setStyleSheet(QStringLiteral("#splitSummary { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* sums = new QHBoxLayout(summary);
    sums->setContentsMargins(10, 8, 10, 8);
    // `value` is a reference to one of the member pointers, so the call both creates the label and
    // stores it where refreshCustomTab will find it.
    const auto addSum = [&](const QString& caption, QLabel*& value, const QColor& colour, int size, const char* name) {
        auto* box = new QVBoxLayout();
        box->setSpacing(0);
        box->addWidget(textLabel(caption, summary, 12, false, AppTheme::textMutedOf(this)));
        value = figureLabel(summary, size, colour);
        value->setObjectName(QString::fromLatin1(name));
        box->addWidget(value);
        sums->addLayout(box, 1);
    };
    addSum(QStringLiteral("Total"), _sumTotal, AppTheme::textOf(this), 15, "splitSumTotal");
    addSum(QStringLiteral("Encaissé"), _sumPaid, green, 15, "splitSumPaid");
    addSum(QStringLiteral("Reste à payer"), _sumRemaining, amber, 18, "splitSumRemaining");
    left->addWidget(summary);

    left->addWidget(textLabel(QStringLiteral("Montant partiel à encaisser"), leftBox, 14, true, AppTheme::textOf(this)));
    auto* fieldRow = new QHBoxLayout();
    _customAmountController = new QLineEdit(leftBox);
    _customAmountController->setObjectName(QStringLiteral("splitCustomAmount"));
    // Only the pad and the quick chips write the amount.
    _customAmountController->setReadOnly(true);
    _customAmountController->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _customAmountController->setPlaceholderText(QStringLiteral("0,00"));
    _customAmountController->setFont(figuresFont(_customAmountController->font(), _narrow ? 26 : 30, true));
    _customAmountController->setMinimumHeight(_short ? 48 : 56);
    _customAmountController->setFocusPolicy(Qt::NoFocus);
    fieldRow->addWidget(_customAmountController, 1);
    fieldRow->addWidget(textLabel(currency, leftBox, 20, true, AppTheme::textMutedOf(this)));
    left->addLayout(fieldRow);

    // The order of these calls is fixed: `_quickChips` is read by position, here for the labels
    // and in refreshCustomTab for the text and colours. 0 is the half, 1 to 3 the round amounts
    // and 4 the rest.
    const auto quickChip = [&](const QString& name, const std::function<void()>& onTap) {
        QPushButton* chip = keyButton(QString(), name, leftBox);
        chip->setMinimumHeight(44);
        connect(chip, &QPushButton::clicked, this, onTap);
        _quickChips << chip;
        return static_cast<QWidget*>(chip);
    };
    QList<QWidget*> chips;
    // Reads `_figures` at the click, so the half is that of the amount still owed, not of the
    // whole bill: with 75 remaining it enters 37.50.
    chips << quickChip(QStringLiteral("splitQuickHalf"), [this] { _setCustomPreset(Rounding::roundTo(_figures.remaining / 2, 2)); });
    for (const int value : {50, 100, 200})
        chips << quickChip(QStringLiteral("splitQuick") + QString::number(value), [this, value] { _setCustomPreset(std::min(double(value), _figures.remaining)); });
    chips << quickChip(QStringLiteral("splitQuickRest"), [this] { _setCustomPreset(_figures.remaining); });
    // Amounts that open on their digits: under Arabic they would read "DH 50" without the marks.
    _quickChips.at(1)->setText(leftToRightText(QStringLiteral("50 ") + currency));
    _quickChips.at(2)->setText(leftToRightText(QStringLiteral("100 ") + currency));
    _quickChips.at(3)->setText(leftToRightText(QStringLiteral("200 ") + currency));
    _quickChips.at(4)->setText(QStringLiteral("Solder le reste"));
    _quickChips.at(4)->setIcon(glyphIcon(QStringLiteral("bolt"), Qt::white, 18));
    left->addWidget(new SetupChipFlow(chips, wide ? 3 : 5, leftBox));

    auto* padBox = new QWidget(this);
    // 7 8 9 from the left in every language, as on every keypad: mirrored under Arabic the keys
    // would send fingers to the wrong digits.
    padBox->setLayoutDirection(Qt::LeftToRight);
    auto* pad = new QGridLayout(padBox);
    pad->setContentsMargins(0, 0, 0, 0);
    pad->setSpacing(6);
    const QStringList keys = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("5"),
                              QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("C"),
                              QStringLiteral("0"), QStringLiteral(".")};
    // Runs one step past the list of keys. That thirteenth pass is the backspace key, which has an
    // icon instead of a text and so cannot come from the list.
    for (int i = 0; i <= keys.size(); ++i) {
        const bool back = i == keys.size();
        const QString key = back ? QString() : keys.at(i);
        const QString name = back ? QStringLiteral("splitKeyBack") : key == u"." ? QStringLiteral("splitKeyDot") : QStringLiteral("splitKey") + key;
        QPushButton* button = keyButton(key, name, padBox);
        button->setMinimumHeight(54);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont font = button->font();
        font.setPixelSize(22);
        font.setBold(true);
        button->setFont(font);
        if (back) {
            button->setIcon(glyphIcon(QStringLiteral("backspace"), rgb(OrderPanelStyle::red), 24));
            button->setIconSize(QSize(24, 24));
            connect(button, &QPushButton::clicked, this, &SplitBillDialog::_onCustomBackspace);
            styleButton(button, withAlpha(rgb(OrderPanelStyle::red), 0.10), rgb(OrderPanelStyle::red), 54, withAlpha(rgb(OrderPanelStyle::red), 0.4), true);
        } else if (key == u"C") {
            connect(button, &QPushButton::clicked, this, &SplitBillDialog::_onCustomClear);
            styleButton(button, withAlpha(amber, 0.12), amber, 54, withAlpha(amber, 0.45), true);
        } else {
            if (key == u".")
                connect(button, &QPushButton::clicked, this, &SplitBillDialog::_onCustomDot);
            else
                connect(button, &QPushButton::clicked, this, [this, key] { _onCustomDigit(key); });
            styleButton(button, AppTheme::cardOf(this), AppTheme::textOf(this), 54, AppTheme::borderOf(this), true);
        }
        // Added after styleButton has run, so that this size comes last in the sheet and holds
        // over one set earlier in it.
        button->setStyleSheet(button->styleSheet() + QStringLiteral(" QPushButton { font-size: 22px; }"));
        // Twelve columns: three keys of four on the digit rows, four keys of three on the last.
        if (i < 9)
            pad->addWidget(button, i / 3, (i % 3) * 4, 1, 4);
        else
            pad->addWidget(button, 3, (i - 9) * 3, 1, 3);
        _padKeys << button;
    }
    for (int c = 0; c < 12; ++c)
        pad->setColumnStretch(c, 1);

    auto* content = new QWidget(this);
    if (wide) {
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        left->addStretch(1);
        row->addWidget(leftBox, 11);
        row->addWidget(padBox, 9);
        // The name goes on whichever widget is returned, here the plain content and below the
        // scroll area, so the tab is found by one name in both layouts.
        content->setObjectName(QStringLiteral("splitCustomTab"));
        return content;
    }
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(10);
    column->addWidget(leftBox);
    // In the stacked layout the keys keep their height and the final stretch takes the spare room.
    // Left expanding, they would grow with the scroll area's content.
    for (QPushButton* key : std::as_const(_padKeys))
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(padBox);
    column->addStretch(1);
    QScrollArea* scroll = scrollOf(content, this);
    scroll->setObjectName(QStringLiteral("splitCustomTab"));
    return scroll;
}

// Refreshes the sums, the quick chips and the pad, but leaves the amount field alone. What was
// typed therefore survives a redraw; only the key and preset handlers here write to it.
void SplitBillDialog::refreshCustomTab()
{
    const Figures& f = _figures;
    _sumTotal->setText(AppTheme::formatCurrency(f.total));
    _sumPaid->setText(AppTheme::formatCurrency(f.paidSoFar));
    _sumRemaining->setText(AppTheme::formatCurrency(f.remaining));
    const bool owed = f.remaining > 0.01;
    // Uses the same rounding as the chip's click handler, so the label shows the amount a tap will
    // enter.
    _quickChips.at(0)->setText(leftToRightText(QStringLiteral("1/2 (") + AppTheme::formatCurrency(Rounding::roundTo(f.remaining / 2, 2)) + u')'));
    for (int i = 0; i < _quickChips.size(); ++i) {
        QPushButton* chip = _quickChips.at(i);
        chip->setEnabled(owed);
        if (i == 0)
            styleButton(chip, withAlpha(rgb(OrderPanelStyle::blue), 0.10), rgb(OrderPanelStyle::blue), 44, withAlpha(rgb(OrderPanelStyle::blue), 0.45), true);
        else if (i == 4)
            styleButton(chip, rgb(OrderPanelStyle::green), Qt::white, 44, std::nullopt, true);
        else
            styleButton(chip, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    }
    for (QPushButton* key : std::as_const(_padKeys))
        key->setEnabled(!_isProcessing);
}

// Replaces whatever the field held and marks it as a preset. The pad handlers read that mark: the
// next digit or dot starts a new amount, and backspace empties the field.
void SplitBillDialog::_setCustomPreset(double amount)
{
    playClick(this);
    // A balance below zero is entered as 0, so the field gets no minus sign.
    amount = std::max(0.0, amount);
    // Whole amounts are written without decimals: 50 becomes "50" and 37.5 gets two decimals. The
    // tolerance keeps a rounding residue such as 49.9999999999 from counting as a fraction.
    const bool fraction = std::abs(amount - std::round(amount)) > 0.000001;
    _customAmountController->setText(Rounding::fixedText(amount, fraction ? 2 : 0));
    _customAmountFromPreset = true;
    refresh();
}

// Appends one digit, within two decimals and ten characters. The text itself is the state, always
// with "." as the separator, so the checks work on characters and not on a number.
void SplitBillDialog::_onCustomDigit(const QString& digit)
{
    if (_isProcessing)
        return;
    playClick(this);
    const QString t = _customAmountController->text().trimmed();
    // A digit replaces a preset or a lone zero instead of following it: "50" from a chip, then 7,
    // gives "7", and "0" then 5 gives "5". "0." is not in this list, so it grows to "0.5".
    if (_customAmountFromPreset || t.isEmpty() || t == u"0" || t == u"0.00") {
        _customAmountController->setText(digit);
        _customAmountFromPreset = false;
    } else {
        const qsizetype dot = t.indexOf(u'.');
        // The dot counts among the ten characters. "12.5" accepts a 0 and becomes "12.50", where
        // the two decimals are full and further digits are dropped.
        if ((dot >= 0 && t.size() - dot - 1 >= 2) || t.size() >= 10)
            return;
        _customAmountController->setText(t + digit);
    }
    refresh();
}

// On an empty field or a preset the dot starts a new amount as "0.", so the text does not open
// with a bare point. A second dot is ignored, which the decimal count in _onCustomDigit relies on.
void SplitBillDialog::_onCustomDot()
{
    if (_isProcessing)
        return;
    playClick(this);
    const QString t = _customAmountController->text().trimmed();
    if (_customAmountFromPreset || t.isEmpty()) {
        _customAmountController->setText(QStringLiteral("0."));
        _customAmountFromPreset = false;
    } else if (!t.contains(u'.')) {
        _customAmountController->setText(t + u'.');
    }
    refresh();
}

// A preset is removed whole, since it was entered in one tap; a typed amount loses its last
// character, so "12.5" becomes "12.".
void SplitBillDialog::_onCustomBackspace()
{
    if (_isProcessing)
        return;
    playDelete(this);
    if (_customAmountFromPreset) {
        _customAmountController->clear();
        _customAmountFromPreset = false;
    } else {
        const QString t = _customAmountController->text().trimmed();
        // On an empty field the max keeps the length at 0 instead of -1, which QString::left would
        // not treat as an empty result.
        _customAmountController->setText(t.left(std::max<qsizetype>(0, t.size() - 1)));
    }
    refresh();
}

// The preset mark is dropped together with the text. Left set, it would make the second digit
// typed afterwards replace the first if the first had not cleared it, so the two are kept in step
// here.
void SplitBillDialog::_onCustomClear()
{
    if (_isProcessing)
        return;
    playDelete(this);
    _customAmountController->clear();
    _customAmountFromPreset = false;
    refresh();
}
