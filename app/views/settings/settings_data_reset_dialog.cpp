/*
 * Asks for a typed word before the factory reset and stays open while it runs. The form and the
 * busy page sit in one column and setBusy shows one at a time, together with the footer for the
 * form. confirm starts the function given to the constructor and waits for its string: an empty
 * one accepts the dialog, any other brings the form back with an error notice. While _busy is set,
 * reject does nothing, so the future has to deliver an answer.
 */
#include "views/settings/settings_data_reset_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/auth/keyboard_attach_hook.h"
#include "views/settings/settings_data_look.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// Takes its colour from the parent because it runs before the dialog itself is constructed. The
// shell's close button is left out, which leaves the footer's cancel button as the visible way
// back.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("RÉINITIALISATION D'USINE");
    o.iconName = QStringLiteral("warning");
    o.accent = AppTheme::accentRedOf(parent);
    o.preferredWidth = 480;
    o.showCloseButton = false;
    return o;
}

} // namespace

// Builds both pages and the footer up front, with the busy page hidden and the confirm button
// disabled until the word is right. The reset function is only stored here; confirm runs it.
SettingsDataResetDialog::SettingsDataResetDialog(std::function<QFuture<QString>()> reset, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _reset(std::move(reset))
{
    setObjectName(QStringLiteral("settingsFactoryResetDialog"));
    const QColor red = AppTheme::accentRedOf(this);
    auto* body = new QWidget;
    auto* pages = new QVBoxLayout(body);
    pages->setContentsMargins(20, 12, 20, 12);
    _form = new QWidget(body);
    QWidget* form = _form;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QFrame* warning = SettingsDataLook::block(QStringLiteral("settingsFactoryResetWarning"), form, red);
    QLabel* caution = SettingsDataLook::note(
        QStringLiteral("ATTENTION : Cette action est définitive et irréversible.\n\nToutes les données locales de cet appareil seront purgées "
                       "(articles, ventes, clients, historique et configurations). L'application redémarrera sur l'assistant d'installation."),
        warning, red);
    // The dialog takes its height before the text is laid out at its width: the wrapped height
    // at the narrowest width the dialog gives is asked for up front.
    caution->setMinimumHeight(caution->heightForWidth(380));
    SettingsDataLook::blockColumn(warning)->addWidget(caution);
    column->addWidget(warning);
    column->addWidget(SettingsDataLook::note(QStringLiteral("Pour confirmer, tapez le mot \"RESET\" ci-dessous :"), form, AppTheme::textOf(this)));
    _word = new QLineEdit(form);
    _word->setObjectName(QStringLiteral("settingsFactoryResetWord"));
    _word->setPlaceholderText(QStringLiteral("RESET"));
    _word->setMinimumHeight(48);
    QFont spaced = _word->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    spaced.setPixelSize(16);
    _word->setFont(spaced);
    _word->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 0 10px; }"
                                        "QLineEdit:focus { border: 2px solid %4; }")
                             .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::textOf(this)), colourText(AppTheme::borderStrongOf(this)),
                                  colourText(red)));
    SettingsRows::keyboardOnTap(_word, QStringLiteral("Tapez RESET pour confirmer"));
    column->addWidget(_word);
    pages->addWidget(form);

    _busyPage = new QWidget(body);
    QWidget* busy = _busyPage;
    auto* busyColumn = new QVBoxLayout(busy);
    auto* progress = new QProgressBar(busy);
    // An empty range makes the bar move without a percentage, as the reset reports no progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    busyColumn->addWidget(progress);
    busyColumn->addWidget(SettingsDataLook::title(QStringLiteral("Réinitialisation complète en cours..."), busy));
    busyColumn->addWidget(SettingsDataLook::note(QStringLiteral("Suppression des bases de données et fichiers locaux."), busy));
    busy->hide();
    pages->addWidget(busy);
    setBody(body);

    _footer = new QWidget;
    auto* row = new QHBoxLayout(_footer);
    row->setContentsMargins(20, 8, 20, 16);
    row->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("Annuler"), _footer);
    _cancel->setObjectName(QStringLiteral("settingsFactoryResetCancel"));
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    _confirm = new QPushButton(QStringLiteral("Confirmer la réinitialisation"), _footer);
    _confirm->setObjectName(QStringLiteral("settingsFactoryResetConfirm"));
    styleButton(_confirm, red, Qt::white, 48, std::nullopt, true);
    _confirm->setEnabled(false);
    // Qt's dialogs let Enter press an auto-default button. With both turned off, Enter in the
    // field acts only through returnPressed below, and cannot trigger the cancel button.
    _confirm->setAutoDefault(false);
    _cancel->setAutoDefault(false);
    row->addWidget(_cancel);
    row->addWidget(_confirm);
    setFooter(_footer);

    connect(_word, &QLineEdit::textChanged, this, [this](const QString& text) { _confirm->setEnabled(isConfirmWord(text)); });
    connect(_word, &QLineEdit::returnPressed, this, [this] {
        if (_confirm->isEnabled())
            confirm();
    });
    connect(_cancel, &QPushButton::clicked, this, &SettingsDataResetDialog::reject);
    connect(_confirm, &QPushButton::clicked, this, &SettingsDataResetDialog::confirm);
    _word->setFocus();
    // Comes last, once the body and the footer are in place to be measured.
    FormLook::fitFormHeight(this);
}

// Detaches the keyboard once more for a dialog destroyed without passing through reject or
// confirm.
SettingsDataResetDialog::~SettingsDataResetDialog()
{
    KeyboardAttachHook::detach(_word);
}

// Forgives case and outer spaces, nothing else: " reset " passes, while "RESETS" and an empty
// field do not.
bool SettingsDataResetDialog::isConfirmWord(const QString& text)
{
    return text.trimmed().toUpper() == QLatin1String("RESET");
}

// The cancel button leads here, and Qt's dialogs also send Escape and a window close through this
// virtual method, so the one test covers them.
void SettingsDataResetDialog::reject()
{
    // No way out while the reset runs.
    if (_busy)
        return;
    KeyboardAttachHook::detach(_word);
    PosDialogShell::reject();
}

// Switches page, footer and the flag reject relies on together. The refit follows the visibility
// changes because the two pages differ in height.
void SettingsDataResetDialog::setBusy(bool busy)
{
    _busy = busy;
    _form->setVisible(!busy);
    _busyPage->setVisible(busy);
    _footer->setVisible(!busy);
    FormLook::refitForm(this);
}

void SettingsDataResetDialog::confirm()
{
    // Tested again here, so that no caller can start the reset twice or without the word, whatever
    // state the button is in.
    if (_busy || !isConfirmWord(_word->text()))
        return;
    KeyboardAttachHook::detach(_word);
    setBusy(true);
    // The answer may arrive after the dialog is gone. The continuation therefore runs on the
    // application object, in the interface thread, and looks at self before touching anything.
    QPointer<SettingsDataResetDialog> self(this);
    _reset().then(qApp, [self](const QString& error) {
        if (!self || !self->isVisible())
            return;
        if (error.isEmpty()) {
            // Only the flag is dropped, not the whole busy state, so the form does not flash back
            // while the dialog closes.
            self->_busy = false;
            self->accept();
            return;
        }
        // The typed word is still in the field, so the reset can be confirmed again at once.
        self->setBusy(false);
        showNotice(self->parentWidget() ? self->parentWidget() : self.data(), QStringLiteral("Erreur lors de la réinitialisation: ") + error,
                   NoticeTone::error, 4000);
    });
}
