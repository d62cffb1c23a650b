/*
 * Supplies label texts in Arabic or French for screens and printed documents. A constant array
 * holds one row of C strings per label; the first lookup turns it into a hash keyed by label name,
 * and later lookups read that hash without changing it. The caller names the language in each
 * call, so the result does not depend on the controller's current locale. A new label needs only a
 * new row in the array.
 */
#include "core/services/kavri_locale_controller.h"

#include <QHash>

namespace {

// Rows are filled by position, so each must give key, Arabic and French in this order; swapped
// texts would still compile and show the wrong language. The pointers refer to string literals,
// which live as long as the program, so nothing here owns or frees memory.
struct Text {
    // Read as Latin-1 and matched exactly, case included: "pay" finds its row, "Pay" does not. If
    // two rows had the same key, the later one would replace the earlier one in the hash.
    const char* key;
    // Read as UTF-8, so the compiler must emit these literals as UTF-8 or the letters come out
    // garbled. Keys may share a text, as confirm and validate do, so a text cannot be traced back
    // to its key.
    const char* arabic;
    // Also UTF-8, for the accents. It can differ where the Arabic does not: net_to_pay gives "Net
    // à Payer TTC", net_to_pay_no_vat gives "Net à Payer".
    const char* french;
};

// Labels of the interface and of printed documents in both languages.
const Text kTexts[] = {
    // Totals and checkout
    {"pay", "دفع", "Encaisser"},
    {"cart", "السلة", "Panier"},
    {"total", "المجموع", "Total TTC"},
    {"total_ht", "المجموع بدون ضريبة", "Total HT"},
    {"total_vat", "مجموع الضريبة", "Total TVA"},
    {"net_to_pay", "الصافي للدفع", "Net à Payer TTC"},
    {"net_to_pay_no_vat", "الصافي للدفع", "Net à Payer"},
    {"subtotal", "المجموع الفرعي", "Sous-total"},
    {"discount", "تخفيض", "Remise"},
    {"service_charge", "رسوم الخدمة", "Frais de service"},
    {"delivery_fee", "رسوم التوصيل", "Frais de livraison"},
    {"tip", "بقشيش", "Pourboire"},
    {"change_due", "الباقي للإرجاع", "Monnaie à rendre"},
    {"amount_received", "المبلغ المستلم", "Montant reçu"},
    {"remaining_due", "المتبقي للدفع", "Reste à payer"},
    // Service channels and kiosk
    {"dine_in", "في المكان", "Sur Place"},
    {"takeaway", "للأخذ", "À Emporter"},
    {"delivery", "توصيل", "Livraison"},
    {"order_dine_in", "اطلب في المكان", "Commander Sur Place"},
    {"touch_to_order", "المس للطلب", "Toucher pour commander"},
    {"welcome", "مرحباً بكم", "Bienvenue"},
    // Tables
    {"table", "طاولة", "Table"},
    {"tables", "مخطط القاعة", "Plan de Salle"},
    {"table_tent", "رقم الطاولة", "Chevalet"},
    {"guests", "عدد الأشخاص", "Couverts"},
    {"call_number", "رقم النداء", "N° Appel"},
    // Actions
    {"search", "بحث", "Rechercher"},
    {"search_product", "ابحث عن منتج...", "Rechercher un produit..."},
    {"cancel", "إلغاء", "Annuler"},
    {"abandon", "إلغاء الطلب", "Abandonner"},
    {"confirm", "تأكيد", "Confirmer"},
    {"validate", "تأكيد", "Valider"},
    {"close", "إغلاق", "Fermer"},
    {"back", "رجوع", "Retour"},
    {"next", "التالي", "Suivant"},
    {"save", "حفظ", "Enregistrer"},
    {"delete", "حذف", "Supprimer"},
    {"clear", "مسح", "Effacer"},
    {"edit", "تعديل", "Modifier"},
    {"add", "إضافة", "Ajouter"},
    {"print", "طباعة", "Imprimer"},
    {"hide", "إخفاء", "Masquer"},
    {"space", "مسافة", "ESPACE"},
    {"yes", "نعم", "Oui"},
    {"no", "لا", "Non"},
    // Payment methods and terms
    {"cash", "نقداً", "Espèces"},
    {"card", "بطاقة بنكية", "Carte Bancaire"},
    {"check", "شيك", "Chèque"},
    {"transfer", "تحويل بنكي", "Virement"},
    {"mobile_pay", "الدفع عبر الهاتف", "Mobile Pay"},
    {"meal_voucher", "قسيمة وجبة", "Ticket Resto"},
    {"voucher", "قسيمة شراء", "Bon d'Avoir"},
    {"credit", "رصيد الزبون", "Crédit Client"},
    {"split_payment", "دفع مختلط", "Paiement Mixte"},
    {"pay_at_counter", "الدفع عند الصندوق", "Payer au Comptoir"},
    {"payment_terms", "شروط الدفع", "Modalités de règlement"},
    {"due_date", "تاريخ الاستحقاق", "Échéance"},
    // Statuses
    {"preparing", "قيد التحضير", "En Préparation"},
    {"ready", "جاهز للاستلام", "Prêt à Retirer"},
    {"served", "تم التقديم", "Servi"},
    {"pending", "في الانتظار", "En Attente"},
    {"paid", "مدفوع", "Payé"},
    {"cancelled", "ملغى", "Annulé"},
    {"refund", "استرجاع", "Remboursement"},
    // Orders
    {"order", "طلب", "Commande"},
    {"new_order", "طلب جديد", "Nouvelle Commande"},
    {"hold_order", "تعليق الطلب", "Mettre en Attente"},
    {"send_to_kitchen", "إرسال إلى المطبخ", "Envoyer en Cuisine"},
    {"bump_ready", "تحديد كجاهز", "Marquer Prêt"},
    // Document titles
    {"invoice", "فاتورة", "FACTURE"},
    {"credit_note", "إشعار دائن", "AVOIR / NOTE DE CRÉDIT"},
    {"quote", "عرض سعر", "DEVIS"},
    {"delivery_note", "وصل التسليم", "BON DE LIVRAISON"},
    {"purchase_order", "طلب شراء من المورد", "BON DE COMMANDE FOURNISSEUR"},
    {"duplicate", "نسخة مطابقة", "DUPLICATA"},
    {"receipt", "تذكرة الصندوق", "Ticket de Caisse"},
    // Document columns
    {"reference", "المرجع", "Réf."},
    {"date", "التاريخ", "Date"},
    {"designation", "البيان", "Désignation"},
    {"quantity", "الكمية", "Qté"},
    {"unit_price_ht", "سعر الوحدة بدون ضريبة", "P.U HT"},
    {"vat_percent", "الضريبة %", "TVA %"},
    {"vat_rate", "نسبة الضريبة", "Taux TVA"},
    {"vat_base_ht", "الأساس بدون ضريبة", "Base HT"},
    {"vat_amount", "مبلغ الضريبة", "Montant TVA"},
    {"vat_exempt", "نظام الضريبة: معفى / غير مطبق (0%)", "Régime TVA : Exonéré / Non applicable (0%)"},
    {"free_comp", "مجاني", "OFFERT"},
    // Signature boxes
    {"stamp_signature", "ختم وتوقيع المؤسسة", "Cachet & Signature Établissement"},
    {"client_signature", "توقيع الزبون", "Signature Client"},
    {"delivery_ack_signature", "إشعار استلام الزبون (التاريخ والتوقيع)", "Accusé de Réception Client (Date & Signature)"},
    {"quote_approval_signature", "موافقة الزبون (التاريخ والتوقيع)", "Bon pour Accord Client (Date & Signature)"},
    {"purchasing_signature", "تأشيرة مسؤول المشتريات / الختم", "Visa Responsable Achats / Cachet"},
    {"supplier_signature", "إشعار المورد (التاريخ والتوقيع)", "Accusé Fournisseur (Date & Signature)"},
    // Parties and contact
    {"page", "صفحة", "Page"},
    {"customer", "الزبون", "Client"},
    {"customer_recipient", "الزبون / المستلم", "Client / Destinataire"},
    {"walk_in_customer", "زبون عابر", "Client Passager"},
    {"supplier", "المورد", "Fournisseur"},
    {"cashier", "أمين الصندوق", "Caissier"},
    {"waiter", "النادل", "Serveur"},
    {"kitchen", "المطبخ", "Cuisine"},
    {"address", "العنوان", "Adresse"},
    {"phone", "الهاتف", "Tél"},
    {"email", "البريد الإلكتروني", "Email"},
    // Shift, catalogue and navigation
    {"shift", "جلسة الصندوق", "Session Caisse"},
    {"open_shift", "فتح الصندوق", "Ouvrir la Caisse"},
    {"close_shift", "إغلاق الصندوق (Z)", "Clôturer la Caisse (Z)"},
    {"products", "المنتجات", "Produits"},
    {"categories", "الفئات", "Catégories"},
    {"all_categories", "الكل", "Tous"},
    {"stock", "المخزون", "Stock"},
    {"out_of_stock", "نفاد المخزون", "Rupture de Stock"},
    {"settings", "الإعدادات", "Paramètres"},
    {"language", "اللغة", "Langue"},
    {"reports", "التقارير", "Rapports"},
    {"history", "السجل", "Historique"},
    {"sync", "مزامنة", "Synchroniser"},
    {"connected", "متصل", "Connecté"},
    {"disconnected", "غير متصل", "Déconnecté"},
    {"status", "الحالة", "Statut"},
    {"notes", "تعليمات", "Instructions"},
    {"created_by", "أعده", "Établi par"},
    {"expected_delivery", "التسليم المتوقع", "Livraison prévue"},
};

using TextTable = QHash<QString, QPair<QString, QString>>;

// Returns a reference to one shared hash, so iterators obtained through separate calls belong to
// the same container and may be compared.
const TextTable& textTable()
{
    // The lambda runs on the first call only. C++ guarantees a single initialisation of a local
    // static even when several threads arrive together, and the const hash can then be read from
    // them without a lock.
    static const TextTable table = [] {
        TextTable t;
        // Decoding every row here leaves a lookup with one hash search and no text conversion. The
        // Arabic text goes first in the pair, and t() relies on that order.
        for (const Text& text : kTexts)
            t.insert(QString::fromLatin1(text.key), {QString::fromUtf8(text.arabic), QString::fromUtf8(text.french)});
        return t;
    }();
    return table;
}

} // namespace

// With the rows above, t("total", false) gives "Total TTC", while a key without a row, such as
// "my_label", comes back as "my_label" in either language, so a forgotten row shows up as its key
// instead of a blank.
QString KavriLocaleController::t(const QString& key, bool arabic)
{
    const auto it = textTable().constFind(key);
    if (it == textTable().constEnd())
        return key;
    return arabic ? it->first : it->second;
}
