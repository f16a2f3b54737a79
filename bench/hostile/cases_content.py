"""Content files besides the levels that a changed install can hold: the string table."""

from case import Case, content_copy, headless

DEPTH = 200_000


def deep_string_table(work, binary):
    """A string table of 1.4 MB whose elements nest 200,000 deep."""
    content = content_copy(work, binary)
    (content / "localized_texts" / "LStrings.xml").write_text(
        '<?xml version="1.0"?><stringresources>' + "<a>" * DEPTH + "</a>" * DEPTH +
        "</stringresources>")
    return headless(binary, work, "--content", content, "--frames", 200)


CASES = [
    Case("String table, elements nested 200,000 deep", deep_string_table),
]
