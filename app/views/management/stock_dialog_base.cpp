/*
 * Carries the shared working of the stock movement forms: reading the lists on a worker, picking
 * an article, checking the quantity and running a write with the button busy. startLoad hands its
 * answer to applyLists, which settles the warehouse and refills the list. onProductPicked settles
 * it again for the article and ends in refresh, which redraws the card and the preview. These
 * paths share the selected product, the warehouse id and the warehouse list, so each updates them
 * before redrawing. The form's widgets have to exist before the methods that use them are called.
 */
#include "views/management/stock_dialog_base.h"

#include <algorithm>
#include <exception>

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/stock_store.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_rules.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_dialog_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/product_image_widget.h"

using namespace CartViews;

namespace {

constexpr int kNoticeMs = 4000;
constexpr int kSplitWidth = 490;

PosDialogShell::Options optionsFor(const QString& title, const QString& subtitle, const QString& icon, const QColor& accent, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = title;
    o.subtitle = subtitle;
    o.iconName = icon;
    o.accent = accent;
    const QWidget* window = parent ? parent->window() : nullptr;
    // Leaves 32 pixels of the window free, within 320 to 640: a window 500 wide gives 468, one
    // 1280 wide gives 640. Without a parent, a window of 1280 by 800 is assumed.
    o.preferredWidth = std::clamp((window ? window->width() : 1280) - 32, 320, 640);
    o.maximumHeight = std::max(320, (window ? window->height() : 800) - 32);
    return o;
}

} // namespace

StockDialogBase::StockDialogBase(const Look& look, QWidget* parent)
    : PosDialogShell(optionsFor(look.title, look.subtitle, look.icon, look.accent, parent), parent)
    , _look(look)
{
    setModal(true);
    RootHolders& holders = RootHolders::require(parent);
    _catalog = &holders.catalog();
    _settings = &holders.settings();
    _database = &holders.database();
    const int width = options().preferredWidth;
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 680), 600, 0});
}

StockDialogBase::~StockDialogBase()
{
    // A read still running finishes before the dialog goes; its answer goes nowhere.
    ++_generation;
    // The watchers are children of the dialog, which is how they are found here. The new
    // generation number makes their finished handler drop the answer.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

void StockDialogBase::setSubmitting(bool submitting, const QString& idleText, const QString& busyText)
{
    _submitting = submitting;
    // Disabled while the write runs, so that a second press cannot record the movement twice.
    _validate->setEnabled(!submitting);
    // The glyph is a letter to the bidi algorithm (a private-use character): it stays where it is
    // written, so under Arabic it goes after the words to lead on the right.
    const QString check = iconText(QStringLiteral("check"));
    const QString idle = _validate->layoutDirection() == Qt::RightToLeft ? idleText + QStringLiteral("  ") + check
                                                                         : check + QStringLiteral("  ") + idleText;
    _validate->setText(submitting ? busyText : idle);
    _ring->setRunning(submitting);
}

bool StockDialogBase::writeWhileBusy(const QString& idleText, const QString& busyText, const QString& errorPrefix,
                                     const std::function<void()>& write)
{
    setSubmitting(true, idleText, busyText);
    try {
        // Runs on the calling thread, so the outcome is known on return: true when it went
        // through, false after a notice when it threw a standard exception.
        write();
    } catch (const std::exception& error) {
        // The button is given back before the error is shown, so the user can correct the form and
        // try again.
        setSubmitting(false, idleText, busyText);
        fail(errorPrefix + QString::fromUtf8(error.what()));
        return false;
    }
    setSubmitting(false, idleText, busyText);
    return true;
}

void StockDialogBase::startLoad(bool withSuppliers)
{
    PosDatabase* db = _database;
    const std::vector<DolibarrWarehouse> cachedList = _settings->availableWarehouses();
    const QList<DolibarrWarehouse> cached(cachedList.begin(), cachedList.end());
    // Each load takes its own number. If a second one starts before the first has answered, the
    // first holds 1 while _generation is 2, and its answer is dropped.
    const quint64 generation = ++_generation;
    auto* watcher = new QFutureWatcher<Lists>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // Comes before the generation check so that the watcher of an outdated load is freed too.
        watcher->deleteLater();
        if (generation != _generation)
            return;
        // The lists are in place before listsLoaded goes out, so a listener finds the warehouse
        // already settled.
        applyLists(watcher->result());
        emit listsLoaded();
    });
    watcher->setFuture(QtConcurrent::run([db, cached, withSuppliers] {
        Lists lists;
        // A failed read is not reported: the lists stay empty and the warehouse chosen at
        // opening stays, so that the movement can still be recorded.
        try {
            if (withSuppliers)
                lists.suppliers = db->people().getSuppliers();
            lists.warehouses = db->stock().getWarehouses();
            // The cached warehouses replace an empty table only; a read that throws goes to the
            // catch and leaves the lists empty.
            if (lists.warehouses.isEmpty())
                lists.warehouses = cached;
            lists.ok = true;
        } catch (const std::exception&) {
            // Suppliers read before the warehouses failed are dropped too, so a half-filled answer
            // does not leave the worker.
            lists = Lists{};
        }
        return lists;
    }));
}

