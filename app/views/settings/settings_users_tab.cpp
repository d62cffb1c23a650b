/*
 * Builds the tab as a two-button bar over one body, which is picked once from the dialog's
 * userSubTab() during construction. Nothing here swaps the body in place: a click asks the dialog
 * to navigate to this same tab under the other index, and the button colours are likewise fixed
 * when the tab is built. The operator editor comes from the dialog, so the tab only borrows it and
 * guards its use after the constructor has returned.
 */
#include "views/settings/settings_users_tab.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_security_tab.h"
#include "views/settings/settings_users_editor.h"
#include "views/settings/settings_users_pane.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

using namespace CartViews;

SettingsUsersTab::SettingsUsersTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsUsersTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);
    QWidget* bar = SettingsRows::responsiveRow(640, this, 8);
    bar->setObjectName(QStringLiteral("settingsUsersSubTabs"));
    auto* row = static_cast<QBoxLayout*>(bar->layout());
    row->addWidget(buildSubTabButton(QStringLiteral("group"), 0, QStringLiteral("Utilisateurs & Droits d'accès")), 1);
    row->addWidget(buildSubTabButton(QStringLiteral("shield"), 1, QStringLiteral("Sécurité Magasin & Appel Responsable")), 1);
    column->addWidget(bar);
    // Any index other than 1 falls to the operators pane.
    if (dialog.userSubTab() == 1)
        column->addWidget(new SettingsSecurityTab(dialog, this));
    else
        column->addWidget(new SettingsUsersPane(dialog, dialog.usersEditor(), this));
    column->addStretch(1);

    // The selection waits for the event loop, so it runs after this constructor has finished,
    // whichever sub-tab is shown. The timer is dropped if this tab dies first, and the QPointer
    // covers an editor destroyed before it fires.
    QPointer<SettingsUsersEditor> editor(&dialog.usersEditor());
    QTimer::singleShot(0, this, [editor] {
        if (editor)
            editor->selectInitialUser();
    });
}

QWidget* SettingsUsersTab::buildSubTabButton(const QString& icon, int index, const QString& label)
{
    const bool current = _dialog.userSubTab() == index;
    // "&&": a single "&" would be taken for a shortcut mark.
    auto* button = new QPushButton(literalAmpersands(label), this);
    button->setObjectName(index == 0 ? QStringLiteral("settingsUsersSubTab") : QStringLiteral("settingsSecuritySubTab"));
    button->setAutoDefault(false);
    button->setCheckable(true);
    button->setChecked(current);
    const QColor accent = AppTheme::accentBlueOf(this);
    button->setIcon(glyphIcon(icon, current ? Qt::white : AppTheme::textMutedOf(this), 20));
    styleButton(button, current ? accent : AppTheme::surfaceOf(this), current ? QColor(Qt::white) : AppTheme::textOf(this), 48,
                current ? std::nullopt : std::optional<QColor>(AppTheme::borderStrongOf(this)), true);
    // Ignored takes the label's width out of the layout, so the stretch factors alone share the
    // row and a long label cannot widen it.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setToolTip(label);
    // The inner timer hangs on the dialog, not on the tab, so the pending switch does not depend
    // on this button. Comparing the index when it fires means a click on the current sub-tab
    // navigates nowhere.
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    // Later: the switch replaces this tab, button included.
    connect(button, &QPushButton::clicked, this, [dialog, index] {
        QTimer::singleShot(0, dialog, [dialog, index] {
            if (dialog && dialog->userSubTab() != index)
                dialog->navigateToTab(QuillonSettingsDialog::kUsersTab, index);
        });
    });
    return button;
}
