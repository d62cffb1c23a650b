/*
 * Asks how a held deposit is paid back and books the refund through a worker. The constructor
 * builds a summary, one tile per payment method and a notes field, then calls setMethod to bring
 * tiles, icons and cash note in line with the current choice. confirmRefund copies what the write
 * needs, raises the saving state and leaves the rest to the callback, which shows the failure or
 * keeps the returned deposit and accepts. The chosen code in `_method` is the state that the tiles
 * display and the write uses.
 */
#include "views/management/consigne_refund_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "views/management/dialog_write.h"
#include "views/management/management_form.h"
#include "views/management/repair_order_dialog_frame.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// A way of paying back: `code` is what goes to the database and names the tile, `label` and `icon`
// are what the user sees.
struct Method {
    QString code;
    QString label;
    QString icon;
};

// Built once, on first use, and shared by the tiles and by setMethod's check. The order here is
// the order of the tiles, and an entry added here gets its tile and is accepted without further
// change.
const QList<Method>& methods()
{
    static const QList<Method> all = {
        { QStringLiteral("cash"), QStringLiteral("Espèces"), QStringLiteral("payments") },
        { QStringLiteral("card"), QStringLiteral("Carte"), QStringLiteral("credit_card") },
        { QStringLiteral("transfer"), QStringLiteral("Virement"), QStringLiteral("account_balance") },
    };
    return all;
}

} // namespace

// Copies the deposit and the operator's name before buildBody, which prints the deposit in the
// summary.
ConsigneRefundDialog::ConsigneRefundDialog(QWidget* parent, const ConsigneDeposit& deposit, const QString& operatorName)
    : GarageSavingDialog(GarageDialogFrame::options(parent, QStringLiteral("Rembourser Consigne"), QStringLiteral("assignment_return"),
                                                AppTheme::primaryGreenOf(parent), 500, 0.9, 280),
                     parent, QStringLiteral("check"))
    , _deposit(deposit)
    , _operator(operatorName)
{
    setObjectName(QStringLiteral("consigne_refund_dialog"));
    setModal(true);
    if (auto* close = findChild<QWidget*>(QStringLiteral("posDialogShellClose")))
        close->setToolTip(QStringLiteral("Fermer"));
    auto* scroll = new FormScroll(this);
    scroll->setWidget(buildBody());
    setBody(scroll);
    _footer = ManagementForm::saveFooter(this, QStringLiteral("consigneRefund"), QStringLiteral("Confirmer le Remboursement"));
    _footer.action->setObjectName(QStringLiteral("consigne_refund_confirm_btn"));
    _footer.cancel->setObjectName(QStringLiteral("consigne_refund_cancel_btn"));
    connect(_footer.cancel, &QPushButton::clicked, this, &ConsigneRefundDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &ConsigneRefundDialog::confirmRefund);
    // Last on purpose: it walks through the tiles and shows or hides the cash note, which exist
    // once buildBody has run. It applies the initial value of `_method` to them.
    setMethod(_method);
}

ConsigneRefundDialog::~ConsigneRefundDialog() = default;

// Lays out summary, error line, method tiles, cash note and notes, from top to bottom, and fills
// the members that setMethod, setError and confirmRefund work on.
QWidget* ConsigneRefundDialog::buildBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* summary = new QWidget(body);
    summary->setObjectName(QStringLiteral("consigneRefundSummary"));
    // Makes the plain widget paint the background and border of its style sheet. The sheet selects
    // by object name, so the labels inside do not get a border of their own.
    summary->setAttribute(Qt::WA_StyledBackground, true);
    summary->setStyleSheet(QStringLiteral("#consigneRefundSummary { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* box = new QVBoxLayout(summary);
    box->setContentsMargins(14, 12, 14, 12);
    box->setSpacing(4);
    auto* part = new QLabel(_deposit.part_label, summary);
    part->setObjectName(QStringLiteral("consigne_refund_part"));
    part->setWordWrap(true);
    part->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
    box->addWidget(part);
    auto* customer = new QLabel(QStringLiteral("Client : ") + _deposit.customer_name, summary);
    customer->setWordWrap(true);
    box->addWidget(customer);
    auto* amount = new QLabel(QStringLiteral("Montant à restituer : ") + AppTheme::formatCurrency(_deposit.deposit_amount_ttc), summary);
    amount->setObjectName(QStringLiteral("consigne_refund_amount"));
    amount->setFont(figuresFont(amount->font(), 15, true));
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::primaryGreenOf(this))));
    box->addWidget(amount);
    column->addWidget(summary);

    _error = new QLabel(body);
    _error->setObjectName(QStringLiteral("consigne_refund_error"));
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::accentRedOf(this))));
    _error->hide();
    column->addWidget(_error);

    column->addWidget(FormLook::heading(QStringLiteral("Mode de remboursement"), body));
    auto* tiles = new QHBoxLayout();
    tiles->setSpacing(8);
    auto* group = new QButtonGroup(body);
    // One tile at a time can be checked, and a tap on the checked one does not clear it, so there
    // is no state without a method.
    group->setExclusive(true);
    for (const Method& m : methods()) {
        auto* tile = new QPushButton(m.label, body);
        tile->setObjectName(QStringLiteral("consigne_refund_method_") + m.code);
        tile->setCheckable(true);
        tile->setAutoDefault(false);
        tile->setMinimumHeight(48);
        // Code and icon name travel with the tile, so setMethod can match and repaint it without
        // going back to the list.
        tile->setProperty("methodCode", m.code);
        tile->setProperty("methodIcon", m.icon);
        FormLook::styleTile(tile, AppTheme::accentBlueOf(this));
        group->addButton(tile);
        // The code is captured by value, as the handler runs long after this loop has ended.
        connect(tile, &QPushButton::clicked, this, [this, code = m.code] { setMethod(code); });
        _tiles << tile;
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);

    _cashNote = new QLabel(QStringLiteral("Un mouvement de sortie caisse sera automatiquement enregistré sur la session ouverte."), body);
    _cashNote->setObjectName(QStringLiteral("consigne_refund_cash_note"));
    _cashNote->setWordWrap(true);
    _cashNote->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(_cashNote);

    _notes = GarageDialogFrame::notesField(QStringLiteral("consigne_refund_notes_field"), QStringLiteral("Ancienne pièce contrôlée et réceptionnée"), body);
    column->addWidget(ManagementForm::labelled(QStringLiteral("Notes de restitution (optionnel)"), _notes, body));
    column->addStretch(1);
    return body;
}

