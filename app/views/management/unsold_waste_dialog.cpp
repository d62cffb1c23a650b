/*
 * Lets the user enter unsold quantities per product and writes one waste record for each. The
 * model owns the typed texts, the delegate reports button taps, and the dialog translates those
 * taps into model calls. Quantity changes come back through quantitiesChanged, which clears the
 * error and recomputes the totals. confirm() takes a snapshot of the model's lines, writes them in
 * order and either accepts or empties the lines already written, so that a retry covers only the
 * rest. The writes are not grouped in a transaction here.
 */
#include "views/management/unsold_waste_dialog.h"

#include <algorithm>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QUuid>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "models/waste_log.h"
#include "utils/rounding.h"
#include "views/management/bakery_look.h"
#include "views/management/bakery_text.h"
#include "views/management/unsold_waste_delegate.h"
#include "views/management/unsold_waste_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Déclarer Invendus — Fin de journée");
    o.subtitle = QStringLiteral("Enregistre directement en démarque « Invendu » et ajuste le stock");
    o.iconName = QStringLiteral("block");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = 640;
    return o;
}

constexpr int kRowsShownAtOnce = 5;

} // namespace

UnsoldWasteDialog::UnsoldWasteDialog(const QList<Product>& products, const QString& operatorName, qint64 warehouseId, PosDatabase& database,
                                     QWidget* parent)
    : BakeryDialog(optionsFor(parent), parent)
    , _database(database)
    , _operatorName(operatorName)
    , _warehouseId(warehouseId)
{
    setObjectName(QStringLiteral("bakery_unsold_dialog"));
    buildBody(products);
    buildFrame(QStringLiteral("bakery_unsold_confirm_btn"), QStringLiteral("Valider les invendus"), AppTheme::accentOrangeOf(this));
    // Both refreshes read the model, labels and stacked pages that buildBody() creates, so they
    // must come after it.
    refreshSummary();
    refreshBody();
}