void StockDialogBase::applyLists(const Lists& lists)
{
    if (!lists.ok)
        return;
    _warehouses = lists.warehouses;
    // Settled before the list is filled, because fillWarehouseList selects the entry whose id is
    // _warehouseId.
    _warehouseId = StockDialogRules::settledWarehouse(_warehouseId, _warehouses, settingsWarehouse());
    fillWarehouseList();
}

void StockDialogBase::fillWarehouseList()
{
    // A form without a warehouse list leaves this pointer null and keeps only the id.
    if (!_warehouseList)
        return;
    // Refilling would otherwise announce selection changes as if the user had picked another
    // warehouse.
    const QSignalBlocker block(_warehouseList);
    _warehouseList->clear();
    int shown = -1;
    for (const DolibarrWarehouse& w : std::as_const(_warehouses)) {
        _warehouseList->addItem(ProductFormRules::warehouseLabel(w), w.id);
        if (_warehouseId && w.id == *_warehouseId)
            shown = _warehouseList->count() - 1;
    }
    // When no entry matches the chosen id the first one is selected; -1 leaves an empty list
    // without a selection.
    _warehouseList->setCurrentIndex(shown >= 0 ? shown : (_warehouses.isEmpty() ? -1 : 0));
}

void StockDialogBase::onProductPicked(const Product& product)
{
    _selected = product;
    _search->setSelectedProduct(product);
    // The pick may move the warehouse, so the list is filled again after it and before refresh
    // draws the figures.
    _warehouseId = StockDialogRules::warehouseOnPick(_warehouseId, product, _warehouses);
    fillWarehouseList();
    refresh();
}

void StockDialogBase::stepQuantity(double step)
{
    _quantity->setText(StockDialogRules::stepQuantity(_quantity->text(), step));
}

double StockDialogBase::quantity() const
{
    return ProductFormRules::readNumber(_quantity->text());
}

qint64 StockDialogBase::settingsWarehouse() const
{
    return _settings->warehouseId();
}

QString StockDialogBase::operatorName() const
{
    // The name is looked up from the parent when there is one, otherwise from the dialog itself;
    // "Admin" stands in when no login is found.
    return loggedInName(parentWidget() ? parentWidget() : this).value_or(QStringLiteral("Admin"));
}

void StockDialogBase::refresh()
{
    if (_selected) {
        // The loaded catalogue holds the product's latest figures.
        if (const Product* loaded = _catalog->productById(_selected->id))
            _selected = *loaded;
        // The current options are read, changed and set back, so the picture's other settings are
        // kept.
        ProductImageWidget::Options picture = _picture->options();
        picture.imagePath = _selected->imagePath;
        picture.fallbackLabel = _selected->label;
        _picture->setOptions(picture);
        _cardTitle->setText(_selected->label);
        _cardDetails->setText(cardDetails(*_selected));
        _cardDetails->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(colourText(cardDetailsColour())));
    }
    _card->setVisible(_selected.has_value());
    refreshPreview();
    // Comes last, since showing or hiding the card and the preview changes the height the form
    // needs.
    FormLook::refitForm(this);
}

