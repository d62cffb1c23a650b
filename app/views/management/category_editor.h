#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include "models/pos_category.h"

class CategoryEditorSwatches;
class ManagementContext;
class ProductImageWidget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The panel that creates a category of the tree or edits one: name, parent, colour, picture
// and display order. It lives as long as the categories tab, so that it keeps its values
// across tab switches and reloads. It writes through the catalogue holder and then reloads
// the window; the edit of a category is written only over what it opened, so a change made
// meanwhile elsewhere is never overwritten nor a deleted category revived.
class CategoryEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kDefaultColour = "#2563EB";

    explicit CategoryEditor(ManagementContext& context, QWidget* parent = nullptr);

    void startCreate(std::optional<qint64> parentId);
    void startEdit(const PosCategory& category);
    void cancel();
    void save();
    void pickLocalImage();
    void searchOnlineImage();

    bool isOpen() const { return _creating || _editing.has_value(); }
    bool isCreating() const { return _creating || !_editing; }
    bool isSaving() const { return _saving; }
    std::optional<PosCategory> editing() const { return _editing; }
    std::optional<qint64> parentId() const { return _parentId; }
    std::optional<QString> colorHex() const { return _colorHex; }
    std::optional<QString> imagePath() const { return _imagePath; }
    QString title() const;

    // The display order typed: a whole decimal number, a leading minus allowed; else 0.
    static qint64 displayOrderOf(const QString& text);

signals:
    // Opened, closed, or moved to another category.
    void openChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildHeader();
    void buildPicture();
    void refillParents();
    void refresh();
    void setOpen(bool creating, std::optional<PosCategory> editing);
    void finishSave(const QString& name);
    void notify(const QString& text, bool success);

    ManagementContext& _context;
    std::optional<PosCategory> _editing;
    bool _creating = false;
    bool _saving = false;
    std::optional<qint64> _parentId;
    std::optional<QString> _colorHex;
    std::optional<QString> _imagePath;
    QMetaObject::Connection _pendingReload;

    QLabel* _headerIcon = nullptr;
    QLabel* _title = nullptr;
    QLineEdit* _name = nullptr;
    QComboBox* _parent = nullptr;
    CategoryEditorSwatches* _swatches = nullptr;
    QFrame* _previewFrame = nullptr;
    ProductImageWidget* _preview = nullptr;
    QLabel* _previewIcon = nullptr;
    QPushButton* _removeImage = nullptr;
    QLineEdit* _order = nullptr;
    QPushButton* _saveButton = nullptr;
    QPushButton* _cancelButton = nullptr;
};
