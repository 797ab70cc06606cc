/*
 * Turns a text description of the terminal's tables into table and column definitions, parsed once
 * and cached, and from them builds each backend's CREATE statements. create_table_statement lets
 * the Dialect word each column and appends any default. create_schema runs backend preparation,
 * tables, indexes, views and the starting counter rows in one db.transaction, in that order,
 * because indexes and views name the tables. drop_schema drops the views before the tables they
 * select from. schema_views takes each view's name from the wording of its own CREATE VIEW
 * statement, so names and statements cannot drift apart.
 */
#include "store/schema.h"

#include "core/error.h"
#include "store/database.h"
#include "store/schema_indexes.h"

#include <QHash>

namespace quil {

namespace {

// One table per block: its name, then one indented line per column: name, type
// word, for text and char the size, and optionally "default VALUE" (the shared
// database's default for a column that the terminal's inserts leave out).
const char* const kSchemaText = R"(
Q_Admin
  hall_id id
  hall_name text 50
  hall_pwd text 50
  view_table bit
  caption1 text 50
  caption2 text 50
  caption3 text 50
  auto_print bit
  ask_del bit
  ask_back bit
  ask_ser bit
  ask_item_trnsfer bit
  ask_disc bit
  ask_mrs bit
  ask_bill_trnsfer bit
  ask_waiter_pwd bit
  auto_cust_ind bit
  which_port text 50
  which_prnt int
  table_count int
  waiter_prim_percent float
  add_service_percent float
  fiyat_degisim bit
  fiyat_degisim_askpwd bit
  odenmez_ikram bit
  otel bit
  odenmezcari bit
  DVZ bit
  takeaway bit
  kuversor bit
  cariadres bit
  adisyonyaz bit
  masaac bit
  urunind bit
  which_portad text 50
  sure float
  RNK text 50
  kuverfiyat float
  hesapkapanis bit
  servisac bit
  serviskota float
  dcolumn float
  drow float
  harfsize float
  harffontsize float
  malifis bit
  onodeme bit
  aqua bit
  quilhesapkapat bit
Q_Admin_Details
  hall_name text 50
  DEPARTMENT text 20
  PRNT_PATH text 50
Q_Admin_Second
  D_ID id
  hall_name text 50
  GRUP text 30
  DEPARTMENT text 20
  articel_id int
Q_Userkontrol
  username text 50
  pwd text 50
  bolum text 50
Q_SETUP
  SILME_NO float
  yuvarla bit
Q_CONSTANT
  CONSTANT float
Q_odemetipi
  odemetipi text 50
  POS text 10
  SIRA int
kur
  kurdate date
  kisa char 10
  tlsat float
Q_ITEMS
  URUN_ID id
  KODU text 20
  ADI text 100
  GRUP text 30
  SFIYAT float
  satis_dur text 10
  MALIYET float
  SIRA int
  URUN bit
  secenek bit
  bgnsat float
  fixmenu bit
  terazi bit
  sfiyat2 float
  sfiyat3 float
  sfiyat4 float
  KDV float
  BIRIMAGR float
  BARKOD text 50
  TANIMI text 100
  BIRIM text 20
  BIRIMMIK float
  BRMKATSAYI float
  AMBMIKTAR char 10
  DURUM char 1
  STOKTAKIP char 1
  ADOVIZ_ID bigint
  DOVIZ_FIYAT float
  AFIYAT float
  MINFIYAT float
  KALITE text 15
  AMBBARKOD text 50
  ACIKLAMA text 100
  STOK float
  MALZ bit
  YARIMAMUL bit
  MIN_MIK float
  URETICI text 80
  KULL_MIK float
  receno text 20
  ENHIT float
  SATNO float
Q_ITEMS_DETAY
  U_ID id
  ReceteKodu text 20
  StokKodu text 20
  StokAdi text 100
  Fiyati float
  Miktar float
  Tutar float
  AMBMIKTAR char 10
  URUN_IDNO bigint
  KDV float
  receno text 20
  afiyat float
  bmiktar float
  oran float
  firemik float
  firetut float
Q_ITEMS_DETAYX
  DX_ID id
  DETAY text 200
  FIYAT float
  receno text 20
Q_ITEMS_ORTAK
  O_ID id
  OZELLIK text 50
  FIYAT float
  ADI text 30
Q_Grups
  GRUP text 30
  CATEGORY text 20
  fatura char 20
Q_indirimsiz_grup
  GRUP text 30
Q_master_table
  Q_ID id
  hall_name text 50
  Masa text 80
  masaadi text 20
  sira int
  pax float
  waiter text 50
  waipwd text 50
  gelissaat text 8
  today date
  HESADI text 80
  Adsno float
  adisyaz bit
  subtotal float
  total float
  servpercent float
  servtotal float
  indpercent float
  indtotal float
  manser float
  manindyuz float
  kuv_tut float
  harici_kuv_tut float
  on_odeme float
  ma_baslik bit
  RNK text 50
  payfor float
  ILAVESIP bit
Q_master_detay
  QD_ID id
  hall_name text 50
  masa text 80
  ReceteKodu text 20
  ReceteAdi text 100
  ozellik text 100
  categori text 20
  department text 20
  mal float
  bfiyat float
  adet float
  total float
  yaz bit
  sip_time char 10
  sil float
  fatura char 20
  waiter text 50
  payfor bit
  bit_time char 10
  garson_cagir bit
Q_master_delete
  QT_ID id
  hall_name text 50
  masa text 80
  ReceteKodu text 20
  ReceteAdi text 100
  ozellik text 200
  adet float
  category text 20
  department text 20
  gndr text 10
  iade int default 0
  sil float
  articel_id int
  quil bit
Q_Mars
  MDY_ID id
  MADI text 80
  YAZ text 50
  hall_name text 50
  Masa text 80
  adet float
Q_disc_mdy
  auto_no id
  waiter text 40
  hall_name text 50
  masa text 80
Q_adisyon
  adisyon float
  pax float
  kuver float
  detay text 50
  islem text 50
  tarih text 30
  saat text 10
  kasiyer text 50
  garson text 50
  cari text 80
  tutar float
  ind float
  servis float
  hall_name text 50
  masa text 80
Q_master_detay_MA
  MA_ID id
  hall_name text 50
  Masa text 80
  ReceteKodu text 20
  ReceteAdi text 100
  adet float
  total float
Q_Customer
  CARIHESAP_ID id
  HESNO text 20
  HESADI text 80
  Grup text 15
  auto_ind float
  Telefon text 20
  Fax text 20
  Adres text 250
  Adres2 text 250
  Adres3 text 250
  Adres4 text 250
  Adres5 text 250
  Verda text 20
  Verno text 20
  ustlimit float
  usedkredi float
  Borc float
  Alacak float
  Bakiye float
  MUHHESAP_ID bigint
  tarih date
  garson_primsure char 10
  garson_kota float
  garson_kotaprim float
  garson_kotaaltiprim float
  garson_maxodenmez float
  garson_maxodenmez1 float
  garson_yuzde float
  mail text 100
  fandbind bit
  ice float
  yiye float
  muhasebekodu text 20
Q_Customer_details
  CD_ID id
  pax text 20
  Saat text 10
  Tarih text 30
  HESNO text 20
  HESADI text 80
  Grup text 15
  ads text 20
  Detay text 100
  Q_odemetipi text 50
  Borc float
  Alacak float
  Garson text 50
  Salon text 50
  indirim float
Q_kasa_detay
  K_ID id
  HESADI text 80
  saat text 10
  Tarih text 30
  detay text 100
  Q_odemetipi text 50
  Alacak float
  AADI text 50
  ADEGIS text 20
Q_Items_mov
  M_ID id
  HESADI text 80
  Saat text 10
  adsno text 20
  Islem text 20
  tarih text 30
  StokKodu text 20
  StokAdi text 100
  Grup text 30
  department text 20
  Olcu text 20
  Birim text 20
  BIRIMMIK float
  Adet float
  Giren float
  Cikan float
  Fiyat float
  Tutar float
  Kdv float
  hesgrup text 15
  HESNO text 20
  urun text 1
  hall_name text 50
  Maliyet float
  Vade text 30
  ack text 50
Q_Quil_Rack
  odano char 10
  musteriadi text 50
  pansiyon char 10
  uyruk char 10
A_Pool
  C_ID text 56
Q_bugs
  B_ID id
  GUN text 30
  ZAMAN text 10
  Garson text 50
  sebep text 50
  URUN_ADI text 100
  ADET text 50
  hall_name text 50
  masa text 80
  username text 50
  total text 50
  adisyon text 50
  item_trans text 100
  bill_trans text 150
  deta text 200
Q_outage_actions
  action_id text 40
  hall_name text 50
  masa text 80
)";

// Maps a type word of the schema text to its ColumnType. An unknown word throws Error, so a
// mistyped word in kSchemaText makes the first schema_tables call fail instead of giving a column
// some other type.
ColumnType type_of(const QString& word)
{
    // Built once, on the first call.
    static const QHash<QString, ColumnType> words = {{"id", ColumnType::Id},         {"text", ColumnType::Text},
                                                     {"char", ColumnType::Char},     {"int", ColumnType::Int},
                                                     {"bigint", ColumnType::BigInt}, {"float", ColumnType::Float},
                                                     {"bit", ColumnType::Bit},       {"date", ColumnType::Date}};
    const auto it = words.find(word);
    if (it == words.end())
        throw Error(QStringLiteral("Unknown column type '%1'").arg(word));
    return *it;
}

QList<TableDef> parse_schema()
{
    QList<TableDef> tables;
    // SkipEmptyParts drops the blank lines at the start and end of the raw string, so the first
    // line kept is a table name.
    for (const QString& line : QString::fromUtf8(kSchemaText).split('\n', Qt::SkipEmptyParts)) {
        // A line starting at column 0 opens a table. Every indented line is a column of the last
        // table opened, so the text has to begin with a table line.
        if (!line.startsWith(' ')) {
            tables.append({line.trimmed(), {}});
            continue;
        }
        // Example: "  iade int default 0" splits into [iade, int, default, 0]. The type is Int,
        // the size stays 0 because parts[2] is "default", and default_at is 2, so the default is
        // "0". "  hall_name text 50" gives size 50 and no default.
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        // name type [size] [default VALUE]
        ColumnDef column{parts[0], type_of(parts[1]), 0, {}};
        // indexOf gives -1 when the word is absent, and that fails the default_at > 0 test below.
        const qsizetype default_at = parts.indexOf(QStringLiteral("default"));
        // A third word that is not "default" is the size. toInt gives 0 for a word that is not a
        // number.
        if (parts.size() > 2 && parts[2] != QLatin1String("default"))
            column.size = parts[2].toInt();
        // A trailing "default" with no value after it is ignored and leaves default_value empty.
        if (default_at > 0 && default_at + 1 < parts.size())
            column.default_value = parts[default_at + 1];
        tables.last().columns.append(column);
    }
    return tables;
}

// Q_table_time: time of each table's last order line.
// Q_master_detay_w_n / _w_y: the order lines that take a discount and those that do
// not; a line takes no discount when its item's menu group is listed in
// Q_indirimsiz_grup.
const char* const kViews[] = {
    "CREATE VIEW Q_table_time AS "
    "SELECT d.hall_name, d.masa, d.sip_time AS sonsip FROM Q_master_detay d "
    "WHERE d.QD_ID = (SELECT MAX(x.QD_ID) FROM Q_master_detay x "
    "WHERE x.hall_name = d.hall_name AND x.masa = d.masa)",
    "CREATE VIEW Q_master_detay_w_n AS "
    "SELECT d.hall_name, d.masa, SUM(d.total) AS total FROM Q_master_detay d "
    "WHERE NOT EXISTS (SELECT 1 FROM Q_ITEMS i JOIN Q_indirimsiz_grup g ON g.GRUP = i.GRUP "
    "WHERE i.KODU = d.ReceteKodu) GROUP BY d.hall_name, d.masa",
    "CREATE VIEW Q_master_detay_w_y AS "
    "SELECT d.hall_name, d.masa, d.total FROM Q_master_detay d "
    "WHERE EXISTS (SELECT 1 FROM Q_ITEMS i JOIN Q_indirimsiz_grup g ON g.GRUP = i.GRUP "
    "WHERE i.KODU = d.ReceteKodu)",
};

} // namespace

