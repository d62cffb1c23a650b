#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "models/hospitality_promotions.h"
#include "models/product.h"

class CombosHappyHourCardDelegate;
class CombosHappyHourCardModel;
class ManagementContext;
class PosDatabase;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// "Menus & Happy Hour": the combo menus and the happy-hour price rules of this station, listed
// in two tabs, composed in their editors, switched on and off and deleted. It applies nothing:
// the till reads the same records and follows the database's promotions signal.
class CombosAndHappyHourPanel : public QWidget {
    Q_OBJECT

public:
    CombosAndHappyHourPanel(ManagementContext& context, QWidget* parent);
    ~CombosAndHappyHourPanel() override;

    // Reads the combos and the rules again; the catalogue comes from the window's load.
    void loadData();

    void openComboEditor(const std::optional<ComboMenu>& existing = std::nullopt);
    void openPricingRuleEditor(const std::optional<PricingRule>& existing = std::nullopt);
    void toggleComboActive(const ComboMenu& combo, bool value);
    void toggleRuleActive(const PricingRule& rule, bool value);
    // Both ask first; a "no" changes nothing.
    void deleteCombo(const ComboMenu& combo);
    void deleteRule(const PricingRule& rule);

    // The moment the live badges are worked out for; tests fix it.
    void setClock(std::function<QDateTime()> clock);
    void showTab(int index);

    // Reading, for tests.
    int currentTab() const;
    bool isLoading() const { return _loading; }
    QList<ComboMenu> combos() const { return _combos; }
    QList<PricingRule> rules() const { return _rules; }
    QStringList categoryNames() const;
    CombosHappyHourCardModel* comboModel() const { return _comboModel; }
    CombosHappyHourCardModel* ruleModel() const { return _ruleModel; }
    QListView* comboList() const { return _comboList; }
    QListView* ruleList() const { return _ruleList; }
    QPushButton* tabButton(int index) const { return _tabButtons.value(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPage(int index);
    void redraw();
    PosDatabase* database() const;
    void runWrite(const std::function<void(PosDatabase&)>& write, const QString& done, bool deletion);
    void runCardAction(int tab, int row, int action);

    ManagementContext& _context;
    std::function<QDateTime()> _clock;
    QList<ComboMenu> _combos;
    QList<PricingRule> _rules;
    bool _loading = true;
    QMetaObject::Connection _promotions;

    QList<QPushButton*> _tabButtons;
    QStackedWidget* _content = nullptr; // the loading view, then the two tabs
    QStackedWidget* _pages = nullptr;
    QList<QStackedWidget*> _bodies;     // per tab: its empty view, then its list
    CombosHappyHourCardModel* _comboModel = nullptr;
    CombosHappyHourCardModel* _ruleModel = nullptr;
    CombosHappyHourCardDelegate* _comboDelegate = nullptr;
    CombosHappyHourCardDelegate* _ruleDelegate = nullptr;
    QListView* _comboList = nullptr;
    QListView* _ruleList = nullptr;
};
