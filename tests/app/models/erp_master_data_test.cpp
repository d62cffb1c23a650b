/*
 * Checks how supplier, warehouse and bank account records are read from loosely typed maps, where
 * numbers may arrive as text and keys differ by source. Each test covers the fallbacks for missing
 * or unreadable values, then writes the record back to a map to fix its key count or what survives
 * a second reading.
 */
#include <gtest/gtest.h>

#include "app/models/dolibarr_bank_account.h"
#include "app/models/dolibarr_warehouse.h"
#include "app/models/supplier.h"

TEST(Supplier, ReadsErpThirdPartiesAndLocalRows)
{
    // The ICE is trimmed but stays text, since a number would lose its leading zeros.
    const Supplier erp = Supplier::fromMap({{"nom", "Atlas Distribution"}, {"rowid", "31"}, {"idprof5", "  001525  "},
                                            {"code_supplier", "SU01"}});
    EXPECT_EQ(erp.name, "Atlas Distribution");
    EXPECT_EQ(erp.id, 31);
    EXPECT_EQ(erp.ice, "001525");
    EXPECT_EQ(erp.code_fournisseur, "SU01");
    // An idprof5 key that is present but empty still wins over ice, so the result has no ICE.
    EXPECT_FALSE(Supplier::fromMap({{"idprof5", ""}, {"ice", "123"}}).ice);
    EXPECT_EQ(Supplier::fromMap({{"id", "8"}, {"rowid", "9"}}).id, 8);
    // An unreadable id gives 0 and does not fall back to rowid.
    EXPECT_EQ(Supplier::fromMap({{"id", "x8"}, {"rowid", "9"}}).id, 0);
    EXPECT_EQ(Supplier::fromMap({}).name, "Fournisseur");
    const QVariantMap m = erp.toMap();
    EXPECT_EQ(m.size(), 8);
    EXPECT_EQ(Supplier::fromMap(m).toMap(), m);
    EXPECT_EQ(erp.toString(), "Supplier(id: 31, name: Atlas Distribution, phone: null)");
}

TEST(DolibarrWarehouse, ReaderAndDisplayName)
{
    const DolibarrWarehouse w = DolibarrWarehouse::fromMap({{"id", "4"}, {"ref", "DEPOT"}, {"town", "Fès"}});
    EXPECT_EQ(w.id, 4);
    // With no label given, the ref stands in for it.
    EXPECT_EQ(w.label, "DEPOT");
    EXPECT_EQ(w.statut, 1);
    EXPECT_EQ(w.displayName(), QStringLiteral("DEPOT (Fès)"));
    // An unreadable warehouse id becomes 1, unlike the supplier's 0, and a blank town is left out
    // of the display name.
    const DolibarrWarehouse fallback = DolibarrWarehouse::fromMap({{"id", "x"}, {"statut", "0"}, {"town", " "}});
    EXPECT_EQ(fallback.id, 1);
    EXPECT_EQ(fallback.statut, 0);
    EXPECT_EQ(fallback.displayName(), QStringLiteral("Entrepôt"));
    EXPECT_EQ(DolibarrWarehouse::fromMap(w.toMap()).toMap(), w.toMap());
    EXPECT_EQ(w.toMap().size(), 8);
}

TEST(DolibarrBankAccount, StatusCashAndLabels)
{
    // The flag is inverted into a status, and only 0 or "0" means open. Null and false both count
    // as closed.
    const struct { QVariant clos; qint64 status; } cases[] = {
        {QVariant(0), 1}, {QVariant("0"), 1}, {QVariant(1), 0}, {QVariant("1"), 0}, {QVariant(), 0}, {QVariant(false), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DolibarrBankAccount::fromMap({{"clos", c.clos}}).status, c.status) << c.clos.toString().toStdString();
    const DolibarrBankAccount cash = DolibarrBankAccount::fromMap({{"ref", "caisse1"}, {"label", "Espèces"}, {"clos", 0}});
    EXPECT_TRUE(cash.isCashAccount());
    EXPECT_EQ(cash.currency_code, "MAD");
    EXPECT_EQ(DolibarrBankAccount::fromMap(cash.toMap()).status, 0) << "written maps carry no clos";
    const DolibarrBankAccount bank = DolibarrBankAccount::fromMap({{"ref", "BQ"}, {"label", "BMCE"}, {"bank", "BMCE"}});
    EXPECT_FALSE(bank.isCashAccount());
    // The bank name is added in brackets only when it differs from the label.
    EXPECT_EQ(bank.displayName(), "BMCE");
    EXPECT_EQ(DolibarrBankAccount::fromMap({{"label", "Pro"}, {"bank", "CIH"}}).displayName(), "Pro (CIH)");
    EXPECT_EQ(DolibarrBankAccount::fromMap({}).ref, "ACC");
    EXPECT_EQ(cash.toMap().size(), 6);
}
