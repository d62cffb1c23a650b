// The variant editor's frame: its opener, the generator panel, the rows and the footer. The
// loading, generating and saving steps are in variant_matrix_editor_dialog_steps.

#include "views/management/variant_matrix_editor_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "utils/rounding.h"
#include "views/management/product_form_fields.h"
#include "views/management/variant_matrix_editor_delegate.h"
#include "views/management/variant_matrix_editor_model.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;
using namespace VariantMatrixEditorRules;

namespace {

// A free function, because it runs while the base class is being constructed, before the dialog's
// own members exist.
PosDialogShell::Options optionsFor(QWidget* parent, const Product& product)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Variantes (Taille × Couleur) — ") + product.label;
    o.subtitle = QStringLiteral("Réf : ") + product.ref + QStringLiteral(" · Prix parent : ") + AppTheme::formatCurrency(product.priceTtc);
    o.iconName = QStringLiteral("checkroom");
    o.accent = ProductFormFields::violetOf(parent);
    o.preferredWidth = 820;
    o.showCloseButton = true;
    return o;
}

// The text is also the key: refreshChips looks it up in the selected sizes or colours, so it must
// equal the preset's own wording.
QPushButton* chip(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCheckable(true);
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a line edit
    // could then press a chip.
    button->setAutoDefault(false);
    button->setMinimumHeight(42);
    button->setMinimumWidth(52);
    button->setCursor(Qt::PointingHandCursor);
    const QColor blue = AppTheme::accentBlueOf(parent);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                         "padding: 0 12px; font-size: 15px; font-weight: 700; }"
                                         "QPushButton:checked { background: %4; color: white; border: 1px solid %4; }"
                                         "QPushButton:focus { border: 2px solid %4; }")
                              .arg(colourText(AppTheme::chipBgOf(parent)), colourText(AppTheme::textOf(parent)),
                                   colourText(AppTheme::borderOf(parent)), colourText(blue)));
    return button;
}

QLabel* sectionCaption(const QString& text, QWidget* parent)
{
    return ProductFormFields::caption(text, parent);
}

} // namespace

std::optional<bool> VariantMatrixEditorDialog::show(QWidget* parent, const Product& product)
{
    // Tested before the dialog is built, since its constructor needs a parent below a root view.
    // The caller gets the same empty answer as for a dialog closed without a choice.
    if (!RootHolders::of(parent)) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return std::nullopt;
    }
    VariantMatrixEditorDialog dialog(product, parent);
    const int answer = dialog.exec();
    // exec() returns the code given to done(): 1 (Accepted) becomes true, 0 (Rejected) becomes
    // none, and the 2 sent by "Annuler" falls through to false.
    if (answer == QDialog::Accepted)
        return true;
    if (answer == QDialog::Rejected)
        return std::nullopt;
    return false;
}

// The order matters. The keyboard comes first because the body attaches its fields to it; body and
// footer come before the refresh calls, which write to their widgets. _loading starts true, so the
// first refreshButtons shows the loading page and disables the save button. The load starts last,
// when there is a complete dialog to receive it.
VariantMatrixEditorDialog::VariantMatrixEditorDialog(const Product& product, QWidget* parent)
    : PosDialogShell(optionsFor(parent, product), parent)
    , _product(product)
{
    setObjectName(QStringLiteral("variant_matrix_editor_dialog"));
    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{820, 820, 600, 0});
    setBody(buildBody());
    setFooter(buildFooter());
    refreshChips();
    refreshSummary();
    refreshButtons();
    load();
}

