/*
 * Picks products to offer beside the cart and shows them as a row of cards that scrolls sideways
 * by touch. suggestionsFor() is a pure selection step; its result goes to showSuggestions(), which
 * replaces the cards, or to updateProducts(), which keeps them and swaps their data. A tap on a
 * card's plus button leaves the strip as addRequested() with the product the card holds at that
 * moment. _cards and _shown run in parallel, index by index, and the row ends in a stretch that
 * new cards are inserted before.
 */
#include "views/kiosk/kiosk_cart_review_suggestions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSet>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/kiosk/kiosk_product_card_paint.h"

namespace {

// One suggestion: picture, label, price; its plus button is a child of its own.
class SuggestionCard : public QWidget {
public:
    SuggestionCard(const Product& product, const RestaurantVisualIdentity& identity, const KioskPalette& palette, QWidget* parent)
        : QWidget(parent)
        , _product(product)
        , _identity(identity)
        , _palette(palette)
    {
        // The size is fixed because the button and all painting below are positioned by hand,
        // without a layout.
        setFixedSize(268, 88);
        add = new QPushButton(MaterialIcons::named(QStringLiteral("add")).text(), this);
        add->setObjectName(QStringLiteral("kioskSuggestionAdd_%1").arg(product.id));
        add->setAccessibleName(QStringLiteral("Ajouter ") + product.label);
        QFont icons(MaterialIcons::fontFamily());
        icons.setPixelSize(24);
        add->setFont(icons);
        add->setFixedSize(48, 48);
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px; }"
                                          "QPushButton:focus { border: 3px solid %3; }")
                               .arg(palette.primary.name(), KioskPalette::inkOn(palette.primary).name(), palette.textPrimary.name()));
        // The button sits 12 px from the trailing edge: left to right x is 268 - 12 - 48 = 208,
        // right to left it is 12, and y is (88 - 48) / 2 = 20.
        add->move(layoutDirection() == Qt::RightToLeft ? 12 : width() - 12 - 48, (height() - 48) / 2);
    }

    QPushButton* add = nullptr;
    const Product& product() const { return _product; }
    // Swaps the data behind the painting and leaves the button and its connection in place, so a
    // tap under way is not disturbed.
    void setProduct(const Product& product)
    {
        _product = product;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px outline on whole pixels; without it the
        // antialiased line would blur and be cut at the edges.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(_palette.border, 1));
        p.setBrush(_palette.surface);
        p.drawRoundedRect(box, 16, 16);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF picture(rtl ? box.right() - 14 - 60 : box.left() + 14, box.center().y() - 30, 60, 60);
        QPainterPath clip;
        clip.addRoundedRect(picture, 12, 12);
        KioskProductCardPaint::artwork(p, clip, _product, _palette.primary, true, !_palette.isLight, devicePixelRatioF());
        // The text fills what lies between picture and button, with 10 px gaps. Left to right it
        // runs from 84.5 to 197.5, right to left from 70.5 to 183.5, so it is 113 px wide either
        // way. The 70 in the mirrored case is 12 + 48 + 10, the button's margin, width and gap.
        const QRectF text = rtl ? QRectF(box.left() + 12 + 48 + 10, box.top() + 14, picture.left() - 10 - (box.left() + 70), box.height() - 28)
                                : QRectF(picture.right() + 10, box.top() + 14, box.right() - 12 - 48 - 10 - picture.right() - 10, box.height() - 28);
        const QFont labelFont = KioskProductCardPaint::font(14, true);
        p.setFont(labelFont);
        p.setPen(_palette.textPrimary);
        // A French name and the price are held left to right: under Arabic the painter's paragraph
        // would put a cut name's "…" and the price's symbol before them ("DH 22,00+").
        const QString label = _product.label.isRightToLeft() ? _product.label : leftToRightText(_product.label);
        // The name takes the upper half of the text area and is cut to its width; the price below
        // takes the lower half.
        p.drawText(QRectF(text.left(), text.top(), text.width(), text.height() / 2), Qt::AlignVCenter | Qt::AlignLeading,
                   QFontMetricsF(labelFont).elidedText(label, Qt::ElideRight, text.width()));
        const QFont priceFont = KioskProductCardPaint::font(15, true, true);
        p.setFont(priceFont);
        p.setPen(_palette.isLight ? _palette.textPrimary : _palette.secondary);
        p.drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2), Qt::AlignVCenter | Qt::AlignLeading,
                   leftToRightText(QStringLiteral("+") + AppTheme::formatCurrency(_product.priceTtc)));
    }

private:
    Product _product;
    RestaurantVisualIdentity _identity;
    KioskPalette _palette;
};

} // namespace

