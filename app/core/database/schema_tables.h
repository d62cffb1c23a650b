/*
 * Holds the SQL text that creates each table, as constants that other code runs one by one;
 * nothing is executed here. IF NOT EXISTS leaves a table that is already there untouched, so a
 * column added to one of these texts reaches new tables only. No statement declares a foreign key:
 * ids that point to another table are kept right by the code that writes them, and deleting a
 * parent row leaves its children. Dates are stored as TEXT and flags as INTEGER, and a DEFAULT
 * applies only when the insert omits the column, not when it passes NULL.
 */
#pragma once

// The CREATE TABLE statements of the schema, version 8. The five founding tables use a plain
// CREATE TABLE (they exist in every file since the first version); every other table is
// created when missing, so its creator can run on any file.
namespace SchemaTables {

// stock_reel is the total that sales take from, with the share of each warehouse in
// product_warehouse_stock. It has no CHECK, so unguarded sales can bring it below zero. For a
// product with variants it is overwritten with the sum of the active ones, and has_variants is set
// at the same time. The UNIQUE ref makes an insert fail when another id already holds that
// reference.
inline constexpr const char* kProductsTable = R"sql(CREATE TABLE products (
    id INTEGER PRIMARY KEY,
    ref TEXT NOT NULL UNIQUE,
    label TEXT NOT NULL,
    barcode TEXT,
    price_ttc REAL NOT NULL,
    price_ht REAL NOT NULL,
    vat_rate REAL NOT NULL,
    cost_price_ht REAL NOT NULL,
    stock_reel REAL NOT NULL,
    is_service INTEGER NOT NULL,
    category TEXT NOT NULL,
    subcategory TEXT,
    subsubcategory TEXT,
    color_hex TEXT,
    image_path TEXT,
    supplier_id INTEGER,
    supplier_name TEXT,
    warehouse_id INTEGER DEFAULT 1,
    kitchen_station TEXT,
    default_course TEXT,
    is_86 INTEGER DEFAULT 0,
    min_stock_alert REAL DEFAULT 0.0,
    price_wholesale REAL DEFAULT 0.0,
    pack_barcode TEXT,
    pack_qty REAL DEFAULT 0.0,
    pack_price_ttc REAL DEFAULT 0.0,
    track_imei INTEGER DEFAULT 0,
    track_lots INTEGER DEFAULT 0,
    has_variants INTEGER DEFAULT 0
))sql";

// loyalty_points is the current balance; each change made through _writeLoyaltyMoveInTxn also adds
// a row to loyalty_transactions, and updating this column alone would part the two.
inline constexpr const char* kCustomersTable = R"sql(CREATE TABLE customers (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    phone TEXT,
    email TEXT,
    address TEXT,
    town TEXT,
    ice TEXT,
    is_particulier INTEGER NOT NULL,
    outstanding_balance REAL DEFAULT 0.0,
    credit_limit REAL DEFAULT 0.0,
    loyalty_points REAL DEFAULT 0.0,
    is_wholesale INTEGER DEFAULT 0
))sql";

// The lines of a ticket live together in items_json, so a query on one product has to read the
// JSON. Refunds share this table with sales: linkRefundVoucher knows them by a local_ref starting
// with AV- or a negative total_ttc. local_ref is not unique, so a ticket is identified by its id.
// Only cash_amount and card_amount must be given among the split amounts; the other payment kinds
// default to 0.
inline constexpr const char* kSalesTable = R"sql(CREATE TABLE sales (
    id TEXT PRIMARY KEY,
    local_ref TEXT NOT NULL,
    created_at TEXT NOT NULL,
    shift_id TEXT,
    customer_id INTEGER NOT NULL,
    customer_name TEXT NOT NULL,
    items_json TEXT NOT NULL,
    total_ht REAL NOT NULL,
    total_vat REAL NOT NULL,
    total_ttc REAL NOT NULL,
    discount_total REAL NOT NULL,
    payment_method TEXT NOT NULL,
    amount_paid REAL NOT NULL,
    change_given REAL NOT NULL,
    cash_amount REAL NOT NULL,
    card_amount REAL NOT NULL,
    credit_amount REAL DEFAULT 0.0,
    meal_voucher_amount REAL DEFAULT 0.0,
    check_amount REAL DEFAULT 0.0,
    transfer_amount REAL DEFAULT 0.0,
    mobile_pay_amount REAL DEFAULT 0.0,
    voucher_amount REAL DEFAULT 0.0,
    voucher_code TEXT,
    payment_meta_json TEXT,
    tpe_auth_number TEXT,
    sync_status TEXT NOT NULL,
    sync_error TEXT,
    retry_count INTEGER DEFAULT 0,
    last_sync_attempt TEXT,
    dolibarr_invoice_id INTEGER,
    dolibarr_invoice_ref TEXT,
    cashier_name TEXT NOT NULL,
    vehicle_note TEXT,
    order_type TEXT,
    table_id TEXT,
    table_name TEXT,
    floor_name TEXT,
    waiter_name TEXT,
    guest_count INTEGER DEFAULT 0,
    tip_amount REAL DEFAULT 0.0,
    service_charge_amount REAL DEFAULT 0.0,
    is_comp INTEGER DEFAULT 0,
    comp_reason TEXT,
    delivery_phone TEXT,
    delivery_address TEXT,
    delivery_fee REAL DEFAULT 0.0,
    delivery_driver TEXT,
    delivery_source TEXT,
    daily_call_number INTEGER,
    station_code TEXT,
    station_name TEXT,
    origin_cash_account_id INTEGER,
    fiscal_hash TEXT,
    prev_fiscal_hash TEXT
))sql";

