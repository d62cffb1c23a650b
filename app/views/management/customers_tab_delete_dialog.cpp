#include "views/management/customers_tab_delete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(const QString& title, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = title;
    o.iconName = QStringLiteral("delete");
    o.accent = AppTheme::accentRedOf(parent);
    o.preferredWidth = 460;
    o.showCloseButton = true;
    return o;
}

} // namespace

CustomersTabDeleteDialog::CustomersTabDeleteDialog(const QString& title, const QString& message, QWidget* parent)
    : PosDialogShell(optionsFor(title, parent), parent)
{
    setObjectName(QStringLiteral("managementDeleteDialog"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    auto* text = new QLabel(message, body);
    text->setObjectName(QStringLiteral("managementDeleteMessage"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(colourText(AppTheme::textOf(this))));
    column->addWidget(text);
    setBody(body);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("managementDeleteCancel"));
    cancel->setAutoDefault(false);
    cancel->setDefault(true);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    auto* remove = new QPushButton(QStringLiteral("Supprimer"), footer);
    remove->setObjectName(QStringLiteral("managementDeleteConfirm"));
    remove->setAutoDefault(false);
    remove->setIcon(glyphIcon(QStringLiteral("delete"), Qt::white, 20));
    remove->setIconSize(QSize(20, 20));
    styleButton(remove, AppTheme::accentRedOf(this), Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(remove);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, &QDialog::accept);
    // A deletion is never the answer Enter gives by accident.
    cancel->setFocus();
}

QString CustomersTabDeleteDialog::messageFor(const QString& name)
{
    return QStringLiteral("Voulez-vous vraiment supprimer \"") + name
           + QStringLiteral("\" ? Cette action sera également synchronisée avec Kavri ERP.");
}

bool CustomersTabDeleteDialog::confirm(const QString& title, const QString& name, QWidget* parent)
{
    CustomersTabDeleteDialog dialog(title, messageFor(name), parent);
    return dialog.exec() == QDialog::Accepted;
}
