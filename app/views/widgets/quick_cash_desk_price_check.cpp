// The price and stock check of the quick cash-desk dialogs.

#include "views/widgets/quick_cash_desk_dialogs.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/hardware/barcode_scanner_service.h"
#include "core/services/sound_service.h"
#include "utils/ean_barcode_helper.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/literal_ampersands.h"

namespace {

// Alpha must survive here: the badge pills use a tint of their own text colour as background, and
// without alpha the text would vanish into it.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// A pixelSize of 0 keeps the default size. Wrapping is on from the start, so a caller that needs
// one line, such as a badge, turns it off again.
QLabel* text(const QString& value, QWidget* parent, int pixelSize = 0, bool bold = false)
{
    auto* label = new QLabel(value, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Whole rates lose their decimals, 20 giving "20", while others keep one: 5.5 gives "5.5".
QString rateText(double rate)
{
    if (std::abs(rate - std::round(rate)) < 0.000001)
        return QString::number(qint64(std::llround(rate)));
    return QString::number(rate, 'f', 1);
}

// A border wider than 1 also takes the colour of the figure, which makes the tile stand out; at 1
// it uses the theme's neutral border. The result card passes 2 for the pack tile when the pack
// barcode was found.
QWidget* tile(const QString& title, const QString& value, const QColor& colour, QWidget* parent, const QString& extra = QString(),
              int borderWidth = 1)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("priceCheckTile"));
    // The rule is tied to the object name because a bare border rule would also reach the labels
    // inside the box.
    box->setStyleSheet(QStringLiteral("#priceCheckTile { border: %1px solid %2; border-radius: 10px; }")
                           .arg(borderWidth)
                           .arg(css(borderWidth > 1 ? colour : AppTheme::borderOf(parent))));
    auto* column = new QVBoxLayout(box);
    column->addWidget(text(title, box, 11, true));
    QLabel* figure = text(value, box, 24, true);
    figure->setStyleSheet(QStringLiteral("color: %1;").arg(css(colour)));
    column->addWidget(figure);
    if (!extra.isEmpty())
        column->addWidget(text(extra, box, 12));
    return box;
}

} // namespace

