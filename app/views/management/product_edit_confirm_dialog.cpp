#include "views/management/product_edit_confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

ProductEditConfirmDialog::ProductEditConfirmDialog(const QString& title, const QString& message, const QString& confirmLabel,
                                                   QWidget* parent)
    : PosDialogShell({title, QString(), QStringLiteral("delete"), AppTheme::accentRedOf(parent), 480, std::nullopt, true}, parent)
{
    setObjectName(QStringLiteral("productEditConfirm"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 14, 20, 14);
    auto* text = new QLabel(message, body);
    text->setObjectName(QStringLiteral("productEditConfirmMessage"));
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
    cancel->setObjectName(QStringLiteral("productEditConfirmCancel"));
    cancel->setDefault(true);
    CartViews::styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* yes = new QPushButton(confirmLabel, footer);
    yes->setObjectName(QStringLiteral("productEditConfirmAccept"));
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

bool ProductEditConfirmDialog::ask(QWidget* parent, const QString& title, const QString& message, const QString& confirmLabel)
{
    ProductEditConfirmDialog dialog(title, message, confirmLabel, parent);
    return dialog.exec() == QDialog::Accepted;
}
