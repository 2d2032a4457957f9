#!/usr/bin/env python3
"""tools/exports/narrow_exports.py reads declarations and symbols the way the libraries have
them: a name it qualifies wrongly would never match its symbols, and the macro would stay or go
against its users. Also: a rewrite changes only the macro, and a second pass finds nothing."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                                'tools', 'exports'))
import narrow_exports as ne  # noqa: E402

HEADER = '''#pragma once
#include "fix_global.h"
// FIX_EXPORT in a comment is no declaration
namespace outer {
namespace inner {
class FIX_EXPORT Widget : public QObject
{
    Q_OBJECT
public:
    void run() { if (true) { } }
    struct FIX_EXPORT Nested { int a; };
};
FIX_EXPORT QList<QPair<QString, int>> choices();
FIX_EXPORT bool operator==(const Widget &a, const Widget &b);
} // namespace inner
FIX_TEST_EXPORT int helper(int x = 3);
}
namespace a::b {
struct FIX_EXPORT Plain;
template<class T> FIX_EXPORT T *make(QObject *parent)
{
    return new T(parent);
}
}
namespace {
FIX_EXPORT void hidden();
}
FIX_EXPORT extern const char *gName;
'''


class Lib:
    name = 'fix'
    export, test, internal = 'FIX_EXPORT', 'FIX_TEST_EXPORT', None

    def test_macro(self, current):
        return self.test


class Reading(unittest.TestCase):
    def test_declarations_are_qualified_as_compiled(self):
        lib = Lib()
        found = ne.declarations('h', HEADER, {'FIX_EXPORT': lib, 'FIX_TEST_EXPORT': lib})
        got = [(d.kind, d.qualified, d.macro) for d in found]
        self.assertEqual(got, [
            ('class', 'outer::inner::Widget', 'FIX_EXPORT'),
            ('class', 'outer::inner::Widget::Nested', 'FIX_EXPORT'),
            ('function', 'outer::inner::choices', 'FIX_EXPORT'),
            ('function', 'outer::inner::operator==', 'FIX_EXPORT'),
            ('function', 'outer::helper', 'FIX_TEST_EXPORT'),
            ('class', 'a::b::Plain', 'FIX_EXPORT'),
            ('function', 'a::b::make', 'FIX_EXPORT'),
            ('function', None, 'FIX_EXPORT'),  # in an anonymous namespace: never matched
            ('function', 'gName', 'FIX_EXPORT'),
        ])

    def test_symbols_belong_to_their_class_or_function(self):
        cls = ne.Declaration('h', 0, 'M', 'class', 'ns::Widget', None)
        fun = ne.Declaration('h', 0, 'M', 'function', 'ns::choices', None)
        op = ne.Declaration('h', 0, 'M', 'function', 'ns::operator<<', None)
        cases = [
            ('ns::Widget::run()', cls, True),
            ('ns::Widget::staticMetaObject', cls, True),
            ('vtable for ns::Widget', cls, True),
            ('typeinfo name for ns::Widget', cls, True),
            ('non-virtual thunk to ns::Widget::~Widget()', cls, True),
            ('ns::Widget::Nested::Nested()', cls, True),
            ('ns::WidgetHelper::run()', cls, False),
            ('QList<ns::Widget>::~QList()', cls, False),
            ('ns::other(ns::Widget const&)', cls, False),
            ('ns::choices()', fun, True),
            ('QList<QPair<QString, int> > ns::choices<int>(int)', fun, True),
            ('ns::choices(int)::guard', fun, True),
            ('ns::Widget::choices()', fun, False),
            ('ns::operator<<(QDataStream&, ns::Widget const&)', op, True),
            ('ns::operator<(ns::Widget const&, ns::Widget const&)', op, False),
        ]
        for symbol, decl, want in cases:
            with self.subTest(symbol=symbol):
                self.assertEqual(ne.belongs(decl, ne.entity(symbol)), want)


class Rewriting(unittest.TestCase):
    def test_only_the_macro_changes_and_a_second_pass_finds_nothing(self):
        lib = Lib()
        macros = {'FIX_EXPORT': lib, 'FIX_TEST_EXPORT': lib}
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, 'h.h')
            with open(path, 'w', encoding='utf-8') as f:
                f.write(HEADER)
            verdicts = {'outer::inner::Widget': ne.TEST, 'outer::inner::choices': ne.DROP,
                        'outer::helper': ne.KEEP}

            def run():
                with open(path, encoding='utf-8') as f:
                    decls = ne.declarations(path, f.read(), macros)
                return ne.rewrite([(d, verdicts[d.qualified]) for d in decls
                                   if d.qualified in verdicts], False)
            self.assertEqual(len(run()), 1)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            self.assertEqual(run(), {})
        want = HEADER.replace('class FIX_EXPORT Widget', 'class FIX_TEST_EXPORT Widget') \
            .replace('FIX_EXPORT QList', 'QList') \
            .replace('FIX_TEST_EXPORT int helper', 'FIX_EXPORT int helper')
        self.assertEqual(text, want)


if __name__ == '__main__':
    unittest.main()
