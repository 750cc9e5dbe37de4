"""The tree's C++ sources as the checking scripts read them (check-layers.py, screen-index.py):
plain regular expressions over the text with its comments and literals blanked out, no compiler.

What it knows: each file's includes, the classes it declares with their bases, the members it
defines, which classes are widgets and which are forms (windows), and where each function body
begins and ends. It reads the sources of the system (tests/, bench/ and the tooling folders
left out).
"""

import os
import re

SKIPPED_DIRS = {"tests", "bench", "docs", "scripts", "cmake", ".ci", ".git"}

# Qt classes that are windows, and the other Qt widgets. A class deriving from one of them,
# directly or through the tree's own classes, is a form (a window) or a widget.
QT_WINDOWS = {"QDialog", "QMainWindow", "QMessageBox", "QProgressDialog", "QFileDialog", "QWizard"}
QT_WIDGETS = QT_WINDOWS | {
    "QWidget", "QFrame", "QLabel", "QLineEdit", "QTextEdit", "QPlainTextEdit", "QAbstractButton",
    "QPushButton", "QToolButton", "QCheckBox", "QRadioButton", "QComboBox", "QAbstractSpinBox",
    "QSpinBox", "QDoubleSpinBox", "QDateEdit", "QTimeEdit", "QDateTimeEdit", "QAbstractScrollArea",
    "QScrollArea", "QAbstractItemView", "QTableView", "QTreeView", "QListView", "QTableWidget",
    "QTreeWidget", "QListWidget", "QHeaderView", "QGroupBox", "QTabWidget", "QTabBar",
    "QStackedWidget", "QSplitter", "QProgressBar", "QWizardPage", "QCalendarWidget", "QStatusBar",
    "QToolBar", "QMenu", "QMenuBar", "QDialogButtonBox", "QGraphicsView", "QChartView",
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
CLASS_HEAD = re.compile(r"(?:\btemplate\s*<([^<>]*)>\s*)?\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)"
                        r"(?:\s+final)?\s*(:[^;{]*)?\{")
MEMBER_DEFINITION = re.compile(r"\b(\w+)::~?\w+\s*\(")
INLINE_CONSTANT = re.compile(r"\binline\s+(?:static\s+)?(?:const|constexpr)\b[^;={(]*?\b(\w+)\s*(?:=|\{|\(|;)")
STRING_CONSTANT = re.compile(r"\binline\s+const\s+QString\s+(\w+)\s*=\s*QStringLiteral\(\s*\"((?:[^\"\\]|\\.)*)\"\s*\)\s*;")
FUNCTION_NAME = re.compile(r"((?:\w+::)*~?\w+)\s*\(")
AFTER_PARAMETERS = re.compile(r"\s*(?:(?:const|noexcept|override|final|mutable)\b\s*)*(?:->[^{;]*|:.*)?$", re.S)
NOT_FUNCTIONS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof"}


def strip_code(text):
    """The text with comments and the insides of string and character literals blanked out. It
    keeps every offset: a match in the result is at the same place in the text."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('"' + re.sub(r"[^\n]", " ", text[i + 1:j - 1]) + '"')
            i = j
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):  # 1'000 is a number
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * max(0, j - i - 2) + (c if j - i >= 2 else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def folder_of(path):
    """platform/ui for platform/ui/Form.h, customers for customers/X.h, None at the top."""
    parts = path.split("/")
    if parts[0] == "platform":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0] if len(parts) > 1 else None


def split_top(text, sep=","):
    """`text` split at the separators outside brackets of any kind."""
    parts, depth, current = [], 0, []
    for ch in text:
        if ch in "<([{":
            depth += 1
        elif ch in ">)]}":
            depth -= 1
        if ch == sep and depth == 0:
            parts.append("".join(current))
            current = []
        else:
            current.append(ch)
    parts.append("".join(current))
    return [p.strip() for p in parts if p.strip()]


def plain_name(text):
    """The class name of a type as written: ui::OrderedListForm<ui::DataForm> -> OrderedListForm."""
    return text.split("<")[0].strip().split("::")[-1].strip()


def base_classes(clause):
    """(name, [names of its template arguments]) of each class of a base-clause."""
    result = []
    for part in split_top((clause or "").lstrip(":")):
        words = re.sub(r"\b(public|protected|private|virtual)\b", " ", part).strip()
        if not words:
            continue
        args = []
        if "<" in words and ">" in words:
            args = [plain_name(a) for a in split_top(words[words.index("<") + 1:words.rindex(">")])]
        result.append((plain_name(words), args))
    return result


def matching(code, pos, open_ch, close_ch):
    """The offset just past the bracket that closes the one at `pos`."""
    depth = 0
    for i in range(pos, len(code)):
        if code[i] == open_ch:
            depth += 1
        elif code[i] == close_ch:
            depth -= 1
            if depth == 0:
                return i + 1
    return len(code)


class Source:
    """One file of the tree."""

    def __init__(self, root, path):
        self.path = path
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            self.raw = f.read()
        self.code = strip_code(self.raw)
        self.folder = folder_of(path)
        self.unit = os.path.splitext(path)[0]
        self.includes = [(m.group(1), line_of(self.raw, m.start())) for m in INCLUDE.finditer(self.raw)
                         if self.code[m.start():m.end()].strip().startswith("#")]  # not in a comment
        self.classes = {}  # name -> ([(base, template arguments)], template parameters)
        for m in CLASS_HEAD.finditer(self.code):
            if re.search(r"\benum\s*$", self.code[max(0, m.start() - 12):m.start()]):
                continue
            params = [p.split()[-1] for p in split_top(m.group(1) or "") if p.split()]
            self.classes[m.group(2)] = (base_classes(m.group(3)), params)
        self.defines_members_of = {m.group(1) for m in MEMBER_DEFINITION.finditer(self.code)}
        self.words = set(re.findall(r"\w+", self.code))
        self._functions = None

    def functions(self):
        """(name, start, end, head) of every function body: name qualified as written
        ("TFoo::SaveBtnClick" in a .cpp) or by its class (an inline member of a header); start and
        end are the offsets of its braces, head where its definition begins (the constructor's
        initialisers included). Bodies inside bodies (lambdas) belong to the outer one."""
        if self._functions is None:
            self._functions = []
            self._scan(0, len(self.code), "")
        return self._functions

    def _scan(self, begin, end, scope):
        code = self.code
        i, head_start, parens = begin, begin, 0
        while i < end:
            c = code[i]
            if c == "(":
                parens += 1
            elif c == ")":
                parens -= 1
            elif c == ";" and parens == 0:
                head_start = i + 1
            elif c == "}" and parens == 0:
                head_start = i + 1
            elif c == "{" and parens == 0:
                close = matching(code, i, "{", "}")
                head = code[head_start:i]
                cls = re.search(r"\b(?:class|struct|union)\s+(\w+)(?:\s+final)?\s*(?::[^;{()]*)?$", head)
                name = function_name(head)
                if re.search(r"\b(namespace|extern\s+\"C\")\b[^;{}]*$", head):
                    self._scan(i + 1, close - 1, scope)
                elif cls and not name:
                    self._scan(i + 1, close - 1, cls.group(1))
                elif name:
                    if scope and "::" not in name:
                        name = scope + "::" + name
                    self._functions.append((name, i, close, head_start))
                i, head_start = close, close
                continue
            i += 1

    def function_start(self, pos):
        """The offset of the body that holds `pos` (0 outside any)."""
        for _, start, end, _ in self.functions():
            if start <= pos < end:
                return start
        return 0

    def function_at(self, pos):
        """The name of the function whose body holds offset `pos`, or None."""
        for name, start, end, _ in self.functions():
            if start <= pos < end:
                return name
        return None


def function_name(head):
    """The name of the function whose definition `head` begins ("TFoo::TFoo" for
    "TFoo::TFoo(QWidget* parent) : Base(parent, {...})"), or None when it begins none."""
    m = FUNCTION_NAME.search(head)
    if not m or m.group(1).split("::")[-1] in NOT_FUNCTIONS or re.search(r"[=(]", head[:m.start()]):
        return None
    rest = head[matching(head, m.end() - 1, "(", ")"):]
    return m.group(1) if AFTER_PARAMETERS.match(rest) else None


def load_tree(root):
    """Path -> Source of every .h and .cpp of the system below `root`."""
    sources = {}
    for top in sorted(os.listdir(root)):
        if top in SKIPPED_DIRS or top.startswith((".", "build")) or not os.path.isdir(os.path.join(root, top)):
            continue
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if name.endswith((".h", ".cpp")):
                    path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    sources[path] = Source(root, path)
    return sources


def derived_classes(sources, roots):
    """The classes of the tree that derive from one of `roots`. A template that derives from its
    parameter (ui::OrderedListForm<Base>) derives from whatever it is given."""
    classes = {}
    for src in sources.values():
        classes.update(src.classes)
    found = set()

    def derives(name, args):
        if name in roots or name in found:
            return True
        bases, params = classes.get(name, ([], []))
        return any(base in params and params.index(base) < len(args) and derives(args[params.index(base)], [])
                   for base, _ in bases)

    changed = True
    while changed:
        changed = False
        for name, (bases, _) in classes.items():
            if name not in found and any(derives(base, args) for base, args in bases):
                found.add(name)
                changed = True
    return found


def namespace_constants(src):
    """(scope, name, line) of every inline constant at namespace scope of a file; scope as
    "ns::inner" ("(anonymous)" for an unnamed namespace)."""
    code = src.code
    found = []
    stack = []  # one entry per open brace: a namespace's name, or None for any other block
    pos = 0
    for m in re.finditer(r"[{}]", code):
        if None not in stack:
            scope = "::".join(stack)
            for c in INLINE_CONSTANT.finditer(code, pos, m.start()):
                found.append((scope, c.group(1), line_of(code, c.start())))
        if m.group() == "{":
            head = code[max(0, m.start() - 200):m.start()]
            named = re.search(r"\bnamespace\s+([\w:]+)\s*$", head)
            if named:
                stack.append(named.group(1))
            elif re.search(r"\bnamespace\s*$", head):
                stack.append("(anonymous)")
            else:
                stack.append(None)
        elif stack:
            stack.pop()
        pos = m.end()
    if not stack:
        for c in INLINE_CONSTANT.finditer(code, pos):
            found.append(("", c.group(1), line_of(code, c.start())))
    return found
