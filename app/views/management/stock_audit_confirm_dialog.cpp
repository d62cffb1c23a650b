#include "views/management/stock_audit_confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

StockAuditConfirmDialog::StockAuditConfirmDialog(int count, qint64 warehouseId, QWidget* parent)
    : PosDialogShell({QStringLiteral("Confirmer la régularisation des stocks"), QString(), QStringLiteral("inventory"),
                      AppTheme::primaryGreenOf(parent), 480, std::nullopt, true},
                     parent)
{
    setObjectName(QStringLiteral("stockAuditConfirm"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 14, 20, 14);
    auto* text = new QLabel(message(count, warehouseId), body);
    text->setObjectName(QStringLiteral("stockAuditConfirmMessage"));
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
    cancel->setObjectName(QStringLiteral("stockAuditConfirmCancel"));
    cancel->setDefault(true);
    CartViews::styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* yes = new QPushButton(QStringLiteral("Confirmer l'ajustement"), footer);
    yes->setObjectName(QStringLiteral("stockAuditConfirmAccept"));
    yes->setAutoDefault(false);
    CartViews::styleButton(yes, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(cancel, 1);
    row->addWidget(yes, 1);
    setFooter(footer);
    cancel->setFocus();
}

QString StockAuditConfirmDialog::message(int count, qint64 warehouseId)
{
    return QStringLiteral("Vous êtes sur le point d'ajuster les stocks de ") + QString::number(count)
        + QStringLiteral(" article(s) pour l'entrepôt #") + QString::number(warehouseId)
        + QStringLiteral(".\nLes quantités réelles seront mises à jour en base locale.");
}

bool StockAuditConfirmDialog::ask(QWidget* parent, int count, qint64 warehouseId)
{
    StockAuditConfirmDialog dialog(count, warehouseId, parent);
    return dialog.exec() == QDialog::Accepted;
}
