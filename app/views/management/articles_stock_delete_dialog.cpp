#include "views/management/articles_stock_delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

ArticlesStockDeleteDialog::ArticlesStockDeleteDialog(const Product& product, QWidget* parent)
    : PosDialogShell({QStringLiteral("Supprimer l'article ?"), QString(), QStringLiteral("delete"), AppTheme::accentRedOf(parent), 460,
                      std::nullopt, true},
                     parent)
{
    setObjectName(QStringLiteral("articleDeleteConfirm"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 14, 20, 14);
    auto* text = new QLabel(message(product), body);
    text->setObjectName(QStringLiteral("articleDeleteMessage"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(CartViews::colourText(AppTheme::textOf(this))));
    column->addWidget(text);
    setBody(body);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 10, 20, 14);
    row->setSpacing(12);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("articleDeleteCancel"));
    cancel->setDefault(true);
    CartViews::styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* yes = new QPushButton(QStringLiteral("Supprimer"), footer);
    yes->setObjectName(QStringLiteral("articleDeleteAccept"));
    yes->setAutoDefault(false);
    yes->setIcon(glyphIcon(QStringLiteral("delete"), Qt::white, 20));
    yes->setIconSize(QSize(20, 20));
    CartViews::styleButton(yes, AppTheme::accentRedOf(this), Qt::white, 48, std::nullopt, true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(cancel, 1);
    row->addWidget(yes, 1);
    setFooter(footer);
    cancel->setFocus();
}

QString ArticlesStockDeleteDialog::message(const Product& product)
{
    return QStringLiteral("Voulez-vous vraiment supprimer \"") + product.label + QStringLiteral("\" (") + product.ref
        + QStringLiteral(") ?\nCette action est irréversible en base locale.");
}

bool ArticlesStockDeleteDialog::ask(QWidget* parent, const Product& product)
{
    ArticlesStockDeleteDialog dialog(product, parent);
    return dialog.exec() == QDialog::Accepted;
}
