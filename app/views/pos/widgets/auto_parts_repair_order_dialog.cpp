/*
 * Books one part onto a workshop repair order, either as a further line of an open order or as the
 * first line of a new one. The constructor lays out both routes from the Start data: an entry
 * button leads to appendToOrder(), the form to createQuickOrder(). Both take their line from
 * newLine(), pass the database work to writeOnWorker() and finish in ended(), which closes the
 * dialog on success and keeps it open on failure. _saving is the gate they share: while it is set,
 * neither route starts another write and reject() does nothing.
 */
#include "views/pos/widgets/auto_parts_repair_order_dialog.h"

#include <stdexcept>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "views/management/dialog_write.h"
#include "views/pos/widgets/auto_parts_lookup_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/literal_ampersands.h"

namespace {

// Sizes the dialog from the primary screen, or from 1280 x 800 when Qt reports none. The width is
// the available width less 24, held between 300 and 520: 1280 gives 520, 400 gives 376 and 320
// gives 300. The height limit is 88 % of the available height but at least 300, so 800 gives 704.
PosDialogShell::Options repairOptions(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Ajouter à un OR Atelier");
    o.iconName = QStringLiteral("build_circle");
    o.accent = AppTheme::accentOrangeOf(parent);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    o.preferredWidth = qBound(300, area.width() - 24, 520);
    o.maximumHeight = qMax(300, int(area.height() * 0.88));
    return o;
}

QString colour(const QColor& c)
{
    return CartViews::colourText(c);
}

} // namespace

// Works by exclusion: an order counts as open unless its status, trimmed and in lower case, is
// invoiced or cancelled. " Invoiced " is left out, while an empty or unfamiliar status stays in.
// The order of the input is kept.
QList<RepairOrder> AutoPartsRepairOrderDialog::openOrdersOf(const QList<RepairOrder>& orders)
{
    QList<RepairOrder> open;
    for (const RepairOrder& order : orders) {
        const QString status = order.status.trimmed().toLower();
        if (status != QLatin1String("invoiced") && status != QLatin1String("cancelled"))
            open.append(order);
    }
    return open;
}

