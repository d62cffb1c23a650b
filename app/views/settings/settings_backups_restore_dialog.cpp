/*
 * Asks the user to confirm that the active database will be replaced by the named file. The
 * constructor builds a modal window whose two buttons map to reject and accept, and confirm runs
 * it and turns the answer into a bool. Nothing is restored here; the caller acts on the answer.
 * The choices lean towards refusal: the cancel button has the focus, and neither button reacts to
 * Enter as a default.
 */
#include "views/settings/settings_backups_restore_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/settings/settings_backups_card.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// Colours are read from `parent`, so the dialog follows the theme of the panel that opens it.
SettingsBackupsRestoreDialog::SettingsBackupsRestoreDialog(const QString& displayName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("backupsRestoreDialog"));
    setWindowTitle(QStringLiteral("Confirmer la restauration SQLite"));
    setModal(true);
    setMinimumWidth(420);
    // Bound to the dialog's object name, so the background is not applied to the labels and
    // buttons inside.
    setStyleSheet(QStringLiteral("QDialog#backupsRestoreDialog { background: %1; }").arg(colourText(AppTheme::cardOf(parent))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);

    auto* title = new QHBoxLayout;
    title->addWidget(iconLabel(QStringLiteral("warning"), 24, AppTheme::accentRedOf(parent), this));
    auto* titleText = new QLabel(QStringLiteral("Confirmer la restauration SQLite"), this);
    titleText->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 17px;").arg(colourText(AppTheme::textOf(parent))));
    title->addWidget(titleText, 1);
    column->addLayout(title);

    auto* intro = new QLabel(QStringLiteral("Vous êtes sur le point de remplacer la base de données active par :"), this);
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(parent))));
    column->addWidget(intro);

    auto* name = new QLabel(displayName, this);
    name->setObjectName(QStringLiteral("backupsRestoreFileName"));
    // Long file names wrap instead of widening the dialog, and the name can be selected to copy or
    // compare it.
    name->setWordWrap(true);
    name->setFont(SettingsBackupsCard::monospace(font(), 13, true));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    name->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 10px; }")
                            .arg(colourText(AppTheme::textOf(parent)), colourText(AppTheme::panelRecessedOf(parent)), colourText(AppTheme::borderOf(parent))));
    column->addWidget(name);

    column->addWidget(SettingsBackupsCard::muted(
        QStringLiteral("Un instantané de sécurité (pré-restauration) de votre base actuelle sera créé automatiquement avant l'opération. "
                       "Cette action est enregistrée dans le Journal d'Audit."),
        this, 13));

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("backupsRestoreCancel"));
    // With auto-default off on both buttons the dialog has no default button, so a stray Enter
    // does not start a restore.
    cancel->setAutoDefault(false);
    styleButton(cancel, AppTheme::surfaceOf(parent), AppTheme::textOf(parent), 48, AppTheme::borderOf(parent));
    auto* restore = new QPushButton(QStringLiteral("Restaurer la base"), this);
    restore->setObjectName(QStringLiteral("backupsRestoreConfirm"));
    restore->setAutoDefault(false);
    // Red with white text marks the action that replaces data, beside a cancel button in neutral
    // surface colours.
    styleButton(restore, AppTheme::accentRedOf(parent), Qt::white, 48, std::nullopt, true);
    actions->addWidget(cancel);
    actions->addWidget(restore);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(restore, &QPushButton::clicked, this, &QDialog::accept);
    // Space presses the focused button, so a careless key press cancels.
    cancel->setFocus();
}

// Blocks the caller until the dialog closes, while events go on being handled; a caller must
// therefore check that it still exists afterwards. Escape and the window's close button count as a
// refusal, just like the cancel button.
bool SettingsBackupsRestoreDialog::confirm(const QString& displayName, QWidget* parent)
{
    SettingsBackupsRestoreDialog dialog(displayName, parent);
    return dialog.exec() == QDialog::Accepted;
}