void UnsoldWasteDialog::buildBody(const QList<Product>& products)
{
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);

    _model = new UnsoldWasteModel(products, this);
    // The search field exists only from five eligible products up. With fewer, _search stays null,
    // which is why lockControls() and fields() test it.
    if (_model->eligible().size() > 4) {
        _search = FormLook::textField(QStringLiteral("bakery_unsold_search_field"), QString(), 46, body);
        _search->setPlaceholderText(QStringLiteral("Filtrer un article en stock..."));
        _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
        connect(_search, &QLineEdit::textChanged, this, [this](const QString& text) {
            // Only the page needs refreshing: a search changes which rows are shown, not the typed
            // quantities, so the totals stay as they are.
            _model->setSearch(text);
            refreshBody();
        });
        column->addWidget(_search);
        tapField(_search, QStringLiteral("Filtrer un article en stock..."), false);
    }

    _rows = new QStackedWidget(body);
    _list = new QListView(_rows);
    _list->setObjectName(QStringLiteral("bakery_unsold_list"));
    _delegate = new UnsoldWasteDelegate(this);
    _delegate->setThemeContext(this);
    _list->setModel(_model);
    _list->setItemDelegate(_delegate);
    _list->setUniformItemSizes(true);
    // The view starts no editing by itself. An editor opens only through the explicit edit() call
    // in the quantity action below.
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // 76 is the delegate's full row height. Three eligible products give 228 pixels, twelve are
    // capped at five rows or 380, and none still reserves one row of 76.
    _list->setMinimumHeight(76 * std::min<int>(kRowsShownAtOnce, std::max<int>(1, int(_model->eligible().size()))));
    // The order of insertion fixes the page numbers: the list is 0 and the empty message 1, as
    // refreshBody() and isEmptyShown() expect.
    _rows->addWidget(_list);
    auto* empty = new QLabel(QStringLiteral("Aucun article avec stock positif disponible."), _rows);
    empty->setObjectName(QStringLiteral("bakery_unsold_empty"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(60);
    empty->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    _rows->addWidget(empty);
    column->addWidget(_rows, 1);

    connect(_delegate, &UnsoldWasteDelegate::actionTriggered, this, [this](int row, UnsoldWasteDelegate::Action action) {
        // A row is only a position in the filtered list, so it is resolved to a product id at once
        // and the quantity calls go by that id.
        const qint64 id = _model->productAt(row).id;
        switch (action) {
        case UnsoldWasteDelegate::Action::minus:
            _model->stepQuantity(id, -1);
            break;
        case UnsoldWasteDelegate::Action::plus:
            _model->stepQuantity(id, 1);
            break;
        case UnsoldWasteDelegate::Action::all:
            _model->fillWholeStock(id);
            break;
        case UnsoldWasteDelegate::Action::quantity:
            // The editor is created by edit(), and indexWidget() then returns it so that it can be
            // registered with tapField(). If no editor opened, the lookup gives null and that step
            // is skipped.
            _list->edit(_model->index(row));
            if (auto* field = _list->indexWidget(_model->index(row)) ? qobject_cast<QLineEdit*>(_list->indexWidget(_model->index(row))) : nullptr)
                tapField(field, QStringLiteral("0"), true);
            break;
        case UnsoldWasteDelegate::Action::none:
            break;
        }
    });
    connect(_model, &UnsoldWasteModel::quantitiesChanged, this, [this] {
        // Runs on every real quantity change, including those confirm() makes itself when it
        // empties written lines.
        setError(QString());
        refreshSummary();
    });

    column->addWidget(FormLook::caption(QStringLiteral("Note de clôture (optionnel)"), body));
    _notes = FormLook::textField(QStringLiteral("bakery_unsold_notes_field"), QString(), 46, body);
    _notes->setPlaceholderText(QStringLiteral("Ex : Invendus vitrine 20h00"));
    column->addWidget(_notes);
    tapField(_notes, QStringLiteral("Ex : Invendus vitrine 20h00"), false);

    QWidget* summaryBox = BakeryLook::box(QStringLiteral("bakery_unsold_summary"), AppTheme::accentOrangeOf(this), body);
    auto* summaryRow = new QHBoxLayout(summaryBox);
    summaryRow->setContentsMargins(12, 10, 12, 10);
    _summary = BakeryLook::boldLine(QString(), AppTheme::accentOrangeOf(this), summaryBox);
    _summary->setObjectName(QStringLiteral("bakery_unsold_summary_text"));
    _cost = BakeryLook::boldLine(QString(), AppTheme::accentRedOf(this), summaryBox);
    _cost->setObjectName(QStringLiteral("bakery_unsold_cost_text"));
    _cost->setWordWrap(false);
    summaryRow->addWidget(_summary, 1);
    summaryRow->addWidget(_cost);
    column->addWidget(summaryBox);

    _errorLine = ManagementForm::errorLine(body, QStringLiteral("bakery_unsold_error_box"), QStringLiteral("bakery_unsold_error"), true);
    column->addWidget(_errorLine.box);
    scroll->setWidget(body);
    setBody(scroll);
}

QString UnsoldWasteDialog::summaryText() const
{
    return _summary->text();
}

QString UnsoldWasteDialog::costText() const
{
    return _cost->text();
}

bool UnsoldWasteDialog::isEmptyShown() const
{
    return _rows->currentIndex() == 1;
}

void UnsoldWasteDialog::refreshSummary()
{
    const UnsoldWasteModel::Summary s = _model->summary();
    _summary->setText(QString::number(s.count) + QStringLiteral(" article(s) · ") + BakeryText::quantity(s.quantity)
                      + QStringLiteral(" unité(s) invendue(s)"));
    _cost->setText(QStringLiteral("Coût HT : ") + BakeryText::money(s.costHt));
}

void UnsoldWasteDialog::refreshBody()
{
    // Counts the rows shown, not the eligible products, so a search without a match also switches
    // to the message page.
    _rows->setCurrentIndex(_model->rowCount() == 0 ? 1 : 0);
}

void UnsoldWasteDialog::lockControls(bool locked)
{
    _delegate->setLocked(locked);
    _list->setEnabled(!locked);
    // The lock flag is plain data that the view cannot observe, so the repaint that greys the
    // controls has to be requested.
    _list->viewport()->update();
    if (_search)
        _search->setEnabled(!locked);
}

void UnsoldWasteDialog::confirm()
{
    // Ignores a second confirmation while a write is still running, which would record the same
    // quantities twice.
    if (_saving)
        return;
    // A field being typed in hands over what it holds first.
    if (QWidget* editing = _list->indexWidget(_list->currentIndex()))
        _delegate->setModelData(editing, _model, _list->currentIndex());
    // Taken after the open field has been handed over, and kept as a copy: its order is what lets
    // the count of written records point back at products after a failure. Products hidden by the
    // search are included.
    const QList<QPair<Product, double>> lines = _model->lines();
    if (lines.isEmpty()) {
        setError(QStringLiteral("Saisissez au moins une quantité d'invendus supérieure à 0."));
        return;
    }
    // Warehouse ids start at 1 here; zero or a negative id falls back to warehouse 1.
    const qint64 warehouse = _warehouseId >= 1 ? _warehouseId : 1;
    const QString notes = ManagementForm::cleaned(_notes->text()).value_or(QStringLiteral("Invendus fin de journée"));
    // Read once, so all the records of this attempt carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    int written = 0;
    const bool ok = writeWith(QStringLiteral("Erreur lors de la déclaration : "), [&] {
        for (const auto& [product, qty] : lines) {
            WasteLog log;
            // A fresh UUID per record means that a retry does not reuse an id from an earlier
            // attempt.
            log.id = QStringLiteral("WST-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
            log.product_id = product.id;
            log.product_label = product.label;
            log.warehouse_id = warehouse;
            log.qty = qty;
            log.unit = QStringLiteral("pcs");
            log.reason = QStringLiteral("invendu");
            // The line cost is rounded to 4 decimals: 3 units at 1.23456 make 3.70368, stored as
            // 3.7037.
            log.cost_value_ht = Rounding::roundTo(product.costPriceHt * qty, 4);
            log.operator_name = _operatorName;
            log.notes = notes;
            log.created_at = now;
            _database.production().recordWasteLog(log);
            // Counted only once recordWasteLog() has returned. If it throws on the third line,
            // written stays at 2.
            ++written;
        }
    });
    // A retry after a failure adds to what the earlier tries wrote.
    _written += written;
    if (ok) {
        accept();
        return;
    }
    // What was written before the failure stays written; those lines are not offered again.
    // Emptying their fields clears the error, so it is kept first.
    const QString failure = errorText();
    for (int i = 0; i < written; ++i)
        _model->setQuantityText(lines.at(i).first.id, QString());
    // With nothing written no field was emptied, so the error is still in place and needs no
    // restoring.
    if (written > 0)
        setError(failure + QStringLiteral(" (") + QString::number(written) + QStringLiteral(" article(s) déjà déclaré(s))"));
}

QList<QLineEdit*> UnsoldWasteDialog::fields() const
{
    QList<QLineEdit*> out{_notes};
    if (_search)
        out << _search;
    return out;
}
