/*
 * Asks for confirmation before a returned article is put back into stock, and only reports the
 * answer: no stock is changed here. confirm builds the dialog, the constructor fills the shell
 * with the question from messageFor, a muted note and the two buttons, and the dialog's result
 * becomes a bool.
 */
#include "views/management/returns_tab_reintegrate_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/returns_tab_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Takes the parent's accent because these options are needed to construct the base class, before
// the dialog itself can be asked for its theme colours.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Réintégrer en stock vendable");
    o.iconName = QStringLiteral("inventory");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 500;
    o.showCloseButton = true;
    return o;
}

} // namespace

ReturnsTabReintegrateDialog::ReturnsTabReintegrateDialog(const ProductReturn& productReturn, QWidget* parent)
    : ConfirmDialogShell(Look::Trailing, optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("returnsTabReintegrateDialog"));
    QVBoxLayout* column = setMessage(messageFor(productReturn), QStringLiteral("returnsTabReintegrateMessage"), true);
    auto* note = new QLabel(QStringLiteral("Utilisez cette action si le fournisseur a réparé l'article ou vous a fourni une unité neuve de "
                                           "remplacement. Le stock vendable sera incrémenté immédiatement."),
                            body());
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(note);
    setButtons({QStringLiteral("returnsTabReintegrateCancel"), QStringLiteral("Réintégrer en Stock"),
                QStringLiteral("returnsTabReintegrateConfirm"), QStringLiteral("inventory"), AppTheme::accentBlueOf(this)});
}

QString ReturnsTabReintegrateDialog::messageFor(const ProductReturn& r)
{
    // The fraction is dropped, so a quantity of 2.7 is announced as "2×".
    return QStringLiteral("Voulez-vous réintégrer ") + ReturnsTabModel::wholeQuantityText(r.quantity) + QStringLiteral("× \"") + r.product_label
           + QStringLiteral("\" dans le stock magasin ?");
}

bool ReturnsTabReintegrateDialog::confirm(const ProductReturn& productReturn, QWidget* parent)
{
    // The dialog lives on the stack and exec blocks until it closes; any result but Accepted
    // counts as no.
    ReturnsTabReintegrateDialog dialog(productReturn, parent);
    return dialog.exec() == QDialog::Accepted;
}
