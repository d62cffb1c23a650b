// The variant editor's steps: reading the stored variants, the chips, generating the missing
// combinations, removing a row, a row's barcode, and the save.

#include "views/management/variant_matrix_editor_dialog.h"

#include <QFutureWatcher>
#include <QLineEdit>
#include <QListView>
#include <QTime>
#include <QtConcurrent>

#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "providers/catalog_provider.h"
#include "utils/ean_barcode_helper.h"
#include "utils/log.h"
#include "views/management/variant_matrix_editor_delegate.h"
#include "views/management/variant_matrix_editor_model.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;
using namespace VariantMatrixEditorRules;

namespace {

// What the worker thread hands back to the GUI thread. `ok` stays false when the read throws,
// which tells a failed read from a product that has no variants.
struct StoredVariants {
    bool ok = false;
    QList<ProductVariant> variants;
};

} // namespace

// Reads off the GUI thread and fills the model once the read has finished. Until then `_loading`
// makes saveVariants return at once, so a half-filled editor cannot be saved.
void VariantMatrixEditorDialog::load()
{
    PosDatabase* db = &RootHolders::require(parentWidget()).database();
    const qint64 productId = _product.id;
    auto* watcher = new QFutureWatcher<StoredVariants>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Deletion waits for the event loop, so the watcher's result can still be taken on the
        // next line.
        watcher->deleteLater();
        const StoredVariants read = watcher->result();
        if (read.ok) {
            QList<VariantRowDraft> rows;
            const QStringList sizes = presetSizes();
            QStringList presetLabels;
            for (const PresetColour& c : presetColours())
                presetLabels.append(c.label);
            for (const ProductVariant& v : read.variants) {
                rows.append(rowOf(_product, v));
                // Chips are pre-selected only for exact preset labels. A stored size "45" still
                // gets its row, but it has no chip to light. The second test keeps a label shared
                // by several variants from being added twice.
                if (sizes.contains(v.size_label) && !_sizes.contains(v.size_label))
                    _sizes.append(v.size_label);
                if (presetLabels.contains(v.color_label) && !_colours.contains(v.color_label))
                    _colours.append(v.color_label);
            }
            _model->appendRows(rows);
        }
        // A failed read leaves the editor empty and usable, without a message.
        _loading = false;
        refreshChips();
        refreshSummary();
        refreshButtons();
        emit loaded();
    });
    // The future is set after the connection, so a very quick read cannot finish unnoticed. The
    // worker captures the database pointer and the id, not the dialog. The watcher is a child of
    // the dialog, so the handler above does not run once the dialog is destroyed.
    watcher->setFuture(QtConcurrent::run([db, productId] {
        StoredVariants read;
        try {
            read.variants = db->catalog().getVariantsForProduct(productId);
            read.ok = true;
        } catch (const std::exception& error) {
            kWarning("VariantMatrixEditorDialog").nospace() << "Variant read failed: " << error.what();
        }
        return read;
    }));
}

void VariantMatrixEditorDialog::toggleSize(const QString& size)
{
    // removeOne returns false when the size was not chosen, and only then is it added, so a size
    // is listed at most once. The order of taps does not matter: generate puts the choice back in
    // preset order.
    if (!_sizes.removeOne(size))
        _sizes.append(size);
    refreshChips();
}

void VariantMatrixEditorDialog::toggleColour(const QString& label)
{
    if (!_colours.removeOne(label))
        _colours.append(label);
    refreshChips();
}

void VariantMatrixEditorDialog::generateMatrix()
{
    // The current rows go in too, so combinations already shown, stored or generated, are left out
    // of `added`.
    const Generated generated = generate(_product, _model->rows(), _sizes, _colours, _defaultStock->text());
    if (generated.nothingSelected) {
        showNotice(this, QStringLiteral("Sélectionnez au moins une taille ou une couleur."), NoticeTone::warning, 4000);
        return;
    }
    if (generated.added.isEmpty()) {
        hideNotice(this);
        showNotice(this, QStringLiteral("Toutes les combinaisons sélectionnées existent déjà."), NoticeTone::info, 2000);
        return;
    }
    _model->appendRows(generated.added);
    // New rows go to the end of the list, so scrolling there brings them into view.
    _list->scrollToBottom();
}