// Builds a stack of two pages, the loading one and the editor. The editor page holds the
// generator, the summary line and a second stack that shows either the rows or the hint for an
// empty list.
QWidget* VariantMatrixEditorDialog::buildBody()
{
    _pages = new QStackedWidget(this);
    auto* loadingPage = new QWidget(_pages);
    auto* loadingColumn = new QVBoxLayout(loadingPage);
    loadingColumn->addStretch();
    auto* busy = new QProgressBar(loadingPage);
    busy->setObjectName(QStringLiteral("variantMatrixLoading"));
    // An empty range makes the bar run without a percentage, as the length of the read is not
    // known.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(240);
    loadingColumn->addWidget(busy, 0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    // Must be added first: refreshButtons picks the pages by index, 0 for loading and 1 for the
    // editor.
    _pages->addWidget(loadingPage);

    // On a short screen the generator and the rows scroll together, the rows keeping room for
    // more than one card.
    auto* scroll = new QScrollArea(_pages);
    scroll->setObjectName(QStringLiteral("variantMatrixBody"));
    // Lets the content grow to the viewport, so the stretch given to the rows page below has spare
    // height to take.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    column->addWidget(buildGenerator(content));

    auto* summary = new QHBoxLayout();
    _count = new QLabel(content);
    _count->setObjectName(QStringLiteral("variantMatrixCount"));
    _count->setWordWrap(true);
    _count->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    summary->addWidget(_count, 1);
    _total = new QLabel(content);
    _total->setObjectName(QStringLiteral("variantMatrixTotal"));
    const QColor green = AppTheme::primaryGreenOf(this);
    _total->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 6px 12px; font-size: 14px; font-weight: 800;")
                              .arg(colourText(green), colourText(withAlpha(green, 0.12))));
    summary->addWidget(_total);
    column->addLayout(summary);

    _rowsPage = new QStackedWidget(content);
    _model = new VariantMatrixEditorModel(this);
    // The dialog is passed twice, as the widget whose theme colours the cards and as the owner
    // that deletes the delegate.
    _delegate = new VariantMatrixEditorDelegate(this, this);
    // The parent product's price, with two decimals, stands as the hint in rows without a forced
    // price.
    _delegate->setPriceHint(Rounding::fixedText(_product.priceTtc, 2));
    // The delegate makes its line edits on demand, so each one is attached to the keyboard here as
    // it is created.
    _delegate->setOnEditor([this](QLineEdit* editor, const QString& hint, bool numeric) {
        _keyboard->attach(editor, hint, numeric, {}, true);
    });
    _list = new QListView(_rowsPage);
    _list->setObjectName(QStringLiteral("variantMatrixRows"));
    _list->setModel(_model);
    _list->setItemDelegate(_delegate);
    // Editors open only through the delegate's editField. A trigger of the view's own would skip
    // the step that records the tapped field, and the editor would open on whichever field was
    // used last.
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setResizeMode(QListView::Adjust);
    // More than the tallest card, as a compact one takes 212 pixels.
    _list->setMinimumHeight(220);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Both signals carry a row number as it stands at the tap, not a lasting identity, so it has
    // to be used before rows are added or removed.
    connect(_delegate, &VariantMatrixEditorDelegate::removeRequested, this, &VariantMatrixEditorDialog::removeRow);
    connect(_delegate, &VariantMatrixEditorDelegate::generateBarcodeRequested, this, &VariantMatrixEditorDialog::generateBarcode);
    // Count and total follow the model through these three signals. As the delegate commits on
    // each key, a typed stock reaches the total without leaving the field.
    connect(_model, &QAbstractItemModel::dataChanged, this, &VariantMatrixEditorDialog::refreshSummary);
    connect(_model, &QAbstractItemModel::rowsInserted, this, &VariantMatrixEditorDialog::refreshSummary);
    connect(_model, &QAbstractItemModel::rowsRemoved, this, &VariantMatrixEditorDialog::refreshSummary);
    _rowsPage->addWidget(_list);
    _empty = new QLabel(QStringLiteral("Sélectionnez vos tailles et couleurs ci-dessus puis cliquez sur « Générer la matrice »."), _rowsPage);
    _empty->setObjectName(QStringLiteral("variantMatrixEmpty"));
    _empty->setWordWrap(true);
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; padding: 24px;").arg(colourText(AppTheme::textMutedOf(this))));
    _rowsPage->addWidget(_empty);
    // The rows page alone has a stretch, so it takes the height left over by the generator and the
    // summary.
    column->addWidget(_rowsPage, 1);
    scroll->setWidget(content);
    _pages->addWidget(scroll);
    return _pages;
}