// The totals are stored figures and not computed from sales, so whatever changes a shift's sales
// must update them too. end_time, actual_cash and difference accept NULL, which lets a shift be
// saved while it is still open.
inline constexpr const char* kShiftsTable = R"sql(CREATE TABLE shifts (
    id TEXT PRIMARY KEY,
    cashier_name TEXT NOT NULL,
    start_time TEXT NOT NULL,
    end_time TEXT,
    starting_cash REAL NOT NULL,
    total_cash_sales REAL NOT NULL,
    total_card_sales REAL NOT NULL,
    total_card_refunds REAL DEFAULT 0.0,
    total_credit_sales REAL DEFAULT 0.0,
    total_meal_voucher_sales REAL DEFAULT 0.0,
    total_check_sales REAL DEFAULT 0.0,
    total_transfer_sales REAL DEFAULT 0.0,
    total_mobile_pay_sales REAL DEFAULT 0.0,
    total_voucher_sales REAL DEFAULT 0.0,
    total_tips REAL DEFAULT 0.0,
    cash_in REAL NOT NULL,
    cash_out REAL NOT NULL,
    actual_cash REAL,
    difference REAL,
    status TEXT NOT NULL,
    station_code TEXT,
    station_name TEXT,
    is_remote INTEGER DEFAULT 0,
    fiscal_hash TEXT,
    prev_fiscal_hash TEXT
))sql";

// Both customer columns are required, so an order parked without a chosen customer still needs a
// value in each. The cart itself is kept whole in items_json.
inline constexpr const char* kParkedOrdersTable = R"sql(CREATE TABLE parked_orders (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    created_at TEXT NOT NULL,
    customer_id INTEGER NOT NULL,
    customer_name TEXT NOT NULL,
    items_json TEXT NOT NULL,
    note TEXT,
    station_code TEXT,
    station_name TEXT,
    cashier_name TEXT,
    updated_at TEXT
))sql";

// parent_id points to another row of this table and is NULL at the top level; nothing here
// prevents a loop, so code walking up the tree has to allow for one. A row inserted without a
// sync_status counts as already synced.
inline constexpr const char* kCategoriesTable = R"sql(CREATE TABLE IF NOT EXISTS categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    parent_id INTEGER,
    color_hex TEXT,
    image_path TEXT,
    display_order INTEGER DEFAULT 0,
    created_at TEXT,
    dolibarr_id INTEGER,
    sync_status TEXT DEFAULT 'synced'
))sql";

// UNIQUE compares names by exact case under SQLite's default collation, so "Ali" and "ali" are two
// users. role and permissions_json have no default and must come with every insert.
inline constexpr const char* kUsersTable = R"sql(CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    email TEXT,
    role TEXT NOT NULL,
    pin TEXT NOT NULL DEFAULT '',
    pin_salt TEXT DEFAULT '',
    pin_hash TEXT DEFAULT '',
    pin_length INTEGER DEFAULT 4,
    must_change_pin INTEGER DEFAULT 0,
    failed_attempts INTEGER DEFAULT 0,
    locked_until TEXT,
    nfc_badge_uid TEXT,
    is_active INTEGER NOT NULL DEFAULT 1,
    permissions_json TEXT NOT NULL,
    avatar TEXT
))sql";

// The journal written by SaleStockJournal. quantity is the signed change, negative for goods going
// out, and for a plain product sale new_stock equals previous_stock plus quantity. Reference and
// label are copied into the row, so renaming a product does not rewrite its history.
inline constexpr const char* kStockMovementsTable = R"sql(CREATE TABLE IF NOT EXISTS stock_movements (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    product_id INTEGER NOT NULL,
    product_ref TEXT NOT NULL,
    product_label TEXT NOT NULL,
    movement_type TEXT NOT NULL,
    quantity REAL NOT NULL,
    previous_stock REAL NOT NULL,
    new_stock REAL NOT NULL,
    unit_cost_ht REAL DEFAULT 0.0,
    reason TEXT,
    cashier_name TEXT NOT NULL,
    sync_status TEXT DEFAULT 'local',
    warehouse_id INTEGER DEFAULT 1
))sql";

// Every movement must name a shift, even though the schema does not check that the shift exists.
// reason and cashier_name may stay NULL.
inline constexpr const char* kCashMovementsTable = R"sql(CREATE TABLE IF NOT EXISTS cash_movements (
    id TEXT PRIMARY KEY,
    shift_id TEXT NOT NULL,
    type TEXT NOT NULL,
    amount REAL NOT NULL,
    reason TEXT,
    cashier_name TEXT,
    created_at TEXT NOT NULL
))sql";