void VariantMatrixEditorDialog::removeRow(int index)
{
    // The open editor is closed before the rows shift, so it is not left lying over a row that
    // moves or disappears.
    if (QLineEdit* editor = _delegate->currentEditor())
        emit _delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Only a row with a stored id above 0 is queued for deletion. A generated row has no id and
    // simply leaves the list. The database is not touched before saveVariants.
    const std::optional<VariantRowDraft> taken = _model->takeRow(index);
    if (taken && taken->id.value_or(0) > 0)
        _toDelete.append(*taken->id);
}

void VariantMatrixEditorDialog::generateBarcode(int index)
{
    if (index < 0 || index >= _model->rows().size())
        return;
    // Product 12, row 3 at 250 ms gives 12000 + 3 + 250 = 12253. The milliseconds (0 to 999)
    // usually give a second press on the same row another seed.
    const qint64 seed = _product.id * 1000 + index + QTime::currentTime().msec();
    const QString code = EanBarcodeHelper::generateValidEan13(QStringLiteral("611"), seed);
    // Closed before the code is written, otherwise a later commit of the open editor could put the
    // old text back over it.
    if (QLineEdit* editor = _delegate->currentEditor())
        emit _delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    _model->setData(_model->index(index), code, VariantMatrixEditorModel::BarcodeRole);
}

QLineEdit* VariantMatrixEditorDialog::editField(int row, int field)
{
    // `field` is cast to VariantMatrixEditorModel::Field below, so it must stay within that enum's
    // values 0 to 2.
    if (row < 0 || row >= _model->rows().size() || field < 0 || field > 2)
        return nullptr;
    _delegate->editField(_list, _model->index(row), VariantMatrixEditorModel::Field(field));
    return _delegate->currentEditor();
}

void VariantMatrixEditorDialog::saveVariants()
{
    if (_saving || _loading)
        return;
    // What is being typed counts.
    if (QLineEdit* editor = _delegate->currentEditor())
        emit _delegate->commitData(editor);
    _saving = true;
    refreshButtons();
    RootHolders& root = RootHolders::require(parentWidget());
    // Built after the commit above, which reaches the model through the view before the emit
    // returns, so the last typed text is included.
    QList<ProductVariant> variants;
    for (const VariantRowDraft& row : _model->rows())
        variants.append(variantOf(_product, row));
    // Checked before the first deletion, so a refused save leaves the database as it was.
    if (const std::optional<QString> shared = sharedBarcode(variants)) {
        _saving = false;
        refreshButtons();
        showNotice(this,
                   QStringLiteral("Erreur sauvegarde variantes : le code-barres ") + *shared
                       + QStringLiteral(" est donné à plusieurs variantes."),
                   NoticeTone::error, 4000);
        return;
    }
    try {
        // An id leaves the queue only once its deletion has succeeded: if the second of three
        // throws, the next save starts again at the second. Deleting comes before the batch write,
        // which finds new variants by barcode; the other way round, a new row reusing a removed
        // row's barcode could land on the record about to be deleted.
        while (!_toDelete.isEmpty()) {
            root.database().catalog().deleteProductVariant(_toDelete.first());
            _toDelete.removeFirst();
        }
        // With every row removed there is nothing to write, and the save consists of the deletions
        // alone.
        if (!variants.isEmpty())
            root.database().catalog().saveProductVariantsBatch(_product.id, variants);
    } catch (const std::exception& error) {
        _saving = false;
        refreshButtons();
        showNotice(this, QStringLiteral("Erreur sauvegarde variantes : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    root.catalog().loadCatalog(true);
    // The notice goes on the parent because this dialog closes just below and would take it along.
    QWidget* where = parentWidget() ? parentWidget() : this;
    showNotice(where,
               QString::number(variants.size()) + QStringLiteral(" variante(s) enregistrée(s) pour « ") + _product.label + QStringLiteral(" »."),
               NoticeTone::success, 4000);
    done(QDialog::Accepted);
}
