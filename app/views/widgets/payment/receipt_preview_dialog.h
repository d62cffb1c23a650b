#pragma once

#include "core/hardware/paper_size_width.h"
#include "models/customer.h"
#include "models/sale_order.h"
#include "views/widgets/pos_dialog_shell.h"

class ButtonProgressRing;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SettingsProvider;

// The on-screen receipt of one sale, laid out from the same print switches as the printed one,
// with the reference as a Code 128 or QR symbol, and the reprint. The dialog never changes the sale.
class ReceiptPreviewDialog : public PosDialogShell {
    Q_OBJECT

public:
    ReceiptPreviewDialog(const SaleOrder& order, bool isDuplicate, QWidget* parent = nullptr);

    PaperSizeWidth paperWidth() const { return _paperWidth; }
    // The width the paper takes on screen: its nominal width (380 or 290), or less when the
    // dialog is narrower, the whole paper then being scaled down.
    int paperDisplayWidth() const { return _paperDisplayWidth; }
    bool isPrinting() const { return _isPrinting; }
    bool isExportingPdf() const { return _isExportingPdf; }
    bool isSharingWhatsApp() const { return _isSharingWhatsApp; }
    QString reference() const;
    // The paper's lines as plain text, top to bottom (what a cashier reads).
    QStringList paperLines() const;

    void reject() override;

    // The messaging share: the receipt summary, the customer's phone in international digits and
    // the click-to-chat link that carries both.
    static QString buildWhatsAppReceiptText(const SaleOrder& sale, bool isDuplicate, const SettingsProvider& settings);
    static QString normalizeWhatsAppPhone(const std::optional<QString>& phone);
    static QString buildWhatsAppUrl(const SaleOrder& sale, bool isDuplicate, const std::optional<QString>& phone, const SettingsProvider& settings);
    // The program that opens a link with the desktop's default application (xdg-open on Linux).
    static void setLinkOpener(const QString& program);
    void shareViaWhatsApp();
    // "Facture A4 PDF": the document kind, then print or preview it, or save it.
    void openPdfOptionsDialog();
    // "E-mail": the customer's address, then the e-mail dialog.
    void openSendEmailDialog();
    std::optional<Customer> resolveCustomerRecord() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // 2 as "2", 1.5 as "1.50", on the paper and in the messaging summary alike.
    static QString quantityText(double quantity);
    void rebuildPaper();
    void rebuildPaperNow();
    void triggerPrint();
    void showPrintErrorDialog(const QString& message);
    void refreshButtons();
    void fitButtonRows();

    SaleOrder _order;
    bool _isDuplicate = false;
    PaperSizeWidth _paperWidth = PaperSizeWidth::mm80;
    bool _isPrinting = false;
    SettingsProvider* _settings = nullptr;
    QScrollArea* _scroll = nullptr;
    QBoxLayout* _shareRow = nullptr;
    QBoxLayout* _footerRow = nullptr;
    QSize _paperBuiltFor;
    bool _rebuilding = false;
    QWidget* _paper = nullptr;
    QPushButton* _closeButton = nullptr;
    QPushButton* _printButton = nullptr;
    QPushButton* _headerClose = nullptr;
    QPushButton* _whatsApp = nullptr;
    QPushButton* _pdfButton = nullptr;
    QPushButton* _emailButton = nullptr;
    ButtonProgressRing* _pdfRing = nullptr;
    ButtonProgressRing* _whatsAppRing = nullptr;
    ButtonProgressRing* _emailRing = nullptr;
    ButtonProgressRing* _printRing = nullptr;
    bool _isSharingWhatsApp = false;
    bool _isExportingPdf = false;
    bool _isSendingEmail = false;
    int _paperDisplayWidth = 0;
};
