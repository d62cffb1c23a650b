/*
 * Lets the user pick one variant of a product from a size by colour table and returns it, or
 * nothing when the dialog is dismissed. show() runs the dialog modally; the constructor builds the
 * widgets once, and rebuild() refills the model and refits the window at the start and whenever
 * the cart or the settings change. The delegate paints straight from the model's cells, and a
 * click goes through tapCell(), which stores the variant and closes the dialog. The static helpers
 * that order sizes and resolve swatch colours are also called by the model during its own rebuild.
 */
#include "views/widgets/variant_matrix_picker_dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/variant_matrix_model.h"
#include "views/widgets/cell_mirror.h"

using namespace CartViews;

namespace {

// The position in this list is the rank sizeRank() returns, so the order of the entries is the
// display order: "S" is 3, "XL" is 6, and "TU" comes last with 13.
const QStringList kLetterSizes { QStringLiteral("XXXS"), QStringLiteral("XXS"), QStringLiteral("XS"),  QStringLiteral("S"),
                                 QStringLiteral("M"),    QStringLiteral("L"),   QStringLiteral("XL"),  QStringLiteral("XXL"),
                                 QStringLiteral("2XL"),  QStringLiteral("3XL"), QStringLiteral("4XL"), QStringLiteral("5XL"),
                                 QStringLiteral("UNIQUE"), QStringLiteral("TU") };

struct NamedColour {
    QStringList words;
    QRgb colour;
};

// Order matters, because resolveSwatchColor() takes the first entry with a word found anywhere in
// the label. "Bleu marine" must reach the navy entry before the blue one, and "orange", "corail"
// and "bordeaux" all contain "or", so their entries have to stay above it.
const QList<NamedColour> kNamedColours {
    { { QStringLiteral("noir"), QStringLiteral("black") }, 0xFF111827 },
    { { QStringLiteral("blanc"), QStringLiteral("white"), QStringLiteral("écru") }, 0xFFF8FAFC },
    { { QStringLiteral("rouge"), QStringLiteral("red"), QStringLiteral("bordeaux") }, 0xFFDC2626 },
    { { QStringLiteral("marine"), QStringLiteral("navy") }, 0xFF1E3A8A },
    { { QStringLiteral("bleu"), QStringLiteral("blue") }, 0xFF2563EB },
    { { QStringLiteral("vert"), QStringLiteral("green"), QStringLiteral("kaki") }, 0xFF16A34A },
    { { QStringLiteral("jaune"), QStringLiteral("yellow") }, 0xFFEAB308 },
    { { QStringLiteral("orange"), QStringLiteral("corail") }, 0xFFEA580C },
    { { QStringLiteral("or") }, 0xFFEAB308 },
    { { QStringLiteral("rose"), QStringLiteral("pink") }, 0xFFEC4899 },
    { { QStringLiteral("violet"), QStringLiteral("mauve"), QStringLiteral("purple") }, 0xFF7C3AED },
    { { QStringLiteral("gris"), QStringLiteral("grey"), QStringLiteral("gray") }, 0xFF64748B },
    { { QStringLiteral("marron"), QStringLiteral("brown"), QStringLiteral("camel") }, 0xFF92400E },
    { { QStringLiteral("beige"), QStringLiteral("sable"), QStringLiteral("crème") }, 0xFFD6C7A9 },
};

// The limits are exclusive: a window exactly 520 wide is not narrow, and one exactly 460 high is
// not short.
bool narrowWindow(const QSize& w)
{
    return w.width() < 520;
}

bool shortWindow(const QSize& w)
{
    return w.height() < 460;
}

// Paints the matrix: header cells, size labels and the variant cells with their badge and price.
class MatrixDelegate : public QStyledItemDelegate {
public:
    MatrixDelegate(VariantMatrixModel* model, QObject* parent)
        : QStyledItemDelegate(parent)
        , _model(model)
    {
    }

