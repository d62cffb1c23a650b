/*
 * Carries out what the user asks of a combo or pricing-rule card: switch it on or off, edit it or
 * delete it. runCardAction turns a tab, row and action code into a call on a copy of the entry;
 * the edit and delete paths first open a modal dialog, the toggles go straight on. They end in
 * runWrite, which holds the database access, the failure notice and the reload. A dialog can
 * outlast the panel, so the paths that open one hold a QPointer and test it before touching
 * members again.
 */
#include <exception>

#include <QPointer>

#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "views/management/combo_menu_editor.h"
#include "views/management/combos_happy_hour_card_delegate.h"
#include "views/management/combos_happy_hour_panel.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/management_context.h"
#include "views/management/pricing_rule_editor.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// The context's main window is preferred as parent; without one the panel's own top-level window
// is used.
QWidget* dialogParentOf(ManagementContext& context, QWidget* panel)
{
    return context.window() ? context.window() : panel->window();
}

QString deleteQuestion(const QString& name)
{
    return QStringLiteral("Voulez-vous vraiment supprimer \"") + name + QStringLiteral("\" ? Les caisses et bornes ne le proposeront plus.");
}

} // namespace

// Runs the write at once, before returning, so the lambdas passed in are finished when it ends. On
// failure neither the reload nor the success notice happens, and the lists stay as they were. An
// empty `done` means a silent success; `deletion` changes the tone of the notice and nothing else.
void CombosAndHappyHourPanel::runWrite(const std::function<void(PosDatabase&)>& write, const QString& done, bool deletion)
{
    PosDatabase* db = database();
    try {
        // A missing database is thrown rather than handled apart, so that it reaches the user
        // through the same notice as a failed write.
        if (!db)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        write(*db);
    } catch (const std::exception& error) {
        showNotice(this, QStringLiteral("Enregistrement impossible : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // Kept outside the try: the write has succeeded by now, and an exception from the reload must
    // not be announced as a failed save.
    loadData();
    if (!done.isEmpty())
        showNotice(this, done, deletion ? NoticeTone::warning : NoticeTone::success, 4000);
}

void CombosAndHappyHourPanel::openComboEditor(const std::optional<ComboMenu>& existing)
{
    QPointer<CombosAndHappyHourPanel> self(this);
    const std::optional<ComboMenu> combo = ComboMenuEditor::ask(existing, _context.data().products, categoryNames(), dialogParentOf(_context, this));
    // A combo coming back once the panel has gone is dropped.
    if (!self || !combo)
        return;
    runWrite([combo](PosDatabase& db) { db.hospitality().saveComboMenu(*combo); },
             QStringLiteral("Formule \"") + combo->name + QStringLiteral("\" enregistrée."), false);
}

void CombosAndHappyHourPanel::openPricingRuleEditor(const std::optional<PricingRule>& existing)
{
    QPointer<CombosAndHappyHourPanel> self(this);
    const std::optional<PricingRule> rule =
        PricingRuleEditor::ask(existing, _context.data().products, categoryNames(), dialogParentOf(_context, this));
    if (!self || !rule)
        return;
    runWrite([rule](PosDatabase& db) { db.hospitality().savePricingRule(*rule); },
             QStringLiteral("Règle \"") + rule->name + QStringLiteral("\" enregistrée."), false);
}

void CombosAndHappyHourPanel::toggleComboActive(const ComboMenu& combo, bool value)
{
    const ComboMenu changed = combo.copyWith(value);
    // The empty text keeps a successful toggle quiet; a failure still shows its notice.
    runWrite([changed](PosDatabase& db) { db.hospitality().saveComboMenu(changed); }, QString(), false);
}

void CombosAndHappyHourPanel::toggleRuleActive(const PricingRule& rule, bool value)
{
    // The caller's rule is const, so the flag is changed on a copy and the whole rule is saved.
    PricingRule changed = rule;
    changed.isActive = value;
    runWrite([changed](PosDatabase& db) { db.hospitality().savePricingRule(changed); }, QString(), false);
}

void CombosAndHappyHourPanel::deleteCombo(const ComboMenu& combo)
{
    QPointer<CombosAndHappyHourPanel> self(this);
    // exec() runs first and `self` is read after it, so a panel destroyed during the question is
    // noticed before runWrite is called on it.
    if (!CustomersTabDeleteDialog(QStringLiteral("Supprimer la formule ?"), deleteQuestion(combo.name), dialogParentOf(_context, this)).exec()
        || !self)
        return;
    const QString id = combo.id;
    runWrite([id](PosDatabase& db) { db.hospitality().deleteComboMenu(id); },
             QStringLiteral("Formule \"") + combo.name + QStringLiteral("\" supprimée."), true);
}

void CombosAndHappyHourPanel::deleteRule(const PricingRule& rule)
{
    QPointer<CombosAndHappyHourPanel> self(this);
    if (!CustomersTabDeleteDialog(QStringLiteral("Supprimer la règle ?"), deleteQuestion(rule.name), dialogParentOf(_context, this)).exec()
        || !self)
        return;
    const QString id = rule.id;
    runWrite([id](PosDatabase& db) { db.hospitality().deletePricingRule(id); },
             QStringLiteral("Règle \"") + rule.name + QStringLiteral("\" supprimée."), true);
}

// Tab 0 holds the combos and every other tab value means the rules. A row outside the list is
// ignored. An action that is neither toggle nor edit deletes, after the question, so a new action
// needs its own branch before the final else.
void CombosAndHappyHourPanel::runCardAction(int tab, int row, int action)
{
    using Action = CombosHappyHourCardDelegate::Action;
    if (tab == 0) {
        if (row < 0 || row >= _combos.size())
            return;
        // A copy, not a reference into the list: it has to stay valid while a dialog is open and
        // through the reload.
        const ComboMenu combo = _combos.at(row);
        if (action == int(Action::toggle))
            toggleComboActive(combo, !combo.isActive);
        else if (action == int(Action::edit))
            openComboEditor(combo);
        else
            deleteCombo(combo);
        return;
    }
    if (row < 0 || row >= _rules.size())
        return;
    const PricingRule rule = _rules.at(row);
    if (action == int(Action::toggle))
        toggleRuleActive(rule, !rule.isActive);
    else if (action == int(Action::edit))
        openPricingRuleEditor(rule);
    else
        deleteRule(rule);
}
