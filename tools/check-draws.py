#!/usr/bin/env python3
"""Fails, naming file and line, where two random draws share one argument list or one expression.

C++ leaves the order in which a call's arguments (and the operands of + * < and the like) are evaluated
unspecified, so such draws come out in a different order from different compilers and the same seed
gives a different game, different terrain or different sounds. Draw into named locals, one statement
each, instead.

A draw is a call on a generator (a name containing "rng", any letter case), a call of Random::..., a
call that is handed a generator (the callee draws), or a call on an object built from a generator in the
same file (Drift jitter(rng, 30) makes jitter.Tick() a draw). Braced lists, the comma operator, && || ?:,
assignments, << and >> and statements are evaluated in order and are fine.

Usage: check-draws.py [FILE...]   (no files: every .cpp and .h under src/)
       check-draws.py --self-test
"""
import os
import re
import sys

GENERATOR = re.compile(r"rng", re.IGNORECASE)
KEYWORDS_BEFORE_PAREN = {"if", "while", "for", "switch", "return", "sizeof", "catch", "decltype",
                         "alignof", "noexcept", "static_assert", "co_return", "co_await", "throw", "case"}
STATEMENT_WORDS = {"if", "else", "while", "for", "do", "switch", "return", "case", "default", "co_return",
                   "co_await", "co_yield", "throw"}
# Operators whose operands C++17 evaluates in a fixed order; they end one unordered stretch.
SEQUENCING = {",", ";", "&&", "||", "?", ":", "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=",
              ">>=", "<<", ">>"}
PUNCT = ["<<=", ">>=", "->*", "::", "->", "&&", "||", "<<", ">>", "<=", ">=", "==", "!=", "+=", "-=",
         "*=", "/=", "%=", "&=", "|=", "^=", "++", "--", ".*"]
OPEN = {"(": ")", "[": "]", "{": "}"}