// Only the name is required. Products, purchase orders and returns keep their own copy of the
// supplier's name, so a change here does not reach them.
inline constexpr const char* kSuppliersTable = R"sql(CREATE TABLE IF NOT EXISTS suppliers (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    phone TEXT,
    email TEXT,
    address TEXT,
    town TEXT,
    ice TEXT,
    code_fournisseur TEXT
))sql";

// AUTOINCREMENT never gives an id twice, even after rows are deleted, so ordering by id follows
// the order of insertion. local_id is TEXT and can hold both the integer keys and the UUID keys of
// the other tables. A new row starts as pending with no retries and no planned retry time.
inline constexpr const char* kSyncQueueTable = R"sql(CREATE TABLE IF NOT EXISTS sync_queue (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    entity_type TEXT NOT NULL,
    action TEXT NOT NULL,
    local_id TEXT NOT NULL,
    payload TEXT NOT NULL,
    created_at TEXT NOT NULL,
    status TEXT DEFAULT 'pending',
    retry_count INTEGER DEFAULT 0,
    last_error TEXT,
    next_retry_at TEXT
))sql";

// statut and status are two separate columns, both 1 by default; writing one does not change the
// other.
inline constexpr const char* kWarehousesTable = R"sql(CREATE TABLE IF NOT EXISTS warehouses (
    id INTEGER PRIMARY KEY,
    label TEXT NOT NULL,
    description TEXT,
    address TEXT,
    zip TEXT,
    town TEXT,
    phone TEXT,
    statut INTEGER DEFAULT 1,
    status INTEGER DEFAULT 1
))sql";

// One row covers one product, so returning two products from a ticket takes two rows. It follows
// two refunds at once: the one paid to the customer, whose amount is required, and the one
// expected from the supplier, which starts as pending with 0.0. An insert that omits is_restocked
// records the goods as back in stock.
inline constexpr const char* kProductReturnsTable = R"sql(CREATE TABLE IF NOT EXISTS product_returns (
    id TEXT PRIMARY KEY,
    sale_order_id TEXT NOT NULL,
    original_ticket_ref TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT,
    product_id INTEGER NOT NULL,
    product_ref TEXT NOT NULL,
    product_label TEXT NOT NULL,
    quantity REAL NOT NULL,
    unit_price_ttc REAL NOT NULL,
    total_refund_amount REAL NOT NULL,
    cost_price_ht REAL NOT NULL,
    supplier_id INTEGER,
    supplier_name TEXT,
    supplier_code TEXT,
    supplier_phone TEXT,
    customer_id INTEGER,
    customer_name TEXT,
    reason TEXT NOT NULL,
    is_restocked INTEGER NOT NULL DEFAULT 1,
    supplier_tracking_status TEXT NOT NULL DEFAULT 'pending',
    supplier_refund_amount REAL DEFAULT 0.0,
    supplier_refund_date TEXT,
    supplier_refund_ref TEXT,
    cashier_name TEXT NOT NULL,
    notes TEXT,
    sync_status TEXT DEFAULT 'local'
))sql";

// order_index is not unique and defaults to 0, so floors added without one share the same rank and
// need a second sort key for a stable order.
inline constexpr const char* kFloorsTable = R"sql(CREATE TABLE IF NOT EXISTS floors (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    order_index INTEGER NOT NULL DEFAULT 0,
    grid_width REAL NOT NULL DEFAULT 1200.0,
    grid_height REAL NOT NULL DEFAULT 800.0,
    color_hex TEXT,
    is_active INTEGER NOT NULL DEFAULT 1
))sql";

// The billiard and relay columns that are NOT NULL all have defaults, so a plain dining table can
// be inserted without naming them. A table without a position lands at 100,100 and, at 110 by 110,
// ends at 210,210, inside the default 1200 by 800 floor; two such tables lie exactly on top of
// each other. The active order and waiter columns are NULL when nobody is seated.
inline constexpr const char* kRestaurantTablesTable = R"sql(CREATE TABLE IF NOT EXISTS restaurant_tables (
    id TEXT PRIMARY KEY,
    floor_id TEXT NOT NULL,
    number_or_name TEXT NOT NULL,
    seats INTEGER NOT NULL DEFAULT 4,
    shape TEXT NOT NULL DEFAULT 'square',
    pos_x REAL NOT NULL DEFAULT 100.0,
    pos_y REAL NOT NULL DEFAULT 100.0,
    width REAL NOT NULL DEFAULT 110.0,
    height REAL NOT NULL DEFAULT 110.0,
    status TEXT NOT NULL DEFAULT 'free',
    active_order_id TEXT,
    active_order_number TEXT,
    waiter_name TEXT,
    active_waiter_id INTEGER,
    assigned_waiter_id INTEGER,
    assigned_waiter_name TEXT,
    seated_at TEXT,
    total_amount REAL DEFAULT 0.0,
    guest_count INTEGER DEFAULT 0,
    notes TEXT,
    table_kind TEXT NOT NULL DEFAULT 'dining',
    billiard_billing_mode TEXT NOT NULL DEFAULT 'hourly',
    hourly_rate REAL DEFAULT 60.0,
    night_hourly_rate REAL DEFAULT 0.0,
    per_game_rate REAL DEFAULT 10.0,
    relay_type TEXT NOT NULL DEFAULT 'none',
    relay_host TEXT,
    relay_channel INTEGER DEFAULT 1,
    relay_trigger_mode TEXT NOT NULL DEFAULT 'lampOnOff'
))sql";

