/*
 * Lays out the settings column and keeps its widgets in step with the label state. User input ends
 * in change(), which edits the state, calls redraw() and then emits edited(); the print button
 * only emits printAsked(). redraw() is the single path from state to widgets: it refills the
 * product list, rebuilds the column chips when the paper format changes, and sets texts,
 * visibility and checked states. The constructor builds the widgets without calling it, so product
 * rows, column chips and the print text appear only after a first redraw().
 */
#include "views/management/barcode_label_settings_pane.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/barcode_label_settings_look.h"
#include "views/management/product_form_fields.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/literal_ampersands.h"

using namespace CartViews;
using namespace BarcodeLabelLook;
using Element = BarcodeLabelState::Element;

namespace {

// trailing may be null. When given, it is reparented to the line by the layout, and the title's
// stretch of 1 pushes it to the far end.
QWidget* sectionLine(const QString& icon, const QString& text, QWidget* trailing, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(iconLabel(icon, 18, AppTheme::accentBlueOf(parent), line));
    auto* title = new QLabel(text, line);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 800;").arg(colourText(AppTheme::textOf(parent))));
    row->addWidget(title, 1);
    if (trailing)
        row->addWidget(trailing);
    return line;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::borderOf(parent))));
    return line;
}

} // namespace

BarcodeLabelSettingsPane::BarcodeLabelSettingsPane(BarcodeLabelState& state, const QString& currencySymbol, QWidget* parent)
    : QWidget(parent)
    , _state(state)
    , _currencySymbol(currencySymbol)
{
    setObjectName(QStringLiteral("barcodeLabelSettings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling the content has to fit the column's width, which is why titles
    // wrap, chips sit in flow layouts and the combo boxes limit their width hints.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    column->addWidget(buildProductSection());
    column->addWidget(divider(content));
    column->addWidget(buildPaperSection());
    column->addWidget(buildContentSection());
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The print button sits outside the scroll area, so it stays in view however far the options
    // are scrolled.
    auto* foot = new QWidget(this);
    auto* footRow = new QHBoxLayout(foot);
    footRow->setContentsMargins(16, 10, 16, 14);
    _print = new QPushButton(foot);
    _print->setObjectName(QStringLiteral("barcodeLabelPrint"));
    styleButton(_print, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    // In a dialog, an auto-default button can be triggered by Enter pressed in another field, such
    // as the search box; this keeps Enter from asking for a print.
    _print->setAutoDefault(false);
    connect(_print, &QPushButton::clicked, this, &BarcodeLabelSettingsPane::printAsked);
    footRow->addWidget(_print);
    outer->addWidget(foot);
}

QWidget* BarcodeLabelSettingsPane::buildProductSection()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The loading text and the article count share this corner; redraw() shows exactly one of
    // them, depending on isLoading.
    auto* trailing = new QWidget(box);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    _loading = new QLabel(QStringLiteral("Chargement…"), trailing);
    _loading->setObjectName(QStringLiteral("barcodeLabelLoading"));
    _count = new QLabel(trailing);
    _count->setObjectName(QStringLiteral("barcodeLabelCount"));
    _count->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(AppTheme::textMutedOf(this))));
    trailingRow->addWidget(_loading);
    trailingRow->addWidget(_count);
    column->addWidget(sectionLine(QStringLiteral("inventory"), QStringLiteral("SÉLECTION DE L'ARTICLE"), trailing, box));

    _search = ProductFormFields::lineEdit(QStringLiteral("barcodeLabelSearch"), QStringLiteral("Rechercher par nom, réf ou code EAN..."), false, box);
    _search->setMinimumHeight(44);
    _search->setClearButtonEnabled(true);
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 18), QLineEdit::LeadingPosition);
    connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text that already equals the query changes nothing, so it causes neither a redraw nor an
        // edited() signal.
        if (text == _state.searchQuery)
            return;
        change([this, text] { _state.searchQuery = text; });
    });
    column->addWidget(_search);

    _productList = ProductFormFields::comboBox(QStringLiteral("barcodeLabelProduct"), box);
    _productList->setPlaceholderText(QStringLiteral("Choisir un produit..."));
    _productList->setMinimumHeight(44);
    // The width hint comes from 12 characters plus the icon rather than from the longest row, so a
    // long product name cannot widen the column.
    _productList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _productList->setMinimumContentsLength(12);
    // activated fires on a user's choice, even of the row already current, and not on
    // setCurrentIndex(), so redraw() cannot trigger this edit. The index is valid for _shown
    // because fillProducts() adds the rows in that list's order.
    connect(_productList, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= _shown.size())
            return;
        // Taken by value, so the choice does not depend on _shown, which fillProducts() replaces
        // during the same change().
        const Product chosen = _shown.at(index);
        change([this, chosen] { _state.selectedProduct = chosen; });
    });
    column->addWidget(_productList);
    return box;
}