std::optional<double> StockDialogBase::checkedQuantity()
{
    if (!_selected) {
        fail(QStringLiteral("Veuillez sélectionner un article"));
        return std::nullopt;
    }
    const double qty = quantity();
    // Written as a negated test so that a value that is not a number is refused along with 0 and
    // negatives; qty <= 0 would let it through.
    if (!(qty > 0)) {
        fail(QStringLiteral("Veuillez saisir une quantité positive valide"));
        return std::nullopt;
    }
    // A barcode scanned into the quantity field arrives with its Enter: it must not be received
    // as millions of units.
    if (qty > StockDialogRules::kMaxQuantity) {
        fail(QStringLiteral("Quantité trop élevée (999999 au maximum)"));
        return std::nullopt;
    }
    return qty;
}

bool StockDialogBase::showsPreview()
{
    // A form without a preview gets false. Otherwise the answer tells the caller whether there is
    // a product to write figures for.
    if (!_preview)
        return false;
    _preview->setVisible(_selected.has_value());
    return _selected.has_value();
}

void StockDialogBase::writePreview(const QString& beforeCaption, double before, const QString& afterCaption, double after,
                                   const QColor& afterColour)
{
    // The values go in through a single arg call, which replaces all the markers in one pass: a
    // caption that itself contains "%2" is left as it is.
    _preview->setText(QStringLiteral("<span style='color:%1'>%2 : <b>%3</b></span> &nbsp;→&nbsp; "
                                     "<span style='color:%1'>%4 : </span><b style='color:%5'>%6</b>")
                          .arg(colourText(AppTheme::textOf(this)), beforeCaption, StockDialogRules::wholeStock(before), afterCaption,
                               colourText(afterColour), StockDialogRules::wholeStock(after)));
}

QString StockDialogBase::previewText() const
{
    // isHidden rather than isVisible: a label not hidden itself still counts as shown while the
    // dialog is not yet on screen.
    return _preview && !_preview->isHidden() ? _preview->text() : QString();
}

QString StockDialogBase::cardText() const
{
    if (_card->isHidden())
        return QString();
    return _cardTitle->text() + QLatin1Char('\n') + _cardDetails->text();
}

bool StockDialogBase::canOpenOver(QWidget* parent)
{
    // To be asked before a dialog is built, as the constructor requires these holders from the
    // parent; here their absence ends in a notice.
    if (RootHolders::of(parent))
        return true;
    showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, kNoticeMs);
    return false;
}

void StockDialogBase::fail(const QString& text)
{
    showNotice(this, text, NoticeTone::error, kNoticeMs);
}

QWidget* StockDialogBase::noticeHost() const
{
    // The window behind the dialog, where a notice can outlast the dialog's closing; null when
    // there is no parent.
    return parentWidget() ? parentWidget()->window() : nullptr;
}

QList<QLineEdit*> StockDialogBase::keyboardFields() const
{
    return {_search->lineEdit(), _quantity};
}

void StockDialogBase::releaseKeyboard()
{
    _keyboard->releaseLater(keyboardFields());
}

void StockDialogBase::done(int result)
{
    // Accepting and rejecting both end in done, so the keyboard lets go of the fields on either
    // way out, before the shell closes.
    releaseKeyboard();
    PosDialogShell::done(result);
}

void StockDialogBase::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
    // Opened for a product, the quantity is what is left to type.
    if (_selected) {
        _quantity->setFocus(Qt::OtherFocusReason);
        // With the text selected, the first key typed replaces the quantity instead of adding to
        // it.
        _quantity->selectAll();
    } else {
        _search->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

void StockDialogBase::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    // The 36 pixels are taken off before comparing, so the rows switch at a dialog width of 526:
    // 525 leaves 489 and stacks them, 526 leaves 490 and sets them side by side.
    const bool narrow = event->size().width() - 36 < kSplitWidth;
    for (QBoxLayout* row : std::as_const(_splitRows))
        row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}
