#!/usr/bin/env python3
"""The template writer: objects of the report-template format and the files.

Every default-template generator builds its layouts from these objects and
hands them to write_family(). The text is the engine's canonical form
(properties in the order and with the defaults of docs/report-templates.md),
so a generated file loads and saves back byte for byte, and a template saved
back by the designer differs only where the user changed it.
"""

import argparse
import json
import os
import subprocess
import sys
from pathlib import Path

TEMPLATES_DIR = Path(__file__).resolve().parent.parent
REPO_DIR = TEMPLATES_DIR.parent
HEADER = "report-template 1"
END_MARK = "end report-template"  # the last line of every template

# Property order of each object, as the engine writes it.
COMPONENT_ORDER = [
    "left", "top", "width", "height", "visible", "fontName", "fontSize", "bold", "italic", "underline",
    "strikeOut", "fontColor", "alignment", "wordWrap", "transparent", "background", "format", "pipeline",
    "field", "caption", "function", "resetGroup", "lookAhead", "onCalc", "calcOn", "calcGroup", "resetOn",
    "show", "stretch", "line", "position", "style", "weight", "color",
]
REPORT_ORDER = [
    "paperWidth", "paperHeight", "orientation", "marginLeft", "marginRight", "marginTop", "marginBottom",
    "onPreviewFormCreate", "pipeline",
]
BAND_ORDER = ["height", "stretch", "visible", "beforePrint"]
QUOTED = {"caption", "format", "fontName", "line"}


class Obj:
    def __init__(self, kind, name, props=None, children=None, order=COMPONENT_ORDER):
        self.kind, self.name = kind, name
        self.props = dict(props or {})
        self.children = list(children or [])
        self.order = order

    def lines(self, depth=0):
        pad = "  " * depth
        out = [f"{pad}{self.kind} {self.name}"]
        for key in sorted(self.props, key=self.order.index):
            out.append(f"{pad}  {key} = {value_text(key, self.props[key])}")
        for child in self.children:
            out += child.lines(depth + 1)
        return out


def value_text(key, value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (int, float)):
        text = f"{value:.3f}".rstrip("0").rstrip(".")
        return text if text != "-0" else "0"
    if key in QUOTED or " " in value:  # a name holding a blank ("Offer Profit") is written quoted
        return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'
    return value


# --- components --------------------------------------------------------------

def geometry(left, top, width, height):
    props = {"width": width, "height": height}
    if left:
        props["left"] = left
    if top:
        props["top"] = top
    return props


def label(name, caption, left, top, width, height, **extra):
    return Obj("label", name, {**geometry(left, top, width, height), "caption": caption, **extra})


def dbtext(name, field, left, top, width, height, **extra):
    return Obj("dbtext", name, {**geometry(left, top, width, height), "field": field, **extra})


def calc(name, field, left, top, width, height, **extra):
    return Obj("calc", name, {**geometry(left, top, width, height), "field": field, **extra})


def variable(name, on_calc, left, top, width, height, **extra):
    return Obj("variable", name, {**geometry(left, top, width, height), **extra, "onCalc": on_calc})


def sysvar(name, show, left, top, width, height, **extra):
    props = {**geometry(left, top, width, height), **extra}
    if show:
        props["show"] = show
    return Obj("sysvar", name, props)


def memo(name, left, top, width, height, **extra):
    return Obj("memo", name, {**geometry(left, top, width, height), **extra})


def rule(name, left, top, width, **extra):
    return Obj("line", name, {**geometry(left, top, width, 0.02), **extra})


def subreport(name, pipeline, left, top, width, height, bands):
    return Obj("subreport", name, {**geometry(left, top, width, height), "pipeline": pipeline}, bands)


def band(kind, height, components, **extra):
    return Obj("band", kind, {"height": height, **extra}, components, order=BAND_ORDER)


def report(name, pipeline, bands, landscape=False, margins=None):
    props = {"onPreviewFormCreate": name + "PreviewFormCreate", "pipeline": pipeline}
    if landscape:
        props["orientation"] = "landscape"
    props.update(margins or {})
    return Obj("report", name, props, bands, order=REPORT_ORDER)


# --- files -------------------------------------------------------------------

def template_text(layout):
    return "\n".join([HEADER, *layout.lines(), END_MARK]) + "\n"


def read_json(relative):
    """A table shared with the program (a JSON file of the repository)."""
    return json.loads((REPO_DIR / relative).read_text(encoding="utf-8"))


def label_fit_tool():
    """The built template_label_fit (TEMPLATE_LABEL_FIT, or the build folder's), or None."""
    named = os.environ.get("TEMPLATE_LABEL_FIT")
    tool = Path(named) if named else REPO_DIR / "build" / "templates" / "tools" / "template_label_fit"
    return tool if tool.is_file() else None


def check_label_fit(paths):
    """Fails when a label of the templates at `paths` is wider than its box.

    The widths come from template_label_fit, which measures each caption as
    the report engine does (its fonts, its metrics); without a build the
    check is skipped with a note."""
    tool = label_fit_tool()
    if tool is None:
        print("label widths not checked: build the template_label_fit target", file=sys.stderr)
        return
    result = subprocess.run([str(tool), *map(str, paths)], capture_output=True, text=True,
                            env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    if result.returncode != 0:
        sys.stdout.write(result.stdout)
        sys.stderr.write(result.stderr)
        raise SystemExit(f"labels wider than their boxes (template_label_fit exited {result.returncode})")


def write_family(folder, templates, argv=None):
    """Writes (file name, layout) pairs into templates/<folder>/, or with
    --check compares them with the committed files and exits non-zero on a
    difference; either way every label must fit its box (check_label_fit)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = parser.parse_args(argv)
    out_dir = TEMPLATES_DIR / folder
    different = []
    written = list(templates)
    for file_name, layout in written:
        path = out_dir / file_name
        text = template_text(layout)
        if args.check:
            committed = path.read_text(encoding="utf-8") if path.exists() else ""
            if committed != text:
                different.append(path)
            continue
        out_dir.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        print(path)
    for path in different:
        print(f"differs: {path}")
    if different:
        raise SystemExit(1)
    check_label_fit([out_dir / file_name for file_name, _ in written])