QWidget* BarcodeLabelSettingsPane::buildPaperSection()
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _badge = new QLabel(box);
    _badge->setObjectName(QStringLiteral("barcodeLabelSizeBadge"));
    _badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 8px; font-weight: 800;")
                              .arg(colourText(withAlpha(AppTheme::accentBlueOf(this), 0.14)), colourText(AppTheme::accentBlueOf(this))));
    column->addWidget(sectionLine(QStringLiteral("print"), QStringLiteral("FORMAT DU PAPIER & IMPRIMANTE"), _badge, box));

    _formatList = ProductFormFields::comboBox(QStringLiteral("barcodeLabelFormat"), box);
    _formatList->setMinimumHeight(44);
    _formatList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _formatList->setMinimumContentsLength(12);
    // The format's id travels as item data: the handler below turns it back into a format, and
    // redraw() finds the current row by it. The label is for display only, since it carries
    // direction marks.
    for (const LabelPaperFormat& f : LabelPaper::formats())
        _formatList->addItem(glyphIcon(LabelPaper::categoryIcon(f.category), AppTheme::textMutedOf(this), 18), leftToRight(f.label), f.id);
    connect(_formatList, &QComboBox::activated, this, [this](int index) {
        const std::optional<LabelPaperFormat> f = LabelPaper::formatById(_formatList->itemData(index).toString());
        // An id that matches no format leaves the state alone and emits nothing.
        if (f)
            change([this, f] { _state.chooseFormat(*f); });
    });
    column->addWidget(_formatList);

    auto* halves = new QHBoxLayout();
    halves->setSpacing(12);
    auto* left = new QVBoxLayout();
    left->setSpacing(6);
    _leftTitle = sectionTitle(QString(), box);
    left->addWidget(_leftTitle);
    _support = new QLabel(box);
    _support->setObjectName(QStringLiteral("barcodeLabelSupport"));
    _support->setWordWrap(true);
    // Caps the support text at two lines plus 4 pixels, for example 2 * 16 + 4 = 36 with a line
    // spacing of 16. The cap is worked out once, from the font the label has at this point.
    _support->setMaximumHeight(_support->fontMetrics().lineSpacing() * 2 + 4);
    left->addWidget(_support);
    _columnChips = new QWidget(box);
    // Constructed on the widget, the layout becomes its layout; fillColumnChips() fetches it back
    // through layout(), so no pointer is kept here.
    new ComboBuilderFlowLayout(_columnChips, 6);
    left->addWidget(_columnChips);
    left->addStretch(1);
    halves->addLayout(left, 1);

    auto* right = new QVBoxLayout();
    right->setSpacing(6);
    right->addWidget(sectionTitle(QStringLiteral("Nombre d'exemplaires :"), box));
    auto* stepper = new QHBoxLayout();
    stepper->setSpacing(6);
    const auto stepButton = [this, box](const QString& name, const QString& icon) {
        auto* b = new QToolButton(box);
        b->setObjectName(name);
        b->setIcon(glyphIcon(icon, AppTheme::textOf(this), 22));
        b->setIconSize(QSize(22, 22));
        b->setMinimumSize(44, 44);
        return b;
    };
    _minus = stepButton(QStringLiteral("barcodeLabelCopiesMinus"), QStringLiteral("remove"));
    _plus = stepButton(QStringLiteral("barcodeLabelCopiesPlus"), QStringLiteral("add"));
    _copiesValue = new QLabel(box);
    _copiesValue->setObjectName(QStringLiteral("barcodeLabelCopies"));
    _copiesValue->setAlignment(Qt::AlignCenter);
    _copiesValue->setMinimumWidth(44);
    _copiesValue->setFont(figuresFont(_copiesValue->font(), 18, true));
    // The buttons leave the limits to the state's own methods; redraw() then greys out whichever
    // button has reached its end.
    connect(_minus, &QToolButton::clicked, this, [this] { change([this] { _state.decreaseCopies(); }); });
    connect(_plus, &QToolButton::clicked, this, [this] { change([this] { _state.increaseCopies(); }); });
    stepper->addWidget(_minus);
    stepper->addWidget(_copiesValue);
    stepper->addWidget(_plus);
    stepper->addStretch(1);
    right->addLayout(stepper);
    right->addStretch(1);
    halves->addLayout(right, 1);
    column->addLayout(halves);
    return box;
}

