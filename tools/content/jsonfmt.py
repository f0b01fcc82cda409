"""Deterministic, diff-friendly JSON for the content generators: two-space indent, short
number lists and small records on one line."""
import json
import os

_INLINE_WIDTH = 118


def _number(v):
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return str(int(v))
        return repr(v)
    return json.dumps(v)


def _flat(v):
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return _number(v)
    if isinstance(v, list):
        return "[" + ", ".join(_flat(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{ " + ", ".join(json.dumps(k) + ": " + _flat(x) for k, x in v.items()) + " }" if v else "{}"
    return json.dumps(v, ensure_ascii=False)


def _is_leafy(v):
    """Lists of scalars or small records without nested records stay on one line when short."""
    if isinstance(v, list):
        return all(not isinstance(x, (list, dict)) or (isinstance(x, list) and _is_leafy(x)) for x in v)
    if isinstance(v, dict):
        return all(not isinstance(x, dict) and (not isinstance(x, list) or _is_leafy(x)) for x in v.values())
    return True


def dumps(v, indent=0, column=None):
    """`indent`: the nesting of v's own lines; `column`: where v starts on its first line."""
    column = indent if column is None else column
    flat = _flat(v)
    if _is_leafy(v) and column + len(flat) <= _INLINE_WIDTH:
        return flat
    inner = indent + 2
    pad = " " * inner
    if isinstance(v, list):
        return "[\n" + ",\n".join(pad + dumps(x, inner) for x in v) + "\n" + " " * indent + "]"
    if isinstance(v, dict):
        items = (pad + json.dumps(k) + ": " + dumps(x, inner, inner + len(json.dumps(k)) + 2) for k, x in v.items())
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    return flat


def write(path, v):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(v) + "\n")
