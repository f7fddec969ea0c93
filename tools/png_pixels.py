"""The pixels of a PNG file as RGB triples, read with pypng (Debian's python3-png), for the checks
that look at what the playground, the gallery and the browser wrote."""
import checks

png = checks.debian_module("png", "python3-png")


def read_png(path):
    """(width, height, rows): rows[y] is a bytes object of width RGB triples. Any alpha is left
    out; a file that is no PNG, or that ends early, raises ValueError."""
    try:
        width, height, pixels, _ = png.Reader(filename=path).asRGBA8()
        rows = []
        for row in pixels:
            rgb = bytearray(3 * width)
            for channel in range(3):
                rgb[channel::3] = row[channel::4]
            rows.append(bytes(rgb))
    except png.Error as error:
        raise ValueError("%s: %s" % (path, error)) from error
    return width, height, rows


def pixel(rows, x, y):
    return tuple(rows[y][3 * x:3 * x + 3])