QString PriceStockCheckDialog::quantityText(double value)
{
    // The small margin lets a sum such as 2.9999999 show as 3 instead of going through the decimal
    // branch.
    if (std::abs(value - std::round(value)) < 0.000001)
        return QString::number(qint64(std::llround(value)));
    // Rounding can still end on a whole number: 1.999 becomes "2.00", then "2." once the zeros are
    // gone, and finally "2".
    QString s = QString::number(std::round(value * 100) / 100, 'f', 2);
    // The point stops this loop, so zeros of the whole part survive: 10.001 becomes "10.00", then
    // "10." and "10".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// Typing, Enter, the check button and the scanner all lead to _lookup(), which updates the state
// and calls _rebuildBody(). The final _rebuildBody() shows the prompt and sets the footer buttons,
// so it needs _content, _newScan and _add to exist.
PriceStockCheckDialog::PriceStockCheckDialog(QWidget* parent)
    : PosDialogShell({QStringLiteral("Vérification Prix & Stock"),
                      QStringLiteral("Scannez un article ou carton sans modifier le panier en cours"),
                      QStringLiteral("qr_code_scanner"), AppTheme::accentBlueOf(parent), 640, std::nullopt, true},
                     parent)
{
    setObjectName(QStringLiteral("priceStockCheckDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    auto* row = new QHBoxLayout;
    _field = new QLineEdit(body);
    _field->setObjectName(QStringLiteral("priceCheckField"));
    _field->setPlaceholderText(QStringLiteral("Scanner code-barres / carton ou saisir nom / réf..."));
    _field->setProperty("searchField", true);
    _field->setClearButtonEnabled(true);
    _field->setMinimumHeight(48);
    row->addWidget(_field, 1);
    _check = new QPushButton(QStringLiteral("Vérifier"), body);
    _check->setObjectName(QStringLiteral("priceCheckLookup"));
    _check->setMinimumHeight(48);
    _check->setMinimumWidth(120);
    _check->setAutoDefault(false);
    row->addWidget(_check);
    column->addLayout(row);
    // 300 high when the window has the room; it gives way (and scrolls) to the keyboard.
    auto* scroll = new FormScroll(body);
    auto* inner = new QWidget;
    _content = new QVBoxLayout(inner);
    _content->setContentsMargins(0, 8, 0, 0);
    scroll->setWidget(inner);
    scroll->setPreferredHeight(300);
    column->addWidget(scroll, 1);
    setBody(body);

    auto* footer = new QWidget;
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    footerRow->addStretch();
    _newScan = new QPushButton(QStringLiteral("Nouveau scan"), footer);
    _newScan->setObjectName(QStringLiteral("priceCheckNewScan"));
    _add = new QPushButton(QStringLiteral("Ajouter au panier"), footer);
    _add->setObjectName(QStringLiteral("priceCheckAdd"));
    _add->setProperty("filled", true);
    auto* close = new QPushButton(QStringLiteral("Fermer"), footer);
    close->setObjectName(QStringLiteral("priceCheckClose"));
    for (QPushButton* b : {_newScan, _add, close}) {
        b->setMinimumHeight(48);
        b->setMinimumWidth(120);
        b->setAutoDefault(false);
        footerRow->addWidget(b);
    }
    setFooter(footer);

    // A single shot restarted by each edit: the search runs once, 220 ms after the last keystroke,
    // instead of once per letter.
    _debounce.setSingleShot(true);
    _debounce.setInterval(220);
    connect(&_debounce, &QTimer::timeout, this, [this] { _lookup(_field->text()); });
    // textEdited is not emitted by setText(), unlike textChanged, so a scanned code written into
    // the field does not start the timer for a second lookup.
    connect(_field, &QLineEdit::textEdited, this, &PriceStockCheckDialog::_onSearchChanged);
    connect(_field, &QLineEdit::returnPressed, this, [this] { _lookup(_field->text()); });
    connect(_check, &QPushButton::clicked, this, [this] { _lookup(_field->text()); });
    connect(_newScan, &QPushButton::clicked, this, &PriceStockCheckDialog::_resetSearch);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The article is copied into the result before accept(), because show() reads it once exec()
    // returns. The test covers a click with nothing selected, where dereferencing would be
    // undefined.
    connect(_add, &QPushButton::clicked, this, [this] {
        if (!_selected)
            return;
        SoundService::instance().playClick();
        _result = PriceStockCheckResult{_isPack, *_selected};
        accept();
    });
    QPointer<PriceStockCheckDialog> self(this);
    // Registered with this dialog as the key, the same key the destructor uses to remove it. The
    // guarded pointer makes a late call harmless.
    BarcodeScannerService::instance().addListenerCallback(this, [self](const QString& code) {
        if (!self)
            return;
        // The field is filled first so the user sees which code was read; the lookup then runs at
        // once, with no delay.
        self->_field->setText(code);
        self->_lookup(code);
    });
    _keyboard = new DialogKeyboard(this, {640, 680, 600, 680});
    if (_keyboard->provider() && _keyboard->isLargeWindow())
        _keyboard->onTap(_field, [this] {
            QPointer<PriceStockCheckDialog> self(this);
            _keyboard->attach(_field, QStringLiteral("Code-barres, Pack, Réf ou Nom..."), std::nullopt, [self] {
                if (self)
                    self->_lookup(self->_field->text());
            }, true);
        });
    // Stopping the timer keeps a search that is still waiting from running after the dialog has
    // closed.
    connect(this, &QDialog::finished, this, [this] {
        _debounce.stop();
        _keyboard->releaseLater({_field});
    });
    _field->setFocus();
    _rebuildBody();
}

// Removes the scanner callback on destruction, even if the dialog was never closed through accept
// or reject.
PriceStockCheckDialog::~PriceStockCheckDialog()
{
    _debounce.stop();
    BarcodeScannerService::instance().removeListenerCallback(this);
}

// Only restarts the timer. The text is read from the field when the timer fires, so the lookup
// sees the latest input rather than the text of this edit.
void PriceStockCheckDialog::_onSearchChanged(const QString& text)
{
    Q_UNUSED(text);
    _debounce.start();
}

// Clears all that _rebuildBody() looks at, so the body falls back to the ready prompt, then
// returns the focus to the field for the next code.
void PriceStockCheckDialog::_resetSearch()
{
    _debounce.stop();
    _field->clear();
    _selected.reset();
    _isPack = false;
    _matches.clear();
    _message.clear();
    _rebuildBody();
    _field->setFocus();
}

// Tries the text as a product or pack barcode first and searches the catalogue only if that fails.
// One hit fills _selected, several fill _matches alone, and none leaves a message; _rebuildBody()
// picks the view from these. The beep sounds only when a single article was identified.
void PriceStockCheckDialog::_lookup(const QString& raw)
{
    // A direct lookup by Enter, button or scan replaces the delayed one, which would otherwise
    // repeat the same search.
    _debounce.stop();
    const QString typed = raw.trimmed();
    // Blank input is a reset, not a failed search: no message is set and the ready prompt comes
    // back.
    if (typed.isEmpty()) {
        _selected.reset();
        _isPack = false;
        _matches.clear();
        _message.clear();
        _rebuildBody();
        return;
    }
    RootHolders* h = RootHolders::of(parentWidget());
    if (!h)
        return;
    _loading = true;
    _message.clear();
    try {
        PosDatabase& db = h->database();
        // Unshifted digit keys give symbols on an AZERTY layout, so the decoded form of the input
        // is tried first.
        const QString decoded = EanBarcodeHelper::decodeAzertyBarcode(typed);
        std::optional<ProductPackLookup> found = db.catalog().getProductByBarcodeOrPack(decoded);
        // The raw text gets its own try, for a code that decoding altered. When both forms are
        // equal the second query is skipped.
        if (!found && decoded != typed)
            found = db.catalog().getProductByBarcodeOrPack(typed);
        if (found) {
            SoundService::instance().playBeep();
            _selected = found->product;
            _isPack = found->isPack;
            _matches = {found->product};
        } else {
            // The search uses the text as typed, since decoding is meant for barcodes and could
            // spoil a name or reference.
            const QList<Product> all = db.catalog().getProducts(typed);
            _isPack = false;
            // A single match opens its card directly, sparing the user a list with one row.
            if (all.size() == 1) {
                SoundService::instance().playBeep();
                _selected = all.first();
                _matches = all;
            } else if (all.size() > 1) {
                // No article is chosen while several match, and the list stops at 25 rows: with 40
                // matches the last 15 are left out.
                _selected.reset();
                _matches = all.mid(0, 25);
            } else {
                _selected.reset();
                _matches.clear();
                _message = QStringLiteral("Aucun article trouvé pour « ") + typed + QStringLiteral(" ».");
            }
        }
    } catch (const std::exception& error) {
        _message = QStringLiteral("Erreur de consultation : ") + QString::fromUtf8(error.what());
    }
    _loading = false;
    _rebuildBody();
}

void PriceStockCheckDialog::_rebuildBody()
{
    // Deletion is deferred because this can run inside the click handler of a row that belongs to
    // _shown; deleting that button at once would destroy the sender during its own signal.
    if (_shown)
        _shown->deleteLater();
    // The selection wins over the list. After a row is clicked _matches still holds the other
    // articles, yet the card is shown.
    _shown = _selected ? _buildProductResultCard(*_selected) : !_matches.isEmpty() ? _buildMatchesList() : _buildEmptyPrompt();
    _content->addWidget(_shown);
    _newScan->setVisible(_selected.has_value());
    _add->setVisible(_selected.has_value());
    _add->setText(_isPack ? QStringLiteral("Ajouter le Pack au panier") : QStringLiteral("Ajouter au panier"));
    // Only is86 blocks the sale here. An article whose stock is zero or below shows its badge but
    // can still be added.
    _add->setEnabled(_selected && !_selected->is86);
}

// An empty _message means nothing has been searched yet and gives the blue ready prompt; otherwise
// the message becomes the headline, under an orange search icon.
QWidget* PriceStockCheckDialog::_buildEmptyPrompt()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("priceCheckPrompt"));
    auto* column = new QVBoxLayout(box);
    QLabel* icon = text(MaterialIcons::named(_message.isEmpty() ? QStringLiteral("qr_code_scanner") : QStringLiteral("search")).text(),
                        box, 48);
    // Replaces the font that text() has just set, since the glyph exists only in the icon font;
    // the size has to be given again.
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(48);
    icon->setFont(iconFont);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("color: %1;").arg(css(_message.isEmpty() ? AppTheme::accentBlueOf(this) : AppTheme::accentOrangeOf(this))));
    column->addWidget(icon);
    QLabel* headline = text(_message.isEmpty() ? QStringLiteral("Prêt pour le scan d'un article ou d'un carton") : _message, box, 16, true);
    headline->setObjectName(QStringLiteral("priceCheckMessage"));
    headline->setAlignment(Qt::AlignCenter);
    column->addWidget(headline);
    QLabel* hint = text(QStringLiteral("Affiche le prix public TTC, le tarif gros B2B, le prix pack/carton et le stock disponible."), box);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addStretch();
    return box;
}

