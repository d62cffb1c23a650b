#pragma once

#include <optional>

#include <QList>

#include "models/product.h"
#include "views/management/barcode_label_state.h"
#include "views/widgets/pos_dialog_shell.h"

class BarcodeLabelPreview;
class BarcodeLabelSettingsPane;
class DialogKeyboard;
class PosDatabase;
class QLabel;
class QStackedWidget;
class QToolButton;

// The shelf-label generator: pick a product, a label paper, the copies and what the label
// shows; the preview follows each change and the print sends the fixed receipt-printer label
// (content and paper width only) through the printer service. Given a non-empty product list
// it offers that list; otherwise it reads the catalogue on a worker. A read or a print that
// ends after the dialog closed goes nowhere. UI thread; modal; its result means nothing.
class BarcodeLabelDialog : public PosDialogShell {
    Q_OBJECT

public:
    BarcodeLabelDialog(const std::optional<Product>& product, const QList<Product>& products, QWidget* parent);
    ~BarcodeLabelDialog() override;

    // Opens the dialog over `parent`'s window and returns once it is closed.
    static void open(QWidget* parent, const std::optional<Product>& product, const QList<Product>& products = {});

    // The size rule of the dialog on a window of `window`, the keyboard up or not.
    static QSize sizeFor(QSize window, bool keyboardVisible);

    void printLabels();

    const BarcodeLabelState& state() const { return _state; }
    BarcodeLabelSettingsPane* settingsPane() const { return _settingsPane; }
    BarcodeLabelPreview* preview() const { return _preview; }
    QLabel* emptyPreviewLabel() const { return _emptyPreview; }
    QLabel* paperLabel() const { return _paperLabel; }
    QLabel* zoomLabel() const { return _zoomText; }
    QLabel* descriptionLabel() const { return _description; }
    QToolButton* zoomInButton() const { return _zoomIn; }
    QToolButton* zoomOutButton() const { return _zoomOut; }
    QToolButton* zoomResetButton() const { return _zoomReset; }

signals:
    void productsLoaded();
    void printFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildPreviewColumn();
    void initProducts(const std::optional<Product>& product, const QList<Product>& products);
    void redraw();
    QString shopName() const;
    void showPrintError(const QString& message);

    BarcodeLabelState _state;
    PosDatabase* _database = nullptr;
    DialogKeyboard* _keyboard = nullptr;
    BarcodeLabelSettingsPane* _settingsPane = nullptr;
    BarcodeLabelPreview* _preview = nullptr;
    QStackedWidget* _previewStack = nullptr;
    QLabel* _emptyPreview = nullptr;
    QLabel* _paperLabel = nullptr;
    QLabel* _zoomText = nullptr;
    QLabel* _descriptionIcon = nullptr;
    QLabel* _description = nullptr;
    QToolButton* _zoomIn = nullptr;
    QToolButton* _zoomOut = nullptr;
    QToolButton* _zoomReset = nullptr;
};