// Fills the panel from top to bottom: size chips, colour chips, then the starting stock beside the
// button that generates the rows. The chips are kept in lists so that refreshChips can mark them
// later.
QWidget* VariantMatrixEditorDialog::buildGenerator(QWidget* parent)
{
    QFrame* panel = ProductFormFields::card(QStringLiteral("variantMatrixGenerator"), parent);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Générateur Matrice (Taille × Couleur)"), panel);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 800; border: none; background: transparent;")
                             .arg(colourText(AppTheme::textOf(this))));
    column->addWidget(title);

    column->addWidget(sectionCaption(QStringLiteral("Tailles / Pointures"), panel));
    auto* sizes = new QWidget(panel);
    auto* sizeFlow = new ComboBuilderFlowLayout(sizes, 6);
    QSizePolicy sizesPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Declares that the height depends on the width, so a narrower panel can give the chips more
    // lines.
    sizesPolicy.setHeightForWidth(true);
    sizes->setSizePolicy(sizesPolicy);
    sizeFlow->setContentsMargins(0, 0, 0, 0);
    for (const QString& size : presetSizes()) {
        QPushButton* c = chip(QStringLiteral("variant_size_") + size, size, sizes);
        // The size is captured by value because the loop's reference is gone by the time of a
        // click.
        connect(c, &QPushButton::clicked, this, [this, size] { toggleSize(size); });
        sizeFlow->addWidget(c);
        _sizeChips.append(c);
    }
    column->addWidget(sizes);

    column->addWidget(sectionCaption(QStringLiteral("Couleurs"), panel));
    auto* colours = new QWidget(panel);
    auto* colourFlow = new ComboBuilderFlowLayout(colours, 6);
    QSizePolicy coloursPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    coloursPolicy.setHeightForWidth(true);
    colours->setSizePolicy(coloursPolicy);
    colourFlow->setContentsMargins(0, 0, 0, 0);
    for (const PresetColour& preset : presetColours()) {
        // The label serves as object name, visible text and selection key, while the hex value
        // only colours the dot.
        QPushButton* c = chip(QStringLiteral("variant_color_") + preset.label, preset.label, colours);
        QPixmap dot(16, 16);
        dot.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is copied into the icon.
            QPainter p(&dot);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(AppTheme::borderStrongOf(this), 1));
            p.setBrush(QColor(preset.hex));
            // With a 1-pixel pen the outline spans 0.5 to 15.5, so the 16-pixel pixmap does not
            // clip it.
            p.drawEllipse(QRectF(1, 1, 14, 14));
        }
        c->setIcon(QIcon(dot));
        connect(c, &QPushButton::clicked, this, [this, label = preset.label] { toggleColour(label); });
        colourFlow->addWidget(c);
        _colourChips.append(c);
    }
    column->addWidget(colours);

    auto* last = new QHBoxLayout();
    last->setSpacing(10);
    auto* stockBox = new QVBoxLayout();
    stockBox->setSpacing(4);
    stockBox->addWidget(sectionCaption(QStringLiteral("Stock initial"), panel));
    _defaultStock = ProductFormFields::lineEdit(QStringLiteral("variant_default_stock_field"), QString(), true, panel);
    _defaultStock->setText(QStringLiteral("5"));
    _defaultStock->setMaximumWidth(160);
    ProductFormFields::attachOnTap(_keyboard, _defaultStock, QStringLiteral("Stock initial"), true);
    // Enter in the field does the same as the button. The button has auto-default off, so Enter
    // does not press it as well and generate twice.
    connect(_defaultStock, &QLineEdit::returnPressed, this, &VariantMatrixEditorDialog::generateMatrix);
    stockBox->addWidget(_defaultStock);
    last->addLayout(stockBox);
    auto* generate = new QPushButton(iconBeforeWords(QStringLiteral("grid_view"), QStringLiteral("Générer la matrice"), QStringLiteral("  ")), panel);
    generate->setObjectName(QStringLiteral("btn_generate_variant_matrix"));
    generate->setAutoDefault(false);
    useIconFallback(generate);
    styleButton(generate, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    connect(generate, &QPushButton::clicked, this, &VariantMatrixEditorDialog::generateMatrix);
    last->addWidget(generate, 1, Qt::AlignBottom);
    column->addLayout(last);
    return panel;
}

