#!/usr/bin/env python3
"""Writes the functions of a WebAssembly program that can be on the stack when it waits, one a
line, for the link's -sASYNCIFY_ONLY=@FILE: asyncify_list.py PROBE.wasm PROBE.js OUT.

PROBE is the program linked as the site's is, with the names kept and only main instrumented:
its functions are the ones the instrumenting pass sees. A function can wait when it calls an
import that waits (the page's EM_ASYNC_JS functions, named in PROBE.js) or a function that can
wait: directly; through JavaScript's invoke_*, which C++ exceptions go through, with the
function's own slot of the table; or through the table (call_indirect, or an invoke_* of a
pointer), which can reach any function of the call's type whose slot the program holds as a
number. Nothing narrows an indirect call further, so the list is sound: a function left out
cannot be on the stack of a wait.
"""
import re
import shutil
import subprocess
import sys

VALUE_TYPES = {"i": "i32", "j": "i64", "f": "f32", "d": "f64"}
NAME = r"\$((?:[^\s()\\]|\\.)+)"


def unescaped(name):
    """A name as the program has it: wasm-dis writes bytes outside names' characters as \\hh."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    """The (params, results) of a function's or a type's text."""
    params = tuple(t for group in re.findall(r"\(param(?: \$\S+)?((?: [if](?:32|64))+)\)", text)
                   for t in group.split())
    results = tuple(t for group in re.findall(r"\(result((?: [if](?:32|64))+)\)", text)
                    for t in group.split())
    return params, results


def invoke_target(name):
    """The type of what invoke_LETTERS calls: the first letter its result, the rest its
    parameters (after the table index)."""
    letters = re.fullmatch(r"(?:legalimport\$)?invoke_([vijfd]+)", name)
    if not letters:
        return None
    result, params = letters.group(1)[0], letters.group(1)[1:]
    return (tuple(VALUE_TYPES[p] for p in params),
            () if result == "v" else (VALUE_TYPES[result],))


def data_bytes(wat):
    """The bytes of the data segments, by their addresses."""
    escapes = {"t": 9, "n": 10, "r": 13, '"': 34, "'": 39, "\\": 92}
    segments = {}
    segment = r'^ \(data (?:\$\S+ )?\(i32\.const (\d+)\) "(.*)"\)$'
    for address, text in re.findall(segment, wat, re.M):
        data = bytearray()
        for escape, hex_byte, plain in re.findall(
                r'\\(?:([tnr"\'\\])|([0-9a-f]{2}))|([^\\])', text):
            data += bytes([escapes[escape]]) if escape else (
                bytes([int(hex_byte, 16)]) if hex_byte else plain.encode("latin-1"))
        segments[int(address)] = bytes(data)
    return segments


BRACKETS = ["()", "<>", "[]", "{}"]


def balanced(text):
    return all(text.count(a) == text.count(b) for a, b in BRACKETS)


def pattern(name, names):
    """The name as the link's list takes it. The link reads '.' as ' ', '#' as '&' and '?' as
    ',', and '*' as any text; it joins the pieces of a name with unpaired brackets, and its
    matching fails when the text before a '*' is another function's whole name. A name that
    holds one of those characters or unpaired brackets is listed as its longest beginning
    that is free of them and no function's whole name, and a '*'."""
    if balanced(name) and not re.search(r"[.#?*]", name):
        return name
    end = re.search(r"[.#?*]|$", name).start()
    while end > 0 and (not balanced(name[:end]) or name[:end] in names):
        end -= 1
    return name[:end] + "*"


def main():
    probe, script, out = sys.argv[1:4]
    with open(script) as f:
        waiting_imports = set(re.findall(r"__asyncjs__(\w+)", f.read()))
    waiting_imports |= {"emscripten_sleep", "fd_sync", "__wasi_fd_sync"}
    wat = subprocess.run([shutil.which("wasm-dis") or "wasm-dis", probe], check=True,
                         capture_output=True, text=True).stdout

    types = {m.group(1): signature(m.group(2))
             for m in re.finditer(r"^ \(type " + NAME + r" \(func(.*)\)\)$", wat, re.M)}
    imports = {m.group(1) for m in re.finditer(r"^ \(import \S+ \S+ \(func " + NAME, wat, re.M)}
    table = {}  # slot: name
    for offset, names in re.findall(r"^ \(elem \(i32\.const (\d+)\)(.*)$", wat, re.M):
        for i, name in enumerate(re.findall(NAME, names)):
            table[int(offset) + i] = name

    # The slots whose number the program holds otherwise than as the function an invoke_*
    # calls: in code, or as a word of the data (vtables, tables of functions). Only these can
    # be called through the table; a word of data that only looks like a slot's number makes
    # the list longer, never unsound.
    held = {int(n) for n in re.findall(r"\(i32\.const (\d+)\)", re.sub(
        r"\(call \$(?:legalimport\$)?invoke_[vijfd]+\s+\(i32\.const \d+\)", "", wat))}
    for address, data in data_bytes(wat).items():
        start = -address % 4
        held.update(int.from_bytes(data[i:i + 4], "little")
                    for i in range(start, len(data) - 3, 4))

    functions = {}  # name: (signature, callees, indirect call types)
    starts = list(re.finditer(r"^ \(func " + NAME + r"(.*)$", wat, re.M))
    for i, start in enumerate(starts):
        body = wat[start.end():starts[i + 1].start() if i + 1 < len(starts) else len(wat)]
        head = start.group(2)
        declared = re.match(r" \(type " + NAME + r"\)", head)
        callees = set()
        indirect = {types[t] for t in re.findall(
            r"\(call_indirect(?: \$\S+)? \(type " + NAME + r"\)", body)}
        for callee, slot in re.findall(r"\(call " + NAME + r"(?:\s+\(i32\.const (\d+)\))?", body):
            target = invoke_target(callee) if callee in imports else None
            if not target:
                callees.add(callee)
            elif slot:  # the function's own slot: a direct call through JavaScript
                callees.add(table.get(int(slot), ""))
            else:
                indirect.add(target)
        functions[start.group(1)] = (
            types[declared.group(1)] if declared else signature(head), callees, indirect)

    waits = {name for name in imports if name in waiting_imports}
    if not waits:
        sys.exit("asyncify_list.py: no import that waits in " + probe)
    table_by_type = {}
    for slot, name in table.items():
        if name in functions and slot in held:
            table_by_type.setdefault(functions[name][0], set()).add(name)

    # The functions that can wait, grown until no function is added.
    while True:
        waiting_types = {sig for sig, names in table_by_type.items() if names & waits}
        grown = {name for name, (_, callees, indirect) in functions.items()
                 if name not in waits and (callees & waits or indirect & waiting_types)}
        if not grown:
            break
        waits |= grown

    names = {unescaped(name) for name in functions} | {unescaped(name) for name in imports}
    listed = {pattern(unescaped(name), names) for name in waits if name not in imports}
    # A pattern whose functions an earlier one takes goes unused, which the link warns of.
    beginnings = sorted(p[:-1] for p in listed if p.endswith("*"))
    listed = sorted(p for p in listed if not any(
        p != b + "*" and p.startswith(b) for b in beginnings))
    with open(out, "w") as f:
        f.write("\n".join(listed) + "\n")
    print("asyncify: %d of %d functions can wait" % (len(waits - imports), len(functions)))


main()