AutoPartsRepairOrderDialog::AutoPartsRepairOrderDialog(PosDatabase& database, Start start, QWidget* parent)
    : PosDialogShell(repairOptions(parent), parent)
    , _database(database)
    , _start(std::move(start))
{
    setObjectName(QStringLiteral("autoPartsRepairOrderDialog"));
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);

    auto* article = new QFrame(body);
    article->setObjectName(QStringLiteral("repairOrderArticle"));
    // The selector names the frame, so its border and background are not inherited by the labels
    // inside it.
    article->setStyleSheet(QStringLiteral("#repairOrderArticle { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(colour(AppTheme::panelRecessedOf(this)), colour(AppTheme::borderOf(this))));
    auto* articleRow = new QHBoxLayout(article);
    articleRow->setContentsMargins(12, 10, 12, 10);
    auto* name = AutoPartsLookupLook::text(_start.product.ref + QStringLiteral(" — ") + _start.product.label, 14, true, article);
    name->setObjectName(QStringLiteral("repairOrderArticleName"));
    articleRow->addWidget(name, 1);
    auto* price = AutoPartsLookupLook::text(AppTheme::formatCurrency(_start.product.priceTtc), 15, true, article);
    price->setObjectName(QStringLiteral("repairOrderArticlePrice"));
    price->setWordWrap(false);
    articleRow->addWidget(price);
    column->addWidget(article);

    // Without open orders the whole section is left out, heading included, and only the form for a
    // new order remains.
    if (!_start.openOrders.isEmpty()) {
        column->addSpacing(6);
        column->addWidget(AutoPartsLookupLook::text(
            QStringLiteral("Ordres de Réparation ouverts (%1)").arg(_start.openOrders.size()), 14, true, body));
        for (const RepairOrder& order : _start.openOrders) {
            auto* entry = new QPushButton(body);
            entry->setObjectName(QStringLiteral("repairOrderEntry"));
            entry->setProperty("orderRef", order.order_ref);
            // A push button reads a single ampersand as a shortcut mark, so a customer name
            // containing one has to be escaped to show it.
            entry->setText(order.order_ref + QStringLiteral(" · ") + order.vehicle_plate + QStringLiteral("\n") + order.vehicle_make_model
                + QStringLiteral(" — ") + literalAmpersands(order.customer_name));
            entry->setIcon(glyphIcon(QStringLiteral("add_circle_outline"), AppTheme::primaryGreenOf(this), 22));
            // The reversed direction puts the icon at the right end of the button.
            entry->setLayoutDirection(Qt::RightToLeft);
            entry->setMinimumHeight(56);
            // Push buttons in a dialog are auto-default; without this, Enter in a form field could
            // press an entry and add the part to that order.
            entry->setAutoDefault(false);
            entry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 12px; background: %1; color: %2; font-size: 14px;"
                                                " border: 1px solid %3; border-radius: 10px; }"
                                                "QPushButton:focus { border: 2px solid %4; }")
                                     .arg(colour(AppTheme::cardOf(this)), colour(AppTheme::textOf(this)), colour(AppTheme::borderOf(this)),
                                         colour(AppTheme::accentBlueOf(this))));
            // The order is captured by value, so each button keeps its own copy after the loop
            // variable is gone. Its id is what appendToOrder() uses to find the current row.
            connect(entry, &QPushButton::clicked, this, [this, order] { appendToOrder(order); });
            // Kept so that setSaving() can disable the entries together with the create button.
            _entries.append(entry);
            column->addWidget(entry);
        }
    }

    auto* rule = new QFrame(body);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(colour(AppTheme::borderOf(this))));
    column->addSpacing(4);
    column->addWidget(rule);
    column->addWidget(AutoPartsLookupLook::text(QStringLiteral("Ou créer un nouvel OR avec cette pièce"), 14, true, body));
    _error = AutoPartsLookupLook::text(QString(), 13, true, body);
    _error->setObjectName(QStringLiteral("repairOrderError"));
    _error->setStyleSheet(QStringLiteral("color: %1;").arg(colour(AppTheme::accentRedOf(this))));
    _error->hide();
    column->addWidget(_error);
    column->addWidget(FormLook::caption(QStringLiteral("Immatriculation *"), body));
    _plate = FormLook::textField(QStringLiteral("repairOrderPlate"), _start.plate, 46, body);
    _plate->setPlaceholderText(QStringLiteral("ex. 12345-A-6"));
    // textEdited fires for typing but not for setText(), so the handler does not call itself.
    // setText() sends the caret to the end, hence saving and restoring it: a letter typed in the
    // middle of a plate leaves the caret just after it.
    connect(_plate, &QLineEdit::textEdited, _plate, [this](const QString& text) {
        const int caret = _plate->cursorPosition();
        _plate->setText(text.toUpper());
        _plate->setCursorPosition(caret);
    });
    column->addWidget(_plate);
    column->addWidget(FormLook::caption(QStringLiteral("Marque / Modèle"), body));
    _makeModel = FormLook::textField(QStringLiteral("repairOrderMakeModel"), _start.makeModel, 46, body);
    column->addWidget(_makeModel);
    column->addWidget(FormLook::caption(QStringLiteral("Client"), body));
    _client = FormLook::textField(QStringLiteral("repairOrderClient"), _start.client, 46, body);
    column->addWidget(_client);
    _create = AutoPartsLookupLook::filledButton(QStringLiteral("Créer un nouvel OR avec cette pièce"), QStringLiteral("add"),
        QColor(QStringLiteral("#166534")), 48, body);
    _create->setObjectName(QStringLiteral("repairOrderCreate"));
    connect(_create, &QPushButton::clicked, this, &AutoPartsRepairOrderDialog::createQuickOrder);
    connect(_plate, &QLineEdit::returnPressed, this, &AutoPartsRepairOrderDialog::createQuickOrder);
    column->addSpacing(4);
    column->addWidget(_create);
    column->addStretch(1);
    scroll->setWidget(body);
    setBody(scroll);
}

void AutoPartsRepairOrderDialog::reject()
{
    // A write under way is not abandoned half-seen.
    if (!_saving)
        PosDialogShell::reject();
}

// Builds the line both routes store: one unit of the part, with label, price and VAT rate copied
// from the product in Start. It carries no order id; appendToOrder() adds that, while a new order
// has none to give yet.
RepairOrderLine AutoPartsRepairOrderDialog::newLine() const
{
    RepairOrderLine line;
    line.line_type = QStringLiteral("part");
    line.product_id = _start.product.id;
    line.label = _start.product.label;
    line.quantity = 1;
    line.unit_price_ttc = _start.product.priceTtc;
    line.vat_rate = _start.product.vatRate;
    line.labor_hours = 0;
    return line;
}

