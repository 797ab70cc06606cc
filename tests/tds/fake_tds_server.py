#!/usr/bin/env python3
"""A stand-in for SQL Server at the wire, for tests: it speaks TDS 7.4 well enough for
unixODBC + FreeTDS to log in and run statements, writes down
every request, and answers by a script.

It speaks:
  - PRELOGIN, answering "encryption not supported" (so no TLS is ever used);
  - LOGIN7, accepting any user and password; it answers LOGINACK (TDS 7.4) and the
    ENVCHANGEs of the database, the language, the packet size and the collation
    Turkish_CI_AS (LCID 0x041F, code page 1254);
  - SQL batches; RPC calls: sp_prepexec, sp_prepare, sp_execute, sp_executesql,
    sp_unprepare (handles are kept per connection) and procedures by name;
  - transaction manager requests (begin, commit, rollback, with "begin again"), with
    the ENVCHANGEs of the transaction descriptor;
  - ATTENTION (a cancel): a stalled answer stops and DONE with the attention bit goes.
It does not speak: TLS, SSPI/Kerberos, MARS, bulk load, server cursors (sp_cursoropen is
answered as its statement run plainly, with no cursor handle), federated authentication,
session recovery, nor SQL itself: a statement gets the answer of the first script rule
whose pattern it matches, else an empty DONE (with a count of 1 for INSERT, UPDATE and
DELETE); only the driver's probe "select 'test'" has an answer of its own.

Records (--record FILE): one JSON object a line, flushed at once:
  {"connection": 1, "kind": "login", "language": "", "database": "quil", "app": ..., ...}
  {"connection": 1, "kind": "batch", "sql": "...", "transaction": "hex or null", "open": true}
  {"connection": 1, "kind": "rpc", "proc": "sp_prepexec", "sql": "...", "parameters":
    [{"name": "@P1", "type": "NVARCHAR", "length": 8000, "value": "x", "output": false}]}
  {"connection": 1, "kind": "transaction", "request": "begin"|"commit"|"rollback", ...}
  {"connection": 1, "kind": "attention"}
("transaction" is the descriptor the client sent; "open" whether the server held a
transaction open for the session when the request arrived.)
  {"connection": 1, "kind": "failure", "error": "..."}   (a request it could not take)
The password is recorded as its length and the number of control characters in it only.

Script (--script FILE, read again whenever it changes): {"rules": [RULE, ...]}, RULE:
  "match": a regular expression searched (case-blind) in the statement text (for an RPC
           that runs no statement, in the procedure name);
  "times": how many statements the rule answers (default: all);
  one answer: "rows": {"columns": [{"name": "n", "type": "int|bigint|float|datetime|
           nvarchar|varchar"}], "values": [[1], [null]]} (datetime as "2026-12-13 20:15:00");
           "error": {"number": 1205, "state": 51, "class": 13, "message": "..."} (1205
           also ends an open transaction, as the deadlock victim's is rolled back);
           "count": rows affected;
  and before it, "stall": seconds to wait first (-1: forever); an ATTENTION ends the wait.

By hand (from the repository's root):
  python3 tests/tds/fake_tds_server.py --port 14330 --record /tmp/tds.jsonl --script rules.json
  tsql -H 127.0.0.1 -p 14330 -U sa -P x -D quil      (package freetds-bin: SQL batches)
  isql -v -k "DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=14330;DATABASE=quil;UID=sa;PWD=x;TDS_Version=7.4"
                                                     (package unixodbc: prepared RPC calls)
  QUIL_DB_PASSWORD=x build/quil-db create --demo --flavour sqlserver --odbc "DRIVER={FreeTDS};
    SERVER=127.0.0.1;PORT=14330;DATABASE=quil;UID=sa;TDS_Version=7.4"  (with a rule answering
    "FROM Q_SETUP$" by error 208, so that the database looks empty)
With --strict it refuses, as a real server does, a COMMIT or ROLLBACK request when no
transaction is open (errors 3902 and 3903); by default it lets them pass.
Port 0 (the default) takes a free port; the first line on stdout is "port N". The
process ends after --time-limit seconds (default 120) whatever happens, on SIGTERM,
or when its stdin closes (with --until-stdin-closes).
"""

import argparse
import json
import os
import re
import select
import signal
import socket
import struct
import sys
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tds_wire as tds  # noqa: E402


