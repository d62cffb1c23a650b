/*
 * Asks how the supplier settled a return and hands back the status, amount, reference and notes,
 * or nothing if the user cancels. ask() runs the dialog modally and reads answer() only after it
 * is accepted; nothing is stored here, the caller does that. The chosen status drives the form:
 * choose() checks the matching chip and shows the amount only for statuses that bring money back.
 * answer() applies the same test, so a hidden amount never reaches the caller.
 */
#include "views/management/returns_tab_follow_up_dialog.h"

#include <algorithm>
#include <cmath>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/returns_tab_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "utils/rounding.h"

using namespace CartViews;

namespace {

int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    // Leaves 16 pixels on each side of the window within fixed limits: a window of 400 gives 368,
    // while 1280 gives the maximum of 560.
    return std::clamp(window - 32, 320, 560);
}

// A free function that works from the parent, because the options are needed to construct the base
// class, before the dialog itself can be used.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Suivi & Remboursement Fournisseur");
    o.iconName = QStringLiteral("payments");
    o.accent = AppTheme::primaryGreenOf(parent);
    o.preferredWidth = widthFor(parent);
    o.showCloseButton = true;
    return o;
}

// Blank text becomes no value instead of an empty string, so a field holding only spaces counts as
// not filled in.
QString trimmedOrNone(const QString& text, std::optional<QString>& into)
{
    const QString trimmed = text.trimmed();
    into = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    return trimmed;
}

} // namespace

ReturnsTabFollowUpDialog::ReturnsTabFollowUpDialog(const ProductReturn& r, const QString& currencySymbol, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _status(r.supplier_tracking_status)
{
    setObjectName(QStringLiteral("returnsTabFollowUpDialog"));
    setModal(true);
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);

    auto* info = new QFrame(body);
    info->setObjectName(QStringLiteral("returnsFollowUpInfo"));
    // The selector names this one frame. QLabel is itself a QFrame, so a rule on the class would
    // also draw the border around each line inside.
    info->setStyleSheet(QStringLiteral("#returnsFollowUpInfo { background: %1; border: 1px solid %2; border-radius: 10px; }")
                            .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(12, 10, 12, 10);
    infoColumn->setSpacing(4);
    const QString supplierName = r.supplier_name.value_or(QString()).trimmed();
    const QList<std::pair<QString, QColor>> lines{
        {QStringLiteral("Article : ") + r.product_label, AppTheme::textOf(this)},
        {QStringLiteral("Fournisseur : ") + (supplierName.isEmpty() ? QStringLiteral("Non assigné") : supplierName), AppTheme::textOf(this)},
        {QStringLiteral("Montant retourné au client : ") + AppTheme::formatCurrency(r.total_refund_amount, currencySymbol),
         AppTheme::accentOrangeOf(this)}};
    for (const auto& [text, colour] : lines) {
        auto* line = new QLabel(text, info);
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(colour)));
        infoColumn->addWidget(line);
    }
    column->addWidget(info);

    column->addWidget(FormLook::caption(QStringLiteral("Statut du dossier fournisseur :"), body));
    // The choices come from the model's list, and each chip carries its code as a property, by
    // which choose() finds it again whatever its label says.
    for (const QString& code : ReturnsTabModel::trackingCodes()) {
        QPushButton* chip = FormLook::choiceChip(ReturnsTabModel::editorLabel(code), AppTheme::primaryGreenOf(this), body);
        chip->setObjectName(QStringLiteral("returnsFollowUpStatus_") + code);
        chip->setProperty("statusCode", code);
        connect(chip, &QPushButton::clicked, this, [this, code] { choose(code); });
        _choices << chip;
        column->addWidget(chip);
    }

    // The caption, field and symbol share one container, so that choose() can show or hide them
    // together.
    _amountBox = new QWidget(body);
    auto* amountColumn = new QVBoxLayout(_amountBox);
    amountColumn->setContentsMargins(0, 4, 0, 0);
    amountColumn->setSpacing(6);
    amountColumn->addWidget(FormLook::caption(QStringLiteral("Montant récupéré du fournisseur (") + currencySymbol + QStringLiteral(") :"), _amountBox));
    _amount = FormLook::textField(QStringLiteral("returnsFollowUpAmount"), initialAmountText(r), 46, _amountBox);
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* amountRow = new QHBoxLayout();
    amountRow->setSpacing(8);
    amountRow->addWidget(_amount, 1);
    auto* symbol = new QLabel(currencySymbol, _amountBox);
    symbol->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(AppTheme::textMutedOf(this))));
    amountRow->addWidget(symbol);
    amountColumn->addLayout(amountRow);
    column->addWidget(_amountBox);

    column->addWidget(FormLook::caption(QStringLiteral("Réf. Virement / Bon d'avoir fournisseur :"), body));
    _reference = FormLook::textField(QStringLiteral("returnsFollowUpReference"), r.supplier_refund_ref.value_or(QString()), 46, body);
    _reference->setPlaceholderText(QStringLiteral("Ex: VIR-2026-981 / AV-FOURN-5542..."));
    column->addWidget(_reference);
    column->addWidget(FormLook::caption(QStringLiteral("Notes de suivi / Commentaires :"), body));
    _notes = FormLook::textField(QStringLiteral("returnsFollowUpNotes"), r.notes.value_or(QString()), 46, body);
    _notes->setPlaceholderText(QStringLiteral("Ex: Accord du représentant commercial pour déduction..."));
    column->addWidget(_notes);
    column->addStretch(1);
    scroll->setWidget(body);
    setBody(scroll);

    FormLook::FooterLook look;
    look.cancelName = QStringLiteral("returnsFollowUpCancel");
    look.actionText = QStringLiteral("Enregistrer le Suivi");
    look.actionName = QStringLiteral("returnsFollowUpSave");
    look.actionIcon = QStringLiteral("check");
    look.actionColour = AppTheme::primaryGreenOf(this);
    const FormLook::Footer footer = FormLook::footer(this, look);
    connect(footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(footer.action, &QPushButton::clicked, this, &QDialog::accept);

    const int width = widthFor(parent);
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 680), 600, 0});
    const QList<std::tuple<QLineEdit*, QString, bool>> hints{{_amount, QStringLiteral("Montant récupéré..."), true},
                                                             {_reference, QStringLiteral("Référence virement / avoir..."), false},
                                                             {_notes, QStringLiteral("Notes de suivi..."), false}};
    for (const auto& [field, hint, numeric] : hints) {
        // The loop variables are copied because the handler runs long after the list is gone;
        // capturing them by reference would leave it with dangling ones.
        QLineEdit* f = field;
        const QString text = hint;
        const bool isNumeric = numeric;
        _keyboard->onTap(f, [this, f, text, isNumeric] { _keyboard->attach(f, text, isNumeric, [this] { accept(); }, true); });
    }
    connect(this, &QDialog::finished, _keyboard, [this] { _keyboard->releaseLater({_amount, _reference, _notes}); });
    // Comes last because it needs the chips and the amount box to exist. A stored code that
    // matches no chip leaves them all unchecked, and is returned as it was unless the user picks
    // another.
    choose(_status);
}

