"""The clock and the record store of a barcode reader that keeps its decoded records
(fakereader.py); on while the table holds WLSBAT.

Commands (the answer value comes before the status byte):
  WLSTMQ          the clock: 14 digits yyyyMMddhhmmss, then CR LF
  WLSTMS<digits>  sets the clock from 14 digits of a valid date and time; NAK otherwise
  WLSTSF0/1/2     the time-stamp format of the records (0 CN, 1 EU, 2 US); "*" asks; NAK else
  WLSCLF          empties the store
  WLSBAT* / WLSBAT<n>  asks / sets the batch mode (digits only, NAK else)
  WLSSBT          acknowledged; then the stored records go out raw on the command link,
                  each followed by the bytes of the table's TSUSET (hexadecimal, the reader's
                  record terminator), N records a batch, one batch every MS milliseconds
                  (store-batch)

Controls (stdin) and options:
  store-records FILE  / --store-records FILE   the store: one record a line (UTF-8)
  store-batch N MS    / --store-batch N MS     records a batch and the gap (default 10 50)
  wls-seen            "WLSSEEN <json>": every WLS* command received, with its value
"""

import datetime
import json

from peerio import Push

ACK, NAK = "\x06", "\x15"
CLOCK = "%Y%m%d%H%M%S"


def read_records(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\r\n") for line in f if line.rstrip("\r\n")]


class SyncStore:
    def __init__(self, table, records_path=None, batch=None):
        self.table = table
        self.enabled = "WLSBAT" in table
        self.records = read_records(records_path) if records_path else []
        self.batch_size, self.batch_ms = (int(batch[0]), int(batch[1])) if batch else (10, 50)
        self.clock_offset = datetime.timedelta(0)
        self.format = "0"
        setting = table.get("WLSBAT")
        self.mode = setting.value if setting is not None and setting.value.isdigit() else "0"
        self.seen = []

    def separator(self):
        setting = self.table.get("TSUSET")
        try:
            return bytes.fromhex(setting.value) if setting is not None else b""
        except ValueError:
            return b""

    def batches(self):
        sep = self.separator()
        size = max(self.batch_size, 1)
        for i in range(0, len(self.records), size):
            yield b"".join(r.encode("utf-8") + sep for r in self.records[i:i + size])

    def tick(self, now, schedule):
        return None

    def stop_all(self):
        pass

    def answer(self, name, value, now, schedule):
        if not self.enabled or not name.startswith("WLS"):
            return None
        if name not in ("WLSTMQ", "WLSTMS", "WLSTSF", "WLSCLF", "WLSBAT", "WLSSBT"):
            return None
        self.seen.append(name + value)
        if name == "WLSTMQ":
            return (datetime.datetime.now() + self.clock_offset).strftime(CLOCK) + "\r\n" + ACK
        if name == "WLSTMS":
            try:
                if len(value) != 14 or not value.isdigit():
                    raise ValueError(value)
                wanted = datetime.datetime.strptime(value, CLOCK)
            except ValueError:
                return value + NAK
            self.clock_offset = wanted - datetime.datetime.now()
            return value + ACK
        if name == "WLSTSF":
            if value == "*":
                return self.format + ACK
            if value not in ("0", "1", "2"):
                return value + NAK
            self.format = value
            return value + ACK
        if name == "WLSCLF":
            self.records = []
            return ACK
        if name == "WLSBAT":
            if value == "*" or value == "":
                return self.mode + ACK
            if not value.isdigit():
                return value + NAK
            self.mode = value
            if "WLSBAT" in self.table:
                self.table["WLSBAT"].value = value
            return value + ACK
        # WLSSBT: the answer first, then the batches.
        gap = max(self.batch_ms, 1) / 1000.0
        for k, data in enumerate(self.batches()):
            schedule(now + gap * (k + 1), [Push(data)])
        return value + ACK

    def control(self, word, arg, out):
        if word == "store-records":
            self.records = read_records(arg)
            return True
        if word == "store-batch":
            n, ms = (arg.split() + ["10", "50"])[:2]
            self.batch_size, self.batch_ms = int(n), int(ms)
            return True
        if word == "wls-seen":
            out("WLSSEEN " + json.dumps(self.seen))
            return True
        return False
