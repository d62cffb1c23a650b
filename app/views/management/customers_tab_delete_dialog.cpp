#include "views/management/customers_tab_delete_dialog.h"

#include "config/app_theme.h"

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
    : ConfirmDialogShell(Look::Trailing, optionsFor(title, parent), parent)
{
    setObjectName(QStringLiteral("managementDeleteDialog"));
    setMessage(message, QStringLiteral("managementDeleteMessage"));
    setButtons({QStringLiteral("managementDeleteCancel"), QStringLiteral("Supprimer"), QStringLiteral("managementDeleteConfirm"),
                QStringLiteral("delete"), AppTheme::accentRedOf(this)});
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