ReturnsTabFollowUpDialog::~ReturnsTabFollowUpDialog() = default;

// Proposes the amount already recovered, or the client's refund when none is recorded: with 0
// recovered on a return of 150, the field starts at 150. A recorded zero is treated as none.
QString ReturnsTabFollowUpDialog::initialAmountText(const ProductReturn& r)
{
    const double amount = r.supplier_refund_amount > 0 ? r.supplier_refund_amount : r.total_refund_amount;
    return Rounding::fixedText(amount, 2);
}

double ReturnsTabFollowUpDialog::amountOf(const QString& text)
{
    // Thousands may be written apart, as the till shows amounts ("1 234,50"): read as a failure,
    // the supplier's refund would be stored as nothing.
    QString figures = text;
    figures.remove(u' ').remove(QChar(0x00a0)).remove(QChar(0x202f));
    bool ok = false;
    const double value = figures.replace(u',', u'.').trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// Both the display and the answer depend on this test, so a new status that brings money back has
// to be added here.
bool ReturnsTabFollowUpDialog::takesAmount(const QString& status)
{
    return status == QLatin1String("refunded") || status == QLatin1String("credit_note");
}

void ReturnsTabFollowUpDialog::choose(const QString& status)
{
    _status = status;
    for (QPushButton* chip : _choices)
        chip->setChecked(chip->property("statusCode").toString() == status);
    // Hiding the box does not clear it: an amount typed before switching to another status is
    // there again on the way back.
    _amountBox->setVisible(takesAmount(status));
    FormLook::refitForm(this);
}

bool ReturnsTabFollowUpDialog::isAmountShown() const
{
    // isVisible() would be false as long as the dialog itself is not on screen; isHidden() tells
    // what choose() decided, even before that.
    return !_amountBox->isHidden();
}

ReturnsTabFollowUpDialog::Answer ReturnsTabFollowUpDialog::answer() const
{
    Answer a;
    a.status = _status;
    // For the other statuses the amount keeps the default of Answer, whatever text the hidden
    // field still holds.
    if (takesAmount(_status))
        a.amount = amountOf(_amount->text());
    trimmedOrNone(_reference->text(), a.reference);
    trimmedOrNone(_notes->text(), a.notes);
    return a;
}

std::optional<ReturnsTabFollowUpDialog::Answer> ReturnsTabFollowUpDialog::ask(const ProductReturn& r, const QString& currencySymbol, QWidget* parent)
{
    ReturnsTabFollowUpDialog dialog(r, currencySymbol, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The answer is copied out of the fields while the dialog still exists; it is destroyed on
    // return.
    return dialog.answer();
}
