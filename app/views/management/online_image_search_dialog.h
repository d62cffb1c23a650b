#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/services/product_image_online_service_candidate.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class OnlineImageCandidateGrid;
class OnlineImageCandidateModel;
class OnlineImageSearchPreview;
class ProductImageOnlineService;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The online photo search of the product and category forms: the user searches by barcode and
// name, compares the ranked candidates and attaches one; the dialog closes with the path of the
// downloaded file. It is the opener of the online image service's search dialog (the service,
// in the core layer, cannot open screens). Results that arrive after the dialog closed are
// dropped.
class OnlineImageSearchDialog : public PosDialogShell {
    Q_OBJECT

public:
    OnlineImageSearchDialog(ProductImageOnlineService& service, const QString& query, const std::optional<QString>& initialBarcode,
                            QWidget* parent = nullptr);
    ~OnlineImageSearchDialog() override;

    // Opens the dialog modally over the context's window; the absolute path of the downloaded
    // photo, or none when the user left without choosing.
    static std::optional<QString> show(QWidget* context, const QString& query, const std::optional<QString>& initialBarcode);
    using PosDialogShell::show;

    std::optional<QString> resultPath() const { return _resultPath; }
    bool isSearching() const { return _isSearching; }
    bool isDownloading() const { return _isDownloading; }
    std::optional<QString> errorMessage() const { return _errorMessage; }
    QList<OnlineImageCandidate> candidates() const { return _candidates; }
    std::optional<int> selectedIndex() const { return _selected; }

    void performSearch();
    void downloadAndApply(int candidateIndex);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildInputs();
    QWidget* buildContent();
    QWidget* buildFooter();
    void select(int index);
    // The model of the list is rebuilt only when the list itself changed.
    void render(bool listChanged = false);

    ProductImageOnlineService& _service;
    const QString _query;
    const std::optional<QString> _initialBarcode;

    bool _isSearching = false;
    bool _isDownloading = false;
    std::optional<QString> _errorMessage;
    QList<OnlineImageCandidate> _candidates;
    std::optional<int> _selected;
    std::optional<int> _selectedBeforeTap;
    std::optional<QString> _resultPath;
    bool _started = false;
    bool _closed = false;
    // Tells a late answer from the current search.
    int _searchGeneration = 0;

    QLineEdit* _barcodeCtrl = nullptr;
    QLineEdit* _nameCtrl = nullptr;
    QPushButton* _searchButton = nullptr;
    QStackedWidget* _content = nullptr;
    QLabel* _message = nullptr;
    QLabel* _gridHeading = nullptr;
    OnlineImageSearchPreview* _preview = nullptr;
    OnlineImageCandidateGrid* _grid = nullptr;
    OnlineImageCandidateModel* _model = nullptr;
    QPushButton* _useButton = nullptr;
    DialogKeyboard* _keyboard = nullptr;
};
