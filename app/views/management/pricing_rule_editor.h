/*
 * Declares a modal editor that takes an optional existing rule plus the product and category
 * lists, and hands back one finished rule or none. Typed input stays in the line edits, while the
 * choices made by chips and combo boxes have plain members beside them, such as the discount type,
 * the target scope and the set of days. The static entry point returns an optional rule, so its
 * caller has to handle the empty case before storing anything.
 */
#pragma once

#include <optional>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "models/hospitality_promotions.h"
#include "models/product.h"
#include "views/management/management_form.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Composes one happy-hour price rule: its name, the kind and value of the discount, what it
// applies to, the weekdays and the daily window. It writes nothing: it closes with the rule,
// and its opener stores it.
class PricingRuleEditor : public PosDialogShell {
    Q_OBJECT

public:
    PricingRuleEditor(const std::optional<PricingRule>& existing, const QList<Product>& products, const QStringList& categories,
                      QWidget* parent = nullptr);
    ~PricingRuleEditor() override;

    // Opens the editor over `parent`'s window; modal. The rule to store, or none.
    static std::optional<PricingRule> ask(const std::optional<PricingRule>& existing, const QList<Product>& products, const QStringList& categories,
                                          QWidget* parent);

    // Empty by default, so a caller that reads it before a rule has been produced gets no value.
    std::optional<PricingRule> result() const { return _result; }
    void save();
    void setDiscountType(const QString& type);
    void setTargetScope(const QString& scope);

    // Reading, for tests.
    QString errorText() const { return ManagementForm::errorText(_error); }
    QLineEdit* nameField() const { return _name; }
    QLineEdit* valueField() const { return _value; }
    QLineEdit* startField() const { return _start; }
    QLineEdit* endField() const { return _end; }
    QLabel* valueCaption() const { return _valueCaption; }
    QComboBox* categoryChoice() const { return _categoryChoice; }
    QComboBox* productChoice() const { return _productChoice; }
    // QList::value gives a null pointer for an index outside the list instead of asserting, so a
    // caller must be ready for null.
    QPushButton* typeChip(int index) const { return _typeChips.value(index); }
    QPushButton* scopeChip(int index) const { return _scopeChips.value(index); }
    // Days count from 1 while the chips count from 0: day 1 reads index 0 and day 7 reads index 6.
    // Day 0 reads index -1 and gives null.
    QPushButton* dayChip(int day) const { return _dayChips.value(day - 1); }
    QPushButton* saveButton() const { return _footer.action; }
    QPushButton* cancelButton() const { return _footer.cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody(const std::optional<PricingRule>& existing);
    QWidget* buildChoices(QWidget* body);
    void redraw();
    void attachKeyboard(QLineEdit* field, const QString& hint, bool numeric);
    QList<QLineEdit*> fields() const;

    std::optional<PricingRule> _existing;
    // Held by value, so the editor keeps its own lists whatever the caller does with its copies
    // while the dialog is open.
    QList<Product> _products;
    QStringList _categories;
    QString _currency;
    // The type and the scope are text codes, so a comparison with them depends on the exact
    // spelling.
    QString _discountType = QStringLiteral("percent");
    QString _targetScope = QStringLiteral("category");
    // Optional, so that no choice yet stays distinct from an empty category name or a product id
    // of 0.
    std::optional<QString> _category;
    std::optional<qint64> _productId;
    // A set: adding a day twice changes nothing, and the iteration order is not the order of the
    // week.
    QSet<int> _selectedDays;
    bool _isActive = true;
    std::optional<PricingRule> _result;

    QLineEdit* _name = nullptr;
    QLineEdit* _value = nullptr;
    QLabel* _valueCaption = nullptr;
    QLineEdit* _start = nullptr;
    QLineEdit* _end = nullptr;
    QWidget* _categoryBlock = nullptr;
    QComboBox* _categoryChoice = nullptr;
    QWidget* _productBlock = nullptr;
    QComboBox* _productChoice = nullptr;
    QList<QPushButton*> _typeChips;
    QList<QPushButton*> _scopeChips;
    QList<QPushButton*> _dayChips;
    ManagementForm::ErrorLine _error;
    ManagementForm::SaveFooter _footer;
    DialogKeyboard* _keyboard = nullptr;
};
