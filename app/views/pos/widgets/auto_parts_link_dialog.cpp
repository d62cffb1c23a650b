/*
 * Lets the user search a product list and pick one article from it. The catalogue is reduced once,
 * at construction, to the articles that can be linked; every change of the search text then
 * filters that reduced list and rebuilds the visible rows. Each row carries its own button, which
 * stores its product as the choice and accepts the dialog, while closing by the footer button
 * leaves the choice empty. The two filters are static and touch no widget, so they can be used
 * without a dialog.
 */
#include "views/pos/widgets/auto_parts_link_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/pos/widgets/auto_parts_lookup_look.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/form_look.h"

namespace {

// Without a primary screen a fixed area stands in, so the size calculations below still get usable
// numbers.
QRect screenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

// A free function, because the base class needs the options before any member of the dialog
// exists; colours are therefore looked up on the parent.
PosDialogShell::Options linkOptions(const QString& partName, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Associer un article du stock à \"") + partName + QStringLiteral("\"");
    o.iconName = QStringLiteral("manage_search");
    o.accent = AppTheme::accentBlueOf(parent);
    // Leaves 64 px of the screen free within 300 to 640: a 600 px wide screen gives 536, a 1280 px
    // one would give 1216 and is held at 640.
    o.preferredWidth = qBound(300, screenArea().width() - 64, 640);
    return o;
}

} // namespace

QList<Product> AutoPartsLinkDialog::candidatesOf(const QList<Product>& catalogue)
{
    QList<Product> candidates;
    for (const Product& product : catalogue) {
        // Either condition is enough: an article priced 0 but in stock stays, and so does a priced
        // one that is out of stock.
        if (product.priceTtc > 0 || product.stockReel > 0)
            candidates.append(product);
    }
    return candidates;
}

// Keeps the candidates' order without ranking the matches, and stops as soon as the limit is
// reached. An empty or blank search matches everything and so gives the first 40 candidates.
QList<Product> AutoPartsLinkDialog::shownFor(const QList<Product>& candidates, const QString& search)
{
    const QString t = search.trimmed().toLower();
    QList<Product> shown;
    for (const Product& product : candidates) {
        if (shown.size() >= kShownAtMost)
            break;
        // The barcode is optional, so its presence is tested before it is read; an article without
        // one can still match by label or reference.
        const bool matches = t.isEmpty() || product.label.toLower().contains(t) || product.ref.toLower().contains(t)
            || (product.barcode && product.barcode->toLower().contains(t));
        if (matches)
            shown.append(product);
    }
    return shown;
}

AutoPartsLinkDialog::AutoPartsLinkDialog(const QString& partName, const QList<Product>& catalogue, QWidget* parent)
    : PosDialogShell(linkOptions(partName, parent), parent)
    , _candidates(candidatesOf(catalogue))
{
    setObjectName(QStringLiteral("autoPartsLinkDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 12, 18, 12);
    column->setSpacing(10);
    _search = FormLook::textField(QStringLiteral("linkSearch"), QString(), 46, body);
    _search->setPlaceholderText(QStringLiteral("Rechercher dans votre stock par référence, nom ou code-barres..."));
    column->addWidget(_search);
    _list = new QListWidget(body);
    _list->setObjectName(QStringLiteral("linkList"));
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // 65 % of the screen height, held between 260 and 480: 600 px gives 390, while 800 px would
    // give 520 and is cut to 480.
    _list->setFixedHeight(qBound(260, int(screenArea().height() * 0.65), 480));
    _list->setStyleSheet(QStringLiteral("QListWidget { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                        "QListWidget::item { border-bottom: 1px solid %2; }")
                             .arg(CartViews::colourText(AppTheme::cardOf(this)), CartViews::colourText(AppTheme::borderOf(this))));
    column->addWidget(_list);
    setBody(body);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fermer"), footer);
    close->setObjectName(QStringLiteral("linkClose"));
    close->setMinimumSize(120, 46);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in the search
    // field would then press it and close the dialog.
    close->setAutoDefault(false);
    row->addWidget(close);
    setFooter(footer);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(_search, &QLineEdit::textChanged, this, &AutoPartsLinkDialog::refill);
    // Connecting emits nothing for the text already in the field, so the first list has to be
    // filled by hand.
    refill();
    _search->setFocus();
}

// Rebuilds the list from nothing on each change. `_shown` is replaced together with the rows and
// has the same order, so list row i stands for `_shown[i]`.
void AutoPartsLinkDialog::refill()
{
    _shown = shownFor(_candidates, _search->text());
    _list->clear();
    for (const Product& product : std::as_const(_shown)) {
        auto* item = new QListWidgetItem(_list);
        QWidget* line = row(product);
        // The list does not measure a widget placed on an item. The item itself has no text, so
        // without this hint the row would be too low for its two lines and button.
        item->setSizeHint(QSize(0, 64));
        _list->setItemWidget(item, line);
    }
}

QWidget* AutoPartsLinkDialog::row(const Product& product)
{
    auto* line = new QWidget(_list);
    line->setObjectName(QStringLiteral("linkRow"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 6, 10, 6);
    layout->setSpacing(10);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* label = new ElidingLabel(product.label, line);
    // With the Ignored policy a long label does not widen the row; it takes the room left over and
    // is shortened there.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::textOf(this))));
    texts->addWidget(label);
    auto* detail = new ElidingLabel(
        QStringLiteral("Réf: ") + product.ref + QStringLiteral(" • Prix: ") + AppTheme::formatCurrency(product.priceTtc), line);
    detail->setObjectName(QStringLiteral("linkRowDetail"));
    detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    detail->setStyleSheet(QStringLiteral("color: %1;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    // Zero counts as out of stock, and so does a negative figure, which is displayed as it is: -2
    // reads "Stock: -2" in red.
    const QColor tone = product.stockReel > 0 ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this);
    QColor ground = tone;
    ground.setAlphaF(0.14);
    auto* stock = new QLabel(QStringLiteral("Stock: %1").arg(qint64(product.stockReel)), line);
    stock->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 3px 8px; font-weight: 700;")
                             .arg(CartViews::colourText(tone), CartViews::colourText(ground)));
    layout->addWidget(stock);
    auto* link = AutoPartsLookupLook::filledButton(QStringLiteral("Associer"), QString(), AppTheme::accentBlueOf(this), 44, line);
    link->setObjectName(QStringLiteral("linkAssociate"));
    link->setAutoDefault(false);
    // The product is captured by value, since the next refill() replaces the list it came from.
    // The choice is stored before accept(), so it is already there when the dialog reports its
    // result.
    connect(link, &QPushButton::clicked, this, [this, product] {
        _chosen = product;
        accept();
    });
    layout->addWidget(link);
    return line;
}
