#pragma once

#include <optional>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include "core/services/kiosk_media_import_result.h"
#include "models/kiosk_promo_banner.h"
#include "models/product.h"
#include "models/restaurant_visual_identity.h"
#include "views/kiosk/widgets/kiosk_diaporama_player.h"
#include "views/restaurant/studio/studio_banner_values.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

// Creates or edits one promo slide of the kiosk slideshow, with a live preview played as the
// kiosk would. It edits a copy: the slide comes back through result() after "Enregistrer";
// "Annuler" or a dismissal gives none. Media are imported into the kiosk media folder.
class StudioBannerEditorDialog : public QDialog {
    Q_OBJECT

public:
    StudioBannerEditorDialog(std::optional<KioskPromoBanner> banner, QStringList categories, QList<Product> products,
                             RestaurantVisualIdentity identity, QStringList swatches, bool landscapePreview, QWidget* parent = nullptr);
    ~StudioBannerEditorDialog() override;

    const StudioBannerValues& values() const { return _values; }
    const std::optional<KioskPromoBanner>& result() const { return _result; }
    bool isImporting() const { return _importing; }
    const std::optional<QString>& mediaMessage() const { return _mediaMessage; }
    KioskDiaporamaPlayer* preview() const { return _player; }
    // Probes asked and not answered yet.
    int pendingProbes() const { return _pendingProbes; }

    // Measures the current media; the answer is kept only while the dialog is open and its
    // media unchanged.
    void probeCurrentMediaDimensions();
    // What an import answered, as the import button applies it.
    void applyImportResult(const KioskMediaImportResult& result);
    void removeMedia();
    // Carries out "Enregistrer": nothing while the title is blank.
    void save();

    // The first products the product field lists.
    static constexpr int kListedProducts = 80;

public slots:
    void done(int code) override;

private:
    // Building (studio_banner_editor_form.cpp).
    void _buildForm(QVBoxLayout* column);
    QWidget* _pillRow(const QString& heading, const QList<QPair<QString, QString>>& choices, const QString& keyPrefix,
                      QList<QPushButton*>& pills, const std::function<void(const QString&)>& choose, QWidget* parent);
    QWidget* _mediaSection(QWidget* parent);
    QWidget* _sizesCard(QWidget* parent);
    QWidget* _badgePriceRow(QWidget* parent);
    QWidget* _quickIconsRow(QWidget* parent);
    QWidget* _linksSection(QWidget* parent);
    QWidget* _swatchesRow(QWidget* parent);
    // Redrawing (studio_banner_editor_dialog.cpp).
    void _refresh();
    void _refreshPreview();
    void _startImport();
    void _openIconPicker(bool allowAuto, const QString& currentKey, const QString& title, bool badge);

    std::optional<KioskPromoBanner> _banner;
    QStringList _categories;
    QList<Product> _products;
    RestaurantVisualIdentity _identity;
    QStringList _swatches;
    StudioBannerValues _values;
    bool _importing = false;
    bool _closed = false;
    int _pendingProbes = 0;
    std::optional<QString> _mediaMessage;
    bool _mediaMessageIsError = false;
    std::optional<KioskPromoBanner> _result;

    QWidget* _previewFrame = nullptr;
    QPointer<KioskDiaporamaPlayer> _player;
    int _playerRevision = -1;
    QLabel* _sizeChip = nullptr;
    QLineEdit* _titleEdit = nullptr;
    QLineEdit* _subEdit = nullptr;
    QLineEdit* _badgeEdit = nullptr;
    QLineEdit* _priceEdit = nullptr;
    QPushButton* _importButton = nullptr;
    QPushButton* _removeButton = nullptr;
    QPushButton* _saveButton = nullptr;
    QPushButton* _badgeIconButton = nullptr;
    QPushButton* _priceIconButton = nullptr;
    QLabel* _currentFileLine = nullptr;
    QLabel* _messageBox = nullptr;
    QLabel* _fitDescription = nullptr;
    QLabel* _overlayLabel = nullptr;
    QSlider* _overlaySlider = nullptr;
    QWidget* _alignmentRow = nullptr;
    QComboBox* _categoryField = nullptr;
    QComboBox* _productField = nullptr;
    QList<QPushButton*> _formatPills;
    QList<QPushButton*> _fitPills;
    QList<QPushButton*> _alignPills;
    QList<QPushButton*> _transitionPills;
    QList<QPushButton*> _animationPills;
    QList<QPushButton*> _durationPills;
    QList<QPushButton*> _quickIcons;
    QList<QPushButton*> _swatchButtons;
    QList<QWidget*> _sizeTiles;
};
