#!/usr/bin/env python3
"""tools/i18n/check_texts.py on small tables: what it lists and what it lets stand."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "i18n", "check_texts.py")


def table(texts):
    rows = "".join('    <property id="%s">%s</property>\n' % kv for kv in texts.items())
    return '<?xml version="1.0" encoding="UTF-8"?>\n<language>\n%s</language>\n' % rows


class CheckTexts(unittest.TestCase):
    def run_check(self, en, zh, allowed):
        with tempfile.TemporaryDirectory() as tmp:
            for name, texts in (("en.xml", en), ("zh_cn.xml", zh)):
                with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
                    f.write(table(texts))
            allow = os.path.join(tmp, "allowed.txt")
            with open(allow, "w", encoding="utf-8") as f:
                f.write(allowed)
            done = subprocess.run([sys.executable, CHECK, "--tables", tmp, "--allowed", allow],
                                  capture_output=True, text=True, timeout=30)
        return done.returncode, done.stdout

    def test_findings(self):
        en = {"IDS_Local_NetDevFreshTimes": "Local net dev fresh times", "IDS_Cancel": "Cancel",
              "IDS_Save": "Save", "IDS_Code": "Code 128", "IDS_Url": "https://x.example/",
              "IDS_Gone": "Gone", "IDS_Bare": "Bare"}
        zh = {"IDS_Local_NetDevFreshTimes": "网络设备搜索周期（秒）", "IDS_Cancel": "取消",
              "IDS_Save": "Save", "IDS_Code": "Code 128", "IDS_Url": "https://x.example/",
              "IDS_Gone": "已删除", "IDS_Bare": "Bare"}
        allowed = "# comment\nIDS_Code  # symbology name\nIDS_Gone  # stale\nIDS_Bare\n"
        rc, out = self.run_check(en, zh, allowed)
        self.assertEqual(rc, 1, out)
        lines = set(out.splitlines()[:-1])
        self.assertEqual(lines, {
            "en.xml: IDS_Local_NetDevFreshTimes: the text is made from the key: 'Local net dev fresh times'",
            "zh_cn.xml: IDS_Save: the same text as in English: 'Save'",
            "zh_cn.xml: IDS_Url: the same text as in English: 'https://x.example/'",
            "allow list: IDS_Bare: no reason given",
            "allow list: IDS_Gone: neither made from its key nor the same in both languages; remove it",
        })

    def test_clean_tables_pass(self):
        rc, out = self.run_check({"IDS_Close": "Close", "IDS_Unit": "1 GB"}, {"IDS_Close": "关闭", "IDS_Unit": "1 GB"},
                                 "IDS_Unit  # a size with its unit\n")
        self.assertEqual(rc, 0, out)
        self.assertIn("0 to fix", out)


if __name__ == "__main__":
    unittest.main()