QWidget* PriceStockCheckDialog::_buildMatchesList()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("priceCheckMatches"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    for (const Product& product : _matches) {
        QString line = QStringLiteral("Réf : ") + product.ref;
        // The barcode is optional and may also be present but empty; both cases leave the EAN part
        // out.
        if (product.barcode && !product.barcode->isEmpty())
            line += QStringLiteral(" · EAN : ") + *product.barcode;
        // A name such as "Diagnostic & Restauration" keeps its "&" (a single one marks a shortcut).
        auto* row = new QPushButton(literalAmpersands(product.label) + QStringLiteral("\n") + line + QStringLiteral("   ")
                                        + AppTheme::formatCurrency(product.priceTtc),
                                    box);
        row->setObjectName(QStringLiteral("priceCheckMatch"));
        row->setMinimumHeight(56);
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 12px;"));
        // The handler keeps its own copy, because a later lookup can replace _matches while the
        // row still exists.
        const Product chosen = product;
        connect(row, &QPushButton::clicked, this, [this, chosen] {
            SoundService::instance().playClick();
            // A row picked from the list stands for the single article, so the pack flag is off
            // and the result will ask for a unit.
            _selected = chosen;
            _isPack = false;
            _rebuildBody();
        });
        column->addWidget(row);
    }
    column->addStretch();
    return box;
}

