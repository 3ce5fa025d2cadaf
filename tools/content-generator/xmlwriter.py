"""Writes XML text byte for byte as the framework's default text form does.

That form (the one the program itself uses when it saves a preset or a kit mapping):
the declaration, a blank line, two-space indentation, attributes wrapped onto a new
line once the attributes of the current line exceed 60 bytes, CR LF line ends and a
final line end. Only the characters the framework writes unescaped pass through as
they are; everything else becomes an entity, as the framework writes it.
"""

NEW_LINE = "\r\n"
LINE_WRAP_LENGTH = 60
DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>'

_LEGAL = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
             " .,;:-()_+=?!$#@[]/|*%~{}'\\")


class Element:
    """An element with ordered attributes and children (elements or text)."""

    def __init__(self, tag, attributes=(), children=()):
        self.tag = tag
        self.attributes = list(attributes)
        self.children = list(children)

    def add(self, child):
        self.children.append(child)
        return child


def _escape(text, in_attribute):
    out = []
    for ch in text:
        if ch in _LEGAL:
            out.append(ch)
        elif ch == "&":
            out.append("&amp;")
        elif ch == '"':
            out.append("&quot;")
        elif ch == ">":
            out.append("&gt;")
        elif ch == "<":
            out.append("&lt;")
        elif ch in "\r\n" and not in_attribute:
            out.append(ch)
        else:
            out.append("&#%d;" % ord(ch))
    return "".join(out)


def _write_element(out, element, indent):
    out.append(" " * indent + "<" + element.tag)
    attribute_indent = indent + len(element.tag) + 1
    line_length = 0
    for name, value in element.attributes:
        if line_length > LINE_WRAP_LENGTH:
            out.append(NEW_LINE + " " * attribute_indent)
            line_length = 0
        text = " %s=\"%s\"" % (name, _escape(value, True))
        out.append(text)
        line_length += len(text.encode("utf-8"))

    if not element.children:
        out.append("/>")
        return

    out.append(">")
    last_was_text = False
    for child in element.children:
        if isinstance(child, str):
            out.append(_escape(child, False))
            last_was_text = True
        else:
            if not last_was_text:
                out.append(NEW_LINE)
            _write_element(out, child, 0 if last_was_text else indent + 2)
            last_was_text = False
    if not last_was_text:
        out.append(NEW_LINE + " " * indent)
    out.append("</" + element.tag + ">")


def document_bytes(root):
    """The whole document as UTF-8 bytes."""
    out = [DECLARATION, NEW_LINE, NEW_LINE]
    _write_element(out, root, 0)
    out.append(NEW_LINE)
    return "".join(out).encode("utf-8")