// Creates a chip, adds it to the row and registers it in _chips, where redraw() and chip() find
// it. The row must already be installed on a widget, because the chip is parented to
// row->parentWidget(). The caller must then set chipKey and chipValue: without a known key, a
// click edits nothing yet still redraws and emits edited(), and the chip stays unchecked.
QPushButton* BarcodeLabelSettingsPane::addChip(QLayout* row, const QString& name, const QString& text)
{
    // A button reads "&" as a shortcut mark: "Prix & Code-barres" keeps its sign.
    QPushButton* chip = FormLook::choiceChip(leftToRight(literalAmpersands(text)), AppTheme::accentBlueOf(this),
                                             row->parentWidget());
    chip->setObjectName(name);
    // Keeps the plain label, without direction marks or doubled ampersands, so that redraw() can
    // compose an element chip's text afresh.
    chip->setProperty("labelChipText", text);
    row->addWidget(chip);
    _chips.append(chip);
    connect(chip, &QPushButton::clicked, this, [this, chip] {
        // Both tags are copied out before the edit, so the edit works on values and not on the
        // button. A click on the chip already chosen also goes through redraw(), which sets its
        // checked state from the state again.
        const QString key = chip->property(chipKey).toString();
        const QVariant value = chip->property(chipValue);
        change([this, key, value] {
            if (key == u"preset")
                _state.applyPreset(value.toString());
            else if (key == u"element")
                _state.toggle(Element(value.toInt()));
            else if (key == u"align")
                _state.labelAlignment = value.toString();
            else if (key == u"bar")
                _state.barHeightMode = value.toString();
            else if (key == u"style")
                _state.priceStyle = value.toString();
            else if (key == u"border")
                _state.showBorder = value.toString() == u"on";
            else if (key == u"suffix")
                _state.currencySuffix = value.toString();
            else if (key == u"columns")
                _state.columns = value.toInt();
        });
    });
    return chip;
}

// Finds a registered chip by object name, or returns null. Column chips are replaced when the
// format changes, so a pointer to one of them should be looked up again rather than kept.
QPushButton* BarcodeLabelSettingsPane::chip(const QString& name) const
{
    for (QPushButton* c : _chips)
        if (c && c->objectName() == name)
            return c;
    return nullptr;
}

// Runs the edit at once, then redraws, then signals, so that listeners of edited() find the state
// and this column already in agreement. Emitting before redraw() would let them see old widgets.
void BarcodeLabelSettingsPane::change(const std::function<void()>& edit)
{
    edit();
    redraw();
    emit edited();
}

// Replaces the column chips with those of the selected format; a format that is not a continuous
// roll ends up with none. A choice of 2 gives the chip "2 col", named barcodeLabelColumns_2, with
// the value 2.
void BarcodeLabelSettingsPane::fillColumnChips()
{
    QLayout* flow = _columnChips->layout();
    for (QPushButton* old : _columnChips->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        // The old chip must leave _chips before it goes, or redraw() and chip() would follow a
        // dangling pointer. deleteLater() postpones the deletion to the event loop, so this can
        // run inside a click handler, as when a preset switches the format.
        _chips.removeAll(old);
        flow->removeWidget(old);
        old->deleteLater();
    }
    if (_state.selectedFormat.category != PaperCategory::continuousRoll)
        return;
    for (int n : _state.selectedFormat.columnChoices) {
        QPushButton* c = addChip(flow, QStringLiteral("barcodeLabelColumns_%1").arg(n), QStringLiteral("%1 col").arg(n));
        c->setProperty(chipKey, QStringLiteral("columns"));
        c->setProperty(chipValue, n);
    }
}