    // Each branch ends with restore(), because the view goes on using the same painter: a leftover
    // opacity or font would show in the cells drawn next.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* w = option.widget;
        const auto kind = VariantMatrixModel::Kind(index.data(VariantMatrixModel::KindRole).toInt());
        // The 4 pixel inset on each side forms the gap between cards. fitToWindow() adds 8 to its
        // column widths and size row heights to make up for it.
        const QRect r = option.rect.adjusted(4, 4, -4, -4);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QFont f = option.font;
        if (kind == VariantMatrixModel::corner || kind == VariantMatrixModel::colourHeader) {
            f.setBold(true);
            f.setPixelSize(12);
            p->setFont(f);
            p->setPen(AppTheme::textMutedOf(w));
            if (kind == VariantMatrixModel::colourHeader) {
                const QColor swatch = index.data(VariantMatrixModel::SwatchRole).value<QColor>();
                // The dot covers 6 to 20 pixels from the left edge, and the text starts at 26,
                // which leaves 6 pixels between them. The same 26 is taken off the width used for
                // eliding.
                const QRect dot(r.left() + 6, r.center().y() - 7, 14, 14);
                p->setPen(AppTheme::borderStrongOf(w));
                p->setBrush(swatch);
                p->drawEllipse(dot);
                p->setPen(AppTheme::textOf(w));
                CellMirror::drawTextAsPlaced(*p, r.adjusted(26, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                            QFontMetrics(f).elidedText(index.data().toString(), Qt::ElideRight, r.width() - 26));
            } else {
                CellMirror::drawTextAsPlaced(*p, r, Qt::AlignCenter, index.data().toString());
            }
            p->restore();
            return;
        }
        if (kind == VariantMatrixModel::sizeHeader) {
            f.setBold(true);
            f.setPixelSize(14);
            p->setFont(f);
            p->setPen(AppTheme::textOf(w));
            CellMirror::drawTextAsPlaced(*p, r, Qt::AlignCenter, index.data().toString());
            p->restore();
            return;
        }
        // Read from the model directly, since its roles do not carry the price, the low state or
        // the override flag. The shift by one removes the header row and column.
        const std::optional<VariantMatrixModel::Cell> cell = _model->cellAt(index.row() - 1, index.column() - 1);
        // A size and colour pair without a variant is drawn as a faded, recessed card with a dash,
        // which sets it apart from a variant that exists but is out of stock.
        if (!cell || !cell->variant) {
            p->setOpacity(0.45);
            p->setPen(AppTheme::borderOf(w));
            p->setBrush(AppTheme::panelRecessedOf(w));
            p->drawRoundedRect(r, 10, 10);
            p->setPen(AppTheme::textSubtleOf(w));
            CellMirror::drawTextAsPlaced(*p, r, Qt::AlignCenter, QStringLiteral("—"));
            p->restore();
            return;
        }
        const QColor red = AppTheme::accentRedOf(w);
        const QColor blue = AppTheme::accentBlueOf(w);
        if (cell->blocked)
            p->setOpacity(0.55);
        // Red for a blocked cell wins over blue for a price override, but the double width still
        // marks the override, so a blocked cell with its own price gets a thick red border.
        QPen border(cell->blocked ? red : (cell->hasOverride ? blue : AppTheme::borderOf(w)), cell->hasOverride ? 2.0 : 1.0);
        p->setPen(border);
        p->setBrush(AppTheme::cardOf(w));
        // The half pixel inset puts a 1 pixel border on whole pixels; on the integer edge,
        // antialiasing would spread it over two.
        p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QColor badge = cell->outOfStock ? red : (cell->low ? AppTheme::accentOrangeOf(w) : AppTheme::primaryGreenOf(w));
        QFont bf = option.font;
        bf.setBold(true);
        bf.setPixelSize(12);
        p->setFont(bf);
        p->setPen(badge);
        // The badge takes the upper half of the card and the price, drawn below, the lower half
        // starting at the vertical centre.
        CellMirror::drawTextAsPlaced(*p, QRect(r.left(), r.top() + 4, r.width(), r.height() / 2 - 2), Qt::AlignCenter, cell->badge);
        QFont pf = option.font;
        pf.setPixelSize(12);
        pf.setBold(cell->hasOverride);
        p->setFont(pf);
        p->setPen(cell->hasOverride ? blue : AppTheme::textMutedOf(w));
        CellMirror::drawTextAsPlaced(*p, QRect(r.left(), r.center().y(), r.width(), r.height() / 2 - 2), Qt::AlignCenter,
                    QFontMetrics(pf).elidedText(cell->price, Qt::ElideRight, r.width() - 4));
        p->restore();
    }

private:
    VariantMatrixModel* _model;
};

} // namespace

