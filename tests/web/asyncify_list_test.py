#!/usr/bin/python3
"""scripts/asyncify_list.py on a small program: the functions that can be on the stack of a
wait are found through direct calls, the table and JavaScript's invoke_*, and none else.
    asyncify_list_test.py SCRIPT"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1)

# $waits pauses in the page; it sits in slot 1 of the table, which the data holds (a vtable's
# word), so an indirect call of its type may reach it. $idle, in slot 2, is only called by
# invoke_vi with its own slot; $also_idle, in slot 3, has the type of $waits. $waits_too, in
# slot 5, waits too, but its slot is held nowhere but as the function an invoke_vii calls: no
# indirect call of its type reaches it.
PROGRAM = r"""
(module
 (type $i32_=>_none (func (param i32)))
 (type $none_=>_none (func))
 (type $i32_i32_=>_none (func (param i32 i32)))
 (import "env" "PageWait" (func $PageWait (param i32)))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (import "env" "invoke_vii" (func $invoke_vii (param i32 i32 i32)))
 (memory 1)
 (data (i32.const 64) "\01\00\00\00")
 (table 6 funcref)
 (elem (i32.const 1) $waits $idle $also_idle $no_arguments $waits_too)
 (func $waits (param $0 i32) (call $PageWait (local.get $0)))
 (func $idle (param $0 i32) (drop (local.get $0)))
 (func $also_idle (param $0 i32) (drop (local.get $0)))
 (func $no_arguments)
 (func $waits_too (param $0 i32) (param $1 i32) (call $PageWait (local.get $1)))
 (func $invokes_waits_too (call $invoke_vii (i32.const 5) (i32.const 7) (i32.const 7)))
 (func $calls_a_pair_through_the_table (param $0 i32)
  (call_indirect (type $i32_i32_=>_none) (i32.const 7) (i32.const 7) (local.get $0)))
 (func $calls_waits (call $waits (i32.const 7)))
 (func $calls_through_the_table (param $0 i32)
  (call_indirect (type $i32_=>_none) (i32.const 7) (local.get $0)))
 (func $calls_another_type (param $0 i32) (call_indirect (type $none_=>_none) (local.get $0)))
 (func $invokes_waits (call $invoke_vi (i32.const 1) (i32.const 7)))
 (func $invokes_idle (call $invoke_vi (i32.const 2) (i32.const 7)))
 (func $invokes_a_pointer (param $0 i32) (call $invoke_vi (local.get $0) (i32.const 7)))
 (func $calls_a_caller.1 (call $calls_waits))
 (func $calls_a_caller (call $calls_a_caller.1))
 (func $calls_idle (call $idle (i32.const 7)))
 (export "calls_a_caller" (func $calls_a_caller))
 (export "invokes_waits_too" (func $invokes_waits_too))
 (export "calls_a_pair_through_the_table" (func $calls_a_pair_through_the_table))
 (export "calls_idle" (func $calls_idle))
 (export "calls_another_type" (func $calls_another_type))
 (export "calls_through_the_table" (func $calls_through_the_table))
 (export "invokes_waits" (func $invokes_waits))
 (export "invokes_idle" (func $invokes_idle))
 (export "invokes_a_pointer" (func $invokes_a_pointer))
)
"""


class AsyncifyListTest(unittest.TestCase):
    def test_the_functions_on_the_way_to_a_wait(self):
        with tempfile.TemporaryDirectory() as work:
            wat, wasm, js, out = (os.path.join(work, name)
                                  for name in ["p.wat", "p.wasm", "p.js", "list.txt"])
            with open(wat, "w") as f:
                f.write(PROGRAM)
            with open(js, "w") as f:
                f.write("function __asyncjs__PageWait(ms) {}\n")
            subprocess.run(["wasm-as", "-g", wat, "-o", wasm], check=True)
            subprocess.run([sys.executable, SCRIPT, wasm, js, out], check=True,
                           stdout=subprocess.DEVNULL)
            with open(out) as f:
                listed = f.read().split()
        # The name with a '.', which the link would read as a space, is matched by a pattern
        # that its caller's name (its whole beginning) does not end, and that takes that
        # caller too.
        self.assertEqual(sorted(listed), sorted([
            "waits", "waits_too", "calls_waits", "calls_through_the_table", "invokes_waits",
            "invokes_waits_too", "invokes_a_pointer", "calls_a_calle*"]))


if __name__ == "__main__":
    unittest.main()
