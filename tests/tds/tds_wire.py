"""TDS 7.4 at the byte level, for the fake server beside it: packets, the requests a
client sends (PRELOGIN, LOGIN7, SQL batch, RPC, transaction manager) decoded into plain
dicts, and the tokens a server answers with, encoded.

Only what an ODBC client (FreeTDS) sends to a SQL Server without encryption is decoded;
types it never sends in a parameter (XML, UDT, sql_variant, TVP) end the decoding of
that request with the type named as unknown.
"""

import datetime
import struct

# Packet types.
SQL_BATCH, RPC, REPLY, ATTENTION, TRANSACTION, LOGIN7, PRELOGIN = 1, 3, 4, 6, 14, 16, 18
END_OF_MESSAGE = 0x01

# Tokens.
COLMETADATA, ROW, RETURNSTATUS, RETURNVALUE = 0x81, 0xD1, 0x79, 0xAC
ERROR, INFO, LOGINACK, ENVCHANGE = 0xAA, 0xAB, 0xAD, 0xE3
DONE, DONEPROC, DONEINPROC = 0xFD, 0xFE, 0xFF
DONE_MORE, DONE_ERROR, DONE_COUNT, DONE_ATTN = 0x01, 0x02, 0x10, 0x20

# Turkish_CI_AS: LCID 0x041F, case, kana and width ignored, Windows sort (code page 1254).
TURKISH_CI_AS = struct.pack("<I", 0x041F | 0x00D00000) + b"\x00"
CODE_PAGES = {0x041F: "cp1254", 0x0409: "cp1252", 0x0419: "cp1251", 0x0408: "cp1253"}

RPC_NAMES = {1: "sp_cursor", 2: "sp_cursoropen", 3: "sp_cursorprepare", 4: "sp_cursorexecute",
             5: "sp_cursorprepexec", 6: "sp_cursorunprepare", 7: "sp_cursorfetch", 8: "sp_cursoroption",
             9: "sp_cursorclose", 10: "sp_executesql", 11: "sp_prepare", 12: "sp_execute",
             13: "sp_prepexec", 14: "sp_prepexecrpc", 15: "sp_unprepare"}

# Parameter types: code -> name, and how their TYPE_INFO and value are laid out.
FIXED = {0x1F: ("NULL", 0), 0x30: ("INT1", 1), 0x32: ("BIT", 1), 0x34: ("INT2", 2), 0x38: ("INT4", 4),
         0x3A: ("DATETIM4", 4), 0x3B: ("FLT4", 4), 0x3C: ("MONEY", 8), 0x3D: ("DATETIME", 8),
         0x3E: ("FLT8", 8), 0x7A: ("MONEY4", 4), 0x7F: ("INT8", 8)}
BYTE_LENGTH = {0x24: "GUID", 0x26: "INTN", 0x37: "DECIMAL", 0x3F: "NUMERIC", 0x68: "BITN", 0x6A: "DECIMALN",
               0x6C: "NUMERICN", 0x6D: "FLTN", 0x6E: "MONEYN", 0x6F: "DATETIMN", 0x2F: "CHAR", 0x27: "VARCHAR",
               0x2D: "BINARY", 0x25: "VARBINARY"}
SCALED = {0x28: "DATEN", 0x29: "TIMEN", 0x2A: "DATETIME2N", 0x2B: "DATETIMEOFFSETN"}
SHORT_LENGTH = {0xA5: "BIGVARBIN", 0xA7: "BIGVARCHR", 0xAD: "BIGBINARY", 0xAF: "BIGCHAR", 0xE7: "NVARCHAR",
                0xEF: "NCHAR"}
LONG_LENGTH = {0x22: "IMAGE", 0x23: "TEXT", 0x63: "NTEXT"}
COLLATED = {0xA7, 0xAF, 0xE7, 0xEF, 0x23, 0x63}
DAY_ZERO_1900 = datetime.datetime(1900, 1, 1)
DAY_ZERO_0001 = datetime.date(1, 1, 1)


def read_message(sock):
    """One message (its packets joined): (type, payload), or None at the end of the stream."""
    kind, payload = None, b""
    while True:
        header = _read_exact(sock, 8)
        if header is None:
            return None
        kind, status, length = header[0], header[1], struct.unpack(">H", header[2:4])[0]
        body = _read_exact(sock, length - 8)
        if body is None:
            return None
        payload += body
        if status & END_OF_MESSAGE:
            return kind, payload