class Script:
    """The rules of the script file, read again when the file changes."""

    def __init__(self, path):
        self.path, self.stamp, self.rules, self.used = path, None, [], []
        self.lock = threading.Lock()

    def answer(self, sql):
        with self.lock:
            self._reload()
            for index, rule in enumerate(self.rules):
                if not re.search(rule.get("match", ""), sql, re.IGNORECASE | re.DOTALL):
                    continue
                if "times" in rule and self.used[index] >= rule["times"]:
                    continue
                self.used[index] += 1
                return rule
        return {}

    def _reload(self):
        if not self.path or not os.path.exists(self.path):
            return
        stamp = os.stat(self.path).st_mtime_ns, os.stat(self.path).st_size
        if stamp != self.stamp:
            with open(self.path, encoding="utf-8") as script:
                self.rules = json.load(script).get("rules", [])
            self.used, self.stamp = [0] * len(self.rules), stamp


class Recorder:
    def __init__(self, path):
        self.file = open(path, "a", encoding="utf-8") if path else None
        self.lock = threading.Lock()

    def write(self, record):
        record["time"] = round(time.time(), 3)
        with self.lock:
            if self.file:
                self.file.write(json.dumps(record, ensure_ascii=False) + "\n")
                self.file.flush()


class Cancelled(Exception):
    """The client sent ATTENTION (answered) or went away during a stall."""


class Session:
    """One client connection."""

    def __init__(self, sock, number, script, recorder, strict):
        self.sock, self.number, self.script, self.recorder, self.strict = sock, number, script, recorder, strict
        self.packet_size = 4096
        self.transaction = None  # 8-byte descriptor while a transaction is open
        self.next_descriptor = 1
        self.handles, self.next_handle = {}, 1

    def record(self, record):
        record["connection"] = self.number
        if record.get("kind") in ("batch", "rpc", "transaction"):
            record["open"] = self.transaction is not None
        self.recorder.write(record)

    def send(self, payload):
        tds.send_message(self.sock, tds.REPLY, payload, self.packet_size)

    def serve(self):
        while True:
            message = tds.read_message(self.sock)
            if message is None:
                return
            kind, payload = message
            try:
                self.dispatch(kind, payload)
            except Cancelled:
                pass

    def dispatch(self, kind, payload):
        if kind == tds.PRELOGIN:
            self.send(tds.prelogin_reply())
        elif kind == tds.LOGIN7:
            login = tds.decode_login7(payload)
            self.record(dict(kind="login", **login))
            self.packet_size = max(512, min(login["packet_size"] or 4096, 32767))
            self.send(tds.login_reply(login["database"] or "master", login["language"] or "us_english",
                                      self.packet_size))
        elif kind == tds.SQL_BATCH:
            request = tds.decode_batch(payload)
            self.record(request)
            self.send(self.statement(request["sql"], tds.DONE, 0))
        elif kind == tds.RPC:
            calls = tds.decode_rpc(payload)
            reply = b""
            for index, call in enumerate(calls):
                reply += self.rpc(call, tds.DONE_MORE if index + 1 < len(calls) else 0)
            self.send(reply)
        elif kind == tds.TRANSACTION:
            request = tds.decode_transaction(payload)
            self.record(request)
            self.send(self.transaction_request(request))
        elif kind == tds.ATTENTION:
            self.record({"kind": "attention"})
            self.send(tds.done(tds.DONE, tds.DONE_ATTN, None))
        else:
            self.record({"kind": "unknown packet %d" % kind})
            self.send(tds.message(4002, 1, 16, "The incoming tabular data stream (TDS) protocol stream is "
                                  "incorrect.") + tds.done(tds.DONE, tds.DONE_ERROR, None))

    def rpc(self, call, more):
        values = [p["value"] for p in call["parameters"]]
        proc, end = call["proc"], tds.return_status(0)
        if proc in ("sp_prepexec", "sp_prepare"):
            handle, self.next_handle = self.next_handle, self.next_handle + 1
            self.handles[handle] = call["sql"] = values[2]
            end += tds.return_int(call["parameters"][0]["name"], handle)
        elif proc in ("sp_execute", "sp_unprepare"):
            call["sql"] = self.handles.get(values[0], "")
        elif proc in ("sp_executesql", "sp_cursoropen"):  # a cursor is answered as a plain statement
            call["sql"] = values[0 if proc == "sp_executesql" else 1]
        self.record(call)
        if proc in ("sp_prepare", "sp_unprepare"):
            if proc == "sp_unprepare":
                self.handles.pop(values[0], None)
            return end + tds.done(tds.DONEPROC, more, None)
        body = self.statement(call.get("sql", proc), tds.DONEINPROC, tds.DONE_MORE)
        error = body.endswith(tds.done(tds.DONEINPROC, tds.DONE_MORE | tds.DONE_ERROR, None))
        return body + end + tds.done(tds.DONEPROC, more | (tds.DONE_ERROR if error else 0), None)

    def statement(self, sql, done_token, more):
        rule = self.script.answer(sql) or builtin_answer(sql)
        if "stall" in rule:
            self.stall(rule["stall"])
        if "error" in rule:
            error = rule["error"]
            reply = tds.message(error["number"], error.get("state", 1), error.get("class", 16), error["message"])
            if error["number"] == 1205 and self.transaction:  # the deadlock victim's transaction is gone
                reply += tds.envchange(10, b"\x00", b"\x08" + self.transaction)
                self.transaction = None
            return reply + tds.done(done_token, more | tds.DONE_ERROR, None)
        if "rows" in rule:
            rows = rule["rows"]
            return (tds.result_set(rows["columns"], rows["values"]) +
                    tds.done(done_token, more, len(rows["values"])))
        count = rule.get("count", 1 if re.match(r"\s*(insert|update|delete)\b", sql, re.I) else None)
        return tds.done(done_token, more, count)

    def stall(self, seconds):
        deadline = None if seconds < 0 else time.monotonic() + seconds
        while deadline is None or time.monotonic() < deadline:
            wait = 0.2 if deadline is None else max(0.0, min(0.2, deadline - time.monotonic()))
            readable, _, _ = select.select([self.sock], [], [], wait)
            if not readable:
                continue
            message = tds.read_message(self.sock)
            if message is None:
                raise Cancelled()
            if message[0] == tds.ATTENTION:
                self.record({"kind": "attention"})
                self.send(tds.done(tds.DONE, tds.DONE_ATTN, None))
                raise Cancelled()

    def transaction_request(self, request):
        reply = b""
        ending = request["request"] in ("commit", "rollback")
        if ending and not self.transaction and self.strict:
            number, verb = (3902, "COMMIT") if request["request"] == "commit" else (3903, "ROLLBACK")
            return (tds.message(number, 1, 16, "The %s TRANSACTION request has no corresponding BEGIN "
                                "TRANSACTION." % verb) + tds.done(tds.DONE, tds.DONE_ERROR, None))
        if ending and self.transaction:
            reply += tds.envchange(9 if request["request"] == "commit" else 10, b"\x00", b"\x08" + self.transaction)
            self.transaction = None
        if request["request"] == "begin" or request["begin_again"]:
            self.transaction = struct.pack("<Q", self.number << 32 | self.next_descriptor)
            self.next_descriptor += 1
            reply += tds.envchange(8, b"\x08" + self.transaction, b"\x00")
        return reply + tds.done(tds.DONE, 0, None)


