#!/usr/bin/env python3
"""Checks the fake training server with curl: an upload in two parts and its merge, the
refusals (gap, MD5, refused part and merge), training start, status and log steps, kill
failures, the download archive and the JSON error in its place, hang and forced codes."""

import hashlib
import io
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, "fake_training_server.py")

SCENARIO = {
    "task_id": 42,
    "states": [{"status": "TRAIN TASK IS TRAINING"}, {"status": "X", "message": "inner"},
               {"status": "TRAIN TASK FINISH"}],
    "log": [{"lines": ["a", "b"], "progress": "0.25"},
            {"lines": ["c"], "progress": "1", "best_metrics": "0.9"}],
    "kill_fail": 2,
}


class ServerTestBase(unittest.TestCase):
    scenario = SCENARIO

    def setUp(self, *extra):
        self.tmp = tempfile.TemporaryDirectory()
        path = os.path.join(self.tmp.name, "scenario.json")
        with open(path, "w") as f:
            json.dump(self.scenario, f)
        self.proc = subprocess.Popen([sys.executable, PEER, "--listen", "127.0.0.1:0", "--scenario", path,
                                      *extra], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        word, kind, where = self.proc.stdout.readline().split()
        self.assertEqual((word, kind), ("READY", "http"))
        self.base = "http://" + where

    def tearDown(self):
        self.command("quit", expect=False)
        self.assertEqual(self.proc.wait(5), 0)
        self.proc.stdin.close()
        self.proc.stdout.close()
        self.tmp.cleanup()

    def command(self, line, expect=True):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        if expect:
            self.assertEqual(self.proc.stdout.readline().strip(), "OK " + line.split()[0])

    def arrival(self):
        return json.loads(self.proc.stdout.readline())

    def curl(self, *args, binary=False):
        out = subprocess.run(["curl", "-s", "--max-time", "5", *args], capture_output=True, check=True).stdout
        return out if binary else json.loads(out)

    def upload(self, md5, chunk, data):
        path = os.path.join(self.tmp.name, "part%d" % chunk)
        with open(path, "wb") as f:
            f.write(data)
        reply = self.curl("-F", "file=@%s;filename=%s" % (path, md5), "-F", "md5=" + md5,
                          "-F", "chunk=%d" % chunk, self.base + "/file/upload/dataset")
        seen = self.arrival()
        self.assertEqual((seen["chunk"], seen["md5"], seen["filename"], seen["bytes"]),
                         (str(chunk), md5, md5, len(data)))
        return reply


class FakeTrainingServerTest(ServerTestBase):
    def test_upload_merge_train_poll_kill_download(self):
        data = os.urandom(3000)
        md5 = hashlib.md5(data).hexdigest()
        self.assertEqual(self.upload(md5, 1, data[1000:])["status"], 200)
        self.assertEqual(self.curl(self.base + "/file/merge/dataset?md5=" + md5)["message"], "gap in parts")
        self.arrival()
        self.assertEqual(self.upload(md5, 0, data[:1000])["status"], 200)
        self.assertEqual(self.curl(self.base + "/file/merge/dataset?md5=" + md5)["status"], 200)
        self.arrival()
        self.assertEqual(self.proc.stdout.readline().split(), ["MERGED", md5, "3000"])

        body = {"file_md5": md5, "task": "detect", "lr": 0.01, "batch_size": 8, "epochs": 1,
                "img_width": 640, "img_height": 640, "model_id": 0, "model_describes": "", "device": "D"}
        short = dict(body)
        del short["device"]
        self.assertEqual(self.curl("-d", json.dumps(short), self.base + "/python/process/train")["status"], 400)
        self.arrival()
        reply = self.curl("-d", json.dumps(body), self.base + "/python/process/train")
        self.assertEqual(reply["data"]["task_id"], 42)
        self.assertEqual(self.arrival()["body"]["device"], "D")

        states = [self.curl(self.base + "/python/process/task/status?task_id=42")["data"] for _ in range(4)]
        for _ in states:
            self.arrival()
        self.assertEqual([s["status"] for s in states], ["TRAIN TASK IS TRAINING", "X", "TRAIN TASK FINISH",
                                                         "TRAIN TASK FINISH"])
        self.assertEqual(states[1]["message"], "inner")
        first = self.curl(self.base + "/python/process/task/log?task_id=42&log_row=0")["data"]
        second = self.curl(self.base + "/python/process/task/log?task_id=42&log_row=2")["data"]
        self.arrival(), self.arrival()
        self.assertEqual((first["log_context"], first["log_context_row"], first["progress"]), ("a\nb\n", 2, "0.25"))
        self.assertEqual((second["log_context"], second["log_context_row"], second["best_metrics"]), ("c\n", 1, "0.9"))

        kills = [self.curl("-X", "DELETE", self.base + "/python/process/kill/42")["status"] for _ in range(3)]
        for _ in kills:
            self.arrival()
        self.assertEqual(kills, [500, 500, 200])

        archive = self.curl(self.base + "/file/download/result?task_id=42", binary=True)
        self.arrival()
        with zipfile.ZipFile(io.BytesIO(archive)) as z:
            self.assertIn("model_42.bin", z.namelist())

    def test_refusals_and_commands(self):
        data = b"x" * 10
        self.command("fail-part 0")
        self.assertEqual(self.upload(hashlib.md5(data).hexdigest(), 0, data)["status"], 500)
        self.assertEqual(self.upload("0" * 32, 1, data)["status"], 200)
        self.curl(self.base + "/file/merge/dataset?md5=" + "0" * 32)
        self.arrival()
        self.command("refuse-merge")
        self.assertEqual(self.curl(self.base + "/file/merge/dataset?md5=x")["message"], "merge refused")
        self.arrival()
        self.command("status /python/process/task/status 404")
        out = subprocess.run(["curl", "-s", "-o", "/dev/null", "-w", "%{http_code}",
                              self.base + "/python/process/task/status?task_id=1"], capture_output=True).stdout
        self.assertEqual(out, b"404")
        self.arrival()
        self.command("hang /python/process/task/log")
        done = subprocess.run(["curl", "-s", "--max-time", "1", self.base + "/python/process/task/log"])
        self.assertEqual(done.returncode, 28)  # curl's time-out
        self.assertEqual(self.arrival()["path"], "/python/process/task/log")


class SlowAndOddServerTest(ServerTestBase):
    """The slow server, replies without the envelope and a long model list."""
    scenario = {"task_id": 42, "model_count": 5}

    def dataset(self):
        data = os.urandom(500)
        md5 = hashlib.md5(data).hexdigest()
        self.upload(md5, 0, data)
        self.curl(self.base + "/file/merge/dataset?md5=" + md5)
        self.arrival()
        self.assertEqual(self.proc.stdout.readline().split()[0], "MERGED")
        return md5

    def train_body(self, md5):
        return json.dumps({"file_md5": md5, "task": "detect", "lr": 0.01, "batch_size": 8, "epochs": 1,
                           "img_width": 640, "img_height": 640, "model_id": 2, "model_describes": "",
                           "device": "D"})

    def test_every_request_of_a_slow_server_waits_with_its_connection_open(self):
        self.tearDown()
        self.setUp("--delay-ms", "700")
        data = os.urandom(500)
        md5 = hashlib.md5(data).hexdigest()
        started = time.monotonic()
        self.assertEqual(self.upload(md5, 0, data)["status"], 200)
        self.assertEqual(self.proc.stdout.readline().split(), ["LATE", "/file/upload/dataset", "700"])
        self.assertEqual(self.curl(self.base + "/file/merge/dataset?md5=" + md5)["status"], 200)
        self.arrival()
        self.assertEqual(self.proc.stdout.readline().split()[0], "MERGED")
        self.assertEqual(self.proc.stdout.readline().split(), ["LATE", "/file/merge/dataset", "700"])
        reply = self.curl("-d", self.train_body(md5), self.base + "/python/process/train")
        self.assertEqual(reply["data"]["task_id"], 42)
        self.arrival()
        self.assertEqual(self.proc.stdout.readline().split()[0], "LATE")
        self.assertGreater(time.monotonic() - started, 3 * 0.7)
        # A client that gives up first: the server notes it and goes on serving.
        gone = subprocess.run(["curl", "-s", "--max-time", "0.2", self.base + "/python/process/task/status"])
        self.assertEqual(gone.returncode, 28)
        self.arrival()
        self.assertEqual(self.proc.stdout.readline().split(), ["GONE", "/python/process/task/status"])
        # A path of its own: fast again, while the rest stays slow (slower still, to be told apart).
        self.command("delay * 3000")
        self.command("delay /python/process/task/status 0")
        before = time.monotonic()
        self.assertEqual(self.curl(self.base + "/python/process/task/status?task_id=42")["status"], 200)
        self.assertLess(time.monotonic() - before, 1.5)
        self.arrival()

    def test_train_start_answers_without_the_envelope(self):
        md5 = self.dataset()
        cases = [("text", b"training started"), ("bare", b'{"task_id": 42}'), ("array", b"[]"),
                 ("empty", b""), ("truncated", None)]
        for kind, expected in cases:
            with self.subTest(kind=kind):
                self.command("malformed /python/process/train " + kind)
                out = subprocess.run(["curl", "-s", "--max-time", "5", "-w", "\n%{http_code}", "-d",
                                      self.train_body(md5), self.base + "/python/process/train"],
                                     capture_output=True, check=True).stdout
                body, _, code = out.rpartition(b"\n")
                self.assertEqual(code, b"200")
                self.arrival()
                if expected is None:
                    with self.assertRaises(ValueError):
                        json.loads(body)
                    self.assertTrue(body.startswith(b'{"status": 200'), body)
                else:
                    self.assertEqual(body, expected)
        self.command("malformed /python/process/train off")
        self.assertEqual(self.curl("-d", self.train_body(md5), self.base + "/python/process/train")["status"], 200)
        self.arrival()

    def test_model_lists_of_several_models(self):
        data = self.curl(self.base + "/python/process/task/model_list?task=detect")["data"]
        self.arrival()
        self.assertEqual([(m["name"], m["model_id"]) for m in data["model_list"]],
                         [("model-01", 2), ("model-02", 5), ("model-03", 8), ("model-04", 11), ("model-05", 14)])
        self.command("models 12")
        data = self.curl(self.base + "/python/process/task/model_list?task=detect")["data"]
        self.arrival()
        self.assertEqual(len(data["model_list"]), 12)
        self.assertEqual(len({m["model_id"] for m in data["model_list"]}), 12)


if __name__ == "__main__":
    unittest.main()
