#include "views/management/sessions_tab_close_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Clôturer cette caisse ?");
    o.iconName = QStringLiteral("lock");
    o.accent = AppTheme::primaryGreenOf(parent);
    o.preferredWidth = 480;
    o.showCloseButton = true;
    return o;
}

} // namespace

SessionsTabCloseDialog::SessionsTabCloseDialog(const Shift& shift, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("sessionsTabCloseDialog"));
    setModal(true);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    auto* text = new QLabel(messageFor(shift), body);
    text->setObjectName(QStringLiteral("sessionsTabCloseMessage"));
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
    cancel->setObjectName(QStringLiteral("sessionsTabCloseCancel"));
    cancel->setAutoDefault(false);
    cancel->setDefault(true);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    auto* close = new QPushButton(QStringLiteral("Clôturer la caisse"), footer);
    close->setObjectName(QStringLiteral("sessionsTabCloseConfirm"));
    close->setAutoDefault(false);
    close->setIcon(glyphIcon(QStringLiteral("lock"), Qt::white, 20));
    close->setIconSize(QSize(20, 20));
    styleButton(close, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    row->addWidget(cancel);
    row->addWidget(close);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Closing a drawer without its count is never what Enter does by accident.
    cancel->setFocus();
}

QString SessionsTabCloseDialog::messageFor(const Shift& shift)
{
    return QStringLiteral("Voulez-vous clôturer manuellement la session de ") + shift.cashier_name + QStringLiteral(" (ouverte le ")
           + shift.start_time.toString(QStringLiteral("dd/MM HH:mm")) + QStringLiteral(") ?\n\nTotal attendu : ")
           + AppTheme::formatCurrency(shift.expectedCash());
}

bool SessionsTabCloseDialog::confirm(const Shift& shift, QWidget* parent)
{
    SessionsTabCloseDialog dialog(shift, parent);
    return dialog.exec() == QDialog::Accepted;
}