void AutoPartsRepairOrderDialog::createQuickOrder()
{
    if (_saving)
        return;
    // Normalised again because the handler above upper-cases typed text only, and the prefilled
    // plate may not have been edited. A plate of spaces counts as empty and is refused before
    // saving begins.
    const QString plate = _plate->text().trimmed().toUpper();
    if (plate.isEmpty()) {
        showError(QStringLiteral("Veuillez saisir une immatriculation pour créer un nouvel OR."));
        return;
    }
    setSaving(true);
    showError(QString());
    RepairOrder order;
    order.customer_id = _start.customerId;
    const QString client = _client->text().trimmed();
    // The client and the vehicle model are optional: a blank field is stored under a general
    // label, so only the plate is required.
    order.customer_name = client.isEmpty() ? QStringLiteral("Client Passager") : client;
    order.vehicle_plate = plate;
    order.vehicle_vin = _start.vehicleVin;
    const QString makeModel = _makeModel->text().trimmed();
    order.vehicle_make_model = makeModel.isEmpty() ? QStringLiteral("Véhicule Atelier") : makeModel;
    order.status = QStringLiteral("open");
    order.created_at = QDateTime::currentDateTime();
    // Copied instead of read from the clock again, so a new order starts with two identical times.
    order.updated_at = order.created_at;
    order.lines = { newLine() };
    PosDatabase* db = &_database;
    // The work lambda captures the database pointer and a copy of the order, not the dialog, so it
    // touches no widget while off the interface thread. The second lambda does use the dialog and
    // delivers the outcome to ended().
    writeOnWorker(this, [db, order] { return db->production().createRepairOrder(order); },
        [this](const std::optional<RepairOrder>& stored, const QString& failure) { ended(stored, failure); });
}

void AutoPartsRepairOrderDialog::appendToOrder(const RepairOrder& order)
{
    if (_saving)
        return;
    setSaving(true);
    showError(QString());
    RepairOrderLine line = newLine();
    line.repair_order_id = order.id;
    PosDatabase* db = &_database;
    const QString orderId = order.id;
    // The list was read when the modal opened: the workshop may have changed or closed the order
    // since, and the update replaces its whole row and lines.
    writeOnWorker(this,
        [db, orderId, line] {
            for (const RepairOrder& current : db->production().getRepairOrders()) {
                if (current.id != orderId)
                    continue;
                // Applies the same rule that defines an open order elsewhere, through a list of
                // one. A closed order leaves the loop and meets the same exception as an order
                // that is no longer found.
                if (openOrdersOf({ current }).isEmpty())
                    break;
                // The new line is added to the lines just read, so that those the workshop entered
                // meanwhile survive the replacement.
                QList<RepairOrderLine> lines = current.lines;
                lines.append(line);
                return db->production().updateRepairOrder(current.copyWith(lines, QDateTime::currentDateTime(), {}));
            }
            throw std::runtime_error("Cet ordre de réparation n'est plus ouvert.");
        },
        [this](const std::optional<RepairOrder>& stored, const QString& failure) { ended(stored, failure); });
}

void AutoPartsRepairOrderDialog::ended(const std::optional<RepairOrder>& stored, const QString& failure)
{
    // An empty optional is how a failed write shows itself here, with the reason in the failure
    // text.
    if (!stored) {
        // Everything typed stays, so that the cashier can try again.
        setSaving(false);
        showError(QStringLiteral("Enregistrement de l'ordre de réparation impossible : ") + failure);
        return;
    }
    // Both members are set before accept(), so they are ready for whoever reacts to the dialog
    // closing.
    _orderRef = stored->order_ref;
    _stored = stored;
    accept();
}

// Sets the flag and the buttons together. The flag is still needed, since Enter in the plate field
// and a dismissal by keyboard do not go through these buttons.
void AutoPartsRepairOrderDialog::setSaving(bool saving)
{
    _saving = saving;
    _create->setEnabled(!saving);
    for (QPushButton* entry : std::as_const(_entries))
        entry->setEnabled(!saving);
    // The close button is looked up by object name, and a dialog without one is simply passed
    // over.
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        close->setEnabled(!saving);
}

// An empty text hides the label, which is how a new attempt clears the previous message. The form
// is refitted each time because showing or hiding the label changes the height it needs.
void AutoPartsRepairOrderDialog::showError(const QString& text)
{
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
    FormLook::refitForm(this);
}
