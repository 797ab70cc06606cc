// Parses statements as T-SQL with the SQL Server grammar of antlr4ts-sql.
//   node tsql_parse.js STATEMENT_LOG   the statements a test run recorded (see Database)
//   node tsql_parse.js --cases          the grammar's verdict on known constructs
// A log line is "backend<TAB>origin<TAB>statement". The terminal's own statements
// (origin "code") go to every backend, so all of them are parsed; the statements a
// dialect adds are parsed only for the sqlserver backend.
'use strict';
const fs = require('fs');
const antlr = require('antlr4ts');
const { TSqlLexer } = require('antlr4ts-sql/dist/src/grammar-output/tsql/TSqlLexer');
const { TSqlParser } = require('antlr4ts-sql/dist/src/grammar-output/tsql/TSqlParser');
const { CaseChangingStream } = require('antlr4ts-sql/dist/src/models/CaseChangingStream');

// ODBC sends "?" markers; SQL Server receives them as @P1, @P2, ...
function with_server_parameters(sql) {
  let n = 0;
  return sql.replace(/'(?:[^']|'')*'|\?/g, (m) => (m === '?' ? `@P${++n}` : m));
}

// What the grammar takes but SQL Server refuses or reads otherwise: "||" (no string
// concatenation), a double-quoted text (an identifier there, not a string), TRUE and
// FALSE (no boolean literals), and a derived table without an alias (Msg 102).
function server_error(sql) {
  const bare = sql.replace(/'(?:[^']|'')*'/g, "''");
  if (bare.includes('||')) return '"||" concatenates nothing in T-SQL (use +)';
  if (bare.includes('"')) return 'a double-quoted text is an identifier in T-SQL, not a string';
  if (/\b(TRUE|FALSE)\b/i.test(bare)) return 'T-SQL has no TRUE or FALSE';
  const derived = /\b(?:FROM|JOIN)\s*\(\s*SELECT\b/gi;
  for (let m; (m = derived.exec(bare)) !== null;) {
    let depth = 0;
    let i = bare.indexOf('(', m.index);
    for (; i < bare.length; ++i) {
      if (bare[i] === '(') ++depth;
      else if (bare[i] === ')' && --depth === 0) break;
    }
    const next = bare.slice(i + 1).trim().split(/[\s,;)]/)[0].toUpperCase();
    if (next === '' || ['WHERE', 'GROUP', 'ORDER', 'HAVING', 'ON', 'JOIN', 'INNER', 'LEFT', 'RIGHT', 'CROSS', 'UNION'].includes(next))
      return 'a derived table needs an alias in T-SQL';
  }
  return null;
}

// The first syntax error, or null when the text parses as T-SQL.
function tsql_error(sql) {
  const errors = [];
  const listener = { syntaxError: (r, s, line, col, msg) => errors.push(`${line}:${col} ${msg.slice(0, 120)}`) };
  const lexer = new TSqlLexer(new CaseChangingStream(new antlr.ANTLRInputStream(with_server_parameters(sql)), true));
  lexer.removeErrorListeners();
  lexer.addErrorListener(listener);
  const parser = new TSqlParser(new antlr.CommonTokenStream(lexer));
  parser.removeErrorListeners();
  parser.addErrorListener(listener);
  parser.tsql_file();
  return errors.length ? errors[0] : server_error(sql);
}

// Constructs the grammar must tell apart: what SQL Server takes, and what only
// PostgreSQL or SQLite take.
const kCases = [
  [true, 'SELECT * FROM Q_Admin WHERE hall_name = ?'],
  [true, 'UPDATE Q_SETUP SET SILME_NO = COALESCE(SILME_NO, 0) + 1 OUTPUT inserted.SILME_NO'],
  [true, 'INSERT INTO Q_adisyon (adisyon) OUTPUT inserted.adisyon SELECT MAX(adisyon) + 1 FROM Q_adisyon WITH (UPDLOCK, HOLDLOCK)'],
  [true, 'CREATE TABLE Q_x (a BIGINT IDENTITY(1,1) PRIMARY KEY, b VARCHAR(50))'],
  [true, 'SELECT TOP 1 adisyon FROM Q_adisyon ORDER BY adisyon DESC'],
  [false, 'UPDATE Q_SETUP SET SILME_NO = SILME_NO + 1 RETURNING SILME_NO'],
  [false, 'LOCK TABLE Q_adisyon IN SHARE ROW EXCLUSIVE MODE'],
  [false, 'SELECT adisyon FROM Q_adisyon ORDER BY adisyon DESC LIMIT 1'],
  [false, "SELECT Masa FROM Q_master_table WHERE sira > '7'::integer"],
  [false, 'SELECT 1 FROM Q_Customer WHERE HESADI ILIKE ?'],
  [false, 'INSERT INTO Q_disc_mdy (waiter) VALUES (?) ON CONFLICT DO NOTHING'],
  [false, 'PRAGMA journal_mode=WAL'],
  [false, 'BEGIN IMMEDIATE'],
  [false, 'SELECT waiter FROM'],
  // Parsed, but not what SQL Server means or takes:
  [false, "SELECT hall_name || ' ' || masa FROM Q_master_table"],
  [true, "SELECT hall_name + ' || ' + masa FROM Q_master_table"],
  [false, 'SELECT * FROM Q_Admin WHERE hall_name = "Salon"'],
  [false, 'SELECT * FROM Q_Admin WHERE takeaway = TRUE'],
  [false, 'SELECT COUNT(*) FROM (SELECT masa FROM Q_master_table)'],
  [true, 'SELECT COUNT(*) FROM (SELECT masa FROM Q_master_table) AS t'],
  [true, 'SELECT COUNT(*) FROM (SELECT masa FROM Q_master_table) t WHERE t.masa = ?'],
];

function run_cases() {
  let failed = 0;
  for (const [valid, sql] of kCases) {
    const error = tsql_error(sql);
    if ((error === null) !== valid) {
      ++failed;
      console.log(`wrong verdict (${valid ? 'rejected' : 'accepted'}): ${sql}${error ? ' -- ' + error : ''}`);
    }
  }
  return [kCases.length - failed, failed];
}

function run_log(path) {
  if (!fs.existsSync(path)) {
    console.log(`no statement log at ${path}: no test ran`);
    return [0, 1];
  }
  const statements = new Set();
  for (const line of fs.readFileSync(path, 'utf8').split('\n')) {
    const [backend, origin, sql] = line.split('\t');
    if (sql && (origin === 'code' || backend === 'sqlserver'))
      statements.add(sql);
  }
  let failed = 0;
  for (const sql of statements) {
    const error = tsql_error(sql);
    if (error !== null) {
      ++failed;
      console.log(`not T-SQL: ${sql}\n  ${error}`);
    }
  }
  return [statements.size - failed, failed];
}

const arg = process.argv[2];
const [passed, failed] = arg === '--cases' ? run_cases() : run_log(arg);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