// Filters the products again and rebuilds the rows from the result. _shown and the combo box are
// filled together because the choice handler uses a row number as an index into _shown.
void BarcodeLabelSettingsPane::fillProducts()
{
    _shown = _state.filteredProducts();
    // Clearing and refilling move the current index; the blocker keeps the combo box from
    // announcing those steps as changes.
    const QSignalBlocker block(_productList);
    _productList->clear();
    const QColor green = AppTheme::primaryGreenOf(this);
    for (const Product& p : std::as_const(_shown)) {
        _productList->addItem(leftToRight(p.ref + QStringLiteral(" - ") + p.label + QStringLiteral("   ") + AppTheme::formatCurrency(p.priceTtc)),
                              p.id);
        _productList->setItemData(_productList->count() - 1, green, Qt::ForegroundRole);
    }
    // Has to come after the loop, since clear() drops the selection. An index of -1 leaves no row
    // selected and shows the placeholder.
    _productList->setCurrentIndex(_state.shownProductIndex(_shown));
}

// Brings the widgets in line with the state without emitting edited(), so it can also be called
// after a change made elsewhere without starting a loop. Programmatic updates stay silent because
// fields are blocked or listened to through activated and clicked, which these setters do not
// emit.
void BarcodeLabelSettingsPane::redraw()
{
    _loading->setVisible(_state.isLoading);
    _count->setVisible(!_state.isLoading);
    _count->setText(QStringLiteral("%1 articles").arg(_state.products.size()));
    // Setting the text moves the cursor to the end, so it is skipped when the field already
    // agrees; otherwise typing in the middle of a query would be disturbed on each key.
    if (_search->text() != _state.searchQuery) {
        const QSignalBlocker block(_search);
        _search->setText(_state.searchQuery);
    }
    fillProducts();

    const LabelPaperFormat& f = _state.selectedFormat;
    _badge->setText(LabelPaper::sizeBadge(f));
    {
        const QSignalBlocker block(_formatList);
        // findData() gives -1 for an id that is not in the list, which leaves the combo box
        // without a selection.
        _formatList->setCurrentIndex(_formatList->findData(f.id));
    }
    // A roll shows the column chips and any other paper the support text, in the same place under
    // one shared title.
    const bool roll = f.category == PaperCategory::continuousRoll;
    _leftTitle->setText(roll ? QStringLiteral("Colonnes sur le ticket :") : QStringLiteral("Type de support :"));
    _support->setVisible(!roll);
    _support->setText(LabelPaper::supportText(f));
    // The dynamic property remembers which format the column chips were built for, so they are
    // rebuilt only when the id differs and survive ordinary edits. This must stay ahead of the
    // chip loop below, which gives new chips their checked state.
    if (property("chipsFor").toString() != f.id) {
        setProperty("chipsFor", f.id);
        fillColumnChips();
    }
    _columnChips->setVisible(roll);

    _copiesValue->setText(QString::number(_state.copies));
    _minus->setEnabled(_state.canDecreaseCopies());
    _plus->setEnabled(_state.canIncreaseCopies());

    for (QPushButton* c : std::as_const(_chips)) {
        const QString key = c->property(chipKey).toString();
        const QVariant value = c->property(chipValue);
        bool on = false;
        if (key == u"preset")
            on = _state.activePreset == value.toString();
        else if (key == u"element") {
            const Element e = Element(value.toInt());
            on = _state.flag(e);
            // The prefix chip is only offered while the reference itself is shown; hiding it
            // leaves its flag as it was.
            if (e == Element::refPrefix)
                c->setVisible(_state.showRef);
            // Composed from the stored label and not from the current text, which would gain
            // another check mark at each redraw.
            c->setText(leftToRight((on ? QStringLiteral("✓ ") : QString()) + c->property("labelChipText").toString()));
        } else if (key == u"align")
            on = _state.labelAlignment == value.toString();
        else if (key == u"bar")
            on = _state.barHeightMode == value.toString();
        else if (key == u"style")
            on = _state.priceStyle == value.toString();
        else if (key == u"border")
            on = _state.showBorder == (value.toString() == u"on");
        else if (key == u"suffix")
            on = _state.currencySuffix == value.toString();
        else if (key == u"columns")
            on = _state.columns == value.toInt();
        // Emits toggled at most, never clicked, so the chip's edit handler does not run from here.
        c->setChecked(on);
    }

    _print->setText(_state.printButtonText());
    _print->setIcon(glyphIcon(_state.isPrinting ? QStringLiteral("sync") : QStringLiteral("print"), Qt::white, 20));
    // Printing needs a chosen product and no print in progress; the second condition keeps a
    // repeated click from asking again once isPrinting is set and redrawn.
    _print->setEnabled(_state.selectedProduct.has_value() && !_state.isPrinting);
}
