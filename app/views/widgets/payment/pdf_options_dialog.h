#pragma once

#include <optional>

#include "core/services/pdf_document_type.h"
#include "views/widgets/pos_dialog_shell.h"

// The choice of the A4 document of a receipt: invoice, quote or delivery note, to print or
// preview it, or to save it to a file. No choice when cancelled or dismissed.
class PdfOptionsDialog : public PosDialogShell {
    Q_OBJECT

public:
    struct Choice {
        bool saveOnly = false;
        PdfDocumentType type = PdfDocumentType::facture;
    };

    explicit PdfOptionsDialog(QWidget* parent = nullptr);

    std::optional<Choice> choice() const { return _choice; }
    static std::optional<Choice> ask(QWidget* parent);

private:
    std::optional<Choice> _choice;
};