// Ranks fall in three bands: letter sizes from 0, numbers from 1000 and unknown labels at 100000.
// Letters therefore come before usual numeric sizes, and free text comes last.
int VariantMatrixPickerDialog::sizeRank(const QString& label)
{
    const QString upper = label.trimmed().toUpper();
    const qsizetype position = kLetterSizes.indexOf(upper);
    if (position >= 0)
        return int(position);
    QString number = label.trimmed();
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok && std::isfinite(value))
        return 1000 + int(std::llround(value * 10));
    return 100000;
}

QStringList VariantMatrixPickerDialog::sortedSizes(const QStringList& labels)
{
    QStringList out = labels;
    std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int ra = sizeRank(a);
        const int rb = sizeRank(b);
        // Labels of equal rank, such as two unknown ones, are ordered by their text, so the result
        // does not depend on the order of the variants.
        return ra != rb ? ra < rb : a < b;
    });
    return out;
}

// Accepts six digits as an opaque colour or eight with the alpha first, with or without a leading
// "#". "#FF0000" becomes 0xFFFF0000, while "80FF0000" is the same red at about half opacity.
// Anything else gives nothing, and the caller falls back to the label.
std::optional<QColor> VariantMatrixPickerDialog::parseHexColor(const std::optional<QString>& code)
{
    if (!code)
        return std::nullopt;
    QString t = code->trimmed();
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    bool ok = false;
    const quint32 value = t.toUInt(&ok, 16);
    if (!ok || (t.size() != 6 && t.size() != 8))
        return std::nullopt;
    // toUInt() in base 16 also takes a "0x" prefix and surrounding spaces, so "0x1234" would pass
    // the length test with only four real digits. Checking every character rules that out.
    for (const QChar ch : std::as_const(t))
        if (!std::isxdigit(static_cast<unsigned char>(ch.toLatin1())) || ch.unicode() > 0x7F)
            return std::nullopt;
    if (t.size() == 6)
        return QColor::fromRgba(0xFF000000u | value);
    return QColor::fromRgba(value);
}

// A valid code wins over the label, then the named colours are tried, and a fixed grey is used
// when neither matches, so the header always has a dot to paint.
QColor VariantMatrixPickerDialog::resolveSwatchColor(const QString& label, const std::optional<QString>& code)
{
    if (const std::optional<QColor> parsed = parseHexColor(code))
        return *parsed;
    const QString lower = label.trimmed().toLower();
    for (const NamedColour& named : kNamedColours)
        for (const QString& word : named.words)
            if (lower.contains(word))
                return QColor::fromRgba(named.colour);
    return QColor::fromRgba(0xFF475569);
}

// Blocks until the dialog closes. The window of the context becomes the parent, which rebuild()
// uses to look up the cart and the settings and fitToWindow() to find the available size.
std::optional<ProductVariant> VariantMatrixPickerDialog::show(QWidget* context, const Product& product, const QList<ProductVariant>& variants)
{
    VariantMatrixPickerDialog dialog(product, variants, context ? context->window() : nullptr);
    dialog.exec();
    return dialog.chosen();
}