// is_paid and sale_id are separate from status, so an order can be cooked before or after it is
// paid. Only id, order_number and created_at lack a default among the columns an insert needs.
// daily_call_number is not unique and cannot identify an order.
inline constexpr const char* kKitchenOrdersTable = R"sql(CREATE TABLE IF NOT EXISTS kitchen_orders (
    id TEXT PRIMARY KEY,
    order_number TEXT NOT NULL,
    order_type TEXT NOT NULL DEFAULT 'dineIn',
    table_id TEXT,
    table_name TEXT,
    floor_name TEXT,
    server_name TEXT NOT NULL DEFAULT 'Serveur',
    created_at TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'pending',
    tent_number TEXT,
    general_notes TEXT,
    guest_count INTEGER DEFAULT 0,
    station TEXT,
    is_void_notice INTEGER DEFAULT 0,
    void_reason TEXT,
    is_paid INTEGER DEFAULT 0,
    sale_id TEXT,
    daily_call_number INTEGER,
    show_on_tv INTEGER DEFAULT 0,
    tab_id TEXT
))sql";

// status and station sit on each line, so the dishes of one order can go to different stations and
// be ready at different times. The kitchen order's own status is a separate value that the writer
// must keep in line with these.
inline constexpr const char* kKitchenOrderItemsTable = R"sql(CREATE TABLE IF NOT EXISTS kitchen_order_items (
    id TEXT PRIMARY KEY,
    kitchen_order_id TEXT NOT NULL,
    product_id INTEGER NOT NULL,
    product_ref TEXT NOT NULL,
    product_label TEXT NOT NULL,
    quantity REAL NOT NULL DEFAULT 1.0,
    course TEXT NOT NULL DEFAULT 'main',
    status TEXT NOT NULL DEFAULT 'pending',
    modifiers_json TEXT,
    notes TEXT,
    station TEXT NOT NULL DEFAULT 'hotKitchen',
    prepared_at TEXT
))sql";

// product_ids is a single TEXT column and cannot be joined to products by plain equality.
// is_required and min_selections are not tied together: a group marked required still has a
// minimum of 0 unless one is given.
inline constexpr const char* kProductModifierGroupsTable = R"sql(CREATE TABLE IF NOT EXISTS product_modifier_groups (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    category_filter TEXT,
    product_ids TEXT,
    is_required INTEGER NOT NULL DEFAULT 0,
    min_selections INTEGER DEFAULT 0,
    max_selections INTEGER DEFAULT 1
))sql";

// price_delta has no CHECK, so an option can lower the price as well as raise it, and it costs
// nothing extra when omitted. group_id refers to product_modifier_groups.
inline constexpr const char* kProductModifiersTable = R"sql(CREATE TABLE IF NOT EXISTS product_modifiers (
    id TEXT PRIMARY KEY,
    group_id TEXT NOT NULL,
    name TEXT NOT NULL,
    price_delta REAL DEFAULT 0.0,
    is_default INTEGER DEFAULT 0,
    max_qty INTEGER DEFAULT 1
))sql";

// tab_version starts at 1 and is the number that open_tabs_awaiting_master keeps beside the same
// id, so the two can be compared. table_id may be NULL for a tab that belongs to no table.
// updated_at has no default and must be set by each insert.
inline constexpr const char* kOpenOrderTabsTable = R"sql(CREATE TABLE IF NOT EXISTS open_order_tabs (
    id TEXT PRIMARY KEY,
    table_id TEXT,
    table_name TEXT,
    floor_name TEXT,
    title TEXT NOT NULL,
    service_type TEXT NOT NULL DEFAULT 'dineIn',
    call_number TEXT,
    guest_count INTEGER DEFAULT 0,
    waiter_name TEXT,
    customer_id INTEGER,
    customer_name TEXT,
    global_discount_percent REAL DEFAULT 0.0,
    global_discount_amount REAL DEFAULT 0.0,
    global_discount_type TEXT DEFAULT 'percentage',
    paid_partial_amount REAL DEFAULT 0.0,
    active_course_override TEXT,
    notes TEXT,
    items_json TEXT NOT NULL,
    tab_version INTEGER NOT NULL DEFAULT 1,
    updated_at TEXT NOT NULL
))sql";

// The checks this till wrote and sent to the master that the master has not confirmed holding
// yet: a snapshot from the master must not take them away while they are on their way, or lost
// (sent into a dead connection, or queued in a till that was restarted meanwhile).
inline constexpr const char* kOpenTabsAwaitingMasterTable = R"sql(CREATE TABLE IF NOT EXISTS open_tabs_awaiting_master (
    id TEXT PRIMARY KEY,
    tab_version INTEGER NOT NULL
))sql";

// The kitchen orders this till sent to the master that the master has not confirmed holding
// yet, with when each was first sent.
inline constexpr const char* kKitchenOrdersAwaitingMasterTable = R"sql(CREATE TABLE IF NOT EXISTS kitchen_orders_awaiting_master (
    id TEXT PRIMARY KEY,
    noted_at TEXT NOT NULL
))sql";

