#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "models/pos_category.h"

class CatalogProvider;
class CategoryEditorSwatches;
class DialogKeyboard;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The right half of the category manager: a placeholder, or the form that creates a category
// or edits one (name, parent, colour, picture, display order). Every write goes through the
// catalogue holder, whose reload redraws the tree; the form keeps only what is being typed.
class CategoryManagementForm : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kNewColour = "#2563EB";

    CategoryManagementForm(CatalogProvider& catalog, DialogKeyboard* keyboard, QWidget* parent = nullptr);

    void startCreateNew(std::optional<qint64> defaultParentId = std::nullopt);
    void selectForEdit(const PosCategory& category);
    void cancel();
    void saveCategory();
    void deleteCategory();
    void pickLocalImage();
    void searchOnlineImage();
    // The holder's list changed: the parent list follows, and a category deleted meanwhile
    // leaves the form.
    void catalogChanged();

    bool isPlaceholder() const { return !_creating && !_editing; }
    bool isCreating() const { return _creating; }
    bool isSaving() const { return _saving; }
    std::optional<PosCategory> edited() const { return _editing; }
    std::optional<qint64> chosenParent() const { return _parentId; }
    std::optional<QString> chosenColour() const { return _colorHex; }
    std::optional<QString> imagePath() const { return _imagePath; }
    QList<QLineEdit*> fields() const;

signals:
    // Placeholder, creation or another category in the form.
    void targetChanged();

private:
    QWidget* buildPlaceholder();
    QWidget* buildForm();
    QWidget* buildPicture(QWidget* parent);
    void open(bool creating, std::optional<PosCategory> editing);
    void refillParents();
    void refresh();
    void refreshPreview();
    void say(const QString& text, bool success);

    CatalogProvider& _catalog;
    DialogKeyboard* _keyboard;
    std::optional<PosCategory> _editing;
    bool _creating = false;
    bool _saving = false;
    std::optional<qint64> _parentId;
    std::optional<QString> _colorHex;
    std::optional<QString> _imagePath;

    QStackedWidget* _pages = nullptr;
    QLabel* _title = nullptr;
    QPushButton* _delete = nullptr;
    QLineEdit* _name = nullptr;
    QComboBox* _parent = nullptr;
    CategoryEditorSwatches* _swatches = nullptr;
    QFrame* _preview = nullptr;
    QWidget* _previewPicture = nullptr;
    QLabel* _previewIcon = nullptr;
    QPushButton* _removeImage = nullptr;
    QLineEdit* _order = nullptr;
    QPushButton* _save = nullptr;
};
