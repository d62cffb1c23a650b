/*
 * Shows one of two panels, depending on whether the wizard drafts hold a recovery code: an
 * invitation to generate one, or the code with copy and regenerate buttons. Both generate buttons
 * only call the state, which holds the code and the in-progress flag. The card displays the
 * outcome when refresh() runs, so whoever owns the card must call it after the drafts change.
 */
#include "views/setup/setup_recovery_code_card.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/setup/setup_wizard_state.h"
#include "views/setup/setup_wizard_widgets.h"

using namespace SetupWidgets;

// The key becomes the object name and the prefix of the child names, so two cards in the same
// wizard can be told apart: a key "x" gives "xGenerate", "xCode", "xCopy" and "xRegenerate".
SetupRecoveryCodeCard::SetupRecoveryCodeCard(SetupWizardState& state, const QString& key, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(key);
    setProperty("box", true);
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the box styling would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Code de Récupération Admin (Anti-Blocage)"), this);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    column->addWidget(heading);

    // Both panels are built up front in the same column. A hidden widget takes no room in a
    // layout, so toggling visibility is enough to swap them.
    _empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    emptyColumn->setSpacing(10);
    auto* emptyRow = new QHBoxLayout;
    emptyRow->addWidget(glyph(_empty, QStringLiteral("shield"), 26, AppTheme::accentBlueOf(parent)), 0, Qt::AlignTop);
    emptyRow->addWidget(text(_empty, QStringLiteral("Générez un code d'urgence unique permettant de réinitialiser le PIN Administrateur "
                                                    "hors-ligne en cas d'oubli.")),
                        1);
    emptyColumn->addLayout(emptyRow);
    _generate = button(_empty, key + QStringLiteral("Generate"), QStringLiteral("Générer Code de Récupération Admin"),
                       QStringLiteral("key"), QStringLiteral("primary"));
    connect(_generate, &QPushButton::clicked, this, [this] { _state.generateAdminRecoveryCode(); });
    emptyColumn->addWidget(_generate, 0, Qt::AlignLeft);
    column->addWidget(_empty);

    _shown = new QWidget(this);
    auto* shownColumn = new QVBoxLayout(_shown);
    shownColumn->setContentsMargins(0, 0, 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(glyph(_shown, QStringLiteral("verified_user"), 26, AppTheme::primaryGreenOf(parent)));
    _code = new QLineEdit(_shown);
    _code->setObjectName(key + QStringLiteral("Code"));
    // Read-only still allows selecting the text, unlike a disabled field.
    _code->setReadOnly(true);
    _code->setMinimumHeight(44);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(18);
    mono.setBold(true);
    _code->setFont(mono);
    codeRow->addWidget(_code, 1);
    auto* copy = button(_shown, key + QStringLiteral("Copy"), QStringLiteral("Copier"), QStringLiteral("content_copy"), QStringLiteral("plain"));
    connect(copy, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        // Takes the code from the drafts, not from the field, so the clipboard does not depend on
        // the last refresh. With no code the clipboard is set to an empty text.
        QGuiApplication::clipboard()->setText(_state.drafts().recoveryCode.value_or(QString()));
        // Emitted after the clipboard has been set, so a listener can announce the copy as done.
        emit copied();
    });
    codeRow->addWidget(copy);
    _regenerate = button(_shown, key + QStringLiteral("Regenerate"), QStringLiteral("Régénérer"), QStringLiteral("refresh"), QStringLiteral("plain"));
    connect(_regenerate, &QPushButton::clicked, this, [this] { _state.generateAdminRecoveryCode(); });
    codeRow->addWidget(_regenerate);
    shownColumn->addLayout(codeRow);
    auto* notice = new QLabel(QStringLiteral("Notez ou imprimez ce code maintenant et conservez-le en lieu sûr. Pour votre sécurité, il ne sera "
                                             "plus affiché en clair après cette étape."),
                              _shown);
    notice->setProperty("role", QStringLiteral("warning"));
    notice->setWordWrap(true);
    shownColumn->addWidget(notice);
    column->addWidget(_shown);
    // Last, because it uses widgets of both panels and hides the one that does not apply.
    refresh();
}

void SetupRecoveryCodeCard::refresh()
{
    const SetupWizardDrafts& d = _state.drafts();
    // Presence decides, not content: an optional holding an empty string would still show the code
    // panel.
    const bool has = d.recoveryCode.has_value();
    // An empty role clears the success tone when there is no code.
    setRole(this, has ? QStringLiteral("success") : QString(), "tone");
    _empty->setVisible(!has);
    _shown->setVisible(has);
    sync(_code, d.recoveryCode.value_or(QString()));
    // Both buttons are locked while a code is being generated, so a second request cannot be
    // started from this card.
    _generate->setEnabled(!d.generatingCode);
    _regenerate->setEnabled(!d.generatingCode);
}