// A reason and an operator are always required, while a supervisor is optional. The product
// columns accept NULL, so a cancellation that concerns no single product can be logged as well.
inline constexpr const char* kHospitalityVoidLogsTable = R"sql(CREATE TABLE IF NOT EXISTS hospitality_void_logs (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    void_type TEXT NOT NULL,
    table_id TEXT,
    table_name TEXT,
    order_ref TEXT,
    product_id INTEGER,
    product_label TEXT,
    quantity REAL DEFAULT 0.0,
    amount_ttc REAL DEFAULT 0.0,
    reason TEXT NOT NULL,
    operator_name TEXT NOT NULL,
    supervisor_name TEXT,
    was_sent_to_kitchen INTEGER DEFAULT 0
))sql";

// The rates are stored with the session, so changing a table's rate does not by itself change a
// session already started. Units differ between columns: pauses add up in seconds, while prepaid
// time, minimum charge and rounding are in minutes, so a pause of 300 must be turned into 5 before
// they are combined.
inline constexpr const char* kBilliardSessionsTable = R"sql(CREATE TABLE IF NOT EXISTS billiard_sessions (
    id TEXT PRIMARY KEY,
    table_id TEXT NOT NULL,
    table_name TEXT NOT NULL,
    floor_name TEXT,
    table_kind TEXT NOT NULL DEFAULT 'billiardPool',
    billing_mode TEXT NOT NULL DEFAULT 'hourly',
    status TEXT NOT NULL DEFAULT 'active',
    started_at TEXT NOT NULL,
    paused_at TEXT,
    ended_at TEXT,
    paused_total_seconds INTEGER DEFAULT 0,
    prepaid_minutes INTEGER DEFAULT 0,
    games_count INTEGER DEFAULT 0,
    hourly_rate REAL DEFAULT 60.0,
    night_hourly_rate REAL DEFAULT 0.0,
    night_start_hour INTEGER DEFAULT 18,
    per_game_rate REAL DEFAULT 10.0,
    min_charge_minutes INTEGER DEFAULT 15,
    rounding_minutes INTEGER DEFAULT 5,
    manual_adjustment REAL DEFAULT 0.0,
    computed_amount REAL DEFAULT 0.0,
    operator_name TEXT,
    supervisor_name TEXT,
    cancel_reason TEXT,
    sale_ref TEXT,
    notes TEXT,
    updated_at TEXT NOT NULL
))sql";

// The user is stored by name and role and not by id, so an entry still reads the same after the
// account is renamed or removed. amount is NULL, not 0, for actions that involve no money.
inline constexpr const char* kAuditLogsTable = R"sql(CREATE TABLE IF NOT EXISTS audit_logs (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    user_name TEXT NOT NULL,
    user_role TEXT NOT NULL DEFAULT 'cashier',
    action TEXT NOT NULL,
    entity_type TEXT,
    entity_id TEXT,
    amount REAL,
    details TEXT,
    authorized_by TEXT,
    station_name TEXT
))sql";

// original_amount stays as issued while redemptions lower remaining_amount. UNIQUE on code is
// case-sensitive but lookups compare in upper case, so createStoreVoucher tests the upper-case
// form before it inserts. redeemed_sale_id has room for one sale only.
inline constexpr const char* kStoreVouchersTable = R"sql(CREATE TABLE IF NOT EXISTS store_vouchers (
    id TEXT PRIMARY KEY,
    code TEXT NOT NULL UNIQUE,
    customer_id INTEGER,
    customer_name TEXT,
    original_amount REAL NOT NULL,
    remaining_amount REAL NOT NULL,
    created_at TEXT NOT NULL,
    expires_at TEXT,
    source_sale_ref TEXT,
    created_by TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'active',
    redeemed_sale_id TEXT,
    notes TEXT
))sql";

// The print data is kept in the row itself, as base64 because the column is text, so a failed job
// can be sent again without rebuilding the ticket. target_printer is required; station is not.
inline constexpr const char* kPrintJobsTable = R"sql(CREATE TABLE IF NOT EXISTS print_jobs (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    job_type TEXT NOT NULL,
    station TEXT,
    target_printer TEXT NOT NULL,
    order_ref TEXT,
    payload_base64 TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'pending',
    retry_count INTEGER NOT NULL DEFAULT 0,
    last_error TEXT
))sql";

// A menu has its own price and VAT rate, independent of the products in its slots. The stock
// effect of a sale is read from the component ids in the line's note, so editing slots_json does
// not alter what a saved line takes.
inline constexpr const char* kComboMenusTable = R"sql(CREATE TABLE IF NOT EXISTS combo_menus (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT 'Menus & Formules',
    price_ttc REAL NOT NULL,
    vat_rate REAL NOT NULL DEFAULT 10.0,
    image_path TEXT,
    color_hex TEXT,
    slots_json TEXT NOT NULL,
    is_active INTEGER NOT NULL DEFAULT 1,
    description TEXT
))sql";

