/*
 * Lets the user choose the receipt paper width and four switches, with the wizard state as the
 * single place where the choices live. Each control writes its value to the drafts through
 * update(), and refresh() sets all controls back from the drafts. The widgets are therefore only a
 * view, and refresh() needs every one of them to exist before it runs.
 */
#include "views/setup/setup_hardware_step.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/setup/setup_wizard_state.h"
#include "views/setup/setup_wizard_widgets.h"

using namespace SetupWidgets;

SetupHardwareStep::SetupHardwareStep(SetupWizardState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("setupStepHardware"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(title(this, QStringLiteral("Périphériques & Matériel de Caisse")));
    column->addWidget(text(this, QStringLiteral("Configurez l'imprimante ticket, le tiroir-caisse et les retours sonores.")));

    auto* paperRow = new QHBoxLayout;
    auto* paperLabel = new QLabel(QStringLiteral("Format du papier d'impression :"), this);
    paperLabel->setProperty("role", QStringLiteral("fieldLabel"));
    paperRow->addWidget(paperLabel);
    _paper80 = chip(this, QStringLiteral("setupPaper80"), QStringLiteral("80 mm (Standard POS)"));
    _paper58 = chip(this, QStringLiteral("setupPaper58"), QStringLiteral("58 mm (Compact)"));
    for (QPushButton* c : {_paper80, _paper58}) {
        // Fixed per chip and captured by value; the same two strings are matched in refresh(), so
        // they must change together.
        const QString width = c == _paper80 ? QStringLiteral("80mm") : QStringLiteral("58mm");
        connect(c, &QPushButton::clicked, this, [this, width] {
            if (_state.drafts().paperWidth != width)
                _state.update([width](SetupWizardDrafts& d) { d.paperWidth = width; });
            // Runs even when the draft did not change: a click can flip a checkable button by
            // itself, and clicking the width already chosen must leave its chip checked.
            refresh();
        });
        paperRow->addWidget(c);
    }
    paperRow->addStretch(1);
    column->addLayout(paperRow);

    // One table entry ties a switch to its draft field through a pointer to member, and to the
    // widget member that refresh() uses through a pointer to that pointer. A new option needs a
    // row here, a draft field, a member and a line in refresh().
    struct Row {
        const char* key;
        const char* title;
        const char* subtitle;
        bool SetupWizardDrafts::*draft;
        SetupSwitchRow** row;
    };
    const Row rows[] = {
        {"setupAutoCut", "Découpe automatique du ticket (Auto-Cut)", "Envoie l'instruction de massicotage après chaque impression",
         &SetupWizardDrafts::autoCut, &_autoCut},
        {"setupCashDrawer", "Ouverture automatique du tiroir-caisse", "Éjecte le tiroir lors des règlements en espèces et mouvements",
         &SetupWizardDrafts::cashDrawer, &_drawer},
        {"setupSounds", "Sons et bips tactiles", "Émet un bip sonore lors du scan d'articles et clics boutons", &SetupWizardDrafts::sounds,
         &_sounds},
        {"setupStartAtLogin", "Démarrage automatique sur cet appareil",
         "Lancer le point de vente automatiquement dès l'allumage du terminal de caisse", &SetupWizardDrafts::startAtLogin, &_startAtLogin},
    };
    for (const Row& r : rows) {
        // The keys are plain ASCII, but the titles and subtitles hold accented letters and must be
        // decoded as UTF-8.
        auto* row = new SetupSwitchRow(QString::fromLatin1(r.key), QString::fromUtf8(r.title), QString::fromUtf8(r.subtitle), this);
        // Copied so the handler holds the member pointer itself; the table is local and gone once
        // the constructor returns.
        bool SetupWizardDrafts::*draft = r.draft;
        connect(row, &SetupSwitchRow::toggled, this, [this, draft](bool on) { _state.update([draft, on](SetupWizardDrafts& d) { d.*draft = on; }); });
        *r.row = row;
        column->addWidget(row);
    }
    column->addStretch(1);
    // Must follow the loop, which fills the four switch pointers that refresh() uses without a
    // null check.
    refresh();
}

// Copies the drafts into the controls. A stored width other than the two known strings leaves both
// chips unchecked.
void SetupHardwareStep::refresh()
{
    const SetupWizardDrafts& d = _state.drafts();
    _paper80->setChecked(d.paperWidth == u"80mm");
    _paper58->setChecked(d.paperWidth == u"58mm");
    _autoCut->setOn(d.autoCut);
    _drawer->setOn(d.cashDrawer);
    _sounds->setOn(d.sounds);
    _startAtLogin->setOn(d.startAtLogin);
}
