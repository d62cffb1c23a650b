#include "views/management/returns_tab_reintegrate_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/returns_tab_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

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
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("returnsTabReintegrateDialog"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    auto* text = new QLabel(messageFor(productReturn), body);
    text->setObjectName(QStringLiteral("returnsTabReintegrateMessage"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 600;").arg(colourText(AppTheme::textOf(this))));
    column->addWidget(text);
    auto* note = new QLabel(QStringLiteral("Utilisez cette action si le fournisseur a réparé l'article ou vous a fourni une unité neuve de "
                                           "remplacement. Le stock vendable sera incrémenté immédiatement."),
                            body);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(note);
    setBody(body);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("returnsTabReintegrateCancel"));
    cancel->setAutoDefault(false);
    cancel->setDefault(true);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    auto* confirm = new QPushButton(QStringLiteral("Réintégrer en Stock"), footer);
    confirm->setObjectName(QStringLiteral("returnsTabReintegrateConfirm"));
    confirm->setAutoDefault(false);
    confirm->setIcon(glyphIcon(QStringLiteral("inventory"), Qt::white, 20));
    confirm->setIconSize(QSize(20, 20));
    styleButton(confirm, AppTheme::accentBlueOf(this), Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    cancel->setFocus();
}

QString ReturnsTabReintegrateDialog::messageFor(const ProductReturn& r)
{
    return QStringLiteral("Voulez-vous réintégrer ") + ReturnsTabModel::wholeQuantityText(r.quantity) + QStringLiteral("× \"") + r.product_label
           + QStringLiteral("\" dans le stock magasin ?");
}

bool ReturnsTabReintegrateDialog::confirm(const ProductReturn& productReturn, QWidget* parent)
{
    ReturnsTabReintegrateDialog dialog(productReturn, parent);
    return dialog.exec() == QDialog::Accepted;
}