def _read_exact(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def send_message(sock, kind, payload, packet_size=4096):
    chunks = [payload[i:i + packet_size - 8] for i in range(0, len(payload), packet_size - 8)] or [b""]
    for number, chunk in enumerate(chunks, 1):
        status = END_OF_MESSAGE if number == len(chunks) else 0
        sock.sendall(struct.pack(">BBHHBB", kind, status, len(chunk) + 8, 0, number % 256, 0) + chunk)


# --- requests -----------------------------------------------------------------------------

def prelogin_reply():
    options = [(0x00, bytes([16, 0, 0x10, 0x00, 0, 0])),  # version 16.0.4096
               (0x01, b"\x02"),  # ENCRYPT_NOT_SUP
               (0x02, b"\x00"),  # instance: the default one
               (0x04, b"\x00")]  # no MARS
    offset = len(options) * 5 + 1
    heads, data = b"", b""
    for token, value in options:
        heads += struct.pack(">BHH", token, offset + len(data), len(value))
        data += value
    return heads + b"\xff" + data


def decode_login7(payload):
    (_, version, packet_size, _, pid, _, flags1, flags2, type_flags, flags3, zone,
     lcid) = struct.unpack_from("<IIIIIIBBBBiI", payload, 0)
    names = ["host", "user", "password", "app", "server", "extension", "library", "language", "database"]
    login = {"tds_version": "0x%08X" % version,
             "packet_size": packet_size, "client_pid": pid, "option_flags1": flags1, "option_flags2": flags2,
             "type_flags": type_flags, "option_flags3": flags3, "time_zone": zone, "client_lcid": "0x%X" % lcid}
    for index, name in enumerate(names):
        offset, chars = struct.unpack_from("<HH", payload, 36 + index * 4)
        if name == "password":  # never recorded: its length, and the control characters in it
            text = _password(payload[offset:offset + chars * 2])
            login[name] = "<%d characters, %d control>" % (chars, sum(c < " " for c in text))
        elif name != "extension":
            login[name] = payload[offset:offset + chars * 2].decode("utf-16-le", "replace")
    return login


def _password(data):
    """LOGIN7 scrambles each password byte: nibbles swapped, then XOR 0xA5."""
    plain = bytes((((b ^ 0xA5) & 0x0F) << 4) | ((b ^ 0xA5) >> 4) for b in data)
    return plain.decode("utf-16-le", "replace")


def _all_headers(payload):
    """Skips ALL_HEADERS; returns (transaction descriptor, rest)."""
    total = struct.unpack_from("<I", payload, 0)[0]
    descriptor, at = None, 4
    while at < total:
        length, kind = struct.unpack_from("<IH", payload, at)
        if kind == 2:
            descriptor = payload[at + 6:at + 14].hex()
        at += length
    return descriptor, payload[total:]


def decode_batch(payload):
    descriptor, rest = _all_headers(payload)
    return {"kind": "batch", "sql": rest.decode("utf-16-le", "replace"), "transaction": descriptor}


def decode_transaction(payload):
    descriptor, rest = _all_headers(payload)
    request = struct.unpack_from("<H", rest, 0)[0]
    names = {5: "begin", 7: "commit", 8: "rollback", 9: "save", 6: "promote", 1: "dtc address"}
    record = {"kind": "transaction", "request": names.get(request, str(request)), "transaction": descriptor,
              "begin_again": False}
    body = rest[2:]
    if request == 5:
        record["isolation"] = body[0]
    elif request == 7:  # name, then fBeginXact
        name_length = body[0]
        record["begin_again"] = len(body) > 1 + name_length * 2 and body[1 + name_length * 2] & 1 == 1
    elif request == 8:
        name_length = body[0]
        record["begin_again"] = len(body) > 1 + name_length * 2 and body[1 + name_length * 2] & 1 == 1
    return record


def decode_rpc(payload):
    """A list of calls: {"proc": name, "parameters": [{name, type, length, value, output}]}."""
    descriptor, rest = _all_headers(payload)
    calls, reader = [], _Reader(rest)
    while not reader.done():
        name_length = reader.u16()
        proc = RPC_NAMES.get(reader.u16(), "proc?") if name_length == 0xFFFF else reader.text(name_length)
        reader.u16()  # option flags
        call = {"kind": "rpc", "proc": proc, "parameters": [], "transaction": descriptor}
        calls.append(call)
        while not reader.done() and reader.peek() not in (0x80, 0xFF):
            call["parameters"].append(_parameter(reader))
            if call["parameters"][-1]["type"].startswith("unknown"):
                return calls
        if not reader.done():
            reader.u8()  # batch separator
    return calls


def _parameter(reader):
    name = reader.text(reader.u8())
    status = reader.u8()
    code = reader.u8()
    parameter = {"name": name, "output": bool(status & 1), "type": "unknown 0x%02X" % code, "length": None,
                 "value": None}
    if code in FIXED:
        parameter["type"], size = FIXED[code]
        parameter["length"] = size
        parameter["value"] = _value(parameter["type"], reader.take(size), None, None)
    elif code in BYTE_LENGTH:
        parameter["type"] = BYTE_LENGTH[code]
        parameter["length"] = reader.u8()
        precision_scale = (reader.u8(), reader.u8()) if code in (0x6A, 0x6C, 0x37, 0x3F) else None
        size = reader.u8()
        null = size == 0 if code not in (0x2F, 0x27, 0x2D, 0x25) else size == 0xFF
        parameter["value"] = None if null else _value(parameter["type"], reader.take(size), precision_scale, None)
    elif code in SCALED:
        parameter["type"] = SCALED[code]
        scale = 0 if code == 0x28 else reader.u8()
        parameter["length"] = scale
        size = reader.u8()
        parameter["value"] = None if size == 0 else _value(parameter["type"], reader.take(size), scale, None)
    elif code in SHORT_LENGTH:
        parameter["type"] = SHORT_LENGTH[code]
        parameter["length"] = reader.u16()
        collation = reader.take(5) if code in COLLATED else None
        if collation is not None:
            parameter["collation"] = collation.hex()
        data = reader.plp() if parameter["length"] == 0xFFFF else reader.short_data()
        parameter["value"] = None if data is None else _value(parameter["type"], data, None, collation)
    elif code in LONG_LENGTH:
        parameter["type"] = LONG_LENGTH[code]
        parameter["length"] = reader.u32()
        collation = reader.take(5) if code in COLLATED else None
        size = reader.u32()
        parameter["value"] = None if size == 0xFFFFFFFF else _value(parameter["type"], reader.take(size), None,
                                                                     collation)
    return parameter


def _value(kind, data, extra, collation):
    if kind in ("INT1", "BIT", "BITN") or kind in ("INT2", "INT4", "INT8", "INTN"):
        return int.from_bytes(data, "little", signed=kind != "INT1")
    if kind in ("FLT4", "FLT8", "FLTN"):
        return struct.unpack("<f" if len(data) == 4 else "<d", data)[0]
    if kind in ("DATETIME", "DATETIMN", "DATETIM4"):
        if len(data) == 4:
            days, minutes = struct.unpack("<HH", data)
            return str(DAY_ZERO_1900 + datetime.timedelta(days=days, minutes=minutes))
        days, ticks = struct.unpack("<iI", data)
        return str(DAY_ZERO_1900 + datetime.timedelta(days=days, milliseconds=round(ticks * 10 / 3)))
    if kind == "DATEN":
        return str(DAY_ZERO_0001 + datetime.timedelta(days=int.from_bytes(data, "little")))
    if kind in ("DATETIME2N", "TIMEN", "DATETIMEOFFSETN"):
        time_size = len(data) - (0 if kind == "TIMEN" else 3) - (2 if kind == "DATETIMEOFFSETN" else 0)
        seconds = int.from_bytes(data[:time_size], "little") / 10 ** extra
        moment = datetime.timedelta(seconds=seconds)
        if kind == "TIMEN":
            return str(moment)
        days = int.from_bytes(data[time_size:time_size + 3], "little")
        return str(datetime.datetime(1, 1, 1) + datetime.timedelta(days=days) + moment)
    if kind in ("NVARCHAR", "NCHAR", "NTEXT"):
        return data.decode("utf-16-le", "replace")
    if kind in ("BIGVARCHR", "BIGCHAR", "TEXT", "VARCHAR", "CHAR"):
        lcid = struct.unpack("<I", collation[:4])[0] & 0xFFFFF if collation else 0x041F
        return data.decode(CODE_PAGES.get(lcid, "latin-1"), "replace")
    return data.hex()


class _Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def done(self):
        return self.at >= len(self.data)

    def peek(self):
        return self.data[self.at]

    def take(self, count):
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def text(self, chars):
        return self.take(chars * 2).decode("utf-16-le", "replace")

    def short_data(self):
        size = self.u16()
        return None if size == 0xFFFF else self.take(size)

    def plp(self):
        total = struct.unpack("<Q", self.take(8))[0]
        if total == 0xFFFFFFFFFFFFFFFF:
            return None
        data = b""
        while True:
            size = self.u32()
            if size == 0:
                return data
            data += self.take(size)


# --- replies ------------------------------------------------------------------------------

def b_varchar(text):
    return bytes([len(text)]) + text.encode("utf-16-le")


def us_varchar(text):
    return struct.pack("<H", len(text)) + text.encode("utf-16-le")


def envchange(kind, new, old=b""):
    body = bytes([kind]) + new + old
    return struct.pack("<BH", ENVCHANGE, len(body)) + body


def text_change(kind, new, old=""):
    return envchange(kind, b_varchar(new), b_varchar(old))


def login_reply(database, language, packet_size):
    ack = b"\x01" + bytes([0x74, 0, 0, 4]) + b_varchar("Microsoft SQL Server") + bytes([16, 0, 0x10, 0])
    return (text_change(1, database, "master") + envchange(7, bytes([5]) + TURKISH_CI_AS, b"\x00") +
            text_change(2, language) + text_change(4, str(packet_size), "4096") +
            struct.pack("<BH", LOGINACK, len(ack)) + ack + done(DONE, 0, 0))


def message(number, state, severity, text, token=ERROR):
    body = (struct.pack("<IBB", number, state, severity) + us_varchar(text) + b_varchar("fake-tds") +
            b_varchar("") + struct.pack("<I", 1))
    return struct.pack("<BH", token, len(body)) + body


def done(token, status, count, command=0xC1):
    if count is not None:
        status |= DONE_COUNT
    return struct.pack("<BHHQ", token, status, command, count or 0)


# Result set columns: name -> (TYPE_INFO, encoder of one value).
def _column_type(kind):
    if kind in ("int", "bigint"):
        size = 4 if kind == "int" else 8
        return bytes([0x26, size]), lambda v: bytes([size]) + int(v).to_bytes(size, "little", signed=True)
    if kind == "float":
        return bytes([0x6D, 8]), lambda v: b"\x08" + struct.pack("<d", float(v))
    if kind == "datetime":
        def encode(v):
            moment = datetime.datetime.fromisoformat(v)
            since = moment - DAY_ZERO_1900
            ticks = round((since.seconds + since.microseconds / 1e6) * 300)
            return b"\x08" + struct.pack("<iI", since.days, ticks)
        return bytes([0x6F, 8]), encode
    if kind == "nvarchar":
        return b"\xe7" + struct.pack("<H", 8000) + TURKISH_CI_AS, lambda v: _short(str(v).encode("utf-16-le"))
    if kind == "varchar":
        return b"\xa7" + struct.pack("<H", 8000) + TURKISH_CI_AS, lambda v: _short(str(v).encode("cp1254"))
    raise ValueError("column type %r: one of int, bigint, float, datetime, nvarchar, varchar" % kind)


def _short(data):
    return struct.pack("<H", len(data)) + data


def _null(type_info):
    return b"\xff\xff" if type_info[0] in (0xE7, 0xA7) else b"\x00"


def result_set(columns, rows):
    """columns: [{"name", "type"}]; rows: lists of values (None is NULL)."""
    types = [_column_type(column["type"]) for column in columns]
    data = bytes([COLMETADATA]) + struct.pack("<H", len(columns))
    for column, (type_info, _) in zip(columns, types):
        data += struct.pack("<IH", 0, 0x0001) + type_info + b_varchar(column["name"])
    for row in rows:
        data += bytes([ROW])
        for value, (type_info, encode) in zip(row, types):
            data += _null(type_info) if value is None else encode(value)
    return data


def return_int(name, value):
    body = struct.pack("<H", 0) + b_varchar(name) + b"\x01" + struct.pack("<IH", 0, 0x0001) + bytes([0x26, 4])
    return bytes([RETURNVALUE]) + body + b"\x04" + struct.pack("<i", value)


def return_status(value):
    return bytes([RETURNSTATUS]) + struct.pack("<i", value)