def strip(text):
    """Blanks comments, literals and preprocessor lines, keeping every newline in place."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while j < n and (text[j] != "\n" or text[j - 1] == "\\"):
                j += 1
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        m = re.match(r'R"([^(\s]*)\(', text[i:i + 20]) if c == "R" else None
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
            continue
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        out.append(c)
        i += 1
    return "".join(out)


def tokens(text):
    line = 1
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif c.isalpha() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            yield text[i:j], line
            i = j
        elif c.isdigit():
            j = i
            while j < n and (text[j].isalnum() or text[j] in "._'" or (text[j] in "+-" and text[j - 1] in "eEpP")):
                j += 1
            yield text[i:j], line
            i = j
        else:
            for p in PUNCT:
                if text.startswith(p, i):
                    yield p, line
                    i += len(p)
                    break
            else:
                yield c, line
                i += 1


class Group:
    def __init__(self, open_, line):
        self.open, self.line, self.items = open_, line, []


def tree(toks):
    root = Group("{", 1)
    stack = [root]
    for t, line in toks:
        if t in OPEN:
            g = Group(t, line)
            stack[-1].items.append(g)
            stack.append(g)
        elif t in (")", "]", "}"):
            if len(stack) > 1:
                stack.pop()
        else:
            stack[-1].items.append((t, line))
    return root


def text_of(item):
    return item[0] if isinstance(item, tuple) else None


def split(items, separators):
    parts, cur = [], []
    for it in items:
        if text_of(it) in separators:
            parts.append(cur)
            cur = []
        else:
            cur.append(it)
    parts.append(cur)
    return parts


def is_generator(name):
    return name is not None and bool(re.match(r"^[A-Za-z_]\w*$", name)) and bool(GENERATOR.search(name))


class Checker:
    def __init__(self, path, text):
        self.path = path
        self.findings = []
        stripped = strip(text)
        # Objects built from a generator hold it: calls on them draw.
        self.holders = set()
        for m in re.finditer(r"(?:\b[A-Z]\w*|,)\s+(\w+)\s*[({]([^;(){}]*)[)}]", stripped):
            if any(is_generator(arg.strip()) for arg in m.group(2).split(",")):
                self.holders.add(m.group(1))
        self.root = tree(tokens(stripped))

    def report(self, line, what):
        self.findings.append(f"{self.path}:{line}: {what}")

    # A call at items[i] (a name followed by an argument list) that draws, judged by its callee alone.
    def draws_at(self, items, i):
        if i + 1 >= len(items) or not isinstance(items[i + 1], Group) or items[i + 1].open != "(":
            return False
        name = text_of(items[i])
        if name is None:
            return False
        before = text_of(items[i - 1]) if i >= 1 else None
        owner = text_of(items[i - 2]) if i >= 2 else None
        if before == "::" and owner == "Random":
            return True
        if before in (".", "->") and (is_generator(owner) or owner in self.holders):
            return True
        args = split(items[i + 1].items, {","})
        return any(len(a) == 1 and is_generator(text_of(a[0])) for a in args)

    def contains_draw(self, item):
        if isinstance(item, Group):
            its = item.items
            return any(self.draws_at(its, k) or self.contains_draw(its[k]) for k in range(len(its)))
        return False

    # The number of separately evaluated draws in one unordered stretch: each draw call, and each nested
    # group that holds one (a call's arguments, a parenthesis, a braced list).
    def unordered_draws(self, items):
        count, k = 0, 0
        while k < len(items):
            if self.draws_at(items, k):
                count += 1
                k += 2  # its argument list is part of the draw
                continue
            if isinstance(items[k], Group) and self.contains_draw(items[k]):
                count += 1
            k += 1
        return count

    # Splits a stretch of a block or an expression where C++ fixes the order: sequencing operators,
    # statement words, the condition of if/while/for/switch and nested blocks (bodies run later or alone).
    def expression(self, items):
        pieces = []
        cur = []
        for k, it in enumerate(items):
            t = text_of(it)
            prev = text_of(items[k - 1]) if k >= 1 else None
            if t in SEQUENCING or t in STATEMENT_WORDS:
                pieces.append(cur)
                cur = []
            elif isinstance(it, Group) and (
                    (it.open == "(" and prev in ("if", "while", "for", "switch", "catch")) or
                    (it.open == "{" and self.is_block(it))):
                pieces.append(cur)
                cur = []
            else:
                cur.append(it)
        pieces.append(cur)
        for p in pieces:
            if self.unordered_draws(p) >= 2:
                line = next((x[1] if isinstance(x, tuple) else x.line for x in p), 0)
                self.report(line, "two random draws in one expression, whose order C++ leaves open")

    @staticmethod
    def is_block(group):
        items = group.items
        return not items or any(text_of(it) == ";" for it in items) or any(
            isinstance(it, Group) and it.open == "{" for it in items)

    def walk(self, group):
        items = group.items
        if group.open == "{":
            if self.is_block(group):
                self.expression(items)
            else:
                for element in split(items, {","}):
                    self.expression(element)
        elif group.open == "[":
            self.expression(items)
        for k, it in enumerate(items):
            if not isinstance(it, Group):
                continue
            if it.open == "(":
                prev = text_of(items[k - 1]) if k >= 1 else None
                prev_item = items[k - 1] if k >= 1 else None
                is_call = (prev is not None and re.match(r"^[A-Za-z_]\w*$", prev) and
                           prev not in KEYWORDS_BEFORE_PAREN) or prev == ">" or (
                               isinstance(prev_item, Group) and prev_item.open in "([")
                if is_call:
                    args = split(it.items, {","})
                    with_draws = [a for a in args if self.unordered_draws(a) >= 1]
                    if len(with_draws) >= 2:
                        self.report(it.line, "random draws in two arguments of one call, whose order C++ "
                                             "leaves open")
                    for a in args:
                        self.expression(a)
                else:
                    for a in split(it.items, {";"}):
                        self.expression(a)
            self.walk(it)


def check(path, text):
    c = Checker(path, text)
    c.walk(c.root)
    return c.findings


SELF_TEST = [
    # (source, expected number of findings)
    ("void f(Rng& rng) { Draw(rng.Range(0, 1), rng.Range(2, 3)); }", 1),
    ("void f(Rng& rng) { float x = rng.Float() * rng.Float(); }", 1),
    ("void f() { Spawn(Random::Range(0, 4), Random::value()); }", 1),
    ("void f(Rng& rng) { Tree(m, x, rng.Range(1, 2), rng); }", 0),
    ("void f(Rng& rng) { Ruin(m, x, rng.Range(1, 2), rng.Range(3, 4), rng); }", 1),
    ("void f(Rng& rng) { float y = Noise(rng) + rng.Bi(); }", 1),
    ("void f(Rng& rng) { Drift d(rng, 5.f); float y = d.Tick() * rng.Bi(); }", 1),
    ("void f(Rng& rng) { V2 p{rng.Range(0, 1), rng.Range(2, 3)}; }", 0),
    ("void f(Rng& rng) { float a = rng.Float(); float b = rng.Float(); Draw(a, b); }", 0),
    ("void f(Rng& rng) { float a = rng.Float() < 0.5f ? rng.Range(1, 2) : rng.Range(3, 4); }", 0),
    ("void f(Rng& rng) { x = rng.Float(); y[rng.Int(0, 3)] = 1; }", 0),
    ("void f(Rng& rng) { if (rng.Float() < 0.5f) Draw(rng.Float()); }", 0),
    ("void f(Rng& rng) { m.Circle({x + rng.Range(0, 1), y}, rng.Range(2, 3)); }", 1),
    ("void f(Rng& rng) { auto s = \"rng.Float() * rng.Float()\"; // rng.A() + rng.B()\n }", 0),
    ("void f(Rng& rng) { for (int i = 0; i < rng.Int(1, 3); ++i) Put(i, rng.Float()); }", 0),
]


def self_test():
    failed = 0
    for source, expected in SELF_TEST:
        got = check("case", source)
        if len(got) != expected:
            failed += 1
            print(f"check-draws self-test: expected {expected} finding(s), got {len(got)}: {source}",
                  file=sys.stderr)
    print(f"check-draws self-test: {len(SELF_TEST) - failed} of {len(SELF_TEST)} cases hold")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    files = argv[1:]
    if not files:
        for d, _, names in os.walk(os.path.join(root, "src")):
            files += [os.path.join(d, f) for f in sorted(names) if f.endswith((".cpp", ".h"))]
    findings = []
    for f in sorted(files):
        with open(f, encoding="utf-8") as fh:
            findings += check(os.path.relpath(f, root), fh.read())
    for line in findings:
        print(line, file=sys.stderr)
    if findings:
        print(f"check-draws: {len(findings)} place(s) draw random numbers in an order C++ leaves open; "
              "draw into named locals first", file=sys.stderr)
        return 1
    print(f"check-draws: {len(files)} files draw in a fixed order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