def builtin_answer(sql):
    """What every server answers alike: the driver's probe for a working text column."""
    if re.fullmatch(r"\s*select\s+'test'\s*", sql, re.IGNORECASE):
        return {"rows": {"columns": [{"name": "", "type": "varchar"}], "values": [["test"]]}}
    return {}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--record")
    parser.add_argument("--script")
    parser.add_argument("--time-limit", type=float, default=120)
    parser.add_argument("--until-stdin-closes", action="store_true")
    parser.add_argument("--strict", action="store_true")
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(16)
    print("port %d" % listener.getsockname()[1], flush=True)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    threading.Timer(args.time_limit, stop.set).start()
    if args.until_stdin_closes:
        threading.Thread(target=lambda: (sys.stdin.read(), stop.set()), daemon=True).start()
    script, recorder = Script(args.script), Recorder(args.record)

    def accept():
        number = 0
        while True:
            sock, _ = listener.accept()
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            number += 1
            session = Session(sock, number, script, recorder, args.strict)
            threading.Thread(target=serve_safely, args=(session,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    try:
        stop.wait()
    except KeyboardInterrupt:
        pass
    os._exit(0)  # the sessions are daemon threads; the timer must not keep the process


def serve_safely(session):
    try:
        session.serve()
    except (OSError, struct.error, IndexError, KeyError, TypeError, ValueError) as error:  # a bad rule too
        session.record({"kind": "failure", "error": repr(error)})
    finally:
        session.sock.close()


if __name__ == "__main__":
    main()