QList<Product> KioskCartSuggestionStrip::suggestionsFor(const QList<Product>& products, const QList<CartItem>& cart,
                                                        const RestaurantVisualIdentity& identity)
{
    if (!identity.upsellEnabled)
        return {};
    // A product can stand on several cart lines; the set holds its id once and keeps the lookup
    // per catalogue product cheap.
    QSet<qint64> inCart;
    for (const CartItem& line : cart)
        inCart.insert(line.product.id);
    // The words are in lower case because they are searched for inside the lowered category name:
    // "Frites" becomes "frites" and matches "frite".
    static const QStringList keywords = { QStringLiteral("boisson"), QStringLiteral("soda"), QStringLiteral("dessert"),
                                          QStringLiteral("frite"), QStringLiteral("tex"), QStringLiteral("glace"),
                                          QStringLiteral("café"), QStringLiteral("jus") };
    const bool byCategory = identity.upsellCategory && !identity.upsellCategory->isEmpty();
    QList<Product> kept;
    for (const Product& p : products) {
        if (inCart.contains(p.id))
            continue;
        bool qualifies = false;
        if (byCategory) {
            // A configured category must match exactly, including case. If no product has it the
            // result is empty, as the keywords are not tried as a fallback.
            qualifies = p.category == *identity.upsellCategory;
        } else {
            const QString lower = p.category.toLower();
            for (const QString& k : keywords)
                qualifies = qualifies || lower.contains(k);
        }
        if (qualifies)
            kept.append(p);
        // Ends the walk at the sixth hit, so products early in the catalogue win.
        if (kept.size() == 6)
            break;
    }
    return kept;
}

KioskCartSuggestionStrip::KioskCartSuggestionStrip(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("kioskCartSuggestions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    _icon = new QLabel(MaterialIcons::named(QStringLiteral("local_cafe")).text(), this);
    QFont icons(MaterialIcons::fontFamily());
    icons.setPixelSize(22);
    _icon->setFont(icons);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("kioskCartSuggestionsTitle"));
    _title->setFont(KioskProductCardPaint::font(16, true));
    header->addWidget(_icon);
    header->addWidget(_title, 1);
    column->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Matches the fixed height of a card, so there is nothing to scroll vertically.
    scroll->setFixedHeight(88);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    _row = new QHBoxLayout(content);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(12);
    // The stretch stays last in the row and absorbs spare width, which keeps a few cards together
    // at the leading edge.
    _row->addStretch(1);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turned it on: the strip's panel shows through
    // With both scroll bars switched off, dragging a finger over the viewport is how the cards
    // beyond the edge are reached.
    QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
    column->addWidget(scroll);
}

QPushButton* KioskCartSuggestionStrip::addButton(int index) const
{
    if (index < 0 || index >= _cards.size())
        return nullptr;
    // The list is typed as QWidget since the card class is local to this file; the cast holds
    // because showSuggestions() appends nothing but SuggestionCard objects.
    return static_cast<SuggestionCard*>(_cards[index])->add;
}

void KioskCartSuggestionStrip::showSuggestions(const QList<Product>& products, const RestaurantVisualIdentity& identity,
                                               const KioskPalette& palette)
{
    _palette = palette;
    _icon->setStyleSheet(QStringLiteral("color: %1;").arg(palette.secondary.name()));
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textPrimary.name()));
    _title->setText(identity.upsellTitle);
    // A card may be the one whose button is being handled: it goes once that is over.
    for (QWidget* card : std::as_const(_cards)) {
        // Hidden at once, the old card gives up its place in the row although it still exists
        // until the event loop deletes it.
        card->hide();
        card->deleteLater();
    }
    // Emptied right away, so addButton() and updateProducts() cannot reach a card that is waiting
    // for deletion.
    _cards.clear();
    _shown = products;
    for (const Product& product : products) {
        auto* card = new SuggestionCard(product, identity, palette, _row->parentWidget());
        // Inserts just before the stretch. Old cards awaiting deletion still count: with two of
        // them and the stretch, count() is 3 and the new card goes to index 2, behind them.
        _row->insertWidget(_row->count() - 1, card);
        connect(card->add, &QPushButton::clicked, this, [this, card] {
            const Product chosen = card->product(); // the card may be rebuilt while it is handled
            emit addRequested(chosen);
        });
        _cards.append(card);
    }
    update();
}

void KioskCartSuggestionStrip::updateProducts(const QList<Product>& products)
{
    // Cards and products are paired by position, so a list of another length is ignored as a
    // whole. The caller has to pass the same products in the same order as the last
    // showSuggestions().
    if (products.size() != _cards.size())
        return;
    _shown = products;
    for (qsizetype i = 0; i < products.size(); ++i)
        static_cast<SuggestionCard*>(_cards[i])->setProduct(products[i]);
}

void KioskCartSuggestionStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), _palette.panel);
    p.setPen(QPen(_palette.border, 1));
    p.drawLine(0, 0, width(), 0);
}