// Sorts the article into one stock state and uses it for both the tile colour and the badges.
// Services skip the stock tests, as their stock figure means nothing.
QWidget* PriceStockCheckDialog::_buildProductResultCard(const Product& p)
{
    const bool service = p.isService == 1;
    const bool out = !service && p.stockReel <= 0;
    // A threshold of 0 switches the low-stock warning off. With a threshold of 5, a stock of 3 is
    // low and so is 5 itself. Zero stock also passes this test, so the colour choice below asks
    // for out first.
    const bool low = !service && p.minStockAlert > 0 && p.stockReel <= p.minStockAlert;
    const QColor red = AppTheme::accentRedOf(this);
    // The first case that holds decides: is86, service, out of stock, low, then normal. A service
    // marked is86 is therefore red, not blue.
    const QColor stockColour = p.is86 ? red : service ? AppTheme::accentBlueOf(this) : out ? red : low ? AppTheme::accentOrangeOf(this)
                                                                                                      : AppTheme::primaryGreenOf(this);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("priceCheckCard"));
    card->setStyleSheet(QStringLiteral("#priceCheckCard { border: %1px solid %2; border-radius: 12px; }")
                            .arg(p.is86 ? 2 : 1)
                            .arg(css(p.is86 ? red : AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(card);
    QLabel* title = text(p.label, card, 20, true);
    title->setObjectName(QStringLiteral("priceCheckTitle"));
    column->addWidget(title);
    QList<QPair<QString, QColor>> badges;
    if (p.is86)
        badges.append({QStringLiteral("RUPTURE TEMPORAIRE (86)"), red});
    if (_isPack)
        badges.append({QStringLiteral("CODE PACK / CARTON DÉTECTÉ"), AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo)});
    // Unlike low above, this also requires stock above 0, so an empty shelf gets the sold-out
    // badge alone and not both.
    if (!service && p.minStockAlert > 0 && p.stockReel > 0 && p.stockReel <= p.minStockAlert)
        badges.append({QStringLiteral("STOCK BAS (Seuil ") + quantityText(p.minStockAlert) + QStringLiteral(")"), AppTheme::outcomeColor(AppTheme::Outcome::warning)});
    if (out)
        badges.append({QStringLiteral("STOCK ÉPUISÉ"), red});
    if (!badges.isEmpty()) {
        auto* badgeBox = new QWidget(card);
        badgeBox->setObjectName(QStringLiteral("priceCheckBadges"));
        auto* badgeRow = new QHBoxLayout(badgeBox);
        badgeRow->setContentsMargins(0, 0, 0, 0);
        QStringList texts;
        for (const auto& [label, colour] : badges) {
            QLabel* pill = text(label, badgeBox, 11, true);
            pill->setWordWrap(false);
            // A copy is faded to 14% opacity, leaving the full colour for the text and border of
            // the pill.
            QColor tint = colour;
            tint.setAlphaF(0.14);
            pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; border-radius: 8px; padding: 2px 8px; }")
                                    .arg(css(colour), css(tint)));
            badgeRow->addWidget(pill);
            texts << label;
        }
        badgeRow->addStretch();
        // Keeps the badge texts on the box as a dynamic property, readable without walking through
        // its labels.
        badgeBox->setProperty("badges", texts);
        column->addWidget(badgeBox);
    }
    QStringList info{QStringLiteral("Réf : ") + p.ref, QStringLiteral("Catégorie : ") + p.category};
    if (p.barcode && !p.barcode->isEmpty())
        info << QStringLiteral("EAN : ") + *p.barcode;
    info << QStringLiteral("TVA : ") + rateText(p.vatRate) + QStringLiteral("%");
    QLabel* infoLine = text(info.join(QStringLiteral("  •  ")), card, 12);
    infoLine->setObjectName(QStringLiteral("priceCheckInfo"));
    column->addWidget(infoLine);
    auto* tiles = new QHBoxLayout;
    tiles->addWidget(tile(QStringLiteral("PRIX PUBLIC TTC"), AppTheme::formatCurrency(p.priceTtc), AppTheme::primaryGreenOf(this), card), 6);
    tiles->addWidget(tile(QStringLiteral("STOCK DISPONIBLE"), service ? QStringLiteral("Service") : quantityText(p.stockReel) + QStringLiteral(" u."),
                          stockColour, card),
                     4);
    column->addLayout(tiles);
    // The second row exists only if there is a wholesale price or pack pricing, so an ordinary
    // article leaves no empty gap.
    if (p.priceWholesale > 0 || p.hasPackPricing()) {
        auto* more = new QHBoxLayout;
        if (p.priceWholesale > 0)
            more->addWidget(tile(QStringLiteral("TARIF GROS B2B"), AppTheme::formatCurrency(p.priceWholesale), AppTheme::accentBlueOf(this), card));
        // The extra line gives the unit price inside the pack: 6 pieces at 54 come to 9 each. The
        // border is 2 when the scan hit the pack barcode, to point at the price that applies.
        if (p.hasPackPricing())
            more->addWidget(tile(QStringLiteral("PACK ") + quantityText(p.packQty) + QStringLiteral(" PCS"),
                                 AppTheme::formatCurrency(p.packPriceTtc), AppTheme::outcomeColor(AppTheme::Outcome::scaleInfo), card,
                                 QStringLiteral("Soit ") + AppTheme::formatCurrency(p.packPriceTtc / p.packQty)
                                     + QStringLiteral(" / u. · EAN ") + p.packBarcode.value_or(QString()),
                                 _isPack ? 2 : 1));
        column->addLayout(more);
    }
    return card;
}

// Runs the dialog modally and returns the article only if it was added; closing it in another way
// gives an empty optional, and putting the article on the ticket is up to the caller.
std::optional<PriceStockCheckResult> PriceStockCheckDialog::show(QWidget* context)
{
    PriceStockCheckDialog dialog(context ? context->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}