// The save button gets neither text nor icon here: refreshButtons sets both, as they change while
// a save runs.
QWidget* VariantMatrixEditorDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("variantMatrixCancel"));
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    // Any code other than 0 and 1 would do; show() reads it as a deliberate cancel, unlike closing
    // the dialog by other means.
    connect(_cancel, &QPushButton::clicked, this, [this] { done(2); });
    _save = new QPushButton(footer);
    _save->setObjectName(QStringLiteral("btn_save_variant_matrix"));
    _save->setAutoDefault(false);
    _save->setIconSize(QSize(20, 20));
    styleButton(_save, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    connect(_save, &QPushButton::clicked, this, &VariantMatrixEditorDialog::saveVariants);
    _saveRing = new ButtonProgressRing(_save, Qt::white);
    // The widths are shared 2 to 3 in favour of saving.
    row->addWidget(_cancel, 2);
    row->addWidget(_save, 3);
    return footer;
}

// A click flips a chip's mark by itself; this sets the marks again from _sizes and _colours, which
// hold the real selection. setChecked does not emit clicked, so no toggle runs in return.
void VariantMatrixEditorDialog::refreshChips()
{
    // as_const keeps the loop from detaching, and so copying, a shared list.
    for (QPushButton* c : std::as_const(_sizeChips))
        c->setChecked(_sizes.contains(c->text()));
    for (QPushButton* c : std::as_const(_colourChips))
        c->setChecked(_colours.contains(c->text()));
}

// Recomputes everything from the model's rows, so it can be called at any time after buildBody and
// in any order with the other refresh calls.
void VariantMatrixEditorDialog::refreshSummary()
{
    const QList<VariantRowDraft>& rows = _model->rows();
    _count->setText(QStringLiteral("Variantes générées (") + QString::number(rows.size()) + QStringLiteral(")"));
    _total->setText(QStringLiteral("Stock total cumulé : ") + quantityText(totalStock(rows)));
    // The cast gives both branches one type, since a label pointer and a list pointer have no
    // common one by themselves.
    _rowsPage->setCurrentWidget(rows.isEmpty() ? static_cast<QWidget*>(_empty) : _list);
}

// Derives the whole state from _loading and _saving, so it has to be called after either changes.
// While loading, only the save button is disabled and the user can still cancel; while saving,
// both are.
void VariantMatrixEditorDialog::refreshButtons()
{
    _pages->setCurrentIndex(_loading ? 0 : 1);
    _cancel->setEnabled(!_saving);
    _save->setEnabled(!_saving && !_loading);
    _save->setText(_saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer les variantes"));
    // The check icon is removed for as long as the progress ring runs on the button.
    _save->setIcon(_saving ? QIcon() : glyphIcon(QStringLiteral("check"), Qt::white, 20));
    _saveRing->setRunning(_saving);
}

// The base class goes first, so the list is laid out again after the shell has handled its new
// size. The new layout asks the delegate for its size hints: a row going from 600 to 500 wide
// grows from 142 to 212.
void VariantMatrixEditorDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    // The cards change height between the wide and the compact arrangement.
    _list->doItemsLayout();
}

// QDialog's accept and reject both end here, as does "Annuler", so the keyboard's fields are
// released on each of these paths.
void VariantMatrixEditorDialog::done(int result)
{
    QList<QLineEdit*> fields{_defaultStock};
    // Null when no field is being edited, in which case only the stock field is released.
    if (QLineEdit* editor = _delegate->currentEditor())
        fields.append(editor);
    _keyboard->releaseLater(fields);
    PosDialogShell::done(result);
}

// The base class handles the show first; then only the height is changed and the width stays as it
// was.
void VariantMatrixEditorDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The whole height the window allows: the lists get every row it can show.
    QSize window = parentWidget() ? parentWidget()->window()->size() : size();
    // Without a parent the dialog's own size stands in for the window. The space taken by the
    // keyboard is part of the calculation.
    const int cap = sizeFor(window, keyboardInset(), options().preferredWidth, options().maximumHeight).height();
    // The widget's own maximum still wins: a cap of 900 with a maximum of 700 gives 700.
    resize(width(), std::min(maximumHeight(), cap));
}