// start_time and end_time are both required, so a rule that runs all day must still state its
// limits. target_category and target_product_id may each be NULL; nothing here checks that the
// filled one matches target_scope. Rules with no priority given tie at 0.
inline constexpr const char* kPricingRulesTable = R"sql(CREATE TABLE IF NOT EXISTS pricing_rules (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    discount_type TEXT NOT NULL DEFAULT 'percent',
    discount_value REAL NOT NULL,
    target_scope TEXT NOT NULL DEFAULT 'category',
    target_category TEXT,
    target_product_id INTEGER,
    days_json TEXT NOT NULL,
    start_time TEXT NOT NULL,
    end_time TEXT NOT NULL,
    is_active INTEGER NOT NULL DEFAULT 1,
    priority INTEGER NOT NULL DEFAULT 0
))sql";

// supplier_name is required but supplier_id is not, so an order can go to a supplier that has no
// row in suppliers. received_at is NULL as long as no reception is recorded, and the ordered lines
// are kept together in items_json.
inline constexpr const char* kPurchaseOrdersTable = R"sql(CREATE TABLE IF NOT EXISTS purchase_orders (
    id TEXT PRIMARY KEY,
    po_ref TEXT NOT NULL UNIQUE,
    created_at TEXT NOT NULL,
    expected_date TEXT,
    supplier_id INTEGER,
    supplier_name TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'draft',
    items_json TEXT NOT NULL,
    total_ht REAL NOT NULL DEFAULT 0.0,
    total_ttc REAL NOT NULL DEFAULT 0.0,
    notes TEXT,
    created_by TEXT NOT NULL,
    received_at TEXT
))sql";

// balance_after is the bounded balance and points_delta the requested change. A customer with 30
// points who loses 50 gets -50 and 0 here, so adding up the deltas does not always give the
// balance.
inline constexpr const char* kLoyaltyTransactionsTable = R"sql(CREATE TABLE IF NOT EXISTS loyalty_transactions (
    id TEXT PRIMARY KEY,
    customer_id INTEGER NOT NULL,
    sale_id TEXT,
    sale_ref TEXT,
    type TEXT NOT NULL,
    points_delta REAL NOT NULL,
    balance_after REAL NOT NULL,
    amount_equivalent REAL NOT NULL DEFAULT 0.0,
    created_at TEXT NOT NULL,
    cashier_name TEXT NOT NULL,
    notes TEXT
))sql";

// The double key allows one row for each product and warehouse. Sales only update these rows, so a
// pair must have been inserted before its stock can follow them.
inline constexpr const char* kProductWarehouseStockTable = R"sql(CREATE TABLE IF NOT EXISTS product_warehouse_stock (
    product_id INTEGER NOT NULL,
    warehouse_id INTEGER NOT NULL,
    stock_reel REAL NOT NULL DEFAULT 0.0,
    updated_at TEXT NOT NULL,
    PRIMARY KEY (product_id, warehouse_id)
))sql";

// The primary key makes a second plain insert of the same key fail, which is what reveals a
// repeated request. response_json may be NULL, so a key can be reserved before its answer is
// known.
inline constexpr const char* kIdempotencyKeysTable = R"sql(CREATE TABLE IF NOT EXISTS idempotency_keys (
    key TEXT PRIMARY KEY,
    response_json TEXT,
    created_at TEXT NOT NULL
))sql";

// One counter for each scope_key, separate from the failed_attempts and locked_until columns of
// users; clearing one does not clear the other.
inline constexpr const char* kPinLockoutsTable = R"sql(CREATE TABLE IF NOT EXISTS pin_lockouts (
    scope_key TEXT PRIMARY KEY,
    failed_attempts INTEGER NOT NULL DEFAULT 0,
    locked_until TEXT,
    updated_at TEXT NOT NULL
))sql";

// The key is seq_name alone, so a sequence has one row and year is an ordinary column: moving to a
// new year means updating that row, since a second row for the same name is refused.
inline constexpr const char* kFiscalSequencesTable = R"sql(CREATE TABLE IF NOT EXISTS fiscal_sequences (
    seq_name TEXT PRIMARY KEY,
    year INTEGER NOT NULL,
    last_value INTEGER NOT NULL DEFAULT 0,
    updated_at TEXT NOT NULL
))sql";

// The fiscal number drawn once for a sale's A4 invoice or credit note, so every copy shows it.
inline constexpr const char* kSaleDocumentRefsTable = R"sql(CREATE TABLE IF NOT EXISTS sale_document_refs (
    sale_id TEXT PRIMARY KEY,
    invoice_ref TEXT NOT NULL UNIQUE,
    created_at TEXT NOT NULL
))sql";

// Only serial_number is unique in the schema; imei2 is not, though markSerialsSoldInTxn searches
// both. UNIQUE also compares exact text, while that search ignores case and outer spaces. Rows
// start as in_stock unless the insert says otherwise, and a serial first seen at its sale has no
// purchase order.
inline constexpr const char* kProductSerialsTable = R"sql(CREATE TABLE IF NOT EXISTS product_serials (
    id TEXT PRIMARY KEY,
    product_id INTEGER NOT NULL,
    serial_number TEXT NOT NULL UNIQUE,
    imei2 TEXT,
    status TEXT NOT NULL DEFAULT 'in_stock',
    purchase_order_id TEXT,
    sale_id TEXT,
    customer_id INTEGER,
    sold_at TEXT,
    warranty_months INTEGER DEFAULT 12,
    notes TEXT,
    created_at TEXT NOT NULL
))sql";