const QList<TableDef>& schema_tables()
{
    // The parse runs once, on the first call. The local static lives until the program ends, so
    // the returned reference stays valid.
    static const QList<TableDef> tables = parse_schema();
    return tables;
}

// Each column is the dialect's definition, plus " DEFAULT " and the value exactly as written in
// the schema text. Q_master_delete.iade thus ends in " DEFAULT 0", and every other column has no
// DEFAULT clause.
QString create_table_statement(const TableDef& table, const Dialect& dialect)
{
    QStringList columns;
    for (const ColumnDef& column : table.columns)
        columns.append(
            dialect.column_definition(column.name, column.type, column.size) +
            (column.default_value.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + column.default_value));
    // Columns are joined by ", " in schema-text order, for example "CREATE TABLE Q_CONSTANT
    // (<CONSTANT's definition>)".
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")));
}

QStringList schema_views()
{
    QStringList names;
    // section(' ', 2, 2) takes the third space-separated word. "CREATE VIEW Q_table_time AS ..."
    // gives "Q_table_time", so each entry of kViews must begin with exactly "CREATE VIEW name ".
    for (const char* view : kViews)
        names.append(QString::fromLatin1(view).section(' ', 2, 2));
    return names;
}

void drop_schema(Database& db)
{
    // The BackendSpecific guard is held for every statement of the drop.
    const Database::BackendSpecific ddl(db);
    // One object a statement, worded by the backend (SQL Server before 2016 has no
    // DROP ... IF EXISTS).
    for (const QString& view : schema_views())
        db.exec(db.dialect().drop_if_exists(DroppedObject::View, view));
    // Tables are dropped only after all views, because the views select from Q_master_detay,
    // Q_ITEMS and Q_indirimsiz_grup.
    for (const TableDef& table : schema_tables())
        db.exec(db.dialect().drop_if_exists(DroppedObject::Table, table.name));
}

