/*
 * Gives the bakery dialogs their footer, their on-screen keyboard and the locked state around a
 * write. A derived dialog calls buildFrame() before writeWith(), which changes the text of the
 * button created there.
 */
#include "views/management/bakery_dialog.h"

#include <algorithm>
#include <exception>

#include <QLineEdit>
#include <QPushButton>

#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

BakeryDialog::BakeryDialog(const PosDialogShell::Options& options, QWidget* parent)
    : ManagementEditForm(options, parent)
{
    setModal(true);
    _keyboard = new DialogKeyboard(this, {options.preferredWidth, std::max(options.preferredWidth, 720), 600, 0});
}

void BakeryDialog::buildFrame(const QString& confirmName, const QString& confirmText, const QColor& confirmColour)
{
    _confirmText = confirmText;
    _footer = ManagementForm::saveFooter(this, QStringLiteral("bakeryDialog"), confirmText);
    _footer.action->setObjectName(confirmName);
    CartViews::styleButton(_footer.action, confirmColour, Qt::white, 48, std::nullopt, true);
    connect(_footer.cancel, &QPushButton::clicked, this, &BakeryDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, [this] { confirm(); });
}

// `write` reports failure by throwing a std::exception; a normal return counts as success.
bool BakeryDialog::writeWith(const QString& errorPrefix, const std::function<void()>& write)
{
    setError(QString());
    setSaving(true);
    _footer.action->setText(QStringLiteral("Enregistrement..."));
    lockControls(true);
    try {
        write();
    } catch (const std::exception& error) {
        setSaving(false);
        _footer.action->setText(_confirmText);
        lockControls(false);
        setError(errorPrefix + QString::fromUtf8(error.what()));
        return false;
    }
    // Clears the saving flag only. The button text and the locked controls stay as they are, so a
    // second write cannot be started from them before the dialog closes.
    _saving = false;
    _keyboard->releaseLater(fields());
    return true;
}

void BakeryDialog::tapField(QLineEdit* field, const QString& hint, bool numeric)
{
    // The keyboard is attached at the tap, not now. confirm() is virtual, so Enter runs the
    // derived dialog's own version.
    _keyboard->onTap(field, [this, field, hint, numeric] { _keyboard->attach(field, hint, numeric, [this] { confirm(); }, true); });
}