// UNIQUE on product_id limits a product to one recipe. yield_qty is 1.0 by default, but the schema
// does not forbid 0, so code that divides by it needs its own test.
inline constexpr const char* kProductRecipesTable = R"sql(CREATE TABLE IF NOT EXISTS product_recipes (
    id TEXT PRIMARY KEY,
    product_id INTEGER NOT NULL UNIQUE,
    yield_qty REAL NOT NULL DEFAULT 1.0,
    yield_unit TEXT NOT NULL DEFAULT 'pcs',
    notes TEXT,
    updated_at TEXT NOT NULL
))sql";

// unit belongs to qty_required and stock_unit may differ from it, so grams in a recipe can be set
// against kilos in stock; taking 250 g must then remove 0.25 kg. A NULL cost_override_ht means no
// override, which is not the same as a cost of 0.
inline constexpr const char* kRecipeIngredientsTable = R"sql(CREATE TABLE IF NOT EXISTS recipe_ingredients (
    id TEXT PRIMARY KEY,
    recipe_id TEXT NOT NULL,
    ingredient_product_id INTEGER NOT NULL,
    ingredient_label TEXT,
    qty_required REAL NOT NULL,
    unit TEXT NOT NULL DEFAULT 'pcs',
    cost_override_ht REAL,
    stock_unit TEXT
))sql";

// cost_value_ht is a stored amount, so a later change of the product's cost leaves past losses as
// they were. A loss without a warehouse is booked on warehouse 1.
inline constexpr const char* kWasteLogsTable = R"sql(CREATE TABLE IF NOT EXISTS waste_logs (
    id TEXT PRIMARY KEY,
    product_id INTEGER NOT NULL,
    product_label TEXT,
    warehouse_id INTEGER NOT NULL DEFAULT 1,
    qty REAL NOT NULL,
    unit TEXT NOT NULL DEFAULT 'pcs',
    reason TEXT NOT NULL,
    cost_value_ht REAL NOT NULL DEFAULT 0.0,
    operator_name TEXT,
    notes TEXT,
    created_at TEXT NOT NULL
))sql";

// SQLite treats NULLs as distinct under UNIQUE, so many variants can go without a barcode. A NULL
// cost_ht_override makes a sale use the parent's cost. is_active decides whether the variant
// counts in the parent's stock, so switching it off lowers that total at the next sync.
inline constexpr const char* kProductVariantsTable = R"sql(CREATE TABLE IF NOT EXISTS product_variants (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent_product_id INTEGER NOT NULL,
    sku TEXT,
    barcode TEXT UNIQUE,
    size_label TEXT NOT NULL,
    color_label TEXT NOT NULL,
    color_hex TEXT,
    price_ttc_override REAL,
    cost_ht_override REAL,
    stock_reel REAL NOT NULL DEFAULT 0.0,
    min_stock_alert REAL NOT NULL DEFAULT 0.0,
    is_active INTEGER NOT NULL DEFAULT 1
))sql";

// expiry_date is required, so lots can always be sorted by expiry. lot_number is not unique: the
// same number can stand for another product or warehouse, and a lot is named by its id, as a cart
// line does with lotId.
inline constexpr const char* kProductLotsTable = R"sql(CREATE TABLE IF NOT EXISTS product_lots (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id INTEGER NOT NULL,
    warehouse_id INTEGER NOT NULL DEFAULT 1,
    lot_number TEXT NOT NULL,
    expiry_date TEXT NOT NULL,
    qty_remaining REAL NOT NULL DEFAULT 0.0,
    cost_ht REAL NOT NULL DEFAULT 0.0,
    created_at TEXT NOT NULL
))sql";

// The vehicle's plate and model are required as text, with no link to customer_vehicles.
// linked_sale_id stays NULL while the repair has no sale, and the total held here is an estimate,
// apart from what that sale charges.
inline constexpr const char* kRepairOrdersTable = R"sql(CREATE TABLE IF NOT EXISTS repair_orders (
    id TEXT PRIMARY KEY,
    order_ref TEXT NOT NULL UNIQUE,
    customer_id INTEGER,
    customer_name TEXT NOT NULL,
    customer_phone TEXT,
    vehicle_plate TEXT NOT NULL,
    vehicle_vin TEXT,
    vehicle_make_model TEXT NOT NULL,
    mileage_km INTEGER,
    mechanic_name TEXT,
    bay_number TEXT,
    status TEXT NOT NULL DEFAULT 'open',
    diagnostic_notes TEXT,
    estimated_total_ttc REAL NOT NULL DEFAULT 0.0,
    linked_sale_id TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
))sql";