// Makes `method` the current choice. A code missing from methods() is ignored and the previous
// choice stays, so `_method` cannot be set here to something without a tile.
void ConsigneRefundDialog::setMethod(const QString& method)
{
    bool known = false;
    for (const Method& m : methods())
        known = known || m.code == method;
    if (!known)
        return;
    _method = method;
    for (QPushButton* tile : _tiles) {
        const bool on = tile->property("methodCode").toString() == _method;
        // In an exclusive group Qt ignores unchecking the checked button. Going from cash to card,
        // the cash tile's call has no effect, and checking the card tile then clears it.
        tile->setChecked(on);
        const QColor colour = on ? AppTheme::accentBlueOf(this) : AppTheme::textMutedOf(this);
        tile->setIcon(glyphIcon(tile->property("methodIcon").toString(), colour, 20));
    }
    // The note speaks of the cash drawer, so it is shown for "cash" and hidden for the card and
    // the transfer.
    _cashNote->setVisible(_method == QLatin1String("cash"));
    // The constructor also comes through here, before the dialog is on screen; a refit is needed
    // only once a shown form changes height.
    if (isVisible())
        FormLook::refitForm(this);
}

QString ConsigneRefundDialog::errorText() const
{
    // Goes by the label's own hidden flag, so the text is reported even while the dialog itself is
    // not on screen.
    return _error->isHidden() ? QString() : _error->text();
}

// An empty text clears and hides the line; the refit follows the change in height.
void ConsigneRefundDialog::setError(const QString& text)
{
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
    FormLook::refitForm(this);
}

// Books the refund with the current method and notes. There is nothing to validate, since a method
// is already chosen and the notes are optional. A second call during the write returns at once, so
// one tap too many does not start a second refund.
void ConsigneRefundDialog::confirmRefund()
{
    if (isSaving())
        return;
    // Removes the message of an earlier failed try before the new one starts.
    setError(QString());
    setSaving(true);
    const std::optional<QString> notes = ManagementForm::cleaned(_notes->toPlainText());
    PosDatabase* db = &RootHolders::require(parentWidget() ? parentWidget() : this).database();
    // Local copies for the worker, which must not read the dialog's members or widgets from its
    // thread. The deposit goes by its id alone; the amount in the summary is for display and is
    // not sent.
    const QString id = _deposit.id;
    const QString cashier = _operator;
    const QString method = _method;
    // A refund that outlives the dialog is still booked.
    writeOnWorker(
        this, [db, id, notes, cashier, method] { return db->production().refundConsigneDeposit(id, notes, cashier, method); },
        [this](const std::optional<ConsigneDeposit>& refunded, const QString& failure) {
            // First on both outcomes: after a failure the dialog stays open with its method and
            // notes, and the refund can be tried again.
            setSaving(false);
            if (!refunded) {
                setError(QStringLiteral("Impossible de rembourser la consigne : ") + failure);
                emit refundFailed();
                return;
            }
            // Kept before accept() ends exec(), because askRefund returns refunded() straight
            // afterwards.
            _refunded = refunded;
            accept();
        });
}