void create_schema(Database& db)
{
    // The guard stays alive across the whole transaction below.
    const Database::BackendSpecific ddl(db);
    db.transaction([&] {
        // prepare_schema runs before any table so that whatever the backend sets up exists before
        // the CREATE TABLE statements.
        db.dialect().prepare_schema(db);
        for (const TableDef& table : schema_tables())
            db.exec(create_table_statement(table, db.dialect()));
        // Indexes come after every table exists, since each one names a table from schema_tables.
        for (const IndexDef& index : schema_indexes())
            db.exec(create_index_statement(index, db.dialect()));
        // The views are run as written, not through the dialect, so their SQL has to suit every
        // backend.
        for (const char* view : kViews)
            db.exec(QString::fromLatin1(view));
        // The counter rows go in inside the same transaction as the tables.
        insert_initial_rows(db);
    });
}

// Starts Q_SETUP and Q_CONSTANT with one row each, both values 0. check_counters reports a Q_SETUP
// with no row as a problem.
void insert_initial_rows(Database& db)
{
    db.exec(QStringLiteral("INSERT INTO Q_SETUP (SILME_NO, yuvarla) VALUES (0, 0)"));
    db.exec(QStringLiteral("INSERT INTO Q_CONSTANT (CONSTANT) VALUES (0)"));
}

} // namespace quil