// product_id may be NULL, so labour or a part outside the catalogue needs only a label. Lines
// count as parts with 20.0 VAT unless the insert says otherwise.
inline constexpr const char* kRepairOrderLinesTable = R"sql(CREATE TABLE IF NOT EXISTS repair_order_lines (
    id TEXT PRIMARY KEY,
    repair_order_id TEXT NOT NULL,
    line_type TEXT NOT NULL DEFAULT 'part',
    product_id INTEGER,
    label TEXT NOT NULL,
    quantity REAL NOT NULL DEFAULT 1.0,
    unit_price_ttc REAL NOT NULL DEFAULT 0.0,
    vat_rate REAL NOT NULL DEFAULT 20.0,
    labor_hours REAL NOT NULL DEFAULT 0.0,
    mechanic_name TEXT
))sql";

// A deposit can hang on a repair order, on a sale, on both or on neither, as both ids accept NULL.
// It starts as held, and refund_method and returned_at wait for the part to come back.
inline constexpr const char* kConsigneDepositsTable = R"sql(CREATE TABLE IF NOT EXISTS consigne_deposits (
    id TEXT PRIMARY KEY,
    repair_order_id TEXT,
    sale_id TEXT,
    customer_id INTEGER,
    customer_name TEXT NOT NULL,
    part_product_id INTEGER,
    part_label TEXT NOT NULL,
    deposit_amount_ttc REAL NOT NULL DEFAULT 0.0,
    status TEXT NOT NULL DEFAULT 'held',
    refund_method TEXT,
    notes TEXT,
    created_at TEXT NOT NULL,
    returned_at TEXT
))sql";

// quantity_produced has no default and must be given. The ingredient cost is for the whole batch:
// 20 pieces at a total of 50.0 come to 2.5 each.
inline constexpr const char* kBatchProductionsTable = R"sql(CREATE TABLE IF NOT EXISTS batch_productions (
    id TEXT PRIMARY KEY,
    product_id INTEGER NOT NULL,
    product_label TEXT NOT NULL,
    warehouse_id INTEGER NOT NULL DEFAULT 1,
    quantity_produced REAL NOT NULL,
    unit TEXT NOT NULL DEFAULT 'pcs',
    total_ingredient_cost_ht REAL NOT NULL DEFAULT 0.0,
    operator_name TEXT,
    notes TEXT,
    created_at TEXT NOT NULL
))sql";

// No column holds the balance due: it is total_ttc less deposit_paid_ttc, so 300.0 with 100.0 paid
// leaves 200.0. pickup_date_time is required, while linked_sale_id may be NULL until a sale
// exists.
inline constexpr const char* kCakeOrdersTable = R"sql(CREATE TABLE IF NOT EXISTS cake_orders (
    id TEXT PRIMARY KEY,
    order_ref TEXT NOT NULL UNIQUE,
    customer_id INTEGER,
    customer_name TEXT NOT NULL,
    customer_phone TEXT,
    cake_description TEXT NOT NULL,
    servings INTEGER NOT NULL DEFAULT 8,
    inscription_text TEXT,
    pickup_date_time TEXT NOT NULL,
    total_ttc REAL NOT NULL DEFAULT 0.0,
    deposit_paid_ttc REAL NOT NULL DEFAULT 0.0,
    deposit_payment_method TEXT,
    status TEXT NOT NULL DEFAULT 'booked',
    linked_sale_id TEXT,
    notes TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
))sql";

// Only make, model and created_at must be given. Neither vin nor plate_number is unique, so the
// same vehicle can be stored twice, and year is TEXT, which compares as text and not as a number.
inline constexpr const char* kCustomerVehiclesTable = R"sql(CREATE TABLE IF NOT EXISTS customer_vehicles (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    customer_id INTEGER,
    customer_name TEXT DEFAULT '',
    vin TEXT DEFAULT '',
    plate_number TEXT DEFAULT '',
    make TEXT NOT NULL,
    model TEXT NOT NULL,
    year TEXT DEFAULT '',
    engine TEXT DEFAULT '',
    fuel TEXT DEFAULT 'Diesel',
    power_hp TEXT DEFAULT '',
    engine_code TEXT DEFAULT '',
    oil_viscosity TEXT DEFAULT '',
    oil_norm TEXT DEFAULT '',
    oil_capacity TEXT DEFAULT '',
    platform TEXT DEFAULT '',
    precision_level TEXT DEFAULT '',
    notes TEXT DEFAULT '',
    created_at TEXT NOT NULL
))sql";

// One answer for each cache_key. There is no expiry column, so a reader has to judge the age of an
// answer from updated_at.
inline constexpr const char* kAutoPartsLocalCacheTable = R"sql(CREATE TABLE IF NOT EXISTS auto_parts_local_cache (
    cache_key TEXT PRIMARY KEY,
    response_json TEXT NOT NULL,
    updated_at TEXT NOT NULL
))sql";

// Nothing makes the pair of vehicle_key and product_id unique, so code that adds a link has to
// look for an existing one to avoid a duplicate. product_ref is a copy and does not follow a later
// change in products.
inline constexpr const char* kVehiclePartLinksTable = R"sql(CREATE TABLE IF NOT EXISTS vehicle_part_links (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    vehicle_key TEXT NOT NULL,
    product_id INTEGER NOT NULL,
    product_ref TEXT NOT NULL,
    oem_ref TEXT DEFAULT '',
    category TEXT DEFAULT '',
    part_name TEXT DEFAULT '',
    created_at TEXT NOT NULL
))sql";

} // namespace SchemaTables