VariantMatrixPickerDialog::VariantMatrixPickerDialog(const Product& product, const QList<ProductVariant>& variants, QWidget* parent)
    : QDialog(parent)
    , _product(product)
    , _variants(variants)
{
    setObjectName(QStringLiteral("variantMatrixPicker"));
    setWindowTitle(product.label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout();
    QLabel* tile = iconLabel(QStringLiteral("checkroom"), 22, AppTheme::accentBlueOf(this), this);
    tile->setFixedSize(40, 40);
    tile->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px;")
                            .arg(colourText(AppTheme::accentBlueOf(this)), colourText(withAlpha(AppTheme::accentBlueOf(this), 0.12))));
    header->addWidget(tile);
    auto* titles = new QVBoxLayout();
    _title = new QLabel(product.label, this);
    _title->setObjectName(QStringLiteral("variantMatrixTitle"));
    // Ignoring the text's width keeps a long product label from forcing the dialog wider than the
    // window allows.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(_title);
    auto* subtitle = new QLabel(QStringLiteral("Choisissez la taille et la couleur · Base ") + AppTheme::formatCurrency(product.priceTtc), this);
    subtitle->setObjectName(QStringLiteral("variantMatrixSubtitle"));
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* close = new QPushButton(iconText(QStringLiteral("close")), this);
    close->setObjectName(QStringLiteral("variantMatrixClose"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setFont(iconFont(20));
    close->setFixedSize(40, 40);
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    _pages = new QStackedWidget(this);
    _model = new VariantMatrixModel(this);
    _table = new QTableView(_pages);
    _table->setObjectName(QStringLiteral("variantMatrixTable"));
    _table->setModel(_model);
    // The view does not take ownership of its delegate, so the table is also given as its parent
    // and deletes it.
    _table->setItemDelegate(new MatrixDelegate(_model, _table));
    // Both built-in headers are hidden because row 0 and column 0 of the model already play that
    // part.
    _table->horizontalHeader()->hide();
    _table->verticalHeader()->hide();
    _table->setShowGrid(false);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setFocusPolicy(Qt::StrongFocus);
    _table->setFrameShape(QFrame::NoFrame);
    // A click on a header row or column turns into index -1, which cellAt() answers with nothing,
    // so tapCell() ignores it.
    connect(_table, &QTableView::clicked, this, [this](const QModelIndex& index) { tapCell(index.row() - 1, index.column() - 1); });
    // The table is page 0 and the message for an empty matrix page 1; rebuild() selects them by
    // these numbers, so the order of the two addWidget() calls must stay.
    _pages->addWidget(_table);
    auto* empty = new QWidget(_pages);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(iconLabel(QStringLiteral("inventory_2"), 32, AppTheme::textMutedOf(this), empty));
    auto* emptyText = new QLabel(QStringLiteral("Aucune variante active disponible pour cet article."), empty);
    emptyText->setObjectName(QStringLiteral("variantMatrixEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    _pages->addWidget(empty);
    column->addWidget(_pages, 1);

    auto* footer = new QHBoxLayout();
    auto* available = new QLabel(QStringLiteral("<span style='color:%1'>●</span> Disponible").arg(AppTheme::primaryGreenOf(this).name()), this);
    footer->addWidget(available);
    _legendOut = new QLabel(this);
    _legendOut->setObjectName(QStringLiteral("variantMatrixLegendOut"));
    footer->addWidget(_legendOut);
    footer->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("variantMatrixCancel"));
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    column->addLayout(footer);

    // Stock and blocking depend on the cart and the settings, so an open dialog follows their
    // changes. With the dialog as receiver, both connections end when it is destroyed.
    if (CartProvider* c = cart(parent))
        connect(c, &CartProvider::changed, this, &VariantMatrixPickerDialog::rebuild);
    if (SettingsProvider* s = settings(parent))
        connect(s, &SettingsProvider::changed, this, &VariantMatrixPickerDialog::rebuild);
    // Comes last because it uses the model, the pages, the legend and, through fitToWindow(), the
    // title and the table.
    rebuild();
}

// Works without providers: with no settings, negative stock is not forbidden and the low threshold
// is 5; with no cart, each quantity in the cart counts as 0.
void VariantMatrixPickerDialog::rebuild()
{
    SettingsProvider* s = settings(parentWidget());
    CartProvider* c = cart(parentWidget());
    VariantMatrixModel::Inputs in;
    in.product = _product;
    in.variants = _variants;
    in.negativeStockForbidden = s && s->preventNegativeInventory();
    in.lowStockThreshold = s ? s->lowStockThreshold() : 5;
    const qint64 productId = _product.id;
    in.inCart = [c, productId](const ProductVariant& v) { return c ? c->getVariantQuantityInCart(v.id, productId, v.displayLabel()) : 0.0; };
    _model->rebuild(in);
    // The legend follows the setting, since an out of stock variant can still be picked when
    // negative stock is allowed.
    _legendOut->setText(QStringLiteral("<span style='color:%1'>●</span> %2")
                            .arg(AppTheme::accentRedOf(this).name(), in.negativeStockForbidden ? QStringLiteral("Rupture (bloqué)") : QStringLiteral("Rupture (0)")));
    _pages->setCurrentIndex(_model->isEmpty() ? 1 : 0);
    // The number of sizes and colours may have changed with the new cells, so row heights, column
    // widths and the dialog size are worked out again.
    fitToWindow();
}

void VariantMatrixPickerDialog::fitToWindow()
{
    const QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a parent window the primary screen's free area is used, and 1024 by 768 if there is
    // no screen either.
    const QSize window = host ? host->size() : (screen ? screen->availableGeometry().size() : QSize(1024, 768));
    const bool narrow = narrowWindow(window);
    const bool shortWin = shortWindow(window);
    QFont tf = _title->font();
    tf.setBold(true);
    tf.setPixelSize(narrow ? 14 : 16);
    _title->setFont(tf);
    const int sizeColumn = narrow ? 64 : 80;
    const int colourColumn = narrow ? 96 : 116;
    const int headerRow = shortWin ? 44 : 48;
    const int sizeRow = shortWin ? 56 : 66;
    if (!_model->isEmpty()) {
        _table->setColumnWidth(0, sizeColumn);
        for (int col = 1; col < _model->columnCount(); ++col)
            _table->setColumnWidth(col, colourColumn + 8);
        _table->setRowHeight(0, headerRow);
        for (int row = 1; row < _model->rowCount(); ++row)
            _table->setRowHeight(row, sizeRow + 8);
    }
    // The lower bound of 280 matters twice: it keeps the dialog usable in a tiny window, and it
    // ensures the later clamp between 280 and maxWidth never gets a minimum above its maximum.
    const int maxWidth = std::clamp(window.width() - (narrow ? 16 : 48), 280, 760);
    const int maxHeight = std::max(260, window.height() - (shortWin ? 20 : 48));
    setMaximumSize(maxWidth, maxHeight);
    // In a 1024 by 768 window, three colours need 80 + 3 * 124 + 40 = 492 pixels, and four sizes
    // need 160 + 48 + 4 * 74 = 504 in height. Eight colours would need 1112, so the width stops at
    // 760 and the table has to scroll.
    const int wanted = sizeColumn + _model->colours().size() * (colourColumn + 8) + 40;
    resize(std::clamp(wanted, 280, maxWidth), std::min(maxHeight, 160 + headerRow + int(_model->sizes().size()) * (sizeRow + 8)));
}

// The parent window may have been resized since the constructor ran, so the fit is repeated when
// the dialog is shown.
void VariantMatrixPickerDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitToWindow();
}

// Takes indexes without the header row and column. Headers, pairs without a variant and blocked
// cells are ignored and leave the dialog open; an out of stock cell that is not blocked can be
// chosen.
void VariantMatrixPickerDialog::tapCell(int sizeRow, int colourColumn)
{
    const std::optional<VariantMatrixModel::Cell> cell = _model->cellAt(sizeRow, colourColumn);
    if (!cell || !cell->variant || cell->blocked)
        return;
    playClick(this);
    // Stored before accept(), so the choice is in place when exec() returns and show() reads it.
    // Closing by the other buttons never sets it, which gives the caller an empty result.
    _chosen = cell->variant;
    accept();
}
