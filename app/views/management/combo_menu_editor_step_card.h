#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "models/hospitality_promotions.h"
#include "models/product.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// One choice step of the combo being edited: its name, whether it offers a category or
// hand-picked articles, and whether it must be chosen. It keeps the category and the articles
// both while the mode changes; only the chosen mode is saved.
class ComboMenuEditorStepCard : public QWidget {
    Q_OBJECT

public:
    // At most this many articles are offered as chips.
    static constexpr int kProductChips = 30;

    ComboMenuEditorStepCard(const ComboSlot& slot, bool useSpecificProducts, const QList<Product>& products, const QStringList& categories,
                            QWidget* parent);

    // The number shown in the card's caption, from 1; whether its delete button shows.
    void setPosition(int position, bool removable);

    // The step as saved; none when its name is blank.
    std::optional<ComboSlot> slotToSave() const;

    QLineEdit* nameField() const { return _name; }
    bool usesSpecificProducts() const { return _specific; }
    void setUseSpecificProducts(bool specific);
    bool isRequired() const { return _required; }
    std::optional<QString> allowedCategory() const { return _category; }
    QList<qint64> productIds() const { return _productIds; }
    QPushButton* productChip(qint64 productId) const;
    QPushButton* removeButton() const { return _remove; }
    QPushButton* requiredChip() const { return _requiredChip; }
    QPushButton* categoryModeChip() const { return _byCategory; }
    QPushButton* productsModeChip() const { return _byProducts; }
    QComboBox* categoryChoice() const { return _categoryChoice; }

signals:
    void removeRequested(ComboMenuEditorStepCard* card);

private:
    void showMode();
    QWidget* buildProducts(const QList<Product>& products);

    qint64 _quantity = 1;
    bool _required = true;
    bool _specific = false;
    std::optional<QString> _category;
    QList<qint64> _productIds; // in the order they were chosen
    QLabel* _caption = nullptr;
    QLineEdit* _name = nullptr;
    QPushButton* _remove = nullptr;
    QPushButton* _byCategory = nullptr;
    QPushButton* _byProducts = nullptr;
    QPushButton* _requiredChip = nullptr;
    QStackedWidget* _modes = nullptr;
    QComboBox* _categoryChoice = nullptr;
    QList<std::pair<qint64, QPushButton*>> _chips;
};
