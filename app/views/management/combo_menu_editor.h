/*
 * Declares a modal form that gathers one combo menu and keeps the outcome until its opener asks
 * for it. The usual way in is ask, which runs the dialog and returns the combo or nothing. The
 * step operations are public too and keep numbering and height up to date themselves.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "models/hospitality_promotions.h"
#include "models/product.h"
#include "views/management/management_form.h"
#include "views/widgets/pos_dialog_shell.h"

class ComboMenuEditorStepCard;
class DialogKeyboard;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Composes one combo menu: its name, price with tax, VAT, description and choice steps. It
// writes nothing: it closes with the combo, and its opener stores it.
class ComboMenuEditor : public PosDialogShell {
    Q_OBJECT

public:
    ComboMenuEditor(const std::optional<ComboMenu>& existing, const QList<Product>& products, const QStringList& categories,
                    QWidget* parent = nullptr);
    ~ComboMenuEditor() override;

    // Opens the editor over `parent`'s window; modal. The combo to store, or none.
    static std::optional<ComboMenu> ask(const std::optional<ComboMenu>& existing, const QList<Product>& products, const QStringList& categories,
                                        QWidget* parent);

    // Empty until save succeeds, so a cancelled dialog yields nothing.
    std::optional<ComboMenu> result() const { return _result; }
    void save();
    void addStep(const QString& name);
    // Does nothing for the last remaining step or for a card not in the list.
    void removeStep(ComboMenuEditorStepCard* card);

    // Reading, for tests.
    QList<ComboMenuEditorStepCard*> steps() const { return _steps; }
    QString errorText() const { return ManagementForm::errorText(_error); }
    QLineEdit* nameField() const { return _name; }
    QLineEdit* priceField() const { return _price; }
    QLineEdit* descriptionField() const { return _description; }
    QComboBox* vatChoice() const { return _vat; }
    QPushButton* addStepButton() const { return _addStep; }
    QPushButton* saveButton() const { return _footer.action; }
    QPushButton* cancelButton() const { return _footer.cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody(const std::optional<ComboMenu>& existing);
    void appendCard(ComboMenuEditorStepCard* card);
    void renumber();
    void attachKeyboard(QLineEdit* field, const QString& hint, bool numeric);
    // The fixed fields followed by the name field of each present step, for releasing the
    // keyboard.
    QList<QLineEdit*> fields() const;

    std::optional<ComboMenu> _existing;
    QList<Product> _products;
    QStringList _categories;
    // The rate that will be saved. It may differ from the choice, which shows no entry for a rate
    // other than 0, 10 or 20.
    double _vatRate = 10;
    bool _isActive = true;
    std::optional<ComboMenu> _result;
    // Fixed at construction from the parent window's width; later resizing does not move the VAT
    // field.
    bool _compact = false;

    QLineEdit* _name = nullptr;
    QLineEdit* _price = nullptr;
    QComboBox* _vat = nullptr;
    QLineEdit* _description = nullptr;
    QLabel* _stepsTitle = nullptr;
    QPushButton* _addStep = nullptr;
    QVBoxLayout* _stepColumn = nullptr;
    // In display order; the cards are child widgets, deleted by Qt.
    QList<ComboMenuEditorStepCard*> _steps;
    ManagementForm::ErrorLine _error;
    ManagementForm::SaveFooter _footer;
    DialogKeyboard* _keyboard = nullptr;
};
